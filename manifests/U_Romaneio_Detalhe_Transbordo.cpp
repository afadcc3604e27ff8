// The transshipment header window: its two tabs, the searches and exit
// rules of its code fields (as the record window's, with the carrier's
// transshipment freight rule and plate, a vehicle taken unchecked, and F3
// always searching), the orders with their weights, and "&Montagem".

#include "U_Romaneio_Detalhe_Transbordo.h"

#include "CamposGeral.h"
#include "CamposLeitura.h"
#include "RomaneioCargaSQL.h"
#include "RomaneioDetalheSQL.h"
#include "RomaneioRegras.h"
#include "RomaneioRegrasSQL.h"
#include "RomaneioTransbordo.h"
#include "RomaneioTransbordoSQL.h"
#include "U_Romaneio_Detalhe.h"
#include "U_Romaneio_Detalhe_Pedido_Transbordo.h"

#include "C_EntryGrid2.h"
#include "ConsultaModulo.h"
#include "ModuleQuery.h"
#include "U_RotinasBanco.h"

#include "ComCtrls.h"
#include "DBGrids.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "TDataSource.h"
#include "TField.h"

// Edits the header of a transshipment manifest and shows its orders and weights, with the row
// itself held in MainTable. The constructor builds the controls and wires them, SetTransbordos
// binds the unbound ones to the row's source, and FormShow then reads orders and weights. A search
// writes the chosen code into the row and runs the same exit method that leaving the field would
// run, so typed and searched codes obey one set of rules. The exits fill names, plate and crew,
// and those of carrier and vehicle reopen the weight query, which takes its parameters from the
// row as it stands. This pointer holds the window in use and is cleared by the destructor.
TF_Romaneio_Detalhe_Transbordo *F_Romaneio_Detalhe_Transbordo = nullptr;

using namespace romaneio::geral;

namespace {

// One column of the orders grid. The title is decoded as UTF-8 and the field name as Latin-1 when
// CriaCarga reads the table, so field names must stay plain ASCII.
struct ColunaPedido
{
    const char *campo;
    const char *titulo;
    int largura;
};

// The order here is the order on screen. The widths add up to 70 + 130 + 170 + 260 + 110 + 70 =
// 810, within the grid's initial 880.
const ColunaPedido ColunasPedido[] = {
    {"NUMERO_PEDIDO", "Pedido", 70},      {"CGC", "CNPJ", 130},
    {"NOME_FANTAZIA", "Fantasia", 170},   {"RAZAO_SOCIAL", "Cliente", 260},
    {"VALOR_PEDIDO", "Valor Total", 110}, {"CODIGO_REPRESENTANTE", "Agente", 70},
};

} // namespace

// The members ending in an underscore own the queries and data sources; the plain ones are raw
// copies for everyday use and must not be deleted. C++ initializes members in the order the class
// declares them, so the owners have to be declared before the copies, and a query before the data
// source built on it.
TF_Romaneio_Detalhe_Transbordo::TF_Romaneio_Detalhe_Transbordo(TComponent *owner)
    : TF_DetailGrid2(owner), Q_Pedido_(ModuleQuery(romaneio::SqlPedidosDoTransbordo())),
      DS_Pedido_(std::make_unique<TDataSource>(Q_Pedido_.get())),
      Q_Peso_(ModuleQuery(romaneio::SqlPesoDoTransbordo())),
      DS_Peso_(std::make_unique<TDataSource>(Q_Peso_.get())), Q_Pedido(Q_Pedido_.get()),
      DS_Pedido(DS_Pedido_.get()), Q_Peso(Q_Peso_.get()), DS_Peso(DS_Peso_.get())
{
    SetName(QStringLiteral("F_Romaneio_Detalhe_Transbordo"));
    SetCaption(QStringLiteral("Detalhes Romaneio Transbordo"));
    SetBounds(0, 0, 900, 560);
    Q_Pedido->Name = QStringLiteral("Q_Pedido");
    Q_Peso->Name = QStringLiteral("Q_Peso");
    // The field is created by hand so that it can carry a display format before the query is
    // opened: thousands are grouped, two decimals are shown, and zero still shows a digit before
    // them.
    Q_Pedido->CreateField(ftFloat, QStringLiteral("VALOR_PEDIDO"), fkData)->DisplayFormat =
        QStringLiteral("#,###,###,##0.00");
    romaneio::CriaCamposPeso(*Q_Peso);
    // The order from here on matters: the tabs need PageControl1 as parent, LigaEventos
    // dereferences controls made by CriaGeral and CriaCarga, and the first tab stop is an edit
    // that CriaGeral creates.
    CriaCabecalho();
    PageControl1 = CriaControle<TPageControl>(this, this, "PageControl1", 0, 84, 880, 440);
    PageControl1->SetAlign(alClient);
    CriaGeral();
    CriaCarga();
    LigaEventos();
    FirstTabField = DBEditTransportadora;
}

TF_Romaneio_Detalhe_Transbordo::~TF_Romaneio_Detalhe_Transbordo()
{
    // Checked so that destroying an older window does not wipe the pointer to a newer one.
    if (F_Romaneio_Detalhe_Transbordo == this)
        F_Romaneio_Detalhe_Transbordo = nullptr;
}

void TF_Romaneio_Detalhe_Transbordo::SetTransbordos(TDataSource *transbordos)
{
    // Walks the controls at every depth and binds those still without a data source. A control
    // that already has one keeps it, which protects those built on the window's own queries; for
    // the same reason a second call with another source does not rebind what the first one bound.
    for (QObject *c : findChildren<QObject *>())
        if (auto *ligado = dynamic_cast<TDBLinked *>(c); ligado && !ligado->DataSource())
            ligado->SetDataSource(transbordos);
}

// ---- creation

void TF_Romaneio_Detalhe_Transbordo::CriaCabecalho()
{
    Panel1 = CriaControle<TPanel>(this, this, "Panel1", 0, 40, 880, 48);
    Panel1->SetAlign(alTop);
    const romaneio::CampoDeLeitura numero[] = {{"Número", "SEQUENCIAL_ROMANEIO", 8, 8, 70}};
    romaneio::CriaCamposDeLeitura(this, Panel1, numero);
}

void TF_Romaneio_Detalhe_Transbordo::CriaGeral()
{
    TabSheet1 = new TTabSheet(this, PageControl1);
    TabSheet1->SetName(QStringLiteral("TabSheet1"));
    TabSheet1->SetCaption(QStringLiteral("G&eral"));
    // The last argument of CodigoGeral is the row on the tab: carrier 0, vehicle 1, plate and
    // state 2, and the three people from 3 on.
    const int esquerda = ColunaEsquerda;
    const CampoComPesquisa transportadora =
        CodigoGeral(this, TabSheet1, "Transportadora", "DBEditTransportadora", "SEQUENCIAL_TRANSPORTADORA",
                    "b_transportadora", "RAZAO_SOCIAL_TRANSPORTADORA", esquerda, 0);
    DBEditTransportadora = transportadora.codigo;
    b_transportadora = transportadora.botao;
    const CampoComPesquisa veiculo =
        CodigoGeral(this, TabSheet1, "Veículo", "DBEditVeiculo", "CODIGO_VEICULO", "b_veiculo",
                    "VEICULO_DESCRICAO", esquerda, 1);
    DBEditVeiculo = veiculo.codigo;
    b_veiculo = veiculo.botao;
    LegendaGeral(this, TabSheet1, "Placa Veículo / UF", esquerda, 2);
    // Plate and state share row 2: the plate starts 2 after the caption and is 90 wide, ending at
    // 92, and the state starts at 96.
    DBEditPlaca =
        EdicaoGeral(this, TabSheet1, "DBEditPlaca", "PLACA_VEICULO", esquerda + LarguraLegenda + 2, 2, 90);
    DBEditUFPlaca =
        EdicaoGeral(this, TabSheet1, "DBEditUFPlaca", "UF_PLACA", esquerda + LarguraLegenda + 96, 2, 40);
    // Both are forced to upper case, so a plate is stored in one form however it was typed.
    for (TDBEdit *e : {DBEditPlaca, DBEditUFPlaca})
        e->SetCharCase(ecUpperCase);
    // The last two columns are references to the window's own members, so assigning through the
    // table in the loop below sets DBEditMotorista, b_motorista and the rest directly.
    const struct
    {
        const char *legenda, *edicao, *campo, *botao, *nome;
        TDBEdit *&codigo;
        TSpeedButton *&pesquisa;
    } pessoas[] = {
        {"Motorista", "DBEditMotorista", "CODIGO_MOTORISTA", "b_motorista", "MOTORISTA_NOME", DBEditMotorista,
         b_motorista},
        {"Entregador 1", "DBEditEntregador", "CODIGO_ENTREGADOR", "b_entregador", "ENTREGADOR_NOME",
         DBEditEntregador, b_entregador},
        {"Entregador 2", "DBE_Entregador2", "CODIGO_ENTREGADOR2", "b_entregador2", "ENTREGADOR_NOME2",
         DBE_Entregador2, b_entregador2},
    };
    // Rows 0 to 2 are taken above. The three people use 3, 4 and 5, which leaves linha at 6, and
    // the memos are placed from that row; a person added to the table moves them down without
    // further change.
    int linha = 3;
    for (const auto &p : pessoas) {
        const CampoComPesquisa c =
            CodigoGeral(this, TabSheet1, p.legenda, p.edicao, p.campo, p.botao, p.nome, esquerda, linha++);
        p.codigo = c.codigo;
        p.pesquisa = c.botao;
    }
    const int topo = TopoDaLinha(linha) + 8;
    // The two memos stand side by side: each is 420 wide, and the second, from 440, ends at 860.
    // The reference again stores the control in its member.
    const struct
    {
        const char *legenda, *nome, *campo;
        int left;
        TDBMemo *&memo;
    } memos[] = {{"Observações", "DBMemo1", "OBSERVACOES", esquerda, DBMemo1},
                 {"Observações Nota", "DBMemo2", "OBSERVACAO_NOTA_GERAL", 440, DBMemo2}};
    for (const auto &m : memos) {
        CriaControle<TLabel>(this, TabSheet1, "", m.left, topo, 200, 16)
            ->SetCaption(QString::fromUtf8(m.legenda));
        m.memo = CriaControle<TDBMemo>(this, TabSheet1, m.nome, m.left, topo + 16, 420, 90);
        m.memo->SetDataField(QString::fromLatin1(m.campo));
        m.memo->SetMaxLength(512);
    }
    DBMemo2->SetHint(QStringLiteral(
        "A mensagem contida neste campo será impressa em todas \r\nas notas fiscais do romaneio."));
}

void TF_Romaneio_Detalhe_Transbordo::CriaCarga()
{
    TabSheet2 = new TTabSheet(this, PageControl1);
    TabSheet2->SetName(QStringLiteral("TabSheet2"));
    TabSheet2->SetCaption(QStringLiteral("&Carga"));
    auto *botoes = CriaControle<TPanel>(this, TabSheet2, "pnBotoesCarga", 0, 0, 880, 38);
    botoes->SetAlign(alTop);
    b_montagem = romaneio::BotaoDaAba(this, botoes, "b_montagem", "&Montagem", "Montagem", 6, 110);
    pnlPesoCarga = romaneio::CriaPainelPeso(this, TabSheet2, DS_Peso);
    // The grid takes the space left by the panels, its height here being just the initial one. It
    // has its own source, DS_Pedido, and not the manifest row's.
    DBGrid1 = CriaControle<TDBGrid>(this, TabSheet2, "DBGrid1", 0, 38, 880, 340);
    DBGrid1->SetAlign(alClient);
    DBGrid1->SetDataSource(DS_Pedido);
    // Orders are not edited in place; they change through the assembly that b_montagem opens.
    DBGrid1->SetReadOnly(true);
    for (const ColunaPedido &c : ColunasPedido) {
        TColumn *coluna = DBGrid1->Columns()->Add();
        coluna->SetFieldName(QString::fromLatin1(c.campo));
        coluna->SetTitle(QString::fromUtf8(c.titulo));
        coluna->SetWidth(c.largura);
    }
    // The menu's add entry is reused as "&Detalhes" on Enter, and LigaEventos gives it the
    // assembly as its action. Modify and delete have no use here, so one is disabled and the other
    // hidden.
    Adiciona1->SetCaption(QStringLiteral("&Detalhes"));
    Adiciona1->SetShortCut(ShortCut(VK_RETURN));
    Modifica1->SetEnabled(false);
    Exclui1->SetVisible(false);
    DBGrid1->SetPopupMenu(PopupMenu2);
}

void TF_Romaneio_Detalhe_Transbordo::LigaEventos()
{
    b_montagem->OnClick = [this](TObject *s) { b_montagemClick(s); };
    Adiciona1->OnClick = [this](TObject *s) { Adiciona1Click(s); };
    DBGrid1->OnDblClick = [this](TObject *s) { DBGrid1DblClick(s); };
    DBGrid1->OnTitleClick = [this](TColumn *c) { DBGrid1TitleClick(c); };
    // The parameters are supplied at opening, so whoever reopens the weights need not set them and
    // cannot leave old ones behind.
    Q_Peso->BeforeOpen = [this](TDataSet *d) { Q_PesoBeforeOpen(d); };
    using Janela = TF_Romaneio_Detalhe_Transbordo;
    // One row ties a code field to its button, its search and its exit, so a new code field needs
    // a line here to get its events and F3 together.
    const struct
    {
        TDBEdit *campo;
        TSpeedButton *botao;
        void (Janela::*pesquisa)(TObject *);
        void (Janela::*saida)(TObject *);
    } campos[] = {
        {DBEditTransportadora, b_transportadora, &Janela::b_transportadoraClick,
         &Janela::DBEditTransportadoraExit},
        {DBEditVeiculo, b_veiculo, &Janela::b_veiculoClick, &Janela::DBEditVeiculoExit},
        {DBEditMotorista, b_motorista, &Janela::b_motoristaClick, &Janela::DBEditMotoristaExit},
        {DBEditEntregador, b_entregador, &Janela::b_entregadorClick, &Janela::DBEditEntregadorExit},
        {DBE_Entregador2, b_entregador2, &Janela::b_entregador2Click, &Janela::DBE_Entregador2Exit},
    };
    for (const auto &c : campos) {
        // The member pointers are copied into the closures because the table is local and gone
        // once this method returns; capturing the loop's reference would leave it dangling.
        c.botao->OnClick = [this, p = c.pesquisa](TObject *s) { (this->*p)(s); };
        c.campo->OnExit = [this, x = c.saida](TObject *s) { (this->*x)(s); };
        LigaF3Sempre(c.campo, c.botao);
    }
}

// ---- the form

void TF_Romaneio_Detalhe_Transbordo::FormCreate(TObject *sender)
{
    TF_DetailGrid2::FormCreate(sender);
    // Called after the base class has finished its own creation, since it receives the whole
    // window.
    romaneio::CriaMontagemTransbordo(*this);
}

void TF_Romaneio_Detalhe_Transbordo::FormShow(TObject *sender)
{
    PageControl1->SetActivePage(TabSheet1);
    TF_DetailGrid2::FormShow(sender);
    // Remembers the carrier the row had when the window was shown; DBEditTransportadoraExit
    // compares against it to decide whether the plate stays. A row being inserted has no earlier
    // carrier, and the exit does not use the value in that state.
    if (MainTable->State() != dsInsert)
        old_transportadora = Valor("SEQUENCIAL_TRANSPORTADORA").ToDouble();
    // Both reads depend on the current row's key, so they come after the base class has shown the
    // form.
    AbrePedidos();
    RecalculaPeso();
}

void TF_Romaneio_Detalhe_Transbordo::AbrePedidos()
{
    Q_Pedido->Close();
    Q_Pedido->ParamByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->SetValue(Valor("SEQUENCIAL_ROMANEIO"));
    Q_Pedido->Open();
}

void TF_Romaneio_Detalhe_Transbordo::RecalculaPeso()
{
    // Closing first is what makes the query run again; the opening then passes through
    // Q_PesoBeforeOpen, which picks up a carrier or vehicle changed in the row.
    Q_Peso->Close();
    Q_Peso->Open();
}

void TF_Romaneio_Detalhe_Transbordo::Q_PesoBeforeOpen(TDataSet *)
{
    // The manifest's parameter has a name of its own, while the three below are named exactly like
    // their fields, so renaming one in the SQL breaks the loop.
    Q_Peso->ParamByName(QStringLiteral("ROMANEIO"))->SetValue(Valor("SEQUENCIAL_ROMANEIO"));
    for (const char *campo : {"CODIGO_VEICULO", "TIPO_TRANSPORTE", "SEQUENCIAL_TRANSPORTADORA"})
        Q_Peso->ParamByName(QString::fromLatin1(campo))->SetValue(Valor(campo));
}

void TF_Romaneio_Detalhe_Transbordo::b_montagemClick(TObject *)
{
    // The assembly is a function that may not be set; this is tested before the save, so an
    // unavailable action leaves the row as it was.
    if (!MontagemTransbordo) {
        romaneio::AcaoNaoDisponivel();
        return;
    }
    // Save and continue: the assembly works on the stored manifest.
    Grava();
    // The row goes back into editing after the save, so the user can continue in the header when
    // the assembly closes.
    Altera();
    MontagemTransbordo();
    // The assembly can change which orders belong to the manifest, so the grid's query is run
    // again.
    AbrePedidos();
}

void TF_Romaneio_Detalhe_Transbordo::Adiciona1Click(TObject *)
{
    // The menu entry and the grid's double click both pass through the button, so disabling
    // b_montagem blocks these paths as well.
    if (b_montagem->Enabled())
        b_montagem->Click();
}

void TF_Romaneio_Detalhe_Transbordo::DBGrid1DblClick(TObject *sender)
{
    Adiciona1Click(sender);
}

void TF_Romaneio_Detalhe_Transbordo::DBGrid1TitleClick(TColumn *column)
{
    CliqueTituloGrid(DBGrid1, column);
}

// ---- the searches

void TF_Romaneio_Detalhe_Transbordo::Pesquisa(const char *campo, const Variant &escolhido,
                                              void (TF_Romaneio_Detalhe_Transbordo::*saida)(TObject *))
{
    // A null choice is a search closed without picking: the field keeps its value and the exit
    // rules do not run.
    if (escolhido.IsNull())
        return;
    // The value is written before the exit runs, because the exits take the code from the row and
    // not from an argument. They ignore their sender, so null is enough.
    Campo(campo)->SetValue(escolhido);
    (this->*saida)(nullptr);
}

void TF_Romaneio_Detalhe_Transbordo::b_transportadoraClick(TObject *)
{
    Pesquisa("SEQUENCIAL_TRANSPORTADORA", PesquisaAntiga(romaneio::SqlPesquisaTransportadoraTransbordo(), 2),
             &TF_Romaneio_Detalhe_Transbordo::DBEditTransportadoraExit);
}

void TF_Romaneio_Detalhe_Transbordo::b_veiculoClick(TObject *)
{
    Pesquisa("CODIGO_VEICULO", Pesquisa5(romaneio::SqlPesquisaVeiculo(true), {}, 2, 1),
             &TF_Romaneio_Detalhe_Transbordo::DBEditVeiculoExit);
}

void TF_Romaneio_Detalhe_Transbordo::b_motoristaClick(TObject *)
{
    Pesquisa("CODIGO_MOTORISTA", PesquisaAntiga(romaneio::SqlPesquisaFuncionario(), 2),
             &TF_Romaneio_Detalhe_Transbordo::DBEditMotoristaExit);
}

void TF_Romaneio_Detalhe_Transbordo::b_entregadorClick(TObject *)
{
    Pesquisa("CODIGO_ENTREGADOR", PesquisaAntiga(romaneio::SqlPesquisaFuncionario(), 2),
             &TF_Romaneio_Detalhe_Transbordo::DBEditEntregadorExit);
}

void TF_Romaneio_Detalhe_Transbordo::b_entregador2Click(TObject *)
{
    // The second deliverer is searched with a query of its own, while the driver and the first
    // deliverer share SqlPesquisaFuncionario; on exit the three go through the same check.
    Pesquisa("CODIGO_ENTREGADOR2", PesquisaAntiga(romaneio::SqlPesquisaFuncionarioTransbordo(), 2),
             &TF_Romaneio_Detalhe_Transbordo::DBE_Entregador2Exit);
}

// ---- the exits

TField *TF_Romaneio_Detalhe_Transbordo::Campo(const char *nome) const
{
    return MainTable->FieldByName(QString::fromLatin1(nome));
}

Variant TF_Romaneio_Detalhe_Transbordo::Valor(const char *nome) const
{
    return Campo(nome)->Value();
}

void TF_Romaneio_Detalhe_Transbordo::Atribui(const char *campo, const Variant &valor)
{
    AtribuiEditando(*MainTable, campo, valor);
}

// A carrier without the transshipment freight rule is told and kept; one
// that has it brings its plate, unless the row keeps its own carrier and
// plate.
void TF_Romaneio_Detalhe_Transbordo::DBEditTransportadoraExit(TObject *)
{
    const Variant codigo = Valor("SEQUENCIAL_TRANSPORTADORA");
    const auto transportadora = consulta::ConsultaAberta(romaneio::SqlTransportadoraDoRomaneio(),
                                                         {{"SEQUENCIAL_TRANSPORTADORA", codigo}});
    // An empty code and a code without a carrier end alike, with the name cleared, so no name of a
    // previous carrier is left beside it.
    if (codigo.IsNull() || transportadora->IsEmpty()) {
        Atribui("RAZAO_SOCIAL_TRANSPORTADORA", Variant());
    } else {
        Atribui("RAZAO_SOCIAL_TRANSPORTADORA",
                transportadora->FieldByName(QStringLiteral("RAZAO_SOCIAL"))->Value());
        // The name is filled in before this test, so an inactive carrier is refused with its name
        // already in the row.
        if (EntidadeAtiva(transportadora->FieldByName(QStringLiteral("ID_ENTIDADE"))->AsFloat()) != 1)
            RecusaSaida(romaneio::TextoInativado("Essa Transportadora", "inativada"), mtError);
    }
    // An empty code is not tested against the rule. The return comes before the plate is copied,
    // so a carrier without the rule does not replace the plate in the row.
    if (!codigo.IsNull() && !romaneio::PossuiRegraFreteTransbordo(codigo, Valor("CODIGO_EMPRESA"))) {
        MessageDlg(romaneio::MsgRegraFreteTransbordo, mtError, mbOKOnly);
        return;
    }
    // The plate stays when three things hold together: it is filled, the row is not new, and the
    // carrier is the one the window opened with. For a row opened with carrier 15 and a plate,
    // leaving the field on 15 keeps the plate, while changing to 22 brings the plate of 22. In a
    // new row the carrier's plate replaces whatever was there.
    const bool mantemPlaca = !SemValorGeral(Valor("PLACA_VEICULO")) && MainTable->State() != dsInsert &&
                             codigo.ToDouble() == old_transportadora;
    // With an empty or unknown carrier there is no record to copy from, and the plate in the row
    // is left alone.
    if (!transportadora->IsEmpty() && !mantemPlaca)
        CopiaPlaca(transportadora->FieldByName(QStringLiteral("PLACA_VEICULO"))->Value(),
                   transportadora->FieldByName(QStringLiteral("UF_PLACA"))->Value());
    RecalculaPeso();
}

void TF_Romaneio_Detalhe_Transbordo::CopiaPlaca(const Variant &placa, const Variant &uf)
{
    // Plate and state are written as a pair, so they come from one source; an empty value is
    // copied too and clears what the row had.
    Atribui("PLACA_VEICULO", placa);
    Atribui("UF_PLACA", uf);
}

// The vehicle is taken as typed: its description, the weights, and its
// standing crew into a row without driver and deliverer.
void TF_Romaneio_Detalhe_Transbordo::DBEditVeiculoExit(TObject *)
{
    const Variant codigo = Valor("CODIGO_VEICULO");
    // An empty code clears the description. No test of whether the vehicle is active or suitable
    // follows, so this exit does not refuse a vehicle.
    Atribui("VEICULO_DESCRICAO",
            SemValorGeral(codigo)
                ? Variant()
                : consulta::PrimeiroValor(romaneio::SqlDescricaoVeiculo(), {{"CODIGO_VEICULO", codigo}}));
    RecalculaPeso();
    // Both edits must be blank: with a driver typed and no deliverer the crew is left as it is.
    // The second deliverer is not looked at.
    if (!SemValorGeral(codigo) && DBEditMotorista->Text().trimmed().isEmpty() &&
        DBEditEntregador->Text().trimmed().isEmpty())
        PreencheTripulacao();
}

// Its standing crew as the record window's; the vehicle's plate into a row
// without one.
void TF_Romaneio_Detalhe_Transbordo::PreencheTripulacao()
{
    // The qualified name is required, as the bare one would find this method itself. The two
    // functions passed in are the window's own exits, so a driver or deliverer filled in this way
    // can go through the same rules as a typed one.
    romaneio::geral::PreencheTripulacao(
        *MainTable, [this] { DBEditMotoristaExit(nullptr); }, [this] { DBEditEntregadorExit(nullptr); });
    // A plate already in the row, such as one the carrier brought, takes precedence over the
    // vehicle's.
    if (!SemValorGeral(Valor("PLACA_VEICULO")))
        return;
    const auto veiculo =
        consulta::ConsultaAberta(romaneio::SqlVeiculo(), {{"CODIGO_VEICULO", Valor("CODIGO_VEICULO")}});
    // The hyphen of the vehicle's plate becomes a space, so "ABC-1234" enters the row as "ABC
    // 1234". A vehicle code without a record leaves plate and state untouched.
    if (!veiculo->IsEmpty())
        CopiaPlaca(Variant(veiculo->FieldByName(QStringLiteral("NUMERO_PLACA"))
                               ->AsString()
                               .replace(QLatin1Char('-'), QLatin1Char(' '))),
                   veiculo->FieldByName(QStringLiteral("UF_PLACA"))->Value());
}

void TF_Romaneio_Detalhe_Transbordo::DBEditMotoristaExit(TObject *)
{
    // SaidaFuncionario receives the row, the code field, the name field and the opening words for
    // its message, so a change there reaches the driver and both deliverers.
    SaidaFuncionario(*MainTable, "CODIGO_MOTORISTA", "MOTORISTA_NOME", "Esse Motorista");
}

void TF_Romaneio_Detalhe_Transbordo::DBEditEntregadorExit(TObject *)
{
    SaidaFuncionario(*MainTable, "CODIGO_ENTREGADOR", "ENTREGADOR_NOME", "Esse Entregador");
}

void TF_Romaneio_Detalhe_Transbordo::DBE_Entregador2Exit(TObject *)
{
    // In the name field the 2 comes last, ENTREGADOR_NOME2, and the message wording is the same as
    // for the first deliverer.
    SaidaFuncionario(*MainTable, "CODIGO_ENTREGADOR2", "ENTREGADOR_NOME2", "Esse Entregador");
}
