// The fiscal-document uploads and the NF-e retrieval answer through the
// whole SOAP runtime against the loopback server, each beside its floor: a
// 20 MB file uploaded with EnviarArquivoXMLNFe against a bare libcurl POST
// of the same encoded body, and a 10 MB listing extracted by
// ObterListagemNFe against one bare QXmlStreamReader pass over the answer.

#include "FiscalContract.h"
#include "LoadsContract.h"
#include "PortaNFe.h"
#include "VizidezIzodServices.h"
#include "ZAZWebService.h"

#include "FakeSoapService.h"

#include "BenchParte.h"
#include "RatioReporter.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <memory>
#include <string>

namespace {

// Each benchmark pair shares one loopback service, which is built on first use together with its
// canned answers, so the port and its floor carry the same payloads. The two actions below are the
// keys those answers are registered under, and the upload action also picks the port's request out
// of the service's record. Inputs, registries and curl handles are set up before the timed loops,
// which leaves only the call or the parse inside them. Principal runs everything first and then
// pairs the results by function name.
const std::string Upload = "http://tempuri.org/INFe/EnviarArquivoXMLNFe";
const std::string Listing = "http://tempuri.org/ObterListagemNFe";

QByteArray TwentyMegabytes()
{
    // The buffer can start uninitialized because the loop below writes every byte before anyone
    // reads it.
    QByteArray bytes(20 * 1024 * 1024, Qt::Uninitialized);
    // The pattern depends on i alone, so two calls give equal files, and the body comparison in
    // PlainCurlPost rests on that. As 7 is odd, any 256 bytes in a row hold each value once: 0, 7,
    // 14, and at i = 37, 259 % 256 = 3.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7) % 256);
    return bytes;
}

std::string UploadAnswer()
{
    return soaptest::Envelope(soaptest::Wrapper(
        "EnviarArquivoXMLNFeResponse", "http://tempuri.org/",
        "<EnviarArquivoXMLNFeResult xmlns:a=\"" + std::string(transporte::RetornoOfstring2::Type.nameSpace) +
            "\"><a:Objeto>token</a:Objeto><a:Status>true</a:Status></EnviarArquivoXMLNFeResult>"));
}

// About 10 MB of listed invoices inside the result element.
std::string ListingAnswer()
{
    std::string items;
    // The size is tested before each append, so the text passes the limit by less than one item.
    // The escaped ampersand gives the reader an entity to resolve in every invoice.
    while (items.size() < 10 * 1024 * 1024)
        items += "<NFe><chave>42240112345678000190550010000000011000000010</chave><valor>1234.56</valor>"
                 "<emitente>Transportes &amp; Cia</emitente></NFe>";
    return soaptest::Envelope(
        soaptest::Wrapper("ObterListagemNFeResponse", "http://tempuri.org/",
                          "<ObterListagemNFeResult><lista>" + items + "</lista></ObterListagemNFeResult>"));
}

soaptest::FakeSoapService &Service()
{
    static soaptest::FakeSoapService service{"/Servico.svc"};
    // The flag's value is never used; being static, it makes the lambda run once, so both answers
    // are in place before the first caller gets the service.
    static const bool answered = [] {
        service.Answer(Upload, loopback::Reply(200, UploadAnswer(), soaptest::XmlType));
        service.Answer(Listing, loopback::Reply(200, ListingAnswer(), soaptest::XmlType));
        return true;
    }();
    (void)answered;
    return service;
}

const soap::Registry &WSNFe()
{
    // Held by pointer, so the registry stays at one address while the lambda's result is handed
    // out. Both registrations finish before any port can bind to it.
    static const std::unique_ptr<soap::Registry> registry = [] {
        auto made = std::make_unique<soap::Registry>(QStringLiteral("WSNFe"));
        transporte::RegisterLoadsForWSNFe(*made);
        transporte::RegisterFiscalForWSNFe(*made);
        return made;
    }();
    return *registry;
}

void UploadedThroughThePort(benchmark::State &state)
{
    // The raw file is made once outside the loop, but its encoding happens inside the call and is
    // timed; the floor posts text encoded beforehand.
    const QByteArray file = TwentyMegabytes();
    const auto port = transporte::BindINFe(WSNFe(), Service().Address(), {});
    for (auto _ : state)
        benchmark::DoNotOptimize(port->EnviarArquivoXMLNFe(file));
}
BOLETIM_BENCHMARK("fiscal_contracts", UploadedThroughThePort)->Unit(benchmark::kMillisecond);

// libcurl takes a return value other than the byte count as a write error and aborts the transfer.
// Without a callback it would print the answer to stdout.
size_t Discard(char *, size_t size, size_t count, void *)
{
    return size * count;
}

// What the port sent for the file, as the service received it.
std::string BodySentThroughThePort()
{
    // The upload is sent here rather than taken from an earlier benchmark, so the floor also works
    // when a filter runs it alone.
    transporte::BindINFe(WSNFe(), Service().Address(), {})->EnviarArquivoXMLNFe(TwentyMegabytes());
    // The header carries the action inside double quotes, so they are added before comparing. The
    // first match is enough, since each upload in this program sends the same file.
    for (const loopback::RecordedRequest &request : Service().Requests())
        if (request.Header("SOAPAction") == '"' + Upload + '"')
            return request.body;
    // An empty result can't equal the floor's body, so a missing request ends in the skip below.
    return {};
}

// The floor: the same request body, encoded once, posted by bare libcurl
// with the same headers (no "Expect: 100-continue" round, as the port).
void PlainCurlPost(benchmark::State &state)
{
    // Written out by hand, byte for byte, down to the order of the namespace declarations. Base64
    // turns the 20,971,520 bytes into 27,962,028 characters.
    const std::string body =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope xmlns:soap=\"http://"
        "schemas.xmlsoap.org/soap/envelope/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body><EnviarArquivoXMLNFe xmlns=\"http://"
        "tempuri.org/\"><arquivo>" +
        TwentyMegabytes().toBase64().toStdString() +
        "</arquivo></EnviarArquivoXMLNFe></soap:Body></soap:Envelope>";
    // A ratio means something only if both sides post the same bytes. The return comes before any
    // curl object exists, so there is nothing to release.
    if (body != BodySentThroughThePort()) {
        state.SkipWithError("the floor's body differs from the port's");
        return;
    }
    const std::string address = Service().Address().toStdString();
    CURL *curl = curl_easy_init();
    // Each append copies its string, so the temporary built for SOAPAction may die at once, and
    // returns the head of the list, which must be kept for freeing.
    curl_slist *headers = curl_slist_append(nullptr, "Content-Type: text/xml; charset=utf-8");
    headers = curl_slist_append(headers, ("SOAPAction: \"" + Upload + "\"").c_str());
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // libcurl keeps this pointer without copying the data, so body has to outlive the last
    // transfer.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    // With the length given, libcurl doesn't have to measure the text with strlen.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
    for (auto _ : state)
        benchmark::DoNotOptimize(curl_easy_perform(curl));
    // The handle refers to this list during transfers, so it is freed only after the loop.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
}
BOLETIM_BENCHMARK("fiscal_contracts", PlainCurlPost)->Unit(benchmark::kMillisecond);

void ListingExtractedThroughThePort(benchmark::State &state)
{
    // Declared before the port, so it is destroyed after it.
    soap::Registry registry(QStringLiteral("VizidezIzodServices1"));
    transporte::RegisterVizidezIzodServices(registry);
    const auto port = transporte::BindVizidezIzodServicesSoap(registry, Service().Address());
    for (auto _ : state)
        benchmark::DoNotOptimize(
            port->ObterListagemNFe(QStringLiteral("u"), QStringLiteral("p"), 1, QStringLiteral("05/2024")));
}
BOLETIM_BENCHMARK("fiscal_contracts", ListingExtractedThroughThePort)->Unit(benchmark::kMillisecond);

// The floor: one bare reader pass over the same answer, already in memory.
void PlainReaderPass(benchmark::State &state)
{
    const QByteArray answer = QByteArray::fromStdString(ListingAnswer());
    for (auto _ : state) {
        QXmlStreamReader reader(answer);
        qsizetype text = 0;
        // atEnd is also true after a parse error, so a malformed answer would end the loop rather
        // than hang it. Summing the lengths gives the pass a result the compiler can't discard.
        while (!reader.atEnd())
            if (reader.readNext() == QXmlStreamReader::Characters)
                text += reader.text().size();
        benchmark::DoNotOptimize(text);
    }
}
BOLETIM_BENCHMARK("fiscal_contracts", PlainReaderPass)->Unit(benchmark::kMillisecond);

} // namespace

static int Principal(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    // The reporter has results to pair only after this call. The names passed below must match the
    // registered functions exactly.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("a 20 MB invoice file uploaded through the port against a bare libcurl POST",
                        "UploadedThroughThePort", {"PlainCurlPost"});
    reporter.PrintRatio("a 10 MB NF-e listing extracted through the port against one bare reader pass",
                        "ListingExtractedThroughThePort", {"PlainReaderPass"});
    benchmark::Shutdown();
    return 0;
}
static const RegistroDeParte registro("fiscal_contracts", Principal);
