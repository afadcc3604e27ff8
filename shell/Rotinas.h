#pragma once

// Small routines without the database, shared by every window.

#include "TDateTime.h"
#include "Variant.h"

#include <QString>

#include <cstdint>

// The digits "0" to "9" of the text, in order.
QString SomenteNumeros(const QString &text);

// A CPF or CNPJ as the lists show it: 11 digits read as a CPF
// ("529.982.247-25"), 14 as a CNPJ ("12.345.678/0001-95"); any other text
// shows as it is.
QString DocumentoFormatado(const QString &documento);

// value x 10^places rounded in extended precision to the nearest integer,
// exact halves to the even neighbour, then divided back: 0.125 -> 0.12,
// 0.375 -> 0.38, 2.675 -> 2.67 (the double nearest 2.675 lies below the
// half). Prices use 2 places, quantities and weights 3.
double ArredondaDecimais(double value, std::uint8_t places);

// A value read as a number: Null and blank text are 0.
double ZeroSeNulo(const Variant &valor);
// Null or blank text.
bool NuloOuVazio(const Variant &valor);

// The first day of the date's month, at midnight.
TDateTime PrimeiroDiaDoMes(TDateTime date);
