#pragma once

#include "TStrings.h"

#include <memory>

namespace dbserver {
class Connection;
}

// A connection of the embedded server, for a module that connects by itself:
// the database file named by SERVER NAME, the account of USER NAME and
// PASSWORD. The only part of the module that knows the server behind the
// driver interface.
std::shared_ptr<dbserver::Connection> ConnectWithOwnParams(const TStrings &params);
