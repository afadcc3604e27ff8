// The order list's taxpayer-registry lookup: at load, a start-up unit hands
// the orders folder a factory whose lookup owns a hidden registry window and
// passes its query and answer through.

#include "U_SEFAZ.h"

#include "RegistroSefaz.h"

#include "ModuleRegistry.h"

#include <memory>

namespace {

class RegistroSefazJanela : public pedido::RegistroSefaz
{
public:
    int ConsultaCNPJ(double codigoEmpresa, const QString &cnpj, const QString &uf) override
    {
        return Janela_->ConsultaCNPJ(codigoEmpresa, cnpj, uf);
    }
    QString XMLCadastro() const override { return Janela_->XMLCadastro.XML; }

private:
    FormPtr<TF_SEFAZ> Janela_{CreateForm<TF_SEFAZ>()};
};

const bool RegistroSefazRegistrado = [] {
    shell::RegisterStartupUnit(
        [] { pedido::RegistraFabricaRegistroSefaz([] { return std::make_unique<RegistroSefazJanela>(); }); });
    return true;
}();

} // namespace
