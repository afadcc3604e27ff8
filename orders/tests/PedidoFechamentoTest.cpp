// Closing and reopening an order through its record window: the close and
// its refusals, the package's verdict, the network distribution, the
// reopen's refusals and blocks, the save and leave questions, the species
// check on activation, the enabling of a registry-failed order, the card
// payment link, and the controls each state leaves usable.

#include "CheckoutCartao.h"
#include "PedidoDetalheFixture.h"
#include "PedidoFechamentoRegras.h"
#include "U_Login_Confirmacao.h"
#include "U_MotivoSintegra.h"

#include "CaseTable.h"

#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TQuery.h"
#include "cxGrid.h"

#include <QTest>

namespace {

using testdb::num;
using testdb::text;

// Open order 10 with one item of 100.00 not shipped; the user may reopen.
class FechamentoPedido : public PedidoDetalheFixture
{
protected:
    // The reopen permission goes to every FUNCIONARIO row, because the update has no WHERE. This
    // runs before the test body, so a case that needs the refusal sets the column back to 0 before
    // it opens the window.
    FechamentoPedido()
    {
        Pedido(10, {.situacao = "A", .fechado = 0});
        Item(100, 10);
        db.exec("UPDATE TELVO_RH.FUNCIONARIO SET PERMITE_REABRIR_PEDIDO = 1");
        // The user sees the order's region, which agent 20 works: leaving the
        // agent's field after the close has edited the header checks that.
        db.insert("TELVO_FIN.REGIAO_USUARIO",
                  {{"USUARIO", text("TESTE")}, {"SEQUENCIAL_REGIAO_VENDA", num(1)}});
    }
    // Clears the process-wide checkout factory. CartaoTest registers a lambda that captures locals
    // of its test body by reference; left in place, it would outlive them and reach the next test.
    ~FechamentoPedido() override { pedido::RegistraFabricaCheckoutCartao({}); }

    // Sends a real mouse click through Qt's event delivery instead of calling the button's
    // handler, so a disabled button does not react and focus can move as it would for a user.
    // Pending events are processed before the test goes on to read the window.
    static void Clica(QWidget *botao)
    {
        QTest::mouseClick(botao, Qt::LeftButton);
        ProcessPending();
    }
    // Reads the stored row with its own SELECT, not through the window's dataset, so an unsaved
    // edit does not show up here. The column name is pasted into the SQL text; callers pass
    // literals and pick .number, .bytes or isNull() to suit the column.
    dbserver::Value Gravado(const char *coluna, double pedido = 10)
    {
        return db.value(QStringLiteral("SELECT %1 FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = %2")
                            .arg(QString::fromLatin1(coluna))
                            .arg(pedido)
                            .toStdString());
    }
    // Joins the texts of the boxes shown so far, one per line. Comparing the whole result with one
    // message therefore also proves that no second box appeared.
    std::string Mostrados() const { return dialogs.Texts().join(QLatin1Char('\n')).toStdString(); }
    // Leaves the window; nothing is left to save.
    static void Sai(TF_DigitacaoPedidoDetalhe &j) { Clica(j.B_Sair); }
    // Leaves the window, answering No to saving the changes.
    void SaiSemGravar(TF_DigitacaoPedidoDetalhe &j)
    {
        // The reply is queued before the click because the box opens while the click is still
        // being handled. It is needed after a reopen, which leaves the header in edit state, so
        // leaving asks about saving.
        dialogs.Answer(mrNo);
        Clica(j.B_Sair);
    }
};

// One way of closing order 10 and the production state the close must store for it.
struct FechaCase : casetable::NamedCase
{
    // When true, the test sets both the company parameter UTILIZA_PRODUCAO_ENCOMENDA and the
    // item's PRODUTO_ENCOMENDA.
    bool sobEncomenda;
    // Expected SITUACAO_PRODUCAO after the close: "ES" for the plain item, "PL" for the
    // made-to-order one.
    const char *situacaoProducao;
};

class FechaTest : public FechamentoPedido, public ::testing::WithParamInterface<FechaCase>
{
};

// A successful close saves the pending header edit, stores the closed and production states,
// switches the button to reopening and then leaves the window.
TEST_P(FechaTest, FechaGravaEstadoDeProducaoETrocaOBotao)
{
    const FechaCase &c = GetParam();
    if (c.sobEncomenda) {
        db.insert("TELVO_PCP.PARAMETROS",
                  {{"CODIGO_EMPRESA", num(1)}, {"UTILIZA_PRODUCAO_ENCOMENDA", num(1)}});
        db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET PRODUTO_ENCOMENDA = 1");
    }
    QString legenda;
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        EXPECT_EQ(j.B_FecharPedido->Caption(), QStringLiteral("&Fechar"));
        // An edit left unsaved on purpose: finding it in the database at the end proves that the
        // close saves the header first.
        Campo("OBS_CONT")->SetAsString(QStringLiteral("antes de fechar"));
        Clica(j.B_FecharPedido);
        // Copied while the window still exists; after Altera returns, the global window pointer is
        // expected to be null.
        legenda = j.B_FecharPedido->Caption();
    });
    EXPECT_EQ(legenda, QStringLiteral("&Reabrir"));
    EXPECT_EQ(Gravado("FECHADO").number, 1);
    // A close leaves the revalidation mark at 0; the simple reopen further down sets it to 1.
    EXPECT_EQ(Gravado("REVALIDAR_PEDIDO").number, 0);
    EXPECT_EQ(Gravado("SITUACAO_PRODUCAO").bytes, c.situacaoProducao);
    EXPECT_EQ(Gravado("OBS_CONT").bytes, "antes de fechar");
    // The callback did not press B_Sair, so the window has left by itself. The refused closes
    // below stay open and have to be left with Sai.
    EXPECT_EQ(F_DigitacaoPedidoDetalhe, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Fechamentos, FechaTest,
                         ::testing::Values(FechaCase{{"DoEstoque"}, false, "ES"},
                                           FechaCase{{"ProducaoPlanejada"}, true, "PL"}),
                         casetable::CaseName);

// When the package refuses the close, its text is shown, the window stays open with the button
// still offering to close, and neither closing column is written.
TEST_F(FechamentoPedido, TextoDaValidacaoVaiAJanelaDeErroENadaFecha)
{
    // This row is what makes the close fail: its ERRO text comes back behind "ORA-20001: ". The
    // check below searches for that piece instead of comparing the whole box, so other text around
    // it does not matter.
    db.insert("TELVO_VEN.PEDIDO_ERRO_VALIDACAO",
              {{"SEQUENCIAL_PEDIDO", num(10)}, {"ERRO", text("Pedido sem transportadora")}});
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        dialogs.Answer(mrOk);
        Clica(j.B_FecharPedido);
        EXPECT_NE(Mostrados().find("ORA-20001: Pedido sem transportadora"), std::string::npos) << Mostrados();
        EXPECT_EQ(j.B_FecharPedido->Caption(), QStringLiteral("&Fechar"));
        Sai(j);
    });
    EXPECT_EQ(Gravado("FECHADO").number, 0);
    // Still null, so the refused close did not leave a production state behind on an order that
    // stayed open.
    EXPECT_TRUE(Gravado("SITUACAO_PRODUCAO").isNull());
}

// Refusals that come after the header was saved: its change stays.
struct RecusaFechaCase : casetable::NamedCase
{
    // Each case sets one of the two: the first deletes the items, the second turns on the
    // category's remittance note while no remittance client is filled in.
    bool semItens, remessaSemCliente;
    // The complete text of the box; the comparison is exact, so an additional box would fail the
    // case.
    const char *mensagem;
};

class RecusaFechaTest : public FechamentoPedido, public ::testing::WithParamInterface<RecusaFechaCase>
{
};

// The refusal must leave three things in place: the saved header edit, the button caption and the
// open window, which the user then leaves with nothing more to answer.
TEST_P(RecusaFechaTest, RecusaDepoisDeGravarOCabecalho)
{
    const RecusaFechaCase &c = GetParam();
    if (c.semItens)
        db.exec("DELETE FROM TELVO_VEN.ITEM_PEDIDO");
    // The category's remittance note shows the tab, again on leaving its field.
    if (c.remessaSemCliente)
        db.exec("UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET GERAR_NOTA_REMESSA = 1");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        // The tab follows the category's GERAR_NOTA_REMESSA, so it must be hidden in the case
        // without items and visible in the other.
        EXPECT_EQ(j.tabRemessaContaOrdem->TabVisible(), c.remessaSemCliente);
        Campo("OBS_CONT")->SetAsString(QStringLiteral("gravado"));
        dialogs.Answer(mrOk);
        Clica(j.B_FecharPedido);
        EXPECT_EQ(Mostrados(), c.mensagem);
        EXPECT_EQ(j.B_FecharPedido->Caption(), QStringLiteral("&Fechar"));
        Sai(j);
    });
    EXPECT_EQ(Gravado("OBS_CONT").bytes, "gravado");
    // The header save and the close are separate steps: OBS_CONT reached the database while
    // FECHADO stayed 0.
    EXPECT_EQ(Gravado("FECHADO").number, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Recusas, RecusaFechaTest,
    ::testing::Values(
        RecusaFechaCase{{"SemItens"}, true, false, "Atenção! É Necessário informar os itens do pedido."},
        RecusaFechaCase{{"RemessaSemCliente"},
                        false,
                        true,
                        "Atenção! É necessário informar o Cliente na aba Remessa por Conta e Ordem. "
                        "Por favor verifique."}),
    casetable::CaseName);

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where rounding half up would give 3
// and 4. The 2.6 is no tie and simply goes to the nearest, 3.
TEST(PedidoFechamentoRegras, PrevisaoDoMixArredondadaAoPar)
{
    EXPECT_EQ(pedido::QuantidadePrevistaAoFechar(2.5), 2);
    EXPECT_EQ(pedido::QuantidadePrevistaAoFechar(3.5), 4);
    EXPECT_EQ(pedido::QuantidadePrevistaAoFechar(2.6), 3);
}

// A network order: approved, its distribution cancels it into child
// orders; not yet approved, it waits for the approval.
struct DistribuicaoCase : casetable::NamedCase
{
    // The order's state before the close: "A" generates the distribution at once, "E" leaves it
    // waiting.
    const char *situacao;
    const char *mensagem;
    // Expected number of child orders, and also of child items with quantity 5, since each store
    // with a quantity gets one order holding one item.
    int filhos;
};

class DistribuicaoTest : public FechamentoPedido, public ::testing::WithParamInterface<DistribuicaoCase>
{
};

// Closing a network order shows a box in both states; what differs is the text and whether child
// orders exist afterwards.
TEST_P(DistribuicaoTest, FechamentoDaDistribuicaoAvisaPeloEstado)
{
    const DistribuicaoCase &c = GetParam();
    db.exec(
        ("UPDATE TELVO_VEN.PEDIDO SET DISTRIBUICAO_REDE = 1, SITUACAO = '" + std::string(c.situacao) + "'")
            .c_str());
    // One item split over stores: clients 101 and 102 take 5 each, client 103 has no quantity. The
    // approved case must therefore give 2 children, not 3.
    db.insert("TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE",
              {{"ID_PEDIDO_DISTRIBUICAO_REDE", num(1)},
               {"SEQUENCIAL_ITEM_PEDIDO", num(100)},
               {"CODIGO_CLIENTE_1", num(101)},
               {"QUANTIDADE_1", num(5)},
               {"CODIGO_CLIENTE_2", num(102)},
               {"QUANTIDADE_2", num(5)},
               {"CODIGO_CLIENTE_3", num(103)}}); // a store without quantity gets no order
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        dialogs.Answer(mrOk);
        Clica(j.B_FecharPedido);
    });
    EXPECT_EQ(Mostrados(), c.mensagem);
    // Children are recognised by SEQUENCIAL_PEDIDO_ORIGEM pointing back to order 10.
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO_ORIGEM = 10"), c.filhos);
    // Checks that the quantities were carried over: two items of 5 across the two children when
    // approved, none when pending.
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO",
                       "QUANTIDADE = 5 AND SEQUENCIAL_PEDIDO IN (SELECT SEQUENCIAL_PEDIDO "
                       "FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = 10)"),
              c.filhos);
    // The original order ends closed in both cases, even while its distribution still waits for
    // approval.
    EXPECT_EQ(Gravado("FECHADO").number, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Distribuicoes, DistribuicaoTest,
    ::testing::Values(
        DistribuicaoCase{{"Aprovado"},
                         "A",
                         "Atenção! A Distribuição Rede foi gerada com sucesso! Este pedido será "
                         "cancelado.",
                         2},
        DistribuicaoCase{{"Pendente"},
                         "E",
                         "Atenção! Para gerar a Distribuição o pedido precisa primeiro ser "
                         "Aprovado, sendo que no momento da aprovação a distribuição será gerada "
                         "automativamente!",
                         0}),
    casetable::CaseName);

// A closed order 10 and what keeps it closed.
enum class Impede { FilhoNoRomaneio, FilhoMovido, SemDireito, Cartao, Transferencia, Lacre };

// One obstacle to reopening and the message it must give.
struct ReabreRecusaCase : casetable::NamedCase
{
    // Selects the rows the test prepares before the window opens; all the obstacles start from the
    // same closed order 10.
    Impede impede;
    // Compared with the last box shown, not the first, because the transfer case already shows one
    // while opening.
    const char *mensagem;
};

class ReabreRecusaTest : public FechamentoPedido, public ::testing::WithParamInterface<ReabreRecusaCase>
{
};

// Whatever the obstacle, a refused reopen leaves the caption at "&Reabrir" and FECHADO at 1, and
// the window can be left without a save question.
TEST_P(ReabreRecusaTest, ReabrirRecusadoComAMensagem)
{
    const ReabreRecusaCase &c = GetParam();
    // The closed state is written straight to the table with the values a stock close would store,
    // so the cases do not depend on the close itself working.
    db.exec("UPDATE TELVO_VEN.PEDIDO SET FECHADO = 1, SITUACAO_PRODUCAO = 'ES'");
    // Creates closed order 11 as a child of order 10. Its number 5011 is what the expected
    // messages quote. Extra columns are written through int(valor.number), so this helper takes
    // whole numbers only; a text value would not reach the column.
    auto filho = [&](const std::vector<std::pair<std::string, dbserver::Value>> &extra) {
        Pedido(11, {.situacao = "A", .fechado = 1});
        db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_PEDIDO_ORIGEM = 10, NUMERO_PEDIDO = 5011 "
                "WHERE SEQUENCIAL_PEDIDO = 11");
        for (const auto &[coluna, valor] : extra)
            db.exec(("UPDATE TELVO_VEN.PEDIDO SET " + coluna + " = " + std::to_string(int(valor.number)) +
                     " WHERE SEQUENCIAL_PEDIDO = 11")
                        .c_str());
    };
    switch (c.impede) {
    case Impede::FilhoNoRomaneio:
        // The manifest is inserted before the child that refers to it; its 77 appears in the
        // expected message.
        db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(77)}, {"CODIGO_EMPRESA", num(1)}});
        filho({{"SEQUENCIAL_ROMANEIO", num(77)}});
        break;
    case Impede::FilhoMovido:
        // The 3 is the company the message names as the child's origin, moved from there to
        // company 1.
        filho({{"CODIGO_EMPRESA_MOVIDO", num(3)}});
        break;
    case Impede::SemDireito:
        // Takes back the permission that the fixture's constructor granted.
        db.exec("UPDATE TELVO_RH.FUNCIONARIO SET PERMITE_REABRIR_PEDIDO = 0");
        break;
    case Impede::Cartao:
        // The payment kind becomes "CT" and the order itself carries "P" in CARTAO_SITUACAO,
        // standing for a pre-authorization request already sent, as the message puts it.
        db.exec("UPDATE TELVO_FIN.ESPECIE_COBRANCA SET TIPO = 'CT'");
        db.exec("UPDATE TELVO_VEN.PEDIDO SET CARTAO_SITUACAO = 'P'");
        break;
    case Impede::Transferencia:
        // The order is tied to the transfer through TRANSF_SEQUENCIAL_PEDIDO; no column of the
        // order itself changes.
        db.insert("TELVO_PCP.ORDEM_TRANSFERENCIA",
                  {{"ID_ORDEM_TRANSFERENCIA", num(1)}, {"TRANSF_SEQUENCIAL_PEDIDO", num(10)}});
        break;
    case Impede::Lacre:
        // Unlike manifest 77 above, this one has a vehicle plate and a seal number, and it is
        // order 10 itself, not a child, that sits on it.
        db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(78)},
                                         {"CODIGO_EMPRESA", num(1)},
                                         {"PLACA_VEICULO", text("ABC 1234")},
                                         {"NUMERO_LACRE", text("L-9")}});
        db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 78 WHERE SEQUENCIAL_PEDIDO = 10");
        // ALTERAR_PEDIDOS is also granted in PedidoNoRomaneioFechaAoSair, the other test that
        // opens an order on a manifest from the default origin.
        db.exec("UPDATE TELVO_RH.FUNCIONARIO SET ALTERAR_PEDIDOS = 1");
        break;
    }
    // This reply must be queued before Altera, since the box appears while the window opens. The
    // case thus consumes two replies, this one and the one for the reopen click.
    if (c.impede == Impede::Transferencia)
        dialogs.Answer(mrOk); // the transfer order opens read-only with its message
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        EXPECT_EQ(j.B_FecharPedido->Caption(), QStringLiteral("&Reabrir"));
        dialogs.Answer(mrOk);
        Clica(j.B_FecharPedido);
        EXPECT_EQ(j.B_FecharPedido->Caption(), QStringLiteral("&Reabrir"));
        Sai(j);
    });
    // The messages are UTF-8 literals with accents, hence the explicit conversion before
    // comparing.
    EXPECT_EQ(dialogs.Texts().last(), QString::fromUtf8(c.mensagem));
    EXPECT_EQ(Gravado("FECHADO").number, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Recusas, ReabreRecusaTest,
    ::testing::Values(
        ReabreRecusaCase{
            {"FilhoNoRomaneio"},
            Impede::FilhoNoRomaneio,
            "Atenção! Este pedido possui Distribuição de Rede e o pedido filho \"5011\" está adicionado "
            "ao romaneio 77. Remova o pedido filho da carga para que seja possível reabrir o pedido "
            "principal."},
        ReabreRecusaCase{
            {"FilhoMovido"},
            Impede::FilhoMovido,
            "Atenção! Este pedido possui Distribuição de Rede e o pedido filho \"5011\" foi movido da "
            "Empresa 3 para a empresa 1. Desfaça a movimentação inicial para que seja possível "
            "reabri-lo."},
        ReabreRecusaCase{{"SemDireito"},
                         Impede::SemDireito,
                         "Atenção! Usuário sem permissão para Reabrir pedido. Verifique!"},
        ReabreRecusaCase{
            {"CartaoPreAutorizado"},
            Impede::Cartao,
            "Operação não permitida! Não é permitido Reabrir e/ou Alterar um Pedido que possui Pagamento "
            "por meio de Cartão de Crédito, porque já foi enviado Requisição de Pré-Autorização para a "
            "Operadora do Cartão!"},
        ReabreRecusaCase{
            {"Transferencia"},
            Impede::Transferencia,
            "Operação não permitida! O Pedido 10 é proveniente de uma transferência e não pode ser "
            "alterado nesta tela."},
        ReabreRecusaCase{
            {"RomaneioLacrado"},
            Impede::Lacre,
            "Operação não permitida! O Pedido 10 já teve seu romaneio encerrado ao receber o lacre."}),
    casetable::CaseName);

// The counterpart of the sealed manifest refusal above: with the same seal but the origin "BO",
// the reopen goes through.
TEST_F(FechamentoPedido, RomaneioLacradoNaoImpedeNoBoletim)
{
    db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(78)},
                                     {"CODIGO_EMPRESA", num(1)},
                                     {"PLACA_VEICULO", text("ABC 1234")},
                                     {"NUMERO_LACRE", text("L-9")}});
    db.exec("UPDATE TELVO_VEN.PEDIDO SET FECHADO = 1, SEQUENCIAL_ROMANEIO = 78");
    Altera(
        10,
        [&](TF_DigitacaoPedidoDetalhe &j) {
            Clica(j.B_FecharPedido);
            EXPECT_EQ(j.B_FecharPedido->Caption(), QStringLiteral("&Fechar"));
            // The reopen left the header in edit state, so leaving asks about saving; No is
            // enough, as the reopen is already stored.
            SaiSemGravar(j);
        },
        QStringLiteral("BO"));
    EXPECT_EQ(Gravado("FECHADO").number, 0);
}

// A reopen without children clears the closed and production states, marks the order for
// revalidation and turns the open window from locked to editable without reopening it.
TEST_F(FechamentoPedido, ReabreSimplesRevalidaELiberaAJanela)
{
    db.exec("UPDATE TELVO_VEN.PEDIDO SET FECHADO = 1, SITUACAO_PRODUCAO = 'ES'");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        // Read-only here and writable after the click: the pair shows that the reopen itself
        // releases the field.
        EXPECT_TRUE(j.DBEdit3->isReadOnly());
        Clica(j.B_FecharPedido);
        EXPECT_EQ(j.B_FecharPedido->Caption(), QStringLiteral("&Fechar"));
        EXPECT_FALSE(j.DBEdit3->isReadOnly());
        EXPECT_EQ(Campo("FECHADO")->AsInteger(), 0);
        // The dataset is already editing after the reopen, so the user can type straight away;
        // this is also why leaving needs an answer.
        EXPECT_EQ(lista->MainTable->State(), dsEdit);
        EXPECT_TRUE(j.exibeMensagem);
        SaiSemGravar(j);
    });
    // The window was left answering No, yet the order is open: the reopen is stored on its own and
    // does not depend on the later header save.
    EXPECT_EQ(Gravado("FECHADO").number, 0);
    EXPECT_EQ(Gravado("REVALIDAR_PEDIDO").number, 1);
    EXPECT_TRUE(Gravado("SITUACAO_PRODUCAO").isNull());
}

// Reopening a distributed order removes its children with their items and brings the cancelled
// original back to "A".
TEST_F(FechamentoPedido, ReabreDistribuicaoDesfazOsFilhos)
{
    // The state of an order after its distribution: closed, marked as distributed and cancelled
    // ("C").
    db.exec("UPDATE TELVO_VEN.PEDIDO SET FECHADO = 1, DISTRIBUICAO_REDE = 1, SITUACAO = 'C', "
            "SITUACAO_PRODUCAO = 'ES'");
    Pedido(11, {.situacao = "A", .fechado = 1});
    // The WHERE matters here, because two orders exist; without it order 10 would become its own
    // child.
    db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_PEDIDO_ORIGEM = 10 WHERE SEQUENCIAL_PEDIDO = 11");
    Item(110, 11);
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        Clica(j.B_FecharPedido);
        EXPECT_EQ(j.B_FecharPedido->Caption(), QStringLiteral("&Fechar"));
        SaiSemGravar(j);
    });
    EXPECT_EQ(Gravado("SITUACAO").bytes, "A");
    EXPECT_EQ(Gravado("FECHADO").number, 0);
    // Unlike the simple reopen, which sets this mark to 1, undoing a distribution leaves it at 0.
    EXPECT_EQ(Gravado("REVALIDAR_PEDIDO").number, 0);
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO_ORIGEM = 10"), 0);
    // Looked up by the child's own number, since the child order that would link these items to
    // order 10 is gone by now.
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_PEDIDO = 11"), 0);
}

// "Fechar o pedido?" on a save of an order not on a manifest; No still saves.
class GravaTest : public FechamentoPedido, public ::testing::WithParamInterface<int>
{
};

// Both answers save the header and leave the window; the answer decides nothing but whether the
// order is also closed.
TEST_P(GravaTest, GravarPerguntaSeFecha)
{
    const int resposta = GetParam();
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        Campo("OBS_CONT")->SetAsString(QStringLiteral("gravado"));
        dialogs.Answer(resposta);
        Clica(j.B_Grava);
    });
    // Stops the test here if no box appeared, because first() on an empty list is not allowed.
    ASSERT_FALSE(dialogs.Texts().isEmpty());
    EXPECT_EQ(dialogs.Texts().first(), QStringLiteral("Fechar o pedido?"));
    EXPECT_EQ(Gravado("OBS_CONT").bytes, "gravado");
    EXPECT_EQ(Gravado("FECHADO").number, resposta == mrYes ? 1 : 0);
    EXPECT_EQ(F_DigitacaoPedidoDetalhe, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Respostas, GravaTest, ::testing::Values(int(mrYes), int(mrNo)));

// With the customer's order number required, a save without it is refused and the window stays;
// once the number is typed, the same button saves and leaves.
TEST_F(FechamentoPedido, PedidoDoClienteExigidoAoGravar)
{
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        // The requirement is switched on directly in the open window, so no customer setup is
        // needed.
        j.vExigeInfPedidoCompraXML = 1;
        // "S/N" is text, not an empty field, and still counts as missing.
        Campo("PEDIDO_CLIENTE")->SetAsString(QStringLiteral("S/N"));
        dialogs.Answer(mrOk);
        Clica(j.B_Grava);
        // The exact comparison shows that the check comes before "Fechar o pedido?": the refused
        // save did not get as far as that question.
        EXPECT_EQ(Mostrados(),
                  "Atenção! É obrigatório informar o Pedido Cliente na aba entrega! Por Favor verifique!");
        EXPECT_TRUE(j.isVisible());
        Campo("PEDIDO_CLIENTE")->SetAsString(QStringLiteral("OC-77"));
        // The second save passes the check and reaches the close question, which needs its own
        // reply.
        dialogs.Answer(mrNo);
        Clica(j.B_Grava);
    });
    EXPECT_EQ(Gravado("PEDIDO_CLIENTE").bytes, "OC-77");
    EXPECT_EQ(F_DigitacaoPedidoDetalhe, nullptr);
}

// A new order from the record window: the current one is checked, may be
// closed, and the window goes on with a fresh order.
struct NovoCase : casetable::NamedCase
{
    int resposta;          // to "Fechar o pedido?"; mrNone: not reached
    bool semPedidoCliente; // the customer's order number is required and missing
    // Expected FECHADO of order 10, the one left behind, after the window has moved on.
    int fechado;
};

class NovoTest : public FechamentoPedido, public ::testing::WithParamInterface<NovoCase>
{
};

// Yes and No both go on to a new record and differ in whether order 10 is closed. A missing
// customer number stops the whole step: no new record and no close.
TEST_P(NovoTest, NovoPedidoPelaJanela)
{
    const NovoCase &c = GetParam();
    bool inserindo = false;
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        // One box appears per case, either the refusal or the close question, so one reply is
        // queued.
        if (c.semPedidoCliente) {
            j.vExigeInfPedidoCompraXML = 1;
            dialogs.Answer(mrOk);
        } else {
            dialogs.Answer(c.resposta);
        }
        Clica(j.B_Novo);
        // Noted before the Cancel below, which ends the insert state.
        inserindo = lista->MainTable->State() == dsInsert;
        EXPECT_EQ(lista->novo, !c.semPedidoCliente);
        // The saving flag must be down again on each path, including the refused one.
        EXPECT_FALSE(j.GravandoPedido);
        j.vExigeInfPedidoCompraXML = 0; // leaving would ask for the number again
        // Drops the empty new record, or the pending edit in the refused case, so that leaving has
        // nothing to ask about.
        lista->MainTable->Cancel();
        Sai(j);
    });
    EXPECT_EQ(inserindo, !c.semPedidoCliente);
    // value(0) gives an empty string when no box appeared, so the case then fails on the
    // comparison instead of reading past the end.
    EXPECT_EQ(dialogs.Texts().value(0),
              c.semPedidoCliente ? QStringLiteral("Atenção! É obrigatório informar o Pedido Cliente na "
                                                  "aba entrega! Por Favor verifique!")
                                 : QStringLiteral("Fechar o pedido?"));
    EXPECT_EQ(Gravado("FECHADO").number, c.fechado);
}

INSTANTIATE_TEST_SUITE_P(Novos, NovoTest,
                         ::testing::Values(NovoCase{{"FechaOAnterior"}, int(mrYes), false, 1},
                                           NovoCase{{"DeixaOAnteriorAberto"}, int(mrNo), false, 0},
                                           NovoCase{{"PedidoClienteFaltando"}, int(mrNone), true, 0}),
                         casetable::CaseName);

// An open order that already sits on a load manifest closes by itself when
// the window is left.
TEST_F(FechamentoPedido, PedidoNoRomaneioFechaAoSair)
{
    // A manifest without plate or seal number, unlike the sealed number 78 used above.
    db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(79)}, {"CODIGO_EMPRESA", num(1)}});
    db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 79");
    db.exec("UPDATE TELVO_RH.FUNCIONARIO SET ALTERAR_PEDIDOS = 1");
    // Leaving is the sole action and no reply is queued, so the close that follows comes from
    // B_Sair alone.
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) { Sai(j); });
    EXPECT_EQ(Gravado("FECHADO").number, 1);
    EXPECT_EQ(F_DigitacaoPedidoDetalhe, nullptr);
}

// A re-invoicing order with an item priced 0: leaving asks and deletes on Yes.
class ValorZeradoTest : public FechamentoPedido, public ::testing::WithParamInterface<int>
{
};

// Yes leaves and deletes the order with everything tied to it; No keeps the window open and the
// rows as they were.
TEST_P(ValorZeradoTest, SairComValorZeradoPergunta)
{
    const int resposta = GetParam();
    // A second item, priced 0, beside item 100 of the fixture. One such item is enough for the
    // question, and together they make the 2 items expected after No.
    Item(101, 10, false, 0);
    db.insert("TELVO_VEN.BOLETIM_OCORRENCIA_DEV", {{"ID_BOLETIM_OCORRENCIA_DEV", num(501)}});
    // Ties order 10 to report 501, which is what makes it a re-invoicing order; this link row must
    // go along with the order on Yes.
    db.insert("TELVO_VEN.BOLETIM_PEDIDO_REFATURADO", {{"ID_BOLETIM_PEDIDO_REFATURADO", num(1)},
                                                      {"ID_BOLETIM_OCORRENCIA_DEV", num(501)},
                                                      {"SEQUENCIAL_PEDIDO", num(10)}});
    bool ficou = false;
    Altera(
        10,
        [&](TF_DigitacaoPedidoDetalhe &j) {
            dialogs.Answer(resposta);
            Clica(j.B_Sair);
            // The window object is still read after the click that may have left it, so it has to
            // outlive that click; on Yes it is merely no longer visible.
            ficou = j.isVisible();
            if (ficou) {
                // With the item query open, the second press would find the zero price and ask
                // again, with no reply queued for it.
                j.Q_Item_Pedido->Close(); // nothing left to ask about
                Clica(j.B_Sair);
            }
        },
        QStringLiteral("BO"));
    ASSERT_FALSE(dialogs.Texts().isEmpty());
    EXPECT_EQ(dialogs.Texts().first(),
              QStringLiteral("Há produto(s) com valor unitário zerado! Se abandonar a tela "
                             "seu pedido será excluído. Deseja continuar?"));
    const bool exclui = resposta == mrYes;
    EXPECT_EQ(ficou, !exclui);
    // On Yes the order, both items and the report link are gone (0, 0, 0); on No they remain (1,
    // 2, 1).
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO = 10"), exclui ? 0 : 1);
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_PEDIDO = 10"), exclui ? 0 : 2);
    EXPECT_EQ(db.count("TELVO_VEN.BOLETIM_PEDIDO_REFATURADO"), exclui ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Respostas, ValorZeradoTest, ::testing::Values(int(mrYes), int(mrNo)));

// A payment kind that exists but is not authorised for the client produces a warning when the
// window is activated; it does not block the window.
TEST_F(FechamentoPedido, EspecieNaoAutorizadaAvisadaAoAtivar)
{
    db.insert("TELVO_FIN.ESPECIE_COBRANCA", {{"ID_ESPECIE_COBRANCA", num(2)}, {"DESCRICAO", text("Cheque")}});
    db.exec("UPDATE TELVO_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = 2");
    // Queued before Altera because the warning comes up on activation, before the callback could
    // queue anything.
    dialogs.Answer(mrOk);
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        // The payment kind stays editable after the warning, so the user can pick another one.
        EXPECT_TRUE(j.DBEdit11->isEnabled());
        EXPECT_TRUE(j.B_EspeciePagamento->isEnabled());
        Sai(j);
    });
    ASSERT_FALSE(dialogs.Texts().isEmpty());
    EXPECT_EQ(dialogs.Texts().first(),
              QStringLiteral("Essa Espécie Cobrança não é autorizada para este Cliente!"));
}

// The fixture's own payment kind gives no warning. The check looks for that text alone, so an
// unrelated box would not fail it.
TEST_F(FechamentoPedido, EspecieDoClienteNaoAvisa)
{
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) { Sai(j); });
    EXPECT_EQ(
        dialogs.Texts().indexOf(QStringLiteral("Essa Espécie Cobrança não é autorizada para este Cliente!")),
        -1);
}

// Enabling an order whose registry query failed ("N").
enum class Consentimento { SemDireito, ConfirmanteSemDireito, Confirmado };

// How far the enabling gets and what it leaves in the database.
struct HabilitaCase : casetable::NamedCase
{
    // SemDireito: the user lacks the right and no login is asked. ConfirmanteSemDireito: the login
    // opens, but the person confirming lacks the right. Confirmado: both have it and a reason is
    // typed.
    Consentimento consentimento;
    const char *situacao; // stored afterwards
    // Expected number of client occurrences holding the typed reason.
    int ocorrencias;
};

class HabilitaTest : public FechamentoPedido, public ::testing::WithParamInterface<HabilitaCase>
{
};

// Enabling takes the right of the current user, the login of a second user who also has it, and a
// reason. Stopping at either right gives the same refusal and leaves the order at "N".
TEST_P(HabilitaTest, HabilitarPedidoPeloSupervisor)
{
    const HabilitaCase &c = GetParam();
    db.exec("UPDATE TELVO_VEN.PEDIDO SET SITUACAO_SINTEGRA = 'N'");
    // This update has no WHERE, so it must run before the SUPERVISOR row is inserted. Run
    // afterwards, it would give SUPERVISOR the right too and the ConfirmanteSemDireito case would
    // no longer be refused.
    if (c.consentimento != Consentimento::SemDireito)
        db.exec("UPDATE TELVO_RH.FUNCIONARIO SET LIBERA_PEDIDO_SEM_SINTEGRA = 1");
    // The supervisor needs two things: a database login for the confirmation window and an
    // employee row carrying the right.
    db.addUser("SUPERVISOR", "chefe");
    db.insert("TELVO_RH.FUNCIONARIO",
              {{"USERNAME", text("SUPERVISOR")},
               {"LIBERA_PEDIDO_SEM_SINTEGRA", num(c.consentimento == Consentimento::Confirmado ? 1 : 0)}});
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        ASSERT_TRUE(j.btnHabilitaPedido->isEnabled());
        // Scripts the windows that open during the click, in the order they appear: login first,
        // then the reason. The casts rely on that order, so a step added to the flow must be added
        // here in the same place.
        ModalScript dialogos;
        if (c.consentimento != Consentimento::SemDireito)
            dialogos.Then([](TForm &form) {
                auto &d = static_cast<TF_Login_Confirmacao &>(form);
                d.Usuario->SetText(QStringLiteral("SUPERVISOR"));
                d.Senha->SetText(QStringLiteral("chefe"));
                d.B_OK->Click();
            });
        if (c.consentimento == Consentimento::Confirmado)
            dialogos.Then([](TForm &form) {
                auto &m = static_cast<TF_MotivoSintegra &>(form);
                m.Memo1->SetText(QStringLiteral("Cliente conhecido, Sefaz fora do ar"));
                m.B_Sair->Click();
            });
        else
            dialogs.Answer(mrOk);
        Clica(j.btnHabilitaPedido);
        // Every scripted window must have opened; a leftover step means the flow stopped earlier
        // than the case expects.
        EXPECT_EQ(dialogos.Pending(), 0);
        if (c.consentimento == Consentimento::Confirmado) {
            EXPECT_EQ(j.txtSituacaoConsultaSefaz->Caption(), QStringLiteral("HABILITADO PELO USUÁRIO"));
            EXPECT_FALSE(j.btnHabilitaPedido->isEnabled());
            // A second press on the enabled order only tells its state.
            j.btnHabilitaPedido->SetEnabled(true);
            // The button has just been enabled by force, as the window disables it once the order
            // is enabled. This reaches the handler's own check of the state, which answers with a
            // box and opens no login.
            dialogs.Answer(mrOk);
            Clica(j.btnHabilitaPedido);
            EXPECT_EQ(dialogs.Texts().last(),
                      QStringLiteral("Não é possivel Habilitar o pedido por que o pedido esta "
                                     "com a situação: HABILITADO PELO USUÁRIO"));
        } else {
            EXPECT_EQ(dialogs.Texts().last(),
                      QStringLiteral("Usuário sem permissão para Habilitar o Pedido"));
        }
        Sai(j);
    });
    EXPECT_EQ(F_Login_Confirmacao, nullptr);
    // "F" once enabled; both refusals leave the "N" set at the start.
    EXPECT_EQ(Gravado("SITUACAO_SINTEGRA").bytes, c.situacao);
    // The reason is filed as an occurrence of client 100. The text is part of the filter, so the
    // count also proves that what was typed in Memo1 is what was stored.
    EXPECT_EQ(db.count("TELVO_FIN.OCORRENCIA_CLIENTE", "TIPO_CONSULTA = 'O' AND CODIGO_CLIENTE = 100 AND "
                                                       "HISTORICO = 'Cliente conhecido, Sefaz fora do ar'"),
              c.ocorrencias);
}

INSTANTIATE_TEST_SUITE_P(
    Consentimentos, HabilitaTest,
    ::testing::Values(HabilitaCase{{"UsuarioSemDireito"}, Consentimento::SemDireito, "N", 0},
                      HabilitaCase{{"ConfirmanteSemDireito"}, Consentimento::ConfirmanteSemDireito, "N", 0},
                      HabilitaCase{{"Confirmado"}, Consentimento::Confirmado, "F", 1}),
    casetable::CaseName);

// The window's own state rule beside the list's, on the same orders.
struct RegraSituacaoCase : casetable::NamedCase
{
    const char *situacao;
    int fechado;
    bool expedido;
    // Stored as PEDIDO_MINIMO of the representative's payment kinds. The order is worth 100.00, so
    // 500 puts it below the minimum and 0 does not.
    double minimo;
    // The labels expected for the same order from the list's query and from the window's.
    const char *daLista, *daJanela;
};

class RegraSituacaoTest : public FechamentoPedido, public ::testing::WithParamInterface<RegraSituacaoCase>
{
};

// The two rules disagree on purpose and the cases record it. An order with "F" but FECHADO 0 is
// "Faturado" in the list and "Incompleto" in the window; a shipped one is "Expedido" in the list,
// and "Em Expedição" or "Incompleto" in the window depending on the minimum.
TEST_P(RegraSituacaoTest, RegraDaJanelaAoLadoDaLista)
{
    const RegraSituacaoCase &c = GetParam();
    db.exec(("UPDATE TELVO_VEN.PEDIDO SET SITUACAO = '" + std::string(c.situacao) +
             "', FECHADO = " + std::to_string(c.fechado))
                .c_str());
    if (c.expedido)
        db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1, QUANTIDADE_EXPEDIDO = 10");
    db.exec("UPDATE TELVO_FIN.ESPECIE_COBRANCA_REPRES SET PEDIDO_MINIMO = :M", {{"M", num(c.minimo)}});
    // The list is created after the updates, so that its query already reads the prepared state.
    Cria();
    ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(10)));
    EXPECT_EQ(Campo("SITUACAO_PED")->AsString(), QString::fromUtf8(c.daLista));
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        // Runs the window's rule and puts its label into the list's current record: the field that
        // read daLista above must read daJanela below.
        j.atualizaSituacao();
        EXPECT_EQ(j.Q_BuscaSituacao->FieldByName(QStringLiteral("SITUACAO_PED"))->AsString(),
                  QString::fromUtf8(c.daJanela));
        EXPECT_EQ(Campo("SITUACAO_PED")->AsString(), QString::fromUtf8(c.daJanela));
        lista->MainTable->Cancel(); // the labels were all this case wanted
        Sai(j);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Regras, RegraSituacaoTest,
    ::testing::Values(RegraSituacaoCase{{"FaturadoAberto"}, "F", 0, false, 0, "Faturado", "Incompleto"},
                      RegraSituacaoCase{
                          {"ExpedidoAbaixoDoMinimo"}, "A", 1, true, 500, "Expedido", "Incompleto"},
                      RegraSituacaoCase{{"ExpedidoSemMinimo"}, "A", 1, true, 0, "Expedido", "Em Expedição"},
                      RegraSituacaoCase{{"Aprovado"}, "A", 1, false, 0, "Aprovado", "Aprovado"}),
    casetable::CaseName);

// The first argument is the number of decimals. Rounding sends ties to the even digit: 0.125 is
// 12.5 hundredths and gives 0.12, 0.375 is 37.5 and gives 0.38; both are exact in binary, so they
// are real ties. Truncation goes toward zero: -1.23456 gives -1.2345, where rounding down would
// give -1.2346.
TEST(PedidoFechamentoRegras, CasasDecimaisArredondadasAoParETruncadas)
{
    EXPECT_EQ(TF_DigitacaoPedidoDetalhe::ArredondaCasasDecimais(2, 0.125), 0.12);
    EXPECT_EQ(TF_DigitacaoPedidoDetalhe::ArredondaCasasDecimais(2, 0.375), 0.38);
    EXPECT_NEAR(TF_DigitacaoPedidoDetalhe::TruncaCasasDecimais(4, 1.23456), 1.2345, 1e-12);
    EXPECT_NEAR(TF_DigitacaoPedidoDetalhe::TruncaCasasDecimais(4, -1.23456), -1.2345, 1e-12);
    EXPECT_NEAR(TF_DigitacaoPedidoDetalhe::TruncaCasasDecimais(0, 2.9), 2, 1e-12);
}

// The colours are built with red in the low byte, then green, then blue, so the first is red 30,
// green 144, blue 255. A label without a colour of its own gives an empty optional, and the caller
// has to handle that.
TEST(PedidoFechamentoRegras, CorDaSituacao)
{
    EXPECT_EQ(pedido::CorSituacaoPedido(QStringLiteral("Pendente")), TColor(30 | (144 << 8) | (255 << 16)));
    EXPECT_EQ(pedido::CorSituacaoPedido(QStringLiteral("Incompleto")), clRed);
    EXPECT_EQ(pedido::CorSituacaoPedido(QStringLiteral("Reprovado")), TColor(255 | (111 << 8) | (40 << 16)));
    EXPECT_FALSE(pedido::CorSituacaoPedido(QStringLiteral("Outro")).has_value());
}

// The controls each origin and state leaves usable.
enum class Estado { Aberto, Fechado, Faturado, Cancelado, Denegado, Filho };

struct ControlesCase : casetable::NamedCase
{
    // The origin code given to both the list and the window; "CO" locks the order that "CA" leaves
    // editable.
    const char *origem;
    Estado estado;
    // Follows FECHADO, not SITUACAO: the cancelled case has FECHADO 0 and so still reads
    // "&Fechar", though the button is disabled.
    const char *legenda;
    // Whether these are usable, in order: B_FecharPedido, B_Grava, the header field DBEdit3, the
    // item grid and the note DBMemo5.
    bool fechar, grava, cabecalho, grade, observacao;
};

class ControlesTest : public FechamentoPedido, public ::testing::WithParamInterface<ControlesCase>
{
};

// Prepares order 10 in one state, opens it from one origin and checks one representative control
// of each group.
TEST_P(ControlesTest, EstadoDecideOsControles)
{
    const ControlesCase &c = GetParam();
    switch (c.estado) {
    case Estado::Aberto:
        break;
    case Estado::Fechado:
        db.exec("UPDATE TELVO_VEN.PEDIDO SET FECHADO = 1");
        break;
    // Invoiced means closed, state "F" and an invoice row for the order.
    case Estado::Faturado:
        db.exec("UPDATE TELVO_VEN.PEDIDO SET FECHADO = 1, SITUACAO = 'F'");
        Nota(1, 10, 900);
        break;
    case Estado::Cancelado:
        db.exec("UPDATE TELVO_VEN.PEDIDO SET SITUACAO = 'C'");
        break;
    // The invoiced state plus an electronic invoice with "D" for the same invoice 1. That extra
    // row is what gives the save button and the note back, compared with the invoiced case.
    case Estado::Denegado:
        db.exec("UPDATE TELVO_VEN.PEDIDO SET FECHADO = 1, SITUACAO = 'F'");
        Nota(1, 10, 900);
        db.insert("TELVO_NFE.NOTA_FISCAL",
                  {{"ID_NOTA_FISCAL", num(1)}, {"SITUACAO", text("D")}, {"SEQUENCIAL_NOTA", num(1)}});
        break;
    // Order 9 is the cancelled, distributed original, and order 10 becomes its child. Both updates
    // need their WHERE now that two orders exist.
    case Estado::Filho:
        Pedido(9, {.situacao = "C", .fechado = 1});
        db.exec("UPDATE TELVO_VEN.PEDIDO SET DISTRIBUICAO_REDE = 1 WHERE SEQUENCIAL_PEDIDO = 9");
        db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_PEDIDO_ORIGEM = 9 WHERE SEQUENCIAL_PEDIDO = 10");
        break;
    }
    Cria(QString::fromLatin1(c.origem));
    Altera(
        10,
        [&](TF_DigitacaoPedidoDetalhe &j) {
            EXPECT_EQ(j.B_FecharPedido->Caption(), QString::fromLatin1(c.legenda));
            EXPECT_EQ(j.B_FecharPedido->isEnabled(), c.fechar);
            EXPECT_EQ(j.B_Grava->isEnabled(), c.grava);
            // A field counts as usable when it is enabled and not read-only, since the window may
            // lock it in either way.
            EXPECT_EQ(j.DBEdit3->isEnabled() && !j.DBEdit3->isReadOnly(), c.cabecalho);
            EXPECT_EQ(j.cxGridItens->isEnabled(), c.grade);
            EXPECT_EQ(j.DBMemo5->isEnabled() && !j.DBMemo5->TDBLinked::ReadOnly(), c.observacao);
            // Leaving and the payment status stay available in every state, so they are not part
            // of the case table.
            EXPECT_TRUE(j.B_Sair->isEnabled());
            EXPECT_TRUE(j.btnSituacaoPagamento->isEnabled());
            Sai(j);
        },
        QString::fromLatin1(c.origem));
}

INSTANTIATE_TEST_SUITE_P(
    Estados, ControlesTest,
    ::testing::Values(
        ControlesCase{{"Consulta"}, "CO", Estado::Aberto, "&Fechar", false, false, false, false, false},
        ControlesCase{{"Aberto"}, "CA", Estado::Aberto, "&Fechar", true, true, true, true, true},
        ControlesCase{{"Fechado"}, "CA", Estado::Fechado, "&Reabrir", true, false, false, true, false},
        ControlesCase{{"Faturado"}, "CA", Estado::Faturado, "&Reabrir", false, false, false, true, false},
        ControlesCase{{"Cancelado"}, "CA", Estado::Cancelado, "&Fechar", false, true, true, true, true},
        ControlesCase{{"NotaDenegada"}, "CA", Estado::Denegado, "&Reabrir", false, true, false, true, true},
        ControlesCase{{"PedidoFilho"}, "CA", Estado::Filho, "&Fechar", false, true, false, true, true}),
    casetable::CaseName);

// The card payment link before a close.
class CheckoutDuplo : public pedido::CheckoutCartao
{
public:
    // Stands in for the card client. The given function produces the answer to a link request; the
    // other operations return empty strings, as the close under test does not depend on them.
    explicit CheckoutDuplo(std::function<QString(const QString &)> resposta) : Resposta_(std::move(resposta))
    {}
    QString CriarLinkPagamento(const QString &id, QString &) override { return Resposta_(id); }
    QString ConsultarPagamentoIDLink(const QString &, QString &) override { return {}; }
    QString CancelarTransacao(const QString &, QString &) override { return {}; }
    QString ExcluirLinkPagamento(const QString &, QString &) override { return {}; }
    QString getCamposJsonString(const QString &, const QString &) override { return {}; }

private:
    // Receives the order id and returns the client's answer; it may throw, which is how a failed
    // connection is played.
    std::function<QString(const QString &)> Resposta_;
};

struct CartaoCase : casetable::NamedCase
{
    const char *tipo;
    // For kind "CT", 1 asks for a payment link and 2 does not; for "BO" no link is asked even with
    // 1.
    int integracao;
    // "OK" lets the close go on; other text counts as a refusal and is shown to the user.
    const char *resposta; // nullptr: the client raises
    int chamadas;
    bool fecha;
    const char *mensagem; // nullptr: none
};

class CartaoTest : public FechamentoPedido, public ::testing::WithParamInterface<CartaoCase>
{
};

// For a card order with checkout, the link is requested between the header save and the close. A
// refusal or an exception therefore stops the close but keeps the header edit.
TEST_P(CartaoTest, LinkDoCartaoAntesDeFechar)
{
    const CartaoCase &c = GetParam();
    db.exec(("UPDATE TELVO_FIN.ESPECIE_COBRANCA SET TIPO = '" + std::string(c.tipo) +
             "', TIPO_INTEGRACAO_API = " + std::to_string(c.integracao))
                .c_str());
    // Collects the ids requested. The factory below holds a reference to this local, so it must
    // not be called after the test body ends; the fixture's destructor clears it.
    std::vector<QString> pedidos;
    pedido::RegistraFabricaCheckoutCartao([&] {
        return std::make_unique<CheckoutDuplo>([&](const QString &id) -> QString {
            pedidos.push_back(id);
            if (!c.resposta)
                throw std::runtime_error("conexão recusada");
            return QString::fromUtf8(c.resposta);
        });
    });
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        Campo("OBS_CONT")->SetAsString(QStringLiteral("gravado"));
        if (c.mensagem)
            dialogs.Answer(mrOk);
        Clica(j.B_FecharPedido);
        // A successful close leaves the window by itself, so Sai is for the refused cases.
        if (!c.fecha)
            Sai(j);
    });
    EXPECT_EQ(int(pedidos.size()), c.chamadas);
    if (c.chamadas) {
        // The client receives the order's key as plain text, "10".
        EXPECT_EQ(pedidos.front(), QStringLiteral("10"));
    }
    EXPECT_EQ(Gravado("FECHADO").number, c.fecha ? 1 : 0);
    // Expected in every case, including those where the link was refused or the client threw.
    EXPECT_EQ(Gravado("OBS_CONT").bytes, "gravado");
    if (c.mensagem) {
        EXPECT_EQ(dialogs.Texts().value(0), QString::fromUtf8(c.mensagem));
    } else {
        EXPECT_TRUE(dialogs.Texts().isEmpty()) << Mostrados();
    }
}

INSTANTIATE_TEST_SUITE_P(Especies, CartaoTest,
                         ::testing::Values(CartaoCase{{"Boleto"}, "BO", 1, "OK", 0, true, nullptr},
                                           CartaoCase{{"CartaoSemCheckout"}, "CT", 2, "OK", 0, true, nullptr},
                                           CartaoCase{{"CartaoAceito"}, "CT", 1, "OK", 1, true, nullptr},
                                           CartaoCase{
                                               {"CartaoRecusado"},
                                               "CT",
                                               1,
                                               "Espécie não configurada",
                                               1,
                                               false,
                                               "Erro ao comunicar com a Cielo \rEspécie não configurada"},
                                           CartaoCase{{"CheckoutFalhou"},
                                                      "CT",
                                                      1,
                                                      nullptr,
                                                      1,
                                                      false,
                                                      "Erro ao comunicar com a Cielo \rconexão recusada"}),
                         casetable::CaseName);

// With no factory registered, a card order that needs a link is not closed: the missing client is
// reported like a failed request instead of being skipped.
TEST_F(FechamentoPedido, CheckoutNaoRegistradoNaoFechaPedidoDeCartao)
{
    db.exec("UPDATE TELVO_FIN.ESPECIE_COBRANCA SET TIPO = 'CT', TIPO_INTEGRACAO_API = 1");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        dialogs.Answer(mrOk);
        Clica(j.B_FecharPedido);
        Sai(j);
    });
    EXPECT_EQ(dialogs.Texts().value(0),
              QStringLiteral("Erro ao comunicar com a Cielo \r") + pedido::CheckoutCartaoIndisponivel());
    EXPECT_EQ(Gravado("FECHADO").number, 0);
}

// A re-invoicing order flags its newest report released only once it is
// closed: not when the package refuses it, nor when the close does nothing
// because the header is not being edited.
enum class Fechamento { Fecha, Recusado, CabecalhoSemEdicao };

struct BoletimLiberadoCase : casetable::NamedCase
{
    Fechamento fechamento;
    // Expected number of reports with PENDENTE_REFATURAMENTO = 1. The order has two, so 1 also
    // means that the older one stays untouched.
    int liberados;
};

class BoletimLiberadoTest : public FechamentoPedido, public ::testing::WithParamInterface<BoletimLiberadoCase>
{
};

// The flag must come after the close has succeeded. Each of the two failing paths leaves the order
// open and both reports at 0.
TEST_P(BoletimLiberadoTest, BoletimLiberadoSoDepoisDeFechar)
{
    const BoletimLiberadoCase &c = GetParam();
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET MODO_EMBARQUE = 'B'");
    if (c.fechamento == Fechamento::Recusado)
        db.insert("TELVO_VEN.PEDIDO_ERRO_VALIDACAO",
                  {{"SEQUENCIAL_PEDIDO", num(10)}, {"ERRO", text("Pedido inválido")}});
    // Two reports for the same order, both starting at 0; 501 is the newest.
    for (double boletim : {500, 501})
        db.insert("TELVO_VEN.BOLETIM_OCORRENCIA_DEV",
                  {{"ID_BOLETIM_OCORRENCIA_DEV", num(boletim)}, {"PENDENTE_REFATURAMENTO", num(0)}});
    for (double boletim : {500, 501})
        db.insert("TELVO_VEN.BOLETIM_PEDIDO_REFATURADO", {{"ID_BOLETIM_PEDIDO_REFATURADO", num(boletim)},
                                                          {"ID_BOLETIM_OCORRENCIA_DEV", num(boletim)},
                                                          {"SEQUENCIAL_PEDIDO", num(10)}});
    Altera(
        10,
        [&](TF_DigitacaoPedidoDetalhe &j) {
            if (c.fechamento == Fechamento::Recusado)
                dialogs.Answer(mrOk);
            // The window opens with the header in edit state. Cancelling that first makes the
            // close click do nothing, without a box, so no reply is queued for this case.
            if (c.fechamento == Fechamento::CabecalhoSemEdicao)
                lista->MainTable->Cancel();
            Clica(j.B_FecharPedido);
            if (c.fechamento != Fechamento::Fecha)
                Sai(j);
        },
        QStringLiteral("BO"));
    EXPECT_EQ(Gravado("FECHADO").number, c.fechamento == Fechamento::Fecha ? 1 : 0);
    // The two counts work together: the first gives how many reports were flagged, the second how
    // many of those are 501. With 1 and 1, report 500 cannot have been flagged.
    EXPECT_EQ(db.count("TELVO_VEN.BOLETIM_OCORRENCIA_DEV", "PENDENTE_REFATURAMENTO = 1"), c.liberados);
    EXPECT_EQ(db.count("TELVO_VEN.BOLETIM_OCORRENCIA_DEV",
                       "PENDENTE_REFATURAMENTO = 1 AND ID_BOLETIM_OCORRENCIA_DEV = 501"),
              c.liberados);
}

INSTANTIATE_TEST_SUITE_P(Fechamentos, BoletimLiberadoTest,
                         ::testing::Values(BoletimLiberadoCase{{"Fechado"}, Fechamento::Fecha, 1},
                                           BoletimLiberadoCase{{"Recusado"}, Fechamento::Recusado, 0},
                                           BoletimLiberadoCase{
                                               {"CabecalhoSemEdicao"}, Fechamento::CabecalhoSemEdicao, 0}),
                         casetable::CaseName);

} // namespace
