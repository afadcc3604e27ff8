#pragma once

// The order item window: edits the current row of the order record window's
// item dataset (product, unit, shipping mode, quantity, price, total,
// commission and stock figures) and reads the order through the
// PedidoDoItem the record window hands over. Saving is the base's save on
// that dataset, so the record window's item validation runs and calls back
// into VerificaExpedicao, ValidaPermissaoUsuario, validaTabelaPrecoItem and
// FocaEditAposMensagem.

#include "C_DetailGrid5.h"
#include "ItemPrecoRegras.h"
#include "Variant.h"

#include <functional>
#include <memory>

class TDataSet;
class TDataSource;
class TDBGrid;
class TF_DigitacaoPedidoDetalheProdutoExportacao;
class TField;
class TDBEdit;
class TDBMemo;
class TDBRadioGroup;
class TDBText;
class TCheckBox;
class TComboBox;
class TDBLookupComboBox;
class TGroupBox;
class TLabel;
class TPageControl;
class TPanel;
class TRadioGroup;
class TTabSheet;
class TDBCheckBox;
class TRadioButton;
class TUpdateSQL;
class TcxGrid;
class TcxGridDBTableView;

namespace itempedido {
class PedidoDoItem;
}

// The currency index of the order's price table; the order windows set it.
extern double IndiceMoedaTabela;

class TF_DigitacaoPedidoDetalheProduto : public TF_DetailGrid5
{
    Q_OBJECT
    std::unique_ptr<TDataSource> DS_Item_;
    std::unique_ptr<TQuery> Q_Estoque_venda_;
    std::unique_ptr<TDataSource> DSQ_Estoque_venda_;
    std::unique_ptr<TQuery> Q_Disponibilidade_;
    std::unique_ptr<TDataSource> DS_Disponibilidade_;
    std::unique_ptr<TQuery> Q_Parametro_Funcionario_;
    std::unique_ptr<TQuery> Q_Comissao_;
    std::unique_ptr<TQuery> Q_TabelaPreco_;
    std::unique_ptr<TDataSource> DS_TabelaPreco_;

public:
    TF_DigitacaoPedidoDetalheProduto(TComponent *owner, itempedido::PedidoDoItem &pedido);
    ~TF_DigitacaoPedidoDetalheProduto() override;

    TQuery *const Q_Estoque_venda;
    TDataSource *const DSQ_Estoque_venda;
    TQuery *const Q_Disponibilidade;
    TDataSource *const DS_Disponibilidade;
    TQuery *const Q_Parametro_Funcionario;
    TQuery *const Q_Comissao;
    // The price tables open to the order, for the item's own table.
    TQuery *const Q_TabelaPreco;

    TPageControl *PageControl1 = nullptr; // the item's pages; its change sizes the export quantities
    TTabSheet *TabSheet1 = nullptr;       // "Geral": product, quantity, price, stock
    TTabSheet *TabSheet2 = nullptr; // "Critério Expedição": FIFO/FEFO ranges, sales order, destination
    TTabSheet *TabSheet3 = nullptr; // "Critério Faturamento": the invoiced product, unit, quantity and price
    TTabSheet *tabObs = nullptr;
    TTabSheet *TabSheetExport = nullptr;
    TDBEdit *Codigo_Produto = nullptr;
    TSpeedButton *B_Produto = nullptr;
    TDBText *DBTextNome = nullptr;
    TLabel *lbTipoVenda = nullptr;
    TDBRadioGroup *rgTipoVenda = nullptr;
    TDBRadioGroup *dbRgTipoUnidadeMedida = nullptr;
    TDBRadioGroup *AdrockDBRadioGroup2 = nullptr; // "Forma de Expedição" (MODO_EMBARQUE): reader or manual
    TDBEdit *DBEdit2 = nullptr; // quantity (QUANTIDADE); its exit checks shipping and reprices
    TDBText *DBTextDescUnidade = nullptr;
    TPanel *pnlRefaturamento = nullptr;
    TDBEdit *edtQtdeExpedido = nullptr;
    TGroupBox *gbEstoqueVirtual = nullptr;
    TDBText *DBTextVolumesEstoque = nullptr;
    TDBText *DBTextQuantidadeEstoque = nullptr;
    TSpeedButton *btnAtualizaEstoque = nullptr;
    TGroupBox *gbEstoqueDisponibilidade = nullptr;
    TDBText *DBTextVolumesCota = nullptr;
    TDBText *DBTextQuantidadeCota = nullptr;
    TSpeedButton *SpeedButton1 = nullptr; // "↻": rereads the sales quota (DS_Disponibilidade)
    TDBEdit *DBEdit3 = nullptr;           // unit price (VALOR_UNITARIO); its exit totals and may save
    TLabel *lbDesconto = nullptr;
    TDBEdit *DBEdit5 = nullptr; // discount (DESCONTO), kept hidden
    TLabel *lbComissao = nullptr;
    TDBEdit *DBEdit1 = nullptr; // commission (COMISSAO); its exit totals and may save
    TLabel *lbPercentual = nullptr;
    TDBText *DBTextValorTotal = nullptr;
    TDBText *DBTextTotalPedido = nullptr;
    TLabel *lbDescMedia = nullptr;
    TLabel *lbMedia = nullptr;
    TLabel *lb_descricao_preco = nullptr;
    TPanel *pnlItemPedidoQtdeAuxiliar = nullptr;
    TDBEdit *DBEdit10 = nullptr; // auxiliary quantity (QUANTIDADE_AUXILIAR); exits like DBEdit2
    TPanel *PnlItemPedidoCampanhaFIFO = nullptr;
    TDBEdit *edtI_CamanhaFIFO = nullptr;
    TSpeedButton *B_Campanha = nullptr;
    TPanel *pnlProdutoCliente = nullptr;
    TDBEdit *edtItemPedidoCliente = nullptr;
    TDBEdit *edtCodigoProdutoCliente = nullptr;
    TPanel *pnlTabelaPreco = nullptr;
    TDBLookupComboBox *cmbTabelaPreco = nullptr;
    TLabel *lbMercadoDestino = nullptr;
    TDBEdit *edtDestinoAbate = nullptr;
    TSpeedButton *btnDestinoAbate = nullptr;
    TDBText *DBTextDestinoAbate = nullptr;
    // "Desativar Validação da Ordem de Venda" (DESATIVAR_CONTRATO).
    TDBCheckBox *ckbDesativarValidacao = nullptr;
    TDBEdit *DBEdit6 = nullptr; // invoicing unit (UNIDADE_MEDIDA_FATURAMENTO); its exit names the unit
    TDBMemo *DBMemoObservacao = nullptr;
    TSpeedButton *btnincluiNEEXP = nullptr;
    TSpeedButton *btnAlteraItemExp = nullptr;
    TSpeedButton *btnexcluiItemExp = nullptr;

    // Window state read by the record window's item validation.
    double xPeso = 0;
    int MediaQuantidade = 0;
    double MediaPeso = 0;
    double Quantidade = 0;
    QString vUnidadeMedida;
    int vVisualizaCriterioFat = 0;
    double OldComissao = 0;
    // The table price of the last price computation.
    double v_preco_tabela = 0;

    // Raises when the quantity falls below what the stored item expedited.
    void VerificaExpedicao();
    // Whether the user may save the item with commission `Value`.
    bool ValidaPermissaoUsuario(double Value);
    // The item's own price table fits the order; otherwise a warning and False.
    bool validaTabelaPrecoItem();
    // After a message: the product code while inserting, the quantity while changing.
    void FocaEditAposMensagem();
    // Product codes are texts here ("0501"), so the code is passed as typed.
    void Estoque_Vendas(const QString &Codigo_Produto);
    void Valor_Total();
    // SEQUENCIAL_PRODUTO of a product code, 0 when none.
    double RetornaSequencialProduto(const QString &ACod);

    void FormCreate(TObject *sender) override;
    void FormShow(TObject *sender) override;
    void Altera() override;
    void FormClose(TObject *sender, TCloseAction &action) override;
    void FormDestroy(TObject *sender);
    void FormKeyPress(TObject *sender, QChar &key) override;
    void B_NovoClick(TObject *sender) override;
    void B_GravaClick(TObject *sender) override;
    void Codigo_ProdutoEnter(TObject *sender);
    void Codigo_ProdutoExit(TObject *sender);
    void cmbTabelaPrecoCloseUp(TObject *sender);
    void cmbTabelaPrecoExit(TObject *sender);
    void edtI_CamanhaFIFOExit(TObject *sender);
    // The campaign search (F3 in the field).
    void B_CampanhaClick(TObject *sender);
    void edtI_CamanhaFIFOKeyDown(TObject *sender, int &key, TShiftState shift);
    void Codigo_ProdutoKeyDown(TObject *sender, int &key, TShiftState shift);
    void B_ProdutoClick(TObject *sender);
    void DBEdit2Enter(TObject *sender);
    void DBEdit2Exit(TObject *sender);
    void DBEdit3Exit(TObject *sender);
    void DBEdit5Exit(TObject *sender);
    void DBEdit5KeyDown(TObject *sender, int &key, TShiftState shift);
    void DBEdit1Exit(TObject *sender);
    void dbRgTipoUnidadeMedidaClick(TObject *sender);
    void dbRgTipoUnidadeMedidaExit(TObject *sender);
    void AdrockDBRadioGroup2Click(TObject *sender);
    void PageControl1Change(TObject *sender);
    void btnAtualizaEstoqueClick(TObject *sender);
    void SpeedButton1Click(TObject *sender);
    void Q_Estoque_vendaAfterOpen(TDataSet *dataSet);
    void Q_DisponibilidadeAfterOpen(TDataSet *dataSet);

    // --- Box and pallet reservations (group " Reservas " of TabSheet2;
    // U_DigitacaoPedidoDetalheProduto_Reserva.cpp) ---
    TQuery *Q_ReservaCaixa = nullptr;
    TQuery *Q_ReservaPallet = nullptr;
    TQuery *Q_Reserva = nullptr;
    TGroupBox *gbReservas = nullptr;
    TDBGrid *DBGridReservaCaixas = nullptr;
    TDBGrid *DBGridResrvaPallet = nullptr;
    TSpeedButton *btnReservaCaixa = nullptr;
    TSpeedButton *btnExcluiReservaCaixa = nullptr;
    TSpeedButton *btnReservaPallet = nullptr;
    TSpeedButton *btnExcluiReservaPallet = nullptr;
    TLabel *lblTotalDoITemValor = nullptr;
    TLabel *lblFaltamValor = nullptr;
    // Reloads the item's reservation lists and the two counters.
    void AtualizaDadosReserva();
    // TOTAL_RESERVA of the item, read afresh.
    double TotalReservado();
    void btnReservaCaixaClick(TObject *sender);
    void btnReservaPalletClick(TObject *sender);
    void btnExcluiReservaCaixaClick(TObject *sender);
    void btnExcluiReservaPalletClick(TObject *sender);

private:
    void CriaReservas();
    void ExcluiReserva(TQuery *lista, const char *chave, const QString &pergunta, const QString &sql);
    std::unique_ptr<TQuery> Q_ReservaCaixa_;
    std::unique_ptr<TQuery> Q_ReservaPallet_;
    std::unique_ptr<TQuery> Q_Reserva_;
    std::unique_ptr<TDataSource> DS_ReservaCaixa_;
    std::unique_ptr<TDataSource> DS_ReservaPallet_;
    // --- end of the reservations ---

private:
    void CriaControles();
    void CriaAbaGeral();
    void CriaPaineisEstoque(TWinControl *pai);
    void CriaOutrasAbas();
    void LigaEventos();
    TField *Item(const char *campo) const;
    TField *Pedido(const char *campo) const;
    bool Inserindo() const;
    bool Alterando() const;
    void EditaItem();
    QString CodigoDigitado() const;

    // Show, locking and the shipping mode.
    void TravaPorSituacaoPedido();
    void AjustaControlesSituacaoPedido();
    void PermiteAlterarFormaExpedicao();
    bool BloqueiaFormaExpedicaoEmpresa();
    void MostraCamposUsuario();
    void MostraDestino(bool visivel);

    // Units, weight and the automatic save.
    void CalculaPesoMedio();
    // The quantity with three decimals, as every state of the window shows it.
    void FormataQuantidade();
    void AvancaProximoItem(bool avanca);
    // Nothing to save automatically with these open (the export tab counts too).
    bool SalvaAposPreco() const;

    // Product entry.
    void ValidaProdutoNaTabela();
    // Aborts the entry when the material's latest block row blocks it.
    void VerificaBloqueioMaterial(const Variant &material);
    void ProdutoDoCliente();

    // The unit price (U_DigitacaoPedidoDetalheProduto_Preco.cpp). The
    // arguments are the callers'; the price works from sequencial_produto
    // and vSequencialTabelaPreco.
    double CalculaPrecoItem(const QString &codigoProduto, double tabela);
    bool PermiteAlterarPreco(double tabela);
    // The table in force at show: the order's, or the item's own choice.
    void TabelaEmVigor();
    // The list's table when it differs from the one in force; the product is cleared.
    bool TrocaTabela();
    void PrecoNaEntradaDoProduto();
    void PrecoNaQuantidade();
    void GravaPrecoItem();
    // The campaign panel after a product entry: shown when a campaign is open
    // to the item, otherwise hidden with the item's campaign cleared.
    void CampanhaFIFONaEntradaDoProduto();
    bool CampanhaFIFOVigente(const QString &codigoProduto);
    itempedido::EntradaRecalculo EntradaDoRecalculo() const;

    // Commission, stock and quota.
    void ComissaoAoMostrar();
    void ComissaoDoProduto();
    // The commission function's value for the item's product; Null when none.
    Variant ComissaoCalculada();
    void MostraComissao();
    void MostraPaineisEstoque();
    void AbreDisponibilidade(const Variant &sequencialProduto);
    double QuantidadeExpedida();
    void RefrescaEstoqueAposFalha();

    itempedido::PedidoDoItem &Pedido_;
    TDataSource *DS_Item = nullptr;

    double sequencial_produto = 0;
    double vSequencialTabelaPreco = 0;
    bool vMultiTabelaAppPedido = false;
    double Codigo_Almoxarifado = 0;
    QString Old_produto;
    QString New_produto;
    double Old_quantidade = 0;
    double New_quantidade = 0;
    bool AlteraPreco = true;
    bool Gravou = false;
    int ChkFormaExpedicaoOLD = -1;

    // --- Expedition criteria, export references and billing criterion
    // (U_DigitacaoPedidoDetalheProduto_Criterio.cpp, _Exportacao.cpp). The
    // reservations of the criteria tab are not part of this block.
public:
    TQuery *Q_CriterioExpedicao = nullptr;
    TUpdateSQL *Upd_CriterioExpedicao = nullptr;
    TDataSource *DS_CriterioExpedicao = nullptr;
    TGroupBox *gbFifoFefo = nullptr;
    TRadioButton *RBDataProducao = nullptr;
    TRadioButton *RbDataValidade = nullptr;
    TDBGrid *DBGrid1 = nullptr; // the FIFO/FEFO ranges (DS_CriterioExpedicao); a double click changes one
    TSpeedButton *B_Adiciona = nullptr;
    TSpeedButton *B_Altera = nullptr;
    TSpeedButton *B_Exclui = nullptr;
    TDBCheckBox *DBCheckBox1 = nullptr; // "Permite Carregar Produção Dia" (PERMITE_CARREGAR_PRODUCAO_DIA)
    TLabel *lbOrdemVenda = nullptr;
    TDBEdit *DBEdit9 = nullptr; // sales order (ID_ORDEM_VENDA); its exit names it
    TSpeedButton *b_OrdemVenda = nullptr;
    TDBText *DBTextOrdemVenda = nullptr;
    // The quantity of the criterion being changed; 0 while adding one.
    int peso_anterior = 0;

    TQuery *Q_ItemPedidoExportacao = nullptr;
    TUpdateSQL *Upd_ItemPedidoExportacao = nullptr;
    TDataSource *DS_ItemPedidoExportacao = nullptr;
    TLabel *lblQuantExpt = nullptr;
    TLabel *lblpesoexpr = nullptr;
    TDBEdit *DBEditDrawnback = nullptr;
    TGroupBox *GroupBoxExp = nullptr;
    TcxGrid *cxGridExportacao = nullptr;
    TcxGridDBTableView *cxGridExportacaoDBTableView1 = nullptr; // referenced invoices; a double click edits
    TPanel *Panel5expindireta = nullptr;

    TDBEdit *DBEdit4 = nullptr; // invoiced product (CODIGO_PRODUTO_FATURAMENTO); its exit names it
    TSpeedButton *b_DescFaturamento = nullptr;
    TSpeedButton *btnUnidade = nullptr;
    TDBEdit *DBEdit7 = nullptr; // invoiced quantity (QUANTIDADE_FATURAMENTO); its exit totals
    TDBEdit *DBEdit8 = nullptr; // invoiced unit price (VALOR_UNITARIO_FATURAMENTO); its exit totals

    // Raises (after its message) when the indirect export's references do
    // not add up to the item's quantity; open orders only.
    void validaQuantidadeExpIndireta();
    void CalculaValorFaturamento();

    void b_adicionaClick(TObject *sender);
    void b_alteraClick(TObject *sender);
    void B_ExcluiClick(TObject *sender);
    void RBDataProducaoClick(TObject *sender);
    void RbDataValidadeClick(TObject *sender);
    void Q_CriterioExpedicaoAfterInsert(TDataSet *dataSet);
    void Q_CriterioExpedicaoBeforePost(TDataSet *dataSet);
    void Q_CriterioExpedicaoAfterPost(TDataSet *dataSet);
    void Q_CriterioExpedicaoAfterDelete(TDataSet *dataSet);
    void b_OrdemVendaClick(TObject *sender);
    void DBEdit9Exit(TObject *sender);
    void DBCheckBox2Click(TObject *sender);
    void btnDestinoAbateClick(TObject *sender);
    void dbedtDestinoAbateExit(TObject *sender);

    void btnincluiNEEXPClick(TObject *sender);
    void btnAlteraItemExpClick(TObject *sender);
    void btnexcluiItemExpClick(TObject *sender);
    void Q_ItemPedidoExportacaoAfterOpen(TDataSet *dataSet);
    void Q_ItemPedidoExportacaoAfterInsert(TDataSet *dataSet);
    void Q_ItemPedidoExportacaoBeforePost(TDataSet *dataSet);
    void b_DescFaturamentoClick(TObject *sender);
    void DBEdit4Exit(TObject *sender);
    void btnUnidadeClick(TObject *sender);
    void DBEdit6Exit(TObject *sender);

private:
    void CriaAbaCriterio();
    void CriaAbasExportacaoFaturamento();
    void LigaEventosCriterio();
    void AtualizaCriterioExpedicao();
    void AjustaModoCriterio();
    void AjustaColunasCriterio();
    // At show: the tab's controls by the item's expedition (and the
    // sales order by its switch); `soTrava` only disables.
    void HabilitaCriterioPorExpedicao(bool soTrava);
    // The stored item's units (Q_Peso), composition counted.
    double UnidadesDoItem();
    void LigaEventosExportacao();
    // Saves the item being edited or inserted and puts it back in edit:
    // criteria, references and reservations are written at once and name it.
    void GravaItemAntes();
    // Runs `acao` on a criteria dialog made for it, released afterwards.
    void ComDialogoCriterio(const std::function<void(TF_DetailGrid5 &)> &acao);
    void AjustaAbaExportacao();
    void AtualizaItemPedidoExportacao();
    // NVL(PESO_MEDIO_ESTOQUE, PESO_LIQUIDO) of the stored item; 0 without a row.
    double PesoMedioArmazenado();
    // The product the billing unit converts from: the billing product, else the item's.
    QString ProdutoDaUnidadeFaturamento() const;

    std::unique_ptr<TQuery> Q_CriterioExpedicao_;
    std::unique_ptr<TUpdateSQL> Upd_CriterioExpedicao_;
    std::unique_ptr<TDataSource> DS_CriterioExpedicao_;
    std::unique_ptr<TQuery> Q_ItemPedidoExportacao_;
    std::unique_ptr<TUpdateSQL> Upd_ItemPedidoExportacao_;
    std::unique_ptr<TDataSource> DS_ItemPedidoExportacao_;
    // The reference dialog lives as long as the window.
    TF_DigitacaoPedidoDetalheProdutoExportacao *DialogoExportacao_ = nullptr;
    double quantidade_pedido = 0;
};

extern TF_DigitacaoPedidoDetalheProduto *F_DigitacaoPedidoDetalheProduto;
