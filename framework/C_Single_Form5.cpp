/*
 * Gives the shared single-window base its Portuguese close texts and default Enter rules.
 */
#include "C_Single_Form5.h"

TF_Single_Form5::TF_Single_Form5(TComponent *owner)
    : TSingleWindow(owner, {QStringLiteral("Fechar a tela"), QStringLiteral("&Sair")}, EnterRules{})
{}
