/*
 * Runs one translated statement on SQLite and gives callers Oracle's error codes, column types and
 * row values. The constructor prepares the statement and describes its columns; bound values wait
 * in values_ until execute() hands them to SQLite and takes the first step. A first row found
 * there is only marked as pending, and next() or fetch() hands it out before stepping further.
 * While rows remain, the statement is registered with its connection as an open cursor.
 * readAhead() can move the remaining rows into memory, after which the same reading methods serve
 * them from there instead of from SQLite.
 */
#include "SqlStatement.h"

#include "BusyRetry.h"
#include "ServerConnection.h"
#include "TableFunctions.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace dbserver {

// Drops one leading colon and upper-cases the rest, so ":p1" and "P1" both become "P1".
std::string upperName(std::string_view name)
{
    std::string out(name);
    if (!out.empty() && out[0] == ':')
        out.erase(0, 1);
    // The cast to unsigned char is needed because toupper is undefined for the negative values a
    // plain char can hold.
    for (char &c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

namespace {

// As upperName(name) == upper, without making the upper-case text: clients
// bind every parameter by name on every run, most in upper case already.
bool isUpperName(const std::string &upper, std::string_view name)
{
    if (!name.empty() && name[0] == ':')
        name.remove_prefix(1);
    // Must come before the comparisons: std::equal is given only the start of name and would read
    // past its end if upper were longer.
    if (upper.size() != name.size())
        return false;
    if (std::equal(upper.begin(), upper.end(), name.begin()))
        return true;
    return std::equal(upper.begin(), upper.end(), name.begin(), [](char u, char c) {
        return u == (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    });
}

} // namespace

// Returns the position of the first match, or upperNames.size() when there is none. Callers test
// for that value or carry it on as "no such parameter".
std::size_t findUpperName(const std::vector<std::string> &upperNames, std::string_view name)
{
    return static_cast<std::size_t>(
        std::find_if(upperNames.begin(), upperNames.end(),
                     [name](const std::string &upper) { return isUpperName(upper, name); }) -
        upperNames.begin());
}

namespace {

// A query whose NEXTVAL writes the sequence starts as a read: when another
// session commits first, SQLite cannot upgrade that read and fails at once,
// without waiting.
bool writesSequence(const std::string &sqlite)
{
    std::string lower(sqlite);
    for (char &c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("ora_nextval") != std::string::npos;
}

} // namespace

// The statement is prepared from the members, not from the arguments, which have been moved from
// by then. This relies on connection_, translation_ and original_ being declared before statement_
// and values_ in the class, because members are initialized in that order.
SqlStatement::SqlStatement(std::shared_ptr<ServerConnection> connection, Translation translation,
                           std::string original)
    : connection_(std::move(connection)), translation_(std::move(translation)),
      original_(std::move(original)), statement_(prepareTranslated(*connection_, translation_, original_)),
      values_(translation_.params.size())
{
    isQuery_ = sqlite3_column_count(statement_.get()) > 0;
    // SQLite reports its highest parameter number here. If that is no more than values_.size(), a
    // run overwrites every binding and execute() need not clear the old ones first.
    bindsEveryParameter_ =
        static_cast<std::size_t>(sqlite3_bind_parameter_count(statement_.get())) <= values_.size();
    takesSequence_ = writesSequence(translation_.sql);
    writes_ = !isQuery_ || takesSequence_;
    // A part of a MERGE holds only some of the statement's parameters.
    auto &fits = translation_.paramFits;
    // Parameter i is written ?i+1 in the translated text, so fits[0] belongs to ?1. An index of 0
    // means this statement does not use the parameter; its fit is dropped so that a value not used
    // here cannot fail the run.
    for (std::size_t i = 0; i < fits.size(); ++i)
        if (fits[i].converts() &&
            sqlite3_bind_parameter_index(statement_.get(), ("?" + std::to_string(i + 1)).c_str()) == 0)
            fits[i] = {};
    describeColumns();
}

SqlStatement::~SqlStatement()
{
    // The connection was given this object's address when the cursor opened, so it has to be told
    // before the object goes away.
    closeCursor();
}

// Finds a parameter by name and moves the hint nextBound_, even though the method is const. With
// parameters A, B, C, binding them in order hits the hint three times; binding A again finds the
// hint at 3, searches, and sets it to 1. After a failed search the hint lies beyond the end, so
// the next call searches too.
std::size_t SqlStatement::indexOf(std::string_view name) const
{
    // Clients bind in the statement's order: the parameter after the last
    // one bound is tried first, so binding a wide row costs no search.
    const auto &params = translation_.params;
    if (nextBound_ < params.size() && isUpperName(params[nextBound_], name))
        return nextBound_++;
    const std::size_t i = findUpperName(params, name);
    nextBound_ = i + 1;
    if (i == translation_.params.size())
        throw OracleError(1036, "ORA-01036: illegal variable name/number", original_);
    return i;
}

void SqlStatement::bind(std::string_view name, const Value &value)
{
    values_[indexOf(name)] = value;
}

void SqlStatement::bind(std::string_view name, Value &&value)
{
    values_[indexOf(name)] = std::move(value);
}

void SqlStatement::setDirection(std::string_view name, ParamDirection direction)
{
    // Called only for its check: an unknown name fails with ORA-01036 before the direction is
    // looked at.
    indexOf(name);
    if (direction != ParamDirection::In)
        throw OracleError(6550, "ORA-06550: OUT parameters exist only in PL/SQL blocks", original_);
}

// Looks the parameter names up as they are stored, without the colon and case handling of bind().
// Parameters absent from the map keep their earlier value, and extra map entries are ignored.
void SqlStatement::bindAll(const std::map<std::string, Value> &values)
{
    for (std::size_t i = 0; i < values_.size(); ++i) {
        auto it = values.find(translation_.params[i]);
        if (it != values.end())
            values_[i] = it->second;
    }
}

// stepping_ is set while SQLite runs the statement, so that a readAhead() arriving from within the
// step can tell it must not step or reset it again.
int SqlStatement::stepEngine()
{
    stepping_ = true;
    const int rc = sqlite3_step(statement_.get());
    stepping_ = false;
    return rc;
}

int SqlStatement::step()
{
    const int rc = stepEngine();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        // The error is built before the reset and the calls after it can change what the handle
        // reports. The transaction state is synchronized afterwards because some SQLite failures
        // roll back the whole transaction on their own.
        OracleError error = oracleErrorFromSqlite(connection_->handle(), rc, original_);
        sqlite3_reset(statement_.get());
        rowPending_ = onRow_ = false;
        closeCursor();
        connection_->syncTransactionState(error);
        throw error;
    }
    return rc;
}

// Starts a fresh run with the values bound so far, which stay in values_ for the next run. The
// reset has to precede the binding, since SQLite refuses to bind to a statement that is still in
// the middle of a run.
void SqlStatement::execute()
{
    sqlite3_stmt *s = statement_.get();
    forgetReadAhead();
    closeCursor();
    sqlite3_reset(s);
    if (!bindsEveryParameter_)
        sqlite3_clear_bindings(s);
    rowPending_ = onRow_ = false;
    rowsAffected_ = 0;
    if (writes_)
        connection_->beforeWrite(original_);
    else
        connection_->checkTransaction(original_);
    checkBoundTexts();
    typeBoundColumns();
    // A statement that is not a query runs to its end here, while the
    // values stay as they are: SQLite may read them in place instead of
    // copying them (a large BLOB is then held once less).
    const bool inPlace = !isQuery_;
    const std::optional<OracleError> unfit = bindValues(inPlace);
    if (unfit) {
        executeWithUnfitValue(*unfit);
        return;
    }
    int rc = SQLITE_DONE;
    // After binding in place SQLite may hold pointers into values_. The bindings are cleared on
    // success and on failure alike, before a later bind() can change or free that memory.
    try {
        rc = firstStep();
    } catch (...) {
        if (inPlace)
            sqlite3_clear_bindings(s);
        throw;
    }
    if (inPlace)
        sqlite3_clear_bindings(s);
    // The step has already read the first row. Marking it as pending lets next() return it without
    // stepping, which would skip it.
    if (rc == SQLITE_ROW) {
        rowPending_ = true;
        openCursor();
        return;
    }
    if (!isQuery_)
        rowsAffected_ = sqlite3_changes64(connection_->handle());
    sqlite3_reset(s); // releases the locks of a finished statement
}

// Types the columns that merely return a bind variable, again on each run because the value's kind
// may change. A parameter bound to a number makes its column a Number; text, NULL or a parameter
// that was not found makes it Varchar2. reads_ must follow the type, as it decides how the values
// are read.
void SqlStatement::typeBoundColumns()
{
    for (const auto &[column, parameter] : boundColumns_) {
        const Value::Kind kind = parameter < values_.size() ? values_[parameter].kind : Value::Kind::Null;
        columns_[column].type = kind == Value::Kind::Number ? ColumnType::Number
                                : kind == Value::Kind::Date ? ColumnType::Date
                                : kind == Value::Kind::Blob ? ColumnType::Blob
                                                            : ColumnType::Varchar2;
        reads_[column] = readAs(columns_[column].type);
    }
}

void SqlStatement::checkBoundTexts() const
{
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const Value &v = values_[i];
        // Only text is checked; a blob may contain NUL bytes.
        if (v.kind == Value::Kind::Text && v.bytes.find('\0') != std::string::npos)
            throw OracleError(
                911, "ORA-00911: invalid character (a NUL in the value of :" + translation_.params[i] + ")",
                original_);
    }
}

// Binds all values even when one cannot be converted to its target: that one is bound as it
// stands, and the first such error is returned rather than thrown. The caller then decides whether
// it matters.
std::optional<OracleError> SqlStatement::bindValues(bool inPlace)
{
    sqlite3_stmt *s = statement_.get();
    const auto &fits = translation_.paramFits;
    std::optional<OracleError> unfit;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const int index = static_cast<int>(i + 1);
        // fits may be shorter than values_; parameters beyond its end are bound unconverted.
        if (i < fits.size() && fits[i].converts()) {
            try {
                bindValue(s, index, fitValue(fits[i], values_[i]));
                continue;
            } catch (const OracleError &e) {
                if (!unfit)
                    unfit = OracleError(e.code(), e.text(), original_);
            }
        }
        bindValue(s, index, values_[i], !inPlace);
    }
    return unfit;
}

// Runs a statement with a value that does not fit, because the error counts only if a row is
// really written. An UPDATE that matches no row succeeds with rowsAffected_ at 0, while one that
// changes a row is undone and throws the unfit error. The savepoint limits the undoing to this
// statement and leaves earlier work of the transaction in place.
void SqlStatement::executeWithUnfitValue(const OracleError &unfit)
{
    sqlite3 *db = connection_->handle();
    sqlite3_stmt *s = statement_.get();
    const auto undo = [&](const OracleError &cause) {
        // ROLLBACK TO undoes the changes but keeps the savepoint itself, so it must be released as
        // well.
        sqlite3_exec(db, "ROLLBACK TO ora_fit; RELEASE ora_fit", nullptr, nullptr, nullptr);
        sqlite3_clear_bindings(s);
        connection_->syncTransactionState(cause);
    };
    connection_->executeNative("SAVEPOINT ora_fit");
    try {
        firstStep();
    } catch (const OracleError &e) {
        undo(e);
        throw;
    }
    const bool wrote = sqlite3_changes64(db) > 0;
    sqlite3_reset(s);
    if (wrote) {
        undo(unfit);
        throw unfit;
    }
    sqlite3_clear_bindings(s);
    connection_->executeNative("RELEASE ora_fit");
}

// Unlike execute(), this also sets the bound values back to NULL, so a following run starts
// without the old ones.
void SqlStatement::reset()
{
    rowPending_ = onRow_ = false;
    sqlite3_reset(statement_.get());
    closeCursor();
    forgetReadAhead();
    std::fill(values_.begin(), values_.end(), Value::null());
    rowsAffected_ = 0;
}

// The cursorOpen_ flag pairs each cursorOpened() with one cursorClosed(), so both methods may be
// called repeatedly.
void SqlStatement::openCursor()
{
    if (!cursorOpen_)
        connection_->cursorOpened(this);
    cursorOpen_ = true;
}

void SqlStatement::closeCursor()
{
    if (cursorOpen_)
        connection_->cursorClosed(this);
    cursorOpen_ = false;
}

void SqlStatement::forgetReadAhead()
{
    readAhead_ = false;
    aheadRow_.clear();
    aheadRows_.clear();
    aheadFailure_ = nullptr;
}

// Copies the rows still to come into memory and resets the statement, so it no longer holds a read
// open in SQLite. Called on row 2 of 5, it keeps row 2 in aheadRow_ and queues rows 3 to 5. It
// returns false only while the statement is being stepped; without an open cursor there is nothing
// to copy and it returns true.
bool SqlStatement::readAhead()
{
    if (stepping_)
        return false;
    if (!cursorOpen_)
        return true;
    // The current row has to be copied before the next step, which invalidates SQLite's column
    // values; value() and viewRow() can then still serve it.
    if (onRow_)
        aheadRow_ = engineRow();
    if (rowPending_)
        aheadRows_.push_back(engineRow());
    rowPending_ = false;
    for (;;) {
        // Uses stepEngine() because step() would throw at once. A failure is kept instead, and
        // nextAhead() throws it after the rows read before it, where the caller would have met it
        // anyway.
        const int rc = stepEngine();
        if (rc == SQLITE_ROW) {
            aheadRows_.push_back(engineRow());
            continue;
        }
        if (rc != SQLITE_DONE)
            aheadFailure_ =
                std::make_exception_ptr(oracleErrorFromSqlite(connection_->handle(), rc, original_));
        break;
    }
    sqlite3_reset(statement_.get());
    readAhead_ = true;
    closeCursor();
    return true;
}

std::vector<Value> SqlStatement::engineRow() const
{
    std::vector<Value> row;
    row.reserve(columns_.size());
    for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
        const ValueView v = engineView(c);
        // The bytes are copied because the view points into memory that SQLite reuses at the next
        // step.
        row.push_back({v.kind, v.number, std::string(v.bytes)});
    }
    return row;
}

int SqlStatement::firstStep()
{
    // Outside a transaction the failed statement undid itself, so it can
    // start over on a fresh read.
    const std::chrono::milliseconds wait = connection_->followLockWait();
    return retryWhileBusy(
        [this] { return step(); },
        [this] { return takesSequence_ && sqlite3_get_autocommit(connection_->handle()) != 0; }, wait);
}

bool SqlStatement::next()
{
    if (readAhead_)
        return nextAhead();
    if (rowPending_) {
        rowPending_ = false;
        onRow_ = true;
        return true;
    }
    // A statement that has ended or was never executed must not be stepped here: SQLite would
    // start it again from the first row.
    if (!onRow_)
        return false;
    if (step() == SQLITE_ROW)
        return true;
    onRow_ = false;
    sqlite3_reset(statement_.get());
    closeCursor();
    return false;
}

bool SqlStatement::nextAhead()
{
    if (aheadRows_.empty()) {
        onRow_ = false;
        // The failure is taken out first, since forgetReadAhead() clears it. It is thrown once;
        // later calls find no current row and return false.
        std::exception_ptr failure = std::exchange(aheadFailure_, nullptr);
        forgetReadAhead();
        if (failure)
            std::rethrow_exception(failure);
        return false;
    }
    // Replaces the previous row, so views into that row are no longer valid.
    aheadRow_ = std::move(aheadRows_.front());
    aheadRows_.pop_front();
    onRow_ = true;
    return true;
}

namespace {

// Splits a declared type into base name and numbers: NUMBER(10,2) gives precision 10 and scale 2,
// VARCHAR2(30) gives size 30, and numbers left out stay 0. A base name not listed is treated as
// Varchar2.
void applyDeclaredType(ColumnInfo &info, const char *declared)
{
    std::string d = upperName(declared);
    int a = 0, b = 0;
    const auto open = d.find('(');
    if (open != std::string::npos)
        std::sscanf(d.c_str() + open + 1, "%d , %d", &a, &b);
    const std::string base = d.substr(0, d.find_first_of(" ("));
    if (base == "NUMBER" || base == "INTEGER" || base == "FLOAT" || base == "DECIMAL" || base == "NUMERIC" ||
        base == "INT") {
        info.type = ColumnType::Number;
        info.precision = a;
        info.scale = b;
    } else if (base == "DATE") {
        info.type = ColumnType::Date;
    } else if (base == "CHAR" || base == "NCHAR") {
        info.type = ColumnType::Char;
        info.size = a;
    } else if (base == "BLOB" || base == "RAW") {
        info.type = ColumnType::Blob;
    } else if (base == "CLOB" || base == "LONG") {
        info.type = ColumnType::Clob;
    } else {
        info.type = ColumnType::Varchar2;
        info.size = a;
    }
}

} // namespace

SqlStatement::ColumnRead SqlStatement::readAs(ColumnType type)
{
    switch (type) {
    case ColumnType::Date:
        return ColumnRead::Date;
    case ColumnType::Number:
        return ColumnRead::Number;
    case ColumnType::Blob:
        return ColumnRead::Blob;
    case ColumnType::Varchar2:
    case ColumnType::Char:
    case ColumnType::Clob:
    case ColumnType::RowId:
        break;
    }
    return ColumnRead::Text;
}

void SqlStatement::describeColumns()
{
    sqlite3_stmt *s = statement_.get();
    const int count = sqlite3_column_count(s);
    const auto &types = translation_.columnTypes;
    // The translation's types are matched by position, so they are used only when their count
    // equals the number of result columns.
    const bool known = static_cast<int>(types.size()) == count;
    for (int i = 0; i < count; ++i) {
        ColumnInfo info;
        // As in Oracle, a name written in double quotes keeps its case; any
        // other is reported in upper case.
        const char *name = sqlite3_column_name(s, i);
        const auto &quoted = translation_.quotedNames;
        info.name = std::find(quoted.begin(), quoted.end(), name) != quoted.end() ? std::string(name)
                                                                                  : upperName(name);
        // A column the statement does not type (a bind variable, NULL) is
        // reported as text, its values handed on as they are.
        bool typed = true;
        const ResultColumnType *inferred = known ? &types[static_cast<std::size_t>(i)] : nullptr;
        // The declared type of a table column comes first and the translation's type second.
        // SQLite has no declared type for an expression and returns null for it.
        if (const char *declared = sqlite3_column_decltype(s, i))
            applyDeclaredType(info, declared);
        else if (inferred && inferred->type)
            info.type = *inferred->type;
        else
            typed = false;
        // Such a column gets its type from the bound value in typeBoundColumns() at each run. If
        // the name is not found, the stored index equals the parameter count, which is treated
        // there as NULL.
        if (!typed && inferred && !inferred->parameter.empty())
            boundColumns_.push_back(
                {static_cast<std::size_t>(i), findUpperName(translation_.params, inferred->parameter)});
        // The name overrides whatever type was found. The column is then read as text, so an
        // integer rowid of 17 arrives as "17".
        if (info.name == "ROWID") {
            info.type = ColumnType::RowId;
            typed = true;
        }
        const char *table = sqlite3_column_table_name(s, i);
        const char *column = sqlite3_column_origin_name(s, i);
        // Both names are null for an expression, whose origin therefore stays empty.
        if (table && column)
            info.origin = upperName(table) + "." + upperName(column);
        columns_.push_back(info);
        reads_.push_back(typed ? readAs(info.type) : ColumnRead::AsStored);
    }
}

// Does not check the column or whether there is a current row; value() does so before calling it.
ValueView SqlStatement::view(int column) const
{
    if (readAhead_) {
        const Value &v = aheadRow_[static_cast<std::size_t>(column)];
        return {v.kind, v.number, v.bytes};
    }
    return engineView(column);
}

// Inline: a query views every column of every row it reads through it. How
// a column is read is decided once a statement; the value's storage class
// then picks the one case, written straight into the row.
[[gnu::always_inline]] inline void SqlStatement::viewColumn(sqlite3_stmt *s, int column, ColumnRead read,
                                                            ValueView &out)
{
    sqlite3_value *v = sqlite3_column_value(s, column);
    // The storage class is read before any conversion, because sqlite3_column_text can convert the
    // value in place and its type is then no longer reliable.
    const int type = sqlite3_value_type(v);
    switch (type) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        if (read == ColumnRead::Text) {
            const char *t = reinterpret_cast<const char *>(sqlite3_column_text(s, column));
            out = {Value::Kind::Text, 0.0, t ? std::string_view(t) : std::string_view()};
        } else {
            const double n = type == SQLITE_INTEGER ? static_cast<double>(sqlite3_value_int64(v))
                                                    : sqlite3_value_double(v);
            out = {read == ColumnRead::Date ? Value::Kind::Date : Value::Kind::Number, n, {}};
        }
        return;
    case SQLITE_TEXT: {
        const int n = sqlite3_value_bytes(v);
        // Oracle treats an empty string as NULL, so an empty text leaves the default view.
        if (n == 0) {
            out = {};
            return;
        }
        const char *t = reinterpret_cast<const char *>(sqlite3_value_text(v));
        if (read == ColumnRead::Number) {
            // SQLite's text is NUL-terminated.
            char *end = nullptr;
            const double number = std::strtod(t, &end);
            // Only text that is a number to its last character becomes one: "12.5" reads as 12.5,
            // while "12a" stops at the a and is handed on as text.
            if (end && *end == '\0') {
                out = {Value::Kind::Number, number, {}};
                return;
            }
        }
        out = {read == ColumnRead::Blob ? Value::Kind::Blob : Value::Kind::Text,
               0.0,
               {t, static_cast<std::size_t>(n)}};
        return;
    }
    default:
        // A blob or NULL reads as it is stored, whatever the column's type.
        out = viewFromSqlite(v);
        return;
    }
}

ValueView SqlStatement::engineView(int column) const
{
    ValueView v;
    viewColumn(statement_.get(), column, reads_[static_cast<std::size_t>(column)], v);
    return v;
}

// Returns a copy, which stays valid after the statement moves on.
Value SqlStatement::value(int column) const
{
    if (!onRow_ || column < 0 || column >= static_cast<int>(columns_.size()))
        outOfSequence();
    const ValueView v = view(column);
    return {v.kind, v.number, std::string(v.bytes)};
}

// Moves to the next row and fills the views, which may cover fewer columns than the result has,
// but not more. Their texts stay valid until the next fetch, even if readAhead() steps the
// statement in between, because keepTexts() copies them. Rows read ahead already own their bytes
// and need no copy.
bool SqlStatement::fetch(std::span<ValueView> row)
{
    if (row.size() > columns_.size())
        outOfSequence();
    if (!next())
        return false;
    viewRow(row);
    if (!readAhead_)
        keepTexts(row);
    return true;
}

// Views the current row without moving. Nothing is copied, so the views last only until the
// statement is stepped or reset.
void SqlStatement::viewRow(std::span<ValueView> row)
{
    if (!onRow_ || row.size() > columns_.size()) [[unlikely]]
        outOfSequence();
    if (readAhead_) {
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = view(static_cast<int>(i));
        return;
    }
    sqlite3_stmt *s = statement_.get();
    const ColumnRead *reads = reads_.data();
    for (std::size_t i = 0; i < row.size(); ++i)
        viewColumn(s, static_cast<int>(i), reads[i], row[i]);
}

void SqlStatement::outOfSequence() const
{
    throw OracleError(1002, "ORA-01002: fetch out of sequence", original_);
}

void SqlStatement::keepTexts(std::span<ValueView> row)
{
    // The buffers grow before any view is pointed at them, as growing can move the strings. They
    // are never shrunk, so later rows can reuse their memory.
    if (fetchedTexts_.size() < row.size())
        fetchedTexts_.resize(row.size());
    for (std::size_t i = 0; i < row.size(); ++i)
        if (!row[i].bytes.empty()) {
            fetchedTexts_[i].assign(row[i].bytes);
            row[i].bytes = fetchedTexts_[i];
        }
}

// Returns the value that was bound, since setDirection() admits only In parameters here.
Value SqlStatement::outValue(std::string_view name) const
{
    return values_[indexOf(name)];
}

Value SqlStatement::scalar()
{
    execute();
    if (!next())
        return Value::null();
    Value v = value(0);
    // Reading on to the end lets next() reset the statement and close the cursor, and an error in
    // a later row is still thrown.
    while (next()) {
    }
    return v;
}

} // namespace dbserver
