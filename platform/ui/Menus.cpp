/*
 * Keeps menus as trees of TMenuItem, each wrapping one QAction, and builds Qt menus from them on
 * demand. Clicks in a Qt menu arrive through the action's triggered signal, shortcuts through
 * TMenu::IsShortCut; both end in TMenuItem::Click under Application.Guard.
 */
#include "Menus.h"

#include "UiExceptions.h"
#include "TApplication.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

QObject *ParentObject(TComponent *owner)
{
    return owner ? owner->AsQObject() : nullptr;
}

void FillMenu(QMenu *menu, const TMenuItem *item)
{
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem *child = item->Items(i);
        if (child->Count() == 0) {
            // A leaf shares its QAction with the Qt menu, so later changes to the item show up
            // there. A submenu below gets only copies of caption, enabled and visible, taken at
            // the time of building.
            menu->addAction(child->Action());
            continue;
        }
        QMenu *sub = menu->addMenu(child->Caption());
        sub->setEnabled(child->Enabled());
        sub->menuAction()->setVisible(child->Visible());
        FillMenu(sub, child);
    }
}

} // namespace

TMenuItem::TMenuItem(TComponent *owner, TMenuItem *parentItem)
    : QObject(ParentObject(owner)), TComponent(this, owner), m_action(new QAction(this))
{
    // The kit dispatches shortcuts itself (focused control's menus first);
    // Qt only shows the key beside the caption and reacts inside an open menu.
    m_action->setShortcutContext(Qt::WidgetShortcut);
    connect(m_action, &QAction::triggered, this, [this] { Application.Guard(this, [this] { Click(); }); });
    if (parentItem)
        parentItem->Add(this);
}

TMenuItem::TMenuItem(TComponent *owner, TMenu *menu) : TMenuItem(owner, menu ? menu->Root() : nullptr) {}

QString TMenuItem::Caption() const
{
    return m_action->text();
}

void TMenuItem::SetCaption(const QString &caption)
{
    m_action->setText(caption);
    // A caption of exactly "-" makes the entry a separator line; any other caption turns it back
    // into a normal entry.
    m_action->setSeparator(caption == QLatin1String("-"));
}

void TMenuItem::SetShortCut(TShortCut shortCut)
{
    m_shortCut = shortCut;
    m_action->setShortcut(QKeySequence(shortCut));
}

bool TMenuItem::Enabled() const
{
    return m_action->isEnabled();
}

void TMenuItem::SetEnabled(bool enabled)
{
    m_action->setEnabled(enabled);
}

bool TMenuItem::Visible() const
{
    return m_action->isVisible();
}

void TMenuItem::SetVisible(bool visible)
{
    m_action->setVisible(visible);
}

bool TMenuItem::Checked() const
{
    return m_action->isChecked();
}

void TMenuItem::SetChecked(bool checked)
{
    // An action that is not checkable ignores setChecked, so this has to come first.
    m_action->setCheckable(true);
    m_action->setChecked(checked);
}

QString TMenuItem::Hint() const
{
    return m_action->statusTip();
}

void TMenuItem::SetHint(const QString &hint)
{
    m_action->setStatusTip(hint);
    m_action->setToolTip(hint);
}

TMenuItem *TMenuItem::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EInvalidOperation(QStringLiteral("Índice de item de menu fora dos limites (%1).").arg(index));
    return m_items[static_cast<std::size_t>(index)];
}

void TMenuItem::Add(TMenuItem *item)
{
    // An item is listed under one parent at a time, so it leaves the old list before joining the
    // new one. Listing does not change which component owns it.
    if (item->m_parentItem)
        std::erase(item->m_parentItem->m_items, item);
    item->m_parentItem = this;
    m_items.push_back(item);
}

void TMenuItem::Click()
{
    if (Enabled() && OnClick)
        OnClick(this);
}

TMenuItem *TMenuItem::FindShortCut(TShortCut shortCut)
{
    // A disabled or hidden entry ends the search for its whole branch, so its sub-entries'
    // shortcuts are off too. Otherwise the first match in depth-first order wins.
    if (!Enabled() || !Visible())
        return nullptr;
    if (m_shortCut != 0 && m_shortCut == shortCut)
        return this;
    for (TMenuItem *child : m_items)
        if (TMenuItem *found = child->FindShortCut(shortCut))
            return found;
    return nullptr;
}

TMenu::TMenu(TComponent *owner) : QObject(ParentObject(owner)), TComponent(this, owner)
{
    // The root entry holds the menu's items; it is not one of the owner's
    // components.
    m_root = new TMenuItem(nullptr);
    // Without an owner the root has no Qt parent, so the menu adopts it and deletes it along with
    // itself.
    m_root->setParent(this);
}

bool TMenu::IsShortCut(TShortCut shortCut)
{
    if (shortCut == 0)
        return false;
    TMenuItem *item = m_root->FindShortCut(shortCut);
    if (!item)
        return false;
    // The result says that an entry matched, not that its handler did anything: an entry without
    // OnClick still uses up the key.
    Application.Guard(item, [item] { item->Click(); });
    return true;
}

TPopupMenu::TPopupMenu(TComponent *owner) : TMenu(owner) {}

QMenu *TPopupMenu::BuildMenu(QWidget *parent) const
{
    auto *menu = new QMenu(parent);
    FillMenu(menu, Root());
    return menu;
}

void TPopupMenu::Popup(const QPoint &screenPos)
{
    // OnPopup runs before the Qt menu is built, so its handler can still add, hide or rename
    // entries for this showing.
    FireEvent(OnPopup, this);
    // The Qt menu lives for one showing only; the actions belong to the items and outlive it.
    std::unique_ptr<QMenu> menu(BuildMenu(nullptr));
    menu->exec(screenPos);
}

TMainMenu::TMainMenu(TComponent *owner) : TMenu(owner) {}

QMenuBar *TMainMenu::MenuBar(QWidget *form)
{
    // Only the first call builds the bar, from the entries present then; later calls return that
    // same bar whatever form they pass.
    if (!m_bar) {
        m_bar = new QMenuBar(form);
        for (int i = 0; i < Count(); ++i) {
            TMenuItem *top = Items(i);
            if (top->Count() == 0) {
                m_bar->addAction(top->Action());
                continue;
            }
            QMenu *menu = m_bar->addMenu(top->Caption());
            FillMenu(menu, top);
        }
    }
    return m_bar;
}
