#pragma once

#include "C_EntryGrid2.h"

#include "TDateTime.h"
#include "Variant.h"

#include <memory>
#include <span>

class TCheckBox;
class TDBLookupComboBox;
class TDataSet;
class TDataSource;
class TDateEdit;
class TF_Romaneio_Detalhe;
class TGroupBox;
class TLabel;
class TSpeedButton;
class TNumEdit;
class TPageControl;
class TPanel;
class TRadioButton;
class TTabSheet;
class TUpdateSQL;
class TcxGrid;
class TcxGridDBTableView;
struct TcxCustomDrawCellArgs;

namespace romaneio {
class DetalheRomaneio;
struct ColunaDeLeitura;
} // namespace romaneio

// The load-manifest list: a company's manifests of a period, by number and
// situation, coloured by state. It owns the manifest dataset Q_Romaneio,
// which its record window TF_Romaneio_Detalhe edits in place, so a new
// manifest's defaults and every save's checks live here, on the dataset's
// events. Another window opens one manifest through it (the entry
// contract): OrigemAcesso 1 with the manifest's company, date and number,
// FormShow, then B_AlteraClick.
class TF_Romaneio : public TF_EntryGrid2
{
    Q_OBJECT
    // The window's own datasets, declared before the pointers taken from them.
    std::unique_ptr<TQuery> Q_Romaneio_;
    std::unique_ptr<TUpdateSQL> Upd_Romaneio_;
    std::unique_ptr<TDataSource> DS_Romaneio_;
    std::unique_ptr<TQuery> Q_Empresa_;
    std::unique_ptr<TDataSource> DS_Empresa_;
    std::unique_ptr<TQuery> Q_SetorEntrega_;
    std::unique_ptr<TDataSource> DS_SetorEntrega_;
    std::unique_ptr<TQuery> Q_PedidoDisponivel_;
    std::unique_ptr<TDataSource> DS_PedidoDisponivel_;
    std::unique_ptr<TQuery> Q_RomaneioPlanejado_;
    std::unique_ptr<TUpdateSQL> UPD_RomaneioPlanejado_;
    std::unique_ptr<TDataSource> DS_RomaneioPlanejado_;
    std::unique_ptr<TQuery> Q_PedidoRomaneioPlanejado_;
    std::unique_ptr<TDataSource> DS_PedidoRomaneioPlanejado_;

public:
    explicit TF_Romaneio(TComponent *owner = nullptr);
    ~TF_Romaneio() override;

    // 1 while a new manifest is being entered, 2 while one is changed.
    int flag = 0;
    // 1: opened by another window for one manifest.
    int OrigemAcesso = 0;
    TDateTime vDataRomaneio;
    double vSequencialRomaneio = 0;
    double vCodEmpresa = 0;
    // The release box before and after the user's change (kept by the
    // record window).
    double LiberadoOld = 0;
    double LiberadoNew = 0;

    TQuery *const Q_Romaneio; // MainTable
    TUpdateSQL *const Upd_Romaneio;
    TDataSource *const DS_Romaneio;
    // The companies the user may see; its current row is the selected one's.
    TQuery *const Q_Empresa;
    TDataSource *const DS_Empresa;
    // The day planning's delivery sectors; SELECIONADO is ticked in the grid.
    TQuery *const Q_SetorEntrega;
    TDataSource *const DS_SetorEntrega;
    // The current sector's available orders; SELECIONADO is ticked in the grid.
    TQuery *const Q_PedidoDisponivel;
    TDataSource *const DS_PedidoDisponivel;
    // The base day's planned manifests; OBSERVACOES is edited in the grid and
    // written at once through UPD_RomaneioPlanejado.
    TQuery *const Q_RomaneioPlanejado;
    TUpdateSQL *const UPD_RomaneioPlanejado;
    TDataSource *const DS_RomaneioPlanejado;
    // The chosen planned manifest's orders; SELECIONADO is ticked in the grid.
    TQuery *const Q_PedidoRomaneioPlanejado;
    TDataSource *const DS_PedidoRomaneioPlanejado;

    TPageControl *PageControl1 = nullptr;
    TTabSheet *tabRomaneios = nullptr;    // "Romaneios"
    TTabSheet *tbsPlanejamento = nullptr; // "Planejamento do Dia"
    TPanel *pnFiltros = nullptr;
    TDBLookupComboBox *combo_empresas = nullptr; // "Empresa"; key: the company code
    TDateEdit *edtDataInicial = nullptr;         // "Periodo"
    TDateEdit *edtDataFinal = nullptr;           // "a"
    TNumEdit *edtRomaneio = nullptr;             // "Romaneio": 0 lists every number
    TSpeedButton *btnPesquisaRomaneio = nullptr; // its search (also F3)
    TGroupBox *gbSituacao = nullptr;             // "Situação"
    TRadioButton *rbAtivos = nullptr;
    TRadioButton *rbCancelados = nullptr;
    TcxGrid *cxGrid1 = nullptr;
    TcxGridDBTableView *cxGrid1DBTableView1 = nullptr; // the manifests (DS_Romaneio), read-only
    TSpeedButton *B_Legenda = nullptr;
    TSpeedButton *B_ArquivoExpedicao = nullptr;

    // "Planejamento do Dia"
    TDateEdit *edtDataBase = nullptr;             // "Data Base"
    TCheckBox *chkDataEntrega = nullptr;          // "   Data Entrega"
    TDateEdit *edtDataEntregaInicial = nullptr;   // enabled only while ticked
    TDateEdit *edtDataEntregaFinal = nullptr;     // "a"
    TCheckBox *chkJanelaEntrega = nullptr;        // " Janela Entrega"
    TNumEdit *edtJanelaEntrega = nullptr;         // the window's code, 0 = every one
    TSpeedButton *btnPesquisaJanela = nullptr;    // its search (also F3)
    TLabel *lblJanelaEntrega = nullptr;           // its description or "<Todas>"
    TRadioButton *rbSetorComPedidos = nullptr;    // "Com Pedidos" ("P")
    TRadioButton *rbSetorTodos = nullptr;         // "Todos" ("T")
    TRadioButton *rbClienteFantasia = nullptr;    // "Nome Fantasia" ("F")
    TRadioButton *rbClienteRazaoSocial = nullptr; // "Razão Social" ("R")
    TcxGrid *grdSetorEntrega = nullptr;
    TcxGridDBTableView *grdSetorEntregaDBTableView = nullptr;
    TSpeedButton *btnSetorEntregaSelecionarTodos = nullptr;
    TSpeedButton *btnSetorEntregaDesmarcarTodos = nullptr;
    TSpeedButton *btnSetorEntregaInverterSelecao = nullptr;
    TcxGrid *grdPedidoDisponivel = nullptr; // "Pedidos"
    TcxGridDBTableView *grdPedidoDisponivelDBTableView = nullptr;
    TSpeedButton *btnPedidoDisponivelSelecionarTodos = nullptr;
    TSpeedButton *btnPedidoDisponivelDesmarcarTodos = nullptr;
    TSpeedButton *btnPedidoDisponivelInverterSelecao = nullptr;
    TSpeedButton *btnNovoRomaneio = nullptr;   // "+"
    TSpeedButton *btnAdicionaPedido = nullptr; // ">"
    TSpeedButton *btnRemovePedido = nullptr;   // "<"
    TPageControl *pgcPlanejamento = nullptr;   // the right side's sub-tabs
    TTabSheet *tbsRomaneioPlanejado = nullptr; // "Romaneios"
    TTabSheet *tbsPedidoRomaneio = nullptr;    // "Pedidos"
    TcxGrid *grdRomaneioPlanejado = nullptr;
    TcxGridDBTableView *grdRomaneioPlanejadoDBTableView = nullptr;
    TcxGrid *grdPedidoRomaneio = nullptr;
    TcxGridDBTableView *grdPedidoRomaneioDBTableView = nullptr;
    TSpeedButton *btnPedidoRomaneioSelecionarTodos = nullptr;
    TSpeedButton *btnPedidoRomaneioDesmarcarTodos = nullptr;
    TSpeedButton *btnPedidoRomaneioInverterSelecao = nullptr;
    TLabel *lblRomaneioPlanejado = nullptr;   // the chosen manifest's key
    TLabel *lblObservacaoPlanejado = nullptr; // its DESCRICAO
    TSpeedButton *btnRomaneioAnterior = nullptr;
    TSpeedButton *btnRomaneioProximo = nullptr;
    TSpeedButton *btnAdiantaOrdem = nullptr; // loading order: earlier
    TSpeedButton *btnRetardaOrdem = nullptr; // later

    // The save checks' view of the record window: the list's own record
    // window unless another is set.
    romaneio::DetalheRomaneio *DetalheRegras = nullptr;

    // Made with the list and released with it.
    TF_Romaneio_Detalhe *Detalhe() const { return Detalhe_; }

    void FormShow(TObject *sender) override;
    void FormDestroy(TObject *sender) override;
    void B_NovoClick(TObject *sender);
    void B_AlteraClick(TObject *sender) override;
    void B_ExcluiClick(TObject *sender) override;
    void B_PrintClick(TObject *sender) override;
    void B_LocalizaClick(TObject *sender);
    void B_LegendaClick(TObject *sender);
    void B_ArquivoExpedicaoClick(TObject *sender);
    void btnPesquisaRomaneioClick(TObject *sender);
    void combo_empresasCloseUp(TObject *sender);
    void rbSituacaoClick(TObject *sender);
    // With the planning tab active, makes the planned manifest chosen there
    // the list's current row; false (after telling the user) when it cannot.
    bool LocalizaRomaneioPlanejado();
    void tbsPlanejamentoShow(TObject *sender);
    void chkDataEntregaClick(TObject *sender);
    void chkJanelaEntregaClick(TObject *sender);
    void btnPesquisaJanelaClick(TObject *sender);
    void edtJanelaEntregaExit(TObject *sender);
    // Reloads the sectors with the tab's filters; the row stays.
    void CarregaSetores();
    // Reloads the current sector's available orders.
    void CarregaPedidosDisponiveis();
    // Reloads the base day's planned manifests (a pending observation
    // posted first); the row stays.
    void CarregaRomaneiosPlanejados();
    // Reloads the chosen planned manifest's orders.
    void CarregaPedidosDoRomaneio();
    // "Nome Fantasia" or "Razão Social" in the order grids.
    void rbIdentificaClienteClick(TObject *sender);
    // The sub-tab shown: the buttons "+", ">" and "<" follow it.
    void pgcPlanejamentoChange(TObject *sender);
    void btnNovoRomaneioClick(TObject *sender);
    void btnAdicionaPedidoClick(TObject *sender);
    void btnRemovePedidoClick(TObject *sender);
    void btnAdiantaOrdemClick(TObject *sender);
    void btnRetardaOrdemClick(TObject *sender);

    // Selects the company as a pick in the selector does: the company
    // dataset moves to it and the columns follow its parameters.
    void SelecionaEmpresa(const Variant &codigoEmpresa);

    void Q_RomaneioAfterOpen(TDataSet *dataSet);
    void Q_RomaneioAfterScroll(TDataSet *dataSet);
    void Q_RomaneioNewRecord(TDataSet *dataSet);
    void Q_RomaneioBeforePost(TDataSet *dataSet);
    void Q_RomaneioBeforeDelete(TDataSet *dataSet);
    void cxGrid1DBTableView1CustomDrawCell(TcxGridDBTableView *sender, TcxCustomDrawCellArgs &args);

protected:
    void AtribuiParametrosLista() override;

private:
    void CriaFiltros();
    void CriaGrade();
    void CriaBotoes();
    void LigaEventos();
    // The monitoring and traceability columns by the selected company.
    void AplicaColunasEmpresa();
    // The record window's action buttons for a change, by the billing mode.
    void PreparaAlteracao();
    // Asks the reason and cancels the current manifest when it has no order.
    void CancelaRomaneioAtual();
    void CriaPlanejamento();
    void CriaFiltrosPlanejamento(TWinControl *painel);
    void LigaEventosPlanejamento();
    // Sets every SELECIONADO of the grid's rows from its current value;
    // Selecionando meanwhile, the grid back on its row.
    void AlteraSelecao(TQuery &q, int (*novo)(int atual));
    // A grid with its SELECIONADO column and the three selection buttons
    // under it, in `painel`.
    TcxGridDBTableView *CriaGradeSelecao(TWinControl *painel, const char *nome, TQuery &q, TDataSource *fonte,
                                         std::span<const romaneio::ColunaDeLeitura> colunas,
                                         TSpeedButton *(&botoes)[3]);
    // The company, delivery dates and window of the tab.
    void VinculaFiltrosPlanejamento(TQuery &q);
    // The right side: the planned manifests and the chosen one's orders.
    void CriaRomaneiosPlanejados(TWinControl *painel);
    void CriaPedidosDoRomaneio(TWinControl *painel);
    void CriaBotoesPlanejamento(TWinControl *painel);
    void LigaEventosRomaneiosPlanejados();
    // Shows the "Pedidos" sub-tab after moving `passo` planned manifests on.
    void MostraPedidosDoRomaneio(int passo);
    // The sectors, available orders and planned manifests, after a write.
    void RecarregaPlanejamento();
    // The chosen order's loading order moved by the block `sql`.
    void MoveOrdemPlanejada(const QString &sql);
    bool UsaProducaoEncomenda() const;
    // True while a selection loop or a reload of the sectors runs.
    bool Selecionando = false;
    TF_Romaneio_Detalhe *Detalhe_ = nullptr;
};

extern TF_Romaneio *F_Romaneio;
