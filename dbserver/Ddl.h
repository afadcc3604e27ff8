#pragma once

// Oracle DDL (CREATE TABLE, GLOBAL TEMPORARY TABLE, SEQUENCE, INDEX, VIEW,
// DROP, ALTER TABLE ... ADD, ALTER SEQUENCE) run through the translator. Tables get the text length checks
// Oracle makes and SQLite does not; what is written into a number or date column is fitted by the statement
// that writes it (ColumnFit.h).

#include "Driver.h"

#include <memory>
#include <string>

namespace dbserver {

class ServerConnection;

std::unique_ptr<Statement> prepareDdl(std::shared_ptr<ServerConnection> connection, const std::string &sql);

} // namespace dbserver
