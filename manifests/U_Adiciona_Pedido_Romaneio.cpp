/*
 * Moves sales orders between a list of candidates and a shipping manifest, keeps their loading
 * order and releases the manifest. Q_Pedidos holds the candidates and has its SQL text swapped by
 * filter; Q_Pedido_Romaneio holds the manifest's orders, and whether it is open tells the add
 * buttons if a manifest is already being filled. An add normally separates the orders, chooses or
 * creates the manifest, numbers and writes the orders, then reopens both queries. The manifest key
 * lives as text in sequencial_romaneio. The order list window, F_DigitacaoPedido, must exist,
 * since company, dates, permissions and customer checks come from it.
 */
#include "U_Adiciona_Pedido_Romaneio.h"

#include "AdicionaPedidoRomaneioSQL.h"
#include "LiberacaoRomaneio.h"
#include "U_DigitacaoPedidoSelecionaRomaneio.h"

#include "ClienteInadimplenteRomaneio.h"
#include "U_DigitacaoPedido.h"

#include "ConsultaModulo.h"
#include "CriaControle.h"
#include "ModuleQuery.h"
#include "U_PesquisaGlobal5.h"
#include "U_RotinasBanco.h"

#include "ComCtrls.h"
#include "Conversions.h"
#include "DBCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Formatting.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

// Cleared by the destructor only when it still points at the window being destroyed, so destroying
// a second instance leaves the pointer to the first one intact.
TF_AdicionaPedidoRomaneio *F_AdicionaPedidoRomaneio = nullptr;

using namespace romaneio::atribuicao;

namespace {

const QString MsgSelecione = QStringLiteral(
    "Selecione o(s) pedido(s) mantendo a tecla CTRL pressionada e clicando na linha desejada !");
const QString MsgMarchantSozinho =
    QStringLiteral(" É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant ! ");
const QString TituloSemRomaneio = QStringLiteral("Romaneio");

using Coluna = TF_AdicionaPedidoRomaneio::ColunaGrade;

// The position matters as well as the field: the customer name must stay at index 5, counted from
// 0, because the fantasy/legal name switch changes Columns(5). DATA_ENTREGA appears twice on
// purpose of display, under two titles, so a lookup by field name would not tell the two columns
// apart.
const std::vector<Coluna> ColunasCandidatos = {
    {"NUMERO_PEDIDO", "Pedido", 60},
    {"DATA_EMISSAO", "Emissão", 75},
    {"DATA_ENTREGA", "Entrega", 75},
    {"VALOR_TOTAL", "Valor", 80},
    {"CODIGO_CLIENTE", "Código", 55},
    {"FANTASIA", "Nome Fantasia", 150},
    {"LOCAL_ENTREGA", "Local de Entrega", 200},
    {"CODIGO_MODALIDADE_FRETE", "Frete", 45},
    {"CEP", "CEP", 70},
    {"CIDADE", "Cidade", 110},
    {"UF", "UF", 30},
    {"BAIRRO", "Bairro", 100},
    {"DESCRICAO_COMPOSICAO", "Tipo Comissão", 90},
    {"DATA_ENTREGA", "Previsão Embarque", 100},
    {"PESO_TOTAL_PEDIDO", "Peso Pedido", 80},
};

// Starts with the loading order and has no separate delivery column, which still leaves the
// customer name at index 5, as the name switch needs in this grid too.
const std::vector<Coluna> ColunasRomaneio = {
    {"ORDEM_CARREGAMENTO", "Ord.", 35},
    {"NUMERO_PEDIDO", "Pedido", 60},
    {"DATA_EMISSAO", "Emissão", 75},
    {"VALOR_TOTAL", "Valor", 80},
    {"CODIGO_CLIENTE", "Código", 55},
    {"FANTASIA", "Nome Fantasia", 150},
    {"LOCAL_ENTREGA", "Local de Entrega", 200},
    {"CODIGO_MODALIDADE_FRETE", "Frete", 45},
    {"DATA_ENTREGA", "Previsão Embarque", 100},
    {"CIDADE", "Cidade", 110},
    {"UF", "UF", 30},
    {"BAIRRO", "Bairro", 100},
    {"PESO_TOTAL_PEDIDO", "Peso Pedido", 80},
};

// Keys travel as doubles, and fixed notation with no decimals keeps all their digits: 1234567
// gives "1234567", where QString's default format for a double would give "1.23457e+06".
QString TextoDaChave(double valor)
{
    return QString::number(valor, 'f', 0);
}

double Campo(TDataSet *d, const char *nome)
{
    return d->FieldByName(QString::fromLatin1(nome))->AsFloat();
}

// Runs after each opening of either order query. FindField is used instead of FieldByName so that
// a query lacking one of the columns is simply left without that mask.
void DefineMascaras(TDataSet *d)
{
    if (TField *valor = d->FindField(QStringLiteral("VALOR_TOTAL")))
        valor->DisplayFormat = QStringLiteral(",0.00");
    if (TField *peso = d->FindField(QStringLiteral("PESO_TOTAL_PEDIDO")))
        peso->DisplayFormat = QStringLiteral("###,###0.000");
}

std::unique_ptr<TQuery> Texto(const QString &sql, const char *nome)
{
    auto q = ModuleQuery(sql);
    q->Name = QString::fromLatin1(nome);
    return q;
}

} // namespace

// Delegates to the constructor below with this window's own name, title and columns; a window with
// another design can pass a different Desenho and share all the behaviour.
TF_AdicionaPedidoRomaneio::TF_AdicionaPedidoRomaneio(TComponent *owner)
    : TF_AdicionaPedidoRomaneio(owner, Desenho{"F_AdicionaPedidoRomaneio", "Adiciona Pedido ao Romaneio",
                                               ColunasCandidatos, ColunasRomaneio})
{}

// The four team and region queries serve as stores of SQL text that is copied into Q_Pedidos, the
// one the grid shows. The plain pointers are taken from the owning ones, and members are
// initialised in the order the class declares them, so the owners must be declared before the
// pointers and data sources that use them.
TF_AdicionaPedidoRomaneio::TF_AdicionaPedidoRomaneio(TComponent *owner, const Desenho &desenho)
    : TF_Single_Form5(owner), Q_Pedidos_(Texto(QString(), "Q_Pedidos")),
      Q_PedidosEquipe_(Texto(SqlPedidosEquipe(), "Q_PedidosEquipe")),
      Q_PedidosRegiao_(Texto(SqlPedidosRegiao(), "Q_PedidosRegiao")),
      Q_PedidoEquipeFiltroData_(Texto(SqlPedidoEquipeFiltroData(), "Q_PedidoEquipeFiltroData")),
      Q_PedidoRegiaoFiltroData_(Texto(SqlPedidoRegiaoFiltroData(), "Q_PedidoRegiaoFiltroData")),
      Q_Pedido_Romaneio_(Texto(SqlPedidoRomaneio(), "Q_Pedido_Romaneio")),
      DS_Pedidos_(std::make_unique<TDataSource>(Q_Pedidos_.get())),
      DS_Pedido_Romaneio_(std::make_unique<TDataSource>(Q_Pedido_Romaneio_.get())),
      Q_Pedidos(Q_Pedidos_.get()), Q_PedidosEquipe(Q_PedidosEquipe_.get()),
      Q_PedidosRegiao(Q_PedidosRegiao_.get()), Q_PedidoEquipeFiltroData(Q_PedidoEquipeFiltroData_.get()),
      Q_PedidoRegiaoFiltroData(Q_PedidoRegiaoFiltroData_.get()), Q_Pedido_Romaneio(Q_Pedido_Romaneio_.get()),
      DS_Pedidos(DS_Pedidos_.get()), DS_Pedido_Romaneio(DS_Pedido_Romaneio_.get()),
      FSqlPeso(SqlPesoRomaneio()), FSqlRemovePedidos(SqlRemovePedidosChave0()),
      FSqlExcluiVazio(SqlExcluiRomaneioVazio())
{
    SetName(QString::fromLatin1(desenho.nome));
    SetCaption(QString::fromUtf8(desenho.titulo));
    resize(1280, 720);
    Q_Pedidos->BeforeOpen = [this](TDataSet *d) { Q_PedidosBeforeOpen(d); };
    Q_Pedidos->AfterOpen = [this](TDataSet *d) { Q_PedidosAfterOpen(d); };
    Q_Pedido_Romaneio->AfterOpen = [this](TDataSet *d) { Q_Pedido_RomaneioAfterOpen(d); };
    Q_Pedido_Romaneio->AfterScroll = [this](TDataSet *d) { Q_Pedido_RomaneioAfterScroll(d); };
    OnClose = [this](TObject *s, TCloseAction &a) { FormClose(s, a); };
    // The builders come in a fixed order: AjustaLayout positions controls made by all three of
    // them, and SemRomaneio disables buttons made by CriaFiltros and CriaBotoes. A control used by
    // either must be created before these two calls.
    CriaFiltros();
    CriaGrades(desenho);
    CriaBotoes();
    AjustaLayout();
    SemRomaneio();
}

TF_AdicionaPedidoRomaneio::~TF_AdicionaPedidoRomaneio()
{
    if (F_AdicionaPedidoRomaneio == this)
        F_AdicionaPedidoRomaneio = nullptr;
}

void TF_AdicionaPedidoRomaneio::CriaFiltros()
{
    b_enviar = AddToolButton(*this, ToolBar1, "b_enviar", QStringLiteral("&Enviar Expedição"),
                             QStringLiteral("Envia o romaneio para a expedição"));
    b_enviar->SetWidth(120);
    b_enviar->OnClick = [this](TObject *s) { b_EnviarClick(s); };
    b_Romaneio = AddToolButton(*this, ToolBar1, "b_Romaneio", QStringLiteral("Romaneio"),
                               QStringLiteral("Abre um romaneio seu ainda não enviado"));
    b_Romaneio->OnClick = [this](TObject *s) { b_RomaneioClick(s); };

    pnlFiltros = CriaControle<TPanel>(this, this, "pnlFiltros", 0, 40, 1280, 64);
    chkMeusPedidos = CriaControle<TCheckBox>(this, pnlFiltros, "chkMeusPedidos", 8, 6, 230, 20);
    chkMeusPedidos->SetCaption(QStringLiteral("Visualizar Somente  meus Pedidos"));
    chkMeusPedidos->OnClick = [this](TObject *s) { chkMeusPedidosClick(s); };
    CHK_FiltroData = CriaControle<TCheckBox>(this, pnlFiltros, "CHK_FiltroData", 8, 34, 110, 20);
    CHK_FiltroData->SetCaption(QStringLiteral("Data Entrega"));
    CHK_FiltroData->OnClick = [this](TObject *s) { CHK_FiltroDataClick(s); };
    edtDataInicial = CriaControle<TDateTimePicker>(this, pnlFiltros, "edtDataInicial", 122, 32, 100, 24);
    edtDataFinal = CriaControle<TDateTimePicker>(this, pnlFiltros, "edtDataFinal", 226, 32, 100, 24);
    B_Filtrar = CriaControle<TSpeedButton>(this, pnlFiltros, "B_Filtrar", 330, 32, 56, 24);
    B_Filtrar->SetCaption(QStringLiteral("Filtrar"));
    B_Filtrar->OnClick = [this](TObject *s) { B_FiltrarClick(s); };
    rdgNomeSocialRazaoSocial =
        CriaControle<TRadioGroup>(this, pnlFiltros, "rdgNomeSocialRazaoSocial", 392, 2, 245, 56);
    rdgNomeSocialRazaoSocial->SetCaption(QStringLiteral("Identificar clientes por"));
    rdgNomeSocialRazaoSocial->SetColumns(2);
    rdgNomeSocialRazaoSocial->SetItems({QStringLiteral("Nome Fantasia"), QStringLiteral("Razão Social")});
    rdgNomeSocialRazaoSocial->SetItemIndex(0);
    // Attached after the initial index is set, because the handler works on both grid views and
    // CriaGrades has not created them at this point.
    rdgNomeSocialRazaoSocial->OnClick = [this](TObject *s) { rdgNomeSocialRazaoSocialPropertiesChange(s); };
}

// Builds one grid with its view and read-only columns. The grid itself is stored in grdPedidos or
// grdRomaneio according to `candidatos`, while the view is returned for the caller to store, so
// both results are needed to complete one side of the window.
TcxGridDBTableView *TF_AdicionaPedidoRomaneio::CriaGrade(const char *nome, TDataSource *fonte,
                                                         bool candidatos, const std::vector<Coluna> &colunas)
{
    TcxGrid *grade = CriaControle<TcxGrid>(this, this, nome, 0, 130, 600, 500);
    (candidatos ? grdPedidos : grdRomaneio) = grade;
    auto *v = new TcxGridDBTableView(grade, this);
    v->SetName(QString::fromLatin1(nome) + QStringLiteral("DBTableView"));
    v->BeginUpdate();
    v->SetDataSource(fonte);
    v->SetEditing(false);
    // The add and remove buttons work on the set of selected rows, not just on the current one.
    v->SetMultiSelect(true);
    for (auto c = colunas.begin(); c != colunas.end(); ++c) {
        TcxGridDBColumn *coluna = v->CreateColumn();
        coluna->SetFieldName(QString::fromLatin1(c->campo));
        coluna->SetCaption(QString::fromUtf8(c->titulo));
        coluna->SetWidth(c->largura);
        coluna->SetEditing(false);
    }
    v->EndUpdate();
    return v;
}

void TF_AdicionaPedidoRomaneio::CriaGrades(const Desenho &desenho)
{
    lblPedidos = CriaControle<TLabel>(this, this, "lblPedidos", 8, 108, 200, 18);
    lblPedidos->SetCaption(QStringLiteral("Pedidos"));
    lblRomaneio = CriaControle<TLabel>(this, this, "lblRomaneio", 660, 108, 300, 18);
    lblRomaneio->SetCaption(TituloSemRomaneio);
    grdPedidosDBTableView = CriaGrade("grdPedidos", DS_Pedidos, true, desenho.candidatos);
    grdPedidos->SetHint(MsgSelecione);
    grdPedidos->SetShowHint(true);
    // A double click does what the ">" button does, so it adds every selected order, not only the
    // row under the mouse.
    grdPedidosDBTableView->OnDblClick = [this](TObject *s) { b_AdicionaClick(s); };
    grdRomaneioDBTableView = CriaGrade("grdRomaneio", DS_Pedido_Romaneio, false, desenho.romaneio);
    lblObservacoes = CriaControle<TLabel>(this, this, "lblObservacoes", 660, 64, 100, 18);
    lblObservacoes->SetCaption(QStringLiteral("Observações"));
    Edit1 = CriaControle<TEdit>(this, this, "Edit1", 660, 82, 600, 22);
    lblQuantidade = CriaControle<TLabel>(this, this, "lblQuantidade", 660, 640, 120, 18);
    lblQuantidade->SetCaption(QStringLiteral("Quantidade Pedidos"));
    lblQtdePedidos = CriaControle<TLabel>(this, this, "lblQtdePedidos", 790, 640, 80, 18);
    lblPeso = CriaControle<TLabel>(this, this, "lblPeso", 900, 640, 40, 18);
    lblPeso->SetCaption(QStringLiteral("Peso"));
    lblPesoTotal = CriaControle<TLabel>(this, this, "lblPesoTotal", 950, 640, 200, 18);
}

void TF_AdicionaPedidoRomaneio::CriaBotoes()
{
    pnlBotoes = CriaControle<TPanel>(this, this, "pnlBotoes", 600, 130, 50, 500);
    pnlOrdem = CriaControle<TPanel>(this, this, "pnlOrdem", 1230, 130, 50, 500);
    // Each row ties a button member to its name, caption, panel and click method. The table is
    // local, so the handler copies the method pointer into its capture; a reference to the row
    // would dangle once this method returns.
    const struct
    {
        TSpeedButton **botao;
        const char *nome;
        const char *texto;
        TPanel *painel;
        void (TF_AdicionaPedidoRomaneio::*clique)(TObject *);
    } botoes[] = {
        {&b_Adiciona, "b_Adiciona", ">", pnlBotoes, &TF_AdicionaPedidoRomaneio::b_AdicionaClick},
        {&b_Adiciona_Todos, "b_Adiciona_Todos", ">>", pnlBotoes,
         &TF_AdicionaPedidoRomaneio::b_Adiciona_TodosClick},
        {&b_Remove, "b_Remove", "<", pnlBotoes, &TF_AdicionaPedidoRomaneio::b_RemoveClick},
        {&b_Remove_Todos, "b_Remove_Todos", "<<", pnlBotoes, &TF_AdicionaPedidoRomaneio::b_Remove_TodosClick},
        {&b_Sobe, "b_Sobe", "▲", pnlOrdem, &TF_AdicionaPedidoRomaneio::b_SobeClick},
        {&b_Desce, "b_Desce", "▼", pnlOrdem, &TF_AdicionaPedidoRomaneio::b_DesceClick},
    };
    int y = 60;
    TPanel *anterior = nullptr;
    for (const auto &b : botoes) {
        // The height restarts whenever the panel changes, so rows of the same panel must stay
        // together in the table. The four move buttons land at 60, 100, 140 and 180, and the two
        // order buttons at 60 and 100.
        if (b.painel != anterior)
            y = 60;
        anterior = b.painel;
        *b.botao = CriaControle<TSpeedButton>(this, b.painel, b.nome, 5, y, 40, 32);
        (*b.botao)->SetCaption(QString::fromUtf8(b.texto));
        (*b.botao)->OnClick = [this, clique = b.clique](TObject *s) { (this->*clique)(s); };
        y += 40;
    }
}

// Splits the width between the two grids and the two button strips. With a width of 1280 the
// candidates get (1280 - 100) / 2 = 590, the manifest grid 580 starting at 640, and the order
// buttons start at 1220, leaving 10 pixels at the right edge. With a height of 720 the grids are
// 550 high and the footer sits at 690.
void TF_AdicionaPedidoRomaneio::AjustaLayout()
{
    const int largura = width();
    const int painel = 50;
    const int candidatos = (largura - 2 * painel) / 2;
    const int romaneio = candidatos - 10;
    const int topo = 130;
    // The 40 pixels below the grids are kept for the footer labels; the lower bound stops a very
    // short window from giving the grids a tiny or negative height.
    const int altura = std::max(100, height() - topo - 40);
    pnlFiltros->setGeometry(0, 40, candidatos + painel, 64);
    grdPedidos->setGeometry(0, topo, candidatos, altura);
    pnlBotoes->setGeometry(candidatos, topo, painel, altura);
    const int xRomaneio = candidatos + painel;
    grdRomaneio->setGeometry(xRomaneio, topo, romaneio, altura);
    pnlOrdem->setGeometry(xRomaneio + romaneio, topo, painel, altura);
    lblRomaneio->setGeometry(xRomaneio, topo - 20, romaneio, 18);
    lblObservacoes->move(xRomaneio, topo - 66);
    Edit1->setGeometry(xRomaneio, topo - 48, romaneio, 24);
    const int yRodape = topo + altura + 10;
    lblQuantidade->move(xRomaneio, yRodape);
    lblQtdePedidos->move(xRomaneio + 130, yRodape);
    lblPeso->move(xRomaneio + 220, yRodape);
    lblPesoTotal->move(xRomaneio + 260, yRodape);
}

void TF_AdicionaPedidoRomaneio::resizeEvent(QResizeEvent *event)
{
    TF_Single_Form5::resizeEvent(event);
    // pnlOrdem is the last created of the controls that AjustaLayout moves, so once it exists the
    // others do too. A resize that arrives earlier is left to the call made at the end of
    // construction.
    if (pnlOrdem)
        AjustaLayout();
}

// ---- the order list's side

Variant TF_AdicionaPedidoRomaneio::EmpresaDaLista() const
{
    return F_DigitacaoPedido->ComboEmpresa->KeyValue();
}

// Changes the stored region and team texts, not Q_Pedidos itself, so the new text shows only after
// SetaTextoCandidatos copies it again. The two date-range texts are not touched.
void TF_AdicionaPedidoRomaneio::SubstituiNosPedidos(const QString &marcador, const QString &texto)
{
    for (TQuery *q : {Q_PedidosRegiao, Q_PedidosEquipe})
        q->SQL->SetText(q->SQL->Text().replace(marcador, texto));
}

// Called back while DefineRomaneio is showing the dialog, which is why that method can read the
// new key as soon as ShowModal returns. With existe_romaneio true, added orders are numbered after
// the ones already there instead of the whole manifest being renumbered.
void TF_AdicionaPedidoRomaneio::RomaneioConfirmado(const QString &sequencial)
{
    sequencial_romaneio = sequencial;
    existe_romaneio = true;
}

// Gives 0 when the text is empty or not a number, so callers that write need sequencial_romaneio
// filled first.
double TF_AdicionaPedidoRomaneio::Romaneio() const
{
    return sequencial_romaneio.toDouble();
}

namespace {

// The permission row is read once and shared with the order list window. The user is bound only
// when the query is closed, so a change of permission is not seen until something closes it.
TQuery *Permissao()
{
    TQuery *q = F_DigitacaoPedido->Q_VerificaPermissao;
    if (!q->Active()) {
        q->ParamByName(QStringLiteral("USUARIO"))->SetValue(Variant(UsuarioBanco()));
        q->Open();
    }
    return q;
}

int PermissaoDaLista(const char *campo)
{
    return Permissao()->FieldByName(QString::fromLatin1(campo))->AsInteger();
}

} // namespace

// Must run after the SQL text is in place, since the parameters belong to that text. It leaves
// FILTRAR_DATA and the date-range parameters alone: whoever replaces the text binds those as well.
void TF_AdicionaPedidoRomaneio::ParametrosPedidos()
{
    ParametrosOrganizacao();
    Q_Pedidos->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(EmpresaDaLista());
    for (const char *data : {"DATA", "DATA_FINAL"})
        Q_Pedidos->ParamByName(QString::fromLatin1(data))
            ->SetValue(F_DigitacaoPedido->MainTable->ParamByName(QString::fromLatin1(data))->Value());
}

// The team text and the region text have different parameters, so only the one matching FIsEquipe
// is bound. The team code goes trimmed as text, while the region goes as an integer and must
// therefore be numeric.
void TF_AdicionaPedidoRomaneio::ParametrosOrganizacao()
{
    if (FIsEquipe)
        Q_Pedidos->ParamByName(QStringLiteral("CODIGO_EQUIPE_VENDA"))
            ->SetValue(Variant(F_DigitacaoPedido->EqpVenda().trimmed()));
    else
        Q_Pedidos->ParamByName(QStringLiteral("SEQUENCIAL_REGIAO_VENDA"))
            ->SetValue(Variant(StrToInt(F_DigitacaoPedido->RegVenda())));
}

// Copies the text alone, without parameter values, so every caller has to bind the parameters
// before opening Q_Pedidos again.
void TF_AdicionaPedidoRomaneio::SetaTextoCandidatos(TQuery *origem)
{
    Q_Pedidos->Close();
    Q_Pedidos->SQL->SetText(origem->SQL->Text());
}

// Keeps the current SQL text, so a date range the user applied stays in force when the list is
// read again after orders are added or removed.
void TF_AdicionaPedidoRomaneio::ReconsultaPedidos()
{
    Q_Pedidos->Close();
    ParametrosPedidos();
    Q_Pedidos->Open();
}

// ---- showing

void TF_AdicionaPedidoRomaneio::FormShow(TObject *sender)
{
    TF_Single_Form5::FormShow(sender);
    setWindowState(windowState() | Qt::WindowMaximized);
    existe_romaneio = false;
    FIsEquipe = false;
    FIsRegiao = false;
    // The setting is inverted on its way to the query: a value of 1 turns the list's date filter
    // off with 0, and other values turn it on with 1.
    FFiltrarData = consulta::PrimeiroValor(SqlFiltrarPorPedido(), {}).ToInt() == 1 ? 0 : 1;
    // Only "R" selects sales regions; every other value falls to sales teams. Exactly one of the
    // two flags ends up true.
    if (vFiltro_digitacao_pedido != QStringLiteral("R"))
        FIsEquipe = true;
    else
        FIsRegiao = true;
    SetaTextoCandidatos(FIsEquipe ? Q_PedidosEquipe : Q_PedidosRegiao);
    // Kept as the text without a date range, so that B_FiltrarClick can go back to it.
    FSQLRomaneio = Q_Pedidos->SQL->Text();
    ParametrosPedidos();
    Q_Pedidos->ParamByName(QStringLiteral("FILTRAR_DATA"))->SetValue(Variant(FFiltrarData));
    // A user restricted to their own orders gets the box checked and locked. It must be set before
    // Q_Pedidos opens, because the BeforeOpen handler reads it, and its signals are blocked so
    // that this does not count as a click.
    const bool soMeus = PermissaoDaLista("VISUALIZA_PEDIDOS_USUARIO") == 1;
    chkMeusPedidos->blockSignals(true);
    chkMeusPedidos->SetChecked(soMeus);
    chkMeusPedidos->blockSignals(false);
    chkMeusPedidos->SetEnabled(!soMeus);
    Q_Pedidos->Open();
    HabilitaBotaoRomaneio();
    for (TWinControl *c : std::initializer_list<TWinControl *>{edtDataInicial, edtDataFinal})
        c->SetEnabled(CHK_FiltroData->Checked());
    B_Filtrar->SetEnabled(CHK_FiltroData->Checked());
    SemRomaneio();
    ZeraRotulos();
}

// Binding the check box here, and not in ParametrosPedidos, makes every opening follow its current
// state, whichever method opened the query.
void TF_AdicionaPedidoRomaneio::Q_PedidosBeforeOpen(TDataSet *)
{
    Q_Pedidos->ParamByName(QStringLiteral("VISUALIZA_PEDIDOS_USUARIO"))
        ->SetValue(Variant(chkMeusPedidos->Checked() ? 1 : 0));
}

void TF_AdicionaPedidoRomaneio::Q_PedidosAfterOpen(TDataSet *d)
{
    DefineMascaras(d);
    const bool ha = !d->IsEmpty();
    b_Adiciona->SetEnabled(ha);
    b_Adiciona_Todos->SetEnabled(ha);
}

void TF_AdicionaPedidoRomaneio::Q_Pedido_RomaneioAfterOpen(TDataSet *d)
{
    DefineMascaras(d);
    const bool ha = !d->IsEmpty();
    b_Remove->SetEnabled(ha);
    b_Remove_Todos->SetEnabled(ha);
}

// Works from the current row: an order with a shipped quantity above 0 blocks both remove buttons,
// including the one that removes everything. On an empty manifest there is no row to judge, so the
// buttons stay as they were.
void TF_AdicionaPedidoRomaneio::Q_Pedido_RomaneioAfterScroll(TDataSet *d)
{
    if (d->IsEmpty())
        return;
    const bool expedido = Campo(d, "QDTE_EXPEDIDO") > 0;
    b_Remove->SetEnabled(!expedido);
    b_Remove_Todos->SetEnabled(!expedido);
    const double ordemAtual = Campo(d, "ORDEM_CARREGAMENTO");
    b_Sobe->SetEnabled(ordemAtual != 1);
    // The highest position is asked of the database at every row change, so it is right even after
    // orders were added or moved. With a last position of 5, the row at 5 cannot go down and the
    // row at 1 cannot go up.
    const Variant ultima =
        consulta::PrimeiroValor(Sql(SqlUltimaOrdem()), {{"romaneio", Variant(Romaneio())}});
    b_Desce->SetEnabled(ordemAtual != ultima.ToDouble());
}

// A null first value means the query found no manifest to reopen, and the button is then hidden as
// well as disabled. Call it after anything that may create or release a manifest.
void TF_AdicionaPedidoRomaneio::HabilitaBotaoRomaneio()
{
    const bool ha = !consulta::PrimeiroValor(Sql(SqlRomaneioDoUsuario()), {}).IsNull();
    b_Romaneio->SetEnabled(ha);
    b_Romaneio->SetVisible(ha);
}

// ---- filters

void TF_AdicionaPedidoRomaneio::chkMeusPedidosClick(TObject *)
{
    // With the list still closed there is nothing to refresh, and the parameters would be bound
    // before FormShow has chosen the text.
    if (!Q_Pedidos->Active())
        return;
    // The plain text replaces a date-range one, so a range applied earlier stops counting until
    // the user filters again. FILTRAR_DATA is bound anew because the text was replaced.
    SetaTextoCandidatos(FIsEquipe ? Q_PedidosEquipe : Q_PedidosRegiao);
    ParametrosPedidos();
    Q_Pedidos->ParamByName(QStringLiteral("FILTRAR_DATA"))->SetValue(Variant(FFiltrarData));
    Q_Pedidos->Open();
    HabilitaBotaoRomaneio();
}

// Only prepares the controls: both dates go back to today at each click, and the list itself is
// not read again until B_Filtrar is clicked.
void TF_AdicionaPedidoRomaneio::CHK_FiltroDataClick(TObject *)
{
    const bool marcado = CHK_FiltroData->Checked();
    edtDataInicial->SetDate(Date());
    edtDataFinal->SetDate(Date());
    edtDataInicial->SetEnabled(marcado);
    edtDataFinal->SetEnabled(marcado);
    B_Filtrar->SetEnabled(marcado);
}

void TF_AdicionaPedidoRomaneio::B_FiltrarClick(TObject *)
{
    Q_Pedidos->DisableControls();
    // The destructor turns the grid's updates back on at every way out of the method, including
    // the early return and an exception raised while opening the query.
    const struct Reabilita
    {
        TQuery *q;
        ~Reabilita() { q->EnableControls(); }
    } reabilita{Q_Pedidos};
    if (!CHK_FiltroData->Checked()) {
        Q_Pedidos->Close();
        Q_Pedidos->SQL->SetText(FSQLRomaneio);
        ParametrosOrganizacao();
        ParametrosPedidos();
        if (TParam *filtrar = Q_Pedidos->Params->FindParam(QStringLiteral("FILTRAR_DATA")))
            filtrar->SetValue(Variant(FFiltrarData));
        Q_Pedidos->Open();
        return;
    }
    // The values are saved before the text changes and then put back by name. Parameters the
    // date-range text does not have are skipped, and the two range parameters, which only that
    // text has, are bound last.
    std::vector<std::pair<QString, Variant>> valores;
    for (int i = 0; i < Q_Pedidos->ParamCount(); ++i)
        valores.emplace_back(Q_Pedidos->Params->Items(i)->Name, Q_Pedidos->Params->Items(i)->Value());
    SetaTextoCandidatos(FIsRegiao ? Q_PedidoRegiaoFiltroData : Q_PedidoEquipeFiltroData);
    for (const auto &[nome, valor] : valores)
        if (TParam *p = Q_Pedidos->Params->FindParam(nome))
            p->SetValue(valor);
    Q_Pedidos->ParamByName(QStringLiteral("DATA_INICIAL_FILTRO"))->SetValue(Variant(edtDataInicial->Date()));
    Q_Pedidos->ParamByName(QStringLiteral("DATA_FINAL_FILTRO"))->SetValue(Variant(edtDataFinal->Date()));
    Q_Pedidos->Open();
}

void TF_AdicionaPedidoRomaneio::rdgNomeSocialRazaoSocialPropertiesChange(TObject *)
{
    // Any index other than 1 counts as the fantasy name, so having no option selected also falls
    // back to it.
    const bool fantasia = rdgNomeSocialRazaoSocial->ItemIndex() != 1;
    for (TcxGridDBTableView *v : {grdPedidosDBTableView, grdRomaneioDBTableView}) {
        TcxGridDBColumn *coluna = v->Columns(5);
        coluna->SetFieldName(fantasia ? QStringLiteral("FANTASIA") : QStringLiteral("RAZAO_SOCIAL_CLIENTE"));
        coluna->SetCaption(fantasia ? QStringLiteral("Nome Fantasia") : QStringLiteral("Razão Social"));
    }
}

// ---- the manifest shown or not

void TF_AdicionaPedidoRomaneio::SemRomaneio()
{
    // Closing this query is what puts the window in the state without a manifest: the next add
    // then goes through DefineRomaneio. The key in sequencial_romaneio is not cleared here but at
    // the start of that add.
    Q_Pedido_Romaneio->Close();
    lblRomaneio->SetCaption(TituloSemRomaneio);
    B_Sair->SetEnabled(true);
    b_enviar->SetEnabled(false);
    b_Remove->SetEnabled(false);
    b_Remove_Todos->SetEnabled(false);
    b_Sobe->SetEnabled(false);
    b_Desce->SetEnabled(false);
}

void TF_AdicionaPedidoRomaneio::ZeraRotulos()
{
    lblQtdePedidos->SetCaption(QStringLiteral("0"));
    lblPesoTotal->SetCaption(QStringLiteral("0.000"));
}

// A manifest chosen or reopened shows its notes, so that the release keeps
// them unless the user changes them.
void TF_AdicionaPedidoRomaneio::MostraObservacoes()
{
    Edit1->SetText(consulta::PrimeiroValor(Sql(SqlObservacoesRomaneio()), {{"romaneio", Variant(Romaneio())}})
                       .ToString());
}

// The exit button is disabled while a manifest is shown; SemRomaneio enables it again once the
// manifest has been released or emptied.
void TF_AdicionaPedidoRomaneio::ComRomaneio()
{
    lblRomaneio->SetCaption(QStringLiteral(" Romaneio Número - ") + sequencial_romaneio);
    B_Sair->SetEnabled(false);
    b_enviar->SetEnabled(true);
}

// Needs sequencial_romaneio to be set. Opening again loses the current row, so a caller that wants
// to stay on an order has to locate it afterwards.
void TF_AdicionaPedidoRomaneio::AbreRomaneio()
{
    Q_Pedido_Romaneio->Close();
    Q_Pedido_Romaneio->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(EmpresaDaLista());
    Q_Pedido_Romaneio->ParamByName(QStringLiteral("ROMANEIO"))->SetValue(Variant(Romaneio()));
    Q_Pedido_Romaneio->Open();
    AtualizaQuantidade();
}

// The count comes as a column of the query's own rows, so an empty manifest has no row to read it
// from and gets "0" directly.
void TF_AdicionaPedidoRomaneio::AtualizaQuantidade()
{
    lblQtdePedidos->SetCaption(
        Q_Pedido_Romaneio->IsEmpty()
            ? QStringLiteral("0")
            : Q_Pedido_Romaneio->FieldByName(QStringLiteral("QUANTIDADE_REGISTROS"))->AsString());
}

// Sums the weight of the orders now open in the manifest, so the query must have been reopened
// after any change. It also rebuilds clausula_in as a list such as "101,102".
void TF_AdicionaPedidoRomaneio::AtualizaPeso()
{
    QList<Variant> chaves;
    clausula_in.clear();
    for (int i = 0, n = Q_Pedido_Romaneio->RecordCount(); i < n; ++i)
        Q_Pedido_Romaneio->ReadRecord(i, [&] {
            const Variant chave =
                Q_Pedido_Romaneio->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsVariant();
            chaves << chave;
            clausula_in += (clausula_in.isEmpty() ? QString() : QStringLiteral(",")) + chave.ToString();
        });
    // With no orders the label keeps its previous text; ZeraRotulos is what resets it when the
    // manifest ends.
    if (chaves.isEmpty())
        return;
    // The keys are bound through the key work table, never pasted into the text.
    LimpaClausulaIn(0);
    // The rows under key 0 are cleared before this insert, so that leftovers do not enter the sum,
    // and cleared again after it, because removals use the same key 0.
    InsereClausulaIn(0, chaves);
    const Variant peso = consulta::PrimeiroValor(FSqlPeso, {{"CHAVE", Variant(0)}});
    LimpaClausulaIn(0);
    lblPesoTotal->SetCaption(FormatFloat(QStringLiteral("###,###,##0.000"), peso.ToDouble()) +
                             QStringLiteral(" KG"));
}

// Numbers the orders from 1 without gaps, in the sequence the open query shows them: orders 12, 7
// and 9 become 1, 2 and 3. The keys are all collected before the first write, and the query is
// reopened at the end to show the new positions.
void TF_AdicionaPedidoRomaneio::Renumera()
{
    std::vector<double> pedidos;
    for (int i = 0, n = Q_Pedido_Romaneio->RecordCount(); i < n; ++i)
        Q_Pedido_Romaneio->ReadRecord(
            i, [&] { pedidos.push_back(Campo(Q_Pedido_Romaneio, "SEQUENCIAL_PEDIDO")); });
    GravacaoDeOrdem renumera(Sql(SqlRenumera()), "ordem", "pedido");
    double posicao = 1;
    for (double pedido : pedidos)
        renumera(pedido, posicao++);
    AbreRomaneio();
}

// ---- choosing the manifest

Variant TF_AdicionaPedidoRomaneio::ObjetoCustoPedido(double pedido)
{
    return consulta::PrimeiroValor(SqlObjetoCusto(), {{"SEQUENCIAL_PEDIDO", Variant(pedido)}});
}

// True means the manifest may not be changed: it has been sent to a router and the setting that
// allows changes is not 1. The router's name is filled in before either answer, when the caller
// asks for it by passing a non-null pointer.
bool TF_AdicionaPedidoRomaneio::Integrado(double romaneio, QString *roteirizador)
{
    const auto q =
        consulta::ConsultaAberta(Sql(SqlVerificaRoteirizacao()), {{"ROMANEIO", Variant(romaneio)}});
    if (roteirizador)
        *roteirizador = q->FieldByName(QStringLiteral("ROTEIRIZADOR"))->AsString();
    if (q->FieldByName(QStringLiteral("POSSUI_ROTEIRIZACAO"))->AsInteger() != 1)
        return false;
    return consulta::PrimeiroValor(SqlPermiteAlterarIntegrado(), {}).ToInt() != 1;
}

bool TF_AdicionaPedidoRomaneio::ValidaRomaneioIntegrado(double romaneio)
{
    QString roteirizador;
    if (!Integrado(romaneio, &roteirizador))
        return true;
    MessageDlg(QStringLiteral("Atenção! Usuário sem permissão para alterar a carga de um romaneio que já foi "
                              "integrado no ") +
                   roteirizador + QStringLiteral("! Verifique!"),
               mtWarning, mbOKOnly);
    return false;
}

// Sets the six buttons alike, so it has to run after AbreRomaneio, whose open and scroll handlers
// set some of the same buttons by row.
void TF_AdicionaPedidoRomaneio::HabilitaBotoesRoteirizacao(double romaneio)
{
    const bool livre = !Integrado(romaneio, nullptr);
    for (TSpeedButton *b : {b_Adiciona_Todos, b_Adiciona, b_Remove_Todos, b_Remove, b_Sobe, b_Desce})
        b->SetEnabled(livre);
}

bool TF_AdicionaPedidoRomaneio::PossuiMarchant(double romaneio)
{
    return consulta::PrimeiroValor(Sql(SqlMarchant()), {{"ROMANEIO", Variant(romaneio)}}).ToDouble() > 0;
}

bool TF_AdicionaPedidoRomaneio::DefineRomaneio()
{
    // The company, freight, date, region and cost object of a new manifest all come from the
    // current row of Q_Pedidos, so the caller must have placed the cursor on the order that should
    // supply them.
    Variant frete = Q_Pedidos->FieldByName(QStringLiteral("CODIGO_MODALIDADE_FRETE"))->AsVariant();
    const Variant empresa = Q_Pedidos->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->AsVariant();
    // An order without a freight type takes the company's default, and "0" when the company has
    // none registered.
    if (frete.IsNull()) {
        const auto padrao = consulta::ConsultaAberta(Sql(SqlFretePadrao()), {{"CODIGO_EMPRESA", empresa}});
        frete = padrao->IsEmpty() ? Variant(QStringLiteral("0")) : padrao->Fields(0)->AsVariant();
    }
    // The question is asked only of users whose ALTERAR_PEDIDOS is 1; for the others the first
    // test already decides, and a new manifest is created without asking. Answering no leads to
    // the dialog that picks an existing one.
    const bool cria =
        PermissaoDaLista("ALTERAR_PEDIDOS") != 1 ||
        MessageDlg(QStringLiteral("Deseja gerar um novo romaneio? "), mtConfirmation, mbYesNo) == mrYes;
    if (cria) {
        // The key is taken from the sequence before the insert because Romaneio(), used as the key
        // of the new row, reads it from this member.
        sequencial_romaneio = TextoDaChave(ProximoSequencial(QStringLiteral("Telvo_Ven.SQ_Romaneio")));
        const double pedido = Campo(Q_Pedidos, "SEQUENCIAL_PEDIDO");
        consulta::Executa(
            Sql(SqlInsereRomaneio()),
            {{"Sequencial_Romaneio", Variant(Romaneio())},
             {"Codigo_Empresa", empresa},
             {"Data_Saida", Q_Pedidos->FieldByName(QStringLiteral("DATA_EMISSAO"))->AsVariant()},
             {"Sequencial_Regiao_Venda",
              Q_Pedidos->FieldByName(QStringLiteral("SEQUENCIAL_REGIAO_VENDA"))->AsVariant()},
             {"Usuario_visto", Variant(UsuarioBanco())},
             {"codigo_objeto_custo", ObjetoCustoPedido(pedido)},
             {"frete", frete}});
        return true;
    }
    FormPtr<TF_DigitacaoPedidoSelecionaRomaneio> dialogo(
        CreateForm<TF_DigitacaoPedidoSelecionaRomaneio>(this));
    F_DigitacaoPedidoSelecionaRomaneio = dialogo.get();
    dialogo->vFiltroDigitacaoPedido = vFiltro_digitacao_pedido;
    // Confirming in the dialog reaches this window through `destino`, by way of
    // RomaneioConfirmado.
    dialogo->destino = this;
    dialogo->ShowModal();
    if (dialogo->cancela)
        return false;
    // These two checks come after the dialog has already written the chosen key. A refusal leaves
    // that key in place, which does no harm to the next attempt because AdicionaSemRomaneio clears
    // it first.
    if (!ValidaRomaneioIntegrado(Romaneio()))
        return false;
    if (PossuiMarchant(Romaneio())) {
        MessageDlg(MsgMarchantSozinho, mtError, mbOKOnly);
        return false;
    }
    MostraObservacoes();
    return true;
}

// ---- adding

TF_AdicionaPedidoRomaneio::Separacao TF_AdicionaPedidoRomaneio::SeparaPedidos(Selecao selecao)
{
    Separacao s;
    // An order counts as Marchant only when its composition is "R" and its Marchant quantity is
    // above 0. Each key in the text is followed by ", ", ready for the rest of the message to be
    // joined to it.
    auto separa = [&] {
        const double pedido = Campo(Q_Pedidos, "SEQUENCIAL_PEDIDO");
        const bool marchant =
            Q_Pedidos->FieldByName(QStringLiteral("COMPOSICAO"))->AsString() == QStringLiteral("R") &&
            Campo(Q_Pedidos, "QTDE_MARCHANT") > 0;
        if (marchant) {
            s.marchant.push_back(pedido);
            s.textoMarchant += TextoDaChave(pedido) + QStringLiteral(", ");
        } else {
            s.normais.push_back(pedido);
        }
    };
    if (selecao == Selecao::Todos) {
        for (int i = 0, n = Q_Pedidos->RecordCount(); i < n; ++i)
            Q_Pedidos->ReadRecord(i, separa);
        return s;
    }
    // Read once: each SelectedRecordIndex reads the whole selection again.
    std::vector<int> registros = grdPedidosDBTableView->SelectedRecords();
    // Sorting makes the orders follow the grid from top to bottom instead of the sequence in which
    // they were clicked: rows 5, 2 and 3 are taken as 2, 3 and 5. New loading numbers follow this
    // sequence.
    std::sort(registros.begin(), registros.end());
    for (int r : registros)
        Q_Pedidos->ReadRecord(r, separa);
    return s;
}

// True stops the add. Two Marchant orders alone are refused and a single one alone is accepted, to
// have the manifest for itself. One Marchant with three normal orders shows a message and goes on,
// and the caller then takes only the normal ones.
bool TF_AdicionaPedidoRomaneio::RecusaMarchantSemRomaneio(const Separacao &s)
{
    if (s.marchant.size() > 1 && s.normais.empty()) {
        MessageDlg(MsgMarchantSozinho, mtError, mbOKOnly);
        return true;
    }
    if (!s.marchant.empty() && !s.normais.empty())
        MessageDlg(QStringLiteral(" É necessário criar um Romaneio para cada Pedido de Representante do tipo "
                                  "Marchant! Os pedidos: ") +
                       s.textoMarchant + QStringLiteral("não serão incluidos no romaneio!"),
                   mtInformation, mbOKOnly);
    return false;
}

// The rule is stricter here than without a manifest: one that already holds a Marchant takes
// nothing more, and even a single Marchant order is left out. The add goes on only if normal
// orders remain.
bool TF_AdicionaPedidoRomaneio::RecusaMarchantNoRomaneio(const Separacao &s)
{
    if (PossuiMarchant(Romaneio())) {
        MessageDlg(QStringLiteral("O Romaneio já possui um representante Marchant. Crie um novo Romaneio!! "),
                   mtInformation, mbOKOnly);
        return true;
    }
    if (s.marchant.empty())
        return false;
    MessageDlg(QStringLiteral(" É necessário criar um Romaneio para cada Pedido de Representante do tipo "
                              "Marchant! Os pedidos: ") +
                   s.textoMarchant + QStringLiteral("não serão incluidos no romaneio!"),
               mtInformation, mbOKOnly);
    return s.normais.empty();
}

// Fills the list that IncluiPedidosRomaneio reads and writes the loading numbers. By position the
// numbers run 1, 2, 3; on a manifest picked in the dialog they continue from ordem_carregamento,
// so 4 gives 5 and 6. In the remaining case no number is written here, and Renumera assigns them
// once the orders are in the manifest.
void TF_AdicionaPedidoRomaneio::PreparaInclusao(const std::vector<double> &pedidos, bool numeraPorPosicao)
{
    sequencialPedidosIncluir.clear();
    GravacaoDeOrdem grava = GravaOrdemCarregamento();
    int i = 1;
    for (double pedido : pedidos) {
        if (numeraPorPosicao)
            grava(pedido, i);
        else if (existe_romaneio)
            grava(pedido, ordem_carregamento + 1);
        clausula_in += (clausula_in.isEmpty() ? QString() : QStringLiteral(",")) + TextoDaChave(pedido);
        sequencialPedidosIncluir.push_back(pedido);
        ++ordem_carregamento;
        ++i;
    }
}

// Looks both parameters up once and keeps them, so that a loop over many orders only sets two
// values and runs the same command again.
TF_AdicionaPedidoRomaneio::GravacaoDeOrdem::GravacaoDeOrdem(const QString &sql, const char *ordem,
                                                            const char *pedido)
    : comando_(ModuleQuery(sql)), ordem_(comando_->ParamByName(QString::fromLatin1(ordem))),
      pedido_(comando_->ParamByName(QString::fromLatin1(pedido)))
{}

// The parameter pointers stay valid after a move, because moving the owning pointer leaves the
// query object at the same address.
TF_AdicionaPedidoRomaneio::GravacaoDeOrdem::GravacaoDeOrdem(GravacaoDeOrdem &&) noexcept = default;
TF_AdicionaPedidoRomaneio::GravacaoDeOrdem::~GravacaoDeOrdem() = default;

// The order key comes first and the position second. Both are doubles, so the compiler does not
// notice swapped arguments.
void TF_AdicionaPedidoRomaneio::GravacaoDeOrdem::operator()(double pedido, double numero)
{
    ordem_->SetValue(Variant(numero));
    pedido_->SetValue(Variant(pedido));
    comando_->ExecSQL();
}

TF_AdicionaPedidoRomaneio::GravacaoDeOrdem TF_AdicionaPedidoRomaneio::GravaOrdemCarregamento() const
{
    return GravacaoDeOrdem(Sql(SqlGravaOrdem()), "ordem_carregamento", "sequencial_pedido");
}

// Locate also moves Q_Pedidos to the order, and the checks below read that row. An order no longer
// in the candidate list is refused without a message.
bool TF_AdicionaPedidoRomaneio::PodeIncluir(double pedido, pedido::MomentoDaAcao &momento)
{
    if (!Q_Pedidos->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(pedido)))
        return false;
    const bool producaoEncomenda =
        F_DigitacaoPedido->Q_Empresa->FieldByName(QStringLiteral("UTILIZA_PRODUCAO_ENCOMENDA"))
            ->AsInteger() == 1;
    const QString producao = Q_Pedidos->FieldByName(QStringLiteral("SITUACAO_PRODUCAO"))->AsString();
    // Blocks an order only when its company setting uses production to order and its production
    // status is filled with something other than "ES" or "FI". An empty status passes.
    if (!producao.isEmpty() && producaoEncomenda && producao != QStringLiteral("ES") &&
        producao != QStringLiteral("FI")) {
        MessageDlg(
            QStringLiteral("Atenção! Pedido ") + TextoDaChave(pedido) +
                QStringLiteral(" está em produção! É necessário fazer a Liberação para Expedição antes "
                               "de incluir no Romaneio."),
            mtInformation, mbOKOnly);
        return false;
    }
    return F_DigitacaoPedido->validaClienteInadimplenteRomaneio(Campo(Q_Pedidos, "CODIGO_CLIENTE"),
                                                                Campo(Q_Pedidos, "CODIGO_EMPRESA"), &momento);
}

// `count` must not exceed the size of sequencialPedidosIncluir. A refused order is skipped and the
// rest go on. Q_Pedidos must not be read again before the loop ends, since PodeIncluir looks each
// order up in it.
void TF_AdicionaPedidoRomaneio::IncluiPedidosRomaneio(int count, double romaneio)
{
    pedido::MomentoDaAcao momento;
    for (int i = 0; i < count; ++i) {
        const double pedido = sequencialPedidosIncluir[size_t(i)];
        if (!PodeIncluir(pedido, momento))
            continue;
        consulta::Executa(SqlIncluiPedido(),
                          {{"sequencial_romaneio", Variant(romaneio)},
                           {"usuario_inclusao_romaneio", Variant(F_DigitacaoPedido->usuarioInclusaoRomaneio)},
                           {"data_inclusao_romaneio", Variant(F_DigitacaoPedido->dataInclusaoRomaneio)},
                           {"sequencial_pedido", Variant(pedido)}});
    }
}

void TF_AdicionaPedidoRomaneio::AdicionaSemRomaneio(const Separacao &s, bool todos)
{
    ordem = 1;
    sequencial_romaneio.clear();
    // Tested before DefineRomaneio, so that a refused selection does not leave a new manifest row
    // behind.
    if (RecusaMarchantSemRomaneio(s))
        return;
    // When adding everything, the first candidate supplies the data of the new manifest; for a
    // selection it is the row that was current when the button was clicked.
    if (todos)
        Q_Pedidos->First();
    if (!DefineRomaneio())
        return;
    lblRomaneio->SetCaption(QStringLiteral(" Romaneio Número - ") + sequencial_romaneio);
    ordem_carregamento =
        consulta::PrimeiroValor(Sql(SqlOrdemCarregamento()), {{"ROMANEIO", Variant(Romaneio())}}).ToInt();
    // The Marchant list is used only when there are no normal orders, and the refusal above
    // guarantees that it then holds no more than one.
    PreparaInclusao(s.normais.empty() ? s.marchant : s.normais, todos);
    IncluiPedidosRomaneio(int(sequencialPedidosIncluir.size()), Romaneio());
    ReconsultaPedidos();
    AbreRomaneio();
    if (!existe_romaneio)
        Renumera();
    FimDaAdicao();
}

void TF_AdicionaPedidoRomaneio::AdicionaAoRomaneio(const Separacao &s)
{
    if (RecusaMarchantNoRomaneio(s))
        return;
    ordem_carregamento =
        consulta::PrimeiroValor(Sql(SqlOrdemCarregamento()), {{"ROMANEIO", Variant(Romaneio())}}).ToInt();
    // PreparaInclusao appends to this text, so it must start empty.
    clausula_in.clear();
    PreparaInclusao(s.normais, false);
    IncluiPedidosRomaneio(int(sequencialPedidosIncluir.size()), Romaneio());
    ReconsultaPedidos();
    AbreRomaneio();
    if (!existe_romaneio) {
        Renumera();
        Q_Pedido_Romaneio->Last();
    }
    FimDaAdicao();
}

// ">>" on a shown manifest writes each order at once, numbered after the
// manifest's last, without the production and overdue checks.
void TF_AdicionaPedidoRomaneio::AdicionaTodosAoRomaneio(const Separacao &s)
{
    if (RecusaMarchantNoRomaneio(s))
        return;
    clausula_in.clear();
    ordem_carregamento =
        consulta::PrimeiroValor(Sql(SqlOrdemCarregamento()), {{"ROMANEIO", Variant(Romaneio())}}).ToInt();
    for (double pedido : s.normais) {
        // Reopened at each pass so that, in the branch without existe_romaneio, Last() sees the
        // order written by the previous one. The other branch counts in ordem_carregamento
        // instead.
        AbreRomaneio();
        if (existe_romaneio) {
            consulta::Executa(SqlAdicionaDireto(), {{"ordem_carregamento", Variant(ordem_carregamento + 1)},
                                                    {"sequencial_romaneio", Variant(Romaneio())},
                                                    {"sequencial_pedido", Variant(pedido)}});
        } else {
            Q_Pedido_Romaneio->Last();
            // The next position comes from the last row shown: a last order at 7 gives 8. An order
            // is skipped when that row carries no manifest key above 0.
            ordem_carregamento = 1 + int(Campo(Q_Pedido_Romaneio, "ORDEM_CARREGAMENTO"));
            if (Campo(Q_Pedido_Romaneio, "SEQUENCIAL_ROMANEIO") <= 0)
                continue;
            consulta::Executa(SqlAdicionaDireto(), {{"ordem_carregamento", Variant(ordem_carregamento)},
                                                    {"sequencial_romaneio", Variant(Romaneio())},
                                                    {"sequencial_pedido", Variant(pedido)}});
        }
        ++ordem_carregamento;
    }
    ReconsultaPedidos();
    AbreRomaneio();
    FimDaAdicao();
}

// Common end of the three ways to add. The manifest is reopened first because AtualizaPeso sums
// the rows of the open query.
void TF_AdicionaPedidoRomaneio::FimDaAdicao()
{
    AbreRomaneio();
    AtualizaPeso();
    ComRomaneio();
    HabilitaBotaoRomaneio();
}

void TF_AdicionaPedidoRomaneio::b_AdicionaClick(TObject *)
{
    clausula_in.clear();
    if (!Q_Pedidos->Active() || grdPedidosDBTableView->SelectedRecordCount() == 0) {
        MessageDlg(MsgSelecione, mtError, mbOKOnly);
        return;
    }
    // The cursor position is saved and put back around the reading of the selection, because
    // DefineRomaneio builds a new manifest from the current row.
    const int atual = Q_Pedidos->RecNo();
    const Separacao s = SeparaPedidos(Selecao::Selecionados);
    Q_Pedidos->SetRecNo(atual);
    if (!Q_Pedido_Romaneio->Active())
        AdicionaSemRomaneio(s, false);
    else
        AdicionaAoRomaneio(s);
}

void TF_AdicionaPedidoRomaneio::b_Adiciona_TodosClick(TObject *)
{
    clausula_in.clear();
    // The candidates are read again first, so that "all" means the orders available now and not
    // those from when the list was last opened. If none are left, the click does nothing.
    ReconsultaPedidos();
    const Separacao s = SeparaPedidos(Selecao::Todos);
    Q_Pedidos->First();
    if (s.normais.empty() && s.marchant.empty())
        return;
    if (!Q_Pedido_Romaneio->Active())
        AdicionaSemRomaneio(s, true);
    else
        AdicionaTodosAoRomaneio(s);
}

// ---- removing

bool TF_AdicionaPedidoRomaneio::RemovePedidos(bool todos)
{
    LimpaClausulaIn(0);
    // Selecting every row lets the complete removal go through the same checks and the same
    // command as a partial one.
    if (todos)
        grdRomaneioDBTableView->SelectAll();
    if (!Q_Pedido_Romaneio->Active() || grdRomaneioDBTableView->SelectedRecordCount() == 0) {
        MessageDlg(MsgSelecione, mtError, mbOKOnly);
        return false;
    }
    // Read once: each SelectedRecordIndex reads the whole selection again.
    std::vector<int> registros = grdRomaneioDBTableView->SelectedRecords();
    std::sort(registros.begin(), registros.end());
    QList<Variant> chaves;
    QString faturado;
    for (int r : registros)
        Q_Pedido_Romaneio->ReadRecord(r, [&] {
            const double pedido = Campo(Q_Pedido_Romaneio, "SEQUENCIAL_PEDIDO");
            // Only the first invoiced order, status "F", is kept for the message, but one is
            // enough to refuse the whole removal. Since the keys are still only in memory, nothing
            // has been written by then.
            if (faturado.isEmpty() &&
                Q_Pedido_Romaneio->FieldByName(QStringLiteral("SITUACAO"))->AsString() == QStringLiteral("F"))
                faturado = TextoDaChave(pedido);
            chaves << Variant(pedido);
        });
    if (!faturado.isEmpty()) {
        MessageDlg(QStringLiteral("Operação não Permitida! O Pedido (") + faturado +
                       QStringLiteral("), está Faturado!"),
                   mtError, mbOKOnly);
        return false;
    }
    // The command below receives a null manifest key and none of the order keys, which reach it
    // through the work table, so this insert has to come first. The callers clear the table
    // afterwards.
    InsereClausulaIn(0, chaves);
    consulta::Executa(FSqlRemovePedidos, {{"sequencial_romaneio", Variant()}});
    ReconsultaPedidos();
    AbreRomaneio();
    return true;
}

// The manifest left empty goes when the user created it; the window is
// then without a manifest.
void TF_AdicionaPedidoRomaneio::b_RemoveClick(TObject *)
{
    if (RemovePedidos(false)) {
        // RemovePedidos has already reopened the query, so this sees what is left. Renumbering
        // closes the gaps: positions 1, 2 and 4 become 1, 2 and 3.
        if (!Q_Pedido_Romaneio->IsEmpty()) {
            AtualizaPeso();
            Renumera();
        } else {
            EncerraRomaneio(true);
        }
    }
    LimpaClausulaIn(0);
}

// Back without a manifest; the emptied manifest goes when its creator asks.
void TF_AdicionaPedidoRomaneio::EncerraRomaneio(bool excluiVazio)
{
    // The deletion uses the key in sequencial_romaneio, which remains set after this method.
    if (excluiVazio)
        consulta::Executa(FSqlExcluiVazio, {{"sequencial_romaneio", Variant(Romaneio())}});
    SemRomaneio();
    ZeraRotulos();
    b_Romaneio->SetEnabled(false);
    b_Romaneio->SetVisible(false);
}

bool TF_AdicionaPedidoRomaneio::RemoveTodos()
{
    const bool removeu = RemovePedidos(true);
    // The argument is worked out before the call, while the query is still open; EncerraRomaneio
    // closes it. IsEmpty is consulted only when the removal succeeded.
    EncerraRomaneio(removeu && Q_Pedido_Romaneio->IsEmpty());
    LimpaClausulaIn(0);
    return removeu;
}

void TF_AdicionaPedidoRomaneio::b_Remove_TodosClick(TObject *)
{
    RemoveTodos();
}

// ---- the loading order

void TF_AdicionaPedidoRomaneio::MoveOrdem(const QString &sql)
{
    if (!Q_Pedido_Romaneio->Active() || Q_Pedido_Romaneio->IsEmpty())
        return;
    // The order's key is read before the manifest is reopened and used to return to it, so
    // repeated clicks keep moving the same order.
    const double pedido = Campo(Q_Pedido_Romaneio, "SEQUENCIAL_PEDIDO");
    consulta::Executa(sql,
                      {{"SEQUENCIAL_ROMANEIO", Variant(Romaneio())}, {"SEQUENCIAL_PEDIDO", Variant(pedido)}});
    AbreRomaneio();
    Q_Pedido_Romaneio->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(pedido));
}

void TF_AdicionaPedidoRomaneio::b_SobeClick(TObject *)
{
    MoveOrdem(Sql(SqlAdiantaOrdem()));
}

void TF_AdicionaPedidoRomaneio::b_DesceClick(TObject *)
{
    MoveOrdem(Sql(SqlRetardaOrdem()));
}

// ---- reopening and releasing

void TF_AdicionaPedidoRomaneio::b_RomaneioClick(TObject *)
{
    const Variant escolhido =
        F_PesquisaGlobal5->Open(Sql(SqlRomaneiosDoUsuario()), {}, 1, 1, 3, pgWordSearch, QString());
    if (escolhido.IsNull())
        return;
    // Checked before any member changes, so a refusal or a cancelled search leaves the window as
    // it was.
    if (!ValidaRomaneioIntegrado(escolhido.ToDouble()))
        return;
    // The key must be set before the calls below, as the notes, the order query and the button
    // check all take it from Romaneio().
    sequencial_romaneio = TextoDaChave(escolhido.ToDouble());
    MostraObservacoes();
    AbreRomaneio();
    ComRomaneio();
    HabilitaBotoesRoteirizacao(Romaneio());
}

bool TF_AdicionaPedidoRomaneio::LiberaRomaneio()
{
    if (!F_DigitacaoPedido->ValidaTipoFretePedidoRomaneio(Romaneio()))
        return false;
    // The company comes from the manifest's own row when there is one, and only otherwise from the
    // order list, whose selected company may be a different one.
    const double empresaDoRomaneio = Q_Pedido_Romaneio->Active() && !Q_Pedido_Romaneio->IsEmpty()
                                         ? Campo(Q_Pedido_Romaneio, "CODIGO_EMPRESA")
                                         : EmpresaDaLista().ToDouble();
    if (!VerificaClientesParaLiberacao(Romaneio(), empresaDoRomaneio, this))
        return false;
    try {
        // The full qualification is needed: inside this class the plain name means the method
        // itself. Only a RecusaLiberacao becomes a message; any other exception goes on to the
        // caller. After a refusal the manifest stays on screen.
        romaneio::atribuicao::LiberaRomaneio(Romaneio(), EmpresaDaLista().ToDouble(), Edit1->Text());
    } catch (const RecusaLiberacao &recusa) {
        MessageDlg(recusa.Message(), mtWarning, mbOKOnly);
        return false;
    }
    DepoisDaLiberacao();
    return true;
}

void TF_AdicionaPedidoRomaneio::DepoisDaLiberacao()
{
    SemRomaneio();
    HabilitaBotaoRomaneio();
    // Emptied so that these notes are not sent with the next manifest released from this window.
    Edit1->SetText(QString());
}

void TF_AdicionaPedidoRomaneio::b_EnviarClick(TObject *)
{
    LiberaRomaneio();
}

// A manifest with orders has to be resolved before the window closes: yes releases it and no takes
// all its orders off. If the chosen action fails, caNone keeps the window open. Without a
// manifest, or with an empty one, it closes without asking.
void TF_AdicionaPedidoRomaneio::FormClose(TObject *, TCloseAction &action)
{
    if (!Q_Pedido_Romaneio->Active() || Q_Pedido_Romaneio->IsEmpty())
        return;
    if (MessageDlg(QStringLiteral("Deseja enviar o romaneio gerado para expedição ?"), mtConfirmation,
                   mbYesNo) == mrYes) {
        if (!LiberaRomaneio())
            action = caNone;
        return;
    }
    if (!RemoveTodos())
        action = caNone;
}
