#pragma once

// Statements of the incident units of work: a query on a given database
// (another user's in tests, the module's by default) with its parameters
// bound by name, opened or run at once.

#include "Exceptions.h"
#include "Variant.h"

#include <QString>

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <memory>
#include <utility>

class TDatabase;
class TQuery;

namespace boletim {

using ParametrosBoletim = std::initializer_list<std::pair<const char *, Variant>>;

// A statement on `banco` (the module's database when null), not yet run.
std::unique_ptr<TQuery> ComandoBoletim(TDatabase *banco, const QString &sql,
                                       ParametrosBoletim parametros = {});
// The same, opened.
std::unique_ptr<TQuery> AbreBoletim(TDatabase *banco, const QString &sql, ParametrosBoletim parametros = {});
// The same, run; the rows it wrote.
std::int64_t ExecutaBoletim(TDatabase *banco, const QString &sql, ParametrosBoletim parametros = {});

// The database the statements of `banco` run on (the module's when null).
TDatabase &BancoBoletim(TDatabase *banco);

// A unit of work that found its precondition gone (another user got there
// first): nothing was written; the window shows the text as an error.
class RecusaBoletim : public Exception
{
public:
    using Exception::Exception;
};

// The text of a failure as the user reads it.
QString TextoDoErro(const std::exception &erro);

// Null counts as 0.
double NumeroOuZero(const Variant &valor);

} // namespace boletim
