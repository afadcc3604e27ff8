#pragma once

// The card acquirer's checkout the order windows call to create, read, void
// and delete an order's payment link. The integration folder registers the
// real client at load; until then the factory gives one that answers every
// call with a text saying the checkout is not available, so a card order is
// never closed or cancelled as if the checkout had agreed.
//
// Every operation takes the order key (SEQUENCIAL_PEDIDO) as text, returns
// "OK" or the text of what failed, puts the service's JSON answer in
// jsonRetorno, and raises nothing.

#include <QString>

#include <functional>
#include <memory>

namespace pedido {

class CheckoutCartao
{
public:
    virtual ~CheckoutCartao() = default;

    virtual QString CriarLinkPagamento(const QString &idPedido, QString &jsonRetorno) = 0;
    virtual QString ConsultarPagamentoIDLink(const QString &idPedido, QString &jsonRetorno) = 0;
    virtual QString CancelarTransacao(const QString &idPedido, QString &jsonRetorno) = 0;
    virtual QString ExcluirLinkPagamento(const QString &idPedido, QString &jsonRetorno) = 0;
    // The named member of a JSON object text; empty when the text is not an
    // object, the member is missing, or anything fails.
    virtual QString getCamposJsonString(const QString &json, const QString &membro) = 0;
};

// The text every call of the default checkout answers.
QString CheckoutCartaoIndisponivel();

using FabricaCheckoutCartao = std::function<std::unique_ptr<CheckoutCartao>()>;

// Replaces the factory; an empty one restores the default. The windows make
// one client per call and drop it right after.
void RegistraFabricaCheckoutCartao(FabricaCheckoutCartao fabrica);
std::unique_ptr<CheckoutCartao> CriaCheckoutCartao();

} // namespace pedido
