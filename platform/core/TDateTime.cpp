/*
 * Converts between a day number held as a double, Qt dates and times, and a signed count of
 * milliseconds from 1899-12-30. The millisecond count is the hub: ToMilliseconds undoes the
 * pre-epoch rule for the fraction, FromMilliseconds puts it back, and Split builds the Qt date and
 * time that the ToQ... methods hand out. The replaceable clock is one function shared by the whole
 * process and read by Now without a lock, so set it before other threads ask for the time.
 */
#include "TDateTime.h"

#include "LocalClock.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr std::int64_t MsecsPerDay = 86'400'000;

const QDate &epoch()
{
    static const QDate date(1899, 12, 30);
    return date;
}

// Floor division for negative millisecond counts.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    // C++ division drops the fraction towards zero, one too high for an inexact negative quotient:
    // -64,800,000 / 86,400,000 gives 0 where the floor is -1.
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

std::function<TDateTime()> &replacedLocalClock()
{
    static std::function<TDateTime()> clock;
    return clock;
}

} // namespace

void SetLocalClock(std::function<TDateTime()> clock)
{
    // An empty function brings the system clock back, since Now tests it for a target before
    // calling it.
    replacedLocalClock() = std::move(clock);
}

TDateTime TDateTime::EncodeDate(int year, int month, int day)
{
    return FromQDate(QDate(year, month, day));
}

TDateTime TDateTime::EncodeTime(int hour, int minute, int second, int msec)
{
    // The parts are not range-checked but summed, so hour 24 gives 1.0, a whole day.
    const std::int64_t ms = ((hour * 60LL + minute) * 60LL + second) * 1000LL + msec;
    return TDateTime(static_cast<double>(ms) / MsecsPerDay);
}

TDateTime TDateTime::FromQDate(const QDate &date)
{
    // daysTo returns 0 for an invalid date, so 31 February ends up as the epoch itself.
    return TDateTime(static_cast<double>(epoch().daysTo(date)));
}

TDateTime TDateTime::FromQDateTime(const QDateTime &dateTime)
{
    const std::int64_t days = epoch().daysTo(dateTime.date());
    const std::int64_t ms = dateTime.time().msecsSinceStartOfDay();
    return FromMilliseconds(days * MsecsPerDay + ms);
}

TDateTime TDateTime::Now()
{
    if (const auto &clock = replacedLocalClock())
        return clock();
    return FromQDateTime(QDateTime::currentDateTime());
}

std::int64_t TDateTime::ToMilliseconds() const
{
    // The integral part is the day (towards zero), the fraction the time of
    // day whatever the sign.
    const double dayPart = std::trunc(Val);
    const std::int64_t days = static_cast<std::int64_t>(dayPart);
    // For -1.25 the day part is -1 and the fraction 0.25, so the result is -86,400,000 +
    // 21,600,000 = -64,800,000. Rounding absorbs the binary error of the fraction; if it reaches a
    // full day, the sum carries into the next one.
    const std::int64_t ms = std::llround(std::fabs(Val - dayPart) * MsecsPerDay);
    return days * MsecsPerDay + ms;
}

TDateTime TDateTime::FromMilliseconds(std::int64_t msecs)
{
    const std::int64_t days = floorDiv(msecs, MsecsPerDay);
    const std::int64_t ms = msecs - days * MsecsPerDay;
    const double fraction = static_cast<double>(ms) / MsecsPerDay;
    // Below the epoch the fraction is subtracted: -64,800,000 floors to day -1 with 21,600,000
    // left over, which gives -1 - 0.25 = -1.25.
    return TDateTime(days >= 0 ? days + fraction : days - fraction);
}

// The calendar day and the time of day, with no time-zone lookup: a
// local-time QDateTime makes the C library read the zone file on every call.
void TDateTime::Split(QDate &date, QTime &time) const
{
    const std::int64_t total = ToMilliseconds();
    const std::int64_t days = floorDiv(total, MsecsPerDay);
    date = epoch().addDays(days);
    // Flooring leaves 0 to 86,399,999 here, which fits an int and is a valid time of day.
    time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(total - days * MsecsPerDay));
}

QDate TDateTime::ToQDate() const
{
    QDate date;
    QTime time;
    Split(date, time);
    return date;
}

QTime TDateTime::ToQTime() const
{
    QDate date;
    QTime time;
    Split(date, time);
    return time;
}

QDateTime TDateTime::ToQDateTime() const
{
    QDate date;
    QTime time;
    Split(date, time);
    return QDateTime(date, time);
}

TDateTime TDateTime::DatePart() const
{
    // Truncation, not floor: -1.25 belongs to day -1, and floor would move it to -2.
    return TDateTime(std::trunc(Val));
}

TDateTime TDateTime::TimePart() const
{
    return TDateTime(std::fabs(Val - std::trunc(Val)));
}

std::int64_t SecondsBetween(TDateTime a, TDateTime b)
{
    // Both moments are rounded to milliseconds before the subtraction, and a part second is
    // dropped: 1,999 ms counts as 1.
    return std::llabs(a.ToMilliseconds() - b.ToMilliseconds()) / 1000;
}

TDateTime Date()
{
    return TDateTime::Now().DatePart();
}
