// The warehouse storage shipment of a warehouse report: the warehouse field
// and its search, the generation and its undo with their refusals,
// compensations and captions, and what the shipment leaves editable.

#include "RefaturamentoFixture.h"

#include "CaseTable.h"
#include "FalhaNaEscrita.h"
#include "ComandoBoletim.h"
#include "ModuleQuery.h"

#include "DBCtrls.h"
#include "Exceptions.h"
#include "cxGrid.h"

namespace {

using testdb::num;
using testdb::text;

// What the release of the re-invoicing orders was asked to do, in order.
struct LiberacoesPedidas
{
    // One text per call, "libera" with report, customer and order, or "desfaz" with the report, so
    // a single list comparison checks the calls, their arguments and their order together.
    QStringList chamadas;
};

} // namespace

// Report 1 is an integral warehouse report of order 10 with warehouse 2,
// whose entity is customer 400's. Order 10 shipped three tagged boxes of the
// fixture's product (10 and 11 kg on item 1 at 10.00, 12 kg on item 2 at
// 12.00); company 1 returns to warehouse 10, whose default destination is 1.
class RemessaArmazemDoBoletim : public RefaturamentoFixture
{
public:
    RemessaArmazemDoBoletim()
    {
        // There is no WHERE, so whatever reports the base fixture created are changed, and this
        // constructor runs after the base one has inserted them. Report 2 of the "NoItemsLeft"
        // case is inserted later and keeps its own values.
        db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET OPERACAO = 'I', TIPO_REFATURAMENTO = 'A', "
                "OPERACAO_FINANCEIRA = 'F', GERA_RECEPCAO_FISICA = 0, ID_ARMAZEM_EXPORTACAO = 2");
        // The entity is the link from the warehouse to the customer the shipment's order is made
        // for. The "WarehouseWithoutCustomer" case breaks just this link by pointing it at 99.
        db.insert("TELVO_VEN.ARMAZEM_EXPORTACAO", {{"ID_ARMAZEM_EXPORTACAO", num(2)},
                                                   {"NOME", text("Armazém Frio Norte")},
                                                   {"ID_ENTIDADE", num(2)}});
        db.exec("UPDATE TELVO_VEN.PARAMETROS SET ALMOXARIFADO_DEVOLUCAO = 10");
        // The default destination is found through a chain: the parameter names warehouse 10,
        // address 1 belongs to warehouse 10, and the default destination uses address 1. With a
        // link missing, the generation has no destination for the boxes and stops.
        db.insert("TELVO_MAT.ENDERECO_ALMOXARIFADO",
                  {{"ID_ENDERECO_ALMOXARIFADO", num(1)}, {"CODIGO_ALMOXARIFADO", num(10)}});
        db.exec("UPDATE TELVO_VEN.DESTINO_RECEPCAO_PRODUTO SET PADRAO = 1, ID_ENDERECO_ALMOXARIFADO = 1");
        // The weight of 21 is the sum of the two boxes shipped on this item below, 10 + 11.
        db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET UNIDADE_MEDIDA_FATURAMENTO = 'KG', VALOR_UNITARIO = 10, "
                "QUANTIDADE_PESO = 21 WHERE SEQUENCIAL_ITEM_PEDIDO = 1");
        // Item 2 has the same product as item 1 but another price. That is what lets the tests see
        // the shipment merge both into one line of 21 + 12 = 33 at price 12, while the report
        // still gets two items.
        db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(2)},
                                            {"SEQUENCIAL_PEDIDO", num(10)},
                                            {"SEQUENCIAL_PRODUTO", num(Produto)},
                                            {"UNIDADE_MEDIDA_FATURAMENTO", text("KG")},
                                            {"QUANTIDADE_PESO", num(12)},
                                            {"VALOR_UNITARIO", num(12)}});
        // The keys the release takes start past the fixture's own.
        for (const char *sequencia :
             {"TELVO_VEN.SQ_PEDIDO", "TELVO_VEN.SQ_ITEM_PEDIDO", "TELVO_VEN.SQ_ITEM_PEDIDO_LOTE"}) {
            // The sequence must be dropped first because a CREATE on an existing name is refused.
            // Starting at 100 stays clear of order 10, items 1 and 2 and tags 1 to 4 used in these
            // tests.
            db.exec(std::string("DROP SEQUENCE ") + sequencia);
            db.exec(std::string("CREATE SEQUENCE ") + sequencia + " START WITH 100 INCREMENT BY 1");
        }
        Caixa(1, 1, 4100001, 10);
        Caixa(2, 1, 4100002, 11);
        Caixa(3, 2, 4100003, 12);
    }

    // A tag shipped on `item` with its production box.
    void Caixa(double id, double item, double caixa, double peso, bool comCaixa = true)
    {
        // The same id serves as key of the tag and of its production box, and the box points back
        // to the tag with it, so each call needs an id not yet used in either table.
        db.insert("TELVO_VEN.ITEM_PEDIDO_LOTE", {{"ID_ITEM_PEDIDO_LOTE", num(id)},
                                                 {"SEQUENCIAL_ITEM_PEDIDO", num(item)},
                                                 {"SEQUENCIAL_PRODUTO", num(Produto)},
                                                 {"NUMERO_CAIXA", num(caixa)},
                                                 {"PESO", num(peso)},
                                                 {"QUANTIDADE", num(1)}});
        // Without the production box the tag cannot be picked for the report. An integral return
        // then still has a tag left to select, which is the refusal the "UnpickedTag" case
        // provokes.
        if (comCaixa)
            db.insert("TELVO_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", num(id)},
                                                 {"NUMERO_CAIXA", num(caixa)},
                                                 {"DATA_PRODUCAO", testdb::date(2024, 5, 2)},
                                                 {"PESO", num(peso)},
                                                 {"QUANTIDADE", num(1)},
                                                 {"SEQUENCIAL_PRODUTO", num(Produto)},
                                                 {"ID_ITEM_PEDIDO_LOTE", num(id)}});
    }

    // Report 1 in its record window, with the release of the orders recorded
    // in place of the release button's units of work.
    void NaJanela(const Acao &acao)
    {
        // The recorders are set before the action runs, since the action is what presses the
        // button. A test may still replace one inside its action, as the failing release test
        // does.
        Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
            // The recorder writes nothing to the database, so under it the shipment's order
            // receives no boxes. Tests that need the real release call Altera directly instead of
            // this helper.
            j.LiberaPedidoRefaturamento =
                [this](double boletim, double cliente, double pedido, const QString &) {
                    liberacoes.chamadas
                        << QStringLiteral("libera %1 %2 %3").arg(boletim).arg(cliente).arg(pedido);
                };
            j.DesfazLiberacaoRefaturamento = [this](double boletim) {
                liberacoes.chamadas << QStringLiteral("desfaz %1").arg(boletim);
            };
            // An ASSERT that fails inside the action returns only from the action, so the window
            // is still left properly and the test body goes on.
            acao(j);
            Sai(j);
        });
    }

    // Presses the generate/undo button and answers its question Yes (and
    // OK to the error box when `erro`).
    void Pressiona(TF_BoletimOcorrenciaDetalhe &j, bool erro = false)
    {
        // The answers are queued before the click because the dialogs open and close while the
        // click is being handled. Their order matters: the Yes goes to the question, the OK to the
        // error box that follows it.
        dialogs.Answer(mrYes);
        if (erro)
            dialogs.Answer(mrOk);
        Clica(j.btnGerarRemessaArmazenagem);
    }

    std::int64_t Itens()
    {
        // Limited to report 1, because a case may add another report with rows of its own.
        return db.count("TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM", "ID_BOLETIM_OCORRENCIA_DEV = 1");
    }
    // The filter is needed by the "NoItemsLeft" case, whose preparation creates lot 9 for report
    // 2. An unfiltered count would see that lot and take it for a leftover of the refused
    // generation.
    std::int64_t Lotes() { return db.count("TELVO_VEN.LOTE_DEVOLUCAO", "ID_BOLETIM_OCORRENCIA_DEV = 1"); }
    std::int64_t Remessas() { return db.count("TELVO_VEN.REMESSA_ARMAZENAGEM"); }
    // A null pointer reads as 0, so tests can write "no shipment" as 0 and "some shipment" as
    // greater than 0.
    double RemessaGravada() { return Gravado("NVL(ID_REMESSA_ARMAZENAGEM, 0)", 1); }
    // The sales orders there are besides the report's order 10.
    std::int64_t PedidosNovos() { return db.count("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO <> 10"); }

    // The report as it was before any generation.
    void ConfereComoAntes()
    {
        // These are EXPECTs, so one run lists each table that kept something, not just the first.
        // The check fits refusals, failed generations and completed undos alike, since all of them
        // must end in the same state.
        EXPECT_EQ(Itens(), 0);
        EXPECT_EQ(Lotes(), 0);
        EXPECT_EQ(Remessas(), 0);
        EXPECT_EQ(db.count("TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM"), 0);
        EXPECT_EQ(PedidosNovos(), 0);
        EXPECT_EQ(RemessaGravada(), 0);
        // A tag still naming a deleted item would not be offered to the next generation, so an
        // undo that removes the items but forgets the tags must fail here.
        EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO_LOTE", "ID_BOLETIM_OCORRENCIA_DEV_ITEM IS NOT NULL"), 0);
    }

    // Lives in the fixture, so calls from several windows opened in one test add up in the same
    // list, while each test starts with an empty one.
    LiberacoesPedidas liberacoes;
};

// Checks the result twice: first in the open window, which must show the new shipment without
// being reopened, then in the tables after the window is left. The table checks follow the keys
// from report to shipment to order.
TEST_F(RemessaArmazemDoBoletim, GeneratingMakesItemsReceptionAReleasedShipmentAndReleasesItsOrder)
{
    NaJanela([&](TF_BoletimOcorrenciaDetalhe &j) {
        // Visibility is asked relative to the form, so the answer reflects the grid's own state
        // and not whether the form itself is on screen.
        EXPECT_TRUE(j.cxGridRemessa->isVisibleTo(&j));
        EXPECT_FALSE(j.cxGrid2->isVisibleTo(&j));
        EXPECT_EQ(j.btnGerarRemessaArmazenagem->Caption(), QStringLiteral("Gerar Remessa Armazenagem"));
        Pressiona(j);
        EXPECT_EQ(j.btnGerarRemessaArmazenagem->Caption(), QStringLiteral("Desfazer Remessa Armazenagem"));
        // An ASSERT because the field reads below need a current row. On failure it skips the rest
        // of this lambda only.
        ASSERT_EQ(j.Q_RemessaArmazem->RecordCount(), 1);
        EXPECT_EQ(j.Q_RemessaArmazem->FieldByName(QStringLiteral("DESCRICAO_SITUACAO"))->AsString(),
                  QStringLiteral("Liberado Expedição"));
        EXPECT_EQ(j.Q_RemessaArmazem->FieldByName(QStringLiteral("DESCRICAO_ARMAZEM"))->AsString(),
                  QStringLiteral("Armazém Frio Norte"));
        EXPECT_EQ(j.Q_boletim_ocorrencia_dev_item->RecordCount(), 2);
    });
    // The question is the single dialog expected: a successful generation shows no message
    // afterwards.
    EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("Confirma a Geração da Remessa Armazenagem?")});
    EXPECT_EQ(Itens(), 2);
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO_LOTE", "ID_BOLETIM_OCORRENCIA_DEV_ITEM IS NOT NULL"), 3);
    EXPECT_EQ(Lotes(), 1);
    // One reception row per box, 3 in total, each with the default destination and warehouse set
    // up in the constructor.
    EXPECT_EQ(
        db.count("TELVO_VEN.ITEM_LOTE_DEVOLUCAO", "ID_DESTINO_DEVOLUCAO = 1 AND CODIGO_ALMOXARIFADO = 10"),
        3);
    const double remessa = RemessaGravada();
    // The queries below are built from this key, so with 0 they would all fail for the same reason
    // and hide it.
    ASSERT_GT(remessa, 0);
    // Converted to an integer first, because to_string on a double adds decimals: 5 would become
    // "5.000000".
    const std::string chave = std::to_string(std::int64_t(remessa));
    // The observation is compared as a whole, spelling and trailing blank included, so a change to
    // that text in the application must be made here as well.
    EXPECT_EQ(
        db.count("TELVO_VEN.REMESSA_ARMAZENAGEM",
                 "ID_REMESSA_ARMAZENAGEM = " + chave +
                     " AND ID_ARMAZEM_EXPORTACAO = 2 AND SITUACAO = 'L' AND TIPO_REMESSA = 0 AND "
                     "CODIGO_EMPRESA_ARMAZENAGEM = 1 AND OBSERVACAO_EXPEDICAO = 'Remessa Armazenagem gerala "
                     "através do Boletim de Ocorrência de Devolução. '"),
        1);
    // One line for the product: its weights added, at the highest price.
    EXPECT_EQ(db.count("TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM",
                       "ID_REMESSA_ARMAZENAGEM = " + chave +
                           " AND TIPO_UNIDADE = 'P' AND QUANTIDADE = 33 AND VALOR = 12 AND "
                           "PERMITE_CARREGAR_PRODUCAO_DIA = 1 AND SEQUENCIAL_ITEM_PEDIDO IS NOT NULL"),
              1);
    // The order is reached through the shipment's own pointer instead of assuming the first
    // sequence value, so the checks below also prove that the pointer leads to the right order.
    const double pedido =
        db.value(
              "SELECT SEQUENCIAL_PEDIDO FROM TELVO_VEN.REMESSA_ARMAZENAGEM WHERE ID_REMESSA_ARMAZENAGEM = " +
              chave)
            .number;
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO = " + std::to_string(std::int64_t(pedido)) +
                                               " AND CODIGO_CLIENTE = 400 AND FECHADO = 1"),
              1);
    EXPECT_EQ(db.count("TELVO_VEN.BOLETIM_PEDIDO_REFATURADO",
                       "ID_BOLETIM_OCORRENCIA_DEV = 1 AND SEQUENCIAL_PEDIDO = " +
                           std::to_string(std::int64_t(pedido))),
              1);
    // Comparing the whole list also proves that the release was asked for once and that no undo
    // was called. The expected text is built with the same formatting as the recorder, so the
    // order number reads alike on both sides.
    EXPECT_EQ(liberacoes.chamadas, QStringList{QStringLiteral("libera 1 400 %1").arg(pedido)});
    EXPECT_EQ(Gravado("PENDENTE_REFATURAMENTO", 1), 0);
}

struct PreCondicaoCase : casetable::NamedCase
{
    // SQL statements separated by semicolons, run before the window opens. A semicolon inside a
    // literal would cut the statement in two, so the preparations must not contain one.
    const char *preparo;
    // The complete refusal as UTF-8, compared for equality and not just by its start.
    const char *mensagem;
};

class PreCondicoesDaRemessa : public RemessaArmazemDoBoletim,
                              public ::testing::WithParamInterface<PreCondicaoCase>
{
};

TEST_P(PreCondicoesDaRemessa, StopWithTheirMessageAndWriteNothing)
{
    // Empty parts are skipped, so a case with an empty preparation executes nothing.
    for (const QString &sql :
         QString::fromUtf8(GetParam().preparo).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        db.exec(sql.toStdString());
    // This case needs the helper instead of SQL text, so it is recognised by its name. If the case
    // is renamed, this line must follow, or the extra tag is not created and nothing is left to
    // refuse.
    if (GetParam().name == "UnpickedTag")
        Caixa(4, 2, 4100004, 9, false);
    NaJanela([&](TF_BoletimOcorrenciaDetalhe &j) {
        Pressiona(j, true);
        EXPECT_EQ(j.btnGerarRemessaArmazenagem->Caption(), QStringLiteral("Gerar Remessa Armazenagem"));
    });
    // An ASSERT because the next line indexes the second text. The first is the question, the
    // second the refusal.
    ASSERT_EQ(dialogs.Texts().size(), 2);
    EXPECT_EQ(dialogs.Texts()[1], QString::fromUtf8(GetParam().mensagem));
    ConfereComoAntes();
    EXPECT_TRUE(liberacoes.chamadas.isEmpty());
}

// Each case spoils one condition of a setup that would otherwise generate. "NoItemsLeft" returns
// boxes 1 to 3 through report 2, under reception keys 91 to 93. "NoDefaultDestination" keeps the
// default warehouse, so it gets past the check that stops "NoDefaultWarehouse" and reaches its own
// message.
INSTANTIATE_TEST_SUITE_P(
    Remessa, PreCondicoesDaRemessa,
    ::testing::Values(
        PreCondicaoCase{{"WarehouseWithoutCustomer"},
                        "UPDATE TELVO_VEN.ARMAZEM_EXPORTACAO SET ID_ENTIDADE = 99",
                        "Atenção! Código Cliente do Armazem não localizado. Por favor verifique."},
        // Every box came back through an earlier report of the order.
        PreCondicaoCase{
            {"NoItemsLeft"},
            "INSERT INTO TELVO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, CODIGO_CLIENTE, "
            "SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, OPERACAO) VALUES (2, 100, 10, 1, 'P');"
            "INSERT INTO TELVO_VEN.LOTE_DEVOLUCAO (ID_LOTE_DEVOLUCAO, ID_BOLETIM_OCORRENCIA_DEV) "
            "VALUES (9, 2);"
            "INSERT INTO TELVO_VEN.ITEM_LOTE_DEVOLUCAO (ID_ITEM_LOTE_DEVOLUCAO, ID_LOTE_DEVOLUCAO, "
            "NUMERO_CAIXA, SEQUENCIAL_PRODUTO) SELECT 90 + ID_ITEM_PEDIDO_LOTE, 9, NUMERO_CAIXA, "
            "SEQUENCIAL_PRODUTO FROM TELVO_VEN.ITEM_PEDIDO_LOTE",
            "Atenção! Não forma encontrados itens devolvidos. Por favor verifique."},
        PreCondicaoCase{{"UnpickedTag"},
                        "",
                        "Atenção! Não é possível gerar a Recepção Física pois a devolução está marcada como "
                        "\"Integral\" e ainda existem etiquetas a serem selecionadas!"},
        PreCondicaoCase{
            {"NoDefaultWarehouse"},
            "UPDATE TELVO_VEN.PARAMETROS SET ALMOXARIFADO_DEVOLUCAO = NULL",
            "Atenção! É necessário configurar o Almoxarifado Padrão de Devolução. Por favor verifique."},
        PreCondicaoCase{
            {"NoDefaultDestination"},
            "UPDATE TELVO_VEN.DESTINO_RECEPCAO_PRODUTO SET PADRAO = 0",
            "Atenção! É necessário configurar o Destino Recepção Produto Padrão de Devolução para o "
            "Almoxarifado Padrão de Devolução. Por favor verifique."}),
    casetable::CaseName);

// The header's save refuses a warehouse report without warehouse already;
// the generation refuses it too, before anything is written.
TEST_F(RemessaArmazemDoBoletim, WithoutAWarehouseNothingIsWritten)
{
    db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET ID_ARMAZEM_EXPORTACAO = NULL");
    // Two OKs, as the same refusal appears twice. No Yes is queued because the method is called
    // directly, and the generation question does not appear on that path.
    dialogs.Answer(mrOk).Answer(mrOk);
    NaJanela([&](TF_BoletimOcorrenciaDetalhe &j) { j.gerarRemessaArmazenagem(); });
    EXPECT_EQ(
        dialogs.Texts(),
        (QStringList{QStringLiteral("Atenção! É obrigatório informar o Armazem. Por favor verifique."),
                     QStringLiteral("Atenção! É obrigatório informar o Armazem. Por favor verifique.")}));
    ConfereComoAntes();
}

// A generation failing once its reception, shipment and header save are
// committed leaves the report as it was, so it can be generated again.
TEST_F(RemessaArmazemDoBoletim, AFailingReleaseProcedureLeavesTheReportAsBefore)
{
    // A NUMBER(10) order number past its precision: the order item cannot be made.
    db.exec("CREATE TRIGGER TELVO_VEN.TR_RECUSA_ITEM BEFORE INSERT ON TELVO_VEN.ITEM_PEDIDO FOR EACH ROW "
            "BEGIN UPDATE TELVO_VEN.PEDIDO SET NUMERO_PEDIDO = 123456789012 WHERE SEQUENCIAL_PEDIDO = "
            ":NEW.SEQUENCIAL_PEDIDO; END");
    NaJanela([&](TF_BoletimOcorrenciaDetalhe &j) {
        Pressiona(j, true);
        // The caption must fall back as well: it tells the user which action the next press will
        // take, and nothing remains to be undone.
        EXPECT_EQ(j.btnGerarRemessaArmazenagem->Caption(), QStringLiteral("Gerar Remessa Armazenagem"));
        EXPECT_TRUE(j.Q_RemessaArmazem->IsEmpty());
    });
    ASSERT_EQ(dialogs.Texts().size(), 2);
    // Only the start is compared, up to the carriage return, because the text after it depends on
    // the database error.
    EXPECT_TRUE(
        dialogs.Texts()[1].startsWith(QStringLiteral("Problemas ao Liberar a Remessa para expedição !\r")))
        << dialogs.Texts()[1].toStdString();
    ConfereComoAntes();
}

TEST_F(RemessaArmazemDoBoletim, AFailingReleaseOfTheShipmentsOrderUndoesTheShipmentsReleaseToo)
{
    NaJanela([&](TF_BoletimOcorrenciaDetalhe &j) {
        // This replaces the recorder NaJanela has just installed. The undo recorder stays in
        // place, so a compensating call would leave "desfaz 1" in the list, and the empty list
        // checked at the end shows that none was made.
        j.LiberaPedidoRefaturamento = [](double, double, double, const QString &) {
            throw Exception(QStringLiteral("liberação recusada"));
        };
        Pressiona(j, true);
    });
    EXPECT_EQ(dialogs.Texts().last(), QStringLiteral("liberação recusada"));
    ConfereComoAntes();
    // One unit: the shipment's release goes with the failure, nothing to undo by hand.
    EXPECT_TRUE(liberacoes.chamadas.isEmpty());
}

TEST_F(RemessaArmazemDoBoletim, UndoingRemovesItemsReceptionShipmentAndOrderAndAllowsANewGeneration)
{
    NaJanela([&](TF_BoletimOcorrenciaDetalhe &j) {
        // The same button does both jobs. The first press generates, and the second finds the
        // shipment and undoes it, each with its own queued Yes.
        Pressiona(j);
        Pressiona(j);
        EXPECT_EQ(j.btnGerarRemessaArmazenagem->Caption(), QStringLiteral("Gerar Remessa Armazenagem"));
        EXPECT_TRUE(j.Q_RemessaArmazem->IsEmpty());
        EXPECT_TRUE(j.Q_boletim_ocorrencia_dev_item->IsEmpty());
    });
    EXPECT_EQ(dialogs.Texts(), (QStringList{QStringLiteral("Confirma a Geração da Remessa Armazenagem?"),
                                            QStringLiteral("Desfazer a Remessa Armazenagem?")}));
    ConfereComoAntes();
    // Only the last entry is compared, since the list also holds the "libera" entry of the
    // generation before it.
    EXPECT_EQ(liberacoes.chamadas.last(), QStringLiteral("desfaz 1"));

    // The tags no longer name the deleted items, so they are offered again.
    NaJanela([&](TF_BoletimOcorrenciaDetalhe &j) { Pressiona(j); });
    // The same two items as in a first generation: had the tags kept their old links, there would
    // be nothing to pick here.
    EXPECT_EQ(Itens(), 2);
    EXPECT_EQ(Remessas(), 1);
    EXPECT_GT(RemessaGravada(), 0);
}

TEST_F(RemessaArmazemDoBoletim, UndoIsRefusedOnceTheShipmentsOrderIsInvoiced)
{
    NaJanela([&](TF_BoletimOcorrenciaDetalhe &j) { Pressiona(j); });
    // No WHERE is needed because the generation above made the one shipment in the table.
    const double pedido = db.value("SELECT SEQUENCIAL_PEDIDO FROM TELVO_VEN.REMESSA_ARMAZENAGEM").number;
    // 800 is the invoice's key, used in the UPDATE below, and 8001 the number the message shows to
    // the user.
    Nota(800, pedido, 8001, "A");
    // The issue date is set explicitly because the refusal prints it: 2024-05-21 must come out as
    // 21/05/2024.
    db.exec("UPDATE TELVO_MAT.NOTA_SAIDA SET DATA_EMISSAO = TO_DATE('2024-05-21', 'YYYY-MM-DD') "
            "WHERE SEQUENCIAL_NOTA_SAIDA = 800");
    NaJanela([&](TF_BoletimOcorrenciaDetalhe &j) {
        Pressiona(j, true);
        EXPECT_EQ(j.btnGerarRemessaArmazenagem->Caption(), QStringLiteral("Desfazer Remessa Armazenagem"));
    });
    // The last text is taken because the questions of the generation and of the undo come before
    // it in the same list.
    EXPECT_EQ(dialogs.Texts().last(),
              QStringLiteral("Não é possível desfazer a Liberação para o Faturamento pois "
                             "os Pedidos já foram Faturados! Nota Saida 8001 com Data "
                             "Faturamento: 21/05/2024"));
    EXPECT_EQ(Remessas(), 1);
    EXPECT_EQ(Itens(), 2);
    EXPECT_GT(RemessaGravada(), 0);
}

// The shipment's undo refuses after the header was cleared: the header
// points at the shipment again, so the undo can be retried.
TEST_F(RemessaArmazemDoBoletim, AFailedShipmentUndoPointsTheHeaderBackAtTheShipment)
{
    NaJanela([&](TF_BoletimOcorrenciaDetalhe &j) { Pressiona(j); });
    const double remessa = RemessaGravada();
    // The state alone is changed and no invoice is added, so the invoice check of the previous
    // test finds nothing and the undo goes ahead until the shipment's own procedure refuses. The
    // filter leaves order 10 untouched and reaches only the generated one.
    db.exec("UPDATE TELVO_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO <> 10");
    NaJanela([&](TF_BoletimOcorrenciaDetalhe &j) { Pressiona(j, true); });
    EXPECT_TRUE(dialogs.Texts().last().startsWith(
        QStringLiteral("Problemas ao cancelar a liberação da expedição!\r")))
        << dialogs.Texts().last().toStdString();
    // Compared with the key read before the undo, not just with 0, so the header must point at the
    // very same shipment.
    EXPECT_EQ(RemessaGravada(), remessa);
    EXPECT_EQ(Remessas(), 1);
}

// Both states are checked in one window, so the controls must switch as soon as the generation
// ends and not only when the report is opened again. SpeedButton5 goes the opposite way to the
// others.
TEST_F(RemessaArmazemDoBoletim, KindAndWarehouseAreEditableExactlyWithoutAShipment)
{
    NaJanela([&](TF_BoletimOcorrenciaDetalhe &j) {
        EXPECT_TRUE(j.DBRG_TipoRefaturamento->Enabled());
        EXPECT_TRUE(j.edtArmazem->Enabled());
        EXPECT_TRUE(j.btnArmazem->Enabled());
        EXPECT_FALSE(j.SpeedButton5->Enabled());
        Pressiona(j);
        EXPECT_FALSE(j.DBRG_TipoRefaturamento->Enabled());
        EXPECT_FALSE(j.edtArmazem->Enabled());
        EXPECT_FALSE(j.btnArmazem->Enabled());
        EXPECT_TRUE(j.SpeedButton5->Enabled());
    });
}

TEST_F(RemessaArmazemDoBoletim, TheWarehouseFieldNamesItsWarehouseOrRefusesAnUnknownOne)
{
    NaJanela([&](TF_BoletimOcorrenciaDetalhe &j) {
        // One OK is queued, for warehouse 7, which does not exist. The second entry must succeed
        // without a dialog, and the list of texts compared at the end confirms that.
        dialogs.Answer(mrOk);
        Digita(j.edtArmazem, QStringLiteral("7"));
        EXPECT_EQ(j.txtArmazem->Caption(), QString());
        // Focus has to stay on the field after the refusal, so the number can be corrected at
        // once.
        EXPECT_TRUE(j.edtArmazem->Focused());
        Digita(j.edtArmazem, QStringLiteral("2"));
        EXPECT_EQ(j.txtArmazem->Caption(), QStringLiteral("Armazém Frio Norte"));
    });
    EXPECT_EQ(dialogs.Texts(),
              QStringList{QStringLiteral("Atenção! Armazem não localizado. Por favor verifique.")});
}

TEST_F(RemessaArmazemDoBoletim, F3SearchesTheWarehousesAndTheChoiceIsNamed)
{
    db.insert("TELVO_VEN.ARMAZEM_EXPORTACAO",
              {{"ID_ARMAZEM_EXPORTACAO", num(3)}, {"NOME", text("Armazém Porto")}});
    NaJanela([&](TF_BoletimOcorrenciaDetalhe &j) {
        // The script must exist before F3 is pressed, because the search is modal and the script
        // has to act while it is open.
        ModalScript pesquisa;
        pesquisa.Then([&](TForm &) {
            // Both warehouses are listed in code order with the cursor on 2, so one Next moves to
            // 3 before OK takes the current row.
            EXPECT_EQ(ValoresDaPesquisa(QStringLiteral("Código")), (QStringList{"2", "3"}));
            F_PesquisaGlobal5->Query.Next();
            F_PesquisaGlobal5->B_OK->Click();
        });
        j.edtArmazem->SetFocus();
        PressKey(Qt::Key_F3);
        ProcessPending();
        // Proves that the search really opened. Otherwise the expectations inside the script would
        // not run and would go unnoticed.
        EXPECT_EQ(pesquisa.Pending(), 0);
        EXPECT_EQ(j.edtArmazem->Text(), QStringLiteral("3"));
        EXPECT_EQ(j.txtArmazem->Caption(), QStringLiteral("Armazém Porto"));
    });
}

// The release procedure's stand-ins refuse what they cannot do, each with an
// application error, and change nothing.
struct RecusaPacoteCase : casetable::NamedCase
{
    const char *preparo;
    // Selects the procedure to call: true for the undo of a release, false for the release itself.
    bool desfazer;
};

class RecusasDoPacoteRemessa : public RemessaArmazemDoBoletim,
                               public ::testing::WithParamInterface<RecusaPacoteCase>
{
};

TEST_P(RecusasDoPacoteRemessa, RefuseWithAnApplicationError)
{
    // The shipment is written directly to the table, without a window, so the procedure is tested
    // alone. It starts as pending with one line, and each release case then takes away one thing
    // the release needs.
    db.insert("TELVO_VEN.REMESSA_ARMAZENAGEM", {{"ID_REMESSA_ARMAZENAGEM", num(5)},
                                                {"ID_ARMAZEM_EXPORTACAO", num(2)},
                                                {"CODIGO_EMPRESA_ARMAZENAGEM", num(1)},
                                                {"SITUACAO", text("P")}});
    db.insert("TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM", {{"ID_REMESSA_ARMAZENAGEM_ITEM", num(1)},
                                                     {"ID_REMESSA_ARMAZENAGEM", num(5)},
                                                     {"SEQUENCIAL_PRODUTO", num(Produto)},
                                                     {"TIPO_UNIDADE", text("P")},
                                                     {"QUANTIDADE", num(20)},
                                                     {"VALOR", num(12)}});
    for (const QString &sql :
         QString::fromUtf8(GetParam().preparo).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        db.exec(sql.toStdString());
    // Counted after the preparation, because "UndoOfAnInvoicedOrder" inserts order 60 itself and
    // that order must not look like one made by the procedure.
    const auto pedidos = db.count("TELVO_VEN.PEDIDO");
    auto bloco = ModuleQuery(
        GetParam().desfazer
            ? QStringLiteral("BEGIN TELVO_VEN.PKG_REMESSA_ARMAZENAGEM.DESFAZER_LIBERAR_EXPEDICAO(5); END;")
            : QStringLiteral("BEGIN TELVO_VEN.PKG_REMESSA_ARMAZENAGEM.LIBERAR_EXPEDICAO_ARMAZEM(5); END;"));
    try {
        bloco->ExecSQL();
        // Records a failure without throwing, so the catch below does not swallow it when the
        // procedure wrongly succeeds.
        ADD_FAILURE() << "no refusal";
    } catch (const std::exception &e) {
        // The code separates a deliberate refusal from any other database error, such as a
        // procedure that does not exist, which would also land in this catch.
        EXPECT_NE(std::string(e.what()).find("ORA-20001"), std::string::npos) << e.what();
    }
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO"), pedidos);
}

// "UndoNotReleased" needs no preparation, since the shipment starts as pending and there is no
// release to undo. "UndoOfAnInvoicedOrder" sets the released state as well, so that it is the
// order's state that causes the refusal.
INSTANTIATE_TEST_SUITE_P(
    Remessa, RecusasDoPacoteRemessa,
    ::testing::Values(
        RecusaPacoteCase{
            {"ReleaseNotPending"}, "UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM SET SITUACAO = 'E'", false},
        RecusaPacoteCase{{"ReleaseWithoutLines"}, "DELETE FROM TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM", false},
        RecusaPacoteCase{{"UndoNotReleased"}, "", true},
        RecusaPacoteCase{{"UndoOfAnInvoicedOrder"},
                         "INSERT INTO TELVO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SITUACAO) "
                         "VALUES (60, 1, 'F');"
                         "UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM SET SITUACAO = 'L', SEQUENCIAL_PEDIDO = 60",
                         true}),
    casetable::CaseName);

// ---- each run one unit: a write failing anywhere leaves every table as before

constexpr int EscritasDaGeracaoRemessa = 30;
// Both counts set how far the fault walks below go. When a run gains or loses a write, the
// coverage test fails and the count has to be adjusted; one set too low would leave the last
// writes without an injected failure.
constexpr int EscritasDoDesfazerRemessa = 27;

TEST_F(RemessaArmazemDoBoletim, TheFaultWalksCoverEveryWriteOfBothRuns)
{
    // Opened without the recorders, so the writes of the report's own order release are counted
    // too. The second click is an undo only because the first one generated in the same window.
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        EXPECT_EQ(EscritasAposPergunta(db, dialogs, [&] { Clica(j.btnGerarRemessaArmazenagem); }),
                  EscritasDaGeracaoRemessa);
        EXPECT_EQ(EscritasAposPergunta(db, dialogs, [&] { Clica(j.btnGerarRemessaArmazenagem); }),
                  EscritasDoDesfazerRemessa);
        Sai(j);
    });
    ConfereComoAntes();
}

using FalhaNaGeracaoDaRemessa = FalhaEm<RemessaArmazemDoBoletim>;

TEST_P(FalhaNaGeracaoDaRemessa, LeavesEveryTableAsBeforeAndShowsTheError)
{
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        // The parameter selects which write of the run fails. The walk covers the whole
        // generation, from its first write to the 30th.
        ConfereUnidadeAposPergunta(db, dialogs, GetParam(), [&] { Clica(j.btnGerarRemessaArmazenagem); });
        EXPECT_EQ(j.btnGerarRemessaArmazenagem->Caption(), QStringLiteral("Gerar Remessa Armazenagem"));
        EXPECT_TRUE(j.Q_RemessaArmazem->IsEmpty());
        Sai(j);
    });
    // The injected error's text must reach the user, but it may be wrapped in a message of the
    // application, hence contains instead of equality.
    EXPECT_TRUE(dialogs.Texts().last().contains(QStringLiteral("falha injetada")))
        << dialogs.Texts().last().toStdString();
    ConfereComoAntes();
}

INSTANTIATE_TEST_SUITE_P(Escritas, FalhaNaGeracaoDaRemessa,
                         ::testing::ValuesIn(FalhasAte(EscritasDaGeracaoRemessa)), casetable::CaseName);

using FalhaNoDesfazerDaRemessa = FalhaEm<RemessaArmazemDoBoletim>;

TEST_P(FalhaNoDesfazerDaRemessa, LeavesEveryTableAsBeforeAndShowsTheError)
{
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        // The generation runs first and without a fault, so the injected failure can hit only
        // writes of the undo.
        Pressiona(j);
        ConfereUnidadeAposPergunta(db, dialogs, GetParam(), [&] { Clica(j.btnGerarRemessaArmazenagem); });
        EXPECT_EQ(j.btnGerarRemessaArmazenagem->Caption(), QStringLiteral("Desfazer Remessa Armazenagem"));
        EXPECT_FALSE(j.Q_RemessaArmazem->IsEmpty());
        Sai(j);
    });
    EXPECT_TRUE(dialogs.Texts().last().contains(QStringLiteral("falha injetada")))
        << dialogs.Texts().last().toStdString();
    // Here "as before" means the generated state, so the shipment, its items, its reception lot
    // and the header's pointer must all still be there.
    EXPECT_EQ(Remessas(), 1);
    EXPECT_EQ(Itens(), 2);
    EXPECT_EQ(Lotes(), 1);
    EXPECT_GT(RemessaGravada(), 0);
}

INSTANTIATE_TEST_SUITE_P(Escritas, FalhaNoDesfazerDaRemessa,
                         ::testing::ValuesIn(FalhasAte(EscritasDoDesfazerRemessa)), casetable::CaseName);

// Another user generated the shipment while this window was open: the run
// stops at its claim, nothing more is written, and the user is told. (The
// run itself, without the button's header save, which would write the
// window's stale pointer back.)
TEST_F(RemessaArmazemDoBoletim, AShipmentGeneratedMeanwhileStopsTheRun)
{
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        LeAteOFim(j);
        OutroUsuario outro(db);
        // The write goes through the other user's connection, behind the window's back. No
        // shipment row 77 is created, which is why the count at the end can expect an empty
        // shipment table.
        boletim::ExecutaBoletim(
            &outro.banco,
            QStringLiteral("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET ID_REMESSA_ARMAZENAGEM = "
                           "77 WHERE ID_BOLETIM_OCORRENCIA_DEV = 1"));
        dialogs.Answer(mrOk);
        j.gerarRemessaArmazenagem();
        // The window has to take over the other user's pointer, so its button now offers the undo
        // even though this run generated nothing.
        EXPECT_EQ(j.btnGerarRemessaArmazenagem->Caption(), QStringLiteral("Desfazer Remessa Armazenagem"));
        Sai(j);
    });
    EXPECT_EQ(dialogs.Texts().last(),
              QStringLiteral("Atenção! A Remessa Armazenagem deste Boletim de Ocorrência "
                             "foi gerada por outro usuário enquanto esta tela estava "
                             "aberta."));
    EXPECT_EQ(Itens(), 0);
    EXPECT_EQ(Lotes(), 0);
    EXPECT_EQ(Remessas(), 0);
}

namespace {

// Without the recorders: the shipment's order gets the report's received
// boxes through the report's own release, and the undo takes them back.
TEST_F(RemessaArmazemDoBoletim, TheShipmentsOrderShipsTheReceivedBoxesThroughTheReportsRelease)
{
    // Selects the tags on items of an order that a shipment points to, so it needs no order key
    // and leaves out the three tags of order 10.
    const std::string caixasDoPedido =
        "SEQUENCIAL_ITEM_PEDIDO IN (SELECT I.SEQUENCIAL_ITEM_PEDIDO FROM TELVO_VEN.ITEM_PEDIDO I "
        "JOIN TELVO_VEN.REMESSA_ARMAZENAGEM R ON R.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO)";
    // The released tags take keys past the fixture's shipped ones.
    db.exec("DROP SEQUENCE TELVO_VEN.SQ_ITEM_PEDIDO_LOTE");
    db.exec("CREATE SEQUENCE TELVO_VEN.SQ_ITEM_PEDIDO_LOTE START WITH 900 INCREMENT BY 1");
    // Altera is used directly, so the real release runs and copies the boxes to the new order.
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        Pressiona(j);
        Sai(j);
    });
    EXPECT_EQ(Remessas(), 1);
    // One tag for each received box, on top of the three that order 10 shipped.
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO_LOTE", caixasDoPedido), 3);
    // A new window, so the undo has to find the shipment from the saved data and not from what the
    // generating window still held.
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        Pressiona(j);
        Sai(j);
    });
    ConfereComoAntes();
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO_LOTE", caixasDoPedido), 0);
}

} // namespace
