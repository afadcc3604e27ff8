/*
 * Lets the user tick which of a report's boxes are re-invoiced, under one return reason and one
 * receiving customer, and turns the ticks into items. The rows are not held here: the grid, the
 * tick buttons and the save all work on the record window's query Q_Temp_Boletim_Refaturamento, so
 * its cursor and edit state are shared. PreparaFiltro fills the header boxes, and whether it
 * leaves them enabled later decides which checks the save makes. B_GravaClick refuses missing data
 * first, then has the base save the ticks, and only then asks for the items, which are built from
 * the saved ticks.
 */
#include "U_BoletimOcorrenciaDetalheProdutoRefaturamento.h"

#include "BoletimEtiquetas.h"
#include "BoletimRefaturamentoSQL.h"
#include "BoletimSQL.h"
#include "CriaControle.h"
#include "PesquisaNoCampo.h"
#include "U_BoletimOcorrenciaDetalhe.h"

#include "Formatting.h"
#include "ModuleQuery.h"
#include "U_PesquisaGlobal5.h"
#include "U_RotinasBanco.h"

#include "Conversions.h"
#include "DataSetModel.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

TF_BoletimOcorrenciaDetalheProdutoRefaturamento *F_BoletimOcorrenciaDetalheProdutoRefaturamento = nullptr;

namespace {

// One column of the box grid. Field names are read as Latin-1 and captions as UTF-8, so accented
// text belongs in the caption only.
struct ColunaEtiqueta
{
    const char *campo, *titulo;
    int largura;
};

// Columns are created in this order. CriaGrade looks up CODIGO_PRODUTO and SELECIONADO, and
// SomaDoGrupo looks up PESO, by field name, so rows may be reordered but those three must stay.
const ColunaEtiqueta ColunasEtiqueta[] = {{"CODIGO_PRODUTO", "Código Produto", 80},
                                          {"SELECIONADO", " ", 30},
                                          {"DESCRICAO", "Descrição", 260},
                                          {"NUMERO_CAIXA", "Número Caixa", 100},
                                          {"CODIGO_SIF", "SIF", 60},
                                          {"DATA_PRODUCAO", "Data Produção", 90},
                                          {"DATA_VALIDADE", "Data Validade", 90},
                                          {"PESO", "Peso", 90}};

// A refusal of the save: the error box, the focus on the box it names.
[[noreturn]] void RecusaEtiquetas(const QString &mensagem, TEdit *campo)
{
    // The message comes first and the focus moves once it is closed. CanFocus is asked because the
    // box may be disabled by PreparaFiltro.
    MessageDlg(mensagem, mtError, mbOKOnly);
    if (campo->CanFocus())
        campo->SetFocus();
    // Abort leaves by an exception, so nothing after the call in B_GravaClick runs and the base's
    // save is never reached.
    Abort();
}

// The code typed in a box: null when it is blank, the number when it is one, and -1 for other
// text. So " 12 " gives 12 and "abc" gives -1, which is looked up like any other code, while the
// exits skip a null.
Variant CodigoDaCaixa(const TEdit *campo)
{
    const QString texto = campo->Text().trimmed();
    return texto.isEmpty() ? Variant() : Variant(StrToFloatDef(texto, -1));
}

} // namespace

// The record window must already exist with its data source, because CriaGrade binds the grid to
// it. The header is built before the grid, which takes the space left below it.
TF_BoletimOcorrenciaDetalheProdutoRefaturamento::TF_BoletimOcorrenciaDetalheProdutoRefaturamento(
    TF_BoletimOcorrenciaDetalhe *detalhe)
    : TF_DetailGrid5(nullptr), Detalhe_(detalhe)
{
    SetName(QStringLiteral("F_BoletimOcorrenciaDetalheProdutoRefaturamento"));
    SetCaption(QStringLiteral("Boletim Ocorrência Detalhe Produto Refaturamento"));
    resize(820, 520);
    CriaControles();
    CriaGrade();
}

TF_BoletimOcorrenciaDetalheProdutoRefaturamento::~TF_BoletimOcorrenciaDetalheProdutoRefaturamento()
{
    // The data source belongs to the record window, so the view lets go of it before this dialog's
    // own controls are destroyed.
    cxGrid1DBTableEtiqueta->SetDataSource(nullptr);
    // The global is cleared only when it points to this dialog, so destroying another instance
    // leaves it alone.
    if (F_BoletimOcorrenciaDetalheProdutoRefaturamento == this)
        F_BoletimOcorrenciaDetalheProdutoRefaturamento = nullptr;
}

void TF_BoletimOcorrenciaDetalheProdutoRefaturamento::CriaControles()
{
    pnlFiltro = CriaControle<TPanel>(this, this, "pnlFiltro", 0, 0, 820, 92);
    pnlFiltro->SetAlign(alTop);
    pnlFiltro->SetCaption({});
    // Builds one header row and hands its edit, button and name label back through the references.
    // The labels sit 3 pixels lower than the edit to line up with its text: with topo 6 the edit
    // is at 6 and both labels at 9.
    auto linha = [&](const char *titulo, int topo, const char *edit, const char *botao, const char *rotulo,
                     TEdit *&codigo, TSpeedButton *&busca, TLabel *&nome) {
        auto *t = CriaControle<TLabel>(this, pnlFiltro, "", 8, topo + 3, 100, 16);
        // Both rows make a caption label, so it is left without a name instead of two controls
        // sharing one.
        t->SetName({});
        t->SetCaption(QString::fromUtf8(titulo));
        codigo = CriaControle<TEdit>(this, pnlFiltro, edit, 112, topo, 80, 22);
        busca = CriaControle<TSpeedButton>(this, pnlFiltro, botao, 194, topo, 24, 22);
        busca->SetCaption(QStringLiteral("..."));
        nome = CriaControle<TLabel>(this, pnlFiltro, rotulo, 224, topo + 3, 400, 16);
        nome->SetCaption({});
    };
    linha("Motivo", 6, "Edt_motivo", "b_motivo", "Lb_motivo", Edt_motivo, b_motivo, Lb_motivo);
    linha("Cliente Destino", 32, "Edt_Cliente", "b_cliente", "Lb_Cliente", Edt_Cliente, b_cliente,
          Lb_Cliente);
    b_SelecionarTodos = CriaControle<TButton>(this, pnlFiltro, "b_SelecionarTodos", 8, 60, 130, 26);
    b_SelecionarTodos->SetCaption(QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodos = CriaControle<TButton>(this, pnlFiltro, "b_DesmarcarTodos", 142, 60, 130, 26);
    b_DesmarcarTodos->SetCaption(QStringLiteral("Desmarcar Todos"));
    b_InverterSelecao = CriaControle<TButton>(this, pnlFiltro, "b_InverterSelecao", 276, 60, 130, 26);
    b_InverterSelecao->SetCaption(QStringLiteral("Inverter Seleção"));

    b_motivo->OnClick = [this](TObject *s) { b_motivoClick(s); };
    b_cliente->OnClick = [this](TObject *s) { b_clienteClick(s); };
    Edt_motivo->OnExit = [this](TObject *s) { Edt_motivoExit(s); };
    Edt_Cliente->OnExit = [this](TObject *s) { Edt_ClienteExit(s); };
    // F3 in a code box does the work of the "..." button beside it, so both ways go through the
    // same search.
    Edt_motivo->OnKeyDown = [this](TObject *, int &key, TShiftState) { ClicaComF3(key, b_motivo); };
    Edt_Cliente->OnKeyDown = [this](TObject *, int &key, TShiftState) { ClicaComF3(key, b_cliente); };
    b_SelecionarTodos->OnClick = [this](TObject *s) { b_SelecionarTodosClick(s); };
    b_DesmarcarTodos->OnClick = [this](TObject *s) { b_DesmarcarTodosClick(s); };
    b_InverterSelecao->OnClick = [this](TObject *s) { b_InverterSelecaoClick(s); };
    // Boxes are only ticked here; no new row is made.
    B_Novo->SetVisible(false);
    Novo1->SetVisible(false);
}

void TF_BoletimOcorrenciaDetalheProdutoRefaturamento::CriaGrade()
{
    cxGrid1 = CriaControle<TcxGrid>(this, this, "cxGrid1", 0, 92, 820, 400);
    cxGrid1->SetAlign(alClient);
    TcxGridDBTableView *v = cxGrid1DBTableEtiqueta = new TcxGridDBTableView(cxGrid1, this);
    v->SetName(QStringLiteral("cxGrid1DBTableEtiqueta"));
    // The columns are built inside one update and the data source is attached after it, so the
    // view meets the data with its columns, grouping and check box already settled.
    v->BeginUpdate();
    for (const ColunaEtiqueta &coluna : ColunasEtiqueta) {
        TcxGridDBColumn *c = v->CreateColumn();
        c->SetFieldName(QString::fromLatin1(coluna.campo));
        c->SetCaption(QString::fromUtf8(coluna.titulo));
        c->SetWidth(coluna.largura);
        // Only the tick can be edited; the other columns describe the box and are read-only here.
        c->SetEditing(c->FieldName() == QLatin1String("SELECIONADO"));
    }
    TcxGridDBColumn *produto = v->GetColumnByFieldName(QStringLiteral("CODIGO_PRODUTO"));
    // The product becomes the group row, so its own column is hidden rather than repeating the
    // same code on each box.
    produto->SetGroupIndex(0);
    produto->SetVisible(false);
    v->GetColumnByFieldName(QStringLiteral("SELECIONADO"))->SetEditor(ekCheckBox);
    v->EndUpdate();
    v->SetDataSource(Detalhe_->DS_Temp_Boletim_Refaturamento);
    // The model calls back for the text of a group row, so the sum is worked out from the view's
    // current values and no total is stored.
    v->Model()->GroupSummary = [this](int grupo) { return SomaDoGrupo(grupo); };
}

QString TF_BoletimOcorrenciaDetalheProdutoRefaturamento::SomaDoGrupo(int grupo) const
{
    TcxGridDBTableView *v = cxGrid1DBTableEtiqueta;
    // The column is found by its field, not by a fixed position, so changing ColunasEtiqueta's
    // order does not break the sum.
    const int peso = v->GetColumnByFieldName(QStringLiteral("PESO"))->Index();
    double soma = 0;
    for (int registro : v->Model()->GroupRecords(grupo)) {
        const Variant valor = v->Values(registro, peso);
        // A box without a weight counts as zero: 10.5, null and 4.25 add up to 14.75, shown with
        // three decimals.
        soma += valor.IsNull() ? 0.0 : valor.ToDouble();
    }
    return QStringLiteral("Peso: ") + FormatFloat(QStringLiteral("0.000"), soma);
}

void TF_BoletimOcorrenciaDetalheProdutoRefaturamento::FormShow(TObject *sender)
{
    TF_DetailGrid5::FormShow(sender);
    // The boxes sit inside their product groups, so the groups are opened to bring the ticks into
    // view.
    cxGrid1DBTableEtiqueta->FullExpand();
}

void TF_BoletimOcorrenciaDetalheProdutoRefaturamento::PreparaFiltro(const QString &motivo,
                                                                    const QString &descricaoMotivo,
                                                                    const QString &cliente,
                                                                    const QString &razaoSocial,
                                                                    bool alteravel)
{
    // The names come from the caller together with the codes, so no lookup is made here.
    Edt_motivo->SetText(motivo);
    Lb_motivo->SetCaption(descricaoMotivo);
    Edt_Cliente->SetText(cliente);
    Lb_Cliente->SetCaption(razaoSocial);
    // The enabled state does more than lock the boxes: B_GravaClick reads it from Edt_Cliente to
    // decide whether to look for an existing item of the same customer and reason.
    for (TControl *c : std::initializer_list<TControl *>{Edt_motivo, b_motivo, Edt_Cliente, b_cliente})
        c->SetEnabled(alteravel);
}

void TF_BoletimOcorrenciaDetalheProdutoRefaturamento::MarcaTodos(int selecionado)
{
    // The statement changes the rows of this report in the database directly, without passing
    // through the open list.
    auto q = ModuleQuery(boletim::SqlMarcaTodos());
    q->ParamByName(QStringLiteral("SELECIONADO"))->SetAsFloat(selecionado);
    q->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->SetAsFloat(Detalhe_->IdBoletim());
    q->ExecSQL();
    TQuery *lista = Detalhe_->Q_Temp_Boletim_Refaturamento;
    // The open list still holds the old ticks after the statement, so it is closed and read again.
    lista->Close();
    lista->Open();
    // The list is left in edit state, as b_InverterSelecaoClick also leaves it, and the groups are
    // opened again after the reload.
    lista->Edit();
    cxGrid1DBTableEtiqueta->FullExpand();
}

void TF_BoletimOcorrenciaDetalheProdutoRefaturamento::b_SelecionarTodosClick(TObject *)
{
    MarcaTodos(1);
}

void TF_BoletimOcorrenciaDetalheProdutoRefaturamento::b_DesmarcarTodosClick(TObject *)
{
    MarcaTodos(0);
}

// The list is in product and box order, the grid's order of its groups.
void TF_BoletimOcorrenciaDetalheProdutoRefaturamento::b_InverterSelecaoClick(TObject *)
{
    TQuery *lista = Detalhe_->Q_Temp_Boletim_Refaturamento;
    // The grid would otherwise follow the cursor through each row of the loop.
    lista->DisableControls();
    try {
        for (lista->First(); !lista->Eof(); lista->Next()) {
            TField *selecionado = lista->FieldByName(QStringLiteral("SELECIONADO"));
            lista->Edit();
            // A row holding 1 becomes 0 and one holding anything else becomes 1. Each row is
            // posted before the cursor moves on.
            selecionado->SetAsFloat(selecionado->AsFloat() == 1 ? 0 : 1);
            lista->Post();
        }
    } catch (...) {
        // DisableControls must be matched on the error path too, or the grid would stop following
        // the list. The error then goes on to the caller.
        lista->EnableControls();
        throw;
    }
    lista->EnableControls();
    // The loop ends past the last row, so the cursor returns to the first one before editing
    // starts again.
    lista->First();
    lista->Edit();
}

void TF_BoletimOcorrenciaDetalheProdutoRefaturamento::b_motivoClick(TObject *)
{
    // The exit is passed along as the closing step, so a reason picked in the search gets its
    // description in the same way as a typed one.
    PesquisaNoCampo(Edt_motivo, boletim::SqlPesquisaMotivo(), {}, 1, 2, 3, {},
                    [this] { Edt_motivoExit(Edt_motivo); });
}

void TF_BoletimOcorrenciaDetalheProdutoRefaturamento::b_clienteClick(TObject *)
{
    PesquisaNoCampo(Edt_Cliente, boletim::SqlPesquisaTodosClientes(), {}, 1, 2, 3, {},
                    [this] { Edt_ClienteExit(Edt_Cliente); });
}

void TF_BoletimOcorrenciaDetalheProdutoRefaturamento::Edt_motivoExit(TObject *)
{
    const Variant codigo = CodigoDaCaixa(Edt_motivo);
    if (codigo.IsNull())
        return;
    // Only the label changes: the save reads the code from the box itself and never relies on this
    // text.
    Lb_motivo->SetCaption(BuscaValor(QStringLiteral("TELVO_VEN.MOTIVO_DEVOLUCAO_VENDA"),
                                     QStringLiteral("DESCRICAO"),
                                     QStringLiteral("CODIGO_MOTIVO_DEVOLUCAO_VENDA"), {}, codigo)
                              .ToString());
}

void TF_BoletimOcorrenciaDetalheProdutoRefaturamento::Edt_ClienteExit(TObject *)
{
    const Variant codigo = CodigoDaCaixa(Edt_Cliente);
    if (codigo.IsNull())
        return;
    Lb_Cliente->SetCaption(BuscaValor(QStringLiteral("TELVO_FIN.CLIENTE"), QStringLiteral("RAZAO_SOCIAL"),
                                      QStringLiteral("CODIGO_CLIENTE"), {}, codigo)
                               .ToString());
}

void TF_BoletimOcorrenciaDetalheProdutoRefaturamento::B_GravaClick(TObject *sender)
{
    // Both boxes are checked before anything is written, so a refusal leaves the ticks and the
    // items as they were.
    if (Edt_motivo->Text().trimmed().isEmpty())
        RecusaEtiquetas(QStringLiteral("É necessário informar o Motivo da Devolução!"), Edt_motivo);
    if (Edt_Cliente->Text().trimmed().isEmpty())
        RecusaEtiquetas(QStringLiteral("É necessário informar o cliente para o Refaturamento!"), Edt_Cliente);
    const Variant motivo = CodigoDaCaixa(Edt_motivo);
    const Variant cliente = CodigoDaCaixa(Edt_Cliente);
    const double boletim = Detalhe_->IdBoletim();
    // An enabled customer box means new items are being picked, and an item with this customer and
    // reason must not exist yet. When the boxes are locked the check is skipped, because the item
    // being changed would itself match and block its own save.
    if (Edt_Cliente->Enabled()) {
        auto existe = ModuleQuery(boletim::SqlItemClienteMotivo());
        existe->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->SetAsFloat(boletim);
        existe->ParamByName(QStringLiteral("CLIENTE_DESTINO_REFATURAMENTO"))->SetValue(cliente);
        existe->ParamByName(QStringLiteral("CODIGO_MOTIVO_DEVOLUCAO_VENDA"))->SetValue(motivo);
        existe->Open();
        if (!existe->IsEmpty())
            RecusaEtiquetas(
                QStringLiteral("Atenção! Não foi possível incluir as etiquetas pois já existe um item "
                               "cadastrado para este cliente com este mesmo motivo! Efetue a alteração "
                               "do item para incluir as etiquetas!"),
                Edt_Cliente);
    }
    TQuery *lista = Detalhe_->Q_Temp_Boletim_Refaturamento;
    // A tick clicked in the grid is posted at once; the base's save posts
    // the row being edited.
    if (lista->State() == dsBrowse)
        lista->Edit();
    // The base's save writes the ticks; the item of the row is the one being
    // changed, or none when picking for new items.
    TF_DetailGrid5::B_GravaClick(sender);
    const Variant item = lista->FieldByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV_ITEM"))->Value();
    // Boxes that come back in the list are reported as a warning and not raised as an error: the
    // ticks are already saved by then, and this method undoes nothing.
    const QStringList tomadas = boletim::IncluiEtiquetasMarcadas({boletim, item, motivo, cliente});
    if (!tomadas.isEmpty())
        MessageDlg(boletim::MensagemEtiquetasTomadas(tomadas), mtWarning, mbOKOnly);
}
