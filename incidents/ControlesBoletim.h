#pragma once

// Small control habits the incident windows share: a field enabled with the
// window colour or disabled with the menu colour, and a caption as wide as
// its text.

#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "UiTypes.h"

#include <algorithm>

namespace boletim {

// Enabled with the window colour, or disabled with the menu colour. A
// group's caption row belongs to the panel behind it: a radio group only
// changes its state.
inline void HabilitaComCor(TControl *c, bool habilita)
{
    c->SetEnabled(habilita);
    if (!dynamic_cast<TRadioGroup *>(c))
        c->SetColor(habilita ? clWindow : clMenu);
}

// A caption at (l, t), at least `largura` wide and never narrower than its
// text in the font it is shown in.
inline TLabel *Rotulo(TComponent *owner, TWinControl *parent, const QString &texto, int l, int t,
                      int largura = 160)
{
    auto *r = new TLabel(owner, parent);
    r->SetCaption(texto);
    r->SetBounds(l, t, std::max(largura, r->fontMetrics().horizontalAdvance(texto) + 2), 16);
    return r;
}

} // namespace boletim
