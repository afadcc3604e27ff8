/*
 * Turns Enter into a move: to the next column inside a data grid, otherwise to the form's next
 * control, unless the rules leave the key to the focused one.
 */
#include "EnterKey.h"

#include "DBGrids.h"
#include "StdCtrls.h"
#include "TForm.h"
#include "cxGrid.h"

namespace {

void NextColumn(TDBGrid &grid)
{
    const int count = grid.ColumnCount();
    if (count == 0)
        return;
    // With 3 columns, index 1 goes to 2 and index 2 wraps to 0.
    grid.SetSelectedIndex(grid.SelectedIndex() < count - 1 ? grid.SelectedIndex() + 1 : 0);
}

} // namespace

void MoveOnEnter(TForm &form, QChar &key, const EnterRules &rules)
{
    if (key != QChar('\r'))
        return;
    TWinControl *active = form.ActiveControl();
    if (rules.NeedsActiveControl && !active)
        return;
    if (auto *grid = dynamic_cast<TDBGrid *>(active)) {
        NextColumn(*grid);
        key = QChar();
        return;
    }
    if (rules.MemoKeepsEnter && dynamic_cast<TCustomMemo *>(active))
        return;
    if (rules.CxGridKeepsEnter && dynamic_cast<TcxGrid *>(active))
        return;
    // Cleared before the move, so the key stays swallowed even when SelectNext throws.
    key = QChar();
    if (!rules.IgnoreMoveErrors) {
        form.SelectNext();
        return;
    }
    try {
        form.SelectNext();
    } catch (const std::exception &) {
        // The dialog moves on where it can; a control that refuses the focus
        // does not stop the user.
    }
}
