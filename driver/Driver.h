#pragma once

// The driver interface between the data-access layer (platform/data) and the
// database server. The embedded stand-in (dbserver/) implements it on
// SQLite; a driver for a real Oracle server would implement the same classes.
//
// Texts are UTF-8. Names (parameters, columns) are compared without regard to
// case and reported in upper case, as Oracle reports them.

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dbserver {

// Declared type of a result column, as the server describes it.
enum class ColumnType { Number, Varchar2, Char, Date, Blob, Clob, RowId };

// One value crossing the driver boundary. Dates are day numbers counted from
// 1899-12-30 with the time of day as fraction (the client's date-time type).
struct Value
{
    enum class Kind { Null, Number, Text, Date, Blob };

    Kind kind = Kind::Null;
    double number = 0.0; // Number and Date
    std::string bytes;   // Text (UTF-8) and Blob

    static Value null() { return {}; }
    static Value fromNumber(double n) { return {Kind::Number, n, {}}; }
    static Value fromDate(double days) { return {Kind::Date, days, {}}; }
    static Value fromText(std::string text) { return {Kind::Text, 0.0, std::move(text)}; }
    static Value fromBlob(std::string data) { return {Kind::Blob, 0.0, std::move(data)}; }

    bool isNull() const { return kind == Kind::Null; }
};

// A value as the statement holds it: its text or bytes are borrowed, valid
// until the statement moves to another row.
struct ValueView
{
    Value::Kind kind = Value::Kind::Null;
    double number = 0.0;
    std::string_view bytes;
};

struct ColumnInfo
{
    std::string name; // upper case
    ColumnType type = ColumnType::Varchar2;
    int size = 0;      // characters for texts, 0 when unknown
    int precision = 0; // NUMBER(p,s); 0 when unknown
    int scale = 0;
    // The table column the values are, as they stand ("TELVO_VEN.PEDIDO.SITUACAO");
    // empty for an expression.
    std::string origin;

    bool operator==(const ColumnInfo &) const = default;
};

// Every failure of the server: the Oracle code (942 for ORA-00942, 20001 for
// an application error) and the full text as the server words it
// ("ORA-00942: table or view does not exist"). The statement that failed is
// kept apart, for technical details.
class OracleError : public std::runtime_error
{
public:
    OracleError(int code, const std::string &text, std::string statement = {})
        : std::runtime_error(text), code_(code), statement_(std::move(statement))
    {}

    int code() const { return code_; }
    std::string text() const { return what(); }
    const std::string &statement() const { return statement_; }

private:
    int code_;
    std::string statement_;
};

enum class ParamDirection { In, Out, InOut };

// A prepared statement: a query, a DML statement or an anonymous block.
// Parameters are the ":name" markers of the text; a name repeated in one
// statement is one parameter; "::" is a literal colon, not a parameter.
class Statement
{
public:
    virtual ~Statement() = default;

    // Distinct parameter names in order of first appearance, upper case,
    // without the colon.
    virtual const std::vector<std::string> &parameterNames() const = 0;

    // Binds a value (an empty text binds NULL). An unknown name raises
    // ORA-01036. Parameters left unbound are NULL.
    virtual void bind(std::string_view name, const Value &value) = 0;
    // The same, taking the value over: a large BLOB is then not copied.
    virtual void bind(std::string_view name, Value &&value) { bind(name, static_cast<const Value &>(value)); }

    // Direction of a block's parameter; In unless set.
    virtual void setDirection(std::string_view name, ParamDirection direction) = 0;

    // Runs the statement with the current bindings. A query is then
    // positioned before its first row; rows are fetched by next(). Executing
    // again closes the previous cursor first.
    virtual void execute() = 0;

    virtual bool isQuery() const = 0;
    virtual const std::vector<ColumnInfo> &columns() const = 0;

    // Fetches the next row of a query; false past the last one.
    virtual bool next() = 0;
    virtual Value value(int column) const = 0;
    // Fetches the next row and views its first row.size() columns, as
    // value() gives them, without copying texts (a reader that keeps them
    // copies them itself); false past the last row. The texts stay valid
    // until the next fetch whatever the session does meanwhile.
    virtual bool fetch(std::span<ValueView> row)
    {
        if (!next())
            return false;
        viewRow(row);
        return true;
    }
    // Views the current row's first row.size() columns as fetch() does, in
    // place where the server can: valid only until this statement or its
    // session runs anything, so a reader takes what it needs at once.
    virtual void viewRow(std::span<ValueView> row)
    {
        fetched_.resize(row.size());
        for (std::size_t i = 0; i < row.size(); ++i) {
            fetched_[i] = value(static_cast<int>(i));
            row[i] = {fetched_[i].kind, fetched_[i].number, fetched_[i].bytes};
        }
    }

    // Rows inserted, updated or deleted by the last execute().
    virtual std::int64_t rowsAffected() const = 0;

    // An OUT or IN OUT parameter's value after execute().
    virtual Value outValue(std::string_view name) const = 0;

private:
    std::vector<Value> fetched_; // what viewRow() views, for statements without a view of their own
};

// One database session: its own user, company, program rights, sequences'
// current values and private work-table rows. Outside an explicit transaction
// every statement commits on its own.
class Connection
{
public:
    virtual ~Connection() = default;

    virtual std::unique_ptr<Statement> prepare(std::string_view sql) = 0;

    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;
    virtual void savepoint(std::string_view name) = 0;
    virtual void rollbackToSavepoint(std::string_view name) = 0;
    // The savepoint is no longer needed: its work stays the transaction's.
    // Raises nothing when the transaction it was set in ended meanwhile.
    virtual void releaseSavepoint(std::string_view name) = 0;

    // The database user this session logged in as (upper case).
    virtual std::string user() const = 0;

    // Identifies the session; handles of different sessions never compare equal.
    virtual std::uint64_t sessionId() const = 0;

    // A new session on the same database with another account; raises
    // ORA-01017 for a wrong user or password.
    virtual std::shared_ptr<Connection> connectAs(std::string_view user, std::string_view password) = 0;

    // A new session on the same database with this session's own account,
    // opened without a password: whoever holds a session may open another of
    // the same user (a second connection of a module that was handed an open
    // connection and no password). It starts as a fresh login does: no role
    // enabled, no company, no private rows.
    virtual std::shared_ptr<Connection> openSibling() = 0;
};

} // namespace dbserver
