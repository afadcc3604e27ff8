#pragma once

#include <QString>

// The name of the window the user is working in: the single and list bases
// record their window's Name when they are shown and clear it when they are
// destroyed. Read by code that has to tag what it does with the screen.
QString NomeFormAtual();
void RegistraFormAtual(const QString &name);
void LimpaFormAtual();
