/*
 * Exercises three free routines: one rounds to a number of decimal places, one reduces a text to
 * its digits, and one takes a date back to the start of its month. The rounding cases form a table
 * run through one parameterised test, and each row's name becomes the suffix of its test.
 */
#include "Rotinas.h"

#include <gtest/gtest.h>

namespace {

struct RoundingCase
{
    const char *name;
    double value;
    std::uint8_t places;
    double expected;
};

class ArredondaDecimaisTest : public ::testing::TestWithParam<RoundingCase>
{
};

TEST_P(ArredondaDecimaisTest, RoundsHalvesToEvenOnTheDoubleGiven)
{
    const RoundingCase &c = GetParam();
    EXPECT_DOUBLE_EQ(ArredondaDecimais(c.value, c.places), c.expected);
}

// 0.125 and 0.375 are exact in binary, so they are true ties and go to the even digit, 0.12 and
// 0.38. 2.675 is stored slightly below the half, so it is no tie and gives 2.67.
INSTANTIATE_TEST_SUITE_P(Cases, ArredondaDecimaisTest,
                         ::testing::Values(RoundingCase{"ExactHalfDownToEven", 0.125, 2, 0.12},
                                           RoundingCase{"ExactHalfUpToEven", 0.375, 2, 0.38},
                                           RoundingCase{"NearestDoubleBelowHalf", 2.675, 2, 2.67},
                                           RoundingCase{"NegativeHalfToEven", -0.125, 2, -0.12},
                                           RoundingCase{"WeightThreePlaces", 1.23456, 3, 1.235},
                                           RoundingCase{"ZeroPlaces", 2.5, 0, 2.0},
                                           RoundingCase{"AlreadyRound", 10.5, 2, 10.5}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SomenteNumerosTest, KeepsOnlyTheDigitsOfAFormattedDocument)
{
    EXPECT_EQ(SomenteNumeros(QStringLiteral("12.345.678/0001-90")), QStringLiteral("12345678000190"));
    EXPECT_EQ(SomenteNumeros(QStringLiteral("sem dígitos")), QString());
}

TEST(PrimeiroDiaDoMesTest, GivesTheFirstDayAtMidnight)
{
    // The input carries a time of day, so the equality also fails if any of it survives.
    const TDateTime day = TDateTime::EncodeDate(2024, 2, 29) + TDateTime::EncodeTime(17, 30, 0).Days();
    EXPECT_EQ(PrimeiroDiaDoMes(day), TDateTime::EncodeDate(2024, 2, 1));
}

} // namespace
