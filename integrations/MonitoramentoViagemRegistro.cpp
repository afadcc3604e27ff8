// The manifest record window's trip monitoring: at load, a start-up unit
// hands the manifests folder a factory whose service sends and cancels
// through the trip-monitoring contract the load registered.

#include "U_IntegracaoMonitoramento.h"

#include "ModuleRegistry.h"
#include "MonitoramentoViagem.h"

#include <memory>

namespace {

const bool MonitoramentoViagemRegistrado = [] {
    shell::RegisterStartupUnit([] {
        romaneio::RegistraFabricaMonitoramentoViagem(
            [] { return std::make_unique<monitoramento::TIntegracaoMonitoramento>(); });
    });
    return true;
}();

} // namespace
