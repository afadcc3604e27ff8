/*
 * Pins down which texts convert to numbers and dates and which are refused. Each table row runs as
 * a test of its own, and the shared bodies also check that the throwing conversion and its
 * counterpart, which falls back or returns false, agree on the same text. The plain tests at the
 * side cover 64-bit integers, the error for a bad integer and the date conversion that takes no
 * time.
 */
#include "Conversions.h"
#include "Exceptions.h"

#include <gtest/gtest.h>

namespace {

struct FloatTextCase
{
    // Becomes part of the test's name, so it must be unique in its table and hold only letters,
    // digits or underscores.
    const char *name;
    const char *text;
    bool valid;
    // Not looked at when valid is false; such rows just put 0.
    double value;
};

// An empty fixture that ties the row type to the suite name; TEST_P and INSTANTIATE_TEST_SUITE_P
// must use that same name.
class StrToFloatTexts : public ::testing::TestWithParam<FloatTextCase>
{
};

TEST_P(StrToFloatTexts, ReadsDecimalCommaOnly)
{
    const auto &c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    if (c.valid) {
        EXPECT_DOUBLE_EQ(StrToFloat(text), c.value);
        // No row has -99 as its value, so a fallback taken for a valid text shows up as a failure.
        EXPECT_DOUBLE_EQ(StrToFloatDef(text, -99), c.value);
    } else {
        EXPECT_DOUBLE_EQ(StrToFloatDef(text, -99), -99);
        try {
            StrToFloat(text);
            // Reached only when nothing was thrown. An exception of another type passes the
            // handler below and fails the test as well.
            FAIL() << "no error for " << c.text;
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid floating point value").arg(text));
        }
    }
}

// A point is refused both as decimal sign and as thousands separator, so grouped text such as
// "1.234,56" does not convert back to a number.
INSTANTIATE_TEST_SUITE_P(Texts, StrToFloatTexts,
                         ::testing::Values(FloatTextCase{"Integer", "12", true, 12},
                                           FloatTextCase{"DecimalComma", "1234,56", true, 1234.56},
                                           FloatTextCase{"Negative", "-0,5", true, -0.5},
                                           FloatTextCase{"LeadingComma", ",25", true, 0.25},
                                           FloatTextCase{"Blanks", "  3,5 ", true, 3.5},
                                           FloatTextCase{"Exponent", "1,5E3", true, 1500},
                                           FloatTextCase{"DecimalPointRefused", "1.5", false, 0},
                                           FloatTextCase{"ThousandsRefused", "1.234,56", false, 0},
                                           FloatTextCase{"Empty", "", false, 0},
                                           FloatTextCase{"Letters", "abc", false, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

struct IntTextCase
{
    const char *name;
    const char *text;
    int expected; // with fallback -1
};

class StrToIntDefTexts : public ::testing::TestWithParam<IntTextCase>
{
};

TEST_P(StrToIntDefTexts, FallsBackOnAnythingButAnInteger)
{
    // The fallback -1 marks a refusal, so a row for a valid text needs some other number.
    EXPECT_EQ(StrToIntDef(QString::fromUtf8(GetParam().text), -1), GetParam().expected);
}

// "2,5" is refused rather than rounded, and 99999999999, beyond the 32-bit limit of 2147483647,
// falls back rather than wrapping or stopping at the limit.
INSTANTIATE_TEST_SUITE_P(Texts, StrToIntDefTexts,
                         ::testing::Values(IntTextCase{"Plain", "2", 2}, IntTextCase{"Signed", "-15", -15},
                                           IntTextCase{"Blanks", " 3 ", 3}, IntTextCase{"Letter", "x", -1},
                                           IntTextCase{"Decimal", "2,5", -1}, IntTextCase{"Empty", "", -1},
                                           IntTextCase{"Overflow", "99999999999", -1}),
                         [](const auto &info) { return std::string(info.param.name); });

// The digits that overflow StrToIntDef in the table above fit the 64-bit conversion.
TEST(StrToInt, RaisesConvertError)
{
    EXPECT_THROW(StrToInt(QStringLiteral("x")), EConvertError);
    EXPECT_EQ(StrToInt64(QStringLiteral("99999999999")), 99999999999LL);
}

struct DateTextCase
{
    const char *name;
    const char *text;
    bool valid;
    // Left empty in refused rows, where it is not compared.
    QDateTime expected;
};

class StrToDateTimeTexts : public ::testing::TestWithParam<DateTextCase>
{
};

TEST_P(StrToDateTimeTexts, ReadsBrazilianDates)
{
    const auto &c = GetParam();
    TDateTime value;
    // ASSERT ends the test here on a mismatch, so value is not compared after a wrong verdict.
    ASSERT_EQ(TryStrToDateTime(QString::fromUtf8(c.text), value), c.valid);
    // ToQDateTime rounds to whole milliseconds, so the inexact day fraction of a time like
    // 08:30:15 does not disturb the comparison.
    if (c.valid)
        EXPECT_EQ(value.ToQDateTime(), c.expected);
    else
        EXPECT_THROW(StrToDateTime(QString::fromUtf8(c.text)), EConvertError);
}

// The day comes first: "05/01/26" is 5 January 2026. Impossible parts are refused, not carried
// over: 31/02 does not become a day in March, nor 25:00 one o'clock on the next day.
INSTANTIATE_TEST_SUITE_P(
    Texts, StrToDateTimeTexts,
    ::testing::Values(
        DateTextCase{"Date", "15/12/2026", true, QDateTime(QDate(2026, 12, 15), QTime(0, 0))},
        DateTextCase{"Unpadded", "5/1/2026", true, QDateTime(QDate(2026, 1, 5), QTime(0, 0))},
        DateTextCase{"TwoDigitYear", "05/01/26", true, QDateTime(QDate(2026, 1, 5), QTime(0, 0))},
        DateTextCase{"WithMinutes", "15/12/2026 08:30", true, QDateTime(QDate(2026, 12, 15), QTime(8, 30))},
        DateTextCase{"WithSeconds", "15/12/2026 08:30:15", true,
                     QDateTime(QDate(2026, 12, 15), QTime(8, 30, 15))},
        DateTextCase{"NoSuchDay", "31/02/2026", false, {}},
        DateTextCase{"IsoRefused", "2026-12-15", false, {}},
        DateTextCase{"BadHour", "15/12/2026 25:00", false, {}}, DateTextCase{"Empty", "", false, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// StrToDateTime accepts this same text in the WithMinutes row; the date-only conversion must raise
// an error instead of dropping the time.
TEST(StrToDate, RefusesATime)
{
    EXPECT_THROW(StrToDate(QStringLiteral("15/12/2026 08:30")), EConvertError);
    EXPECT_EQ(StrToDate(QStringLiteral("15/12/2026")), TDateTime::EncodeDate(2026, 12, 15));
}

} // namespace
