// The customer's credit beside the order: its two sources, the refresh of
// the replicated history, the panel, and the limit and minimum-value tests
// the item posting and the saves call.

#include "U_DigitacaoPedidoDetalhe.h"

#include "PedidoDetalheRegras.h"
#include "PedidoDetalheSQL.h"
#include "U_DigitacaoPedido.h"

#include "ModuleQuery.h"
#include "U_RotinasBanco.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Exceptions.h"
#include "Formatting.h"
#include "StdCtrls.h"
#include "TApplication.h"
#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"
#include "TStoredProc.h"
#include "TTransaction.h"

#include <QThread>

#include <cmath>

// Reads the order's customer into Q_Cliente, keyed by the header's entity and company.
// AtualizaCreditoCliente depends on it for CODIGO_CLIENTE, so it must run before the credit
// parameters are filled. An entity without a customer leaves the query open but empty, and the
// caller tests for that.
void TF_DigitacaoPedidoDetalhe::LeClienteDoPedido()
{
    // While a re-invoicing fill runs, the customer already open is reused, which spares one read
    // per item. With the query closed, the fill still opens it here on its first pass.
    if (PreenchendoRefaturamento && Q_Cliente->Active())
        return;
    Q_Cliente->Close();
    Q_Cliente->ParamByName(QStringLiteral("CODIGO_ENTIDADE"))->SetValue(Campo("CODIGO_ENTIDADE_CLIENTE"));
    Q_Cliente->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(Campo("CODIGO_EMPRESA"));
    Q_Cliente->Open();
}

// Rereads the customer and then the credit row, choosing the statement by
// vUtilizaLimiteCreditoRpl: with 1 the text comes from Q_CreditoClienteRPL and the replicated
// history may be refreshed first, with other values it comes from Q_CreditoCliente. If the order
// has no customer the credit query stays closed, so callers must test Active() before reading a
// field.
void TF_DigitacaoPedidoDetalhe::AtualizaCreditoCliente()
{
    // A fill's item checks read the figures only: the panel is laid out
    // once, by the read after its last item.
    if (!PreenchendoRefaturamento)
        AjustaAlturaSituacaoCliente();
    // Closed before the customer is read, so the early return below cannot leave the previous
    // customer's figures on show.
    Q_Credito_Cliente->Close();
    LeClienteDoPedido();
    if (Q_Cliente->IsEmpty())
        return;
    // Fills the parameters from the header as it stands now, unsaved edits included, and opens the
    // query. It is a lambda because the three paths below share it: the plain source, the
    // replicated source, and the replicated source after a failed refresh.
    auto abreCredito = [this] {
        Q_Credito_Cliente->ParamByName(QStringLiteral("CODIGO_CLIENTE"))
            ->SetValue(Q_Cliente->FieldByName(QStringLiteral("CODIGO_CLIENTE"))->Value());
        // FindParam rather than ParamByName: the two statements need not both carry
        // SEQUENCIAL_PEDIDO, and the value is set just when the current text has it.
        if (TParam *pedido = Q_Credito_Cliente->Params->FindParam(QStringLiteral("SEQUENCIAL_PEDIDO")))
            pedido->SetAsFloat(Campo("SEQUENCIAL_PEDIDO").ToDouble());
        Q_Credito_Cliente->ParamByName(QStringLiteral("DATA_ENTREGA"))->SetValue(Campo("DATA_ENTREGA"));
        Q_Credito_Cliente->ParamByName(QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO"))
            ->SetValue(Campo("SEQUENCIAL_CONDICAO_PAGAMENTO"));
        Q_Credito_Cliente->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(Campo("CODIGO_EMPRESA"));
        Q_Credito_Cliente->ParamByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"))
            ->SetValue(Campo("SEQUENCIAL_CATEGORIA_PEDIDO"));
        // Read again after every item: its statement is kept until its text changes.
        if (!Q_Credito_Cliente->Prepared())
            Q_Credito_Cliente->Prepare();
        Q_Credito_Cliente->Open();
    };
    if (vUtilizaLimiteCreditoRpl.ToInt() != 1) {
        // The text has to be in place before abreCredito runs, because the parameters it fills are
        // those of the current statement.
        UsaTextoCredito(Q_CreditoCliente);
        abreCredito();
        return;
    }
    UsaTextoCredito(Q_CreditoClienteRPL);
    try {
        // The history is refreshed once, until btnAtualizaLimiteCreditoClick clears the flag; a
        // header with a blank customer entity is left out.
        if (!vExecutouAtualizacaoLimiteCredCliente &&
            !Campo("CODIGO_ENTIDADE_CLIENTE").ToString().trimmed().isEmpty())
            AtualizaHistoricoCredito();
    } catch (...) {
        // Even when the refresh throws, the credit row is opened with what the database already
        // holds, and then the error goes on to the caller.
        abreCredito();
        throw;
    }
    abreCredito();
}

// Gives the credit query its statement and remembers it in TextoCredito_. Any other code that set
// this query's SQL directly would leave TextoCredito_ out of step, and the comparison here would
// then skip a change that is needed.
void TF_DigitacaoPedidoDetalhe::UsaTextoCredito(const QString &texto)
{
    // A text set again would be prepared again; the item posts refresh often.
    // The query's own lines end each with CR LF, so the text given last is
    // what is compared.
    if (TextoCredito_ == texto)
        return;
    Q_Credito_Cliente->SQL->SetText(texto);
    TextoCredito_ = texto;
}

// Asks before synchronising and then goes through the same AtualizaCreditoCliente as the automatic
// reads. What makes the refresh run again is the flag cleared below, not a separate call.
void TF_DigitacaoPedidoDetalhe::btnAtualizaLimiteCreditoClick(TObject *)
{
    const QString atencao = QStringLiteral(".:: Atenção ::.");
    if (Application.MessageBox(
            QStringLiteral("Deseja sincronizar os dados do cliente (Informações de Crédito) de "
                           "acordo com a Matriz?"),
            atencao, MB_ICONWARNING | MB_YESNO) != IDYES)
        return;
    if (DBEdit4->Text().trimmed().isEmpty()) {
        Application.MessageBox(
            QStringLiteral("É necessário informar o cliente para poder atualizar a Situação !!"),
            QStringLiteral(".:: Advertência ::."), MB_ICONWARNING | MB_OK);
        // The customer edit may be locked at this point; focus then goes to the panel around it,
        // and nowhere if neither can take it.
        if (DBEdit4->CanFocus())
            DBEdit4->SetFocus();
        else if (Panel_AgenteCliente->CanFocus())
            Panel_AgenteCliente->SetFocus();
        return;
    }
    // The second question appears when a refresh has already run for this window. A "no" keeps the
    // flag set, so the credit row is still reread below but the stored procedure is not called.
    if (vExecutouAtualizacaoLimiteCredCliente &&
        Application.MessageBox(
            QStringLiteral("O cliente deste pedido já atualizou os dados recentemente. Deseja "
                           "realmente atualizar os dados novamente?"),
            atencao, MB_ICONWARNING | MB_YESNO) == IDYES)
        vExecutouAtualizacaoLimiteCredCliente = false;
    AtualizaCreditoCliente();
}

// Runs the stored procedure that refreshes the customer's credit history, at most three times,
// until P_ATUALIZOU comes back as 1. Q_Cliente must be open on a row, since the customer code and
// the database both come from it. A failure inside a try is swallowed, so the caller goes on with
// the figures it can read.
void TF_DigitacaoPedidoDetalhe::AtualizaHistoricoCredito()
{
    TStoredProc &proc = *prcAtualizaHistCreditoCliente;
    // The parameters are created on the first call and reused afterwards; without this test a
    // second refresh would add the three again.
    if (proc.Params->Count() == 0) {
        proc.Params->CreateParam(ftFloat, QStringLiteral("P_CODIGO_CLIENTE"), ptInput);
        proc.Params->CreateParam(ftFloat, QStringLiteral("P_EMPRESA_LOCAL"), ptInput);
        proc.Params->CreateParam(ftFloat, QStringLiteral("P_ATUALIZOU"), ptInputOutput);
    }
    proc.DatabaseName = Q_Cliente->DatabaseName;
    proc.ParamByName(QStringLiteral("P_CODIGO_CLIENTE"))
        ->SetAsFloat(Q_Cliente->FieldByName(QStringLiteral("CODIGO_CLIENTE"))->AsFloat());
    proc.ParamByName(QStringLiteral("P_EMPRESA_LOCAL"))->SetAsFloat(Campo("CODIGO_EMPRESA").ToDouble());
    TDatabase &database = Q_Cliente->Database();
    bool atualizou = false;
    // A try that throws waits a second before the next one, while a try that ends with P_ATUALIZOU
    // other than 1 goes round at once. For example, an error, then 0, then 1 makes three calls
    // with one pause.
    for (int tentativa = 0; tentativa < 3 && !atualizou; ++tentativa) {
        // Each try is a unit of its own; inside its caller's transaction (the
        // item window's save) a savepoint, whose commit stays with the caller.
        try {
            TTransaction unidade(database, TransactionPolicy::OwnOrSavepoint);
            // Reset before each call because the parameter is also an output: a value left by the
            // previous try would otherwise go in as input.
            proc.ParamByName(QStringLiteral("P_ATUALIZOU"))->SetAsFloat(0);
            proc.ExecProc();
            // Kept in a local and copied to atualizou after the commit, so a commit that throws
            // counts as a failed try and the loop goes on.
            const bool feito = proc.ParamByName(QStringLiteral("P_ATUALIZOU"))->AsFloat() == 1;
            unidade.Commit();
            atualizou = feito;
        } catch (...) {
            // Pausa, when set, replaces the plain sleep. The sleep blocks the calling thread for
            // the whole second.
            if (Pausa)
                Pausa(1000);
            else
                QThread::msleep(1000);
        }
    }
    // Set whether or not a try succeeded. After three failures the following item reads do not
    // repeat the tries and their pauses; the button is the way to ask again.
    vExecutouAtualizacaoLimiteCredCliente = true;
}

// Lays out the credit panel each time the credit query opens: number formats, colours, and then
// one of two views. FORMA_ANALISE_CREDITO equal to 2 shows the logo panel and hides the refresh
// and request controls; other values show the normal panel.
void TF_DigitacaoPedidoDetalhe::Q_Credito_ClienteAfterOpen(TDataSet *)
{
    if (PreenchendoRefaturamento)
        return; // the panel follows the fill's last item
    for (const char *coluna :
         {"VALOR_LIMITE_PEDIDO_REDE", "VALOR_LIMITE_PEDIDO", "VALOR_DEBITO_TOTAL", "VALOR_CREDITO_TOTAL",
          "VALOR_DISPONIVEL", "VALOR_DISPONIVEL_EXIBICAO", "VALOR_DEBITO_FINANCEIRO", "VALOR_TOLERANCIA_CTG",
          "VALOR_DEBITO_PEDIDOS_PENDENTES", "VALOR_DEBITO_PED_EXIBICAO"})
        Q_Credito_Cliente->FieldByName(QString::fromLatin1(coluna))->DisplayFormat =
            QStringLiteral("#,###,###,##0.00");
    // The panel shows the row again with the formats.
    Q_Credito_Cliente->First();
    // SITUACAO_ATUALIZACAO 0 paints the note red, any other value black.
    dbObsAtualizacaoLimiteCredito->Font()->SetColor(
        Q_Credito_Cliente->FieldByName(QStringLiteral("SITUACAO_ATUALIZACAO"))->AsInteger() != 0 ? clBlack
                                                                                                 : clRed);
    // Zero counts as nothing left: an available amount of 0 is red, 0.01 is navy. The customer's
    // and the network's balance labels share the colour because ExibeLimitesRede shows one or the
    // other.
    const TColor saldo =
        Q_Credito_Cliente->FieldByName(QStringLiteral("VALOR_DISPONIVEL"))->AsFloat() <= 0 ? clRed : clNavy;
    dbSaldoC->Font()->SetColor(saldo);
    dbSaldoR->Font()->SetColor(saldo);
    if (Q_Credito_Cliente->FieldByName(QStringLiteral("FORMA_ANALISE_CREDITO"))->AsInteger() == 2) {
        pnlLogoAnaliseCredito->SetVisible(true);
        dbObsAtualizacaoLimiteCredito->SetVisible(false);
        btnAtualizaLimiteCredito->SetVisible(false);
        B_SolicitaCredito->SetVisible(false);
        Q_LogoAnaliseCredito->Close();
        Q_LogoAnaliseCredito->ParamByName(QStringLiteral("CODIGO_CLIENTE"))
            ->SetValue(Q_Credito_Cliente->FieldByName(QStringLiteral("CODIGO_CLIENTE"))->Value());
        Q_LogoAnaliseCredito->Open();
        QImage logo;
        // The picture is replaced when a row exists and its blob decodes as an image; an empty or
        // unreadable blob raises no error here.
        if (!Q_LogoAnaliseCredito->IsEmpty() &&
            logo.loadFromData(
                Q_LogoAnaliseCredito->FieldByName(QStringLiteral("SUPPLIER_LOGOTIPO"))->AsBlob()))
            imgLogoAnaliseCredito->SetPicture(QPixmap::fromImage(logo));
        return;
    }
    pnlLogoAnaliseCredito->SetVisible(false);
    Q_LogoAnaliseCredito->Close();
    // The note and the refresh button belong to the replicated source, so they are brought back
    // for that setting alone after the logo view hid them.
    if (vUtilizaLimiteCreditoRpl.ToInt() == 1) {
        dbObsAtualizacaoLimiteCredito->SetVisible(true);
        btnAtualizaLimiteCredito->SetVisible(true);
    }
    MostraBotaoSolicitaCredito();
}

// Switches the credit columns between the customer's own figures and those of its network. The
// network view needs a customer row with CGC_MATRIZ filled and IGNORAR_LIMITE_CREDITO_MATRIZ other
// than 1. The same test decides whether the distribution box may be used.
void TF_DigitacaoPedidoDetalhe::ExibeLimitesRede()
{
    const bool rede =
        !Q_Cliente->IsEmpty() && !Q_Cliente->FieldByName(QStringLiteral("CGC_MATRIZ"))->IsNull() &&
        Q_Cliente->FieldByName(QStringLiteral("IGNORAR_LIMITE_CREDITO_MATRIZ"))->AsInteger() != 1;
    for (TDBText *t : {dbLimiteR, dbDebitoR, dbSaldoR, dbLimitePedidoR, dbPendentesR, dbToleranciaR})
        t->SetVisible(rede);
    lbColunaRede->SetVisible(rede);
    for (TDBText *t : {dbLimiteC, dbToleranciaC, dbSaldoC, dbLimitePedidoC, dbPendentesC})
        t->SetVisible(!rede);
    if (rede) {
        // An order generated from another one (SEQUENCIAL_PEDIDO_ORIGEM filled) cannot itself be
        // distributed, so its box stays disabled.
        ckbDistribuicaoRede->SetEnabled(Campo("SEQUENCIAL_PEDIDO_ORIGEM").IsNull());
        return;
    }
    // Unchecked before it is disabled: ckbDistribuicaoRedeClick returns at once for a disabled
    // box, so in the reverse order a click raised by this change would leave the tab and
    // DISTRIBUICAO_REDE untouched.
    ckbDistribuicaoRede->SetChecked(false);
    ckbDistribuicaoRede->SetEnabled(false);
}

// Computes the height of the customer situation group from the optional panels that are visible,
// then moves the group below it. It must run again whenever one of those panels or
// B_SolicitaCredito changes visibility.
void TF_DigitacaoPedidoDetalhe::AjustaAlturaSituacaoCliente()
{
    // Without the request button the panel gives up exactly the button's height: 35 with it, 35
    // minus its height without.
    pnlVencimentos->SetHeight(B_SolicitaCredito->Visible() ? 35 : 35 - B_SolicitaCredito->Height());
    pnlValoresCredito->SetHeight(116);
    int altura = 168;
    // The optional panels stack below the customer's situation, the note last.
    int topo = 148;
    // topo is where the next panel goes and altura is the group's total. With pnlVencimentos alone
    // visible at 35, it sits at 148, the note goes to 183 and the group becomes 203 high. Hidden
    // panels take no room.
    for (TPanel *p : {pnlSituacaoPagamento, pnlVencimentos}) {
        if (!p->Visible())
            continue;
        p->SetTop(topo);
        topo += p->Height();
        altura += p->Height();
    }
    for (TControl *c :
         {static_cast<TControl *>(dbObsAtualizacaoLimiteCredito),
          static_cast<TControl *>(btnAtualizaLimiteCredito), static_cast<TControl *>(pnlLogoAnaliseCredito)})
        c->SetTop(topo);
    gbSituacaoCliente->SetHeight(altura);
    gbConsultaSefaz->SetTop(gbSituacaoCliente->Top() + gbSituacaoCliente->Height());
}

// Tests a pending amount against the customer's available credit, combining the category's block
// setting with the customer's. With atualizaItem the available amount is also written to the
// current item. A "CT" order is never blocked here, and neither is one whose credit query could
// not be opened for want of a customer.
bool TF_DigitacaoPedidoDetalhe::UltrapassouLimiteCredito(bool atualizaItem, double valorPendente)
{
    if (Campo("TIPO_ESPECIE_COBRANCA").ToString() == QLatin1String("CT"))
        return false;
    // With vUtilizaLimiteCreditoRpl at 0 the credit is reread on each call; with another value an
    // open credit row is reused, and a caller that needs new figures must call
    // AtualizaCreditoCliente first.
    if (!Q_Credito_Cliente->Active() || vUtilizaLimiteCreditoRpl.ToInt() == 0)
        AtualizaCreditoCliente();
    if (!Q_Credito_Cliente->Active())
        return false;
    const double disponivel = Q_Credito_Cliente->FieldByName(QStringLiteral("VALOR_DISPONIVEL"))->AsFloat();
    if (atualizaItem) {
        // The item must be in edit or insert before a field is assigned. It is left in that state:
        // posting or cancelling is the caller's part.
        if (Q_Item_Pedido->State() != dsEdit && Q_Item_Pedido->State() != dsInsert)
            Q_Item_Pedido->Edit();
        Q_Item_Pedido->FieldByName(QStringLiteral("LIMITE_CREDITO_CLIENTE"))->SetAsFloat(disponivel);
    }
    // Outside a fill the category is reread each time, since the user may have changed it on the
    // header. A fill opens it once and reuses it for its remaining items.
    if (!PreenchendoRefaturamento || !Q_Categoria->Active()) {
        Q_Categoria->Close();
        Q_Categoria->ParamByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"))
            ->SetValue(Campo("SEQUENCIAL_CATEGORIA_PEDIDO"));
        Q_Categoria->Open();
    }
    // An order whose category is not found passes 0 as the category's block setting; the
    // customer's setting is still passed on.
    const int bloqueioCategoria =
        Q_Categoria->IsEmpty() ? 0
                               : Q_Categoria->FieldByName(QStringLiteral("BLOQUEIO_POR_LIMITE"))->AsInteger();
    return pedido::BloqueiaPorCredito(
        bloqueioCategoria,
        Q_Credito_Cliente->FieldByName(QStringLiteral("BLOQUEIO_LIMITE_CLIENTE"))->AsInteger(), valorPendente,
        disponivel);
}

namespace {

// The order limit in force from the credit query; any failure reads as no limit.
double LimiteDoCredito(TF_DigitacaoPedidoDetalhe &janela)
{
    // Opens the credit row if it is closed but does not refresh an open one. It takes the window
    // as a parameter because it is a free function shared by the order test and the day test.
    try {
        if (!janela.Q_Credito_Cliente->Active())
            janela.AtualizaCreditoCliente();
        if (!janela.Q_Credito_Cliente->Active())
            return 0;
        return pedido::LimiteEmVigor(
            janela.Q_Credito_Cliente->FieldByName(QStringLiteral("VALOR_LIMITE_PEDIDO"))->AsFloat(),
            janela.Q_Credito_Cliente->FieldByName(QStringLiteral("VALOR_LIMITE_PEDIDO_REDE"))->AsFloat());
    } catch (...) {
        return 0;
    }
}

} // namespace

// Tests the order's total plus the pending amount against the order limit. "CT" orders leave
// before the credit query is touched.
bool TF_DigitacaoPedidoDetalhe::UltrapassouLimitePedido(double valorPendente)
{
    if (Campo("TIPO_ESPECIE_COBRANCA").ToString() == QLatin1String("CT"))
        return false;
    return pedido::UltrapassaLimitePedido(LimiteDoCredito(*this), Campo("VALOR_TOTAL").ToDouble(),
                                          valorPendente);
}

// Tests what the customer ordered on the issue day, together with this order and the pending
// amount, against the limit. Q_Pedidos_Dia is reread on each call, so other orders saved meanwhile
// are counted as its statement finds them.
bool TF_DigitacaoPedidoDetalhe::UltrapassouLimiteDia(double valorPendente)
{
    // Comes first because it may open Q_Cliente and Q_Credito_Cliente, and the parameters below
    // take their values from both.
    const double limite = LimiteDoCredito(*this);
    Q_Pedidos_Dia->Close();
    // The customer record's code is preferred; the header's own CODIGO_CLIENTE serves when no
    // customer row is open.
    Q_Pedidos_Dia->ParamByName(QStringLiteral("P_CODIGO_CLIENTE"))
        ->SetValue(Q_Cliente->Active() && !Q_Cliente->IsEmpty()
                       ? Q_Cliente->FieldByName(QStringLiteral("CODIGO_CLIENTE"))->Value()
                       : Campo("CODIGO_CLIENTE"));
    Q_Pedidos_Dia->ParamByName(QStringLiteral("P_SEQUENCIAL_PEDIDO"))->SetValue(Campo("SEQUENCIAL_PEDIDO"));
    // The whole part of a TDateTime is the day and the fraction the time, so 45000.75 becomes
    // 45000 and the query receives a date without a time.
    Q_Pedidos_Dia->ParamByName(QStringLiteral("P_DATA_EMISSAO"))
        ->SetAsDate(TDateTime(std::floor(Campo("DATA_EMISSAO").ToDouble())));
    Q_Pedidos_Dia->ParamByName(QStringLiteral("LIMITE_REDE"))
        ->SetValue(Q_Credito_Cliente->Active()
                       ? Q_Credito_Cliente->FieldByName(QStringLiteral("VALOR_LIMITE_PEDIDO_REDE"))->Value()
                       : Variant());
    Q_Pedidos_Dia->Open();
    return pedido::UltrapassaLimiteDia(limite, Q_Pedidos_Dia->Fields(0)->AsFloat(),
                                       Campo("VALOR_TOTAL").ToDouble(), valorPendente);
}

// Checks the minimum value for the order's payment species and representative. It refuses by
// Abort, which ends the caller's whole operation, or returns with the flags set for closing.
// Callers must set GravandoPedido or FechandoPedido beforehand, because a total below the minimum
// passes when both are false.
void TF_DigitacaoPedidoDetalhe::ValidaPedidoMinimo()
{
    qtd_item_expedido = 0;
    // Both fields are reset first, so a value from an earlier check cannot survive the early
    // returns below.
    exibeMensagem = true;
    // A customer with a species of its own for the condition has no minimum.
    if (especie_pagamento_cliente != 0)
        return;
    auto expedidos = ModuleQuery(pedido::SqlItensExpedidosSemPeso());
    expedidos->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(Campo("SEQUENCIAL_PEDIDO"));
    expedidos->Open();
    qtd_item_expedido = expedidos->FieldByName(QStringLiteral("QTD"))->AsInteger();
    auto minimo = ModuleQuery(pedido::SqlPedidoMinimo());
    minimo->ParamByName(QStringLiteral("ID_ESPECIE_COBRANCA"))->SetValue(Campo("ID_ESPECIE_COBRANCA"));
    minimo->ParamByName(QStringLiteral("CODIGO_REPRESENTANTE"))->SetValue(Campo("CODIGO_REPRESENTANTE"));
    minimo->Open();
    // With no item counted by the first query, there is nothing to compare when no minimum is
    // registered or the order has no items.
    if (qtd_item_expedido == 0 && (minimo->IsEmpty() || Q_Item_Pedido->IsEmpty()))
        return;
    const double total =
        Q_Item_Pedido->IsEmpty()
            ? 0
            : Q_Item_Pedido->FieldByName(QStringLiteral("VALOR_TOTAL_GERAL_PEDIDO"))->AsFloat();
    const double pedidoMinimo =
        minimo->IsEmpty() ? 0 : minimo->FieldByName(QStringLiteral("PEDIDO_MINIMO"))->AsFloat();
    // The refusal needs all of it: a minimum above the total, a count of 0 from the first query,
    // and a save or close under way. For example, a minimum of 500 with a total of 320 is refused,
    // with 500 it passes, and with one counted item 320 passes too.
    if (pedidoMinimo > total && qtd_item_expedido == 0 && (GravandoPedido || FechandoPedido)) {
        const QString texto = QStringLiteral("O Valor do pedido está abaixo do valor mínimo ( ") +
                              FormatFloat(QStringLiteral("##,###,##0.00"), pedidoMinimo) +
                              QStringLiteral(" ) para a Espécie Pagamento ( ") +
                              Campo("ID_ESPECIE_COBRANCA").ToString() + QStringLiteral(" )!");
        // While the window is staying open the order is plainly refused. The flags are cleared
        // before Abort because nothing after it runs, including the caller's own resets.
        if (!sair) {
            MessageDlg(texto, mtError, mbOKOnly);
            GravandoPedido = permiteFechar = FechandoPedido = false;
            Abort();
        }
        // When the window is being left the user chooses. OK keeps the window open, so sair is
        // cleared as well and Abort stops the closing. Any other answer goes on to drop the items
        // and let the window go.
        if (MessageDlg(texto + QStringLiteral("\rDeseja continuar digitando o pedido?"), mtConfirmation,
                       mbOKCancel) == mrOk) {
            GravandoPedido = sair = permiteFechar = FechandoPedido = false;
            Abort();
        }
        auto exclui = ModuleQuery(pedido::SqlExcluiItensPedido());
        exclui->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(Campo("SEQUENCIAL_PEDIDO"));
        exclui->ExecSQL();
        // FormCloseQuery reads permiteFechar for a closed order, so it has to be true before the
        // window can go. Clearing FechandoPedido keeps this check from refusing again on account
        // of a close.
        permiteFechar = true;
        FechandoPedido = false;
        exibeMensagem = false;
        return;
    }
    // An order that passes is saved and put back in edit, so the steps after this check find the
    // header editable. It is skipped while leaving, when the check must not start a save of its
    // own.
    if ((Editando() || Inserindo()) && !sair) {
        Grava();
        Cabecalho().Edit();
    }
    permiteFechar = true;
    exibeMensagem = false;
}

// Takes the order's key as an argument rather than reading the header, so it can count for an
// order other than the one on screen. No row reads as 0.
double TF_DigitacaoPedidoDetalhe::QuantidadeItensPedido(double seqPedido)
{
    auto q = ModuleQuery(pedido::SqlQuantidadeItens());
    q->ParamByName(QStringLiteral("PEDIDO"))->SetAsFloat(seqPedido);
    q->Open();
    return q->IsEmpty() ? 0 : q->FieldByName(QStringLiteral("QTD_ITENS"))->AsFloat();
}

double TF_DigitacaoPedidoDetalhe::Truncar(double Valor)
{
    return pedido::Truncar(Valor);
}

// Gives the item columns their display masks, brings what depends on the items up to date, and
// records that they were reread. It runs on each open of the query, since the masks belong to its
// fields.
void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterOpen(TDataSet *)
{
    // FindField returns null for a column the query does not carry, and that column is skipped
    // instead of raising an error.
    auto formato = [this](const char *coluna, const char *mascara) {
        if (TField *f = Q_Item_Pedido->FindField(QString::fromLatin1(coluna)))
            f->DisplayFormat = QString::fromLatin1(mascara);
    };
    formato("DESCONTO", "#,###,###,##0.00");
    for (const char *c : {"VALOR_UNITARIO", "VALOR_UNITARIO_FATURAMENTO"})
        formato(c, "###,##0.0000");
    for (const char *c : {"PRECO_CUSTO", "PESO_MINIMO_EXPEDICAO", "VALOR_TOTAL_FATURAMENTO"})
        formato(c, "###,##0.00");
    for (const char *c :
         {"QUANTIDADE_FATURAMENTO", "QUANTIDADE_AUXILIAR", "QUANTIDADE_EXPEDIDO", "PESO_ITEM"})
        formato(c, "###,###0.000");
    // The "#" makes the decimal optional: 2 shows without one, 2.5 shows with it.
    formato("QUANTIDADE_ITEM", "###,##0.#");
    // Both settings must match for three decimals in the two totals: CODIGO_PAIS_EMPRESA 5860 with
    // MOEDA_ESTRANGEIRA1 0 gives three, while 5860 with MOEDA_ESTRANGEIRA1 1 gives two.
    const bool tresDecimais = ValorConfiguracao(QStringLiteral("CODIGO_PAIS_EMPRESA")).ToInt() == 5860 &&
                              ValorConfiguracao(QStringLiteral("MOEDA_ESTRANGEIRA1")).ToInt() == 0;
    formato("VALOR_TOTAL", tresDecimais ? "###,###0.000" : "#,###,###,##0.00");
    formato("VALOR_TOTAL_GERAL_PEDIDO", tresDecimais ? "###,##0.000" : "###,##0.00");
    // The remaining mix is worked out while the order can still change; an order just being looked
    // at skips it.
    if (Lista()->vExibirQtdeNegociadaMixProduto && (Editando() || Inserindo()))
        CalculaRestanteMix();
    AtualizaPrecoMinimoItens();
    // Set last, so an exception in the calculations above leaves the items not marked as reread.
    ItensRelidos_ = true;
}

// Formats the gross weight with three decimals; First() then has the controls show the row again
// with that mask, as the credit panel does.
void TF_DigitacaoPedidoDetalhe::Q_PesoAfterOpen(TDataSet *)
{
    Q_Peso->FieldByName(QStringLiteral("PESO_BRUTO"))->DisplayFormat = QStringLiteral("#,###,###,##0.000");
    Q_Peso->First();
}
