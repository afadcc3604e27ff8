#pragma once

// The stored table functions on a session's SQLite handle: each one read by
// a statement becomes an eponymous virtual table named after the function
// ("TELVO_VEN.PKG.F"(?1, ?2)), whose hidden columns take the arguments and
// whose rows the C++ stand-in returns when the statement runs.

#include "SqliteValues.h"
#include "Translator.h"

#include <string>

namespace dbserver {

class ServerConnection;

// Prepares a translated statement, first making the table functions it
// reads known to the connection.
StatementHandle prepareTranslated(ServerConnection &connection, const Translation &translation,
                                  const std::string &original);

} // namespace dbserver
