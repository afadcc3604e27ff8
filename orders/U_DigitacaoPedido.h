#pragma once

#include "C_EntryGrid5.h"
#include "RefaturamentoBoletim.h"

#include "Dialogs.h"

#include <memory>

namespace pedido {
class DetalheValidacao;
class RegistroSefaz;
} // namespace pedido

class TCheckBox;
class TComboBox;
class TDBLookupComboBox;
class TDateTimePicker;
class TEdit;
class TGroupBox;
class TPanel;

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

    void FormCreate(TObject *sender) override;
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

private:
    // Shows the refusal, focuses the record window's control when one is
    // named, and aborts silently.
    [[noreturn]] void RecusaGravacao(const QString &texto, TMsgDlgType tipo, const QString &foco = {});
    std::unique_ptr<TQuery> Q_AcordoComercial_;
    void CriaFiltros();
    void ProcuraDeNovo();
    void ComporLogAlteracao();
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
