// Opening and closing of the record window and the rules that lock, show
// and switch its controls by the report's state.

#include "BoletimDetalheRegras.h"
#include "BoletimRegras.h"
#include "BoletimSQL.h"
#include "ListaDoDetalhe.h"
#include "ModuleQuery.h"
#include "ControlesBoletim.h"
#include "U_BoletimOcorrenciaDetalhe.h"

#include "U_RotinasBanco.h"
#include "U_RotinasInterface.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TApplication.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

// Prepares the record window for a report, adapts it while the report changes and gives the
// controls back on closing. The methods collect the report's state, pass it to rule functions in
// the boletim namespace and apply the answer to the controls, so most conditions are decided
// outside the form code. FormShow depends on its order: lists are reopened first, general rules
// come next, and later steps such as the reason and link checks may override them. AtualizaTravas
// comes last because it reads items, orders and shipment together to lock the re-invoicing switch
// and its type.
void TF_BoletimOcorrenciaDetalhe::FormShow(TObject *sender)
{
    TF_DetailGrid5::FormShow(sender);
    // Shown without a report handed over (a snapshot of the layout).
    if (!MainTable)
        return;
    PesquisarNota = false;
    // Opening the items already fires an event that calls AtualizaTravas while the other lists may
    // still hold the previous report; those locks are provisional and are computed again at the
    // end of the opening.
    ReabreItens();
    ReabreRomaneio();
    ReabrePedidos();
    ReabreDocumentos();

    const boletim::SituacaoBoletim s = Situacao();
    const boletim::CamposAbertura c = boletim::RegrasAbertura(s);
    HabilitaPar(DBEdit1, SpeedButton1, c.Cliente);
    boletim::HabilitaComCor(cxDBRadioGroup2, c.OpcaoDevolucao);
    HabilitaPar(DBEdit2, SpeedButton2, c.Pedido);
    boletim::HabilitaComCor(edt_notasaida, c.Pedido);
    edtPedidoTransparente->SetEnabled(c.Pedido);
    edtNotaTransparente->SetEnabled(c.Pedido);
    HabilitaPar(DBENotaSaida, bNotaSaida, c.NotaSaida);
    boletim::HabilitaComCor(cxDBRadioGroup1, c.Operacao);
    chk_devolucao_fisica->SetEnabled(c.DevolucaoFisica);
    boletim::HabilitaComCor(edt_cpfcnpj, c.Documento);
    // The two boxes are cleared by hand for a new report; text left by the report shown before
    // could otherwise remain in them.
    if (s.Novo) {
        edt_cpfcnpj->Clear();
        edt_notasaida->Clear();
    } else {
        if (s.Operacao == QStringLiteral("R")) {
            OperacaoReentrega();
        } else {
            // The full layout is set directly instead of through OperacaoReentrega, whose branch
            // for other kinds also enables chk_devolucao_fisica and cxDBRadioGroup2 and would undo
            // what the opening rules have just set.
            tbsItem->SetTabVisible(true);
            gbRefaturamento->SetVisible(true);
            pgcBoletimOcorrencia->SetActivePage(tbsItem);
            SetHeight(748);
        }
        MostraDocumentoCliente(MainTable->FieldByName(QStringLiteral("CODIGO_CLIENTE"))->Value());
        // The invoice number is written with format 'f' and no decimals, so a long one such as
        // 12345678 shows all its digits instead of an exponent form like 1.23457e+07.
        const Variant pedido = MainTable->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->Value();
        if (s.TemPedido)
            edt_notasaida->SetText(QString::number(buscaNotaSaidaPedido(pedido), 'f', 0));
    }

    // A refused save keeps the report in edit with its message shown; the
    // rest of the opening still prepares the window for the correction.
    if (MainTable->State() == dsEdit && s.Operacao == QStringLiteral("I"))
        Application.Guard(this, [this] { GravaAutomatico(); });
    // Taken after the automatic save. When the rules report no change, the three item buttons keep
    // the state they already have.
    const boletim::BotoesItemAbertura itens = boletim::RegrasItensAbertura(s);
    if (itens.Mudou) {
        b_adiciona->SetEnabled(itens.Botoes.Adiciona);
        b_modifica->SetEnabled(itens.Botoes.Modifica);
        b_exclui->SetEnabled(itens.Botoes.Exclui);
    }

    // The caption set here is a starting value: when habilitaRefaturamento runs the type's click
    // handler further down, that handler writes its own title over it.
    const bool rastreio = Lista_ && Lista_->xRastreabilidade_Refaturamento() == 1;
    if (rastreio) {
        gbRefaturamento->SetCaption(QStringLiteral("Refaturamento - Vendas"));
    } else {
        gbRefaturamento->SetCaption(QStringLiteral("Refaturamento"));
        const bool marcado = DBChkRefaturamento->isChecked();
        for (TSpeedButton *b : {SpeedButton4, SpeedButton5, SpeedButton7})
            b->SetEnabled(marcado);
    }

    // Has to be known before habilitaRefaturamento, which passes xPedidoSemLeitor on to the rules;
    // b_adicionaClick reads it later for its warning.
    xPedidoSemLeitor =
        pedido_sem_leitor(MainTable->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->Value());
    habilitaRefaturamento();
    // After the kind's rules: its opening enables what a shipment leaves open.
    ReabreRemessaArmazem();
    b_detalhesRomaneio->SetEnabled(c.DetalhesRomaneio);
    pgcBoletimOcorrencia->SetActivePage(s.Operacao == QStringLiteral("R") ? tbsDocumentos : tbsItem);
    // The attachment buttons copy the state of the item change button at this point. The link
    // check two lines down may still lock the items, but it does not touch the attachment buttons.
    habilitaDocumentos(b_modifica->Enabled());
    aplicaRegrasMotivo();
    verificaBoVinculado();
    // Repeated at this point because the link check can write its own value to this box, while a
    // report of kind "R" must end with it disabled.
    if (s.Operacao == QStringLiteral("R"))
        chk_devolucao_fisica->SetEnabled(false);
    habilitaDataBoletim();
    // Runs after habilitaDataBoletim because a disabled control cannot take the focus: a locked
    // date passes it to DBEdit3, and if neither can take it the focus stays where it is.
    if (cxDBDateEdit1->CanFocus())
        cxDBDateEdit1->SetFocus();
    else if (DBEdit3->CanFocus())
        DBEdit3->SetFocus();
    alternaCamposCliente();
    alternaCamposPedido();
    AtualizaTravas();
}

void TF_BoletimOcorrenciaDetalhe::FormClose(TObject *sender, TCloseAction &action)
{
    if (!MainTable) {
        TF_DetailGrid5::FormClose(sender, action);
        return;
    }
    // Undoes the lock that verificaBoVinculado may have applied. The next report opened in this
    // window would otherwise inherit it, since that check changes nothing for a report without a
    // link.
    habilitaCampos(true);
    // The focus moves before the base class closes the window, so the control being typed in is
    // left first and its exit handling runs while the report is still open.
    if (cxDBDateEdit1->CanFocus())
        cxDBDateEdit1->SetFocus();
    else if (DBEdit3->CanFocus() && Editando())
        DBEdit3->SetFocus();
    TF_DetailGrid5::FormClose(sender, action);
    // The base class may refuse the close by setting caNone. The window then stays open and the
    // list is not called.
    if (action != caNone && Lista_)
        Lista_->edtClienteExit();
}

void TF_BoletimOcorrenciaDetalhe::cxDBRadioGroup1Click(TObject *)
{
    if (!Editando())
        return;
    // Kind "I" always carries the financial operation "F", so it is written as soon as the kind is
    // chosen.
    if (cxDBRadioGroup1->Value() == QStringLiteral("I"))
        MainTable->FieldByName(QStringLiteral("OPERACAO_FINANCEIRA"))->SetAsString(QStringLiteral("F"));
    if (Campo(QStringLiteral("OPCAO_DEVOLUCAO")) == QStringLiteral("C") && DBChkRefaturamento->isChecked() &&
        Campo(QStringLiteral("TIPO_REFATURAMENTO")) == QStringLiteral("A"))
        habilitaRefaturamento();
    // Called for every kind, not only "R": switching back from "R" has to restore the item tab,
    // the group and the window height.
    OperacaoReentrega();
}

// Switches the window between its two layouts according to OPERACAO. "R" works without items or
// re-invoicing, so both are hidden and the height drops from 748 to 585, 163 pixels less; any
// other kind gets them back.
void TF_BoletimOcorrenciaDetalhe::OperacaoReentrega(const QString &)
{
    const bool reentrega = Campo(QStringLiteral("OPERACAO")) == QStringLiteral("R");
    if (!reentrega) {
        tbsItem->SetTabVisible(true);
        gbRefaturamento->SetVisible(true);
        pgcBoletimOcorrencia->SetActivePage(tbsItem);
        SetHeight(748);
        chk_devolucao_fisica->SetEnabled(true);
        cxDBRadioGroup2->SetEnabled(true);
        AtualizaTravas();
        return;
    }
    // The page is changed before tbsItem is hidden, so the active page is never the one being
    // taken away.
    pgcBoletimOcorrencia->SetActivePage(tbsDocumentos);
    tbsItem->SetTabVisible(false);
    gbRefaturamento->SetVisible(false);
    SetHeight(585);
    // Values are forced only while the report is being inserted. Opening a stored report of kind
    // "R" also passes through here and must not alter its data.
    if (MainTable->State() == dsInsert) {
        MainTable->FieldByName(QStringLiteral("GERA_RECEPCAO_FISICA"))->SetAsFloat(0);
        MainTable->FieldByName(QStringLiteral("TIPO_REFATURAMENTO"))->SetAsString(QStringLiteral("V"));
        MainTable->FieldByName(QStringLiteral("REFATURAMENTO"))->SetAsFloat(0);
        // Option "C" is turned into "P" for this kind. The group's click handler is called by hand
        // so that the controls depending on the option follow the new value.
        if (Campo(QStringLiteral("OPCAO_DEVOLUCAO")) == QStringLiteral("C")) {
            MainTable->FieldByName(QStringLiteral("OPCAO_DEVOLUCAO"))->SetAsString(QStringLiteral("P"));
            cxDBRadioGroup2Click(cxDBRadioGroup2);
        }
    }
    chk_devolucao_fisica->SetEnabled(false);
    cxDBRadioGroup2->SetEnabled(false);
    // The type's handler does not update the locks itself, so AtualizaTravas has to follow it.
    DBRG_TipoRefaturamentoClick(DBRG_TipoRefaturamento);
    AtualizaTravas();
}

void TF_BoletimOcorrenciaDetalhe::DBChkRefaturamentoClick(TObject *)
{
    // The box follows the list's rows, also while the list opens or
    // refreshes with no report handed over.
    if (!MainTable || !MainTable->Active())
        return;
    habilitaRefaturamento();
}

// Gathers the switch, kind, type and edit state, asks RegrasRefaturamento for the result and
// applies it to buttons, columns and fields. It runs on opening and whenever the switch changes,
// so it must give the same result when repeated for the same state.
void TF_BoletimOcorrenciaDetalhe::habilitaRefaturamento()
{
    boletim::EntradaRefaturamento e;
    e.Marcado = DBChkRefaturamento->isChecked();
    e.Rastreabilidade = Lista_ && Lista_->xRastreabilidade_Refaturamento() == 1;
    e.PedidoSemLeitor = xPedidoSemLeitor;
    e.Operacao = Campo(QStringLiteral("OPERACAO"));
    e.Tipo = Campo(QStringLiteral("TIPO_REFATURAMENTO"));
    e.Editando = Editando();
    const boletim::EstadoRefaturamento r = boletim::RegrasRefaturamento(e);
    for (TSpeedButton *b : {SpeedButton4, SpeedButton5, SpeedButton7})
        b->SetEnabled(r.BotoesPedido);
    DBRG_TipoRefaturamento->SetVisible(r.TipoVisivel);
    // The third choice is offered only when the rules allow it, so the list is rebuilt at each
    // call instead of being fixed once.
    DBRG_TipoRefaturamento->SetItems(
        r.OpcaoArmazemVisivel ? QStringList{QStringLiteral("Venda"), QStringLiteral("Transferência"),
                                            QStringLiteral("Remessa Armazenagem")}
                              : QStringList{QStringLiteral("Venda"), QStringLiteral("Transferência")});
    // The rules may replace a type that no longer fits. It is written before the type's handler
    // runs, because that handler reads the field again; outside edit the stored type is left as it
    // is.
    if (r.Tipo != e.Tipo && e.Editando)
        MainTable->FieldByName(QStringLiteral("TIPO_REFATURAMENTO"))->SetAsString(r.Tipo);
    if (r.RodaCliqueTipo)
        DBRG_TipoRefaturamentoClick(DBRG_TipoRefaturamento);
    else {
        // When the type's handler does not run, nobody else would hide the warehouse panel and the
        // shipment view, which may still be showing from an earlier type.
        pnlArmazem->SetVisible(false);
        MostraVisaoRemessa(false);
    }
    for (const char *coluna : {"CLIENTE_DESTINO_REFATURAMENTO", "RAZAO_SOCIAL_CLIENTE"})
        if (TcxGridDBColumn *c = cxGrid1DBTableView1->GetColumnByFieldName(QString::fromLatin1(coluna)))
            c->SetVisible(r.ColunasDestino);
    // These come after the type's handler, which also switches b_Liberar_Expedicao; the value from
    // the rules here is the one that stays.
    b_RecepcaoFisica->SetVisible(r.RecepcaoVisivel);
    b_Liberar_Expedicao->SetVisible(r.LiberarVisivel);
    // The orders grid may have opened while the button was hidden.
    if (r.LiberarVisivel)
        FaceLiberacao(existe_expedicao(IdBoletim()));
    // A negative result means the rules leave the field alone: -1 writes nothing, while 0 and 1
    // are stored. The physical return box below follows the same convention.
    if (r.GeraRecepcaoFisica >= 0)
        MainTable->FieldByName(QStringLiteral("GERA_RECEPCAO_FISICA"))->SetAsFloat(r.GeraRecepcaoFisica);
    if (r.HabilitaDevolucaoFisica >= 0)
        chk_devolucao_fisica->SetEnabled(r.HabilitaDevolucaoFisica == 1);
    AtualizaTravas();
}

void TF_BoletimOcorrenciaDetalhe::DBRG_TipoRefaturamentoClick(TObject *)
{
    // Everything is shown first and hidden again below if the rules say so, so a control hidden by
    // the previous type cannot stay hidden by mistake.
    for (TControl *c :
         std::initializer_list<TControl *>{Panel2, SpeedButton4, SpeedButton7, b_Liberar_Expedicao})
        c->SetVisible(true);
    const boletim::EstadoTipoRefaturamento t = boletim::RegrasTipoRefaturamento(
        Campo(QStringLiteral("TIPO_REFATURAMENTO")), Editando(),
        MainTable->FieldByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM"))->AsFloat());
    gbRefaturamento->SetCaption(t.Titulo);
    pnlArmazem->SetVisible(t.PainelArmazem);
    MostraVisaoRemessa(t.VisaoRemessa);
    for (TControl *c :
         std::initializer_list<TControl *>{Panel2, SpeedButton4, SpeedButton7, b_Liberar_Expedicao})
        if (!t.BotoesItem)
            c->SetVisible(false);
    // The key and its description are cleared together; a description left behind would still name
    // a warehouse the report no longer has.
    if (t.LimpaArmazem) {
        MainTable->FieldByName(QStringLiteral("ID_ARMAZEM_EXPORTACAO"))->Clear();
        MainTable->FieldByName(QStringLiteral("DESCRICAO_ARMAZEM"))->Clear();
    }
    // An empty text means the rules have no caption to give, and the button keeps its present one.
    if (!t.TextoRemessa.isEmpty())
        btnGerarRemessaArmazenagem->SetCaption(t.TextoRemessa);
}

// Without a live order the result is add on, change on, delete off; with one all three are off.
// Deleting is therefore never opened by this rule.
void TF_BoletimOcorrenciaDetalhe::ItensPorRegra()
{
    const bool livres = !TemPedidoVivo();
    b_adiciona->SetEnabled(livres);
    b_modifica->SetEnabled(livres);
    b_exclui->SetEnabled(false);
}

// Reports of a kind other than "P" keep their buttons as they are. For "P" all three follow one
// answer: no live re-invoicing order, and the report among the pending ones. It runs again as the
// user moves through the items.
void TF_BoletimOcorrenciaDetalhe::Habilita_Desabilita_Controles()
{
    if (Campo(QStringLiteral("OPERACAO")) != QStringLiteral("P"))
        return;
    const boletim::SituacaoBoletim s = Situacao();
    const bool livres = boletim::SemPedidoRefaturamentoVivo(s) && s.ListaPendentes;
    for (TButton *b : {b_adiciona, b_modifica, b_exclui})
        b->SetEnabled(livres);
}

void TF_BoletimOcorrenciaDetalhe::cxDBDateEdit2Exit(TObject *)
{
    // The completeness test comes first, so an incomplete report is not saved just because the
    // user leaves the date; a refused save also ends the step before anything is reread.
    if (!IntegralCompleto() || !GravaAutomatico())
        return;
    ReabreItens();
    if (Campo(QStringLiteral("OPCAO_DEVOLUCAO")) != QStringLiteral("P")) {
        // The order of a coupon or purchase return is the database's.
        const Variant id = MainTable->FieldByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->Value();
        MainTable->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))
            ->SetValue(BuscaValor(QStringLiteral("TELVO_VEN.BOLETIM_OCORRENCIA_DEV"),
                                  QStringLiteral("SEQUENCIAL_PEDIDO"),
                                  QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"), {}, id));
    }
    // Once items exist the invoice they came from must not change, so its box and search button
    // are locked.
    if (TemItens())
        HabilitaPar(DBENotaSaida, bNotaSaida, false);
}

void TF_BoletimOcorrenciaDetalhe::chk_devolucao_fisicaExit(TObject *)
{
    // While the report is incomplete the three buttons are simply enabled; the rule in
    // ItensPorRegra applies only once order, reason and notification are filled in for kind "I".
    if (!IntegralCompleto()) {
        for (TButton *b : {b_adiciona, b_modifica, b_exclui})
            b->SetEnabled(true);
        return;
    }
    if (MainTable->State() == dsInsert)
        GravaAutomatico();
    ReabreItens();
    ItensPorRegra();
}

// The three fields are tested for null and not for value, so a stored zero counts as filled in.
// Any kind other than "I" gives false even with all of them present.
bool TF_BoletimOcorrenciaDetalhe::IntegralCompleto() const
{
    auto preenchido = [this](const char *campo) {
        return !MainTable->FieldByName(QString::fromLatin1(campo))->IsNull();
    };
    return preenchido("SEQUENCIAL_PEDIDO") && preenchido("CODIGO_MOTIVO_DEVOLUCAO_VENDA") &&
           preenchido("NOTIFICACAO") && Campo(QStringLiteral("OPERACAO")) == QStringLiteral("I");
}

void TF_BoletimOcorrenciaDetalhe::verificaBoVinculado()
{
    // Only a report with a closed entry invoice or a reception batch gives a
    // row: any other report keeps what the opening set, the item rule above
    // all (the close gives the locked controls back).
    auto q = ModuleQuery(boletim::SqlVinculoDoBoletim());
    q->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))
        ->SetAsFloat(MainTable->FieldByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->AsFloat());
    q->Open();
    const bool linha = !q->IsEmpty();
    // The fields are read only when there is a row, thanks to the short circuit on linha. They are
    // taken by position, so the first two columns of SqlVinculoDoBoletim must keep their order.
    const boletim::EstadoVinculo v = boletim::RegrasVinculo(
        linha, linha && q->Fields(0)->AsString() == QStringLiteral("F"), linha && !q->Fields(1)->IsNull());
    if (!v.Avalia)
        return;
    habilitaCampos(v.CamposAtivos);
    chk_devolucao_fisica->SetEnabled(v.DevolucaoFisica);
}

// One switch for locking and unlocking: the link check uses it both ways, while closing the window
// and starting a new report call it with true. What is disabled here must also be enabled here.
void TF_BoletimOcorrenciaDetalhe::habilitaCampos(bool ativa)
{
    for (TControl *c : std::initializer_list<TControl *>{DBEdit3, DBEdit4, DBMemo2})
        boletim::HabilitaComCor(c, ativa);
    for (TControl *c : std::initializer_list<TControl *>{SpeedButton3, b_adiciona, b_modifica, b_exclui})
        c->SetEnabled(ativa);
    // The popup menus are detached together with the buttons, because their entries lead to the
    // same handlers and would leave a second way to change a locked report.
    cxGrid1->SetPopupMenu(ativa ? PopupItens : nullptr);
    cxGrid2->SetPopupMenu(ativa ? PopupPedidos : nullptr);
    // Unlocked, the notification stays editable: the close unlocks, and the
    // time the company was told must be typeable at every opening.
    if (ativa)
        ModoEdicaoControle(cxDBDateEdit2, true);
    else
        boletim::HabilitaComCor(cxDBDateEdit2, false);
}

void TF_BoletimOcorrenciaDetalhe::FocaCampo(boletim::Campo campo)
{
    // A control that is disabled or hidden cannot take the focus, so the request is then dropped
    // without an error.
    auto foca = [](TWinControl *c) {
        if (c->CanFocus())
            c->SetFocus();
    };
    switch (campo) {
    case boletim::Campo::Nenhum:
        return;
    case boletim::Campo::Data:
        FocaControle(cxDBDateEdit1);
        return;
    case boletim::Campo::Armazem:
        FocaControle(edtArmazem);
        return;
    case boletim::Campo::Cliente:
        foca(DBEdit1);
        return;
    case boletim::Campo::Pedido:
        foca(DBEdit2);
        return;
    case boletim::Campo::Motivo:
        foca(DBEdit3);
        return;
    }
}

void TF_BoletimOcorrenciaDetalhe::TravaCabecalhoGravado()
{
    if (!MainTable)
        return;
    // The item query gets the key of the saved report before it is refreshed, and TemItens is
    // asked only after that, so the order is locked according to the rows really stored.
    Q_boletim_ocorrencia_dev_item->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))
        ->SetAsFloat(MainTable->FieldByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->AsFloat());
    TQuery *itens = Q_boletim_ocorrencia_dev_item;
    AtualizaMantendoPosicao(itens);
    HabilitaPar(DBEdit1, SpeedButton1, false);
    for (TControl *c :
         std::initializer_list<TControl *>{cxDBRadioGroup1, chk_devolucao_fisica, cxDBDateEdit1})
        boletim::HabilitaComCor(c, false);
    if (TemItens())
        HabilitaPar(DBEdit2, SpeedButton2, false);
}

void TF_BoletimOcorrenciaDetalhe::habilitaDataBoletim()
{
    boletim::HabilitaComCor(cxDBDateEdit1, !DataBoletimBloqueada());
}

// b_AbrirArquivo is left out on purpose: opening a file changes nothing in the report, and its
// state follows the list in qryDocumentosAfterOpen.
void TF_BoletimOcorrenciaDetalhe::habilitaDocumentos(bool habilita)
{
    for (TButton *b : {b_adicionaDocumentos, b_ModificaDocumentos, B_ExcluiDocumentos})
        b->SetEnabled(habilita);
}

// Brings values just read from the database into the header without creating a false change. With
// pending changes they join the open edit; otherwise they go in as committed values, and the user
// is still not asked to save anything.
void TF_BoletimOcorrenciaDetalhe::MostraGravado(TDataSet &lido, std::initializer_list<const char *> campos)
{
    const bool editando = Editando();
    // What the user typed keeps the header changed; the stored values join it.
    if (editando && (MainTable->State() == dsInsert || RegistroAlterado(MainTable))) {
        // A name the header lacks is skipped, but each name must exist in lido, where FieldByName
        // raises an error for an unknown field.
        for (const char *campo : campos)
            if (TField *f = MainTable->FindField(QString::fromLatin1(campo)))
                f->SetValue(lido.FieldByName(QString::fromLatin1(campo))->Value());
        return;
    }
    // Nothing typed is lost by this cancel, since a changed record has already returned above. The
    // edit is closed so the committed record can be written and is opened again at the end.
    if (editando)
        MainTable->Cancel();
    for (const char *campo : campos)
        if (TField *f = MainTable->FindField(QString::fromLatin1(campo)))
            MainTable->SetCommittedValue(MainTable->CurrentRecord(), f,
                                         lido.FieldByName(QString::fromLatin1(campo))->Value());
    if (editando)
        MainTable->Edit();
}

// --- Locks --------------------------------------------------------------------

boletim::EstadoTravas TF_BoletimOcorrenciaDetalhe::LeEstadoTravas()
{
    // Takes one picture of all that the locks depend on. A null key reads as 0, so "greater than
    // zero" covers both a missing and an empty order or shipment.
    boletim::EstadoTravas e;
    e.Operacao = Campo(QStringLiteral("OPERACAO"));
    e.OpcaoDevolucao = Campo(QStringLiteral("OPCAO_DEVOLUCAO"));
    e.TemPedido = MainTable->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsFloat() > 0;
    e.TemItens = TemItens();
    e.Rastreabilidade = Lista_ && Lista_->xRastreabilidade_Refaturamento() == 1;
    e.Refaturamento = DBChkRefaturamento->isChecked();
    e.MotivoQuebraPeso =
        motivoQuebraPeso(MainTable->FieldByName(QStringLiteral("CODIGO_MOTIVO_DEVOLUCAO_VENDA"))->Value());
    e.PedidoRefaturamentoVivo = TemPedidoVivo();
    // A shipment counts if the header holds its key or if the open shipment list has a row, so
    // either source alone is enough to lock.
    e.TemRemessa = MainTable->FieldByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM"))->AsFloat() > 0 ||
                   (Q_RemessaArmazem->Active() && !Q_RemessaArmazem->IsEmpty());
    return e;
}

// Every place that changes what the report holds (its header's document,
// operation, reason or switch, its items, orders, reception, release or
// shipment) ends here, so each lock has this one owner.
void TF_BoletimOcorrenciaDetalhe::AtualizaTravas()
{
    // Events of the lists can arrive with no report handed over or with its table closed; reading
    // the header's fields would then fail.
    if (!MainTable || !MainTable->Active())
        return;
    // Both locks are decided from the same picture, so they cannot disagree about the state of the
    // report.
    const boletim::EstadoTravas e = LeEstadoTravas();
    TravaRefaturamento(e);
    TravaTipoRefaturamento(e);
}

void TF_BoletimOcorrenciaDetalhe::TravaRefaturamento(const boletim::EstadoTravas &e)
{
    DBChkRefaturamento->SetEnabled(boletim::RefaturamentoLivre(e));
}

void TF_BoletimOcorrenciaDetalhe::TravaTipoRefaturamento(const boletim::EstadoTravas &e)
{
    DBRG_TipoRefaturamento->SetEnabled(boletim::TipoRefaturamentoLivre(e));
}
