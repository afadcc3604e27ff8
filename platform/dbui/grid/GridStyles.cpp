/*
 * Keeps the one registered style repository and turns a row's state into the look its cells are
 * painted with, or the plain look when there is none.
 */
#include "GridStyles.h"

#include "Translation.h"

namespace {
// Held without owning it: the repository must outlive its registration.
const TStyleRepository *Main = nullptr;
} // namespace

const TStyleRepository *MainStyleRepository()
{
    return Main;
}

void SetMainStyleRepository(const TStyleRepository *repository)
{
    Main = repository;
}

TGridCellLook StyledCellLook(int row, bool selected, bool enabled)
{
    // A disabled grid keeps the plain look even with a repository registered.
    if (!Main || !enabled)
        return DefaultCellLook(selected, enabled);
    // The first row is row 0, an even one.
    const TGridStyle &style = selected       ? Main->Selection
                              : row % 2 == 0 ? Main->ContentEven
                                             : Main->ContentOdd;
    TGridCellLook look;
    look.BrushColor = style.Color;
    look.FontColor = style.TextColor;
    return look;
}

QString NoDataText()
{
    const QString builtIn = QStringLiteral("<No data to display>");
    const TGridLocalizer *localizer = TGridLocalizer::Main();
    return localizer && localizer->Active() ? localizer->Text(QStringLiteral("sGridNoDataInfo"), builtIn)
                                            : builtIn;
}
