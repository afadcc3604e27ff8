#pragma once

// Oracle DDL (CREATE TABLE, GLOBAL TEMPORARY TABLE, SEQUENCE, INDEX, VIEW,
// DROP) run through the translator. Tables get the checks Oracle makes and
// SQLite does not: text lengths, numbers and dates written as text.

#include "Driver.h"

#include <memory>
#include <string>

namespace dbserver {

class ServerConnection;

std::unique_ptr<Statement> prepareDdl(std::shared_ptr<ServerConnection> connection, const std::string &sql);

} // namespace dbserver
