// The loads port through the whole SOAP runtime against the loopback
// server: AdicionarCarga with a full load record beside its floor, a bare
// stream writer writing the document the port sent, posted by bare libcurl;
// and the loads module's registration at load.

#include "LoadsContract.h"
#include "PortaCargas.h"
#include "WebServiceCarga.h"
#include "ZAZWebService.h"

#include "FakeSoapService.h"
#include "MessageFiller.h"

#include "BenchParte.h"
#include "EventosXml.h"
#include "RatioReporter.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <memory>
#include <vector>
#include <string>

namespace {

const std::string AddLoad = "http://tempuri.org/ICargas/AdicionarCarga";

std::string AddLoadAnswer()
{
    return soaptest::Envelope(soaptest::Wrapper(
        "AdicionarCargaResponse", "http://tempuri.org/",
        "<AdicionarCargaResult xmlns:a=\"" + std::string(transporte::RetornoOfboolean2::Type.nameSpace) +
            "\"><a:CodigoMensagem>0</a:CodigoMensagem><a:Status>true</a:Status></AdicionarCargaResult>"));
}

soaptest::FakeSoapService &Service()
{
    static soaptest::FakeSoapService service{"/Cargas.svc"};
    static const bool answered = [] {
        service.Answer(AddLoad, loopback::Reply(200, AddLoadAnswer(), soaptest::XmlType));
        return true;
    }();
    (void)answered;
    return service;
}

const soap::Registry &Cargas()
{
    static const std::unique_ptr<soap::Registry> registry = [] {
        auto made = std::make_unique<soap::Registry>(QStringLiteral("WSCargas"));
        transporte::RegisterLoadsForWSCargas(*made);
        return made;
    }();
    return *registry;
}

// Every element of the record set, its messages two levels down.
const transporte::CargaIntegracao2 &FullLoad()
{
    static const std::unique_ptr<transporte::CargaIntegracao2> carga = [] {
        auto made = std::make_unique<transporte::CargaIntegracao2>();
        soaptest::Fill(*made, 2);
        return made;
    }();
    return *carga;
}

void AddedThroughThePort(benchmark::State &state)
{
    const auto port = transporte::BindICargas(Cargas(), Service().Address(), {});
    for (auto _ : state)
        benchmark::DoNotOptimize(port->AdicionarCarga(&FullLoad()));
    state.counters["request_kb"] = double(Service().Requests().back().body.size()) / 1024;
}
BOLETIM_BENCHMARK("loads_contracts", AddedThroughThePort)->Unit(benchmark::kMillisecond);

size_t Keep(char *data, size_t size, size_t count, void *answer)
{
    static_cast<QByteArray *>(answer)->append(data, qsizetype(size * count));
    return size * count;
}

// The floor: the document the port sent for the same record, written by a
// bare stream writer, posted by bare libcurl to the same server, and the
// answer given one bare reader's pass: the port's work without its runtime.
void PlainCurlPost(benchmark::State &state)
{
    transporte::BindICargas(Cargas(), Service().Address(), {})->AdicionarCarga(&FullLoad());
    const std::vector<EventoXml> eventos =
        EventosDe(QByteArray::fromStdString(Service().Requests().back().body));
    const std::string address = Service().Address().toStdString();
    QByteArray answer;
    CURL *curl = curl_easy_init();
    curl_slist *headers = curl_slist_append(nullptr, "Content-Type: text/xml; charset=utf-8");
    headers = curl_slist_append(headers, ("SOAPAction: \"" + AddLoad + "\"").c_str());
    // no wait for a 100 Continue before the body, as our HTTP layer sends it
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Keep);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    // a connection per call, as the port's HTTP layer makes one per request
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    for (auto _ : state) {
        const QByteArray body = EscritoPeloStreamNu(eventos);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.constData());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
        answer.clear();
        benchmark::DoNotOptimize(curl_easy_perform(curl));
        QXmlStreamReader reader(answer);
        while (!reader.atEnd())
            reader.readNext();
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
}
BOLETIM_BENCHMARK("loads_contracts", PlainCurlPost)->Unit(benchmark::kMillisecond);

// What the module does at load: the port and every type of the contract
// into a registry of its own.
void RegisteredAtLoad(benchmark::State &state)
{
    for (auto _ : state) {
        soap::Registry registry(QStringLiteral("WSCargas"));
        transporte::RegisterLoadsForWSCargas(registry);
        benchmark::DoNotOptimize(registry.Size());
    }
}
BOLETIM_BENCHMARK("loads_contracts", RegisteredAtLoad)->Unit(benchmark::kMillisecond);

} // namespace

static int Principal(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio(
        "AdicionarCarga with a full load record through the port against a bare writer and libcurl POST",
        "AddedThroughThePort", {"PlainCurlPost"}, 1.5);
    reporter.PrintTime("the loads module's registration at load", "RegisteredAtLoad", 10);
    benchmark::Shutdown();
    return 0;
}
static const RegistroDeParte registro("loads_contracts", Principal);
