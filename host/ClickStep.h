#pragma once

// The steps of the host's --click path and their parser. Steps are separated
// by "/"; "\/" is a slash inside a step and "\\" a backslash.
//
//   NAME                       clicks a button, speed button or menu item, or shows a tab sheet
//   GRID[ROW].FIELD            clicks a grid's cell: its row becomes the current one
//   type:NAME=TEXT             types TEXT into the control NAME and leaves it
//   type:GRID[ROW].FIELD=TEXT  types TEXT into a grid cell
//   pick:NAME=CAPTION          picks the item CAPTION of a radio group, combo or lookup combo
//   key:KEY                    presses KEY in the focused control (Enter, Tab, Esc, F1..F12, Ins,
//                              Del, Up, Down, Left, Right, Home, End, PgUp, PgDn, Space,
//                              Backspace, a letter or digit; Ctrl+, Alt+ and Shift+ before it)
//   tick:NAME, untick:NAME     ticks or unticks a check box
//   tick:GRID[ROW].FIELD       ticks (untick: unticks) the check-box cell of a grid
//
// A grid's ROW is the row's number as shown (1 the first) or FIELD=VALUE,
// the row whose field holds the value; FIELD is a column's field name.

#include <QString>
#include <Qt>

#include <optional>
#include <vector>

struct GridCell
{
    int row = 0;      // 1 the first row shown; 0 when the row is found by its key
    QString keyField; // the row whose keyField holds keyValue
    QString keyValue;
    QString field; // the column's field name
};

struct ClickStep
{
    enum Kind { Click, Type, Pick, Key, Tick, Untick };
    Kind kind = Click;
    QString control;              // the control (or the grid) the step names
    QString text;                 // Type: the text; Pick: the caption
    std::optional<GridCell> cell; // a step on a grid's cell (all kinds but Pick and Key)
    int key = 0;                  // Key: a Qt::Key
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString written; // the step as written, for messages
};

// "A/B/C" as its steps; nothing, with the reason in error, when a step is
// empty or does not parse.
std::optional<std::vector<ClickStep>> ParseClickPath(const QString &text, QString &error);

// A key as key: writes it ("Ctrl+Del"); false when it names no key.
bool ParseKey(const QString &text, int &key, Qt::KeyboardModifiers &modifiers);
