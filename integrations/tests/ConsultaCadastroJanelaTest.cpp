// "Consulta Cadastro" shown: the registry query, the check of its postal
// code at the postal-code service, the question after a failure, the
// choice of address and the window's result, as its user goes through it.

#include "CepFixture.h"
#include "ConsultaCadastroFixture.h"

#include "CaseTable.h"
#include "FormDriver.h"
#include "PngPath.h"
#include "ScriptedDialogs.h"

#include "ExtCtrls.h"
#include "StdCtrls.h"

#include <QApplication>

#include <optional>

namespace {

using fakecep::EnderecoCep;

// Adds a fake postal-code service to the registry fixture. The base class is built first, so db is
// ready when the service's configuration is stored in it.
class JanelaCadastro : public ConsultaCadastroFixture
{
public:
    JanelaCadastro() { configuracao.emplace(servicoCep, db); }

    // indexOf gives -1 for a state missing from the list, which would leave nothing selected.
    void EscolheSP() { janela->cmbUF->SetItemIndex(janela->cmbUF->Items().indexOf(QStringLiteral("SP"))); }
    // The state picked and "Prosseguir" clicked.
    void Prossegue()
    {
        EscolheSP();
        // click() runs the button's handler before returning, so the texts and the panel can be
        // checked on the next line unless the test waits for focus or painting.
        janela->cxButton1->click();
    }
    // An enabled taxpayer whose postal code the service knows.
    void CadastroComCepEncontrado()
    {
        // The default entry has cSit 1 and a postal code, and status 111 is the one for which the
        // table below expects a postal-code request.
        Responde(RespostaCadastro("111", {EntradaCadastro()}));
        servicoCep.RespondeCep({EnderecoCep{}});
    }

    fakecep::FakeServicoCep servicoCep;
    // Declared after servicoCep, so it is destroyed before the service it refers to. It is
    // optional because it is filled in the constructor's body.
    std::optional<ServicoCepDeTeste> configuracao;
};

enum class RespostaDoCep { Encontrado, NaoEncontrado, Falha };

// One path through the window: what both services answer, then what the window must return and
// show.
struct FluxoCadastroCase : casetable::NamedCase
{
    std::string cStat;
    std::string cSit;
    std::string cep;
    // Has no effect when cep is empty or cStat is not 111, as no postal-code request is made then.
    RespostaDoCep respostaCep;
    int esperado;
    QString progresso;
    // Tells whether the address panel opens. It also decides how the window closes: by the confirm
    // button with mrOk, or by answering No to the question with mrCancel.
    bool painel;
    // This and the next field are compared only when the panel opens, so cases without it leave
    // them empty.
    QString endereco2;
    bool endereco2Habilitado;
};

class FluxoCadastro : public JanelaCadastro, public ::testing::WithParamInterface<FluxoCadastroCase>
{
};

const QString EscolhaEndereco = QStringLiteral("Escolha o endereço e clique em \"Confirmar\".");
const QString CepNaoEncontrado = QStringLiteral("CEP não encontrado!");
// Joins street, district, city and state of the default EnderecoCep; the same parts are checked
// one by one in the test that confirms this address.
const QString EnderecoDoCep = QStringLiteral("AVENIDA PAULISTA BELA VISTA SAO PAULO-SP");
const QString FalhaCep =
    QStringLiteral("Problema de comunicação com WebService CEP. Verifique sua conexão com a "
                   "Internet e tente consultar novamente.");

// Opens the window modally and drives it from a script. The checks inside the script see the
// window while it is open, and those after ConsultaNovoCNPJ see the result once it has closed.
TEST_P(FluxoCadastro, EndsWithItsCodeTextsAndPanel)
{
    const FluxoCadastroCase &c = GetParam();
    EntradaCadastro entrada;
    entrada.cSit = c.cSit;
    entrada.cep = c.cep;
    Responde(RespostaCadastro(c.cStat, {entrada}));
    // The three outcomes are an answer with one address, a valid answer with an empty list, and a
    // SOAP fault sent with HTTP status 500.
    if (c.respostaCep == RespostaDoCep::Encontrado)
        servicoCep.RespondeCep({EnderecoCep{}});
    else if (c.respostaCep == RespostaDoCep::NaoEncontrado)
        servicoCep.RespondeCep({});
    else
        servicoCep.Responde(fakecep::AcaoConsultaCep,
                            soaptest::FaultReply(500, "SOAP-ENV:Server", "fora do ar"));
    ScriptedDialogs dialogs;
    // The question appears during the click, so its answer has to be queued before the window
    // opens. A case with a panel queues none.
    if (!c.painel)
        dialogs.Answer(mrNo);
    ModalScript script;
    // Registered before ConsultaNovoCNPJ, because that call blocks until the window closes.
    // Capturing by reference works since the call ends within this same scope.
    script.Then([&](TForm &) {
        // The window starts folded to 112 pixels, 323 less the 211 of the hidden panel, and grows
        // to the full 323 once the panel opens.
        EXPECT_EQ(janela->height(), 323 - 211);
        EXPECT_FALSE(janela->Panel1->isVisible());
        EXPECT_EQ(janela->edDocumento->Text(), CnpjCliente);
        EXPECT_EQ(janela->LTipoDocumento->Caption(), QStringLiteral("CNPJ"));
        EscolheSP();
        janela->cxButton1->click();
        EXPECT_EQ(janela->LProgresso->Caption(), c.progresso);
        EXPECT_EQ(janela->Panel1->isVisible(), c.painel);
        // Without a panel there is nothing to confirm: the No given during the click ends the
        // window.
        if (!c.painel)
            return;
        EXPECT_EQ(janela->height(), 323);
        // The registry's address is preselected, so confirming at once takes it.
        EXPECT_TRUE(janela->R_endereco1->Checked());
        EXPECT_EQ(janela->R_endereco2->Caption(), c.endereco2);
        EXPECT_EQ(janela->R_endereco2->isEnabled(), c.endereco2Habilitado);
        janela->b_confirmar->click();
    });
    EXPECT_EQ(janela->ConsultaNovoCNPJ(1, CnpjCliente), c.esperado);
    EXPECT_EQ(janela->ModalResult(), c.painel ? mrOk : mrCancel);
    if (!c.painel) {
        // An assertion that stops the test, because the next line reads the first message and
        // needs it to exist.
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("Deseja efetuar nova consulta?"));
    }
    // The conditional applies to the whole || expression: no request without a postal code or with
    // a status other than 111, otherwise exactly one. A failing service also counts one, so a
    // retry would break this.
    EXPECT_EQ(servicoCep.Pedidos().size(), c.cep.empty() || c.cStat != "111" ? 0u : 1u);
}

// With a postal code, its lookup alone decides the code, whatever cSit says: 0 when found, 3 when
// not found, 9 when the service fails. Without one, cSit decides: "1" gives 0 and "0" gives 1, and
// the progress text stays at the validating message. Status 999 gives -1 and shows the status with
// its reason. The panel opens in every case except the service failure and status 999.
INSTANTIATE_TEST_SUITE_P(
    Fluxos, FluxoCadastro,
    ::testing::Values(FluxoCadastroCase{{"EnabledAndPostalCodeFound"},
                                        "111",
                                        "1",
                                        "01310100",
                                        RespostaDoCep::Encontrado,
                                        0,
                                        EscolhaEndereco,
                                        true,
                                        EnderecoDoCep,
                                        true},
                      FluxoCadastroCase{{"NotEnabledAndPostalCodeFound"},
                                        "111",
                                        "0",
                                        "01310100",
                                        RespostaDoCep::Encontrado,
                                        0,
                                        EscolhaEndereco,
                                        true,
                                        EnderecoDoCep,
                                        true},
                      FluxoCadastroCase{{"EnabledAndPostalCodeNotFound"},
                                        "111",
                                        "1",
                                        "01310100",
                                        RespostaDoCep::NaoEncontrado,
                                        3,
                                        CepNaoEncontrado,
                                        true,
                                        CepNaoEncontrado,
                                        false},
                      FluxoCadastroCase{{"NotEnabledAndPostalCodeNotFound"},
                                        "111",
                                        "0",
                                        "01310100",
                                        RespostaDoCep::NaoEncontrado,
                                        3,
                                        CepNaoEncontrado,
                                        true,
                                        CepNaoEncontrado,
                                        false},
                      FluxoCadastroCase{{"EnabledAndPostalCodeServiceFails"},
                                        "111",
                                        "1",
                                        "01310100",
                                        RespostaDoCep::Falha,
                                        9,
                                        FalhaCep,
                                        false,
                                        {},
                                        false},
                      FluxoCadastroCase{{"EnabledWithoutPostalCode"},
                                        "111",
                                        "1",
                                        "",
                                        RespostaDoCep::Encontrado,
                                        0,
                                        QStringLiteral("Validando CEP..."),
                                        true,
                                        {},
                                        true},
                      FluxoCadastroCase{{"NotEnabledWithoutPostalCode"},
                                        "111",
                                        "0",
                                        "",
                                        RespostaDoCep::Encontrado,
                                        1,
                                        QStringLiteral("Validando CEP..."),
                                        true,
                                        {},
                                        true},
                      FluxoCadastroCase{{"NoDecisiveAnswer"},
                                        "999",
                                        "1",
                                        "01310100",
                                        RespostaDoCep::Encontrado,
                                        -1,
                                        QStringLiteral("Retorno: 999 - Consulta cadastro com uma ocorrencia"),
                                        false,
                                        {},
                                        false}),
    casetable::CaseName);

// The counterpart of the No answered in the table: Yes leaves the window open for another attempt.
TEST_F(JanelaCadastro, YesToANewQueryKeepsTheWindowOpenOnTheStateList)
{
    Responde(RespostaCadastro("999", {EntradaCadastro()}));
    ScriptedDialogs dialogs;
    dialogs.Answer(mrYes);
    ModalScript script;
    script.Then([&](TForm &) {
        Prossegue();
        // Lets queued events run first, so that the visibility and focus read below are the
        // settled ones.
        ProcessPending();
        EXPECT_TRUE(janela->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), janela->cmbUF);
        // The window has to be closed here, or the modal call below would not return. Closing
        // keeps the -1 of the failed query.
        janela->Close();
    });
    EXPECT_EQ(janela->ConsultaNovoCNPJ(1, CnpjCliente), -1);
}

// The service's answer has no house number, so the registry's "1000" must not remain beside the
// new street. The postal code ends up with its hyphen, 01310-100, though the registry sent
// 01310100.
TEST_F(JanelaCadastro, ConfirmingThePostalCodesAddressTakesItWithoutTheNumber)
{
    CadastroComCepEncontrado();
    ModalScript script;
    script.Then([&](TForm &) {
        Prossegue();
        janela->R_endereco2->click();
        janela->b_confirmar->click();
    });
    EXPECT_EQ(janela->ConsultaNovoCNPJ(1, CnpjCliente), 0);
    // The window object outlives its modal run, so the chosen address can still be read from it
    // after closing.
    const TXMLCadastro &c = janela->XMLCadastro;
    EXPECT_EQ(c.Endereco, QStringLiteral("AVENIDA PAULISTA"));
    EXPECT_EQ(c.Numero, QString());
    EXPECT_EQ(c.Bairro, QStringLiteral("BELA VISTA"));
    EXPECT_EQ(c.Cidade, QStringLiteral("SAO PAULO"));
    EXPECT_EQ(c.UF, QStringLiteral("SP"));
    EXPECT_EQ(c.CEP, QStringLiteral("01310-100"));
}

// The postal code is unknown here, so the code is 3 even though the user confirms. The mixed-case
// "Av. Paulista" shows that the text came from the registry, as the service's addresses are in
// capitals.
TEST_F(JanelaCadastro, ConfirmingTheRegistrysAddressKeepsIt)
{
    Responde(RespostaCadastro("111", {EntradaCadastro()}));
    servicoCep.RespondeCep({});
    ModalScript script;
    script.Then([&](TForm &) {
        Prossegue();
        janela->b_confirmar->click();
    });
    EXPECT_EQ(janela->ConsultaNovoCNPJ(1, CnpjCliente), 3);
    EXPECT_EQ(janela->XMLCadastro.Endereco, QStringLiteral("Av. Paulista"));
    EXPECT_EQ(janela->XMLCadastro.Numero, QStringLiteral("1000"));
}

// Closed by its close box: a fresh window gives 0, a reused one the code
// of its last query.
TEST_F(JanelaCadastro, ClosingWithoutAQueryGivesTheLastCode)
{
    // One script serves three openings of the same window, and each opening needs its own step
    // added beforehand.
    ModalScript script;
    script.Then([&](TForm &) { janela->Close(); });
    EXPECT_EQ(janela->ConsultaNovoCNPJ(1, CnpjCliente), 0);

    Responde(RespostaCadastro("111", {EntradaCadastro()}));
    servicoCep.RespondeCep({});
    script.Then([&](TForm &) {
        Prossegue();
        janela->Close();
    });
    // Closing after a query without confirming still returns that query's code, here 3 for the
    // unknown postal code.
    EXPECT_EQ(janela->ConsultaNovoCNPJ(1, CnpjCliente), 3);
    script.Then([&](TForm &) { janela->Close(); });
    // No query runs in this opening, so the 3 can only come from the one before.
    EXPECT_EQ(janela->ConsultaNovoCNPJ(1, CnpjCliente), 3);
}

TEST_F(JanelaCadastro, TypedKeysInTheStateListAreDiscarded)
{
    ModalScript script;
    script.Then([&](TForm &) {
        // Key presses go to the focused widget, so the list needs the focus first.
        janela->cmbUF->SetFocus();
        PressKey(Qt::Key_S);
        PressKey(Qt::Key_P);
        // Typing S and P would otherwise be a way to reach SP; the index of -1 shows that nothing
        // was selected.
        EXPECT_EQ(janela->cmbUF->ItemIndex(), -1);
        // The arrow keys do work: from no selection, Down goes to the first state, AC. This also
        // proves that the keys reach the list.
        PressKey(Qt::Key_Down);
        EXPECT_EQ(janela->cmbUF->Text(), QStringLiteral("AC"));
        janela->Close();
    });
    // The script runs only inside this call. Its return value is of no interest here, as no query
    // was made.
    janela->ConsultaNovoCNPJ(1, CnpjCliente);
}

// Both addresses side by side, as the user chooses between them.
TEST_F(JanelaCadastro, TheWindowDrawsBothAddresses)
{
    CadastroComCepEncontrado();
    ModalScript script;
    script.Then([&](TForm &) {
        Prossegue();
        // Lets the opened panel be laid out and painted before the picture is taken.
        ProcessPending();
        const QImage imagem = janela->grab().toImage();
        imagem.save(testsupport::PngPath(QStringLiteral("cadastro_consulta_cep.png")));
        // The grabbed image is measured in device pixels, so 550 by 323 holds at a scale factor of
        // 1. The height is that of the unfolded window; the saved picture itself is for viewing
        // and is not compared.
        EXPECT_EQ(imagem.size(), QSize(550, 323));
        EXPECT_EQ(janela->Caption(), QStringLiteral("Consulta Cadastro"));
        janela->b_confirmar->click();
    });
    EXPECT_EQ(janela->ConsultaNovoCNPJ(1, CnpjCliente), 0);
}

} // namespace
