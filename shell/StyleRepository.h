#pragma once

// The grid styles shared by the business windows' grids: content, even and
// odd rows, selection, header and footer, all in Verdana 8 points.

#include <QColor>
#include <QFont>

struct TGridStyle
{
    QColor Color;
    QColor TextColor;
    QFont Font{QStringLiteral("Verdana"), 8};
};

struct TStyleRepository
{
    TGridStyle Content{QColor(Qt::white), QColor(Qt::black)};
    TGridStyle ContentEven{QColor(0xF0, 0xF4, 0xFA), QColor(Qt::black)};
    TGridStyle ContentOdd{QColor(Qt::white), QColor(Qt::black)};
    TGridStyle Selection{QColor(0x31, 0x6A, 0xC5), QColor(Qt::white)};
    TGridStyle Header{QColor(0xE4, 0xE4, 0xE4), QColor(Qt::black)};
    TGridStyle Footer{QColor(0xE4, 0xE4, 0xE4), QColor(Qt::black)};
};
