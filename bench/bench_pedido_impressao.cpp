// The order prints over the orders of key 2: "Venda" printed to a PDF file
// through the print window's "Imprime" (the orders read, each order's items
// reopened, the report laid out and written), and the text-mode "Venda
// (Matricial)" printed the same way; in the same run, the floor of both:
// the orders' statement and every order's item statement on SQLite,
// prepared once, and the same pages written to PDF with no data access (the
// text mode's by plain Qt painting its lines).
//
// BOLETIM_BENCH_ORDERS orders (500 unless set) of 10 items each.

#include "PedidoCadastros.h"
#include "PedidoImpressaoSQL.h"
#include "U_DigitacaoPedido.h"
#include "U_DigitacaoPedidoParametroRelatorio.h"

#include "U_RotinasBanco.h"

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "ReportEngine.h"
#include "ReportRenderer.h"
#include "ServerConnection.h"
#include "TDatabase.h"
#include "TForm.h"
#include "TQuery.h"
#include "TestDatabase.h"
#include "TextPrinter.h"

#include <QApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

#include "BareSqlite.h"
#include "BenchParte.h"
#include "BenchRun.h"
#include "PedidoBench.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const int Orders = BenchSize("BOLETIM_BENCH_ORDERS", 500);
constexpr int ItemsPerOrder = 10;
constexpr int Products = 50;

struct PrintData : BenchDatabase
{
    PrintData()
    {
        using testdb::num;
        using testdb::text;
        db.setClock(2024, 5, 20, 10, 0);
        InsereEmpresaEUsuario(db, {"FILTRO_DIGITACAO_PEDIDO", text("R")},
                              testdb::Column{"VERSAO_CONTROLE_ESTOQUE", num(2)});
        InsereClienteERepresentante(db);
        db.exec(
            "UPDATE TELVO_FIN.CLIENTE SET ENDERECO = 'Av. Ipiranga', NUMERO = '1200', BAIRRO = 'Partenon', "
            "FONE = '(51) 3333-4444'");
        db.insertRows("TELVO_VEN.PRODUTO",
                      {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO", "PESO_LIQUIDO"}, Products,
                      [](int i) {
                          return testdb::Row{num(i + 1), text(std::to_string(500 + i)),
                                             text("Produto " + std::to_string(i + 1)), num(1.5)};
                      });
        InserePedidosDoCliente100(
            db, Orders, 1, {"USUARIO_DIGITACAO", "DATA_EMISSAO", "OBSERVACAO_PEDIDO"}, [](int) {
                return testdb::Row{text("TESTE"), testdb::date(2024, 5, 20), text("Entregar pela manhã")};
            });
        db.insertRows("TELVO_VEN.ITEM_PEDIDO",
                      {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO",
                       "TIPO_UNIDADE_MEDIDA", "QUANTIDADE", "QUANTIDADE_EXPEDIDO", "EXPEDIDO",
                       "VALOR_UNITARIO"},
                      Orders * ItemsPerOrder, [](int i) {
                          return testdb::Row{num(i + 1),
                                             num(i / ItemsPerOrder + 1),
                                             num(1 + i % Products),
                                             text("P"),
                                             num(10 + i % 7),
                                             num(0),
                                             num(0),
                                             num(i % 3 ? 12.5 : 12.3456)};
                      });
        Conecta();
        db.setCompany(1);
    }
};

PrintData &data()
{
    static PrintData d;
    return d;
}

// Every print dialog prints to the same PDF file.
class PrintToFile : public QtDialogs
{
public:
    explicit PrintToFile(QString path) : Path(std::move(path)) {}
    bool Print(const PrintRequest &request) override
    {
        request.printer->setOutputFormat(QPrinter::PdfFormat);
        request.printer->setOutputFileName(Path);
        return true;
    }

private:
    QString Path;
};

QTemporaryDir folder;
FormPtr<TF_DigitacaoPedido> lista;
FormPtr<TF_DigitacaoPedidoParametroRelatorio> janela;

void OpenWindow()
{
    lista.reset(CreateForm<TF_DigitacaoPedido>());
    F_DigitacaoPedido = lista.get();
    LimpaClausulaIn(2);
    QList<Variant> keys;
    for (int i = 1; i <= Orders; ++i)
        keys << Variant(double(i));
    InsereClausulaIn(2, keys);
    janela.reset(CreateForm<TF_DigitacaoPedidoParametroRelatorio>(lista.get()));
    janela->Lista = lista.get();
    janela->Q_Pedidos->SQL->SetText(janela->Q_Pedidos->SQL->Text().replace(QStringLiteral("/*FILTRO*/"),
                                                                           pedido::FiltroPedidosImpressao()));
}

// Two orders a page, in the layout given.
void Layout(int layout)
{
    janela->RadioGroup1->SetItemIndex(layout);
    janela->RadioGroup2->SetItemIndex(TF_DigitacaoPedidoParametroRelatorio::PaginaDoisPorPagina);
}

// The layout with its orders read, for the parts measured without the
// print window's button.
void LayoutWithOrders(int layout)
{
    Layout(layout);
    janela->Q_Pedidos->Close();
    janela->Q_Pedidos->Open();
}

void VendaPdf(benchmark::State &state)
{
    Layout(TF_DigitacaoPedidoParametroRelatorio::LayoutVenda);
    for (auto _ : state)
        janela->B_Imprime->Click();
}
BOLETIM_BENCHMARK("pedido_impressao", VendaPdf)->Unit(benchmark::kMillisecond)->MinTime(2);

void MatricialPdf(benchmark::State &state)
{
    Layout(TF_DigitacaoPedidoParametroRelatorio::LayoutMatricial);
    for (auto _ : state)
        janela->B_Imprime->Click();
    state.counters["pages"] = janela->RDprint1.Document().PageCount();
}
BOLETIM_BENCHMARK("pedido_impressao", MatricialPdf)->Unit(benchmark::kMillisecond)->MinTime(2);

// The floor of the data: the orders' statement and each order's items read
// to their end on SQLite, each prepared once.
void BareQueries(benchmark::State &state)
{
    dbserver::ServerConnection &session = data().db.session();
    const BareQuery list(session, janela->Q_Pedidos->SQL->Text());
    const BareQuery lines(session, pedido::SqlItensImpressao());
    std::vector<double> keys;
    for (auto _ : state) {
        sqlite3_stmt *l = list.Get();
        keys.clear();
        while (sqlite3_step(l) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(l); ++c)
                BareQuery::ReadColumn(l, c);
            keys.push_back(sqlite3_column_double(l, 1));
        }
        sqlite3_reset(l);
        for (double key : keys) {
            lines.Bind("sequencial_pedido", key);
            lines.Read(1 << 30);
        }
    }
}
BOLETIM_BENCHMARK("pedido_impressao", BareQueries)->Unit(benchmark::kMillisecond)->MinTime(2);

// The floor of the output: the "Venda" pages, laid out once, written to PDF.
void BarePdf(benchmark::State &state)
{
    LayoutWithOrders(TF_DigitacaoPedidoParametroRelatorio::LayoutVenda);
    const ReportDocument pages = GenerateReport(*janela->Report1);
    for (auto _ : state)
        WritePdf(pages, folder.filePath("bare.pdf"));
    state.counters["pages"] = pages.PageCount();
}
BOLETIM_BENCHMARK("pedido_impressao", BarePdf)->Unit(benchmark::kMillisecond)->MinTime(2);

// The floor of the text mode's output: its lines, laid out once, painted by
// plain Qt to a PDF file at the print dialog's resolution, each line's text
// in its cell (which clips it), the one font set once.
void BareMatricialPdf(benchmark::State &state)
{
    Layout(TF_DigitacaoPedidoParametroRelatorio::LayoutMatricial);
    janela->B_Imprime->Click();
    const ReportDocument pages = TextPagesAsReport(janela->RDprint1.Document());
    constexpr int Dpi = 1200;
    constexpr double DotsPerMm = Dpi / 25.4;
    for (auto _ : state) {
        QPdfWriter writer(folder.filePath("bare-matricial.pdf"));
        writer.setResolution(Dpi);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        painter.setFont(std::get<TextItem>(pages.Pages.front().Items.front()).Font);
        for (const ReportPage &page : pages.Pages) {
            if (&page != &pages.Pages.front())
                writer.newPage();
            for (const auto &item : page.Items) {
                const TextItem &line = std::get<TextItem>(item);
                painter.drawText(QRectF(line.Rect.topLeft() * DotsPerMm, line.Rect.size() * DotsPerMm),
                                 Qt::AlignLeft | Qt::AlignVCenter, line.Text);
            }
        }
    }
    state.counters["pages"] = pages.PageCount();
}
BOLETIM_BENCHMARK("pedido_impressao", BareMatricialPdf)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

static int Principal(int argc, char **argv)
{
    BenchRun<> run(argc, argv);
    data();
    PrintToFile dialogs(folder.filePath("pedidos.pdf"));
    SetDialogs(&dialogs);
    OpenWindow();
    run.Run();
    std::printf("%d orders of %d items\n", Orders, ItemsPerOrder);
    run.PrintRatio("\"Venda\" to PDF against the bare statements and the bare PDF", "VendaPdf/min_time:2.000",
                   {"BareQueries/min_time:2.000", "BarePdf/min_time:2.000"}, 1.5);
    run.PrintTime("\"Venda\" of the orders to PDF", "VendaPdf/min_time:2.000", 5000);
    run.PrintRatio("text mode to PDF against the bare statements and the bare PDF",
                   "MatricialPdf/min_time:2.000",
                   {"BareQueries/min_time:2.000", "BareMatricialPdf/min_time:2.000"}, 1.5);
    run.PrintTime("text mode of the orders to PDF", "MatricialPdf/min_time:2.000", 1000);
    janela.reset();
    lista.reset();
    SetDialogs(nullptr);
    return 0;
}
static const RegistroDeParte registro("pedido_impressao", Principal);
