// The stand-ins of the database functions the order windows call, through SQL.

#include "CaseTable.h"
#include "PedidoFixture.h"

namespace {

using testdb::num;
using testdb::text;

struct ValorItemCase : casetable::NamedCase
{
    int expedido;
    const char *tipo;
    double quantidadePeso, valorUnitario, quantidadeExpedido, quantidade;
    double pais, indice, moeda;
    double esperado;
};

class ValorItemTest : public PedidoFixture, public ::testing::WithParamInterface<ValorItemCase>
{
};

TEST_P(ValorItemTest, ValorDoItem)
{
    const ValorItemCase &c = GetParam();
    const auto v =
        db.value("SELECT TELVO_VEN.PKG_ITEM_PEDIDO.CALCULAR_VALOR_TOTAL(:E, :T, :QP, :VU, :QE, :Q, 0, "
                 "'KG', 'KG', 1, :PAIS, :IND, :MOEDA, 2) FROM DUAL",
                 {{"E", num(c.expedido)},
                  {"T", text(c.tipo)},
                  {"QP", num(c.quantidadePeso)},
                  {"VU", num(c.valorUnitario)},
                  {"QE", num(c.quantidadeExpedido)},
                  {"Q", num(c.quantidade)},
                  {"PAIS", num(c.pais)},
                  {"IND", num(c.indice)},
                  {"MOEDA", num(c.moeda)}});
    EXPECT_DOUBLE_EQ(v.number, c.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Itens, ValorItemTest,
    ::testing::Values(
        ValorItemCase{{"NaoExpedidoPelaQuantidade"}, 0, "P", 9, 1.005, 0, 10, 1058, 1, 2, 10.05},
        ValorItemCase{{"ExpedidoPorPesoPeloPeso"}, 1, "P", 9.5, 2, 9, 10, 1058, 1, 2, 19},
        ValorItemCase{{"ExpedidoPorUnidadePeloExpedido"}, 1, "U", 9.5, 2, 9, 10, 1058, 1, 2, 18},
        ValorItemCase{{"DuasCasas"}, 0, "U", 0, 1.2345, 0, 1, 1058, 1, 2, 1.23},
        ValorItemCase{{"Pais5860MoedaLocalTresCasas"}, 0, "U", 0, 1.2345, 0, 1, 5860, 1, 2, 1.235},
        ValorItemCase{{"Pais5860MoedaEstrangeiraDuas"}, 0, "U", 0, 1.2345, 0, 1, 5860, 2, 2, 1.23}),
    casetable::CaseName);

TEST_F(PedidoFixture, VencimentoProrrogadoPulaFimDeSemanaEFeriado)
{
    db.insert("TELVO_FIN.FERIADO", {{"DATA", testdb::date(2024, 5, 20)}, {"DESCRICAO", text("Feriado")}});
    auto proximo = [&](int dia) {
        return db.value("SELECT TELVO_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO(1, :D) FROM DUAL",
                        {{"D", testdb::date(2024, 5, dia)}});
    };
    EXPECT_EQ(proximo(17).number, testdb::date(2024, 5, 17).number); // a Friday
    EXPECT_EQ(proximo(18).number, testdb::date(2024, 5, 21).number); // Saturday, Sunday, holiday
}

TEST_F(PedidoFixture, FatorENomeDoClienteEItensAbaixoDoMinimo)
{
    db.insert("TELVO_VEN.FATOR_TABELA_PRECO",
              {{"SEQUENCIAL_TABELA_PRECO", num(1)}, {"SEQUENCIAL_PRODUTO", num(7)}, {"FATOR", num(2.5)}});
    EXPECT_DOUBLE_EQ(db.value("SELECT TELVO_VEN.PKG_ITEM_PRECO.CALCULA_FATOR(1, 7, 4) FROM DUAL").number, 10);
    EXPECT_DOUBLE_EQ(db.value("SELECT TELVO_VEN.PKG_ITEM_PRECO.CALCULA_FATOR(1, 8, 4) FROM DUAL").number, 4);
    EXPECT_EQ(db.value("SELECT TELVO_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE(100, 1) FROM DUAL").bytes,
              "Mercado Sul");
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET TIPO_NOME_CLIENTE = 'R'");
    EXPECT_EQ(db.value("SELECT TELVO_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE(100, 1) FROM DUAL").bytes,
              "Mercado Sul Ltda");
    Pedido(10);
    Item(100, 10, false, 10);
    Item(101, 10, false, 4);
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET VALOR_UNITARIO_MINIMO = 5");
    EXPECT_DOUBLE_EQ(db.value("SELECT TELVO_VEN.PKG_ITEM_PEDIDO.AGUARDANDO_LIBERACAO_PRECO(10, 1, 1, 100, 1, "
                              "SYSDATE, 1, 20, 1, "
                              "NULL, NULL) FROM DUAL")
                         .number,
                     1);
}

} // namespace
