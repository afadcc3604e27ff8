/*
 * Checks that DrawCellText and DrawCellLines give the same picture as the plain QPainter calls
 * they stand in for. Both sides are drawn by Painted on equal white images with the same font, so
 * comparing two QImages shows a difference of a single pixel.
 */
#include "GridDelegate.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

const QFont CellFont(QStringLiteral("Verdana"), 8);

QImage Painted(const std::function<void(QPainter &)> &paint)
{
    QImage image(160, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(CellFont);
    paint(painter);
    return image;
}

// What a cell's text looked like before the width check: always elided.
QImage ElidedByQt(const QRect &box, Qt::Alignment align, const QString &text)
{
    return Painted([&](QPainter &p) {
        p.drawText(box, align, p.fontMetrics().elidedText(text, Qt::ElideRight, box.width()));
    });
}

QImage DrawnByGrid(const QRect &box, Qt::Alignment align, const QString &text)
{
    return Painted([&](QPainter &p) { DrawCellText(p, box, align, text); });
}

// Rounding up makes a box of this width hold the whole text: an advance of 120.3 gives 121, while
// one pixel less is too narrow.
int AdvanceOf(const QString &text)
{
    return int(std::ceil(QFontMetricsF(CellFont).horizontalAdvance(text)));
}

} // namespace

TEST(GridPaint, CellTextsPaintAsTheElidedTextDoes)
{
    const QString name = QStringLiteral("Frigorífico Demonstração Ltda");
    struct Case
    {
        const char *What;
        QString Text;
        int Width;
        Qt::Alignment Align;
    };
    // The widths sit on both sides of the point where eliding starts. The trailing spaces do not
    // fit although the word does. U+009C separates a longer from a shorter variant of a text in
    // Qt; its literal is split because the F of "Frango" would otherwise be read as one more hex
    // digit of the escape.
    const Case cases[] = {
        {"empty", QString(), 100, Qt::AlignLeft | Qt::AlignVCenter},
        {"short, left", QStringLiteral("Carne"), 100, Qt::AlignLeft | Qt::AlignVCenter},
        {"number, right", QStringLiteral("1.668,30"), 100, Qt::AlignRight | Qt::AlignVCenter},
        {"wider than the box", name, 80, Qt::AlignLeft | Qt::AlignVCenter},
        {"wider, right", name, 80, Qt::AlignRight | Qt::AlignVCenter},
        {"just as wide", name, AdvanceOf(name), Qt::AlignLeft | Qt::AlignVCenter},
        {"a pixel too wide", name, AdvanceOf(name) - 1, Qt::AlignLeft | Qt::AlignVCenter},
        {"one letter, no room", QStringLiteral("W"), 2, Qt::AlignLeft | Qt::AlignVCenter},
        {"trailing spaces", QStringLiteral("Venda     "), AdvanceOf(QStringLiteral("Venda")) + 2,
         Qt::AlignLeft | Qt::AlignVCenter},
        {"length variants", QStringLiteral("Frango congelado\x9c") + QStringLiteral("Frango"), 60,
         Qt::AlignLeft | Qt::AlignVCenter},
    };
    for (const Case &c : cases) {
        const QRect box(3, 0, c.Width, 18);
        // The second time the text's advance is already known.
        for (int time = 1; time <= 2; ++time)
            EXPECT_EQ(DrawnByGrid(box, c.Align, c.Text), ElidedByQt(box, c.Align, c.Text))
                << c.What << ", painted " << time << " times";
    }
}

TEST(GridPaint, CellLinesAreThePenLines)
{
    // In the cell of one pixel the corners coincide, so both lines fall on the same point.
    for (const QRect cell : {QRect(0, 0, 80, 18), QRect(5, 1, 1, 1), QRect(10, 2, 40, 16)}) {
        const QImage pen = Painted([&](QPainter &p) {
            p.setPen(QColor(0xD4, 0xD0, 0xC8));
            p.drawLine(cell.bottomLeft(), cell.bottomRight());
            p.drawLine(cell.topRight(), cell.bottomRight());
        });
        EXPECT_EQ(Painted([&](QPainter &p) { DrawCellLines(p, cell); }), pen);
    }
}
