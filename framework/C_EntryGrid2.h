#pragma once

#include "C_EntryGridBase.h"

#include <QStringList>

class TColumn;
class TF_FiltroGlobal;

// The older list window base, used by the load-manifest list: the derived
// window sets MainTable (and, when filters act on another query,
// MainTableFiltro); the filter wraps the initial SQL with the condition and
// sort order the user composed in the older filter window, which the window
// keeps for the next filter; a title click reverses the order on a second
// click.
class TF_EntryGrid2 : public TEntryGridBase
{
    Q_OBJECT
public:
    explicit TF_EntryGrid2(TComponent *owner = nullptr);
    ~TF_EntryGrid2() override;

    QString SQL_INICIAL_Filtro;
    QString ULTIMO_CRITERIO_Filtro;
    // The last sort list, its items joined by commas.
    QString ULTIMO_ORDER_BY_Filtro;
    QString ULTIMA_CONDICAO_EXTRA;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // The query the filters act on; MainTable when the window sets none.
    TQuery *MainTableFiltro = nullptr;
    TQuery *MainTable = nullptr;
    QStringList ReportFields;

    // Applies the last criteria and order without showing the filter, with
    // `Condicao` as the extra condition (kept when the SQL changed).
    void AplicaFiltro(const QString &Condicao);
    // Reads the current row again from the database by its key column and
    // shows the fresh values as stored, without writing anything.
    void AtualizaValueFields(const QString &pChaveUnica);
    // Sorts by the clicked column; a second click on it sorts descending.
    void OnCliqueTitulo(TColumn *Column);

    void SetMaintableFiltro(TQuery *query) { MainTableFiltro = query; }
    // The last criteria as the user reads them, values written out. A
    // caller that runs it binds its values with LigaValores (as
    // AplicaFiltro does with its condition), never pastes it into a
    // statement.
    QString GetCriterioFiltro() const { return ULTIMO_CRITERIO_Filtro; }
    QString GetSQLPrincipal() const { return SQL_INICIAL_Filtro; }

    void B_FiltroClick(TObject *sender) override;
    void B_PrintClick(TObject *sender) override;
    void FormShow(TObject *sender) override;
    void FormDestroy(TObject *sender) override;

protected:
    bool EnterNaGrade() const override { return false; }

private:
    // Runs the filter window on MainTableFiltro and applies what it returns.
    void Filtra(bool oculto, const QString &condicaoExtra);
};

// The older windows' title click on a data grid: sorts the column's query by
// the column, ascending; the owning older list keeps the order for its next
// filter.
void CliqueTituloGrid(TDBGrid *grid, TColumn *column);
