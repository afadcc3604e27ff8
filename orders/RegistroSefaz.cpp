/*
 * Keeps one factory for the whole process and creates lookups from it, falling back to one that
 * answers -1 with empty XML when the factory is unset or returns null.
 */
#include "RegistroSefaz.h"

namespace pedido {

namespace {

class RegistroSefazInacessivel : public RegistroSefaz
{
public:
    int ConsultaCNPJ(double, const QString &, const QString &) override { return -1; }
    QString XMLCadastro() const override { return {}; }
};

FabricaRegistroSefaz &FabricaAtual()
{
    // Built on first call, so registration during static initialisation finds it ready.
    static FabricaRegistroSefaz fabrica;
    return fabrica;
}

} // namespace

void RegistraFabricaRegistroSefaz(FabricaRegistroSefaz fabrica)
{
    FabricaAtual() = std::move(fabrica);
}

std::unique_ptr<RegistroSefaz> CriaRegistroSefaz()
{
    if (FabricaAtual())
        if (auto registro = FabricaAtual()())
            return registro;
    return std::make_unique<RegistroSefazInacessivel>();
}

} // namespace pedido
