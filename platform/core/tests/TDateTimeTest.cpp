/*
 * Checks that TDateTime's day number, a double counting days from 30 December 1899 with the time
 * of day as its fraction, agrees with Qt's dates and times. Two table-driven suites run one case
 * struct per row through the conversions and through SecondsBetween; the plain tests cover
 * encoding, day arithmetic, milliseconds and the replaceable local clock. The clock test changes
 * shared state, so it has to hand the real clock back before it ends.
 */
#include "TDateTime.h"

#include "LocalClock.h"

#include <gtest/gtest.h>

namespace {

struct DayNumberCase
{
    const char *name;
    QDateTime moment;
    double days;
};

class TDateTimeDayNumber : public ::testing::TestWithParam<DayNumberCase>
{
};

TEST_P(TDateTimeDayNumber, ConvertsBothWays)
{
    const auto &c = GetParam();
    EXPECT_DOUBLE_EQ(TDateTime::FromQDateTime(c.moment).Val, c.days);
    // The way back must match exactly. For -1.25 that means day -1 plus a quarter day forward, 29
    // December 06:00, and not 28 December 18:00 as plain subtraction from the epoch would give.
    EXPECT_EQ(TDateTime(c.days).ToQDateTime(), c.moment);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, TDateTimeDayNumber,
    ::testing::Values(DayNumberCase{"Epoch", QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
                      DayNumberCase{"OneDayAndAQuarter", QDateTime(QDate(1899, 12, 31), QTime(6, 0)), 1.25},
                      DayNumberCase{"NoonOfDayTwo", QDateTime(QDate(1900, 1, 1), QTime(12, 0)), 2.5},
                      // Before the epoch the fraction still counts from midnight.
                      DayNumberCase{"BeforeTheEpoch", QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
                      DayNumberCase{"Midnight2026", QDateTime(QDate(2026, 12, 15), QTime(0, 0)), 46371.0},
                      DayNumberCase{"Evening2026", QDateTime(QDate(2026, 12, 15), QTime(18, 0)), 46371.75}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TDateTime, EncodeDateAndTimeAddUp)
{
    // A time is a fraction of a day, here 30615 / 86400 or about 0.35434, so adding it to a whole
    // day number gives the full moment.
    const TDateTime d = TDateTime::EncodeDate(2026, 12, 15) + TDateTime::EncodeTime(8, 30, 15).Val;
    EXPECT_EQ(d.ToQDateTime(), QDateTime(QDate(2026, 12, 15), QTime(8, 30, 15)));
    EXPECT_EQ(d.DatePart(), TDateTime::EncodeDate(2026, 12, 15));
    EXPECT_EQ(d.TimePart().ToQTime(), QTime(8, 30, 15));
}

TEST(TDateTime, DayArithmeticMatchesTheCalendar)
{
    const TDateTime d = TDateTime::EncodeDate(2026, 3, 1);
    EXPECT_EQ((d - 1).ToQDate(), QDate(2026, 2, 28));
    // The difference counts the steps between the two dates, hence 364 in a year of 365 days.
    EXPECT_DOUBLE_EQ(TDateTime::EncodeDate(2026, 12, 31) - TDateTime::EncodeDate(2026, 1, 1), 364.0);
}

TEST(TDateTime, MillisecondsSurviveTheRoundTrip)
{
    // One millisecond before midnight: rounding to seconds would move the result to the next day.
    const QDateTime moment(QDate(2026, 12, 15), QTime(23, 59, 59, 999));
    EXPECT_EQ(TDateTime::FromQDateTime(moment).ToQDateTime(), moment);
}

struct SpanCase
{
    const char *name;
    double spanDays;
    std::int64_t seconds;
};

class TDateTimeSecondsBetween : public ::testing::TestWithParam<SpanCase>
{
};

TEST_P(TDateTimeSecondsBetween, CountsWholeSecondsEitherWay)
{
    const auto &c = GetParam();
    // 0.4 has no exact binary form, so the sums below carry a rounding error that must not cost a
    // whole second.
    const TDateTime base = TDateTime::EncodeDate(2026, 12, 15) + 0.4;
    EXPECT_EQ(SecondsBetween(base + c.spanDays, base), c.seconds);
    EXPECT_EQ(SecondsBetween(base, base + c.spanDays), c.seconds);
}

INSTANTIATE_TEST_SUITE_P(
    Spans, TDateTimeSecondsBetween,
    ::testing::Values(SpanCase{"Zero", 0.0, 0},
                      // 0.125 day is exactly three hours, whatever the rounding of the sum.
                      SpanCase{"ThreeHours", 0.125, 10800},
                      SpanCase{"ThreeHoursAndOneSecond", 0.125 + 1.0 / 86400, 10801},
                      SpanCase{"HalfSecondIsNoSecond", 0.5 / 86400, 0}, SpanCase{"TwoDays", 2.0, 172800}),
    [](const auto &info) { return std::string(info.param.name); });

// Now() and Date() read the one local clock; a replaced one is what they
// tell until it is given back.
TEST(TDateTimeLocalClock, NowAndDateReadTheReplacedClockUntilItIsRestored)
{
    // Half a minute before midnight, so a Date() that rounded instead of dropping the time would
    // give the 23rd.
    const TDateTime moment = TDateTime::EncodeDate(2024, 5, 22) + TDateTime::EncodeTime(23, 59, 30).Days();
    SetLocalClock([moment] { return moment; });
    EXPECT_EQ(TDateTime::Now(), moment);
    EXPECT_EQ(Date(), TDateTime::EncodeDate(2024, 5, 22));
    // Without this, later tests in the same run would still read 2024.
    SetLocalClock(nullptr);
    // The two clocks are read one after the other, so a few seconds are allowed between them.
    EXPECT_LT(SecondsBetween(TDateTime::Now(), TDateTime::FromQDateTime(QDateTime::currentDateTime())), 5);
    EXPECT_EQ(Date().ToQDate(), QDate::currentDate());
}

} // namespace
