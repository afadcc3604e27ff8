#include "ComCtrls.h"

#include "Dialogs.h"
#include "UiExceptions.h"
#include "TApplication.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabBar>

// --- TTabSheet -----------------------------------------------------------

TTabSheet::TTabSheet(TComponent *owner, TPageControl *pageControl)
    : QWidget(pageControl ? pageControl->ClientArea() : nullptr), TWinControl(this, owner),
      m_pageControl(pageControl)
{
    setFocusPolicy(Qt::NoFocus);
    if (!m_pageControl)
        throw EInvalidOperation(QStringLiteral("Uma aba precisa de um controle de páginas."));
    m_pageControl->m_settingPage = true;
    m_pageControl->addTab(this, QString());
    m_pageControl->m_settingPage = false;
}

void TTabSheet::SetCaption(const QString &caption)
{
    m_caption = caption;
    m_pageControl->setTabText(PageIndex(), caption);
}

int TTabSheet::PageIndex() const
{
    return m_pageControl->indexOf(const_cast<TTabSheet *>(this));
}

// The page control's change handler keeps the last page it saw: a tab
// shown or hidden while the user's change of page is under way (an exit
// check the change of focus runs) must not take that change for seen.
void TTabSheet::SetTabVisible(bool visible)
{
    m_tabVisible = visible;
    m_pageControl->m_settingPage = true;
    m_pageControl->setTabVisible(PageIndex(), visible);
    m_pageControl->m_settingPage = false;
}

// --- TPageControl --------------------------------------------------------

TPageControl::TPageControl(TComponent *owner, TWinControl *parent)
    : QTabWidget(ParentWidgetFor(owner, parent)), TWinControl(this, owner)
{
    setFocusPolicy(Qt::TabFocus);
    tabBar()->setFocusPolicy(Qt::NoFocus);
    connect(tabBar(), &QTabBar::tabBarClicked, this, [this](int index) {
        // The user asks for a page: OnChanging may say no.
        bool allow = true;
        if (index != currentIndex() && index >= 0) {
            FireEvent(OnChanging, this, allow);
            if (!allow) {
                m_settingPage = true;
                QMetaObject::invokeMethod(
                    this,
                    [this, back = currentIndex()] {
                        setCurrentIndex(back);
                        m_settingPage = false;
                    },
                    Qt::QueuedConnection);
            }
        }
    });
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        const bool changed = index != m_lastIndex;
        m_lastIndex = index;
        if (!m_settingPage && changed)
            FireEvent(OnChange, this);
    });
}

QWidget *TPageControl::ClientArea() const
{
    return findChild<QStackedWidget *>();
}

TTabSheet *TPageControl::Pages(int index) const
{
    auto *page = dynamic_cast<TTabSheet *>(widget(index));
    if (!page)
        throw EInvalidOperation(QStringLiteral("Página %1 inexistente.").arg(index));
    return page;
}

TTabSheet *TPageControl::ActivePage() const
{
    return dynamic_cast<TTabSheet *>(currentWidget());
}

void TPageControl::SetActivePage(TTabSheet *page)
{
    if (page && page->PageControl() != this)
        throw EInvalidOperation(QStringLiteral("A aba %1 não pertence a %2.").arg(page->Name(), Name()));
    m_settingPage = true;
    setCurrentWidget(page);
    m_settingPage = false;
    m_lastIndex = currentIndex();
}

void TPageControl::SetActivePageIndex(int index)
{
    SetActivePage(Pages(index));
}

// --- dates ---------------------------------------------------------------

TDateTimePicker::TDateTimePicker(TComponent *owner, TWinControl *parent)
    : QDateTimeEdit(ParentWidgetFor(owner, parent)), TWinControl(this, owner)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    TControl::SetColor(clWindow);
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!m_settingValue)
            FireEvent(OnChange, this);
    });
}

QCalendarWidget *TDateTimePicker::calendarWidget() const
{
    QCalendarWidget *calendar = QDateTimeEdit::calendarWidget();
    if (!m_calendarWired) {
        m_calendarWired = true;
        // After the edit's own handling of the pick, which sets the date.
        auto *self = const_cast<TDateTimePicker *>(this);
        for (auto picked : {&QCalendarWidget::clicked, &QCalendarWidget::activated})
            connect(calendar, picked, self, [self] { FireEvent(self->OnCloseUp, self); });
    }
    return calendar;
}

// The edit opens its calendar from a key or a click: wired before either.
void TDateTimePicker::WireCalendarBeforeItOpens()
{
    if (calendarPopup())
        calendarWidget();
}

TDateTime TDateTimePicker::DateTime() const
{
    return TDateTime::FromQDateTime(dateTime());
}

void TDateTimePicker::SetDateTime(TDateTime value)
{
    DropTyping();
    m_settingValue = true;
    setDateTime(value.ToQDateTime());
    m_settingValue = false;
}

namespace {

bool IsDigitChar(QChar c)
{
    return c >= QChar('0') && c <= QChar('9');
}

// Whether a digit goes at this position of the shown text; the formats
// here have parts of fixed width, so the text lines up with the format.
bool DigitPosition(const QString &format, int position)
{
    static const QString digitLetters = QStringLiteral("dMyHhms");
    return position < format.size() && digitLetters.contains(format[position]);
}

} // namespace

void TDateTimePicker::ShowTyped()
{
    // Shown as typed: the editor must not read the half-typed text as a
    // date of its own.
    const QSignalBlocker block(lineEdit());
    lineEdit()->setText(m_typed);
    lineEdit()->setCursorPosition(m_typingAt);
}

void TDateTimePicker::TypeDigit(QChar digit)
{
    const QString format = displayFormat();
    if (!m_typing) {
        // The shown text, or the mask of an empty date.
        m_typed = text().size() == format.size() ? text() : format;
        for (int i = 0; i < m_typed.size(); ++i)
            if (DigitPosition(format, i) && !IsDigitChar(m_typed[i]))
                m_typed[i] = QChar('_');
        const QLineEdit *edit = lineEdit();
        m_typingAt = text().size() != format.size() ? 0
                     : edit->hasSelectedText()      ? edit->selectionStart()
                                                    : edit->cursorPosition();
        // From the start of the caret's part.
        while (m_typingAt > 0 && DigitPosition(format, m_typingAt - 1))
            --m_typingAt;
        m_typing = true;
    }
    while (m_typingAt < m_typed.size() && !DigitPosition(format, m_typingAt))
        ++m_typingAt;
    if (m_typingAt >= m_typed.size())
        return;
    m_typed[m_typingAt++] = digit;
    while (m_typingAt < m_typed.size() && !DigitPosition(format, m_typingAt))
        ++m_typingAt;
    ShowTyped();
    if (m_typingAt >= m_typed.size())
        FinishTyping();
}

void TDateTimePicker::SkipToNextPart()
{
    const QString format = displayFormat();
    // A separator typed right after a part was filled is the one crossed.
    if (m_typingAt == 0 || !DigitPosition(format, m_typingAt - 1))
        return;
    // The digits typed into the part go to its right, with zeros before
    // them: "3/" is the 3rd.
    int start = m_typingAt;
    while (start > 0 && DigitPosition(format, start - 1))
        --start;
    int end = m_typingAt;
    while (end < m_typed.size() && DigitPosition(format, end))
        ++end;
    const QString digits = m_typed.mid(start, m_typingAt - start);
    m_typed.replace(start, end - start, QString(end - start - digits.size(), QChar('0')) + digits);
    m_typingAt = end;
    while (m_typingAt < m_typed.size() && !DigitPosition(format, m_typingAt))
        ++m_typingAt;
    ShowTyped();
}

void TDateTimePicker::ShowHeldDate()
{
    const QSignalBlocker block(this);
    setDateTime(dateTime());
}

void TDateTimePicker::DropTyping()
{
    if (!m_typing)
        return;
    m_typing = false;
    ShowHeldDate();
}

bool TDateTimePicker::FinishTyping()
{
    if (!m_typing)
        return true;
    m_typing = false;
    QDateTime typed = QDateTime::fromString(m_typed, displayFormat());
    if (!typed.isValid() || typed < minimumDateTime() || typed > maximumDateTime()) {
        ShowHeldDate();
        MessageDlg(QStringLiteral("Data Inválida!"), mtError, mbOKOnly);
        return false;
    }
    // The parts the format does not show stay as they were.
    if (!(displayedSections() & TimeSections_Mask))
        typed.setTime(time());
    if (!(displayedSections() & DateSections_Mask))
        typed.setDate(date());
    setDateTime(typed);
    ShowHeldDate();
    return true;
}

void TDateTimePicker::keyPressEvent(QKeyEvent *e)
{
    WireCalendarBeforeItOpens();
    const QString text = e->text();
    const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!isReadOnly() && plain && text.size() == 1 && IsDigitChar(text[0])) {
        TypeDigit(text[0]);
        e->accept();
        return;
    }
    if (m_typing) {
        if (e->key() == Qt::Key_Escape) {
            DropTyping();
            e->accept();
            return;
        }
        if (plain && text.size() == 1 &&
            (text[0] == QChar('/') || text[0] == QChar(':') || text[0] == QChar(' '))) {
            SkipToNextPart();
            e->accept();
            return;
        }
        if (!FinishTyping()) {
            e->accept();
            return;
        }
    }
    QDateTimeEdit::keyPressEvent(e);
}

void TDateTimePicker::focusOutEvent(QFocusEvent *e)
{
    // A message box taking the activation is no end of the typing.
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
        FinishTyping();
    QDateTimeEdit::focusOutEvent(e);
}

void TDateTimePicker::mousePressEvent(QMouseEvent *e)
{
    WireCalendarBeforeItOpens();
    if (FinishTyping())
        QDateTimeEdit::mousePressEvent(e);
}

void TDateTimePicker::wheelEvent(QWheelEvent *e)
{
    if (FinishTyping())
        QDateTimeEdit::wheelEvent(e);
}

void TDateTimePicker::SetKind(TDateTimeKind kind)
{
    setCalendarPopup(kind == dtkDate);
    setDisplayFormat(kind == dtkDate ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("HH:mm:ss"));
}

namespace {

// The value that stands for "no date" in the date edit.
const QDate NoDate(1752, 9, 14);

} // namespace

TDateEdit::TDateEdit(TComponent *owner, TWinControl *parent) : TDateTimePicker(owner, parent)
{
    setMinimumDate(NoDate);
    setSpecialValueText(QStringLiteral(" "));
    Clear();
}

bool TDateEdit::IsEmpty() const
{
    return date() == NoDate;
}

void TDateEdit::Clear()
{
    SetDateTime(TDateTime::FromQDate(NoDate));
}

TDateTime TDateEdit::Date() const
{
    return IsEmpty() ? TDateTime() : TDateTimePicker::Date();
}

void TDateEdit::SetDate(TDateTime value)
{
    SetDateTime(value.DatePart());
}
