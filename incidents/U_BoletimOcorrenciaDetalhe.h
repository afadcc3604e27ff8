#pragma once

#include "C_DetailGrid5.h"
#include "C_PesquisaLista.h"
#include "FileLauncher.h"
#include "JanelasPedidoBoletim.h"
#include "RefaturamentoBoletim.h"
#include "Variant.h"

#include <QList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class TDBCheckBox;
class TDBDateEdit;
class TDBEdit;
class TDBMemo;
class TDBRadioGroup;
class TDBText;
class TDataSet;
class TDataSource;
class TEdit;
class TGroupBox;
class TImage;
class TLabel;
class TPageControl;
class TPanel;
class TQuery;
class TTabSheet;
class TUpdateSQL;
class TcxGrid;
class TcxGridDBTableView;
struct TcxCustomDrawCellArgs;
class TButton;
class TF_BoletimOcorrenciaDetalheAnexos;

class TField;
class TMenuItem;
class TF_BoletimOcorrenciaDetalheProduto;
class TF_BoletimOcorrenciaDetalheProdutoRefaturamento;

namespace boletim {
using ColunasRomaneio = std::vector<std::pair<const char *, Variant>>;
enum class Campo;
enum class ModoDevolucao;
class ListaDoDetalhe;
class ContagemNotasSaida;
struct SituacaoBoletim;
struct EstadoTravas;
struct FatosPedido;
} // namespace boletim

// The record window of an incident report: the header of the list's current
// row (customer, order or invoice, operation, reason, re-invoicing, notice),
// the returned items, the documents and the re-invoicing orders, with the
// rules that lock and show its controls by the report's state.
class TF_BoletimOcorrenciaDetalhe : public TF_DetailGrid5, public pedido::RefaturamentoBoletim
{
    Q_OBJECT
    // The window's own datasets, declared before the pointers taken from them.
    std::unique_ptr<TQuery> ItensOwned_;
    std::unique_ptr<TUpdateSQL> UpdItensOwned_;
    std::unique_ptr<TDataSource> DSItensOwned_;
    std::unique_ptr<TQuery> PedidoOwned_;
    std::unique_ptr<TDataSource> DSPedidoOwned_;
    std::unique_ptr<TQuery> RomaneioOwned_;
    std::unique_ptr<TQuery> DocumentosOwned_;
    std::unique_ptr<TUpdateSQL> UpsDocumentosOwned_;
    std::unique_ptr<TDataSource> DSDocumentosOwned_;
    std::unique_ptr<TQuery> TempRefaturamentoOwned_;
    std::unique_ptr<TUpdateSQL> UpdTempRefaturamentoOwned_;
    std::unique_ptr<TDataSource> DSTempRefaturamentoOwned_;
    // The count the document field's exit runs, its query kept prepared.
    std::unique_ptr<boletim::ContagemNotasSaida> ContagemNotas_;

public:
    explicit TF_BoletimOcorrenciaDetalhe(TComponent *owner = nullptr);
    ~TF_BoletimOcorrenciaDetalhe() override;

    // The list it reads; binds the header controls to its data source.
    void SetLista(boletim::ListaDoDetalhe *lista);
    boletim::ListaDoDetalhe *Lista() const { return Lista_; }

    bool xPedidoSemLeitor = false;
    bool PesquisarNota = false;
    int v_nota_duplicada = 0;

    // Header panel.
    TPanel *pnlCabecalho = nullptr;
    TDBText *DBText1 = nullptr;           // report number (ID_BOLETIM_OCORRENCIA_DEV)
    TDBDateEdit *cxDBDateEdit1 = nullptr; // report date (DATA)
    TDBEdit *DBEdit1 = nullptr; // customer (CODIGO_CLIENTE); its exit fills the name and checks the customer
    TDBText *DBText2 = nullptr; // customer's name (NOME_FANTASIA_CLIENTE)
    TSpeedButton *SpeedButton1 = nullptr; // "...": searches the customer (F3 in DBEdit1)
    TEdit *edt_cpfcnpj = nullptr;
    TEdit *edtCodTransparente = nullptr;
    TEdit *edtCPFCNPJTransparente = nullptr;
    TDBRadioGroup *cxDBRadioGroup2 = nullptr; // OPCAO_DEVOLUCAO: order, coupon or purchase return
    TDBEdit *DBEdit2 = nullptr;               // order (SEQUENCIAL_PEDIDO); its exit checks the order
    TDBText *DBText3 = nullptr;               // the order's invoice (DESC_NOTA)
    TSpeedButton *SpeedButton2 = nullptr;     // "...": searches the customer's orders (F3 in DBEdit2)
    TEdit *edt_notasaida = nullptr;
    TEdit *edtPedidoTransparente = nullptr;
    TEdit *edtNotaTransparente = nullptr;
    TDBEdit *DBENotaSaida = nullptr;
    TSpeedButton *bNotaSaida = nullptr;
    TDBRadioGroup *cxDBRadioGroup1 = nullptr; // operation (OPERACAO): full return, partial return, redelivery
    TDBEdit *DBEdit3 = nullptr; // reason (CODIGO_MOTIVO_DEVOLUCAO_VENDA); its exit names it and its sector
    TDBText *DBText4 = nullptr; // reason's description (DESCRICAO_MOTIVO)
    TDBText *dbtSetorOcorrencia = nullptr;
    TSpeedButton *SpeedButton3 = nullptr; // "...": searches the active reasons (F3 in DBEdit3)
    TDBCheckBox *DBChkRefaturamento = nullptr;
    TDBRadioGroup *DBRG_TipoRefaturamento = nullptr;
    // Warehouse panel.
    TPanel *pnlArmazem = nullptr;
    TDBEdit *edtArmazem = nullptr;
    TDBText *txtArmazem = nullptr;
    TButton *btnGerarRemessaArmazenagem = nullptr;
    // Notification panel.
    TPanel *pnlNotificacao = nullptr;
    TDBDateEdit *cxDBDateEdit2 = nullptr; // notification (NOTIFICACAO); its exit may save a full return
    TDBEdit *DBEdit4 = nullptr;           // contact (CONTATO)
    TDBMemo *DBMemo2 = nullptr;           // remarks (OBSERVACAO)
    TDBCheckBox *chk_devolucao_fisica = nullptr;
    // Items and documents.
    TPageControl *pgcBoletimOcorrencia = nullptr;
    TTabSheet *tbsItem = nullptr;
    TTabSheet *tbsDocumentos = nullptr;
    TPanel *Panel2 = nullptr; // the item buttons above cxGrid1
    TButton *b_adiciona = nullptr;
    TButton *b_modifica = nullptr;
    TButton *b_exclui = nullptr;
    TButton *b_RecepcaoFisica = nullptr;
    TcxGrid *cxGrid1 = nullptr;                        // the returned items; PopupItens on it
    TcxGridDBTableView *cxGrid1DBTableView1 = nullptr; // its view (DS_boletim_ocorrencia_dev_item)
    TButton *b_adicionaDocumentos = nullptr;
    TButton *b_ModificaDocumentos = nullptr;
    TButton *B_ExcluiDocumentos = nullptr;
    TButton *b_AbrirArquivo = nullptr;
    TcxGrid *cxGrid3 = nullptr;                        // the attached documents
    TcxGridDBTableView *cxGrid3DBTableView1 = nullptr; // its view (dsDocumentos); a double click changes one
    // Re-invoicing orders or warehouse shipment.
    TGroupBox *gbRefaturamento = nullptr;
    TSpeedButton *SpeedButton4 = nullptr; // "Inclui Pedido": a re-invoicing order
    TSpeedButton *SpeedButton5 = nullptr; // "Altera Pedido": the order of the row, or the shipment
    TSpeedButton *SpeedButton7 = nullptr; // "Exclui Pedido": the order of the row
    TButton *b_Liberar_Expedicao = nullptr;
    TButton *b_detalhesRomaneio = nullptr;
    TcxGrid *cxGrid2 = nullptr;                       // the re-invoicing orders; PopupPedidos on it
    TcxGridDBTableView *cxGridDBTableView1 = nullptr; // cxGrid2's view (DS_Pedido)
    TPopupMenu *PopupItens = nullptr;
    TPopupMenu *PopupPedidos = nullptr;

    // Datasets of the window on the module's database.
    TQuery *const Q_boletim_ocorrencia_dev_item;
    TUpdateSQL *const Upd_boletim_ocorrencia_dev_item;
    TDataSource *const DS_boletim_ocorrencia_dev_item;
    TQuery *const Q_Pedido;
    TDataSource *const DS_Pedido;
    TQuery *const Q_Romaneio;
    TQuery *const qryDocumentos;
    TUpdateSQL *const upsDocumentos;
    TDataSource *const dsDocumentos;
    // The session's work list of shipped boxes offered for re-invoicing.
    TQuery *Q_Temp_Boletim_Refaturamento = nullptr;
    TUpdateSQL *Upd_Temp_Boletim_Refaturamento = nullptr;
    TDataSource *DS_Temp_Boletim_Refaturamento = nullptr;

    // The attachment dialog, created with the window and released with it.
    TF_BoletimOcorrenciaDetalheAnexos *AnexosDialog() const { return Anexos_; }
    // Opens a written attachment with the program the desktop associates
    // with it; replaceable.
    FileLauncher AbridorAnexos;

    // Public helpers, also used by the item and re-invoicing windows.
    bool pedido_sem_leitor(const Variant &sequencial_pedido);
    bool existe_pedido(const Variant &id_boletim_ocorrencia_dev);
    bool pesquisa_pedido(const Variant &codigo_empresa, const Variant &codigo_cliente,
                         const Variant &sequencial_pedido);
    double buscaNotaSaidaPedido(const Variant &sequencial_pedido);
    bool motivoQuebraPeso(const Variant &codigo_motivo);

    void OperacaoReentrega(const QString &P_Operacao = {});
    void verificaBoVinculado();
    void habilitaCampos(bool ativa);
    void Habilita_Desabilita_Controles();
    void habilitaRefaturamento();
    void habilitaDataBoletim();
    void habilitaDocumentos(bool habilita);
    void aplicaRegrasMotivo();

    // The header field a refused save names gets the focus.
    void FocaCampo(boletim::Campo campo);
    // After a header save: the items read again at the same item, and the
    // customer, operation, physical return and date of the saved report
    // locked (the order too once it has items).
    void TravaCabecalhoGravado();

    // The returned items (tab "Itens Devolvidos").
    bool item_sem_leitor(const Variant &sequencial_produto, const Variant &sequencial_pedido);
    void b_adicionaClick(TObject *sender);
    void b_modificaClick(TObject *sender);
    void B_ExcluiClick(TObject *sender);
    void Q_boletim_ocorrencia_dev_itemAfterInsert(TDataSet *dataSet);
    void Q_boletim_ocorrencia_dev_itemBeforePost(TDataSet *dataSet);
    void Q_boletim_ocorrencia_dev_itemAfterPost(TDataSet *dataSet);
    void Q_boletim_ocorrencia_dev_itemAfterDelete(TDataSet *dataSet);
    void Q_boletim_ocorrencia_dev_itemAfterScroll(TDataSet *dataSet);
    void cxGrid1DBTableView1CODIGO_MOTIVO_DEVOLUCAO_VENDAPropertiesButtonClick(TObject *sender,
                                                                               int buttonIndex);
    void cxGrid1DBTableView1CODIGO_MOTIVO_DEVOLUCAO_VENDAPropertiesValidate(TField *field);
    // The item dialog, made by FormCreate and released by FormDestroy.
    TF_BoletimOcorrenciaDetalheProduto *DialogoItem() const;
    // The tag dialog of re-invoicing, made and released likewise.
    TF_BoletimOcorrenciaDetalheProdutoRefaturamento *DialogoEtiquetas() const;

    // Saves the report and starts another, every header field open again.
    void B_NovoClick(TObject *sender) override;
    void FormCreate(TObject *sender) override;
    void FormDestroy(TObject *sender);
    void FormShow(TObject *sender) override;
    void FormClose(TObject *sender, TCloseAction &action) override;

    void SpeedButton1Click(TObject *sender);
    void DBEdit1KeyDown(TObject *sender, int &key, TShiftState shift);
    void DBEdit1Exit(TObject *sender);
    void DBEdit1Enter(TObject *sender);
    void edt_cpfcnpjExit(TObject *sender);
    void edt_cpfcnpjKeyPress(TObject *sender, QChar &key);
    // The customer's CPF or CNPJ in edt_cpfcnpj, formatted as the lists show it.
    void MostraDocumentoCliente(const Variant &cliente);
    void SpeedButton2Click(TObject *sender);
    void DBEdit2KeyDown(TObject *sender, int &key, TShiftState shift);
    void DBEdit2Exit(TObject *sender);
    void DBEdit2Enter(TObject *sender);
    void SpeedButton3Click(TObject *sender);
    void DBEdit3KeyDown(TObject *sender, int &key, TShiftState shift);
    void DBEdit3Exit(TObject *sender);
    void DBEdit3Enter(TObject *sender);
    void cxDBRadioGroup1Click(TObject *sender);
    void cxDBDateEdit2Exit(TObject *sender);
    void chk_devolucao_fisicaExit(TObject *sender);
    void DBRG_TipoRefaturamentoClick(TObject *sender);
    void DBChkRefaturamentoClick(TObject *sender);

    // The return option and the sales documents it names.
    void cxDBRadioGroup2Click(TObject *sender);
    void edt_notasaidaExit(TObject *sender);
    // The order of the report customer's sales invoice with that number; 0
    // when none (or the user cancels the choice among several).
    double pesquisaPedidoNotaSaida(const Variant &codigo_cliente, const Variant &nota_saida);
    void DBENotaSaidaChange(TObject *sender);
    void DBENotaSaidaExit(TObject *sender);
    void DBENotaSaidaKeyDown(TObject *sender, int &key, TShiftState shift);
    void bNotaSaidaClick(TObject *sender);
    // The key of the document with that number the report may name; 0 when none.
    double pesquisa_nota_saida(const Variant &codigo_empresa, const Variant &codigo_cliente,
                               const Variant &nota_saida);
    // The physical reception of the returned goods.
    bool existe_recepcao_fisica(const Variant &id_boletim_ocorrencia_dev);
    // Every re-invoicing order linked to the report is released.
    bool existe_expedicao(const Variant &id_boletim_ocorrencia_dev);
    void atualizaRecepcaoFisica();
    // The re-invoicing order gate: with traceability, a report's goods are
    // received before its orders; refuses with a message and aborts.
    void validaRecepcao();
    void b_RecepcaoFisicaClick(TObject *sender);

    // The attachments of the report.
    void b_adicionaDocumentosClick(TObject *sender);
    void b_ModificaDocumentosClick(TObject *sender);
    void B_ExcluiDocumentosClick(TObject *sender);
    void b_AbrirArquivoClick(TObject *sender);
    void qryDocumentosAfterOpen(TDataSet *dataSet);
    void qryDocumentosBeforePost(TDataSet *dataSet);
    // Reopens the attachments for the report shown.
    void ReabreDocumentos();
    // The key of the report shown.
    double IdBoletim() const override;

    // The load manifest of the report's sales order and the warehouse
    // shipment made from the report, opened from the orders area.
private:
    static std::unique_ptr<TQuery> CriaQ_RemessaArmazem();
    static std::unique_ptr<TDataSource> CriaDS_RemessaArmazem(TQuery *remessa);
    std::unique_ptr<TQuery> RemessaArmazemOwned_ = CriaQ_RemessaArmazem();
    std::unique_ptr<TDataSource> DSRemessaArmazemOwned_ = CriaDS_RemessaArmazem(RemessaArmazemOwned_.get());
    // "Altera Item" of a warehouse report: the shipment, to look at only.
    void AlteraRemessaArmazem();

public:
    // The re-invoicing orders (group box gbRefaturamento).
    // The order windows the order buttons open; tests put a double here.
    std::unique_ptr<boletim::JanelasPedido> JanelasPedido = boletim::JanelasPedidoPadrao();
    void SpeedButton4Click(TObject *sender);
    void SpeedButton5Click(TObject *sender);
    void SpeedButton7Click(TObject *sender);
    void Q_PedidoAfterOpen(TDataSet *dataSet);
    void cxGridDBTableView1CustomDrawCell(TcxGridDBTableView *sender, TcxCustomDrawCellArgs &args);
    // The order gate without tag traceability: the entry invoice is closed.
    void validaNotaEntrada();
    // PENDENTE_REFATURAMENTO and its label of the stored report into the header.
    void atualizaPendenteRefaturamento();
    void ApontaPedido(TDataSet *cabecalhoPedido) override;
    void romaneioRefaturamentoGerarRomaneio(double sequencialPedido, double idBoletim) override;
    void romaneioRefaturamentoExcluiPedidoRefaturamento(double sequencialPedido) override;
    // The manifest of the report's orders still open to more; 0 when none.
    double romaneioRefaturamentoBuscarSequencial(double idBoletim);
    void romaneioRefaturamentoGeraBoletimPedidoRefaturamento(double sequencialRomaneio,
                                                             double sequencialPedido, double idBoletim);
    // An invoiced order is refused with a message (true).
    bool romaneioRefaturamentoPedidoFaturado(double sequencialPedido);
    // The shipment made from the report (parameter ID_REMESSA_ARMAZENAGEM).
    TQuery *const Q_RemessaArmazem = RemessaArmazemOwned_.get();
    TDataSource *const DS_RemessaArmazem = DSRemessaArmazemOwned_.get();
    void b_detalhesRomaneioClick(TObject *sender);

    // The warehouse storage shipment a warehouse report makes (pnlArmazem).
    TSpeedButton *btnArmazem = nullptr;
    void edtArmazemExit(TObject *sender);
    void edtArmazemKeyDown(TObject *sender, int &key, TShiftState shift);
    void btnArmazemClick(TObject *sender);
    void btnGerarRemessaArmazenagemClick(TObject *sender);
    void gerarRemessaArmazenagem();
    void desfazerRemessaArmazenagem();
    void Q_RemessaArmazemAfterOpen(TDataSet *dataSet);
    // The release of the shipment's order and the undo of the report's
    // releases as steps of the warehouse runs; unset, the report's own
    // release and undo (tests record them here).
    std::function<void(double idBoletim, double codigoCliente, double sequencialPedido,
                       const QString &nomeTerminal)>
        LiberaPedidoRefaturamento;
    std::function<void(double idBoletim)> DesfazLiberacaoRefaturamento;
    // The orders area shows the shipment instead of the orders.
    TcxGrid *cxGridRemessa = nullptr;
    TcxGridDBTableView *cxGridRemessaDBTableView1 = nullptr; // cxGridRemessa's view; a double click edits it

private:
    void CriaArmazem();
    void ReabreRemessaArmazem();
    void MostraVisaoRemessa(bool remessa);
    void ExecutaRemessa(const std::function<void()> &unidade);

public:
    // The release of the re-invoicing orders for invoicing, and its undo
    // (b_Liberar_Expedicao); its two pictures are hidden images.
    TImage *ImageLiberaFat = nullptr;
    TImage *ImageDesfazLiberacaoFat = nullptr;
    void b_Liberar_ExpedicaoClick(TObject *sender);
    // The button's face and the order buttons by whether the orders are released.
    void FaceLiberacao(bool liberado);

private:
    void CriaCabecalho();
    void CriaArmazemENotificacao();
    void CriaPaginas();
    void CriaRefaturamento();
    void CriaGradePedidos();
    // The grid's current row is an order, not a customer still waiting for one.
    bool LinhaTemPedido() const;
    // The change and delete buttons' gates: the reception, the button, the
    // header saved and a row with an order (refused naming `acao`).
    bool PedidoDaLinha(TSpeedButton *botao, const QString &acao);
    // A new re-invoicing manifest's columns: the handed order's company,
    // date and region, and the vehicle of the report's sales order's manifest.
    boletim::ColunasRomaneio ColunasRomaneioRefaturamento();
    // The release button's pictures and click; its two ways.
    void CriaLiberacao();
    void LiberaPedidos(double id);
    void DesfazLiberacaoPedidos(double id);
    void CriaDocumentos();
    static std::unique_ptr<TQuery> CriaQryDocumentos();
    static std::unique_ptr<TUpdateSQL> CriaUpsDocumentos();
    void CriaDatasets();
    void LigaEventos();
    void LigaNotaSaida();
    void LimpaNumeroNota();
    // The item list, its update object and its grid on the tab "Itens Devolvidos".
    void LigaItens();
    void CriaDialogoItem();
    void CriaGradeItens();
    void Q_boletim_ocorrencia_dev_itemAfterOpen(TDataSet *dataSet);
    // The footer's quantity and value totals of the report's items, from the server.
    void AtualizaTotaisItens();
    // How the item being posted was identified: by its own TIPO_DEVOLUCAO.
    boletim::ModoDevolucao ModoDoItem();
    void ConverteQuantidade(TDataSet *item);
    void VerificaDevolucaoCupom(TDataSet *item);
    // Order, invoice and option of a report with items stay as they are.
    void TravaDocumento();
    // Option "N": every material of the invoice is a product's; warns and
    // answers false when some are not.
    bool MateriaisSemProduto();
    void DestravaDocumento();
    void LigaControles(TDataSource *source);
    // The tags picked for re-invoicing: the work list and its dialog.
    void LigaRefaturamento();
    void CriaDialogoEtiquetas();
    // REFATURAMENTO on the report and tag traceability on the company.
    bool RefaturamentoRastreado();
    // The add and change handlers' traceable branches; false when they stop.
    bool AdicionaRastreado();
    void ModificaRastreado();
    // Fills the work table with the order's boxes (Q_Insere_Temp) and opens
    // the work list for the same item, reason and customer.
    void PreencheEtiquetas(const Variant &item, const Variant &motivo, const Variant &cliente);
    void InsereItensSemLeitor();
    void Q_Temp_Boletim_RefaturamentoAfterOpen(TDataSet *dataSet);
    // The reception button's face; a received report keeps its items.
    void FaceRecepcao(bool recebido);
    void GeraRecepcao(double id);
    void DesfazRecepcao(double id);
    void ExecutaRecepcao(const std::function<void()> &unidade);
    // The items and the header's reception fields as stored.
    void MostraRecepcao();
    // Copies the named fields of `lido` (read from the stored report) into
    // the header without marking it changed when the user typed nothing:
    // what a unit of work committed is not the user's to save.
    void MostraGravado(TDataSet &lido, std::initializer_list<const char *> campos);

    void alternaCamposCliente();
    void alternaCamposPedido();
    void alternaPar(TWinControl *campo1, TWinControl *campo2, TWinControl *marca1, TWinControl *marca2);
    void entraMarca(TWinControl *marca, TWinControl *campo);

    // The locks, each with one owner fed by one read of the report's state.
    boletim::EstadoTravas LeEstadoTravas();
    void AtualizaTravas();
    void TravaRefaturamento(const boletim::EstadoTravas &e);
    void TravaTipoRefaturamento(const boletim::EstadoTravas &e);

    // The state the rules read.
    boletim::SituacaoBoletim Situacao();
    boletim::FatosPedido LeFatosPedido(const Variant &sequencial_pedido);
    bool Editando() const;
    // An integral report whose order, reason and notification are filled:
    // complete enough to be saved by itself.
    bool IntegralCompleto() const;
    bool TemItens();
    bool TemPedidoVivo();
    // DATA_BOLETIM_OCORRENCIA_ATUAL of the report's company is set.
    bool DataBoletimBloqueada();
    QString Campo(const QString &nome) const;
    void ReabreItens();
    void ReabreRomaneio();
    void ReabrePedidos();
    // Saves the header the window itself started saving, and goes back to
    // edit; skipped without the update right.
    bool GravaAutomatico();
    void HabilitaPar(TWinControl *campo, TControl *botao, bool habilita);
    void ItensPorRegra();
    void PesquisaERetorna(TWinControl *campo, const QString &sql, const ParametrosPesquisa &parametros,
                          int defaultField, const QString &order, const QString &coluna,
                          const std::function<void()> &saida);
    void TravaPedidoComItens();
    void AtualizaFinanceiro();

    boletim::ListaDoDetalhe *Lista_ = nullptr;
    // The order header the order windows handed over while they are open.
    TDataSet *CabecalhoPedido_ = nullptr;
    // Owned as a component; FormDestroy frees it first.
    TF_BoletimOcorrenciaDetalheAnexos *Anexos_ = nullptr;
    FormPtr<TForm> DialogoItem_;
    FormPtr<TForm> DialogoEtiquetas_;
    double TotalQuantidadeItens_ = 0;
    double TotalValorItens_ = 0;
};

extern TF_BoletimOcorrenciaDetalhe *F_BoletimOcorrenciaDetalhe;
