#include "ComCtrls.h"

#include "UiExceptions.h"
#include "TApplication.h"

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

void TTabSheet::SetTabVisible(bool visible)
{
    m_tabVisible = visible;
    m_pageControl->m_settingPage = true;
    m_pageControl->setTabVisible(PageIndex(), visible);
    m_pageControl->m_settingPage = false;
    m_pageControl->m_lastIndex = m_pageControl->currentIndex();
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

TDateTime TDateTimePicker::DateTime() const
{
    return TDateTime::FromQDateTime(dateTime());
}

void TDateTimePicker::SetDateTime(TDateTime value)
{
    m_settingValue = true;
    setDateTime(value.ToQDateTime());
    m_settingValue = false;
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
