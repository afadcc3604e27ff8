// The order list's "&Gerar Romaneio" opens the add-orders window through the
// factory the order folder declares; the manifest folder registers it at
// load.

#include "U_Adiciona_Pedido_Romaneio.h"

#include "AtribuicaoRomaneio.h"
#include "ModuleRegistry.h"

#include "Exceptions.h"
#include "TForm.h"

namespace {

class JanelaAdicionaPedido : public pedido::JanelaAtribuicaoRomaneio
{
public:
    JanelaAdicionaPedido() { F_AdicionaPedidoRomaneio = Janela_.get(); }
    void setFiltroDigitacaoPedido(const QString &tipo) override { Janela_->vFiltro_digitacao_pedido = tipo; }
    void SubstituiNosPedidos(const QString &marcador, const QString &texto) override
    {
        Janela_->SubstituiNosPedidos(marcador, texto);
    }
    void ShowModal() override { Janela_->ShowModal(); }

private:
    FormPtr<TF_AdicionaPedidoRomaneio> Janela_{CreateForm<TF_AdicionaPedidoRomaneio>()};
};

std::unique_ptr<pedido::JanelaAtribuicaoRomaneio> CriaJanela(pedido::TipoAtribuicaoRomaneio tipo,
                                                             TF_DigitacaoPedido &)
{
    if (tipo == pedido::TipoAtribuicaoRomaneio::AdicionaPedidoRomaneioCarregamento)
        throw Exception(QStringLiteral(
            "A montagem de romaneio com ordem de carregamento não está disponível neste módulo."));
    return std::make_unique<JanelaAdicionaPedido>();
}

const bool JanelaAtribuicaoRegistrada = [] {
    shell::RegisterStartupUnit([] { pedido::RegistraFabricaAtribuicaoRomaneio(CriaJanela); });
    shell::RegisterUnloadUnit([] { pedido::RegistraFabricaAtribuicaoRomaneio({}); });
    return true;
}();

} // namespace
