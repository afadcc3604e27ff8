/*
 * Supplies the non-template half of TSingleWindow: building the close button and Esc menu, and the
 * bodies of its default handlers. Esc triggers the menu entry, which clicks the button, whose
 * handler closes the form. Showing the form records its name as the current one, and destroying it
 * clears that record.
 */
#include "SingleWindow.h"

#include "FormAtual.h"

#include "ExtCtrls.h"
#include "Menus.h"
#include "TApplication.h"
#include "TForm.h"

TSpeedButton *AddToolButton(TForm &form, TToolBar *toolBar, const char *name, const QString &caption,
                            const QString &hint)
{
    auto *button = new TSpeedButton(&form, toolBar);
    button->SetName(QString::fromLatin1(name));
    button->SetCaption(caption);
    button->SetHint(hint);
    button->SetFlat(true);
    button->SetWidth(64);
    return button;
}

TToolBar *DialogToolBar(TForm &form)
{
    auto *bar = new TToolBar(&form, &form);
    bar->SetName(QStringLiteral("ToolBar1"));
    bar->SetAlign(alTop);
    bar->SetHeight(50);
    bar->SetColor(clWhite);
    return bar;
}

SingleWindowParts BuildSingleWindow(TForm &form, TToolBar *toolBar, const SingleWindowTexts &texts)
{
    // TSingleWindow calls this after the frame's constructor, so this border style replaces the
    // one the frame set.
    form.SetBorderStyle(bsSizeable);
    form.SetKeyPreview(true);

    // Only creates the parts; TSingleWindow's constructor attaches the click handlers once it has
    // them.
    SingleWindowParts parts{};
    parts.B_Sair = AddToolButton(form, toolBar, "B_Sair", QStringLiteral("&Sair"), texts.CloseHint);
    parts.PopupMenu3 = new TPopupMenu(&form);
    parts.PopupMenu3->SetName(QStringLiteral("PopupMenu3"));
    parts.Sair1 = new TMenuItem(&form, parts.PopupMenu3);
    parts.Sair1->SetName(QStringLiteral("Sair1"));
    parts.Sair1->SetCaption(texts.MenuCaption);
    parts.Sair1->SetShortCut(ShortCut(VK_ESCAPE));
    form.SetPopupMenu(parts.PopupMenu3);
    return parts;
}

namespace single_window {

void Close(TForm &form)
{
    form.Close();
}

// Goes through the button instead of closing the form, so Esc follows the same path as a click.
void ClickClose(TSpeedButton &button)
{
    button.Click();
}

void Create()
{
    // The caller's window repaints before this one prepares its data.
    Application.ProcessMessages();
}

void Show(const TForm &form)
{
    RegistraFormAtual(form.Name());
}

void Destroy()
{
    LimpaFormAtual();
}

} // namespace single_window
