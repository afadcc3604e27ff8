// Closing and reopening an order from its record window, the save and the
// close questions around it, the card payment link asked before a close,
// the enabling of an order whose taxpayer-registry query failed, and the
// controls the order's origin and state leave usable.

#include "U_DigitacaoPedidoDetalhe.h"

#include "DistribuicaoRede.h"

#include "CheckoutCartao.h"
#include "PedidoFechamentoRegras.h"
#include "PedidoFechamentoSQL.h"
#include "U_DigitacaoPedido.h"

#include "ModuleQuery.h"
#include "U_Login_Confirmacao.h"
#include "U_MotivoSintegra.h"
#include "U_RotinasBanco.h"
#include "U_RotinasInterface.h"

#include "Driver.h"
#include "Exceptions.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"
#include "TStoredProc.h"
#include "TTransaction.h"
#include "TUpdateSQL.h"
#include "WhereChanged.h"
#include "cxGrid.h"

namespace {

// The button's caption doubles as the window's state: B_FecharPedidoClick, ValidaFecharAutomatico
// and HabilitaControlesEditavel compare against these texts. Setting the caption to anything else,
// even without the "&", would make a click reopen the order instead of closing it.
const QString CaptionFechar = QStringLiteral("&Fechar");
const QString CaptionReabrir = QStringLiteral("&Reabrir");

// Names the query after it is made, so it carries the name the window's field has.
std::unique_ptr<TQuery> ConsultaFechamento(const char *name, const QString &sql)
{
    auto q = ModuleQuery(sql);
    q->Name = QString::fromLatin1(name);
    return q;
}

// Tests Active() as well as the state, so a closed query counts as not being edited and callers
// can post without a check of their own.
bool EmEdicao(const TDataSet *d)
{
    return d->Active() && (d->State() == dsEdit || d->State() == dsInsert);
}

} // namespace

// Creates the queries, the update object and the stored procedure used by the closing and
// re-invoicing steps, then wires their events. It must run after Q_Credito_Cliente exists, since
// the procedure takes its database name from it.
void TF_DigitacaoPedidoDetalhe::CriaFechamento()
{
    Q_BuscaSituacao_ = ConsultaFechamento("Q_BuscaSituacao", pedido::SqlBuscaSituacao());
    Q_EspecieCobranca_ = ConsultaFechamento("Q_EspecieCobranca", pedido::SqlEspecieCobranca());
    Q_boletim_ocorrencia_dev_item_ =
        ConsultaFechamento("Q_boletim_ocorrencia_dev_item", pedido::SqlBoletimItensRefaturar());
    Q_IncluirItemRefaturamento_ =
        ConsultaFechamento("Q_IncluirItemRefaturamento", pedido::SqlIncluirItemRefaturamento());
    Q_Composicao_ = ConsultaFechamento("Q_Composicao", pedido::SqlComposicao());
    UpdQ_Item_Refaturado_ = std::make_unique<TUpdateSQL>();
    spQuantidadeRefaturar_ = std::make_unique<TStoredProc>();
    // The members ending in an underscore own the objects; these plain pointers are views of them
    // for the rest of the class and must not be deleted.
    Q_BuscaSituacao = Q_BuscaSituacao_.get();
    Q_EspecieCobranca = Q_EspecieCobranca_.get();
    Q_boletim_ocorrencia_dev_item = Q_boletim_ocorrencia_dev_item_.get();
    Q_IncluirItemRefaturamento = Q_IncluirItemRefaturamento_.get();
    Q_Composicao = Q_Composicao_.get();
    UpdQ_Item_Refaturado = UpdQ_Item_Refaturado_.get();
    spQuantidadeRefaturar = spQuantidadeRefaturar_.get();

    UpdQ_Item_Refaturado->InsertSQL->SetText(pedido::SqlInsereItemRefaturado());
    // With cached updates a post stays in memory until the updates are applied, and
    // UpdQ_Item_Refaturado then supplies the insert statement. The query can therefore be edited
    // as a list without writing each row at once.
    Q_IncluirItemRefaturamento->CachedUpdates = true;
    Q_IncluirItemRefaturamento->SetUpdateObject(UpdQ_Item_Refaturado);
    Q_IncluirItemRefaturamento->BeforePost = [this](TDataSet *d) { Q_IncluirItemRefaturamentoBeforePost(d); };
    Q_IncluirItemRefaturamento->AfterPost = [this](TDataSet *d) { Q_IncluirItemRefaturamentoAfterPost(d); };

    spQuantidadeRefaturar->DatabaseName = Q_Credito_Cliente->DatabaseName;
    spQuantidadeRefaturar->StoredProcName =
        QStringLiteral("TELVO_VEN.PKG_BOLETIM_PEDIDO_REFATURADO.QUANTIDADEREFATURAMENTO");
    // Four inputs, then three outputs. The names must match the procedure's own, as callers find
    // them by name.
    for (const char *entrada : {"p_id_boletim_ocorrencia", "p_sequencial_produto",
                                "p_sequencial_pedido_refatura", "p_cliente_destino"})
        spQuantidadeRefaturar->Params->CreateParam(ftFloat, QString::fromLatin1(entrada), ptInput);
    for (const char *saida : {"p_quantidade_refaturar", "p_peso_refaturar", "p_qtde_peso_bruto_refatura"})
        spQuantidadeRefaturar->Params->CreateParam(ftFloat, QString::fromLatin1(saida), ptOutput);

    B_FecharPedido->SetHint(QStringLiteral("Fechar Pedido"));
    OnCloseQuery = [this](TObject *s, bool &podeFechar) { FormCloseQuery(s, podeFechar); };
}

// Closes or reopens the order according to the button's caption. The closing path runs in a fixed
// order: pending distribution row, minimum value, card link, close. Each step may stop the rest by
// throwing, so a refused minimum sends no card link and a failed link closes nothing.
void TF_DigitacaoPedidoDetalhe::B_FecharPedidoClick(TObject *)
{
    if (B_FecharPedido->Caption() != CaptionFechar) {
        ReabrePedido();
    } else {
        // A cell still being typed in the distribution grid is posted first, so the close counts
        // it.
        if (Campo("DISTRIBUICAO_REDE").ToInt() == 1 && EmEdicao(Q_ItemDistribuicaoRede))
            Q_ItemDistribuicaoRede->Post();
        // Set before the check because ValidaPedidoMinimo refuses a low total just while a save or
        // a close is flagged.
        FechandoPedido = true;
        ValidaPedidoMinimo();
        GeraSuperLinkCartao();
        FechaPedido();
        // FechaPedido can return without closing, when the header is not in edit, so the result is
        // read from FECHADO rather than assumed.
        if (Campo("FECHADO").ToInt() == 1) {
            if (Campo("DISTRIBUICAO_REDE").ToInt() == 1) {
                // The situation is read again because the close may have changed it: "Cancelado"
                // here means the distribution was generated, and "Pendente" that it waits for
                // approval.
                Q_BuscaSituacao->Close();
                Q_BuscaSituacao->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))
                    ->SetValue(Campo("SEQUENCIAL_PEDIDO"));
                Q_BuscaSituacao->Open();
                const QString situacao =
                    Q_BuscaSituacao->FieldByName(QStringLiteral("SITUACAO_PED"))->AsString();
                if (situacao == QLatin1String("Cancelado"))
                    MessageDlg(
                        QStringLiteral("Atenção! A Distribuição Rede foi gerada com sucesso! Este pedido "
                                       "será cancelado."),
                        mtInformation, mbOKOnly);
                else if (situacao == QLatin1String("Pendente"))
                    MessageDlg(
                        QStringLiteral("Atenção! Para gerar a Distribuição o pedido precisa primeiro ser "
                                       "Aprovado, sendo que no momento da aprovação a distribuição será "
                                       "gerada automativamente!"),
                        mtWarning, mbOKOnly);
            }
            // Only a closed re-invoicing order releases its report.
            if (gbAdicionaItensBO->Visible()) {
                auto libera = ModuleQuery(pedido::SqlBoletimLiberado());
                libera->ParamByName(QStringLiteral("sequencial_pedido"))
                    ->SetValue(Campo("SEQUENCIAL_PEDIDO"));
                libera->ExecSQL();
            }
            // Close() goes through FormCloseQuery, which for a closed order answers with
            // permiteFechar. The lines after it still run on this window.
            Close();
        }
    }
    // Comes before the caption is read below, since it sets the caption from FECHADO.
    ConfiguraQuantidadeNegociada();
    Q_Item_PedidoAfterScroll(Q_Item_Pedido);
    // The price release is open while the order is open and was not generated from another one.
    btnLiberarPrecoVenda->SetEnabled(B_FecharPedido->Caption() == CaptionFechar &&
                                     Campo("SEQUENCIAL_PEDIDO_ORIGEM").IsNull());
    atualizaSituacao();
    dblkModalidadeFreteCloseUp(dblkModalidadeFrete);
}

// Closes the order: saves the header, refuses what is incomplete, runs the database's validation
// and close in one transaction, then marks the header. Outside edit or insert none of that happens
// and just the minimum prices are refreshed. A refusal is an Abort, which leaves the header saved
// and in edit.
void TF_DigitacaoPedidoDetalhe::FechaPedido()
{
    if (EmEdicao(Q_ItemDistribuicaoRede))
        Q_ItemDistribuicaoRede->Post();
    if (Editando() || Inserindo()) {
        // An unchecked delivery box means no date, so the field is cleared before the save that
        // stores it.
        if (!CheckBox1->Checked())
            Cabecalho().FieldByName(QStringLiteral("DATA_ENTREGA"))->Clear();
        // The statements below work on the stored order by its key, so edits must be saved first.
        // Edit() then lets the later field assignments go through.
        Grava();
        Cabecalho().Edit();
        if (tabRemessaContaOrdem->TabVisible() && Campo("CODIGO_CLIENTE_REMESSA").ToDouble() <= 0) {
            MessageDlg(
                QStringLiteral("Atenção! É necessário informar o Cliente na aba Remessa por Conta e Ordem. "
                               "Por favor verifique."),
                mtWarning, mbOKOnly);
            Abort();
        }
        // An empty item query may merely be out of date; it is reopened once before the order is
        // refused for having no items.
        if (Q_Item_Pedido->IsEmpty())
            ReabreItens();
        if (Q_Item_Pedido->IsEmpty()) {
            MessageDlg(QStringLiteral("Atenção! É Necessário informar os itens do pedido."), mtWarning,
                       mbOKOnly);
            Abort();
        }
        const bool mix = Lista()->vExibirQtdeNegociadaMixProduto;
        const double totalItens =
            Q_Item_Pedido->FieldByName(QStringLiteral("TOTAL_QUANTIDADE_ITEM"))->AsFloat();
        if (mix) {
            // Calls the edit's exit handler by hand, so a quantity still being typed is taken in
            // before the comparison.
            edtQuantidadePrevistaExit(edtQuantidadePrevista);
            // The planned quantity may not exceed the items' total: 100 planned against 80 in
            // items is refused, 80 against 80 goes on.
            if (Campo("QUANTIDADE_PREVISTA").ToDouble() > totalItens) {
                MessageDlg(
                    QStringLiteral("Atenção! O Total de itens do Pedido não atingiu a quantidade Prevista! "
                                   "Ajuste a Quantidade Prevista para realizar o Fechamento do Pedido!"),
                    mtError, mbOKOnly);
                Abort();
            }
        }
        {
            // The package's verdict, the close and the distribution stand or fall together.
            auto valida = ModuleQuery(pedido::SqlValidarPedido());
            // Opened on the validation query's database before that query runs. If the caller
            // already has a transaction, this one becomes a savepoint inside it.
            TTransaction transacao(valida->Database(), TransactionPolicy::OwnOrSavepoint);
            valida->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(Campo("SEQUENCIAL_PEDIDO"));
            valida->Open();
            const QString erro = valida->FieldByName(QStringLiteral("V_ERRO"))->AsString();
            // A non-empty V_ERRO is raised as if the server itself had reported it, and leaves the
            // block before the commit.
            if (!erro.isEmpty())
                throw dbserver::OracleError(20001, "ORA-20001: " + erro.toStdString());
            auto fecha = ModuleQuery(pedido::SqlFechaPedido());
            fecha->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(Campo("SEQUENCIAL_PEDIDO"));
            // The production situation depends on the make-to-order setting and on the items'
            // TOTAL_PRODUTO_ENCOMENDA, read from the current item row. The test above guarantees
            // that there is one.
            fecha->ParamByName(QStringLiteral("SITUACAO_PRODUCAO"))
                ->SetAsString(pedido::SituacaoProducaoAoFechar(
                    vProducaoSobEncomenda,
                    Q_Item_Pedido->FieldByName(QStringLiteral("TOTAL_PRODUTO_ENCOMENDA"))->AsFloat()));
            fecha->ExecSQL();
            auto distribui = ModuleQuery(pedido::SqlGeraDistribuicaoRede());
            distribui->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(Campo("SEQUENCIAL_PEDIDO"));
            distribui->ExecSQL();
            transacao.Commit();
        }
        // After a close the planned quantity is derived from the items' total and replaces what
        // the user had planned; it is set before the save below so that it is stored.
        if (mix)
            Cabecalho()
                .FieldByName(QStringLiteral("QUANTIDADE_PREVISTA"))
                ->SetAsFloat(pedido::QuantidadePrevistaAoFechar(totalItens));
        Grava();
        Cabecalho().Edit();
        // The close itself was committed above. This sets the header on screen to match, because
        // callers and the control rules read FECHADO from there.
        Cabecalho().FieldByName(QStringLiteral("FECHADO"))->SetAsInteger(1);
        btnCalcular->SetEnabled(false);
        B_FecharPedido->SetCaption(CaptionReabrir);
    }
    AtualizaPrecoMinimoItens();
    exibeMensagem = false;
}

// Reopens a closed order after a chain of refusals, each with its own message. Nothing is changed
// until all of them have passed. An order with network children is undone by one block; any other
// is reopened and marked for revalidation.
void TF_DigitacaoPedidoDetalhe::ReabrePedido()
{
    if (Editando() || Inserindo()) {
        const Variant pedido = Campo("SEQUENCIAL_PEDIDO");
        const QString numero = Campo("NUMERO_PEDIDO").ToString();
        // Runs one check query for this order and returns it open. An empty result means that
        // check has nothing against reopening.
        auto comPedido = [&pedido](const QString &sql) {
            auto q = ModuleQuery(sql);
            q->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(pedido);
            q->Open();
            return q;
        };
        // Abort throws, so a refusal ends ReabrePedido there and the conditions below need no
        // else.
        auto recusa = [](const QString &texto, TMsgDlgType tipo) {
            MessageDlg(texto, tipo, mbOKOnly);
            Abort();
        };
        if (auto filho = comPedido(pedido::SqlFilhosNoRomaneio()); !filho->IsEmpty())
            recusa(pedido::RecusaFilhoNoRomaneio(
                       filho->FieldByName(QStringLiteral("NUMERO_PEDIDO"))->AsString(),
                       filho->FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->AsString()),
                   mtWarning);
        if (auto filho = comPedido(pedido::SqlFilhosMovidos()); !filho->IsEmpty())
            recusa(pedido::RecusaFilhoMovido(
                       filho->FieldByName(QStringLiteral("NUMERO_PEDIDO"))->AsString(),
                       filho->FieldByName(QStringLiteral("CODIGO_EMPRESA_MOVIDO"))->AsString(),
                       filho->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->AsString()),
                   mtWarning);
        auto direito = ModuleQuery(pedido::SqlPermiteReabrir());
        direito->Open();
        // Both a row and the value 1 are needed; a user without a row is refused like one whose
        // right is 0.
        if (direito->IsEmpty() || direito->Fields(0)->AsInteger() != 1)
            recusa(QStringLiteral("Atenção! Usuário sem permissão para Reabrir pedido. Verifique!"),
                   mtWarning);
        Q_EspecieCobranca->Close();
        Q_EspecieCobranca->ParamByName(QStringLiteral("ID_ESPECIE_COBRANCA"))
            ->SetValue(Campo("ID_ESPECIE_COBRANCA"));
        Q_EspecieCobranca->Open();
        // A "CT" order with CARTAO_SITUACAO filled has already had its pre-authorisation sent, so
        // its contents must not change. One with the field still empty can be reopened.
        if (!Q_EspecieCobranca->IsEmpty() &&
            Q_EspecieCobranca->FieldByName(QStringLiteral("TIPO"))->AsString() == QLatin1String("CT") &&
            !Campo("CARTAO_SITUACAO").ToString().isEmpty())
            recusa(QStringLiteral(
                       "Operação não permitida! Não é permitido Reabrir e/ou Alterar um Pedido que possui "
                       "Pagamento por meio de Cartão de Crédito, porque já foi enviado Requisição de "
                       "Pré-Autorização para a Operadora do Cartão!"),
                   mtError);
        if (!comPedido(pedido::SqlOrdemTransferenciaPedido())->IsEmpty())
            recusa(pedido::RecusaOrdemTransferencia(numero), mtError);
        // The check on a sealed SEQUENCIAL_ROMANEIO does not apply to a window that shows the
        // re-invoicing group.
        if (!gbAdicionaItensBO->Visible() && !comPedido(pedido::SqlRomaneioLacrado())->IsEmpty())
            recusa(pedido::RecusaRomaneioLacrado(numero), mtError);

        TQuery &cab = Cabecalho();
        // A parent with children needs its distribution reversed too, so it has a block of its
        // own. Its controls are not reopened here; B_FecharPedidoClick does that through
        // atualizaSituacao.
        if (PossuiPedidosFilhosRede()) {
            auto bloco = ModuleQuery(pedido::SqlReabreDistribuicao());
            bloco->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(pedido);
            bloco->ExecSQL();
            cab.FieldByName(QStringLiteral("FECHADO"))->SetAsInteger(0);
            // The header's save writes these back; they follow the block.
            cab.FieldByName(QStringLiteral("DATA_CANCELAMENTO"))->Clear();
        } else {
            // The database goes first: if another user was quicker, the exception leaves the
            // header on screen still closed.
            ReabreERevalida(pedido);
            cab.FieldByName(QStringLiteral("FECHADO"))->SetAsInteger(0);
            if (Campo("SEQUENCIAL_PEDIDO_ORIGEM").IsNull()) {
                // The general enabling comes first and the exceptions after it. In the reverse
                // order the issue date and the parts TravaPartes locks would be opened again.
                HabilitaControles(this, true);
                cxGridItens->SetEnabled(true);
                Panel2->SetEnabled(true);
                // What the opening fixed stays fixed.
                TravaPartes();
                dbDataEmissao->SetEnabled(false);
                btnHabilitaPedido->SetEnabled(Campo("SITUACAO_SINTEGRA").ToString() == QLatin1String("N"));
            } else {
                // An order generated from another one gets back just its delivery date controls.
                CheckBox1->SetEnabled(true);
                AdrockDBDateTimeEdit1->SetEnabled(true);
            }
            if (cab.State() != dsEdit && cab.State() != dsInsert)
                cab.Edit();
        }
        btnCalcular->SetEnabled(false);
    }
    B_FecharPedido->SetCaption(CaptionFechar);
    exibeMensagem = true;
}

// Reopens the order and marks it for revalidation in one transaction, as a savepoint when the
// caller already has one.
void TF_DigitacaoPedidoDetalhe::ReabreERevalida(const Variant &pedido)
{
    // Reopened and marked for revalidation together, or neither; an order
    // another user reopened meanwhile is not reopened twice.
    auto reabre = ModuleQuery(pedido::SqlReabrePedido());
    TTransaction transacao(reabre->Database(), TransactionPolicy::OwnOrSavepoint);
    reabre->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(pedido);
    reabre->ExecSQL();
    // No affected row means another user came first. The throw happens before the commit, and the
    // revalidation statement is not run.
    if (reabre->RowsAffected() == 0)
        throw ERecordChanged();
    auto revalida = ModuleQuery(pedido::SqlRevalidaPedido());
    revalida->ParamByName(QStringLiteral("PEDIDO"))->SetValue(pedido);
    revalida->ExecSQL();
    transacao.Commit();
}

// Closes the order without asking when its stored row has SEQUENCIAL_ROMANEIO above 0 and the
// button still offers closing. Windows showing the re-invoicing group are left out.
void TF_DigitacaoPedidoDetalhe::ValidaFecharAutomatico()
{
    if (gbAdicionaItensBO->Visible())
        return;
    auto pedido = ModuleQuery(pedido::SqlFechadoRomaneio());
    pedido->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(Campo("SEQUENCIAL_PEDIDO"));
    pedido->Open();
    if (pedido->IsEmpty() || B_FecharPedido->Caption() != CaptionFechar ||
        pedido->FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->AsFloat() <= 0)
        return;
    // FechaPedido does nothing outside edit or insert, so the header is put in edit before the
    // click.
    if (!Editando() && !Inserindo())
        Cabecalho().Edit();
    // Goes through the button so the whole closing sequence runs, messages and Close() included,
    // and not just FechaPedido.
    B_FecharPedido->Click();
}

// Saves and leaves the window, offering to close the order on the way. The checks run before the
// inherited save and refuse by Abort, so a refused order does not get that far.
void TF_DigitacaoPedidoDetalhe::B_GravaClick(TObject *sender)
{
    if (EmEdicao(Q_ItemDistribuicaoRede))
        Q_ItemDistribuicaoRede->Post();
    GravandoPedido = true;
    ValidaPedidoMinimo();
    ValidaPedidoCliente();
    ValidaFecharAutomatico();
    // An order already in a SEQUENCIAL_ROMANEIO is not asked about: ValidaFecharAutomatico has
    // dealt with it. A "no" still saves the order, which stays open.
    if (Campo("SEQUENCIAL_ROMANEIO").IsNull() &&
        MessageDlg(QStringLiteral("Fechar o pedido?"), mtConfirmation, mbYesNo) == mrYes) {
        // The link comes before the close, as in B_FecharPedidoClick, so a failure at the card
        // service leaves the order open.
        GeraSuperLinkCartao();
        FechaPedido();
    }
    TF_DetailGrid5::B_GravaClick(sender);
    Close();
    // Reset after Close(), because FormCloseQuery sets the flag again for its own checks.
    GravandoPedido = false;
}

// Requires the customer's order number when vExigeInfPedidoCompraXML is 1 and the order has items.
// Accepting sets sair and permiteFechar; refusing clears the flags and stops the caller with
// Abort.
void TF_DigitacaoPedidoDetalhe::ValidaPedidoCliente()
{
    if (vExigeInfPedidoCompraXML != 1 || Q_Item_Pedido->IsEmpty())
        return;
    // Moving the focus makes the edit hand its text to the field, so a number just typed is seen
    // by the read below.
    if (DBEdit12->Focused())
        SelectNext();
    const QString pedidoCliente = Campo("PEDIDO_CLIENTE").ToString().trimmed();
    // Blanks and exactly "S/N" count as not informed; the comparison is case sensitive.
    if (!pedidoCliente.isEmpty() && pedidoCliente != QLatin1String("S/N")) {
        sair = true;
        permiteFechar = true;
        return;
    }
    MessageDlg(QStringLiteral("Atenção! É obrigatório informar o Pedido Cliente na aba entrega! Por Favor "
                              "verifique!"),
               mtError, mbOKOnly);
    // Cleared before Abort, since the caller's own reset will not be reached.
    GravandoPedido = sair = permiteFechar = false;
    Abort();
}

// Decides whether the window may go. A closed order depends on permiteFechar alone; an open one
// must pass the minimum and customer number checks. An order from "BO" is also searched for items
// without a price, and leaving with one deletes the order.
void TF_DigitacaoPedidoDetalhe::FormCloseQuery(TObject *, bool &canClose)
{
    // Set before the checks: with sair true, ValidaPedidoMinimo offers to go on typing or drop the
    // items instead of plainly refusing.
    sair = true;
    GravandoPedido = true;
    if (Campo("FECHADO").ToInt() == 1) {
        canClose = permiteFechar;
        return;
    }
    // Both checks refuse by stopping; an open order that passes them may go.
    ValidaPedidoMinimo();
    ValidaPedidoCliente();
    canClose = true;
    if (Lista()->origem != QLatin1String("BO") || !Q_Item_Pedido->Active() || Q_Item_Pedido->IsEmpty())
        return;
    // A pending item edit is dropped first, because moving to another row would post it.
    if (EmEdicao(Q_Item_Pedido))
        Q_Item_Pedido->Cancel();
    // Stops at the first item priced at zero or less and asks once for the whole order. With
    // prices 10, 0 and 5 the question comes at the second item, and both answers end the search.
    for (Q_Item_Pedido->First(); !Q_Item_Pedido->Eof(); Q_Item_Pedido->Next()) {
        if (Q_Item_Pedido->FieldByName(QStringLiteral("VALOR_UNITARIO"))->AsFloat() > 0)
            continue;
        if (MessageDlg(
                QStringLiteral("Há produto(s) com valor unitário zerado! Se abandonar a tela seu pedido será "
                               "excluído. Deseja continuar?"),
                mtConfirmation, mbYesNo) != mrYes) {
            canClose = false;
            return;
        }
        // The key is taken before the header is cancelled, since cancelling an insert takes the
        // field's value away.
        const Variant pedido = Campo("SEQUENCIAL_PEDIDO");
        // Nothing of the order is left to save.
        if (Editando() || Inserindo())
            Cabecalho().Cancel();
        auto exclui = ModuleQuery(pedido::SqlExcluiPedidoRefaturamento());
        exclui->ParamByName(QStringLiteral("sequencial_pedido"))->SetValue(pedido);
        exclui->ExecSQL();
        canClose = true;
        return;
    }
}

// Checks on activation that the payment species on screen is allowed for the customer. It warns
// and opens the species controls but stops nothing.
void TF_DigitacaoPedidoDetalhe::FormActivate(TObject *sender)
{
    TF_DetailGrid5::FormActivate(sender);
    // A window being left may still be activated once its dialogs close,
    // with its edits already dropped: there is no species left to check.
    if (Inserindo() || sair)
        return;
    auto doCliente = ModuleQuery(pedido::SqlEspeciesCobrancaCliente());
    doCliente->ParamByName(QStringLiteral("CLIENTE"))->SetAsFloat(DBEdit4->Text().toDouble());
    doCliente->Open();
    if (ParametroEmpresa("BUSCA_ESPECIE_COBRANCA_VENDA") != 0)
        return;
    std::unique_ptr<TQuery> permitida;
    // A customer with species of its own is checked against that list; one without any falls back
    // on the representative's.
    if (doCliente->IsEmpty()) {
        permitida = ModuleQuery(pedido::SqlEspecieAtivacaoRepresentante());
        permitida->ParamByName(QStringLiteral("CODIGO_REPRESENTANTE"))
            ->SetValue(Campo("CODIGO_REPRESENTANTE"));
    } else {
        permitida = ModuleQuery(pedido::SqlEspecieAtivacaoCliente());
        permitida->ParamByName(QStringLiteral("CLIENTE"))->SetAsFloat(DBEdit4->Text().toDouble());
    }
    // Read from the edit's text, so a value not yet stored counts. Empty or non-numeric text
    // converts to 0.
    permitida->ParamByName(QStringLiteral("ID_ESPECIE_COBRANCA"))->SetAsFloat(DBEdit11->Text().toDouble());
    permitida->Open();
    if (!permitida->IsEmpty())
        return;
    MessageDlg(QStringLiteral("Essa Espécie Cobrança não é autorizada para este Cliente!"), mtError,
               mbOKOnly);
    // The field may have been locked by HabilitaEspecieCobranca; it is opened here so the user can
    // correct the species.
    HabilitaComCor(DBEdit11, true);
    if (DBEdit11->CanFocus())
        DBEdit11->SetFocus();
    B_EspeciePagamento->SetEnabled(true);
}

// Creates the card payment link for an order whose species is "CT" with TIPO_INTEGRACAO_API 1, and
// returns quietly for others. Both callers run it before FechaPedido, so an exception here
// prevents the close.
void TF_DigitacaoPedidoDetalhe::GeraSuperLinkCartao()
{
    // The link is created from the order's key, so pending edits are saved first; the header then
    // returns to edit for the close that follows.
    if (Editando() || Inserindo()) {
        Grava();
        Cabecalho().Edit();
    }
    Q_EspecieCobranca->Close();
    Q_EspecieCobranca->ParamByName(QStringLiteral("ID_ESPECIE_COBRANCA"))
        ->SetValue(Campo("ID_ESPECIE_COBRANCA"));
    Q_EspecieCobranca->Open();
    if (Q_EspecieCobranca->IsEmpty() ||
        Q_EspecieCobranca->FieldByName(QStringLiteral("TIPO"))->AsString() != QLatin1String("CT") ||
        Q_EspecieCobranca->FieldByName(QStringLiteral("TIPO_INTEGRACAO_API"))->AsInteger() != 1)
        return;
    try {
        std::unique_ptr<pedido::CheckoutCartao> checkout = pedido::CriaCheckoutCartao();
        QString json;
        const QString resultado = checkout->CriarLinkPagamento(Campo("SEQUENCIAL_PEDIDO").ToString(), json);
        // The service reports failure by its return text, and anything but "OK" is turned into an
        // exception.
        if (resultado != QLatin1String("OK"))
            throw Exception(resultado);
    } catch (const std::exception &e) {
        throw Exception(QStringLiteral("Erro ao comunicar com a Cielo ") + QLatin1Char('\r') +
                        pedido::TextoDaFalha(e));
    }
}

// Enables an order held by the registry query. The logged-in user must have the right, a second
// login must confirm it, and a reason must be given; the change itself is made by
// HabilitaPedidoSemSintegra.
void TF_DigitacaoPedidoDetalhe::btnHabilitaPedidoClick(TObject *)
{
    const QString sintegra = Campo("SITUACAO_SINTEGRA").ToString();
    // Situations "B", "H" and "F" are refused. "F" is what HabilitaPedidoSemSintegra writes, so an
    // order is not enabled twice.
    if (sintegra == QLatin1String("B") || sintegra == QLatin1String("H") || sintegra == QLatin1String("F")) {
        MessageDlg(
            QStringLiteral("Não é possivel Habilitar o pedido por que o pedido esta com a situação: ") +
                txtSituacaoConsultaSefaz->Caption(),
            mtWarning, mbOKOnly);
        return;
    }
    // The name is trimmed and put in upper case before the lookup, so "maria " is looked up as
    // "MARIA". No row counts as no right.
    auto libera = [](const QString &usuario) {
        auto q = ModuleQuery(pedido::SqlLiberaSemSintegra());
        q->ParamByName(QStringLiteral("USUARIO"))->SetAsString(usuario.trimmed().toUpper());
        q->Open();
        return !q->IsEmpty() && q->Fields(0)->AsInteger() == 1;
    };
    const QString semPermissao = QStringLiteral("Usuário sem permissão para Habilitar o Pedido");
    // Tested before the login window opens, so a user without the right is not asked for a
    // confirmation.
    if (!libera(UsuarioBanco())) {
        MessageDlg(semPermissao, mtWarning, mbOKOnly);
        return;
    }
    F_Login_Confirmacao = CreateForm<TF_Login_Confirmacao>(this);
    FormPtr<TF_Login_Confirmacao> confirmacao(F_Login_Confirmacao);
    confirmacao->ShowModal();
    if (!confirmacao->conectou)
        return;
    // The consenting user needs the right too, not only the one logged in.
    if (!libera(confirmacao->current_user)) {
        MessageDlg(semPermissao, mtWarning, mbOKOnly);
        return;
    }
    F_MotivoSintegra = CreateForm<TF_MotivoSintegra>(this);
    FormPtr<TF_MotivoSintegra> motivo(F_MotivoSintegra);
    motivo->ShowModal();
    // Both values are copied out before reset() destroys the dialog that holds them.
    const bool confirmado = motivo->ok;
    const QString historico = motivo->Memo1->Text();
    motivo.reset();
    if (!confirmado) {
        Grava();
        Cabecalho().Edit();
        return;
    }
    HabilitaPedidoSemSintegra(historico);
}

// Writes situation "F" together with the customer's occurrence and updates the screen after both
// succeed. On failure the header goes back to edit with its former situation, and the error goes
// on to the caller.
void TF_DigitacaoPedidoDetalhe::HabilitaPedidoSemSintegra(const QString &historico)
{
    // The customer's occurrence is written with the header's save, or not at
    // all: a save that fails shows its error and leaves the order as it was.
    if (!Editando() && !Inserindo())
        Cabecalho().Edit();
    TField *sintegra = Cabecalho().FieldByName(QStringLiteral("SITUACAO_SINTEGRA"));
    // The old situation is kept for the failure path, and the customer's code is read before the
    // post, while the header still stands on this order.
    const Variant antes = sintegra->Value();
    const double cliente = Campo("CODIGO_CLIENTE").ToDouble();
    sintegra->SetAsString(QStringLiteral("F"));
    try {
        Cabecalho().Post();
        GravaJunto([&] { RegistraOcorrenciaCliente(historico, cliente); });
    } catch (...) {
        // Restoring a field needs the edit state, which the post may already have ended.
        if (!Editando() && !Inserindo())
            Cabecalho().Edit();
        sintegra->SetValue(antes);
        throw;
    }
    Cabecalho().Edit();
    txtSituacaoConsultaSefaz->SetCaption(QStringLiteral("HABILITADO PELO USUÁRIO"));
    btnHabilitaPedido->SetEnabled(false);
}

void TF_DigitacaoPedidoDetalhe::RegistraOcorrenciaCliente(const QString &historico, double codigo_cliente)
{
    auto ocorrencia = ModuleQuery(pedido::SqlRegistraOcorrenciaCliente());
    ocorrencia->ParamByName(QStringLiteral("CODIGO_CLIENTE"))->SetAsFloat(codigo_cliente);
    ocorrencia->ParamByName(QStringLiteral("HISTORICO"))->SetAsString(historico);
    ocorrencia->ExecSQL();
}

// Rereads the order's situation, copies it to the header, and then applies the colour and the
// control rules that depend on it.
void TF_DigitacaoPedidoDetalhe::atualizaSituacao()
{
    Q_BuscaSituacao->Close();
    Q_BuscaSituacao->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))
        ->SetValue(Lista()->MainTable->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->Value());
    Q_BuscaSituacao->Open();
    TQuery &cab = Cabecalho();
    // Copied when there is a row and the header accepts assignments; otherwise the header keeps
    // the values it had.
    if (!Q_BuscaSituacao->IsEmpty() && (cab.State() == dsEdit || cab.State() == dsInsert))
        for (const char *coluna : {"SITUACAO_PED", "CONDICAO_PEDIDO"})
            cab.FieldByName(QString::fromLatin1(coluna))
                ->SetValue(Q_BuscaSituacao->FieldByName(QString::fromLatin1(coluna))->Value());
    // Runs after the copy, since the colour and the control rules read SITUACAO_PED and
    // CONDICAO_PEDIDO from the header.
    atualizaCorSituacaoPedido();
    HabilitaControlesSituacao();
}

// A situation without a colour of its own leaves the font as it was.
void TF_DigitacaoPedidoDetalhe::atualizaCorSituacaoPedido()
{
    if (const std::optional<TColor> cor = pedido::CorSituacaoPedido(Campo("SITUACAO_PED").ToString()))
        txtSituacaoPed->Font()->SetColor(*cor);
}

// Sets which controls the order's origin and state leave usable. It goes from the general to the
// particular: view only, then open or closed, then species, grid, child order and notes. Later
// steps override earlier ones, so their order matters.
void TF_DigitacaoPedidoDetalhe::HabilitaControlesSituacao()
{
    try {
        pedido::FatosControlesSituacao f;
        f.origem = Lista()->origem;
        f.fechado = Campo("FECHADO").ToInt();
        f.condicaoPedido = Campo("CONDICAO_PEDIDO").ToString();
        f.pedidoRefaturado = Campo("PEDIDO_REFATURADO").ToInt();
        // View only locks the whole window and then gives back two buttons. Without B_Sair the
        // user would have no exit button.
        if (pedido::SomenteConsulta(f)) {
            HabilitaControles(this, false);
            B_Sair->SetEnabled(true);
            btnSituacaoPagamento->SetEnabled(true);
            return;
        }
        const bool filho = !Campo("SEQUENCIAL_PEDIDO_ORIGEM").IsNull();
        if (pedido::PedidoEditavel(f))
            HabilitaControlesEditavel(filho);
        else
            HabilitaControlesFechado();
        HabilitaEspecieCobranca(filho);
        if (Campo("DISTRIBUICAO_REDE").ToInt() == 1)
            DistribuicaoRede()->SomenteLeitura(f.fechado == 1);
        // A child order is not closed or reopened from its own window. Its delivery date stays
        // editable until it is "FATURADO".
        if (filho) {
            B_FecharPedido->SetEnabled(false);
            if (f.condicaoPedido != QLatin1String("FATURADO")) {
                CheckBox1->SetChecked(!Campo("DATA_ENTREGA").IsNull());
                CheckBox1->SetEnabled(true);
                AdrockDBDateTimeEdit1->SetEnabled(true);
            }
        }
        // Comes last because the locks above may have disabled the memos it opens.
        HabilitaObservacoesPedidoFilho();
    } catch (const std::exception &) {
        // The controls keep what they had.
    }
}

// Sets the controls of an order that can be edited. The section is free during insertion; the
// price table follows the items.
void TF_DigitacaoPedidoDetalhe::HabilitaControlesEditavel(bool pedidoFilho)
{
    // Only a window the closed state locked is opened again; the show's own
    // locks (parties, transfer orders) stay.
    const bool travada = B_FecharPedido->Caption() == CaptionReabrir;
    B_FecharPedido->SetCaption(CaptionFechar);
    if (!pedidoFilho && travada)
        HabilitaControles(this, true);
    // A child order cannot be distributed again. Otherwise the box needs a customer with
    // CGC_MATRIZ filled, and while the customer query is closed the box is left enabled.
    if (pedidoFilho)
        ckbDistribuicaoRede->SetEnabled(false);
    else if (Q_Cliente->Active())
        ckbDistribuicaoRede->SetEnabled(!Q_Cliente->IsEmpty() &&
                                        !Q_Cliente->FieldByName(QStringLiteral("CGC_MATRIZ"))->IsNull());
    else
        ckbDistribuicaoRede->SetEnabled(true);
    HabilitaComCor(DBEdit9, Inserindo());
    b_secao->SetEnabled(Inserindo());
    const bool tabelaLivre = Inserindo() && Campo("TABELA_CLIENTE").IsNull();
    HabilitaComCor(DBEdit5, tabelaLivre);
    B_TabelaPreco->SetEnabled(tabelaLivre);
    HabilitaCondicaoPagamento();
    // Once the order has items its price table is fixed. A closed item query counts as having
    // none.
    const bool semItens = !Q_Item_Pedido->Active() || Q_Item_Pedido->IsEmpty();
    HabilitaComCor(DBEdit5, semItens);
    B_TabelaPreco->SetEnabled(semItens);
}

// Sets the controls of an order that cannot be edited. With FECHADO 1 the whole window is locked
// except the item grid and the payment situation, and the button offers reopening.
void TF_DigitacaoPedidoDetalhe::HabilitaControlesFechado()
{
    if (Campo("FECHADO").ToInt() == 1) {
        B_FecharPedido->SetCaption(CaptionReabrir);
        HabilitaControles(this, false);
        cxGridItens->SetEnabled(true);
        btnSituacaoPagamento->SetEnabled(true);
    }
    B_Sair->SetEnabled(true);
    const QString condicao = Campo("CONDICAO_PEDIDO").ToString();
    // Reopening is barred for "FATURADO", and for "CANCELADO" unless the order is a distribution.
    // A distributed order ends as "CANCELADO" when its children are generated, and reopening is
    // how that is undone.
    B_FecharPedido->SetEnabled(
        !(condicao == QLatin1String("FATURADO") ||
          (condicao == QLatin1String("CANCELADO") && Campo("DISTRIBUICAO_REDE").ToInt() != 1)));
    exibeMensagem = false;
    auto denegada = ModuleQuery(pedido::SqlNotaDenegada());
    denegada->ParamByName(QStringLiteral("sequencial_pedido"))->SetValue(Campo("SEQUENCIAL_PEDIDO"));
    denegada->Open();
    // An order found by the denied-invoice query gets DBMemo5 and the save button back despite the
    // lock above, so this has to follow it.
    if (!denegada->IsEmpty()) {
        DBMemo5->SetEnabled(true);
        DBMemo5->SetReadOnly(false);
        B_Grava->SetEnabled(true);
        exibeMensagem = true;
    }
    Q_Item_PedidoAfterScroll(Q_Item_Pedido);
}

// Decides whether the payment species can be changed on an open order that already has one. It
// also stores especie_pagamento_cliente, and ValidaPedidoMinimo skips the minimum when that is not
// 0.
void TF_DigitacaoPedidoDetalhe::HabilitaEspecieCobranca(bool pedidoFilho)
{
    if (Campo("ID_ESPECIE_COBRANCA").IsNull() || Campo("FECHADO").ToInt() != 0)
        return;
    especie_pagamento_cliente = EspeciesPermitidasDoCliente();
    // A result of exactly 1 locks the species, while 0 or 2 leaves it free, provided the order is
    // no child and BUSCA_ESPECIE_COBRANCA_VENDA is 0.
    const bool livre = especie_pagamento_cliente != 1 && !pedidoFilho &&
                       ParametroEmpresa("BUSCA_ESPECIE_COBRANCA_VENDA") == 0;
    HabilitaComCor(DBEdit11, livre);
    B_EspeciePagamento->SetEnabled(livre);
}

// Shows the negotiated quantity group for orders that use the mix and are not children, and locks
// it once the order is closed. It also resets the button's caption from FECHADO.
void TF_DigitacaoPedidoDetalhe::ConfiguraQuantidadeNegociada()
{
    const bool filho = !Campo("SEQUENCIAL_PEDIDO_ORIGEM").IsNull();
    const bool visivel = !filho && Lista()->vExibirQtdeNegociadaMixProduto;
    gbQuantidadeNegociada->SetVisible(visivel);
    const bool fechado = Campo("FECHADO").ToInt() == 1;
    if (visivel) {
        // A planned quantity must be above 0 to count as given. Where the group is hidden the flag
        // is simply true, so the user is not held up by a field that cannot be seen.
        QuantidadePrevista_OK = Campo("QUANTIDADE_PREVISTA").ToDouble() > 0;
        btnCalcular->SetEnabled(!fechado && Q_Item_Pedido->Active() && !Q_Item_Pedido->IsEmpty());
        edtQuantidadePrevista->SetReadOnly(fechado);
        edtQuantidadePrevista->SetColor(fechado ? clBtnFace : clWindow);
    } else {
        QuantidadePrevista_OK = true;
    }
    B_FecharPedido->SetCaption(fechado ? CaptionReabrir : CaptionFechar);
}

// True for a parent order whose distribution has generated children. Child orders and orders
// without distribution are answered from the header, without a query.
bool TF_DigitacaoPedidoDetalhe::PossuiPedidosFilhosRede()
{
    if (!Campo("SEQUENCIAL_PEDIDO_ORIGEM").IsNull() || Campo("DISTRIBUICAO_REDE").ToInt() != 1)
        return false;
    auto filhos = ModuleQuery(pedido::SqlPossuiFilhos());
    filhos->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(Campo("SEQUENCIAL_PEDIDO"));
    filhos->Open();
    return filhos->FieldByName(QStringLiteral("QTD"))->AsInteger() > 0;
}

// Answers for a child order whether its parent is marked for distribution; an order without a
// parent, or whose parent is not found, gives false.
bool TF_DigitacaoPedidoDetalhe::PedidoOrigemDistribuicaoRede()
{
    if (Campo("SEQUENCIAL_PEDIDO_ORIGEM").IsNull())
        return false;
    auto origem = ModuleQuery(pedido::SqlDistribuicaoDaOrigem());
    origem->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO_ORIGEM"))
        ->SetValue(Campo("SEQUENCIAL_PEDIDO_ORIGEM"));
    origem->Open();
    return !origem->IsEmpty() && origem->Fields(0)->AsInteger() == 1;
}

// Opens the four memos of a child from a network distribution, even when the child is closed and
// the rest of its window is locked.
void TF_DigitacaoPedidoDetalhe::HabilitaObservacoesPedidoFilho()
{
    if (!PedidoOrigemDistribuicaoRede())
        return;
    for (TDBMemo *memo : {DBMemo1, DBMemo2, DBMemo3, DBMemo5}) {
        memo->SetEnabled(true);
        memo->SetReadOnly(false);
    }
}
