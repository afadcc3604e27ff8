/*
 * Lets SQL read the rows of registered table functions by giving SQLite a virtual table module for
 * each. prepareTranslated registers the modules a translation names and then prepares the
 * statement. For a table, connect declares the columns and bestIndex tells SQLite which arguments
 * to pass; filter then calls the function, and next, eof and column walk the rows it gave.
 * Arguments travel as hidden columns placed after the result columns, a numbering that connect,
 * bestIndex and column must share.
 */
#include "TableFunctions.h"

#include "ServerConnection.h"
#include "StoredCode.h"

#include <sqlite3.h>

#include <map>
#include <string>

namespace dbserver {

namespace {

// The text goes into the declared table, where SQLite takes the column's affinity from it. A RowId
// column is declared as VARCHAR2.
const char *declaredType(ColumnType type)
{
    switch (type) {
    case ColumnType::Number:
        return "NUMBER";
    case ColumnType::Date:
        return "DATE";
    case ColumnType::Char:
        return "CHAR";
    case ColumnType::Blob:
        return "BLOB";
    case ColumnType::Clob:
        return "CLOB";
    case ColumnType::Varchar2:
    case ColumnType::RowId:
        break;
    }
    return "VARCHAR2";
}

// One per registered module, owned by SQLite, which deletes it through the callback given at
// registration. The connection is only borrowed and has to outlive the module.
struct ModuleData
{
    ServerConnection *connection;
    std::string name;
};

// SQLite hands back the base pointer, which the callbacks cast to this type. With 3 result columns
// and 2 parameters, SQLite's columns 0 to 2 are results and 3 and 4 are the arguments.
struct FunctionTable : sqlite3_vtab
{
    ModuleData *data = nullptr;
    int columns = 0; // result columns; the argument columns follow
    int parameters = 0;
};

using FunctionRows = std::vector<std::vector<Value>>;

struct FunctionCursor : sqlite3_vtab_cursor
{
    std::vector<Value> arguments;
    // What the function gave for each set of arguments during this run of
    // the statement: a join calls it again for every outer row, and within
    // one statement the same arguments read the same rows.
    std::map<std::string, FunctionRows> answers;
    // Points into answers, whose map nodes stay put when further answers are added. Null until a
    // filter succeeds, which eof reads as no rows.
    const FunctionRows *rows = nullptr;
    std::size_t row = 0;
};

// The arguments as one exact key.
std::string argumentsKey(const std::vector<Value> &arguments)
{
    std::string key;
    for (const Value &v : arguments) {
        key += static_cast<char>(v.kind);
        key.append(reinterpret_cast<const char *>(&v.number), sizeof v.number);
        // The length marks where each text ends, so the pairs "ab", "c" and "a", "bc" cannot run
        // together into one key. The number goes in as its raw bytes, so no rounding makes two
        // values alike.
        key += std::to_string(v.bytes.size());
        key += ':';
        key += v.bytes;
    }
    return key;
}

int fail(sqlite3_vtab *table, const std::string &message)
{
    // SQLite frees this message itself, so it must come from sqlite3_mprintf, and an earlier one
    // is released first. The "%s" keeps percent signs in the message from being read as a format.
    sqlite3_free(table->zErrMsg);
    table->zErrMsg = sqlite3_mprintf("%s", message.c_str());
    return SQLITE_ERROR;
}

int connect(sqlite3 *db, void *aux, int, const char *const *, sqlite3_vtab **out, char **error)
{
    auto *data = static_cast<ModuleData *>(aux);
    const TableFunction *function = StoredCode::instance().tableFunction(data->name);
    // No table object exists yet to carry a message, so this error goes out through the error
    // parameter instead of fail().
    if (!function) {
        *error = sqlite3_mprintf("ORA-00904: \"%s\": invalid identifier", data->name.c_str());
        return SQLITE_ERROR;
    }
    // One column ID of type Number and one parameter give CREATE TABLE x("ID" NUMBER, ora_arg1
    // HIDDEN). SQLite ignores the name x; the order of the columns is what counts.
    std::string ddl = "CREATE TABLE x(";
    for (const TableFunctionColumn &c : function->columns)
        ddl += "\"" + c.name + "\" " + declaredType(c.type) + ", ";
    // HIDDEN keeps the arguments out of SELECT * and lets NAME(a, b) fill them in this order.
    for (std::size_t i = 0; i < function->parameters.size(); ++i)
        ddl += "ora_arg" + std::to_string(i + 1) + " HIDDEN, ";
    ddl.resize(ddl.size() - 2);
    ddl += ")";
    const int rc = sqlite3_declare_vtab(db, ddl.c_str());
    if (rc != SQLITE_OK)
        return rc;
    auto *table = new FunctionTable;
    table->data = data;
    table->columns = static_cast<int>(function->columns.size());
    table->parameters = static_cast<int>(function->parameters.size());
    *out = table;
    return SQLITE_OK;
}

int disconnect(sqlite3_vtab *table)
{
    sqlite3_free(table->zErrMsg);
    delete static_cast<FunctionTable *>(table);
    return SQLITE_OK;
}

// Every argument the statement gives is an equality on its hidden column;
// idxNum tells which arguments were given.
int bestIndex(sqlite3_vtab *vtab, sqlite3_index_info *info)
{
    auto *table = static_cast<FunctionTable *>(vtab);
    std::vector<int> constraintOf(static_cast<std::size_t>(table->parameters), -1);
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto &c = info->aConstraint[i];
        const int parameter = c.iColumn - table->columns;
        // Conditions on result columns, or on the rowid (-1), are left for SQLite to test on the
        // rows returned.
        if (parameter < 0 || c.op != SQLITE_INDEX_CONSTRAINT_EQ)
            continue;
        // The argument comes from a table this join order has not read yet. Refusing the plan
        // makes SQLite try another order; skipping the condition would run the function with NULL
        // in its place.
        if (!c.usable)
            return SQLITE_CONSTRAINT;
        constraintOf[static_cast<std::size_t>(parameter)] = i;
    }
    // With arguments 1 and 3 of three given, given becomes 1 | 4 = 5 and their values arrive as
    // argv[0] and argv[1].
    int given = 0, next = 1;
    for (int p = 0; p < table->parameters && p < 31; ++p) {
        if (const int c = constraintOf[static_cast<std::size_t>(p)]; c >= 0) {
            info->aConstraintUsage[c].argvIndex = next++;
            // Asks SQLite not to test the equality again: for an argument of NULL that test is
            // never true and would drop every row.
            info->aConstraintUsage[c].omit = 1;
            given |= 1 << p;
        }
    }
    info->idxNum = given;
    info->estimatedCost = 10;
    info->estimatedRows = 10;
    return SQLITE_OK;
}

int open(sqlite3_vtab *, sqlite3_vtab_cursor **out)
{
    *out = new FunctionCursor;
    return SQLITE_OK;
}

int close(sqlite3_vtab_cursor *cursor)
{
    delete static_cast<FunctionCursor *>(cursor);
    return SQLITE_OK;
}

int filter(sqlite3_vtab_cursor *base, int given, const char *, int argc, sqlite3_value **argv)
{
    auto *cursor = static_cast<FunctionCursor *>(base);
    auto *table = static_cast<FunctionTable *>(base->pVtab);
    // Arguments the statement left out stay NULL, and none remains from the previous outer row.
    cursor->arguments.assign(static_cast<std::size_t>(table->parameters), Value::null());
    // Undoes bestIndex's packing: with given = 5, argv[0] goes to argument 0 and argv[1] to
    // argument 2.
    for (int p = 0, k = 0; p < table->parameters && k < argc; ++p)
        if (given & (1 << p))
            cursor->arguments[static_cast<std::size_t>(p)] = valueFromSqlite(argv[k++]);
    // Cleared before anything can fail, so an error leaves the cursor at its end and not on old
    // rows.
    cursor->rows = nullptr;
    cursor->row = 0;
    const std::string key = argumentsKey(cursor->arguments);
    if (const auto known = cursor->answers.find(key); known != cursor->answers.end()) {
        cursor->rows = &known->second;
        return SQLITE_OK;
    }
    const TableFunction *function = StoredCode::instance().tableFunction(table->data->name);
    if (!function)
        return fail(table, "ORA-00904: \"" + table->data->name + "\": invalid identifier");
    FunctionRows rows;
    // An exception must not pass through SQLite's C code, so its text becomes the statement's
    // error message.
    try {
        CallContext context{*table->data->connection};
        rows = function->body(context, cursor->arguments);
    } catch (const std::exception &e) {
        return fail(table, e.what());
    }
    // column() indexes a row without a check of its own, so a row of 2 values for 3 declared
    // columns has to be refused here.
    for (const auto &row : rows)
        if (static_cast<int>(row.size()) != table->columns)
            return fail(table, "ORA-00600: internal error code, arguments: [table function " +
                                   table->data->name + " returned a row of " + std::to_string(row.size()) +
                                   " values]");
    cursor->rows = &cursor->answers.emplace(key, std::move(rows)).first->second;
    return SQLITE_OK;
}

int next(sqlite3_vtab_cursor *base)
{
    ++static_cast<FunctionCursor *>(base)->row;
    return SQLITE_OK;
}

int eof(sqlite3_vtab_cursor *base)
{
    auto *cursor = static_cast<FunctionCursor *>(base);
    return !cursor->rows || cursor->row >= cursor->rows->size();
}

int column(sqlite3_vtab_cursor *base, sqlite3_context *context, int i)
{
    auto *cursor = static_cast<FunctionCursor *>(base);
    const int columns = static_cast<FunctionTable *>(base->pVtab)->columns;
    // SQLite asks only while eof is false, so rows is set. With 3 result columns, i = 4 reads the
    // second argument.
    resultValue(context, i < columns ? (*cursor->rows)[cursor->row][static_cast<std::size_t>(i)]
                                     : cursor->arguments[static_cast<std::size_t>(i - columns)]);
    return SQLITE_OK;
}

// Counts from 1 again after each filter, so it identifies a row only within one call of the
// function.
int rowId(sqlite3_vtab_cursor *base, sqlite3_int64 *out)
{
    *out = static_cast<sqlite3_int64>(static_cast<FunctionCursor *>(base)->row + 1);
    return SQLITE_OK;
}

const sqlite3_module &functionModule()
{
    // Static because SQLite keeps the pointer for as long as the module is registered. The
    // callbacks left null include xUpdate, which makes the tables read-only.
    static const sqlite3_module module = [] {
        sqlite3_module m{};
        m.iVersion = 0;
        m.xCreate = nullptr; // eponymous only: read as NAME(args), never created
        m.xConnect = connect;
        m.xBestIndex = bestIndex;
        m.xDisconnect = disconnect;
        m.xDestroy = disconnect;
        m.xOpen = open;
        m.xClose = close;
        m.xFilter = filter;
        m.xNext = next;
        m.xEof = eof;
        m.xColumn = column;
        m.xRowid = rowId;
        return m;
    }();
    return module;
}

void registerTableFunction(ServerConnection &connection, const std::string &name)
{
    auto &known = connection.session().tableFunctions;
    if (known.count(name))
        return;
    // SQLite runs the delete callback even when this call fails, so the throw below leaks nothing.
    const int rc = sqlite3_create_module_v2(connection.handle(), name.c_str(), &functionModule(),
                                            new ModuleData{&connection, name},
                                            [](void *data) { delete static_cast<ModuleData *>(data); });
    if (rc != SQLITE_OK)
        throw oracleErrorFromSqlite(connection.handle(), rc, name);
    // Recorded only after success, so a failed registration is tried again by the next statement.
    known.insert(name);
}

} // namespace

StatementHandle prepareTranslated(ServerConnection &connection, const Translation &translation,
                                  const std::string &original)
{
    // SQLite resolves table names while it prepares, so the modules must exist first.
    for (const std::string &name : translation.tableFunctions)
        registerTableFunction(connection, name);
    return prepareNative(connection.handle(), translation.sql, original);
}

} // namespace dbserver
