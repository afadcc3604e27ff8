#pragma once

// The grid styles the business windows' grids share: content, even and odd
// rows, selection, header and footer, all in Verdana 8 points. Every grid
// of the kit paints with the main repository once one is registered, so no
// window sets its grids' look by hand.

#include "GridDelegate.h"
#include "UiTypes.h"

#include <QFont>

struct TGridStyle
{
    TColor Color = clWindow;
    TColor TextColor = clWindowText;
    QFont Font{QStringLiteral("Verdana"), 8};
};

struct TStyleRepository
{
    TGridStyle Content{0xFFFFFF, clBlack};
    TGridStyle ContentEven{0xFAF4F0, clBlack};
    TGridStyle ContentOdd{0xFFFFFF, clBlack};
    TGridStyle Selection{0xC56A31, 0xFFFFFF};
    TGridStyle Header{0xE4E4E4, clBlack};
    TGridStyle Footer{0xE4E4E4, clBlack};
};

// The repository the kit's grids paint with; none (the kit's plain look)
// until one is registered.
const TStyleRepository *MainStyleRepository();
void SetMainStyleRepository(const TStyleRepository *repository);

// The look of a data cell of row `row` (from 0): the repository's even,
// odd or selection style, or the plain look without a repository.
TGridCellLook StyledCellLook(int row, bool selected, bool enabled);

// The text an empty grid shows, from the grid localizer when it has one.
QString NoDataText();
