#include "C_Single_Form.h"

// The older window's texts: its hint and menu entry were left in Spanish.
TF_Single_Form::TF_Single_Form(TComponent *owner)
    : TSingleWindow(owner, {QStringLiteral("Cerra la pantalla"), QStringLiteral("&Salir")},
                    EnterRules{.MemoKeepsEnter = false, .CxGridKeepsEnter = false})
{}
