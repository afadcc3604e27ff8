#pragma once

#include "TControl.h"

#include <TDateTime.h>

#include <QDateTimeEdit>
#include <QTabWidget>

class TPageControl;

// One page of a page control; its caption is the tab's text.
class TTabSheet : public QWidget, public TWinControl, public ICaptioned
{
    Q_OBJECT
public:
    TTabSheet(TComponent *owner, TPageControl *pageControl);
    QString Caption() const override { return m_caption; }
    void SetCaption(const QString &caption) override;
    TPageControl *PageControl() const { return m_pageControl; }
    int PageIndex() const;
    // A hidden tab keeps its page; showing it puts it back in its place.
    bool TabVisible() const { return m_tabVisible; }
    void SetTabVisible(bool visible);

private:
    TPageControl *m_pageControl;
    QString m_caption;
    bool m_tabVisible = true;
};

using TTabChangingEvent = std::function<void(TObject *sender, bool &allowChange)>;

class TPageControl : public QTabWidget, public TWinControl
{
    Q_OBJECT
public:
    explicit TPageControl(TComponent *owner, TWinControl *parent = nullptr);
    QWidget *ClientArea() const override;

    int PageCount() const { return count(); }
    TTabSheet *Pages(int index) const;
    TTabSheet *ActivePage() const;
    // Shows the page without running OnChange, as code does.
    void SetActivePage(TTabSheet *page);
    int ActivePageIndex() const { return currentIndex(); }
    void SetActivePageIndex(int index);

    // OnChanging may refuse a change the user asks for; OnChange follows it.
    TTabChangingEvent OnChanging;
    TNotifyEvent OnChange;

private:
    friend class TTabSheet;
    bool m_settingPage = false;
    int m_lastIndex = -1;
};

enum TDateTimeKind { dtkDate, dtkTime };

// A date (or time) picker with a drop-down calendar. Typed digits fill the
// shown date from the caret's part on, as in a masked edit ("31022026"
// types 31/02/2026); the typed date takes effect when the last digit is
// typed or the typing ends (another key, a click, the focus leaving). A
// typed date that does not exist is refused with "Data Inválida!" and the
// date stays as it was; Esc drops what was typed.
class TDateTimePicker : public QDateTimeEdit, public TWinControl
{
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ ReadOnly WRITE SetReadOnly)
public:
    explicit TDateTimePicker(TComponent *owner, TWinControl *parent = nullptr);
    // Read-only: no typing, stepping, wheel or calendar changes the date.
    bool ReadOnly() const { return isReadOnly(); }
    virtual void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }
    TDateTime DateTime() const;
    void SetDateTime(TDateTime value);
    TDateTime Date() const { return DateTime().DatePart(); }
    void SetDate(TDateTime value) { SetDateTime(value); }
    void SetKind(TDateTimeKind kind);
    bool ColorsTextArea() const override { return true; }
    bool ClicksOnMouse() const override { return false; }
    // The drop-down calendar, made on its first use (a window of many date
    // fields builds none) with its pick wired to OnCloseUp.
    QCalendarWidget *calendarWidget() const;

    TNotifyEvent OnChange;
    // A day was picked in the drop-down calendar; the date already holds it.
    TNotifyEvent OnCloseUp;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;

private:
    void WireCalendarBeforeItOpens();
    void TypeDigit(QChar digit);
    void SkipToNextPart();
    void ShowTyped();
    void ShowHeldDate();
    // Applies the typed date, or refuses it; true when it was accepted or
    // nothing was typed.
    bool FinishTyping();
    void DropTyping();

    bool m_settingValue = false;
    mutable bool m_calendarWired = false;
    // While digits are being typed: the text they fill and the position of
    // the next one.
    bool m_typing = false;
    QString m_typed;
    int m_typingAt = 0;
};

// A date field that may be empty (no date).
class TDateEdit : public TDateTimePicker
{
    Q_OBJECT
public:
    explicit TDateEdit(TComponent *owner, TWinControl *parent = nullptr);
    bool IsEmpty() const;
    void Clear();
    // 0 (the epoch) while empty.
    TDateTime Date() const;
    void SetDate(TDateTime value);
};
