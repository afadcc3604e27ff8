// Taking orders off the load: the ticked orders one by one, or every order
// of a manifest the routing system returned, after the permission, the
// question, the user's password and the reason. Each order goes in its own
// unit of work: an order refused or failing stops the walk, those taken off
// before it stay off with their history.

#include "U_Romaneio_Detalhe.h"

#include "RomaneioCarga.h"
#include "U_InformarMotivoRemocaoPedido.h"
#include "U_Login_Romaneio.h"

#include "Dialogs.h"
#include "TField.h"
#include "TQuery.h"

#include <vector>

namespace {

// The tab is read again whichever way the removal ends once it began.
class AtualizaAoSair
{
public:
    explicit AtualizaAoSair(TF_Romaneio_Detalhe &janela) : Janela_(janela) {}
    ~AtualizaAoSair()
    {
        try {
            Janela_.AtualizaCarga();
            Janela_.RecalculaPeso();
        } catch (...) {
        }
    }
    AtualizaAoSair(const AtualizaAoSair &) = delete;
    AtualizaAoSair &operator=(const AtualizaAoSair &) = delete;

private:
    TF_Romaneio_Detalhe &Janela_;
};

} // namespace

void TF_Romaneio_Detalhe::B_RemoverPedidoClick(TObject *)
{
    if (RecusaSemPedido("Não existem pedidos para serem removidos!") ||
        RecusaRomaneioCancelado(
            QStringLiteral("Não é possível fazer alterações de em Romaneios cancelados!")))
        return;
    if (!romaneio::PodeRemoverPedidos(Empresa())) {
        MessageDlg(
            QStringLiteral("Usuário sem permissão para Remover Pedidos do Romaneios! Por favor, verifique as "
                           "Permissões nos Parâmetros Comerciais!"),
            mtError, mbOKOnly);
        return;
    }
    if (MessageDlg(QStringLiteral("Deseja remover o(s) Pedido do Romaneio selecionado?"), mtConfirmation,
                   mbYesNo) != mrYes)
        return;
    FormPtr<TF_Login_Romaneio> login(CreateForm<TF_Login_Romaneio>(this));
    F_Login_Romaneio = login.get();
    login->ShowModal();
    if (!login->Connected)
        return;
    FormPtr<TF_InformarMotivoRemocaoPedido> motivo(CreateForm<TF_InformarMotivoRemocaoPedido>(this));
    F_InformarMotivoRemocaoPedido = motivo.get();
    const AtualizaAoSair atualiza(*this);
    const double escolhido = motivo->MotivoRemocao();
    if (escolhido == 0)
        return;
    try {
        if (motivo->FRoteirizado)
            romaneio::RemoveTodos(ValorPedido("SEQUENCIAL_ROMANEIO").ToDouble(), escolhido);
        else
            RemovePedidosMarcados(escolhido);
    } catch (const romaneio::RecusaRemocao &recusa) {
        MessageDlg(recusa.Message(), mtError, mbOKOnly);
    }
}

// The ticked rows from the first, each in its unit.
void TF_Romaneio_Detalhe::RemovePedidosMarcados(double motivo)
{
    Q_Pedido->CheckBrowseMode();
    std::vector<romaneio::PedidoDaCarga> marcados;
    auto campo = [this](const char *nome) { return Q_Pedido->FieldByName(QString::fromLatin1(nome)); };
    for (int i = 0, n = Q_Pedido->RecordCount(); i < n; ++i)
        Q_Pedido->ReadRecord(i, [&] {
            if (campo("MARCAR")->AsInteger() == 1)
                marcados.push_back(
                    {campo("SEQUENCIAL_PEDIDO")->AsFloat(), campo("SEQUENCIAL_ROMANEIO")->AsFloat(),
                     campo("REENTREGA")->AsInteger() != 0, campo("ID_BOLETIM_OCORRENCIA_DEV")->Value()});
        });
    if (marcados.empty()) {
        MessageDlg(QStringLiteral("Não existe nenhum Pedido Selecionado, verifique!"), mtWarning, mbOKOnly);
        return;
    }
    for (const romaneio::PedidoDaCarga &p : marcados)
        romaneio::RemovePedido(p, motivo);
}
