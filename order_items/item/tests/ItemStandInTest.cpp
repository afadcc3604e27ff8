// The stand-ins of the database functions the item window calls, through
// SQL: the commission, the average box weight, the sales quota and the two
// stock functions.

#include "ItemFixture.h"

namespace {

using testdb::num;
using testdb::text;

// Adds boxes in stock to the item fixture. Each test calls a function through a SELECT on the test
// database and changes the rows between calls, so one query is seen both before and after the data
// that should move its result.
class StandInItem : public ItemFixture
{
protected:
    // The default warehouse 5 is the one the queries below ask for, so a box given another number
    // must stay out of their results.
    void Caixa(double numero, double produto, double peso, int almoxarifado = 5)
    {
        db.insert("TELVO_PCP.CAIXA_ESTOQUE", {{"NUMERO_CAIXA", num(numero)},
                                              {"CODIGO_EMPRESA", num(1)},
                                              {"CODIGO_ALMOXARIFADO", num(almoxarifado)},
                                              {"SEQUENCIAL_PRODUTO", num(produto)},
                                              {"PESO_LIQUIDO", num(peso)},
                                              {"DATA_PRODUCAO", testdb::date(2024, 5, 20)}});
    }
};

TEST_F(StandInItem, CommissionPrefersTheTablesRowAndIsNullWithoutOne)
{
    auto comissao = [&](double produto, const dbserver::Value &tabela) {
        return db.value("SELECT TELVO_VEN.PKG_PEDIDO.COMISSAO(10, :P, :T) FROM DUAL",
                        {{"P", num(produto)}, {"T", tabela}});
    };
    EXPECT_TRUE(comissao(7, num(1)).isNull());
    db.insert("TELVO_VEN.COMISSAO_PRODUTO", {{"SEQUENCIAL_PRODUTO", num(7)}, {"PERCENTUAL", num(3)}});
    // The row above names no price table and this one names table 1, so both fit table 1 and the
    // expected 4.5 shows that the specific row wins over the general 3.
    db.insert(
        "TELVO_VEN.COMISSAO_PRODUTO",
        {{"SEQUENCIAL_PRODUTO", num(7)}, {"SEQUENCIAL_TABELA_PRECO", num(1)}, {"PERCENTUAL", num(4.5)}});
    EXPECT_DOUBLE_EQ(comissao(7, num(1)).number, 4.5);
    EXPECT_DOUBLE_EQ(comissao(7, dbserver::Value::null()).number, 4.5) << "the order's table";
    EXPECT_DOUBLE_EQ(comissao(7, num(9)).number, 3) << "another table: the row for every table";
}

TEST_F(StandInItem, AverageWeightOfTheBoxesInTheWarehouseOrZero)
{
    // A lambda, so that the same query runs on the empty stock and again after the inserts.
    auto peso = [&] {
        return db.value("SELECT TELVO_VEN.PKG_ITEM_PEDIDO.PESO_MEDIO(7, 1, SYSDATE, 5) FROM DUAL").number;
    };
    EXPECT_EQ(peso(), 0);
    Caixa(1, 7, 12);
    Caixa(2, 7, 13);
    Caixa(3, 7, 40, 6); // another warehouse
    // (12 + 13) / 2 = 12.5; counting the 40 of warehouse 6 would give about 21.67.
    EXPECT_DOUBLE_EQ(peso(), 12.5);
}

TEST_F(StandInItem, QuotaLeftForTheRegionPeriodAndCampaign)
{
    auto cota = [&](const dbserver::Value &campanha) {
        return db.value("SELECT TELVO_VEN.PKG_DISPONIBILIDADE_PRODUTO.ESTOQUE_DISPONIVEL_COTA(1, 7, 1, NULL, "
                        "SYSDATE, :C) FROM DUAL",
                        {{"C", campanha}});
    };
    EXPECT_TRUE(cota(dbserver::Value::null()).isNull()) << "no quota";
    // The query passes SYSDATE, so the database clock has to fall within these May 2024 dates for
    // the quota to be found.
    db.insert("TELVO_VEN.COTA_PRODUTO", {{"ID_COTA_PRODUTO", num(1)},
                                         {"CODIGO_EMPRESA", num(1)},
                                         {"SEQUENCIAL_PRODUTO", num(7)},
                                         {"SEQUENCIAL_REGIAO_VENDA", num(1)},
                                         {"ID_CAMPANHA_FIFO", num(4)},
                                         {"DATA_INICIAL", testdb::date(2024, 5, 1)},
                                         {"DATA_FINAL", testdb::date(2024, 5, 31)},
                                         {"QUANTIDADE", num(60)}});
    Item(1, 7, "P", 25, 30);
    EXPECT_TRUE(cota(dbserver::Value::null()).isNull()) << "the quota is the campaign's";
    // 60 of quota less the item's quantity of 25 leaves 35.
    EXPECT_DOUBLE_EQ(cota(num(4)).number, 35);
}

TEST_F(StandInItem, StockFunctionsCountTheMaterialsBoxes)
{
    Caixa(1, 7, 12);
    Caixa(2, 7, 13);
    const std::string producao =
        "SELECT S.SEQUENCIAL_PRODUTO, S.QTDE_DISPONIVEL_PRODUCAO, S.PESO_DISPONIVEL_PRODUCAO FROM "
        "TABLE(TELVO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL(1, 5, 'M1', SYSDATE)) S";
    EXPECT_EQ(db.value(producao).number, 7);
    // db.value reads the first column, which is the product in this query, so the box count needs
    // an outer SELECT.
    EXPECT_EQ(db.value("SELECT S.QTDE_DISPONIVEL_PRODUCAO FROM (" + producao + ") S").number, 2);
    // An open order shipping today asks for 5 kg; without a shipping date the
    // stock date counts.
    Item(1, 7, "P", 5, 30);
    // With no WHERE, every order gets today's date; TRUNC drops the time so that it equals the
    // TRUNC(SYSDATE) passed below.
    db.exec("UPDATE TELVO_VEN.PEDIDO SET DATA_EMBARQUE = TRUNC(SYSDATE)");
    // The boxes weigh 12 + 13 = 25, and the order's 5 leaves 20.
    EXPECT_DOUBLE_EQ(db.value("SELECT S.PESO_DISPONIVEL FROM TABLE(TELVO_MAT.PKG_SALDO_ESTOQUE."
                              "PPL_SALDO_COMERCIAL_DISPONIVEL(5, 'M1', TRUNC(SYSDATE), NULL)) S")
                         .number,
                     20);
    // The last argument is now yesterday, so today's order falls outside it and the full 25
    // remains.
    EXPECT_DOUBLE_EQ(
        db.value("SELECT S.PESO_DISPONIVEL FROM TABLE(TELVO_MAT.PKG_SALDO_ESTOQUE."
                 "PPL_SALDO_COMERCIAL_DISPONIVEL(5, 'M1', TRUNC(SYSDATE), TRUNC(SYSDATE) - 1)) S")
            .number,
        25)
        << "an order shipping after the date asked for is not taken off";
}

} // namespace
