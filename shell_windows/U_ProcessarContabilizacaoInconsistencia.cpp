/*
 * Fills a grid and a printed report from one query over the recorded inconsistencies. The
 * constructor chains query, data source, grid and view, FormCreate prepares the company and period
 * texts for the report's title, and FormShow shares out the column widths once the window has its
 * size. GeraRelatorio copies the rows into memory and lays the report out from that copy, and
 * B_ImprimeClick sends the result to a printer. Grid and report use the same query object, so
 * building the report moves the cursor the grid is attached to.
 */
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "ModuleQuery.h"
#include "U_RotinasBanco.h"

#include "Formatting.h"
#include "ReportEngine.h"
#include "ReportModel.h"
#include "ReportPipeline.h"
#include "ReportRenderer.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

#include <QPrinter>

#include <algorithm>

namespace {

// The grid shows DESCRICAO, cut to 250 characters, while the report reads the full DESCRICAO_ERRO
// that i.* brings along; both names must stay in the result.
const char *const InconsistenciaSql = R"(SELECT i.*, substr(i.descricao_erro, 1, 250) descricao
FROM TELVO_FIS.INCONSISTENCIA_CONTABILIZACAO i
ORDER BY data, especie)";

struct ColumnDef
{
    const char *caption;
    const char *field;
};
// The order matters: the footer's count sits on the first column, and FormShow gives the last one
// the remaining width.
const ColumnDef GridColumns[] = {
    {"Empresa", "CODIGO_EMPRESA"}, {"Data", "DATA"},           {"Chave", "CHAVE"},
    {"Espécie", "ESPECIE"},        {"Documento", "DOCUMENTO"}, {"Descrição", "DESCRICAO"}};

std::unique_ptr<TQuery> InconsistenciaQuery()
{
    auto query = ModuleQuery(QString::fromUtf8(InconsistenciaSql));
    query->Name = QStringLiteral("Q_Inconsistencia");
    return query;
}

TcxGrid *Grid(TForm &form)
{
    auto *grid = new TcxGrid(&form, &form);
    grid->SetName(QStringLiteral("cxGrid1"));
    grid->SetAlign(alClient);
    return grid;
}

TcxGridDBTableView *GridView(TcxGrid *grid, TForm &form, TDataSource *source)
{
    auto *view = new TcxGridDBTableView(grid, &form);
    view->SetName(QStringLiteral("cxGrid1DBTableView1"));
    view->SetDataSource(source);
    view->SetEditing(false);
    view->BeginUpdate();
    view->SetFooter(true);
    for (const ColumnDef &def : GridColumns) {
        TcxGridDBColumn *column = view->CreateColumn();
        column->SetCaption(QString::fromUtf8(def.caption));
        column->SetFieldName(QString::fromUtf8(def.field));
    }
    view->EndUpdate();
    // Needs column 0, so it can only follow the loop that creates the columns.
    view->AddFooterSummary(view->Columns(0), skCount, QStringLiteral("Total:,0"));
    return view;
}

// The rows of the query as the report reads them.
MemoryPipeline RowsOf(TQuery &query)
{
    // The report's columns bind to these names. Values are appended in the same order, so a field
    // added to the report has to be added here too.
    const QStringList fields{"CODIGO_EMPRESA", "ESPECIE", "DOCUMENTO", "DESCRICAO_ERRO", "DATA", "CHAVE"};
    MemoryPipeline rows(QStringLiteral("Q_Inconsistencia"), fields);
    // Without this the copy would start at the grid's current row and miss those above it.
    query.First();
    while (!query.Eof()) {
        QVariantList values;
        for (const QString &name : fields) {
            const TField *field = query.FieldByName(name);
            // A null stays an empty variant, and a date keeps its type so that the report's
            // dd/mm/yyyy format has a date to work on; the rest goes as text.
            if (field->IsNull())
                values << QVariant();
            else if (field->DataType() == ftDateTime || field->DataType() == ftDate)
                values << QVariant::fromValue(field->AsDateTime());
            else
                values << field->AsString();
        }
        rows.AddRow(values);
        query.Next();
    }
    // Brings the shared cursor back from the end; the row selected before the report was built is
    // not restored.
    query.First();
    return rows;
}

} // namespace

// Members are initialised in the order the header declares them, and each takes pointers from
// those before it: the data source from the query, the view from the grid and the data source.
// Reordering the fields would pass pointers not yet set.
TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(TComponent *owner)
    : TF_Single_Form5(owner), Q_Inconsistencia(InconsistenciaQuery()),
      DS_Inconsistencia(std::make_unique<TDataSource>(Q_Inconsistencia.get())), cxGrid1(Grid(*this)),
      cxGrid1DBTableView1(GridView(cxGrid1, *this, DS_Inconsistencia.get())),
      B_Imprime(AddToolButton(*this, ToolBar1, "B_Imprime", QStringLiteral("&Imprime"),
                              QStringLiteral("Imprimir o relatório")))
{
    SetName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    SetCaption(QStringLiteral("Inconsistências Contábeis"));
    resize(760, 420);
    B_Imprime->OnClick = [this](TObject *s) { B_ImprimeClick(s); };
}

// Defaulted here because the header only forward-declares TQuery and TDataSource, and unique_ptr
// needs the complete types to delete them.
TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(TObject *sender)
{
    TF_Single_Form5::FormCreate(sender);
    sEmpresaContabil = EmpresaRazaoSocial(EmpresaAtual().ToDouble());
    const QString hoje = FormatDateTime(QStringLiteral("dd/mm/yyyy"), DataHoraServidor());
    const QString ateHoje = FormatDateTime(QStringLiteral("dd/mm/yyyy"), DataHoraServidor());
    sPeriodoContabil = hoje + QStringLiteral(" a ") + ateHoje;
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(TObject *sender)
{
    TF_Single_Form5::FormShow(sender);
    // Each column as wide as its title and values; the description, last,
    // takes what the window has left (the report prints it whole).
    TcxGridDBTableView *view = cxGrid1DBTableView1;
    TcxGridDBColumn *descricao = view->Columns(view->ColumnCount() - 1);
    int others = 0;
    for (int i = 0; i + 1 < view->ColumnCount(); ++i) {
        view->Columns(i)->ApplyBestFit();
        others += view->Columns(i)->Width();
    }
    const int title = view->fontMetrics().horizontalAdvance(descricao->Caption()) + 16;
    // With a 740-pixel viewport and 430 taken by the others, the description gets 310. With 700
    // taken only 40 would be left, so a title needing 76 wins and the columns run past the
    // viewport.
    descricao->SetWidth(std::max(title, view->viewport()->width() - others));
}

ReportDocument TF_ProcessarContabilizacaoInconsistencia::GeraRelatorio()
{
    MemoryPipeline rows = RowsOf(*Q_Inconsistencia);
    Report Relatorio;
    // The report only points at the local rows, so they must live until GenerateReport has
    // returned.
    Relatorio.Main.Pipeline = &rows;
    Relatorio.Title.HeightMm = 24;
    Relatorio.Title.AddLabel({10, 2, 190, 8}, QStringLiteral("Relação Inconsistências Contabilização"));
    Relatorio.Title.AddLabel({10, 11, 20, 5}, QStringLiteral("Empresa:"));
    Relatorio.Title.AddLabel({30, 11, 170, 5}, sEmpresaContabil, QStringLiteral("pplbEmpresa"));
    Relatorio.Title.AddLabel({10, 17, 20, 5}, QStringLiteral("Período:"));
    Relatorio.Title.AddLabel({30, 17, 170, 5}, sPeriodoContabil, QStringLiteral("pplbPeriodo"));
    Relatorio.ColumnHeader.HeightMm = 6;
    // Each column starts where the one before ends: 10 + 15 = 25, 25 + 20 = 45, up to 170 + 30 =
    // 200, the title's right edge.
    const struct
    {
        const char *title;
        const char *field;
        double left, width;
    } columns[] = {{"Empresa", "CODIGO_EMPRESA", 10, 15},
                   {"Espécie", "ESPECIE", 25, 20},
                   {"Documento", "DOCUMENTO", 45, 25},
                   {"Descrição", "DESCRICAO_ERRO", 70, 80},
                   {"Data", "DATA", 150, 20},
                   {"Chave", "CHAVE", 170, 30}};
    for (const auto &c : columns) {
        Relatorio.ColumnHeader.AddLabel({c.left, 0, c.width, 5}, QString::fromUtf8(c.title));
        auto *text = Relatorio.Main.Detail.AddDataText({c.left, 0, c.width, 5}, QString::fromUtf8(c.field),
                                                       c.field == std::string("DATA") ? "dd/mm/yyyy" : "");
        // The whole description prints, however long: its row grows.
        text->Stretch = c.field == std::string("DESCRICAO_ERRO");
    }
    Relatorio.PageFooter.HeightMm = 6;
    Relatorio.PageFooter.AddLabel({10, 0, 18, 5}, QStringLiteral("Emissão:"));
    Relatorio.PageFooter.Add<ReportSystemText>({28, 0, 40, 5})->Kind = SystemVariable::PrintDate;
    Relatorio.PageFooter.AddLabel({170, 0, 12, 5}, QStringLiteral("Pag.:"));
    Relatorio.PageFooter.Add<ReportSystemText>({182, 0, 18, 5})->Kind = SystemVariable::PageNumber;
    return GenerateReport(Relatorio);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(TObject *)
{
    // Generated before the printer object exists, so an error while building the report leaves
    // nothing half printed.
    const ReportDocument document = GeraRelatorio();
    QPrinter printer;
    PrintDocument(document, printer);
}
