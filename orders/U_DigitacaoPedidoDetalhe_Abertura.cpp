// The opening of the order record window: what its show loads, sets and
// locks for a new, changed or consulted order, and the commit hook that
// saves the observations with the header.

#include "U_DigitacaoPedidoDetalhe.h"

#include "DistribuicaoRede.h"
#include "PedidoDetalheRegras.h"
#include "PedidoClienteSQL.h"
#include "PedidoDetalheSQL.h"
#include "PedidoRegras.h"
#include "U_DigitacaoPedido.h"

#include "ModuleQuery.h"
#include "U_RotinasBanco.h"
#include "U_RotinasInterface.h"

#include "Exceptions.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "TUpdateSQL.h"
#include "cxGrid.h"

#include <set>

// Fills the order window from the header record and decides which controls the user may touch.
// FormShow drives the work: it reads company parameters and user rights, loads notes, customer,
// delivery place and items, then applies the locks, so later steps rely on members that earlier
// ones set. Header values pass through Campo and company switches through ParametroEmpresa, both
// fed by queries shared with the order list window. The handlers further down keep the delivery
// date, the notes and the locks in step while the user edits, saves, starts another order or
// leaves. The header is this window's own MainTable when it has one, otherwise the list's.
TQuery &TF_DigitacaoPedidoDetalhe::Cabecalho() const
{
    return MainTable ? *MainTable : *Lista()->MainTable;
}

// A column that the header query does not carry gives an empty Variant instead of an exception, so
// a caller testing IsNull cannot tell a missing column from a null value.
Variant TF_DigitacaoPedidoDetalhe::Campo(const char *nome) const
{
    TField *f = Cabecalho().FindField(QString::fromLatin1(nome));
    return f ? f->Value() : Variant();
}

// A header that is merely being browsed is neither in edit nor in insert state, so a consulted
// order skips the branches of both this test and Inserindo.
bool TF_DigitacaoPedidoDetalhe::Editando() const
{
    return Cabecalho().State() == dsEdit;
}

bool TF_DigitacaoPedidoDetalhe::Inserindo() const
{
    return Cabecalho().State() == dsInsert;
}

// The first call opens the shared parameter query for the header's company; later calls read the
// row already open without looking at the company again. A column that is not there yields 0,
// which callers comparing with 1 take as switched off.
int TF_DigitacaoPedidoDetalhe::ParametroEmpresa(const char *coluna) const
{
    TQuery *parametros = Lista()->Q_Parametros;
    if (!parametros->Active()) {
        parametros->ParamByName(QStringLiteral("codigo_empresa"))->SetValue(Campo("CODIGO_EMPRESA"));
        parametros->Open();
    }
    TField *f = parametros->FindField(QString::fromLatin1(coluna));
    return f ? f->AsInteger() : 0;
}

// The colour follows the enabled state, so a locked field also looks locked. Code that calls
// SetEnabled directly leaves the colour as it was.
void TF_DigitacaoPedidoDetalhe::HabilitaComCor(TWinControl *c, bool habilita)
{
    c->SetEnabled(habilita);
    c->SetColor(habilita ? clWindow : clMenu);
}

// The transfer order flag gets its value before the inherited creation runs. What
// CriaLiberacaoPreco sets up here is released in FormDestroy, so the two calls must stay paired.
void TF_DigitacaoPedidoDetalhe::FormCreate(TObject *sender)
{
    v_gerado_automatico_ordem_transferencia = false;
    TF_DetailGrid5::FormCreate(sender);
    promocional_ate = especial_ate = financeiro_ate = 0;
    CriaLiberacaoPreco();
}

void TF_DigitacaoPedidoDetalhe::FormDestroy(TObject *)
{
    LiberaLiberacaoPreco();
}

// The order of the steps matters: parameters are read before the locks that test them, the
// customer before the limits, and the items before the buttons that look at the current item. When
// a step is moved, check which members it reads and which step fills them.
void TF_DigitacaoPedidoDetalhe::FormShow(TObject *sender)
{
    TF_DigitacaoPedido &lista = *Lista();
    TF_DetailGrid5::FormShow(sender);
    // The hook captures this window and passes on whether the commit is a deletion, so the notes
    // are posted together with the header and not by a separate save.
    OnCommit = [this](bool exclusao) { GravaObservacoesPedido(exclusao); };
    // The Active test comes first so that no field is looked up in a closed query; with the
    // company query closed the feature counts as off.
    vProducaoSobEncomenda =
        lista.Q_Empresa->Active() &&
        lista.Q_Empresa->FieldByName(QStringLiteral("UTILIZA_PRODUCAO_ENCOMENDA"))->AsInteger() == 1;
    const bool multiTabela = ValorConfiguracao(QStringLiteral("MULTI_TABELA_APP_PEDIDO")).ToInt() == 1;
    ColunaItens("NUMERO_TABELA")->SetVisible(multiTabela);
    ColunaItens("DESCRICAO_TABELA")->SetVisible(multiTabela);
    Q_Credito_Cliente->Close();
    UsaTextoCredito(Q_CreditoCliente);
    AbreObservacoes();
    ValidaIndiceDolar();
    vExigeInfPedidoCompraXML = 0;
    // Stays 0 for new and consulted orders; the edit branch further down replaces it with the
    // header's own setting.
    vExigeInfQtdeAuxiliar = 0;
    GravandoPedido = false;
    permiteFechar = true;
    exibeMensagem = true;
    // The two modes exclude each other and both need VARIACAO_UNIDADE_VENDIDA equal to 1. With
    // type P and 1, only the product mix flag is true; with type P and 0, both are false.
    const QString tipoQtde = Campo("TIPO_QTDE_NEGOCIADA").ToString();
    const bool variacao = Campo("VARIACAO_UNIDADE_VENDIDA").ToInt() == 1;
    lista.vExibirQtdeNegociadaMixProduto = tipoQtde == QLatin1String("P") && variacao;
    lista.vQtdeNegociadaPorItem = tipoQtde == QLatin1String("I") && variacao;
    // A new order skips this lookup. Otherwise the customer code is taken from the text shown in
    // DBEdit4, and a customer with no row leaves the state empty, which hides the export tab
    // because only EX shows it.
    if (!Inserindo()) {
        auto uf = ModuleQuery(pedido::SqlUfCliente());
        uf->ParamByName(QStringLiteral("p_codigo_cliente"))->SetAsFloat(DBEdit4->Text().toDouble());
        uf->Open();
        vUf_Cliente = uf->IsEmpty() ? QString() : uf->FieldByName(QStringLiteral("UF"))->AsString();
        Tab_Exp->SetTabVisible(vUf_Cliente == QLatin1String("EX"));
    }
    ConfiguraAbasCategoria();
    // The statement must be copied before the next step, which may replace it with
    // Q_UpdateItemPedido; copied afterwards, it would hold the replacement.
    vUpdateItemPedido = UpdQ_Item_Pedido->ModifySQL->Text();
    if (ParametroEmpresa("ALTERA_COMISSAO_ITEM_PEDIDO") != 0)
        UpdQ_Item_Pedido->ModifySQL->SetText(Q_UpdateItemPedido);
    const bool cortes = ParametroEmpresa("CORTE_AUTOMATICO_PEDIDO") != 0;
    for (TSpeedButton *b : {btnListaCortesProdutos, btnCortarProdutoPedido}) {
        b->SetEnabled(cortes);
        b->SetVisible(cortes);
    }
    // These menu entries are found by position, so inserting or moving an item in PopupMenu5 would
    // hide or show the wrong ones. Positions 7 and 8 are used the same way in
    // MostraGrupoRefaturamento.
    PopupMenu5->Items(4)->SetVisible(cortes);
    PopupMenu5->Items(5)->SetVisible(cortes);
    DistribuiObservacoes();
    LeParametrosAbertura();
    if (Editando()) {
        Visualiza_Descontos();
        vExigeInfQtdeAuxiliar = Campo("INFORMAR_QTDE_AUX_MOV_ESTOQUE").ToInt();
        ExibeNumeroNotaReservado();
    } else if (Inserindo()) {
        TabSheet1->SetTabVisible(false);
        tabRemessaContaOrdem->SetTabVisible(false);
    }
    CarregaLocalEntrega();
    vExecutouAtualizacaoLimiteCredCliente = false;
    // Reads the customer; an edited order's limits are shown from that read.
    AtualizaCreditoCliente();
    if (Editando())
        MostraLimitesCliente();
    // An open query keeps the rows of its earlier parameter, so it is closed, given this order's
    // key and opened again. Q_Peso below follows the same pattern.
    Q_Item_Pedido->Close();
    Q_Item_Pedido->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(Campo("SEQUENCIAL_PEDIDO"));
    Q_Item_Pedido->Open();
    // The opening of the items walked their minimum prices over these.
    const std::vector<Variant> precoMinimoLido = EntradasPrecoMinimo();
    Q_Peso->Close();
    Q_Peso->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(Campo("SEQUENCIAL_PEDIDO"));
    Q_Peso->Open();
    sair = false;
    if (Editando())
        ContaEspeciesCliente();
    // The box must mirror the stored date before HabilitaDataEntrega runs, because that method
    // clears the date when the box is unticked. In the other order, an edited order could lose its
    // delivery date on opening.
    CheckBox1->SetChecked(!Campo("DATA_ENTREGA").IsNull());
    HabilitaDataEntrega();
    btnHabilitaPedido->SetEnabled(Campo("SITUACAO_SINTEGRA").ToString() == QLatin1String("N"));
    txtSituacaoConsultaSefaz->SetCaption(Campo("DESCRICAO_SITUACAO_SINTEGRA").ToString());
    // Freight shows when both the company and the user's employee record have it set to 1; the
    // employee lookup is not run when the company switch already says no.
    const bool frete =
        ParametroEmpresa("UTILIZA_FRETE_PEDIDO") == 1 &&
        BuscaValor(QStringLiteral("TELVO_RH.FUNCIONARIO"), QStringLiteral("VISUALIZA_FRETE_PEDIDO"),
                   QStringLiteral("USERNAME"), {}, Variant(UsuarioBanco()))
                .ToInt() == 1;
    chkCobrarFrete->SetVisible(frete);
    lbValorFrete->SetVisible(frete);
    edtValorFrete->SetVisible(frete);
    DecideBotoesItens();
    // Must follow LeParametrosAbertura, whose order entry filter it tests, and precede
    // TravaPartes, which reads the representative flag and type set here.
    CarregaRepresentanteUsuario();
    TabFretes->SetTabVisible(true);
    TravaPartes();
    // Runs after DecideBotoesItens, so it overrides whatever that rule answered for this button.
    B_Altera->SetEnabled(true);
    MostraGrupoRefaturamento();
    // A failure while working out whether the consultation applies just hides its box, so the rest
    // of the opening still runs.
    try {
        gbConsultaSefaz->SetVisible(ativaConsultaSEFAZ(Campo("SEQUENCIAL_CATEGORIA_PEDIDO").ToDouble()));
    } catch (...) {
        gbConsultaSefaz->SetVisible(false);
    }
    AjustaAlturaSituacaoCliente();
    Q_Item_Pedido->First();
    v_codigo_pais_empresa = ValorConfiguracao(QStringLiteral("CODIGO_PAIS_EMPRESA")).ToDouble();
    v_total_itens_nota = ValorConfiguracao(QStringLiteral("TOTAL_ITENS_NOTA")).ToDouble();
    // Replaces the true that LeParametrosAbertura gave NotaDevolucao_Ok: an edited order carrying
    // a return note starts with the check pending, any other starts with it met.
    const bool notaDevolucao = Editando() && !Campo("NOTA_DEVOLUCAO").IsNull();
    pnlNotaDevolucao->SetVisible(notaDevolucao);
    NotaDevolucao_Ok = !notaDevolucao;
    HabilitaConsulta();
    VerificaOrdemTransferencia(Campo("SEQUENCIAL_PEDIDO").ToDouble());
    BloqueiaPedidoOrdemTransferencia();
    ConfiguraQuantidadeNegociada();
    vPERMITE_LIBERAR_PRECO_VENDA =
        BuscaValor(QStringLiteral("TELVO_RH.FUNCIONARIO"), QStringLiteral("PERMITE_LIBERAR_PRECO_VENDA"),
                   QStringLiteral("USERNAME"), {}, Variant(UsuarioBanco()))
            .ToInt() == 1;
    // This test is wider than the one for the negotiated quantity flags: a value of 2 shows these
    // columns but leaves both flags false, since they require exactly 1.
    const bool porUnidades = Campo("VARIACAO_UNIDADE_VENDIDA").ToInt() > 0;
    ColunaItens("QUANTIDADE_ITEM_FATOR")->SetVisible(porUnidades);
    ColunaItens("PRECO_MINIMO")->SetVisible(porUnidades);
    // The caption of B_FecharPedido serves as the order's state here, so changing that text, even
    // its ampersand, would disable this button. An order that came from another order is refused
    // as well.
    btnLiberarPrecoVenda->SetEnabled(B_FecharPedido->Caption() == QLatin1String("&Fechar") &&
                                     Campo("SEQUENCIAL_PEDIDO_ORIGEM").IsNull());
    btnLiberarPrecoVenda->SetVisible(vPERMITE_LIBERAR_PRECO_VENDA);
    // Walked again only when the header moved what the prices are read from.
    if (EntradasPrecoMinimo() != precoMinimoLido)
        AtualizaPrecoMinimoItens();
    ckbDistribuicaoRede->SetChecked(Campo("DISTRIBUICAO_REDE").ToInt() == 1);
    tabDistribuicaoRede->SetTabVisible(Campo("DISTRIBUICAO_REDE").ToInt() == 1);
    if (Campo("DISTRIBUICAO_REDE").ToInt() == 1)
        DistribuicaoRede()->AbreItens();
    HabilitaControlesSituacao();
    atualizaCorSituacaoPedido();
    CarregaModalidadeFretePadrao();
    dblkModalidadeFrete->SetKeyValue(Campo("CODIGO_MODALIDADE_FRETE"));
    // Setting the key in code does not raise the close-up event, so the handler is called by hand
    // to give the header's value the same treatment as a choice from the list.
    dblkModalidadeFreteCloseUp(dblkModalidadeFrete);
    AjustaAlturaPaineis();
    HabilitaBotaoSolicitaCredito();
    // With this switch on, the user can neither type the payment kind nor pick it with the button.
    if (ParametroEmpresa("BUSCA_ESPECIE_COBRANCA_VENDA") == 1) {
        HabilitaComCor(DBEdit11, false);
        B_EspeciePagamento->SetEnabled(false);
    }
    // Comes after the general locks so that the permission to change this field wins over them.
    if (PermiteAlterarPedidoCliente()) {
        DBEdit12->SetReadOnly(false);
        DBEdit12->SetEnabled(true);
    }
    if (Tab_LocalEntrega->TabVisible())
        PageControl1->SetActivePage(Tab_LocalEntrega);
    PageControl1->SetActivePage(Tab_Produto);
    MostraSituacaoPagamento();
    AjustaAlturaSituacaoCliente();
    vValidarCotaEstoqueComercial = Campo("UTILIZA_COTA_ESTOQUE").ToInt() == 1;
    MostraHistoricoReentrega();
    HabilitaObservacoesPedidoFilho();
    ResolveClienteDoBoletim();
}

void TF_DigitacaoPedidoDetalhe::DistribuiObservacoes()
{
    const int corpo = ParametroEmpresa("PED_EXIBIR_OBS_CORPO") == 1 ? 1 : 0;
    const int faturamento = ParametroEmpresa("PED_EXIBIR_OBS_FATURAMENTO") == 1 ? 1 : 0;
    gbObsCorpoNota->SetVisible(corpo == 1);
    gbObsFaturamento->SetVisible(faturamento == 1);
    // Two boxes are always counted and the optional ones add one each. At a width of 1000, one
    // optional box gives 1000 / 3 = 333 and both give 250; integer division drops the remainder.
    const int largura = pnObervacao->Width() / (corpo + faturamento + 2);
    for (TGroupBox *g : {gbObsPedido, gbObsCorpoNota, gbObsExpedicao, gbObsFaturamento})
        g->SetWidth(largura);
}

// Leaves the notes in edit state from the start, which is the state GravaObservacoesPedido looks
// for when the header is committed.
void TF_DigitacaoPedidoDetalhe::AbreObservacoes()
{
    TQuery *obs = Lista()->Q_Observacoes;
    obs->Close();
    obs->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(Campo("SEQUENCIAL_PEDIDO"));
    obs->Open();
    if (obs->State() != dsEdit)
        obs->Edit();
}

// Reads the settings that later steps of FormShow test and puts the validation flags at their
// starting values, so it has to run before the representative and the locks are handled.
void TF_DigitacaoPedidoDetalhe::LeParametrosAbertura()
{
    const Variant empresa = Campo("CODIGO_EMPRESA");
    const QString parametros = QStringLiteral("TELVO_VEN.PARAMETROS");
    vFiltroCategoriaVenda = BuscaValor(parametros, QStringLiteral("FILTRO_CATEGORIA_PEDIDO"),
                                       QStringLiteral("CODIGO_EMPRESA"), {}, empresa)
                                .ToInt();
    vFiltro_digitacao_pedido = BuscaValor(parametros, QStringLiteral("FILTRO_DIGITACAO_PEDIDO"),
                                          QStringLiteral("CODIGO_EMPRESA"), {}, empresa)
                                   .ToString();
    const bool porEquipe = vFiltro_digitacao_pedido == QLatin1String("E");
    Panel_EquipeVenda->SetVisible(porEquipe);
    // With filter E the sales team comes first in the tab order, otherwise the representative.
    // CanFocus is asked first because focusing a hidden or disabled control raises an exception in
    // the VCL.
    FirstTabField = porEquipe ? static_cast<TWinControl *>(dbEquipeVenda) : DBEdit1;
    if (FirstTabField->CanFocus())
        FirstTabField->SetFocus();
    limite_itens_pedido = ValorConfiguracao(QStringLiteral("LIMITE_ITENS_PEDIDO")).ToInt();
    pnlNumeroReservado->SetVisible(false);
    // Called for its side effect: it makes sure the parameter query is open before the field is
    // read directly below. The direct read keeps the raw value, so null stays distinct from 0.
    ParametroEmpresa("UTILIZA_LIMITE_CREDITO_RPL");
    vUtilizaLimiteCreditoRpl =
        Lista()->Q_Parametros->FieldByName(QStringLiteral("UTILIZA_LIMITE_CREDITO_RPL"))->Value();
    // Remembers the customer entity the order had when the window opened.
    vcodClienteAntigo = Campo("CODIGO_ENTIDADE_CLIENTE").ToDouble();
    pnlOrdem->SetVisible(Lista()->vGerarRomaneioPedido == 0);
    // These checks begin as not met, while the return note and planned quantity below begin as
    // met. The delivery date begins as met unless the export layout is 3.
    Agente_OK = Cliente_OK = Secao_OK = Categoria_OK = TabelaPreco_OK = CondicaoPagamento_OK =
        EspeciePagamento_OK = false;
    NotaDevolucao_Ok = QuantidadePrevista_OK = true;
    modifica_item = inseriu = false;
    DataEntrega_OK = ParametroEmpresa("LAYOUT_EXPORTACAO_DADOS") != 3;
    // The category can be changed only while the order's situation is not F and it has no order of
    // origin.
    const bool categoriaLivre =
        Campo("SITUACAO").ToString() != QLatin1String("F") && Campo("SEQUENCIAL_PEDIDO_ORIGEM").IsNull();
    HabilitaComCor(DBEdit3, categoriaLivre);
    B_Categoria->SetEnabled(categoriaLivre);
    Panel_Secao->SetVisible(false);
}

// Relies on Q_Cliente having been read by AtualizaCreditoCliente. With no customer row the caption
// falls back to the limit per order; only type D means per day.
void TF_DigitacaoPedidoDetalhe::MostraLimitesCliente()
{
    const bool porDia =
        !Q_Cliente->IsEmpty() &&
        Q_Cliente->FieldByName(QStringLiteral("TIPO_LIMITE_PEDIDO"))->AsString() == QLatin1String("D");
    Label20->SetCaption(porDia ? QStringLiteral("Limite p/ Dia") : QStringLiteral("Limite p/ Pedido"));
    ExibeLimitesRede();
}

void TF_DigitacaoPedidoDetalhe::CarregaLocalEntrega()
{
    Q_LocalEntrega->Close();
    Q_LocalEntrega->ParamByName(QStringLiteral("CODIGO_CLIENTE"))->SetValue(Campo("CODIGO_CLIENTE"));
    Q_LocalEntrega->ParamByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"))->SetAsInteger(0);
    // No delivery place on the header means the customer's main address: the query then gets
    // LOCAL_ENTREGA 0 and the main address option is ticked. A filled one sends 1 and ticks the
    // other option.
    const bool principal = Campo("SEQUENCIAL_LOCAL_ENTREGA").IsNull();
    Q_LocalEntrega->ParamByName(QStringLiteral("LOCAL_ENTREGA"))->SetAsInteger(principal ? 0 : 1);
    Q_LocalEntrega->Open();
    (principal ? check_enderecoprincipal : check_outro)->SetChecked(true);
    const std::pair<TLabel *, const char *> linhas[] = {{lb_bairro_local_entrega, "BAIRRO_LOCAL_ENTREGA"},
                                                        {lb_cidade_local_entrega, "CIDADE_LOCAL_ENTREGA"},
                                                        {lb_cep_local_entrega, "CEP_LOCAL_ENTREGA"},
                                                        {lb_uf_local_entrega, "UF_LOCAL_ENTREGA"}};
    Q_LocalEntrega->First();
    // An empty result blanks the labels, so the address of a previously shown order does not stay
    // on screen.
    for (const auto &[rotulo, coluna] : linhas)
        rotulo->SetCaption(Q_LocalEntrega->IsEmpty()
                               ? QString()
                               : Q_LocalEntrega->FieldByName(QString::fromLatin1(coluna))->AsString());
}

// Counts different payment kinds, not rows: the set drops repeats, so rows holding 1, 2 and 2 give
// 2. The result depends on both the customer and the payment condition of the header.
int TF_DigitacaoPedidoDetalhe::EspeciesPermitidasDoCliente()
{
    auto especies = ModuleQuery(pedido::SqlEspeciesPermitidas(true));
    especies->ParamByName(QStringLiteral("CODIGO_CLIENTE"))->SetValue(Campo("CODIGO_CLIENTE"));
    especies->ParamByName(QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO"))
        ->SetValue(Campo("SEQUENCIAL_CONDICAO_PAGAMENTO"));
    especies->Open();
    std::set<double> distintas;
    for (; !especies->Eof(); especies->Next())
        distintas.insert(especies->Fields(0)->AsFloat());
    return static_cast<int>(distintas.size());
}

void TF_DigitacaoPedidoDetalhe::ContaEspeciesCliente()
{
    // Kept as a flag rather than a count: three permitted kinds are stored as 1, none as 0.
    especie_pagamento_cliente = EspeciesPermitidasDoCliente() > 0 ? 1 : 0;
}

// Collects the facts and leaves the decision to RegraBotoesItens. Each answer is optional, and one
// without a value leaves its button as it was.
void TF_DigitacaoPedidoDetalhe::DecideBotoesItens()
{
    pedido::FatosBotoesItens f;
    f.calculoFaturamento = ValorConfiguracao(QStringLiteral("CALCULO_FATURAMENTO")).ToString();
    f.formaFaturamento = ValorConfiguracao(QStringLiteral("FORMA_FATURAMENTO")).ToString();
    f.origem = Lista()->origem;
    f.situacaoPed = Campo("SITUACAO_PED").ToString();
    f.condicaoPedido = Campo("CONDICAO_PEDIDO").ToString();
    f.semLacre = Campo("NUMERO_LACRE").IsNull();
    f.modoEmbarque = Campo("MODO_EMBARQUE").ToInt();
    f.pedidoRefaturado = Campo("PEDIDO_REFATURADO").ToInt();
    // Looks at the item the query currently stands on, not at the whole order; an order without
    // items counts as nothing shipped.
    f.expedidoItemAtual =
        Q_Item_Pedido->IsEmpty() ? 0 : Q_Item_Pedido->FieldByName(QStringLiteral("EXPEDIDO"))->AsFloat();
    const pedido::BotoesItens b = pedido::RegraBotoesItens(f);
    if (b.adiciona)
        B_Adiciona->SetEnabled(*b.adiciona);
    if (b.altera)
        B_Altera->SetEnabled(*b.altera);
    if (b.exclui)
        B_Exclui->SetEnabled(*b.exclui);
}

// Finds out whether the logged-in user is a representative. If so, a new order is filled with that
// person's data and, under filter E, the representative field is opened or closed by type; if not,
// the field is left free to fill.
void TF_DigitacaoPedidoDetalhe::CarregaRepresentanteUsuario()
{
    auto repres = ModuleQuery(pedido::SqlRepresentanteUsuario());
    repres->Open();
    vRepresentanteDigitando = !repres->IsEmpty();
    vTipoRepresentante.clear();
    TQuery &cab = Cabecalho();
    const QString condicao = Campo("CONDICAO_PEDIDO").ToString();
    // Invoiced, cancelled and re-invoiced orders keep the representative controls as they are,
    // because both branches below touch them only when this is true.
    const bool aberto = condicao != QLatin1String("FATURADO") && condicao != QLatin1String("CANCELADO") &&
                        Campo("PEDIDO_REFATURADO").ToInt() != 1;
    if (vRepresentanteDigitando) {
        vTipoRepresentante = repres->FieldByName(QStringLiteral("TIPO_AGENTE"))->AsString();
        if (Inserindo()) {
            cab.FieldByName(QStringLiteral("CODIGO_ENTIDADE_REPRESENTANTE"))
                ->SetValue(repres->FieldByName(QStringLiteral("CODIGO_ENTIDADE"))->Value());
            cab.FieldByName(QStringLiteral("CODIGO_REPRESENTANTE"))
                ->SetValue(repres->FieldByName(QStringLiteral("CODIGO_REPRESENTANTE"))->Value());
            cab.FieldByName(QStringLiteral("NOME_FANTASIA_REPRESENTANTE"))
                ->SetValue(repres->FieldByName(QStringLiteral("FANTASIA"))->Value());
            cab.FieldByName(QStringLiteral("FORMA_PEDIDO"))
                ->SetValue(repres->FieldByName(QStringLiteral("VENDA_PADRAO"))->Value());
            // The team is filled in only under filter E and only when the order has none, so a
            // team already present is not overwritten. An empty lookup result writes nothing.
            if (Campo("CODIGO_EQUIPE_VENDA").IsNull() && vFiltro_digitacao_pedido == QLatin1String("E")) {
                const QString equipe = EquipeVendaRepresentante(
                    repres->FieldByName(QStringLiteral("CODIGO_REPRESENTANTE"))->AsFloat());
                if (!equipe.isEmpty())
                    cab.FieldByName(QStringLiteral("CODIGO_EQUIPE_VENDA"))->SetAsString(equipe);
            }
        }
        if (vFiltro_digitacao_pedido == QLatin1String("E") && aberto) {
            // Types S and G may choose another representative; other types see the field read-only
            // and greyed, with the search button off.
            const bool supervisor =
                vTipoRepresentante == QLatin1String("S") || vTipoRepresentante == QLatin1String("G");
            DBEdit1->SetReadOnly(!supervisor);
            DBEdit1->SetColor(supervisor ? clWindow : clMenu);
            b_representante->SetEnabled(supervisor);
        }
        return;
    }
    // A user who is not a representative starts a new order with these columns empty, so no
    // earlier default is saved as their choice.
    if (Inserindo())
        for (const char *coluna : {"CODIGO_ENTIDADE_REPRESENTANTE", "NOME_FANTASIA_REPRESENTANTE",
                                   "CODIGO_REPRESENTANTE", "FORMA_PEDIDO"})
            cab.FieldByName(QString::fromLatin1(coluna))->Clear();
    if (aberto) {
        DBEdit1->SetReadOnly(false);
        DBEdit1->SetColor(clWindow);
        b_representante->SetEnabled(true);
    }
}

void TF_DigitacaoPedidoDetalhe::TravaPartes()
{
    BloqueiaPartes(Editando());
}

// An order being edited cannot change representative or customer. When unlocking, the fields open
// at once, but the representative search button still depends on the user's type.
void TF_DigitacaoPedidoDetalhe::BloqueiaPartes(bool bloqueia)
{
    if (bloqueia) {
        HabilitaComCor(DBEdit1, false);
        b_representante->SetEnabled(false);
        HabilitaComCor(DBEdit4, false);
        B_Cliente->SetEnabled(false);
        return;
    }
    HabilitaComCor(DBEdit1, true);
    HabilitaComCor(DBEdit4, true);
    B_Cliente->SetEnabled(true);
    // Under filter E, a representative whose type is neither S nor G gets the button disabled; a
    // user who is not a representative gets it enabled, as does everyone under another filter.
    const bool soSupervisor = vFiltro_digitacao_pedido == QLatin1String("E") && vRepresentanteDigitando;
    b_representante->SetEnabled(!soSupervisor || vTipoRepresentante == QLatin1String("S") ||
                                vTipoRepresentante == QLatin1String("G"));
}

void TF_DigitacaoPedidoDetalhe::MostraGrupoRefaturamento()
{
    const bool bo = Lista()->origem == QLatin1String("BO");
    gbAdicionaItensBO->SetVisible(bo);
    PopupMenu5->Items(7)->SetVisible(bo);
    PopupMenu5->Items(8)->SetVisible(bo);
    // The box can be visible yet locked: its controls also need the header in edit or insert state
    // and a situation other than Faturado. The comparison is case-sensitive.
    HabilitaControles(gbAdicionaItensBO, bo && (Editando() || Inserindo()) &&
                                             Campo("SITUACAO_PED").ToString() != QLatin1String("Faturado"));
    ColunaItens("QUANTIDADE_EXPEDIDO")->SetVisible(bo);
}

// Acts only in view mode or when the list's origin is CO; it switches off the menu routes for
// creating, saving, adding and deleting, and keeps the exit button usable.
void TF_DigitacaoPedidoDetalhe::HabilitaConsulta()
{
    if (!Lista()->vVisualizaPedido && Lista()->origem != QLatin1String("CO"))
        return;
    B_Sair->SetEnabled(true);
    for (TMenuItem *i : {Novo1, Grava1, Adiciona2, Exclui2})
        i->SetEnabled(false);
}

// The history page is hidden first and comes back only if the order is marked as a redelivery and
// has history rows, so each early return leaves it hidden.
void TF_DigitacaoPedidoDetalhe::MostraHistoricoReentrega()
{
    PageControlEntrega->SetActivePage(TbS_Local);
    TbS_HistoricoReentrega->SetTabVisible(false);
    if (Campo("REENTREGA").ToInt() != 1)
        return;
    Q_HistoricoReentrega->Close();
    Q_HistoricoReentrega->Open();
    if (Q_HistoricoReentrega->IsEmpty())
        return;
    TbS_HistoricoReentrega->SetTabVisible(true);
    cxGridHistoricoReentrega->SetEnabled(true);
}

// Supplies the order key whenever the history is opened, which is why MostraHistoricoReentrega
// opens the query without setting a parameter.
void TF_DigitacaoPedidoDetalhe::Q_HistoricoReentregaBeforeOpen(TDataSet *)
{
    Q_HistoricoReentrega->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))
        ->SetValue(Campo("SEQUENCIAL_PEDIDO"));
}

void TF_DigitacaoPedidoDetalhe::HabilitaBotaoSolicitaCredito()
{
    B_SolicitaCredito->SetShowHint(true);
    B_SolicitaCredito->SetHint(B_SolicitaCredito->Enabled()
                                   ? QStringLiteral("Criar Solicitação de Crédito")
                                   : QStringLiteral("Você não possui permissão para Solicitar Crédito!"));
    MostraBotaoSolicitaCredito();
}

// Without a settings row for the current company both marks are false, so the button ends up
// hidden and disabled.
void TF_DigitacaoPedidoDetalhe::MostraBotaoSolicitaCredito()
{
    Q_ValidaBotaoSolicitaCredito->Close();
    Q_ValidaBotaoSolicitaCredito->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(EmpresaAtual());
    Q_ValidaBotaoSolicitaCredito->Open();
    auto marca = [this](const char *coluna) {
        return !Q_ValidaBotaoSolicitaCredito->IsEmpty() &&
               Q_ValidaBotaoSolicitaCredito->FieldByName(QString::fromLatin1(coluna))->AsInteger() == 1;
    };
    B_SolicitaCredito->SetVisible(marca("ATIVAR_CONTROLE_ANALI_CREDITO"));
    B_SolicitaCredito->SetEnabled(marca("SOLICITAR_CREDITO"));
}

void TF_DigitacaoPedidoDetalhe::HabilitaDataEntrega()
{
    const bool marcado = CheckBox1->Checked();
    AdrockDBDateTimeEdit1->SetEnabled(marcado);
    AdrockDBDateTimeEdit1->SetColor(marcado ? clWindow : clMenu);
    if (marcado)
        return;
    TField *entrega = Cabecalho().FindField(QStringLiteral("DATA_ENTREGA"));
    // A field can be changed only while its dataset is in edit or insert state; the check avoids
    // an exception on a consulted order and leaves its stored date alone.
    if (entrega && !entrega->IsNull() && (Editando() || Inserindo()))
        entrega->Clear();
}

void TF_DigitacaoPedidoDetalhe::CheckBox1Click(TObject *)
{
    HabilitaDataEntrega();
    AtualizaCreditoCliente();
}

// Covers focus reaching the date while the box is unticked: the control is disabled again and any
// date is removed if the header is editable.
void TF_DigitacaoPedidoDetalhe::AdrockDBDateTimeEdit1Enter(TObject *)
{
    if (CheckBox1->Checked())
        return;
    AdrockDBDateTimeEdit1->SetEnabled(false);
    TField *entrega = Cabecalho().FindField(QStringLiteral("DATA_ENTREGA"));
    if (entrega && (Editando() || Inserindo()))
        entrega->Clear();
}

// On a deletion there is nothing to save, and Post is legal only in an editing state, hence both
// conditions.
void TF_DigitacaoPedidoDetalhe::GravaObservacoesPedido(bool exclusao)
{
    TQuery *obs = Lista()->Q_Observacoes;
    if (!exclusao && obs->State() == dsEdit)
        obs->Post();
}

// The company and customer rule is asked first and can end the matter with false. After that,
// category 0 stands for no category chosen and keeps the consultation on.
bool TF_DigitacaoPedidoDetalhe::ativaConsultaSEFAZ(double categoriaPedido)
{
    if (!ConsultaSefazObrigatoria(QStringLiteral("PEDIDO"), CodigoEmpresa(Campo("CODIGO_EMPRESA").ToDouble()),
                                  IdEntidade(Campo("ID_ENTIDADE_CLIENTE").ToDouble())))
        return false;
    if (categoriaPedido == 0)
        return true;
    Q_Categoria->Close();
    Q_Categoria->ParamByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"))->SetAsFloat(categoriaPedido);
    Q_Categoria->Open();
    TField *consulta = Q_Categoria->FieldByName(QStringLiteral("CONSULTA_SIT_CLIENTE_SEFAZ"));
    // A category turns the consultation off only by an explicit value other than 1, such as 0; a
    // missing row or a null setting leaves it on.
    return Q_Categoria->IsEmpty() || consulta->IsNull() || consulta->AsInteger() == 1;
}

void TF_DigitacaoPedidoDetalhe::VerificaOrdemTransferencia(double sequencialPedido)
{
    auto ordem = ModuleQuery(pedido::SqlOrdemTransferencia());
    ordem->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetAsFloat(sequencialPedido);
    ordem->Open();
    v_gerado_automatico_ordem_transferencia = ordem->FieldByName(QStringLiteral("QTD"))->AsInteger() > 0;
}

// Depends on VerificaOrdemTransferencia having just set the flag. The whole window is disabled
// first and the exit button enabled after it; reversed, the user could not leave by that button.
void TF_DigitacaoPedidoDetalhe::BloqueiaPedidoOrdemTransferencia()
{
    if (!v_gerado_automatico_ordem_transferencia)
        return;
    HabilitaControles(this, false);
    B_Sair->SetEnabled(true);
    MessageDlg(QStringLiteral("Pedido Gerado Automaticamente através do processo de Ordem de Transferência. "
                              "Somente é permitido visualizar os dados"),
               mtInformation, mbOKOnly);
}

// Once the header is saved its price table is locked. The delivery date is then checked, and a
// refused date stops the caller through Abort.
void TF_DigitacaoPedidoDetalhe::CabecalhoGravado()
{
    DBEdit5->SetEnabled(false);
    DBEdit5->SetColor(clBtnFace);
    B_TabelaPreco->SetEnabled(false);
    if (Campo("DATA_ENTREGA").IsNull())
        return;
    // With the box unticked the date is not validated; focus goes to the first of these controls
    // able to take it.
    if (!CheckBox1->Checked()) {
        for (TWinControl *c :
             {static_cast<TWinControl *>(DBEdit1), static_cast<TWinControl *>(dbEquipeVenda),
              static_cast<TWinControl *>(Panel_AgenteCliente), static_cast<TWinControl *>(PageControl1)})
            if (c->CanFocus()) {
                c->SetFocus();
                break;
            }
        return;
    }
    const Variant empresa = Campo("CODIGO_EMPRESA");
    // The rule receives this function as a callback, so the database works out the postponed day
    // while the rule itself needs no query.
    auto proximoDiaUtil = [&empresa](TDateTime dia) {
        auto q = ModuleQuery(QStringLiteral(
            "SELECT TELVO_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO(:EMPRESA, :DIA) DIA FROM DUAL"));
        q->ParamByName(QStringLiteral("EMPRESA"))->SetValue(empresa);
        q->ParamByName(QStringLiteral("DIA"))->SetAsDateTime(dia);
        q->Open();
        return q->FieldByName(QStringLiteral("DIA"))->AsDateTime();
    };
    const std::optional<QString> recusa = pedido::RecusaDataEntrega(
        Campo("DATA_ENTREGA").ToDateTime(), Campo("DATA_EMISSAO").ToDateTime(),
        ParametroEmpresa("DIAS_MAXIMO_ENTREGA"),
        BuscaValor(QStringLiteral("TELVO_VEN.PARAMETROS"), QStringLiteral("TIPO_DIAS_MAXIMO_ENTREGA"),
                   QStringLiteral("CODIGO_EMPRESA"), {}, empresa)
                .ToString() == QLatin1String("U"),
        proximoDiaUtil);
    if (!recusa)
        return;
    MessageDlg(*recusa, mtError, mbOKOnly);
    // Raises the VCL's silent exception: the user has already seen the reason, and the caller's
    // remaining steps do not run.
    Abort();
}

void TF_DigitacaoPedidoDetalhe::FormClose(TObject *sender, TCloseAction &action)
{
    // When messages are switched off the inherited close handling is skipped, while the steps
    // below still run.
    if (exibeMensagem)
        TF_DetailGrid5::FormClose(sender, action);
    ValidaFecharAutomatico();
    const QString origem = Lista()->origem;
    // For origin CA the representative and customer controls, which BloqueiaPartes may have
    // disabled, are enabled again on closing.
    if (origem == QLatin1String("CA")) {
        sair = true;
        for (TWinControl *c : {static_cast<TWinControl *>(DBEdit1), static_cast<TWinControl *>(DBEdit4)})
            c->SetEnabled(true);
        b_representante->SetEnabled(true);
        B_Cliente->SetEnabled(true);
    } else if (origem == QLatin1String("BO")) {
        sair = true;
    }
}

// Validates and offers to close the current order before the inherited click starts a new record,
// since the checks and FechaPedido work on the order still loaded. GravandoPedido stays true
// across that whole stretch.
void TF_DigitacaoPedidoDetalhe::B_NovoClick(TObject *sender)
{
    for (TWinControl *c : {static_cast<TWinControl *>(DBEdit1), static_cast<TWinControl *>(DBEdit4)})
        c->SetEnabled(true);
    b_representante->SetEnabled(true);
    B_Cliente->SetEnabled(true);
    GravandoPedido = true;
    ValidaPedidoMinimo();
    ValidaPedidoCliente();
    Lista()->altera = false;
    TWinControl *primeiro =
        vFiltro_digitacao_pedido == QLatin1String("R") ? static_cast<TWinControl *>(DBEdit1) : dbEquipeVenda;
    if (primeiro->CanFocus())
        primeiro->SetFocus();
    realiza_consulta = Q_Item_Pedido->IsEmpty();
    ConfiguraQuantidadeNegociada();
    ValidaFecharAutomatico();
    // The question is asked only when the order has no SEQUENCIAL_ROMANEIO; the card link is
    // generated before the order is closed.
    if (Campo("SEQUENCIAL_ROMANEIO").IsNull() &&
        MessageDlg(QStringLiteral("Fechar o pedido?"), mtConfirmation, mbYesNo) == mrYes) {
        GeraSuperLinkCartao();
        FechaPedido();
    }
    TF_DetailGrid5::B_NovoClick(sender);
    realiza_consulta = true;
    GravandoPedido = false;
    Lista()->novo = true;
    Lista()->altera = false;
    vExecutouAtualizacaoLimiteCredCliente = false;
}

void TF_DigitacaoPedidoDetalhe::B_SairClick(TObject *sender)
{
    // For an order coming from the network distribution, pending notes are posted here before the
    // inherited exit. Unlike the commit hook, this also accepts notes in insert state.
    if (PedidoOrigemDistribuicaoRede() &&
        (Lista()->Q_Observacoes->State() == dsEdit || Lista()->Q_Observacoes->State() == dsInsert))
        Lista()->Q_Observacoes->Post();
    GravandoPedido = false;
    sair = true;
    TF_DetailGrid5::B_SairClick(sender);
}
