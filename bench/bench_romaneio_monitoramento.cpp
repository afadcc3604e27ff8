// The manifest record window's "Safe Trace" tab on a load of 300 orders of
// 60 customers in 20 groups, among 20 manifests of 3,000 orders: entering
// the tab (its rule and the status row) to the paint, and "Regerar XML" over
// the 300 orders with a traceability service that answers at once. Against
// two floors in the same run: the statements each sent, run on SQLite
// prepared once, and plain Qt painting the same texts (the tab's labels,
// the log's lines) in plain widgets of the same places.
// Part of bench_manifests (bench_manifests.cpp), on a world of its own.

#include "IntegracaoSafeTrace.h"
#include "U_Romaneio.h"
#include "U_Romaneio_Detalhe.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"

#include "BareSqlite.h"
#include "BenchParte.h"
#include "BenchRun.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

// Named: the folder's benches share one translation unit.
namespace bench_rastreabilidade {

constexpr int Romaneios = 20;
constexpr int Pedidos = 3000;
constexpr int PedidosDaCarga = 300;
constexpr int Clientes = 60;
constexpr double HojeDaCarga = 45432; // 2024-05-20

struct DadosSafeTrace : BenchDatabase
{
    DadosSafeTrace()
    {
        using dbserver::Value;
        using testdb::num;
        using testdb::text;
        db.setClock(2024, 5, 20, 10, 0);
        db.insert("TELVO.CONFIG_TELVO", {{"ID_CONFIG_TELVO", num(1)}});
        db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)},
                                        {"RAZAO_SOCIAL", text("Frigorífico")},
                                        {"RAMO_ATIVIDADE", text("FRIG")},
                                        {"SIF", num(1234)}});
        db.insert("TELVO_VEN.PARAMETROS", {{"CODIGO_EMPRESA", num(1)},
                                           {"INTEGRA_SAFE_TRACE", num(1)},
                                           {"DESTINATARIO_SAFE_TRACE", text("rastreio@example.com")}});
        db.insert("TELVO.PERMISSAO_EMPRESA", {{"USERNAME", text("TESTE")}, {"CODIGO_EMPRESA", num(1)}});
        // Customer c heads group c % 20 when below 20, and takes part.
        db.insertRows("TELVO_FIN.CLIENTE",
                      {"CODIGO_CLIENTE", "RAZAO_SOCIAL", "CGC", "CGC_MATRIZ", "ATIVO_SAFE_TRACE"}, Clientes,
                      [](int c) {
                          const std::string matriz = "CGC" + std::to_string(c % 20);
                          return testdb::Row{num(100 + c), text("Cliente " + std::to_string(c)),
                                             text("CGC" + std::to_string(c)),
                                             c < 20 ? Value::null() : text(matriz), num(c < 20 ? 1 : 0)};
                      });
        db.insertRows("TELVO_VEN.ROMANEIO",
                      {"SEQUENCIAL_ROMANEIO", "CODIGO_EMPRESA", "DATA", "LOCAL_EXPEDICAO"}, Romaneios,
                      [](int i) {
                          return testdb::Row{num(i + 1), num(1),
                                             Value::fromDate(HojeDaCarga + 0.25 + i / 1000.0), text("L")};
                      });
        db.insertRows(
            "TELVO_VEN.PEDIDO",
            {"SEQUENCIAL_PEDIDO", "CODIGO_EMPRESA", "SEQUENCIAL_ROMANEIO", "SITUACAO", "CODIGO_CLIENTE"},
            Pedidos, [](int j) {
                const int romaneio = j < PedidosDaCarga ? 1 : 2 + j % (Romaneios - 1);
                return testdb::Row{num(j + 1), num(1), num(romaneio), text("F"), num(100 + j % Clientes)};
            });
        Conecta();
        db.setCompany(1);
    }
};

// Answers every question with Yes.
class RespondeSim : public IDialogs
{
public:
    RespondeSim() { SetDialogs(this); }
    ~RespondeSim() override { SetDialogs(nullptr); }
    int Message(const MessageRequest &) override { return mrYes; }
    std::optional<QString> Input(const InputRequest &) override { return std::nullopt; }
    std::optional<QString> ChooseFile(const FileRequest &) override { return std::nullopt; }
    bool Print(const PrintRequest &) override { return false; }
};

// A traceability service that generates and stores at once.
class SafeTraceImediato : public romaneio::IntegracaoSafeTrace
{
public:
    std::unique_ptr<romaneio::DadosSafeTrace> GerarDadosSafeTrace(double, double) override
    {
        return std::make_unique<romaneio::DadosSafeTrace>();
    }
    void GravarXMLSafeTrace(const romaneio::DadosSafeTrace &, double) override {}
    QString LerXMLSafeTrace(double) override { return {}; }
    void EnviarSafeTrace(const QString &, bool, double, int) override {}
    void AtualizaSituacaoSafeTrace(const QString &, double) override {}
    QString ExportarXMLSafeTrace(const QString &, double) override { return {}; }
};

// The list with the load current and its record window shown on the
// "G&eral" tab; entering shows the traceability tab as its click does.
struct JanelaDaCarga
{
    JanelaDaCarga() : lista(CreateForm<TF_Romaneio>())
    {
        romaneio::RegistraFabricaIntegracaoSafeTrace([] { return std::make_unique<SafeTraceImediato>(); });
        F_Romaneio = lista.get();
        lista->FormShow(lista.get());
        lista->Q_Romaneio->Locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), Variant(1));
        detalhe = lista->Detalhe();
        detalhe->MainTable = lista->Q_Romaneio;
        detalhe->show();
    }
    ~JanelaDaCarga()
    {
        detalhe->hide();
        romaneio::RegistraFabricaIntegracaoSafeTrace({});
    }
    void Entra()
    {
        detalhe->AplicaRastreabilidade();
        detalhe->PageControl1->SetActivePage(detalhe->tabSafeTrace);
        detalhe->PageControl1Change(detalhe->PageControl1);
        benchmark::DoNotOptimize(detalhe->grab());
    }
    void Sai() { detalhe->PageControl1->SetActivePage(detalhe->TabSheet1); }
    void Regera()
    {
        detalhe->btnRegrarXMLSafeTrace->Click();
        benchmark::DoNotOptimize(detalhe->grab());
    }

    FormPtr<TF_Romaneio> lista;
    TF_Romaneio_Detalhe *detalhe = nullptr;
    RespondeSim respostas;
};

// What each action sent and showed, taken once from a first run.
struct Tomado
{
    std::vector<std::string> enviadas;
    std::vector<std::pair<QRect, QString>> textos;
    QStringList log;
};
Tomado Entrada, Regeracao;
QSize Tamanho;

Tomado Toma(DadosSafeTrace &dados, JanelaDaCarga &j, const std::function<void()> &acao)
{
    Tomado t;
    t.enviadas = CapturedStatements(dados.db.session().handle(), acao);
    for (QWidget *w : j.detalhe->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(j.detalhe))
            continue;
        const QRect lugar(w->mapTo(j.detalhe, QPoint(0, 0)), w->size());
        if (auto *e = qobject_cast<QLineEdit *>(w))
            t.textos.emplace_back(lugar, e->text());
        else if (auto *l = qobject_cast<QLabel *>(w))
            t.textos.emplace_back(lugar, l->text());
    }
    t.log = j.detalhe->richPregressoSafeTrace->toPlainText().split(QLatin1Char('\n'));
    return t;
}

struct MundoSafeTrace : MundoDoBench
{
    DadosSafeTrace dados;
    MundoSafeTrace()
    {
        JanelaDaCarga j;
        Tamanho = j.detalhe->size();
        Entrada = Toma(dados, j, [&] { j.Entra(); });
        Regeracao = Toma(dados, j, [&] { j.Regera(); });
        j.Sai();
        ResumoDosMundos.push_back(std::to_string(Romaneios) + " manifests of " + std::to_string(Pedidos) +
                                  " orders; the traceability tab's load: " + std::to_string(PedidosDaCarga) +
                                  " orders of " + std::to_string(Clientes) + " customers; entering sent " +
                                  std::to_string(Entrada.enviadas.size()) + " statements, \"Regerar XML\" " +
                                  std::to_string(Regeracao.enviadas.size()) + " and logged " +
                                  std::to_string(Regeracao.log.size()) + " lines");
    }
};

void EntraNaRastreabilidade(benchmark::State &state)
{
    MundoDe<MundoSafeTrace>();
    JanelaDaCarga j;
    MedeEntre(
        state, {}, [&] { j.Entra(); }, [&] { j.Sai(); });
    if (!j.detalhe->tabSafeTrace->TabVisible())
        state.SkipWithError("the traceability tab did not show");
}
BOLETIM_BENCHMARK("manifests", EntraNaRastreabilidade)->Unit(benchmark::kMillisecond);

void RegeraXMLDaCarga(benchmark::State &state)
{
    MundoDe<MundoSafeTrace>();
    JanelaDaCarga j;
    // Each run on a log emptied by entering the tab again.
    MedeEntre(
        state,
        [&] {
            j.Sai();
            j.Entra();
        },
        [&] { j.Regera(); }, {});
    if (j.detalhe->richPregressoSafeTrace->document()->blockCount() < PedidosDaCarga)
        state.SkipWithError("the orders were not logged");
}
BOLETIM_BENCHMARK("manifests", RegeraXMLDaCarga)->Unit(benchmark::kMillisecond);

void ReplayNoSQLite(benchmark::State &state, const Tomado &t)
{
    CapturedRun execucao(MundoDe<MundoSafeTrace>().dados.db.session().handle());
    for (auto _ : state)
        execucao.Run(t.enviadas);
}

// The window's texts in plain labels of the same places, and the log's
// lines in a plain text edit on a shown window, each line painted as it
// comes, as the tab's log paints it.
void PisoQt(benchmark::State &state, const Tomado &t)
{
    MundoDe<MundoSafeTrace>();
    for (auto _ : state) {
        QWidget janela;
        janela.resize(Tamanho);
        for (const auto &[lugar, texto] : t.textos)
            (new QLabel(texto, &janela))->setGeometry(lugar);
        auto *log = new QTextEdit(&janela);
        log->setGeometry(14, 310, 958, 292);
        janela.show();
        for (const QString &linha : t.log) {
            log->append(linha);
            log->ensureCursorVisible();
            QCoreApplication::processEvents();
        }
        benchmark::DoNotOptimize(janela.grab());
    }
}

void EntradaNoSQLite(benchmark::State &state)
{
    ReplayNoSQLite(state, Entrada);
}
BOLETIM_BENCHMARK("manifests", EntradaNoSQLite)->Unit(benchmark::kMillisecond);
void PisoQtDaEntrada(benchmark::State &state)
{
    PisoQt(state, {{}, Entrada.textos, {}});
}
BOLETIM_BENCHMARK("manifests", PisoQtDaEntrada)->Unit(benchmark::kMillisecond);
void RegeracaoNoSQLite(benchmark::State &state)
{
    ReplayNoSQLite(state, Regeracao);
}
BOLETIM_BENCHMARK("manifests", RegeracaoNoSQLite)->Unit(benchmark::kMillisecond);
void PisoQtDaRegeracao(benchmark::State &state)
{
    PisoQt(state, Regeracao);
}
BOLETIM_BENCHMARK("manifests", PisoQtDaRegeracao)->Unit(benchmark::kMillisecond);

} // namespace bench_rastreabilidade

void RazoesDaRastreabilidade(const RatioReporter &r)
{
    r.PrintRatio("traceability tab entered against its statements and Qt", "EntraNaRastreabilidade",
                 {"EntradaNoSQLite", "PisoQtDaEntrada"}, 1.5);
    r.PrintTime("traceability tab entered", "EntraNaRastreabilidade", 200);
    r.PrintRatio("\"Regerar XML\" over the load against its statements and Qt", "RegeraXMLDaCarga",
                 {"RegeracaoNoSQLite", "PisoQtDaRegeracao"}, 1.5);
    r.PrintTime("\"Regerar XML\" over the load", "RegeraXMLDaCarga", 1000);
}
