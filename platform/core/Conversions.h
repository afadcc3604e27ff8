#pragma once

#include "TDateTime.h"

#include <QString>

#include <cstdint>

// Text to number and date, as users type them: the decimal separator is ","
// (no thousands separator), blanks around the text are ignored, dates are
// "dd/mm/yyyy" ("dd/mm/yy" and "dd/mm" too) and times "hh:nn[:ss]".
// The raising forms throw EConvertError with the original's texts, e.g.
// "'abc' is not a valid floating point value".

double StrToFloat(const QString &text);
double StrToFloatDef(const QString &text, double fallback);
bool TryStrToFloat(const QString &text, double &value);

int StrToInt(const QString &text);
int StrToIntDef(const QString &text, int fallback);
std::int64_t StrToInt64(const QString &text);
bool TryStrToInt64(const QString &text, std::int64_t &value);

TDateTime StrToDate(const QString &text);
TDateTime StrToDateTime(const QString &text);
bool TryStrToDateTime(const QString &text, TDateTime &value);

QString IntToStr(std::int64_t value);
