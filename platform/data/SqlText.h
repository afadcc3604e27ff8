#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>

// Scanning of statement texts as the query component sees them.

// Parameter names in order of first appearance, without the colon and in the
// case first written: ":name" and ":1" are parameters, "::" is a literal
// colon, a name repeated is one parameter; text inside quotes is skipped.
QStringList ParseParamNames(const QString &sql);

// A query's text as its SQL lines hold it, the text the driver prepares from
// them (the lines joined, in UTF-8; empty when there is nothing but blanks)
// and its parameter names. Windows set the same texts again and again: each
// text is split and scanned once per process, and its parts shared.
struct SqlTextParts
{
    QStringList Lines;
    std::string DriverText;
    QStringList Params;
};
std::shared_ptr<const SqlTextParts> PartsOfSqlText(const QString &sql);

// True when the text holds nothing but comments and blanks: such an update
// statement writes nothing.
bool IsOnlyComments(const QString &sql);

// The index just past the quoted text ('...' or "...") or comment (/* */ or
// --) that starts at `i`; `i` itself when none starts there.
int SkipQuotedOrComment(const QString &sql, int i);

// The text with each parameter ":name" written ":" + rename(name); quotes
// and "::" as ParseParamNames reads them.
QString RenameParams(const QString &sql, const std::function<QString(const QString &name)> &rename);
