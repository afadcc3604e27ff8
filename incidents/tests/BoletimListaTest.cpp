/*
 * Drives the report list form against rows the tests insert first, then checks which report
 * numbers it lists, what its filter boxes show and what it prints. Rows go in before the form is
 * shown, because showing it runs the query; a later insert appears only after a refresh. The
 * filter tests change a box or call its handler and read the rows back through the form's own
 * table. The print tests either catch the report in a callback and measure its generated pages, or
 * leave the callback unset and work through the real preview window. Message boxes and the print
 * dialog get their answers queued beforehand.
 */
#include "BoletimFixture.h"

#include "U_BoletimOcorrencia.h"

#include "U_Preview.h"

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "FormDriver.h"
#include "NumEdit.h"
#include "PngPath.h"
#include "ReportDocument.h"
#include "ReportEngine.h"
#include "ReportModel.h"
#include "ReportRenderer.h"
#include "ScriptedDialogs.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <QFontMetricsF>
#include <QImage>
#include <gtest/gtest.h>

#include <memory>
#include <variant>

namespace {

// Shared state for the list tests: the form under test and the queued dialog answers. Members are
// destroyed in reverse order, so the form goes first, while the dialog script still exists.
class ListaTest : public BoletimFixture
{
protected:
    // Insert the rows a test needs before calling this, since Show() opens the table. Tests that
    // must hook the table or activate the window create the form themselves instead.
    void Abre()
    {
        lista.reset(CreateForm<TF_BoletimOcorrencia>());
        lista->Show();
    }

    // Walks the open table without reopening it, so it shows what the last query fetched and
    // leaves an open count untouched. The cursor ends at the last row; the tests that read fields
    // afterwards expect a single row, so that position is the row they want.
    std::vector<double> Numeros()
    {
        std::vector<double> out;
        TQuery &t = *lista->MainTable;
        for (t.First(); !t.Eof(); t.Next())
            out.push_back(t.FieldByName("ID_BOLETIM_OCORRENCIA_DEV")->AsFloat());
        return out;
    }

    ScriptedDialogs dialogs;
    FormPtr<TF_BoletimOcorrencia> lista;
};

TEST_F(ListaTest, OpensOnPendingReportsOfTheCurrentCompanyWithThePeriodOff)
{
    Boletim(1, 100, 10, "P");
    // Report 2 differs in state, "R" instead of "P", and report 3 in its sixth argument, 2 instead
    // of 1. Both must be missing from the expected {1, 4}.
    Boletim(2, 100, 10, "R", {1, 1, 1, 1, 0, 1});
    Boletim(3, 100, 10, "P", {}, 2);
    Boletim(4, 100, 10, "P", {}, 1, 19);
    Abre();
    EXPECT_EQ(lista->rgSituacao->ItemIndex(), 1);
    EXPECT_FALSE(lista->Chk_Periodo->Checked());
    EXPECT_FALSE(lista->DT_Inicial->Enabled());
    EXPECT_FALSE(lista->DT_Final->Enabled());
    EXPECT_EQ(lista->DT_Final->Date().Days(), 45432);
    // The period is filled in with a 60-day span even though it is switched off.
    EXPECT_EQ(lista->DT_Inicial->Date().Days(), 45432 - 60);
    EXPECT_EQ(lista->lblCliente->Caption(), "< Todos >");
    EXPECT_EQ(lista->VERSAO_CONTROLE_ESTOQUE, 2);
    EXPECT_EQ(lista->xRastreabilidade_Refaturamento, 0);
    EXPECT_EQ(Numeros(), (std::vector<double>{1, 4}));
}

TEST_F(ListaTest, OneShowOpensTheListOnceWithItsFiltersAndARefreshReopensIt)
{
    Boletim(1, 100, 10, "P");
    Boletim(2, 100, 10, "R", {1, 1, 1, 1, 0, 1});
    lista.reset(CreateForm<TF_BoletimOcorrencia>());
    int opens = 0;
    // Hooked between creation and Show(), so that the very first open is counted too.
    lista->MainTable->BeforeOpen = [&](TDataSet *) { ++opens; };
    lista->Show();
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(Numeros(), (std::vector<double>{1}));

    // Inserted behind the open list: report 4 can appear only if the button really queries again.
    Boletim(4, 100, 10, "P");
    lista->B_Localiza->Click();
    EXPECT_EQ(opens, 2);
    EXPECT_EQ(Numeros(), (std::vector<double>{1, 4}));
}

TEST_F(ListaTest, ChoosingClosedTicksThePeriod)
{
    Boletim(2, 100, 10, "R", {1, 1, 1, 1, 0, 1});
    Boletim(5, 100, 10, "R", {1, 1, 1, 1, 0, 1}, 1, 0);
    // Moves report 5 back 61 days, one more than the 60 between the default dates, so the period
    // has to drop it while report 2 stays.
    db.exec(
        "UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET DATA = DATA - 61 WHERE ID_BOLETIM_OCORRENCIA_DEV = 5");
    Abre();
    lista->rgSituacao->SetItemIndex(0);
    // The rows are read with no explicit refresh afterwards, so choosing the state must itself
    // tick the period and requery.
    lista->rgSituacaoClick(nullptr);
    EXPECT_TRUE(lista->Chk_Periodo->Checked());
    EXPECT_TRUE(lista->DT_Inicial->Enabled());
    EXPECT_EQ(Numeros(), (std::vector<double>{2}));
}

TEST_F(ListaTest, ImpossibleStartDateIsRefusedAndTheListKeepsItsPeriod)
{
    Boletim(1, 100, 10, "P");
    lista.reset(CreateForm<TF_BoletimOcorrencia>());
    // Keyboard focus needs an active window, which a plain Show() does not promise.
    ShowAndActivate(*lista);
    lista->Chk_Periodo->SetChecked(true);
    const TDateTime inicial = lista->DT_Inicial->Date();
    lista->DT_Inicial->SetFocus();
    // Typing has to start in the day section, so that the eight digits fall as 31, 02 and 2026.
    lista->DT_Inicial->setSelectedSection(QDateTimeEdit::DaySection);
    // Queued before the keys, because the message may come up while they or the pending events are
    // processed.
    dialogs.Answer(mrOk);
    QTest::keyClicks(lista->DT_Inicial, "31022026");
    ProcessPending();
    EXPECT_EQ(dialogs.Texts(), QStringList{"Data Inválida!"});
    EXPECT_EQ(lista->DT_Inicial->Date().Days(), inicial.Days()) << "not 28/02/2026";
}

TEST_F(ListaTest, ReportOfAnOrderWithTwoInvoicesIsListedOnce)
{
    // Gives order 10 a second invoice beside 5001. Joining invoices row by row would list report 1
    // twice; the expected result is one row holding the first number, with both joined in
    // DESC_NOTA.
    Nota(501, 10, 5002, "A");
    Boletim(1, 100, 10, "P");
    Abre();
    EXPECT_EQ(Numeros(), (std::vector<double>{1}));
    EXPECT_EQ(lista->MainTable->FieldByName("NOTA_SAIDA")->AsFloat(), 5001);
    EXPECT_EQ(lista->MainTable->FieldByName("DESC_NOTA")->AsString(), "5001, 5002");
    EXPECT_EQ(lista->MainTable->FieldByName("CPF_CNPJ")->AsString(), "12.345.678/0001-95");
}

TEST_F(ListaTest, EmptyDocumentFilterListsCustomersWithoutDocument)
{
    // Customer 300 has no document, so a comparison made even with an empty box would lose this
    // report.
    Pedido(11, 1, 300);
    Boletim(1, 300, 11, "P");
    Abre();
    EXPECT_EQ(Numeros(), (std::vector<double>{1}));
}

TEST_F(ListaTest, CustomerFilterAlsoFindsReportsReinvoicedToThatCustomer)
{
    Pedido(20, 1, 200);
    Pedido(21, 1, 300);
    Boletim(1, 100, 10, "P");
    Boletim(2, 300, 10, "P");
    Boletim(3, 100, 10, "P");
    // Report 1 went last to customer 200; report 3's latest order went elsewhere.
    db.insert("TELVO_VEN.BOLETIM_PEDIDO_REFATURADO", {{"ID_BOLETIM_PEDIDO_REFATURADO", testdb::num(1)},
                                                      {"ID_BOLETIM_OCORRENCIA_DEV", testdb::num(1)},
                                                      {"SEQUENCIAL_PEDIDO", testdb::num(20)}});
    // Report 3 gets two links, first to order 20 of customer 200, then to order 21 of customer
    // 300. Only the later one counts, so filtering by 200 must not find it.
    db.insert("TELVO_VEN.BOLETIM_PEDIDO_REFATURADO", {{"ID_BOLETIM_PEDIDO_REFATURADO", testdb::num(2)},
                                                      {"ID_BOLETIM_OCORRENCIA_DEV", testdb::num(3)},
                                                      {"SEQUENCIAL_PEDIDO", testdb::num(20)}});
    db.insert("TELVO_VEN.BOLETIM_PEDIDO_REFATURADO", {{"ID_BOLETIM_PEDIDO_REFATURADO", testdb::num(3)},
                                                      {"ID_BOLETIM_OCORRENCIA_DEV", testdb::num(3)},
                                                      {"SEQUENCIAL_PEDIDO", testdb::num(21)}});
    Abre();
    lista->edtCliente->SetText("200");
    // Leaving the box looks up the customer, fills in name and document, and refreshes the list.
    lista->edtClienteExit(nullptr);
    EXPECT_EQ(lista->lblCliente->Caption(), "Maria");
    EXPECT_EQ(lista->edt_cpfcnpj->Text(), "529.982.247-25") << "the document as the list's column shows it";
    EXPECT_EQ(Numeros(), (std::vector<double>{1}));
    EXPECT_EQ(lista->MainTable->FieldByName("REFATURAMENTO_CODIGO")->AsFloat(), 200);
}

TEST_F(ListaTest, DocumentTextIsBoundNotPasted)
{
    Boletim(1, 100, 10, "P");
    Abre();
    // Pasted into the SQL, this text would make the condition true for every row and list report
    // 1. As a bound value it matches no document, so the list is empty.
    lista->edt_cpfcnpj->SetText("1' OR '1'='1");
    lista->atualizaBoletins();
    EXPECT_TRUE(Numeros().empty());
    // Typed bare or shown formatted, the document names the same customer.
    for (const char *documento : {"12345678000195", "12.345.678/0001-95"}) {
        lista->edt_cpfcnpj->SetText(documento);
        lista->atualizaBoletins();
        EXPECT_EQ(Numeros(), (std::vector<double>{1})) << documento;
    }
}

TEST_F(ListaTest, DocumentTypedNamesTheCustomerAndShowsFormatted)
{
    Boletim(1, 100, 10, "P");
    Boletim(2, 200, 10, "P");
    Abre();
    TypeOver(lista->edt_cpfcnpj, QStringLiteral("12345678000195"));
    EXPECT_EQ(lista->edtCliente->Text(), "100");
    EXPECT_EQ(lista->lblCliente->Caption(), "Mercado Sul");
    EXPECT_EQ(lista->edt_cpfcnpj->Text(), "12.345.678/0001-95");
    EXPECT_EQ(Numeros(), (std::vector<double>{1}));
    // Passing through the formatted box again keeps the customer.
    lista->edt_cpfcnpj->SetFocus();
    PressKey(Qt::Key_Tab);
    ProcessPending();
    EXPECT_EQ(lista->edtCliente->Text(), "100");
    EXPECT_EQ(Numeros(), (std::vector<double>{1}));
    // A message here would mean the formatted document was refused when the box was left a second
    // time.
    EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join("|").toStdString();
}

TEST_F(ListaTest, InactiveCustomerAbortsTheRefreshAndKeepsTheRows)
{
    Boletim(1, 100, 10, "P");
    Abre();
    dialogs.Answer(mrOk);
    lista->edtCliente->SetText("400");
    // The handler is called directly, so the abort reaches the test. It must come before the table
    // is touched, as the earlier rows are still expected below.
    EXPECT_THROW(lista->edtClienteExit(nullptr), EAbort);
    EXPECT_EQ(dialogs.Texts().back(),
              "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
    EXPECT_EQ(Numeros(), (std::vector<double>{1}));
}

TEST_F(ListaTest, PrintSumsTheItemsOfTheCurrentReportOnly)
{
    Boletim(1, 100, 10, "P");
    Boletim(2, 100, 10, "P");
    ItemBoletim(1, 1, 1, 10.5, 10);
    ItemBoletim(2, 1, 1, 1234.25, 2);
    ItemBoletim(3, 2, 1, 99, 1);
    // Both items of report 1 point at this order item, so the sold quantity sums to 4 + 4 = 8.
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET QUANTIDADE_EXPEDIDO = 4 WHERE SEQUENCIAL_ITEM_PEDIDO = 1");
    Abre();
    QStringList texts;
    // Receives the finished report in place of the preview window, so no modal window has to be
    // answered.
    lista->MostraRelatorio = [&texts](Report &r) {
        for (const ReportPage &page : GenerateReport(r).Pages)
            texts += page.Texts();
    };
    // Printing follows the table's cursor, so this selects report 1.
    lista->MainTable->First();
    lista->B_PrintClick(nullptr);
    // Weights 10.5 + 1234.25 = 1244.75. The total further down is 10.5 × 10 + 1234.25 × 2 = 105 +
    // 2468.5 = 2573.50. Item 3 belongs to report 2, so its 99 must not show.
    EXPECT_TRUE(texts.contains("1.244,750")) << texts.join('|').toStdString();
    // Totals from weight and price, quantities sold from the order item.
    EXPECT_TRUE(texts.contains("2.573,50"));
    EXPECT_TRUE(texts.contains("8"));
    EXPECT_FALSE(texts.contains("99,000"));
    // The product by its key, shown by its code.
    EXPECT_TRUE(texts.contains("0501"));
    EXPECT_TRUE(texts.contains("Picanha resfriada"));
}

TEST_F(ListaTest, PrintKeepsALongObservationWholeAndEverythingInsideThePage)
{
    Boletim(1, 100, 10, "P");
    ItemBoletim(1, 1, 1, 10.5, 10);
    // Fifty words make 341 letters and digits plus 49 spaces, 390 characters: long enough to wrap,
    // yet under the 500 the list reads.
    QStringList palavras;
    for (int i = 1; i <= 50; ++i) // the list reads its first 500 characters
        palavras << QString("caixa%1").arg(i);
    const QString observacao = palavras.join(' ');
    db.exec(
        "UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET OBSERVACAO = :OBS WHERE ID_BOLETIM_OCORRENCIA_DEV = 1",
        {{"OBS", testdb::text(observacao.toStdString())}});
    Abre();
    ReportDocument doc;
    lista->MostraRelatorio = [&doc](Report &r) { doc = GenerateReport(r); };
    lista->B_PrintClick(nullptr);
    ASSERT_EQ(doc.PageCount(), 1);
    // Both pointers refer to items inside doc, which must stay unchanged while they are used.
    const TextItem *obs = nullptr;
    const TextItem *titulo = nullptr;
    for (const PageItem &item : doc.Pages[0].Items) {
        const auto *t = std::get_if<TextItem>(&item);
        if (!t)
            continue;
        EXPECT_LE(t->Rect.right(), 200 + 1e-6) << "inside the printable width: " << t->Text.toStdString();
        // Wrapping may put line breaks where the spaces were; turning them back lets the whole
        // observation be compared, so a cut text is never found.
        if (QString(t->Text).replace('\n', ' ') == observacao)
            obs = t;
        if (t->Text == "Produto")
            titulo = t;
    }
    ASSERT_TRUE(obs && titulo);
    EXPECT_GT(obs->Rect.height(), 10) << "the observation took several lines";
    EXPECT_GE(titulo->Rect.top(), obs->Rect.bottom()) << "the column titles come below it";
}

TEST_F(ListaTest, PrintShowsTheReportInThePreviewWindowAndPrintsFromIt)
{
    Boletim(1, 100, 10, "P");
    ItemBoletim(1, 1, 1, 10.5, 10);
    Abre();
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("boletim.pdf");
    // Accepts the print dialog and sends the output to a PDF in the temporary folder, so no real
    // printer is needed.
    dialogs.AnswerPrint(true, [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(arquivo);
    });
    QStringList texts;
    ModalScript script;
    // Scripted before the click, because the click shows a modal window and returns only once that
    // is closed. The reference cast throws if some other form opens.
    script.Then([&](TForm &form) {
        auto &preview = dynamic_cast<TF_Preview &>(form);
        for (QWidget *control : std::initializer_list<QWidget *>{preview.B_Imprime, preview.SpeedButton5,
                                                                 preview.NumEdit1, preview.AdrockComboBox1})
            EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
        // Copied while the window is open, since the preview is released after it closes.
        texts = preview.ppViewer1->Document().Pages.at(0).Texts();
        QTest::mouseClick(preview.B_Imprime, Qt::LeftButton);
        preview.B_Sair->Click();
    });
    QTest::mouseClick(lista->B_Print, Qt::LeftButton);
    // Zero pending steps proves that the preview really opened and the checks inside the script
    // ran.
    EXPECT_EQ(script.Pending(), 0);
    EXPECT_EQ(F_Preview, nullptr) << "released after the showing";
    EXPECT_TRUE(texts.contains("Boletim de Ocorrência No. 1")) << texts.join('|').toStdString();
    QFile pdf(arquivo);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << "printed from the preview";
    EXPECT_TRUE(pdf.read(4) == "%PDF");
}

TEST_F(ListaTest, NullFinancialFlagIsPendingInStateAndColumnAlike)
{
    // Every step done but the financial one, whose flag another program left empty.
    Boletim(1, 100, 10, "P", {1, 0, 0, 1, 0, 0});
    // With both flags NULL, the financial column must read "SIM", meaning still pending, while the
    // reinvoicing column reads "NÃO". The report must also stay in the pending list the form opens
    // with.
    db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET FINANCEIRO = NULL, REFATURAMENTO = NULL");
    Abre();
    ASSERT_EQ(Numeros(), (std::vector<double>{1}));
    EXPECT_EQ(lista->MainTable->FieldByName("DESC_FINANCEIRO")->AsString(), "SIM");
    EXPECT_EQ(lista->MainTable->FieldByName("DESC_NOTA_ENTRADA")->AsString(), "NÃO");
    EXPECT_EQ(lista->MainTable->FieldByName("DESC_RAFATURAMENTO")->AsString(), "NÃO");
}

TEST_F(ListaTest, CustomerCodeBoxTakesOnlyAWholeNumber)
{
    Boletim(1, 100, 10, "P");
    Boletim(2, 200, 10, "P");
    Abre();
    lista->edtCliente->SetFocus();
    ProcessPending();
    // Selects the present text so that typing replaces it. The box then drops the "x" and the
    // comma of "1x0,0", leaving 100, and Tab triggers the lookup.
    PressKey(Qt::Key_A, Qt::ControlModifier);
    TypeText("1x0,0");
    PressKey(Qt::Key_Tab);
    ProcessPending();
    EXPECT_EQ(lista->edtCliente->Text(), "100");
    EXPECT_EQ(lista->lblCliente->Caption(), "Mercado Sul");
    EXPECT_EQ(Numeros(), (std::vector<double>{1}));
}

// The printed width of a text, in millimetres.
double LarguraMm(const QFont &fonte, const QString &texto)
{
    // One pixel is enough, as the image only lends its resolution to the font metrics. At 300 dots
    // per inch, an advance of 300 dots gives 25.4 mm.
    QImage dispositivo(1, 1, QImage::Format_RGB32);
    dispositivo.setDotsPerMeterX(300 / 0.0254);
    dispositivo.setDotsPerMeterY(300 / 0.0254);
    return QFontMetricsF(fonte, &dispositivo).horizontalAdvance(texto) * 25.4 / 300;
}

TEST_F(ListaTest, PrintLaysItsColumnsOutWithinThePage)
{
    Boletim(1, 100, 10, "P");
    // A large weight makes a wide total: 1234.567 × 18.9 = 23333.3163, printed as 23.333,32.
    ItemBoletim(1, 1, 1, 1234.567);
    db.exec(
        "UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM SET NUMERO_CAIXA = 123456789012, CODIGO_SIF = 123456, "
        "DATA_PRODUCAO = :D, SEQUENCIAL_PEDIDO = 10, VALOR_UNITARIO = 18.9, CODIGO_MOTIVO_DEVOLUCAO_VENDA = "
        "1",
        {{"D", testdb::date(2024, 5, 2)}});
    Abre();
    std::vector<TextItem> textos;
    double direita = 0;
    lista->MostraRelatorio = [&](Report &r) {
        const ReportDocument d = GenerateReport(r);
        // The picture is kept beside the tests for a look at the layout.
        RenderPageImage(d, 0, 150).save(testsupport::PngPath(QStringLiteral("boletim_impressao.png")));
        // Right edge of the printable area, in millimetres from the left of the page.
        direita = d.Setup.PageSizeMm().width() - d.Setup.MarginsMm.right();
        // Text items are copied out, because the document lives only as long as this callback.
        for (const PageItem &item : d.Pages.at(0).Items)
            if (const auto *t = std::get_if<TextItem>(&item))
                textos.push_back(*t);
    };
    lista->B_PrintClick(nullptr);
    // Without any text the layout loop below would pass having checked nothing.
    ASSERT_FALSE(textos.empty());
    for (const QString &esperado : {QStringLiteral("Produto"), QStringLiteral("No. Etiqueta"),
                                    QStringLiteral("23.333,32"), QStringLiteral("Avaria")}) {
        const bool achou =
            std::any_of(textos.begin(), textos.end(), [&](const TextItem &t) { return t.Text == esperado; });
        EXPECT_TRUE(achou) << esperado.toStdString();
    }
    for (std::size_t i = 0; i < textos.size(); ++i) {
        const TextItem &t = textos[i];
        if (t.Text.isEmpty())
            continue;
        EXPECT_LE(t.Rect.right(), direita + 0.01) << t.Text.toStdString() << " ends past the margin";
        // A text can end inside the margin and still be wider than its own box, so its measured
        // width is checked separately, with 0.01 mm allowed for rounding.
        EXPECT_LE(LarguraMm(t.Font, t.Text), t.Rect.width() + 0.01) << t.Text.toStdString() << " is cut";
        // Starting at i + 1 compares each pair once and never an item with itself.
        for (std::size_t k = i + 1; k < textos.size(); ++k)
            if (!textos[k].Text.isEmpty()) {
                EXPECT_FALSE(t.Rect.intersects(textos[k].Rect))
                    << t.Text.toStdString() << " runs into " << textos[k].Text.toStdString();
            }
    }
}

} // namespace
