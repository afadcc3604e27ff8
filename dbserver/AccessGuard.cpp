/*
 * Decides, while SQLite compiles a statement, whether a session may use what the statement names.
 * install() hooks authorize() onto the connection, and SQLite calls it for the accesses it finds.
 * A denial goes through refuse(), which leaves 942 or 1031 in a per-thread variable;
 * accessRefusal() turns that number into the error to raise, so it must be called on the same
 * thread before another refusal replaces the number. While trusted_ is above zero the checks are
 * skipped.
 */
#include "AccessGuard.h"

#include <sqlite3.h>

#include <array>
#include <cctype>

namespace dbserver {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// What the authorizer refused last on this thread: prepare reports the
// refusal right after the callback, on the same thread.
thread_local int lastRefusal = 942;

// SQLITE_DENY makes the whole prepare fail, where SQLITE_IGNORE would let a read go on with NULL
// in place of the column.
int refuse(int code)
{
    lastRefusal = code;
    return SQLITE_DENY;
}

bool writes(int action)
{
    switch (action) {
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_DROP_TABLE:
    case SQLITE_ALTER_TABLE:
    case SQLITE_CREATE_INDEX:
    case SQLITE_DROP_INDEX:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_DROP_TRIGGER:
        return true;
    default:
        return false;
    }
}

bool isReadOnlyPragma(std::string_view name)
{
    static constexpr std::array<std::string_view, 9> readOnly = {
        "quick_check", "integrity_check", "table_info",       "table_xinfo",      "index_list",
        "index_info",  "index_xinfo",     "foreign_key_list", "foreign_key_check"};
    for (std::string_view p : readOnly)
        if (equalsIgnoringCase(name, p))
            return true;
    return false;
}

} // namespace

bool isOwnTable(std::string_view name)
{
    static constexpr std::array<std::string_view, 6> own = {"DBSERVER_ACCOUNTS",       "DBSERVER_RIGHTS",
                                                            "DBSERVER_ROLES",          "DBSERVER_SEQUENCES",
                                                            "DBSERVER_PRIVATE_TABLES", "DBSERVER_VERSION"};
    for (std::string_view t : own)
        if (equalsIgnoringCase(name, t))
            return true;
    return false;
}

void AccessGuard::install(sqlite3 *db)
{
    // SQLite hands this pointer back as data on each call, so the guard must also keep its address
    // while installed.
    sqlite3_set_authorizer(db, &AccessGuard::authorize, this);
}

int AccessGuard::authorize(void *data, int action, const char *a, const char *b, const char *, const char *)
{
    // A count lets Trusted scopes nest: with two open it is 2, and checking resumes when both have
    // closed.
    if (static_cast<const AccessGuard *>(data)->trusted_ > 0)
        return SQLITE_OK;
    switch (action) {
    case SQLITE_PRAGMA:
        // SQLite's own checks (ALTER TABLE runs quick_check) only read.
        return isReadOnlyPragma(a ? a : "") ? SQLITE_OK : refuse(1031);
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_VTABLE:
        return refuse(1031);
    default:
        break;
    }
    // Tables are the first or second argument, depending on the action.
    const std::string_view first = a ? a : "", second = b ? b : "";
    // Both names are tested whatever the action: creating an index passes the index first and the
    // table second, dropping a table passes the table first.
    if (isOwnTable(first) || isOwnTable(second))
        return refuse(942);
    // DUAL is shared by every session: it can be read, not changed.
    if (writes(action) && (equalsIgnoringCase(first, "DUAL") || equalsIgnoringCase(second, "DUAL")))
        return refuse(1031);
    return SQLITE_OK;
}

OracleError accessRefusal(const std::string &statement)
{
    if (lastRefusal == 942)
        return OracleError(942, "ORA-00942: table or view does not exist", statement);
    return OracleError(1031, "ORA-01031: insufficient privileges", statement);
}

} // namespace dbserver
