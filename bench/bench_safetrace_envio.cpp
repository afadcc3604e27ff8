// The transmission of a manifest's traceability documents: 200 orders of a
// participating customer, each with its stored document of about 2 KB,
// sent one at a time by the module's routine (settings, the order loop,
// each order's second connection, the SOAP call through the partner's
// port, the manifest's state) to a loopback fake of the partner that
// answers at once. Against the floor in the same run: bare libcurl POSTing
// the same request bodies, with the same headers, to the same server, one
// easy handle and one connection per document.

#include "U_IntegracaoSafeTrace.h"

#include "BenchParte.h"
#include "BenchRun.h"

#include "FakeSoapService.h"
#include "LoopbackServer.h"
#include "ModuleLifecycle.h"
#include "ShellSettings.h"
#include "TestDatabase.h"

#include <QString>
#include <QTemporaryDir>

#include <curl/curl.h>

#include <cstdio>
#include <string>
#include <vector>

namespace bench_safetrace_envio {

constexpr int Pedidos = 200;
constexpr double Romaneio = 98001;
constexpr double PrimeiroPedido = 960001;
const char PapelDoBench[] = "papel-do-bench";

std::string Documento(int pedido)
{
    std::string xml = "<romaneio><pedido><numeroPedido>" + std::to_string(pedido) + "</numeroPedido>";
    for (int caixa = 0; xml.size() < 2000; ++caixa)
        xml += "<caixa><idCaixa>" + std::to_string(pedido * 100 + caixa) +
               "</idCaixa><pesoLiquidoProduto>12,500</pesoLiquidoProduto></caixa>";
    return xml + "</pedido></romaneio>";
}

// The partner's answer: the string result in the namespace the request
// came in.
loopback::Reply Aceita(const loopback::RecordedRequest &pedido)
{
    const auto inicio = pedido.body.find("xmlns=\"") + 7;
    const std::string ns = pedido.body.substr(inicio, pedido.body.find('"', inicio) - inicio);
    return loopback::Reply(200,
                           soaptest::Envelope(soaptest::Wrapper("xmlResponse", ns, "<return>OK</return>")),
                           soaptest::XmlType);
}

struct MundoEnvio
{
    testdb::TestDatabase db;
    QTemporaryDir pasta;
    soaptest::FakeSoapService parceiro{"/LeitorCarnesWS"};
    // The bodies and headers the first send posted, for the floor.
    std::vector<std::string> corpos;
    std::string acao;

    MundoEnvio()
    {
        using testdb::num;
        using testdb::text;
        parceiro.Answer("", [](const loopback::RecordedRequest &r) { return Aceita(r); });
        db.exec(
            "INSERT INTO TELVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, SIF) VALUES (1, 'Planta', 1234)");
        db.insert("TELVO_VEN.PARAMETROS", {{"CODIGO_EMPRESA", num(1)},
                                           {"INTEGRA_SAFE_TRACE", num(1)},
                                           {"URL_SAFE_TRACE", text(parceiro.Address().toStdString())},
                                           {"USUARIO_SAFE_TRACE", text("planta1")},
                                           {"SENHA_SAFE_TRACE", text("senha-do-bench")},
                                           {"DESTINATARIO_SAFE_TRACE", text("rastro@planta")}});
        db.exec("INSERT INTO TELVO_FIN.CLIENTE (CODIGO_CLIENTE, CGC, ATIVO_SAFE_TRACE) "
                "VALUES (1140, '12.345.678/0001-90', 1)");
        db.exec("INSERT INTO TELVO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO) VALUES (98001)");
        db.insert("TELVO_VEN.SAFETRACE", {{"ID_SAFETRACE", num(98120)},
                                          {"SEQUENCIAL_ROMANEIO", num(Romaneio)},
                                          {"XML_REMESSA", text("<romaneio/>")},
                                          {"SITUACAO", text("P")}});
        db.insertRows("TELVO_VEN.PEDIDO",
                      {"SEQUENCIAL_PEDIDO", "CODIGO_EMPRESA", "CODIGO_CLIENTE", "SEQUENCIAL_ROMANEIO"},
                      Pedidos, [](int i) {
                          return testdb::Row{num(PrimeiroPedido + i), num(1), num(1140), num(Romaneio)};
                      });
        db.insertRows("TELVO_VEN.SAFETRACE_PEDIDO",
                      {"ID_SAFETRACE_PEDIDO", "SEQUENCIAL_PEDIDO", "XML_REMESSA", "SITUACAO"}, Pedidos,
                      [](int i) {
                          return testdb::Row{num(970001 + i), num(PrimeiroPedido + i),
                                             text(Documento(int(PrimeiroPedido) + i)), text("E")};
                      });
        db.session().gatherStatistics();
        db.server().setRolePassword("TELVO_USER", PapelDoBench);
        ShellSettings ajustes;
        ajustes.RolePassword = QString::fromLatin1(PapelDoBench);
        shell::LoadModule(ajustes, pasta.path());
        shell::SyncWithHost(db.connection());
        // Once untimed, as the floor's bodies are taken before its loop.
        Envia();
        for (const loopback::RecordedRequest &r : parceiro.Requests())
            corpos.push_back(r.body);
        acao = parceiro.Requests().front().Header("SOAPAction");
    }
    ~MundoEnvio() { shell::UnloadModule(); }

    void Envia()
    {
        QString xml = QStringLiteral("<romaneio/>");
        safetrace::EnviarSafeTrace(xml, false, 1, Romaneio);
    }
};

MundoEnvio *Mundo = nullptr;

void EnvioDoModulo(benchmark::State &state)
{
    MedeEntre(state, {}, [] { Mundo->Envia(); }, {});
}
BOLETIM_BENCHMARK("safetrace_envio", EnvioDoModulo)->Unit(benchmark::kMillisecond);

std::size_t Descarta(char *, std::size_t tamanho, std::size_t quantos, void *)
{
    return tamanho * quantos;
}

void EnvioCurlNu(benchmark::State &state)
{
    const std::string endereco = Mundo->parceiro.Address().toStdString();
    CURL *curl = curl_easy_init();
    curl_slist *cabecalhos = curl_slist_append(nullptr, "Content-Type: text/xml; charset=utf-8");
    cabecalhos = curl_slist_append(cabecalhos, ("SOAPAction: " + Mundo->acao).c_str());
    // As any client posting bodies of this size: no 100-continue round first.
    cabecalhos = curl_slist_append(cabecalhos, "Expect:");
    curl_easy_setopt(curl, CURLOPT_URL, endereco.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, cabecalhos);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Descarta);
    // One connection per document, as each call of the port makes: a kept
    // connection would wait on the server's delayed acknowledgements.
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    for (auto _ : state)
        for (const std::string &corpo : Mundo->corpos) {
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, corpo.data());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(corpo.size()));
            if (curl_easy_perform(curl) != CURLE_OK) {
                state.SkipWithError("the partner did not answer");
                break;
            }
        }
    curl_slist_free_all(cabecalhos);
    curl_easy_cleanup(curl);
}
BOLETIM_BENCHMARK("safetrace_envio", EnvioCurlNu)->Unit(benchmark::kMillisecond);

int Principal(int argc, char **argv)
{
    BenchRun<> run(argc, argv);
    MundoEnvio mundo;
    Mundo = &mundo;
    if (int(mundo.corpos.size()) != Pedidos) {
        std::printf("the first send posted %zu documents, not %d\n", mundo.corpos.size(), Pedidos);
        return 1;
    }
    run.Run();
    std::printf("a manifest of %d orders, each document of about %zu bytes sent to the loopback partner\n",
                Pedidos, mundo.corpos.front().size());
    run.PrintRatio(
        "the manifest's documents sent one order at a time, against bare libcurl POSTs of the same "
        "bodies",
        "EnvioDoModulo", {"EnvioCurlNu"}, 1.5);
    Mundo = nullptr;
    return 0;
}
const RegistroDeParte registro("safetrace_envio", Principal);

} // namespace bench_safetrace_envio
