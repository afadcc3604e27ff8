// The order prints over the orders of key 2: "Venda" printed to a PDF file
// through the print window's "Imprime" (the orders read, each order's items
// reopened, the report laid out and written), and the text-mode "Venda
// (Matricial)" printed the same way; in the same run, the floor of both:
// the orders' statement and every order's item statement run bare on the
// driver, and the same report's pages written to PDF with no data access.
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

#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>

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
BENCHMARK(VendaPdf)->Unit(benchmark::kMillisecond)->MinTime(2);

void MatricialPdf(benchmark::State &state)
{
    Layout(TF_DigitacaoPedidoParametroRelatorio::LayoutMatricial);
    for (auto _ : state)
        janela->B_Imprime->Click();
    state.counters["pages"] = janela->RDprint1.Document().PageCount();
}
BENCHMARK(MatricialPdf)->Unit(benchmark::kMillisecond)->MinTime(2);

// The text-mode pages only, without the print: the part that is ours.
void MatricialPages(benchmark::State &state)
{
    LayoutWithOrders(TF_DigitacaoPedidoParametroRelatorio::LayoutMatricial);
    for (auto _ : state) {
        janela->RDprint1.LinesPerPage = 66;
        janela->RDprint1.Abrir();
        int line = 1;
        for (janela->Q_Pedidos->First(); !janela->Q_Pedidos->Eof(); janela->Q_Pedidos->Next()) {
            janela->ImprimePedidoMatricial(line);
            line = line == 1 ? 35 : 1;
            if (line == 1)
                janela->RDprint1.Novapagina();
        }
        janela->RDprint1.Fechar();
    }
}
BENCHMARK(MatricialPages)->Unit(benchmark::kMillisecond)->MinTime(2);

// The floor of the data: the orders' statement and each order's items read
// to their end on the driver.
void BareQueries(benchmark::State &state)
{
    using dbserver::Value;
    auto &connection = *data().db.connection();
    const std::string orders = janela->Q_Pedidos->SQL->Text().toStdString();
    const std::string items = pedido::SqlItensImpressao().toStdString();
    for (auto _ : state) {
        auto list = connection.prepare(orders);
        list->execute();
        std::vector<Value> keys;
        while (list->next()) {
            for (std::size_t c = 0; c < list->columns().size(); ++c)
                benchmark::DoNotOptimize(list->value(int(c)));
            keys.push_back(list->value(1));
        }
        auto lines = connection.prepare(items);
        for (const Value &key : keys) {
            lines->bind("sequencial_pedido", key);
            lines->execute();
            while (lines->next())
                for (std::size_t c = 0; c < lines->columns().size(); ++c)
                    benchmark::DoNotOptimize(lines->value(int(c)));
        }
    }
}
BENCHMARK(BareQueries)->Unit(benchmark::kMillisecond)->MinTime(2);

// The floor of the output: the "Venda" pages, laid out once, written to PDF.
void BarePdf(benchmark::State &state)
{
    LayoutWithOrders(TF_DigitacaoPedidoParametroRelatorio::LayoutVenda);
    const ReportDocument pages = GenerateReport(*janela->Report1);
    for (auto _ : state)
        WritePdf(pages, folder.filePath("bare.pdf"));
    state.counters["pages"] = pages.PageCount();
}
BENCHMARK(BarePdf)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char **argv)
{
    BenchRun<> run(argc, argv);
    data();
    PrintToFile dialogs(folder.filePath("pedidos.pdf"));
    SetDialogs(&dialogs);
    OpenWindow();
    run.Run();
    std::printf("%d orders of %d items\n", Orders, ItemsPerOrder);
    run.PrintRatio("\"Venda\" to PDF against the bare statements and the bare PDF", "VendaPdf/min_time:2.000",
                   {"BareQueries/min_time:2.000", "BarePdf/min_time:2.000"});
    run.PrintRatio("text mode to PDF against the bare statements", "MatricialPdf/min_time:2.000",
                   {"BareQueries/min_time:2.000"});
    run.PrintRatio("text-mode pages against the bare statements", "MatricialPages/min_time:2.000",
                   {"BareQueries/min_time:2.000"});
    janela.reset();
    lista.reset();
    SetDialogs(nullptr);
    return 0;
}
