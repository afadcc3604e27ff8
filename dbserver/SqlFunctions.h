#pragma once

struct sqlite3;

namespace dbserver {

class ServerConnection;

// Registers the Oracle functions and the session functions that translated
// statements call on one SQLite connection.
void registerSqlFunctions(sqlite3 *db, ServerConnection *connection);

} // namespace dbserver
