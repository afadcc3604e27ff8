// The item window's rules without a window: locking by the order's state,
// the average weight, the item total, the expedition check, the commission
// permission and the stock panel.

#include "CaseTable.h"
#include "ItemPedidoRegras.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

using namespace itempedido;

// An order state with the controls it must leave enabled or shown, compared field by field with
// the result of TravaPorSituacao.
struct TravaCase : casetable::NamedCase
{
    SituacaoPedidoItem situacao;
    // produto, unidade, forma, pesquisa, quantidade, painel, expedidas, exportacao
    bool produto, unidade, forma, pesquisa, quantidade, painel, expedidas, exportacao;
    // Three answers are possible: false locks the price, true would open it, and an empty value
    // means the order's state does not decide. Comparing the optionals keeps "not decided" apart
    // from "locked".
    std::optional<bool> preco;
};

// Builds the state from positional flags so that a table row stays one line; only the row on
// simplified expedition passes the last argument.
SituacaoPedidoItem Situacao(bool fechado, bool derivado, bool refat, const char *tipo, bool trava,
                            bool simplificada = false)
{
    SituacaoPedidoItem s;
    s.fechado = fechado;
    s.derivado = derivado;
    s.refaturamento = refat;
    s.tipoUnidade = QString::fromLatin1(tipo);
    s.travaQuantidade = trava;
    s.expedicaoSimplificada = simplificada;
    return s;
}

// The flags after the state follow the order of the fields in TravaCase. Derivado also sets the
// re-invoicing flag, to show that a derived order is locked completely even then. In a re-invoiced
// order the panel depends on the unit alone, while the quantity lock closes both the quantity and,
// for weight items, the shipped quantity. Simplified expedition changes just one flag against
// Comum, the shipping mode.
const TravaCase TravaCases[] = {
    {{"Fechado"},
     Situacao(true, false, false, "P", false),
     false,
     false,
     false,
     false,
     false,
     false,
     false,
     false,
     false},
    {{"Derivado"},
     Situacao(false, true, true, "P", false),
     false,
     false,
     false,
     false,
     false,
     false,
     false,
     false,
     false},
    {{"RefaturamentoPesoLivre"},
     Situacao(false, false, true, "P", false),
     false,
     false,
     false,
     false,
     true,
     true,
     true,
     true,
     std::nullopt},
    {{"RefaturamentoPesoTravado"},
     Situacao(false, false, true, "P", true),
     false,
     false,
     false,
     false,
     false,
     true,
     false,
     true,
     std::nullopt},
    {{"RefaturamentoUnidadeLivre"},
     Situacao(false, false, true, "U", false),
     false,
     false,
     false,
     false,
     true,
     false,
     false,
     true,
     std::nullopt},
    {{"RefaturamentoUnidadeTravada"},
     Situacao(false, false, true, "U", true),
     false,
     false,
     false,
     false,
     false,
     false,
     false,
     true,
     std::nullopt},
    {{"Comum"},
     Situacao(false, false, false, "U", false),
     true,
     true,
     true,
     true,
     true,
     false,
     false,
     true,
     std::nullopt},
    {{"ComumExpedicaoSimplificada"},
     Situacao(false, false, false, "U", false, true),
     true,
     true,
     false,
     true,
     true,
     false,
     false,
     true,
     std::nullopt},
};

class TravaPorSituacaoTest : public ::testing::TestWithParam<TravaCase>
{
};

// TravaPorSituacao gets no window and no database, so its whole answer depends on the state passed
// in.
TEST_P(TravaPorSituacaoTest, OrderStateLocksTheItemControls)
{
    const TravaCase &c = GetParam();
    const TravaItem t = TravaPorSituacao(c.situacao);
    EXPECT_EQ(t.produto, c.produto);
    EXPECT_EQ(t.unidade, c.unidade);
    EXPECT_EQ(t.formaExpedicao, c.forma);
    EXPECT_EQ(t.pesquisa, c.pesquisa);
    EXPECT_EQ(t.quantidade, c.quantidade);
    EXPECT_EQ(t.painelRefaturamento, c.painel);
    EXPECT_EQ(t.quantidadeExpedida, c.expedidas);
    EXPECT_EQ(t.botoesExportacao, c.exportacao);
    EXPECT_EQ(t.preco, c.preco);
}

INSTANTIATE_TEST_SUITE_P(Situacoes, TravaPorSituacaoTest, ::testing::ValuesIn(TravaCases),
                         casetable::CaseName);

// Old names are mapped, UN to U and KG to P, while the letters map to themselves, so normalising a
// value twice does no harm.
TEST(NormalizaUnidadeTest, StoredUnitNamesBecomeLetters)
{
    EXPECT_EQ(NormalizaUnidade("UN"), "U");
    EXPECT_EQ(NormalizaUnidade("KG"), "P");
    EXPECT_EQ(NormalizaUnidade("U"), "U");
    EXPECT_EQ(NormalizaUnidade("P"), "P");
}

// Input of the average calculation with its expected results: the weight per unit, the number of
// units, the average weight, and the label and text shown to the user.
struct MediaCase : casetable::NamedCase
{
    EntradaMedia entrada;
    double xPeso;
    int mediaQuantidade;
    double mediaPeso;
    const char *descricao;
    const char *texto;
};

// An empty pesoUnidade and a zero are different inputs: no row for the weight at all, or a row
// without an average. For reserved stock both must fall back to the net weight, which is why the
// parameter is optional.
EntradaMedia Media(const char *tipo, const char *unidade, double quantidade,
                   std::optional<double> pesoUnidade, bool reservado = false, double liquido = 0)
{
    EntradaMedia e;
    e.tipoUnidade = QString::fromLatin1(tipo);
    e.unidadeProduto = QString::fromLatin1(unidade);
    e.quantidade = quantidade;
    e.pesoUnidade = pesoUnidade;
    e.estoqueReservado = reservado;
    e.pesoLiquido = liquido;
    return e;
}

// The quantity 10 and the unit weight 1 are deliberately unlike the expedited figures: if either
// were used in place of them, the expected results would not come out.
EntradaMedia Expedido(const char *tipo, const char *unidade, double peso, double unidades)
{
    EntradaMedia e = Media(tipo, unidade, 10, 1);
    e.expedidoItem = true;
    e.pesoExpedido = peso;
    e.unidadesExpedidas = unidades;
    return e;
}

// Units are quantity by weight: 25 / 0.4 = 62.5 goes up to 63, where rounding to even would give
// 62. 0.1 / 0.4 = 0.25 would round to 0 but is raised to 1; only a zero quantity gives 0. On the
// net weight of 1.5, 30 kg make 20 units, and the average weight becomes quantity times weight, 10
// x 1.5 = 15 and 30 x 1.5 = 45. Expedited items divide what was shipped, 20.4 / 4 = 5.1. A product
// not kept in KG shows 0,000 although xPeso stays 1.2.
const MediaCase MediaCases[] = {
    {{"PesoMeioArredondaParaCima"}, Media("P", "KG", 25, 0.4), 0.4, 63, 0.4, "Unidade Média :", "63"},
    {{"PesoPequenoNuncaZero"}, Media("P", "KG", 0.1, 0.4), 0.4, 1, 0.4, "Unidade Média :", "1"},
    {{"PesoSemQuantidade"}, Media("P", "KG", 0, 0.4), 0.4, 0, 0.4, "Unidade Média :", "0"},
    {{"UnidadePorQuilo"}, Media("U", "KG", 10, 1.2), 1.2, 0, 1.2, "Peso Médio :", "1,200"},
    {{"UnidadeSemQuilo"}, Media("U", "CX", 10, 1.2), 1.2, 0, 1.2, "Peso Médio :", "0,000"},
    {{"ReservadoSemPesoMedioUsaLiquido"},
     Media("U", "KG", 10, 0, true, 1.5),
     1.5,
     0,
     15,
     "Peso Médio :",
     "1,500"},
    {{"ReservadoSemLinhaUsaLiquido"},
     Media("P", "KG", 30, std::nullopt, true, 1.5),
     1.5,
     20,
     45,
     "Unidade Média :",
     "20"},
    {{"ExpedidoPeso"}, Expedido("P", "KG", 20.4, 4), 20.4, 4, 20.4, "Unidade Média :", "4"},
    {{"ExpedidoUnidadePorQuilo"}, Expedido("U", "KG", 20.4, 4), 5.1, 0, 20.4, "Peso Médio :", "5,100"},
};

class CalculaMediaTest : public ::testing::TestWithParam<MediaCase>
{
};

// The number and its text are checked separately because they can differ, as in the CX row. The
// expected texts carry accents and are therefore decoded as UTF-8.
TEST_P(CalculaMediaTest, AverageWeightAndUnitsOfTheItem)
{
    const MediaCase &c = GetParam();
    const MediaItem m = CalculaMedia(c.entrada);
    EXPECT_DOUBLE_EQ(m.xPeso, c.xPeso);
    EXPECT_EQ(m.MediaQuantidade, c.mediaQuantidade);
    EXPECT_DOUBLE_EQ(m.MediaPeso, c.mediaPeso);
    EXPECT_EQ(m.descricao, QString::fromUtf8(c.descricao));
    EXPECT_EQ(m.texto, QString::fromUtf8(c.texto));
}

INSTANTIATE_TEST_SUITE_P(Itens, CalculaMediaTest, ::testing::ValuesIn(MediaCases), casetable::CaseName);

// Input and expected total of one item. xPeso, the weight per unit, matters only when a product
// priced by the kilo is sold by unit.
struct TotalCase : casetable::NamedCase
{
    const char *tipo, *unidade;
    double quantidade, unitario, desconto, xPeso;
    bool estrangeira;
    double total;
};

// Sold by unit but priced per kilo, the weight enters: 10 x 12.50 x 1.2 = 150; for CX it does not,
// giving 125. 0.125 and 0.375 are exact in binary, so they are true ties: one goes down to 0.12,
// the other up to 0.38, both to an even last digit. Foreign currency keeps 0.125 unrounded. The
// discount is a percentage: 4 x 25 = 100 less 10% is 90.
const TotalCase TotalCases[] = {
    {{"UnidadePrecoPorQuilo"}, "U", "KG", 10, 12.50, 0, 1.2, false, 150.00},
    {{"UnidadeSemQuilo"}, "U", "CX", 10, 12.50, 0, 1.2, false, 125.00},
    {{"MeioParaBaixoPar"}, "P", "KG", 1, 0.125, 0, 0, false, 0.12},
    {{"MeioParaCimaPar"}, "P", "KG", 1, 0.375, 0, 0, false, 0.38},
    {{"MoedaEstrangeiraSemArredondar"}, "P", "KG", 1, 0.125, 0, 0, true, 0.125},
    {{"ComDesconto"}, "P", "KG", 4, 25, 10, 0, false, 90},
};

class ValorTotalTest : public ::testing::TestWithParam<TotalCase>
{
};

TEST_P(ValorTotalTest, ItemTotalRoundsTiesToEven)
{
    const TotalCase &c = GetParam();
    EntradaTotal e;
    e.tipoUnidade = QString::fromLatin1(c.tipo);
    e.unidadeProduto = QString::fromLatin1(c.unidade);
    e.quantidade = c.quantidade;
    e.valorUnitario = c.unitario;
    e.desconto = c.desconto;
    e.xPeso = c.xPeso;
    e.moedaEstrangeira = c.estrangeira;
    EXPECT_DOUBLE_EQ(ValorTotalItem(e), c.total);
}

INSTANTIATE_TEST_SUITE_P(Totais, ValorTotalTest, ::testing::ValuesIn(TotalCases), casetable::CaseName);

// The arguments are the expedited quantity, whether the order is re-invoiced, and the new
// quantity. 12.4 against 12.5 is refused in an ordinary order and accepted in a re-invoiced one.
TEST(RecusaExpedicaoTest, QuantityBelowTheExpeditedIsRefused)
{
    EXPECT_FALSE(RecusaExpedicao(12.5, false, 12.5)) << "an equal quantity passes";
    EXPECT_FALSE(RecusaExpedicao(12.5, false, 13));
    EXPECT_FALSE(RecusaExpedicao(12.5, true, 12.4)) << "re-invoicing skips the check";
    EXPECT_FALSE(RecusaExpedicao(0, false, 0));
    const auto recusa = RecusaExpedicao(12.5, false, 12.4);
    // Has to be an ASSERT: the next check dereferences the optional, which must not happen when it
    // is empty.
    ASSERT_TRUE(recusa);
    EXPECT_EQ(
        *recusa,
        "Este Item está Expedido. Somente quantidades maiores do que a expedida (12,500) serão aceitas.");
}

// A change of commission from 5 to valor. The mode is a Variant because it can also be null.
struct ComissaoCase : casetable::NamedCase
{
    int permite;
    Variant modo;
    double valor;
    const char *recusa; // "" when permitted
};

const char *const Reduzir = "Usuário não possui permissão para reduzir o percentual de comissão!";
const char *const Aumentar = "Usuário não possui permissão para aumentar o percentual de comissão!";

// With the flag at 0 nothing is refused, whatever the mode. With it set, mode 0 forbids going
// below 5 and mode 1 going above it, equality being accepted in both; mode 2 forbids neither. A
// null mode must not act like mode 1, so it is tried with 8, above the current value.
const ComissaoCase ComissaoCases[] = {
    {{"SemFlagAbaixo"}, 0, Variant(0), 2, ""},    {{"SemFlagAcima"}, 0, Variant(1), 8, ""},
    {{"Modo0Abaixo"}, 1, Variant(0), 2, Reduzir}, {{"Modo0Igual"}, 1, Variant(0), 5, ""},
    {{"Modo0Acima"}, 1, Variant(0), 8, ""},       {{"Modo1Abaixo"}, 1, Variant(1), 2, ""},
    {{"Modo1Igual"}, 1, Variant(1), 5, ""},       {{"Modo1Acima"}, 1, Variant(1), 8, Aumentar},
    {{"Modo2Abaixo"}, 1, Variant(2), 2, ""},      {{"Modo2Acima"}, 1, Variant(2), 8, ""},
    {{"ModoNuloAcima"}, 1, Variant(), 8, ""},
};

class RecusaComissaoTest : public ::testing::TestWithParam<ComissaoCase>
{
};

// A permitted change returns an empty optional, turned here into an empty string so that it can be
// compared with the "" in the table. The fixed 5 is the commission before the change.
TEST_P(RecusaComissaoTest, FlagAndModeDecideTheCommissionChange)
{
    const ComissaoCase &c = GetParam();
    const auto recusa = RecusaComissao(c.permite, c.modo, c.valor, 5);
    EXPECT_EQ(recusa.value_or(QString()), QString::fromUtf8(c.recusa));
}

INSTANTIATE_TEST_SUITE_P(Modos, RecusaComissaoTest, ::testing::ValuesIn(ComissaoCases), casetable::CaseName);

// The quota only chooses between the two panels. When the first argument is true a panel appears
// even in mode "B"; when it is false, mode "L" is needed, and "B" gives none even with a quota.
TEST(EscolhePainelTest, PanelByItemStateModeAndQuota)
{
    EXPECT_EQ(EscolhePainel(true, "B", false), PainelEstoque::Comercial);
    EXPECT_EQ(EscolhePainel(true, "B", true), PainelEstoque::Cota);
    EXPECT_EQ(EscolhePainel(false, "L", false), PainelEstoque::Comercial);
    EXPECT_EQ(EscolhePainel(false, "L", true), PainelEstoque::Cota);
    EXPECT_EQ(EscolhePainel(false, "B", true), PainelEstoque::Nenhum);
}

// The first date that is not null wins. The server's moment carries 0.4 of a day, that is 09:36,
// and only its date part may come back, as the stock is looked up by day.
TEST(DataEstoqueTest, ShippingThenDeliveryThenTheServersDay)
{
    const TDateTime embarque = TDateTime::FromQDate(QDate(2024, 5, 25));
    const TDateTime entrega = TDateTime::FromQDate(QDate(2024, 5, 27));
    const TDateTime servidor = TDateTime::FromQDate(QDate(2024, 5, 22)) + 0.4;
    EXPECT_EQ(DataEstoque(Variant(embarque), Variant(entrega), servidor).Val, embarque.Val);
    EXPECT_EQ(DataEstoque(Variant(), Variant(entrega), servidor).Val, entrega.Val);
    EXPECT_EQ(DataEstoque(Variant(), Variant(), servidor).Val, servidor.DatePart().Val);
}

} // namespace
