/*
 * Builds a small fixed window that pairs each manifest state with its colour. The constructor
 * takes states, colours and captions from the same rules the list uses to paint its rows, so
 * legend and list stay in agreement.
 */
#include "U_Romaneio_Legenda.h"

#include "RomaneioRegras.h"

#include "CriaControle.h"

#include "ExtCtrls.h"
#include "StdCtrls.h"

TF_Romaneio_Legenda *F_Romaneio_Legenda = nullptr;

TF_Romaneio_Legenda::TF_Romaneio_Legenda(TComponent *owner) : TF_Single_Form5(owner)
{
    SetName(QStringLiteral("F_Romaneio_Legenda"));
    SetCaption(QStringLiteral("Legenda"));
    SetBorderStyle(bsSingle);
    SetPosition(poScreenCenter);
    resize(300, 190);
    int topo = 48;
    int i = 0;
    // Both arrays hold four entries, so the list of states must not grow past four without
    // enlarging them.
    for (romaneio::EstadoRomaneio estado : romaneio::EstadosDaLegenda) {
        const TColor cor = romaneio::CorDoEstado(estado);
        Cores[i] = CriaControle<TPanel>(this, this, "", 16, topo, 28, 20);
        Cores[i]->SetName(QStringLiteral("pnCor%1").arg(i + 1));
        Cores[i]->SetColor(cor);
        Legendas[i] = CriaControle<TLabel>(this, this, "", 56, topo + 2, 220, 18);
        Legendas[i]->SetName(QStringLiteral("lbLegenda%1").arg(i + 1));
        Legendas[i]->SetCaption(romaneio::LegendaDoEstado(estado));
        Legendas[i]->Font()->SetColor(cor);
        Legendas[i]->Font()->SetStyle(fsBold);
        // Lines start at 48, 80, 112 and 144; the fourth swatch, 20 high, ends at 164, inside the
        // height of 190.
        topo += 32;
        ++i;
    }
}

TF_Romaneio_Legenda::~TF_Romaneio_Legenda()
{
    // Clears the global only if it still points here, so that destroying an older window doesn't
    // drop a newer one.
    if (F_Romaneio_Legenda == this)
        F_Romaneio_Legenda = nullptr;
}
