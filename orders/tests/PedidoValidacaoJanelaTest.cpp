// The save checks' refusals as a user meets them: the order opened in the
// real record window from the list, the deviation typed, "Gravar" pressed.
// Each refusal shows its text once, writes nothing, keeps the window open on
// the typed input and brings the tab sheet of its focus target to the front.

#include "PedidoValidacaoRecusas.h"
#include "U_DigitacaoPedidoDetalhe.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "FormDriver.h"

#include <map>
#include <optional>
#include <set>

namespace {

using AjusteDaJanela = std::function<void(TF_DigitacaoPedidoDetalhe &)>;

// What the double of the record window is told by a row, set on the real
// window instead: the panels a category shows and the ceilings its terms give.
const std::map<QString, AjusteDaJanela> &AjustesDaJanela()
{
    static const std::map<QString, AjusteDaJanela> ajustes = {
        {"NumeroReservadoSemSerie", [](auto &j) { j.pnlNumeroReservado->SetVisible(true); }},
        {"TabelaDeOutroRepresentante", [](auto &j) { j.B_TabelaPreco->SetEnabled(true); }},
        {"DescontoPromocionalAcimaDoMaximo", [](auto &j) { j.promocional_ate = 5; }},
        {"DescontoEspecialAcimaDoMaximo", [](auto &j) { j.especial_ate = 2; }},
        {"DescontoFinanceiroAcimaDoMaximo", [](auto &j) { j.financeiro_ate = 1; }},
    };
    return ajustes;
}

// Rows whose refused field refuses again as the window is left, so the user
// empties it (its column) to leave without saving. The category field's exit
// refuses the category rows with its own warning, once the window asked to
// close the order and before the save checks run: the window never lets
// such a category reach them. The species field, which the save check's
// refusal opens to the user, refuses the species on leaving.
struct CampoRecusado
{
    const char *coluna;
    std::optional<QString> textoDaSaida;
    QString foco;
};
const std::map<QString, CampoRecusado> &CamposRecusados()
{
    static const CampoRecusado categoria{
        "SEQUENCIAL_CATEGORIA_PEDIDO",
        QStringLiteral("Categoria não localizada! Verifique se a Categoria pertence a este Cliente ou "
                       "Representante, ou se está ativa!"),
        QStringLiteral("DBEdit3")};
    static const std::map<QString, CampoRecusado> campos = {
        {"CategoriaInativa", categoria},
        {"CategoriaQueNaoEDoAgente", categoria},
        {"CategoriaQueNaoEDoCliente", categoria},
        {"CategoriaDeNenhumDosDois", categoria},
        {"EspecieQueNaoEDoCliente", {"ID_ESPECIE_COBRANCA", std::nullopt, {}}},
    };
    return campos;
}

// Rows that leave the customer no payment species of its own for the order's
// terms: the minimum-value check "Gravar" runs first then applies and, the
// order being above its minimum, saves the header, so the save checks refuse
// before the window asks to close the order (and, that check having run,
// the window is left without the question on unsaved changes).
const std::set<QString> kRecusaAntesDeFechar = {"EspecieNaoPermitidaNaCondicao"};

// What the user meets for a row in the window.
RecusaValidacaoCase NaJanela(RecusaValidacaoCase c)
{
    const auto campo = CamposRecusados().find(QString::fromStdString(c.name));
    if (campo == CamposRecusados().end() || !campo->second.textoDaSaida)
        return c;
    c.texto = *campo->second.textoDaSaida;
    c.tipo = DialogKind::MessageDlg;
    c.icone = DialogIcon::Warning;
    c.foco = campo->second.foco;
    return c;
}

std::vector<RecusaValidacaoCase> RecusasNaJanela()
{
    std::vector<RecusaValidacaoCase> casos;
    for (const RecusaValidacaoCase &c : RecusasDeValidacao())
        casos.push_back(NaJanela(c));
    return casos;
}

// The tab sheet a control sits on, if any.
TTabSheet *PaginaDe(QWidget *controle)
{
    for (QWidget *w = controle; w; w = w->parentWidget())
        if (auto *pagina = dynamic_cast<TTabSheet *>(w))
            return pagina;
    return nullptr;
}

class RecusaNaJanela : public PedidoValidacaoFixture,
                       public ::testing::WithParamInterface<RecusaValidacaoCase>
{
protected:
    void Abre(const std::function<void(TF_DigitacaoPedidoDetalhe &)> &acao)
    {
        lista.reset(CreateForm<TF_DigitacaoPedido>());
        F_DigitacaoPedido = lista.get();
        lista->origem = QStringLiteral("CA");
        lista->F_SEFAZ = std::make_unique<RegistroSefazRoteirizado>();
        lista->B_Localiza->click();
        ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(10)));
        ModalScript script;
        script.Then([&](TForm &) { acao(*F_DigitacaoPedidoDetalhe); });
        lista->B_Altera->Click();
        EXPECT_EQ(script.Pending(), 0) << "the record window did not open";
    }
};

TEST_P(RecusaNaJanela, GravarRecusaSemGravarNadaEMantemAJanela)
{
    const RecusaValidacaoCase &c = GetParam();
    // The user edits an open order: a closed one opens with its fields and
    // "Gravar" disabled.
    db.exec("UPDATE TELVO_VEN.PEDIDO SET FECHADO = 0 WHERE SEQUENCIAL_PEDIDO = 10");
    if (c.prepara)
        c.prepara(db);
    Abre([&](TF_DigitacaoPedidoDetalhe &j) {
        ASSERT_EQ(lista->DetalheValidacao != nullptr, true);
        DetalheValidacaoDuplo ignorado;
        if (c.edita)
            c.edita(*lista, ignorado);
        if (const auto ajuste = AjustesDaJanela().find(QString::fromStdString(c.name));
            ajuste != AjustesDaJanela().end())
            ajuste->second(j);
        Campo("PEDIDO_CLIENTE")->SetValue(Variant(QStringLiteral("OC-77")));
        const size_t antes = dialogs.Messages().size();
        // An open order off a manifest is asked to be closed before its save checks run.
        const bool pergunta = !kRecusaAntesDeFechar.count(QString::fromStdString(c.name));
        if (pergunta)
            dialogs.Answer(mrNo);
        dialogs.Answer(mrOk);
        j.B_Grava->click(); // as pressed: the abort ends in the application guard
        ASSERT_EQ(dialogs.Messages().size(), antes + (pergunta ? 2 : 1))
            << dialogs.Texts().join(" | ").toStdString();
        if (pergunta) {
            EXPECT_EQ(dialogs.Messages()[antes].text, QStringLiteral("Fechar o pedido?"));
        }
        const MessageRequest &m = dialogs.Messages().back();
        EXPECT_EQ(m.text, c.texto);
        EXPECT_EQ(m.kind, c.tipo);
        EXPECT_EQ(m.icon, c.icone);
        EXPECT_TRUE(j.isVisible());
        EXPECT_EQ(lista->MainTable->State(), dsEdit);
        EXPECT_EQ(Campo("PEDIDO_CLIENTE")->AsString(), QStringLiteral("OC-77"));
        EXPECT_TRUE(NadaGravado());
        if (!c.foco.isEmpty()) {
            auto *alvo = j.findChild<QWidget *>(c.foco);
            ASSERT_NE(alvo, nullptr) << c.foco.toStdString();
            if (TTabSheet *pagina = PaginaDe(alvo)) {
                EXPECT_EQ(j.PageControl1->ActivePage(), pagina);
            }
        }
        // Leave without saving; past the minimum check the window leaves without asking.
        if (const auto campo = CamposRecusados().find(QString::fromStdString(c.name));
            campo != CamposRecusados().end())
            Campo(campo->second.coluna)->Clear();
        if (pergunta)
            dialogs.Answer(mrNo);
        j.B_Sair->Click();
    });
    EXPECT_EQ(lista->DetalheValidacao, nullptr);
    EXPECT_TRUE(NadaGravado());
}

INSTANTIATE_TEST_SUITE_P(Passos, RecusaNaJanela, ::testing::ValuesIn(RecusasNaJanela()), casetable::CaseName);

} // namespace
