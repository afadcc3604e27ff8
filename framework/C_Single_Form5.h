#pragma once

#include "C_Global_Form5.h"
#include "SingleWindow.h"

// The base of free-standing tool windows and dialogs: a close button ("Fechar
// a tela"), Esc to close, Enter to move to the next field; a memo and the
// grid pack's grids keep Enter, a data grid goes to its next column.
class TF_Single_Form5 : public TSingleWindow<TF_Global_Form5>
{
    Q_OBJECT
public:
    explicit TF_Single_Form5(TComponent *owner = nullptr);
};
