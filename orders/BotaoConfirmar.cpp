/*
 * Puts a spacer 8 wide and then a confirm button 80 wide on a toolbar, and returns the new button
 * to the caller.
 */
#include "BotaoConfirmar.h"

#include "SingleWindow.h"

#include "ExtCtrls.h"
#include "TForm.h"

TSpeedButton *BotaoConfirmar(TForm &form, TToolBar *barra, TSpeedButton *sair, const char *nome,
                             const QString &dica)
{
    // Made before the button so that it stands ahead of it.
    auto *separador = new TBevel(&form, barra);
    separador->SetName(QStringLiteral("ToolButton1"));
    separador->SetShape(bsSpacer);
    separador->SetWidth(8);
    separador->SetAlign(alLeft);
    TSpeedButton *confirmar = AddToolButton(form, barra, nome, QStringLiteral("&Confirmar"), dica);
    confirmar->SetWidth(80);
    // Aligned again, the close button goes to the end of the row.
    sair->SetAlign(alLeft);
    return confirmar;
}
