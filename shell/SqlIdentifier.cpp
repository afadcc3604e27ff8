/*
 * Decides by a fixed set of ASCII characters whether text may be pasted into SQL as a name, and
 * raises a readable error otherwise.
 */
#include "SqlIdentifier.h"

#include <QStringList>

namespace {

bool IsNameCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' ||
           u == '$' || u == '#';
}

} // namespace

bool IsSqlIdentifier(const QString &name)
{
    if (name.isEmpty())
        return false;
    // The split keeps empty parts, so ".A", "A." and "A..B" all fail.
    for (const QString &part : name.split(QLatin1Char('.'))) {
        if (part.isEmpty())
            return false;
        for (QChar c : part)
            if (!IsNameCharacter(c))
                return false;
    }
    return true;
}

const QString &CheckSqlIdentifier(const QString &name, const QString &what)
{
    if (!IsSqlIdentifier(name))
        throw EInvalidIdentifier(
            QStringLiteral("Nome de %1 inválido: \"%2\". Use apenas letras, dígitos, _, $ e #, "
                           "com pontos entre as partes.")
                .arg(what, name));
    return name;
}

const QString &CheckSqlIdentifierList(const QString &names, const QString &what)
{
    // Spaces around an item are allowed, but an empty item raises, so "A,,B" and an empty list are
    // refused.
    for (const QString &name : names.split(QLatin1Char(',')))
        CheckSqlIdentifier(name.trimmed(), what);
    return names;
}
