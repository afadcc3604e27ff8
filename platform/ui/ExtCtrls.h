#pragma once

#include "TControl.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QObject>
#include <QProgressBar>
#include <QScrollArea>
#include <QToolButton>

#include <vector>

class QButtonGroup;
class QTimer;

enum TBevelCut { bvNone, bvLowered, bvRaised };

// A container with an optional centred caption and a bevel.
class TPanel : public QFrame, public TWinControl, public ICaptioned
{
    Q_OBJECT
public:
    explicit TPanel(TComponent *owner, TWinControl *parent = nullptr);
    QString Caption() const override { return m_caption; }
    void SetCaption(const QString &caption) override;
    TBevelCut BevelOuter() const { return m_bevel; }
    void SetBevelOuter(TBevelCut bevel);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QString m_caption;
    TBevelCut m_bevel = bvRaised;
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };

// A line or frame drawn for looks.
class TBevel : public QWidget, public TControl
{
    Q_OBJECT
public:
    explicit TBevel(TComponent *owner, TWinControl *parent = nullptr);
    TBevelShape Shape() const { return m_shape; }
    void SetShape(TBevelShape shape);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    TBevelShape m_shape = bsBox;
};

class TGroupBox : public QGroupBox, public TWinControl, public ICaptioned
{
    Q_OBJECT
public:
    explicit TGroupBox(TComponent *owner, TWinControl *parent = nullptr);
    QString Caption() const override { return title(); }
    void SetCaption(const QString &caption) override { setTitle(caption); }
};

// A group of radio buttons made from a list of captions.
class TRadioGroup : public QGroupBox, public TWinControl, public ICaptioned
{
    Q_OBJECT
public:
    explicit TRadioGroup(TComponent *owner, TWinControl *parent = nullptr);
    QString Caption() const override { return title(); }
    void SetCaption(const QString &caption) override { setTitle(caption); }
    QStringList Items() const { return m_items; }
    void SetItems(const QStringList &items);
    int ItemIndex() const;
    void SetItemIndex(int index); // -1 = none
    void SetColumns(int columns);
    // OnClick fires when the chosen entry changes.
    bool ClicksOnMouse() const override { return false; }

protected:
    // The user chose an entry: fires OnClick.
    virtual void ItemChosen();

private:
    void Rebuild();
    QStringList m_items;
    int m_columns = 1;
    QButtonGroup *m_group;
    bool m_settingIndex = false;
};

// A toolbar button: caption (with & accelerator) under its glyph, hint,
// flat look. It never takes the focus, so clicking it runs no exit.
class TSpeedButton : public QToolButton, public TControl, public ICaptioned
{
    Q_OBJECT
public:
    explicit TSpeedButton(TComponent *owner, TWinControl *parent = nullptr);
    QString Caption() const override { return text(); }
    void SetCaption(const QString &caption) override;
    void SetGlyph(const QIcon &glyph);
    bool Flat() const { return autoRaise(); }
    void SetFlat(bool flat) { setAutoRaise(flat); }
    bool ClicksOnMouse() const override { return false; }
};

// A white strip across the top of a window that lines its buttons up from
// the left.
class TToolBar : public QFrame, public TWinControl
{
    Q_OBJECT
public:
    explicit TToolBar(TComponent *owner, TWinControl *parent = nullptr);
    TAlign DefaultChildAlign() const override { return alLeft; }
    // As tall as its tallest button, so a top strip never clips its row.
    QSize sizeHint() const override;
};

class TImage : public QLabel, public TControl
{
    Q_OBJECT
public:
    explicit TImage(TComponent *owner, TWinControl *parent = nullptr);
    void SetPicture(const QPixmap &picture);
    // Throws EInvalidOperation when the file cannot be read as a picture.
    void LoadFromFile(const QString &fileName);
    QPixmap Picture() const { return m_picture; }
    void SetStretch(bool stretch);
    void SetCenter(bool center);

private:
    QPixmap m_picture;
};

class TProgressBar : public QProgressBar, public TWinControl
{
    Q_OBJECT
public:
    explicit TProgressBar(TComponent *owner, TWinControl *parent = nullptr);
    int Min() const { return minimum(); }
    void SetMin(int min) { setMinimum(min); }
    int Max() const { return maximum(); }
    void SetMax(int max) { setMaximum(max); }
    int Position() const { return value(); }
    void SetPosition(int position) { setValue(position); }
    void SetStep(int step) { m_step = step; }
    void StepIt() { setValue(std::min(maximum(), value() + m_step)); }

private:
    int m_step = 10;
};

// The strip at the bottom of a window: one simple text or a row of panels.
class TStatusBar : public QFrame, public TWinControl
{
    Q_OBJECT
public:
    explicit TStatusBar(TComponent *owner, TWinControl *parent = nullptr);
    QString SimpleText() const;
    void SetSimpleText(const QString &text);
    // Adds a panel of that width (0 = the rest); returns its index.
    int AddPanel(int width);
    int PanelCount() const { return static_cast<int>(m_panels.size()); }
    QString PanelText(int index) const;
    void SetPanelText(int index, const QString &text);

private:
    QLabel *Panel(int index) const;
    QLabel *m_simple;
    std::vector<QLabel *> m_panels;
};

class TScrollBox : public QScrollArea, public TWinControl
{
    Q_OBJECT
public:
    explicit TScrollBox(TComponent *owner, TWinControl *parent = nullptr);
    QWidget *ClientArea() const override { return widget(); }
};

// Dragged by the user, resizes the control aligned before it.
class TSplitter : public QWidget, public TControl
{
    Q_OBJECT
public:
    explicit TSplitter(TComponent *owner, TWinControl *parent = nullptr);
    int MinSize() const { return m_minSize; }
    void SetMinSize(int size) { m_minSize = size; }
    TNotifyEvent OnMoved;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    TControl *Neighbour() const;
    int m_minSize = 30;
    QPoint m_dragStart;
    int m_startSize = 0;
    bool m_dragging = false;
};

// Calls OnTimer every Interval milliseconds while enabled.
class TTimer : public QObject, public TComponent
{
    Q_OBJECT
public:
    explicit TTimer(TComponent *owner);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    int Interval() const;
    void SetInterval(int msecs);
    TNotifyEvent OnTimer;

private:
    void Update();
    QTimer *m_timer;
    bool m_enabled = true;
};
