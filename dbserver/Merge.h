#pragma once

// A MERGE statement: the translator makes it an UPDATE of the matched rows
// followed by an INSERT of the unmatched ones; both run as one unit.

#include "Driver.h"

#include <memory>
#include <string>

namespace dbserver {

class ServerConnection;

std::unique_ptr<Statement> prepareMerge(std::shared_ptr<ServerConnection> connection, const std::string &sql);

} // namespace dbserver
