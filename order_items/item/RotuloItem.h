#pragma once

// The labels the item window and its dialogs place beside their fields.

#include "StdCtrls.h"

namespace itempedido {

inline TLabel *Rotulo(TComponent *owner, TWinControl *parent, const char *texto, int l, int t, int w = 120)
{
    auto *r = new TLabel(owner, parent);
    // Placed before its caption is set, so the caption does not size a label
    // whose bounds are given.
    r->SetBounds(l, t, w, 16);
    r->SetCaption(QString::fromUtf8(texto));
    return r;
}

} // namespace itempedido
