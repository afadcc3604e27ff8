#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

// The one application-wide filter that turns Qt's input into the kit's
// events: focus moves inside a form become OnExit / OnEnter (a message box
// or pop-up taking the activation does not), keys go through menu
// shortcuts, key preview and the control's key events, mouse clicks and
// context menus reach OnClick, OnDblClick and PopupMenu.
class EventHub : public QObject
{
    Q_OBJECT
public:
    // Installs the hub on the running QApplication once.
    static void Install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit EventHub(QObject *parent);
    void FocusChanged(QWidget *old, QWidget *now);
    bool KeyPressed(QWidget *target, QKeyEvent *event);
    bool KeyReleased(QWidget *target, QKeyEvent *event);

    bool m_reposting = false;
    quint64 m_lastMouse = 0;
};
