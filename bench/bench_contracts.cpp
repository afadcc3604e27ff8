// The registration of the transport platform's contract modules, as the
// module's start-up does it (every module's port and types into a registry
// of its own), against the floor of the same keys put into plain hash
// tables. Fresh registries each round, since a module registers once.
// And an invoice whose delivery receipt carries a 2 MB image, written and
// read back through the descriptors, against the same text written and read
// by plain stream calls. And an answer of 500 load records written and read
// back through the descriptors, against a bare stream writer writing the
// same document from a flat list and a bare stream reader's pass over it.

#include "ContractModules.h"
#include "LoadsContract.h"
#include "Registry.h"
#include "SoapReader.h"
#include "SoapWriter.h"
#include "VuzoredudoCTe.h"
#include "VuzoredudoCarga.h"
#include "VuzoredudoNFe.h"
#include "VuzoredudoPedido.h"
#include "VuzoredudoPessoas.h"
#include "WebServiceCarga.h"
#include "ZAZWebService.h"

#include "MessageFiller.h"

#include "BenchParte.h"
#include "EventosXml.h"
#include "RatioReporter.h"

#include <QCoreApplication>
#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using transporte::ContractModule;

// The registry is created and destroyed within the inner loop, so both costs count in the time
// along with the registration itself.
void ContractModulesRegistered(benchmark::State &state)
{
    for (auto _ : state) {
        for (const ContractModule *module : transporte::ContractModulesByRank()) {
            soap::Registry registry(module->Name());
            module->RegisterInto(registry);
            benchmark::DoNotOptimize(registry.Size());
        }
    }
}
BOLETIM_BENCHMARK("contracts", ContractModulesRegistered)->Unit(benchmark::kMillisecond);

// The floor: the same (namespace name) keys of the enumerations, once per
// module that carries them, into a plain hash.
void PlainHashFilled(benchmark::State &state)
{
    for (auto _ : state)
        for (int module = 0; module < 4; ++module) {
            // The table starts empty for each of the four passes, so the inserts include its
            // growth. The key is built as text, namespace and name parted by a space, and a
            // repeated key replaces the earlier entry instead of adding one.
            QHash<QString, const void *> table;
            for (const soap::EnumDescriptor *enumeration : transporte::LoadsEnumerations())
                table.insert(QLatin1String(enumeration->nameSpace) + QLatin1Char(' ') +
                                 QLatin1String(enumeration->xmlName),
                             enumeration);
            benchmark::DoNotOptimize(table.size());
        }
}
BOLETIM_BENCHMARK("contracts", PlainHashFilled)->Unit(benchmark::kMillisecond);

// Appends a piece of 27 characters until the target of 2,097,152 is reached. That takes 77,673
// pieces and ends at 2,097,171 characters, a little over rather than cut to size. The characters
// are plain ASCII and none needs escaping in XML, so the written image takes one byte for each.
QString ImagemDoisMegabytes()
{
    QString imagem;
    while (imagem.size() < 2 * 1024 * 1024)
        imagem += QStringLiteral("iVBORw0KGgoAAAANSUhEUgAA+/=");
    return imagem;
}

// The registry, the invoice and its namespace are prepared once outside the loop. A round covers
// writing into a new buffer, parsing it, building the object and releasing it. The types have to
// be registered before NamespaceOf is asked for the invoice's namespace.
void InvoiceReceiptImageWrittenAndRead(benchmark::State &state)
{
    soap::Registry registry(QStringLiteral("WSNFe"));
    transporte::RegisterLoadsForWSNFe(registry);
    transporte::NotaFiscal3 nota;
    auto canhoto = std::make_unique<transporte::Canhoto2>();
    canhoto->SetImagemCanhotoBase64(ImagemDoisMegabytes());
    canhoto->SetChaveAcesso(QStringLiteral("42240112345678000190550010000000011000000010"));
    // The receipt is moved into the invoice, and the local pointer is empty afterwards, so its
    // members are set before this line.
    nota.SetCanhoto(std::move(canhoto));
    nota.SetChave(QStringLiteral("42240112345678000190550010000000011000000010"));
    const QString nameSpace = registry.NamespaceOf(transporte::NotaFiscal3::Type);
    for (auto _ : state) {
        QByteArray out;
        QXmlStreamWriter xml(&out);
        soap::MessageWriter(xml, registry).WriteMessage(nameSpace, "m", &nota);
        QXmlStreamReader stream(out);
        soap::MessageReader reader(stream, registry);
        // Steps onto the root element "m", where ReadMessage takes over.
        reader.NextStartElement();
        const soap::RemotablePtr read = reader.ReadMessage(transporte::NotaFiscal3::Type);
        benchmark::DoNotOptimize(read.get());
    }
}
BOLETIM_BENCHMARK("contracts", InvoiceReceiptImageWrittenAndRead)->Unit(benchmark::kMillisecond);

// The floor: the same elements and text by plain stream calls.
void PlainStreamReceiptImage(benchmark::State &state)
{
    // Built before the loop, as the invoice's image is in the benchmark above, so neither side's
    // time includes making the 2 MB text.
    const QString imagem = ImagemDoisMegabytes();
    const QString chave = QStringLiteral("42240112345678000190550010000000011000000010");
    for (auto _ : state) {
        QByteArray out;
        QXmlStreamWriter xml(&out);
        xml.writeStartElement(QStringLiteral("m"));
        xml.writeStartElement(QStringLiteral("Canhoto"));
        xml.writeTextElement(QStringLiteral("ChaveAcesso"), chave);
        xml.writeTextElement(QStringLiteral("ImagemCanhotoBase64"), imagem);
        xml.writeEndElement();
        xml.writeTextElement(QStringLiteral("Chave"), chave);
        xml.writeEndElement();
        QXmlStreamReader stream(out);
        QStringList texts;
        // The two containers are passed over by name because readElementText reports an error when
        // it meets a child element. For the three leaves it returns the text and moves past the
        // end tag, so texts ends with three entries. The loop also ends on a parse error, since
        // atEnd is then true.
        while (!stream.atEnd())
            if (stream.readNext() == QXmlStreamReader::StartElement && stream.name() != QLatin1String("m") &&
                stream.name() != QLatin1String("Canhoto"))
                texts << stream.readElementText();
        benchmark::DoNotOptimize(texts.size());
    }
}
BOLETIM_BENCHMARK("contracts", PlainStreamReceiptImage)->Unit(benchmark::kMillisecond);

// 500 load records, each with 10 products, 5 invoices, 3 transport
// documents, drivers and parties, every member filled; one invoice of the
// answer carries a 2 MB receipt image.
std::unique_ptr<transporte::RetornoOfArrayOfCargaIntegracaoVQbIXuKl> QuinhentasCargas()
{
    using namespace transporte;
    // In total the answer holds 500 loads with 2,000 parties, 1,000 drivers, 5,000 products, 2,500
    // invoices and 1,500 transport documents. Each child list is filled locally and then moved
    // into its record, so nothing may be added through the local list after its setter.
    auto retorno = std::make_unique<RetornoOfArrayOfCargaIntegracaoVQbIXuKl>();
    soap::MessageList<CargaIntegracao2> cargas;
    for (int i = 0; i < 500; ++i) {
        CargaIntegracao2 *carga = cargas.AddNew();
        soaptest::Fill(*carga, 0, i);
        // The four setters are taken as member pointers of one type, which lets a single loop body
        // serve them. A new Pessoa2 is made for each because the setter takes ownership.
        for (auto setParty : {&CargaIntegracao2::SetRemetente, &CargaIntegracao2::SetDestinatario,
                              &CargaIntegracao2::SetTomador, &CargaIntegracao2::SetExpedidor}) {
            auto pessoa = std::make_unique<Pessoa2>();
            soaptest::Fill(*pessoa, 0, i);
            (carga->*setParty)(std::move(pessoa));
        }
        soap::MessageList<Motorista3> motoristas;
        for (int m = 0; m < 2; ++m)
            soaptest::Fill(*motoristas.AddNew(), 0, m);
        carga->SetMotoristas(std::move(motoristas));
        soap::MessageList<Produto2> produtos;
        for (int p = 0; p < 10; ++p)
            soaptest::Fill(*produtos.AddNew(), 0, p);
        carga->SetProdutos(std::move(produtos));
        soap::MessageList<NotaFiscal3> notas;
        for (int n = 0; n < 5; ++n) {
            NotaFiscal3 *nota = notas.AddNew();
            soaptest::Fill(*nota, 0, n);
            // One image in the whole answer is enough to exercise a large text. On each of the
            // 2,500 invoices it would make about 5 GB and drown the cost of the small members.
            if (i == 0 && n == 0) {
                auto canhoto = std::make_unique<Canhoto2>();
                canhoto->SetImagemCanhotoBase64(ImagemDoisMegabytes());
                nota->SetCanhoto(std::move(canhoto));
            }
        }
        carga->SetNotasFiscais(std::move(notas));
        soap::MessageList<CTe2> ctes;
        for (int c = 0; c < 3; ++c)
            soaptest::Fill(*ctes.AddNew(), 0, c);
        carga->SetCTes(std::move(ctes));
    }
    retorno->SetObjeto(std::move(cargas));
    retorno->SetStatus(true);
    return retorno;
}

// One answer shared by the load benchmarks: the objects for the writing side and their XML for the
// reading side. It is handed out as const, so a benchmark can't change what the next one measures.
struct Cargas
{
    soap::Registry registry{QStringLiteral("WSCargas")};
    std::unique_ptr<transporte::RetornoOfArrayOfCargaIntegracaoVQbIXuKl> retorno;
    QString nameSpace;
    QByteArray written;

    // The order matters: the namespace is looked up in the filled registry by the answer's
    // descriptor, and Write needs the registry, the answer and the namespace.
    Cargas()
    {
        transporte::RegisterLoadsForWSCargas(registry);
        retorno = QuinhentasCargas();
        nameSpace = registry.NamespaceOf(retorno->Descriptor());
        written = Write();
    }
    // Serves both the constructor, for the stored text, and LoadRecordsWritten, for the timed
    // rounds, so the two produce the document by the same path.
    QByteArray Write() const
    {
        QByteArray out;
        QXmlStreamWriter xml(&out);
        soap::MessageWriter(xml, registry).WriteMessage(nameSpace, "m", retorno.get());
        return out;
    }
};

// The first caller pays for building and writing the answer. The benchmarks call it ahead of their
// loops, which keeps that cost out of the timings.
const Cargas &QuinhentasCargasEscritas()
{
    static const Cargas cargas;
    return cargas;
}

void LoadRecordsWritten(benchmark::State &state)
{
    const Cargas &cargas = QuinhentasCargasEscritas();
    for (auto _ : state) {
        const QByteArray out = cargas.Write();
        benchmark::DoNotOptimize(out.size());
    }
    // Converted to double before dividing, so the counter keeps its fraction: 3,145,728 bytes show
    // as 3, and 2,621,440 as 2.5.
    state.counters["MB"] = double(cargas.written.size()) / (1024 * 1024);
}
BOLETIM_BENCHMARK("contracts", LoadRecordsWritten)->Unit(benchmark::kMillisecond);

void PlainStreamLoadRecordsWritten(benchmark::State &state)
{
    // The document is taken apart into its events before the loop, so a round times the writing
    // alone.
    const std::vector<EventoXml> eventos = EventosDe(QuinhentasCargasEscritas().written);
    for (auto _ : state)
        benchmark::DoNotOptimize(EscritoPeloStreamNu(eventos).size());
}
BOLETIM_BENCHMARK("contracts", PlainStreamLoadRecordsWritten)->Unit(benchmark::kMillisecond);

// The descriptor comes from the answer that was written, so the reader rebuilds the same type. The
// object read is local to the round, and its release is timed too.
void LoadRecordsRead(benchmark::State &state)
{
    const Cargas &cargas = QuinhentasCargasEscritas();
    for (auto _ : state) {
        QXmlStreamReader stream(cargas.written);
        soap::MessageReader reader(stream, cargas.registry);
        reader.NextStartElement();
        const soap::RemotablePtr read = reader.ReadMessage(cargas.retorno->Descriptor());
        benchmark::DoNotOptimize(read.get());
    }
}
BOLETIM_BENCHMARK("contracts", LoadRecordsRead)->Unit(benchmark::kMillisecond);

// Goes through the tokens and adds up the text lengths without building objects. Using the length
// of the text gives the loop a result that depends on the whole document.
void PlainStreamLoadRecordsRead(benchmark::State &state)
{
    const QByteArray &written = QuinhentasCargasEscritas().written;
    for (auto _ : state) {
        QXmlStreamReader stream(written);
        qsizetype characters = 0;
        while (!stream.atEnd())
            if (stream.readNext() == QXmlStreamReader::Characters)
                characters += stream.text().size();
        benchmark::DoNotOptimize(characters);
    }
}
BOLETIM_BENCHMARK("contracts", PlainStreamLoadRecordsRead)->Unit(benchmark::kMillisecond);

} // namespace

// The ratios are printed after the run because the reporter has the timings only then. They name
// the benchmarks by their function names as strings, so renaming a function means changing its
// string here.
static int Principal(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("the contract modules registered against plain hash tables of their keys",
                        "ContractModulesRegistered", {"PlainHashFilled"});
    reporter.PrintTime("the contract modules registered at load", "ContractModulesRegistered", 10);
    reporter.PrintRatio("an invoice with a 2 MB receipt image written and read against plain stream calls",
                        "InvoiceReceiptImageWrittenAndRead", {"PlainStreamReceiptImage"});
    reporter.PrintRatio("500 load records written against a bare stream writer of the same document",
                        "LoadRecordsWritten", {"PlainStreamLoadRecordsWritten"}, 1.5);
    reporter.PrintRatio("500 load records read, every object built, against a bare stream reader's pass",
                        "LoadRecordsRead", {"PlainStreamLoadRecordsRead"}, 2.0);
    reporter.PrintTime("500 load records written", "LoadRecordsWritten", 1000);
    reporter.PrintTime("500 load records read", "LoadRecordsRead", 1000);
    benchmark::Shutdown();
    return 0;
}
// A static object, so its constructor runs at program start and hands over Principal under the
// name "contracts", the same group the benchmarks above are declared with. Principal is static as
// well, since bench_contrato_smp.cpp defines a function of that name too.
static const RegistroDeParte registro("contracts", Principal);
