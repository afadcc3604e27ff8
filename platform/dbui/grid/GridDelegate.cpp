/*
 * Paints the cells of a grid and handles their editing. paint asks the look function for colours
 * and font style, fills the cell, draws a check box or the text, and finishes with the edge lines.
 * Text passes through DrawCellText, which cuts what is too wide, using text widths cached for the
 * whole process by font and resolution. A checkable cell is toggled in editorEvent and written
 * straight to the model, while createEditor supplies the widget for typed values.
 */
#include "GridDelegate.h"

#include "DataSetModel.h"
#include "TControl.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintDevice>

#include <limits>
#include <vector>

// Disabled wins over selected; a cell that is neither keeps the defaults of TGridCellLook.
TGridCellLook DefaultCellLook(bool selected, bool enabled)
{
    TGridCellLook look;
    if (!enabled) {
        look.BrushColor = clBtnFace;
        look.FontColor = clGrayText;
    } else if (selected) {
        look.BrushColor = clHighlight;
        look.FontColor = clHighlightText;
    }
    return look;
}

TGridDelegate::TGridDelegate(QObject *parent, LookFunction look)
    : QStyledItemDelegate(parent), Look_(std::move(look))
{}

namespace {

// The advance of each text the grids painted, by font: a cell's text is
// shaped for its width only the first time it shows, since only a text
// wider than its cell is cut. Values repeat down a column, on every
// repaint and in the next window.
class TextAdvances
{
public:
    qreal Of(const QPainter &painter, const QString &text)
    {
        if (text.isEmpty())
            return 0;
        QHash<QString, qreal> &advances = ForFont(painter);
        if (const auto found = advances.constFind(text); found != advances.cend())
            return *found;
        // Drops the texts of this font alone; the limit holds for each font separately.
        if (advances.size() >= MaxTexts)
            advances.clear();
        // A text of several length variants is cut by its variants.
        const qreal advance = text.contains(QChar(0x9c))
                                  ? std::numeric_limits<qreal>::infinity()
                                  : QFontMetricsF(painter.font()).horizontalAdvance(text);
        advances.insert(text, advance);
        return advance;
    }

private:
    static constexpr qsizetype MaxTexts = 20000;
    struct FontTexts
    {
        QFont Font;
        int Dpi;
        QHash<QString, qreal> Advances;
    };

    // The reference is good until another font is added, since push_back may move the entries; Of
    // is done with it before that can happen.
    QHash<QString, qreal> &ForFont(const QPainter &painter)
    {
        // The same font can have other widths on a device of another resolution, so the two are
        // kept apart.
        const int dpi = painter.device() ? painter.device()->logicalDpiY() : 0;
        for (FontTexts &f : Fonts_)
            if (f.Dpi == dpi && f.Font == painter.font())
                return f.Advances;
        Fonts_.push_back({painter.font(), dpi, {}});
        return Fonts_.back().Advances;
    }

    std::vector<FontTexts> Fonts_;
};

TextAdvances &Advances()
{
    static TextAdvances advances;
    return advances;
}

// Centres a square of at most 13 pixels: a 20 pixel high cell gets 13, a 12 pixel high one gets
// 10.
QRect CheckRect(const QRect &cell)
{
    const int size = std::min(13, cell.height() - 2);
    return QRect(cell.center().x() - size / 2, cell.center().y() - size / 2, size, size);
}

} // namespace

void TGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const TGridCellLook look = Look_(index, selected);
    const QRect r = option.rect;
    painter->save();
    painter->fillRect(r, ToQColor(look.BrushColor));
    // Each style is switched on or off by the look, so a bold option.font does not show through a
    // plain look.
    QFont font = option.font;
    font.setBold(look.FontStyle & fsBold);
    font.setItalic(look.FontStyle & fsItalic);
    font.setUnderline(look.FontStyle & fsUnderline);
    font.setStrikeOut(look.FontStyle & fsStrikeOut);
    painter->setFont(font);
    painter->setPen(ToQColor(look.FontColor));
    // A valid check state means a check box cell, whose display text is not drawn.
    const QVariant check = index.data(Qt::CheckStateRole);
    if (check.isValid()) {
        const QRect box = CheckRect(r);
        painter->fillRect(box, Qt::white);
        painter->setPen(QColor(0x80, 0x80, 0x80));
        // A one pixel pen draws a rectangle one pixel wider and higher than given, hence the -1 to
        // stay on the filled box.
        painter->drawRect(box.adjusted(0, 0, -1, -1));
        if (check.toInt() == Qt::Checked) {
            painter->setPen(QPen(Qt::black, 2));
            painter->drawLine(box.left() + 3, box.center().y(), box.center().x() - 1, box.bottom() - 3);
            painter->drawLine(box.center().x() - 1, box.bottom() - 3, box.right() - 2, box.top() + 3);
        }
    } else {
        const auto align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
        DrawCellText(*painter, r.adjusted(3, 0, -3, 0), align ? align : Qt::AlignLeft | Qt::AlignVCenter,
                     index.data(Qt::DisplayRole).toString());
    }
    // Drawn last, because the lines lie on the cell's own bottom and right pixels, which the fill
    // has covered.
    DrawCellLines(*painter, r);
    painter->restore();
}

void DrawCellText(QPainter &painter, const QRect &box, Qt::Alignment align, const QString &text)
{
    // A 66 pixel cell leaves a box of 60: a text 60 wide is drawn as it is, one of 60.5 goes to
    // elidedText. The infinite width of a text with length variants never fits, so elidedText gets
    // to pick a variant.
    const bool fits = Advances().Of(painter, text) <= box.width();
    painter.drawText(box, align,
                     fits ? text : painter.fontMetrics().elidedText(text, Qt::ElideRight, box.width()));
}

void DrawCellLines(QPainter &painter, const QRect &cell)
{
    // One pixel wide rectangles: the pixels of pen lines, without the stroker.
    const QColor colour(0xD4, 0xD0, 0xC8);
    painter.fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1), colour);
    painter.fillRect(QRect(cell.right(), cell.top(), 1, cell.height()), colour);
}

QWidget *TGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    // A null result from MakeEditor means no special editor for this cell, and the plain line edit
    // is used.
    if (MakeEditor)
        if (QWidget *editor = MakeEditor(parent, index))
            return editor;
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    edit->setAlignment(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()));
    Q_UNUSED(option);
    return edit;
}

bool TGridDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                const QModelIndex &index)
{
    if (!(index.flags() & Qt::ItemIsUserCheckable))
        return false;
    bool toggle = false;
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *e = static_cast<QMouseEvent *>(event);
        toggle = e->button() == Qt::LeftButton && option.rect.contains(e->position().toPoint());
    } else if (event->type() == QEvent::KeyPress) {
        toggle = static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space;
    }
    // Taking the double click keeps the view from opening a text editor over the check box; other
    // events are left to the view.
    if (!toggle)
        return event->type() == QEvent::MouseButtonDblClick;
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    // Any state but Checked becomes Checked. A write the model refuses returns false, which leaves
    // the event unhandled.
    return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}
