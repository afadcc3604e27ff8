#pragma once

// An update "where changed": of a record's update statement ("UPDATE t SET
// a = :A, b = NVL(:B, 0) WHERE key = :OLD_KEY") it writes only the columns
// whose values the user changed, and only while the row still holds, in
// every column the statement writes, the value that was read (or the one
// about to be written): a row another user changed meanwhile is not written.

#include "DataTypes.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The save of a record whose row another user changed, or removed, since it
// was read: nothing was written.
class ERecordChanged : public EDatabaseError
{
public:
    ERecordChanged();
};

namespace wherechanged {

// One "column = value" of the SET list; params are the parameters the value
// names.
struct Assignment
{
    QString column;
    QString value;
    QStringList params;
};

// The parts of "UPDATE ... SET <assignments> WHERE <condition>".
struct UpdateParts
{
    QString head;   // up to and including SET
    QString table;  // as the head names it, without its alias
    QString target; // the table with its alias, as the head names them
    QString tags;   // the comments between UPDATE and the table (a program's tag)
    std::vector<Assignment> assignments;
    QString condition; // after WHERE
};

// The parts of an update statement; nothing when the text is not one
// "UPDATE table ... SET ... WHERE ..." (the keywords at the top level,
// outside quotes, comments and parentheses).
std::optional<UpdateParts> ParseUpdate(const QString &sql);

// What the record being written says of one parameter.
struct ParamFacts
{
    bool changed = false; // its field's new value differs from the stored one
    QString origin;       // the table column its field was read from as it stands; empty when none
};

// The statement that writes the assignments a change touches (a value
// naming a changed parameter, or naming none) and finds the row by the
// condition and by every column the record read as it stands (an
// assignment whose one parameter's field has the column for origin)
// holding the value read, the value over the old parameters (":A" read as
// ":OLD_A") or the one about to be written. A changed column the record read
// through an expression cannot be compared so: when the record read its
// row's version (`rowVersion` names the parameter of the version read,
// ":OLD_ORA_ROWSCN"), the row must also still have that version. Empty when
// no parameter changed: there is nothing to write.
QString WhereChangedSql(const UpdateParts &parts,
                        const std::function<ParamFacts(const QString &param)> &facts,
                        const QString &rowVersion = {});

// The field a record reads its row's version into (Oracle's pseudo-column).
inline const QString RowVersionField = QStringLiteral("ORA_ROWSCN");

// The query that reads the version of the row the update's condition finds.
QString RowVersionSql(const UpdateParts &parts);

} // namespace wherechanged
