#include "TForm.h"

#include "UiExceptions.h"
#include "Menus.h"
#include "TAlignLayout.h"
#include "TApplication.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>

namespace {

QWidget *OwnerWindow(TComponent *owner)
{
    auto *c = dynamic_cast<TControl *>(owner);
    return c ? c->Widget()->window() : nullptr;
}

} // namespace

TForm::TForm(TComponent *owner) : QWidget(OwnerWindow(owner), Qt::Window), TWinControl(this, owner)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(640, 480);
    SetColor(clBtnFace);
    setWindowTitle(QString());
}

// By now the derived window is gone: its destroy handler would read freed
// members, so a form deleted without Free, Release or its owner skips it.
TForm::~TForm()
{
    OnDestroy = nullptr;
}

// Runs while the whole window still exists: from Free, from the deferred
// delete of Release or caFree, and from the destroy step of the form whose
// window holds this one (its owner's), which goes before its own.
void TForm::RunDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    FireEvent(OnDestroy, this);
    for (TForm *owned : findChildren<TForm *>(Qt::FindDirectChildrenOnly))
        owned->RunDestroy();
}

void TForm::Free()
{
    RunDestroy();
    delete this;
}

void TForm::Release()
{
    hide();
    deleteLater();
}

void TForm::DoCreate()
{
    if (m_created)
        return;
    m_created = true;
    FireEvent(OnCreate, this);
}

void TForm::PlaceOnScreen()
{
    QWidget *relative = nullptr;
    if (m_position == poOwnerFormCenter || m_position == poMainFormCenter)
        relative = parentWidget() ? parentWidget()->window() : Application.Handle();
    QRect area;
    if (relative)
        area = relative->frameGeometry();
    else if (m_position != poDesigned && m_position != poDefault && screen())
        area = screen()->availableGeometry();
    if (area.isValid())
        move(area.center() - rect().center());
}

void TForm::Show()
{
    DoCreate();
    if (!isVisible())
        PlaceOnScreen();
    show();
    raise();
    activateWindow();
}

void TForm::Hide()
{
    hide();
}

void TForm::SetVisible(bool visible)
{
    if (visible)
        Show();
    else
        Hide();
}

int TForm::ShowModal()
{
    if (Modal() || isVisible())
        throw EInvalidOperation(
            QStringLiteral("Não é possível abrir a janela %1 em modo modal: ela já está aberta.")
                .arg(Name()));
    m_modalResult = mrNone;
    const QPointer<QWidget> covered = QApplication::activeWindow();
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    m_modalLoop = &loop;
    Show();
    Application.ModalStarted(this);
    if (isVisible())
        loop.exec(QEventLoop::DialogExec);
    m_modalLoop = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
    // As on the desktop the original ran on, closing a modal window gives
    // the activation back to its owner, or to the window it covered when it
    // has none (the offscreen platform would leave the hidden window as the
    // focus window).
    if (QWidget *owner = parentWidget() ? parentWidget()->window() : covered.data();
        owner && owner->isVisible())
        owner->activateWindow();
    return m_modalResult;
}

void TForm::SetModalResult(int result)
{
    m_modalResult = result;
    if (Modal() && result != mrNone)
        QMetaObject::invokeMethod(this, &TForm::CloseModal, Qt::QueuedConnection);
}

bool TForm::CloseQuery()
{
    bool canClose = true;
    if (!FireEvent(OnCloseQuery, this, canClose))
        return false;
    return canClose;
}

void TForm::CloseModal()
{
    if (!Modal() || m_modalResult == mrNone)
        return;
    TCloseAction action = caHide;
    if (!CloseQuery() || !FireEvent(OnClose, this, action) || action == caNone) {
        m_modalResult = mrNone;
        return;
    }
    if (action == caFree)
        deleteLater();
    hide();
}

void TForm::Close()
{
    if (Modal()) {
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction action = caHide;
    if (!FireEvent(OnClose, this, action))
        return;
    switch (action) {
    case caNone:
        break;
    case caHide:
        hide();
        break;
    case caMinimize:
        showMinimized();
        break;
    case caFree:
        Release();
        break;
    }
}

void TForm::closeEvent(QCloseEvent *e)
{
    // The window's close box asks as Close does; Close itself hides.
    e->ignore();
    Close();
}

void TForm::hideEvent(QHideEvent *e)
{
    QWidget::hideEvent(e);
    if (m_modalLoop && !e->spontaneous()) {
        m_modalLoop->exit();
        m_modalLoop = nullptr;
    }
}

bool TForm::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::DeferredDelete:
        RunDestroy();
        break;
    case QEvent::Show:
        if (!e->spontaneous())
            FireEvent(OnShow, this);
        break;
    case QEvent::Hide:
        if (!e->spontaneous())
            FireEvent(OnHide, this);
        break;
    case QEvent::WindowActivate:
        FireEvent(OnActivate, this);
        break;
    case QEvent::WindowDeactivate:
        FireEvent(OnDeactivate, this);
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

TWinControl *TForm::ActiveControl() const
{
    QWidget *focus = focusWidget();
    TWinControl *c = focus ? WinControlOf(focus) : nullptr;
    return c == this ? nullptr : c;
}

void TForm::SetActiveControl(TWinControl *control)
{
    if (!control) {
        TakeFocusFromControls();
        return;
    }
    if (control->ParentForm() != this)
        throw EInvalidOperation(
            QStringLiteral("O controle %1 não pertence à janela %2.").arg(control->Name(), Name()));
    if (isVisible())
        control->SetFocus();
    else
        control->Widget()->setFocus(Qt::OtherFocusReason);
}

void TForm::TakeFocusFromControls()
{
    m_exitRefused = false;
    TWinControl *leaving = EnteredControl();
    // The form itself takes the focus, so no control keeps it.
    setFocus(Qt::OtherFocusReason);
    // An inactive window reports no focus move: its exit runs here.
    if (leaving && EnteredControl() == leaving && !m_exitRefused)
        FocusArrived(this);
    const bool kept = ActiveControl() != nullptr;
    if (!m_exitRefused && !kept)
        return;
    m_exitRefused = false;
    throw EAbort();
}

void TForm::SelectNext(bool forward)
{
    focusNextPrevChild(forward);
}

void TForm::SetBorderStyle(TFormBorderStyle style)
{
    m_borderStyle = style;
    Qt::WindowFlags flags = Qt::Window;
    switch (style) {
    case bsNone:
        flags |= Qt::FramelessWindowHint;
        break;
    case bsSingle:
        flags |= Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
        break;
    case bsDialog:
    case bsToolWindow:
        flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    default:
        break;
    }
    const bool shown = isVisible();
    setWindowFlags(flags);
    if (shown)
        show();
}

void TForm::SetMenu(TMainMenu *menu)
{
    m_menu = menu;
    AlignLayout()->setMenuBar(menu ? menu->MenuBar(this) : nullptr);
}

void TForm::FocusArrived(TWinControl *control)
{
    if (m_exiting)
        return;
    TWinControl *arrived = control == this ? nullptr : control;
    TWinControl *previous = EnteredControl();
    if (previous == arrived)
        return;
    if (previous) {
        const bool passed = ExitPasses(previous);
        TWinControl *now = ActiveControl();
        // A handler that sent the focus to a third control chose where the
        // user goes, even when it then refuses (clear a box, go to the customer).
        const bool sentElsewhere = now && now != previous && now != arrived;
        if (!passed) {
            m_exitRefused = true;
            if (!sentElsewhere && ReturnFocusTo(previous))
                return;
        }
        arrived = now;
    }
    Enter(arrived);
}

void TForm::LinkExitDone(TWinControl *control, bool accepted)
{
    m_linkRefused = accepted ? nullptr : control->Widget();
}

TWinControl *TForm::EnteredControl() const
{
    return m_entered && m_enteredWidget && WinControlOf(m_enteredWidget) == m_entered ? m_entered : nullptr;
}

bool TForm::ExitPasses(TWinControl *leaving)
{
    const bool linkRefused = m_linkRefused && m_linkRefused == leaving->Widget();
    m_linkRefused = nullptr;
    if (linkRefused)
        return false;
    const QPointer<QWidget> alive = leaving->Widget();
    m_exiting = true;
    const bool passed = FireEvent(leaving->OnExit, leaving);
    m_exiting = false;
    if (!alive)
        return true; // the handler freed its control: nothing to go back to
    // The common refusal: a message, then the focus back on the field.
    return passed && ActiveControl() != leaving;
}

bool TForm::ReturnFocusTo(TWinControl *control)
{
    QWidget *w = control->Widget();
    if (!w->isVisible() || !w->isEnabled())
        return false;
    m_entered = control;
    m_enteredWidget = w;
    w->setFocus(Qt::OtherFocusReason);
    return true;
}

void TForm::Enter(TWinControl *control)
{
    m_entered = control;
    m_enteredWidget = control ? control->Widget() : nullptr;
    if (control)
        FireEvent(control->OnEnter, control);
}

bool TForm::DispatchShortCut(QWidget *focus, TShortCut shortCut)
{
    for (TControl *c = ControlOf(focus); c; c = c->Parent())
        if (c->PopupMenu() && c->PopupMenu()->IsShortCut(shortCut))
            return true;
    return m_menu && m_menu->IsShortCut(shortCut);
}
