/*
 * Arranges a container's aligned controls by cutting strips off a shrinking free rectangle.
 * AddControl and RemoveControl maintain an ordered list of layout items, and Qt calls setGeometry,
 * which walks that list once per alignment kind. The alignment is read from the control on every
 * pass, so it is not stored here. The layout owns its items but not the widgets they wrap.
 */
#include "TAlignLayout.h"

#include "TControl.h"

#include <QWidget>

#include <algorithm>

namespace {

TAlign AlignOf(QLayoutItem *item)
{
    // The cast crosses from the Qt side to the control base. Plain widgets and items without a
    // widget count as alNone, which no pass places.
    TControl *c = item->widget() ? dynamic_cast<TControl *>(item->widget()) : nullptr;
    return c ? c->Align() : alNone;
}

// A control keeps the size it was given; before that its size hint counts.
QSize DesignSize(QWidget *w)
{
    return w->testAttribute(Qt::WA_Resized) ? w->size() : w->sizeHint().expandedTo(QSize(1, 1));
}

} // namespace

TAlignLayout::TAlignLayout(QWidget *container) : QLayout(container)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

TAlignLayout::~TAlignLayout()
{
    // Deleting a QWidgetItem leaves its widget alive.
    for (QLayoutItem *item : m_items)
        delete item;
}

void TAlignLayout::AddControl(TControl *control)
{
    // Removing first prevents a double entry; a control added again moves to the end of its kind's
    // order.
    RemoveControl(control);
    addChildWidget(control->Widget());
    m_items.push_back(new QWidgetItem(control->Widget()));
    invalidate();
}

void TAlignLayout::RemoveControl(TControl *control)
{
    auto it = std::find_if(m_items.begin(), m_items.end(),
                           [&](QLayoutItem *i) { return i->widget() == control->Widget(); });
    if (it == m_items.end())
        return;
    delete *it;
    m_items.erase(it);
    invalidate();
}

void TAlignLayout::addItem(QLayoutItem *item)
{
    m_items.push_back(item);
}

QLayoutItem *TAlignLayout::itemAt(int index) const
{
    // Qt walks a layout until it gets null, so an index past the end must not fail.
    return index >= 0 && index < count() ? m_items[static_cast<std::size_t>(index)] : nullptr;
}

QLayoutItem *TAlignLayout::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    // Ownership of the item passes to the caller.
    QLayoutItem *item = m_items[static_cast<std::size_t>(index)];
    m_items.erase(m_items.begin() + index);
    return item;
}

int TAlignLayout::count() const
{
    return static_cast<int>(m_items.size());
}

QSize TAlignLayout::sizeHint() const
{
    return minimumSize();
}

QSize TAlignLayout::minimumSize() const
{
    // The contents impose no minimum, so the container can be made smaller than its controls.
    return QSize(0, 0);
}

void TAlignLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    QRect free = rect;
    // The class library's order: all top strips, then bottom, left, right,
    // then the client; within one kind, creation order.
    for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (QLayoutItem *item : m_items) {
            QWidget *w = item->widget();
            // isHidden() rather than !isVisible(): children of a container not yet shown are not
            // visible but still need their place.
            if (!w || w->isHidden() || AlignOf(item) != pass)
                continue;
            const QSize size = DesignSize(w);
            QRect r;
            // QRect's right() and bottom() are the last pixels inside, hence the +1 and -1. In 200
            // by 100, a top strip of 20 covers rows 0 to 19 and a bottom strip of 10 rows 90 to
            // 99. A left strip of 50 then gets rows 20 to 89, and the client the remaining 150 by
            // 70.
            switch (pass) {
            case alTop:
                r = QRect(free.left(), free.top(), free.width(), size.height());
                free.setTop(r.bottom() + 1);
                break;
            case alBottom:
                r = QRect(free.left(), free.bottom() - size.height() + 1, free.width(), size.height());
                free.setBottom(r.top() - 1);
                break;
            case alLeft:
                r = QRect(free.left(), free.top(), size.width(), free.height());
                free.setLeft(r.right() + 1);
                break;
            case alRight:
                r = QRect(free.right() - size.width() + 1, free.top(), size.width(), free.height());
                free.setRight(r.left() - 1);
                break;
            default:
                // free is not reduced here, so several alClient controls share the same rectangle.
                r = free;
                break;
            }
            w->setGeometry(r);
        }
    }
}
