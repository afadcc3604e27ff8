#pragma once

#include "TControl.h"

#include <QObject>
#include <QPoint>

class QAction;
class QMenu;
class QMenuBar;

// A menu entry: caption (with & accelerator), shortcut, enabled, visible,
// checked, and its click. Sub-entries are owned and listed in order.
class TMenuItem : public QObject, public TComponent, public ICaptioned
{
    Q_OBJECT
public:
    // The parent entry's owner keeps the item; parentItem lists it.
    explicit TMenuItem(TComponent *owner, TMenuItem *parentItem = nullptr);
    TMenuItem(TComponent *owner, class TMenu *menu);

    QString Caption() const override;
    void SetCaption(const QString &caption) override;
    TShortCut ShortCut() const { return m_shortCut; }
    void SetShortCut(TShortCut shortCut);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Visible() const;
    void SetVisible(bool visible);
    bool Checked() const;
    void SetChecked(bool checked);
    QString Hint() const;
    void SetHint(const QString &hint);

    int Count() const { return static_cast<int>(m_items.size()); }
    TMenuItem *Items(int index) const;
    void Add(TMenuItem *item);
    TMenuItem *ParentItem() const { return m_parentItem; }

    // Runs OnClick when the item is enabled; what the handler throws
    // reaches the caller.
    void Click();
    TNotifyEvent OnClick;

    QAction *Action() const { return m_action; }
    // The enabled, visible entry with that shortcut among this one and its
    // sub-entries, or nullptr.
    TMenuItem *FindShortCut(TShortCut shortCut);

private:
    QAction *m_action;
    TShortCut m_shortCut = 0;
    TMenuItem *m_parentItem = nullptr;
    std::vector<TMenuItem *> m_items;
};

// What pop-up and main menus share: the root entries, shortcut lookup.
class TMenu : public QObject, public TComponent
{
    Q_OBJECT
public:
    int Count() const { return m_root->Count(); }
    TMenuItem *Items(int index) const { return m_root->Items(index); }
    TMenuItem *Root() const { return m_root; }
    // Clicks the entry of that shortcut (guarded); false when none applies.
    bool IsShortCut(TShortCut shortCut);

protected:
    explicit TMenu(TComponent *owner);

private:
    TMenuItem *m_root;
};

class TPopupMenu : public TMenu
{
    Q_OBJECT
public:
    explicit TPopupMenu(TComponent *owner);
    // Shows the menu at a screen position; returns once it closed.
    void Popup(const QPoint &screenPos);
    TNotifyEvent OnPopup;
    // The menu as Qt shows it, built from the entries.
    QMenu *BuildMenu(QWidget *parent) const;
};

class TMainMenu : public TMenu
{
    Q_OBJECT
public:
    explicit TMainMenu(TComponent *owner);
    // The menu bar for a form, built once.
    QMenuBar *MenuBar(QWidget *form);

private:
    QMenuBar *m_bar = nullptr;
};
