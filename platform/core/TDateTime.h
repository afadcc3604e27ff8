#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstdint>

// The client's date-time type: a day number counted from 1899-12-30, with the
// time of day as the fraction. The database stand-in stores DATE columns the
// same way, so arithmetic such as "date - 3" or the difference of two dates
// gives the same result on both sides.
//
// Before the epoch the fraction still counts forwards from midnight, as in the
// original type: -1.25 is 1899-12-29 06:00.
class TDateTime
{
public:
    constexpr TDateTime() = default;
    constexpr explicit TDateTime(double days) : Val(days) {}

    static TDateTime EncodeDate(int year, int month, int day);
    static TDateTime EncodeTime(int hour, int minute, int second, int msec = 0);
    static TDateTime FromQDate(const QDate &date);
    static TDateTime FromQDateTime(const QDateTime &dateTime);
    static TDateTime Now();

    QDate ToQDate() const;
    QTime ToQTime() const;
    // A local-time QDateTime, for the date widgets; formatting uses Split.
    QDateTime ToQDateTime() const;
    void Split(QDate &date, QTime &time) const;

    // Whole days (the date part) and the time of day as a TDateTime.
    TDateTime DatePart() const;
    TDateTime TimePart() const;

    // Milliseconds since the epoch, rounded, with the pre-epoch rule applied.
    std::int64_t ToMilliseconds() const;
    static TDateTime FromMilliseconds(std::int64_t msecs);

    constexpr double Days() const { return Val; }

    friend TDateTime operator+(TDateTime d, double days) { return TDateTime(d.Val + days); }
    friend TDateTime operator-(TDateTime d, double days) { return TDateTime(d.Val - days); }
    friend double operator-(TDateTime a, TDateTime b) { return a.Val - b.Val; }
    friend constexpr auto operator<=>(TDateTime a, TDateTime b) = default;

    double Val = 0.0;
};

// The span between two moments in whole seconds, never negative; clock
// comparisons use it so that rounding of the day fraction cannot move a
// boundary such as "exactly 3 hours".
std::int64_t SecondsBetween(TDateTime a, TDateTime b);

// Today's date at midnight, from the local clock.
TDateTime Date();
