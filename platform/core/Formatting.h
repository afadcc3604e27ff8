#pragma once

#include "TDateTime.h"

#include <QString>

// The original's number and date masks, with the Brazilian separators: "."
// groups thousands and "," is the decimal separator; dates use "/" and times
// ":".
//
// FormatFloat masks: up to three sections "positive;negative;zero" (an empty
// or missing section falls back to the positive one; the negative section
// shows the value without its sign). In a section "0" is a digit always
// shown, "#" a digit shown when significant, the first "." places the
// decimal separator, a "," before it turns on thousands grouping; text in
// single or double quotes and any other character is copied as is (before the
// first digit or after the last one). The value is rounded half away from
// zero to the mask's decimals. An empty mask gives FloatToStr.
//
//   FormatFloat("#,0.00;(#,0.00)", -1234.5) == "(1.234,50)"
//   FormatFloat(",0.000", 1234.5)           == "1.234,500"
//   FormatFloat("###,###,##0.0000", 0.5)    == "0,5000"
//   FormatFloat("00", 7)                    == "07"
QString FormatFloat(const QString &mask, double value);

// The shortest text with up to 15 significant digits: 1.5 -> "1,5",
// 1e20 -> "1E20", 0.00001 -> "1E-5".
QString FloatToStr(double value);

// FormatDateTime masks: d dd (day), ddd dddd (Portuguese day names),
// m mm (month; minutes right after an hour), mmm mmmm (month names), yy yyyy,
// h hh, n nn (minutes), s ss, z zzz (milliseconds), c (date, and the time when
// not midnight), ddddd (short date), t tt (short and long time), "/" and ":"
// separators; quoted text is copied as is.
//
//   FormatDateTime("dd/mm/yyyy hh:nn", d) == "15/12/2026 08:30"
QString FormatDateTime(const QString &mask, TDateTime value);

// "dd/mm/yyyy", "hh:nn:ss", and the date followed by the time unless the
// time is midnight.
QString DateToStr(TDateTime value);
QString TimeToStr(TDateTime value);
QString DateTimeToStr(TDateTime value);
