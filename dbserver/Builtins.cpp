// Stand-ins for the stored code that the module shell calls.

#include "ServerConnection.h"
#include "SqlStatement.h"
#include "StatementCache.h"
#include "SqliteValues.h"
#include "StoredCode.h"

namespace dbserver {

namespace {

// Runs a query through the connection's statement cache and returns the first column of its first
// row. No row and a NULL in that row both give NULL, so a caller cannot tell them apart.
Value firstValue(ServerConnection &c, const std::string &sql,
                 const std::vector<std::pair<std::string, Value>> &params)
{
    auto statement = c.statements().acquire(sql);
    for (const auto &[name, value] : params)
        statement->bind(name, value);
    statement->execute();
    if (!statement->next())
        return Value::null();
    // The value is taken while the statement still stands on its first row; the loop then reads
    // the remaining rows and drops them, so the query is not left half read.
    Value v = statement->value(0);
    while (statement->next()) {
    }
    return v;
}

// The rights live in a table of the server's own, out of reach of SQL.
Value right(CallContext &ctx, const char *column)
{
    ServerConnection &c = ctx.connection;
    const Session &s = c.session();
    // This guard lives to the end of the function, so it covers both preparing the statement and
    // stepping it.
    const ServerConnection::Trusted trusted(c);
    // A column name cannot be a bound parameter, so it is joined into the text and must be a fixed
    // name, as the literals passed below are. The user and the program are bound.
    const std::string sql =
        std::string("SELECT ") + column + " FROM DBSERVER_RIGHTS WHERE USERNAME = ?1 AND PROGRAM = ?2";
    auto statement = prepareNative(c.handle(), sql, "get_" + std::string(column));
    bindValue(statement.get(), 1, Value::fromText(s.user));
    bindValue(statement.get(), 2, Value::fromText(s.program));
    const int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW)
        return valueFromSqlite(sqlite3_column_value(statement.get(), 0));
    // A result that is neither a row nor the end of the rows is raised as an Oracle error. A user
    // and program without a row are no error and give NULL, not zero.
    if (rc != SQLITE_DONE)
        throw oracleErrorFromSqlite(c.handle(), rc, sql);
    return Value::null();
}

std::string bytesOf(const Value &v)
{
    return v.bytes;
}

} // namespace

// The lambdas capture nothing: what they remember between calls sits in the session or in tables
// reached through the context's connection, so each call acts on the connection it came from.
void registerBuiltinStoredCode(StoredCode &r)
{
    // The session's company, NULL until set.
    r.addFunction("TELVO.PKG_TELVO.GET_EMPRESA", ColumnType::Number,
                  [](CallContext &ctx, const std::vector<Value> &) {
                      const auto &company = ctx.connection.session().company;
                      return company ? Value::fromNumber(*company) : Value::null();
                  });
    r.addProcedure("TELVO.PKG_TELVO.SET_EMPRESA", {{"P_EMPRESA"}},
                   [](CallContext &ctx, std::vector<Value> &args) {
                       // NULL clears the company, after which GET_EMPRESA answers NULL again. A
                       // text is converted first, since the session keeps the company as a number.
                       if (args[0].isNull()) {
                           ctx.connection.session().company.reset();
                           return;
                       }
                       ctx.connection.session().company =
                           args[0].kind == Value::Kind::Text ? std::stod(args[0].bytes) : args[0].number;
                   });
    // The host names the program whose rights the get_NO_* functions answer.
    r.addProcedure("TELVO.PKG_TELVO.SET_PROGRAMA", {{"P_PROGRAMA"}},
                   [](CallContext &ctx, std::vector<Value> &args) {
                       // The name is put in capitals before it is handed on, so "abc" and "ABC"
                       // select the same program; right() compares names with a plain equals.
                       std::string program = bytesOf(args[0]);
                       for (char &c : program)
                           c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                       ctx.connection.setProgram(program);
                   });
    // These three differ only in the column they read. They take no arguments: the answer depends
    // on the session's user and program, so SET_PROGRAMA has to run before them.
    r.addFunction("TELVO.PKG_TELVO.GET_NO_INSERT", ColumnType::Number,
                  [](CallContext &ctx, const std::vector<Value> &) { return right(ctx, "NO_INSERT"); });
    r.addFunction("TELVO.PKG_TELVO.GET_NO_UPDATE", ColumnType::Number,
                  [](CallContext &ctx, const std::vector<Value> &) { return right(ctx, "NO_UPDATE"); });
    r.addFunction("TELVO.PKG_TELVO.GET_NO_DELETE", ColumnType::Number,
                  [](CallContext &ctx, const std::vector<Value> &) { return right(ctx, "NO_DELETE"); });

    // Only notes in the session that the call was made; no format setting is changed here.
    r.addProcedure("TELVO.SET_NLS_PARAMETERS", {},
                   [](CallContext &ctx, std::vector<Value> &) { ctx.connection.session().nlsSet = true; });
    // The flag holds the present state, while the list gains an entry on each call in order, so
    // repeated or unpaired calls stay visible after the flag has changed.
    r.addProcedure("TELVO.PKG_RPL.ENABLE_REPLICATION_MODE", {}, [](CallContext &ctx, std::vector<Value> &) {
        ctx.connection.session().replicationMode = true;
        ctx.connection.session().replicationCalls.push_back("ENABLE_REPLICATION_MODE");
    });
    r.addProcedure("TELVO.PKG_RPL.DISABLE_REPLICATION_MODE", {}, [](CallContext &ctx, std::vector<Value> &) {
        ctx.connection.session().replicationMode = false;
        ctx.connection.session().replicationCalls.push_back("DISABLE_REPLICATION_MODE");
    });

    // User text for a raw error message: the message of the longest fragment
    // of TELVO.MENSAGEM_ERRO_TRADUCAO found in it, else the raw text.
    r.addFunction("TELVO.PKG_ERRO.MENSAGEM_ERRO", ColumnType::Varchar2,
                  [](CallContext &ctx, const std::vector<Value> &args) {
                      if (args.empty() || args[0].isNull())
                          return Value::null();
                      const Value raw = args[0].kind == Value::Kind::Text
                                            ? args[0]
                                            : Value::fromText(std::to_string(args[0].number));
                      // Sorting by length puts the most specific fragment first, and firstValue()
                      // keeps only that row: if both "ORA-00001" and "ORA-00001: PK" occur in the
                      // message, the second one's text wins.
                      Value translated = firstValue(
                          ctx.connection,
                          "SELECT MENSAGEM FROM TELVO.MENSAGEM_ERRO_TRADUCAO WHERE INSTR(:RAW, TRECHO) > 0 "
                          "ORDER BY LENGTH(TRECHO) DESC",
                          {{"RAW", raw}});
                      // A matching row whose MENSAGEM is NULL also falls back to the raw text.
                      return translated.isNull() ? raw : translated;
                  });

    // The inconsistencies of a failed accounting posting: what the posting
    // left in the pending table is recorded; clearing empties both.
    r.addProcedure("TELVO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", {},
                   [](CallContext &ctx, std::vector<Value> &) {
                       // The pending rows are copied, not moved, so a second call without
                       // ZERA_INCONSISTENCIA between them selects the same rows again. With
                       // nothing pending, nothing is inserted.
                       ctx.connection.statements()
                           .acquire("INSERT INTO TELVO_FIS.INCONSISTENCIA_CONTABILIZACAO "
                                    "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                                    "SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO "
                                    "FROM TELVO_FIS.INCONSISTENCIA_CONTABIL_PENDENTE")
                           ->execute();
                   });
    r.addProcedure(
        "TELVO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", {},
        [](CallContext &ctx, std::vector<Value> &) {
            // Without a WHERE each statement removes all rows of its table. The pending table has
            // to be emptied too, or the next GRAVA_INCONSISTENCIA would record the old rows again.
            ctx.connection.statements().acquire("DELETE TELVO_FIS.INCONSISTENCIA_CONTABILIZACAO")->execute();
            ctx.connection.statements()
                .acquire("DELETE TELVO_FIS.INCONSISTENCIA_CONTABIL_PENDENTE")
                ->execute();
        });
}

} // namespace dbserver
