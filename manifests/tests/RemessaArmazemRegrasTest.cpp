// The warehouse shipment's rules that need no window: what each state lets
// the record window do, the period and the cancel reason, the prices (the
// suggestion, its rounding, the total) and the price checks of an item's
// save, and the criterion dialog's checks.

#include "RemessaArmazemRegras.h"

#include "CaseTable.h"

#include <gtest/gtest.h>

using namespace remessa;

namespace {

// One row of the state table. The inner braces of a row fill the NamedCase base with the test's
// name, and the rest is positional, so a flag moved here must be moved in each row below as well,
// or the wrong action is checked without a compile error.
struct RegraEstadoCase : casetable::NamedCase
{
    char letra;
    bool liberar, exportar, fechar, pesquisaArmazem, itens, cabecalhoEditavel, baixarDivergencias;
};

class RegrasDoEstadoRemessa : public ::testing::TestWithParam<RegraEstadoCase>
{
};

} // namespace

// Looks the rules up by letter and compares them flag by flag. The result may be empty, so the
// ASSERT ends the test before the first arrow would read a missing value, while the EXPECTs after
// it go on and show every flag that differs.
TEST_P(RegrasDoEstadoRemessa, EachStateSetsTheRecordWindowsActions)
{
    const RegraEstadoCase &c = GetParam();
    const auto r = RegrasDoEstado(QLatin1Char(c.letra));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->liberar, c.liberar);
    EXPECT_EQ(r->exportar, c.exportar);
    EXPECT_EQ(r->fechar, c.fechar);
    EXPECT_EQ(r->pesquisaArmazem, c.pesquisaArmazem);
    EXPECT_EQ(r->itens, c.itens);
    EXPECT_EQ(r->cabecalhoEditavel, c.cabecalhoEditavel);
    EXPECT_EQ(r->baixarDivergencias, c.baixarDivergencias);
}

// The digits follow the field order: 'P' with 1, 0, 0, 1, 1, 1, 0 may release, search the
// warehouse, change items and edit the header, while 'L' keeps only the release and the items.
// 'F', 'C' and 'R' allow nothing, yet they must still return a rule set, since an empty result
// stands for an unknown letter.
INSTANTIATE_TEST_SUITE_P(Estados, RegrasDoEstadoRemessa,
                         ::testing::Values(RegraEstadoCase{{"Pendente"}, 'P', 1, 0, 0, 1, 1, 1, 0},
                                           RegraEstadoCase{{"Liberado"}, 'L', 1, 0, 0, 0, 1, 0, 0},
                                           RegraEstadoCase{{"Expedido"}, 'E', 0, 1, 0, 0, 0, 0, 0},
                                           RegraEstadoCase{{"EmTransito"}, 'T', 0, 1, 1, 0, 0, 0, 0},
                                           RegraEstadoCase{{"Divergencia"}, 'D', 0, 0, 1, 0, 0, 0, 1},
                                           RegraEstadoCase{{"Fechado"}, 'F', 0, 0, 0, 0, 0, 0, 0},
                                           RegraEstadoCase{{"Cancelado"}, 'C', 0, 0, 0, 0, 0, 0, 0},
                                           RegraEstadoCase{{"Recepcionado"}, 'R', 0, 0, 0, 0, 0, 0, 0}),
                         casetable::CaseName);

// The two lookups treat an unknown letter differently. RegrasDoEstado returns nothing, so a caller
// has to test the result first, while EstadoDaSituacao falls back to an entry with the label of
// 'D' and can be read directly. A null QChar and an empty string take the same ways as 'X'.
TEST(EstadosDaRemessa, ALetterOutsideTheTableChangesNothingAndReadsAsADivergence)
{
    EXPECT_FALSE(RegrasDoEstado(QLatin1Char('X')));
    EXPECT_FALSE(RegrasDoEstado(QChar()));
    EXPECT_STREQ(EstadoDaSituacao(QStringLiteral("X")).rotulo, "Divergência");
    EXPECT_STREQ(EstadoDaSituacao(QString()).rotulo, "Divergência");
    EXPECT_STREQ(EstadoDaSituacao(QStringLiteral("D")).flag, "DIVERGENTE");
    // The label carries the accent and the caption does not, so neither text can stand in for the
    // other. STREQ compares the characters, where a plain EQ on C strings would compare addresses.
    EXPECT_STREQ(EstadoDaSituacao(QStringLiteral("T")).rotulo, "Em Trânsito");
    EXPECT_STREQ(EstadoDaSituacao(QStringLiteral("T")).legenda, "Em Transito");
    EXPECT_EQ(EstadoDaSituacao(QStringLiteral("L")).cor, clTeal);
}

// The flags are compared in order as well as by content, so a reordered list fails too. The
// closing of a divergent shipment has an action of its own, because it sets DIVERGENTE where the
// plain closing sets FECHADO.
TEST(EstadosDaRemessa, EachActionSetsItsListFlags)
{
    using V = std::vector<std::string>;
    // Copies the C strings into std::string, since comparing vectors of const char * would compare
    // pointers. The parentheses around each V{...} below keep its commas from splitting the
    // macro's arguments.
    auto flags = [](AcaoRemessa a) {
        V v;
        for (const char *f : FlagsDaAcao(a))
            v.emplace_back(f);
        return v;
    };
    EXPECT_EQ(flags(AcaoRemessa::Liberacao), (V{"PENDENTE", "LIBERADO_EXPEDICAO"}));
    EXPECT_EQ(flags(AcaoRemessa::Exportacao), (V{"EM_TRANSITO"}));
    EXPECT_EQ(flags(AcaoRemessa::Fechamento), (V{"FECHADO"}));
    EXPECT_EQ(flags(AcaoRemessa::FechamentoDivergente), (V{"DIVERGENTE"}));
    EXPECT_EQ(flags(AcaoRemessa::Baixa), (V{"DIVERGENTE", "FECHADO", "RECEPCIONADO"}));
}

// The order number alone picks the face: 0 means no order and gives the release, and a number such
// as 9741 gives the undo, with a wider button for its longer caption. The ampersand marks the
// shortcut letter, so it belongs in the caption and not in the hint.
TEST(EstadosDaRemessa, TheReleaseButtonReleasesWithoutAnOrderAndUndoesWithOne)
{
    const FaceLiberacao libera = FaceDaLiberacao(0);
    EXPECT_EQ(libera.legenda, QStringLiteral("&Liberar Expedição"));
    EXPECT_EQ(libera.largura, 120);
    EXPECT_EQ(libera.dica, QStringLiteral("Liberar Expedição"));
    const FaceLiberacao desfaz = FaceDaLiberacao(9741);
    EXPECT_EQ(desfaz.legenda, QStringLiteral("&Desfazer Liberação"));
    EXPECT_EQ(desfaz.largura, 130);
    EXPECT_EQ(desfaz.dica, QStringLiteral("Desfazer Liberação da Expedição"));
}

namespace {

// A search period as the list hands it over. A missing date is nullopt rather than a zero date,
// which keeps "not filled in" apart from any real day.
struct PeriodoRemessaCase : casetable::NamedCase
{
    bool periodo;
    std::optional<TDateTime> inicial, final;
    const char *recusa; // "" when the search runs
};

class PeriodoDaListaRemessa : public ::testing::TestWithParam<PeriodoRemessaCase>
{
};

// Two neighbouring days, enough to put a period in or out of order. The criterion dialog's date
// cases further down use them too.
const TDateTime Dia20 = TDateTime::EncodeDate(2024, 5, 20);
const TDateTime Dia19 = TDateTime::EncodeDate(2024, 5, 19);

} // namespace

// An accepted period comes back as an empty text, so one comparison covers both outcomes. QString
// treats null and empty as equal here, so either form of "no refusal" passes.
TEST_P(PeriodoDaListaRemessa, RefusesAnIncompleteOrReversedPeriod)
{
    const PeriodoRemessaCase &c = GetParam();
    EXPECT_EQ(RecusaPeriodo(c.periodo, c.inicial, c.final), QString::fromUtf8(c.recusa));
}

// Without the tick the dates are not asked for, so two missing ones pass. In the last row the
// initial date is 20 May plus 0.75 of a day, 18:00, against midnight of the same day: later as a
// moment but equal as a date, so the check has to drop the time of day.
INSTANTIATE_TEST_SUITE_P(
    Periodos, PeriodoDaListaRemessa,
    ::testing::Values(
        PeriodoRemessaCase{{"Unticked"}, false, std::nullopt, std::nullopt, ""},
        PeriodoRemessaCase{{"NoInitialDate"},
                           true,
                           std::nullopt,
                           Dia20,
                           "ATENÇÃO! É necessário informar a Data Inicial. Por favor verifique."},
        PeriodoRemessaCase{{"NoFinalDate"},
                           true,
                           Dia20,
                           std::nullopt,
                           "ATENÇÃO! É necessário informar a Data Final. Por favor verifique."},
        PeriodoRemessaCase{
            {"FinalOneDayEarlier"},
            true,
            Dia20,
            Dia19,
            "ATENÇÃO! A Data Inicial deverá ser menor ou igual a Data Final. Por favor verifique."},
        PeriodoRemessaCase{{"EqualDates"}, true, Dia20 + 0.75, Dia20, ""}),
    casetable::CaseName);

// The second reason is 15 characters long with its blanks but 9 without them, so counting before
// trimming would let it through. Ten is the first length accepted.
TEST(MotivoDoCancelamentoRemessa, NeedsTenCharactersOnceTrimmed)
{
    EXPECT_FALSE(MotivoCancelamentoAceito(QStringLiteral("123456789")));
    EXPECT_FALSE(MotivoCancelamentoAceito(QStringLiteral("   123456789   ")));
    EXPECT_TRUE(MotivoCancelamentoAceito(QStringLiteral("1234567890")));
}

namespace {

struct ArredondaPrecoCase : casetable::NamedCase
{
    double preco, esperado;
};

class ArredondaPrecoRemessa : public ::testing::TestWithParam<ArredondaPrecoCase>
{
};

} // namespace

// The tolerance only absorbs the binary representation of the result. It is far below a cent, so a
// price rounded the wrong way still fails.
TEST_P(ArredondaPrecoRemessa, RoundsToCentsWithHalvesUp)
{
    EXPECT_NEAR(ArredondaPreco(GetParam().preco), GetParam().esperado, 1e-9);
}

// 2.125 is exact in binary and must give 2.13, where rounding halves to even would give 2.12.
// 2.675 is stored slightly below its decimal value, so multiplying by 100 and rounding can give
// 2.67; the expected 2.68 asks for the half as the user typed it.
INSTANTIATE_TEST_SUITE_P(Precos, ArredondaPrecoRemessa,
                         ::testing::Values(ArredondaPrecoCase{{"HalfGoesUp"}, 1.235, 1.24},
                                           ArredondaPrecoCase{{"BelowHalfGoesDown"}, 1.2349, 1.23},
                                           ArredondaPrecoCase{{"HalfOfAnEvenCent"}, 2.125, 2.13},
                                           ArredondaPrecoCase{{"Whole"}, 18.0, 18.0},
                                           ArredondaPrecoCase{{"BinaryBelowHalf"}, 2.675, 2.68}),
                         casetable::CaseName);

// For type "P" the total is 10 x 2.5 = 25. Type "U" with the flag set also multiplies by the
// weight, 10 x 2.5 x 1.2 = 30, and without the flag it goes back to 25.
TEST(TotalDoItemRemessa, WeighsAUnitItemOfAKilogramProductAndRoundsHalvesToEven)
{
    EXPECT_DOUBLE_EQ(CalculaValorTotal(QStringLiteral("P"), true, 10, 2.5, 1.2), 25.0);
    EXPECT_DOUBLE_EQ(CalculaValorTotal(QStringLiteral("U"), true, 10, 2.5, 1.2), 30.0);
    EXPECT_DOUBLE_EQ(CalculaValorTotal(QStringLiteral("U"), false, 10, 2.5, 1.2), 25.0);
    // 0.125 and 0.375 are exact in binary, so both are true halves of a cent: they go to the even
    // neighbours 0.12 and 0.38. ArredondaPreco takes halves up instead, so the two roundings can't
    // be swapped. The weight of 0 shows that type "P" ignores it.
    EXPECT_DOUBLE_EQ(CalculaValorTotal(QStringLiteral("P"), false, 1, 0.125, 0), 0.12);
    EXPECT_DOUBLE_EQ(CalculaValorTotal(QStringLiteral("P"), false, 1, 0.375, 0), 0.38);
}

namespace {

// The sources of a suggestion with the price and the note it should produce. An empty note means
// that the price shown is simply the table's.
struct SugestaoCase : casetable::NamedCase
{
    FontesPrecoSugerido fontes;
    double preco;
    const char *nota;
};

class PrecoSugeridoRemessa : public ::testing::TestWithParam<SugestaoCase>
{
};

// Builds the sources in the order table price, released price, line discount, product promotion. A
// nullopt says that the source does not exist, which differs from a source holding zero.
FontesPrecoSugerido Fontes(double tabela, std::optional<double> liberado, std::optional<double> linha,
                           std::optional<FontesPrecoSugerido::PromocaoProduto> produto)
{
    FontesPrecoSugerido f;
    f.precoTabela = tabela;
    f.precoLiberado = liberado;
    f.descontoLinha = linha;
    f.promocaoProduto = produto;
    return f;
}

} // namespace

// Price and note are checked together, because the note tells the user which source won. A right
// price with the wrong note would still mislead.
TEST_P(PrecoSugeridoRemessa, TakesTheReleaseThenThePromotionsThenTheTable)
{
    const SugestaoCase &c = GetParam();
    const PrecoSugerido s = SugerePreco(c.fontes);
    EXPECT_NEAR(s.preco, c.preco, 1e-9);
    EXPECT_EQ(s.nota, QString::fromUtf8(c.nota));
}

// The released 17.555 wins although both promotions are present, and is rounded to 17.56. A line
// discount of 10 takes 20 to 18. A product promotion counts when just one of its two values is
// set: 5 percent gives 19, and 1.25 in money takes 1234.50 to 1233.25. With both or neither it is
// ignored, the note stays empty and the table price is rounded, 20.005 to 20.01. A release of 0
// counts as no release.
INSTANTIATE_TEST_SUITE_P(
    Sugestoes, PrecoSugeridoRemessa,
    ::testing::Values(
        SugestaoCase{{"ReleaseWinsOverPromotions"},
                     Fontes(20, 17.555, 10, FontesPrecoSugerido::PromocaoProduto{5, 0}),
                     17.56,
                     "(*Preço Liberado*) - Valor Tabela: 20,00"},
        SugestaoCase{{"LinePromotionTenPercent"},
                     Fontes(20, std::nullopt, 10, std::nullopt),
                     18.0,
                     "(*Preço Promocional*) - Valor Tabela: 20,00"},
        // A percentage is taken of the table price, as the line's is.
        SugestaoCase{{"ProductPromotionPercentage"},
                     Fontes(20, std::nullopt, std::nullopt, FontesPrecoSugerido::PromocaoProduto{5, 0}),
                     19.0,
                     "(*Preço Promocional*) - Valor Tabela: 20,00"},
        SugestaoCase{
            {"ProductPromotionMoney"},
            Fontes(1234.5, std::nullopt, std::nullopt, FontesPrecoSugerido::PromocaoProduto{0, 1.25}),
            1233.25,
            "(*Preço Promocional*) - Valor Tabela: 1.234,50"},
        SugestaoCase{{"ProductPromotionWithBothIsTheTablePrice"},
                     Fontes(20, std::nullopt, std::nullopt, FontesPrecoSugerido::PromocaoProduto{5, 1}),
                     20.0,
                     ""},
        SugestaoCase{{"ProductPromotionWithNeither"},
                     Fontes(20.005, std::nullopt, std::nullopt, FontesPrecoSugerido::PromocaoProduto{0, 0}),
                     20.01,
                     ""},
        SugestaoCase{{"ReleaseOfZeroIsTheTablePrice"}, Fontes(20, 0, std::nullopt, std::nullopt), 20.0, ""},
        SugestaoCase{{"NoTablePrice"}, Fontes(0, std::nullopt, std::nullopt, std::nullopt), 0.0, ""}),
    casetable::CaseName);

namespace {

// One item's save with the refusal it should meet and the field that refusal points to.
struct PrecoMinimoCase : casetable::NamedCase
{
    DadosPrecoMinimo dados;
    const char *recusa; // "" when the item passes
    // The price is the usual culprit, so a row names a field only when it expects another one. A
    // passing row never has it read.
    CampoItem campo = CampoItem::Preco;
};

class PrecoMinimoRemessa : public ::testing::TestWithParam<PrecoMinimoCase>
{
};

// Leaves the base table fields at their defaults, so just the item's price and the minimum are
// given.
DadosPrecoMinimo SemBase(double item, double minimo)
{
    DadosPrecoMinimo d;
    d.precoItem = item;
    d.precoMinimo = minimo;
    return d;
}

// A base table 30 that prices the product at 11.
DadosPrecoMinimo ComBase(double item, std::optional<double> liberado = std::nullopt, double tabela = 12,
                         double desconto = 0)
{
    DadosPrecoMinimo d;
    d.precoItem = item;
    d.precoMinimo = 99; // not read with a base table
    // A complete base table: in use, found, and holding the product. The two helpers below start
    // from it and take away one condition each.
    d.comTabelaBase = d.tabelaBaseExiste = d.produtoNaBase = true;
    d.numeroTabelaBase = QStringLiteral("30");
    d.precoBase = 11;
    d.codigoProduto = QStringLiteral("0501");
    d.precoLiberado = liberado;
    // The table price less the promotion discount gives the promotion's own minimum, with the
    // defaults of the tests 12 - 1.5 = 10.5.
    d.precoTabela = tabela;
    d.descontoPromocao = desconto;
    return d;
}

// The price of 5 is also below the base price of 11, yet the refusal expected is about the table,
// so the table has to be checked before the price. The cleared number explains the gap in that
// message.
DadosPrecoMinimo BaseInexistente()
{
    DadosPrecoMinimo d = ComBase(5);
    d.tabelaBaseExiste = false;
    d.numeroTabelaBase.clear();
    return d;
}

// Here too the price of 5 would fail by itself. The case proves that the missing product is
// reported first, and that the refusal points to the product field instead of the price.
DadosPrecoMinimo ForaDaBase()
{
    DadosPrecoMinimo d = ComBase(5);
    d.produtoNaBase = false;
    return d;
}

} // namespace

// An empty expected text means that the item must pass. The streamed refusal is evaluated only
// when the EXPECT fails, which is when there is a refusal to read, so the arrow never meets an
// empty result.
TEST_P(PrecoMinimoRemessa, ComparesOnFourDecimals)
{
    const PrecoMinimoCase &c = GetParam();
    const auto r = RecusaPrecoMinimo(c.dados);
    if (!*c.recusa) {
        EXPECT_FALSE(r) << r->texto.toStdString();
        return;
    }
    ASSERT_TRUE(r);
    EXPECT_EQ(r->texto, QString::fromUtf8(c.recusa));
    EXPECT_EQ(r->campo, c.campo);
}

// Rounded to four decimals, 9.99996 becomes 10.0000 and passes, while 9.9999 stays below. With a
// base price of 11, an item at 10 needs another ground: a release of 10 lets it through and one of
// 10.5 does not. A promotion of 1.5 on the table price of 12 sets the minimum at 10.5, which
// refuses 10 and accepts 10.5 itself.
INSTANTIATE_TEST_SUITE_P(
    Minimos, PrecoMinimoRemessa,
    ::testing::Values(
        PrecoMinimoCase{{"BelowTheMinimumOnFourDecimalsPasses"}, SemBase(9.99996, 10), ""},
        PrecoMinimoCase{
            {"BelowTheMinimum"}, SemBase(9.9999, 10), "Valor unitário não pode ser menor que 10,0000 !"},
        PrecoMinimoCase{{"BaseTableMissing"},
                        BaseInexistente(),
                        "ATENÇÃO! É necessário configurar a Tabela Base  . Por favor verifique!"},
        PrecoMinimoCase{{"ProductNotInTheBaseTable"},
                        ForaDaBase(),
                        "ATENÇÃO! O Produto 0501 não está informado na Tabela Base 30 .Verifique!",
                        CampoItem::Produto},
        PrecoMinimoCase{{"AtTheBasePricePasses"}, ComBase(11), ""},
        PrecoMinimoCase{{"ReleaseAboveTheItem"},
                        ComBase(10, 10.5),
                        "ATENÇÃO! Valor unitário não pode ser menor que 10,5000 !"},
        PrecoMinimoCase{{"ReleaseAtTheItemPasses"}, ComBase(10, 10), ""},
        PrecoMinimoCase{{"PromotionMinimumRefuses"},
                        ComBase(10, std::nullopt, 12, 1.5),
                        "Valor unitário não pode ser menor que 10,5000 !"},
        PrecoMinimoCase{{"PromotionMinimumPasses"}, ComBase(10.5, std::nullopt, 12, 1.5), ""}),
    casetable::CaseName);

namespace {

// The result has three outcomes, not two: free, refused, or sent for approval. The approval
// carries a text as well, so the text alone does not tell a refusal.
struct PrecoMaximoCase : casetable::NamedCase
{
    DadosPrecoMaximo dados;
    PrecoMaximo resultado;
    const char *texto;
};

class PrecoMaximoRemessa : public ::testing::TestWithParam<PrecoMaximoCase>
{
};

// The table price is fixed at 20, so each limit can be worked out from the arguments: 5 percent
// allows 21, and the default increase of 10 percent allows 22.
DadosPrecoMaximo Maximo(double item, std::optional<double> percentual, double acrescimo = 10,
                        std::optional<double> liberado = std::nullopt, bool aprovacao = false,
                        bool metodoO = false)
{
    DadosPrecoMaximo d;
    d.precoItem = item;
    d.precoTabela = 20;
    d.percentualRepresentante = percentual;
    d.acrescimoMaximoPermitido = acrescimo;
    d.precoLiberado = liberado;
    d.necessitaAprovacao = aprovacao;
    d.metodoO = metodoO;
    return d;
}

} // namespace

TEST_P(PrecoMaximoRemessa, HoldsThePriceUnderTheRepresentativesOrTheTablesLimit)
{
    const PrecoMaximoCase &c = GetParam();
    const ResultadoPrecoMaximo r = ValidaPrecoMaximo(c.dados);
    EXPECT_EQ(r.resultado, c.resultado);
    EXPECT_EQ(r.texto, QString::fromUtf8(c.texto));
}

INSTANTIATE_TEST_SUITE_P(
    Maximos, PrecoMaximoRemessa,
    ::testing::Values(
        PrecoMaximoCase{{"ZeroPercentAllowsTheTablePrice"}, Maximo(20, 0), PrecoMaximo::Livre, ""},
        PrecoMaximoCase{{"ZeroPercentRefusesAboveTheTable"},
                        Maximo(20.0001, 0),
                        PrecoMaximo::Recusa,
                        "O valor máximo permitido é de R$ 20,0000"},
        PrecoMaximoCase{{"RepresentativesFivePercent"},
                        Maximo(21.01, 5),
                        PrecoMaximo::Recusa,
                        "O valor máximo permitido é de R$ 21,0000"},
        PrecoMaximoCase{
            {"NegativePercentFallsBackToTheTable"}, Maximo(21.99, -1, 10), PrecoMaximo::Livre, ""},
        PrecoMaximoCase{{"EmptyPercentFallsBackToTheTable"},
                        Maximo(22.01, std::nullopt, 10),
                        PrecoMaximo::Recusa,
                        "O valor máximo permitido é de R$ 22,0000"},
        PrecoMaximoCase{{"ZeroPriceIsNotJudged"}, Maximo(0, 0), PrecoMaximo::Livre, ""},
        PrecoMaximoCase{{"ReleaseCeilingPasses"}, Maximo(25, 0, 10, 25), PrecoMaximo::Livre, ""},
        PrecoMaximoCase{{"ReleaseCeilingRefuses"},
                        Maximo(25.5, 0, 10, 25),
                        PrecoMaximo::Recusa,
                        "O valor máximo permitido é de R$ 25,0000"},
        PrecoMaximoCase{{"ApprovalUnderMethodO"},
                        Maximo(1500, 0, 10, std::nullopt, true, true),
                        PrecoMaximo::Aprovacao,
                        "O valor máximo permitido é de R$ 20,0000. O Pedido será enviado para Aprovação!"},
        PrecoMaximoCase{{"ApprovalWithAnotherMethodRefuses"},
                        Maximo(21, 0, 10, std::nullopt, true, false),
                        PrecoMaximo::Recusa,
                        "O valor máximo permitido é de R$ 20,0000"}),
    casetable::CaseName);

// Both stored forms of yes, "S" and "1", are accepted. A null string counts as no, so a category
// without the value needs no approval.
TEST(CategoriaDaRemessa, NeedsApprovalAsStoredOrAsANumber)
{
    EXPECT_TRUE(NecessitaAprovacao(QStringLiteral("S")));
    EXPECT_TRUE(NecessitaAprovacao(QStringLiteral("1")));
    EXPECT_FALSE(NecessitaAprovacao(QStringLiteral("N")));
    EXPECT_FALSE(NecessitaAprovacao(QString()));
}

namespace {

// The dates of the criterion dialog with the refusal and the field it points to. Unlike the list's
// period there is no tick box, so both dates are required.
struct CriterioDataCase : casetable::NamedCase
{
    std::optional<TDateTime> inicial, final;
    const char *recusa;
    CampoCriterio campo;
};

class CriterioPorDataRemessa : public ::testing::TestWithParam<CriterioDataCase>
{
};

} // namespace

// A passing row returns early, so its field, Nenhum, is there only to complete the row.
TEST_P(CriterioPorDataRemessa, NeedsBothDatesInOrder)
{
    const CriterioDataCase &c = GetParam();
    const auto r = RecusaCriterioPorData(c.inicial, c.final);
    if (!*c.recusa) {
        EXPECT_FALSE(r);
        return;
    }
    ASSERT_TRUE(r);
    EXPECT_EQ(r->texto, QString::fromUtf8(c.recusa));
    EXPECT_EQ(r->campo, c.campo);
}

// Dates in the wrong order point to the initial one, the same field as when it is missing. The
// same day twice passes, so the comparison is not strict although the message asks for a smaller
// date.
INSTANTIATE_TEST_SUITE_P(Datas, CriterioPorDataRemessa,
                         ::testing::Values(CriterioDataCase{{"NoInitialDate"},
                                                            std::nullopt,
                                                            Dia20,
                                                            "Data Inicial Deve Ser Preenchida.",
                                                            CampoCriterio::DataInicial},
                                           CriterioDataCase{{"NoFinalDate"},
                                                            Dia20,
                                                            std::nullopt,
                                                            "Data Final Deve Ser Preenchida.",
                                                            CampoCriterio::DataFinal},
                                           CriterioDataCase{{"FinalBeforeInitial"},
                                                            Dia20,
                                                            Dia19,
                                                            "Data Inicial Deve Ser Menor Que a Data Final",
                                                            CampoCriterio::DataInicial},
                                           CriterioDataCase{
                                               {"OneDay"}, Dia20, Dia20, "", CampoCriterio::Nenhum}),
                         casetable::CaseName);

TEST(CriterioPorLoteRemessa, NeedsALotOnceTrimmed)
{
    // Blanks alone count as no lot. The ASSERT stops the test when blanks are accepted, before the
    // next line reads the text of such a refusal.
    ASSERT_TRUE(RecusaCriterioPorLote(QStringLiteral("   ")));
    EXPECT_EQ(RecusaCriterioPorLote(QStringLiteral(" "))->texto,
              QStringLiteral("Número do Lote dev ser Preenchido."));
    EXPECT_FALSE(RecusaCriterioPorLote(QStringLiteral("L-01")));
}
