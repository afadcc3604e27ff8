#pragma once

#include "TDBDataSet.h"
#include "TDatabase.h"
#include "TParams.h"
#include "TStrings.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace dbserver {
class Statement;
struct ColumnInfo;
struct ValueView;
} // namespace dbserver

// A statement on a named database: a query opened as a dataset, or any
// statement run with ExecSQL. SQL is a list of lines; changing it closes the
// query and rebuilds Params from the text (":name" and ":1"; a repeated name
// is one parameter; "::" is a literal colon), keeping the values of the
// parameters that remain. Parameters left unbound are sent as NULL.
//
// With DataSource set, the query is a detail: its unbound parameters take the
// values of the master's fields of the same names, and it reopens whenever
// the master moves to another record.
struct SqlTextParts;

class TQuery : public TDBDataSet
{
public:
    TQuery();
    ~TQuery() override;

    TStrings *const SQL;
    TParams *const Params = &Params_;
    TParam *ParamByName(const QString &name) const { return Params_.ParamByName(name); }
    int ParamCount() const { return Params_.Count(); }

    void ExecSQL();
    // Rows written by the last ExecSQL; -1 before one ran.
    std::int64_t RowsAffected() const { return RowsAffected_; }
    // Keeps the statement prepared across opens until the SQL changes.
    void Prepare();
    void UnPrepare();
    bool Prepared() const { return Prepared_; }

    TDataSource *DataSource() const;
    void SetDataSource(TDataSource *source);

protected:
    const std::vector<ColumnDef> &OpenCursor() override;
    bool FetchRow(std::span<Variant> values, std::span<const Variant> previous) override;
    void CloseCursor() override;
    std::span<const dbserver::ValueView> PeekRow() override;
    void SkipRow() override;

private:
    class SqlLines;
    class MasterLink;
    void SqlChanged();
    void PrepareStatement(TDatabase &db);
    void BindParams();
    const std::vector<const TParam *> &ParamsOfStatement();
    void RefreshFromMaster();

    std::unique_ptr<SqlLines> Sql_;
    // The text's lines, the text the driver takes and its parameters, made
    // when the text changes rather than at every opening.
    std::shared_ptr<const SqlTextParts> SqlParts_;
    TParams Params_;
    std::unique_ptr<MasterLink> Master_;
    std::unique_ptr<dbserver::Statement> Statement_;
    // Keeps the connection of the prepared statement alive with it.
    HDBIDB StatementHandle_;
    // The parameter each of the statement's names stands for (null for
    // none), found once rather than by name on every run: valid while the
    // statement, the list and every name in it are those it was found for.
    struct ParamsFound
    {
        const dbserver::Statement *statement = nullptr;
        std::uint64_t listVersion = 0;
        std::vector<QString> names; // of the list's parameters, sharing their texts
        std::vector<const TParam *> params;
    };
    ParamsFound ParamsFound_;
    // The CLOB columns, whose values the row read ahead holds as texts.
    std::vector<std::size_t> ClobColumns_;
    // The statement's columns as the driver described them at the last
    // opening, and as the dataset sees them: rebuilt only when they change.
    void DescribeColumns();
    std::vector<dbserver::ColumnInfo> DriverColumns_;
    std::vector<ColumnDef> DescribedLayout_;
    // The next row, read ahead: a result read to its end lets go of the
    // session's read at once, so that a one-row lookup left open keeps no
    // other session's write waiting nor this session's own writes on an old
    // snapshot. Its failure waits for the row it belongs to.
    void ReadAhead();
    // Views the row read ahead where the driver holds it, valid until the
    // statement or the session runs anything.
    void ViewRowAhead();
    std::vector<dbserver::ValueView> Row_;
    bool RowAhead_ = false;
    std::exception_ptr AheadFailure_;
    bool Prepared_ = false;
    std::int64_t RowsAffected_ = -1;
};
