#pragma once

#include "C_DetailGrid2.h"
#include "DetalheRomaneio.h"
#include "Variant.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class TDBCheckBox;
class TDBDateEdit;
class TDBEdit;
class TDBGrid;
class TDBLookupComboBox;
class TDBMemo;
class TDBRadioGroup;
class TDBText;
class TDataSet;
class TDataSource;
class TField;
class TF_Romaneio;
class TGroupBox;
class TLabel;
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TPanel;
class TRichEdit;
class TSaveDialog;
class TTimer;
class TTabSheet;
class TUpdateSQL;
class TcxGrid;
class TcxGridDBColumn;
class TcxGridDBTableView;
struct TcxCustomDrawCellArgs;

// The record window of a load manifest, on the current row of the manifest
// list's Q_Romaneio: every data-aware control is bound to the list's
// DS_Romaneio, so the list's new-row defaults and save checks apply to what
// is typed here. The header and the "G&eral" tab with their lookups
// (U_Romaneio_Detalhe_Geral.cpp), the show's steps and the field rules
// (_Mostra), the weighing and the transport-document order (_Pesagem) and
// the sanitary certificates (_Certificados), the load's orders with their
// weights and actions (_Carga), taking orders off (_Remocao), the trip
// monitoring (_Monitoramento) and the traceability (_SafeTrace). The
// transshipments and the load assembly have their places here and hooks
// their own parts fill.
class TF_Romaneio_Detalhe : public TF_DetailGrid2, public romaneio::DetalheRomaneio
{
    Q_OBJECT
    // The window's own datasets, declared before the pointers taken from them.
    std::unique_ptr<TQuery> Q_Pedido_;
    std::unique_ptr<TUpdateSQL> uptPedido_;
    std::unique_ptr<TDataSource> DS_Pedido_;
    std::unique_ptr<TQuery> Q_Peso_;
    std::unique_ptr<TDataSource> DS_Peso_;
    std::unique_ptr<TQuery> Q_DescricaoLocal_;
    std::unique_ptr<TDataSource> DS_DescricaoLocal_;
    std::unique_ptr<TQuery> Q_Pesagem_;
    std::unique_ptr<TDataSource> DS_Pesagem_;
    std::unique_ptr<TQuery> Q_Certificado_;
    std::unique_ptr<TUpdateSQL> UpdateSQLCertificado_;
    std::unique_ptr<TDataSource> DS_Certificado_;
    std::unique_ptr<TQuery> Q_TipoOperacaoTransportadora_;
    std::unique_ptr<TDataSource> DS_TipoOperacaoTransportadora_;
    std::unique_ptr<TQuery> Q_UF_;
    std::unique_ptr<TDataSource> DS_UF_;
    std::unique_ptr<TQuery> Q_ModalidadePadrao_;
    std::unique_ptr<TDataSource> DS_ModalidadePadrao_;
    std::unique_ptr<TQuery> Q_RomaneioTransbordo_;
    std::unique_ptr<TUpdateSQL> Upd_RomaneioTransbordo_;
    std::unique_ptr<TDataSource> DS_RomaneioTransbordo_;
    std::unique_ptr<TQuery> Q_SafeTrace_;
    std::unique_ptr<TDataSource> DS_SafeTrace_;

public:
    explicit TF_Romaneio_Detalhe(TComponent *owner = nullptr);
    ~TF_Romaneio_Detalhe() override;

    // Binds the controls to the list's data source.
    void SetLista(TF_Romaneio *lista);

    // Set by the list and by "&Novo": a new manifest (true) or a change;
    // nothing reads it.
    bool novo = false;
    // The manifest whose loading order the assembly window edits.
    double numero_romaneio = 0;
    // Read at each show: ORDEM_CARREGAMENTO_ROMANEIO (1: numbered per
    // manifest) and the company's OBRIGA_INF_HORARIO_RECEBIMENTO and
    // HORA_SAIDA_FATURAMENTO.
    double v_ordem_carregamento_romaneio = 0;
    double v_obriga_inf_horario_recebimento = 0;
    double V_HoraSaidaFaturamento = 0;

    // The load's orders; a post writes LOCAL_EXPEDICAO at once when it
    // changed, the removal tick MARCAR stays in the list.
    TQuery *const Q_Pedido;
    TUpdateSQL *const uptPedido;
    TDataSource *const DS_Pedido;
    TQuery *const Q_Peso; // the load's weights, volume and value against the truck's capacity
    TDataSource *const DS_Peso;
    TQuery *const Q_DescricaoLocal; // "Local" L and "Armazem" A
    TDataSource *const DS_DescricaoLocal;
    TQuery *const Q_Pesagem; // the truck's weighbridge net weight, PESO_LIQUIDO
    TDataSource *const DS_Pesagem;
    TQuery *const Q_Certificado; // the manifest's sanitary certificates
    TUpdateSQL *const UpdateSQLCertificado;
    TDataSource *const DS_Certificado;
    TQuery *const Q_TipoOperacaoTransportadora;
    TDataSource *const DS_TipoOperacaoTransportadora;
    TQuery *const Q_UF;
    TDataSource *const DS_UF;
    TQuery *const Q_ModalidadePadrao;
    TDataSource *const DS_ModalidadePadrao;
    // The load's transshipment manifests; each change the header window
    // saves is written at once.
    TQuery *const Q_RomaneioTransbordo;
    TUpdateSQL *const Upd_RomaneioTransbordo;
    TDataSource *const DS_RomaneioTransbordo;
    // The manifest's traceability row, or a pending one when it has none.
    TQuery *const Q_SafeTrace;
    TDataSource *const DS_SafeTrace;

    // Header.
    TPanel *Panel1 = nullptr;
    TLabel *lblCarregamento = nullptr;
    TDBEdit *DBEditCarregamento = nullptr; // shown with UTILIZA_CONTROLE_CSN 1
    TDBDateEdit *DBDateEdit1 = nullptr;    // "Data"
    TDBCheckBox *DBCheckBox1 = nullptr;    // "Exportação"
    TDBDateEdit *DBDateEdit2 = nullptr;    // "Data Saída"
    TDBEdit *Edt_HoraSaida = nullptr;
    TLabel *lblDataRemessa = nullptr;
    TDBDateEdit *DBDateEdit3 = nullptr; // "Data Saída (Simples Remessa)"
    TDBEdit *Edt_HoraSaidaSimples = nullptr;
    TDBCheckBox *chk_Transbordo = nullptr; // "Transbordo de Carga"
    TPanel *Panel2 = nullptr;              // the release box, shown with Utiliza_liberacao_romaneio 1
    TDBCheckBox *DBCheckBox2 = nullptr;    // LIBERADO, or EXPEDIDO in meat plants
    TGroupBox *GBX_CancelamentoRomaneio = nullptr;
    TLabel *LBLMotivo = nullptr; // "Motivo do Cancelamento"
    TSpeedButton *btnControlePallet = nullptr;

    TPageControl *PageControl1 = nullptr;
    TTabSheet *TabSheet1 = nullptr;        // "G&eral"
    TTabSheet *Tab_Transbordo = nullptr;   // "&Transbordo Carga"
    TTabSheet *TabSheet2 = nullptr;        // "&Carga"
    TTabSheet *TabSheetCSN = nullptr;      // "Ce&rtificado Sanitário Nacional"
    TTabSheet *tabMonitoramento = nullptr; // "Monitoramento"
    TTabSheet *tabSafeTrace = nullptr;     // "Safe Trace"

    // "G&eral": the code fields, each with its search button (F3).
    TDBEdit *DBEdit2 = nullptr; // carrier
    TSpeedButton *b_transportadora = nullptr;
    TLabel *lblTipoOperacao = nullptr;
    TDBLookupComboBox *cmbTipoOperacaoTransportadora = nullptr;
    TDBRadioGroup *radio_transporte = nullptr; // "Próprio" PR, "Terceiros" TE
    TDBLookupComboBox *dblkModalidadeFrete = nullptr;
    TDBEdit *DBEdit4 = nullptr; // vehicle
    TSpeedButton *b_veiculo = nullptr;
    TDBEdit *DBEdit1 = nullptr; // plate
    TDBLookupComboBox *cmbUF = nullptr;
    TDBEdit *edtPlacaCarreta = nullptr;
    TDBEdit *edtPlacaCarreta2 = nullptr;
    TDBEdit *DBEdit5 = nullptr; // driver
    TSpeedButton *b_motorista = nullptr;
    TDBEdit *DBEdit6 = nullptr; // deliverer 1
    TSpeedButton *b_entregador = nullptr;
    TDBEdit *DBE_Entregador2 = nullptr;
    TSpeedButton *b_entregador2 = nullptr;
    TDBEdit *DBEdit7 = nullptr; // sales region
    TSpeedButton *b_regiao_venda = nullptr;
    TDBEdit *edt_SetorEntrega = nullptr;
    TSpeedButton *b_setor_entrega = nullptr;
    TDBEdit *DBEdit8 = nullptr; // master manifest
    TSpeedButton *b_romaneio_mestre = nullptr;
    TLabel *lblLacre = nullptr;
    TDBEdit *DBEdit9 = nullptr; // "Lacre", in meat and soap plants
    TDBEdit *DBEdit3 = nullptr; // "Embarcação"
    TLabel *lblSeloFiscal = nullptr;
    TDBEdit *DBEdit14 = nullptr; // tax seal number, digit and series
    TDBEdit *DBEdit16 = nullptr;
    TLabel *lblSerie = nullptr;
    TDBEdit *DBEdit15 = nullptr;
    TDBEdit *DBEdit13 = nullptr; // "Pesagem"
    TSpeedButton *btn_pesagem = nullptr;
    TPanel *Panel5 = nullptr; // the load's gross weight against the weighbridge's
    TDBText *txtPesoBruto = nullptr;
    TDBText *txtPesoBalancao = nullptr; // red more than 40 kg off, navy otherwise
    TLabel *lblPedidoCTe = nullptr;
    TDBEdit *edtPedidoCTe = nullptr; // for carriers that issue transport documents
    TSpeedButton *btnPesquisaPedidoCTe = nullptr;
    TDBMemo *DBMemo1 = nullptr;                    // "Observações"
    TDBMemo *DBMemo2 = nullptr;                    // "Observações Nota"
    TDBRadioGroup *cxDBRGLocalExpedicao = nullptr; // "Expedição": "Local" L, "Armazém" A, "Ambos" M
    TDBEdit *DBELocalExpedicao = nullptr;          // the warehouse
    TSpeedButton *B_Armazem = nullptr;
    TSpeedButton *btnSalvarArquivo = nullptr;
    TSpeedButton *btnEnviarArquivo = nullptr;
    TSaveDialog *SaveDialog1 = nullptr; // where "&Salvar Arquivo" writes the warehouse file

    // "&Carga": the orders, their actions (the list enables them), the
    // ticks, the weight panel and the legend.
    TcxGrid *grdCarga = nullptr;
    TcxGridDBTableView *grdCargaDBTableView = nullptr;            // the orders (DS_Pedido)
    TcxGridDBColumn *grdCargaDBTableViewMarcarPedido = nullptr;   // "Remover"
    TcxGridDBColumn *grdCargaDBTableViewLocalExpedicao = nullptr; // "Expedir", with "Ambos"
    TSpeedButton *B_MontagemCarga = nullptr;
    TSpeedButton *B_RemoverPedido = nullptr;
    TSpeedButton *B_DetalhesCarga = nullptr;
    TSpeedButton *B_AdiantarOrdemCarregamento = nullptr;
    TSpeedButton *B_RetardarOrdemCarregamento = nullptr;
    TSpeedButton *btnMarcarTodos = nullptr;
    TSpeedButton *btnDesmarcarTodos = nullptr;
    TSpeedButton *btnInverterSelecao = nullptr;
    TPanel *pnlPesoCarga = nullptr;        // "Bruto", "Capacidade", "Disponível" in kg and m³
    TLabel *lblLegendaReentrega = nullptr; // "Romaneio removido para Reentrega", red
    TPopupMenu *PopupMenuCarga = nullptr;  // "&Detalhes" (Enter), "&Modifica" off, "&Exclui" hidden
    TMenuItem *Detalhes1 = nullptr;
    TMenuItem *Modifica2 = nullptr;
    TMenuItem *Exclui2 = nullptr;
    // The load-assembly window, which its own part makes; shown with whether
    // orders may be added. Until it is set "Montagem" says it is not
    // available.
    std::function<void(bool permitiAdicionarPedido)> MontagemCarga;

    // "&Transbordo Carga": the transshipment manifests.
    TcxGrid *Grd_Transbordo = nullptr;
    TSpeedButton *b_incluitransbordo = nullptr;
    TSpeedButton *b_excluitransbordo = nullptr;
    TSpeedButton *b_alteratransbordo = nullptr;

    // The transshipment tab (U_Romaneio_Detalhe_Transbordos.cpp).
    void b_incluitransbordoClick(TObject *sender);
    void b_alteratransbordoClick(TObject *sender);
    void b_excluitransbordoClick(TObject *sender);
    void Q_RomaneioTransbordoAfterInsert(TDataSet *dataSet);
    void Q_RomaneioTransbordoBeforePost(TDataSet *dataSet);
    void Q_RomaneioTransbordoAfterPost(TDataSet *dataSet);
    void Q_RomaneioTransbordoAfterDelete(TDataSet *dataSet);

    // "Ce&rtificado Sanitário Nacional".
    TDBGrid *DBGrid2 = nullptr; // "CSN"
    TSpeedButton *btn_Adiciona = nullptr;
    TSpeedButton *btn_excluir = nullptr;

    void FormCreate(TObject *sender) override;
    void FormShow(TObject *sender) override;
    void FormClose(TObject *sender, TCloseAction &action) override;
    void FormKeyPress(TObject *sender, QChar &key) override;
    void B_NovoClick(TObject *sender) override;
    void B_GravaClick(TObject *sender) override;
    void PageControl1Change(TObject *sender);
    // The traceability tab's rule: the show's, and again after an assembly.
    void AplicaRastreabilidade();

    // The orders tab (U_Romaneio_Detalhe_Carga.cpp) and the removal
    // (U_Romaneio_Detalhe_Remocao.cpp).
    void B_MontagemCargaClick(TObject *sender);
    void B_DetalhesCargaClick(TObject *sender);
    void B_RemoverPedidoClick(TObject *sender);
    void B_AdiantarOrdemCarregamentoClick(TObject *sender);
    void B_RetardarOrdemCarregamentoClick(TObject *sender);
    void btnMarcarTodosClick(TObject *sender);
    void btnDesmarcarTodosClick(TObject *sender);
    void btnInverterSelecaoClick(TObject *sender);
    void Q_PedidoAfterPost(TDataSet *dataSet);
    void Q_PesoBeforeOpen(TDataSet *dataSet);
    void grdCargaDBTableViewCustomDrawCell(TcxGridDBTableView *sender, TcxCustomDrawCellArgs &args);
    // The tab again: key 1 rebuilt and the orders read again; the same
    // keeping the current order; the weights read again.
    void AtualizaCarga();
    void AtualizaCargaMantendoPedido();
    void RecalculaPeso();

    // The warehouse file (U_Romaneio_Detalhe_Arquivo.cpp).
    void LigaArquivoArmazem();
    void B_SalvarArquivoClick(TObject *sender);
    void B_EnviarArquivoClick(TObject *sender);
    void EnviaArquivoArmazem(const QString &chave);
    QString ChaveRomaneio() const;

    // Field rules.
    void DBDateEdit1PropertiesCloseUp(TObject *sender);
    void Edt_HoraSaidaPropertiesValidate(TObject *sender);
    void DBCheckBox1Click(TObject *sender);
    void cxDBRGLocalExpedicaoClick(TObject *sender);
    void chk_TransbordoClick(TObject *sender);
    void LBLMotivoClick(TObject *sender);
    void radio_transporteExit(TObject *sender);

    // The exits of the lookups; each search writes its choice and runs them.
    void DBEdit2Exit(TObject *sender);
    void DBEdit4Exit(TObject *sender);
    void DBEdit5Exit(TObject *sender);
    void DBEdit6Exit(TObject *sender);
    void DBE_Entregador2Exit(TObject *sender);
    void DBEdit7Exit(TObject *sender);
    void edt_SetorEntregaExit(TObject *sender);
    void DBEdit8Exit(TObject *sender);
    void DBELocalExpedicaoExit(TObject *sender);

    // The weighing and the transport-document order.
    void btn_pesagemClick(TObject *sender);
    void DBEdit13Exit(TObject *sender);
    void btnPesquisaPedidoCTeClick(TObject *sender);
    void edtPedidoCTeExit(TObject *sender);

    // "Monitoramento" (U_Romaneio_Detalhe_Monitoramento.cpp): the state of
    // the trip at the monitoring service, its actions and their log.
    TDBText *txtSituacao = nullptr;
    TDBText *txtDataEnvio = nullptr;
    TDBText *txtUsuarioEnvio = nullptr;
    TDBText *txtDataCancelamento = nullptr;
    TDBText *txtUsuarioCancelamento = nullptr;
    TDBEdit *edtProtocoloMonitoramento = nullptr; // editable only when marked as sent by hand
    TGroupBox *GrupoOperacaoMonitoramento = nullptr;
    TSpeedButton *btnEnvia = nullptr;
    TSpeedButton *btnMarcarEnviado = nullptr;
    TSpeedButton *btnCancelar = nullptr;
    TSpeedButton *btnExportarXMLEnvio = nullptr;
    TSpeedButton *btnExportarXMLRetorno = nullptr;
    TRichEdit *richProgresso = nullptr;
    // Shared by the trip's and the traceability's exports.
    TSaveDialog *SaveDialogXML = nullptr;
    // The running export's dots, one line a second; its tag counts them.
    TTimer *Timer1 = nullptr;

    void btnEnviaClick(TObject *sender);
    void btnMarcarEnviadoClick(TObject *sender);
    void btnCancelarClick(TObject *sender);
    void btnExportarXMLEnvioClick(TObject *sender);
    void btnExportarXMLRetornoClick(TObject *sender);
    void Timer1Timer(TObject *sender);

    // "Safe Trace" (U_Romaneio_Detalhe_SafeTrace.cpp): the traceability
    // documents of the participating orders.
    TDBText *txtSituacaoSafeTrace = nullptr;
    TDBText *txtDataGeracaoSafeTrace = nullptr;
    TDBText *txtUsuarioGeracaoSafeTrace = nullptr;
    TDBText *txtDataEnvioSafeTrace = nullptr;
    TDBText *txtUsuarioEnvioSafeTrace = nullptr;
    TSpeedButton *btnRegrarXMLSafeTrace = nullptr;
    TSpeedButton *btnEnviarXMLSafeTrace = nullptr;
    TSpeedButton *btnExportarXMLSafeTrace = nullptr;
    TSpeedButton *btnMarcarEnviadoSafeTrace = nullptr;
    TRichEdit *richPregressoSafeTrace = nullptr;

    void btnRegrarXMLSafeTraceClick(TObject *sender);
    void btnEnviarXMLSafeTraceClick(TObject *sender);
    void btnMarcarEnviadoSafeTraceClick(TObject *sender);
    void btnExportarXMLSafeTraceClick(TObject *sender);

    // The certificates.
    void btn_AdicionaClick(TObject *sender);
    void btn_excluirClick(TObject *sender);
    void DBGrid2KeyDown(TObject *sender, int &key, TShiftState shift);

    // The save checks' view of the window.
    bool PedidoCTeVisivel() const override;
    QString TextoTransportadora() const override;
    QString LegendaLiberacao() const override;
    void FocaLacre() override;
    void FocaPedidoCTe() override;

private:
    // Creation (U_Romaneio_Detalhe_Geral.cpp and here).
    void CriaDatasets();
    void CriaCabecalho();
    void CriaGeral();
    void CriaColunaEsquerda(TTabSheet *aba);
    void CriaColunaDireita(TTabSheet *aba);
    void CriaExpedicao(TTabSheet *aba, int topo);
    void CriaCarga();
    void CriaGradeCarga(TTabSheet *aba);
    void CriaBotoesCarga(TTabSheet *aba);
    void CriaPesoCarga(TTabSheet *aba);
    void LigaCarga();
    void CriaTransbordo();
    void LigaTransbordo();
    void CriaJanelaTransbordo();
    void ExcluiTransbordo();
    bool TransbordoAlteravel() const;
    void AtualizaCargaDoTransbordo();
    void AplicaBotoesTransbordo();
    void CriaCertificados();
    void CriaMonitoramento();
    void LigaMonitoramento();
    void CriaSafeTrace();
    void LigaSafeTrace();
    void LigaPesquisas();
    void LigaEventos();

    // The show's steps (U_Romaneio_Detalhe_Mostra.cpp).
    void AbreListas();
    void AplicaTipoOperacao();
    void ValoresDoNovo();
    void AplicaFaturado();

    void PreparaLiberacao();
    void AplicaParametrosEmpresa();
    void AplicaSeloFiscal(bool visivel);
    void RestauraPosicoes();
    void AplicaLocalExpedicao(bool limpa);
    void AplicaTransbordo();
    void AplicaMonitoramento();
    void AplicaTransportadora();
    void AtualizaMonitoramento();
    void AtualizaRastreabilidade();
    void AplicaBotoesMonitoramento();
    void RefrescaSafeTrace();
    void AplicaOrigemBoletim();
    // Opened from an incident report: the record is shown, not worked on.
    bool SoConsulta() const;
    void AplicaColunasCarga();
    void DispoeCabecalho();
    void AplicaFrete();

    // The lookups (U_Romaneio_Detalhe_Geral.cpp).
    void PesquisaNoCampo(const char *campo, const Variant &escolhido,
                         void (TF_Romaneio_Detalhe::*saida)(TObject *));
    void SaidaFuncionario(const char *codigo, const char *nome, bool motorista);
    void PreencheTripulacao();
    void MostraPedidoCTe(bool visivel);

    // The weighing's comparison (U_Romaneio_Detalhe_Pesagem.cpp).
    void ComparaPesagem();
    void TravaPlaca();

    // The certificates (U_Romaneio_Detalhe_Certificados.cpp).
    void AbreCertificados();
    void AssentaCertificado();
    void TerminaCertificado();
    void Q_CertificadoAfterInsert(TDataSet *dataSet);
    void Q_CertificadoBeforePost(TDataSet *dataSet);
    void Q_CertificadoAfterPost(TDataSet *dataSet);

    // The orders tab's steps.
    bool RecusaRomaneioCancelado(const QString &texto);
    bool RecusaSemPedido(const char *texto);
    void MoveOrdem(const QString &sql);
    void AlteraMarcas(const std::function<int(int atual)> &novo);
    void ReconstroiChaveCarga();
    void RemovePedidosMarcados(double motivo);
    Variant ValorPedido(const char *nome) const;

    // The two partner tabs' parts: their texts, each a caption and a field's
    // text below the last, on `fonte` (the list's record when null); the
    // "Progresso" group with its log filling the tab from `topo`.
    struct TextoDaAba
    {
        const char *legenda;
        const char *nome;
        const char *campo;
        TDBText *TF_Romaneio_Detalhe::*controle;
    };
    int CriaTextosDaAba(TTabSheet *aba, TDataSource *fonte, std::initializer_list<TextoDaAba> textos);
    TRichEdit *CriaProgresso(TTabSheet *aba, const char *grupo, const char *nome, int topo);

    // The trip-monitoring and traceability actions' steps.
    void GravaEContinua();
    void GravaEstadoMonitoramento(std::initializer_list<std::pair<const char *, Variant>> valores,
                                  const std::function<void()> &junto = {});
    void EnviaViagem();
    void CancelaViagem();
    void ExportaXMLViagem();
    void ExportaXMLRetorno();
    bool PreparaDialogoXML(const QString &arquivo);
    void ExportaComTimer(TRichEdit &log, const QString &inicio, const std::function<QString()> &exporta);
    void RegeraXMLSafeTrace();
    void EnviaXMLSafeTrace();
    void ExportaXMLSafeTrace();
    TRichEdit *LogDoTimer_ = nullptr;

    // The record and the company, as the list holds them.
    TField *Campo(const char *nome) const;
    Variant Valor(const char *nome) const;
    // Writes the field while the record is edited, when the value differs.
    void Atribui(const char *campo, const Variant &valor);
    bool Editando() const;
    QString ParametroEmpresa(const char *nome) const;
    double Empresa() const;

    TF_Romaneio *Lista_ = nullptr;
    // The company's sales parameters, read at each show.
    std::unique_ptr<TQuery> Parametros_;
    // The controls below the tax seal and where they were made.
    std::vector<std::pair<TControl *, int>> AbaixoDoSelo_;
};

extern TF_Romaneio_Detalhe *F_Romaneio_Detalhe;

namespace romaneio {
// What the record window's files share: a tab's button at `left`, and the
// message of an action whose window is not part of this module yet.
TTabSheet *Aba(TComponent *owner, TPageControl *pagina, const char *nome, const char *titulo);
TSpeedButton *BotaoDaAba(TComponent *owner, TWinControl *parent, const char *nome, const char *titulo,
                         const char *dica, int left, int width = 150);
void AcaoNaoDisponivel();
// The weight summary's figures with their formats, and the panel that shows
// them (gross weight, volume and the capacities, in kg and m³).
void CriaCamposPeso(TQuery &peso);
TPanel *CriaPainelPeso(TComponent *owner, TWinControl *parent, TDataSource *peso);
// Every row's tick `campo` of a list kept in the window set to what `novo`
// makes of it, the display frozen and the current row kept; nothing is
// written.
void AlteraMarcas(TQuery &lista, const char *campo, const std::function<int(int atual)> &novo);
} // namespace romaneio
