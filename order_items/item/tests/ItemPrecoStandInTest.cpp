// The stand-in of the price-table function through SQL: the table's prices,
// which release applies to the sale, the promotion and the agreement.

#include "ItemFixture.h"

#include <vector>

namespace {

using dbserver::Value;
using testdb::num;
using testdb::text;

// Clients 100 and 101 share the CGC_MATRIZ 'M' and so form one network. Client 102 is left without
// it, which lets the release cases tell a client of the network from one outside it.
class StandInPreco : public ItemFixture
{
protected:
    StandInPreco()
    {
        db.insert("TELVO_FIN.CLIENTE", {{"CODIGO_CLIENTE", num(100)}, {"CGC", text("100")}});
        db.exec("UPDATE TELVO_FIN.CLIENTE SET CGC_MATRIZ = 'M' WHERE CODIGO_CLIENTE = 100");
        db.insert("TELVO_FIN.CLIENTE", {{"CODIGO_CLIENTE", num(101)}, {"CGC", text("101")}});
        db.exec("UPDATE TELVO_FIN.CLIENTE SET CGC_MATRIZ = 'M' WHERE CODIGO_CLIENTE = 101");
        db.insert("TELVO_FIN.CLIENTE", {{"CODIGO_CLIENTE", num(102)}, {"CGC", text("102")}});
    }

    // One column of the function's row for product 7 of table 1 sold on
    // 2024-05-22 to client 100 on condition 1 for item 55; Null without a row.
    Value Coluna(const char *coluna, double produto = 7, double condicao = 1)
    {
        // A column name cannot be a bind variable, so it is joined into the SQL and has to be a
        // literal of the test. The sale date carries an hour while the validity dates carry none,
        // so the function has to compare whole days: a promotion ending on the 22nd must still
        // count at 15:00.
        return db.value(std::string("SELECT S.") + coluna +
                            " FROM TABLE(TELVO_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO(1, :P, 1, 100, :C, "
                            ":D, 1, 1, 20, NULL, NULL, 0, 0, 55, NULL)) S",
                        {{"P", num(produto)}, {"C", num(condicao)}, {"D", testdb::date(2024, 5, 22, 15)}});
    }

    // The cases fill this by position, as in {9.5, 100, ontem, amanha}, and leave the remaining
    // members at their defaults. The defaults describe the plainest release that applies: client
    // 100, valid on the sale's day, for no particular condition or item.
    struct Liberacao
    {
        double preco;
        double cliente = 100;
        Value inicio = testdb::date(2024, 5, 22);
        // A null end makes the release valid on its start day alone, which is why one that started
        // yesterday without an end no longer applies.
        Value fim = Value::null();
        // With 1 the release reaches the other clients of the same network, so one given to client
        // 101 also serves client 100.
        int rede = 0;
        Value condicao = Value::null();
        Value item = Value::null();
    };

    void Libera(const Liberacao &l)
    {
        // The id is raised before use, so a later call creates a release with a higher id. The
        // lists of cases therefore run from the oldest release to the newest.
        db.insert("TELVO_VEN.LIBERACAO_PRECO", {{"ID_LIBERACAO_PRECO", num(++ultima)},
                                                {"CODIGO_EMPRESA", num(1)},
                                                {"CODIGO_CLIENTE", num(l.cliente)},
                                                {"SEQUENCIAL_TABELA_PRECO", num(1)},
                                                {"SEQUENCIAL_PRODUTO", num(7)},
                                                {"PRECO_LIBERADO", num(l.preco)},
                                                {"DATA_VENCIMENTO", l.inicio},
                                                {"DATA_VENCIMENTO_FINAL", l.fim},
                                                {"REDE", num(l.rede)},
                                                {"SEQUENCIAL_CONDICAO_PAGAMENTO", l.condicao},
                                                {"SEQUENCIAL_ITEM_PEDIDO", l.item}});
    }

    // Not reset when a case empties the table, so ids do not repeat within a test.
    int ultima = 0;
};

// A product without a price on the table gives no row, which Coluna returns as Null. Once there is
// a row, the candidates that do not apply come as 0, which the choice of the price passes over.
TEST_F(StandInPreco, NoRowWithoutTheTablesPriceOtherwiseZerosWhereNothingApplies)
{
    EXPECT_TRUE(Coluna("PRECO_TABELA", 13).isNull()) << "product 13 is not on the table";
    EXPECT_DOUBLE_EQ(Coluna("PRECO_TABELA").number, 10);
    for (const char *coluna : {"PRECO_MINIMO", "PRECO_PROMOCAO", "PRECO_LIBERADO", "PRECO_ACORDO"})
        EXPECT_EQ(Coluna(coluna).number, 0) << coluna;
    // The minimum is a column of the table's own price row, so it appears without a release,
    // promotion or agreement.
    db.exec("UPDATE TELVO_VEN.ITEM_PRECO SET PRECO_MINIMO = 9.5 WHERE SEQUENCIAL_PRODUTO = 7");
    EXPECT_DOUBLE_EQ(Coluna("PRECO_MINIMO").number, 9.5);
}

// On a table of type CO a price row serves only the condition it names. The general row is no
// fallback: after the row for condition 2 is added at 11, condition 1 still finds no price.
TEST_F(StandInPreco, ConditionTablesPriceOnlyTheConditionsRow)
{
    db.exec("UPDATE TELVO_VEN.TABELA_PRECO SET TIPO_PRECO = 'CO'");
    EXPECT_TRUE(Coluna("PRECO_TABELA").isNull()) << "the fixture's row names no condition";
    db.insert("TELVO_VEN.ITEM_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(1)},
                                       {"SEQUENCIAL_PRODUTO", num(7)},
                                       {"SEQUENCIAL_CONDICAO_PAGAMENTO", num(2)},
                                       {"PRECO", num(11)}});
    EXPECT_DOUBLE_EQ(Coluna("PRECO_TABELA", 7, 2).number, 11);
    EXPECT_TRUE(Coluna("PRECO_TABELA", 7, 1).isNull());
}

TEST_F(StandInPreco, ReleasesFollowTheReadingRule)
{
    // One reading of the release table: the rows it holds and the released price expected for
    // client 100, condition 1 and item 55, where 0 means that none applies.
    struct Caso
    {
        const char *nome;
        std::vector<Liberacao> liberacoes;
        double esperado;
    };
    // These surround the sale date of the 22nd that Coluna passes, so the ranges can end before
    // it, on it or after it.
    const Value ontem = testdb::date(2024, 5, 21), hoje = testdb::date(2024, 5, 22),
                amanha = testdb::date(2024, 5, 23);
    const std::vector<Caso> casos = {
        {"own client, valid today alone", {{9.5}}, 9.5},
        {"starts tomorrow", {{9.5, 100, amanha}}, 0},
        {"ended yesterday", {{9.5, 100, ontem}}, 0},
        {"a range through today", {{9.5, 100, ontem, amanha}}, 9.5},
        {"a range ending today", {{9.5, 100, ontem, hoje}}, 9.5},
        {"another client", {{9.5, 101}}, 0},
        {"another client of the network, network release", {{9.5, 101, hoje, Value::null(), 1}}, 9.5},
        {"a client outside the network", {{9.5, 102, hoje, Value::null(), 1}}, 0},
        {"another condition", {{9.5, 100, hoje, Value::null(), 0, num(2)}}, 0},
        {"the order's condition", {{9.5, 100, hoje, Value::null(), 0, num(1)}}, 9.5},
        {"another item", {{9.5, 100, hoje, Value::null(), 0, Value::null(), num(56)}}, 0},
        {"the item's own release before a newer one",
         {{9.1, 100, ontem, amanha, 0, Value::null(), num(55)}, {9.5}},
         9.1},
        {"the newest without one of the item", {{9.1, 100, ontem, amanha}, {9.5}}, 9.5},
    };
    for (const Caso &c : casos) {
        // The cases share one database, so the releases of the previous case have to go first.
        // Otherwise the 9.5 of the first case would still apply in the second, which expects 0.
        db.exec("DELETE FROM TELVO_VEN.LIBERACAO_PRECO");
        for (const Liberacao &l : c.liberacoes)
            Libera(l);
        // With two releases that apply, the one naming item 55 wins at 9.1 although the other is
        // newer. When neither names an item, the newer one wins at 9.5.
        EXPECT_DOUBLE_EQ(Coluna("PRECO_LIBERADO").number, c.esperado) << c.nome;
    }
}

TEST_F(StandInPreco, PromotionOfTheDateAndTheMostSpecificAgreement)
{
    db.insert("TELVO_VEN.PROMOCAO_PRODUTO", {{"ID_PROMOCAO_PRODUTO", num(1)},
                                             {"SEQUENCIAL_PRODUTO", num(7)},
                                             {"PRECO_PROMOCAO", num(7)},
                                             {"DATA_INICIAL", testdb::date(2024, 5, 20)},
                                             {"DATA_FINAL", testdb::date(2024, 5, 22)}});
    // This one starts the day after the sale. It is cheaper than the first, so choosing by price
    // without looking at the dates would return 6 instead of 7.
    db.insert("TELVO_VEN.PROMOCAO_PRODUTO", {{"ID_PROMOCAO_PRODUTO", num(2)},
                                             {"SEQUENCIAL_PRODUTO", num(7)},
                                             {"PRECO_PROMOCAO", num(6)},
                                             {"DATA_INICIAL", testdb::date(2024, 5, 23)},
                                             {"DATA_FINAL", testdb::date(2024, 5, 30)}});
    EXPECT_DOUBLE_EQ(Coluna("PRECO_PROMOCAO").number, 7) << "the last day counts; tomorrow's does not";

    // Adds an agreement for client 100 whose scope is the one column named by the caller: company,
    // product line or product. The discount is a percentage of the table price of 10, so 10 gives
    // 9.
    auto acordo = [&](double id, const char *coluna, double valor, double desconto) {
        db.insert("TELVO_VEN.CONDICAO_DESCONTO", {{"ID_CONDICAO_DESCONTO", num(id)},
                                                  {"CODIGO_CLIENTE", num(100)},
                                                  {coluna, num(valor)},
                                                  {"DESCONTO_INSTRUCAO", num(desconto)}});
    };
    acordo(1, "CODIGO_EMPRESA", 1, 10);
    EXPECT_DOUBLE_EQ(Coluna("PRECO_ACORDO").number, 9);
    acordo(2, "SEQUENCIAL_LINHA", 1, 20);
    EXPECT_DOUBLE_EQ(Coluna("PRECO_ACORDO").number, 8) << "the line's agreement";
    // The earlier agreements stay in place, so the steps show that the narrowest scope wins, not
    // the largest discount or a sum: the product's 15 percent replaces the line's 20 and the price
    // rises from 8 to 8.5.
    acordo(3, "SEQUENCIAL_PRODUTO", 7, 15);
    EXPECT_DOUBLE_EQ(Coluna("PRECO_ACORDO").number, 8.5) << "the product's agreement";
    acordo(4, "SEQUENCIAL_PRODUTO", 8, 50);
    EXPECT_DOUBLE_EQ(Coluna("PRECO_ACORDO").number, 8.5) << "another product's does not apply";
}

// Follows table 1 from standing alone to being derived from table 2. The order of the steps
// matters, since each expectation depends on the rows added up to that point.
TEST_F(StandInPreco, CapSaleAndDerivedTablesBase)
{
    EXPECT_GT(Coluna("PRECO_MAXIMO").number, 1e9) << "no maximum: no price reaches it";
    EXPECT_EQ(Coluna("VENDA_LIBERADA").number, 1);
    // A null maximum means no limit and comes back as a huge number, while a stored 0 must stay 0.
    // Treating the two alike would turn a limit into none.
    db.exec(
        "UPDATE TELVO_VEN.ITEM_PRECO SET PRECO_MAXIMO = 0, VENDA_LIBERADA = 0 WHERE SEQUENCIAL_PRODUTO = 7");
    EXPECT_EQ(Coluna("PRECO_MAXIMO").number, 0) << "a maximum of 0 is delivered as it is";
    EXPECT_EQ(Coluna("VENDA_LIBERADA").number, 0);
    EXPECT_EQ(Coluna("TABELA_PRECO_BASE").number, 0);
    EXPECT_TRUE(Coluna("SEQUENCIAL_PRODUTO_BASE").isNull());

    db.insert("TELVO_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(2)}, {"NUMERO_TABELA", num(20)}});
    // Naming a base is enough for its id and number to be returned. The base's product and price
    // stay empty until the base holds the product as well.
    db.exec("UPDATE TELVO_VEN.TABELA_PRECO SET SEQUENCIAL_TABELA_PRECO_BASE = 2 WHERE "
            "SEQUENCIAL_TABELA_PRECO = 1");
    EXPECT_EQ(Coluna("TABELA_PRECO_BASE").number, 2);
    EXPECT_EQ(Coluna("NUMERO_TABELA_BASE").number, 20);
    EXPECT_TRUE(Coluna("SEQUENCIAL_PRODUTO_BASE").isNull()) << "the base does not hold 0501";
    db.insert("TELVO_VEN.ITEM_PRECO",
              {{"SEQUENCIAL_TABELA_PRECO", num(2)}, {"SEQUENCIAL_PRODUTO", num(7)}, {"PRECO", num(11)}});
    // Product 13 has no row on table 1, so its price of 14 can only come from the base. Product 7
    // is on both and keeps the derived table's 10 over the base's 11.
    db.insert("TELVO_VEN.ITEM_PRECO",
              {{"SEQUENCIAL_TABELA_PRECO", num(2)}, {"SEQUENCIAL_PRODUTO", num(13)}, {"PRECO", num(14)}});
    EXPECT_EQ(Coluna("SEQUENCIAL_PRODUTO_BASE").number, 7);
    EXPECT_EQ(Coluna("PRECO_BASE").number, 11);
    EXPECT_EQ(Coluna("PRECO_TABELA").number, 10) << "the derived table's own price";
    EXPECT_EQ(Coluna("PRECO_TABELA", 13).number, 14) << "a product only the base holds is priced from it";
}

TEST_F(StandInPreco, MinimumByQuantityAndTheCampaignsPrice)
{
    db.exec("UPDATE TELVO_VEN.ITEM_PRECO SET PRECO_MINIMO = 9.5 WHERE SEQUENCIAL_PRODUTO = 7");
    // Two bands for product 7: from 100 the minimum price is 9, and from 200 it is 8.5. Below 100
    // the 9.5 set on the price row stands.
    for (const auto &[minima, preco] : {std::pair{100.0, 9.0}, std::pair{200.0, 8.5}})
        db.insert("TELVO_VEN.ITEM_PRECO_QUANTIDADE", {{"SEQUENCIAL_TABELA_PRECO", num(1)},
                                                      {"SEQUENCIAL_PRODUTO", num(7)},
                                                      {"QUANTIDADE_MINIMA", num(minima)},
                                                      {"PRECO_MINIMO", num(preco)}});
    db.insert("TELVO_VEN.CAMPANHA_FIFO", {{"ID_CAMPANHA_FIFO", num(901)}});
    db.insert("TELVO_VEN.CAMPANHA_FIFO_ITEM",
              {{"ID_CAMPANHA_FIFO", num(901)}, {"SEQUENCIAL_PRODUTO", num(7)}, {"PRECO_FIFO", num(9.25)}});
    // Like Coluna, but with product 7 and condition 1 fixed and the quantity and campaign left to
    // the caller. It returns the number alone.
    auto linha = [&](double quantidade, const Value &campanha, const char *coluna) {
        return db
            .value(
                std::string("SELECT S.") + coluna +
                    " FROM TABLE(TELVO_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO(1, 7, 1, 100, 1, :D, 1, 1, 20, "
                    "NULL, NULL, 0, :Q, 55, :C)) S",
                {{"D", testdb::date(2024, 5, 22)}, {"Q", num(quantidade)}, {"C", campanha}})
            .number;
    };
    struct Faixa
    {
        double quantidade, minimo, peso;
    };
    // The highest band reached applies and its lower limit is inclusive: 99 keeps 9.5 with weight
    // 0, 100 gives 9 with weight 100, and 250 gives 8.5 with weight 200. PRECO_MINIMO_TABELA stays
    // at 9.5 throughout.
    for (const Faixa &f : {Faixa{99, 9.5, 0}, Faixa{100, 9, 100}, Faixa{250, 8.5, 200}}) {
        EXPECT_EQ(linha(f.quantidade, Value::null(), "PRECO_MINIMO"), f.minimo) << f.quantidade;
        EXPECT_EQ(linha(f.quantidade, Value::null(), "PESO_MINIMO_NEGOCIADO"), f.peso) << f.quantidade;
        EXPECT_EQ(linha(f.quantidade, Value::null(), "PRECO_MINIMO_TABELA"), 9.5) << "the table's own";
    }
    EXPECT_EQ(linha(0, num(901), "PRECO_FIFO"), 9.25);
    EXPECT_EQ(linha(0, Value::null(), "PRECO_FIFO"), 0);
    // The campaign's price is delivered in the released price too. As a release comes first among
    // the candidates, the choice of the price needs no rule for campaigns.
    EXPECT_EQ(linha(0, num(901), "PRECO_LIBERADO"), 9.25)
        << "the campaign's price is the one the window takes";
    EXPECT_EQ(linha(0, Value::null(), "PRECO_LIBERADO"), 0);
}

TEST_F(StandInPreco, TablePriceAndGrossWeight)
{
    EXPECT_EQ(
        db.value("SELECT TELVO_VEN.PKG_TABELA_PRECO.VALOR_UNITARIO_TABELA(1, 7, 1, 1, 100, 1) FROM DUAL")
            .number,
        10);
    EXPECT_TRUE(
        db.value("SELECT TELVO_VEN.PKG_TABELA_PRECO.VALOR_UNITARIO_TABELA(1, 13, 1, 1, 100, 1) FROM DUAL")
            .isNull());
    db.exec("UPDATE TELVO_VEN.PRODUTO SET PESO_LIQUIDO = 20, PESO_BRUTO = 20.5 WHERE SEQUENCIAL_PRODUTO = 7");
    // The difference between gross and net weight is added per piece, not in proportion: 90 + 4 x
    // (20.5 - 20) = 92, where scaling 90 by 20.5 / 20 would give 92.25.
    EXPECT_EQ(db.value("SELECT telvo_ven.peso_bruto_produto(7, 90, 0, 4) FROM DUAL").number, 92);
}

} // namespace
