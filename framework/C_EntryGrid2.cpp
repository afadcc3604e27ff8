/*
 * Runs a list window whose query is filtered, sorted and refreshed by rewriting its SQL text.
 * FormShow has to run first: it records the initial SQL, which both the filter and the single-row
 * refresh build on. A title click edits the query's current text, while a filter starts again from
 * the initial SQL, so the sort order is also remembered in ULTIMO_ORDER_BY_Filtro and handed to
 * the next filter.
 */
#include "C_EntryGrid2.h"

#include "C_DetailGridBase.h"
#include "ClausulaSQL.h"
#include "FormAtual.h"
#include "C_FiltroGlobal.h"

#include "DBGrids.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TApplication.h"
#include "TDataSource.h"
#include "TQuery.h"

#include <memory>

TF_EntryGrid2::TF_EntryGrid2(TComponent *owner) : TEntryGridBase(owner, false)
{
    // Ctrl+P is blocked along with the button, because the menu handler clicks B_Print only while
    // it is enabled.
    B_Print->SetEnabled(false);
    Imprime1->SetEnabled(false);
}

// MainTable belongs to the derived window and may be gone by now.
TF_EntryGrid2::~TF_EntryGrid2() = default;

// The derived window must have set MainTable by now, since it is dereferenced here without a
// check.
void TF_EntryGrid2::FormShow(TObject *sender)
{
    TEntryGridBase::FormShow(sender);
    if (!MainTableFiltro)
        MainTableFiltro = MainTable;
    // Taken before the list is opened or filtered, so that each filter starts from this text and
    // new criteria replace the old ones instead of piling up on them.
    SQL_INICIAL_Filtro = MainTableFiltro->SQL->Text();
    RegistraFormAtual(Name());
    LeDireitos(*MainTable, NO_Insert, NO_Update, NO_Delete);
    B_Novo->SetEnabled(!NO_Insert);
    // Lacking the update right changes the caption, not the enabled state: the button and Altera1
    // stay usable for viewing.
    B_Altera->SetCaption(NO_Update ? QStringLiteral("&Visualiza") : QStringLiteral("&Altera"));
    B_Exclui->SetEnabled(!NO_Delete);
    Novo1->SetEnabled(B_Novo->Enabled());
    Altera1->SetEnabled(B_Altera->Enabled());
    Exclui1->SetEnabled(B_Exclui->Enabled());
    AbreConsulta(*MainTable);
}

void TF_EntryGrid2::FormDestroy(TObject *sender)
{
    TEntryGridBase::FormDestroy(sender);
    if (MainTable)
        MainTable->Close();
    LimpaFormAtual();
}

void TF_EntryGrid2::B_PrintClick(TObject *)
{
    ImprimeListagem(QStringLiteral("Listagem ") + Caption(), true);
}

// Seeds the filter window with the initial SQL and the last criteria, order and extra condition,
// then takes back a complete statement. The three remembered values change only when that
// statement differs from the query's current one.
void TF_EntryGrid2::Filtra(bool oculto, const QString &condicaoExtra)
{
    FormPtr<TF_FiltroGlobal> filtro(CreateForm<TF_FiltroGlobal>(this));
    filtro->SQL_MAINTABLE = SQL_INICIAL_Filtro;
    filtro->MemoWhere->SetText(ULTIMO_CRITERIO_Filtro);
    filtro->CONDICAO_EXTRA = condicaoExtra;
    // Splitting an empty string gives a list with one empty item, so no order has to become an
    // empty list. "A,B desc" gives the two items "A" and "B desc".
    filtro->ListFieldOrderSelect->SetItems(
        ULTIMO_ORDER_BY_Filtro.isEmpty() ? QStringList() : ULTIMO_ORDER_BY_Filtro.split(QLatin1Char(',')));
    const QString comando = filtro->Filtro(MainTableFiltro, oculto);
    if (comando.compare(MainTableFiltro->SQL->Text(), Qt::CaseInsensitive) == 0)
        return;
    ULTIMO_CRITERIO_Filtro = filtro->MemoWhere->Text();
    ULTIMO_ORDER_BY_Filtro = filtro->ListFieldOrderSelect->Items().join(QLatin1Char(','));
    ULTIMA_CONDICAO_EXTRA = condicaoExtra;
    TCursorGuard hourglass;
    MainTableFiltro->SQL->SetText(comando);
    // Binding follows SetText because the parameters belong to the new statement, and precedes
    // Open, which needs their values.
    AtribuiParametros(*MainTableFiltro, filtro->ParametersValues);
    MainTableFiltro->Open();
}

void TF_EntryGrid2::B_FiltroClick(TObject *)
{
    // A condition set earlier through AplicaFiltro stays in force when the user changes the
    // criteria by hand.
    Filtra(false, ULTIMA_CONDICAO_EXTRA);
}

void TF_EntryGrid2::AplicaFiltro(const QString &Condicao)
{
    Filtra(true, Condicao);
}

// Wraps the initial SQL in a select on the key and copies the row found over the current one.
// pChaveUnica enters the statement as text, so it must be a column name found both in that SQL and
// in MainTable; only its value travels as a parameter.
void TF_EntryGrid2::AtualizaValueFields(const QString &pChaveUnica)
{
    // CommitUpdates below confirms the whole cache, so edits waiting on other rows would be marked
    // as saved without being written.
    if (MainTable->UpdatesPending())
        throw Exception(
            QStringLiteral("Há alterações pendentes na lista: grave-as antes de atualizar o registro."));
    TQuery fresh;
    fresh.DatabaseName = MainTable->DatabaseName;
    fresh.SessionObject = MainTable->SessionObject;
    fresh.SQL->SetText(QStringLiteral("SELECT * FROM ( ") + SQL_INICIAL_Filtro + QStringLiteral(" )") +
                       QStringLiteral(" WHERE ") + pChaveUnica + QStringLiteral(" = :pChaveUnica"));
    const TField *key = MainTable->FieldByName(pChaveUnica);
    // The key's parameter is found by name, the others by position: with two parameters in the
    // initial SQL, indexes 0 and 1 take MainTable's values and index 2 the key. This needs
    // MainTable to list those parameters first and in the same order.
    for (int i = 0; i < fresh.ParamCount(); ++i) {
        TParam *p = fresh.Params->Items(i);
        if (p->Name.compare(QLatin1String("pChaveUnica"), Qt::CaseInsensitive) == 0) {
            p->DataType = key->DataType();
            p->SetValue(key->Value());
        } else if (i < MainTable->ParamCount()) {
            const TParam *own = MainTable->Params->Items(i);
            p->DataType = own->DataType;
            p->SetValue(own->Value());
        }
    }
    fresh.Open();
    // The row is gone from the database or no longer fits the initial SQL; the list keeps showing
    // its old values.
    if (fresh.IsEmpty())
        return;
    // The fresh values go through the cache and are confirmed at once, so
    // the row reads as stored and no statement reaches the database.
    const bool cached = MainTable->CachedUpdates;
    MainTable->CachedUpdates = true;
    try {
        MainTable->Edit();
        // Columns are paired by position, so MainTable must select them in the order of the
        // initial SQL.
        for (int i = 0; i < MainTable->FieldCount() && i < fresh.FieldCount(); ++i)
            MainTable->Fields(i)->SetValue(fresh.Fields(i)->Value());
        MainTable->Post();
        MainTable->CommitUpdates();
    } catch (...) {
        // A failing Post can leave the row in edit state; it is cancelled before the caching mode
        // is put back.
        if (MainTable->State() == dsEdit)
            MainTable->Cancel();
        MainTable->CachedUpdates = cached;
        throw;
    }
    MainTable->CachedUpdates = cached;
}

namespace {

// Gives null for a grid without a data source or a dataset that is not a TQuery; both title-click
// functions then do nothing.
TQuery *QueryOf(TColumn *column)
{
    TDataSource *source = column->Grid()->DataSource();
    return source ? dynamic_cast<TQuery *>(source->DataSet()) : nullptr;
}

void Ordena(TQuery &query, const QStringList &sql)
{
    // Joined by line breaks, so the next click reads the same separate lines back from
    // SQL->Lines().
    query.SQL->SetText(sql.join(QLatin1Char('\n')));
    query.Open();
}

// The older list that filters this query keeps the order for its next filter.
void LembraOrdem(TDBGrid *grid, const TQuery &query, const QString &ordem)
{
    auto *lista = grid ? dynamic_cast<TF_EntryGrid2 *>(grid->ParentForm()) : nullptr;
    if (lista && lista->MainTableFiltro == &query)
        lista->ULTIMO_ORDER_BY_Filtro = ordem;
}

} // namespace

void CliqueTituloGrid(TDBGrid *grid, TColumn *column)
{
    TCursorGuard hourglass;
    TQuery *query = QueryOf(column);
    if (!query)
        return;
    // The order is remembered only after the query has reopened with it.
    Ordena(*query, OrdenaPorCampoAntigo(query->SQL->Lines(), column->FieldName()));
    LembraOrdem(grid, *query, NomeEntreAspas(column->FieldName()));
}

void TF_EntryGrid2::OnCliqueTitulo(TColumn *Column)
{
    TCursorGuard hourglass;
    TQuery *query = QueryOf(Column);
    if (!query)
        return;
    const QStringList sql = query->SQL->Lines();
    // The suffix comes from the SQL as it stands before this click, which tells whether the column
    // is already sorted. If it holds "DESC", the remembered item is the quoted name plus " desc",
    // otherwise the name alone.
    const QString sufixo = SufixoOrdemAlternada(sql, Column->FieldName());
    Ordena(*query, OrdenaPorCampoAntigo(sql, Column->FieldName(), sufixo));
    const bool descendente = sufixo.contains(QLatin1String("DESC"));
    LembraOrdem(Column->Grid(), *query,
                NomeEntreAspas(Column->FieldName()) + (descendente ? QStringLiteral(" desc") : QString()));
}
