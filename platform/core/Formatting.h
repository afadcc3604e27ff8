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

// FormatMaskText: the text laid into an edit mask "mask[;save[;blank]]"
// (only the mask counts here). "0", "9", "#", "L", "l", "A", "a", "C", "c"
// each take the text's next character, or a blank " " once the text is used
// up; ">" and "<" upper- and lower-case what follows ("<>" neither); "\"
// makes the next character a literal; every other character is a literal,
// written as it stands, and a text character equal to it is taken with it,
// so a text already holding the literals comes out the same. What the text
// has beyond the mask is left out.
//
//   FormatMaskText("99.999.999/9999-99", "12345678000195") == "12.345.678/0001-95"
//   FormatMaskText("(99) 9999-9999", "4733")               == "(47) 33  -    "
QString FormatMaskText(const QString &editMask, const QString &text);
