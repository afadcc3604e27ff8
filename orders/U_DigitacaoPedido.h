#pragma once

#include "C_EntryGrid5.h"
#include "RefaturamentoBoletim.h"

#include "Dialogs.h"
#include "TDateTime.h"

#include <functional>
#include <memory>
#include <vector>

namespace pedido {
class DetalheValidacao;
class MomentoDaAcao;
class RegistroSefaz;
namespace validacao {
class GravacaoCabecalho;
}
} // namespace pedido

// The route planner's link of an order: the planner's return id and the
// order's row in it, both 0 when the order is in no return.
struct TRetornoPedido
{
    int idRoteirizador = 0;
    int idRoteirizadorPedido = 0;
};

class TButton;
class TCheckBox;
class TComboBox;
class TDBLookupComboBox;
class TDateTimePicker;
class TEdit;
class TGroupBox;
class TLabel;
class TPanel;
class TcxGrid;
class TcxGridDBBandedTableView;
class TcxGridDBTableView;
struct TcxCustomDrawCellArgs;

// The sales order list of one company. Shown as a window of its own it works
// for the user ("CA"); the incident record window ("BO") and the load
// manifest windows ("CO") create it hidden, narrow MainTable to one order
// and use it to open the order record window. MainTable is the header
// dataset every order window edits.
class TF_DigitacaoPedido : public TF_EntryGrid5
{
    Q_OBJECT
    // The window's own datasets, declared before the pointers taken from them.
    std::unique_ptr<TQuery> Q_Empresa_;
    std::unique_ptr<TDataSource> DS_Empresa_;
    std::unique_ptr<TQuery> Q_Parametros_;
    std::unique_ptr<TQuery> Q_VerificaPermissao_;
    std::unique_ptr<TQuery> Q_Funcionario_;
    std::unique_ptr<TQuery> Q_ItemPedido_;
    std::unique_ptr<TQuery> Q_Observacoes_;
    std::unique_ptr<TUpdateSQL> UPD_Observacoes_;
    std::unique_ptr<TDataSource> DS_Observacoes_;
    std::unique_ptr<TDataSource> DS_ItemPedido_;

public:
    explicit TF_DigitacaoPedido(TComponent *owner = nullptr);
    ~TF_DigitacaoPedido() override;

    // Who opened the list: "CA" its own window, "BO" an incident report, "CO"
    // a load manifest's consultation.
    QString origem;
    // Destination customer of a re-invoicing order (set by the incident window).
    double CODIGO_CLIENTE_REFATURAMENTO = 0;
    // "R" the list works by sales region, "E" by sales team.
    QString vFiltro_digitacao_pedido;
    QString SqlItemPedido;
    QString MainTableOriginal;
    int ProcessoSimplificadoExpedicaoManual = 0;
    int vGerarRomaneioPedido = 0;
    QString vCalculoFaturamento;
    bool ChamadaTelaDetalhe = false;
    int v_controla_numeracao_pedido = 0;
    bool vSelecao = false;
    bool validarGravacaoPedido = false;
    bool vValidouDuplicidadePedido = false;
    QString Log;
    bool vExibirQtdeNegociadaMixProduto = false;
    bool vQtdeNegociadaPorItem = false;
    // A new order, or a change, is being typed in the record window.
    bool novo = false;
    bool altera = false;
    // The record window opens for viewing only (visualizaPedido).
    bool vVisualizaPedido = false;
    // Who authorised putting the last checked order on a load manifest, and
    // when (set by validaClienteInadimplenteRomaneio).
    QString usuarioInclusaoRomaneio;
    TDateTime dataInclusaoRomaneio;
    // The incident report that opened the list for re-invoicing; null
    // otherwise. Not owned.
    pedido::RefaturamentoBoletim *Boletim = nullptr;

    TQuery *const Q_Empresa;
    TDataSource *const DS_Empresa;
    TQuery *const Q_Parametros;
    TQuery *const Q_VerificaPermissao;
    TQuery *const Q_Funcionario;
    TQuery *const Q_ItemPedido;
    // The order's observations, edited by the record window; a change is
    // written as soon as it is posted.
    TQuery *const Q_Observacoes;
    TUpdateSQL *const UPD_Observacoes;
    TDataSource *const DS_Observacoes;
    TDataSource *const DS_ItemPedido;

    TPanel *pnFiltros = nullptr;
    TDBLookupComboBox *ComboEmpresa = nullptr;
    TComboBox *ComboPeriodo = nullptr;
    TComboBox *ComboTipoData = nullptr;
    TComboBox *ComboCampo = nullptr;
    TComboBox *ComboOperador = nullptr;
    TEdit *Word_Search = nullptr;
    TPanel *pnData = nullptr;
    TDateTimePicker *Data = nullptr;
    TDateTimePicker *DataFinal = nullptr;
    TPanel *pnLiberacao = nullptr;
    TCheckBox *cb_somente_aguardando_liberacao = nullptr;
    TGroupBox *gbSituacoes = nullptr;
    TCheckBox *cbIncompletos = nullptr;
    TCheckBox *cbPendentes = nullptr;
    TCheckBox *cbExpedidos = nullptr;
    TCheckBox *cbEmExpedicao = nullptr;
    TCheckBox *cbAprovados = nullptr;
    TCheckBox *cbCancelados = nullptr;
    TCheckBox *cbFaturados = nullptr;
    TCheckBox *cbReprovados = nullptr;
    TCheckBox *cbSituacoes = nullptr;
    TGroupBox *gbProducaoEncomenda = nullptr;
    TCheckBox *ckbProducaoSobEncomenda = nullptr;
    TCheckBox *cbPlanejamento = nullptr;
    TCheckBox *cbProduzindo = nullptr;
    TCheckBox *cbFinalizado = nullptr;
    TCheckBox *cbEstoque = nullptr;
    TSpeedButton *B_Cancela = nullptr;
    TSpeedButton *B_Carregamento = nullptr;
    TSpeedButton *B_MoverPedido = nullptr;
    // The search panels of the fields "Cliente", "Equipe de Venda" and
    // "Região de Venda": a search button and the name of the typed code.
    TPanel *pnPesqCliente = nullptr;
    TPanel *pnPesqEquipeVendas = nullptr;
    TPanel *pnPesqRegiaoVenda = nullptr;
    TSpeedButton *btnPesquisaCliente = nullptr;
    TSpeedButton *btnPesqEquipeVendas = nullptr;
    TSpeedButton *btnPesqRegiaoVenda = nullptr;
    TLabel *lbCliente = nullptr;
    TLabel *lbEquipeVendas = nullptr;
    TLabel *lbRegiaoVenda = nullptr;
    // The orders with their items as a second level, and the bottom buttons.
    TcxGrid *grd_Pedido = nullptr;
    TcxGridDBBandedTableView *view_Pedido = nullptr;
    TcxGridDBTableView *view_ItemPedido = nullptr;
    TPanel *pnBotoes = nullptr;
    TButton *b_SelecionarTodos = nullptr;
    TButton *b_DesmarcarTodos = nullptr;
    TButton *b_InverterSelecao = nullptr;
    TButton *b_Expandir = nullptr;
    TButton *b_Retrair = nullptr;
    TButton *btnExportaExcel = nullptr;
    // Hidden: saves the state boxes as the user's preference.
    TButton *cxButton1 = nullptr;
    TMenuItem *Estoque1 = nullptr;

    void FormCreate(TObject *sender) override;
    void FormShow(TObject *sender) override;
    void FormDestroy(TObject *sender) override;
    void ComboEmpresaCloseUp(TObject *sender);
    void ComboPeriodoCloseUp(TObject *sender);
    void ComboCampoCloseUp(TObject *sender);
    void Word_SearchChange(TObject *sender);
    void Word_SearchEnter(TObject *sender);
    void Word_SearchExit(TObject *sender);
    void Word_SearchKeyDown(TObject *sender, int &key, TShiftState shift);
    void btnPesquisaClienteClick(TObject *sender);
    void btnPesqEquipeVendasClick(TObject *sender);
    void btnPesqRegiaoVendaClick(TObject *sender);
    // Any of the eight state boxes.
    void cbSituacaoClick(TObject *sender);
    void cbSituacoesClick(TObject *sender);
    void ckbProducaoSobEncomendaClick(TObject *sender);
    // Any of the four production boxes.
    void cbProducaoClick(TObject *sender);
    void cb_somente_aguardando_liberacaoClick(TObject *sender);
    void Q_EmpresaAfterOpen(TDataSet *dataSet);
    void Q_EmpresaAfterScroll(TDataSet *dataSet);
    void Q_ItemPedidoBeforeOpen(TDataSet *dataSet);
    void MainTableAfterScroll(TDataSet *dataSet);
    void view_PedidoCustomDrawCell(TcxGridDBTableView *sender, TcxCustomDrawCellArgs &args);
    void view_PedidoFocusedRecordChanged(TObject *sender);
    void view_PedidoCellDblClick(TObject *sender);
    void view_PedidoSELECIONAPropertiesEditValueChanged(TObject *sender);
    void b_SelecionarTodosClick(TObject *sender);
    void b_DesmarcarTodosClick(TObject *sender);
    void b_InverterSelecaoClick(TObject *sender);
    void b_ExpandirClick(TObject *sender);
    void b_RetrairClick(TObject *sender);
    void btnExportaExcelClick(TObject *sender);
    void cxButton1Click(TObject *sender);
    // "Est&oque" (and the menu item "Estoque"): the availability balance.
    void B_Pesquisa_PrincipalClick(TObject *sender);
    // Enables the period, date kind, price-release and state controls.
    void habilitaFiltrosPeriodo(bool ativa);
    // SELECIONA := valor on every order the grid shows; nothing is written.
    void marcaSelecao(int valor);
    void inverteSelecao();
    int quantidadeSelecionados();
    // " &Todas Situações " ticked exactly when the eight boxes are.
    void verificaTodasSituacoes();
    // At least one production box stays ticked: the one after `clicada`.
    void verificaTodasProducaoEncomenda(TCheckBox *clicada);
    void B_LocalizaClick(TObject *sender) override;
    void MainTableAfterOpen(TDataSet *dataSet) override;
    // Key 2 of TELVO.CLAUSULA_IN holds the listed orders; the item level is
    // reopened over them (closed for an empty list).
    void carregaItensPedidos();
    // A new header row: its key from the company's order sequence and the
    // defaults of a new order; the numbering occurrence when numbering is
    // controlled.
    void MainTableAfterInsert(TDataSet *dataSet);
    // ORIGEM "R" for an order started from an incident report.
    void marcaOrigemRefaturamento(TDataSet *dataSet);
    void MainTableBeforeEdit(TDataSet *dataSet);
    // Cancelling the header cancels the observations' pending edit.
    void MainTableAfterCancel(TDataSet *dataSet);
    void Q_ObservacoesAfterPost(TDataSet *dataSet);
    void MainTableAfterPost(TDataSet *dataSet) override;
    void MainTableBeforeDelete(TDataSet *dataSet);
    // The current order's reserved invoice number: its rows replaced by one
    // row for NUMERO_RESERVADO_NOTA; another order's reservation of the same
    // number is refused with its reason and aborts the post. Runs inside the
    // save's transaction.
    void geraRegistroNumeroReservado();
    // Warnings about the user's orders of earlier days still pending, and
    // those with a future delivery; each only when its company parameter is 1.
    void verificaPedidoPedentes();
    void verificaPedidoEntregaFutura();
    // With the audit log on, one row of the log text (its own failure
    // swallowed) and the text emptied; with it off nothing is written and
    // the text stays.
    void Registra_Log_Telvo(QString &log, const QString &action, const QString &formName);
    void BuscaPermissaoUsuario();
    // A fresh record window for a new order, or for the current order with
    // the change rights of the list's own window; the list searches again
    // and comes back to the order afterwards.
    void B_NovoClick(TObject *sender);
    void B_AlteraClick(TObject *sender) override;
    // The record window opens for viewing only while `ativa` holds.
    void visualizaPedido(bool ativa);
    void setFiltroDigitacaoPedido(const QString &tipo);
    // The search text when the field is "Equipe de Venda", else "0".
    QString EqpVenda() const;
    // The search text when the field is "Região de Venda" and it is not empty, else "0".
    QString RegVenda() const;
    // The load manifest's orders share one freight modality (an empty one is
    // a modality of its own), or the company does not check it; otherwise a
    // warning and false.
    bool ValidaTipoFretePedidoRomaneio(double pSequencialRomaneio);
    // The customer has no overdue debt in the company, or a consenting user
    // with the right accepts it; sets usuarioInclusaoRomaneio and
    // dataInclusaoRomaneio when true. An action checking many orders passes
    // its `momento` so that the user and the time are read once for it.
    bool validaClienteInadimplenteRomaneio(double codigoCliente, double codigoEmpresa,
                                           pedido::MomentoDaAcao *momento = nullptr);
    // "&Gerar Romaneio": the listed orders to the manifest-assignment window.
    void B_CarregamentoClick(TObject *sender);

    // The order prints: key 2 of TELVO.CLAUSULA_IN from the ticked rows, or
    // the current order when none is ticked, for the print window; the item
    // levels collapsed and the dataset narrowed to the rows the grid shows
    // while it is open.
    void B_PrintClick(TObject *sender) override;

    // The header's checks before every post, unless the list is ticking its
    // selection column; a refusal shows its message and aborts silently.
    void MainTableBeforePost(TDataSet *dataSet);
    // The customer's taxpayer-registry status: "H", "B" or "N"; writes the
    // consultation (and a block) row for the answers that call for them.
    QString consultaSituacaoSefazCliente(double codigoCliente, double codigoEmpresa);
    // SITUACAO_SEFAZ_REMESSA of the current order and the record window's
    // warning panel for its shipping-note customer.
    void ConsultaClienteNotaRemessaSituacaoSEFAZ();
    // The commercial agreements the save reads the discounts from.
    TQuery *Q_AcordoComercial() const { return Q_AcordoComercial_.get(); }
    // The agent of the last order saved.
    double codigo_agente = 0;
    // The taxpayer registry, made by its factory when the list is created.
    std::unique_ptr<pedido::RegistroSefaz> F_SEFAZ;
    // The open record window's side of the save checks; null when none is open. Not owned.
    pedido::DetalheValidacao *DetalheValidacao = nullptr;

    // Moving the order to another company of the group (and undoing a move)
    // and cancelling it with a reason (U_DigitacaoPedido_Cancelamento.cpp).
    void B_MoverPedidoClick(TObject *sender);
    void B_CancelaClick(TObject *sender);
    // The route-planner question, then the cancel dialog for the order.
    void Cancela_Pedido(double pedido);
    // Searches again and comes back to the current order when it is still listed.
    void ReabrePedidos();
    TRetornoPedido verificaPedidoTemRoteirizador(int codigoEmpresa, int pedido);
    void excluiPedidoRoteirizador(int codigoEmpresa, int idRoteirizadorPedido);
    void excluiIntegracao(int codigoEmpresa, int sequencialPedido);
    // The order's items, integration rows and header, as one unit.
    void excluiPedido(int codigoEmpresa, int sequencialPedido);

private:
    // The header's save checks, one step each, use the list's state and refusal.
    friend class pedido::validacao::GravacaoCabecalho;
    void LigaCancelamento();
    // Shows the refusal, focuses the record window's control when one is
    // named, and aborts silently.
    [[noreturn]] void RecusaGravacao(const QString &texto, TMsgDlgType tipo, const QString &foco = {});
    std::unique_ptr<TQuery> Q_AcordoComercial_;
    void CriaFiltros();
    void ProcuraDeNovo();
    void ComporLogAlteracao();
    // The search panels, the grid and the bottom buttons, with the events.
    void CriaJanela();
    void CriaGradePedidos();
    void LigaEventos();
    // The state boxes in the order of their labels, and the production boxes.
    std::vector<TCheckBox *> CaixasSituacao() const;
    std::vector<TCheckBox *> CaixasProducao() const;
    // Sets SELECIONA of every shown order through `novo`, keeping the
    // selection in the list.
    void AlteraSelecao(const std::function<int(int atual)> &novo);
    void GravaSelecaoNaLista();
    // The name label of the typed code for the chosen field.
    void MostraNomeBusca();
    // The search window over `sql`; the chosen code goes to the search text.
    void PesquisaTextoBusca(const QString &sql);
    void CriaSituacoes();
    // The state labels of the ticked state boxes, in the boxes' order.
    QStringList SituacoesMarcadas() const;
    QStringList ProducoesMarcadas() const;
    bool PodeCancelar() const;
    void AtualizaBotaoCancela();
    bool PedidoCancelado() const;
    // The company's sales parameter, reopening the parameter row when closed.
    int ParametroVenda(const QString &coluna);
};

extern TF_DigitacaoPedido *F_DigitacaoPedido;
