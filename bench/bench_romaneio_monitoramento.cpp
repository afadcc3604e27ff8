// The manifest record window's "Safe Trace" tab on a load of 300 orders of
// 60 customers in 20 groups, among 20 manifests of 3,000 orders: entering
// the tab (its rule and the status row) to the paint of the window, and
// "Regerar XML" over the 300 orders with a traceability service that
// answers at once. Against two floors in the same run: the statements each
// needs written for SQLite, prepared once (the rule's answer and the orders
// taken checked first), and the same window copied in plain
// Qt widgets (JanelaQtPlana.h) where the action's changes are made (the
// page, the tab's texts, the log's lines, each painted as it comes) and the
// whole copy is painted, as ours paints the whole window.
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
#include "JanelaQtPlana.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QTabWidget>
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

// What each action showed, taken once from a first run: the tab's texts
// (each with its label's copy) and the log.
struct Tomado
{
    std::vector<std::pair<QLabel *, QString>> textos;
    QStringList log;
};

// The record window in plain Qt, copied once it showed the tab.
struct CopiaDaJanela
{
    explicit CopiaDaJanela(const TF_Romaneio_Detalhe &d)
        : copia(d), abas(copia.Copia<QTabWidget>(d.PageControl1)),
          log(copia.Copia<QTextEdit>(d.richPregressoSafeTrace)), geral(d.PageControl1->indexOf(d.TabSheet1)),
          safeTrace(d.PageControl1->indexOf(d.tabSafeTrace))
    {
        copia.Janela().show();
    }
    JanelaQtPlana copia;
    QTabWidget *abas;
    QTextEdit *log;
    int geral, safeTrace;
};

Tomado Toma(JanelaDaCarga &j, const CopiaDaJanela *copia, const std::function<void()> &acao)
{
    Tomado t;
    acao();
    if (copia)
        for (QLabel *l : j.detalhe->tabSafeTrace->findChildren<QLabel *>())
            if (auto *c = copia->copia.Copia<QLabel>(l))
                t.textos.emplace_back(c, l->text());
    // An emptied log holds no line.
    if (const QString log = j.detalhe->richPregressoSafeTrace->toPlainText(); !log.isEmpty())
        t.log = log.split(QLatin1Char('\n'));
    return t;
}

struct MundoSafeTrace : MundoDoBench
{
    DadosSafeTrace dados;
    std::unique_ptr<CopiaDaJanela> copia;
    Tomado entrada, regeracao;
    MundoSafeTrace()
    {
        JanelaDaCarga j;
        j.Entra();
        copia = std::make_unique<CopiaDaJanela>(*j.detalhe);
        j.Sai();
        entrada = Toma(j, copia.get(), [&] { j.Entra(); });
        regeracao = Toma(j, copia.get(), [&] { j.Regera(); });
        j.Sai();
        ResumoDosMundos.push_back(
            std::to_string(Romaneios) + " manifests of " + std::to_string(Pedidos) +
            " orders; the traceability tab's load: " + std::to_string(PedidosDaCarga) + " orders of " +
            std::to_string(Clientes) + " customers; \"Regerar XML\" logged " +
            std::to_string(regeracao.log.size()) + " lines; the window's plain copy holds " +
            std::to_string(copia->copia.Janela().findChildren<QWidget *>().size()) + " widgets");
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

// The tab's statements written for SQLite, prepared once: whether any
// customer of manifest ?1's orders takes part through its group, the orders
// that do, and the manifest's status row (a pending one when it has none).
constexpr const char *ParticipantesBare = R"(FROM "TELVO_VEN.PEDIDO" PD
  JOIN "TELVO_FIS.EMPRESA" E ON E.CODIGO_EMPRESA = PD.CODIGO_EMPRESA
  JOIN "TELVO_VEN.PARAMETROS" P ON P.CODIGO_EMPRESA = E.CODIGO_EMPRESA
  JOIN "TELVO_FIN.CLIENTE" C ON C.CODIGO_CLIENTE = PD.CODIGO_CLIENTE
 WHERE PD.SEQUENCIAL_ROMANEIO = ?1 AND IFNULL(P.INTEGRA_SAFE_TRACE, 0) = 1
   AND EXISTS (SELECT 1 FROM "TELVO_FIN.CLIENTE" G
                WHERE IFNULL(G.CGC_MATRIZ, G.CGC) = IFNULL(C.CGC_MATRIZ, C.CGC) AND IFNULL(G.ATIVO_SAFE_TRACE, 0) = 1))";
const std::string RegraBare = std::string("SELECT EXISTS (SELECT 1 ") + ParticipantesBare + ")";
const std::string PedidosBare =
    std::string("SELECT PD.SEQUENCIAL_PEDIDO, P.DESTINATARIO_SAFE_TRACE, E.SIF ") + ParticipantesBare;
const char *const SituacaoBare =
    R"(SELECT S.ID_SAFETRACE, S.SEQUENCIAL_ROMANEIO, S.DATA_GERACAO, S.USUARIO_GERACAO,
       S.DATA_ENVIO, S.USUARIO_ENVIO, S.SITUACAO, S.ENVIADO_MANUAL,
       CASE S.SITUACAO WHEN 'E' THEN 'Enviado' ELSE 'Pendente' END
  FROM "TELVO_VEN.SAFETRACE" S WHERE S.SEQUENCIAL_ROMANEIO = ?1
UNION ALL
SELECT NULL, ?1, NULL, NULL, NULL, NULL, 'P', NULL, 'Pendente'
 WHERE NOT EXISTS (SELECT 1 FROM "TELVO_VEN.SAFETRACE" S WHERE S.SEQUENCIAL_ROMANEIO = ?1))";

struct SafeTraceNoSQLite
{
    explicit SafeTraceNoSQLite(sqlite3 *h)
        : regra(PreparaBare(h, RegraBare.c_str())), pedidos(PreparaBare(h, PedidosBare.c_str())),
          situacao(PreparaBare(h, SituacaoBare)), inicia(PreparaBare(h, "BEGIN IMMEDIATE")),
          confirma(PreparaBare(h, "COMMIT"))
    {
        for (sqlite3_stmt *s : {regra.get(), pedidos.get(), situacao.get()})
            sqlite3_bind_int(s, 1, 1);
    }
    // Entering: the rule and the status row; answers whether the tab shows.
    bool Entra()
    {
        const bool mostra =
            sqlite3_step(regra.get()) == SQLITE_ROW && sqlite3_column_int(regra.get(), 0) == 1;
        sqlite3_reset(regra.get());
        LeAteOFimBare(situacao.get());
        return mostra;
    }
    // "Regerar XML": the orders that take part, each stored in a unit of its
    // own (the service's writes are none here), and the status read again;
    // answers the orders.
    int Regera()
    {
        std::vector<double> chaves;
        while (sqlite3_step(pedidos.get()) == SQLITE_ROW)
            chaves.push_back(sqlite3_column_double(pedidos.get(), 0));
        sqlite3_reset(pedidos.get());
        for (std::size_t i = 0; i < chaves.size(); ++i) {
            LeAteOFimBare(inicia.get());
            LeAteOFimBare(confirma.get());
        }
        LeAteOFimBare(situacao.get());
        return int(chaves.size());
    }
    BareStmt regra, pedidos, situacao, inicia, confirma;
};

// The copy on the general page with an empty log between runs; each run
// shows the tab, sets its texts, logs the lines painting each as it comes
// and paints the whole copy.
void PisoQt(benchmark::State &state, const Tomado MundoSafeTrace::*t)
{
    MundoSafeTrace &mundo = MundoDe<MundoSafeTrace>();
    CopiaDaJanela &c = *mundo.copia;
    const Tomado &tomado = mundo.*t;
    MedeEntre(
        state,
        [&] {
            c.abas->setCurrentIndex(c.geral);
            c.log->clear();
        },
        [&] {
            c.abas->setCurrentIndex(c.safeTrace);
            for (const auto &[rotulo, texto] : tomado.textos)
                rotulo->setText(texto);
            for (const QString &linha : tomado.log) {
                c.log->append(linha);
                c.log->ensureCursorVisible();
                QCoreApplication::processEvents();
            }
            benchmark::DoNotOptimize(c.copia.Janela().grab());
        },
        {});
}

void EntradaNoSQLite(benchmark::State &state)
{
    SafeTraceNoSQLite bare(MundoDe<MundoSafeTrace>().dados.db.session().handle());
    if (!bare.Entra())
        state.SkipWithError("the bare rule hides the tab the window shows");
    for (auto _ : state)
        bare.Entra();
}
BOLETIM_BENCHMARK("manifests", EntradaNoSQLite)->Unit(benchmark::kMillisecond);
void PisoQtDaEntrada(benchmark::State &state)
{
    PisoQt(state, &MundoSafeTrace::entrada);
}
BOLETIM_BENCHMARK("manifests", PisoQtDaEntrada)->Unit(benchmark::kMillisecond);
void RegeracaoNoSQLite(benchmark::State &state)
{
    SafeTraceNoSQLite bare(MundoDe<MundoSafeTrace>().dados.db.session().handle());
    if (bare.Regera() != PedidosDaCarga)
        state.SkipWithError("the bare regeneration takes other orders than the window");
    for (auto _ : state)
        bare.Regera();
}
BOLETIM_BENCHMARK("manifests", RegeracaoNoSQLite)->Unit(benchmark::kMillisecond);
void PisoQtDaRegeracao(benchmark::State &state)
{
    PisoQt(state, &MundoSafeTrace::regeracao);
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
