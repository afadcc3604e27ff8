// The start-up unit that makes the traceability routines the record
// window's service, sending with the timeouts of the module's settings.

#include "IntegracaoSafeTrace.h"
#include "U_IntegracaoSafeTrace.h"

#include "ModuleLifecycle.h"
#include "ModuleRegistry.h"
#include "ShellSettings.h"

#include "Exceptions.h"

namespace {

// Adapts the safetrace functions to the interface the record window calls. It holds no state, so
// the factory can make a new one for each request.
class IntegracaoSafeTraceDoModulo : public romaneio::IntegracaoSafeTrace
{
public:
    std::unique_ptr<romaneio::DadosSafeTrace> GerarDadosSafeTrace(double pedido, double romaneio) override
    {
        return safetrace::GerarDadosSafeTrace(pedido, romaneio);
    }
    void GravarXMLSafeTrace(const romaneio::DadosSafeTrace &dados, double romaneio) override
    {
        // The interface passes the base type, but the writer needs the concrete
        // safetrace::romaneio, which is a type here, while the parameter romaneio is the
        // manifest's number. Data of another class gives a null pointer and raises before anything
        // is written.
        const auto *manifesto = dynamic_cast<const safetrace::romaneio *>(&dados);
        if (!manifesto)
            throw Exception(QStringLiteral("%1os dados não são de Integração Safe Trace.")
                                .arg(QString::fromUtf8(safetrace::PrefixoSerializacao)));
        safetrace::GravarXMLSafeTrace(*manifesto, romaneio);
    }
    QString LerXMLSafeTrace(double romaneio) override { return safetrace::LerXMLSafeTrace(romaneio); }
    void EnviarSafeTrace(const QString &xml, bool gravar, double romaneio, int empresa) override
    {
        // The routine works on a local copy, so the caller's text stays as it was. It takes
        // empresa before romaneio, the reverse of this method; swapped, the two numbers would
        // still convert silently.
        QString documento = xml;
        safetrace::EnviarSafeTrace(documento, gravar, empresa, romaneio);
    }
    void AtualizaSituacaoSafeTrace(const QString &situacao, double romaneio) override
    {
        safetrace::AtualizaSituacaoSafeTrace(situacao, romaneio);
    }
    QString ExportarXMLSafeTrace(const QString &arquivo, double romaneio) override
    {
        return safetrace::ExportarXMLSafeTrace(arquivo, romaneio);
    }
};

const bool IntegracaoSafeTraceNaCarga = [] {
    shell::RegisterStartupUnit([] {
        const ShellSettings &ajustes = shell::LoadingSettings();
        soap::TransportOptions transporte;
        transporte.connectTimeoutMs = ajustes.TraceabilityConnectTimeoutMs;
        transporte.answerTimeoutMs = ajustes.TraceabilityAnswerTimeoutMs;
        // The timeouts are set before the factory is registered, so a service obtained from it
        // already sends with them.
        safetrace::DefineTransporteSafeTrace(transporte);
        romaneio::RegistraFabricaIntegracaoSafeTrace(
            [] { return std::make_unique<IntegracaoSafeTraceDoModulo>(); });
    });
    return true;
}();

} // namespace
