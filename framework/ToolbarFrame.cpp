/*
 * Builds the white toolbar area of a base window and sets the form's caption, border and position.
 * Panel_ToolBar holds the other three parts, whose alignments divide its height, and the returned
 * struct gives the caller a pointer to each.
 */
#include "ToolbarFrame.h"

#include "ExtCtrls.h"
#include "TForm.h"

namespace {

// The form is passed as the owner, while the parent decides which control the component sits in.
template <class T> T *Named(TForm &form, TWinControl *parent, const char *name)
{
    auto *component = new T(&form, parent);
    component->SetName(QString::fromLatin1(name));
    return component;
}

} // namespace

ToolbarFrame BuildToolbarFrame(TForm &form)
{
    form.SetCaption(QStringLiteral("<Inserir um Título>"));
    form.SetBorderStyle(bsSingle);
    form.SetPosition(poScreenCenter);

    ToolbarFrame frame{};
    frame.Panel_ToolBar = Named<TPanel>(form, &form, "Panel_ToolBar");
    frame.Panel_ToolBar->SetAlign(alTop);
    frame.Panel_ToolBar->SetHeight(54);
    frame.Panel_ToolBar->SetBevelOuter(bvNone);
    frame.Panel_ToolBar->SetColor(clWhite);

    frame.Bevel_Panel = Named<TBevel>(form, frame.Panel_ToolBar, "Bevel_Panel");
    frame.Bevel_Panel->SetShape(bsBottomLine);
    frame.Bevel_Panel->SetHeight(2);
    frame.Bevel_Panel->SetAlign(alBottom);

    frame.Panel_TopToolBar = Named<TPanel>(form, frame.Panel_ToolBar, "Panel_TopToolBar");
    frame.Panel_TopToolBar->SetAlign(alTop);
    frame.Panel_TopToolBar->SetHeight(4);
    frame.Panel_TopToolBar->SetBevelOuter(bvNone);
    frame.Panel_TopToolBar->SetColor(clWhite);

    // Takes what the aligned siblings leave of the panel: 54 less 4 at the top and 2 for the
    // bottom line, so 48.
    frame.ToolBar1 = Named<TToolBar>(form, frame.Panel_ToolBar, "ToolBar1");
    frame.ToolBar1->SetAlign(alClient);
    frame.ToolBar1->SetColor(clWhite);
    return frame;
}
