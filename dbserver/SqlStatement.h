#pragma once

// A translated query or DML statement on one session.

#include "Driver.h"
#include "SqliteValues.h"
#include "Translator.h"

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
    std::int64_t rowsAffected() const override { return rowsAffected_; }
    Value outValue(std::string_view name) const override;

    // Binds each parameter found among values by name, upper case without
    // the colon (a block passes its variables); the others keep theirs.
    void bindAll(const std::map<std::string, Value> &values);
    // The first column of the first row after execute(), NULL when no row.
    Value scalar();
    // Back to as it was prepared: ends a read left unfinished, releasing its
    // locks, and forgets the values bound and the columns described (read
    // again from the next run's first row).
    void reset();

private:
    std::size_t indexOf(std::string_view name) const;
    // The current row's value of a column, read as its declared type.
    ValueView view(int column) const;
    void describeColumns();
    // Binds the values, each fitted to the column it is written into; the
    // first that cannot be fitted is answered, bound as it is.
    std::optional<OracleError> bindValues(bool inPlace);
    // A value that cannot be fitted fails the statement only when it writes
    // a row, as a conversion per row does: the statement runs inside a
    // savepoint, undone when it wrote.
    void executeWithUnfitValue(const OracleError &unfit);
    int step();
    int firstStep();

    std::shared_ptr<ServerConnection> connection_;
    Translation translation_;
    std::string original_;
    StatementHandle statement_;
    std::vector<Value> values_;
    std::vector<ColumnInfo> columns_;
    mutable std::size_t nextBound_ = 0; // where indexOf looks first
    bool isQuery_ = false;
    bool described_ = false;
    bool rowPending_ = false;
    bool onRow_ = false;
    std::int64_t rowsAffected_ = 0;
};

std::string upperName(std::string_view name);
// Where upperName(name) stands among upperNames; upperNames.size() when absent.
std::size_t findUpperName(const std::vector<std::string> &upperNames, std::string_view name);

} // namespace dbserver
