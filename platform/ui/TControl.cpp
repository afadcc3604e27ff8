/*
 * Maps the properties of controls onto the Qt widget behind each one: geometry, font and focus are
 * read from the widget, while colour, hint, alignment and tab settings are also kept in fields.
 * Parents and children are found by walking the Qt widget tree and casting each widget to a
 * control. Changes that affect alignment are passed to the parent's layout, which is made on first
 * request. A new tab order rebuilds the focus chain of the whole form.
 */
#include "TControl.h"

#include "EventHub.h"
#include "UiExceptions.h"
#include "TAlignLayout.h"
#include "TApplication.h"
#include "TForm.h"

#include <QWidget>

#include <algorithm>

// --- TFont ---------------------------------------------------------------

TFont::TFont(QWidget *widget) : m_widget(widget) {}

QString TFont::Name() const
{
    return m_widget->font().family();
}

void TFont::SetName(const QString &name)
{
    QFont f = m_widget->font();
    f.setFamily(name);
    m_widget->setFont(f);
}

int TFont::Size() const
{
    // Qt gives -1 here when the font's size was set in pixels.
    return m_widget->font().pointSize();
}

void TFont::SetSize(int points)
{
    QFont f = m_widget->font();
    f.setPointSize(points);
    m_widget->setFont(f);
}

void TFont::SetColor(TColor color)
{
    m_color = color;
    QPalette p = m_widget->palette();
    const QColor c = ToQColor(color);
    // Captions, edit text and button text are drawn with different palette roles, so all three get
    // the colour.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, c);
    m_widget->setPalette(p);
}

int TFont::Style() const
{
    const QFont f = m_widget->font();
    return (f.bold() ? fsBold : 0) | (f.italic() ? fsItalic : 0) | (f.underline() ? fsUnderline : 0) |
           (f.strikeOut() ? fsStrikeOut : 0);
}

void TFont::SetStyle(int styles)
{
    // The flags replace the whole style: fsBold | fsUnderline is 5, which sets those two and
    // clears italic and strike-out. Family and size survive because the current font is copied
    // first.
    QFont f = m_widget->font();
    f.setBold(styles & fsBold);
    f.setItalic(styles & fsItalic);
    f.setUnderline(styles & fsUnderline);
    f.setStrikeOut(styles & fsStrikeOut);
    m_widget->setFont(f);
}

// --- TControl ------------------------------------------------------------

TControl::TControl(QWidget *self, TComponent *owner)
    : TComponent(self, owner), m_widget(self), m_font(std::make_unique<TFont>(self))
{
    // The widget is used from here on, so a concrete class must list its QWidget base before this
    // one.
    EventHub::Install();
    // A control made while its container is on screen shows at once.
    if (!self->isWindow() && self->parentWidget() && self->parentWidget()->isVisible())
        self->setVisible(true);
    if (TWinControl *parent = Parent(); parent && parent->DefaultChildAlign() != alNone)
        SetAlign(parent->DefaultChildAlign());
}

TWinControl *TControl::Parent() const
{
    // A window stops the search even when it has a Qt parent, so a form owned by another form has
    // no parent control.
    if (m_widget->isWindow())
        return nullptr;
    return WinControlOf(m_widget->parentWidget());
}

TForm *TControl::ParentForm() const
{
    return dynamic_cast<TForm *>(m_widget->window());
}

bool TControl::Enabled() const
{
    // Qt sets this attribute only for an explicit disable, so a control inside a disabled
    // container still reports true. CanFocus asks isEnabled instead, which takes the containers
    // into account.
    return !m_widget->testAttribute(Qt::WA_ForceDisabled);
}

void TControl::SetEnabled(bool enabled)
{
    m_widget->setEnabled(enabled);
}

bool TControl::Visible() const
{
    // A child not yet shown counts as hidden in Qt, though nobody hid it. Only an explicit hide
    // sets both conditions and gives false.
    return !m_widget->isHidden() || !m_widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

void TControl::SetVisible(bool visible)
{
    m_widget->setVisible(visible);
    if (TWinControl *p = Parent())
        p->AlignLayout()->invalidate();
}

void TControl::PaintRole(int role, TColor color)
{
    QPalette p = m_widget->palette();
    p.setColor(QPalette::ColorRole(role), ToQColor(color));
    m_widget->setPalette(p);
}

void TControl::SetColor(TColor color)
{
    m_color = color;
    PaintRole(QPalette::Window, color);
    if (ColorsTextArea())
        PaintRole(QPalette::Base, color);
    // Without this a child widget would not paint its Window colour and the parent would show
    // through.
    m_widget->setAutoFillBackground(true);
}

void TControl::SetHint(const QString &hint)
{
    m_hint = hint;
    m_widget->setToolTip(m_showHint ? hint : QString());
}

void TControl::SetShowHint(bool show)
{
    m_showHint = show;
    // Setting the same hint again refreshes the tooltip; the text itself is kept while hints are
    // off.
    SetHint(m_hint);
}

int TControl::Left() const
{
    return m_widget->x();
}

int TControl::Top() const
{
    return m_widget->y();
}

int TControl::Width() const
{
    return m_widget->width();
}

int TControl::Height() const
{
    return m_widget->height();
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    m_widget->setGeometry(left, top, width, height);
    // The parent's layout decides where an aligned control goes, so it has to be worked out again
    // with the new size. An unaligned control keeps exactly these bounds.
    if (m_align != alNone)
        if (TWinControl *p = Parent())
            p->AlignLayout()->invalidate();
}

void TControl::SetLeft(int left)
{
    SetBounds(left, Top(), Width(), Height());
}

void TControl::SetTop(int top)
{
    SetBounds(Left(), top, Width(), Height());
}

void TControl::SetWidth(int width)
{
    SetBounds(Left(), Top(), width, Height());
}

void TControl::SetHeight(int height)
{
    SetBounds(Left(), Top(), Width(), height);
}

void TControl::SetAlign(TAlign align)
{
    m_align = align;
    TWinControl *p = Parent();
    if (!p)
        return;
    if (align == alNone)
        p->AlignLayout()->RemoveControl(this);
    else
        p->AlignLayout()->AddControl(this);
}

void TControl::Click()
{
    // An exception from the handler goes to the caller. Code that calls this from the event loop
    // needs Guard around it.
    if (OnClick)
        OnClick(this);
}

// --- TWinControl ---------------------------------------------------------

TWinControl::TWinControl(QWidget *self, TComponent *owner) : TControl(self, owner)
{
    if (self->focusPolicy() == Qt::NoFocus)
        m_tabStop = false;
}

QWidget *TWinControl::ClientArea() const
{
    return Widget();
}

namespace {

std::vector<TControl *> ChildControls(const TWinControl *c)
{
    std::vector<TControl *> result;
    // Owned forms are Qt children too, but they are windows and are left out. Plain Qt widgets are
    // skipped, and controls nested inside them are not searched for.
    for (QObject *o : c->ClientArea()->children())
        if (auto *w = qobject_cast<QWidget *>(o); w && !w->isWindow())
            if (auto *control = dynamic_cast<TControl *>(w))
                result.push_back(control);
    return result;
}

std::vector<TWinControl *> ChildWinControls(const TWinControl *c)
{
    std::vector<TWinControl *> result;
    for (TControl *control : ChildControls(c))
        if (auto *w = dynamic_cast<TWinControl *>(control))
            result.push_back(w);
    return result;
}

// The tab chain of a container: children ordered by TabOrder (explicit
// orders first among equals), each followed by its own children.
void CollectTabChain(const TWinControl *c, std::vector<QWidget *> &chain)
{
    auto children = ChildWinControls(c);
    std::vector<std::pair<int, TWinControl *>> keyed;
    for (std::size_t i = 0; i < children.size(); ++i)
        keyed.emplace_back(children[i]->TabOrder(), children[i]);
    // Equal keys keep the order of the child list. With three children, giving the third order 0
    // makes the keys 0, 1, 0, so the focus goes first, third, second.
    std::stable_sort(keyed.begin(), keyed.end(), [](auto &a, auto &b) { return a.first < b.first; });
    for (auto &[order, child] : keyed) {
        chain.push_back(child->Widget());
        CollectTabChain(child, chain);
    }
}

void RebuildTabChain(TWinControl *root)
{
    std::vector<QWidget *> chain;
    CollectTabChain(root, chain);
    // The pairs are linked from front to back, as Qt needs for a chain: A to B, then B to C.
    // Starting at 1 leaves an empty or single-entry chain alone.
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

} // namespace

int TWinControl::ControlCount() const
{
    return static_cast<int>(ChildControls(this).size());
}

TControl *TWinControl::Controls(int index) const
{
    auto children = ChildControls(this);
    if (index < 0 || index >= static_cast<int>(children.size()))
        throw EInvalidOperation(QStringLiteral("Índice de controle fora dos limites (%1).").arg(index));
    return children[static_cast<std::size_t>(index)];
}

TAlignLayout *TWinControl::AlignLayout() const
{
    if (!m_layout) {
        QWidget *area = ClientArea();
        // The pointer is cached after the first call. A TAlignLayout already on the client area is
        // reused; a new one becomes that widget's layout and is owned by it.
        m_layout = qobject_cast<TAlignLayout *>(area->layout());
        if (!m_layout)
            m_layout = new TAlignLayout(area);
    }
    return m_layout;
}

int TWinControl::TabOrder() const
{
    if (m_tabOrder >= 0)
        return m_tabOrder;
    TWinControl *p = Parent();
    if (!p)
        return 0;
    // Without an explicit order the position among the siblings counts, so it can shift when an
    // earlier sibling goes away.
    auto siblings = ChildWinControls(p);
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void TWinControl::SetTabOrder(int order)
{
    // Negative orders become 0, so a control cannot be put back to creation order, which is stored
    // as -1.
    m_tabOrder = std::max(0, order);
    if (TForm *form = ParentForm())
        RebuildTabChain(form);
}

bool TWinControl::TabStop() const
{
    return m_tabStop;
}

void TWinControl::SetTabStop(bool tabStop)
{
    m_tabStop = tabStop;
    // ClickFocus takes the control out of the Tab sequence but still lets a click or SetFocus
    // reach it, so CanFocus can remain true.
    Widget()->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

bool TWinControl::CanFocus() const
{
    QWidget *w = Widget();
    return w->window()->isVisible() && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

void TWinControl::SetFocus()
{
    // Callers must check CanFocus or be ready for the exception. TForm::SetActiveControl sets the
    // focus on the widget directly while its form is hidden, because this test would fail then.
    if (!CanFocus())
        throw EInvalidOperation(
            QStringLiteral("Não é possível focar o controle %1: está invisível ou desabilitado.")
                .arg(Name()));
    Widget()->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const
{
    return Widget()->hasFocus();
}

// --- lookup helpers --------------------------------------------------------

QWidget *ParentWidgetFor(TComponent *owner, TWinControl *parent)
{
    // The client area is used rather than the widget itself, since a control may place its
    // children in an inner widget. An owner that is no TWinControl, such as the application, gives
    // no Qt parent.
    if (parent)
        return parent->ClientArea();
    if (auto *c = dynamic_cast<TWinControl *>(owner))
        return c->ClientArea();
    return nullptr;
}

TControl *ControlOf(QWidget *widget)
{
    // The window itself is still tested before the walk stops, so a click on bare form background
    // finds the form. The search does not go on into the window that owns it.
    for (QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (auto *c = dynamic_cast<TControl *>(w))
            return c;
    return nullptr;
}

TWinControl *WinControlOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (auto *c = dynamic_cast<TWinControl *>(w))
            return c;
    return nullptr;
}
