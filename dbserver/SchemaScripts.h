#pragma once

// The statements of a folder of scripts, read as one load: a subsystem's
// script widens the tables of an earlier one with ALTER TABLE ... ADD, and
// the load folds those columns into the CREATE TABLE while nothing in
// between has used the table, so SQLite makes each table once instead of
// rebuilding its whole schema for every added column.

#include <string>
#include <vector>

namespace dbserver {

struct ScriptStatement
{
    std::string text;
    std::string files; // the script it comes from, and those whose columns it took
};

// The statements of every *.sql file of a folder, in name order; ORA-20001
// for a missing folder or an unreadable file.
std::vector<ScriptStatement> folderStatements(const std::string &folder);

// Folds each ALTER TABLE t ADD of a table created earlier among the
// statements into its CREATE TABLE, the columns after those it has, while
// no statement in between names t (an index on t, a comment on it or a
// table whose foreign key refers to it may stand between). The ALTER statements folded are dropped.
void foldAddedColumns(std::vector<ScriptStatement> &statements);

} // namespace dbserver
