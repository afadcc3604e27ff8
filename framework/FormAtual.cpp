/*
 * Keeps one window name for the whole program, empty until one is registered.
 */
#include "FormAtual.h"

namespace {
QString &Current()
{
    static QString name;
    return name;
}
} // namespace

QString NomeFormAtual()
{
    return Current();
}

void RegistraFormAtual(const QString &name)
{
    Current() = name;
}

void LimpaFormAtual()
{
    Current().clear();
}
