/*
 * Runs the dialog in which boxes or pallets are ticked for reservation, with the statement, titles
 * and columns supplied by the tipo argument. The constructor builds the controls, FormCreate keeps
 * the unfiltered statement, and AbreSelecao loads the rows for the item's current product. A
 * search rebuilds the statement and goes through AbreSelecao again. Ticks live in the SELECIONADO
 * field of Q_Selecao, where MarcaSelecao writes them and PercorreSelecao reads them back row by
 * row. The item window is held by reference and must outlive the dialog.
 */
#include "SelecaoReserva.h"

#include "ItemPedidoRegras.h"
#include "ItemReservaRegras.h"
#include "U_DigitacaoPedidoDetalheProduto.h"

#include "CriaControle.h"
#include "ModuleQuery.h"
#include "Rotinas.h"

#include "DataSetModel.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

// The plain pointers are copies taken from the owning members, so the owners must be declared
// before them in the class; members are initialised in declaration order, not in the order written
// here.
TSelecaoReserva::TSelecaoReserva(TF_DigitacaoPedidoDetalheProduto *item, const TipoSelecaoReserva &tipo)
    : TF_DetailGrid5(item), Q_Selecao_(ModuleQuery(tipo.sqlSelecao)),
      DS_Selecao_(std::make_unique<TDataSource>()), Q_Selecao(Q_Selecao_.get()),
      DS_Selecao(DS_Selecao_.get()), Item_(*item), LinhaPesquisa_(tipo.linhaPesquisa)
{
    SetName(QString::fromLatin1(tipo.nome));
    SetCaption(QString::fromUtf8(tipo.titulo));
    resize(860, 520);
    Q_Selecao->Name = QStringLiteral("Q_Selecao");
    // Ticking a row is an edit of the query's result, and cached updates hold such edits in the
    // dataset instead of sending them to the database.
    Q_Selecao->CachedUpdates = true;
    DS_Selecao->SetDataSet(Q_Selecao);
    // Nothing new is made here: the save reserves what is ticked.
    B_Novo->SetVisible(false);
    Novo1->SetVisible(false);
    B_Grava->SetCaption(QStringLiteral("&Reservar"));

    pnlPesquisa = CriaControle<TPanel>(this, this, "pnlPesquisa", 0, 0, 860, 40);
    pnlPesquisa->SetAlign(alTop);
    pnlPesquisa->SetCaption({});
    Word_Search = CriaControle<TEdit>(this, pnlPesquisa, "Word_Search", 8, 9, 200, 22);
    B_Pesquisa = CriaControle<TButton>(this, pnlPesquisa, "B_Pesquisa", 214, 7, 130, 26);
    B_Pesquisa->SetCaption(QString::fromUtf8(tipo.botaoPesquisa));
    b_SelecionarTodos = CriaControle<TButton>(this, pnlPesquisa, "b_SelecionarTodos", 360, 7, 130, 26);
    b_SelecionarTodos->SetCaption(QStringLiteral("Selecionar Todos"));
    b_SelecionarTodos->SetHint(QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodos = CriaControle<TButton>(this, pnlPesquisa, "b_DesmarcarTodos", 494, 7, 130, 26);
    b_DesmarcarTodos->SetCaption(QStringLiteral("Desmarcar Todos"));
    b_DesmarcarTodos->SetHint(QStringLiteral("Desmarcar Todos"));
    B_Pesquisa->OnClick = [this](TObject *s) { B_PesquisaClick(s); };
    Word_Search->OnKeyDown = [this](TObject *s, int &k, TShiftState sh) { Word_SearchKeyDown(s, k, sh); };
    b_SelecionarTodos->OnClick = [this](TObject *s) { b_SelecionarTodosClick(s); };
    b_DesmarcarTodos->OnClick = [this](TObject *s) { b_DesmarcarTodosClick(s); };

    cxGrid1 = CriaControle<TcxGrid>(this, this, "cxGrid1", 0, 40, 860, 450);
    cxGrid1->SetAlign(alClient);
    TcxGridDBTableView *v = cxGrid1DBTableView1 = new TcxGridDBTableView(cxGrid1, this);
    v->SetName(QStringLiteral("cxGrid1DBTableView1"));
    v->BeginUpdate();
    // The list keeps the query's order (production date, then address).
    v->SetGridMode(true);
    for (const ColunaSelecaoReserva &coluna : tipo.colunas) {
        TcxGridDBColumn *c = v->CreateColumn();
        c->SetFieldName(QString::fromLatin1(coluna.campo));
        c->SetCaption(QString::fromUtf8(coluna.titulo));
        c->SetWidth(coluna.largura);
        // The tick is the one field the user may change; the others are for reading.
        c->SetEditing(c->FieldName() == QLatin1String("SELECIONADO"));
    }
    // The column is used without a check, so tipo.colunas has to include SELECIONADO.
    v->GetColumnByFieldName(QStringLiteral("SELECIONADO"))->SetEditor(ekCheckBox);
    v->EndUpdate();
    v->SetDataSource(DS_Selecao);
}

TSelecaoReserva::~TSelecaoReserva()
{
    // The data source is a member and is destroyed before the base form, while the grid belongs to
    // the form. Detaching here keeps the view from holding a destroyed source.
    cxGrid1DBTableView1->SetDataSource(nullptr);
}

void TSelecaoReserva::FormCreate(TObject *sender)
{
    TF_DetailGrid5::FormCreate(sender);
    // Taken before a search can alter the statement. B_PesquisaClick starts from this copy, so
    // conditions do not pile up from one search to the next.
    SQL_Original = Q_Selecao->SQL->Lines();
}

void TSelecaoReserva::FormKeyPress(TObject *, QChar &) {}

Variant TSelecaoReserva::SequencialItemPedido() const
{
    return Item_.MainTable->FieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"))->Value();
}

double TSelecaoReserva::QuantidadeItem() const
{
    return ZeroSeNulo(Item_.MainTable->FieldByName(QStringLiteral("QUANTIDADE"))->Value());
}

void TSelecaoReserva::AbreSelecao()
{
    Q_Selecao->Close();
    // Bound on each opening, because a search replaces the statement and the item's product may
    // have changed since the last one.
    Q_Selecao->ParamByName(QStringLiteral("sequencial_produto"))
        ->SetValue(Item_.MainTable->FieldByName(QStringLiteral("SEQUENCIAL_PRODUTO"))->Value());
    Q_Selecao->Open();
}

void TSelecaoReserva::B_PesquisaClick(TObject *)
{
    Q_Selecao->Close();
    const QString palavra = Word_Search->Text().trimmed();
    // An empty word restores the full list, so clearing the box and searching again removes the
    // filter.
    const QStringList sql =
        palavra.isEmpty() ? SQL_Original : itempedido::ComCondicao(SQL_Original, LinhaPesquisa_);
    Q_Selecao->SQL->Clear();
    for (const QString &linha : sql)
        Q_Selecao->SQL->Add(linha);
    // PESQUISA exists only in the statement with the search line, so it is bound after the text is
    // rebuilt and skipped for an empty word.
    if (!palavra.isEmpty())
        Q_Selecao->ParamByName(QStringLiteral("PESQUISA"))->SetAsString(itempedido::PadraoContem(palavra));
    AbreSelecao();
}

void TSelecaoReserva::Word_SearchKeyDown(TObject *, int &key, TShiftState)
{
    if (key == VK_RETURN)
        B_Pesquisa->Click();
}

void TSelecaoReserva::b_SelecionarTodosClick(TObject *)
{
    MarcaSelecao(1);
}

void TSelecaoReserva::b_DesmarcarTodosClick(TObject *)
{
    MarcaSelecao(0);
}

// The rows the grid shows, each one the record the view holds for it (the
// dataset's own record of that key).
void TSelecaoReserva::MarcaSelecao(int valor)
{
    if (!Q_Selecao->Active() || Q_Selecao->IsEmpty())
        return;
    Q_Selecao->First();
    // The record numbers are copied before the first edit, so the loop does not depend on the view
    // while rows change. Rows the view leaves out keep their ticks as they were.
    const std::vector<int> mostrados = cxGrid1DBTableView1->Model()->AllRecords();
    // Keeps the grid from following the cursor through the loop. Every exit below must call
    // EnableControls again, which is why the handler does so before passing the error on.
    Q_Selecao->DisableControls();
    try {
        TField *selecionado = Q_Selecao->FieldByName(QStringLiteral("SELECIONADO"));
        for (int registro : mostrados) {
            Q_Selecao->GotoRecord(registro);
            Q_Selecao->Edit();
            selecionado->SetAsFloat(valor);
            Q_Selecao->Post();
            Q_Selecao->CommitRecord();
        }
    } catch (...) {
        Q_Selecao->First();
        Q_Selecao->EnableControls();
        throw;
    }
    Q_Selecao->First();
    Q_Selecao->EnableControls();
}

void TSelecaoReserva::PercorreSelecao(const std::function<void(bool selecionada)> &linha)
{
    // A tick still being edited is posted first, so that the walk counts it.
    if (Q_Selecao->State() == dsEdit)
        Q_Selecao->Post();
    TField *selecionado = Q_Selecao->FieldByName(QStringLiteral("SELECIONADO"));
    Q_Selecao->DisableControls();
    try {
        // The callback runs with the cursor on the row it is told about and can read that row's
        // other fields from Q_Selecao. It must not move the cursor or close the query, since the
        // loop advances from wherever the cursor stands.
        for (Q_Selecao->First(); !Q_Selecao->Eof(); Q_Selecao->Next())
            linha(ZeroSeNulo(selecionado->Value()) == 1);
    } catch (...) {
        // An error raised by the callback ends the walk and reaches the caller, with the controls
        // enabled again.
        Q_Selecao->EnableControls();
        throw;
    }
    Q_Selecao->EnableControls();
}
