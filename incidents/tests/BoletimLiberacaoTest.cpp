// The release of a report's re-invoicing orders for invoicing and its undo,
// through the record window's release button: the checks in their order,
// the tags each order item ships, the flags, the stand-in called per item,
// the rows the walk skips, one commit per order, and the undo's refusal and
// result.

#include "RefaturamentoFixture.h"

#include "BoletimLiberacao.h"
#include "CaseTable.h"

#include "StdCtrls.h"
#include "StoredCode.h"
#include "U_RotinasInterface.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testdb::num;
using testdb::text;

const char *const AtualizaItemPedido = "TELVO_VEN.PKG_ITEM_PEDIDO_LOTE.ATUALIZA_ITEM_PEDIDO";

// Wraps the order item stand-in for one test: records each call as
// "item/flag" and may fail on one item; the stand-in is back afterwards.
class EspiaAtualizaItem
{
public:
    EspiaAtualizaItem() : Original_(*dbserver::StoredCode::instance().procedure(AtualizaItemPedido))
    {
        dbserver::StoredCode::instance().addProcedure(
            AtualizaItemPedido, Original_.parameters,
            [this](dbserver::CallContext &ctx, std::vector<dbserver::Value> &args) {
                const int item = int(args[0].number);
                chamadas << QStringLiteral("%1/%2").arg(item).arg(
                    args[1].isNull() ? QString() : QString::number(args[1].number));
                if (item == falhaNoItem)
                    dbserver::raiseApplicationError(20001, "item recusado");
                Original_.body(ctx, args);
            });
    }
    ~EspiaAtualizaItem()
    {
        dbserver::StoredCode::instance().addProcedure(AtualizaItemPedido, Original_.parameters,
                                                      Original_.body);
    }
    EspiaAtualizaItem(const EspiaAtualizaItem &) = delete;
    EspiaAtualizaItem &operator=(const EspiaAtualizaItem &) = delete;

    QStringList chamadas;
    int falhaNoItem = 0;

private:
    dbserver::StoredProcedure Original_;
};

} // namespace

// Report 1 (company 1 traces tags and lists orders by region, kind "V") of order 10 returns boxes of
// products 7 and 8 to customer 200 and of product 7 to customer 300, all
// received in batch 1 under the closed entry invoice 9. Order 40 of customer
// 200 has items 4001 (product 7) and 4002 (product 8); order 41 of customer
// 300 has item 4101 (product 7).
class LiberacaoDaJanela : public RefaturamentoFixture
{
public:
    LiberacaoDaJanela()
    {
        db.exec("UPDATE TELVO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = 'R'");
        db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(Outro)},
                                        {"CODIGO_PRODUTO", text("0502")},
                                        {"DESCRICAO", text("Alcatra resfriada")},
                                        {"CODIGO_UNIDADE_MEDIDA", text("KG")}});
        ItemDestino(1, Produto, 200);
        ItemDestino(2, Produto, 300);
        ItemDestino(3, Outro, 200);
        // The sales order shipped its boxes with the tag reader.
        db.insert("TELVO_VEN.ITEM_PEDIDO_LOTE", {{"ID_ITEM_PEDIDO_LOTE", num(900)},
                                                 {"SEQUENCIAL_ITEM_PEDIDO", num(1)},
                                                 {"SEQUENCIAL_PRODUTO", num(Produto)},
                                                 {"NUMERO_CAIXA", num(4100001)},
                                                 {"ID_BOLETIM_OCORRENCIA_DEV_ITEM", num(1)}});
        db.insert(
            "TELVO_MAT.NOTA_ENTRADA",
            {{"SEQUENCIAL_NOTA_ENTRADA", num(9)}, {"NOTA_ENTRADA", num(9001)}, {"SITUACAO", text("F")}});
        db.insert("TELVO_VEN.LOTE_DEVOLUCAO", {{"ID_LOTE_DEVOLUCAO", num(1)},
                                               {"ID_BOLETIM_OCORRENCIA_DEV", num(1)},
                                               {"SEQUENCIAL_NOTA_ENTRADA", num(9)}});
        Recebida(1, 1, Produto, 4100001, 10.5);
        Recebida(2, 1, Produto, 4100002, 11.25);
        Recebida(3, 3, Outro, 4100003, 9);
        Recebida(4, 2, Produto, 4100004, 12);
        db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET RECEPCAO_FISICA = 1");
        PedidoRefat(40, 200);
        ItemRefat(4001, 40, Produto);
        ItemRefat(4002, 40, Outro);
        PedidoRefat(41, 300);
        ItemRefat(4101, 41, Produto);
    }

    void ItemDestino(double id, double produto, double cliente)
    {
        ItemBoletim(id, 1, 1, 10);
        db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM SET SEQUENCIAL_PRODUTO = :P, "
                "CLIENTE_DESTINO_REFATURAMENTO = :C WHERE ID_BOLETIM_OCORRENCIA_DEV_ITEM = :I",
                {{"P", num(produto)}, {"C", num(cliente)}, {"I", num(id)}});
    }

    // A reception line of a report item; the database makes its stock box.
    void Recebida(double id, double item, double produto, double caixa, double peso)
    {
        db.insert("TELVO_VEN.ITEM_LOTE_DEVOLUCAO", {{"ID_ITEM_LOTE_DEVOLUCAO", num(id)},
                                                    {"ID_LOTE_DEVOLUCAO", num(1)},
                                                    {"ID_BOLETIM_OCORRENCIA_DEV_ITEM", num(item)},
                                                    {"SEQUENCIAL_PRODUTO", num(produto)},
                                                    {"NUMERO_CAIXA", num(caixa)},
                                                    {"PESO", num(peso)},
                                                    {"QUANTIDADE", num(1)},
                                                    {"DATA_PRODUCAO", testdb::date(2024, 5, 2)},
                                                    {"CODIGO_ALMOXARIFADO", num(10)}});
    }

    void PedidoRefat(double seq, double cliente, const std::string &situacao = "E")
    {
        Pedido(seq, 1, cliente, situacao);
        db.exec("UPDATE TELVO_VEN.PEDIDO SET DATA_EMISSAO = TO_DATE('2024-05-18', 'YYYY-MM-DD'), "
                "SEQUENCIAL_ROMANEIO = NULL WHERE SEQUENCIAL_PEDIDO = :P",
                {{"P", num(seq)}});
        db.insert("TELVO_VEN.BOLETIM_PEDIDO_REFATURADO", {{"ID_BOLETIM_PEDIDO_REFATURADO", num(seq)},
                                                          {"ID_BOLETIM_OCORRENCIA_DEV", num(1)},
                                                          {"SEQUENCIAL_PEDIDO", num(seq)}});
    }

    void ItemRefat(double seq, double pedido, double produto)
    {
        db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(seq)},
                                            {"SEQUENCIAL_PEDIDO", num(pedido)},
                                            {"SEQUENCIAL_PRODUTO", num(produto)},
                                            {"TIPO_UNIDADE_MEDIDA", text("P")},
                                            {"QUANTIDADE", num(20)},
                                            {"QUANTIDADE_EXPEDIDO", num(0)},
                                            {"QUANTIDADE_PESO", num(0)},
                                            {"EXPEDIDO", num(0)}});
    }

    // Opens report 1 and clicks the release button, answering its question
    // (and any refusal) as `resposta` says.
    void Libera(int resposta = mrYes)
    {
        Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
            ASSERT_TRUE(j.b_Liberar_Expedicao->isVisibleTo(&j));
            dialogs.Answer(resposta);
            Clica(j.b_Liberar_Expedicao);
            Sai(j);
        });
    }

    // An order item's boxes as "box:weight", in box order.
    QStringList Caixas(double item)
    {
        QStringList caixas;
        for (int caixa = 4100001; caixa <= 4100004; ++caixa)
            if (db.count("TELVO_VEN.ITEM_PEDIDO_LOTE",
                         "SEQUENCIAL_ITEM_PEDIDO = " + std::to_string(int(item)) +
                             " AND NUMERO_CAIXA = " + std::to_string(caixa)) > 0)
                caixas << QString::number(caixa);
        return caixas;
    }

    // "shipped boxes/weight/EXPEDIDO" of an order item.
    std::string Expedido(double item)
    {
        std::string texto;
        for (const char *coluna : {"QUANTIDADE_EXPEDIDO", "QUANTIDADE_PESO", "EXPEDIDO"})
            texto +=
                (texto.empty() ? "" : "/") +
                QString::number(db.value(std::string("SELECT ") + coluna +
                                             " FROM TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = :I",
                                         {{"I", num(item)}})
                                    .number)
                    .toStdString();
        return texto;
    }

    double PedidoExpedido(double pedido)
    {
        return db
            .value("SELECT EXPEDIDO FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P", {{"P", num(pedido)}})
            .number;
    }

    std::int64_t Etiquetas()
    {
        return db.count("TELVO_VEN.ITEM_PEDIDO_LOTE", "SEQUENCIAL_ITEM_PEDIDO > 1000");
    }

    static constexpr double Outro = 8;
    EspiaAtualizaItem espia;
};

// ---- the checks, in their order

struct RecusaLiberacaoCase : casetable::NamedCase
{
    std::function<void(LiberacaoDaJanela &)> prepara;
    QString mensagem;
};

class LiberacaoRecusada : public LiberacaoDaJanela, public ::testing::WithParamInterface<RecusaLiberacaoCase>
{
};

// Each case also breaks every later check, so the message shown is the
// first check's that fails; nothing is asked or written.
TEST_P(LiberacaoRecusada, StopsAtTheFirstFailingCheckWritingNothing)
{
    GetParam().prepara(*this);
    Libera(mrOk);
    EXPECT_EQ(dialogs.Texts(), QStringList{GetParam().mensagem});
    EXPECT_EQ(Etiquetas(), 0);
    EXPECT_EQ(PedidoExpedido(40) + PedidoExpedido(41), 0);
    EXPECT_EQ(Gravado("PENDENTE_REFATURAMENTO", 1), 0);
    EXPECT_TRUE(espia.chamadas.isEmpty());
}

namespace {

void SemNotaFechada(LiberacaoDaJanela &f)
{
    f.db.exec("UPDATE TELVO_MAT.NOTA_ENTRADA SET SITUACAO = 'A'");
}

void SemRecepcao(LiberacaoDaJanela &f)
{
    SemNotaFechada(f);
    f.db.exec("DELETE FROM TELVO_VEN.ITEM_LOTE_DEVOLUCAO");
    f.db.exec("DELETE FROM TELVO_VEN.LOTE_DEVOLUCAO");
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Verificacoes, LiberacaoRecusada,
    ::testing::Values(
        RecusaLiberacaoCase{
            {"ACustomerWithoutOrderIsNamed"},
            [](LiberacaoDaJanela &f) {
                SemRecepcao(f);
                f.db.exec("DELETE FROM TELVO_VEN.BOLETIM_PEDIDO_REFATURADO "
                          "WHERE SEQUENCIAL_PEDIDO = 41");
            },
            QStringLiteral("Não é possível fazer a Liberação para o Faturamento pois ainda não "
                           "foi gerado o pedido para o cliente: 300")},
        // Without any order link the button releases, and names the first customer.
        RecusaLiberacaoCase{
            {"NoOrderAtAll"},
            [](LiberacaoDaJanela &f) {
                SemRecepcao(f);
                f.db.exec("DELETE FROM TELVO_VEN.BOLETIM_PEDIDO_REFATURADO");
            },
            QStringLiteral("Não é possível fazer a Liberação para o Faturamento pois ainda não "
                           "foi gerado o pedido para o cliente: 200")},
        RecusaLiberacaoCase{
            {"ACancelledOrderIsNoOrder"},
            [](LiberacaoDaJanela &f) {
                SemRecepcao(f);
                f.db.exec("UPDATE TELVO_VEN.PEDIDO SET SITUACAO = 'C' WHERE SEQUENCIAL_PEDIDO = 41");
            },
            QStringLiteral("Não é possível fazer a Liberação para o Faturamento pois ainda não "
                           "foi gerado o pedido para o cliente: 300")},
        RecusaLiberacaoCase{{"NoReception"},
                            SemRecepcao,
                            QStringLiteral("É necessário efetuar primeiro a Recepção Física dos itens para "
                                           "depois liberar para o Faturamento! Verifique!")},
        RecusaLiberacaoCase{{"NoClosedEntryInvoice"},
                            SemNotaFechada,
                            QStringLiteral("Não é possível liberar para Faturamento! Não localizado Nota "
                                           "Entrada Fechada para esta Devolução!")}),
    casetable::CaseName);

TEST_F(LiberacaoDaJanela, NoToTheQuestionReleasesNothing)
{
    Libera(mrNo);
    EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("Confirma a liberação para Faturamento?")});
    EXPECT_EQ(Etiquetas(), 0);
    EXPECT_TRUE(espia.chamadas.isEmpty());
}

// ---- the release

TEST_F(LiberacaoDaJanela, EveryReceivedBoxShipsOnItsCustomersOrderItemOfItsProduct)
{
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        EXPECT_EQ(j.b_Liberar_Expedicao->Hint(), "Liberar para Faturamento");
        dialogs.Answer(mrYes);
        Clica(j.b_Liberar_Expedicao);
        // The header shows the stored flag, and the button turns to the undo.
        EXPECT_EQ(j.MainTable->FieldByName(QStringLiteral("DESC_RAFATURAMENTO"))->AsString(), "NÃO");
        EXPECT_EQ(j.MainTable->FieldByName(QStringLiteral("PENDENTE_REFATURAMENTO"))->AsFloat(), 1);
        EXPECT_EQ(j.b_Liberar_Expedicao->Hint(), "Desfazer liberação para Faturamento");
        for (TSpeedButton *b : {j.SpeedButton4, j.SpeedButton5, j.SpeedButton7})
            EXPECT_FALSE(b->Enabled()) << b->Name().toStdString();
        EXPECT_FALSE(j.Q_Pedido->ControlsDisabled());
        Sai(j);
    });
    EXPECT_EQ(Caixas(4001), (QStringList{"4100001", "4100002"}));
    EXPECT_EQ(Caixas(4002), QStringList{"4100003"});
    EXPECT_EQ(Caixas(4101), QStringList{"4100004"});
    EXPECT_EQ(Etiquetas(), 4);
    // Each tag carries its box and the release's day and workstation.
    EXPECT_EQ(
        db.count("TELVO_VEN.ITEM_PEDIDO_LOTE",
                 "SEQUENCIAL_ITEM_PEDIDO = 4002 AND ID_LOTE = 4100003 AND PESO = 9 AND SEQUENCIAL_PRODUTO = 8"
                 " AND DATA_PRODUCAO = TO_DATE('2024-05-02', 'YYYY-MM-DD') AND CODIGO_ALMOXARIFADO = 10"
                 " AND QUANTIDADE = 1 AND DATA_MOVIMENTACAO = TO_DATE('2024-05-20', 'YYYY-MM-DD')"
                 " AND IMPORTADO = 0 AND ID_REGISTRO_ABATE_CAPOTE IS NULL"
                 " AND ID_ITEM_PEDIDO_LOTE_CAPOTE IS NULL AND NOME_TERMINAL = '" +
                     NomeEstacao().toStdString() + "'"),
        1);
    // The stand-in brought every item in line with its tags, once each.
    EXPECT_EQ(Expedido(4001), "2/21.75/1");
    EXPECT_EQ(Expedido(4002), "1/9/1");
    EXPECT_EQ(Expedido(4101), "1/12/1");
    EXPECT_EQ(espia.chamadas, (QStringList{"4001/1", "4002/1", "4101/1"}));
    EXPECT_EQ(PedidoExpedido(40), 1);
    EXPECT_EQ(PedidoExpedido(41), 1);
    EXPECT_EQ(Gravado("PENDENTE_REFATURAMENTO", 1), 1);
}

// Two items of one product on the order used to take every box each, so the
// order shipped each box twice; each box goes on the first item.
TEST_F(LiberacaoDaJanela, ASecondItemOfTheProductDoesNotShipTheBoxesAgain)
{
    ItemRefat(4003, 40, Produto);
    Libera();
    EXPECT_EQ(Caixas(4001), (QStringList{"4100001", "4100002"}));
    EXPECT_TRUE(Caixas(4003).isEmpty());
    EXPECT_EQ(Etiquetas(), 4);
    EXPECT_EQ(Expedido(4003), "0/0/1");
}

// A warehouse shipment's order is released through the same unit; the
// report then stays pending re-invoicing.
TEST_F(LiberacaoDaJanela, AWarehouseShipmentKeepsTheReportPending)
{
    db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET TIPO_REFATURAMENTO = 'A'");
    boletim::GeraLiberacao({1, 200, 40, QStringLiteral("ESTACAO")});
    EXPECT_EQ(Caixas(4001), (QStringList{"4100001", "4100002"}));
    EXPECT_EQ(PedidoExpedido(40), 1);
    EXPECT_EQ(Gravado("PENDENTE_REFATURAMENTO", 1), 0);
}

// The grid was read while customer 300 still waited for its order (which
// another session has made since); customer 200 also has a cancelled order
// 42; order 41 is released already. Only order 40 is released.
TEST_F(LiberacaoDaJanela, TheWalkSkipsPlaceholderCancelledAndReleasedRows)
{
    db.exec("DELETE FROM TELVO_VEN.BOLETIM_PEDIDO_REFATURADO WHERE SEQUENCIAL_PEDIDO = 41");
    PedidoRefat(42, 200, "C");
    ItemRefat(4201, 42, Produto);
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        db.insert("TELVO_VEN.BOLETIM_PEDIDO_REFATURADO", {{"ID_BOLETIM_PEDIDO_REFATURADO", num(41)},
                                                          {"ID_BOLETIM_OCORRENCIA_DEV", num(1)},
                                                          {"SEQUENCIAL_PEDIDO", num(41)}});
        db.exec("UPDATE TELVO_VEN.PEDIDO SET EXPEDIDO = 1 WHERE SEQUENCIAL_PEDIDO = 41");
        ASSERT_EQ(j.Q_Pedido->RecordCount(), 3); // 40, 42 and the row waiting for 300's order
        dialogs.Answer(mrYes);
        Clica(j.b_Liberar_Expedicao);
        ASSERT_EQ(j.Q_Pedido->RecordCount(), 3); // 40, 42, 41
        Sai(j);
    });
    EXPECT_EQ(espia.chamadas, (QStringList{"4001/1", "4002/1"}));
    EXPECT_EQ(Etiquetas(), 3);
    EXPECT_TRUE(Caixas(4201).isEmpty());
    EXPECT_TRUE(Caixas(4101).isEmpty());
    EXPECT_EQ(PedidoExpedido(42), 0);
}

// Each order commits on its own: a failure on order 41 keeps order 40
// released, leaves nothing of 41, and the grid shows what was committed.
TEST_F(LiberacaoDaJanela, AFailureInTheWalkKeepsTheOrdersReleasedBeforeIt)
{
    espia.falhaNoItem = 4101;
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        dialogs.Answer(mrYes);
        EXPECT_ANY_THROW(j.b_Liberar_ExpedicaoClick(j.b_Liberar_Expedicao));
        EXPECT_FALSE(j.Q_Pedido->ControlsDisabled());
        ASSERT_TRUE(j.Q_Pedido->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(40.0)));
        EXPECT_EQ(j.Q_Pedido->FieldByName(QStringLiteral("EXPEDIDO"))->AsFloat(), 1);
        Sai(j);
    });
    EXPECT_EQ(PedidoExpedido(40), 1);
    EXPECT_EQ(Caixas(4001), (QStringList{"4100001", "4100002"}));
    EXPECT_EQ(PedidoExpedido(41), 0);
    EXPECT_TRUE(Caixas(4101).isEmpty());
    EXPECT_EQ(Expedido(4101), "0/0/0");
}

// ---- the undo

class LiberacaoDesfeita : public LiberacaoDaJanela
{
public:
    LiberacaoDesfeita()
    {
        boletim::GeraLiberacao({1, 200, 40, QStringLiteral("ESTACAO")});
        boletim::GeraLiberacao({1, 300, 41, QStringLiteral("ESTACAO")});
        espia.chamadas.clear();
    }

    // Opens report 1 on the undo face and clicks it, answering its question
    // with `resposta` (and a refusal, when `recusa`, with OK).
    void Desfaz(int resposta, bool recusa = false)
    {
        Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
            EXPECT_EQ(j.b_Liberar_Expedicao->Hint(), "Desfazer liberação para Faturamento");
            EXPECT_FALSE(j.SpeedButton4->Enabled());
            dialogs.Answer(resposta);
            if (recusa)
                dialogs.Answer(mrOk);
            Clica(j.b_Liberar_Expedicao);
            liberado = j.b_Liberar_Expedicao->Hint() == QStringLiteral("Desfazer liberação para Faturamento");
            Sai(j);
        });
    }

    bool liberado = true;
};

TEST_F(LiberacaoDesfeita, IsRefusedNamingTheFirstLiveInvoice)
{
    Nota(700, 41, 7002, "A");
    Nota(701, 40, 7001, "A");
    Nota(702, 40, 7000, "A");
    db.exec("UPDATE TELVO_MAT.NOTA_SAIDA SET DATA_EMISSAO = TO_DATE('2024-05-19', 'YYYY-MM-DD') "
            "WHERE SEQUENCIAL_NOTA_SAIDA IN (700, 701)");
    db.exec("UPDATE TELVO_MAT.NOTA_SAIDA SET SITUACAO = 'C' WHERE SEQUENCIAL_NOTA_SAIDA = 702");
    db.exec("UPDATE TELVO_MAT.NOTA_SAIDA SET SITUACAO = 'F' WHERE SEQUENCIAL_NOTA_SAIDA = 701");
    Desfaz(mrYes, true);
    EXPECT_EQ(dialogs.Texts().back(),
              "Não é possível desfazer a Liberação para o Faturamento pois os Pedidos já "
              "foram Faturados! Nota Saida 7001 com Data Faturamento: 19/05/2024");
    EXPECT_TRUE(liberado);
    EXPECT_EQ(Etiquetas(), 4);
    EXPECT_TRUE(espia.chamadas.isEmpty());
}

TEST_F(LiberacaoDesfeita, NoKeepsTheRelease)
{
    Desfaz(mrNo);
    EXPECT_EQ(dialogs.Texts(),
              QStringList{QStringLiteral("Deseja desfazer a Liberação para o Faturamento?")});
    EXPECT_EQ(Etiquetas(), 4);
}

// The undo is all or nothing: a failure on the last item leaves every tag and flag.
TEST_F(LiberacaoDesfeita, AFailedUndoLeavesTheReleaseWhole)
{
    espia.falhaNoItem = 4101;
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        dialogs.Answer(mrYes);
        EXPECT_ANY_THROW(j.b_Liberar_ExpedicaoClick(j.b_Liberar_Expedicao));
        Sai(j);
    });
    EXPECT_EQ(espia.chamadas, (QStringList{"4001/", "4002/", "4101/"}));
    EXPECT_EQ(Etiquetas(), 4);
    EXPECT_EQ(Expedido(4001), "2/21.75/1");
    EXPECT_EQ(PedidoExpedido(40) + PedidoExpedido(41), 2);
    EXPECT_EQ(Gravado("PENDENTE_REFATURAMENTO", 1), 1);
}

struct NotaCanceladaCase : casetable::NamedCase
{
    const char *situacao;
};

class DesfazComNota : public LiberacaoDesfeita, public ::testing::WithParamInterface<NotaCanceladaCase>
{
};

// With no invoice, or only invoices cancelled or in "R": every tag goes,
// each item is brought in line through the stand-in without the flag, the
// orders are not shipped and the report is pending again.
TEST_P(DesfazComNota, UndoesEveryOrdersTagsAndFlags)
{
    if (GetParam().situacao) {
        Nota(700, 40, 7001, "A");
        db.exec("UPDATE TELVO_MAT.NOTA_SAIDA SET SITUACAO = :S", {{"S", text(GetParam().situacao)}});
    }
    Desfaz(mrYes);
    EXPECT_FALSE(liberado);
    EXPECT_EQ(Etiquetas(), 0);
    EXPECT_EQ(espia.chamadas, (QStringList{"4001/", "4002/", "4101/"}));
    for (double item : {4001, 4002, 4101})
        EXPECT_EQ(Expedido(item), "0/0/0") << item;
    EXPECT_EQ(PedidoExpedido(40) + PedidoExpedido(41), 0);
    EXPECT_EQ(Gravado("PENDENTE_REFATURAMENTO", 1), 0);
    // The sales order's own shipped tag stays.
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO_LOTE"), 1);
}

INSTANTIATE_TEST_SUITE_P(Notas, DesfazComNota,
                         ::testing::Values(NotaCanceladaCase{{"SemNota"}, nullptr},
                                           NotaCanceladaCase{{"NotaCancelada"}, "C"},
                                           NotaCanceladaCase{{"NotaEmR"}, "R"}),
                         casetable::CaseName);

// The release and its undo commit what they write: the header shows the
// stored flag and text, and closing the window asks nothing, since the user
// typed nothing.
TEST_F(LiberacaoDaJanela, ClosingAfterTheReleaseAndItsUndoAsksNothing)
{
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        dialogs.Answer(mrYes);
        Clica(j.b_Liberar_Expedicao);
        EXPECT_EQ(j.MainTable->FieldByName(QStringLiteral("DESC_RAFATURAMENTO"))->AsString(), "NÃO");
        EXPECT_EQ(j.MainTable->FieldByName(QStringLiteral("PENDENTE_REFATURAMENTO"))->AsInteger(), 1);
        j.B_Sair->Click();
    });
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        dialogs.Answer(mrYes);
        Clica(j.b_Liberar_Expedicao);
        EXPECT_EQ(j.MainTable->FieldByName(QStringLiteral("DESC_RAFATURAMENTO"))->AsString(), "SIM");
        j.B_Sair->Click();
    });
    EXPECT_EQ(dialogs.Texts(),
              (QStringList{QStringLiteral("Confirma a liberação para Faturamento?"),
                           QStringLiteral("Deseja desfazer a Liberação para o Faturamento?")}));
    EXPECT_EQ(Gravado("PENDENTE_REFATURAMENTO", 1), 0);
}
