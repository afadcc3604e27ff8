#pragma once

#include "TComponent.h"
#include "UiTypes.h"

#include <QChar>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class TForm;
class TPopupMenu;
class TWinControl;

using TNotifyEvent = std::function<void(TObject *sender)>;
using TKeyEvent = std::function<void(TObject *sender, int &key, TShiftState shift)>;
// The typed character: '\r' for Enter, '\x1b' for Esc, '\b' for Backspace.
// Setting it to 0 swallows the key; another character replaces it.
using TKeyPressEvent = std::function<void(TObject *sender, QChar &key)>;

enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A control's font. Changes apply to the control at once.
class TFont
{
public:
    explicit TFont(QWidget *widget);
    QString Name() const;
    void SetName(const QString &name);
    int Size() const;
    void SetSize(int points);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    int Style() const; // TFontStyle flags
    void SetStyle(int styles);

private:
    QWidget *m_widget;
    TColor m_color = clWindowText;
};

// Something with a caption the translation component can set.
class ICaptioned
{
public:
    virtual ~ICaptioned() = default;
    virtual QString Caption() const = 0;
    virtual void SetCaption(const QString &caption) = 0;
};

// What every visible control has: enabled and visible state, colour, font,
// hint, geometry and alignment in its parent, pop-up menu, clicks. It is a
// second base of a Qt widget class; Widget() is that widget.
class TControl : public TComponent
{
public:
    QWidget *Widget() const { return m_widget; }
    // The control this one is placed in; nullptr for a form.
    TWinControl *Parent() const;
    // The form that holds this control (the form itself for a form).
    TForm *ParentForm() const;

    bool Enabled() const;
    void SetEnabled(bool enabled);
    // The control's own flag: a control of a hidden form is still Visible.
    virtual bool Visible() const;
    virtual void SetVisible(bool visible);

    TColor Color() const { return m_color; }
    virtual void SetColor(TColor color);
    TFont *Font() const { return m_font.get(); }

    QString Hint() const { return m_hint; }
    void SetHint(const QString &hint);
    bool ShowHint() const { return m_showHint; }
    void SetShowHint(bool show);

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetBounds(int left, int top, int width, int height);
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);
    TAlign Align() const { return m_align; }
    void SetAlign(TAlign align);

    TPopupMenu *PopupMenu() const { return m_popupMenu; }
    void SetPopupMenu(TPopupMenu *menu) { m_popupMenu = menu; }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

    // Runs the click as a user's click does: the handler unguarded, so the
    // caller sees what it throws.
    virtual void Click();

    // Whether a mouse click on the widget fires OnClick (buttons and boxes
    // report their clicks through their own signals instead).
    virtual bool ClicksOnMouse() const { return true; }

protected:
    TControl(QWidget *self, TComponent *owner);
    // Applies a colour to a palette role of the widget.
    void PaintRole(int role, TColor color);
    // Whether Color paints the text area (edits) besides the background.
    virtual bool ColorsTextArea() const { return false; }

private:
    QWidget *m_widget;
    std::unique_ptr<TFont> m_font;
    TColor m_color = clBtnFace;
    QString m_hint;
    bool m_showHint = true;
    TAlign m_align = alNone;
    TPopupMenu *m_popupMenu = nullptr;
};

// A control that can hold the focus and other controls: tab order, focus,
// keys, enter and exit. Data-aware controls derive from the concrete edits,
// which derive from this.
class TWinControl : public TControl
{
public:
    // The widget that holds the controls placed in this one.
    virtual QWidget *ClientArea() const;
    int ControlCount() const;
    TControl *Controls(int index) const;
    // Where alLeft, alTop... children of this control are laid out; created
    // on first use.
    class TAlignLayout *AlignLayout() const;
    // The alignment a new child control takes (a toolbar lines its buttons
    // up from the left).
    virtual TAlign DefaultChildAlign() const { return alNone; }

    int TabOrder() const;
    void SetTabOrder(int order);
    bool TabStop() const;
    void SetTabStop(bool tabStop);

    // Visible and enabled up to its form, which is shown.
    virtual bool CanFocus() const;
    // Throws EInvalidOperation when the control cannot take the focus.
    virtual void SetFocus();
    virtual bool Focused() const;

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

protected:
    TWinControl(QWidget *self, TComponent *owner);

private:
    int m_tabOrder = -1; // -1: creation order
    bool m_tabStop = true;
    mutable class TAlignLayout *m_layout = nullptr;
};

// The Qt parent for a new control: the given parent's client area, else the
// owner's when the owner is a control.
QWidget *ParentWidgetFor(TComponent *owner, TWinControl *parent);
// The nearest control at or above the widget, within its window.
TControl *ControlOf(QWidget *widget);
TWinControl *WinControlOf(QWidget *widget);
