/*
 * Puts candidate orders on a loading manifest, takes them off and releases it, replacing the base
 * window's statements, columns and click handlers. The add buttons collect order keys and pass
 * them through NumeraEInclui, or AdicionaUmAUm when ">>" finds a manifest already open, to
 * IncluiPedidosRomaneio, which checks and writes them in one transaction; both lists are then read
 * again. The steps share existe_romaneio, which selects the numbering scheme, ordem_carregamento,
 * the running number, and one key list in a work table that must be filled before each statement
 * reading it. While the manifest list holds rows, the window refuses to close.
 */
#include "U_Adiciona_Pedido_Romaneio_Carregamento.h"

#include "AdicionaPedidoRomaneioSQL.h"
#include "LiberacaoRomaneio.h"

#include "ClienteInadimplenteRomaneio.h"
#include "U_DigitacaoPedido.h"

#include "ConsultaModulo.h"
#include "ModuleQuery.h"
#include "U_RotinasBanco.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "Dialogs.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"
#include "TTransaction.h"
#include "cxGrid.h"

TF_AdicionaPedidoRomaneioCarregamento *F_AdicionaPedidoRomaneioCarregamento = nullptr;

namespace carregamento = romaneio::carregamento;

namespace {

const QString TextoSelecione = QStringLiteral(
    "Selecione o(s) pedido(s) mantendo a tecla CTRL pressionada e clicando na linha desejada !");
const QString TextoMarchantSozinho =
    QStringLiteral(" É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant ! ");
// The key of TELVO.CLAUSULA_IN under which this window binds its lists.
const int ChaveLista = 0;

using Coluna = TF_AdicionaPedidoRomaneio::ColunaGrade;

// DATA_ENTREGA is listed twice, as "Entrega" and as "Previsão Embarque", so a field name does not
// identify one column of this grid.
const std::vector<Coluna> ColunasCandidatosCarregamento = {
    {"NUMERO_PEDIDO", "Pedido", 60},
    {"DATA_ENTREGA", "Entrega", 75},
    {"DATA_EMISSAO", "Emissão", 75},
    {"VALOR_TOTAL", "Valor", 80},
    {"CODIGO_CLIENTE", "Código", 55},
    {"FANTASIA", "Nome Fantasia Cliente", 150},
    {"LOCAL_ENTREGA", "Local de Entrega", 200},
    {"FRETE", "Frete", 45},
    {"CEP", "CEP", 70},
    {"CIDADE", "Cidade", 110},
    {"UF", "UF", 30},
    {"BAIRRO", "Bairro", 100},
    {"DATA_ENTREGA", "Previsão Embarque", 100},
    {"PESO_TOTAL_PEDIDO", "Peso Pedido", 80},
};

// Each field named here must be returned by SqlPedidoRomaneio, just as the candidate columns
// depend on the team and region statements.
const std::vector<Coluna> ColunasRomaneioCarregamento = {
    {"ORDEM_CARREGAMENTO", "Ord.", 35},
    {"NUMERO_PEDIDO", "Pedido", 60},
    {"DATA_EMISSAO", "Emissão", 75},
    {"VALOR_TOTAL", "Valor", 80},
    {"CODIGO_CLIENTE", "Código", 55},
    {"FANTASIA", "Nome Fantasia Cliente", 150},
    {"LOCAL_ENTREGA", "Local de Entrega", 200},
    {"FRETE", "Frete", 45},
    {"DATA_ENTREGA", "Previsão Embarque", 100},
    {"CIDADE", "Cidade", 110},
    {"UF", "UF", 30},
    {"BAIRRO", "Bairro", 100},
    {"PESO_TOTAL_PEDIDO", "Peso Pedido", 80},
};

// A call refused before anything of it stays written.
class RecusaInclusao : public Exception
{
public:
    using Exception::Exception;
};

QString ChaveEmTexto(double valor)
{
    // Format 'f' with no decimals keeps the key whole: the default format would turn 1234567 into
    // "1.23457e+06", which is useless in a message or a key list.
    return QString::number(valor, 'f', 0);
}

double ValorDe(TDataSet *d, const char *nome)
{
    // Reads the record the dataset is on at that moment, so inside a ReadRecord callback it gives
    // the value of that row.
    return d->FieldByName(QString::fromLatin1(nome))->AsFloat();
}

// The keys go to the work table, never into the statement's text.
void ListaDeChaves(const std::vector<double> &pedidos)
{
    QList<Variant> chaves;
    for (double p : pedidos)
        chaves << Variant(p);
    // Clearing first keeps keys of an earlier call from being mixed with these, since every list
    // of this window sits under the same key.
    LimpaClausulaIn(ChaveLista);
    InsereClausulaIn(ChaveLista, chaves);
}

} // namespace

TF_AdicionaPedidoRomaneioCarregamento::TF_AdicionaPedidoRomaneioCarregamento(TComponent *owner)
    : TF_AdicionaPedidoRomaneio(owner, Desenho{"F_AdicionaPedidoRomaneioCarregamento", "-",
                                               ColunasCandidatosCarregamento, ColunasRomaneioCarregamento})
{
    // Set after the base constructor has run, so these texts are the ones left in place when
    // FormShow picks the team or the region statement.
    Q_PedidosEquipe->SQL->SetText(carregamento::SqlPedidosEquipe());
    Q_PedidosRegiao->SQL->SetText(carregamento::SqlPedidosRegiao());
    Q_PedidoEquipeFiltroData->SQL->SetText(carregamento::SqlPedidoEquipeFiltroData());
    Q_PedidoRegiaoFiltroData->SQL->SetText(carregamento::SqlPedidoRegiaoFiltroData());
    Q_Pedido_Romaneio->SQL->SetText(carregamento::SqlPedidoRomaneio());
    FSqlPeso = carregamento::SqlPesoRomaneio();
    FSqlRemovePedidos = carregamento::SqlRemovePedidos();
    FSqlExcluiVazio = carregamento::SqlExcluiRomaneioVazio();
    chkMeusPedidos->SetVisible(false);
    // With no BeforeOpen handler here, parameters have to be bound before the query is opened;
    // FormShow does so itself.
    Q_Pedidos->BeforeOpen = nullptr;
    // The base declares these handlers without virtual, so overriding by name is not enough: each
    // event must be bound again or the base version would run. A new handler in this class needs
    // its own binding here.
    Q_Pedido_Romaneio->AfterOpen = [this](TDataSet *d) { Q_Pedido_RomaneioAfterOpen(d); };
    OnClose = [this](TObject *s, TCloseAction &a) { FormClose(s, a); };
    b_Adiciona->OnClick = [this](TObject *s) { b_AdicionaClick(s); };
    grdPedidosDBTableView->OnDblClick = [this](TObject *s) { b_AdicionaClick(s); };
    b_Adiciona_Todos->OnClick = [this](TObject *s) { b_Adiciona_TodosClick(s); };
    b_Remove_Todos->OnClick = [this](TObject *s) { b_Remove_TodosClick(s); };
    b_Romaneio->OnClick = [this](TObject *s) { b_RomaneioClick(s); };
    b_enviar->OnClick = [this](TObject *s) { b_EnviarClick(s); };
    // "R" selects the region statement in FormShow, any other value the team one; a caller that
    // wants teams has to change it before the window is shown.
    vFiltro_digitacao_pedido = QStringLiteral("R");
}

TF_AdicionaPedidoRomaneioCarregamento::~TF_AdicionaPedidoRomaneioCarregamento()
{
    // Cleared only when the global points at this very window, so destroying another instance does
    // not drop a pointer still in use.
    if (F_AdicionaPedidoRomaneioCarregamento == this)
        F_AdicionaPedidoRomaneioCarregamento = nullptr;
}

QString TF_AdicionaPedidoRomaneioCarregamento::Sql(const QString &texto) const
{
    // Wraps the statements shared with the base window; those from the carregamento namespace are
    // used in this class as they come.
    return carregamento::ComTagCarregamento(texto);
}

// ---- showing

void TF_AdicionaPedidoRomaneioCarregamento::ParametrosPedidos()
{
    // Company and period come from the order list window, which must exist: F_DigitacaoPedido is
    // used without a null check.
    Q_Pedidos->ParamByName(QStringLiteral("CODIGO_EMPRESA"))
        ->SetValue(F_DigitacaoPedido->ComboEmpresa->KeyValue());
    Q_Pedidos->ParamByName(QStringLiteral("DATA"))->SetValue(Variant(F_DigitacaoPedido->Data->Date()));
    Q_Pedidos->ParamByName(QStringLiteral("DATA_FINAL"))
        ->SetValue(Variant(F_DigitacaoPedido->DataFinal->Date()));
}

void TF_AdicionaPedidoRomaneioCarregamento::FormShow(TObject *sender)
{
    // Calls the grandparent's FormShow on purpose, skipping the direct base's, because the steps
    // below take its place.
    TF_Single_Form5::FormShow(sender);
    setWindowState(windowState() | Qt::WindowMaximized);
    existe_romaneio = false;
    FIsEquipe = vFiltro_digitacao_pedido != QStringLiteral("R");
    FIsRegiao = !FIsEquipe;
    SetaTextoCandidatos(FIsEquipe ? Q_PedidosEquipe : Q_PedidosRegiao);
    // Has to follow SetaTextoCandidatos, so that the text kept is that of the chosen statement and
    // not the one before it.
    FSQLRomaneio = Q_Pedidos->SQL->Text();
    ParametrosOrganizacao();
    ParametrosPedidos();
    Q_Pedidos->Open();
    HabilitaBotaoRomaneio();
    for (TWinControl *c : std::initializer_list<TWinControl *>{edtDataInicial, edtDataFinal})
        c->SetEnabled(CHK_FiltroData->Checked());
    B_Filtrar->SetEnabled(CHK_FiltroData->Checked());
    SemRomaneio();
    ZeraRotulos();
}

void TF_AdicionaPedidoRomaneioCarregamento::Q_Pedido_RomaneioAfterOpen(TDataSet *d)
{
    TF_AdicionaPedidoRomaneio::Q_Pedido_RomaneioAfterOpen(d);
    // Matches FormClose: the exit button is off exactly while closing would be refused, and comes
    // back when the manifest list reopens empty.
    B_Sair->SetEnabled(d->IsEmpty());
}

// The user releases the manifest or takes its orders off first.
void TF_AdicionaPedidoRomaneioCarregamento::FormClose(TObject *, TCloseAction &action)
{
    // A closed or empty manifest list leaves the action as the caller set it.
    if (Q_Pedido_Romaneio->Active() && !Q_Pedido_Romaneio->IsEmpty())
        action = caNone;
}

void TF_AdicionaPedidoRomaneioCarregamento::b_RomaneioClick(TObject *sender)
{
    TF_AdicionaPedidoRomaneio::b_RomaneioClick(sender);
    // From here on NumeraEInclui writes a separate number for each order, and the add handlers
    // skip their own renumbering. FormShow sets it back to false.
    existe_romaneio = true;
}

// ---- putting orders on

void TF_AdicionaPedidoRomaneioCarregamento::ValidaObjetoCusto(const std::vector<double> &pedidos,
                                                              double romaneio)
{
    // The list is left filled on return, because IncluiPedidosRomaneio runs its next query on the
    // same keys; whoever calls this has to clear it.
    ListaDeChaves(pedidos);
    const auto diferente = consulta::ConsultaAberta(
        carregamento::SqlValidaObjetoCusto(),
        {{"CHAVE", Variant(ChaveLista)}, {"SEQUENCIAL_ROMANEIO", Variant(double(qint64(romaneio)))}});
    // Any row returned is a refusal, and the first column of the first row is the number shown to
    // the user.
    if (!diferente->IsEmpty())
        throw RecusaInclusao(QStringLiteral("A categoria do pedido (") +
                             ChaveEmTexto(diferente->Fields(0)->AsFloat()) +
                             QStringLiteral(") não possui o mesmo objeto de custo do romaneio!"));
}

// An overload with its own parameters, not an override: base code calling its two-argument version
// does not arrive here. The text list is ignored; the keys come from pedidos. True means the call
// was committed, not that every order went on, since PodeIncluir may have skipped some.
bool TF_AdicionaPedidoRomaneioCarregamento::IncluiPedidosRomaneio(int count, int ordemCarregamento,
                                                                  double romaneio, const QString &,
                                                                  const std::vector<double> &pedidos)
{
    // Takes at most count keys and never reads past the end: count 1 with three keys gives the
    // first one, count 5 with three gives all three.
    const std::vector<double> chamada(pedidos.begin(),
                                      pedidos.begin() + std::min<size_t>(count, pedidos.size()));
    try {
        // Any refusal leaves the block before Commit, so the orders of one call are put on
        // together or not at all, apart from those PodeIncluir skips.
        TTransaction unidade(ModuleQuery()->Database(), TransactionPolicy::OwnOrSavepoint);
        ValidaObjetoCusto(chamada, romaneio);
        // Another session may have taken or cancelled one of them meanwhile.
        const Variant tomado = consulta::PrimeiroValor(
            carregamento::SqlPedidosEmOutroRomaneio(),
            {{"CHAVE", Variant(ChaveLista)}, {"SEQUENCIAL_ROMANEIO", Variant(romaneio)}});
        // Cleared only after the query above has read the list, and before the throw.
        LimpaClausulaIn(ChaveLista);
        if (!tomado.IsNull())
            throw RecusaInclusao(QStringLiteral("Atenção! O pedido (") + ChaveEmTexto(tomado.ToDouble()) +
                                 QStringLiteral(") já está em outro romaneio ou foi cancelado. Verifique!"));
        // One moment serves the whole loop, so all orders of the call are checked against the same
        // one.
        pedido::MomentoDaAcao momento;
        for (double pedido : chamada) {
            if (!PodeIncluir(pedido, momento))
                continue;
            consulta::Executa(
                carregamento::SqlIncluiPedido(),
                {{"sequencial_romaneio", Variant(romaneio)},
                 {"usuario_inclusao_romaneio", Variant(F_DigitacaoPedido->usuarioInclusaoRomaneio)},
                 {"data_inclusao_romaneio", Variant(F_DigitacaoPedido->dataInclusaoRomaneio)},
                 {"ordem_carregamento", Variant(ordemCarregamento)},
                 {"sequencial_pedido", Variant(pedido)}});
        }
        unidade.Commit();
        return true;
    } catch (const RecusaInclusao &recusa) {
        // Needed for a refusal by ValidaObjetoCusto, which throws while its list is still filled.
        // Other exceptions are not caught here and pass to the caller.
        LimpaClausulaIn(ChaveLista);
        MessageDlg(recusa.Message(), mtError, mbOKOnly);
        return false;
    }
}

std::vector<double> TF_AdicionaPedidoRomaneioCarregamento::Selecionados(int *marchant)
{
    // Read once: each SelectedRecordIndex reads the whole selection again.
    std::vector<int> registros = grdPedidosDBTableView->SelectedRecords();
    // Sorted so that the orders are numbered by their position in the list, whatever sequence the
    // selection reports.
    std::sort(registros.begin(), registros.end());
    std::vector<double> pedidos;
    *marchant = 0;
    for (int r : registros)
        Q_Pedidos->ReadRecord(r, [&] {
            pedidos.push_back(ValorDe(Q_Pedidos, "SEQUENCIAL_PEDIDO"));
            if (Q_Pedidos->FieldByName(QStringLiteral("COMPOSICAO"))->AsString() == QStringLiteral("R") &&
                ValorDe(Q_Pedidos, "QTDE_MARCHANT") > 0)
                ++*marchant;
        });
    return pedidos;
}

std::vector<double> TF_AdicionaPedidoRomaneioCarregamento::Listados()
{
    std::vector<double> pedidos;
    for (int i = 0, n = Q_Pedidos->RecordCount(); i < n; ++i)
        Q_Pedidos->ReadRecord(i, [&] { pedidos.push_back(ValorDe(Q_Pedidos, "SEQUENCIAL_PEDIDO")); });
    return pedidos;
}

// The orders of one add share the highest number before plus their count;
// a manifest chosen in the dialog first numbers each after the highest.
void TF_AdicionaPedidoRomaneioCarregamento::NumeraEInclui(const std::vector<double> &pedidos)
{
    // Encloses both the numbers written by grava and the inclusion, so a refused inclusion also
    // leaves the numbers uncommitted. Callers must load ordem_carregamento with the manifest's
    // highest number first, as it is advanced even when the inclusion fails.
    TTransaction unidade(ModuleQuery()->Database(), TransactionPolicy::OwnOrSavepoint);
    clausula_in.clear();
    sequencialPedidosIncluir.clear();
    GravacaoDeOrdem grava = GravaOrdemCarregamento();
    for (double pedido : pedidos) {
        // With a highest number of 4 and three orders, this writes 5, 6 and 7, and the inclusion
        // below is then passed 7 for all three. Without existe_romaneio only that shared 7 is
        // passed.
        if (existe_romaneio)
            grava(pedido, ordem_carregamento + 1);
        clausula_in += (clausula_in.isEmpty() ? QString() : QStringLiteral(",")) + ChaveEmTexto(pedido);
        ++ordem_carregamento;
        sequencialPedidosIncluir.push_back(pedido);
    }
    const int count = int(sequencialPedidosIncluir.size());
    if (IncluiPedidosRomaneio(count, ordem_carregamento, Romaneio(), clausula_in, sequencialPedidosIncluir))
        unidade.Commit();
}

void TF_AdicionaPedidoRomaneioCarregamento::NovoRomaneioCom(const std::vector<double> &pedidos)
{
    // Must come first: the caption, the highest number and the inclusion all depend on the
    // manifest it settles, and nothing has been written if it stops.
    if (!DefineRomaneio())
        return;
    lblRomaneio->SetCaption(QStringLiteral(" Romaneio Número - ") + sequencial_romaneio);
    ordem_carregamento = consulta::PrimeiroValor(Sql(romaneio::atribuicao::SqlOrdemCarregamento()),
                                                 {{"ROMANEIO", Variant(Romaneio())}})
                             .ToInt();
    NumeraEInclui(pedidos);
    ReconsultaPedidos();
    AbreRomaneio();
    // Orders of an existing manifest were numbered one by one in NumeraEInclui; otherwise they
    // share one number until this runs.
    if (!existe_romaneio)
        Renumera();
    FimDaAdicaoCarregamento();
}

void TF_AdicionaPedidoRomaneioCarregamento::FimDaAdicaoCarregamento()
{
    // Reopened before weight and buttons are updated, so they reflect the rows just added.
    // AdicionaUmAUm relies on this, as its loop does not reopen the list after the last order.
    AbreRomaneio();
    AtualizaPeso();
    ComRomaneio();
    HabilitaBotaoRomaneio();
}

void TF_AdicionaPedidoRomaneioCarregamento::b_AdicionaClick(TObject *)
{
    clausula_in.clear();
    if (!Q_Pedidos->Active() || grdPedidosDBTableView->SelectedRecordCount() == 0) {
        MessageDlg(TextoSelecione, mtError, mbOKOnly);
        return;
    }
    // The position is restored after the selection is read because the COMPOSICAO test further
    // down looks at the current record.
    const int atual = Q_Pedidos->RecNo();
    int marchant = 0;
    const std::vector<double> pedidos = Selecionados(&marchant);
    Q_Pedidos->SetRecNo(atual);
    // A Marchant order must be alone: one selected by itself passes, one together with two
    // ordinary orders is refused, and so are two Marchant orders.
    if (!(marchant == 0 || (marchant == 1 && pedidos.size() == 1))) {
        MessageDlg(TextoMarchantSozinho, mtError, mbOKOnly);
        return;
    }
    if (!Q_Pedido_Romaneio->Active()) {
        ordem = 1;
        sequencial_romaneio.clear();
        NovoRomaneioCom(pedidos);
        return;
    }
    if (PossuiMarchant(Romaneio()) &&
        Q_Pedidos->FieldByName(QStringLiteral("COMPOSICAO"))->AsString() == QStringLiteral("R")) {
        MessageDlg(QStringLiteral("O Romaneio já possui um represente Marchant. Crie um novo Romaneio!! "),
                   mtInformation, mbOKOnly);
        return;
    }
    ordem_carregamento = consulta::PrimeiroValor(Sql(romaneio::atribuicao::SqlOrdemCarregamento()),
                                                 {{"ROMANEIO", Variant(Romaneio())}})
                             .ToInt();
    NumeraEInclui(pedidos);
    ReconsultaPedidos();
    AbreRomaneio();
    if (!existe_romaneio) {
        // The row count after the add becomes the single number for all orders just added: four on
        // the manifest plus two new ones gives 6 for both.
        ordem = Q_Pedido_Romaneio->RecordCount();
        // Filled again because IncluiPedidosRomaneio cleared the list before returning.
        ListaDeChaves(sequencialPedidosIncluir);
        consulta::Executa(carregamento::SqlOrdemDaAdicao(),
                          {{"ordem", Variant(ordem)}, {"CHAVE", Variant(ChaveLista)}});
        LimpaClausulaIn(ChaveLista);
        AbreRomaneio();
        Q_Pedido_Romaneio->Last();
    }
    FimDaAdicaoCarregamento();
}

// ">>" on a shown manifest puts the orders on one at a time, each with its
// own checks and the number after the manifest's last.
void TF_AdicionaPedidoRomaneioCarregamento::AdicionaUmAUm(const std::vector<double> &pedidos)
{
    clausula_in.clear();
    ordem_carregamento = consulta::PrimeiroValor(Sql(romaneio::atribuicao::SqlOrdemCarregamento()),
                                                 {{"ROMANEIO", Variant(Romaneio())}})
                             .ToInt();
    for (double pedido : pedidos) {
        // Reopened on every pass so that Last() below finds the order added by the previous one.
        AbreRomaneio();
        int numero = 0;
        double romaneio = 0;
        if (existe_romaneio) {
            // Counted in memory, and advanced even when an order is refused: from 4, with the
            // second of three refused, the others get 5 and 7. The other branch reads the last row
            // instead, so a refusal there uses up no number.
            numero = ordem_carregamento + 1;
            if (sequencial_romaneio.isEmpty() && !Q_Pedido_Romaneio->IsEmpty())
                sequencial_romaneio = ChaveEmTexto(ValorDe(Q_Pedido_Romaneio, "SEQUENCIAL_ROMANEIO"));
            romaneio = Romaneio();
        } else {
            Q_Pedido_Romaneio->Last();
            numero = 1 + int(ValorDe(Q_Pedido_Romaneio, "ORDEM_CARREGAMENTO"));
            romaneio = ValorDe(Q_Pedido_Romaneio, "SEQUENCIAL_ROMANEIO");
        }
        // Without a manifest number the order is passed over.
        if (romaneio > 0) {
            sequencialPedidosIncluir.assign(1, pedido);
            clausula_in = ChaveEmTexto(pedido);
            // The result is not needed: each call has its own transaction, so a refusal shows its
            // message and the loop goes on, keeping the orders already added.
            IncluiPedidosRomaneio(1, numero, romaneio, clausula_in, sequencialPedidosIncluir);
        }
        ++ordem_carregamento;
    }
    ReconsultaPedidos();
    FimDaAdicaoCarregamento();
}

void TF_AdicionaPedidoRomaneioCarregamento::b_Adiciona_TodosClick(TObject *)
{
    if (Q_Pedidos->Active() && !Q_Pedidos->IsEmpty() && ValorDe(Q_Pedidos, "QTDE_MARCHANT") > 1) {
        MessageDlg(TextoMarchantSozinho, mtError, mbOKOnly);
        return;
    }
    clausula_in.clear();
    // Read again before the keys are collected, so ">>" acts on the current candidates and not on
    // an outdated list.
    ReconsultaPedidos();
    const std::vector<double> pedidos = Listados();
    if (pedidos.empty())
        return;
    grdPedidosDBTableView->SelectAll();
    if (Q_Pedido_Romaneio->Active()) {
        AdicionaUmAUm(pedidos);
        return;
    }
    sequencial_romaneio.clear();
    Q_Pedidos->First();
    NovoRomaneioCom(pedidos);
}

// ---- taking orders off

// Orders whose boxes have shipped stay on the manifest; the window shows no
// manifest afterwards all the same.
void TF_AdicionaPedidoRomaneioCarregamento::b_Remove_TodosClick(TObject *)
{
    // Drops the user's own selection first; otherwise a shipped order highlighted by hand would
    // remain selected for removal.
    grdRomaneioDBTableView->ClearSelection();
    if (Q_Pedido_Romaneio->Active())
        for (int i = 0, n = Q_Pedido_Romaneio->RecordCount(); i < n; ++i)
            Q_Pedido_Romaneio->ReadRecord(i, [&] {
                if (ValorDe(Q_Pedido_Romaneio, "QDTE_EXPEDIDO") == 0)
                    grdRomaneioDBTableView->SetRowSelected(i, true);
            });
    const bool removeu = RemovePedidos(false);
    EncerraRomaneio(removeu);
    LimpaClausulaIn(0);
}

// ---- releasing

bool TF_AdicionaPedidoRomaneioCarregamento::LiberaRomaneio()
{
    // The checks run from freight type to customers to the release itself, and the first failure
    // stops the rest, leaving the manifest open in the window.
    if (!F_DigitacaoPedido->ValidaTipoFretePedidoRomaneio(Romaneio()))
        return false;
    if (!romaneio::atribuicao::ConsultaClientesDoRomaneio(Romaneio(), this))
        return false;
    try {
        romaneio::atribuicao::LiberaRomaneioNaOrdem(Romaneio(), Edit1->Text());
    } catch (const romaneio::atribuicao::RecusaLiberacao &recusa) {
        MessageDlg(recusa.Message(), mtWarning, mbOKOnly);
        return false;
    }
    // Reached only when the release did not throw, so the follow-up never runs for a refused
    // manifest.
    DepoisDaLiberacao();
    return true;
}

void TF_AdicionaPedidoRomaneioCarregamento::b_EnviarClick(TObject *)
{
    LiberaRomaneio();
}
