/*
 * Wires the shared listing layout to its data, logo and preview. The constructor binds the named
 * elements to those of Layout and installs the hooks that load the logo while printing; SetDataSet
 * supplies the rows, and Preview shows the result modally.
 */
#include "U_Relatorio_Default5.h"

#include "U_Preview.h"

#include "DataSetPipeline.h"
#include "U_RotinasBanco.h"

#include "ExtCtrls.h"

#include <QImage>

TF_Relatorio_Default5::TF_Relatorio_Default5() : TF_Relatorio_Default5(Logo::OnReportAndHeader) {}

TF_Relatorio_Default5::TF_Relatorio_Default5(Logo logo)
    : QRImage1(Layout.Logo), QRLabel1(Layout.Title), QRShape2(Layout.HeaderLine),
      QRLabel4(Layout.FooterCaption), QRLabel5(Layout.PrintedAtLabel), QRSysData1(Layout.PrintedAt),
      QRLabel6(Layout.PageLabel), QRSysData2(Layout.PageNumber),
      ShapeRodape(static_cast<ReportLine *>(Layout.Report().PageFooter.Find(QStringLiteral("FooterLine"))))
{
    QRLabel4->Text = LegendaRodape();
    // The bare report form has no columns; a listing gives these bands
    // their height.
    Report().ColumnHeader.HeightMm = 0;
    Report().BeforePrint = [this] { CarregaLogotipo(); };
    // The header hook is added only for this mode; the other loads the logo just at the report's
    // start.
    if (logo == Logo::OnReportAndHeader)
        Report().PageHeader.BeforePrint = [this] { CarregaLogotipo(); };
}

TF_Relatorio_Default5::~TF_Relatorio_Default5() = default;

void TF_Relatorio_Default5::SetDataSet(TDataSet *dataSet)
{
    Rows = dataSet;
    // Pipeline owns the adapter and Layout gets a plain pointer to it, so the adapter must live as
    // long as the report may print. A null data set clears both.
    Pipeline = dataSet ? std::make_unique<DataSetPipeline>(*dataSet) : nullptr;
    Layout.SetPipeline(Pipeline.get());
}

void TF_Relatorio_Default5::CarregaLogotipo()
{
    // A hidden image skips the loading altogether.
    if (QRImage1->Visible)
        CarregaLogotipoEmpresa(*QRImage1);
}

void TF_Relatorio_Default5::Preview()
{
    VisualizaListagem(&Report(), [](TF_Preview &preview) {
        // The index of the second entry in the preview's zoom table.
        preview.ZoomInicial = 1; // whole page
        preview.B_Salva->SetVisible(true);
    });
}

QString LegendaRodape()
{
    return QStringLiteral("Sistema TELVO");
}
