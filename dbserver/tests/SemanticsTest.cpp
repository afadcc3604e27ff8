// Oracle semantics of the stand-in, checked through a session.

#include "Dates.h"
#include "ServerConnection.h"
#include "StoredCode.h"
#include "TestDatabase.h"
#include "TestValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <string>
#include <vector>

namespace {

using dbtest::show;
using testdb::num;
using testdb::text;

// GoogleTest builds a new fixture object for each test, so db starts over every time. Several
// tests insert the same keys, such as CODIGO_EMPRESA 1, and count on no row being left by another
// test.
class Semantics : public ::testing::Test
{
protected:
    testdb::TestDatabase db;
};

// Holds plain pointers to string literals, which live as long as the program, so the parameter
// list can be copied freely. The name becomes the last part of the test's name, so it has to be
// unique within its suite and made of letters, digits or underscores.
struct ScalarCase
{
    const char *name;
    const char *sql;
    const char *expected; // text of the value; "<null>" for NULL
};

// Body shared by two instantiations, Functions and FormatsReadOnce. A new case needs only a row in
// one of those tables, as long as it is a query giving one value.
class Scalar : public ::testing::TestWithParam<ScalarCase>
{
protected:
    testdb::TestDatabase db;
};

TEST_P(Scalar, GivesOracleResult)
{
    // The clock is fixed before the query runs because some cases read SYSDATE. TRUNC(SYSDATE)
    // must drop the 10:30 and give 14/12/2026 00:00:00, and SYSDATE - 3 must give 11/12/2026.
    db.setClock(2026, 12, 14, 10, 30, 0);
    // Compares the shown text and not the value itself, so a number's format is under test too:
    // NULL appears as <null>, while 0.5 without a model appears as .5 with no leading zero.
    EXPECT_EQ(show(db.value(GetParam().sql)), GetParam().expected);
}

// A number model keeps one place for the sign unless FM drops it: 5 under '09' is ' 05' and -4
// under '00000' is '-00004'. Overflow fills that same width with #, so 100000 under '00000' gives
// six marks and 12345 under '999.99' gives seven. In ToNumberOfATextAndOfNull the sum comes first,
// 42 + 1 = 43, and the 7 is then joined as text: 437.
INSTANTIATE_TEST_SUITE_P(
    Functions, Scalar,
    ::testing::Values(
        ScalarCase{"EmptyStringIsNull", "SELECT NVL('', 'null') FROM DUAL", "null"},
        ScalarCase{"NvlKeepsAValue", "SELECT NVL(2.5, 1) FROM DUAL", "2.5"},
        ScalarCase{"NvlOfEmptyTextGivesNull", "SELECT NVL(NVL(TRIM(' '), TRIM(' ')), 'null') FROM DUAL",
                   "null"},
        ScalarCase{"Nvl2OfEmptyTextTakesTheThird", "SELECT NVL2(TRIM('  '), 'a', 'b') FROM DUAL", "b"},
        ScalarCase{"Nvl2OfAValueTakesTheSecond", "SELECT NVL2(0, 'a', 'b') FROM DUAL", "a"},
        ScalarCase{"ConcatIgnoresNull", "SELECT 'a' || NULL || 'b' FROM DUAL", "ab"},
        ScalarCase{"DecodeMatchesNull", "SELECT DECODE(NULL, 1, 'one', NULL, 'none', 'other') FROM DUAL",
                   "none"},
        ScalarCase{"DecodeDefault", "SELECT DECODE(3, 1, 'one', 'other') FROM DUAL", "other"},
        ScalarCase{"DivisionIsNotInteger", "SELECT 5 / 2 FROM DUAL", "2.5"},
        ScalarCase{"RoundHalfAwayFromZero", "SELECT ROUND(2.675, 2) FROM DUAL", "2.68"},
        ScalarCase{"RoundNegativeHalf", "SELECT ROUND(-2.5) FROM DUAL", "-3"},
        ScalarCase{"RoundDecimalHalfBelowItsDouble", "SELECT ROUND(1.005, 2) FROM DUAL", "1.01"},
        ScalarCase{"RoundNegativeDecimalHalf", "SELECT ROUND(-1.005, 2) FROM DUAL", "-1.01"},
        ScalarCase{"RoundToHundreds", "SELECT ROUND(1250.5, -2) FROM DUAL", "1300"},
        ScalarCase{"RoundOfAText", "SELECT ROUND('2.675', 2) FROM DUAL", "2.68"},
        ScalarCase{"RoundOfNullIsNull", "SELECT ROUND(NULL, 2) FROM DUAL", "<null>"},
        ScalarCase{"RoundToNullPlacesIsNull", "SELECT ROUND(2.5, NULL) FROM DUAL", "<null>"},
        ScalarCase{"TruncNumber", "SELECT TRUNC(-2.79, 1) FROM DUAL", "-2.7"},
        ScalarCase{"TruncDate", "SELECT TO_CHAR(TRUNC(SYSDATE), 'DD/MM/YYYY HH24:MI:SS') FROM DUAL",
                   "14/12/2026 00:00:00"},
        ScalarCase{"DateMinusDays", "SELECT TO_CHAR(SYSDATE - 3, 'DD/MM/YYYY') FROM DUAL", "11/12/2026"},
        ScalarCase{"DateDifference",
                   "SELECT TO_DATE('14/12/2026','DD/MM/YYYY') - TO_DATE('01/12/2026','DD/MM/YYYY') FROM DUAL",
                   "13"},
        ScalarCase{"ToDateWithTime",
                   "SELECT TO_CHAR(TO_DATE('01-02-2025 13:05:09', 'DD-MM-YYYY HH24:MI:SS'), 'DD/MM/YYYY "
                   "HH24:MI:SS') FROM DUAL",
                   "01/02/2025 13:05:09"},
        ScalarCase{"MonthAbbreviationPortuguese",
                   "SELECT TO_CHAR(TO_DATE('03/02/2025', 'DD/MM/YYYY'), 'DD/MM/YYYY - MON') FROM DUAL",
                   "03/02/2025 - FEV"},
        // Weekday names pad to the longest, SEGUNDA-FEIRA; FM drops the blanks.
        ScalarCase{"WeekdayNamePadded",
                   "SELECT TO_CHAR(TO_DATE('04/02/2025', 'DD/MM/YYYY'), 'DAY') || '|' FROM DUAL",
                   "TERÇA-FEIRA  |"},
        ScalarCase{"WeekdayNameFillMode",
                   "SELECT TO_CHAR(TO_DATE('08/02/2025', 'DD/MM/YYYY'), 'FMDay') || '|' FROM DUAL",
                   "Sábado|"},
        ScalarCase{"WeekdaySundayLower",
                   "SELECT TO_CHAR(TO_DATE('09/02/2025', 'DD/MM/YYYY'), 'FMday mon') FROM DUAL",
                   "domingo fev"},
        ScalarCase{"NumberModelZeroPadded", "SELECT TO_CHAR(5, 'FM09') FROM DUAL", "05"},
        ScalarCase{"NumberModelSignSpace", "SELECT TO_CHAR(5, '09') FROM DUAL", " 05"},
        ScalarCase{"NumberModelDecimals", "SELECT TO_CHAR(1234.5, 'FM999G990D00') FROM DUAL", "1.234,50"},
        ScalarCase{"NumberModelRoundsToWhole", "SELECT TO_CHAR(3.83, '00000') FROM DUAL", " 00004"},
        ScalarCase{"NumberModelNegativeTakesTheSign", "SELECT TO_CHAR(-4, '00000') FROM DUAL", "-00004"},
        ScalarCase{"NumberModelFixedDecimals", "SELECT TO_CHAR(12.5, 'FM0000000000.0000') FROM DUAL",
                   "0000000012.5000"},
        ScalarCase{"NumberModelRoundsTheLastDecimal",
                   "SELECT TO_CHAR(0.00049, 'FM0000000000.0000') FROM DUAL", "0000000000.0005"},
        ScalarCase{"NumberModelOverflowWithoutPoint", "SELECT TO_CHAR(100000, '00000') FROM DUAL", "######"},
        ScalarCase{"NumberModelOverflowShort", "SELECT TO_CHAR(1234, '99') FROM DUAL", "###"},
        ScalarCase{"NumberModelOverflowWithPoint", "SELECT TO_CHAR(12345, '999.99') FROM DUAL", "#######"},
        // The shipping layouts' number text: TO_CHAR with FM, padded to and
        // cut at the mask's length.
        ScalarCase{"NumberModelZeroUnderNinesShowsItsDigit", "SELECT TO_CHAR(0, 'FM999999') FROM DUAL", "0"},
        ScalarCase{"NumberModelZeroUnderNinesKeepsItsPlace",
                   "SELECT '[' || TO_CHAR(0, '999') || ']' FROM DUAL", "[   0]"},
        ScalarCase{"NumberModelLayoutNines",
                   "SELECT TRIM(LPAD(TO_CHAR(42, 'FM' || '999999'), LENGTH(TO_CHAR('999999')))) FROM DUAL",
                   "42"},
        ScalarCase{
            "NumberModelLayoutDecimals",
            "SELECT TRIM(LPAD(TO_CHAR(12.5, 'FM' || '0000.000'), LENGTH(TO_CHAR('0000.000')))) FROM DUAL",
            "0012.500"},
        ScalarCase{"NumberModelLayoutOverflowCut",
                   "SELECT TRIM(LPAD(TO_CHAR(123456, 'FM' || '000'), LENGTH(TO_CHAR('000')))) FROM DUAL",
                   "###"},
        ScalarCase{
            "NumberModelLayoutTextOfDigits",
            "SELECT TRIM(LPAD(TO_CHAR('1501', 'FM' || '000000'), LENGTH(TO_CHAR('000000')))) FROM DUAL",
            "001501"},
        ScalarCase{
            "HourModelOfALayout",
            "SELECT TO_CHAR(TO_DATE('20/05/2024 08:30:00', 'DD/MM/YYYY HH24:MI:SS'), 'HH24:MI') FROM DUAL",
            "08:30"},
        // A number's text without a model: keys and fractions, either side of
        // the whole numbers' short way.
        ScalarCase{"NumberTextOfAKey", "SELECT TO_CHAR(972001) || '|' || TO_CHAR(-42) FROM DUAL",
                   "972001|-42"},
        ScalarCase{"NumberTextOfFifteenDigits", "SELECT TO_CHAR(999999999999999) FROM DUAL",
                   "999999999999999"},
        ScalarCase{"NumberTextOfFractions", "SELECT TO_CHAR(0.5) || '|' || TO_CHAR(-2.25) FROM DUAL",
                   ".5|-2.25"},
        ScalarCase{"ToNumberOfATextAndOfNull",
                   "SELECT TO_NUMBER('0042') + 1 || NVL(TO_NUMBER(NULL), 7) FROM DUAL", "437"},
        ScalarCase{"RpadCutsToTheLength", "SELECT RPAD('Picanha bovina', 4) FROM DUAL", "Pica"},
        ScalarCase{"RpadFillsWithBlanks", "SELECT RPAD('PICANHA', 10) || '|' FROM DUAL", "PICANHA   |"},
        ScalarCase{"NumberModelCurrency", "SELECT '[' || TO_CHAR(1234.5, 'L999G999D00') || ']' FROM DUAL",
                   "[   R$1.234,50]"},
        ScalarCase{
            "ListaggInTheOrderRead",
            "SELECT LISTAGG(X, ',') WITHIN GROUP (ORDER BY K) FROM (SELECT 2 K, 'b' X FROM DUAL UNION ALL "
            "SELECT 1, 'a' FROM DUAL ORDER BY 1)",
            "a,b"},
        ScalarCase{"ListaggWithoutSeparator",
                   "SELECT LISTAGG(X) FROM (SELECT 'a' X FROM DUAL UNION ALL SELECT 'b' FROM DUAL)", "ab"},
        ScalarCase{"Lpad", "SELECT LPAD('7', 3, '0') FROM DUAL", "007"},
        ScalarCase{"Rpad", "SELECT RPAD('ab', 4) || '|' FROM DUAL", "ab  |"},
        ScalarCase{"SubstrFromZero", "SELECT SUBSTR('abcdef', 0, 2) FROM DUAL", "ab"},
        ScalarCase{"SubstrNegative", "SELECT SUBSTR('abcdef', -2) FROM DUAL", "ef"},
        ScalarCase{"InstrOccurrence", "SELECT INSTR('a,b,c', ',', 1, 2) FROM DUAL", "4"},
        ScalarCase{"LengthOfEmptyIsNull", "SELECT LENGTH('') FROM DUAL", "<null>"},
        ScalarCase{"TrimToEmptyIsNull", "SELECT NVL(TRIM('   '), 'null') FROM DUAL", "null"},
        ScalarCase{"TrimOfANumber", "SELECT '[' || TRIM(12.5) || ']' FROM DUAL", "[12.5]"},
        ScalarCase{"TrimKeepsInnerBlanksAndTabs",
                   "SELECT '[' || TRIM('  a b' || CHR(9) || ' ') || ']' FROM DUAL", "[a b\t]"},
        ScalarCase{"TrimAccented", "SELECT '[' || TRIM('  Açúcar ') || ']' FROM DUAL", "[Açúcar]"},
        ScalarCase{"LtrimAndRtrimOneSide",
                   "SELECT '[' || LTRIM('  a  ') || '|' || RTRIM('  a  ') || ']' FROM DUAL", "[a  |  a]"},
        ScalarCase{"TrimOfNullIsNull", "SELECT NVL(TRIM(NULL), 'null') FROM DUAL", "null"},
        ScalarCase{"ReplaceWithoutThird", "SELECT REPLACE('a-b-c', '-') FROM DUAL", "abc"},
        ScalarCase{"ReplaceOfANumber", "SELECT REPLACE(1234.5, '.', ',') FROM DUAL", "1234,5"},
        ScalarCase{"ReplaceAccented", "SELECT REPLACE('Maçã e maçã', 'çã', 'ca') FROM DUAL", "Maca e maca"},
        ScalarCase{"RpadCountsCharacters", "SELECT RPAD('Açúcar', 8, '.') FROM DUAL", "Açúcar.."},
        ScalarCase{"LpadWithAnAccentedFiller", "SELECT LPAD('1', 3, 'é') FROM DUAL", "éé1"},
        ScalarCase{"LpadOfANumber", "SELECT LPAD(12.5, 6, '0') FROM DUAL", "0012.5"},
        ScalarCase{"LpadRepeatsALongerFiller", "SELECT LPAD('x', 6, 'ab') FROM DUAL", "ababax"},
        ScalarCase{"LpadFillsWithANumber", "SELECT LPAD('1', 4, 0) FROM DUAL", "0001"},
        ScalarCase{"RpadOfNullWidthIsNull", "SELECT RPAD('a', NULL) FROM DUAL", "<null>"},
        ScalarCase{"SubstrOfANumber", "SELECT SUBSTR(12345, 2, 3) FROM DUAL", "234"},
        ScalarCase{"SubstrPastTheEndIsNull", "SELECT SUBSTR('abc', 4) FROM DUAL", "<null>"},
        ScalarCase{"SubstrLongerThanTheRest", "SELECT SUBSTR('abc', 2, 10) FROM DUAL", "bc"},
        ScalarCase{"SubstrCountsCharacters", "SELECT SUBSTR('Açúcar', 2, 3) FROM DUAL", "çúc"},
        ScalarCase{"ReplaceWithNullPatternKeepsTheText", "SELECT REPLACE('abc', NULL, 'x') FROM DUAL", "abc"},
        ScalarCase{"ToCharOfANumber", "SELECT TO_CHAR(12.5) || '|' || TO_CHAR(7) FROM DUAL", "12.5|7"},
        ScalarCase{"ToCharOfATextKeepsIt", "SELECT TO_CHAR('Maçã') FROM DUAL", "Maçã"},
        ScalarCase{"ToCharOfNullIsNull", "SELECT TO_CHAR(NULL) FROM DUAL", "<null>"},
        ScalarCase{"UpperAccented", "SELECT UPPER('ação é') FROM DUAL", "AÇÃO É"},
        ScalarCase{"LowerAccented", "SELECT LOWER('ÇÃO') FROM DUAL", "ção"},
        ScalarCase{"UpperOfAsciiText", "SELECT UPPER('kg Un-1/z') FROM DUAL", "KG UN-1/Z"},
        ScalarCase{"LowerOfAsciiText", "SELECT LOWER('KG uN-1/Z') FROM DUAL", "kg un-1/z"},
        ScalarCase{"UpperOfANumber", "SELECT UPPER(12.5) FROM DUAL", "12.5"},
        ScalarCase{"UpperOfEmptyIsNull", "SELECT NVL(UPPER(''), 'null') FROM DUAL", "null"},
        ScalarCase{"LikeIsCaseSensitive", "SELECT COUNT(*) FROM DUAL WHERE 'Abc' LIKE 'a%'", "0"},
        ScalarCase{"SysContextUser", "SELECT SYS_CONTEXT('USERENV', 'SESSION_USER') FROM DUAL", "TESTE"},
        ScalarCase{"DualDummy", "SELECT DUMMY FROM DUAL", "X"}),
    [](const auto &info) { return std::string(info.param.name); });

// Models read once for a statement and values written the short way: the
// same texts as each read on its own, also row after row.
INSTANTIATE_TEST_SUITE_P(
    FormatsReadOnce, Scalar,
    ::testing::Values(
        ScalarCase{"DateModelOverRows",
                   "SELECT LISTAGG(TO_CHAR(D, 'dd/mm/yyyy'), ',') FROM (SELECT TO_DATE('01/02/2025', "
                   "'DD/MM/YYYY') D FROM DUAL UNION ALL SELECT TO_DATE('31/12/1999 23:59:59', "
                   "'DD/MM/YYYY HH24:MI:SS') FROM DUAL)",
                   "01/02/2025,31/12/1999"},
        ScalarCase{"DateModelTwelveHoursAndShortYear",
                   "SELECT TO_CHAR(TO_DATE('01/02/2025 13:05:09', 'DD/MM/YYYY HH24:MI:SS'), 'FMHH:MI:SS YY') "
                   "FROM DUAL",
                   "01:05:09 25"},
        ScalarCase{"DateModelYearBeforeAThousand",
                   "SELECT TO_CHAR(TO_DATE('05/03/0987', 'DD/MM/YYYY'), 'YYYY-MM-DD') FROM DUAL",
                   "0987-03-05"},
        ScalarCase{"DateModelWithNamesAfterANumericOne",
                   "SELECT TO_CHAR(D, 'DD/MM') || ' ' || TO_CHAR(D, 'DD MON') FROM (SELECT "
                   "TO_DATE('03/02/2025', 'DD/MM/YYYY') D FROM DUAL)",
                   "03/02 03 FEV"},
        ScalarCase{"WholeNumberWithDecimals", "SELECT TO_CHAR(30, 'FM0000000000.0000') FROM DUAL",
                   "0000000030.0000"},
        ScalarCase{"NegativeWholeNumberWithDecimals", "SELECT TO_CHAR(-7, 'FM990D00') FROM DUAL", "-7,00"},
        ScalarCase{"WholeUnitsOfTheLastDecimal",
                   "SELECT TO_CHAR(12.5, 'FM9,990.0000') || ' ' || TO_CHAR(1234.5, 'FM9,990.0000') || ' ' || "
                   "TO_CHAR(0.05, 'FM990.00') || ' ' || TO_CHAR(-0.25, '990.00') || ' ' || "
                   "TO_CHAR(0.0001, 'FM0.0000') FROM DUAL",
                   "12.5000 1,234.5000 0.05   -0.25 0.0001"},
        ScalarCase{"FractionBeyondTheLastDecimalRounds",
                   "SELECT TO_CHAR(2.675, 'FM990.00') || ' ' || TO_CHAR(0.125, 'FM0.00') || ' ' || "
                   "TO_CHAR(1.00005, 'FM0.0000') FROM DUAL",
                   "2.68 0.13 1.0001"},
        ScalarCase{"WholeNumberOfFifteenDigits",
                   "SELECT TO_CHAR(123456789012345, 'FM999999999999999') FROM DUAL", "123456789012345"},
        ScalarCase{"WholeNumberPastFifteenDigits",
                   "SELECT TO_CHAR(1000000000000000, 'FM9999999999999999') FROM DUAL", "1000000000000000"},
        ScalarCase{"DecodeTextOfDigitsAgainstANumber", "SELECT DECODE('1', 1, 'um', 'outro') FROM DUAL",
                   "um"},
        ScalarCase{"DecodeOtherTextAgainstANumber", "SELECT DECODE('x', 1, 'um', 'outro') FROM DUAL",
                   "outro"},
        ScalarCase{"DecodeWithoutDefault", "SELECT NVL(DECODE(5, 1, 'um'), 'nada') FROM DUAL", "nada"},
        ScalarCase{"DecodeHandsANumberOn", "SELECT DECODE(2.0, 2, 7.0, 0) + 1 FROM DUAL", "8"},
        ScalarCase{"StoredFunctionOverRows",
                   "SELECT LISTAGG(TELVO.SO_NUMERO(X), ',') FROM (SELECT 'A1B2' X FROM DUAL UNION ALL "
                   "SELECT 'C3' FROM DUAL)",
                   "12,3"},
        ScalarCase{"LongTextResult",
                   "SELECT LENGTH(RPAD('a', 300, 'b')) || SUBSTR(RPAD('a', 300, 'b'), 299) FROM DUAL",
                   "300bb"},
        ScalarCase{"TextResultHoldingANul", "SELECT LENGTH(RPAD('a', 3, CHR(0))) FROM DUAL", "3"}),
    [](const auto &info) { return std::string(info.param.name); });

// Values a number model meets: halves, long fractions, negatives, and some
// too long for any model.
std::vector<double> modelValues()
{
    // Both zeros are here because -0.0 equals 0.0 but can print with a sign. 2.675 and 9.995 are
    // decimal halves that a double can't hold exactly, and 1e300 has 301 whole digits.
    std::vector<double> values = {0.0,     -0.0, 0.5,       -0.5,  0.005,     0.125,
                                  2.675,   1e-9, 0.0000005, 9.995, 99999.995, 1234.5,
                                  -1234.5, 1e15, 1e22,      1e300, -1e300,    123456789.987654321};
    // Adds 599 values to the 18 above, odd i positive and even i negative. For i = 1 the value is
    // 0.37 + 1.0001 + 1 = 2.3701, for i = 2 it is -(0.74 + 4.0004 + 0.5) = -5.2404. The term 1.0 /
    // i gives most of them long fractions.
    for (int i = 1; i < 600; ++i)
        values.push_back((i % 2 ? 1 : -1) * (i * 0.37 + i * i * 1.0001 + 1.0 / i));
    // The result is the same on each call, 617 values in a fixed order. ToCharKeepsEachRowsModel
    // depends on that size for its row counts, so it takes it from the vector and not from a
    // constant.
    return values;
}

// Compares fixedDigits with the C library over each value and number of decimals, so a faster way
// of writing digits has to agree with printf to the last character, including its rounding of
// exact halves and the sign of -0.0.
TEST(NumberModelDigits, AreWhatPrintfWrites)
{
    for (double v : modelValues())
        for (int decimals : {0, 1, 2, 3, 4, 6, 9, 12, 20, 40, 60}) {
            // The size is part of what is checked. snprintf cuts its text to 63 characters and a
            // terminator, so for 1e300, or for 1234.5 with 60 decimals, fixedDigits must return
            // the same first 63 characters. Another size here would ask for another result.
            char expected[64];
            std::snprintf(expected, sizeof expected, "%.*f", decimals, v);
            EXPECT_EQ(dbserver::fixedDigits(v, decimals), expected) << v << " with " << decimals;
        }
}

// ROUND rounds a value as its shortest decimal text (15 digits) does; most
// values need no text, those at or next to a half and the very large do.
TEST(RoundHalfAway, RoundsAsTheShortestDecimalText)
{
    // Starts from the values the number models meet, then adds those where rounding is most easily
    // got wrong: the exact halves with their nearest neighbours, and decimals whose double lies
    // just beside a half.
    std::vector<double> values = modelValues();
    // Walks away from each half twice, first upwards and then towards zero. The loop's increment
    // puts v back on the half before the second walk. 4503599627370495.5 is 2^52 - 0.5, the
    // largest double that still has a fraction, so its next step up is already a whole number.
    for (double half : {0.5, 2.5, 100.5, 12345.5, 99999999.5, 4503599627370495.5})
        for (double v = half, toward = 0; toward < 2; ++toward, v = half)
            for (int step = 0; step < 4; ++step) {
                // Each walk records the half itself and its three nearest doubles in that
                // direction, with both signs, since rounding away from zero has to be symmetrical.
                values.push_back(v);
                values.push_back(-v);
                v = std::nextafter(v, toward ? 0.0 : 1e300);
            }
    // 1.005 and 2.675 are held as doubles slightly below their decimal text. 0.49999999999999994
    // is the largest double under 0.5, yet its 15 digit text is 0.5, so at zero places the
    // expected result is 1. 5e-324 is the smallest positive double.
    for (double v : {1.005, 1.015, 2.675, 0.285, 1.115, 8.345, 123456.785, 1e13 + 0.5, 1e14 - 0.5, 1e14 + 0.5,
                     1e15 + 0.3, 1e16 + 2, 5e-324, 0.49999999999999994})
        for (double sign : {1.0, -1.0})
            values.push_back(sign * v);
    for (double v : values)
        for (int places : {-3, -1, 0, 1, 2, 3, 4, 6, 9, 14, 25}) {
            // Negative places give a scale below one, so -3 rounds to thousands by the same
            // formula as the decimals do.
            const double scale = std::pow(10.0, places);
            char shortest[64];
            // Fifteen significant digits remove the error of the binary value before it is
            // rounded. For 1.005 at 2 places the product is 100.49999999999999, which prints as
            // 100.5.
            std::snprintf(shortest, sizeof shortest, "%.15g", v * scale);
            // std::round takes halves away from zero whatever the floating point rounding mode.
            // The 100.5 read back becomes 101, and 101 / 100 gives 1.01; rounding the product
            // directly would give 1.
            const double expected = std::round(std::strtod(shortest, nullptr)) / scale;
            // The comparison is exact, with no tolerance, so roundHalfAway must return the very
            // same double. Seventeen digits in the message are enough to tell apart two
            // neighbouring doubles, which would look alike at the default precision.
            EXPECT_EQ(dbserver::roundHalfAway(v, places), expected)
                << std::setprecision(17) << v << " at " << places;
        }
}

// A query formats each row by its own model, and every row by one literal
// model, as a single TO_CHAR does.
// Each row of an insert takes its own value, from the start by the
// increment, and CURRVAL answers the last one taken.
TEST_F(Semantics, NextvalStepsByTheIncrementFromTheStart)
{
    // A start that differs from the increment shows that the first value is the start itself, 10,
    // and not 10 + 5.
    db.exec("CREATE SEQUENCE TELVO.SQ_PASSO START WITH 10 INCREMENT BY 5");
    // The inner query yields two rows, so NEXTVAL must be taken twice within one statement. A
    // single value for the whole statement would write the key 10 twice.
    db.exec("INSERT INTO TELVO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) SELECT TELVO.SQ_PASSO.NEXTVAL FROM "
            "(SELECT 1 FROM DUAL UNION ALL SELECT 2 FROM DUAL)");
    // 10 + 15 = 25. The next NEXTVAL is then 20, and CURRVAL repeats 20 without taking a step of
    // its own.
    EXPECT_EQ(db.value("SELECT SUM(SEQUENCIAL_PEDIDO) FROM TELVO_VEN.PEDIDO").number, 25);
    EXPECT_EQ(db.value("SELECT TELVO.SQ_PASSO.NEXTVAL FROM DUAL").number, 20);
    EXPECT_EQ(db.value("SELECT TELVO.SQ_PASSO.CURRVAL FROM DUAL").number, 20);
}

TEST_F(Semantics, ToCharKeepsEachRowsModel)
{
    // The last model is a date model and is told from the others by its first letter D, which the
    // code below tests. A number model beginning with D would be taken for a date.
    const std::vector<std::string> models = {"FM9,990.0000", "999G990D00", "09",     "L9990",
                                             "FM999999",     "999.99",     "FML0D0", "DD/MM/YYYY"};
    const std::vector<double> values = modelValues();
    // Read from the session because the L models write the currency symbol. The expected text is
    // made outside the query, and it must use the same symbol that TO_CHAR finds there.
    const std::string currency = db.session().session().currencySymbol;
    db.exec("CREATE TABLE TELVO.T_MODELOS (N NUMBER, MODELO VARCHAR2(20), ESPERADO VARCHAR2(400))");
    // One row for each pair of a value and a model: 617 values times 8 models make 4936 rows.
    const int count = static_cast<int>(values.size() * models.size());
    // Fills the table with the number, its model and the text that formatDate or formatNumber
    // gives when called directly. The queries below then only count the rows where TO_CHAR agrees
    // with that stored text.
    db.insertRows("TELVO.T_MODELOS", {"N", "MODELO", "ESPERADO"}, count, [&](int i) {
        // The remainder picks the model and the quotient the value, so neighbouring rows have
        // different models and each pair comes up once. Row 9 takes model 1, 999G990D00, and value
        // 1, which is -0.0. A model kept from the previous row would show up at once.
        const std::string &model = models[static_cast<std::size_t>(i) % models.size()];
        // A date model only for the dates it can write.
        const double v =
            model[0] == 'D' ? 40000 + i * 0.25 : values[static_cast<std::size_t>(i) / models.size()];
        // The comma and the point are passed to match the decimal and group signs the session
        // itself uses, as in 1.234,50. Date rows get day numbers from 40001.75 upwards in steps of
        // two days, well inside the range a date model accepts.
        const std::string expected = model[0] == 'D' ? dbserver::formatDate(v, model)
                                                     : dbserver::formatNumber(v, model, ',', '.', currency);
        return testdb::Row{num(v), text(model), text(expected)};
    });
    // NVL is needed on both sides because an empty text is NULL, and NULL = NULL is not true: such
    // a row would go uncounted although both sides agree. In the CASE queries a row of another
    // model gets NULL from the missing ELSE and stays out of the count, which leaves one row per
    // value, 617.
    const std::string matching = "SELECT COUNT(*) FROM TELVO.T_MODELOS WHERE NVL(ESPERADO, '~') = ";
    EXPECT_EQ(show(db.value(matching + "NVL(TO_CHAR(N, MODELO), '~')")), std::to_string(count));
    // CASE applies a literal model to its own rows alone: a date model has
    // no text for the plain numbers of the other rows.
    for (const std::string &model : models)
        EXPECT_EQ(
            show(db.value(matching + "CASE WHEN MODELO = :M THEN NVL(TO_CHAR(N, '" + model + "'), '~') END",
                          {{"M", text(model)}})),
            std::to_string(values.size()))
            << model;
}

TEST_F(Semantics, DateModelRefusesANumberBeyondOraclesDates)
{
    // 2958466 is the first day number past the last date, and the product of the last case is too
    // large for a double. Each must end in an OracleError and not in a made up date.
    for (const char *number : {"1e22", "-1e22", "2958466", "-1e300 * 1e300"})
        EXPECT_THROW(db.value(std::string("SELECT TO_CHAR(") + number + ", 'DD/MM/YYYY') FROM DUAL"),
                     dbserver::OracleError)
            << number;
    // The other side of the limit: day 2958465 is still a date, the last day of the year 9999.
    EXPECT_EQ(show(db.value("SELECT TO_CHAR(2958465, 'DD/MM/YYYY') FROM DUAL")), "31/12/9999");
}

// A stored function's column of a derived table runs once a row however
// many times the query reading it names the column.
TEST_F(Semantics, StoredCallOfADerivedTableRunsOnceARow)
{
    // Being static, the counter can be used by a lambda that captures nothing, and it stays valid
    // if the registered function outlives this test's body.
    static int calls = 0;
    // Registers under the full three part name by which the query calls it. The function's side
    // effect, one step of the counter, is what makes the number of calls visible, since the
    // results alone would be the same after repeated calls.
    dbserver::StoredCode::instance().addFunction(
        "TELVO_TESTE.PKG_CONTA.DOBRO", dbserver::ColumnType::Number,
        [](dbserver::CallContext &, const std::vector<dbserver::Value> &args) {
            ++calls;
            return dbserver::Value::fromNumber(args.at(0).number * 2);
        });
    for (int id : {1, 2, 3})
        db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", num(id)}});
    // Names X.D three times, alone, in a sum and inside NVL. If the derived table were merged into
    // the outer query, each mention could become a call of its own and three rows would cost nine
    // calls.
    auto s = db.connection()->prepare(
        "SELECT X.D, X.D + 1, NVL(X.D, 0) * X.ID_ENTIDADE FROM (SELECT E.ID_ENTIDADE, "
        "TELVO_TESTE.PKG_CONTA.DOBRO(E.ID_ENTIDADE) D FROM TELVO_VEN.ENTIDADE E) X ORDER BY X.ID_ENTIDADE");
    // Set back after prepare, so that only calls made while the statement runs are counted.
    calls = 0;
    s->execute();
    std::string rows;
    while (s->next())
        rows += show(s->value(0)) + "," + show(s->value(1)) + "," + show(s->value(2)) + ";";
    // For the row with id 3 the function gives 6, so the columns are 6, 6 + 1 = 7 and 6 * 3 = 18.
    EXPECT_EQ(rows, "2,3,2;4,5,8;6,7,18;");
    EXPECT_EQ(calls, 3);
}

TEST_F(Semantics, NullsSortLastAscendingAndFirstDescending)
{
    // Names are b, NULL and a for the ids 1, 2 and 3, so neither the order of insertion nor the
    // order of the ids can pass for a correct sort.
    db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", num(1)}, {"NOME", text("b")}});
    db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", num(2)}});
    db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", num(3)}, {"NOME", text("a")}});
    // Joins the ids into one text without a separator, which is clear only while each id has a
    // single digit.
    auto order = [&](const char *direction) {
        auto s = db.connection()->prepare(
            std::string("SELECT ID_ENTIDADE FROM TELVO_VEN.ENTIDADE ORDER BY NOME ") + direction);
        s->execute();
        std::string ids;
        while (s->next())
            ids += std::to_string(static_cast<int>(s->value(0).number));
        return ids;
    };
    // Ascending gives a, b, NULL, and descending is its exact reverse: NULL counts as greater than
    // any text.
    EXPECT_EQ(order("ASC"), "312");
    EXPECT_EQ(order("DESC"), "213");
}

// A server's context values stand in for the installation's: set ones are
// answered as set, an empty one too, the others keep the server's own.
TEST_F(Semantics, UserEnvValuesSetOnTheServerAreAnswered)
{
    const char *context = "SELECT SYS_CONTEXT('USERENV', 'DB_NAME') || '|' || SYS_CONTEXT('USERENV', "
                          "'SERVER_HOST') || '|' || SYS_CONTEXT('USERENV', 'OS_USER') || '|' || "
                          "SYS_CONTEXT('USERENV', 'SESSION_USER') FROM DUAL";
    // Only the first 18 characters are compared, the length of BOLETIM|localhost|. What follows
    // starts with OS_USER, which the test has not set yet.
    EXPECT_EQ(show(db.value(context)).substr(0, 18), "BOLETIM|localhost|");
    // Set after the same query has already been answered once, so a value remembered from the
    // first answer would be noticed.
    db.server().setUserEnv("DB_NAME", "erp_teste");
    // An empty value counts as set. It shows as nothing between two bars in the next result, where
    // a fallback would put the server's own user.
    db.server().setUserEnv("OS_USER", "");
    EXPECT_EQ(show(db.value(context)), "erp_teste|localhost||TESTE");
}

TEST_F(Semantics, DivisionByZeroRaises)
{
    try {
        db.value("SELECT 1 / 0 FROM DUAL");
        // Reached only when no error was raised. GoogleTest's FAIL records the failure and
        // returns, so the handler below doesn't see it.
        FAIL();
    } catch (const dbserver::OracleError &e) {
        EXPECT_EQ(e.code(), 1476);
        // The code is the plain number 1476, while the message pads it to five digits. The whole
        // text is compared, so nothing may be added after it.
        EXPECT_STREQ(e.what(), "ORA-01476: divisor is equal to zero");
    }
}

TEST_F(Semantics, NumericKeyBoundAsTextComparesAsNumber)
{
    // The key is stored as a number and looked up with the text '10'. Without a conversion the two
    // kinds would never be equal and the query would find no row.
    db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", num(10)}, {"NOME", text("x")}});
    EXPECT_EQ(
        show(db.value("SELECT NOME FROM TELVO_VEN.ENTIDADE WHERE ID_ENTIDADE = :1", {{"1", text("10")}})),
        "x");
}

TEST_F(Semantics, TextWrittenIntoDateAndNumberColumnsConverts)
{
    // Three texts go into columns of different types. The date is read day first, so 02/01/2026 is
    // 2 January, and the comma in 1,5 is the decimal sign, so NUMERO doubled gives 3.
    db.exec("INSERT INTO TELVO.CLAUSULA_IN (CHAVE, DATA, NUMERO) VALUES (:C, :D, :N)",
            {{"C", text("1")}, {"D", text("02/01/2026")}, {"N", text("1,5")}});
    EXPECT_EQ(show(db.value("SELECT TO_CHAR(DATA, 'YYYY-MM-DD') FROM TELVO.CLAUSULA_IN")), "2026-01-02");
    EXPECT_EQ(show(db.value("SELECT NUMERO * 2 FROM TELVO.CLAUSULA_IN")), "3");
}

TEST_F(Semantics, AStatementRunAgainWritesWhatIsBoundEachTime)
{
    // One prepared INSERT is run three times: with the first values, with the same key again, and
    // with new ones. A bound value must last for the next execute, and a failed run must not spoil
    // the statement.
    auto insere = db.connection()->prepare(
        "INSERT INTO TELVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO) VALUES (:C, 'E', :L)");
    const std::string grande(100000, '\x7f');
    // The length is given because the text begins with a zero byte; without it the string would
    // end there and be empty. The zeros at both ends reveal a blob that is cut at a terminator, as
    // the 100000 byte one reveals a limit on size.
    const std::string pequeno("\0\xff\0", 3);
    insere->bind("C", num(1));
    insere->bind("L", dbserver::Value::fromBlob(grande));
    insere->execute();
    // The same key again fails; the statement still runs with new values.
    EXPECT_THROW(insere->execute(), dbserver::OracleError);
    insere->bind("C", num(2));
    dbserver::Value tomado = dbserver::Value::fromBlob(pequeno);
    // Hands the bytes over by moving instead of copying, so tomado must not be read after this.
    // The bound value has to hold on its own until execute.
    insere->bind("L", std::move(tomado));
    insere->execute();

    auto le = db.connection()->prepare("SELECT LOGOTIPO FROM TELVO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :C");
    // Reads both rows back through one statement bound again for each key, so the second pass must
    // not return the first blob.
    for (const auto &[codigo, esperado] : {std::pair{1, grande}, std::pair{2, pequeno}}) {
        le->bind("C", num(codigo));
        le->execute();
        // An assertion that ends the test, because value(0) has meaning only while a row is
        // current.
        ASSERT_TRUE(le->next());
        EXPECT_EQ(le->value(0).bytes, esperado) << codigo;
    }
}

TEST_F(Semantics, ColumnsReportDeclaredTypes)
{
    auto s = db.connection()->prepare(
        "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO, SYSDATE DATA FROM TELVO_FIS.EMPRESA");
    // No row has been inserted, so the columns must be known from the statement alone, without a
    // value to judge the type by.
    s->execute();
    const auto &c = s->columns();
    ASSERT_EQ(c.size(), 4u);
    // Type, precision and size come from the table's declaration. The last column is an
    // expression, SYSDATE, and takes its name from the alias DATA.
    EXPECT_EQ(c[0].type, dbserver::ColumnType::Number);
    EXPECT_EQ(c[0].precision, 5);
    EXPECT_EQ(c[1].type, dbserver::ColumnType::Varchar2);
    EXPECT_EQ(c[1].size, 100);
    EXPECT_EQ(c[2].type, dbserver::ColumnType::Blob);
    EXPECT_EQ(c[3].type, dbserver::ColumnType::Date);
    EXPECT_EQ(c[3].name, "DATA");
}

// A row read at once views what value() gives column by column.
TEST_F(Semantics, FetchedRowsViewWhatValueGives)
{
    db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)}, {"RAZAO_SOCIAL", text("Alfa")}});
    db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(2)}, {"RAZAO_SOCIAL", text("Beta")}});
    // The five columns cover different kinds: a number, a text that is NULL for company 2 because
    // DECODE has no default, a blob left NULL, a date and a joined text.
    auto s = db.connection()->prepare(
        "SELECT CODIGO_EMPRESA, DECODE(CODIGO_EMPRESA, 1, RAZAO_SOCIAL) R, LOGOTIPO, "
        "SYSDATE DATA, CODIGO_EMPRESA || 'x' TEXTO FROM TELVO_FIS.EMPRESA ORDER BY 1");
    std::vector<std::string> byValue, byFetch;
    s->execute();
    // First of three runs of the same statement. Here the cells are read one at a time with
    // value(), which sets the reference; the kind is added to the text so that two kinds with the
    // same shown text still count as different.
    while (s->next())
        for (int c = 0; c < 5; ++c)
            byValue.push_back(show(s->value(c)) + "/" + std::to_string(int(s->value(c).kind)));
    s->execute();
    // One view for each column. The width must match the statement's, as the checks at the end
    // show.
    std::vector<dbserver::ValueView> row(5);
    // fetch steps to the next row and fills the views in one call, and returns false at the end.
    // The bytes are copied into a string before the next fetch, because a view doesn't own what it
    // points to.
    while (s->fetch(row))
        for (const dbserver::ValueView &v : row)
            byFetch.push_back(show(dbserver::Value{v.kind, v.number, std::string(v.bytes)}) + "/" +
                              std::to_string(int(v.kind)));
    std::vector<std::string> byView;
    s->execute();
    while (s->next()) {
        // viewRow only reads the row that next() has reached and doesn't step, so the two calls
        // are used as a pair here.
        s->viewRow(row);
        for (const dbserver::ValueView &v : row)
            byView.push_back(show(dbserver::Value{v.kind, v.number, std::string(v.bytes)}) + "/" +
                             std::to_string(int(v.kind)));
    }
    EXPECT_EQ(byFetch, byValue);
    EXPECT_EQ(byView, byValue);
    // Two rows of five columns. Without this count, three empty lists would also be equal and the
    // test would prove nothing.
    EXPECT_EQ(byFetch.size(), 10u);

    s->execute();
    std::vector<dbserver::ValueView> tooWide(6);
    // Six views for five columns are refused with 1002. The refusal must not use up a row, since
    // the next line still expects to stand before the first one.
    EXPECT_EQ(dbtest::code([&] { s->fetch(tooWide); }), 1002);
    EXPECT_EQ(dbtest::code([&] { s->viewRow(row); }), 1002) << "before the first row";
    // With a row now current, the only thing left to refuse in the next call is the width.
    ASSERT_TRUE(s->next());
    EXPECT_EQ(dbtest::code([&] { s->viewRow(tooWide); }), 1002);
}

// NVL and MIN over DATE columns are dates in Oracle; SQLite declares no type
// for an expression.
TEST_F(Semantics, DateFunctionsOverDateColumnsReportDates)
{
    // Only DATA_PRODUCAO is filled, so the nested NVL passes over two NULL dates before it finds
    // one. The loop looks at the reported type alone, not at the value.
    db.insert("TELVO_PCP.LOTE_ENTRADA",
              {{"ID_LOTE_ENTRADA", num(1)}, {"DATA_PRODUCAO", testdb::date(2024, 5, 20)}});
    for (const char *sql : {"SELECT NVL(L.DATA_IMPRESSA, NVL(L.DATA_ETIQUETA, L.DATA_PRODUCAO)) D "
                            "FROM TELVO_PCP.LOTE_ENTRADA L",
                            "SELECT MIN(DATA_PRODUCAO) D FROM TELVO_PCP.LOTE_ENTRADA"}) {
        auto s = db.connection()->prepare(sql);
        s->execute();
        ASSERT_EQ(s->columns().size(), 1u);
        EXPECT_EQ(s->columns()[0].type, dbserver::ColumnType::Date) << sql;
    }
}

// ORA_ROWSCN tells the row as read from one changed since: the same while
// nothing changes the row (a write of the values it holds included), another
// after any column changes; the statement reports it by that name, for a
// table of more columns than one call takes too.
TEST_F(Semantics, RowVersionChangesWithTheRowOnly)
{
    db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)}, {"RAZAO_SOCIAL", text("Alfa")}});
    db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(2)}, {"RAZAO_SOCIAL", text("Beta")}});
    auto versao = [this](int empresa) {
        return db.value("SELECT E.ORA_ROWSCN FROM TELVO_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = :E",
                        {{"E", num(empresa)}});
    };
    // Kept as a whole Value, since it is the version read before any change and the later checks
    // compare against it.
    const dbserver::Value lida = versao(1);
    ASSERT_EQ(lida.kind, dbserver::Value::Kind::Number);
    // The two companies have different contents and need different versions; one number for the
    // whole table would fail here.
    EXPECT_NE(lida.number, versao(2).number);
    // Writes back the same name and gives the key as 1.0, which is the same number as 1. The
    // version must therefore depend on the stored values and not on the fact of a write or on how
    // a number was spelled.
    db.exec("UPDATE TELVO_FIS.EMPRESA SET RAZAO_SOCIAL = RAZAO_SOCIAL, CODIGO_EMPRESA = 1.0 "
            "WHERE CODIGO_EMPRESA = 1");
    EXPECT_EQ(versao(1).number, lida.number) << "the same values: the same row";
    // LOGOTIPO goes from NULL to a single zero byte, the kind of change that is lost if an empty
    // value and a zero byte are taken as the same.
    db.exec("UPDATE TELVO_FIS.EMPRESA SET LOGOTIPO = HEXTORAW('00') WHERE CODIGO_EMPRESA = 1");
    EXPECT_NE(versao(1).number, lida.number);

    // The name is used bare here, without an alias, and must be reported as ORA_ROWSCN with the
    // type Number.
    auto s = db.connection()->prepare("SELECT ORA_ROWSCN, CODIGO_EMPRESA FROM TELVO_FIS.EMPRESA ORDER BY 2");
    s->execute();
    ASSERT_TRUE(s->next());
    EXPECT_EQ(s->columns()[0].name, "ORA_ROWSCN");
    EXPECT_EQ(s->columns()[0].type, dbserver::ColumnType::Number);

    db.insert("TELVO_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", num(10)}, {"CODIGO_EMPRESA", num(1)}});
    const std::string pedido = "SELECT P.ORA_ROWSCN FROM TELVO_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = 10";
    ASSERT_GT(db.count("TELVO_VEN.PEDIDO"), 0);
    // Read before OBSERVACAO is written. Only that column changes, so a version that left out the
    // later columns of this wide table would stay the same.
    const double antes = db.value(pedido).number;
    db.exec("UPDATE TELVO_VEN.PEDIDO SET OBSERVACAO = 'x' WHERE SEQUENCIAL_PEDIDO = 10");
    EXPECT_NE(db.value(pedido).number, antes) << "a change past the hundredth column counts too";
}

// A save finds its row by the version it read: by the table's name, an
// alias or bare in an UPDATE; a row an outer join leaves out has none.
TEST_F(Semantics, RowVersionFindsTheRowAsRead)
{
    db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)}, {"RAZAO_SOCIAL", text("Alfa")}});
    // Reads the version through the full table name, where the UPDATE below uses it bare.
    const dbserver::Value lida =
        db.value("SELECT TELVO_FIS.EMPRESA.ORA_ROWSCN FROM TELVO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1");
    // Changes the name only if the row still has the version first read. The lambda never renews
    // lida, so each call tries with that same old version, as a save from a form opened earlier
    // would.
    auto grava = [&](const char *razao) {
        auto s = db.connection()->prepare("UPDATE TELVO_FIS.EMPRESA SET RAZAO_SOCIAL = :R "
                                          "WHERE CODIGO_EMPRESA = 1 AND ORA_ROWSCN = :V");
        s->bind("R", text(razao));
        s->bind("V", lida);
        s->execute();
        return s->rowsAffected();
    };
    // The first save matches one row, and by changing the name it also changes the version. The
    // second then matches none: it raises no error and reports 0, so a caller has to look at
    // rowsAffected to learn of the conflict.
    EXPECT_EQ(grava("Beta"), 1);
    EXPECT_EQ(grava("Gama"), 0) << "the row changed since it was read";
    EXPECT_EQ(db.value("SELECT RAZAO_SOCIAL FROM TELVO_FIS.EMPRESA").bytes, "Beta");
    // No order has been inserted, so the outer join fills P with NULL. The version must be NULL as
    // well and not one worked out from a row of empty columns.
    EXPECT_TRUE(db.value("SELECT P.ORA_ROWSCN FROM TELVO_FIS.EMPRESA E "
                         "LEFT JOIN TELVO_VEN.PEDIDO P ON P.CODIGO_EMPRESA = E.CODIGO_EMPRESA")
                    .isNull());
}

// Same form as ScalarCase, with the number of the expected error in place of a text: 942 stands
// for ORA-00942.
struct ErrorCase
{
    const char *name;
    const char *sql;
    int code;
};

class Errors : public ::testing::TestWithParam<ErrorCase>
{
protected:
    testdb::TestDatabase db;
};

TEST_P(Errors, CarryOracleCode)
{
    // The parent goes in before the order that refers to it, because the foreign key is enforced.
    // These two rows also set up the cases: key 1 is taken for UniqueKey, and the parent has a
    // child for ChildRow.
    db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(1)}});
    db.insert("TELVO_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", num(1)}, {"SEQUENCIAL_ROMANEIO", num(1)}});
    try {
        db.exec(GetParam().sql);
        // A statement that succeeds must fail the test, or a check that no longer works would pass
        // unnoticed.
        FAIL() << "no error";
    } catch (const dbserver::OracleError &e) {
        EXPECT_EQ(e.code(), GetParam().code) << e.what();
    }
    // Nothing half-written and the session still usable.
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO"), 1);
}

// Each statement breaks a single rule. MissingParent uses the free key 2, so that only the parent
// 9 is at fault, and NullKey leaves out the key column altogether. The codes tell near cases
// apart: 2291 for a parent that isn't there, 2292 for a parent still in use.
INSTANTIATE_TEST_SUITE_P(
    Codes, Errors,
    ::testing::Values(
        ErrorCase{"MissingTable", "SELECT * FROM TELVO.NAO_EXISTE", 942},
        ErrorCase{"UniqueKey", "INSERT INTO TELVO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (1)", 1},
        ErrorCase{"NullKey", "INSERT INTO TELVO_VEN.PEDIDO (CODIGO_EMPRESA) VALUES (1)", 1400},
        ErrorCase{"ChildRow", "DELETE TELVO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 1", 2292},
        ErrorCase{"MissingParent",
                  "INSERT INTO TELVO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO) VALUES (2, 9)",
                  2291},
        ErrorCase{"MissingSequence", "SELECT TELVO.SQ_NAO_EXISTE.NEXTVAL FROM DUAL", 2289},

        ErrorCase{"NotANumber", "INSERT INTO TELVO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES ('abc')", 1722},
        ErrorCase{"ToNumberOfAWord", "SELECT TO_NUMBER('12a') FROM DUAL", 1722},
        ErrorCase{"UnknownColumn", "SELECT NAO_EXISTE FROM TELVO_VEN.PEDIDO", 904},
        ErrorCase{"SyntaxError", "SELEC 1 FROM DUAL", 900}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Semantics, TooLongTextRaises12899)
{
    db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)}, {"RAZAO_SOCIAL", text("A")}});
    try {
        // RPAD makes 30 characters, more than the column takes. The text is built inside the
        // statement, so the length has to be checked on the value as it is written, not on a bound
        // parameter.
        db.exec("UPDATE TELVO_FIS.EMPRESA SET RAMO_ATIVIDADE = RPAD('x', 30, 'x')");
        FAIL();
    } catch (const dbserver::OracleError &e) {
        EXPECT_EQ(e.code(), 12899) << e.what();
    }
    // The refused text must not be stored in part or cut to fit: the column is still NULL in the
    // one row.
    EXPECT_EQ(db.count("TELVO_FIS.EMPRESA", "RAMO_ATIVIDADE IS NULL"), 1);
}

TEST_F(Semantics, AddedColumnsKeepDefaultsConversionsAndLengthChecks)
{
    // The row is there before the columns are added, so the default has an existing row to reach.
    db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)}, {"RAZAO_SOCIAL", text("A")}});
    // Both forms of the statement are used, a list in brackets here and a single column without
    // brackets next.
    db.exec("ALTER TABLE TELVO_FIS.EMPRESA ADD (FLAG_TESTE NUMBER(1) DEFAULT 0, SIGLA_TESTE VARCHAR2(2))");
    db.exec("ALTER TABLE TELVO_FIS.EMPRESA ADD DATA_TESTE DATE");
    EXPECT_EQ(show(db.value("SELECT FLAG_TESTE FROM TELVO_FIS.EMPRESA")), "0");
    // Binds texts to the new number and date columns. They must be converted just as in columns
    // created with the table: the sum below gives 2 and the date is read day first.
    db.exec("UPDATE TELVO_FIS.EMPRESA SET FLAG_TESTE = :F, DATA_TESTE = :D",
            {{"F", text("1")}, {"D", text("02/01/2026")}});
    EXPECT_EQ(show(db.value("SELECT FLAG_TESTE + 1 FROM TELVO_FIS.EMPRESA")), "2");
    EXPECT_EQ(show(db.value("SELECT TO_CHAR(DATA_TESTE, 'YYYY-MM-DD') FROM TELVO_FIS.EMPRESA")),
              "2026-01-02");
    try {
        // Three characters for a column of two: the length declared in the ALTER TABLE must be
        // checked from then on.
        db.exec("UPDATE TELVO_FIS.EMPRESA SET SIGLA_TESTE = 'ABC'");
        FAIL();
    } catch (const dbserver::OracleError &e) {
        EXPECT_EQ(e.code(), 12899) << e.what();
    }
}

TEST_F(Semantics, QuotedReservedWordColumnIsAddedWrittenAndRead)
{
    db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)}, {"RAZAO_SOCIAL", text("A")}});
    // DEFAULT appears twice with two meanings, first quoted as the column's name and then bare as
    // the clause that gives it 0. Whatever reads the definition must not take the first for the
    // second.
    db.exec("ALTER TABLE TELVO_FIS.EMPRESA ADD (\"DEFAULT\" NUMBER(1) DEFAULT 0)");
    // Checked with an alias here, as the target of an UPDATE next, and bare inside NVL at the end,
    // because each place has the quoted name read in a different setting.
    EXPECT_EQ(show(db.value("SELECT E.\"DEFAULT\" FROM TELVO_FIS.EMPRESA E")), "0");
    db.exec("UPDATE TELVO_FIS.EMPRESA SET \"DEFAULT\" = :F", {{"F", text("1")}});
    EXPECT_EQ(show(db.value("SELECT NVL(\"DEFAULT\", 0) + 1 FROM TELVO_FIS.EMPRESA")), "2");
}

TEST_F(Semantics, UnknownParameterNameRaises01036)
{
    auto s = db.connection()->prepare("SELECT 1 FROM DUAL WHERE 1 = :A");
    // Names are reported without their colon.
    EXPECT_EQ(s->parameterNames(), std::vector<std::string>{"A"});
    try {
        // The error comes from bind itself. The statement is never executed, so a wrong name is
        // known before anything runs.
        s->bind("B", num(1));
        FAIL();
    } catch (const dbserver::OracleError &e) {
        EXPECT_EQ(e.code(), 1036);
    }
}

// A bound name is found in any case, with or without its colon, and only
// when it is the whole name; a query and a block look it up alike.
TEST_F(Semantics, BoundNamesMatchInAnyCaseOnlyWhole)
{
    struct Case
    {
        const char *name;
        bool found;
    };
    // The name in the statement is AB. A is only its beginning and ABC goes beyond it, so a search
    // by prefix in either direction would wrongly accept one of them, and the empty name would
    // match as a prefix of anything.
    const Case cases[] = {{"AB", true},   {"ab", true},  {":aB", true}, {"A", false},
                          {"ABC", false}, {"A_", false}, {"", false}};
    // Runs the same list against a query and a block, where :AB is the target of an assignment.
    // Neither is executed; only the lookup of the name is under test.
    for (const char *sql : {"SELECT 1 FROM DUAL WHERE 1 = :AB", "BEGIN :AB := 1; END;"}) {
        auto s = db.connection()->prepare(sql);
        for (const Case &c : cases) {
            // Adds the statement and the name to a failure message, since a bare code comparison
            // inside two loops wouldn't tell which case it was.
            SCOPED_TRACE(std::string(sql) + " / " + c.name);
            // Starts at 0 for each case, so that 0 after the bind means that no error was raised
            // and a code from the case before can't be carried over.
            int code = 0;
            try {
                s->bind(c.name, num(1));
            } catch (const dbserver::OracleError &e) {
                code = e.code();
            }
            EXPECT_EQ(code, c.found ? 0 : 1036);
        }
    }
}

} // namespace

TEST_F(Semantics, QuotedColumnNamesKeepTheirCaseOthersAreUpperCase)
{
    // Selects the same column twice, once bare in lower case and once with a quoted alias, so the
    // reported name has to follow the way each item is written and not the column behind it. The
    // accented aliases also have to come back unchanged.
    auto s = db.connection()->prepare("SELECT codigo_empresa, RAZAO_SOCIAL \"Razão Social\", codigo_empresa "
                                      "AS \"Código\" FROM TELVO_FIS.EMPRESA");
    s->execute();
    const auto &c = s->columns();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].name, "CODIGO_EMPRESA");
    EXPECT_EQ(c[1].name, "Razão Social");
    EXPECT_EQ(c[2].name, "Código");
}
