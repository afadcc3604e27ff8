/*
 * Gives a SQLite handle the Oracle functions that the translated SQL calls. registerSqlFunctions
 * binds names to callbacks, with the session's connection as their user data. A callback either
 * goes through adapter, which copies the arguments into driver values and turns an exception into
 * the statement's error, or reads SQLite's values in place and leaves what it does not take to the
 * general function of the same name. The two ways must give the same answer for the same call, so
 * a rule changed in one has to change in the other. Sequences also share state: a step run by
 * NEXTVAL calls back into ora_sequence_taken, which leaves the row in a thread-local for the
 * caller, and the session keeps the value for CURRVAL.
 */
#include "SqlFunctions.h"

#include "Dates.h"
#include "Server.h"
#include "ServerConnection.h"
#include "SqliteValues.h"
#include "StoredCode.h"
#include "Tokenizer.h"

#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dbserver {

namespace {

// The pointer is the one given to registerSqlFunctions, borrowed and not counted, so the
// connection has to live as long as statements can run on the handle.
ServerConnection &connectionOf(sqlite3_context *ctx)
{
    return *static_cast<ServerConnection *>(sqlite3_user_data(ctx));
}

std::vector<Value> arguments(int argc, sqlite3_value **argv)
{
    std::vector<Value> args;
    args.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i)
        args.push_back(valueFromSqlite(argv[i]));
    return args;
}

// Callers test for NULL first: a value that is not text hands back its number field whatever its
// kind. A text that is no number makes parseNumber raise, and sameView relies on that.
double number(const Value &v)
{
    if (v.kind == Value::Kind::Text)
        return parseNumber(v.bytes);
    return v.number;
}

// A NULL gives its bytes as they stand, with no test here, which is how fnConcat can append one
// like any other operand.
std::string text(const Value &v)
{
    if (v.kind == Value::Kind::Number)
        return numberText(v.number);
    return v.bytes;
}

// An empty text is NULL, as in Oracle: TRIM of three blanks comes out as NULL and not as ''. A
// function that builds a text should return through here, or through resultTextOrNull when it
// works in place.
Value textResult(std::string s)
{
    return s.empty() ? Value::null() : Value::fromText(std::move(s));
}

// A function over driver values; OracleError becomes the statement's error.
template <Value (*F)(sqlite3_context *, const std::vector<Value> &)>
void adapter(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // No exception may pass through SQLite's C frames, so both kinds end here. SQLite copies the
    // message, which may therefore die with the exception.
    try {
        resultValue(ctx, F(ctx, arguments(argc, argv)));
    } catch (const OracleError &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// UTF-8 aware helpers for the text functions.
QString q(const Value &v)
{
    // Lengths and positions taken on the result count UTF-16 units, not bytes: 'ção' is 3 here and
    // 5 bytes in UTF-8.
    return QString::fromStdString(text(v));
}
Value fromQ(const QString &s)
{
    return textResult(s.toStdString());
}

// The time comes from the server object, not from SQLite's own date functions. The registration
// marks it as not deterministic, so SQLite does not treat it as a constant.
Value fnSysdate(sqlite3_context *ctx, const std::vector<Value> &)
{
    return Value::fromDate(connectionOf(ctx).server().now());
}
Value fnUser(sqlite3_context *ctx, const std::vector<Value> &)
{
    return Value::fromText(connectionOf(ctx).session().user);
}
Value fnUid(sqlite3_context *ctx, const std::vector<Value> &)
{
    return Value::fromNumber(connectionOf(ctx).session().uid);
}

// A sequence's name as NEXTVAL and CURRVAL look it up: upper case (ASCII,
// whatever the locale says of other bytes).
void upperSequenceName(std::string &name)
{
    for (char &c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
}

// CURRVAL's key into the session's current values; it must be folded exactly as fnNextval folds
// its own name, or a value just drawn would not be found.
std::string sequenceName(const Value &v)
{
    std::string s = text(v);
    upperSequenceName(s);
    return s;
}

[[noreturn]] void noSequence()
{
    throw OracleError(2289, "ORA-02289: sequence does not exist");
}

// The row NEXTVAL's step moved, handed on by ora_sequence_taken as the step
// reserves the sequence's next block; its value NaN when no sequence of the
// name was moved.
struct SequenceRow
{
    // The first value of the reserved block, the one handed to the caller.
    double value = 0;
    // The distance from one value of the block to the next.
    double increment = 1;
    // How many values the write reserved, the taken one included.
    long long cacheSize = 1;
};
// SQLite runs a function on the thread that steps the statement, so a thread-local is enough to
// pass the row back to reserveSequenceBlock, and sessions stepping on other threads do not disturb
// it.
thread_local SequenceRow sequenceTaken;

void fnSequenceTaken(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // The SQL passes value, increment and cache size in this order, the order of SequenceRow's
    // fields.
    sequenceTaken = {sqlite3_value_double(argv[0]), sqlite3_value_double(argv[1]),
                     sqlite3_value_int64(argv[2])};
    // Returns the value unchanged, so the call can stand in the statement where the plain value
    // would.
    sqlite3_result_value(ctx, argv[0]);
}

// Reserves the sequence's next block with one write of its row; the block's
// first value is the one taken.
double reserveSequenceBlock(ServerConnection &c, const std::string &name)
{
    // The step touches a server table, which AccessGuard opens while this object lives. Declared
    // before the step below, it is destroyed after the step has been reset.
    const ServerConnection::Trusted trusted(c);
    // Reset and unbound whichever way the step ends, ready for the next block.
    const auto ready = [](sqlite3_stmt *s) {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    };
    // The connection owns the prepared statement; this pointer borrows it, and its deleter resets
    // it instead of finalising it. Leaving it unreset would keep the write statement open on the
    // handle.
    const std::unique_ptr<sqlite3_stmt, void (*)(sqlite3_stmt *)> step(c.sequenceStep(), ready);
    // SQLITE_STATIC means the name is not copied. That holds because the binding is cleared on the
    // way out, while the caller's string still exists.
    sqlite3_bind_text(step.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    // A step that matches no row does not call ora_sequence_taken, so the NaN survives and tells
    // the missing sequence apart. Without it the row of the previous reservation on this thread
    // would be taken for this one.
    sequenceTaken.value = std::nan("");
    // The step returns no rows, so anything but SQLITE_DONE is a failure, such as a write lock
    // that was not granted in time.
    if (const int rc = sqlite3_step(step.get()); rc != SQLITE_DONE)
        throw oracleErrorFromSqlite(c.handle(), rc, name);
    const SequenceRow taken = sequenceTaken;
    if (std::isnan(taken.value))
        noSequence();
    // Leaves the rest of the block with the server. With value 100, increment 5 and cache size 20,
    // this call returns 100 and the server is told that 105 comes next with 19 values left.
    c.server().sequences().reserved(name, taken.value + taken.increment, taken.cacheSize - 1, taken.increment,
                                    c.handle());
    return taken.value;
}

// Takes a value the server already holds and writes a new block only when there is none. Either
// way the session remembers the value, since CURRVAL answers from that map and from nowhere else.
double nextval(ServerConnection &c, const std::string &name)
{
    const std::optional<double> cached = c.server().sequences().take(name, c.handle());
    const double value = cached ? *cached : reserveSequenceBlock(c, name);
    c.session().currentValues[name] = value;
    return value;
}

// NEXTVAL, called once a row of an insert: its name read in place into a
// text every call reuses.
void fnNextval(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // Keeps its capacity from call to call, so a row's name usually needs no allocation. It is
    // overwritten on each call and must not be referred to afterwards.
    thread_local std::string name;
    const ValueView v = viewFromSqlite(argv[0]);
    if (v.kind == Value::Kind::Number)
        name = numberText(v.number);
    else
        name.assign(v.bytes);
    upperSequenceName(name);
    try {
        resultValue(ctx, Value::fromNumber(nextval(connectionOf(ctx), name)));
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// A CURRVAL is the session's own: a value drawn by another session does not count, even when the
// sequence is the same.
Value fnCurrval(sqlite3_context *ctx, const std::vector<Value> &args)
{
    ServerConnection &c = connectionOf(ctx);
    const std::string name = sequenceName(args.at(0));
    auto it = c.session().currentValues.find(name);
    if (it != c.session().currentValues.end())
        return Value::fromNumber(it->second);
    // From here on the call fails in any case; the query only picks the error. A sequence that
    // exists but was not drawn from in this session gives ORA-08002, an unknown one ORA-02289.
    const ServerConnection::Trusted trusted(c);
    auto statement = prepareNative(c.handle(), "SELECT 1 FROM DBSERVER_SEQUENCES WHERE NAME = ?1", name);
    sqlite3_bind_text(statement.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(statement.get()) != SQLITE_ROW)
        noSequence();
    throw OracleError(8002, "ORA-08002: sequence " + name + ".CURRVAL is not yet defined in this session");
}

// A stored function's name with the function it names, kept with the
// statement: ora_call's name is a constant, looked up once, not once a row.
struct StoredFunctionFound
{
    std::string name;
    // Belongs to StoredCode; deleting this record leaves the function alone.
    const StoredFunction *function = nullptr;
};

const StoredFunction &storedFunctionOf(sqlite3_context *ctx, const std::string &name)
{
    // Slot 0 belongs to the first argument, the name. SQLite keeps such data between rows only
    // while that argument is constant for the statement, so a computed name is looked up again.
    const auto *kept = static_cast<const StoredFunctionFound *>(sqlite3_get_auxdata(ctx, 0));
    if (kept && kept->name == name)
        return *kept->function;
    const StoredFunction *function = StoredCode::instance().function(name);
    if (!function)
        throw OracleError(904, "ORA-00904: \"" + name + "\": invalid identifier");
    // SQLite owns the record from here and may delete it at once. That does no harm, because the
    // reference returned is to StoredCode's function and not to the record.
    sqlite3_set_auxdata(ctx, 0, new StoredFunctionFound{name, function},
                        [](void *p) { delete static_cast<StoredFunctionFound *>(p); });
    return *function;
}

// ora_call(name, arguments...): the arguments made once, without the name.
void fnCallStored(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    try {
        const StoredFunction &function = storedFunctionOf(ctx, text(valueFromSqlite(argv[0])));
        // The stored function sees its own arguments from index 0: ora_call('F', 1, 2) passes {1,
        // 2}.
        std::vector<Value> args;
        args.reserve(static_cast<std::size_t>(argc - 1));
        for (int i = 1; i < argc; ++i)
            args.push_back(valueFromSqlite(argv[i]));
        CallContext call{connectionOf(ctx)};
        resultValue(ctx, function(call, args));
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// A real divisor keeps SQLite from dividing integers; zero raises.
void fnDivisor(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // NULL goes through as NULL, so the division gives NULL and does not raise.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // SQLite divides two integers as integers, so 7 / 2 would be 3. With the divisor read as a
    // double, 7 / 2.0 is 3.5.
    const double d = sqlite3_value_double(argv[0]);
    if (d == 0.0)
        sqlite3_result_error(ctx, "ORA-01476: divisor is equal to zero", -1);
    else
        sqlite3_result_double(ctx, d);
}

// A row's version (ORA_ROWSCN): a hash of its columns' values, kept within
// the 53 bits a number holds exactly; NULL for a row an outer join left out.
// A number hashes by its value, so 10 stored as an integer or as 10.0 is the
// same row.
void fnRowScn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // Each byte is XORed in before the multiplication, so the order of bytes and columns counts.
    // Changing either constant changes the version of every row, and one read before would no
    // longer match.
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](const void *data, std::size_t size) {
        for (std::size_t k = 0; k < size; ++k)
            hash = (hash ^ static_cast<const unsigned char *>(data)[k]) * 1099511628211ull;
    };
    bool any = false;
    for (int i = 0; i < argc; ++i) {
        const int type = sqlite3_value_type(argv[i]);
        // Stays false only when all the columns are NULL, which is how the row missing from an
        // outer join looks.
        any = any || type != SQLITE_NULL;
        const bool numeric = type == SQLITE_INTEGER || type == SQLITE_FLOAT;
        // The type goes in ahead of the data, so the text '10' and the number 10 differ, and a
        // NULL leaves its mark: (NULL, 'a') does not hash as ('a', NULL). Integers share the tag
        // of reals.
        const unsigned char tag = static_cast<unsigned char>(numeric ? SQLITE_FLOAT : type);
        mix(&tag, 1);
        if (numeric) {
            // The bits are hashed, not the value, and -0.0 and 0.0 are equal but differ in their
            // sign bit; adding 0.0 turns the first into the second.
            const double n = sqlite3_value_double(argv[i]) + 0.0; // -0 is 0
            mix(&n, sizeof n);
        } else if (type != SQLITE_NULL) {
            // The pointer is fetched before the size, as SQLite asks: sqlite3_value_text may
            // convert the value, and sqlite3_value_bytes then gives the length of the converted
            // form.
            const void *bytes =
                type == SQLITE_BLOB ? sqlite3_value_blob(argv[i]) : sqlite3_value_text(argv[i]);
            mix(bytes, static_cast<std::size_t>(sqlite3_value_bytes(argv[i])));
        }
    }
    if (!any)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(hash & ((1ull << 53) - 1)));
}

// The server's limit for a text in SQL. A longer operand is a CLOB, whose
// results may be longer.
constexpr std::size_t maxSqlText = 4000;

[[noreturn]] void textTooLong()
{
    throw OracleError(1489, "ORA-01489: result of string concatenation is too long");
}

// NULL operands add nothing, and a result left empty is NULL.
Value fnConcat(sqlite3_context *, const std::vector<Value> &args)
{
    std::string out;
    bool clob = false;
    for (const Value &v : args) {
        out += text(v);
        // Operands count from left to right. One of more than 4000 bytes lifts the limit from its
        // own position on: 5000 bytes followed by 10 pass, while 3000 followed by 2000 raise
        // ORA-01489 at the second.
        clob = clob || v.bytes.size() > maxSqlText;
        if (!clob && out.size() > maxSqlText)
            textTooLong();
    }
    return textResult(std::move(out));
}

// NVL and NVL2 hand one argument on as it stands: lists call them on every
// row, so they skip the driver-value copies.
void fnNvl(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    resultSqliteValue(ctx, argv[isNullValue(argv[0]) ? 1 : 0]);
}

void fnNvl2(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // NVL2(x, a, b) gives a when x has a value and b when it is NULL, so the index for NULL is 2
    // here and 1 in NVL.
    resultSqliteValue(ctx, argv[isNullValue(argv[0]) ? 2 : 1]);
}

// Two values as DECODE compares them; defined with the in-place readers.
bool sameView(const ValueView &a, const ValueView &b);

Value fnDecode(sqlite3_context *, const std::vector<Value> &args)
{
    // Registered for any number of arguments, so SQLite does not check the count; decodeInPlace
    // sends a short call here to have it refused.
    if (args.size() < 3)
        throw OracleError(938, "ORA-00938: not enough arguments for function");
    // Conditions stand at 1, 3, 5 and so on, each followed by its result, and the first match
    // wins.
    std::size_t i = 1;
    for (; i + 1 < args.size(); i += 2)
        if (sameView({args[0].kind, args[0].number, args[0].bytes},
                     {args[i].kind, args[i].number, args[i].bytes}))
            return args[i + 1];
    // An argument left over after the pairs is the default. With six arguments the loop stops at 5
    // and gives args[5]; with five it also stops at 5, past the end, and the answer is NULL.
    return i < args.size() ? args[i] : Value::null();
}

double truncDate(double d, const std::string &model)
{
    CivilTime t = civilTime(d);
    // The time of day goes for every model, which is all that DD, DDD and J need. For 17 August
    // 2024 15:30, MM then gives 1 August and YYYY 1 January, both at midnight; an unknown model
    // raises.
    t.hour = t.minute = t.second = 0;
    std::string u;
    for (char c : model)
        u += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (u == "MM" || u == "MONTH" || u == "MON")
        t.day = 1;
    else if (u == "YYYY" || u == "YEAR" || u == "YY")
        t.day = 1, t.month = 1;
    else if (u != "DD" && u != "DDD" && u != "J")
        throw OracleError(1898, "ORA-01898: too many precision specifiers");
    return dayNumber(t);
}

Value fnTrunc(sqlite3_context *, const std::vector<Value> &args)
{
    if (args[0].isNull())
        return Value::null();
    const double x = number(args[0]);
    // Dates travel as numbers, so a text as second argument is what tells TRUNC(date, model) from
    // TRUNC(number, places).
    if (args.size() > 1 && args[1].kind == Value::Kind::Text)
        return Value::fromDate(truncDate(x, args[1].bytes));
    const int places = args.size() > 1 && !args[1].isNull() ? static_cast<int>(number(args[1])) : 0;
    const double scale = std::pow(10.0, places);
    char buf[64];
    // Rounds to 15 significant digits before cutting, to undo binary noise: 1.15 * 100 is
    // 114.99999999999999 as a double and would be cut to 114, making TRUNC(1.15, 2) 1.14. Through
    // the buffer it is 115, and the result 1.15.
    std::snprintf(buf, sizeof buf, "%.15g", x * scale);
    return Value::fromNumber(std::trunc(std::strtod(buf, nullptr)) / scale);
}

Value fnRound(sqlite3_context *, const std::vector<Value> &args)
{
    if (args[0].isNull() || (args.size() > 1 && args[1].isNull()))
        return Value::null();
    const int places = args.size() > 1 ? static_cast<int>(number(args[1])) : 0;
    return Value::fromNumber(roundHalfAway(number(args[0]), places));
}

// ROUND of values the engine holds as numbers (a total's row by row) without
// making driver values of them; a text or NULL the long way.
void fnRoundNumbers(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const auto isNumber = [](sqlite3_value *v) {
        const int type = sqlite3_value_type(v);
        return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
    };
    // One argument that is not a number sends the whole call to fnRound. Both ways end in
    // roundHalfAway, so the result does not depend on how SQLite stores the value.
    if (!std::all_of(argv, argv + argc, isNumber)) {
        adapter<fnRound>(ctx, argc, argv);
        return;
    }
    const int places = argc > 1 ? static_cast<int>(sqlite3_value_double(argv[1])) : 0;
    resultValue(ctx, Value::fromNumber(roundHalfAway(sqlite3_value_double(argv[0]), places)));
}

Value fnToChar(sqlite3_context *ctx, const std::vector<Value> &args)
{
    if (args[0].isNull())
        return Value::null();
    // Without a model a text stays as it is and a number takes its plain form.
    if (args.size() < 2 || args[1].isNull()) {
        if (args[0].kind == Value::Kind::Text)
            return args[0];
        return textResult(numberText(args[0].number));
    }
    const std::string model = text(args[1]);
    // The model decides how the number is read, as the value itself does not say whether it is a
    // date.
    if (isDateModel(model))
        return textResult(formatDate(number(args[0]), model));
    return textResult(
        formatNumber(number(args[0]), model, ',', '.', connectionOf(ctx).session().currencySymbol));
}

// A model as TO_CHAR reads it; SQLite keeps it with a constant model
// argument, so a query parses its model once, not once a row.
struct ToCharModel
{
    std::string text;
    // Says which of the next two members was filled: numericDate for a date model, number
    // otherwise.
    bool date = false;
    // Empty for a date model that numericDateModel does not take; toCharText then formats from the
    // model's text.
    std::optional<NumericDateModel> numericDate;
    NumberModel number;
};

// The reference belongs to SQLite's auxiliary data and is good for the current call only.
const ToCharModel &toCharModel(sqlite3_context *ctx, std::string_view text)
{
    // Slot 1 is the model's place among TO_CHAR's arguments.
    const auto *kept = static_cast<const ToCharModel *>(sqlite3_get_auxdata(ctx, 1));
    if (kept && kept->text == text)
        return *kept;
    // Filled completely before SQLite gets it: if parsing raises, the pointer frees the model and
    // nothing half made is kept.
    auto model = std::make_unique<ToCharModel>();
    model->text = std::string(text);
    model->date = isDateModel(text);
    if (model->date)
        model->numericDate = numericDateModel(text);
    else
        model->number = parseNumberModel(text);
    sqlite3_set_auxdata(ctx, 1, model.release(), [](void *p) { delete static_cast<ToCharModel *>(p); });
    // SQLite may drop it at once (on an out of memory); read it back.
    kept = static_cast<const ToCharModel *>(sqlite3_get_auxdata(ctx, 1));
    // toCharByModel catches this and reports it as the statement's error.
    if (!kept)
        throw std::bad_alloc();
    return *kept;
}

std::string toCharText(sqlite3_context *ctx, double x, const ToCharModel &m)
{
    // The currency symbol is read from the session on each call and is not part of the kept model,
    // which depends on the model's text alone.
    if (!m.date)
        return formatNumber(x, m.number, ',', '.', connectionOf(ctx).session().currencySymbol);
    if (!m.numericDate)
        return formatDate(x, m.text);
    std::string out;
    formatDate(x, *m.numericDate, out);
    return out;
}

// TO_CHAR(value, model) over the values in place, without copying them.
void toCharByModel(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const ValueView value = viewFromSqlite(argv[0]);
    const ValueView model = viewFromSqlite(argv[1]);
    // A NULL value, or a model that is NULL or not a text, takes the copying way, where fnToChar
    // settles those cases.
    if (value.kind == Value::Kind::Null || model.kind != Value::Kind::Text)
        return adapter<fnToChar>(ctx, argc, argv);
    try {
        // A text value is read as a number even under a date model, as fnToChar does through
        // number().
        const double x = value.kind == Value::Kind::Text ? parseNumber(value.bytes) : value.number;
        const std::string text = toCharText(ctx, x, toCharModel(ctx, model.bytes));
        if (text.empty())
            sqlite3_result_null(ctx);
        else
            resultText(ctx, text);
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// Session state rather than a function of arguments, hence registered as not deterministic.
Value fnDateFormat(sqlite3_context *ctx, const std::vector<Value> &)
{
    return Value::fromText(connectionOf(ctx).session().dateFormat);
}

Value fnToDate(sqlite3_context *, const std::vector<Value> &args)
{
    if (args[0].isNull())
        return Value::null();
    // A value that is not text counts as a date already; a model given with it is ignored.
    if (args[0].kind != Value::Kind::Text)
        return Value::fromDate(args[0].number);
    if (args.size() < 2 || args[1].isNull())
        return Value::fromDate(parseDateDefault(args[0].bytes));
    return Value::fromDate(parseDate(args[0].bytes, text(args[1])));
}

Value fnToNumber(sqlite3_context *, const std::vector<Value> &args)
{
    if (args[0].isNull())
        return Value::null();
    return Value::fromNumber(number(args[0]));
}

// Converts a text written into a DATE or NUMBER column (values bound as text
// by the client) the way Oracle's implicit conversion does.
Value fnCoerceDate(sqlite3_context *, const std::vector<Value> &args)
{
    // Numbers, NULL and BLOBs pass unchanged; only a text is converted.
    if (args[0].kind != Value::Kind::Text)
        return args[0];
    return Value::fromDate(parseDateDefault(args[0].bytes));
}

Value fnCoerceNumber(sqlite3_context *, const std::vector<Value> &args)
{
    if (args[0].kind != Value::Kind::Text)
        return args[0];
    return Value::fromNumber(parseNumber(args[0].bytes));
}

// At most the server's limit for a text in SQL, as the server pads.
Value withinTextLimit(const QString &s)
{
    // Measured in UTF-8 bytes, while pad counts characters: 4000 times 'ç' is within the width but
    // takes 8000 bytes. The excess is cut off, not refused.
    QByteArray bytes = s.toUtf8();
    if (bytes.size() > static_cast<qsizetype>(maxSqlText)) {
        qsizetype end = static_cast<qsizetype>(maxSqlText);
        // A UTF-8 byte of the form 10xxxxxx continues a character. If a two-byte 'ç' lies at 3999
        // and 4000, the cut moves back to 3999 and drops it whole.
        while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80)
            --end; // not inside a character
        bytes.truncate(end);
    }
    return textResult(bytes.toStdString());
}

// True for an empty text too; callers that cannot work with an empty one test for it themselves.
bool isAscii(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A pad of texts of one byte a character (codes, numbers, blanks: what a
// file's fixed-width fields pad) without the conversions to UTF-16.
void padAsciiInto(char *out, std::string_view s, std::size_t width, std::string_view filler, bool left)
{
    // Writes exactly `width` bytes, so `out` must have that much room, and `filler` must not be
    // empty. A text that is too long keeps its first characters for both pads. LPAD('42', 5, 'ab')
    // has 3 bytes missing and gives 'aba42', the filler starting afresh at the beginning of the
    // fill.
    const std::size_t kept = std::min(s.size(), width), missing = width - kept;
    char *text = left ? out + missing : out;
    s.copy(text, kept);
    char *fill = left ? out : out + kept;
    if (filler.size() == 1)
        std::memset(fill, filler[0], missing);
    else
        for (std::size_t i = 0; i < missing; ++i)
            fill[i] = filler[i % filler.size()];
}

std::string padAscii(std::string_view s, std::size_t width, std::string_view filler, bool left)
{
    std::string out(width, ' ');
    padAsciiInto(out.data(), s, width, filler, left);
    return out;
}

Value pad(const std::vector<Value> &args, bool left)
{
    if (args[0].isNull() || args[1].isNull())
        return Value::null();
    const std::string s = text(args[0]);
    const double wanted = number(args[1]);
    // Capped while still a double, because converting a huge width to int first would be
    // undefined.
    const int width = static_cast<int>(std::min(wanted, static_cast<double>(maxSqlText)));
    const std::string filler = args.size() > 2 ? text(args[2]) : std::string(" ");
    // An empty or NULL filler gives NULL even when the text would need no filling.
    if (width <= 0 || filler.empty())
        return Value::null();
    if (isAscii(s) && isAscii(filler))
        return textResult(padAscii(s, static_cast<std::size_t>(width), filler, left));
    const QString text = QString::fromStdString(s), fillerText = QString::fromStdString(filler);
    if (text.size() >= width)
        return fromQ(text.left(width));
    const qsizetype missing = width - text.size();
    // Repeats once more than the whole fillers that fit, then cuts: 5 missing with 'ab' makes
    // 'ababab' and keeps 'ababa'. A filler of one character skips the cutting.
    const QString fill = fillerText.size() == 1
                             ? QString(missing, fillerText.front())
                             : fillerText.repeated(missing / fillerText.size() + 1).left(missing);
    return withinTextLimit(left ? fill + text : text + fill);
}

Value fnLpad(sqlite3_context *, const std::vector<Value> &args)
{
    return pad(args, true);
}
Value fnRpad(sqlite3_context *, const std::vector<Value> &args)
{
    return pad(args, false);
}

Value fnSubstr(sqlite3_context *, const std::vector<Value> &args)
{
    if (args[0].isNull() || args[1].isNull() || (args.size() > 2 && args[2].isNull()))
        return Value::null();
    // Converted so that positions count characters; substrInPlace has already dealt with plain
    // ASCII.
    const QString s = q(args[0]);
    long long start = static_cast<long long>(number(args[1]));
    // Position 0 means the first character, as in Oracle.
    if (start == 0)
        start = 1;
    // A negative start counts from the end: for 'ABCDE', -2 becomes 5 - 2 + 1 = 4 and gives 'DE',
    // while -6 becomes 0 and falls to the NULL below.
    if (start < 0)
        start = s.size() + start + 1;
    if (start < 1 || start > s.size())
        return Value::null();
    // Without a length the whole size is asked for; mid stops at the end of the text by itself.
    const long long length = args.size() > 2 ? static_cast<long long>(number(args[2])) : s.size();
    if (length < 1)
        return Value::null();
    return fromQ(s.mid(static_cast<qsizetype>(start - 1), static_cast<qsizetype>(length)));
}

Value fnInstr(sqlite3_context *, const std::vector<Value> &args)
{
    for (const Value &v : args)
        if (v.isNull())
            return Value::null();
    const QString s = q(args[0]);
    const QString sub = q(args[1]);
    const long long start = args.size() > 2 ? static_cast<long long>(number(args[2])) : 1;
    const long long occurrence = args.size() > 3 ? static_cast<long long>(number(args[3])) : 1;
    if (start == 0 || occurrence < 1)
        return Value::fromNumber(0);
    // Turns the 1-based start into an index. A negative one counts from the end and searches
    // leftwards: in 'ABCABC', -1 is index 5. The position returned counts from the front in both
    // directions.
    qsizetype at = start > 0 ? static_cast<qsizetype>(start - 1) : s.size() + static_cast<qsizetype>(start);
    for (long long found = 0;;) {
        at = start > 0 ? s.indexOf(sub, at) : s.lastIndexOf(sub, at);
        if (at < 0)
            return Value::fromNumber(0);
        if (++found == occurrence)
            return Value::fromNumber(static_cast<double>(at + 1));
        // Moves by one character and not by the length of the match, so overlapping matches count:
        // the second 'AA' in 'AAAA' is at position 2.
        at += start > 0 ? 1 : -1;
    }
}

Value fnLength(sqlite3_context *, const std::vector<Value> &args)
{
    if (args[0].isNull())
        return Value::null();
    // A BLOB's length is in bytes, a text's in characters.
    if (args[0].kind == Value::Kind::Blob)
        return Value::fromNumber(static_cast<double>(args[0].bytes.size()));
    return Value::fromNumber(static_cast<double>(q(args[0]).size()));
}

// The length check of every text column calls LENGTH on each write: NULL and
// plain ASCII text (one character a byte) answer without building values.
void lengthOfColumnValue(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (type == SQLITE_TEXT) {
        const unsigned char *text = sqlite3_value_text(argv[0]);
        const int bytes = sqlite3_value_bytes(argv[0]);
        // An empty text or one with bytes above 0x7F goes to fnLength, as its byte count is not
        // the answer to rely on.
        if (bytes > 0 && std::all_of(text, text + bytes, [](unsigned char c) { return c < 0x80; })) {
            sqlite3_result_int64(ctx, bytes);
            return;
        }
    }
    adapter<fnLength>(ctx, argc, argv);
}

// Qt changes the case of accented letters as well, so 'ç' becomes 'Ç', which SQLite's built-in
// UPPER leaves alone. caseInPlace passes such texts on to here.
Value fnUpper(sqlite3_context *, const std::vector<Value> &args)
{
    return args[0].isNull() ? Value::null() : fromQ(q(args[0]).toUpper());
}
Value fnLower(sqlite3_context *, const std::vector<Value> &args)
{
    return args[0].isNull() ? Value::null() : fromQ(q(args[0]).toLower());
}

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// REPLACE of texts of one byte a character, on their bytes; `limit` as in
// fnReplace.
std::string replaceAscii(std::string_view s, std::string_view from, std::string_view to, std::size_t limit)
{
    // `from` must not be empty: find would match without moving on, and this loop would not end.
    // Both callers test for it.
    std::size_t count = 0;
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + from.size()))
        ++count;
    // Worked out in doubles because the difference of the sizes would wrap when the replacement is
    // the shorter. A text of 3000 bytes with 600 one-byte matches replaced by 3 bytes comes to
    // 3000 + 600 * 2 = 4200 and raises before memory is taken.
    if (static_cast<double>(s.size()) +
            static_cast<double>(count) * (static_cast<double>(to.size()) - static_cast<double>(from.size())) >
        static_cast<double>(limit))
        textTooLong();
    std::string out;
    std::size_t at = 0;
    // Copies the gap before each match, then goes on behind the match, so the inserted text is not
    // searched again: 'AAA' with 'AA' replaced by 'A' gives 'AA'.
    for (std::size_t found; (found = s.find(from, at)) != std::string::npos; at = found + from.size())
        out.append(s.substr(at, found - at)).append(to);
    out.append(s.substr(at));
    return out;
}

// Measured before it is made: a replacement may multiply the text. A
// CLOB's result is bounded by the engine's own limit.
std::size_t replaceLimit(sqlite3_context *ctx, std::string_view source)
{
    // Passing -1 to sqlite3_limit reads the handle's limit without changing it.
    return source.size() <= maxSqlText ? maxSqlText
                                       : static_cast<std::size_t>(sqlite3_limit(
                                             sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1));
}

Value fnReplace(sqlite3_context *ctx, const std::vector<Value> &args)
{
    if (args[0].isNull())
        return Value::null();
    // With no pattern there is nothing to find, and the source comes back with its own type.
    if (args[1].isNull())
        return args[0];
    const std::size_t limit = replaceLimit(ctx, args[0].bytes);
    // A missing third argument is an empty replacement, which deletes the matches.
    const std::string source = text(args[0]), fromText = text(args[1]),
                      toText = args.size() > 2 ? text(args[2]) : std::string();
    if (!fromText.empty() && isAscii(source) && isAscii(fromText) && isAscii(toText))
        return textResult(replaceAscii(source, fromText, toText, limit));
    QString s = QString::fromStdString(source);
    const QString from = QString::fromStdString(fromText), to = QString::fromStdString(toText);
    const double grown = static_cast<double>(s.size()) +
                         static_cast<double>(s.count(from)) * static_cast<double>(to.size() - from.size());
    if (grown > static_cast<double>(limit))
        textTooLong();
    s.replace(from, to);
    const Value result = fromQ(s);
    // The check above counts characters, the limit is in bytes. Replacing 3000 'a' by 'ç' passes
    // there as 3000 and comes to 6000 bytes here.
    if (result.bytes.size() > limit)
        textTooLong();
    return result;
}

Value trim(const std::vector<Value> &args, bool left, bool right)
{
    if (args[0].isNull())
        return Value::null();
    const QString s = q(args[0]);
    // The second argument is a set of characters, not a word: RTRIM('1200', '0') is '12', and 'ab'
    // would strip any mix of a and b.
    const QString set = args.size() > 1 ? q(args[1]) : QStringLiteral(" ");
    qsizetype from = 0, to = s.size();
    // Both loops stop when the ends meet, so a text made up of the set alone becomes empty and
    // therefore NULL.
    while (left && from < to && set.contains(s[from]))
        ++from;
    while (right && to > from && set.contains(s[to - 1]))
        --to;
    return fromQ(s.mid(from, to - from));
}

Value fnTrim(sqlite3_context *, const std::vector<Value> &args)
{
    return trim(args, true, true);
}
Value fnLtrim(sqlite3_context *, const std::vector<Value> &args)
{
    return trim(args, true, false);
}
Value fnRtrim(sqlite3_context *, const std::vector<Value> &args)
{
    return trim(args, false, true);
}

// TRIM(LEADING|TRAILING|BOTH c FROM s): mode, s, c; c is one character.
Value fnTrimFrom(sqlite3_context *, const std::vector<Value> &args)
{
    if (args[1].isNull() || args[2].isNull())
        return Value::null();
    // Trimming by a set belongs to LTRIM and RTRIM; this form takes exactly one character.
    if (q(args[2]).size() != 1)
        throw OracleError(30001, "ORA-30001: trim set should have only one character");
    const std::string mode = text(args[0]);
    // A mode other than the two words trims both sides: LEADING clears only the right flag,
    // TRAILING only the left one.
    return trim({args[1], args[2]}, mode != "TRAILING", mode != "LEADING");
}

Value fnSysContext(sqlite3_context *ctx, const std::vector<Value> &args)
{
    ServerConnection &c = connectionOf(ctx);
    QString ns = q(args[0]).toUpper(), name = q(args[1]).toUpper();
    // Another namespace answers NULL, whereas an unknown parameter of USERENV raises at the end.
    if (ns != "USERENV")
        return Value::null();
    if (name == "SESSION_USER" || name == "CURRENT_USER" || name == "CURRENT_SCHEMA")
        return Value::fromText(c.session().user);
    if (name == "SESSIONID" || name == "SID")
        return Value::fromText(std::to_string(c.session().id));
    // Order matters: what the server defines comes before the fixed answers below and replaces
    // them, but it cannot replace the session's user and id, which are answered above.
    if (const std::optional<std::string> set = c.server().userEnv(name.toStdString()))
        return Value::fromText(*set);
    if (name == "OS_USER" || name == "TERMINAL" || name == "HOST")
        return Value::fromText(qEnvironmentVariable("USER", "boletim").toStdString());
    if (name == "SERVER_HOST")
        return Value::fromText("localhost");
    if (name == "IP_ADDRESS")
        return Value::fromText("127.0.0.1");
    if (name == "DB_NAME" || name == "INSTANCE_NAME")
        return Value::fromText("BOLETIM");
    if (name == "LANGUAGE")
        return Value::fromText("BRAZILIAN PORTUGUESE_BRAZIL.WE8MSWIN1252");
    throw OracleError(2003, "ORA-02003: invalid USERENV parameter");
}

Value fnHexToRaw(sqlite3_context *, const std::vector<Value> &args)
{
    const std::string hex = text(args[0]);
    std::string out;
    // Two digits make one byte, so an odd count is refused before any is read.
    if (hex.size() % 2)
        throw OracleError(1465, "ORA-01465: invalid hex number");
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const std::string byte = hex.substr(i, 2);
        char *end = nullptr;
        const long v = std::strtol(byte.c_str(), &end, 16);
        // strtol leaves `end` at the first character it did not take: '4F' is read to its end and
        // gives the byte 0x4F, while '4G' stops at the G and raises.
        if (*end)
            throw OracleError(1465, "ORA-01465: invalid hex number");
        out += static_cast<char>(v);
    }
    return Value::fromBlob(out);
}

Value fnMod(sqlite3_context *, const std::vector<Value> &args)
{
    if (args[0].isNull() || args[1].isNull())
        return Value::null();
    const double a = number(args[0]), b = number(args[1]);
    // The remainder takes the sign of the dividend, because the quotient is cut towards zero:
    // MOD(-7, 3) is -7 - 3 * -2 = -1. A zero divisor gives back the dividend, as in Oracle, and
    // does not raise.
    return Value::fromNumber(b == 0 ? a : a - b * std::trunc(a / b));
}

Value fnFloor(sqlite3_context *, const std::vector<Value> &args)
{
    return args[0].isNull() ? Value::null() : Value::fromNumber(std::floor(number(args[0])));
}
Value fnCeil(sqlite3_context *, const std::vector<Value> &args)
{
    return args[0].isNull() ? Value::null() : Value::fromNumber(std::ceil(number(args[0])));
}

Value fnAddMonths(sqlite3_context *, const std::vector<Value> &args)
{
    if (args[0].isNull() || args[1].isNull())
        return Value::null();
    const double d = number(args[0]);
    CivilTime t = civilTime(d);
    // Months counted from year 0, kept as a double so that a huge argument is refused before the
    // conversion to int. The negated test below refuses NaN as well.
    const double months = t.year * 12.0 + (t.month - 1) + std::trunc(number(args[1]));
    // Oracle's dates end at year 9999 (and begin at 4712 BC).
    if (!(months >= -4712 * 12.0 && months < 10000 * 12.0))
        refuseYearOutOfRange();
    const int whole = static_cast<int>(months);
    // Divides rounding down, since C++ cuts towards zero: -1 gives year -((1 + 11) / 12) = -1 and
    // month -1 + 12 + 1 = 12.
    t.year = whole >= 0 ? whole / 12 : -((-whole + 11) / 12);
    t.month = whole - t.year * 12 + 1;
    // Steps back to a day the month has: 31 January 2023 plus one month starts as 31 February and
    // ends as the 28th. The time of day is kept.
    while (!validDate(t.year, t.month, t.day))
        --t.day;
    return Value::fromDate(dayNumber(t));
}

Value fnLastDay(sqlite3_context *, const std::vector<Value> &args)
{
    if (args[0].isNull())
        return Value::null();
    CivilTime t = civilTime(number(args[0]));
    // Starts from the longest month and steps back to a valid day, which handles leap years
    // without a table; the time of day stays.
    t.day = 31;
    while (!validDate(t.year, t.month, t.day))
        --t.day;
    return Value::fromDate(dayNumber(t));
}

Value extreme(const std::vector<Value> &args, bool greatest)
{
    Value best = args[0];
    for (const Value &v : args) {
        // One NULL anywhere makes the result NULL, whatever was best so far.
        if (v.isNull())
            return Value::null();
        // One text is enough to compare a pair as texts: GREATEST(9, '10') is 9, because '9' sorts
        // after '10'. On a tie the earlier argument stays.
        const bool textual = v.kind == Value::Kind::Text || best.kind == Value::Kind::Text;
        const bool better = textual ? (greatest ? text(v) > text(best) : text(v) < text(best))
                                    : (greatest ? v.number > best.number : v.number < best.number);
        if (better)
            best = v;
    }
    return best;
}

Value fnGreatest(sqlite3_context *, const std::vector<Value> &args)
{
    return extreme(args, true);
}
Value fnLeast(sqlite3_context *, const std::vector<Value> &args)
{
    return extreme(args, false);
}

Value fnChr(sqlite3_context *, const std::vector<Value> &args)
{
    if (args[0].isNull())
        return Value::null();
    // The number is taken as a UTF-16 unit: CHR(231) is 'ç', which leaves here as two bytes of
    // UTF-8.
    return fromQ(QString(QChar(static_cast<char16_t>(number(args[0])))));
}

// ---- the text functions a file's fixed-width line calls on every row,
// over their values in place: plain ASCII (codes, numbers, blanks) is one
// byte a character, so these need neither the driver-value copies nor the
// conversions to UTF-16. A value they do not take (another text, a NULL
// pattern) goes the general way, which copies.

// A value's text as text() writes it, read in place; a number's is written
// into `written`.
std::string_view textInPlace(const ValueView &v, std::string &written)
{
    // The view may point into `written`, which must therefore outlive it and serve one argument at
    // a time.
    if (v.kind != Value::Kind::Number)
        return v.bytes;
    written = numberText(v.number);
    return written;
}

double numberInPlace(const ValueView &v)
{
    return v.kind == Value::Kind::Text ? parseNumber(v.bytes) : v.number;
}

// The in-place counterpart of textResult, with the same rule that an empty text is NULL.
void resultTextOrNull(sqlite3_context *ctx, std::string_view s)
{
    if (s.empty())
        sqlite3_result_null(ctx);
    else
        resultText(ctx, s);
}

using Views = std::span<const ValueView>;

bool anyNull(Views args)
{
    return std::any_of(args.begin(), args.end(),
                       [](const ValueView &v) { return v.kind == Value::Kind::Null; });
}

// False, with no result set, for a call it leaves to the general path.
template <bool (*InPlace)(sqlite3_context *, Views),
          Value (*General)(sqlite3_context *, const std::vector<Value> &)>
void readInPlace(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // Three is the largest arity among the functions registered through this template; a fourth
    // argument would not reach InPlace, so such a function needs a larger array.
    std::array<ValueView, 3> views;
    const auto count = static_cast<std::size_t>(std::min(argc, static_cast<int>(views.size())));
    for (std::size_t i = 0; i < count; ++i)
        views[i] = viewFromSqlite(argv[i]);
    try {
        // An InPlace function must decide to decline before it sets a result, since General then
        // runs on the same arguments. An exception is final and is not retried that way.
        if (InPlace(ctx, Views(views.data(), count)))
            return;
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
        return;
    }
    adapter<General>(ctx, argc, argv);
}

bool toCharInPlace(sqlite3_context *ctx, Views args)
{
    const ValueView &v = args[0];
    if (v.kind == Value::Kind::Null)
        sqlite3_result_null(ctx);
    else
        resultTextOrNull(ctx, v.kind == Value::Kind::Text ? v.bytes : std::string_view(numberText(v.number)));
    return true;
}

// A sort key made a number row by row (the digits of a product code) needs
// no driver value.
bool toNumberInPlace(sqlite3_context *ctx, Views args)
{
    if (args[0].kind == Value::Kind::Null)
        sqlite3_result_null(ctx);
    else
        resultValue(ctx, Value::fromNumber(numberInPlace(args[0])));
    return true;
}

// Makes the same tests as pad in the same order: NULL, width, filler, then ASCII. Only the last
// one declines the call.
template <bool Left> bool padInPlace(sqlite3_context *ctx, Views args)
{
    if (args[0].kind == Value::Kind::Null || args[1].kind == Value::Kind::Null) {
        sqlite3_result_null(ctx);
        return true;
    }
    // Two buffers, because the views of the text and of the filler are in use at the same time.
    std::string written, fillerWritten;
    const std::string_view s = textInPlace(args[0], written);
    const double wanted = numberInPlace(args[1]);
    const int width = static_cast<int>(std::min(wanted, static_cast<double>(maxSqlText)));
    const std::string_view filler = args.size() > 2 ? textInPlace(args[2], fillerWritten) : " ";
    if (width <= 0 || filler.empty()) {
        sqlite3_result_null(ctx);
        return true;
    }
    if (!isAscii(s) || !isAscii(filler))
        return false;
    // The padded text is written straight into the result's buffer; the lambda has to fill all
    // `width` bytes, which padAsciiInto does.
    resultWrittenText(ctx, static_cast<std::size_t>(width), [&](char *out) {
        padAsciiInto(out, s, static_cast<std::size_t>(width), filler, Left);
    });
    return true;
}

bool substrInPlace(sqlite3_context *ctx, Views args)
{
    if (anyNull(args)) {
        sqlite3_result_null(ctx);
        return true;
    }
    std::string written;
    const std::string_view s = textInPlace(args[0], written);
    // For plain ASCII a byte position is a character position, so the arithmetic below is that of
    // fnSubstr on bytes.
    if (!isAscii(s))
        return false;
    const auto size = static_cast<long long>(s.size());
    long long start = static_cast<long long>(numberInPlace(args[1]));
    if (start == 0)
        start = 1;
    if (start < 0)
        start = size + start + 1;
    if (start < 1 || start > size) {
        sqlite3_result_null(ctx);
        return true;
    }
    // A length reaching past the end is harmless, as substr of a view stops at its end.
    const long long length = args.size() > 2 ? static_cast<long long>(numberInPlace(args[2])) : size;
    if (length < 1)
        sqlite3_result_null(ctx);
    else
        resultTextOrNull(ctx,
                         s.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length)));
    return true;
}

// UPPER and LOWER of a text of one byte a character (units, codes: what a
// statement compares row by row) on its bytes, without the UTF-16 round trip.
template <char (*Change)(char)> bool caseInPlace(sqlite3_context *ctx, Views args)
{
    const ValueView &v = args[0];
    // Numbers, NULL and empty texts are declined along with accented text, and fnUpper or fnLower
    // answers them.
    if (v.kind != Value::Kind::Text || v.bytes.empty() || !isAscii(v.bytes))
        return false;
    // A copy, because the view shows SQLite's own memory, which must not be changed.
    std::string text(v.bytes);
    std::transform(text.begin(), text.end(), text.begin(), Change);
    resultTextOrNull(ctx, text);
    return true;
}

bool replaceInPlace(sqlite3_context *ctx, Views args)
{
    if (args[0].kind == Value::Kind::Null) {
        sqlite3_result_null(ctx);
        return true;
    }
    // fnReplace returns the source as it stands for a NULL pattern.
    if (args[1].kind == Value::Kind::Null)
        return false;
    std::string written, fromWritten, toWritten;
    const std::string_view source = textInPlace(args[0], written), from = textInPlace(args[1], fromWritten),
                           to = args.size() > 2 ? textInPlace(args[2], toWritten) : std::string_view();
    // The test for an empty pattern also guards replaceAscii, whose loop needs at least one byte
    // to move on.
    if (from.empty() || !isAscii(source) || !isAscii(from) || !isAscii(to))
        return false;
    resultTextOrNull(ctx, replaceAscii(source, from, to, replaceLimit(ctx, args[0].bytes)));
    return true;
}

// TRIM, LTRIM and RTRIM of the blanks of a plain ASCII text or a number's
// text (a file's fields trim a number's mask on every row).
template <bool Left, bool Right> bool trimInPlace(sqlite3_context *ctx, Views args)
{
    const ValueView &v = args[0];
    if (v.kind == Value::Kind::Null) {
        sqlite3_result_null(ctx);
        return true;
    }
    if (v.kind != Value::Kind::Text && v.kind != Value::Kind::Number)
        return false;
    std::string written;
    std::string_view s = textInPlace(v, written);
    if (!isAscii(s))
        return false;
    // Only the view shrinks and no byte is moved. Blanks alone are stripped, matching the default
    // set in trim; the forms with a set are registered with the general functions.
    while (Left && !s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (Right && !s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    resultTextOrNull(ctx, s);
    return true;
}

// Texts compare as texts, a text and a number as numbers (as texts when the
// text is no number), NULL only with NULL.
bool sameView(const ValueView &a, const ValueView &b)
{
    // Unlike the = of SQL, DECODE finds NULL equal to NULL, so DECODE(x, NULL, 'none') works.
    if (a.kind == Value::Kind::Null || b.kind == Value::Kind::Null)
        return a.kind == b.kind;
    // Bytes decide between two texts: '1' and '1.0' differ here, though the number 1 equals either
    // of them below.
    if (a.kind == Value::Kind::Text && b.kind == Value::Kind::Text)
        return a.bytes == b.bytes;
    if (a.kind == Value::Kind::Text || b.kind == Value::Kind::Text) {
        try {
            // parseNumber raises for a text such as 'X', and the pair is then compared as texts: 5
            // against 'X' is '5' against 'X', which is no match and no error.
            return numberInPlace(a) == numberInPlace(b);
        } catch (const OracleError &) {
            std::string writtenA, writtenB;
            return textInPlace(a, writtenA) == textInPlace(b, writtenB);
        }
    }
    return a.number == b.number;
}

// DECODE over its arguments in place, the chosen one handed on as SQLite
// holds it (a list decodes a code or two on every row); BLOBs the general way.
void decodeInPlace(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const auto isBlob = [](sqlite3_value *v) { return sqlite3_value_type(v) == SQLITE_BLOB; };
    if (argc < 3 || std::any_of(argv, argv + argc, isBlob))
        return adapter<fnDecode>(ctx, argc, argv);
    try {
        const ValueView subject = viewFromSqlite(argv[0]);
        // Walks the pairs as fnDecode does. Conditions behind the first match are not looked at.
        int i = 1;
        for (; i + 1 < argc; i += 2)
            if (sameView(subject, viewFromSqlite(argv[i])))
                return resultSqliteValue(ctx, argv[i + 1]);
        if (i < argc)
            resultSqliteValue(ctx, argv[i]);
        else
            sqlite3_result_null(ctx);
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

struct FunctionEntry
{
    const char *name;
    // SQLite picks the entry by name and argument count, so an optional argument needs one entry
    // per count, as with SUBSTR at 2 and 3; other counts are refused when the statement is
    // prepared.
    int arity; // -1: any
    void (*function)(sqlite3_context *, int, sqlite3_value **);
    // True lets SQLite evaluate a call with constant arguments once for the statement. ora_nextval
    // and ora_sysdate, which may answer the same call differently, have to be false.
    bool deterministic;
};

} // namespace

// Functions belong to one handle, so each newly opened handle needs this call before SQL that uses
// them is prepared. Names SQLite has itself, such as round, substr, length and replace, are
// overridden on this handle for the argument counts listed. The connection stays the caller's: no
// destructor is registered for it.
void registerSqlFunctions(sqlite3 *db, ServerConnection *connection)
{
    static const FunctionEntry entries[] = {
        {"ora_sysdate", 0, adapter<fnSysdate>, false},
        {"ora_user", 0, adapter<fnUser>, false},
        {"ora_uid", 0, adapter<fnUid>, false},
        {"ora_nextval", 1, fnNextval, false},
        {"ora_sequence_taken", 3, fnSequenceTaken, false},
        {"ora_currval", 1, adapter<fnCurrval>, false},
        {"ora_call", -1, fnCallStored, false},
        {"ora_divisor", 1, fnDivisor, true},
        {"ora_rowscn", -1, fnRowScn, true},
        {"ora_concat", -1, adapter<fnConcat>, true},
        {"ora_coerce_date", 1, adapter<fnCoerceDate>, true},
        {"ora_coerce_number", 1, adapter<fnCoerceNumber>, true},
        {"concat", 2, adapter<fnConcat>, true},
        {"nvl", 2, fnNvl, true},
        {"nvl2", 3, fnNvl2, true},
        {"decode", -1, decodeInPlace, true},
        {"trunc", 1, adapter<fnTrunc>, true},
        {"trunc", 2, adapter<fnTrunc>, true},
        {"round", 1, fnRoundNumbers, true},
        {"round", 2, fnRoundNumbers, true},
        {"to_char", 1, readInPlace<toCharInPlace, fnToChar>, true},
        {"to_char", 2, toCharByModel, true},
        {"to_date", 1, adapter<fnToDate>, true},
        {"to_date", 2, adapter<fnToDate>, true},
        {"to_number", 1, readInPlace<toNumberInPlace, fnToNumber>, true},
        {"lpad", 2, readInPlace<padInPlace<true>, fnLpad>, true},
        {"lpad", 3, readInPlace<padInPlace<true>, fnLpad>, true},
        {"rpad", 2, readInPlace<padInPlace<false>, fnRpad>, true},
        {"rpad", 3, readInPlace<padInPlace<false>, fnRpad>, true},
        {"substr", 2, readInPlace<substrInPlace, fnSubstr>, true},
        {"substr", 3, readInPlace<substrInPlace, fnSubstr>, true},
        {"instr", 2, adapter<fnInstr>, true},
        {"instr", 3, adapter<fnInstr>, true},
        {"instr", 4, adapter<fnInstr>, true},
        {"length", 1, lengthOfColumnValue, true},
        {"upper", 1, readInPlace<caseInPlace<upperAscii>, fnUpper>, true},
        {"lower", 1, readInPlace<caseInPlace<lowerAscii>, fnLower>, true},
        {"replace", 2, readInPlace<replaceInPlace, fnReplace>, true},
        {"replace", 3, readInPlace<replaceInPlace, fnReplace>, true},
        {"trim", 1, readInPlace<trimInPlace<true, true>, fnTrim>, true},
        {"ora_trim", 3, adapter<fnTrimFrom>, true},
        {"ora_date_format", 0, adapter<fnDateFormat>, false},
        {"ltrim", 1, readInPlace<trimInPlace<true, false>, fnLtrim>, true},
        {"ltrim", 2, adapter<fnLtrim>, true},
        {"rtrim", 1, readInPlace<trimInPlace<false, true>, fnRtrim>, true},
        {"rtrim", 2, adapter<fnRtrim>, true},
        {"sys_context", 2, adapter<fnSysContext>, false},
        {"hextoraw", 1, adapter<fnHexToRaw>, true},
        {"mod", 2, adapter<fnMod>, true},
        {"floor", 1, adapter<fnFloor>, true},
        {"ceil", 1, adapter<fnCeil>, true},
        {"add_months", 2, adapter<fnAddMonths>, true},
        {"last_day", 1, adapter<fnLastDay>, true},
        {"greatest", -1, adapter<fnGreatest>, true},
        {"least", -1, adapter<fnLeast>, true},
        {"chr", 1, adapter<fnChr>, true},
    };
    for (const FunctionEntry &e : entries) {
        const int flags = SQLITE_UTF8 | (e.deterministic ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(db, e.name, e.arity, flags, connection, e.function, nullptr, nullptr,
                                   nullptr);
    }
}

} // namespace dbserver
