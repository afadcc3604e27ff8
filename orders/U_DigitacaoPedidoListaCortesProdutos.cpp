/*
 * Shows the pending and the discarded product cuts for the client of the open order, and lets the
 * user tick pending ones to recover or discard. The client and order come from the current record
 * of F_DigitacaoPedidoDetalhe, so that window must exist with its header open before this one is
 * shown. Ticks live only in the cached FLAG field of the pending query. Both actions gather the
 * keys of ticked rows into the IN list kept under pedido::ChaveCortes, and neither passes them as
 * arguments to the call that follows, so the list must be filled first. Reopening the queries
 * afterwards refreshes both pages and drops the ticks.
 */
#include "U_DigitacaoPedidoListaCortesProdutos.h"

#include "PedidoCortes.h"
#include "U_DigitacaoPedidoDetalhe.h"

#include "CriaControle.h"
#include "ModuleQuery.h"
#include "U_RotinasBanco.h"

#include "ComCtrls.h"
#include "DataSetModel.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TApplication.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

TF_DigitacaoPedidoListaCortesProdutos *F_DigitacaoPedidoListaCortesProdutos = nullptr;

namespace {

struct ColunaCorte
{
    const char *campo;
    // Decoded as UTF-8 because the titles carry accents; the field names are plain ASCII and go
    // through Latin-1.
    const char *titulo;
    int largura;
};

// The order here is the column order on screen. FLAG and the four footer fields must stay, since
// CriaGrades looks their columns up by name. The row key, SEQUENCIAL_ITEM_PEDIDO, is not shown but
// is read from the query by both actions.
const ColunaCorte ColunasPendentes[] = {
    {"FLAG", "Sel.", 34},
    {"CODIGO_PRODUTO", "Produto", 60},
    {"DESCRICAO_PRODUTO", "Descrição", 220},
    {"NUMERO_PEDIDO", "Pedido", 70},
    {"QTDE_CORTE", "Qtde", 60},
    {"PESO_CORTE", "Peso", 80},
    {"CODIGO_UNIDADE_MEDIDO", "Und", 40},
    {"VALOR_UNITARIO", "Unitário", 80},
    {"VALOR_TOTAL_ITEM", "Total", 90},
    {"DISPONIVEL_CAIXA", "Disp. Caixas", 80},
    {"DISPONIVEL_PESO", "Disp. Peso", 80},
    {"DATA_CORTE", "Data Corte", 110},
    {"USUARIO_CORTE", "Usuário Corte", 90},
    {"JUSTIFICATIVA_CORTE", "Justificativa", 200},
};

// No FLAG column, because discarded cuts cannot be selected.
const ColunaCorte ColunasDescartados[] = {
    {"CODIGO_PRODUTO", "Produto", 60},
    {"DESCRICAO_PRODUTO", "Descrição", 220},
    {"NUMERO_PEDIDO", "Pedido", 70},
    {"QTDE_CORTE", "Qtde", 60},
    {"PESO_CORTE", "Peso", 80},
    {"CODIGO_UNIDADE_MEDIDO", "Und", 40},
    {"VALOR_UNITARIO", "Unitário", 80},
    {"DATA_DESCARTE", "Data Descarte", 110},
    {"USUARIO_DESCARTE", "Usuário Descarte", 100},
};

// Builds one grid filling its page and hands back two things: the grid through the reference and
// its view as the result. The column count is taken from the array's type, so the tables can grow
// without a separate size.
template <std::size_t N>
TcxGridDBTableView *GradeCortes(TComponent *dono, TTabSheet *pagina, const char *nome, TcxGrid *&grade,
                                TDataSource *fonte, const ColunaCorte (&colunas)[N])
{
    grade = CriaControle<TcxGrid>(dono, pagina, nome, 0, 0, 900, 300);
    grade->SetAlign(alClient);
    auto *view = new TcxGridDBTableView(grade, dono);
    view->SetDataSource(fonte);
    view->SetFooter(true);
    // Groups the column changes so that the view is not rebuilt for each one.
    view->BeginUpdate();
    for (const ColunaCorte &c : colunas) {
        TcxGridDBColumn *coluna = view->CreateColumn();
        coluna->SetFieldName(QString::fromLatin1(c.campo));
        coluna->SetCaption(QString::fromUtf8(c.titulo));
        coluna->SetWidth(c.largura);
        // Every column starts read-only; CriaGrades opens FLAG alone again.
        coluna->Properties().ReadOnly = true;
    }
    view->EndUpdate();
    return view;
}

// Sets the format on the field objects, so it is run from the AfterOpen handlers, and each name
// must be a field of that query.
void FormataCampos(TDataSet *d, const char *formato, std::initializer_list<const char *> campos)
{
    for (const char *campo : campos)
        d->FieldByName(QString::fromLatin1(campo))->DisplayFormat = QString::fromLatin1(formato);
}

// Covers just the two fields that both lists share and format alike; the pending list adds its own
// afterwards. A unit price of 12.5 shows four decimals and a weight of 12.5 shows three.
void FormataCortes(TDataSet *d)
{
    FormataCampos(d, "###,##0.0000", {"VALOR_UNITARIO"});
    FormataCampos(d, "###,##0.000", {"PESO_CORTE"});
}

// Looks the field up on each call, so the value is that of the order record current at that
// moment.
TField *CampoPedido(const char *nome)
{
    return F_DigitacaoPedidoDetalhe->MainTable->FieldByName(QString::fromLatin1(nome));
}

void Advertencia(const QString &texto)
{
    Application.MessageBox(texto, QStringLiteral(".:: Advertência ::."), MB_ICONWARNING | MB_OK);
}

} // namespace

// The members ending in an underscore own the queries and data sources, and the plain ones are raw
// aliases of them. Members are initialised in the order the class declares them, so the owners
// must be declared before their aliases.
TF_DigitacaoPedidoListaCortesProdutos::TF_DigitacaoPedidoListaCortesProdutos(TComponent *owner)
    : TF_Single_Form5(owner), Q_Pendentes_(ModuleQuery(pedido::SqlCortesPendentes())),
      Q_Descartados_(ModuleQuery(pedido::SqlCortesDescartados())),
      DS_Pendentes_(std::make_unique<TDataSource>()), DS_Descartados_(std::make_unique<TDataSource>()),
      Q_Pendentes(Q_Pendentes_.get()), Q_Descartados(Q_Descartados_.get()), DS_Pendentes(DS_Pendentes_.get()),
      DS_Descartados(DS_Descartados_.get())
{
    SetName(QStringLiteral("F_DigitacaoPedidoListaCortesProdutos"));
    SetCaption(QStringLiteral("Lista de Cortes de Produtos"));
    resize(1000, 520);
    Q_Pendentes->Name = QStringLiteral("Q_Pendentes");
    Q_Descartados->Name = QStringLiteral("Q_Descartados");
    // The selection is ticked in the cache and never written.
    Q_Pendentes->CachedUpdates = true;
    // Set before the first Open, which comes with FormShow. It runs again on every reopening, so
    // formats and button states follow each new result.
    Q_Pendentes->AfterOpen = [this](TDataSet *d) { Q_PendentesAfterOpen(d); };
    Q_Descartados->AfterOpen = [](TDataSet *d) { FormataCortes(d); };
    DS_Pendentes->SetDataSet(Q_Pendentes);
    DS_Descartados->SetDataSet(Q_Descartados);

    btnRecuperar = AddToolButton(*this, ToolBar1, "btnRecuperar", QStringLiteral("&Recuperar"),
                                 QStringLiteral("Recuperar os cortes selecionados"));
    btnDescartar = AddToolButton(*this, ToolBar1, "btnDescartar", QStringLiteral("&Descartar"),
                                 QStringLiteral("Descartar os cortes selecionados"));
    // Wide enough that the two captions read as two buttons.
    for (TSpeedButton *b : {btnRecuperar, btnDescartar})
        b->SetWidth(88);
    B_Sair->SetAlign(alLeft);
    btnRecuperar->OnClick = [this](TObject *s) { btnRecuperarClick(s); };
    btnDescartar->OnClick = [this](TObject *s) { btnDescartarClick(s); };
    // The popup entries call the same handlers as the toolbar buttons, and Q_PendentesAfterOpen
    // enables or disables them together.
    Recuperar1 = new TMenuItem(this, PopupMenu3);
    Recuperar1->SetName(QStringLiteral("Recuperar1"));
    Recuperar1->SetCaption(QStringLiteral("Recuperar"));
    Recuperar1->OnClick = [this](TObject *s) { btnRecuperarClick(s); };
    Descartar1 = new TMenuItem(this, PopupMenu3);
    Descartar1->SetName(QStringLiteral("Descartar1"));
    Descartar1->SetCaption(QStringLiteral("Descartar"));
    Descartar1->OnClick = [this](TObject *s) { btnDescartarClick(s); };

    rdgTipoFiltro = CriaControle<TRadioGroup>(this, this, "rdgTipoFiltro", 0, 0, 1000, 44);
    rdgTipoFiltro->SetAlign(alTop);
    rdgTipoFiltro->SetCaption(QStringLiteral("Filtro"));
    rdgTipoFiltro->SetColumns(2);
    rdgTipoFiltro->SetItems({QStringLiteral("Todos"), QStringLiteral("Meu Pedido")});
    // Chosen before OnClick is assigned, so setting the default cannot start AbreListas while the
    // grids do not exist yet.
    rdgTipoFiltro->SetItemIndex(0);
    rdgTipoFiltro->OnClick = [this](TObject *s) { rdgTipoFiltroClick(s); };
    // Comes last because the views bind to the data sources set up above.
    CriaGrades();
}

TF_DigitacaoPedidoListaCortesProdutos::~TF_DigitacaoPedidoListaCortesProdutos()
{
    // The data sources are members and die as soon as this body ends, while the grids belong to
    // the window and are freed later by the base class. Detaching the views first keeps them from
    // reaching a data source that is gone.
    viewPendentes->SetDataSource(nullptr);
    viewDescartados->SetDataSource(nullptr);
}

// Builds the selection buttons, the two pages and their grids, then opens the pending grid for
// ticking.
void TF_DigitacaoPedidoListaCortesProdutos::CriaGrades()
{
    pnlSelecao = CriaControle<TPanel>(this, this, "pnlSelecao", 0, 480, 1000, 36);
    pnlSelecao->SetAlign(alBottom);
    pnlSelecao->SetCaption({});
    // Each row pairs the member pointer to fill with the handler to call, so one loop creates and
    // wires the buttons.
    const struct
    {
        TButton **botao;
        const char *nome;
        const char *titulo;
        void (TF_DigitacaoPedidoListaCortesProdutos::*acao)(TObject *);
    } botoes[] = {
        {&btnSelecionarTodos, "btnSelecionarTodos", "Selecionar Todos",
         &TF_DigitacaoPedidoListaCortesProdutos::btnSelecionarTodosClick},
        {&btnDesmarcarTodos, "btnDesmarcarTodos", "Desmarcar Todos",
         &TF_DigitacaoPedidoListaCortesProdutos::btnDesmarcarTodosClick},
        {&btnInverterSelecao, "btnInverterSelecao", "Inverter Seleção",
         &TF_DigitacaoPedidoListaCortesProdutos::btnInverterSelecaoClick},
    };
    int x = 6;
    for (const auto &b : botoes) {
        *b.botao = CriaControle<TButton>(this, pnlSelecao, b.nome, x, 6, 130, 24);
        (*b.botao)->SetCaption(QString::fromUtf8(b.titulo));
        (*b.botao)->OnClick = [this, acao = b.acao](TObject *s) { (this->*acao)(s); };
        // A width of 130 plus a gap of 6, which puts the buttons at 6, 142 and 278.
        x += 136;
    }

    pgcCortes = CriaControle<TPageControl>(this, this, "pgcCortes", 0, 44, 1000, 430);
    pgcCortes->SetAlign(alClient);
    tbsPendentes = new TTabSheet(this, pgcCortes);
    tbsPendentes->SetName(QStringLiteral("tbsPendentes"));
    tbsPendentes->SetCaption(QStringLiteral("Pendentes"));
    tbsDescartados = new TTabSheet(this, pgcCortes);
    tbsDescartados->SetName(QStringLiteral("tbsDescartados"));
    tbsDescartados->SetCaption(QStringLiteral("Descartados"));

    viewPendentes =
        GradeCortes(this, tbsPendentes, "cxGridPendentes", cxGridPendentes, DS_Pendentes, ColunasPendentes);
    viewPendentes->SetName(QStringLiteral("viewPendentes"));
    // Editing has to be on for the view as a whole before FLAG can be ticked; the other columns
    // are held by their own ReadOnly.
    viewPendentes->SetEditing(true);
    TcxGridDBColumn *flag = viewPendentes->GetColumnByFieldName(QStringLiteral("FLAG"));
    flag->Properties().Kind = ekCheckBox;
    flag->Properties().ReadOnly = false;
    // A tick stays in the cache: confirmed there, never applied.
    flag->Properties().OnEditValueChanged = [this](TObject *) {
        // Post closes the edit of the row first, then CommitRecord settles it in the cache.
        // AlteraSelecao follows the same order.
        Q_Pendentes->Post();
        Q_Pendentes->CommitRecord();
    };
    // The properties were changed in place, so the column has to be told to take them up.
    flag->PropertiesChanged();
    // Sums for the page footer. Each name must also be in ColunasPendentes, or there is no column
    // to attach the sum to.
    const std::pair<const char *, const char *> rodape[] = {{"QTDE_CORTE", "###,##0"},
                                                            {"PESO_CORTE", "###,##0.000"},
                                                            {"DISPONIVEL_CAIXA", "###,##0"},
                                                            {"DISPONIVEL_PESO", "###,##0.000"}};
    for (const auto &[campo, formato] : rodape)
        viewPendentes->AddFooterSummary(viewPendentes->GetColumnByFieldName(QString::fromLatin1(campo)),
                                        skSum, QString::fromLatin1(formato));
    viewDescartados = GradeCortes(this, tbsDescartados, "cxGridDescartados", cxGridDescartados,
                                  DS_Descartados, ColunasDescartados);
    viewDescartados->SetName(QStringLiteral("viewDescartados"));
    viewDescartados->SetEditing(false);
}

// The lists are loaded on showing rather than in the constructor, so each showing reads the order
// that is current then.
void TF_DigitacaoPedidoListaCortesProdutos::FormShow(TObject *sender)
{
    TF_Single_Form5::FormShow(sender);
    AbreListas();
}

// Closes both queries, binds the order's client, the order and the filter, and opens them again.
// Ticks not yet acted on are lost, also when only the filter changes.
void TF_DigitacaoPedidoListaCortesProdutos::AbreListas()
{
    for (TQuery *q : {Q_Pendentes, Q_Descartados}) {
        q->Close();
        q->ParamByName(QStringLiteral("CODIGO_CLIENTE"))
            ->SetValue(CampoPedido("CODIGO_CLIENTE")->AsVariant());
        q->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))
            ->SetValue(CampoPedido("SEQUENCIAL_PEDIDO")->AsVariant());
        q->ParamByName(QStringLiteral("LISTA_PEDIDOS"))->SetValue(Variant(rdgTipoFiltro->ItemIndex()));
        q->Open();
    }
}

void TF_DigitacaoPedidoListaCortesProdutos::Q_PendentesAfterOpen(TDataSet *d)
{
    FormataCortes(d);
    FormataCampos(d, "###,##0.00", {"VALOR_TOTAL_ITEM"});
    FormataCampos(d, "###,##0.000", {"DISPONIVEL_PESO"});
    const bool comCortes = !d->IsEmpty();
    // With no pending cuts the actions and selection buttons are switched off together, so none of
    // them can be started on an empty list.
    for (TControl *c : std::initializer_list<TControl *>{btnRecuperar, btnDescartar, btnSelecionarTodos,
                                                         btnDesmarcarTodos, btnInverterSelecao})
        c->SetEnabled(comCortes);
    Recuperar1->SetEnabled(comCortes);
    Descartar1->SetEnabled(comCortes);
}

void TF_DigitacaoPedidoListaCortesProdutos::rdgTipoFiltroClick(TObject *)
{
    AbreListas();
}

// Applies a rule to the FLAG of each record the pending view's model lists; the rule gets the
// current value and returns the new one. Does nothing when the query is closed or empty.
void TF_DigitacaoPedidoListaCortesProdutos::AlteraSelecao(const std::function<int(int atual)> &novo)
{
    if (!Q_Pendentes->Active() || Q_Pendentes->IsEmpty())
        return;
    // The record numbers are taken before the loop, so editing rows and moving the cursor cannot
    // disturb the walk.
    const std::vector<int> mostrados = viewPendentes->Model()->AllRecords();
    const TBookmark atual = Q_Pendentes->GetBookmark();
    // Keeps the grid from following the cursor through every record. It must be paired with
    // EnableControls on each way out.
    Q_Pendentes->DisableControls();
    try {
        TField *flag = Q_Pendentes->FieldByName(QStringLiteral("FLAG"));
        for (int registro : mostrados) {
            Q_Pendentes->GotoRecord(registro);
            Q_Pendentes->Edit();
            flag->SetValue(Variant(novo(flag->AsInteger())));
            Q_Pendentes->Post();
            Q_Pendentes->CommitRecord();
        }
    } catch (...) {
        // The failure path restores the row and the controls too, then passes the error on;
        // without this the grid would stay frozen after a failed edit.
        Q_Pendentes->GotoBookmark(atual);
        Q_Pendentes->EnableControls();
        throw;
    }
    Q_Pendentes->GotoBookmark(atual);
    Q_Pendentes->EnableControls();
}

void TF_DigitacaoPedidoListaCortesProdutos::btnSelecionarTodosClick(TObject *)
{
    AlteraSelecao([](int) { return 1; });
}

void TF_DigitacaoPedidoListaCortesProdutos::btnDesmarcarTodosClick(TObject *)
{
    AlteraSelecao([](int) { return 0; });
}

void TF_DigitacaoPedidoListaCortesProdutos::btnInverterSelecaoClick(TObject *)
{
    // Anything other than 1 counts as unticked, so 1 becomes 0 and any other value becomes 1, the
    // same test the two actions use.
    AlteraSelecao([](int atual) { return atual == 1 ? 0 : 1; });
}

void TF_DigitacaoPedidoListaCortesProdutos::btnDescartarClick(TObject *)
{
    // Empties the list first so that keys left by an earlier click, of this button or of
    // Recuperar, do not join this selection.
    LimpaClausulaIn(pedido::ChaveCortes);
    QList<Variant> marcados;
    // The scan below moves the query's cursor to the end, so the user's row is remembered and
    // restored before any message appears.
    const TBookmark atual = Q_Pendentes->GetBookmark();
    for (Q_Pendentes->First(); !Q_Pendentes->Eof(); Q_Pendentes->Next())
        if (Q_Pendentes->FieldByName(QStringLiteral("FLAG"))->AsInteger() == 1)
            marcados << Q_Pendentes->FieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"))->AsVariant();
    Q_Pendentes->GotoBookmark(atual);
    InsereClausulaIn(pedido::ChaveCortes, marcados);
    if (marcados.isEmpty()) {
        MessageDlg(QStringLiteral("Não há itens selecionados para realizar o descarte!"), mtWarning,
                   mbOKOnly);
        return;
    }
    if (MessageDlg(
            QStringLiteral("Os itens selecionados serão descartados e não aparecerão mais como corte a ser "
                           "resgatado. Confirma Operação?"),
            mtConfirmation, mbYesNo) != mrYes)
        return;
    // Takes no parameters here: the rows to discard are those put under ChaveCortes above, so this
    // must follow InsereClausulaIn.
    ModuleQuery(pedido::SqlDescartaCortes())->ExecSQL();
    // Reads both lists again so that they reflect the discard; the window stays open for further
    // work.
    AbreListas();
}

// Gathers the ticked cuts that have stock, tests their value against the client's limits, and only
// then recovers them into the open order. An exceeded limit ends the action with a warning before
// RecuperaCortes is called.
void TF_DigitacaoPedidoListaCortesProdutos::btnRecuperarClick(TObject *)
{
    LimpaClausulaIn(pedido::ChaveCortes);
    int selecionados = 0;
    double valor = 0;
    QList<Variant> comEstoque;
    for (Q_Pendentes->First(); !Q_Pendentes->Eof(); Q_Pendentes->Next()) {
        auto campo = [this](const char *nome) { return Q_Pendentes->FieldByName(QString::fromLatin1(nome)); };
        if (campo("FLAG")->AsInteger() != 1)
            continue;
        ++selecionados;
        // A cut needs both weight and boxes available to be recovered. With three ticked, worth
        // 100, 50 and 30, and no boxes for the last, selecionados is 3, valor is 150 and two keys
        // are kept.
        if (campo("DISPONIVEL_PESO")->AsFloat() > 0 && campo("DISPONIVEL_CAIXA")->AsFloat() > 0) {
            comEstoque << campo("SEQUENCIAL_ITEM_PEDIDO")->AsVariant();
            valor += campo("VALOR_TOTAL_ITEM")->AsFloat();
        }
    }
    InsereClausulaIn(pedido::ChaveCortes, comEstoque);

    TF_DigitacaoPedidoDetalhe &detalhe = *F_DigitacaoPedidoDetalhe;
    // Reopened for the client and company now on the order header, because the limit type is read
    // from this query below.
    detalhe.Q_Cliente->Close();
    detalhe.Q_Cliente->ParamByName(QStringLiteral("CODIGO_ENTIDADE"))
        ->SetValue(CampoPedido("CODIGO_ENTIDADE_CLIENTE")->AsVariant());
    detalhe.Q_Cliente->ParamByName(QStringLiteral("CODIGO_EMPRESA"))
        ->SetValue(CampoPedido("CODIGO_EMPRESA")->AsVariant());
    detalhe.Q_Cliente->Open();
    if (detalhe.UltrapassouLimiteCredito(true, valor)) {
        Advertencia(QStringLiteral("Valor do Pedido Ultrapassou o limite de Crédito do Cliente !"));
        return;
    }
    // Picks which of the two limits applies. Only a client record with type D is tested by day;
    // any other type, or no client record, is tested by order.
    const bool porDia = !detalhe.Q_Cliente->IsEmpty() &&
                        detalhe.Q_Cliente->FieldByName(QStringLiteral("TIPO_LIMITE_PEDIDO"))->AsString() ==
                            QLatin1String("D");
    // Just one limit is tested, and the warning below uses the same flag so that its text names
    // that limit.
    if (porDia ? detalhe.UltrapassouLimiteDia(valor) : detalhe.UltrapassouLimitePedido(valor)) {
        Advertencia(porDia ? QStringLiteral("Valor do Pedido Ultrapassou o limite por Dia do Cliente !")
                           : QStringLiteral("Valor do Pedido Ultrapassou o limite por Pedido do Cliente !"));
        return;
    }
    if (selecionados == 0) {
        MessageDlg(QStringLiteral("Não há itens selecionados para recuperar!"), mtWarning, mbOKOnly);
        return;
    }
    // Receives the target order but not the cuts, which were left under ChaveCortes above. It runs
    // on the same database object as the pending query.
    pedido::RecuperaCortes(Q_Pendentes->Database(), CampoPedido("SEQUENCIAL_PEDIDO")->AsFloat());
    AbreListas();
    // Unlike a discard, a recovery ends the work here and closes the window.
    Close();
}
