#pragma once

// Keeps the server's own tables (accounts, rights, role passwords,
// sequences, private-table definitions, the database's version) out of reach of the SQL a session
// sends, whatever path it takes: the SQLite authorizer refuses every
// statement that names one of them, and every SQLite-only command that
// could change the connection (PRAGMA, ATTACH). The server's own code
// lifts the guard for the statements it prepares and steps itself.

#include "Driver.h"

#include <string>
#include <string_view>

struct sqlite3;

namespace dbserver {

// True for a table only the server's own code may touch (any case).
bool isOwnTable(std::string_view name);

class AccessGuard
{
public:
    // Installs the authorizer on the connection; the guard must outlive it.
    void install(sqlite3 *db);

    // True while a Trusted below lives.
    bool trusted() const { return trusted_ > 0; }

    // While one of these lives, the connection's statements are the
    // server's own and pass unchecked.
    class Trusted
    {
    public:
        explicit Trusted(AccessGuard &guard) : guard_(guard) { ++guard_.trusted_; }
        ~Trusted() { --guard_.trusted_; }
        Trusted(const Trusted &) = delete;
        Trusted &operator=(const Trusted &) = delete;

    private:
        AccessGuard &guard_;
    };

private:
    static int authorize(void *guard, int action, const char *a, const char *b, const char *database,
                         const char *trigger);
    int trusted_ = 0;
};

// The Oracle error for the statement the authorizer last refused on this
// thread (ORA-00942 for an own table, ORA-01031 for the rest).
OracleError accessRefusal(const std::string &statement);

} // namespace dbserver
