/*
 * Implements the kit's panels, groups, buttons, bars, images, splitter and timer on top of Qt
 * classes. Each class inherits a Qt class together with a kit base, and its constructor hands
 * itself to that base along with the owner. Setters push state into the Qt side; user input and
 * timeouts come back through Qt signals or mouse events and leave as the kit's own events.
 * Out-of-range indexes, negative intervals and unreadable pictures throw EInvalidOperation before
 * anything has changed.
 */
#include "ExtCtrls.h"

#include "UiExceptions.h"
#include "TAlignLayout.h"
#include "TApplication.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QTimer>

// --- TPanel --------------------------------------------------------------

TPanel::TPanel(TComponent *owner, TWinControl *parent)
    : QFrame(ParentWidgetFor(owner, parent)), TWinControl(this, owner)
{
    setFocusPolicy(Qt::NoFocus);
    SetColor(clBtnFace);
    SetBevelOuter(bvRaised);
}

void TPanel::SetCaption(const QString &caption)
{
    m_caption = caption;
    // QFrame knows nothing of m_caption, so the repaint has to be requested here.
    update();
}

void TPanel::SetBevelOuter(TBevelCut bevel)
{
    m_bevel = bevel;
    setFrameStyle(bevel == bvNone ? QFrame::NoFrame
                                  : QFrame::Panel | (bevel == bvRaised ? QFrame::Raised : QFrame::Sunken));
}

void TPanel::paintEvent(QPaintEvent *e)
{
    // The frame goes first so that the caption lands on top of it. contentsRect leaves out the
    // bevel, and an & in the caption underlines the letter after it.
    QFrame::paintEvent(e);
    if (m_caption.isEmpty())
        return;
    QPainter p(this);
    p.drawText(contentsRect(), Qt::AlignCenter | Qt::TextShowMnemonic, m_caption);
}

// --- TBevel --------------------------------------------------------------

TBevel::TBevel(TComponent *owner, TWinControl *parent)
    : QWidget(ParentWidgetFor(owner, parent)), TControl(this, owner)
{}

void TBevel::SetShape(TBevelShape shape)
{
    m_shape = shape;
    update();
}

void TBevel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor dark = ToQColor(clBtnShadow);
    const QColor light = ToQColor(clBtnHighlight);
    // A one-pixel pen makes drawRect cover one pixel more than the rectangle's size. Shrinking it
    // keeps the right and bottom edges visible: a 100 x 20 widget gives 99 x 19, painted over
    // columns 0 to 99 and rows 0 to 19.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    // Gives the etched look: a dark line and a light copy shifted by offset, which must point
    // across the line, not along it.
    auto line = [&](QPoint a, QPoint b, QPoint offset) {
        p.setPen(dark);
        p.drawLine(a, b);
        p.setPen(light);
        p.drawLine(a + offset, b + offset);
    };
    switch (m_shape) {
    case bsBox:
    case bsFrame:
        p.setPen(dark);
        p.drawRect(r);
        break;
    case bsTopLine:
        line(r.topLeft(), r.topRight(), QPoint(0, 1));
        break;
    case bsBottomLine:
        line(r.bottomLeft() - QPoint(0, 1), r.bottomRight() - QPoint(0, 1), QPoint(0, 1));
        break;
    case bsLeftLine:
        line(r.topLeft(), r.bottomLeft(), QPoint(1, 0));
        break;
    case bsRightLine:
        line(r.topRight() - QPoint(1, 0), r.bottomRight() - QPoint(1, 0), QPoint(1, 0));
        break;
    case bsSpacer:
        break;
    }
}

// --- group boxes ---------------------------------------------------------

TGroupBox::TGroupBox(TComponent *owner, TWinControl *parent)
    : QGroupBox(ParentWidgetFor(owner, parent)), TWinControl(this, owner)
{
    setFocusPolicy(Qt::NoFocus);
}

TRadioGroup::TRadioGroup(TComponent *owner, TWinControl *parent)
    : QGroupBox(ParentWidgetFor(owner, parent)), TWinControl(this, owner), m_group(new QButtonGroup(this))
{
    setFocusPolicy(Qt::NoFocus);
    // Tight margins: a group sized for one row of options under its title
    // must show the whole row.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 2, 8, 2);
    grid->setVerticalSpacing(2);
    // Changing the choice toggles two buttons, the old one off and the new one on. Only the "on"
    // half counts, so one change gives one ItemChosen, and m_settingIndex silences changes made by
    // SetItemIndex.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on && !m_settingIndex)
            ItemChosen();
    });
}

void TRadioGroup::ItemChosen()
{
    FireEvent(OnClick, this);
}

void TRadioGroup::SetItems(const QStringList &items)
{
    m_items = items;
    Rebuild();
}

void TRadioGroup::SetColumns(int columns)
{
    // Rebuild divides by m_columns, so zero and negative values become one column.
    m_columns = std::max(1, columns);
    Rebuild();
}

void TRadioGroup::Rebuild()
{
    // The index lives only in the buttons' checked state, so it must be read before they are
    // deleted.
    const int index = ItemIndex();
    // buttons() returns a list of its own, so removing and deleting inside the loop does not
    // disturb the iteration.
    for (QAbstractButton *b : m_group->buttons()) {
        m_group->removeButton(b);
        delete b;
    }
    auto *grid = static_cast<QGridLayout *>(layout());
    // Rounded up, and filled column by column: 5 items in 2 columns give (5 + 2 - 1) / 2 = 3 rows,
    // so item 3 lands in row 0 of column 1.
    const int rows = int((m_items.size() + m_columns - 1) / m_columns);
    for (int i = 0; i < m_items.size(); ++i) {
        auto *b = new QRadioButton(m_items[i], this);
        m_group->addButton(b, i);
        grid->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
    }
    // The choice is kept by position, not by caption, and without firing OnClick. If the new list
    // is too short for the old index, nothing stays chosen and ItemIndex returns -1.
    if (index < m_items.size())
        SetItemIndex(index);
}

int TRadioGroup::ItemIndex() const
{
    return m_group->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    if (index < -1 || index >= m_items.size())
        throw EInvalidOperation(QStringLiteral("Índice %1 fora da lista.").arg(index));
    // Set only after the range check, so the throw above cannot leave the flag on and mute later
    // clicks.
    m_settingIndex = true;
    if (index == -1) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while
        // all are cleared and then restored.
        m_group->setExclusive(false);
        for (QAbstractButton *b : m_group->buttons())
            b->setChecked(false);
        m_group->setExclusive(true);
    } else {
        m_group->button(index)->setChecked(true);
    }
    m_settingIndex = false;
}

// --- toolbar and buttons -------------------------------------------------

TSpeedButton::TSpeedButton(TComponent *owner, TWinControl *parent)
    : QToolButton(ParentWidgetFor(owner, parent)), TControl(this, owner)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setIconSize(QSize(24, 24));
    // The click runs through Application.Guard, the same route that menu items and their shortcuts
    // take.
    connect(this, &QToolButton::clicked, this, [this] { Application.Guard(this, [this] { Click(); }); });
}

void TSpeedButton::SetCaption(const QString &caption)
{
    setText(caption);
}

void TSpeedButton::SetGlyph(const QIcon &glyph)
{
    setIcon(glyph);
    // A null icon returns the button to text only, so no room is kept for a missing glyph.
    setToolButtonStyle(glyph.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
}

TToolBar::TToolBar(TComponent *owner, TWinControl *parent)
    : QFrame(ParentWidgetFor(owner, parent)), TWinControl(this, owner)
{
    setFocusPolicy(Qt::NoFocus);
    SetColor(clWhite);
    AlignLayout()->setContentsMargins(2, 2, 2, 2);
}

QSize TToolBar::sizeHint() const
{
    // Takes the tallest direct child that is not hidden. A child that was given a size counts with
    // its actual height, others with their size hint; with heights 24 and 40 and margins of 2 the
    // result is 40 + 2 + 2 = 44.
    int altura = 0;
    for (const QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!w->isHidden())
            altura =
                std::max(altura, w->testAttribute(Qt::WA_Resized) ? w->height() : w->sizeHint().height());
    const QMargins m = AlignLayout()->contentsMargins();
    return QSize(QFrame::sizeHint().width(), altura + m.top() + m.bottom());
}

// --- TImage --------------------------------------------------------------

TImage::TImage(TComponent *owner, TWinControl *parent)
    : QLabel(ParentWidgetFor(owner, parent)), TControl(this, owner)
{}

void TImage::SetPicture(const QPixmap &picture)
{
    m_picture = picture;
    setPixmap(picture);
}

void TImage::LoadFromFile(const QString &fileName)
{
    // Loaded into a local first, so a failed read leaves the current picture in place.
    QPixmap picture;
    if (!picture.load(fileName))
        throw EInvalidOperation(QStringLiteral("Não foi possível ler a imagem %1.").arg(fileName));
    SetPicture(picture);
}

void TImage::SetStretch(bool stretch)
{
    // Stretching fills the label without keeping the picture's proportions.
    setScaledContents(stretch);
}

void TImage::SetCenter(bool center)
{
    setAlignment(center ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
}

// --- TProgressBar, TStatusBar ----------------------------------------------

TProgressBar::TProgressBar(TComponent *owner, TWinControl *parent)
    : QProgressBar(ParentWidgetFor(owner, parent)), TWinControl(this, owner)
{
    setFocusPolicy(Qt::NoFocus);
    setRange(0, 100);
    // A new QProgressBar stands one below its minimum, at -1. Without this, Position would start
    // at -1 and the first StepIt would reach 9 instead of 10.
    setValue(0);
}

TStatusBar::TStatusBar(TComponent *owner, TWinControl *parent)
    : QFrame(ParentWidgetFor(owner, parent)), TWinControl(this, owner), m_simple(new QLabel(this))
{
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 1, 4, 1);
    row->addWidget(m_simple, 1);
    resize(width(), 22);
    SetAlign(alBottom);
}

QString TStatusBar::SimpleText() const
{
    return m_simple->text();
}

void TStatusBar::SetSimpleText(const QString &text)
{
    m_simple->setText(text);
}

int TStatusBar::AddPanel(int width)
{
    // Panels replace the simple text: from the first AddPanel on its label stays hidden, though
    // SetSimpleText still stores the text.
    m_simple->hide();
    auto *panel = new QLabel(this);
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    if (width > 0)
        panel->setFixedWidth(width);
    // Only panels without a fixed width get a stretch factor, so they share the space the fixed
    // ones leave. The cast relies on the constructor having installed a QHBoxLayout.
    static_cast<QHBoxLayout *>(layout())->addWidget(panel, width > 0 ? 0 : 1);
    m_panels.push_back(panel);
    return PanelCount() - 1;
}

QLabel *TStatusBar::Panel(int index) const
{
    // PanelText and SetPanelText both come through here, so this is their range check too.
    if (index < 0 || index >= PanelCount())
        throw EInvalidOperation(QStringLiteral("Painel %1 inexistente na barra de status.").arg(index));
    return m_panels[static_cast<std::size_t>(index)];
}

QString TStatusBar::PanelText(int index) const
{
    return Panel(index)->text();
}

void TStatusBar::SetPanelText(int index, const QString &text)
{
    Panel(index)->setText(text);
}

// --- TScrollBox ----------------------------------------------------------

TScrollBox::TScrollBox(TComponent *owner, TWinControl *parent)
    : QScrollArea(ParentWidgetFor(owner, parent)), TWinControl(this, owner)
{
    setFocusPolicy(Qt::NoFocus);
    auto *content = new QWidget;
    content->resize(400, 400);
    setWidget(content);
    // The content keeps its own size instead of following the viewport, and scroll bars appear
    // when it does not fit.
    setWidgetResizable(false);
}

// --- TSplitter -----------------------------------------------------------

TSplitter::TSplitter(TComponent *owner, TWinControl *parent)
    : QWidget(ParentWidgetFor(owner, parent)), TControl(this, owner)
{
    resize(4, 4);
    SetAlign(alLeft);
    setCursor(Qt::SizeHorCursor);
}

TControl *TSplitter::Neighbour() const
{
    // The nearest control with the same alignment created before it.
    TWinControl *p = Parent();
    if (!p)
        return nullptr;
    TControl *found = nullptr;
    for (int i = 0; i < p->ControlCount(); ++i) {
        TControl *c = p->Controls(i);
        if (c == this)
            break;
        // Later matches overwrite earlier ones, so the last one before the splitter wins: with
        // left-aligned A, B and then the splitter, B is resized. Hidden controls are passed over.
        if (c->Align() == Align() && c->Visible())
            found = c;
    }
    return found;
}

void TSplitter::mousePressEvent(QMouseEvent *e)
{
    TControl *n = Neighbour();
    if (!n || e->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    // Global coordinates are needed because the splitter itself moves as its neighbour is resized,
    // which would shift local ones during the drag.
    m_dragStart = e->globalPosition().toPoint();
    const bool horizontal = Align() == alLeft || Align() == alRight;
    m_startSize = horizontal ? n->Width() : n->Height();
    setCursor(horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor);
}

void TSplitter::mouseMoveEvent(QMouseEvent *e)
{
    TControl *n = Neighbour();
    if (!m_dragging || !n)
        return;
    // Measured from the press, not from the previous move, so the edge meets the mouse again after
    // hitting the minimum. From a start size of 200, moving 50 to the right gives 250 for alLeft
    // and 150 for alRight.
    const QPoint delta = e->globalPosition().toPoint() - m_dragStart;
    switch (Align()) {
    case alLeft:
        n->SetWidth(std::max(m_minSize, m_startSize + delta.x()));
        break;
    case alRight:
        n->SetWidth(std::max(m_minSize, m_startSize - delta.x()));
        break;
    case alTop:
        n->SetHeight(std::max(m_minSize, m_startSize + delta.y()));
        break;
    case alBottom:
        n->SetHeight(std::max(m_minSize, m_startSize - delta.y()));
        break;
    default:
        break;
    }
}

void TSplitter::mouseReleaseEvent(QMouseEvent *)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    // Fires once at the end of a drag, not for each step of it.
    FireEvent(OnMoved, this);
}

// --- TTimer --------------------------------------------------------------

TTimer::TTimer(TComponent *owner)
    : QObject(owner ? owner->AsQObject() : nullptr), TComponent(this, owner), m_timer(new QTimer(this))
{
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, [this] { FireEvent(OnTimer, this); });
    // m_enabled starts out true, so a new timer runs at once with the one-second interval.
    Update();
}

void TTimer::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    Update();
}

int TTimer::Interval() const
{
    return m_timer->interval();
}

void TTimer::SetInterval(int msecs)
{
    if (msecs < 0)
        throw EInvalidOperation(QStringLiteral("Intervalo de temporizador negativo (%1).").arg(msecs));
    m_timer->setInterval(msecs);
    Update();
}

void TTimer::Update()
{
    // An interval of 0 means stopped here, whereas a bare QTimer would fire continuously.
    // m_enabled is kept, so a later positive interval starts it again. Calling start on a running
    // timer begins a full new interval.
    if (m_enabled && m_timer->interval() > 0)
        m_timer->start();
    else
        m_timer->stop();
}
