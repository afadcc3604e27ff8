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
        {"EspecieQueNaoEDoCliente", [](auto &j) { j.especie_pagamento_cliente = 1; }},
        {"DescontoPromocionalAcimaDoMaximo", [](auto &j) { j.promocional_ate = 5; }},
        {"DescontoEspecialAcimaDoMaximo", [](auto &j) { j.especial_ate = 2; }},
        {"DescontoFinanceiroAcimaDoMaximo", [](auto &j) { j.financeiro_ate = 1; }},
        {"PortoDeExportacaoInvalido", [](auto &j) { j.Tab_Exp->SetTabVisible(true); }},
        {"NotaDeDevolucaoExigida", [](auto &j) { j.pnlNotaDevolucao->SetVisible(true); }},
    };
    return ajustes;
}

// Rows the real window does not bring to the save checks: the credit tests
// read the window's credit query, which other tests drive; the category
// field's exit, run by "Gravar", refuses the four category rows first
// ("Categoria não localizada! ..."); the last four rows' forced panel, tab
// or species count does not survive the window's own handlers, which save
// the order instead (still to be given rows the window reaches itself).
const std::set<QString> kSoNoDuplo = {"LimiteDeCredito",
                                      "LimitePorPedido",
                                      "CategoriaInativa",
                                      "CategoriaQueNaoEDoAgente",
                                      "CategoriaQueNaoEDoCliente",
                                      "CategoriaDeNenhumDosDois",
                                      "ClienteDaRemessaNegativadoNaSefaz",
                                      "EspecieQueNaoEDoCliente",
                                      "PortoDeExportacaoInvalido",
                                      "NotaDeDevolucaoExigida"};

// Rows that leave the customer no payment species of its own for the order's
// terms: the minimum-value check "Gravar" runs first then applies and, the
// order being above its minimum, saves the header, so the save checks refuse
// before the window asks to close the order (and, that check having run,
// the window is left without the question on unsaved changes).
const std::set<QString> kRecusaAntesDeFechar = {"EspecieNaoPermitidaNaCondicao"};

std::vector<RecusaValidacaoCase> RecusasNaJanela()
{
    std::vector<RecusaValidacaoCase> casos;
    for (const RecusaValidacaoCase &c : RecusasDeValidacao())
        if (!kSoNoDuplo.count(QString::fromStdString(c.name)))
            casos.push_back(c);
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
        if (pergunta)
            EXPECT_EQ(dialogs.Messages()[antes].text, QStringLiteral("Fechar o pedido?"));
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
            if (TTabSheet *pagina = PaginaDe(alvo))
                EXPECT_EQ(j.PageControl1->ActivePage(), pagina);
        }
        // Leave without saving; past the minimum check the window leaves without asking.
        if (pergunta)
            dialogs.Answer(mrNo);
        j.B_Sair->Click();
    });
    EXPECT_EQ(lista->DetalheValidacao, nullptr);
    EXPECT_TRUE(NadaGravado());
}

INSTANTIATE_TEST_SUITE_P(Passos, RecusaNaJanela, ::testing::ValuesIn(RecusasNaJanela()), casetable::CaseName);

} // namespace
