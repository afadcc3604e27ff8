// The registration of the transport platform's contract modules, as the
// module's start-up does it (every module's port and types into a registry
// of its own), against the floor of the same keys put into plain hash
// tables. Fresh registries each round, since a module registers once.

#include "ContractModules.h"
#include "LoadsContract.h"
#include "Registry.h"

#include "BenchParte.h"
#include "RatioReporter.h"

#include <QCoreApplication>
#include <QHash>

#include <benchmark/benchmark.h>

#include <cstdio>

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
    benchmark::Shutdown();
    return 0;
}
static const RegistroDeParte registro("contracts", Principal);
