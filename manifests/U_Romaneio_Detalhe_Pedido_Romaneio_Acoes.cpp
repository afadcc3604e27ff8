// The load assembly's actions: the button state and the integrated-manifest
// check, adding from the four sources (production check, overdue-customer
// check, one unit per row), removing with the expedited question and the
// renumbering, and the loading-order window.

#include "U_Romaneio_Detalhe_Pedido_Romaneio.h"

#include "MontagemComum.h"
#include "U_Romaneio.h"
#include "U_Romaneio_Detalhe.h"
#include "U_Romaneio_Detalhe_Ordem_Carregamento.h"

#include "ClienteInadimplenteRomaneio.h"
#include "U_RotinasBanco.h"

#include "ComCtrls.h"
#include "Dialogs.h"
#include "Menus.h"
#include "TApplication.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

#include <set>

namespace {

// Shared title of the message boxes in this file; the refusals caught further down go through
// MessageDlg instead and do not use it.
const QString TituloAtencao = QStringLiteral(".:: ATENÇÃO ::.");

// Fixed notation with no decimals keeps an order number readable: 1234567 gives "1234567", where
// the default format of QString::number would give "1.23457e+06".
QString Numero(double valor)
{
    return QString::number(valor, 'f', 0);
}

} // namespace

// ---- button state and the integrated manifest

bool TF_Romaneio_Detalhe_Pedido_Romaneio::podeAlterarCarga()
{
    // The order list of the record window decides which manifest is meant. When that window does
    // not exist, or its list is closed or empty, the value stays null and the key comes from
    // Romaneio() instead.
    const Variant atual =
        F_Romaneio_Detalhe && F_Romaneio_Detalhe->Q_Pedido->Active() &&
                !F_Romaneio_Detalhe->Q_Pedido->IsEmpty()
            ? F_Romaneio_Detalhe->Q_Pedido->FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->Value()
            : Variant();
    // The caption is set on each check, not just when the window opens, so it follows the manifest
    // whenever the buttons are refreshed or a click is validated.
    SetCaption(romaneio::TituloDaMontagem(atual.IsNull() ? Romaneio() : atual.ToDouble(), Roteirizacao_));
    return romaneio::PodeAlterarCarga(Roteirizacao_);
}

// The speaking form of podeAlterarCarga: it asks again at the moment of the click instead of
// relying on the button state, and tells the user why nothing happens. The message names the
// router held in Roteirizacao_, so the check has to run before the text is built.
bool TF_Romaneio_Detalhe_Pedido_Romaneio::validaAlteracaoCarga()
{
    if (podeAlterarCarga())
        return true;
    Application.MessageBox(
        QStringLiteral(
            "Atenção! Usuário sem permissão para alterar a carga de um romaneio que já foi integrado no ") +
            Roteirizacao_.roteirizador + QStringLiteral("! Verifique!"),
        TituloAtencao, MB_ICONWARNING);
    return false;
}

// Adding needs three things: the right to change the load, permitiAdicionarPedido, and an open
// source list with rows. Removing and the items button ignore permitiAdicionarPedido and need a
// load with rows instead. Menu entries get the same state as their buttons, so a new way into
// either action should be switched here too.
void TF_Romaneio_Detalhe_Pedido_Romaneio::habilitaBotoes()
{
    const bool pode = podeAlterarCarga();
    TQuery &fonte = PageControl1->ActivePage() == TabSheet2 ? *Q_Pedido_Setor : *Q_Pedido_Disponivel;
    const bool adiciona = pode && permitiAdicionarPedido && fonte.Active() && !fonte.IsEmpty();
    const bool carga = pode && Q_Carga->Active() && !Q_Carga->IsEmpty();
    b_adiciona->SetEnabled(adiciona);
    Adiciona1->SetEnabled(adiciona);
    MenuItem1->SetEnabled(adiciona);
    b_remove->SetEnabled(carga);
    Remove1->SetEnabled(carga);
    B_Itens->SetEnabled(carga);
}

// ---- adding

TF_Romaneio_Detalhe_Pedido_Romaneio::Origem TF_Romaneio_Detalhe_Pedido_Romaneio::OrigemAtiva() const
{
    // The outer page control is asked first because PageControl2 keeps an active page of its own
    // even while the sector tab is in front. Free orders are the fallback when no other tab
    // matches.
    if (PageControl1->ActivePage() == TabSheet2)
        return Origem::Setor;
    if (PageControl2->ActivePage() == TbS_Reentregas)
        return Origem::Reentrega;
    return PageControl2->ActivePage() == TabSheet4 ? Origem::Montado : Origem::Disponivel;
}

TcxGridDBTableView *TF_Romaneio_Detalhe_Pedido_Romaneio::VisaoDaOrigem(Origem o) const
{
    // Free orders leave the switch and share the final return, which also gives the method a
    // result on every path.
    switch (o) {
    case Origem::Reentrega:
        return grdReentregasDBTableView;
    case Origem::Montado:
        return grdMontadosDBTableView;
    case Origem::Setor:
        return grdSetorDBTableView;
    case Origem::Disponivel:
        break;
    }
    return grdDisponivelDBTableView;
}

// Free orders and orders of other manifests come from the same query and differ only in the view
// that shows them. Code that needs to tell them apart must look at the Origem, not at the query.
TQuery &TF_Romaneio_Detalhe_Pedido_Romaneio::ListaDaOrigem(Origem o) const
{
    if (o == Origem::Reentrega)
        return *Q_Reentregas;
    return o == Origem::Setor ? *Q_Pedido_Setor : *Q_Pedido_Disponivel;
}

romaneio::InclusaoRomaneio TF_Romaneio_Detalhe_Pedido_Romaneio::Inclusao() const
{
    return {usuarioInclusaoRomaneio, dataInclusaoRomaneio};
}

// Binds the common customer check to this window and to the user and date of inclusion set on it.
// With no `momento` the null pointer is passed on as it is.
bool TF_Romaneio_Detalhe_Pedido_Romaneio::validaClienteInadimplenteRomaneio(double codigoCliente,
                                                                            double codigoEmpresa,
                                                                            pedido::MomentoDaAcao *momento)
{
    return romaneio::ValidaClienteDaMontagem(this, codigoCliente, codigoEmpresa, usuarioInclusaoRomaneio,
                                             dataInclusaoRomaneio, momento);
}

// One selected row: checked, then sent as one unit. False when it was
// skipped; the addition's `ultimo` gets the order added.
bool TF_Romaneio_Detalhe_Pedido_Romaneio::AdicionaLinha(Origem o, TcxGridDBTableView &visao, int linha,
                                                        Adicao &adicao)
{
    // The values are read from whatever record the query stands on, so this method has to run
    // inside ReadRecord, as b_adicionaClick calls it.
    TQuery &q = ListaDaOrigem(o);
    auto valor = [&q](const char *campo) { return q.FieldByName(QString::fromLatin1(campo))->Value(); };
    if (o == Origem::Setor) {
        const double setor = valor("ID_SETOR_ENTREGA").ToDouble(), cidade = valor("ID_CIDADE").ToDouble();
        // A sector row is identified by sector and city and carries no single order number. It is
        // therefore checked and assigned by that pair, and `ultimo` stays untouched, so the load
        // is not repositioned afterwards.
        if (!romaneio::ValidaClientesDoSetor(this, Empresa(), setor, cidade, usuarioInclusaoRomaneio,
                                             dataInclusaoRomaneio))
            return false;
        romaneio::AtribuiSetor(Empresa(), setor, cidade, Romaneio(), Inclusao());
        return true;
    }
    const double pedido = valor("SEQUENCIAL_PEDIDO").ToDouble();
    // Without the manifest list window the company setting counts as 0.
    const double utilizaProducao =
        F_Romaneio
            ? F_Romaneio->Q_Empresa->FieldByName(QStringLiteral("UTILIZA_PRODUCAO_ENCOMENDA"))->AsFloat()
            : 0;
    if (romaneio::EmProducao(valor("SITUACAO_PRODUCAO").ToString(), utilizaProducao)) {
        Application.MessageBox(
            QStringLiteral("Atenção! Pedido ") + Numero(pedido) +
                QStringLiteral(" está em produção! É necessário fazer a Liberação para Expedição "
                               "antes de incluir no Romaneio."),
            TituloAtencao, MB_ICONINFORMATION);
        // The row loses its selection but the loop goes on with the next one: a false result skips
        // only this row, while an exception ends the whole addition.
        visao.SetRowSelected(linha, false);
        return false;
    }
    // The same `momento` is handed over for each row of one click, so the rows share one reading
    // of user and time.
    if (!validaClienteInadimplenteRomaneio(valor("CODIGO_CLIENTE").ToDouble(), Empresa(), &adicao.momento))
        return false;
    // A re-delivery is tied to its occurrence bulletin and has its own routine. The other two
    // share one: an order already on a manifest passes that manifest as its source, a free order
    // passes 0.
    if (o == Origem::Reentrega)
        romaneio::AtribuiReentrega(pedido, valor("ID_BOLETIM_OCORRENCIA_DEV"), Romaneio(), Inclusao());
    else
        adicao.atribuicao.Atribui(pedido, o == Origem::Montado ? valor("SEQUENCIAL_ROMANEIO").ToDouble() : 0,
                                  Romaneio(), Inclusao());
    adicao.ultimo = pedido;
    return true;
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::b_adicionaClick(TObject *)
{
    // A disabled button ends the call silently; only a missing right brings up a message.
    if (!b_adiciona->Enabled() || !validaAlteracaoCarga())
        return;
    LimpaClausulaIn(99);
    const Origem o = OrigemAtiva();
    TcxGridDBTableView &visao = *VisaoDaOrigem(o);
    if (visao.SelectedRecordCount() == 0) {
        const QString texto =
            o == Origem::Setor ? QStringLiteral("Selecione pelo menos 1 Pedido Disponível!")
            : o == Origem::Disponivel
                ? QStringLiteral("Selecione pelo menos 1 Pedido Disponível para ser adicionado a "
                                 "carga!")
                : QStringLiteral("Selecione pelo menos 1 Pedido Montado para ser adicionado a carga!");
        Application.MessageBox(texto + romaneio::DicaSelecaoCtrl, TituloAtencao, MB_ICONWARNING);
        (o == Origem::Setor ? PageControl1 : PageControl2)
            ->SetActivePage(o == Origem::Setor       ? TabSheet2
                            : o == Origem::Reentrega ? TbS_Reentregas
                            : o == Origem::Montado   ? TabSheet4
                                                     : TabSheet3);
        romaneio::FocaLista(visao);
        return;
    }
    TQuery &q = ListaDaOrigem(o);
    // The selection is copied before the loop because AdicionaLinha may deselect a row on the way;
    // walking the live selection would then skip or repeat records.
    const std::vector<int> registros = romaneio::RegistrosSelecionados(visao);
    pedido::MomentoDaAcao momento;
    romaneio::AtribuicaoDePedidos atribuicao;
    Adicao adicao{momento, atribuicao};
    // A refusal, like a failing block, stops the loop: the rows before stay
    // on the manifest, the lists are not read again.
    try {
        // The selection holds record indexes, while SetRowSelected wants a row of the view, and
        // the two differ once the view is sorted or grouped. If record 7 is displayed on row 2,
        // `linha` becomes 2; a record without a row leaves it at -1.
        for (int registro : registros) {
            int linha = -1;
            for (int r = 0; r < visao.RowCount(); ++r)
                if (visao.RecordIndexOfRow(r) == registro)
                    linha = r;
            q.ReadRecord(registro, [&] { AdicionaLinha(o, visao, linha, adicao); });
        }
    } catch (const romaneio::RecusaMontagem &recusa) {
        MessageDlg(recusa.Message(), mtError, mbOKOnly);
        return;
    }
    visao.ClearSelection();
    AbreCarga();
    // Zero means that no single order was added. With orders 501, 502 and 503 selected and 503
    // still in production, `ultimo` is 502 and the load list goes there.
    if (o != Origem::Setor && adicao.ultimo != 0)
        Reposiciona(*Q_Carga, adicao.ultimo);
    if (F_Romaneio_Detalhe)
        F_Romaneio_Detalhe->RecalculaPeso();
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::Reposiciona(TQuery &q, double pedido)
{
    // The answer of Locate is dropped, so an order the list does not hold raises no message.
    q.Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(pedido));
}

// ---- removing

std::vector<romaneio::PedidoDaCarga>
TF_Romaneio_Detalhe_Pedido_Romaneio::CargaSelecionada(std::vector<Variant> &ordens)
{
    // Fills two lists in step: position i of `ordens` is the loading position of the order at
    // position i of the result. Any re-delivery text other than "Não" marks the order as a
    // re-delivery.
    std::vector<romaneio::PedidoDaCarga> pedidos;
    for (int registro : grdCargaDBTableView->SelectedRecords())
        Q_Carga->ReadRecord(registro, [&] {
            auto valor = [this](const char *campo) {
                return Q_Carga->FieldByName(QString::fromLatin1(campo))->Value();
            };
            ordens.push_back(valor("ORDEM_CARREGAMENTO"));
            pedidos.push_back({valor("SEQUENCIAL_PEDIDO").ToDouble(), Romaneio(),
                               valor("DESCRICAO_REENTREGA").ToString() != QStringLiteral("Não"),
                               valor("ID_BOLETIM_OCORRENCIA_DEV")});
        });
    return pedidos;
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::b_removeClick(TObject *)
{
    if (!b_remove->Enabled() || !validaAlteracaoCarga())
        return;
    LimpaClausulaIn(99);
    if (grdCargaDBTableView->SelectedRecordCount() == 0) {
        romaneio::AvisaSemPedidoParaRemover();
        return;
    }
    std::vector<Variant> ordens;
    const std::vector<romaneio::PedidoDaCarga> pedidos = CargaSelecionada(ordens);
    // The loading positions are put aside together with the selection, before the loop below takes
    // the orders off.
    romaneio::GuardaOrdensRemovidas(ordens);
    std::vector<double> chaves;
    for (const romaneio::PedidoDaCarga &p : pedidos)
        chaves.push_back(p.pedido);
    // One question covers the whole selection and comes before the first removal, so a "no" leaves
    // the load as it was.
    if (!romaneio::ConfirmaRemocaoDeExpedidos(romaneio::PedidosExpedidos(chaves)))
        return;
    // A refusal ends the click here: neither the renumbering nor the reading of the lists below is
    // reached.
    try {
        for (const romaneio::PedidoDaCarga &p : pedidos)
            romaneio::DesfazAtribuicao(p);
    } catch (const romaneio::RecusaRemocao &recusa) {
        MessageDlg(recusa.Message(), mtError, mbOKOnly);
        return;
    }
    // Q_Carga has not been read again yet, so its count is still the one before the removal.
    // Taking 3 of 8 orders gives 3 < 8 and the rest are renumbered; taking 8 of 8 leaves nothing
    // to renumber. Moving AbreCarga above this line would break the comparison.
    if (int(pedidos.size()) < Q_Carga->RecordCount())
        romaneio::RenumeraAposRemocao(Romaneio());
    grdCargaDBTableView->ClearSelection();
    Filtro_->b_executaClick();
    // back() needs at least one order, which the test for an empty selection at the top ensures.
    Reposiciona(*Q_Pedido_Disponivel, pedidos.back().pedido);
    AbreSetor();
    if (F_Romaneio_Detalhe)
        F_Romaneio_Detalhe->RecalculaPeso();
    // The re-deliveries are read again only while their tab is in front.
    if (PageControl2->ActivePage() == TbS_Reentregas) {
        AbreReentregas();
        Reposiciona(*Q_Reentregas, pedidos.back().pedido);
    }
    AbreCarga();
}

// ---- the loading order

void TF_Romaneio_Detalhe_Pedido_Romaneio::b_ordemClick(TObject *)
{
    // The record window gets the manifest number before the loading-order window opens, chosen as
    // in podeAlterarCarga: its own order list first, the manifest list when that one is closed or
    // empty.
    if (F_Romaneio_Detalhe) {
        TQuery &pedidos = *F_Romaneio_Detalhe->Q_Pedido;
        F_Romaneio_Detalhe->numero_romaneio =
            pedidos.Active() && !pedidos.IsEmpty()
                ? pedidos.FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->AsFloat()
                : Romaneio();
    }
    MostraOrdemCarregamento();
}

void romaneio::FocaLista(TcxGridDBTableView &visao)
{
    // isVisible holds only when the parents are shown too, so a view on a hidden tab does not ask
    // for the focus.
    if (visao.isVisible())
        visao.setFocus(Qt::OtherFocusReason);
}

void romaneio::CriaMontagemCarga(TF_Romaneio_Detalhe &detalhe)
{
    // The record window is passed as owner and frees this one, so the plain `new` has no matching
    // delete here.
    F_Romaneio_Detalhe_Pedido_Romaneio = new TF_Romaneio_Detalhe_Pedido_Romaneio(&detalhe);
    // The hook captures nothing and looks the window up through the global at each call. The flag
    // is set before ShowModal because habilitaBotoes reads it, and both page controls go back to
    // their first tab so that each showing starts on the free orders.
    detalhe.MontagemCarga = [](bool permitiAdicionarPedido) {
        TF_Romaneio_Detalhe_Pedido_Romaneio *montagem = F_Romaneio_Detalhe_Pedido_Romaneio;
        montagem->permitiAdicionarPedido = permitiAdicionarPedido;
        montagem->PageControl1->SetActivePage(montagem->TabSheet1);
        montagem->PageControl2->SetActivePage(montagem->TabSheet3);
        montagem->ShowModal();
    };
}
