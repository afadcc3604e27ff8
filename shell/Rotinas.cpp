/*
 * Cleans and formats document numbers, rounds values and reads Variants and dates, with no state
 * kept between calls.
 */
#include "Rotinas.h"

#include "EditMask.h"

#include <cfenv>
#include <cmath>

QString SomenteNumeros(const QString &text)
{
    QString digits;
    // The range test takes ASCII digits only; isDigit() would also let through the digits of other
    // scripts.
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    return digits;
}

QString DocumentoFormatado(const QString &documento)
{
    if (documento.size() == 11)
        return FormatMaskText(QStringLiteral("999.999.999-99;0;_"), documento);
    if (documento.size() == 14)
        return FormatMaskText(QStringLiteral("99.999.999/9999-99;0;_"), documento);
    return documento;
}

double ArredondaDecimais(double value, std::uint8_t places)
{
    const long double factor = std::pow(10.0L, static_cast<long double>(places));
    // nearbyint rounds in the current mode, which is to-nearest-even unless
    // someone changed it; set it for the call so the result never depends on that.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long double rounded = std::nearbyint(static_cast<long double>(value) * factor);
    // The rounding mode belongs to the whole thread, so the caller's own mode has to come back
    // before returning.
    std::fesetround(previous);
    return static_cast<double>(rounded / factor);
}

double ZeroSeNulo(const Variant &valor)
{
    return NuloOuVazio(valor) ? 0.0 : valor.ToDouble();
}

bool NuloOuVazio(const Variant &valor)
{
    // A held string is judged by its text: "  " counts as empty, "0" does not. Other types count
    // only when Null.
    if (const QString *texto = valor.Held<QString>())
        return texto->trimmed().isEmpty();
    return valor.IsNull();
}

TDateTime PrimeiroDiaDoMes(TDateTime date)
{
    const QDate day = date.ToQDate();
    return TDateTime::EncodeDate(day.year(), day.month(), 1);
}
