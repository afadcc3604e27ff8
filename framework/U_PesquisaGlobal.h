#pragma once

// The oldest search window (F_PesquisaGlobal): the caller writes the whole
// SELECT into its Query (filtering on the parameter WordSearch when the
// word search is wanted) and sets ResultField and WordSearch before Open.

#include "C_Pesquisa.h"

#include "Variant.h"

#include <vector>

class TColumn;
class TDBGrid;

class TF_PesquisaGlobal : public TPesquisaBase
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(TComponent *owner);

    // Shows the window; on OK returns column ResultField (from 1) of the
    // current row and keeps the whole row in Results; otherwise Null. The
    // query is closed afterwards.
    Variant Open();
    // Column `index` (from 1) of the row chosen by the last OK; Null out
    // of range.
    Variant GetResults(int index) const;

    int ResultField = 1;
    bool WordSearch = false;
    std::vector<Variant> Results;

    TDBGrid *DBGrid1; // the rows found; a title click sorts, a double click takes the row
    TSpeedButton *B_Pesquisa;
    TMenuItem *Pesquisar2;
    TRadioButton *RadioConteudo;
    TRadioButton *RadioIniciado;
    TRadioButton *RadioFinalizado;

    // Binds WordSearch from the typed text and reopens the query.
    void Localiza() override;
    // A title click: sorts on the column, ascending, then descending on the
    // next click. When the sorted text fails, "Erro no filtro!" is shown
    // and the old text reopened.
    void DBGrid1TitleClick(TColumn *column);

private:
    void FormShow();
    OpcaoAntiga Opcao() const;
};

extern TF_PesquisaGlobal *F_PesquisaGlobal;
