/*
 * Runs a list window over a cached-update query that it owns together with its data source and
 * update object. At show it reads the rights, opens the query and sets the buttons; from then on
 * the query's open, post and delete events set them again. Sorting rewrites the query's SQL and
 * reopens it, so it passes through the same events. Filter criteria are rows of a small dataset,
 * copied into the filter window before it runs and back only when it ends with OK.
 */
#include "C_EntryGrid5.h"

#include "C_FiltroGlobal2.h"
#include "ClausulaSQL.h"
#include "ModuleQuery.h"
#include "FormAtual.h"

#include "DBGrids.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "TApplication.h"
#include "TClientDataSet.h"
#include "TDataSource.h"
#include "TQuery.h"
#include "TUpdateSQL.h"
#include "Translation.h"
#include "cxGrid.h"

// The set is returned closed, with its columns only defined; it must be opened before rows are
// read or added. Keep the column order, because CopiaCriterios pairs columns by position.
std::unique_ptr<TClientDataSet> NovoConjuntoCriterios()
{
    auto set = std::make_unique<TClientDataSet>();
    set->FieldDefs->Add(QStringLiteral("CONECTOR"), ftString, 2);
    set->FieldDefs->Add(QStringLiteral("CAMPO"), ftString, 30);
    set->FieldDefs->Add(QStringLiteral("OPERADOR"), ftString, 15);
    set->FieldDefs->Add(QStringLiteral("VALOR1"), ftString, 40);
    set->FieldDefs->Add(QStringLiteral("VALOR2"), ftString, 40);
    return set;
}

// `from` must already be open, and its cursor is left at the end. Closing and reopening `to` is
// what empties it.
void CopiaCriterios(TDataSet &from, TDataSet &to)
{
    to.Close();
    to.Open();
    // The target's new-record defaults must not fill what the source left empty.
    auto defaults = std::move(to.OnNewRecord);
    // A moved-from handler is in an unspecified state, so it is cleared explicitly before the
    // first Append.
    to.OnNewRecord = nullptr;
    from.First();
    while (!from.Eof()) {
        to.Append();
        // Stops at the shorter of the two column lists; extra columns on either side are left
        // alone.
        for (int i = 0; i < from.FieldCount() && i < to.FieldCount(); ++i)
            to.Fields(i)->SetValue(from.Fields(i)->Value());
        to.Post();
        from.Next();
    }
    // Given back after the last Post, so rows added later get the defaults again.
    to.OnNewRecord = std::move(defaults);
}

// Members are initialized in the order the class declares them, not in the order written here.
// MainTable_ must therefore stay declared before DS_MainTable_, which takes its pointer, and the
// four owners before the raw pointers that expose them.
TF_EntryGrid5::TF_EntryGrid5(TComponent *owner)
    : TEntryGridBase(owner, true), MainTable_(ModuleQuery()),
      DS_MainTable_(std::make_unique<TDataSource>(MainTable_.get())),
      UPD_MainTable_(std::make_unique<TUpdateSQL>()), Q_Criterio_Filtro2_(NovoConjuntoCriterios()),
      MainTable(MainTable_.get()), DS_MainTable(DS_MainTable_.get()), UPD_MainTable(UPD_MainTable_.get()),
      Q_Criterio_Filtro2(Q_Criterio_Filtro2_.get())
{
    MainTable->Name = QStringLiteral("MainTable");
    // Posted changes wait in the cache, and applying them runs the statements of UPD_MainTable,
    // which the derived list has to supply.
    MainTable->CachedUpdates = true;
    MainTable->SetUpdateObject(UPD_MainTable);
    // The three handlers call virtual methods, so a derived list can override them; an override
    // should call the base version to keep the buttons in step.
    MainTable->AfterOpen = [this](TDataSet *d) { MainTableAfterOpen(d); };
    MainTable->AfterPost = [this](TDataSet *d) { MainTableAfterPost(d); };
    MainTable->AfterDelete = [this](TDataSet *d) { MainTableAfterDelete(d); };
    DS_MainTable->Name = QStringLiteral("DS_MainTable");
    UPD_MainTable->Name = QStringLiteral("UPD_MainTable");
    Q_Criterio_Filtro2->Name = QStringLiteral("Q_Criterio_Filtro2");

    // The button exists because this constructor passes true for comLocaliza; the base creates it
    // without a click handler.
    B_Localiza->OnClick = [this](TObject *s) { B_LocalizaClick(s); };
    siLang_F_EntryGrid5 = new TsiLang(this);
    siLang_F_EntryGrid5->SetName(QStringLiteral("siLang_F_EntryGrid5"));
    // The texts of each entry stand in the order Portuguese, Spanish, English.
    siLang_F_EntryGrid5->AddString(
        QStringLiteral("IDS_0"),
        {QStringLiteral("Listagem "), QStringLiteral("Listado"), QStringLiteral("Report")});
    siLang_F_EntryGrid5->AddCaption(
        QStringLiteral("B_Novo"),
        {QStringLiteral("&Novo"), QStringLiteral("&Nuevo"), QStringLiteral("&New")});
    siLang_F_EntryGrid5->AddCaption(
        QStringLiteral("B_Altera"),
        {QStringLiteral("&Altera"), QStringLiteral("&Cambia"), QStringLiteral("&Change")});
    siLang_F_EntryGrid5->AddCaption(
        QStringLiteral("B_Exclui"),
        {QStringLiteral("&Exclui"), QStringLiteral("&Borra"), QStringLiteral("&Delete")});
    siLang_F_EntryGrid5->AddCaption(
        QStringLiteral("B_Localiza"),
        {QStringLiteral("&Localiza"), QStringLiteral("&Busca"), QStringLiteral("&Find")});
    siLang_F_EntryGrid5->AddCaption(
        QStringLiteral("B_Filtro"),
        {QStringLiteral("&Filtro"), QStringLiteral("&Filtro"), QStringLiteral("&Filter")});
    siLang_F_EntryGrid5->AddCaption(
        QStringLiteral("B_Print"),
        {QStringLiteral("&Imprime"), QStringLiteral("&Imprime"), QStringLiteral("&Print")});
    siLang_F_EntryGrid5->AddCaption(
        QStringLiteral("B_Sair"),
        {QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("&Exit")});
}

TF_EntryGrid5::~TF_EntryGrid5() = default;

// With all rights but no row, only B_Novo is enabled among the buttons set here; with a row and
// NO_Delete, B_Altera and B_Print are enabled and B_Exclui is not. Buttons hidden by a derived
// list keep the state they had.
void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    B_Novo->SetEnabled(!NO_Insert);
    // A closed query counts as having no row, so this can run before the first open.
    const bool hasRow = MainTable->Active() && !MainTable->IsEmpty();
    if (B_Altera->Visible())
        B_Altera->SetEnabled(hasRow);
    if (B_Print->Visible())
        B_Print->SetEnabled(hasRow);
    if (B_Exclui->Visible())
        B_Exclui->SetEnabled(hasRow && !NO_Delete);
    // Copied last, from the buttons' final state, so menu and toolbar agree.
    Novo1->SetEnabled(B_Novo->Enabled());
    Altera1->SetEnabled(B_Altera->Enabled());
    Exclui1->SetEnabled(B_Exclui->Enabled());
    Imprime1->SetEnabled(B_Print->Enabled());
}

void TF_EntryGrid5::FormShow(TObject *sender)
{
    TEntryGridBase::FormShow(sender);
    RegistraFormAtual(Name());
    // Opened even with no criteria yet, because B_FiltroClick reads its rows through
    // CopiaCriterios.
    Q_Criterio_Filtro2->Open();
    // Lets the window paint before the query is opened, which may take a while.
    Application.ProcessMessages();
    // Must precede AbreConsulta: opening fires MainTableAfterOpen, which already uses these flags
    // to set the buttons.
    LeDireitos(*MainTable, NO_Insert, NO_Update, NO_Delete);
    AbreConsulta(*MainTable);
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::FormClose(TObject *sender, TCloseAction &action)
{
    TEntryGridBase::FormClose(sender, action);
    // Drops the criteria, so the next show starts without a filter to edit.
    Q_Criterio_Filtro2->Close();
}

void TF_EntryGrid5::FormDestroy(TObject *sender)
{
    TEntryGridBase::FormDestroy(sender);
    MainTable->Close();
}

void TF_EntryGrid5::MainTableAfterOpen(TDataSet *)
{
    Ativa_Desativa_Botoes();
}
void TF_EntryGrid5::MainTableAfterPost(TDataSet *)
{
    Ativa_Desativa_Botoes();
}
void TF_EntryGrid5::MainTableAfterDelete(TDataSet *)
{
    Ativa_Desativa_Botoes();
}

// Only releases the focus from the active control; a list that offers a search overrides this.
void TF_EntryGrid5::B_LocalizaClick(TObject *)
{
    SetActiveControl(nullptr);
}

// On cancel the edited copy is discarded with the filter window, and the criteria kept here stay
// as they were.
void TF_EntryGrid5::B_FiltroClick(TObject *)
{
    FormPtr<TF_FiltroGlobal2> filtro(CreateForm<TF_FiltroGlobal2>(this));
    CopiaCriterios(*Q_Criterio_Filtro2, *filtro->Q_Criterio);
    filtro->Filtro(MainTable);
    if (filtro->OK)
        CopiaCriterios(*filtro->Q_Criterio, *Q_Criterio_Filtro2);
}

void TF_EntryGrid5::B_PrintClick(TObject *)
{
    ImprimeListagem(siLang_F_EntryGrid5->GetText(QStringLiteral("IDS_0")) + Caption(), false);
}

// Works on the query's current SQL, so a filter already in the text is kept. The line breaks
// matter: the clause comment lines must remain lines of their own for the next sort.
void TF_EntryGrid5::OrdenaConsulta(TQuery *query, const QString &fieldName, const QString &direction)
{
    TCursorGuard hourglass;
    query->SQL->SetText(OrdenaPorCampo(query->SQL->Lines(), fieldName, direction).join(QLatin1Char('\n')));
    query->Open();
}

// Passes an empty direction, so repeated clicks do not alternate the order. The grid must have a
// data source; a dataset other than a TQuery is ignored.
void TF_EntryGrid5::CliqueTitulo(TColumn *Column)
{
    auto *query = dynamic_cast<TQuery *>(Column->Grid()->DataSource()->DataSet());
    if (query)
        OrdenaConsulta(query, Column->FieldName(), {});
}

void TF_EntryGrid5::CliqueTituloCxGrid(TcxGridDBTableView *view, TcxGridDBColumn *column)
{
    // The clicked column; the focused one when the caller names none.
    if (!column)
        column = view->FocusedColumn();
    auto *query = view->DataSource() ? dynamic_cast<TQuery *>(view->DataSource()->DataSet()) : nullptr;
    if (!query || !column)
        return;
    // Only an ascending column turns descending; an unsorted or descending one becomes ascending.
    // Successive clicks on a new column give ASC, DESC, ASC. The state is read before the query is
    // reopened.
    const bool descending = column->SortOrder() == soAscending;
    OrdenaConsulta(query, column->FieldName(), descending ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    // The view shows the order the query now gives, so the next click on
    // the title reverses it.
    view->SetGridMode(true);
    // Set after the reopening, so the title does not show an order the query failed to deliver.
    column->SetSortOrder(descending ? soDescending : soAscending);
}
