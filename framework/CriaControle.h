#pragma once

#include "TControl.h"

#include <QString>

// A named control of a window built in code, placed on its parent.
template <class T>
T *CriaControle(TComponent *owner, TWinControl *parent, const char *name, int l, int t, int w, int h)
{
    auto *c = new T(owner, parent);
    c->SetName(QString::fromLatin1(name));
    c->SetBounds(l, t, w, h);
    return c;
}
