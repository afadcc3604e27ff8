/*
 * Converts a customer document between its masked form and its bare digits, choosing the mask by
 * length alone.
 */
#include "DocumentoCliente.h"

#include "EditMask.h"

namespace boletim {

QString DocumentoFormatado(const QString &documento)
{
    // The 0 in the mask means the input carries no punctuation.
    if (documento.size() == 11)
        return FormatMaskText(QStringLiteral("999.999.999-99;0;_"), documento);
    if (documento.size() == 14)
        return FormatMaskText(QStringLiteral("99.999.999/9999-99;0;_"), documento);
    return documento;
}

QString DigitosDocumento(const QString &documento)
{
    QString digitos;
    for (const QChar c : documento)
        if (c.isDigit())
            digitos += c;
    return digitos;
}

} // namespace boletim
