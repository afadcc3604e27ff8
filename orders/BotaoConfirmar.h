#pragma once

class QString;
class TForm;
class TSpeedButton;
class TToolBar;

// "&Confirmar" at the head of a single window's toolbar, after a separator,
// with the window's close button moved after it.
TSpeedButton *BotaoConfirmar(TForm &form, TToolBar *barra, TSpeedButton *sair, const char *nome,
                             const QString &dica);
