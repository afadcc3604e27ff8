#include "GridDelegate.h"

#include "DataSetModel.h"
#include "TControl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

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
    QFont font = option.font;
    font.setBold(look.FontStyle & fsBold);
    font.setItalic(look.FontStyle & fsItalic);
    font.setUnderline(look.FontStyle & fsUnderline);
    font.setStrikeOut(look.FontStyle & fsStrikeOut);
    painter->setFont(font);
    painter->setPen(ToQColor(look.FontColor));
    const QVariant check = index.data(Qt::CheckStateRole);
    if (check.isValid()) {
        const QRect box = CheckRect(r);
        painter->fillRect(box, Qt::white);
        painter->setPen(QColor(0x80, 0x80, 0x80));
        painter->drawRect(box.adjusted(0, 0, -1, -1));
        if (check.toInt() == Qt::Checked) {
            painter->setPen(QPen(Qt::black, 2));
            painter->drawLine(box.left() + 3, box.center().y(), box.center().x() - 1, box.bottom() - 3);
            painter->drawLine(box.center().x() - 1, box.bottom() - 3, box.right() - 2, box.top() + 3);
        }
    } else {
        const auto align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
        const QString text = painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(),
                                                               Qt::ElideRight, r.width() - 6);
        painter->drawText(r.adjusted(3, 0, -3, 0), align ? align : Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    painter->setPen(QColor(0xD4, 0xD0, 0xC8));
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->restore();
}

QWidget *TGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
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
    if (!toggle)
        return event->type() == QEvent::MouseButtonDblClick;
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}
