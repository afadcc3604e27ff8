// The item price rules without a window: the precedence of the candidate
// prices with their rounding and label, the quantity arguments of the price
// function and when a product entry or a quantity change reprices the item.

#include "CaseTable.h"
#include "ItemPrecoRegras.h"

#include <gtest/gtest.h>

namespace {

using namespace itempedido;

// One row of the precedence table: the candidates go in, and the chosen price, the reference table
// price and the label are expected out. Rows ending in {} hold a null QString, which compares
// equal to an empty one, so they expect no label.
struct PrecedenciaCase : casetable::NamedCase
{
    // Filled by position in the order given above the table, so reordering the members of
    // CandidatosPreco would silently give these numbers another meaning.
    CandidatosPreco candidatos;
    double preco, precoTabela;
    QString descricao;
};

// tabela, minimo, promocao, liberado, acordo
const PrecedenciaCase PrecedenciaCases[] = {
    {{"LiberadoSobreAcordoEPromocao"},
     {12, 0, 7, 9.5, 8},
     9.5,
     12,
     QStringLiteral("(*Preço Liberado*) - Valor Tabela: 12,0000")},
    {{"AcordoSobrePromocao"},
     {12, 0, 7, 0, 8},
     8,
     12,
     QStringLiteral("(*Acordo Comercial sobre Preço Tabela*) - Valor Tabela: 12,0000")},
    {{"Promocao"}, {12, 0, 7, 0, 0}, 7, 12, QStringLiteral("(*Preço Promocional*) - Valor Tabela: 12,0000")},
    {{"MinimoArredondadoPositivo"}, {12, 10.00004, 0, 0, 0}, 10, 10, {}},
    {{"MinimoQueArredondaAZero"}, {12, 0.00004, 0, 0, 0}, 12, 12, {}},
    {{"LiberadoQueArredondaAZero"}, {12, 0, 0, 0.00004, 0}, 12, 12, {}},
    {{"TabelaComMilhar"},
     {1234.5678, 0, 0, 1500, 0},
     1500,
     1234.5678,
     QStringLiteral("(*Preço Liberado*) - Valor Tabela: 1.234,5678")},
    {{"TudoZero"}, {}, 0, 0, {}},
};

class PrecedenciaTest : public ::testing::TestWithParam<PrecedenciaCase>
{
};

// A candidate counts when it is still above zero after rounding: a release of 0.00004 becomes 0
// and the price falls back to the table's 12. A positive minimum takes the table price's place in
// both results, without a label: 12 with a minimum of 10.00004 gives 10 and 10.
TEST_P(PrecedenciaTest, ReleasedThenAgreementThenPromotionThenTablePrice)
{
    const PrecedenciaCase &c = GetParam();
    const PrecoEscolhido p = EscolhePreco(c.candidatos);
    EXPECT_DOUBLE_EQ(p.preco, c.preco);
    EXPECT_DOUBLE_EQ(p.precoTabela, c.precoTabela);
    EXPECT_EQ(p.descricao, c.descricao);
}

// gtest requires the instance names to be unique and made of letters, digits and underscores,
// which limits what a row may be called.
INSTANTIATE_TEST_SUITE_P(Candidatos, PrecedenciaTest, ::testing::ValuesIn(PrecedenciaCases),
                         casetable::CaseName);

// The label is read in Brazilian notation, a dot for thousands and a comma for decimals, so
// 1.234,500 gives 1234.5. Zero is a value of its own, while an empty or non-numeric text gives no
// value.
TEST(ItemPrecoRegras, AverageLabelReadAsANumber)
{
    EXPECT_DOUBLE_EQ(*NumeroDoRotulo(QStringLiteral("1,250")), 1.25);
    EXPECT_DOUBLE_EQ(*NumeroDoRotulo(QStringLiteral("1.234,500")), 1234.5);
    EXPECT_DOUBLE_EQ(*NumeroDoRotulo(QStringLiteral("0,000")), 0);
    EXPECT_FALSE(NumeroDoRotulo(QStringLiteral("")));
    EXPECT_FALSE(NumeroDoRotulo(QStringLiteral("cx")));
}

struct QuantidadesCase : casetable::NamedCase
{
    EntradaQuantidadesPreco entrada;
    double peso, prevista;
};

// mix, total of the items, order's expected quantity, unit, quantity, factor
const QuantidadesCase QuantidadesCases[] = {
    {{"PesoDoItemPorPeso"}, {false, 30, 40, QStringLiteral("P"), 12.5, 3}, 12.5, 0},
    {{"UnidadesVezesOFator"}, {false, 30, 40, QStringLiteral("U"), 10, 1.25}, 12.5, 0},
    {{"MixTotalDosItensMaior"}, {true, 50, 40, QStringLiteral("U"), 10, 1.25}, 0, 50},
    {{"MixPrevistaDoPedidoMaior"}, {true, 30, 40, QStringLiteral("P"), 10, 1}, 0, 40},
};

class QuantidadesTest : public ::testing::TestWithParam<QuantidadesCase>
{
};

// With a mix the weight is 0 and the expected quantity is the larger of the items' total and the
// order's: 30 against 40 gives 40. Without one the expected quantity is 0 and the weight is the
// quantity itself for unit P, whatever the factor, or quantity times factor for U: 10 x 1.25 =
// 12.5.
TEST_P(QuantidadesTest, WeightAndExpectedQuantityArguments)
{
    const QuantidadesPreco q = QuantidadesDoPreco(GetParam().entrada);
    EXPECT_DOUBLE_EQ(q.peso, GetParam().peso);
    EXPECT_DOUBLE_EQ(q.quantidadePrevista, GetParam().prevista);
}

INSTANTIATE_TEST_SUITE_P(Itens, QuantidadesTest, ::testing::ValuesIn(QuantidadesCases), casetable::CaseName);

struct RecalculoCase : casetable::NamedCase
{
    EntradaRecalculo entrada;
    bool naEntrada, naQuantidade;
};

// negotiated per item, inserting, AlteraPreco, CONDICAO_DESCONTO_ACRESCER 1,
// product changed, unit price null, auxiliary quantity required
const RecalculoCase RecalculoCases[] = {
    {{"NegociadaPorItem"}, {true, true, true, false, false, false, false}, true, true},
    {{"NovoPrecoDoUsuario"}, {false, true, true, false, false, false, false}, false, false},
    {{"NovoTabelaSemAlteracao"}, {false, true, false, false, false, false, false}, true, false},
    {{"NovoCondicaoAcrescer"}, {false, true, true, true, false, false, false}, true, false},
    {{"NovoAuxiliarPrecoDoUsuario"}, {false, true, true, false, false, false, true}, false, false},
    {{"NovoAuxiliarTabela"}, {false, true, false, false, false, false, true}, true, true},
    {{"AlteradoProdutoMudou"}, {false, false, true, false, true, false, false}, true, false},
    {{"AlteradoMesmoProdutoComPreco"}, {false, false, false, false, false, false, false}, false, false},
    {{"AlteradoSemPrecoTabela"}, {false, false, false, false, false, true, false}, true, true},
    {{"AlteradoSemPrecoDoUsuario"}, {false, false, true, false, false, true, false}, false, false},
    {{"AlteradoSemPrecoCondicaoAcrescer"}, {false, false, true, true, false, true, false}, true, true},
};

class RecalculoTest : public ::testing::TestWithParam<RecalculoCase>
{
};

// A quantity negotiated per item reprices in both places. Otherwise a new item is priced at entry
// unless the user sets the price and no discount condition overrides that, and its quantity
// reprices it only if an auxiliary quantity is also required. An existing item is repriced at
// entry when its product changed; with a null price both places follow the same user-price rule as
// a new item.
TEST_P(RecalculoTest, ProductEntryAndQuantityChangeReprice)
{
    EXPECT_EQ(RecalculaNaEntradaDoProduto(GetParam().entrada), GetParam().naEntrada);
    EXPECT_EQ(RecalculaNaQuantidade(GetParam().entrada), GetParam().naQuantidade);
}

INSTANTIATE_TEST_SUITE_P(Itens, RecalculoTest, ::testing::ValuesIn(RecalculoCases), casetable::CaseName);

} // namespace
