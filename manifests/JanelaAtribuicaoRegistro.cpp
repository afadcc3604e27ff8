// The order list's "&Gerar Romaneio" opens the add-orders window through the
// factory the order folder declares; the manifest folder registers it at
// load.

#include "U_Adiciona_Pedido_Romaneio.h"
#include "U_Adiciona_Pedido_Romaneio_Carregamento.h"

#include "AtribuicaoRomaneio.h"
#include "ModuleRegistry.h"

#include "TForm.h"

namespace {

// Either window, its global pointing at it while it lives.
template <class Janela, Janela *&Global> class JanelaAdicionaPedido : public pedido::JanelaAtribuicaoRomaneio
{
public:
    JanelaAdicionaPedido() { Global = Janela_.get(); }
    void setFiltroDigitacaoPedido(const QString &tipo) override { Janela_->vFiltro_digitacao_pedido = tipo; }
    void SubstituiNosPedidos(const QString &marcador, const QString &texto) override
    {
        Janela_->SubstituiNosPedidos(marcador, texto);
    }
    void ShowModal() override { Janela_->ShowModal(); }

private:
    FormPtr<Janela> Janela_{CreateForm<Janela>()};
};

std::unique_ptr<pedido::JanelaAtribuicaoRomaneio> CriaJanela(pedido::TipoAtribuicaoRomaneio tipo,
                                                             TF_DigitacaoPedido &)
{
    if (tipo == pedido::TipoAtribuicaoRomaneio::AdicionaPedidoRomaneioCarregamento)
        return std::make_unique<JanelaAdicionaPedido<TF_AdicionaPedidoRomaneioCarregamento,
                                                     F_AdicionaPedidoRomaneioCarregamento>>();
    return std::make_unique<JanelaAdicionaPedido<TF_AdicionaPedidoRomaneio, F_AdicionaPedidoRomaneio>>();
}

const bool JanelaAtribuicaoRegistrada = [] {
    shell::RegisterStartupUnit([] { pedido::RegistraFabricaAtribuicaoRomaneio(CriaJanela); });
    shell::RegisterUnloadUnit([] { pedido::RegistraFabricaAtribuicaoRomaneio({}); });
    return true;
}();

} // namespace
