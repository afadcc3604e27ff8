/*
 * Checks the printed listings that are built from a grid, using in-memory data from DadosListagem.
 * For most cases CriaRelatorio turns a grid or view into report bands, and the tests read the
 * bands directly without generating pages. Others go further: GenerateReport makes pages whose
 * texts are searched, or a list's print button opens the preview window, which a ModalScript
 * inspects and closes. Layout, alignment and hidden columns depend on both the grid kind and the
 * listing class, so the parameterized cases name a source that selects the pair.
 */
#include "ListagemFixture.h"

#include "C_EntryGrid5.h"
#include "U_Listagem.h"
#include "U_Listagem5.h"
#include "U_Preview.h"

#include "ExtCtrls.h"
#include "FormDriver.h"
#include "PngPath.h"
#include "ReportEngine.h"
#include "ReportRenderer.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Chooses a grid kind together with a listing class. The first two share the same data grid but
// use TF_Listagem5 and TF_Listagem; the other two give TF_Listagem5 a table view and a banded
// view.
enum class Fonte { GradeDados, GradeDadosAntiga, Tabela, Bandas };

// The texts become test name suffixes, where GoogleTest accepts only letters, digits and
// underscores.
const char *NomeFonte(Fonte f)
{
    switch (f) {
    case Fonte::GradeDados:
        return "DataGrid";
    case Fonte::GradeDadosAntiga:
        return "OlderDataGrid";
    case Fonte::Tabela:
        return "TableView";
    case Fonte::Bandas:
        return "BandedView";
    }
    return "";
}

// What a listing printed: its column captions and data texts in order.
struct Impresso
{
    QStringList Titulos;
    std::vector<Qt::Alignment> AlinhamentoTitulos;
    QStringList Campos;
    std::vector<Qt::Alignment> AlinhamentoCampos;
    bool Paisagem = false;
};

// Copies everything out of the report, so the result can outlive the listing. The casts are
// unchecked: they hold as long as the column header contains only labels and the detail band only
// data texts. Vertical alignment flags are masked off so that cases can compare with a plain left
// or right.
Impresso Le(TF_Relatorio_Default5 &listagem)
{
    Impresso out;
    for (const auto &e : listagem.Report().ColumnHeader.Elements()) {
        auto *label = static_cast<ReportLabel *>(e.get());
        out.Titulos << label->Text;
        out.AlinhamentoTitulos.push_back(label->Alignment & Qt::AlignHorizontal_Mask);
    }
    for (const auto &e : listagem.Report().Main.Detail.Elements()) {
        auto *text = static_cast<ReportDataText *>(e.get());
        out.Campos << text->FieldName;
        out.AlinhamentoCampos.push_back(text->Alignment & Qt::AlignHorizontal_Mask);
    }
    out.Paisagem = listagem.Report().Page.Orientation == QPageLayout::Landscape;
    return out;
}

// Builds the listing of the data's grid as the chosen source shows it.
Impresso Lista(DadosListagem &dados, Fonte fonte, bool comFonte = true, bool colunasDesenhadas = true)
{
    // Declared ahead of the switch because the views are created inside it: the grid has to live
    // until the listing has been built and read.
    TcxGrid grid(nullptr);
    switch (fonte) {
    case Fonte::GradeDados: {
        TF_Listagem5 listagem;
        // The data grid is a temporary and is gone when this statement ends. Reading the listing
        // afterwards works because Le uses only the report's own elements.
        listagem.CriaRelatorio(dados.GradeDados(comFonte, colunasDesenhadas).get());
        return Le(listagem);
    }
    case Fonte::GradeDadosAntiga: {
        TF_Listagem listagem;
        listagem.CriaRelatorio(dados.GradeDados(comFonte, colunasDesenhadas).get());
        return Le(listagem);
    }
    case Fonte::Tabela: {
        TF_Listagem5 listagem;
        listagem.CriaRelatorio(dados.Visao<TcxGridDBTableView>(grid, comFonte));
        return Le(listagem);
    }
    case Fonte::Bandas: {
        TF_Listagem5 listagem;
        listagem.CriaRelatorio(dados.Visao<TcxGridDBBandedTableView>(grid, comFonte));
        return Le(listagem);
    }
    }
    return {};
}

// Makes n equally wide number columns named C0, C1 and so on. The column at index oculta is
// hidden; the default of -1 matches no index, so all stay visible.
std::vector<CampoTeste> Colunas(int n, int largura, int oculta = -1)
{
    std::vector<CampoTeste> campos;
    for (int i = 0; i < n; ++i)
        campos.push_back({QStringLiteral("C%1").arg(i), ftFloat, largura, i != oculta});
    return campos;
}

// Gives the names from C(from) up to but not including C(to), without the one at skip. For
// example, 0, 4, 2 gives C0, C1 and C3.
QStringList Nomes(int from, int to, int skip = -1)
{
    QStringList names;
    for (int i = from; i < to; ++i)
        if (i != skip)
            names << QStringLiteral("C%1").arg(i);
    return names;
}

// Describes a grid of equal columns and the field names expected in print, in order. Oculta is the
// index of the hidden column, or -1 for none.
struct CasoLayout
{
    const char *Nome;
    Fonte Origem;
    int Colunas;
    int Largura;
    int Oculta;
    QStringList Esperadas;
    bool Paisagem;
    // False: a data grid without columns of its own, showing its fields.
    bool ColunasDesenhadas = true;
};

class LayoutListagem : public ::testing::TestWithParam<CasoLayout>
{
};

// With columns of 100, the sixth ends at 651 and fits portrait, but a seventh would end at 761. In
// landscape the ninth ends at 981 and a tenth would reach 1091, so it is dropped. Ten columns of
// 60 end at 691 and stay upright. A single column of 1100 fits neither way: the page still turns,
// and nothing is printed.
TEST_P(LayoutListagem, PlacesFitsTurnsAndDropsColumns)
{
    const CasoLayout &c = GetParam();
    DadosListagem dados(Colunas(c.Colunas, c.Largura, c.Oculta));
    const Impresso impresso = Lista(dados, c.Origem, true, c.ColunasDesenhadas);
    EXPECT_EQ(impresso.Campos, c.Esperadas);
    // Dropped or skipped columns must lose their title as well, or titles and data would no longer
    // pair up.
    EXPECT_EQ(impresso.Titulos.size(), c.Esperadas.size());
    EXPECT_EQ(impresso.Paisagem, c.Paisagem);
}

// A4 portrait holds 718 units inside its margins, landscape 1047: columns
// of 100 start at 1, 111, 221... so six fit portrait and nine landscape.
INSTANTIATE_TEST_SUITE_P(
    Casos, LayoutListagem,
    ::testing::Values(
        CasoLayout{"ThreeColumnsFitPortrait", Fonte::GradeDados, 3, 100, -1, Nomes(0, 3), false},
        CasoLayout{"SixColumnsStillPortrait", Fonte::GradeDados, 6, 100, -1, Nomes(0, 6), false},
        CasoLayout{"TenColumnsTurnOnceAndDropTheLast", Fonte::GradeDados, 10, 100, -1, Nomes(0, 9), true},
        CasoLayout{"FifteenColumnsKeepTheFirstNine", Fonte::Tabela, 15, 100, -1, Nomes(0, 9), true},
        CasoLayout{"ColumnWiderThanLandscapeIsDropped", Fonte::GradeDados, 1, 1100, -1, {}, true},
        CasoLayout{"TableViewPrintsHiddenColumns", Fonte::Tabela, 4, 100, 2, Nomes(0, 4), false},
        CasoLayout{"BandedViewSkipsHiddenColumns", Fonte::Bandas, 4, 100, 2, Nomes(0, 4, 2), false},
        CasoLayout{"DataGridPrintsHiddenColumns", Fonte::GradeDados, 4, 100, 2, Nomes(0, 4), false},
        CasoLayout{"OlderListingSkipsHiddenColumns", Fonte::GradeDadosAntiga, 4, 100, 2, Nomes(0, 4, 2),
                   false},
        CasoLayout{"DefaultColumnsPrintTheShownFields", Fonte::GradeDados, 4, 100, 2, Nomes(0, 4, 2), false,
                   false},
        CasoLayout{"DefaultColumnsTurnAndDropAsShownWide", Fonte::GradeDados, 10, 100, -1, Nomes(0, 9), true,
                   false},
        CasoLayout{"DefaultColumnsOfANarrowGridStayPortrait", Fonte::GradeDados, 10, 60, -1, Nomes(0, 10),
                   false, false},
        CasoLayout{"OlderListingPrintsTheShownFields", Fonte::GradeDadosAntiga, 4, 100, 2, Nomes(0, 4, 2),
                   false, false}),
    [](const auto &info) { return std::string(info.param.Nome); });

// Uses unequal widths, so a fixed step between columns would be noticed: 1, then 1 + 80 + 10 = 91,
// then 91 + 120 + 10 = 221. As a plain TEST it runs outside the parameterized suite, which is
// registered under the Casos prefix.
TEST(LayoutListagem, ColumnsStartTenUnitsRightOfTheLastOne)
{
    DadosListagem dados({{"A", ftString, 80}, {"B", ftString, 120}, {"C", ftString, 50}});
    TF_Listagem5 listagem;
    listagem.CriaRelatorio(dados.GradeDados().get());
    std::vector<double> lefts;
    // Report positions are in millimetres; dividing by UnitMm brings them back to the units in
    // which the column widths are given.
    for (const auto &e : listagem.Report().Main.Detail.Elements())
        lefts.push_back(e->Rect.left() / ListingReport::UnitMm);
    ASSERT_EQ(lefts.size(), 3u);
    EXPECT_NEAR(lefts[0], 1, 1e-6);
    EXPECT_NEAR(lefts[1], 1 + 80 + 10, 1e-6);
    EXPECT_NEAR(lefts[2], 91 + 120 + 10, 1e-6);
}

// Eight columns of 100 end at 871, too wide for portrait but within landscape, so the page turns
// without dropping any. The right-hand items should move by about the gain in width, 1047 - 718 =
// 329, which lies within the tolerance of 1 around 328.
TEST(LayoutListagem, TurningToLandscapeMovesTheFooterDateAndPageRight)
{
    DadosListagem dados(Colunas(8, 100));
    // Never given a grid, so it keeps its initial layout and serves as the reference for the moved
    // positions.
    TF_Listagem5 retrato;
    const double antes = retrato.QRSysData2->Rect.left() / ListingReport::UnitMm;
    TF_Listagem5 paisagem;
    paisagem.CriaRelatorio(dados.GradeDados().get());
    const double depois = paisagem.QRSysData2->Rect.left() / ListingReport::UnitMm;
    EXPECT_NEAR(depois - antes, 328, 1);
    EXPECT_NEAR((paisagem.QRLabel5->Rect.left() - retrato.QRLabel5->Rect.left()) / ListingReport::UnitMm, 328,
                1);
    // The left-hand label must stay exactly where it was; only the items at the right follow the
    // margin.
    EXPECT_EQ(paisagem.QRLabel4->Rect, retrato.QRLabel4->Rect);
}

struct CasoAlinhamento
{
    const char *Nome;
    Fonte Origem;
    TFieldType Tipo;
    Qt::Alignment Titulo;
    Qt::Alignment Dado;
};

class AlinhamentoListagem : public ::testing::TestWithParam<CasoAlinhamento>
{
};

// One column is enough here, since alignment is decided for each field. The size is asserted first
// because the checks after it read index 0.
TEST_P(AlinhamentoListagem, FollowsTheFieldTypeAndTheSource)
{
    const CasoAlinhamento &c = GetParam();
    DadosListagem dados({{"CAMPO", c.Tipo, 100}});
    const Impresso impresso = Lista(dados, c.Origem);
    ASSERT_EQ(impresso.Campos.size(), 1);
    EXPECT_EQ(impresso.AlinhamentoTitulos[0], c.Titulo);
    EXPECT_EQ(impresso.AlinhamentoCampos[0], c.Dado);
}

// In a data grid the field type decides: text and dates go left, numbers right. In the views even
// text and dates go right. The older listing aligns number data right but leaves its title left,
// which is why title and data are expected separately.
INSTANTIATE_TEST_SUITE_P(
    Casos, AlinhamentoListagem,
    ::testing::Values(
        CasoAlinhamento{"TextInDataGridLeft", Fonte::GradeDados, ftString, Qt::AlignLeft, Qt::AlignLeft},
        CasoAlinhamento{"TextInTableViewRight", Fonte::Tabela, ftString, Qt::AlignRight, Qt::AlignRight},
        CasoAlinhamento{"TextInBandedViewRight", Fonte::Bandas, ftString, Qt::AlignRight, Qt::AlignRight},
        CasoAlinhamento{"NumberInDataGridRight", Fonte::GradeDados, ftFloat, Qt::AlignRight, Qt::AlignRight},
        CasoAlinhamento{"IntegerInDataGridRight", Fonte::GradeDados, ftInteger, Qt::AlignRight,
                        Qt::AlignRight},
        CasoAlinhamento{"DateTimeInDataGridLeft", Fonte::GradeDados, ftDateTime, Qt::AlignLeft,
                        Qt::AlignLeft},
        CasoAlinhamento{"DateTimeInTableViewRight", Fonte::Tabela, ftDateTime, Qt::AlignRight,
                        Qt::AlignRight},
        CasoAlinhamento{"OlderNumberTitleLeftDataRight", Fonte::GradeDadosAntiga, ftFloat, Qt::AlignLeft,
                        Qt::AlignRight}),
    [](const auto &info) { return std::string(info.param.Nome); });

class SemDados : public ::testing::TestWithParam<Fonte>
{
};

// The data set has fields and rows, but the grid gets no data source, so its columns lead to no
// data. The listing must then come out without columns instead of failing.
TEST_P(SemDados, GridWithoutDatasetPrintsHeaderAndFooterOnly)
{
    DadosListagem dados(Colunas(3, 100));
    EXPECT_TRUE(Lista(dados, GetParam(), false).Campos.isEmpty());

    // This part builds the same data grid listing for every parameter and generates real pages, to
    // show that an empty listing still gives one page with its title and footer.
    TF_Listagem5 listagem;
    listagem.CriaRelatorio(dados.GradeDados(false).get());
    listagem.QRLabel1->Text = QStringLiteral("Listagem Vazia");
    const ReportDocument doc = GenerateReport(listagem.Report());
    ASSERT_EQ(doc.PageCount(), 1);
    const QStringList texts = doc.Pages[0].Texts();
    EXPECT_TRUE(texts.contains("Listagem Vazia"));
    EXPECT_TRUE(texts.contains("Emissão:"));
    EXPECT_TRUE(texts.contains("Página:"));
    // A substring search, so it would find the title "Título C0" as well as a data text.
    EXPECT_EQ(texts.filter("C0").size(), 0);
}

INSTANTIATE_TEST_SUITE_P(Fontes, SemDados,
                         ::testing::Values(Fonte::GradeDados, Fonte::GradeDadosAntiga, Fonte::Tabela,
                                           Fonte::Bandas),
                         [](const auto &info) { return std::string(NomeFonte(info.param)); });

// Follows the whole path from the print button to the pages in the preview. The caption "Boletim
// Ocorrência" must come back as the title "Listagem Boletim Ocorrência".
TEST(ListagemLista, PrintButtonPreviewsTheGridTitledWithTheCaption)
{
    DadosListagem dados({{"NOME", ftString, 150}, {"VALOR", ftFloat, 80}}, 2);
    TF_EntryGrid5 lista;
    lista.SetCaption(QStringLiteral("Boletim Ocorrência"));
    // The list gets only a raw pointer, so this variable has to keep the grid alive until the
    // click has returned.
    auto grade = dados.GradeDados();
    lista.Grid = grade.get();

    QStringList vistos;
    QString titulo;
    ModalScript script;
    script.Then([&](TForm &form) {
        // A reference cast throws if some other window opens, so the script cannot go on with the
        // wrong form. The texts are copied here because the preview is gone once the click
        // returns.
        auto &preview = dynamic_cast<TF_Preview &>(form);
        titulo = preview.Caption();
        vistos = preview.ppViewer1->Document().Pages.at(0).Texts();
        preview.B_Sair->Click();
    });
    lista.B_Print->Click();

    // No step left over means that the preview really opened; without this check the script might
    // never have run.
    EXPECT_EQ(script.Pending(), 0);
    EXPECT_EQ(titulo, "Visualização");
    EXPECT_TRUE(vistos.contains("Listagem Boletim Ocorrência")) << vistos.join('|').toStdString();
    // VALOR is 10.5 times the row number, so two rows print as 10,5 and 21, with a decimal comma
    // and no trailing zeros.
    for (const char *t : {"Título NOME", "Título VALOR", "NOME 1", "NOME 2", "10,5", "21"})
        EXPECT_TRUE(vistos.contains(t)) << t << " in " << vistos.join('|').toStdString();
    EXPECT_EQ(F_Preview, nullptr);
}

// Uses 80 rows so that the listing needs more than one page, then checks that no row is lost or
// repeated at the page breaks and that no page is blank.
TEST(ListagemLista, GridWithoutDesignedColumnsPrintsEveryRowOfItsFields)
{
    DadosListagem dados({{"NOME", ftString, 150}, {"VALOR", ftFloat, 80}}, 80);
    TF_EntryGrid5 lista;
    lista.SetCaption(QStringLiteral("Boletim Ocorrência"));
    auto grade = dados.GradeDados(true, false);
    lista.Grid = grade.get();

    std::vector<QStringList> paginas;
    ModalScript script;
    script.Then([&](TForm &form) {
        auto &preview = dynamic_cast<TF_Preview &>(form);
        for (const ReportPage &page : preview.ppViewer1->Document().Pages)
            paginas.push_back(page.Texts());
        preview.B_Sair->Click();
    });
    lista.B_Print->Click();

    ASSERT_GE(paginas.size(), 2u);
    EXPECT_TRUE(paginas[0].contains("NOME")) << "the field's name titles its column";
    int linhas = 0;
    for (const QStringList &pagina : paginas) {
        // The pattern needs a number after NOME, so the column title, which is the bare field name
        // here, is not counted as a row.
        const int naPagina = int(pagina.filter(QRegularExpression("^NOME \\d+$")).size());
        EXPECT_GT(naPagina, 0) << "no blank page";
        linhas += naPagina;
    }
    EXPECT_EQ(linhas, 80);
    EXPECT_TRUE(paginas.back().contains("NOME 80"));
    EXPECT_TRUE(paginas.back().contains("840")) << "80 x 10,5";
}

// Grid is left unset. The click must end without opening a window or leaving a preview behind.
TEST(ListagemLista, PrintButtonWithoutAGridShowsNothing)
{
    TF_EntryGrid5 lista;
    ModalScript script; // any window shown would fail the test
    lista.B_Print->Click();
    EXPECT_EQ(F_Preview, nullptr);
}

// Writes a listing page and a report page as pictures into the build's PNG
// folder, for looking at them.
TEST(ListagemImagem, RendersPagesIntoThePngFolder)
{
    // The five columns with their gaps end at 1 + 680 + 40 = 721, which runs past the 718 units of
    // portrait, so this picture shows a landscape page.
    DadosListagem dados({{"CODIGO", ftInteger, 110},
                         {"CLIENTE", ftString, 220},
                         {"CIDADE", ftString, 150},
                         {"EMISSAO", ftDateTime, 110},
                         {"VALOR", ftFloat, 90}},
                        40);
    TF_Listagem5 listagem;
    listagem.CriaRelatorio(dados.GradeDados().get());
    listagem.QRLabel1->Text = QStringLiteral("Listagem Boletim Ocorrência");
    const ReportDocument doc = GenerateReport(listagem.Report());
    ASSERT_TRUE(RenderPageImage(doc, 0, 110).save(testsupport::PngPath(QStringLiteral("listagem.png"))));

    // The preview window of a list whose grid has no columns of its own.
    TF_EntryGrid5 lista;
    lista.SetCaption(QStringLiteral("Boletim Ocorrência"));
    auto grade = dados.GradeDados(true, false);
    lista.Grid = grade.get();
    ModalScript script;
    script.Then([&](TForm &form) {
        form.resize(1100, 760);
        // Lets the new size take effect before the window is grabbed; otherwise the picture could
        // show the old layout.
        ProcessPending();
        EXPECT_TRUE(form.grab().save(testsupport::PngPath(QStringLiteral("listagem-preview.png"))));
        dynamic_cast<TF_Preview &>(form).B_Sair->Click();
    });
    lista.B_Print->Click();

    // A designed report on the same page: a column header, the rows and a
    // total in the summary.
    TF_Relatorio_Default5 relatorio;
    // This report skips CriaRelatorio: it takes the data set directly, and its bands are filled by
    // hand with positions in millimetres.
    relatorio.SetDataSet(&dados.Dados);
    relatorio.QRLabel1->Text = QStringLiteral("Relação de Vendas por Cliente");
    ::Report &r = relatorio.Report();
    r.ColumnHeader.HeightMm = 7;
    // Each rectangle is x, y, width and height. The x positions and widths are repeated in the
    // detail band below, so a change here has to be made there too or the titles will no longer
    // stand over their data.
    const std::pair<const char *, QRectF> heads[] = {
        {"Código", QRectF(0, 1, 20, 5)}, {"Cliente", QRectF(22, 1, 90, 5)}, {"Valor", QRectF(150, 1, 40, 5)}};
    for (const auto &[text, rect] : heads) {
        ReportLabel *label = r.ColumnHeader.AddLabel(rect, text);
        label->Font.setBold(true);
        if (QString(text) == "Valor")
            label->Alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    r.ColumnHeader.Add<ReportLine>(QRectF(0, 6.5, 190, 0));
    r.Main.Detail.HeightMm = 5;
    r.Main.Detail.AddDataText(QRectF(0, 0, 20, 5), "CODIGO");
    r.Main.Detail.AddDataText(QRectF(22, 0, 90, 5), "CLIENTE");
    r.Main.Detail.AddDataText(QRectF(150, 0, 40, 5), "VALOR", "#,0.00")->Alignment =
        Qt::AlignRight | Qt::AlignVCenter;
    r.Summary.HeightMm = 8;
    r.Summary.Add<ReportLine>(QRectF(120, 1, 70, 0));
    r.Summary.AddLabel(QRectF(120, 2, 28, 5), "TOTAL")->Font.setBold(true);
    // Placed at the same x and width as the VALOR column so the figures line up. Over the 40 rows
    // VALOR adds up to 10.5 x 820 = 8610, which gives a number to look for in the picture.
    auto *total = r.Summary.Add<ReportCalc>(QRectF(150, 2, 40, 5));
    total->FieldName = "VALOR";
    total->DisplayFormat = "#,0.00";
    total->Alignment = Qt::AlignRight | Qt::AlignVCenter;
    total->Font.setBold(true);
    const ReportDocument designed = GenerateReport(r);
    // Takes the last page, because the summary comes after the final row.
    ASSERT_TRUE(RenderPageImage(designed, designed.PageCount() - 1, 110)
                    .save(testsupport::PngPath(QStringLiteral("relatorio.png"))));
}

} // namespace
