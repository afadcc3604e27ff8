#pragma once

// Names that routines paste into SQL text (tables, columns, sequences) come
// from code and from configuration data; they are checked first so that no
// value can change what a statement does.

#include "Exceptions.h"

#include <QString>

class EInvalidIdentifier : public Exception
{
public:
    using Exception::Exception;
};

// Whether the text is one name or a dotted name (SCHEMA.TABLE.COLUMN): each
// part non-empty and made of ASCII letters, digits, "_", "$" and "#".
bool IsSqlIdentifier(const QString &name);

// Returns the name; raises EInvalidIdentifier when it is not one. `what`
// says which name it is ("tabela", "coluna", "sequência").
const QString &CheckSqlIdentifier(const QString &name, const QString &what);

// A comma-separated list of names ("CODIGO, NOME"), each checked.
const QString &CheckSqlIdentifierList(const QString &names, const QString &what);
