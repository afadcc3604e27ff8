/*
 * Shows a stored text through an edit mask. One pass over the mask emits a stored character or a
 * blank for each place and copies the literals, while a second index moves through the stored
 * text.
 */
#include "EditMask.h"

#include <QStringList>

namespace {

bool IsMaskPlace(QChar c)
{
    return QStringLiteral("09#LlAaCc").contains(c);
}

enum class Casing { AsTyped, Upper, Lower };

QChar Cased(QChar c, Casing casing)
{
    switch (casing) {
    case Casing::Upper:
        return c.toUpper();
    case Casing::Lower:
        return c.toLower();
    case Casing::AsTyped:
        break;
    }
    return c;
}

} // namespace

QString FormatMaskText(const QString &editMask, const QString &text)
{
    const QStringList parts = editMask.split(QLatin1Char(';'));
    const QString body = parts.value(0);
    if (body.isEmpty() || text.isEmpty())
        return text;
    const bool keepsLiterals = parts.size() < 2 || parts[1].trimmed() != QLatin1String("0");
    const QChar blank = parts.size() >= 3 && !parts[2].isEmpty() ? parts[2][0] : QLatin1Char('_');

    QString shown;
    qsizetype next = 0; // the next character of the stored text
    Casing casing = Casing::AsTyped;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar m = body[i];
        // Tested before the single signs; otherwise "<>" would switch to lower and then to upper
        // case.
        if (m == QLatin1Char('<') && i + 1 < body.size() && body[i + 1] == QLatin1Char('>')) {
            casing = Casing::AsTyped;
            ++i;
            continue;
        }
        if (m == QLatin1Char('>') || m == QLatin1Char('<')) {
            casing = m == QLatin1Char('>') ? Casing::Upper : Casing::Lower;
            continue;
        }
        if (m == QLatin1Char('!'))
            continue;
        if (IsMaskPlace(m)) {
            // The stored text advances only when a character is used. With "99/99;0;_" the text
            // "12" shows as "12/__".
            shown += next < text.size() ? Cased(text[next++], casing) : blank;
            continue;
        }
        // An unescaped underscore becomes a space, while "\_" shows a real underscore. A backslash
        // ending the mask stands for itself.
        QChar literal = m == QLatin1Char('_') ? QLatin1Char(' ') : m;
        if (m == QLatin1Char('\\') && i + 1 < body.size())
            literal = body[++i];
        // A stored text that keeps the literals has this one in its place.
        if (keepsLiterals && next < text.size() && text[next] == literal)
            ++next;
        // The literal is shown whether or not the text held it: under "99/99" both "12/34" and
        // "1234" show as "12/34".
        shown += literal;
    }
    return shown;
}
