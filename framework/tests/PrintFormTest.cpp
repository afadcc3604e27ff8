/*
 * Tests the print form and its exports to Excel and PDF, first by calling the form directly and
 * then through the export window. A small dataset and a temporary folder stand behind the export
 * tests, message boxes are answered from a queue, and a replaced launcher records which files
 * would be opened. The answers must be queued before the export that asks for them. The written
 * workbooks are read back from disk and checked cell by cell. The moc output is included at the
 * end because a class with Q_OBJECT is declared in this source file.
 */
#include "ListagemFixture.h"

#include "C_Print_Form5.h"
#include "U_RelatorioExportar.h"

#include "Exceptions.h"
#include "ExtCtrls.h"
#include "FormDriver.h"
#include "ReportModel.h"
#include "ScriptedDialogs.h"
#include "SpreadsheetReader.h"
#include "StdCtrls.h"
#include "TApplication.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testsheets::ReadCell;

namespace {

// A print window whose preview handler counts its runs; the test decides
// what happens inside it.
class TF_ImpressaoTeste : public TF_Print_Form5
{
    Q_OBJECT
public:
    using TF_Print_Form5::TF_Print_Form5;
    void B_VisualizaClick(TObject *) override
    {
        // Counted before the callback runs, so a run that ends in an exception is counted as well.
        // The check on the next line is needed because calling an empty std::function throws.
        ++Execucoes;
        if (DuranteExecucao)
            DuranteExecucao();
    }
    int Execucoes = 0;
    std::function<void()> DuranteExecucao;
};

// A click that reaches the window while a handler still runs, as the event
// loop delivers it.
void CliqueDoUsuario(TSpeedButton *button)
{
    Application.Guard(button, [button] { button->Click(); });
}

TEST(PrintForm5, SecondClickWhileThePreviewRunsIsIgnored)
{
    FormPtr<TF_ImpressaoTeste> form(CreateForm<TF_ImpressaoTeste>());
    // The handler clicks its own button, so without the lock each run would start another and the
    // recursion would not end. The count of 1 shows that the inner click was dropped, and the
    // later click that raises it to 2 shows that the lock was released.
    form->DuranteExecucao = [&] { CliqueDoUsuario(form->B_Visualiza); };
    CliqueDoUsuario(form->B_Visualiza);
    EXPECT_EQ(form->Execucoes, 1);
    CliqueDoUsuario(form->B_Visualiza);
    EXPECT_EQ(form->Execucoes, 2);
}

TEST(PrintForm5, AFailedPreviewDoesNotBlockTheNextClick)
{
    FormPtr<TF_ImpressaoTeste> form(CreateForm<TF_ImpressaoTeste>());
    form->DuranteExecucao = [] { throw Exception(QStringLiteral("falhou")); };
    // Click is called directly so that the exception travels up to EXPECT_THROW. The failed run
    // counts too, which is why the total after the next click is 2.
    EXPECT_THROW(form->B_Visualiza->Click(), Exception);
    form->DuranteExecucao = nullptr;
    form->B_Visualiza->Click();
    EXPECT_EQ(form->Execucoes, 2);
}

TEST(PrintForm5, ButtonWithoutHandlerDoesNothingAndExtrasAreHidden)
{
    FormPtr<TF_Print_Form5> form(CreateForm<TF_Print_Form5>());
    form->B_Imprime->Click();
    // The form is not shown here, so isVisible would be false for every button. isVisibleTo asks
    // whether the button would appear if the form were shown.
    EXPECT_FALSE(form->B_Exportar->isVisibleTo(form.get()));
    EXPECT_FALSE(form->B_Envia->isVisibleTo(form.get()));
    EXPECT_EQ(form->Caption(), "Relatorio");
}

// Export fixture: a dataset of a text, a number, an integer and a date, and
// a folder for the files.
class ExportFixture : public ::testing::Test
{
protected:
    ExportFixture()
        : Dados({{"TEXTO", ftString}, {"VALOR", ftFloat}, {"QTDE", ftInteger}, {"DATA", ftDateTime}}, 0)
    {
        Form.reset(CreateForm<TF_Print_Form5>());
        // Replaces the program launcher: the path is recorded and nothing is started. `Abre` is
        // read at the time of the call, so a test can set it to false after the fixture is built
        // to play a machine with no suitable program.
        Form->Abridor = FileLauncher([this](const QString &path) {
            Abertos << path;
            return Abre;
        });
    }
    // Adds one row to the dataset, which starts out empty. The row belongs to the dataset only
    // after Post.
    void Linha(const QString &texto, double valor, int qtde, TDateTime data)
    {
        Dados.Dados.Append();
        Dados.Dados.FieldByName("TEXTO")->SetAsString(texto);
        Dados.Dados.FieldByName("VALOR")->SetAsFloat(valor);
        Dados.Dados.FieldByName("QTDE")->SetAsInteger(qtde);
        Dados.Dados.FieldByName("DATA")->SetAsDateTime(data);
        Dados.Dados.Post();
    }
    QString Caminho(const QString &name) const { return QDir(Pasta.path()).filePath(name); }
    // The widths of the first sheet's columns, from 0.
    static std::map<int, double> Larguras(const QString &path)
    {
        QProcess unzip;
        // An .xlsx file is a zip archive, and -p writes the sheet's XML to standard output. This
        // needs the unzip program on the path; without it the map comes back empty.
        unzip.start("unzip", {"-p", path, "xl/worksheets/sheet1.xml"});
        unzip.waitForFinished();
        const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
        std::map<int, double> widths;
        static const QRegularExpression col(R"re(<col min="(\d+)" max="\d+" width="([\d.]+)")re");
        for (auto m = col.globalMatch(xml); m.hasNext();) {
            const auto match = m.next();
            // Columns count from 1 in the XML and from 0 in the map. Only the first column of a
            // range is recorded, and a column without a width entry is missing from the map, which
            // means that it has the default width.
            widths[match.captured(1).toInt() - 1] = match.captured(2).toDouble();
        }
        return widths;
    }

    DadosListagem Dados;
    FormPtr<TF_Print_Form5> Form;
    QTemporaryDir Pasta;
    ScriptedDialogs Dialogos;
    QStringList Abertos;
    bool Abre = true;
};

struct CasoColunas
{
    const char *Nome;
    // The number of fields handed to exportar_excel, where 0 stands for every field.
    int Total;
    int Esperadas;
};

class ExportaExcel : public ExportFixture, public ::testing::WithParamInterface<CasoColunas>
{
};

TEST_P(ExportaExcel, WritesTitlesAndCellsTypedByTheirText)
{
    // The three texts in the first column cover the three cell types: "12,5" has a decimal comma
    // and becomes the number 12.5, "01/02/2026" becomes a date, and "ABC" stays text. Here the
    // type follows from what the text looks like, although the field itself is a string.
    Linha("12,5", 3, 7, TDateTime::EncodeDate(2026, 2, 1));
    Linha("01/02/2026", 4.25, 8, TDateTime::EncodeDate(2026, 2, 2));
    Linha("ABC", 5, 9, TDateTime::EncodeDate(2026, 2, 3));
    Dialogos.Answer(mrOk);
    Form->exportar_excel(&Dados.Dados, Caminho("a.xlsx"), GetParam().Total);

    EXPECT_EQ(Dialogos.Texts(), QStringList{"Relatório exportado com sucesso"});
    const auto sheet = testsheets::ReadXlsx(Caminho("a.xlsx")).at("Plan1");
    // Cells are keyed by row and column from 0, so the highest column index plus 1 is the number
    // of columns written.
    int columns = 0;
    for (const auto &[at, cell] : sheet)
        columns = std::max(columns, at.second + 1);
    EXPECT_EQ(columns, GetParam().Esperadas);
    EXPECT_EQ(sheet.at({0, 0}), (ReadCell{'s', "TEXTO"}));
    EXPECT_EQ(sheet.at({1, 0}), (ReadCell{'n', "12.5"}));
    EXPECT_EQ(sheet.at({2, 0}).Type, 'd');
    EXPECT_EQ(sheet.at({3, 0}), (ReadCell{'s', "ABC"}));
    EXPECT_EQ(sheet.at({2, 1}), (ReadCell{'n', "4.25"}));
}

INSTANTIATE_TEST_SUITE_P(Colunas, ExportaExcel,
                         ::testing::Values(CasoColunas{"ZeroMeansEveryField", 0, 4},
                                           CasoColunas{"ThreeFirstFieldsOnly", 3, 3}),
                         [](const auto &info) { return std::string(info.param.Nome); });

TEST_F(ExportFixture, ExcelWidensColumnsToTitlesAndValues)
{
    Linha("12345678901234567890", 1, 1, TDateTime::EncodeDate(2026, 1, 1));
    Dialogos.Answer(mrOk);
    Form->exportar_excel(&Dados.Dados, Caminho("w.xlsx"), 0);
    const auto widths = Larguras(Caminho("w.xlsx"));
    // 20 characters under a shorter title: 25; "VALOR" (5) and "1" fit 8.43.
    ASSERT_TRUE(widths.count(0));
    // The cast drops the fraction, so the check does not depend on the exact decimals stored in
    // the file.
    EXPECT_EQ(int(widths.at(0)), 25);
    EXPECT_FALSE(widths.count(1));
}

// With no records not even the titles are written, unlike exportar_excel2, which keeps its title
// row on an empty query.
TEST_F(ExportFixture, ExcelOnAnEmptyQueryWritesNoTitleRow)
{
    Dialogos.Answer(mrOk);
    Form->exportar_excel(&Dados.Dados, Caminho("v.xlsx"), 0);
    EXPECT_TRUE(testsheets::ReadXlsx(Caminho("v.xlsx")).at("Plan1").empty());
}

TEST_F(ExportFixture, ExcelAndPdfAskBeforeReplacingAndKeepTheFileOnNo)
{
    Report relatorio;
    for (const QString name : {"e.xlsx", "e.pdf"}) {
        QFile file(Caminho(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("antigo");
    }
    // One answer for each export, as both ask before they replace a file. The content must still
    // be "antigo" afterwards, which shows that the file was not opened for writing before the
    // question was answered.
    Dialogos.Answer(mrNo).Answer(mrNo);
    Form->exportar_excel(&Dados.Dados, Caminho("e.xlsx"), 0);
    Form->exportar_pdf(&relatorio, Caminho("e.pdf"));
    EXPECT_EQ(Dialogos.Texts(),
              QStringList(2, "O Arquivo informado já existe. \rDeseja sobrescrever o arquivo existente?"));
    for (const QString name : {"e.xlsx", "e.pdf"}) {
        QFile file(Caminho(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "antigo");
    }
}

TEST_F(ExportFixture, Excel2WritesTypedFieldsOnTheReportSheetAndOffersToOpenIt)
{
    Linha("ABC", 2.5, 7, TDateTime::EncodeDate(2026, 5, 4));
    // An empty file already stands at the path. This export replaces it without asking, so the
    // single message expected below is the offer to open the result.
    QFile old(Caminho("b.xlsx"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    Dialogos.Answer(mrYes);
    Form->exportar_excel2(&Dados.Dados, Caminho("b.xlsx"));

    ASSERT_EQ(Dialogos.Messages().size(), 1u);
    EXPECT_EQ(Dialogos.Messages()[0].caption, ".:: Processo Concluído ::.");
    EXPECT_EQ(Dialogos.Messages()[0].text, "Exportação concluída! \rDeseja visualizar a planilha?");
    EXPECT_EQ(Abertos, QStringList{QFileInfo(Caminho("b.xlsx")).absoluteFilePath()});
    const auto book = testsheets::ReadXlsx(Caminho("b.xlsx"));
    ASSERT_EQ(book.size(), 2u);
    const auto &sheet = book.at("Relatório");
    EXPECT_EQ(sheet.at({0, 3}), (ReadCell{'s', "DATA"}));
    // The cell types come from the fields here and not from the look of the text: the float and
    // the integer are numbers, and the date field is a date cell.
    EXPECT_EQ(sheet.at({1, 0}), (ReadCell{'s', "ABC"}));
    EXPECT_EQ(sheet.at({1, 1}), (ReadCell{'n', "2.5"}));
    EXPECT_EQ(sheet.at({1, 2}), (ReadCell{'n', "7"}));
    EXPECT_EQ(sheet.at({1, 3}).Type, 'd');
}

TEST_F(ExportFixture, Excel2OnAnEmptyQueryWritesTheTitleRowOnly)
{
    Dialogos.Answer(mrNo);
    Form->exportar_excel2(&Dados.Dados, Caminho("c.xlsx"));
    const auto sheet = testsheets::ReadXlsx(Caminho("c.xlsx")).at("Relatório");
    // The map holds one entry per cell, so 4 means the four titles and no data row.
    EXPECT_EQ(sheet.size(), 4u);
    EXPECT_EQ(sheet.at({0, 0}), (ReadCell{'s', "TEXTO"}));
    EXPECT_TRUE(Abertos.isEmpty());
}

TEST_F(ExportFixture, Excel2SaysTheFileCouldNotBeWrittenAndOffersNothing)
{
    Dialogos.Answer(mrOk);
    // The folder does not exist, so the file cannot be created. The error takes the place of the
    // offer to open the workbook: there is one message, not two.
    Form->exportar_excel2(&Dados.Dados, Caminho("sem/pasta/d.xlsx"));
    ASSERT_EQ(Dialogos.Messages().size(), 1u);
    EXPECT_TRUE(Dialogos.Messages()[0].text.startsWith("Erro ao Gerar Arquivo!\r"));
    EXPECT_FALSE(Dialogos.Messages()[0].text.contains("OpenOffice"));
    EXPECT_FALSE(QFileInfo::exists(Caminho("sem/pasta/d.xlsx")));
}

TEST_F(ExportFixture, NothingToOpenTheWorkbookWarnsAndKeepsTheFile)
{
    Abre = false;
    // Two boxes follow one another: Yes to the offer to open the workbook, then OK to the warning
    // that no program could do it. The warning is therefore message 1, and the workbook stays on
    // disk.
    Dialogos.Answer(mrYes).Answer(mrOk);
    Form->exportar_excel2(&Dados.Dados, Caminho("f.xlsx"));
    ASSERT_EQ(Dialogos.Messages().size(), 2u);
    const MessageRequest &warning = Dialogos.Messages()[1];
    EXPECT_EQ(warning.caption, ".:: Advertência ::.");
    EXPECT_EQ(warning.icon, DialogIcon::Warning);
    EXPECT_TRUE(warning.text.startsWith("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r"
                                        "Verifique se algum destes softwares estão instalado!\r"));
    EXPECT_TRUE(warning.text.contains("Nenhum programa instalado consegue abrir o arquivo \"f.xlsx\""));
    EXPECT_TRUE(QFileInfo::exists(Caminho("f.xlsx")));
}

// The export window as the user fills it.
class ExportWindow : public ExportFixture
{
protected:
    // With `comOrigem` false the opener hands neither a query nor a report.
    void Salva(const QString &formato, const QString &caminho, bool comOrigem = true)
    {
        // The step must be queued first, because exportar_relatorio returns only after the window
        // has closed.
        ModalScript script;
        script.Then([&](TForm &form) {
            auto &janela = dynamic_cast<TF_RelatorioExportar &>(form);
            EXPECT_EQ(F_Print_Form5, janela.Exportador());
            // The window exports through an engine of its own, not through the fixture's Form, so
            // the launcher has to be replaced here again; otherwise a Yes could start a real
            // program.
            janela.Exportador()->Abridor = FileLauncher([](const QString &) { return true; });
            EXPECT_EQ(janela.cxComboFormaExportar->Text(), "Excel");
            janela.cxComboFormaExportar->setCurrentText(formato);
            janela.caminho->SetText(caminho);
            // Starts the export with the chosen format and path. The window stays open afterwards,
            // whether the export worked or was refused, so B_Sair has to close it.
            janela.B_Localiza->Click();
            EXPECT_TRUE(janela.Visible());
            janela.B_Sair->Click();
        });
        if (comOrigem)
            Form->exportar_relatorio(&Dados.Dados, &Relatorio, 0);
        else
            Form->exportar_relatorio(nullptr, nullptr, 0);
        EXPECT_EQ(F_RelatorioExportar, nullptr);
        EXPECT_EQ(F_Print_Form5, nullptr) << "the freed engine is not left behind";
    }
    Report Relatorio;
};

struct CasoPdf
{
    const char *Nome;
    const char *Digitado;
    const char *Gravado;
};

class ExportWindowPdf : public ExportWindow, public ::testing::WithParamInterface<CasoPdf>
{
};

// The extension is added without looking at what was typed, so "pedidos.pdf" is saved as
// "pedidos.pdf.pdf".
TEST_P(ExportWindowPdf, AppendsTheExtensionToWhatWasTyped)
{
    Dialogos.Answer(mrOk);
    Salva("PDF", Caminho(GetParam().Digitado));
    EXPECT_TRUE(QFileInfo::exists(Caminho(GetParam().Gravado)));
    EXPECT_EQ(Dialogos.Texts(), QStringList{"Relatório exportado com sucesso"});
}

INSTANTIATE_TEST_SUITE_P(Nomes, ExportWindowPdf,
                         ::testing::Values(CasoPdf{"WithoutExtension", "pedidos", "pedidos.pdf"},
                                           CasoPdf{"WithExtension", "pedidos.pdf", "pedidos.pdf.pdf"}),
                         [](const auto &info) { return std::string(info.param.Nome); });

TEST_F(ExportWindow, ExcelGoesToTheTypedPath)
{
    // No to the offer to open the file. The sheet named "Relatório" shows that the window uses
    // exportar_excel2, since exportar_excel names its sheet "Plan1". Unlike the PDF name, the path
    // is used as typed.
    Dialogos.Answer(mrNo);
    Salva("Excel", Caminho("lista.xlsx"));
    EXPECT_TRUE(testsheets::ReadXlsx(Caminho("lista.xlsx")).count("Relatório"));
}

TEST_F(ExportWindow, EmptyPathIsRefusedAndWritesNothing)
{
    Dialogos.Answer(mrOk);
    Salva("Excel", "");
    EXPECT_EQ(Dialogos.Texts(),
              QStringList{"Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"});
    // Checks the whole folder, so a file written under some other name would be noticed too.
    EXPECT_TRUE(QDir(Pasta.path()).isEmpty());
}

// A format chosen with no source behind it, and the message that names what is missing: the report
// for PDF, the data for Excel.
struct CasoSemOrigem
{
    const char *Nome;
    const char *Formato;
    const char *Mensagem;
};

class ExportWindowWithoutSource : public ExportWindow, public ::testing::WithParamInterface<CasoSemOrigem>
{
};

TEST_P(ExportWindowWithoutSource, SaysThereIsNothingToExportAndWritesNothing)
{
    Dialogos.Answer(mrOk);
    // The path is valid and `comOrigem` is false, so the missing source is the one reason left for
    // the refusal.
    Salva(GetParam().Formato, Caminho("saida"), false);
    EXPECT_EQ(Dialogos.Texts(), QStringList{GetParam().Mensagem});
    EXPECT_TRUE(QDir(Pasta.path()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Formatos, ExportWindowWithoutSource,
    ::testing::Values(CasoSemOrigem{"PdfWithoutReport", "PDF", "Não há relatório para exportar."},
                      CasoSemOrigem{"ExcelWithoutQuery", "Excel", "Não há dados para exportar."}),
    [](const auto &info) { return std::string(info.param.Nome); });

TEST_F(ExportFixture, AutomatedExcelWithoutAQuerySaysSoAndWritesNothing)
{
    Dialogos.Answer(mrOk);
    // Calls the engine directly, without the window, so the null dataset has to be caught in
    // exportar_excel itself.
    Form->exportar_excel(nullptr, Caminho("saida.xlsx"), 0);
    EXPECT_EQ(Dialogos.Texts(), QStringList{"Não há dados para exportar."});
    EXPECT_TRUE(QDir(Pasta.path()).isEmpty());
}

// However the export window goes, the engine it made does not outlive it
// in F_Print_Form5.
class ExportWindowEnd : public ::testing::TestWithParam<bool>
{
};

TEST_P(ExportWindowEnd, ClearsTheGlobalEngine)
{
    // A plain pointer, because ending the window is what is being tested: the parameter chooses
    // between Free and delete. The window is not shown; creating it is enough to set
    // F_Print_Form5, and both ways of ending it must clear the pointer again.
    auto *janela = CreateForm<TF_RelatorioExportar>();
    ASSERT_NE(F_Print_Form5, nullptr);
    EXPECT_EQ(F_Print_Form5, janela->Exportador());
    if (GetParam())
        janela->Free();
    else
        delete janela;
    EXPECT_EQ(F_Print_Form5, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Caminhos, ExportWindowEnd, ::testing::Bool(),
                         [](const auto &info) { return std::string(info.param ? "Free" : "Delete"); });

} // namespace

#include "PrintFormTest.moc"
