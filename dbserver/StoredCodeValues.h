#pragma once

// Reading the arguments of a stand-in and the figures its own statements
// return, and running those statements through the session's cache.

#include "Driver.h"
#include "ServerConnection.h"
#include "SqlStatement.h"
#include "StatementCache.h"
#include "StoredCode.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dbserver {

// Argument i of a call; NULL when the caller gave fewer.
inline Value ArgumentoChamada(const std::vector<Value> &args, std::size_t i)
{
    return i < args.size() ? args[i] : Value::null();
}

// A figure read back from a stand-in's own statement: an expression column
// may come back as text ("12.5"); NULL and what is not a number read as 0.
inline double NumeroLido(const Value &v)
{
    if (v.kind == Value::Kind::Text) {
        try {
            return std::stod(v.bytes);
        } catch (const std::exception &) {
            return 0.0;
        }
    }
    return v.isNull() ? 0.0 : v.number;
}

// Argument i of a call as a number, read as NumeroLido reads (missing: 0).
inline double NumeroArgumento(const std::vector<Value> &args, std::size_t i)
{
    return NumeroLido(ArgumentoChamada(args, i));
}

// The value as a number, NULL kept NULL.
inline Value ComoNumero(const Value &v)
{
    return v.isNull() ? v : Value::fromNumber(NumeroLido(v));
}

using ParametrosComando = std::initializer_list<std::pair<const char *, Value>>;

// Runs a statement of the session with its named values bound; a name the
// statement lacks raises, as a bind does.
inline StatementCache::Lease ExecutaComando(CallContext &ctx, std::string_view sql,
                                            ParametrosComando params = {})
{
    auto statement = ctx.connection.statements().acquire(sql);
    for (const auto &[name, value] : params)
        statement->bind(name, value);
    statement->execute();
    return statement;
}

// As ExecutaComando, binding only the values the statement names: for a run
// of statements that share one set of values.
inline StatementCache::Lease ExecutaComandoComOsSeus(CallContext &ctx, std::string_view sql,
                                                     ParametrosComando params)
{
    auto statement = ctx.connection.statements().acquire(sql);
    const std::vector<std::string> &names = statement->parameterNames();
    for (const auto &[name, value] : params)
        if (std::find(names.begin(), names.end(), name) != names.end())
            statement->bind(name, value);
    statement->execute();
    return statement;
}

// The first value of the statement's first row; NULL without a row.
inline Value PrimeiroValor(CallContext &ctx, std::string_view sql, ParametrosComando params = {})
{
    auto statement = ExecutaComando(ctx, sql, params);
    return statement->next() ? statement->value(0) : Value::null();
}

// The values of the statement's first row; empty without one, or when the
// statement is not a query.
inline std::vector<Value> PrimeiraLinha(CallContext &ctx, std::string_view sql, ParametrosComando params = {})
{
    auto statement = ExecutaComando(ctx, sql, params);
    std::vector<Value> row;
    if (statement->isQuery() && statement->next())
        for (int i = 0; i < int(statement->columns().size()); ++i)
            row.push_back(statement->value(i));
    return row;
}

// Every row of the statement, each as its values in column order.
inline std::vector<std::vector<Value>> LinhasLidas(CallContext &ctx, std::string_view sql,
                                                   ParametrosComando params = {})
{
    auto statement = ExecutaComando(ctx, sql, params);
    std::vector<std::vector<Value>> rows;
    const int columns = static_cast<int>(statement->columns().size());
    while (statement->next()) {
        std::vector<Value> row;
        for (int i = 0; i < columns; ++i)
            row.push_back(statement->value(i));
        rows.push_back(std::move(row));
    }
    return rows;
}

// The next value of a sequence ("TELVO_VEN.SQ_PEDIDO").
inline Value ProximoDaSequencia(CallContext &ctx, const std::string &sequencia)
{
    auto statement = ExecutaComando(ctx, "SELECT " + sequencia + ".NEXTVAL FROM DUAL");
    statement->next();
    return statement->value(0);
}

} // namespace dbserver
