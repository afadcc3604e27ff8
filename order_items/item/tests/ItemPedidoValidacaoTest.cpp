// The widget-free rules of an item's checks on post: the four-decimal
// rounding and truncation, the price rules of the price row, the cap and
// the quantities a re-invoiced item ships.

#include "ItemPedidoValidacao.h"

#include "CaseTable.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace itempedido;

// A value, the number of decimals and the expected result; trunca chooses between cutting and
// rounding.
struct CasasDecimaisCase : casetable::NamedCase
{
    bool trunca;
    int casas;
    double valor, esperado;
};

class CasasDecimaisTest : public ::testing::TestWithParam<CasasDecimaisCase>
{
};

TEST_P(CasasDecimaisTest, Exemplos)
{
    const CasasDecimaisCase &c = GetParam();
    EXPECT_DOUBLE_EQ(c.trunca ? TruncaCasasDecimais(c.casas, c.valor)
                              : ArredondaCasasDecimais(c.casas, c.valor),
                     c.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Numericas, CasasDecimaisTest,
    ::testing::Values(CasasDecimaisCase{{"ArredondaMeioParaPar"}, false, 2, 0.125, 0.12},
                      CasasDecimaisCase{{"ArredondaMeioParaParAcima"}, false, 2, 0.375, 0.38},
                      CasasDecimaisCase{{"ArredondaQuatroCasas"}, false, 4, 10.12344, 10.1234},
                      CasasDecimaisCase{{"TruncaPositivo"}, true, 4, 1.23456, 1.2345},
                      CasasDecimaisCase{{"TruncaNegativo"}, true, 4, -1.23456, -1.2345},
                      CasasDecimaisCase{{"TruncaCincoCasas"}, true, 4, 10.12345, 10.1234},
                      // 1.2345 is held as 1.23449999...; the typed four decimals stay.
                      CasasDecimaisCase{{"TruncaQuatroCasasDigitadas"}, true, 4, 1.2345, 1.2345}),
    casetable::CaseName);

// ---- the price rules: a price of 10.1235 as limit, the typed price equal or
// 0.00005 below it.

struct RegraPrecoRegraCase : casetable::NamedCase
{
    // A typed price with the flags of the order, followed by the price row it is judged against.
    EntradaRegraPreco entrada;
    LinhaPrecoItem linha;
    // Empty when the price is accepted; otherwise the lowest price allowed, which the refusal
    // quotes.
    std::optional<double> limite;
    // The defaults of this flag and the next suit the ordinary rules, so rows name them only when
    // they differ.
    bool foraDaBase = false;
    // Whether the maximum price must still be checked after this rule.
    bool teto = true;
};

class RegraPrecoRegrasTest : public ::testing::TestWithParam<RegraPrecoRegraCase>
{
};

// The limit is compared exactly, without tolerance, because the rule must hand back the price of
// the row as it stands, not a rounded or cut copy.
TEST_P(RegraPrecoRegrasTest, LimiteDaRegra)
{
    const RegraPrecoRegraCase &c = GetParam();
    const RegraPreco r = AplicaRegraPreco(c.entrada, c.linha);
    EXPECT_EQ(r.limite, c.limite);
    EXPECT_EQ(r.foraDaTabelaBase, c.foraDaBase);
    EXPECT_EQ(r.aplicaTeto, c.teto);
}

// By default the order uses a price table and has neither an agreement nor a FIFO campaign; each
// flag turns on one branch of the rules.
EntradaRegraPreco EntradaPreco(double vu, bool acordo = false, bool tabela = true, bool fifo = false)
{
    EntradaRegraPreco e;
    e.valorUnitario = vu;
    e.condicaoDescontoAcrescer = acordo;
    e.usaTabelaPreco = tabela;
    e.comFifo = fifo;
    return e;
}

// Starts from a row released for sale with a table price of 12 and lets the caller change what
// matters. The parameter is a plain function pointer, so the lambdas passed in cannot capture
// anything.
LinhaPrecoItem LinhaCom(void (*ajusta)(LinhaPrecoItem &))
{
    LinhaPrecoItem l;
    l.vendaLiberada = 1;
    l.precoTabela = 12;
    ajusta(l);
    return l;
}

// The table price of 12 stays above the minimum, and 10.1235 is still accepted, so in an ordinary
// table the minimum is the limit, not the table price.
const LinhaPrecoItem LinhaMinimo = LinhaCom([](LinhaPrecoItem &l) { l.precoMinimo = 10.1235; });
const LinhaPrecoItem LinhaAcordo = LinhaCom([](LinhaPrecoItem &l) { l.precoAcordo = 10.1235; });
// The released price is lower than the agreement's 11 and must replace it: 10.1235 passes although
// it is below the agreement.
const LinhaPrecoItem LinhaLiberado = LinhaCom([](LinhaPrecoItem &l) {
    l.precoAcordo = 11;
    l.precoLiberado = 10.1235;
});
// A table derived from base table 2. Its own price, 10.1235, is the limit even though the base
// price is higher, at 11.
const LinhaPrecoItem LinhaDerivada = LinhaCom([](LinhaPrecoItem &l) {
    l.tabelaPrecoBase = 2;
    l.temProdutoBase = true;
    l.precoBase = 11;
    l.precoTabela = 10.1235;
});
// The promotion comes before the table price. At 10.12344 the typed price is above the table's 9
// but below the promotion's 10.1235, and it has to be refused.
const LinhaPrecoItem LinhaDerivadaPromocao = LinhaCom([](LinhaPrecoItem &l) {
    l.tabelaPrecoBase = 2;
    l.temProdutoBase = true;
    l.precoBase = 11;
    l.precoTabela = 9;
    l.precoPromocao = 10.1235;
});

INSTANTIATE_TEST_SUITE_P(
    Regras, RegraPrecoRegrasTest,
    ::testing::Values(
        RegraPrecoRegraCase{{"MinimoIgual"}, EntradaPreco(10.1235), LinhaMinimo, std::nullopt},
        // The minimum compares the price rounded: half below rounds up to it.
        RegraPrecoRegraCase{{"MinimoMeioAbaixo"}, EntradaPreco(10.12345), LinhaMinimo, std::nullopt},
        RegraPrecoRegraCase{{"MinimoAbaixo"}, EntradaPreco(10.12344), LinhaMinimo, 10.1235},
        RegraPrecoRegraCase{{"MinimoComFifo"}, EntradaPreco(1, false, true, true), LinhaMinimo, std::nullopt},
        RegraPrecoRegraCase{
            {"SemTabelaSemRegra"}, EntradaPreco(1, false, false), LinhaMinimo, std::nullopt, false, false},
        // Agreement and released prices compare the price cut.
        RegraPrecoRegraCase{{"AcordoIgual"}, EntradaPreco(10.1235, true), LinhaAcordo, std::nullopt},
        RegraPrecoRegraCase{{"AcordoMeioAbaixo"}, EntradaPreco(10.12345, true), LinhaAcordo, 10.1235},
        RegraPrecoRegraCase{{"LiberadoIgual"}, EntradaPreco(10.1235, true), LinhaLiberado, std::nullopt},
        RegraPrecoRegraCase{{"LiberadoMeioAbaixo"}, EntradaPreco(10.12345, true), LinhaLiberado, 10.1235},
        RegraPrecoRegraCase{{"DerivadaIgual"}, EntradaPreco(10.1235), LinhaDerivada, std::nullopt},
        RegraPrecoRegraCase{{"DerivadaMeioAbaixo"}, EntradaPreco(10.12345), LinhaDerivada, 10.1235},
        RegraPrecoRegraCase{{"DerivadaAcimaDaBase"}, EntradaPreco(11), LinhaDerivada, std::nullopt},
        RegraPrecoRegraCase{
            {"DerivadaPromocaoPrimeiro"}, EntradaPreco(10.12344), LinhaDerivadaPromocao, 10.1235},
        RegraPrecoRegraCase{{"DerivadaSemProdutoBase"},
                            EntradaPreco(20),
                            LinhaCom([](LinhaPrecoItem &l) { l.tabelaPrecoBase = 2; }),
                            std::nullopt,
                            true,
                            false}),
    casetable::CaseName);

// With the below-table flag on, a price of 1 passes the minimum of 10.1235 and the cap is skipped.
// What remains is the table's minimum, 9.5, handed back for the caller to use, while the ordinary
// minimum stays empty.
TEST(RegraPrecoRegras, AbaixoDaTabelaSoGuardaOMinimoDaTabela)
{
    EntradaRegraPreco e = EntradaPreco(1);
    e.abaixoTabela = true;
    LinhaPrecoItem l = LinhaMinimo;
    l.precoMinimoTabela = 9.5;
    const RegraPreco r = AplicaRegraPreco(e, l);
    EXPECT_FALSE(r.limite);
    EXPECT_FALSE(r.aplicaTeto);
    EXPECT_EQ(r.valorUnitarioTabela, 9.5);
    EXPECT_FALSE(r.valorUnitarioMinimo);
}

// ---- the price cap

struct TetoCase : casetable::NamedCase
{
    // Filled by position: typed price, released price, maximum, then the flags for FIFO, for
    // approval and for the approval method. Flags left out are false.
    EntradaTeto e;
    Teto teto;
    const char *texto;
};

class TetoPrecoTest : public ::testing::TestWithParam<TetoCase>
{
};

// The text is built only when the price was not accepted, so rows ending in Livre leave theirs
// empty.
TEST_P(TetoPrecoTest, MaximoPermitido)
{
    const ResultadoTeto r = AvaliaTeto(GetParam().e);
    EXPECT_EQ(r.teto, GetParam().teto);
    if (r.teto != Teto::Livre) {
        EXPECT_EQ(TextoTeto(r).toStdString(), GetParam().texto);
    }
}

// A maximum of zero is a real limit and refuses 0.5, while a price of zero passes. A release
// covers the price only up to its own value: 12.6 passes with 12.6 but not with 12.55, and the
// message then quotes 12,5500 instead of the maximum. Approval replaces the refusal only when both
// of its flags are set. The amounts use four decimals and a dot for thousands.
INSTANTIATE_TEST_SUITE_P(
    Teto, TetoPrecoTest,
    ::testing::Values(
        TetoCase{{"MaximoAcima"}, {12, 0, 12.5}, Teto::Livre, ""},
        TetoCase{{"PrecoZero"}, {0, 0, 0}, Teto::Livre, ""},
        TetoCase{
            {"AcimaDoMaximo"}, {12.6, 0, 12.5}, Teto::Recusa, "O valor máximo permitido é de R$ 12,5000"},
        TetoCase{{"MaximoZero"}, {0.5, 0, 0}, Teto::Recusa, "O valor máximo permitido é de R$ 0,0000"},
        TetoCase{{"LiberacaoCobre"}, {12.6, 12.6, 12.5}, Teto::Livre, ""},
        TetoCase{{"LiberacaoNaoCobre"},
                 {12.6, 12.55, 12.5},
                 Teto::Recusa,
                 "O valor máximo permitido é de R$ 12,5500"},
        TetoCase{{"Fifo"}, {12.6, 0, 12.5, true}, Teto::Livre, ""},
        TetoCase{{"Aprovacao"},
                 {1234.6, 0, 1234.5, false, true, true},
                 Teto::Aprovacao,
                 "O valor máximo permitido é de R$ 1.234,5000. O Pedido será enviado para Aprovação!"},
        TetoCase{{"AprovacaoSemMetodo"},
                 {12.6, 0, 12.5, false, true, false},
                 Teto::Recusa,
                 "O valor máximo permitido é de R$ 12,5000"}),
    casetable::CaseName);

TEST(RegraPrecoRegras, TextosDePrecoMenor)
{
    EXPECT_EQ(TextoPrecoMenor(10.1235).toStdString(), "Valor unitário não pode ser menor que 10,1235 !");
    EXPECT_EQ(TextoPrecoMenorFifo(9.5).toStdString(),
              "Valor unitário não pode ser menor que o valor cadastrado na Campanha Fifo (R$ 9,5000 ) !");
    EXPECT_TRUE(RecusaPrecoFifo(10.12344, 10.1235));
    EXPECT_FALSE(RecusaPrecoFifo(10.12346, 10.1235)) << "equal on four decimals";
    EXPECT_FALSE(RecusaPrecoFifo(1, 0)) << "no campaign price";
}

// The second argument names the decimal separator, and the other mark is removed: with a comma the
// dots go, with a dot the commas go. The decimal mark itself stays in the text.
TEST(RegraPrecoRegras, SeparadorDaMedia)
{
    EXPECT_EQ(SemSeparadorDeMilhar(QStringLiteral("1.250,500"), QChar(',')), QStringLiteral("1250,500"));
    EXPECT_EQ(SemSeparadorDeMilhar(QStringLiteral("1,250.500"), QChar('.')), QStringLiteral("1250.500"));
}

// A weight item derives its units from the kilos: 90 / 20 = 4.5 and 110 / 20 = 5.5 are ties that
// go to the even 4 and 6. A unit weight of zero gives 0 units instead of a division by zero. A
// unit item works the other way round: 8 units of 1.5 weigh 12.
TEST(RegraPrecoRegras, QuantidadesDoRefaturamento)
{
    const ExpedicaoRefaturada peso = QuantidadesRefaturadas(true, 90, 20);
    EXPECT_EQ(peso.quantidadeExpedido, 4) << "Round(4.5) to the even 4";
    EXPECT_EQ(peso.quantidadePeso, 90);
    EXPECT_EQ(QuantidadesRefaturadas(true, 110, 20).quantidadeExpedido, 6) << "Round(5.5) to the even 6";
    EXPECT_EQ(QuantidadesRefaturadas(true, 90, 0).quantidadeExpedido, 0) << "no unit weight";
    const ExpedicaoRefaturada unidades = QuantidadesRefaturadas(false, 8, 1.5);
    EXPECT_EQ(unidades.quantidadeExpedido, 8);
    EXPECT_EQ(unidades.quantidadePeso, 12);
}

} // namespace
