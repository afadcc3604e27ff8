#pragma once

// The taxpayer-registry check of a manifest's customers before it is
// released (the window TF_ExpedicaoNovoConsultaClienteSefaz). It belongs to
// the integration folder, which registers its factory at load; until then
// the factory gives a check that can look nobody up, so every order of the
// manifest counts as not looked up and a release needs the override.

#include <QString>

#include <functional>
#include <memory>

class TComponent;

namespace romaneio {

// One check, made for one release and freed afterwards, also on a refusal.
class ConsultaClienteSefaz
{
public:
    virtual ~ConsultaClienteSefaz() = default;

    // romaneioConsulta: the manifest whose customers are checked.
    virtual void SetRomaneioConsulta(double romaneio) = 0;
    // Shows the check modally; it looks the customers up and sets the
    // answers below.
    virtual void ShowModal() = 0;
    // A customer of the manifest is blocked; sMsg names them.
    virtual bool bloqueado() const = 0;
    virtual QString sMsg() const = 0;
    // Orders whose customer could not be looked up.
    virtual double qtdeNaoConsultado() const = 0;
    // Whether the user may release those orders anyway: false stops the
    // release (the check has said why).
    virtual bool validarPedidosSemConsulta() = 0;
};

// Makes a check owned by `dono`, the window that releases.
using FabricaConsultaClienteSefaz = std::function<std::unique_ptr<ConsultaClienteSefaz>(TComponent *dono)>;

// Replaces the factory; an empty one restores the default.
void RegistraFabricaConsultaClienteSefaz(FabricaConsultaClienteSefaz fabrica);
std::unique_ptr<ConsultaClienteSefaz> CriaConsultaClienteSefaz(TComponent *dono);

} // namespace romaneio
