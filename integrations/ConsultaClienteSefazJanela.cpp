// The registry check of a manifest's customers at its release: at load, a
// start-up unit hands the manifests folder a factory whose check is the
// window "Consulta Cliente Sefaz", made for one release and freed after it.

#include "U_ExpedicaoNovoConsultaClienteSefaz.h"

#include "ConsultaClienteSefaz.h"

#include "ModuleRegistry.h"

#include <memory>

namespace {

class ConsultaClienteSefazJanela : public romaneio::ConsultaClienteSefaz
{
public:
    explicit ConsultaClienteSefazJanela(TComponent *dono)
        : Janela_(CreateForm<TF_ExpedicaoNovoConsultaClienteSefaz>(dono))
    {}

    void SetRomaneioConsulta(double romaneio) override { Janela_->romaneioConsulta = romaneio; }
    void ShowModal() override { Janela_->ShowModal(); }
    bool bloqueado() const override { return Janela_->bloqueado; }
    QString sMsg() const override { return Janela_->sMsg; }
    double qtdeNaoConsultado() const override { return Janela_->qtdeNaoConsultado; }
    bool validarPedidosSemConsulta() override { return Janela_->validarPedidosSemConsulta(); }

private:
    FormPtr<TF_ExpedicaoNovoConsultaClienteSefaz> Janela_;
};

const bool ConsultaClienteSefazRegistrada = [] {
    shell::RegisterStartupUnit([] {
        romaneio::RegistraFabricaConsultaClienteSefaz(
            [](TComponent *dono) { return std::make_unique<ConsultaClienteSefazJanela>(dono); });
    });
    return true;
}();

} // namespace
