#pragma once

#include <QChar>

class TForm;

// What Enter does in a window that moves on with it. The bases differ only
// in which controls keep the key for themselves and whether a failed move
// is ignored; a data grid always goes to its next column, from the last to
// the first.
struct EnterRules
{
    // Memos (and data-aware memos) take Enter as a line break.
    bool MemoKeepsEnter = true;
    // The grid pack's grids take Enter themselves.
    bool CxGridKeepsEnter = true;
    // Enter does anything only while a control has the focus.
    bool NeedsActiveControl = false;
    // An error while moving to the next control is dropped.
    bool IgnoreMoveErrors = false;
};

// The form's key-press step for Enter: moves as the rules say and swallows
// the key (key = 0) when it moved; leaves other keys alone.
void MoveOnEnter(TForm &form, QChar &key, const EnterRules &rules);
