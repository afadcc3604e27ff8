#pragma once

// Anonymous blocks and the session commands (SET ROLE, COMMIT, ROLLBACK,
// SAVEPOINT).

#include "Driver.h"

#include <memory>
#include <string>

namespace dbserver {

class ServerConnection;

// A block of calls, DML, assignments, IF and COMMIT (see BlockProgram); it
// runs as one unit: on failure everything it did is undone and the error
// raised.
std::unique_ptr<Statement> prepareBlock(std::shared_ptr<ServerConnection> connection, const std::string &sql);

std::unique_ptr<Statement> prepareSessionCommand(std::shared_ptr<ServerConnection> connection,
                                                 const std::string &sql);

} // namespace dbserver
