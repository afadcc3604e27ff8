#pragma once

#include "C_Single_Form5.h"

#include <memory>

class DataSetPipeline;
class Report;
class ReportImage;
class ReportShape;
class TDBGrid;
class TDataSource;
class TQuery;
class TSpeedButton;

// "Consulta Saldo Estoque": for the order list's company and date, how much
// of each product the company allotted for sale to the sales region or the
// sales team typed in the list's search, how much was sold and what is
// left; printed through the preview. Made for one use by the list's
// "Est&oque".
class TF_DigitacaoPedidoConsultaSaldo : public TF_Single_Form5
{
    Q_OBJECT
    // The window's own datasets and reports, declared before the pointers
    // taken from them.
    std::unique_ptr<TQuery> Q_ConsultaEstoqueR_;
    std::unique_ptr<TQuery> Q_ConsultaEstoqueE_;
    std::unique_ptr<TDataSource> DS_ConsultaEstoque_;
    std::unique_ptr<DataSetPipeline> PipelineR_;
    std::unique_ptr<DataSetPipeline> PipelineE_;
    std::unique_ptr<Report> RB_RelatorioR_;
    std::unique_ptr<Report> RB_RelatorioE_;

public:
    explicit TF_DigitacaoPedidoConsultaSaldo(TComponent *owner = nullptr);
    ~TF_DigitacaoPedidoConsultaSaldo() override;

    // By sales region (parameters CODIGO_EMPRESA, DATA, REGIAO_VENDA) and by
    // sales team (CODIGO_EMPRESA, DATA, CODIGO_EQUIPE_VENDA).
    TQuery *const Q_ConsultaEstoqueR;
    TQuery *const Q_ConsultaEstoqueE;
    TDataSource *const DS_ConsultaEstoque;
    Report *const RB_RelatorioR;
    Report *const RB_RelatorioE;

    TSpeedButton *SpeedButton1 = nullptr; // "&Imprime": previews the region's or the team's report
    TDBGrid *DBGrid1 = nullptr; // the products' allotted, sold and left (DS_ConsultaEstoque), read-only

    // The company's FILTRO_DIGITACAO_PEDIDO read at show: "R" or "E".
    QString vFiltro_digitacao_pedido;

    void FormShow(TObject *sender) override;
    void SpeedButton1Click(TObject *sender);

private:
    void MontaRelatorio(Report &relatorio, const QString &rotulo, const QString &campo);
};
