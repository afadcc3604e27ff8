// The stand-ins of the database functions the order windows call, through SQL.

#include "CaseTable.h"
#include "ItemPedidoRegras.h"
#include "PedidoFixture.h"
#include "PedidoSQL.h"

namespace {

using testdb::num;
using testdb::text;

// One item as the order's lists value it through the database function and
// as the item window values it: they must agree.
struct ValorItemCase : casetable::NamedCase
{
    const char *tipo;        // the item's unit type, "U" or "P"
    const char *unidadePeso; // the product's weight unit
    double pesoLiquido;      // the product's net weight
    double quantidade, valorUnitario, desconto;
    int expedido;
    double quantidadePeso, quantidadeExpedido;
    double pais, indice; // company country, table's currency index (foreign currency 2)
    double esperado;
};

// Adds nothing to the order fixture but the parameter, so each case starts from the fixture's own
// data and changes product 7 and the configuration itself.
class ValorItemTest : public PedidoFixture, public ::testing::WithParamInterface<ValorItemCase>
{
};

// Stores the case as a database row and values it by SQL, then feeds the same numbers to the item
// window's rules in memory. Both results are held against one expected value, so a change to
// either side alone shows up here.
TEST_P(ValorItemTest, TheFunctionAndTheItemWindowGiveOneValue)
{
    const ValorItemCase &c = GetParam();
    // Makes currency 2 the foreign one. The flag computed for the item window further down relies
    // on this same 2.
    db.exec("UPDATE TELVO.CONFIG_TELVO SET CODIGO_PAIS_EMPRESA = :P, MOEDA_ESTRANGEIRA1 = 2",
            {{"P", num(c.pais)}});
    db.exec("UPDATE TELVO_VEN.PRODUTO SET CODIGO_UNIDADE_PESO = :U, CODIGO_UNIDADE_MEDIDA = 'CX', "
            "PESO_LIQUIDO = :L WHERE SEQUENCIAL_PRODUTO = 7",
            {{"U", text(c.unidadePeso)}, {"L", num(c.pesoLiquido)}});
    db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(1)},
                                        {"SEQUENCIAL_PEDIDO", num(10)},
                                        {"SEQUENCIAL_PRODUTO", num(7)},
                                        {"TIPO_UNIDADE_MEDIDA", text(c.tipo)},
                                        {"QUANTIDADE", num(c.quantidade)},
                                        {"VALOR_UNITARIO", num(c.valorUnitario)},
                                        {"DESCONTO", num(c.desconto)},
                                        {"EXPEDIDO", num(c.expedido)},
                                        {"QUANTIDADE_PESO", num(c.quantidadePeso)},
                                        {"QUANTIDADE_EXPEDIDO", num(c.quantidadeExpedido)}});
    // The value expression is placed in a query that supplies the item, product and configuration
    // under the aliases IT, PR and CONFIG. The configuration has no key to join on, hence ON 1 =
    // 1. The order itself is not joined, so no order row is needed.
    const auto lista =
        db.value(QStringLiteral("SELECT %1 FROM TELVO_VEN.ITEM_PEDIDO IT "
                                "JOIN TELVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO "
                                "JOIN TELVO.CONFIG_TELVO CONFIG ON 1 = 1 WHERE IT.SEQUENCIAL_ITEM_PEDIDO = 1")
                     .arg(pedido::SqlValorItem(QStringLiteral(":INDICE")))
                     .toStdString(),
                 {{"INDICE", num(c.indice)}});
    // The comparison allows only a few units in the last binary place, so a result left unrounded,
    // such as 586.5875 for 586.59, fails.
    EXPECT_DOUBLE_EQ(lista.number, c.esperado) << "the database function";

    // Input for the weight per unit. It has to be complete before CalculaMedia is called below,
    // since the total takes its xPeso from that result.
    itempedido::EntradaMedia media;
    media.tipoUnidade = QString::fromLatin1(c.tipo);
    media.unidadeProduto = QString::fromLatin1(c.unidadePeso);
    media.quantidade = c.quantidade;
    media.expedidoItem = c.expedido == 1;
    media.pesoExpedido = c.quantidadePeso;
    media.unidadesExpedidas = c.quantidadeExpedido;
    media.pesoUnidade = c.pesoLiquido;
    itempedido::EntradaTotal total;
    total.tipoUnidade = media.tipoUnidade;
    total.unidadeProduto = media.unidadeProduto;
    total.quantidade = c.quantidade;
    total.valorUnitario = c.valorUnitario;
    total.desconto = c.desconto;
    // For a unit item priced by the kilo this is the weight of one unit: 11 / 4 = 2.75 once
    // shipped, giving 4 x 2.75 x 10 = 110. Not yet shipped, the net weight 2.5 counts and gives
    // 100.
    total.xPeso = itempedido::CalculaMedia(media).xPeso;
    // Both conditions are needed. In country 5860, 1.2345 stays as it is under index 2 but becomes
    // 1.23 under index 1.
    total.moedaEstrangeira = c.pais == 5860 && c.indice == 2;
    EXPECT_DOUBLE_EQ(itempedido::ValorTotalItem(total), c.esperado) << "the item window";
}

// A box product ignores the net weight: 3 x 10.5 = 31.5. Priced by the kilo, the same three units
// weigh 2.5 each and cost 75. The discount is a percentage: 125 less 10% is 112.5, where an amount
// of 10 would leave 115. A half cent goes to the even cent, so 0.125 gives 0.12. A shipped weight
// item still counts its quantity, 10 x 2 = 20, and not the 9.5 weighed.
INSTANTIATE_TEST_SUITE_P(
    Itens, ValorItemTest,
    ::testing::Values(
        ValorItemCase{{"UnitItemOfABoxProduct"}, "U", "CX", 20, 3, 10.5, 0, 0, 0, 0, 1058, 1, 31.5},
        ValorItemCase{
            {"UnitItemPricedByTheKiloTakesTheNetWeight"}, "U", "KG", 2.5, 3, 10, 0, 0, 0, 0, 1058, 1, 75},
        ValorItemCase{{"WeightItem"}, "P", "KG", 2.5, 46.927, 12.5, 0, 0, 0, 0, 1058, 1, 586.59},
        ValorItemCase{{"DiscountedItem"}, "P", "KG", 1, 10, 12.5, 10, 0, 0, 0, 1058, 1, 112.5},
        ValorItemCase{{"AHalfCentGoesToTheEvenCent"}, "P", "KG", 1, 1, 0.125, 0, 0, 0, 0, 1058, 1, 0.12},
        ValorItemCase{{"ShippedWeightItemKeepsItsQuantity"}, "P", "KG", 1, 10, 2, 0, 1, 9.5, 9, 1058, 1, 20},
        ValorItemCase{{"ShippedUnitItemPricedByTheKiloTakesTheShippedWeightPerUnit"},
                      "U",
                      "KG",
                      2.5,
                      4,
                      10,
                      0,
                      1,
                      11,
                      4,
                      1058,
                      1,
                      110},
        ValorItemCase{
            {"WeighedButNotShippedTakesTheNetWeight"}, "U", "KG", 2.5, 4, 10, 0, 0, 11, 4, 1058, 1, 100},
        ValorItemCase{
            {"Country5860InLocalCurrencyRoundsToCents"}, "U", "CX", 1, 1, 1.2345, 0, 0, 0, 0, 5860, 1, 1.23},
        ValorItemCase{{"Country5860InTheForeignCurrencyIsUnrounded"},
                      "U",
                      "CX",
                      1,
                      1,
                      1.2345,
                      0,
                      0,
                      0,
                      0,
                      5860,
                      2,
                      1.2345}),
    casetable::CaseName);

TEST_F(PedidoFixture, VencimentoProrrogadoPulaFimDeSemanaEFeriado)
{
    // 20 May 2024 is a Monday, so the holiday directly extends the weekend of the 18th and 19th.
    db.insert("TELVO_FIN.FERIADO", {{"DATA", testdb::date(2024, 5, 20)}, {"DESCRICAO", text("Feriado")}});
    auto proximo = [&](int dia) {
        return db.value("SELECT TELVO_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO(1, :D) FROM DUAL",
                        {{"D", testdb::date(2024, 5, dia)}});
    };
    // A working day is returned unchanged, even with a weekend right after it.
    EXPECT_EQ(proximo(17).number, testdb::date(2024, 5, 17).number); // a Friday
    // Three days in a row are skipped, so the function must test again after each move: stepping
    // over the weekend alone would stop at the 20th.
    EXPECT_EQ(proximo(18).number, testdb::date(2024, 5, 21).number); // Saturday, Sunday, holiday
}

TEST_F(PedidoFixture, FatorENomeDoClienteEItensAbaixoDoMinimo)
{
    db.insert("TELVO_VEN.FATOR_TABELA_PRECO",
              {{"SEQUENCIAL_TABELA_PRECO", num(1)}, {"SEQUENCIAL_PRODUTO", num(7)}, {"FATOR", num(2.5)}});
    // The stored factor multiplies the value passed in: 4 x 2.5 = 10.
    EXPECT_DOUBLE_EQ(db.value("SELECT TELVO_VEN.PKG_ITEM_PRECO.CALCULA_FATOR(1, 7, 4) FROM DUAL").number, 10);
    // Product 8 has no factor row here, and the value comes back as it went in instead of as null
    // or zero.
    EXPECT_DOUBLE_EQ(db.value("SELECT TELVO_VEN.PKG_ITEM_PRECO.CALCULA_FATOR(1, 8, 4) FROM DUAL").number, 4);
    EXPECT_EQ(db.value("SELECT TELVO_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE(100, 1) FROM DUAL").bytes,
              "Mercado Sul");
    // The next call is the same as the one before, so the longer name can only come from this
    // parameter. The first name must be read before this line.
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET TIPO_NOME_CLIENTE = 'R'");
    EXPECT_EQ(db.value("SELECT TELVO_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE(100, 1) FROM DUAL").bytes,
              "Mercado Sul Ltda");
    Pedido(10);
    Item(100, 10, false, 10);
    Item(101, 10, false, 4);
    // Without a WHERE the minimum of 5 goes to both items, so they must exist already. Of the 10
    // and the 4 passed to Item only the 4 lies below it, and the function returns 1.
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET VALOR_UNITARIO_MINIMO = 5");
    EXPECT_DOUBLE_EQ(db.value("SELECT TELVO_VEN.PKG_ITEM_PEDIDO.AGUARDANDO_LIBERACAO_PRECO(10, 1, 1, 100, 1, "
                              "SYSDATE, 1, 20, 1, "
                              "NULL, NULL) FROM DUAL")
                         .number,
                     1);
}

} // namespace
