#pragma once

// A translated query or DML statement on one session.

#include "Driver.h"
#include "SqliteValues.h"
#include "Translator.h"

#include <cstdint>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dbserver {

class ServerConnection;

class SqlStatement : public Statement
{
public:
    SqlStatement(std::shared_ptr<ServerConnection> connection, Translation translation, std::string original);
    ~SqlStatement() override;
    SqlStatement(const SqlStatement &) = delete; // its connection knows it as an open cursor
    SqlStatement &operator=(const SqlStatement &) = delete;

    const std::vector<std::string> &parameterNames() const override { return translation_.params; }
    void bind(std::string_view name, const Value &value) override;
    void bind(std::string_view name, Value &&value) override;
    void setDirection(std::string_view name, ParamDirection direction) override;
    void execute() override;
    bool isQuery() const override { return isQuery_; }
    const std::vector<ColumnInfo> &columns() const override { return columns_; }
    bool next() override;
    Value value(int column) const override;
    bool fetch(std::span<ValueView> row) override;
    void viewRow(std::span<ValueView> row) override;
    std::int64_t rowsAffected() const override { return rowsAffected_; }
    Value outValue(std::string_view name) const override;

    // Binds each parameter found among values by name, upper case without
    // the colon (a block passes its variables); the others keep theirs.
    void bindAll(const std::map<std::string, Value> &values);
    // The first column of the first row after execute(), NULL when no row.
    Value scalar();
    // Back to as it was prepared: ends a read left unfinished, releasing its
    // locks, and forgets the values bound.
    void reset();

    // An open cursor about to be passed by a write of its session: reads the
    // rows it has not given yet, so that the engine's read ends (and the
    // read snapshot it holds, which would keep the write from starting);
    // they are given from memory, as they were when it opened. False when
    // it is stepping (a stand-in it called writes), left as it is.
    bool readAhead();

private:
    std::size_t indexOf(std::string_view name) const;
    // The current row's value of a column, read as its declared type.
    ValueView view(int column) const;
    ValueView engineView(int column) const;
    [[noreturn, gnu::cold]] void outOfSequence() const;
    // Points the row's texts at copies of its own (fetch's guarantee).
    void keepTexts(std::span<ValueView> row);
    std::vector<Value> engineRow() const;
    // Types the columns from the statement, never from its rows.
    void describeColumns();
    void openCursor();
    void closeCursor();
    void forgetReadAhead();
    // Refuses a bound text holding a NUL, which SQLite's text functions
    // would read as its end.
    void checkBoundTexts() const;
    // A bind variable selected as it stands has the type of its value, as
    // the server describes it.
    void typeBoundColumns();
    // Binds the values, each fitted to the column it is written into; the
    // first that cannot be fitted is answered, bound as it is.
    std::optional<OracleError> bindValues(bool inPlace);
    // A value that cannot be fitted fails the statement only when it writes
    // a row, as a conversion per row does: the statement runs inside a
    // savepoint, undone when it wrote.
    void executeWithUnfitValue(const OracleError &unfit);
    int step();
    int firstStep();
    int stepEngine();
    bool nextAhead();

    std::shared_ptr<ServerConnection> connection_;
    Translation translation_;
    std::string original_;
    StatementHandle statement_;
    std::vector<Value> values_;
    std::vector<ColumnInfo> columns_;
    // How a column's values are read: as SQLite holds them (a column the
    // statement does not type), or as its type.
    enum class ColumnRead : std::uint8_t { AsStored, Date, Number, Text, Blob };
    static ColumnRead readAs(ColumnType type);
    static void viewColumn(sqlite3_stmt *s, int column, ColumnRead read, ValueView &out);
    std::vector<ColumnRead> reads_;
    std::vector<std::pair<std::size_t, std::size_t>> boundColumns_; // column, the parameter it selects
    mutable std::size_t nextBound_ = 0;                             // where indexOf looks first
    bool isQuery_ = false;
    bool takesSequence_ = false; // NEXTVAL writes its sequence
    bool writes_ = false;        // not a query, or a query that takes a sequence value
    // Every parameter is bound on each run, so the values of the run before
    // need no clearing first.
    bool bindsEveryParameter_ = false;
    bool rowPending_ = false;
    bool onRow_ = false;
    bool cursorOpen_ = false; // known to the connection as an open cursor
    bool stepping_ = false;
    std::int64_t rowsAffected_ = 0;
    // Rows read ahead (readAhead): the current one, those after it and the
    // failure met reading them, raised where it was met.
    bool readAhead_ = false;
    std::vector<Value> aheadRow_;
    std::deque<std::vector<Value>> aheadRows_;
    std::exception_ptr aheadFailure_;
    // The texts the last fetch views: its own copies, so that they stay as
    // they are until the next fetch, also when a write of the session reads
    // the cursor ahead.
    std::vector<std::string> fetchedTexts_;
};

std::string upperName(std::string_view name);
// Where upperName(name) stands among upperNames; upperNames.size() when absent.
std::size_t findUpperName(const std::vector<std::string> &upperNames, std::string_view name);

} // namespace dbserver
