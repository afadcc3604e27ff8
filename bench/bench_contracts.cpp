// The registration of the transport platform's contract modules, as the
// module's start-up does it (every module's port and types into a registry
// of its own), against the floor of the same keys put into plain hash
// tables. Fresh registries each round, since a module registers once.
// And an invoice whose delivery receipt carries a 2 MB image, written and
// read back through the descriptors, against the same text written and read
// by plain stream calls.

#include "ContractModules.h"
#include "LoadsContract.h"
#include "Registry.h"
#include "SoapReader.h"
#include "SoapWriter.h"
#include "VuzoredudoNFe.h"

#include "BenchParte.h"
#include "RatioReporter.h"

#include <QCoreApplication>
#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using transporte::ContractModule;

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
            QHash<QString, const void *> table;
            for (const soap::EnumDescriptor *enumeration : transporte::LoadsEnumerations())
                table.insert(QLatin1String(enumeration->nameSpace) + QLatin1Char(' ') +
                                 QLatin1String(enumeration->xmlName),
                             enumeration);
            benchmark::DoNotOptimize(table.size());
        }
}
BOLETIM_BENCHMARK("contracts", PlainHashFilled)->Unit(benchmark::kMillisecond);

QString ImagemDoisMegabytes()
{
    QString imagem;
    while (imagem.size() < 2 * 1024 * 1024)
        imagem += QStringLiteral("iVBORw0KGgoAAAANSUhEUgAA+/=");
    return imagem;
}

void InvoiceReceiptImageWrittenAndRead(benchmark::State &state)
{
    soap::Registry registry(QStringLiteral("WSNFe"));
    transporte::RegisterLoadsForWSNFe(registry);
    transporte::NotaFiscal3 nota;
    auto canhoto = std::make_unique<transporte::Canhoto2>();
    canhoto->SetImagemCanhotoBase64(ImagemDoisMegabytes());
    canhoto->SetChaveAcesso(QStringLiteral("42240112345678000190550010000000011000000010"));
    nota.SetCanhoto(std::move(canhoto));
    nota.SetChave(QStringLiteral("42240112345678000190550010000000011000000010"));
    const QString nameSpace = registry.NamespaceOf(transporte::NotaFiscal3::Type);
    for (auto _ : state) {
        QByteArray out;
        QXmlStreamWriter xml(&out);
        soap::MessageWriter(xml, registry).WriteMessage(nameSpace, "m", &nota);
        QXmlStreamReader stream(out);
        soap::MessageReader reader(stream, registry);
        reader.NextStartElement();
        const soap::RemotablePtr read = reader.ReadMessage(transporte::NotaFiscal3::Type);
        benchmark::DoNotOptimize(read.get());
    }
}
BOLETIM_BENCHMARK("contracts", InvoiceReceiptImageWrittenAndRead)->Unit(benchmark::kMillisecond);

// The floor: the same elements and text by plain stream calls.
void PlainStreamReceiptImage(benchmark::State &state)
{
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
        while (!stream.atEnd())
            if (stream.readNext() == QXmlStreamReader::StartElement && stream.name() != QLatin1String("m") &&
                stream.name() != QLatin1String("Canhoto"))
                texts << stream.readElementText();
        benchmark::DoNotOptimize(texts.size());
    }
}
BOLETIM_BENCHMARK("contracts", PlainStreamReceiptImage)->Unit(benchmark::kMillisecond);

} // namespace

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
    benchmark::Shutdown();
    return 0;
}
static const RegistroDeParte registro("contracts", Principal);
