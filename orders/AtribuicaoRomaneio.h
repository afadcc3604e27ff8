#pragma once

// The windows that put listed orders on a load manifest belong to the
// manifest folder, which links this one: the order list reaches them
// through a factory that the manifest side registers at load.

#include <QString>

#include <functional>
#include <memory>

class TF_DigitacaoPedido;

namespace pedido {

// One assignment window, made for one use and released when it goes.
class JanelaAtribuicaoRomaneio
{
public:
    virtual ~JanelaAtribuicaoRomaneio() = default;
    // The window's vFiltro_digitacao_pedido: "R" by sales region, "E" by team.
    virtual void setFiltroDigitacaoPedido(const QString &tipo) = 0;
    // Replaces `marcador` by `texto` in the statements of Q_PedidosRegiao and
    // Q_PedidosEquipe, where they carry it.
    virtual void SubstituiNosPedidos(const QString &marcador, const QString &texto) = 0;
    virtual void ShowModal() = 0;
};

enum class TipoAtribuicaoRomaneio {
    AdicionaPedidoRomaneio,             // TF_AdicionaPedidoRomaneio
    AdicionaPedidoRomaneioCarregamento, // TF_AdicionaPedidoRomaneioCarregamento, with loading order
};

// Makes the window of that kind, for the list that opens it.
using FabricaAtribuicaoRomaneio = std::function<std::unique_ptr<JanelaAtribuicaoRomaneio>(
    TipoAtribuicaoRomaneio, TF_DigitacaoPedido &lista)>;

// The manifest side registers its factory once; an empty one unregisters.
void RegistraFabricaAtribuicaoRomaneio(FabricaAtribuicaoRomaneio fabrica);
const FabricaAtribuicaoRomaneio &FabricaAtribuicaoRomaneioRegistrada();

} // namespace pedido
