#pragma once

#include "C_DetailGrid5.h"

#include "Variant.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QPoint;
class TButton;
class TCheckBox;
class TDBCheckBox;
class TDBDateEdit;
class TDBEdit;
class TDBLookupComboBox;
class TDBMemo;
class TDBText;
class TDataSet;
class TDataSource;
class TGroupBox;
class TImage;
class TLabel;
class TPageControl;
class TPanel;
class TQuery;
class TStoredProc;
class TTabSheet;
class TUpdateSQL;
class TcxGrid;
class TcxGridDBColumn;
class TcxGridDBTableView;
struct TcxCustomDrawCellArgs;
class TF_DigitacaoPedido;
class TF_DigitacaoPedidoDetalheProduto;
namespace itempedido {
class PedidoDoItem;
struct SqlComParametros;
} // namespace itempedido
namespace pedido::validacao {
class GravacaoItem;
} // namespace pedido::validacao
namespace distribuicaorede {
class PedidoDaDistribuicao;
class TDistribuicaoRede;
} // namespace distribuicaorede

// The record window of one sales order: the header of the order list's
// current row, the items, the pages around them and the customer's credit
// beside them. The list makes one for every new, changed or consulted order.
class TF_DigitacaoPedidoDetalhe : public TF_DetailGrid5
{
    Q_OBJECT
    friend class pedido::validacao::GravacaoItem;
    // The window's own datasets, declared before the pointers taken from them.
    std::unique_ptr<TQuery> Q_Credito_Cliente_, Q_Cliente_, Q_Entidade_, Q_LocalEntrega_,
        Q_HistoricoReentrega_, Q_ValidaBotaoSolicitaCredito_, Q_Categoria_, Q_Item_Pedido_, Q_Peso_,
        Q_Pedidos_Dia_, Q_LogoAnaliseCredito_, Q_ItemDistribuicaoRede_;
    std::unique_ptr<TUpdateSQL> UpdQ_Item_Pedido_;
    std::unique_ptr<TDataSource> DS_Credito_Cliente_, DSQ_Item_Pedido_, DS_Peso_, DS_HistoricoReentrega_,
        DS_LocalEntrega_;
    std::unique_ptr<TStoredProc> prcAtualizaHistCreditoCliente_;

public:
    explicit TF_DigitacaoPedidoDetalhe(TComponent *owner = nullptr);
    ~TF_DigitacaoPedidoDetalhe() override;

    // The order list whose MainTable this window edits (the global list when not set).
    void SetLista(TF_DigitacaoPedido *lista);
    TF_DigitacaoPedido *Lista() const;
    // The pause between two tries of the credit-history refresh; tests
    // replace it so they do not wait.
    std::function<void(int ms)> Pausa;

    TQuery *const Q_Credito_Cliente,
        *const Q_Cliente, *const Q_Entidade, *const Q_LocalEntrega,
                                                 *const Q_HistoricoReentrega,
                                                     *const Q_ValidaBotaoSolicitaCredito,
                                                         *const Q_Categoria,
                                                             *const Q_Item_Pedido,
                                                                 *const Q_Peso,
                                                                     *const Q_Pedidos_Dia,
                                                                         *const Q_LogoAnaliseCredito,
                                                                             *const Q_ItemDistribuicaoRede;
    TUpdateSQL *const UpdQ_Item_Pedido;
    TDataSource *const DS_Credito_Cliente,
        *const DSQ_Item_Pedido, *const DS_Peso, *const DS_HistoricoReentrega, *const DS_LocalEntrega;
    TStoredProc *const prcAtualizaHistCreditoCliente;
    // The two credit texts the window copies into Q_Credito_Cliente.
    QString Q_CreditoCliente, Q_CreditoClienteRPL, Q_UpdateItemPedido, vUpdateItemPedido;

    // Header.
    TPanel *Panel_Cabecalho = nullptr, *Panel_EquipeVenda = nullptr, *Panel_AgenteCliente = nullptr,
           *Panel_Secao = nullptr, *pnlNotaDevolucao = nullptr, *pnlOrdem = nullptr,
           *pnlNumeroReservado = nullptr;
    TDBText *txtNumeroPedido = nullptr, *txtSituacaoPed = nullptr, *txtEmpresa = nullptr,
            *txtRegiaoVenda = nullptr, *txtCriacao = nullptr, *txtNomeCliente = nullptr,
            *txtRepresentante = nullptr, *txtCategoria = nullptr, *txtTabelaPreco = nullptr,
            *txtCondicaoPagamento = nullptr, *txtEspecieCobranca = nullptr, *txtEquipeVenda = nullptr,
            *txtSecao = nullptr;
    TDBDateEdit *dbDataEmissao = nullptr;
    TDBDateEdit *AdrockDBDateTimeEdit1 = nullptr; // delivery date (DATA_ENTREGA); CheckBox1 opens it
    TDBDateEdit *cxDBDateEdit1 = nullptr;         // expected shipment (DATA_EMBARQUE)
    TDBEdit *dbEquipeVenda = nullptr;
    TDBEdit *DBEdit1 = nullptr;  // agent (CODIGO_ENTIDADE_REPRESENTANTE); its exit checks the agent
    TDBEdit *DBEdit4 = nullptr;  // customer (CODIGO_ENTIDADE_CLIENTE); its exit reads the customer
    TDBEdit *DBEdit9 = nullptr;  // commercial section (ID_SECAO_COMERCIAL); its exit checks the customer's
    TDBEdit *DBEdit3 = nullptr;  // order category (SEQUENCIAL_CATEGORIA_PEDIDO); its exit checks it
    TDBEdit *DBEdit5 = nullptr;  // price table (NUMERO_TABELA); its exit checks it
    TDBEdit *DBEdit6 = nullptr;  // payment terms (CODIGO_CONDICAO_PAGAMENTO); its exit checks them
    TDBEdit *DBEdit11 = nullptr; // kind of collection (ID_ESPECIE_COBRANCA); its exit checks it
    TDBEdit *DBNotaDevolucao = nullptr;
    TDBEdit *edtQuantidadePrevista = nullptr;
    TDBEdit *DBEdit12 = nullptr; // customer's order (PEDIDO_CLIENTE); a re-invoiced order saves it on exit
    TDBEdit *DBEdit16 = nullptr; // customer's branch (OBS_CONT)
    TDBEdit *DBEdit10 = nullptr; // loading order (ORDEM_CARREGAMENTO)
    TDBEdit *dbtnumres = nullptr;
    TDBEdit *dbEdtSerieRes = nullptr;
    TSpeedButton *b_EquipeVenda = nullptr, *b_representante = nullptr, *B_Cliente = nullptr,
                 *b_secao = nullptr, *B_Categoria = nullptr, *B_TabelaPreco = nullptr,
                 *B_CondicaoPagamento = nullptr, *B_EspeciePagamento = nullptr, *b_nota_dev = nullptr;
    TCheckBox *CheckBox1 = nullptr; // "Data Entrega": opens AdrockDBDateTimeEdit1
    TGroupBox *gbQuantidadeNegociada = nullptr;
    TLabel *Label20 = nullptr; // "Limite p/ Pedido" or "Limite p/ Dia" in the credit figures
    // Pages.
    TPageControl *PageControl1 = nullptr; // the order's pages: products, discounts, delivery, freight, ...
    TPageControl *PageControlEntrega = nullptr;
    TTabSheet *Tab_Produto = nullptr;
    TTabSheet *TabSheet1 = nullptr; // "&Descontos": the three discounts
    TTabSheet *Tab_LocalEntrega = nullptr, *TbS_Local = nullptr, *TbS_HistoricoReentrega = nullptr,
              *TabFretes = nullptr, *Tab_Exp = nullptr, *tabRemessaContaOrdem = nullptr,
              *tabDistribuicaoRede = nullptr, *tabComissao = nullptr;
    TPanel *Panel2 = nullptr; // the item buttons and the gross weight above the items
    TPanel *pnlMensagemGrid = nullptr, *tabRemessaContaOrdemPanelSituacaoSEFAZ = nullptr;
    TSpeedButton *B_Adiciona = nullptr, *B_Altera = nullptr, *B_Exclui = nullptr,
                 *btnListaCortesProdutos = nullptr, *btnCortarProdutoPedido = nullptr,
                 *btnLiberarPrecoVenda = nullptr, *btnCalcular = nullptr, *btnDestinos = nullptr,
                 *b_porto = nullptr, *B_Local_Entrega = nullptr;
    TSpeedButton *SpeedButton4 = nullptr; // searches the remittance customer (F3 in DBEdit15)
    TGroupBox *gbAdicionaItensBO = nullptr;
    TButton *B_AdicionaItens = nullptr, *b_Composicao = nullptr;
    TcxGrid *cxGridItens = nullptr, *cxGridHistoricoReentrega = nullptr, *cxGridDistribuicaoRede = nullptr;
    TcxGridDBTableView *cxGridItensDBTV = nullptr, *View_HistoricoReentrega = nullptr;
    // Discount captions: Label14-16 before DBEdit2/7/8, Label19/21/22 their "%", Label34 the Suframa note
    TLabel *Label14 = nullptr, *Label15 = nullptr, *Label16 = nullptr, *Label19 = nullptr, *Label21 = nullptr,
           *Label22 = nullptr, *Label34 = nullptr;
    TLabel *lb_bairro_local_entrega = nullptr, *lb_cidade_local_entrega = nullptr,
           *lb_cep_local_entrega = nullptr, *lb_uf_local_entrega = nullptr, *lbValorFrete = nullptr;
    TDBEdit *DBEdit2 = nullptr; // promotional discount (DESCONTO_PROMOCIONAL)
    TDBEdit *DBEdit7 = nullptr; // special discount (DESCONTO_ESPECIAL)
    TDBEdit *DBEdit8 = nullptr; // financial discount (DESCONTO_DUPLICATA)
    TDBEdit *edtValorFrete = nullptr;
    TDBEdit *DBEdit14 = nullptr; // port of origin (SEQUENCIAL_PORTO); its exit names the port
    TDBEdit *DBEdit15 = nullptr; // remittance customer (CODIGO_CLIENTE_REMESSA); its exit checks it
    TCheckBox *check_enderecoprincipal = nullptr, *check_outro = nullptr, *ckbDistribuicaoRede = nullptr;
    TDBLookupComboBox *DBLookupComboBox2 = nullptr; // delivery place (SEQUENCIAL_LOCAL_ENTREGA)
    TDBLookupComboBox *dblkModalidadeFrete = nullptr;
    TDBCheckBox *chkCobrarFrete = nullptr;
    // Credit and tax registry beside the pages.
    TGroupBox *gbSituacaoCliente = nullptr, *gbConsultaSefaz = nullptr;
    TPanel *pnlValoresCredito = nullptr, *pnlVencimentos = nullptr, *pnlSituacaoPagamento = nullptr,
           *pnlLogoAnaliseCredito = nullptr;
    TLabel *lbColunaCliente = nullptr, *lbColunaRede = nullptr, *txtSituacaoConsultaSefaz = nullptr;
    // The card payment's state in "Situação Pagamento" (DESCRICAO_CARTAO_SITUACAO).
    TLabel *txtSituacaoPagamento = nullptr;
    TDBText *dbLimiteC = nullptr, *dbDebitoC = nullptr, *dbSaldoC = nullptr, *dbLimitePedidoC = nullptr,
            *dbPendentesC = nullptr, *dbToleranciaC = nullptr, *dbLimiteR = nullptr, *dbDebitoR = nullptr,
            *dbSaldoR = nullptr, *dbLimitePedidoR = nullptr, *dbPendentesR = nullptr,
            *dbToleranciaR = nullptr, *dbSituacaoCliente = nullptr, *dbVencimentos = nullptr,
            *txtPeso = nullptr;
    TDBMemo *dbObsAtualizacaoLimiteCredito = nullptr;
    TImage *imgLogoAnaliseCredito = nullptr;
    TButton *B_SolicitaCredito = nullptr, *btnAtualizaLimiteCredito = nullptr, *btnHabilitaPedido = nullptr,
            *btnSituacaoPagamento = nullptr, *B_FecharPedido = nullptr;
    // Observations on the list's DS_Observacoes.
    TPanel *pnObervacao = nullptr;
    TGroupBox *gbObsPedido = nullptr, *gbObsCorpoNota = nullptr, *gbObsExpedicao = nullptr,
              *gbObsFaturamento = nullptr, *gbObsNotaRemessa = nullptr;
    TDBMemo *DBMemo5 = nullptr;       // order remarks (OBSERVACAO_PEDIDO)
    TDBMemo *DBMemo2 = nullptr;       // invoice body remarks (OBSERVACAO_CORPO_NOTA)
    TDBMemo *DBMemo1 = nullptr;       // shipping remarks (OBSERVACAO)
    TDBMemo *DBMemo3 = nullptr;       // invoicing remarks (OBSERVACAO_NOTA)
    TDBMemo *DBMemo6 = nullptr;       // remittance invoice remarks (OBSERVACAO_NOTA_REMESSA)
    TPopupMenu *PopupMenu5 = nullptr; // the items' menu: add, change, delete, cuts, incident and kit items
    TMenuItem *Adiciona2 = nullptr, *Modifica2 = nullptr, *Exclui2 = nullptr;

    // Window state.
    bool Agente_OK = false, Cliente_OK = false, Secao_OK = false, Categoria_OK = false,
         TabelaPreco_OK = false, CondicaoPagamento_OK = false, EspeciePagamento_OK = false,
         NotaDevolucao_Ok = true, QuantidadePrevista_OK = true, DataEntrega_OK = true;
    bool GravandoPedido = false, FechandoPedido = false, permiteFechar = true, exibeMensagem = true,
         sair = false;
    bool modifica_item = false, inseriu = false, realiza_consulta = false, vProducaoSobEncomenda = false;
    bool vExecutouAtualizacaoLimiteCredCliente = false, vRepresentanteDigitando = false;
    bool vPERMITE_LIBERAR_PRECO_VENDA = false, vValidarCotaEstoqueComercial = false;
    bool v_gerado_automatico_ordem_transferencia = false;
    int vFiltroCategoriaVenda = 0, limite_itens_pedido = 0, vExigeInfPedidoCompraXML = 0,
        vExigeInfQtdeAuxiliar = 0;
    int especie_pagamento_cliente = 0, qtd_item_expedido = 0, sequencial_linha = 0;
    QString vFiltro_digitacao_pedido, vUf_Cliente, vTipoRepresentante;
    Variant vUtilizaLimiteCreditoRpl;
    double v_codigo_pais_empresa = 0, v_total_itens_nota = 0, vcodClienteAntigo = 0,
           old_sequencial_produto = 0;
    double promocional_ate = 0, especial_ate = 0, financeiro_ate = 0;

    // Opening.
    void FormCreate(TObject *sender) override;
    void FormShow(TObject *sender) override;
    void FormClose(TObject *sender, TCloseAction &action) override;
    void FormDestroy(TObject *sender);
    void B_NovoClick(TObject *sender) override;
    void B_SairClick(TObject *sender) override;
    void HabilitaDataEntrega();
    void GravaObservacoesPedido(bool exclusao);
    void CheckBox1Click(TObject *sender);
    void AdrockDBDateTimeEdit1Enter(TObject *sender);
    bool ativaConsultaSEFAZ(double categoriaPedido);
    void VerificaOrdemTransferencia(double sequencialPedido);
    void BloqueiaPedidoOrdemTransferencia();
    // After the list posted the header: the price table is locked, and a
    // ticked delivery date past the company's limit aborts the post; without
    // the date the agent field (or the first that takes it) gets the focus.
    void CabecalhoGravado();

    // Credit and limits.
    void AtualizaCreditoCliente();
    // While a re-invoicing fill posts its items: each limit test reads the
    // credit figures alone, the customer read at the fill's start stands and
    // the panel is refreshed once, after the last item.
    bool PreenchendoRefaturamento = false;
    // Q_Cliente on the order's customer and company; during a fill only when closed.
    void LeClienteDoPedido();
    // Refreshes the customer's credit from the head office on request,
    // asking again when it ran already in this window.
    void btnAtualizaLimiteCreditoClick(TObject *sender);
    void ExibeLimitesRede();
    void AjustaAlturaSituacaoCliente();
    bool UltrapassouLimiteCredito(bool atualizaItem, double valorPendente);
    bool UltrapassouLimitePedido(double valorPendente);
    bool UltrapassouLimiteDia(double valorPendente);
    void ValidaPedidoMinimo();
    double QuantidadeItensPedido(double seqPedido);
    double Truncar(double Valor);
    void Q_Credito_ClienteAfterOpen(TDataSet *dataSet);
    void Q_HistoricoReentregaBeforeOpen(TDataSet *dataSet);
    void Q_Item_PedidoAfterOpen(TDataSet *dataSet);
    void Q_PesoAfterOpen(TDataSet *dataSet);

    // Items, each added, changed or deleted through the item window for one
    // use, and written at once by the item dataset's after-post.
    void Q_Item_PedidoAfterInsert(TDataSet *dataSet);
    void Q_Item_PedidoBeforePost(TDataSet *dataSet);
    void Q_Item_PedidoAfterPost(TDataSet *dataSet);
    void Q_Item_PedidoBeforeDelete(TDataSet *dataSet);
    // Refuses a new item for a customer blocked at the tax registry, or a mix
    // order without its predicted quantity.
    void Q_Item_PedidoBeforeInsert(TDataSet *dataSet);
    void Q_Item_PedidoAfterDelete(TDataSet *dataSet);
    void cxGridItensDBTVCustomDrawCell(TcxGridDBTableView *sender, TcxCustomDrawCellArgs &args);
    void B_AdicionaClick(TObject *sender);
    void B_AlteraClick(TObject *sender);
    void B_ExcluiClick(TObject *sender);
    // Whether the order may still be changed.
    bool alterarPedido();

    // Product cuts and the card payment history (U_DigitacaoPedidoDetalhe_Cortes.cpp).
    void btnListaCortesProdutosClick(TObject *sender);
    void btnCortarProdutoPedidoClick(TObject *sender);
    // False, with the reason, when the item is being shipped (it has batch rows).
    bool ValidaCorteProduto(double sequencial_item_pedido);
    void btnSituacaoPagamentoClick(TObject *sender);
    // Shows "Situação Pagamento" for a card species, with the card's state.
    void MostraSituacaoPagamento();
    // The items, the weight and the customer's credit again after a cut window.
    void RecarregaDepoisDoCorte();
    // Closing and reopening the order, the controls its state leaves
    // usable, the card payment link, and the items of an incident report
    // (U_DigitacaoPedidoDetalhe_Fechamento.cpp, _Refaturamento.cpp).
    TQuery *Q_BuscaSituacao = nullptr, *Q_EspecieCobranca = nullptr, *Q_boletim_ocorrencia_dev_item = nullptr,
           *Q_IncluirItemRefaturamento = nullptr, *Q_Composicao = nullptr;
    TUpdateSQL *UpdQ_Item_Refaturado = nullptr;
    TStoredProc *spQuantidadeRefaturar = nullptr;
    void B_GravaClick(TObject *sender) override;
    void FormActivate(TObject *sender) override;
    void FormCloseQuery(TObject *sender, bool &canClose);
    void B_FecharPedidoClick(TObject *sender);
    void FechaPedido();
    void ReabrePedido();
    void ReabreERevalida(const Variant &pedido);
    void ValidaFecharAutomatico();
    void ValidaPedidoCliente();
    void GeraSuperLinkCartao();
    void btnHabilitaPedidoClick(TObject *sender);
    void HabilitaPedidoSemSintegra(const QString &historico);
    void RegistraOcorrenciaCliente(const QString &historico, double codigo_cliente);
    void atualizaSituacao();
    void atualizaCorSituacaoPedido();
    void HabilitaControlesSituacao();
    void ConfiguraQuantidadeNegociada();
    bool PossuiPedidosFilhosRede();
    bool PedidoOrigemDistribuicaoRede();
    void HabilitaObservacoesPedidoFilho();
    void B_AdicionaItensClick(TObject *sender);
    void b_ComposicaoClick(TObject *sender);
    void Q_IncluirItemRefaturamentoBeforePost(TDataSet *dataSet);
    void Q_IncluirItemRefaturamentoAfterPost(TDataSet *dataSet);

private:
    void CriaFechamento();
    void HabilitaControlesEditavel(bool pedidoFilho);
    void HabilitaControlesFechado();
    void HabilitaEspecieCobranca(bool pedidoFilho);
    // What the taxpayer-registry state lets a re-invoicing fill do.
    enum class Sintegra { Para, Segue, SegueLiberado };
    // What a fill has to tell the user once its unit is over (no box waits
    // for the user while the unit holds its writes).
    struct AvisosPreenchimento
    {
        std::optional<QString> romaneio; // the manifest step failed: the order was removed
        bool bloqueado = false;          // the registry blocks the customer
        std::optional<QString> limite;   // the limit an item went past
    };
    // The registry state: "B" stops, "N" asks whether to go on.
    Sintegra SintegraPermiteIncluir();
    // Puts the saved order on its report's manifest; false (and the order
    // removed, the reason kept) when that fails.
    bool ColocaPedidoNoRomaneio(AvisosPreenchimento &avisos);
    // One item per returned product still to re-invoice, until a limit
    // refuses one; then the order flagged shipped without traceability.
    void IncluiProdutos(Sintegra sintegra);
    // Adds the current returned product, read with the two lookups given;
    // false when its post was refused.
    bool IncluiItemRefaturado(TQuery &permite, TQuery &existente, TQuery &chaves);
    void MostraAvisos(const AvisosPreenchimento &avisos);
    void ReabreItensEPeso();
    // The limit the item being posted went past, shown after the fill.
    std::optional<QString> LimiteUltrapassado_;
    std::unique_ptr<TQuery> Q_BuscaSituacao_, Q_EspecieCobranca_, Q_boletim_ocorrencia_dev_item_,
        Q_IncluirItemRefaturamento_, Q_Composicao_;
    std::unique_ptr<TUpdateSQL> UpdQ_Item_Refaturado_;
    std::unique_ptr<TStoredProc> spQuantidadeRefaturar_;

public:
    // Starts a credit-limit request for the order's customer.
    void B_SolicitaCreditoClick(TObject *sender);

    // The item grid's button rules, hint and page changes, and the
    // commission page (U_DigitacaoPedidoDetalhe_Grade.cpp).
    TQuery *Q_ItemComissao = nullptr;
    TDataSource *DS_ItemComissao = nullptr;
    TcxGrid *cxGridComissao = nullptr;
    TcxGridDBTableView *cxGridComissaoDBTV = nullptr;
    // Shows `texto` as a hint at the screen point `onde`, or hides the hint
    // when `texto` is empty; tests replace it.
    std::function<void(const QString &texto, const QPoint &onde)> MostraDica;
    // Which item buttons the current order and item leave usable.
    void Q_Item_PedidoAfterScroll(TDataSet *dataSet);
    void PageControl1Change(TObject *sender);
    void Q_ItemComissaoAfterOpen(TDataSet *dataSet);
    void AjustaAlturaPaineis();
    void cxGridItensDBTVMouseMove(TObject *sender, TShiftState shift, int x, int y);
    void cxGridItensDBTVMouseLeave(TObject *sender);

private:
    void CriaGrade();
    // A mix order's forecast less its items' rounded total, never below 0.
    void CalculaRestanteMix();
    std::unique_ptr<TQuery> Q_ItemComissao_;
    std::unique_ptr<TDataSource> DS_ItemComissao_;
    int LinhaDica_ = -1; // the item row whose hint is shown, -1 for none
    std::optional<QString> CalculoFaturamento_, FormaFaturamento_;

public:
    // Price releases: the hidden release list made with this window, and the
    // request of a release for the current item.
    void btnLiberarPrecoVendaClick(TObject *sender);
    void CriaLiberacaoPreco();
    void LiberaLiberacaoPreco();
    // Customer, category, price table and payment terms: the customer's exit
    // fills what follows from the customer, each field's search and exit let
    // the user choose and check the choice.
    void B_ClienteClick(TObject *sender);
    void DBEdit4KeyDown(TObject *sender, int &key, TShiftState shift);
    void DBEdit4Exit(TObject *sender);
    void B_CategoriaClick(TObject *sender);
    void DBEdit3Exit(TObject *sender);
    void B_TabelaPrecoClick(TObject *sender);
    void DBEdit5Exit(TObject *sender);
    // Whether item prices come from the price table (UTILIZA_TABELA_PRECO 1).
    bool ValidaTabelaPreco();
    void B_CondicaoPagamentoClick(TObject *sender);
    void DBEdit6Exit(TObject *sender);
    void B_EspeciePagamentoClick(TObject *sender);
    void DBEdit11Exit(TObject *sender);
    // The condition is kept once the order has stored items.
    void HabilitaCondicaoPagamento();
    // Writes the purchase-order number of a copied order at once.
    void DBEdit12Exit(TObject *sender);
    // The price tables open to the order with their parameter values: the
    // customer's own, else the agent's; "L" lists "Descrição" and "Número"
    // for the search, "P" the columns the item window reads.
    itempedido::SqlComParametros alimentaSqlTabelaPreco(const QString &pTipo);
    double vcodClienteNovo = 0;
    int especie_pagamento_cliente_padrao = 0;

    // Item checks on post (_ItemValidacao.cpp) and the minimum prices of a
    // mix order (_PrecoMinimo.cpp).
    bool necessitaAprovacao = false;
    // The price-function row of the item being checked or repriced.
    TQuery *Q_PPL_TABELA_PRECO() const;
    void ValidaPrecoMaximo(double ValorUnitario, double PrecoTabela, double PrecoLiberado,
                           double PrecoMaximo);
    void AbrePrecoTabela(const Variant &SEQ_TABELA_PRECO, const Variant &SEQ_PRODUTO,
                         const Variant &CODIGO_EMPRESA, const Variant &CODIGO_CLIENTE,
                         const Variant &SEQ_CONDICAO_PAGAMENTO, const Variant &DATA,
                         const Variant &SEQUENCIAL_LINHA, const Variant &SEQUENCIAL_REGIAO_VENDA,
                         const Variant &CODIGO_REPRESENTANTE, const Variant &SEQ_ESPECIE_COBRANCA,
                         const Variant &ID_SECAO_COMERCIAL, const Variant &PESO,
                         const Variant &QUANTIDADE_PREVISTA, const Variant &SEQUENCIAL_ITEM_PEDIDO,
                         const Variant &ID_CAMPANHA_FIFO);
    void AtualizaPrecoMinimoItens();
    // What the minimum prices' walk reads besides the items' rows: the
    // header's columns, the mix flag and the item dataset's state. Equal
    // entries and no item written give the same prices.
    std::vector<Variant> EntradasPrecoMinimo() const;
    void edtQuantidadePrevistaExit(TObject *sender);
    void btnCalcularClick(TObject *sender);
    static double ArredondaCasasDecimais(int casas, double valor);
    static double TruncaCasasDecimais(int casas, double valor);

    // Distribution over the customer's network (_DistribuicaoRede.cpp): the
    // grid, its queries and the stores dialog live in order_items'
    // TDistribuicaoRede, which reaches the window through an adapter.
    void ckbDistribuicaoRedeClick(TObject *sender);
    void MontaColunasDistribuicaoRede();
    void btnDestinosClick(TObject *sender);
    double calculaTotalDistribuido(const Variant &novoValor, int coluna);
    void CompletaDistribuicaoRede();
    distribuicaorede::TDistribuicaoRede *DistribuicaoRede() const { return DistribuicaoRede_.get(); }

private:
    class PedidoDaDistribuicaoDetalhe;
    void CriaDistribuicaoRede();
    // An item posted while the order is distributed gets its row; a deleted one loses it.
    void DistribuicaoDoItemGravado();
    void ExcluiDistribuicaoDoItem(const Variant &item);
    std::unique_ptr<distribuicaorede::PedidoDaDistribuicao> PedidoDaDistribuicao_;
    std::unique_ptr<distribuicaorede::TDistribuicaoRede> DistribuicaoRede_;

private:
    void CriaCabecalho();
    void CriaPaginas();
    void CriaPaginaProdutos();
    void CriaPaginasSecundarias();
    void CriaSituacaoCliente();
    void CriaObservacoes();
    void CriaDatasets();
    void LigaControles(TDataSource *cabecalho, TDataSource *observacoes);
    void LigaTeclasBusca();
    TcxGridDBColumn *ColunaItens(const char *campo) const;

    // Opening steps grouped as the show runs them.
    void AbreObservacoes();
    void DistribuiObservacoes();
    void LeParametrosAbertura();
    // The limits' caption and the network columns of the customer Q_Cliente holds.
    void MostraLimitesCliente();
    void CarregaLocalEntrega();
    void ContaEspeciesCliente();
    int EspeciesPermitidasDoCliente();
    void DecideBotoesItens();
    void CarregaRepresentanteUsuario();
    void TravaPartes();
    // Representative and customer fixed (an order in edit, or with items) or free.
    void BloqueiaPartes(bool bloqueia);
    // Saves the header when it is in edit or insert and puts it back into edit.
    void GravaCabecalhoAntesDoItem(bool grava);
    // Runs `acao` on a fresh item window with `botao`'s click detached; the
    // window is freed, the handler restored and the weight reopened also
    // when `acao` fails.
    void ComJanelaItem(TSpeedButton *botao,
                       const std::function<void(TF_DigitacaoPedidoDetalheProduto &)> &acao);
    void ReabreItens();
    // The items read again after the item window, unless its close already
    // read them with nothing written since (`ItensRelidos_`).
    void ReabreItensSeNaoRelidos();
    void GravaItensAgora();
    // What the delete of an item writes needs of it once the item left the
    // cursor: its key, the row version it was read at and its value.
    struct ItemExcluido
    {
        Variant chave;
        Variant versao;
        double valor = 0;
    };
    // The item's delete, what hangs on it and the header's total, as one unit.
    void GravaExclusaoDoItem(const ItemExcluido &item);
    ItemExcluido ItemExcluido_;
    // After a post, with automatic cuts: a quantity above the item window's
    // available stock is cut later, and the user is told so.
    void AvisaEstoqueInsuficiente();
    void MostraGrupoRefaturamento();
    void HabilitaConsulta();
    void MostraHistoricoReentrega();
    void HabilitaBotaoSolicitaCredito();
    // The credit-request button as the company's switch and the user's right say.
    void MostraBotaoSolicitaCredito();
    // Refreshes the customer's replicated credit history; commits only a
    // transaction it started.
    void AtualizaHistoricoCredito();
    // Q_Credito_Cliente on one of its two texts, set (and prepared) only when
    // it holds the other.
    void UsaTextoCredito(const QString &texto);
    QString TextoCredito_;

    TQuery &Cabecalho() const;
    Variant Campo(const char *nome) const;
    bool Editando() const;
    bool Inserindo() const;
    int ParametroEmpresa(const char *coluna) const;
    static void HabilitaComCor(TWinControl *c, bool habilita);

    // Steps of the customer's exit and what the lookups share.
    void ConfereVinculoCliente();
    void CarregaClienteDigitado();
    void DefineRegiaoCliente();
    void ResolveClienteDoBoletim();
    void EscolheCategoriaPadrao();
    void EscolheTabelaPadrao();
    void EscolheCondicaoPadrao();
    void EscolheEspecieDoCadastro();
    void EscolheEspeciePadrao();
    void ConfereEnderecoCliente();
    void ConfereClienteAtivo();
    // The system's species for the order (busca_especie_cobranca_venda).
    void EscolheEspecieDoSistema();
    // The item entry of a new order whose header is complete; false when
    // something is missing.
    bool AbreEntradaItens();
    void FocaPrimeiroFaltante();
    // The negotiation of the price table row `tabela` on the header, the list and the grid.
    void AplicaTabela(TQuery &tabela);
    void EscreveEspecie(TQuery &especie);
    void TravaCampo(TWinControl *campo, TSpeedButton *botao, bool trava);
    // Opens the shared search; the chosen value goes into `coluna` and the
    // field's exit runs.
    void EscolheNaPesquisa(const itempedido::SqlComParametros &pesquisa, int resultado, int padrao,
                           const char *coluna, TDBEdit *campo);
    void Escreve(const char *campo, const Variant &valor);
    bool Alterado() const;
    // Refuses the field's value: the message, the focus back, a silent abort.
    [[noreturn]] void RecusaCampo(TWinControl *campo, const QString &mensagem, int tipo);

    TF_DigitacaoPedido *Lista_ = nullptr;
    std::unique_ptr<itempedido::PedidoDoItem> ItemDoPedido_;
    double QuantidadeAnteriorItem_ = 0; // the posted item's quantity before its change
    // The items were opened after their last post or delete; cleared when an
    // item window opens.
    bool ItensRelidos_ = false;
    // The item grid's columns every cell's colours read, found once as the
    // grid is made rather than by name for each cell painted.
    struct ColunasDaCor
    {
        TcxGridDBColumn *rotulo = nullptr, *quantidade = nullptr, *corte = nullptr, *unitario = nullptr,
                        *minimo = nullptr;
    } ColunasDaCor_;

    // The header's smaller fields: delivery place, section, sales team, port,
    // consignment customer, return invoice, delivery date, representative,
    // the category's panels, freight and discounts.
public:
    void check_enderecoprincipalClick(TObject *sender);
    void check_outroClick(TObject *sender);
    void DBLookupComboBox2CloseUp(TObject *sender);
    void DBLookupComboBox2Exit(TObject *sender);
    void B_Local_EntregaClick(TObject *sender);
    void b_secaoClick(TObject *sender);
    void DBEdit9Exit(TObject *sender);
    void b_EquipeVendaClick(TObject *sender);
    void dbEquipeVendaExit(TObject *sender);
    void b_portoClick(TObject *sender);
    void DBEdit14Exit(TObject *sender);
    void SpeedButton4Click(TObject *sender);
    void DBEdit15Exit(TObject *sender);
    void b_nota_devClick(TObject *sender);
    void DBNotaDevolucaoExit(TObject *sender);
    void AdrockDBDateTimeEdit1Exit(TObject *sender);
    void AdrockDBDateTimeEdit1PropertiesChange(TObject *sender);
    void DBEdit4Enter(TObject *sender);
    void b_representanteClick(TObject *sender);
    void DBEdit1Exit(TObject *sender);
    void Q_ClienteAfterOpen(TDataSet *dataSet);
    // Binds the discount-condition query `dataSet` to the order.
    void Q_CondicaoDescontoBeforeOpen(TDataSet *dataSet);
    void Q_CategoriaAfterOpen(TDataSet *dataSet);
    void Q_Item_PedidoBeforeOpen(TDataSet *dataSet);
    void dblkModalidadeFreteCloseUp(TObject *sender);
    void cxDBCheckBox1PropertiesChange(TObject *sender);
    // The customer's region and, in it, its representative (the one there
    // is replaces a typed one); refuses a customer without either.
    void BuscaRepresentanteCliente();
    QString EquipeVendaRepresentante(double codigoRepresentante);
    double buscaEspecieCobrancaPadrao(double sequencialCondicaoPagamento, double codigoCategoria,
                                      double codigoCliente, double codigoEmpresa);
    void ConfiguraAbasCategoria();
    void ExibeNumeroNotaReservado();
    void ValidaIndiceDolar();
    void CarregaModalidadeFretePadrao();
    bool PermiteAlterarPedidoCliente();
    void Visualiza_Descontos();
    TQuery *Q_ModalidadePadrao = nullptr;

private:
    void LigaCabecalho();
    // Shows the current delivery place's lines in the four labels, or
    // clears them.
    void MostraLinhasLocal(bool mostra);
    void ReabreLocalEntrega(int localEntrega);
    // Presses "Inclui Itens Pedido" on an order being inserted once its
    // header is complete (`dataEntrega` stands for the delivery-date flag).
    void EntradaAutomaticaItens(bool dataEntrega);
    // A field's search: the chosen row's column `resultado` into `coluna`,
    // then the field's exit; `foca` takes the focus first when given.
    struct PesquisaDoCampo
    {
        QString sql;
        std::vector<std::pair<QString, Variant>> parametros;
        int resultado = 1, padrao = 2;
        QString ordem;
        const char *coluna = nullptr;
        void (TF_DigitacaoPedidoDetalhe::*saida)(TObject *) = nullptr;
        TDBEdit *foca = nullptr;
    };
    void PesquisaCampo(const PesquisaDoCampo &p);
    void DefineCampo(const char *nome, const Variant &valor);
    void LimpaCampo(const char *nome);
    // Sets a discount of the tab unless the order is invoiced.
    void DefineDesconto(const char *nome, double valor);
    // Shows the refusal of the typed representative, if any.
    bool RecusaRepresentante();
    // The user's VISUALIZAR_PEDIDOS: every sales region, not only his own.
    bool VisualizaTodasRegioes() const;
    void PreencheRepresentante();
    std::unique_ptr<TQuery> Q_ModalidadePadrao_;
    std::unique_ptr<TDataSource> DS_ModalidadePadrao_;
    bool BuscandoRepresentante_ = false; // the customer exit it runs may call it again
    // The item checks' price row and the refusal that ends a post.
    mutable std::unique_ptr<TQuery> Q_PPL_TABELA_PRECO_;
    // Shows `texto` (a warning, or an error), focuses `foco` or the item
    // window's field, and aborts the post silently.
    [[noreturn]] void RecusaItem(const QString &texto, bool erro = false, TWinControl *foco = nullptr);
};

extern TF_DigitacaoPedidoDetalhe *F_DigitacaoPedidoDetalhe;

// The load manifest's consultation of the list's current order: a record
// window owned by `owner` on the list's header, opened and put in edit,
// shown modally and freed afterwards (the list's origem is "CO").
void ConsultaPedidoDoRomaneio(TComponent *owner, TF_DigitacaoPedido &lista);

namespace pedido {
class DetalheValidacao;
}
// What the order header's save checks read from and do to `janela` while it
// is open; the list holds it in its DetalheValidacao.
std::unique_ptr<pedido::DetalheValidacao> ValidacaoDoCabecalho(TF_DigitacaoPedidoDetalhe &janela);
