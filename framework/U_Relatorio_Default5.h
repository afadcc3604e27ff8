#pragma once

#include "ListingReport.h"

#include <QString>

#include <memory>

class ReportPipeline;
class TDataSet;

// The page layout every run-time report of the framework prints on: A4
// portrait with 10 mm margins, the company logo and the title across the
// page header, a caption, the printing moment and the page number in the
// footer. The report prints its header and footer even without rows.
// The names are the report form's own, so descendants read as designed.
class TF_Relatorio_Default5
{
protected:
    // First, so that the named elements below can point into it.
    ListingReport Layout;

public:
    TF_Relatorio_Default5();
    virtual ~TF_Relatorio_Default5();
    TF_Relatorio_Default5(const TF_Relatorio_Default5 &) = delete;
    TF_Relatorio_Default5 &operator=(const TF_Relatorio_Default5 &) = delete;

    ::Report &Report() { return Layout.Report(); }
    // The rows the report prints; nullptr prints header and footer only.
    void SetDataSet(TDataSet *dataSet);
    TDataSet *DataSet() const { return Rows; }

    // Puts the current company's logo into QRImage1, once per report, when
    // the image is enabled; a failure or a company without a logo leaves
    // the picture as it was.
    void CarregaLogotipo();

    // The report's own preview: maximised, zoomed to the whole page, with
    // saving as PDF offered.
    void Preview();

    ReportImage *const QRImage1;        // the company's logo, in the page header
    ReportLabel *const QRLabel1;        // the report's title
    ReportLine *const QRShape2;         // the line under the page header
    ReportLabel *const QRLabel4;        // the footer's legend ("Sistema TELVO")
    ReportLabel *const QRLabel5;        // "Emissão:"
    ReportSystemText *const QRSysData1; // the date and time printed
    ReportLabel *const QRLabel6;        // "Página:"
    ReportSystemText *const QRSysData2; // the page number
    ReportLine *const ShapeRodape;

protected:
    // The older generation loads the logo from the report's start only.
    enum class Logo { OnReportAndHeader, OnReportOnly };
    explicit TF_Relatorio_Default5(Logo logo);

private:
    TDataSet *Rows = nullptr;
    std::unique_ptr<ReportPipeline> Pipeline;
};

// The older report form: the same page, the logo loaded when the report
// starts only.
class TF_Relatorio_Default : public TF_Relatorio_Default5
{
public:
    TF_Relatorio_Default() : TF_Relatorio_Default5(Logo::OnReportOnly) {}
};

// The product caption printed at the left of every footer.
QString LegendaRodape();
