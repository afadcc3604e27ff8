// The defaults of the manifest window's two partner services, used until the
// integration folder registers the real ones.

#include "IntegracaoSafeTrace.h"
#include "MonitoramentoViagem.h"

#include "Exceptions.h"

namespace romaneio {

namespace {

// A company that does not monitor trips: every call answers code -1 with
// empty texts and nothing is sent or stored.
class MonitoramentoDesligado : public MonitoramentoViagem
{
public:
    RespostaMonitoramento EnviarViagemMonitoramento(bool, double, int) override { return {}; }
    RespostaMonitoramento CancelarViagemMonitoramento(int, const QString &, const QString &, bool,
                                                      int) override
    {
        return {};
    }
    QString GerarXMLViagem(const QString &, double, int) override { return {}; }
    QString LerXMLMonitoramento(bool, double) override { return {}; }
    void GravarXMLMonitoramento(const QString &, bool, double) override {}
    void SalvarTextoArquivo(const QString &, const QString &) override {}
};

// Being marked as never returning lets the overrides below that promise a value consist of this
// call alone, with no return statement.
[[noreturn]] void SafeTraceIndisponivel()
{
    throw Exception(QStringLiteral("A integração Safe Trace não está disponível neste módulo."));
}

class SafeTraceIndisponivelNoModulo : public IntegracaoSafeTrace
{
public:
    std::unique_ptr<DadosSafeTrace> GerarDadosSafeTrace(double, double) override { SafeTraceIndisponivel(); }
    void GravarXMLSafeTrace(const DadosSafeTrace &, double) override { SafeTraceIndisponivel(); }
    // The one routine that answers instead of raising: an empty text is the interface's way to say
    // that no document is stored, so a window can still show a manifest.
    QString LerXMLSafeTrace(double) override { return {}; }
    void EnviarSafeTrace(const QString &, bool, double, int) override { SafeTraceIndisponivel(); }
    void AtualizaSituacaoSafeTrace(const QString &, double) override { SafeTraceIndisponivel(); }
    QString ExportarXMLSafeTrace(const QString &, double) override { SafeTraceIndisponivel(); }
};

// The static lives inside the function so that it is built on first use. A registration that runs
// while other globals are still being initialised therefore finds it ready. It is returned by
// reference because the registration assigns to it.
FabricaMonitoramentoViagem &FabricaMonitoramento()
{
    static FabricaMonitoramentoViagem fabrica;
    return fabrica;
}

// Built on first use and shared by reference, like the one above.
FabricaIntegracaoSafeTrace &FabricaSafeTrace()
{
    static FabricaIntegracaoSafeTrace fabrica;
    return fabrica;
}

} // namespace

void RegistraFabricaMonitoramentoViagem(FabricaMonitoramentoViagem fabrica)
{
    FabricaMonitoramento() = std::move(fabrica);
}

// Falls back to the disabled service in two cases, no factory registered and a factory that
// returns null, so the caller gets an object it owns and needs no null check.
std::unique_ptr<MonitoramentoViagem> CriaMonitoramentoViagem()
{
    // Tested before the call because calling an empty std::function throws std::bad_function_call.
    if (FabricaMonitoramento())
        if (auto servico = FabricaMonitoramento()())
            return servico;
    return std::make_unique<MonitoramentoDesligado>();
}

void RegistraFabricaIntegracaoSafeTrace(FabricaIntegracaoSafeTrace fabrica)
{
    FabricaSafeTrace() = std::move(fabrica);
}

// Same two-step fallback as for trips, here to the service that refuses.
std::unique_ptr<IntegracaoSafeTrace> CriaIntegracaoSafeTrace()
{
    if (FabricaSafeTrace())
        if (auto servico = FabricaSafeTrace()())
            return servico;
    return std::make_unique<SafeTraceIndisponivelNoModulo>();
}

} // namespace romaneio
