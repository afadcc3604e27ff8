#pragma once

#include "C_Single_Form.h"

#include <memory>

class DataSetPipeline;
class Report;
class ReportLabel;
class TDataSet;
class TDataSource;
class TQuery;
class TUpdateSQL;
class TcxGrid;
class TcxGridDBColumn;
class TcxGridDBTableView;
struct TcxCustomDrawCellArgs;

// "Detalhes Ordem Carregamento": the loading order of the manifest
// F_Romaneio_Detalhe->numero_romaneio names: its active orders with the
// number each is loaded at, editable unless the routing system's return
// locks the manifest. Opening stores the numbers it shows; a typed number
// is written at once and, when another order holds it, may push the others
// on; a meat plant cannot leave with a number held twice. "&Visualiza" and
// "&Imprime" give the checklist report.
class TF_Romaneio_Detalhe_Ordem_Carregamento : public TF_Single_Form
{
    Q_OBJECT
    std::unique_ptr<TQuery> Q_Pedido_Romaneio_;
    std::unique_ptr<TUpdateSQL> UPD_Pedido_Romaneio_;
    std::unique_ptr<TDataSource> DS_Pedido_Romaneio_;
    std::unique_ptr<TQuery> Q_Relatorio_;
    std::unique_ptr<DataSetPipeline> ppPedidos_;
    std::unique_ptr<Report> RB_OrdemCarregamento_;

public:
    explicit TF_Romaneio_Detalhe_Ordem_Carregamento(TComponent *owner = nullptr);
    ~TF_Romaneio_Detalhe_Ordem_Carregamento() override;

    TQuery *const Q_Pedido_Romaneio;
    TUpdateSQL *const UPD_Pedido_Romaneio;
    TDataSource *const DS_Pedido_Romaneio;
    TQuery *const Q_Relatorio;          // the checklist's rows
    Report *const RB_OrdemCarregamento; // "Listagem Detalhes Ordem Carregamento"
    TcxGrid *grdOrdem = nullptr;
    TcxGridDBTableView *grdOrdemDBTableView = nullptr;
    TcxGridDBColumn *grdOrdemDBTableViewORDEM_CARREGAMENTO = nullptr;
    TSpeedButton *B_Visualiza = nullptr; // "&Visualiza"
    TSpeedButton *B_Print = nullptr;     // "&Imprime"

    void FormShow(TObject *sender) override;
    void FormCloseQuery(TObject *sender, bool &canClose);
    void B_PrintClick(TObject *sender);
    void Q_Pedido_RomaneioAfterPost(TDataSet *dataSet);
    void Q_Pedido_RomaneioAfterInsert(TDataSet *dataSet);
    void grdOrdemDBTableViewCustomDrawCell(TcxGridDBTableView *sender, TcxCustomDrawCellArgs &args);
    void grdOrdemDBTableViewColumnHeaderClick(TcxGridDBTableView *sender, TcxGridDBColumn *column);
    void grdOrdemDBTableViewFocusedItemChanged(TcxGridDBTableView *sender, TcxGridDBColumn *previous,
                                               TcxGridDBColumn *focused);

    // The checklist as the buttons leave it: its query sorted and opened.
    void PreparaRelatorio();

private:
    void CriaGrade();
    void MontaRelatorio();
    void GravaOrdensMostradas();
    void AplicaColunas();
    bool PodeAlterar() const;
    double Romaneio() const;

    bool InicializandoForm = false;
    QString vNomeCampoOrdenacao;
    bool PodeAlterar_ = false;
    ReportLabel *lblNumeroRomaneio_ = nullptr;
    ReportLabel *lblTituloOrdem_ = nullptr;
};

extern TF_Romaneio_Detalhe_Ordem_Carregamento *F_Romaneio_Detalhe_Ordem_Carregamento;

// The load-assembly windows' "&Ordem Carregamento": the window made for one
// use through the application, shown modally and released, also when it
// fails.
void MostraOrdemCarregamento();
