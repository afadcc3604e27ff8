/*
 * Fixes the texts that numbers, dates and masked strings are formatted to, and how decimals are
 * rounded and cut. Each group is a table run through one short test body, so a new case is
 * normally just a new row with its own name. The date masks work differently: a row holds one
 * expected text for each entry of Moments, matched by position, so the two must be changed
 * together.
 */
#include "Formatting.h"
#include "Rounding.h"
#include "TDateTime.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

// In the mask a comma asks for grouping by thousands and a point starts the decimals; in the
// expected text the two signs swap roles. A 0 is a digit that is always shown, a # one that is
// left out when not needed.
struct FloatMaskCase
{
    const char *name;
    const char *mask;
    double value;
    const char *expected;
};

class FormatFloatMasks : public ::testing::TestWithParam<FloatMaskCase>
{
};

TEST_P(FormatFloatMasks, FormatsWithBrazilianSeparators)
{
    const auto &c = GetParam();
    // Rounding comes before grouping: 999.9996 under ",0.000" first becomes 1000.000 and only then
    // gets its separator, "1.000,000".
    EXPECT_EQ(FormatFloat(QString::fromUtf8(c.mask), c.value), QString::fromUtf8(c.expected));
}

// Sections split by ';' serve positive, negative and zero values. -1234.5 under "#,0.00;(#,0.00)"
// uses the second, which brings its own sign, here the brackets. -0.001 rounds to zero and so
// prints "0,00" without them. An empty second section falls back to the first with a minus added:
// -1.25 under "0.0;" gives "-1,3". 2.675 must give "2,68" although the nearest double lies
// slightly below it, so rounding has to go by the decimal digits and not the exact binary value.
INSTANTIATE_TEST_SUITE_P(
    Masks, FormatFloatMasks,
    ::testing::Values(FloatMaskCase{"MoneyPositive", "#,0.00;(#,0.00)", 1234567.891, "1.234.567,89"},
                      FloatMaskCase{"MoneyNegativeInParentheses", "#,0.00;(#,0.00)", -1234.5, "(1.234,50)"},
                      FloatMaskCase{"MoneyZero", "#,0.00;(#,0.00)", 0.0, "0,00"},
                      FloatMaskCase{"MoneyTinyNegativeIsZero", "#,0.00;(#,0.00)", -0.001, "0,00"},
                      FloatMaskCase{"WeightLeadingComma", ",0.000", 1234.5, "1.234,500"},
                      FloatMaskCase{"WeightBelowAThousand", ",0.000", 999.9996, "1.000,000"},
                      FloatMaskCase{"UnitPriceFourDecimals", "###,###,##0.0000", 0.5, "0,5000"},
                      FloatMaskCase{"UnitPriceMillions", "###,###,##0.0000", 12345678.12345,
                                    "12.345.678,1235"},
                      FloatMaskCase{"TwoDecimalsNoGrouping", "0.00", 1234.5, "1234,50"},
                      FloatMaskCase{"HalfAwayFromZero", "0.00", 2.675, "2,68"},
                      FloatMaskCase{"NegativeHalfAwayFromZero", "0.00", -2.675, "-2,68"},
                      FloatMaskCase{"TwoDigitsPadded", "00", 7, "07"},
                      FloatMaskCase{"TwoDigitsRounded", "00", 7.5, "08"},
                      FloatMaskCase{"OptionalDecimalsDropped", "0.##", 3.0, "3"},
                      FloatMaskCase{"OptionalDecimalsKept", "0.##", 3.1, "3,1"},
                      FloatMaskCase{"HashOnlyZeroIsEmpty", "#", 0.0, ""},
                      FloatMaskCase{"ZeroSection", "0.00;-0.00;'zero'", 0.0, "zero"},
                      FloatMaskCase{"EmptyNegativeSectionUsesPositive", "0.0;", -1.25, "-1,3"},
                      FloatMaskCase{"QuotedPrefix", "'R$ '#,0.00", 1500.0, "R$ 1.500,00"},
                      FloatMaskCase{"PercentSuffix", "0.0%", 12.34, "12,3%"},
                      FloatMaskCase{"GroupingWithoutDecimals", "#,0;-#,0", 1234567, "1.234.567"},
                      FloatMaskCase{"NegativeSectionWithItsOwnSign", "#,0;-#,0", -1234, "-1.234"},
                      FloatMaskCase{"HalfCentRoundsUp", "#,0.00;-#,0.00", 0.005, "0,01"},
                      FloatMaskCase{"SuffixAfterOptionalDecimals", "#,0.## Kg", 12.5, "12,5 Kg"},
                      FloatMaskCase{"ThreeDigitsPadded", "000", 7, "007"},
                      FloatMaskCase{"EmptyMaskIsGeneral", "", 1.5, "1,5"}),
    [](const auto &info) { return std::string(info.param.name); });

struct GeneralCase
{
    const char *name;
    double value;
    const char *expected;
};

class FloatToStrGeneral : public ::testing::TestWithParam<GeneralCase>
{
};

// At most 15 significant digits are kept: 0.1 + 0.2 is 0.30000000000000004 as a double, and at 15
// digits that is 0.3, printed "0,3".
TEST_P(FloatToStrGeneral, ShortestFifteenDigits)
{
    EXPECT_EQ(FloatToStr(GetParam().value), QString::fromUtf8(GetParam().expected));
}

// The switch to an exponent is tested on both sides: -999999999999999 has 15 digits and stays
// plain, while 1e15 needs 16 and becomes "1E15". Negative zero keeps its sign.
INSTANTIATE_TEST_SUITE_P(
    Values, FloatToStrGeneral,
    ::testing::Values(GeneralCase{"Integer", 42.0, "42"}, GeneralCase{"Fraction", 0.1 + 0.2, "0,3"},
                      GeneralCase{"Negative", -1234.5, "-1234,5"}, GeneralCase{"Large", 1e20, "1E20"},
                      GeneralCase{"Small", 0.00001, "1E-5"}, GeneralCase{"Zero", 0.0, "0"},
                      GeneralCase{"NegativeZero", -0.0, "-0"},
                      GeneralCase{"BoxNumber", 7200000000.0, "7200000000"},
                      GeneralCase{"FifteenDigits", -999999999999999.0, "-999999999999999"},
                      GeneralCase{"WholePastFifteenDigits", 1e15, "1E15"}),
    [](const auto &info) { return std::string(info.param.name); });

// Each mask over six moments: a December morning, midnight, the 1899-12-30
// origin, a quarter past the origin's previous day (negative days count the
// time forwards), a day number further back, and a millisecond before
// midnight.
const double Moments[] = {
    46361.0 + (8 * 3600 + 3 * 60 + 9.045) / 86400, 46361.0, 0.0, -1.25, -700.5, 46361.0 - 1.0 / 86'400'000};
// Taken from the array, so the expected texts below and the loop follow when a moment is added. As
// an example of the day count, -700.5 is 700 days before 1899-12-30, which is 29/01/1898, at noon.
constexpr int MomentCount = int(std::size(Moments));

struct DateMaskCase
{
    const char *name;
    const char *mask;
    // In the order of Moments. A row with too few texts still compiles: the rest are null
    // pointers, which compare as empty text and fail against any mask that prints something.
    const char *expected[MomentCount];
};

class FormatDateTimeMasks : public ::testing::TestWithParam<DateMaskCase>
{
};

TEST_P(FormatDateTimeMasks, FormatsEachMoment)
{
    // EXPECT_EQ lets the loop go on after a mismatch, so one run shows each failing moment; the
    // streamed day number tells which one it was, as the test's name gives only the mask.
    for (int m = 0; m < MomentCount; ++m)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(GetParam().mask), TDateTime(Moments[m])),
                  QString::fromUtf8(GetParam().expected[m]))
            << "moment " << Moments[m];
}

// The letter m means the month, but the minutes when it follows an hour: "dd/mm" prints 12 for
// December where "hh:mm" prints 03 for 08:03. The letter n is the minutes in either place. Times
// are cut, not rounded: the last moment, 23:59:59.999, must print 23:59:59 and stay on 04/12.
// Quoted text is copied as it is, so the D of 'Dia' is not read as a day. The mask "c" leaves the
// time out at midnight.
INSTANTIATE_TEST_SUITE_P(
    Masks, FormatDateTimeMasks,
    ::testing::Values(
        DateMaskCase{"ShortDate",
                     "dd/mm/yyyy",
                     {"05/12/2026", "05/12/2026", "30/12/1899", "29/12/1899", "29/01/1898", "04/12/2026"}},
        DateMaskCase{"DateAndMinutes",
                     "dd/mm/yyyy hh:nn",
                     {"05/12/2026 08:03", "05/12/2026 00:00", "30/12/1899 00:00", "29/12/1899 06:00",
                      "29/01/1898 12:00", "04/12/2026 23:59"}},
        DateMaskCase{
            "Time", "hh:nn:ss", {"08:03:09", "00:00:00", "00:00:00", "06:00:00", "12:00:00", "23:59:59"}},
        DateMaskCase{
            "MinutesAfterHourWithM", "hh:mm", {"08:03", "00:00", "00:00", "06:00", "12:00", "23:59"}},
        DateMaskCase{
            "Unpadded",
            "d/m/yy h:n",
            {"5/12/26 8:3", "5/12/26 0:0", "30/12/99 0:0", "29/12/99 6:0", "29/1/98 12:0", "4/12/26 23:59"}},
        DateMaskCase{"Milliseconds", "ss.zzz", {"09.045", "00.000", "00.000", "00.000", "00.000", "59.999"}},
        DateMaskCase{"MonthAndDayNames",
                     "dddd, d 'de' mmmm",
                     {"sábado, 5 de dezembro", "sábado, 5 de dezembro", "sábado, 30 de dezembro",
                      "sexta-feira, 29 de dezembro", "sábado, 29 de janeiro", "sexta-feira, 4 de dezembro"}},
        DateMaskCase{
            "ShortNames", "ddd mmm", {"sáb dez", "sáb dez", "sáb dez", "sex dez", "sáb jan", "sex dez"}},
        DateMaskCase{"FileNameStamp",
                     "yyyymmdd_hhnnss",
                     {"20261205_080309", "20261205_000000", "18991230_000000", "18991229_060000",
                      "18980129_120000", "20261204_235959"}},
        DateMaskCase{"GeneralWithTime",
                     "c",
                     {"05/12/2026 08:03:09", "05/12/2026", "30/12/1899", "29/12/1899 06:00:00",
                      "29/01/1898 12:00:00", "04/12/2026 23:59:59"}},
        DateMaskCase{"UnpaddedHourPaddedMinutes",
                     "dd/mm/yyyy h:nn",
                     {"05/12/2026 8:03", "05/12/2026 0:00", "30/12/1899 0:00", "29/12/1899 6:00",
                      "29/01/1898 12:00", "04/12/2026 23:59"}},
        DateMaskCase{"MinutesAfterHourThenSeconds",
                     "d/m/yy hh:mm:ss",
                     {"5/12/26 08:03:09", "5/12/26 00:00:00", "30/12/99 00:00:00", "29/12/99 06:00:00",
                      "29/1/98 12:00:00", "4/12/26 23:59:59"}},
        DateMaskCase{
            "QuotedTextBeforeDay", "'Dia' dd", {"Dia 05", "Dia 05", "Dia 30", "Dia 29", "Dia 29", "Dia 04"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Adding 0.5 to a date moves it to noon, which brings the time back into the text; the bare date
// is midnight and prints without one.
TEST(DateTimeToStr, LeavesOutMidnight)
{
    EXPECT_EQ(DateTimeToStr(TDateTime::EncodeDate(2026, 1, 2)), QStringLiteral("02/01/2026"));
    EXPECT_EQ(DateTimeToStr(TDateTime::EncodeDate(2026, 1, 2) + 0.5), QStringLiteral("02/01/2026 12:00:00"));
}

// One value with both results, so each row shows where rounding and truncating part: 2.675 at 2
// decimals is 2.68 rounded and 2.67 truncated.
struct RoundCase
{
    const char *name;
    double value;
    int decimals;
    double rounded;
    double truncated;
};

class DecimalRounding : public ::testing::TestWithParam<RoundCase>
{
};

// EXPECT_DOUBLE_EQ allows a few units in the last place, as results like 2.68 have no exact binary
// form.
TEST_P(DecimalRounding, RoundsHalfAwayAndTruncatesOnDecimalDigits)
{
    const auto &c = GetParam();
    EXPECT_DOUBLE_EQ(RoundDecimals(c.value, c.decimals), c.rounded);
    EXPECT_DOUBLE_EQ(TruncDecimals(c.value, c.decimals), c.truncated);
}

// 0.29 guards the truncation: 0.29 * 100 is 28.999999999999996 as a double, so scaling and cutting
// alone would give 0.28. Negative values are cut towards zero, -0.125 to -0.12, and rounded away
// from it, to -0.13. 9.9995 shows a carry through all the digits, up to 10.0.
INSTANTIATE_TEST_SUITE_P(Values, DecimalRounding,
                         ::testing::Values(RoundCase{"HalfUp", 2.675, 2, 2.68, 2.67},
                                           RoundCase{"HalfNegative", -0.125, 2, -0.13, -0.12},
                                           RoundCase{"BinaryNoiseKept", 0.29, 2, 0.29, 0.29},
                                           RoundCase{"FourDecimals", 1.23456, 4, 1.2346, 1.2345},
                                           RoundCase{"CarryIntoIntegers", 9.9995, 3, 10.0, 9.999},
                                           RoundCase{"ZeroDecimals", 2.5, 0, 3.0, 2.0},
                                           RoundCase{"SmallerThanHalfUnit", 0.004, 2, 0.0, 0.0}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

// Declared after the unnamed namespace has closed, so unlike the row types above this name belongs
// to the whole test program and must not be defined differently in another file linked into it.
struct MaskTextCase
{
    const char *name;
    const char *mask;
    const char *text;
    const char *expected;
};

class FormatMaskTextCases : public ::testing::TestWithParam<MaskTextCase>
{
};

TEST_P(FormatMaskTextCases, LaysTheTextIntoTheMask)
{
    EXPECT_EQ(FormatMaskText(QString::fromUtf8(GetParam().mask), QString::fromUtf8(GetParam().text)),
              QString::fromUtf8(GetParam().expected));
}

// A 9 takes a digit and an L a letter; other signs are copied even after the text has run out, so
// "4733" in "(99) 9999-9999" gives "(47) 33  -    " with a blank for each open place. Signs the
// text already has are not doubled, and surplus text is cut. After > letters become capitals,
// after < small, and <> ends both: "abCDeF" turns into "AB", "cd" and an untouched "eF". A
// backslash makes the next place a plain character, and whatever follows the first ';' is not
// printed.
INSTANTIATE_TEST_SUITE_P(
    Masks, FormatMaskTextCases,
    ::testing::Values(MaskTextCase{"Cnpj", "99.999.999/9999-99", "12345678000195", "12.345.678/0001-95"},
                      MaskTextCase{"LiteralsAlreadyThere", "99.999.999/9999-99", "12.345.678/0001-95",
                                   "12.345.678/0001-95"},
                      MaskTextCase{"ShortTextLeavesBlanks", "(99) 9999-9999", "4733", "(47) 33  -    "},
                      MaskTextCase{"LongTextIsCut", "999", "123456", "123"},
                      MaskTextCase{"EmptyTextIsAllBlanks", "99-99", "", "  -  "},
                      MaskTextCase{"Cases", ">LL<ll<>LL", "abCDeF", "ABcdeF"},
                      MaskTextCase{"EscapedPlaceIsLiteral", "\\9-99", "12", "9-12"},
                      MaskTextCase{"OtherFieldsIgnored", "99/99;0;_", "1205", "12/05"}),
    [](const auto &info) { return std::string(info.param.name); });
