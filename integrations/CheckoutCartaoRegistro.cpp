// The order windows' card checkout: at load, a start-up unit hands the
// orders folder a factory whose client runs each call on a fresh
// TCieloCheckout, as the windows make one client per call.

#include "Cielo_API_Checkout.h"

#include "CheckoutCartao.h"
#include "ModuleRegistry.h"

#include <memory>

namespace {

class CheckoutCartaoCielo : public pedido::CheckoutCartao
{
public:
    QString CriarLinkPagamento(const QString &idPedido, QString &jsonRetorno) override
    {
        return TCieloCheckout().CriarLinkPagamento(idPedido, jsonRetorno);
    }
    QString ConsultarPagamentoIDLink(const QString &idPedido, QString &jsonRetorno) override
    {
        return TCieloCheckout().ConsultarPagamentoIDLink(idPedido, jsonRetorno);
    }
    QString CancelarTransacao(const QString &idPedido, QString &jsonRetorno) override
    {
        return TCieloCheckout().CancelarTransacao(idPedido, jsonRetorno);
    }
    QString ExcluirLinkPagamento(const QString &idPedido, QString &jsonRetorno) override
    {
        return TCieloCheckout().ExcluirLinkPagamento(idPedido, jsonRetorno);
    }
    QString getCamposJsonString(const QString &json, const QString &membro) override
    {
        return TCieloCheckout().getCamposJsonString(json, membro);
    }
};

const bool CheckoutCartaoRegistrado = [] {
    shell::RegisterStartupUnit([] {
        pedido::RegistraFabricaCheckoutCartao([] { return std::make_unique<CheckoutCartaoCielo>(); });
    });
    return true;
}();

} // namespace
