// The manifest record window opened on a load of 300 orders carrying 20,000
// item rows (half of box-packed products), on a day of 200 manifests and
// 3,000 orders, among BOLETIM_BENCH_DAYS days (20 unless set) of the same:
// the show with its reads (certificates, the load's keys, orders and gross
// weight, the weighing, the lists) to the first paint, and the master field's
// exit (the candidate rule over the day's groups). Against two floors in the
// same run: the statements that opening sent, run on SQLite prepared once,
// and plain Qt painting the same texts in plain widgets of the same places.
// Part of bench_manifests (bench_manifests.cpp), on a world of its own.

#include "U_Romaneio.h"
#include "U_Romaneio_Detalhe.h"

#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"

#include "BareSqlite.h"
#include "BenchManifestos.h"
#include "BenchParte.h"
#include "BenchRun.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const int Dias = BenchSize("BOLETIM_BENCH_DAYS", 20);
constexpr int RomaneiosPorDia = 200;
constexpr int PedidosPorDia = 3000;
constexpr int PedidosDaCarga = 300;
constexpr int ItensDaCarga = 20000;
constexpr double HojeDaCarga = 45432; // 2024-05-20

struct DadosRomaneioDetalhe : BenchDatabase
{
    DadosRomaneioDetalhe()
    {
        using dbserver::Value;
        using testdb::num;
        using testdb::text;
        db.setClock(2024, 5, 20, 10, 0);
        db.insert("TELVO.CONFIG_TELVO",
                  {{"ID_CONFIG_TELVO", num(1)}, {"UTILIZA_LIBERACAO_ROMANEIO", num(1)}});
        db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)},
                                        {"RAZAO_SOCIAL", text("Frigorífico")},
                                        {"RAMO_ATIVIDADE", text("FRIG")}});
        db.insert("TELVO_VEN.PARAMETROS", {{"CODIGO_EMPRESA", num(1)},
                                           {"UTILIZA_CONTROLE_CSN", num(1)},
                                           {"UTILIZA_SELO_FISCAL", num(1)},
                                           {"HORA_SAIDA_FATURAMENTO", num(1)},
                                           {"UTILIZA_MONITORAMENTO_VIAGEM", num(1)},
                                           {"SEQUENCIAL_TRANSPORTADORA", num(1)}});
        db.insert("TELVO.PERMISSAO_EMPRESA", {{"USERNAME", text("TESTE")}, {"CODIGO_EMPRESA", num(1)}});
        db.insert("TELVO_VEN.ENTIDADE",
                  {{"ID_ENTIDADE", num(1)}, {"NOME", text("Transportes")}, {"ATIVA", num(1)}});
        db.insert("TELVO_VEN.TRANSPORTADORA", {{"SEQUENCIAL_TRANSPORTADORA", num(1)},
                                               {"RAZAO_SOCIAL", text("Transportes")},
                                               {"ID_ENTIDADE", num(1)}});
        db.insertRows("TELVO_RH.FUNCIONARIO", {"USERNAME", "NOME", "CODIGO_FUNCIONARIO", "ID_ENTIDADE"}, 20,
                      [](int i) {
                          return testdb::Row{text("M" + std::to_string(i)),
                                             text("Motorista " + std::to_string(i)), num(44 + i), num(1)};
                      });
        db.insert("TELVO_FRO.EQUIPAMENTO", {{"CODIGO_EQUIPAMENTO", num(31)},
                                            {"DESCRICAO", text("Truck")},
                                            {"NUMERO_PLACA", text("ABC-1234")},
                                            {"UF_PLACA", text("SP")}});
        db.insert("TELVO_FIN.ESPECIE_COBRANCA",
                  {{"ID_ESPECIE_COBRANCA", num(1)}, {"DESCRICAO", text("Boleto")}});
        db.insert("TELVO_VEN.CATEGORIA_PEDIDO",
                  {{"SEQUENCIAL_CATEGORIA_PEDIDO", num(1)}, {"DESCRICAO", text("Venda")}});
        // Products 1..100 sold by the unit, 101..200 in boxes of 10 of them.
        db.insertRows("TELVO_VEN.PRODUTO",
                      {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "CODIGO_MATERIAL", "QUANTIDADE_CAIXA",
                       "PESO_BRUTO", "PESO_LIQUIDO"},
                      200, [](int i) {
                          return testdb::Row{num(i + 1),
                                             text(std::to_string(i + 1)),
                                             text("M" + std::to_string(i % 100)),
                                             num(i < 100 ? 1 : 10),
                                             num(1.2),
                                             num(1.0)};
                      });
        // Manifest d * 200 + m + 1 on day HojeDaCarga - d; manifest 1 is the load.
        const int romaneios = Dias * RomaneiosPorDia;
        db.insertRows("TELVO_VEN.ROMANEIO",
                      {"SEQUENCIAL_ROMANEIO", "CODIGO_EMPRESA", "DATA", "DATA_SAIDA",
                       "SEQUENCIAL_TRANSPORTADORA", "CODIGO_VEICULO", "PLACA_VEICULO", "UF_PLACA",
                       "CODIGO_MOTORISTA", "LIBERADO", "EXPEDIDO", "CODIGO_MODALIDADE_FRETE",
                       "LOCAL_EXPEDICAO", "OBSERVACOES"},
                      romaneios, [](int i) {
                          const double dia = HojeDaCarga - i / RomaneiosPorDia;
                          return testdb::Row{num(i + 1),
                                             num(1),
                                             Value::fromDate(dia + 0.25 + (i % RomaneiosPorDia) / 1000.0),
                                             Value::fromDate(dia),
                                             num(1),
                                             num(31),
                                             text("ABC " + std::to_string(1000 + i % 9000)),
                                             text("SP"),
                                             num(44 + i % 20),
                                             num(0),
                                             num(0),
                                             num(0),
                                             text("L"),
                                             text("Rota " + std::to_string(i % 40))};
                      });
        // Each day's orders: the load takes its 300, the other 199 the rest.
        const int pedidos = Dias * PedidosPorDia;
        db.insertRows("TELVO_VEN.PEDIDO",
                      {"SEQUENCIAL_PEDIDO", "CODIGO_EMPRESA", "SEQUENCIAL_ROMANEIO", "SITUACAO", "REENTREGA",
                       "ID_ESPECIE_COBRANCA", "SEQUENCIAL_CATEGORIA_PEDIDO", "CODIGO_CLIENTE", "EXPEDIDO"},
                      pedidos, [](int j) {
                          const int dia = j / PedidosPorDia, k = j % PedidosPorDia;
                          const int romaneio =
                              dia * RomaneiosPorDia + 1 +
                              (k < PedidosDaCarga ? 0 : 1 + (k - PedidosDaCarga) % (RomaneiosPorDia - 1));
                          return testdb::Row{num(j + 1), num(1), num(romaneio), text(k % 3 ? "F" : "A"),
                                             num(0),     num(1), num(1),        num(100 + k % 50),
                                             num(1)};
                      });
        // The load's item rows, then one on every other order.
        db.insertRows("TELVO_VEN.ITEM_PEDIDO",
                      {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO",
                       "TIPO_UNIDADE_MEDIDA", "QUANTIDADE", "QUANTIDADE_FATURAR", "QUANTIDADE_PESO",
                       "EXPEDIDO"},
                      ItensDaCarga + pedidos - PedidosDaCarga, [](int i) {
                          const int pedido = i < ItensDaCarga ? 1 + i % PedidosDaCarga
                                                              : PedidosDaCarga + 1 + (i - ItensDaCarga);
                          return testdb::Row{num(i + 1), num(pedido), num(1 + i % 200),      text("U"),
                                             num(25),    num(25),     num(i % 2 ? 30.5 : 0), num(1)};
                      });
        // Invoices for two orders in three of the earlier days.
        db.insertRows("TELVO_MAT.NOTA_SAIDA", {"SEQUENCIAL_NOTA_SAIDA", "SEQUENCIAL_PEDIDO", "SITUACAO"},
                      (pedidos - PedidosDaCarga) * 2 / 3, [](int k) {
                          return testdb::Row{num(k + 1), num(PedidosDaCarga + 1 + k / 2 * 3 + k % 2),
                                             text(k % 5 == 0 ? "A" : "I")};
                      });
        db.insert("TELVO_PEC.CATEGORIA_PESAGEM",
                  {{"ID_CATEGORIA_PESAGEM", num(1)}, {"CONFERE_FATURAMENTO", num(1)}});
        db.insertRows("TELVO_PEC.PESAGEM",
                      {"ID_PESAGEM", "TARA", "CANCELADO", "PESO_BRUTO", "PESO_LIQUIDO",
                       "ID_CATEGORIA_PESAGEM", "CODIGO_EMPRESA", "DATA_CRIACAO", "DATA_PESO_BRUTO", "PLACA",
                       "UF_PLACA"},
                      romaneios, [](int i) {
                          const double dia = HojeDaCarga - i / RomaneiosPorDia;
                          return testdb::Row{num(i + 1),
                                             num(8000),
                                             num(0),
                                             num(20000),
                                             num(12000),
                                             num(1),
                                             num(1),
                                             Value::fromDate(dia),
                                             Value::fromDate(dia + 0.3),
                                             text("ABC-" + std::to_string(1000 + i % 9000)),
                                             text("SP")};
                      });
        db.insertRows(
            "TELVO_VEN.ROMANEIO_CERTIFICADO",
            {"ID_ROMANEIO_CERTIFICADO", "SEQUENCIAL_ROMANEIO", "CERTIFICADO_SANITARIO_NACIONAL"},
            romaneios * 2, [](int i) {
                return testdb::Row{num(i + 1), num(1 + i / 2), text("CSN-" + std::to_string(i + 1))};
            });
        Conecta();
        db.setCompany(1);
    }
};

// The list of the day with the load current, and its record window, made
// before, as the list makes it; each opening puts the load in edit, shows
// the window to its first paint and runs the master field's exit on the
// load's own number.
struct JanelaDaCarga
{
    JanelaDaCarga() : lista(CreateForm<TF_Romaneio>())
    {
        F_Romaneio = lista.get();
        lista->FormShow(lista.get());
        lista->Q_Romaneio->Locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), Variant(1));
        detalhe = lista->Detalhe();
    }
    void Abre()
    {
        lista->flag = 2;
        detalhe->MainTable = lista->Q_Romaneio;
        lista->Q_Romaneio->Edit();
        detalhe->show();
        detalhe->MainTable->FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO_MESTRE"))->SetAsFloat(1);
        detalhe->DBEdit8Exit(detalhe->DBEdit8);
        benchmark::DoNotOptimize(detalhe->grab());
    }
    void Fecha()
    {
        detalhe->hide();
        lista->Q_Romaneio->Cancel();
    }

    FormPtr<TF_Romaneio> lista;
    TF_Romaneio_Detalhe *detalhe = nullptr;
};

// What the opening sent, and the texts it showed where it showed them,
// taken once from a first opening.
std::vector<std::string> Enviadas;
struct TextoNoLugar
{
    QRect lugar;
    QString texto;
    bool edicao;
};
std::vector<TextoNoLugar> Textos;
QSize Tamanho;

void TomaAbertura(DadosRomaneioDetalhe &dados)
{
    JanelaDaCarga j;
    Enviadas = CapturedStatements(dados.db.session().handle(), [&] { j.Abre(); });
    Tamanho = j.detalhe->size();
    for (QWidget *w : j.detalhe->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(j.detalhe))
            continue;
        const QRect lugar(w->mapTo(j.detalhe, QPoint(0, 0)), w->size());
        if (auto *e = qobject_cast<QLineEdit *>(w))
            Textos.push_back({lugar, e->text(), true});
        else if (auto *l = qobject_cast<QLabel *>(w))
            Textos.push_back({lugar, l->text(), false});
    }
    j.Fecha();
}

struct MundoRegistroRomaneio : MundoDoBench
{
    DadosRomaneioDetalhe dados;
    MundoRegistroRomaneio()
    {
        TomaAbertura(dados);
        ResumoDosMundos.push_back(std::to_string(Dias) + " days of " + std::to_string(RomaneiosPorDia) +
                                  " manifests and " + std::to_string(PedidosPorDia) +
                                  " orders; the load: " + std::to_string(PedidosDaCarga) + " orders, " +
                                  std::to_string(ItensDaCarga) + " item rows; the opening sent " +
                                  std::to_string(Enviadas.size()) + " statements and shows " +
                                  std::to_string(Textos.size()) + " texts");
    }
};

void AbreAtePintar(benchmark::State &state)
{
    MundoDe<MundoRegistroRomaneio>();
    JanelaDaCarga j;
    MedeEntre(
        state, {}, [&] { j.Abre(); }, [&] { j.Fecha(); });
    if (j.detalhe->Q_Pedido->RecordCount() != PedidosDaCarga)
        state.SkipWithError("the load's orders were not listed");
}
BOLETIM_BENCHMARK("manifests", AbreAtePintar)->Unit(benchmark::kMillisecond);

// The statements the opening sent, on SQLite, each prepared once.
void EnviadasNoSQLite(benchmark::State &state)
{
    CapturedRun execucao(MundoDe<MundoRegistroRomaneio>().dados.db.session().handle());
    for (auto _ : state)
        execucao.Run(Enviadas);
}
BOLETIM_BENCHMARK("manifests", EnviadasNoSQLite)->Unit(benchmark::kMillisecond);

// The same texts in plain labels and line edits of the same places.
void PisoQtDoRegistro(benchmark::State &state)
{
    MundoDe<MundoRegistroRomaneio>();
    for (auto _ : state) {
        QWidget janela;
        janela.resize(Tamanho);
        for (const TextoNoLugar &t : Textos) {
            QWidget *w = t.edicao ? static_cast<QWidget *>(new QLineEdit(t.texto, &janela))
                                  : static_cast<QWidget *>(new QLabel(t.texto, &janela));
            w->setGeometry(t.lugar);
        }
        benchmark::DoNotOptimize(janela.grab());
    }
}
BOLETIM_BENCHMARK("manifests", PisoQtDoRegistro)->Unit(benchmark::kMillisecond);

} // namespace

void RazoesDoRegistroDeRomaneio(const RatioReporter &r)
{
    r.PrintRatio("record window opened on the load against its statements and Qt", "AbreAtePintar",
                 {"EnviadasNoSQLite", "PisoQtDoRegistro"}, 1.5);
    r.PrintTime("record window opened on the load", "AbreAtePintar", 500);
}
