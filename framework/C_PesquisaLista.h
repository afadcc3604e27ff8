#pragma once

// The newer search windows over a data grid: Open runs the caller's SELECT
// inside the marker text, the user narrows the rows by a word search and
// sorts by clicking a title, and OK returns one column of the current row.
// TF_PesquisaGlobal5 and its twin TF_PesquisaGlobal2 differ only in the
// details a Variante holds.

#include "C_Pesquisa.h"

#include "Variant.h"

#include <utility>
#include <vector>

// Values bound by name into a search's statement, so that data of the
// caller never becomes statement text.
using ParametrosPesquisa = std::vector<std::pair<QString, Variant>>;

class TColumn;
class TDBGrid;

class TPesquisaLista : public TPesquisaPalavra
{
    Q_OBJECT
public:
    TDBGrid *DBGrid1; // the rows found; a title click sorts, a double click takes the row

    void Localiza() override;
    // A title click: sorts ascending on the column, keeping the search.
    void DBGrid1TitleClick(TColumn *column);

protected:
    struct Variante
    {
        QStringList Operadores;
        QString NomeBotao;
        QString LegendaBotao;
        // ROWID columns are hidden and cannot be searched.
        bool OcultaRowid = true;
        // A search with exactly one hit confirms at once.
        bool ConfirmaUnica = true;
    };
    TPesquisaLista(TComponent *owner, const Variante &variante);

    Variant AbrePesquisa(const QString &sql, int resultField, int defaultField, int defaultOperator,
                         pgStyle style, const QString &orderField, const ParametrosPesquisa &parametros = {});

private:
    void QueryAfterOpen();
    void AplicaEstilo(pgStyle style, int defaultField, int defaultOperator);

    Variante Variante_;
    bool Palavra_ = false;
};
