// The order list and the load manifests: the freight-modality and overdue
// checks the manifest windows call, and "&Gerar Romaneio" handing the
// listed orders to the assignment window (a double here).

#include "AtribuicaoRomaneio.h"
#include "CaseTable.h"
#include "PedidoFixture.h"
#include "U_DigitacaoPedido.h"

#include "U_Login_Confirmacao.h"

#include "ExtCtrls.h"
#include "FormDriver.h"
#include "ScriptedDialogs.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TForm.h"

#include <optional>

namespace {

using testdb::date;
using testdb::num;
using testdb::text;

// Shared ground for the manifest tests. The constructor prepares the database only; the list
// window waits for Cria, so that each test can write its parameters, orders and debts first.
class RomaneioPedidoFixture : public PedidoFixture
{
protected:
    RomaneioPedidoFixture()
    {
        PreparaLista();
        // The consenting account opens its own connection beside the module's.
        database.Params->Add(QStringLiteral("SERVER NAME=boletim.db"));
        database.Params->Add(QStringLiteral("USER NAME=TESTE"));
    }

    // Called after the test has written its rows. The global is pointed at the same window that
    // lista owns, so it is valid only as long as lista holds it.
    void Cria()
    {
        lista.reset(CreateForm<TF_DigitacaoPedido>());
        F_DigitacaoPedido = lista.get();
    }

    // Declared before lista and therefore destroyed after it: the scripted answers are still in
    // place while the window is being torn down.
    ScriptedDialogs dialogs;
    FormPtr<TF_DigitacaoPedido> lista;
};

// ---- freight modality

struct FreteCase : casetable::NamedCase
{
    int valida;                                  // VALIDAR_TIPO_FRETE_ROMANEIO
    // An empty optional stands for an order without a modality, and an empty vector for a manifest
    // without orders.
    std::vector<std::optional<int>> modalidades; // one order on the manifest each
    bool aceita;
};

class FreteRomaneioTest : public RomaneioPedidoFixture, public ::testing::WithParamInterface<FreteCase>
{
};

// Puts one order per listed modality on manifest 7 and asks the list whether they may travel
// together. A refusal must show exactly one message box, an acceptance none.
TEST_P(FreteRomaneioTest, UmaSoModalidadeDeFretePorRomaneio)
{
    const FreteCase &c = GetParam();
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET VALIDAR_TIPO_FRETE_ROMANEIO = " + std::to_string(c.valida));
    db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(7)}, {"CODIGO_EMPRESA", num(1)}});
    // Orders are numbered from 10 upwards, clear of order 50 below.
    double chave = 10;
    for (const auto &m : c.modalidades) {
        PedidoDados d;
        d.romaneio = 7;
        Pedido(chave, d);
        // Without a value no UPDATE runs, and the column stays as Pedido left it.
        if (m)
            db.exec("UPDATE TELVO_VEN.PEDIDO SET CODIGO_MODALIDADE_FRETE = " + std::to_string(*m) +
                    " WHERE SEQUENCIAL_PEDIDO = " + std::to_string(int(chave)));
        ++chave;
    }
    // Its modality 9 matches no case. If the check looked beyond manifest 7, even
    // DoisDaMesmaModalidade would find 0 and 9 mixed and be refused.
    Pedido(50); // another order off the manifest
    db.exec("UPDATE TELVO_VEN.PEDIDO SET CODIGO_MODALIDADE_FRETE = 9 WHERE SEQUENCIAL_PEDIDO = 50");
    Cria();
    // The answer has to be queued before the call, since the box opens and closes inside it.
    if (!c.aceita)
        dialogs.Answer(mrOk);
    EXPECT_EQ(lista->ValidaTipoFretePedidoRomaneio(7), c.aceita);
    if (!c.aceita) {
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        const MessageRequest &m = dialogs.Messages()[0];
        EXPECT_EQ(m.kind, DialogKind::MessageBox);
        EXPECT_EQ(m.caption, QStringLiteral("Atenção"));
        EXPECT_EQ(m.text,
                  QStringLiteral("Atenção!\rNão podem ser misturados em um mesmo Romaneio pedidos com "
                                 "Modalidades de Frete diferentes. Verifique!"));
    } else {
        EXPECT_TRUE(dialogs.Messages().empty());
    }
}

// The cases fix how a missing modality compares: two orders without one agree, but one without and
// one with modality 1 count as mixed. Modality 0 is used for the equal pair, so zero has to work
// as an ordinary value. With the parameter at 0, even 1 and 2 together pass.
INSTANTIATE_TEST_SUITE_P(
    Frete, FreteRomaneioTest,
    ::testing::Values(FreteCase{{"NaoValidaAceitaMisturado"}, 0, {1, 2}, true},
                      FreteCase{{"SemPedido"}, 1, {}, true},
                      FreteCase{{"DoisDaMesmaModalidade"}, 1, {0, 0}, true},
                      FreteCase{{"DoisSemModalidade"}, 1, {std::nullopt, std::nullopt}, true},
                      FreteCase{{"ModalidadeEVaziaMisturadas"}, 1, {1, std::nullopt}, false},
                      FreteCase{{"DuasModalidades"}, 1, {1, 2}, false}),
    casetable::CaseName);

// ---- overdue customer

enum class Debito {
    Nenhum,
    Titulo,
    // Same overdue title, but of company 2, while the check is asked about company 1.
    TituloOutraEmpresa,
    // Due on 10 May and settled on 12 May: late, yet no longer open.
    TituloBaixado,
    // Due on 22 May, the very day the accepted cases expect as the inclusion date.
    TituloAVencer,
    TituloEspecieBO,
    Cheque,
    // The cheque is past its date but has only a movement without a return reason.
    ChequeSemDevolucao
};
// Nenhum means that no question is expected at all, unlike Nao, which answers it with no. The last
// three answer yes and differ in what happens at the login window.
enum class Consentimento { Nenhum, Nao, ComDireito, SemDireito, LoginCancelado };

struct InadimplenteCase : casetable::NamedCase
{
    int valida; // the company's VALIDA_CLIENTE_DEV_ROMANEIO
    Debito debito;
    Consentimento consentimento;
    bool aceita;
    // A refused case carries ANTERIOR here, the value set before the call, to show that a refusal
    // leaves the field alone.
    const char *usuario; // usuarioInclusaoRomaneio when accepted
};

class InadimplenteRomaneioTest : public RomaneioPedidoFixture,
                                 public ::testing::WithParamInterface<InadimplenteCase>
{
protected:
    // Writes one title of customer 100 along with its collection kind. The keys are fixed, so a
    // test calls this once. Leaving out baixa keeps the title open.
    void Titulo(double empresa, const char *tipoEspecie, dbserver::Value vencimento,
                dbserver::Value baixa = dbserver::Value::null())
    {
        db.insert("TELVO_FIN.ESPECIE_COBRANCA",
                  {{"ID_ESPECIE_COBRANCA", num(5)}, {"TIPO", text(tipoEspecie)}});
        db.insert("TELVO_FIN.TITULO_RECEBER", {{"ID_TITULO_RECEBER", num(1)},
                                               {"CODIGO_CLIENTE", num(100)},
                                               {"CODIGO_EMPRESA_LOCAL", num(empresa)},
                                               {"ID_ESPECIE_COBRANCA", num(5)},
                                               {"DATA_VENCIMENTO", vencimento},
                                               {"DATA_BAIXA", baixa}});
    }

    // Both variants write the same cheque, due on 30 April 2024; only the movement differs. A
    // returned one has TIPO 2 and reason 11, any other TIPO 1 and no reason.
    void Cheque(bool devolvido)
    {
        db.insert("TELVO_FIN.MOTIVO_DEVOLUCAO",
                  {{"ID_MOTIVO_DEVOLUCAO", num(11)}, {"DESCRICAO", text("Sem fundos")}});
        db.insert("TELVO_FIN.CHEQUE_PRE", {{"ID_CHEQUE_PRE", num(1)},
                                           {"CODIGO_CLIENTE", num(100)},
                                           {"CODIGO_EMPRESA", num(1)},
                                           {"DATA_VENCIMENTO", date(2024, 4, 30)}});
        db.insert("TELVO_FIN.MOVIMENTO_CHEQUE_PRE",
                  {{"ID_MOVIMENTO_CHEQUE_PRE", num(1)},
                   {"ID_CHEQUE_PRE", num(1)},
                   {"TIPO", num(devolvido ? 2 : 1)},
                   {"ID_MOTIVO_DEVOLUCAO", devolvido ? num(11) : dbserver::Value::null()}});
    }
};

// Sets up one debt, scripts the dialogs the check should raise, then compares the result, the
// recorded user and time, and the full list of texts shown.
TEST_P(InadimplenteRomaneioTest, DebitoVencidoPedeConsentimento)
{
    const InadimplenteCase &c = GetParam();
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET VALIDA_CLIENTE_DEV_ROMANEIO = " + std::to_string(c.valida));
    db.addUser("SUPERVISOR", "chefe");
    // The account exists in every case, but holds the right only in ComDireito. In SemDireito the
    // login itself is therefore valid and the refusal comes from the missing right.
    db.insert("TELVO_RH.FUNCIONARIO",
              {{"USERNAME", text("SUPERVISOR")},
               {"PERMITE_CLIENTE_DEV_ROMANEIO", num(c.consentimento == Consentimento::ComDireito ? 1 : 0)}});
    switch (c.debito) {
    case Debito::Nenhum:
        break;
    case Debito::Titulo:
        Titulo(1, "CO", date(2024, 5, 10));
        break;
    case Debito::TituloOutraEmpresa:
        Titulo(2, "CO", date(2024, 5, 10));
        break;
    case Debito::TituloBaixado:
        Titulo(1, "CA", date(2024, 5, 10), date(2024, 5, 12));
        break;
    case Debito::TituloAVencer:
        Titulo(1, "CO", date(2024, 5, 22));
        break;
    case Debito::TituloEspecieBO:
        Titulo(1, "BO", date(2024, 5, 10));
        break;
    case Debito::Cheque:
        Cheque(true);
        break;
    case Debito::ChequeSemDevolucao:
        Cheque(false);
        break;
    }
    Cria();
    // A known earlier value, so that an untouched field can be told from one that was overwritten.
    lista->usuarioInclusaoRomaneio = QStringLiteral("ANTERIOR");
    ModalScript script;
    // Answers are queued in the order the dialogs come: first the yes or no to the question, then,
    // for SemDireito, the OK to the refusal message.
    if (c.consentimento != Consentimento::Nenhum)
        dialogs.Answer(c.consentimento == Consentimento::Nao ? mrNo : mrYes);
    // Yes to the question leads to the login window, which is filled in and confirmed here while
    // the check is still waiting on it.
    if (c.consentimento == Consentimento::ComDireito || c.consentimento == Consentimento::SemDireito)
        script.Then([](TForm &form) {
            auto &d = static_cast<TF_Login_Confirmacao &>(form);
            d.Usuario->SetText(QStringLiteral("SUPERVISOR"));
            d.Senha->SetText(QStringLiteral("chefe"));
            d.B_OK->Click();
        });
    if (c.consentimento == Consentimento::SemDireito)
        dialogs.Answer(mrOk);
    if (c.consentimento == Consentimento::LoginCancelado)
        script.Then([](TForm &form) { static_cast<TF_Login_Confirmacao &>(form).B_Cancela->Click(); });

    EXPECT_EQ(lista->validaClienteInadimplenteRomaneio(100, 1), c.aceita);
    EXPECT_EQ(lista->usuarioInclusaoRomaneio, QString::fromLatin1(c.usuario));
    if (c.aceita) {
        // Days are counted as fractions, so 10.5 / 24 is 10:30 in the morning. The tolerance of
        // 1e-6 day is under a tenth of a second.
        EXPECT_NEAR(lista->dataInclusaoRomaneio.Days(),
                    TDateTime::FromQDate(QDate(2024, 5, 22)).Days() + 10.5 / 24, 1e-6);
    }
    // A step left over would mean that the login window never opened.
    EXPECT_EQ(script.Pending(), 0);
    EXPECT_EQ(F_Login_Confirmacao, nullptr);
    // The whole list of texts is compared, so a surplus dialog fails as surely as a missing one.
    // The date in the question is the due date of the debt: 30 April for the cheque, 10 May for
    // the title. A cancelled login adds no text of its own.
    QStringList esperadas;
    if (c.consentimento != Consentimento::Nenhum)
        esperadas << (c.debito == Debito::Cheque
                          ? QStringLiteral("O cliente \"100 - Mercado Sul Ltda\" possui título vencido desde "
                                           "30/04/2024. Confirma a inclusão deste pedido no Romaneio?")
                          : QStringLiteral("O cliente \"100 - Mercado Sul Ltda\" possui título vencido desde "
                                           "10/05/2024. Confirma a inclusão deste pedido no Romaneio?"));
    if (c.consentimento == Consentimento::SemDireito)
        esperadas << QStringLiteral(
            "O usuário informado não possue permissão para incluir Cliente Inadimplente "
            "na Montagem de Romaneio!");
    EXPECT_EQ(dialogs.Texts(), esperadas);
    for (const MessageRequest &m : dialogs.Messages())
        EXPECT_EQ(m.caption, QStringLiteral(".:Aviso:."));
}

// Cases without a question are accepted under TESTE, the connected user; with consent the recorded
// name is that of the account that logged in. TituloVenceHoje sets the boundary: a title due on
// the day itself is not yet overdue.
INSTANTIATE_TEST_SUITE_P(
    Inadimplente, InadimplenteRomaneioTest,
    ::testing::Values(
        InadimplenteCase{{"SemDebito"}, 1, Debito::Nenhum, Consentimento::Nenhum, true, "TESTE"},
        InadimplenteCase{
            {"DebitoDeOutraEmpresa"}, 1, Debito::TituloOutraEmpresa, Consentimento::Nenhum, true, "TESTE"},
        InadimplenteCase{{"EmpresaNaoValida"}, 0, Debito::Titulo, Consentimento::Nenhum, true, "TESTE"},
        InadimplenteCase{{"TituloBaixado"}, 1, Debito::TituloBaixado, Consentimento::Nenhum, true, "TESTE"},
        InadimplenteCase{{"TituloVenceHoje"}, 1, Debito::TituloAVencer, Consentimento::Nenhum, true, "TESTE"},
        InadimplenteCase{
            {"EspecieQueNaoConta"}, 1, Debito::TituloEspecieBO, Consentimento::Nenhum, true, "TESTE"},
        InadimplenteCase{
            {"ChequeSemDevolucao"}, 1, Debito::ChequeSemDevolucao, Consentimento::Nenhum, true, "TESTE"},
        InadimplenteCase{{"Nao"}, 1, Debito::Titulo, Consentimento::Nao, false, "ANTERIOR"},
        InadimplenteCase{{"ChequeDevolvidoNao"}, 1, Debito::Cheque, Consentimento::Nao, false, "ANTERIOR"},
        InadimplenteCase{{"SimComDireito"}, 1, Debito::Titulo, Consentimento::ComDireito, true, "SUPERVISOR"},
        InadimplenteCase{{"SimSemDireito"}, 1, Debito::Titulo, Consentimento::SemDireito, false, "ANTERIOR"},
        InadimplenteCase{
            {"LoginCancelado"}, 1, Debito::Titulo, Consentimento::LoginCancelado, false, "ANTERIOR"}),
    casetable::CaseName);

// ---- "&Gerar Romaneio"

// What the list did with the assignment window.
struct AtribuicaoVista
{
    // Stays empty until the factory is called, so a list that never asked for a window cannot
    // match an expected kind.
    std::optional<pedido::TipoAtribuicaoRomaneio> tipo;
    QString filtro;
    std::vector<std::pair<QString, QString>> substituicoes;
    int mostrada = 0;
    int liberada = 0;
    // This and the next field start at values no case expects, so they fail the test if the window
    // is never shown.
    bool chamadaTelaDetalheAoMostrar = true;
    int chavesAoMostrar = -1;
};

// Stands in for the assignment window and writes what it receives to a record owned by the test.
// The record is held by reference because the list destroys the window before the test reads the
// results.
class JanelaAtribuicaoDupla : public pedido::JanelaAtribuicaoRomaneio
{
public:
    JanelaAtribuicaoDupla(AtribuicaoVista &vista, std::function<void()> aoMostrar)
        : Vista_(vista), AoMostrar_(std::move(aoMostrar))
    {}
    // Counting here shows that the list really frees the window after showing it.
    ~JanelaAtribuicaoDupla() override { ++Vista_.liberada; }
    void setFiltroDigitacaoPedido(const QString &tipo) override { Vista_.filtro = tipo; }
    void SubstituiNosPedidos(const QString &marcador, const QString &texto) override
    {
        Vista_.substituicoes.emplace_back(marcador, texto);
    }
    // Returns as soon as the callback has run; the callback plays the part of what the user does
    // while the window is open.
    void ShowModal() override
    {
        ++Vista_.mostrada;
        AoMostrar_();
    }

private:
    AtribuicaoVista &Vista_;
    std::function<void()> AoMostrar_;
};

struct GerarRomaneioCase : casetable::NamedCase
{
    int permite;           // PERMITE_GERAR_ROM_TELA_PEDIDO
    int ordemCarregamento; // UTILIZA_ORDEM_CARREGAMENTO
    bool comPedidos;
    bool mostrada;
    // Not compared when mostrada is false, since the test returns before reaching it.
    pedido::TipoAtribuicaoRomaneio tipo;
};

class GerarRomaneioTest : public RomaneioPedidoFixture,
                          public ::testing::WithParamInterface<GerarRomaneioCase>
{
protected:
    // The registered factory outlives a test and captures its local variables by reference.
    // Clearing it in the destructor also covers a test that an ASSERT ends early.
    ~GerarRomaneioTest() override { pedido::RegistraFabricaAtribuicaoRomaneio({}); }
};

TEST_P(GerarRomaneioTest, GerarRomaneioEntregaOsPedidosListados)
{
    const GerarRomaneioCase &c = GetParam();
    db.exec("UPDATE TELVO.CONFIG_TELVO SET GERAR_ROMANEIO_PEDIDO = 1");
    db.exec("UPDATE TELVO_RH.FUNCIONARIO SET PERMITE_GERAR_ROM_TELA_PEDIDO = " + std::to_string(c.permite));
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET UTILIZA_ORDEM_CARREGAMENTO = " +
            std::to_string(c.ordemCarregamento));
    if (c.comPedidos) {
        Pedido(10);
        Pedido(11);
        Pedido(12, {}, date(2024, 5, 1)); // not listed: another day
    }
    // A leftover row under the key the list uses. It must be gone when the window opens: two
    // listed orders have to give a count of 2, not 3, and an empty list 0.
    db.insert("TELVO.CLAUSULA_IN", {{"CHAVE", num(2)}, {"NUMERO", num(999)}});
    AtribuicaoVista vista;
    // lista is still empty at this point. The lambdas reach it through the fixture and read it
    // only after the button is clicked, when Cria has filled it.
    pedido::RegistraFabricaAtribuicaoRomaneio([&](pedido::TipoAtribuicaoRomaneio tipo, TF_DigitacaoPedido &) {
        vista.tipo = tipo;
        return std::make_unique<JanelaAtribuicaoDupla>(vista, [&] {
            vista.chamadaTelaDetalheAoMostrar = lista->ChamadaTelaDetalhe;
            // Counted while the window is open, because that is when the assignment window needs
            // the keys.
            vista.chavesAoMostrar = int(db.count("TELVO.CLAUSULA_IN", "CHAVE = 2"));
            Pedido(13); // put on a manifest meanwhile: the list searches again
        });
    });
    Cria();
    lista->Show();
    // The search fills the list; its result is what the button hands over.
    lista->B_Localiza->click();
    ASSERT_TRUE(lista->B_Carregamento->isVisible());
    ASSERT_TRUE(lista->B_Carregamento->isEnabled());
    if (!c.permite)
        dialogs.Answer(mrOk);
    lista->B_Carregamento->click();

    EXPECT_EQ(vista.mostrada, c.mostrada ? 1 : 0);
    // Each window shown is also freed, and in the refused case both counts are 0.
    EXPECT_EQ(vista.liberada, vista.mostrada);
    if (!c.mostrada) {
        EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral(
                                       "Atenção! Usuário sem permissão para gerar romaneio! Verifique!")});
        EXPECT_EQ(lista->MainTable->RecordCount(), c.comPedidos ? 2 : 0);
        return;
    }
    EXPECT_EQ(vista.tipo, c.tipo);
    EXPECT_EQ(vista.filtro, QStringLiteral("R"));
    EXPECT_EQ(vista.chavesAoMostrar, c.comPedidos ? 2 : 0);
    // With orders listed, the marker is replaced once by a filter on the keys stored under CHAVE
    // 2. With an empty list no replacement is made at all.
    if (c.comPedidos)
        EXPECT_EQ(
            vista.substituicoes,
            (std::vector<std::pair<QString, QString>>{
                {QStringLiteral("/*FILTRO_PEDIDOS*/"),
                 QStringLiteral(" AND EXISTS (SELECT 1 FROM TELVO.CLAUSULA_IN WHERE CHAVE = 2 AND NUMERO = "
                                "PEDIDO.SEQUENCIAL_PEDIDO) ")}}));
    else
        EXPECT_TRUE(vista.substituicoes.empty());
    EXPECT_FALSE(vista.chamadaTelaDetalheAoMostrar);
    EXPECT_FALSE(lista->ChamadaTelaDetalhe);
    // Order 13, added while the window was open, appears only if the list searches again
    // afterwards: 2 orders become 3, and an empty list gets 1.
    EXPECT_EQ(lista->MainTable->RecordCount(), c.comPedidos ? 3 : 1);
}

// The loading-order parameter alone decides which kind of window is asked for. An empty list still
// opens it.
INSTANTIATE_TEST_SUITE_P(
    GerarRomaneio, GerarRomaneioTest,
    ::testing::Values(
        GerarRomaneioCase{
            {"SemPermissao"}, 0, 0, true, false, pedido::TipoAtribuicaoRomaneio::AdicionaPedidoRomaneio},
        GerarRomaneioCase{{"SemOrdemDeCarregamento"},
                          1,
                          0,
                          true,
                          true,
                          pedido::TipoAtribuicaoRomaneio::AdicionaPedidoRomaneio},
        GerarRomaneioCase{{"ComOrdemDeCarregamento"},
                          1,
                          1,
                          true,
                          true,
                          pedido::TipoAtribuicaoRomaneio::AdicionaPedidoRomaneioCarregamento},
        GerarRomaneioCase{{"ListaVaziaNaoSubstitui"},
                          1,
                          0,
                          false,
                          true,
                          pedido::TipoAtribuicaoRomaneio::AdicionaPedidoRomaneio}),
    casetable::CaseName);

// Configuration and permission are both granted, which leaves the disabled button as the only
// reason for nothing to happen.
TEST_F(RomaneioPedidoFixture, GerarRomaneioDesabilitadoNaoFazNada)
{
    db.exec("UPDATE TELVO.CONFIG_TELVO SET GERAR_ROMANEIO_PEDIDO = 1");
    db.exec("UPDATE TELVO_RH.FUNCIONARIO SET PERMITE_GERAR_ROM_TELA_PEDIDO = 1");
    int feitas = 0;
    // Counts the requests and returns no window, as none should be asked for.
    pedido::RegistraFabricaAtribuicaoRomaneio([&](pedido::TipoAtribuicaoRomaneio, TF_DigitacaoPedido &) {
        ++feitas;
        return std::unique_ptr<pedido::JanelaAtribuicaoRomaneio>();
    });
    Cria();
    lista->B_Carregamento->SetEnabled(false);
    // The handler is called directly, because a click on a disabled button would not reach it and
    // its own check would go untested.
    lista->B_CarregamentoClick(lista->B_Carregamento);
    EXPECT_EQ(feitas, 0);
    // This test runs on the base fixture, which does not clear the factory, and the lambda refers
    // to the local counter.
    pedido::RegistraFabricaAtribuicaoRomaneio({});
}

} // namespace
