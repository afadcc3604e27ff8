/*
 * Puts the preview and print buttons of a parameter window behind a shared busy flag, and writes
 * datasets and reports to spreadsheet or PDF files. On creation the form takes over whatever click
 * handlers the two buttons hold and routes them through Guarda, which lets one run at a time. The
 * exports are independent of that guard: they take their dataset or report as arguments, build a
 * workbook or a generated report in memory and write it out in a single step at the end.
 */
#include "C_Print_Form5.h"

#include "EnterKey.h"
#include "SingleWindow.h"
#include "U_Preview.h"
#include "U_RelatorioExportar.h"

#include "Conversions.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ReportEngine.h"
#include "ReportModel.h"
#include "ReportRenderer.h"
#include "Spreadsheet.h"
#include "TApplication.h"
#include "TDataSet.h"
#include "TField.h"
#include "UiExceptions.h"

#include "ExtCtrls.h"
#include "FileDialogs.h"

#include <QFileInfo>

#include <algorithm>

TF_Print_Form5 *F_Print_Form5 = nullptr;

namespace {

const QString Sucesso = QStringLiteral("Relatório exportado com sucesso");
// Excel's width of a new column, in characters.
constexpr double LarguraPadrao = 8.43;

// Whether there is something to export; says so when there is not.
bool TemOrigem(const void *origem, const QString &mensagem)
{
    if (origem)
        return true;
    MessageDlg(mensagem, mtInformation, mbOKOnly);
    return false;
}

const QString SemDados = QStringLiteral("Não há dados para exportar.");
const QString SemRelatorio = QStringLiteral("Não há relatório para exportar.");

// Whether an existing target may be replaced; true when there is none.
bool PodeGravar(const QString &caminho)
{
    if (!QFileInfo::exists(caminho))
        return true;
    return MessageDlg(
               QStringLiteral("O Arquivo informado já existe. \rDeseja sobrescrever o arquivo existente?"),
               mtWarning, mbYesNo) == mrYes;
}

// The format follows the name: .xls as Excel 97-2003, anything else XLSX.
void GravaPasta(const Workbook &book, const QString &caminho)
{
    // Just the part after the last dot counts, in either letter case: "a.XLS" is written as XLS,
    // while "a.xls.bak" and a name without a suffix are written as XLSX.
    if (QFileInfo(caminho).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0)
        WriteXls(book, caminho);
    else
        WriteXlsx(book, caminho);
}

// A value as the spreadsheet program reads typed text: a number, else a
// date, else the text itself.
SheetCell CelulaPeloTexto(const QString &text)
{
    // The number is tried first, so a text that could be read both ways becomes a number.
    double number = 0;
    if (TryStrToFloat(text, number))
        return SheetCell::FromNumber(number);
    TDateTime date;
    if (TryStrToDateTime(text, date))
        return SheetCell::FromDateTime(date);
    return SheetCell::FromText(text);
}

// Chooses the cell by the field's declared type and not by its text, so digits kept in a text
// field stay text. A null gives the empty cell that exportar_excel2 leaves out of the sheet; a
// type without a case is written as displayed.
SheetCell CelulaPeloTipo(const TField &field)
{
    if (field.IsNull())
        return {};
    switch (field.DataType()) {
    case ftFloat:
    case ftCurrency:
        return SheetCell::FromNumber(field.AsFloat());
    case ftInteger:
        return SheetCell::FromNumber(double(field.AsLargeInt()));
    case ftDate:
    case ftDateTime:
        return SheetCell::FromDateTime(field.AsDateTime());
    default:
        return SheetCell::FromText(field.DisplayText());
    }
}

} // namespace

// The buttons are built in the initializer list from ToolBar1, so ToolBar1 must stay declared
// before them in the class: members are initialized in order of declaration, not in the order
// written here.
TF_Print_Form5::TF_Print_Form5(TComponent *owner)
    : TForm(owner), ToolBar1(DialogToolBar(*this)),
      B_Visualiza(AddToolButton(*this, ToolBar1, "B_Visualiza", QStringLiteral("&Visualiza"),
                                QStringLiteral("Exibir o relatório em vídeo"))),
      B_Imprime(AddToolButton(*this, ToolBar1, "B_Imprime", QStringLiteral("&Imprime"),
                              QStringLiteral("Imprimir o relatório"))),
      B_Exportar(AddToolButton(*this, ToolBar1, "B_Exportar", QStringLiteral("E&xportar"), {})),
      B_Envia(AddToolButton(*this, ToolBar1, "B_Envia", QStringLiteral("&Envia"), {})),
      B_Sair(AddToolButton(*this, ToolBar1, "B_Sair", QStringLiteral("&Sair"),
                           QStringLiteral("Fechar a janela"))),
      PrintDialog1(new TPrintDialog(this))
{
    SetName(QStringLiteral("F_Print_Form5"));
    SetCaption(QStringLiteral("Relatorio"));
    // Lets the form see a key before the focused control does, which FormKeyPress needs to turn
    // Enter into a move.
    SetKeyPreview(true);
    SetPosition(poScreenCenter);
    SetBorderStyle(bsSingle);
    PrintDialog1->SetName(QStringLiteral("PrintDialog1"));
    B_Exportar->SetVisible(false);
    B_Envia->SetVisible(false);
    // These handlers call virtual methods, so a descendant may either override the method or
    // assign its own OnClick before FormCreate runs.
    B_Visualiza->OnClick = [this](TObject *s) { B_VisualizaClick(s); };
    B_Imprime->OnClick = [this](TObject *s) { B_ImprimeClick(s); };
    B_Sair->OnClick = [this](TObject *s) { B_SairClick(s); };
    OnCreate = [this](TObject *s) { FormCreate(s); };
    OnShow = [this](TObject *s) { FormShow(s); };
    OnKeyPress = [this](TObject *s, QChar &key) { FormKeyPress(s, key); };
}

TF_Print_Form5::~TF_Print_Form5()
{
    // Clears the global just when it points here, so destroying a second window does not lose the
    // first.
    if (F_Print_Form5 == this)
        F_Print_Form5 = nullptr;
}

void TF_Print_Form5::FormCreate(TObject *)
{
    Application.ProcessMessages();
    // Keeps the handlers bound so far and puts the guarded ones in their place. A descendant that
    // overrides FormCreate must call this one, or its buttons run unguarded. It must run once: a
    // second run would save ClickVisualiza as its own inner handler, and the nested Guarda would
    // then find the flag set and abort.
    EventoVisualizaFilho = B_Visualiza->OnClick;
    EventoImprimeFilho = B_Imprime->OnClick;
    B_Visualiza->OnClick = [this](TObject *s) { ClickVisualiza(s); };
    B_Imprime->OnClick = [this](TObject *s) { ClickImprime(s); };
    BotaoClicado = false;
}

void TF_Print_Form5::FormShow(TObject *) {}
void TF_Print_Form5::B_VisualizaClick(TObject *) {}
void TF_Print_Form5::B_ImprimeClick(TObject *) {}

void TF_Print_Form5::FormKeyPress(TObject *, QChar &key)
{
    MoveOnEnter(*this, key, EnterRules{true, false, false, false});
}

void TF_Print_Form5::B_ConfiguraClick(TObject *)
{
    PrintDialog1->Execute();
}
void TF_Print_Form5::B_SairClick(TObject *)
{
    Close();
}

void TF_Print_Form5::ClickVisualiza(TObject *sender)
{
    Guarda(sender, EventoVisualizaFilho);
}
void TF_Print_Form5::ClickImprime(TObject *sender)
{
    Guarda(sender, EventoImprimeFilho);
}

void TF_Print_Form5::Guarda(TObject *sender, const TNotifyEvent &handler)
{
    // The field being edited runs its exit checks before the report reads it.
    SetActiveControl(nullptr);
    // Abort raises the silent exception, so the second click ends without a message. The test
    // comes before libera exists; otherwise this exit would clear the flag of the click still
    // running.
    if (BotaoClicado)
        Abort();
    BotaoClicado = true;
    // Clears the flag when the handler returns and also when it raises, so a failed report does
    // not leave the buttons blocked.
    struct Libera
    {
        bool &Clicado;
        ~Libera() { Clicado = false; }
    } libera{BotaoClicado};
    if (handler)
        handler(sender);
}

void TF_Print_Form5::Preview(TObject *, Report *report)
{
    VisualizaRelatorio(report);
}

void TF_Print_Form5::exportar_excel(TDataSet *Q_Registro, const QString &caminho, int NumeroTotalColunas)
{
    // The source is tested first, so nobody is asked to replace a file when there is nothing to
    // write.
    if (!TemOrigem(Q_Registro, SemDados) || !PodeGravar(caminho))
        return;
    Workbook book;
    Worksheet &sheet = book.AddSheet(QStringLiteral("Plan1"));
    {
        // The hourglass lasts for this block, so it is gone before the file is written and the
        // message appears.
        TCursorGuard cursor;
        const int columns = NumeroTotalColunas == 0 ? Q_Registro->FieldCount()
                                                    : std::min(NumeroTotalColunas, Q_Registro->FieldCount());
        // A width starts at the default and grows only when a longer text comes: a 12-letter title
        // gives 12 + 3 = 15, then a 20-letter value gives 20 + 5 = 25, and a later one of 22
        // changes nothing.
        std::vector<double> widths(columns, LarguraPadrao);
        Q_Registro->First();
        for (int row = 1; !Q_Registro->Eof(); ++row, Q_Registro->Next()) {
            for (int i = 0; i < columns; ++i) {
                const TField *field = Q_Registro->Fields(i);
                if (row == 1) {
                    const QString title = field->DisplayName();
                    if (widths[i] < title.length())
                        widths[i] = title.length() + 3;
                    sheet.Set(0, i, SheetCell::FromText(title));
                }
                const QString text = field->AsString();
                if (!field->IsNull() && widths[i] < text.length())
                    widths[i] = text.length() + 5;
                if (!text.isEmpty())
                    sheet.Set(row, i, CelulaPeloTexto(text));
            }
        }
        // The exact comparison of doubles holds because an untouched entry is still the very
        // constant it was filled with.
        for (int i = 0; i < columns; ++i)
            if (widths[i] != LarguraPadrao)
                sheet.SetColumnWidth(i, widths[i]);
    }
    GravaPasta(book, caminho);
    MessageDlg(Sucesso, mtInformation, mbOKOnly);
}

void TF_Print_Form5::exportar_excel2(TDataSet *Q_Registro, const QString &caminho)
{
    if (!TemOrigem(Q_Registro, SemDados))
        return;
    try {
        Workbook book;
        Worksheet &sheet = book.AddSheet(QStringLiteral("Relatório"));
        book.AddSheet(QStringLiteral("Plan2"));
        // Titles are written ahead of the record loop, so a dataset without records still gives a
        // sheet with its heading row.
        for (int i = 0; i < Q_Registro->FieldCount(); ++i)
            sheet.Set(0, i, SheetCell::FromText(Q_Registro->Fields(i)->DisplayName()));
        Q_Registro->First();
        for (int row = 1; !Q_Registro->Eof(); ++row, Q_Registro->Next())
            for (int i = 0; i < Q_Registro->FieldCount(); ++i)
                if (SheetCell cell = CelulaPeloTipo(*Q_Registro->Fields(i));
                    cell.Type != SheetCell::Kind::Empty)
                    sheet.Set(row, i, cell);
        GravaPasta(book, caminho);
    } catch (const std::exception &e) {
        // The workbook is written here, not by an office program: say what
        // went wrong with it.
        MessageDlg(QStringLiteral("Erro ao Gerar Arquivo!\r%1").arg(ExceptionMessage(e)), mtInformation,
                   mbOKOnly);
        // Leaves here so that the offer to open the workbook is not made after a failure.
        return;
    }
    if (Application.MessageBox(QStringLiteral("Exportação concluída! \rDeseja visualizar a planilha?"),
                               QStringLiteral(".:: Processo Concluído ::."),
                               MB_ICONQUESTION | MB_YESNO) == IDYES)
        abrePlanilha(caminho);
}

bool TF_Print_Form5::abrePlanilha(const QString &fileName)
{
    // The launcher returns nothing on success and a text on failure, which ends the warning shown
    // below.
    const std::optional<QString> falha = Abridor.OpenFile(fileName);
    if (!falha)
        return true;
    Application.MessageBox(QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r"
                                          "Verifique se algum destes softwares estão instalado!\r") +
                               *falha,
                           QStringLiteral(".:: Advertência ::."), MB_ICONWARNING);
    return false;
}

void TF_Print_Form5::exportar_pdf(Report *ppRelatorio, const QString &caminho)
{
    if (!TemOrigem(ppRelatorio, SemRelatorio) || !PodeGravar(caminho))
        return;
    // An exception from generating or writing the report leaves before the success message.
    WritePdf(GenerateReport(*ppRelatorio), caminho);
    MessageDlg(Sucesso, mtInformation, mbOKOnly);
}

void TF_Print_Form5::exportar_relatorio(TDataSet *Q_Registro, Report *ppRelatorio, int NumeroTotalColunas)
{
    FormPtr<TF_RelatorioExportar> janela(CreateForm<TF_RelatorioExportar>());
    F_RelatorioExportar = janela.get();
    // Declared after janela and so destroyed before it: the global pointer is already null when
    // the window goes away, also if ShowModal raises.
    struct Limpa
    {
        ~Limpa() { F_RelatorioExportar = nullptr; }
    } limpa;
    // The window gets its sources before it is shown; either pointer may be null, since the
    // exports test for that themselves.
    janela->Q_Registro = Q_Registro;
    janela->ppRelatorio = ppRelatorio;
    janela->NumeroTotalColunas = NumeroTotalColunas;
    janela->ShowModal();
}
