#pragma once

// The small builders the windows of this folder lay their controls out with:
// a control named and placed on its parent, and a label with its text.

#include "StdCtrls.h"
#include "TControl.h"

template <class Control>
Control *NovoControle(TComponent *dono, TWinControl *pai, const char *nome, int left, int top, int width,
                      int height)
{
    auto *controle = new Control(dono, pai);
    controle->SetName(QString::fromLatin1(nome));
    controle->SetBounds(left, top, width, height);
    return controle;
}

inline TLabel *NovoRotulo(TComponent *dono, TWinControl *pai, const char *nome, const QString &texto,
                          int left, int top, int width)
{
    auto *rotulo = NovoControle<TLabel>(dono, pai, nome, left, top, width, 17);
    rotulo->SetCaption(texto);
    return rotulo;
}
