// The start-up unit that makes the traceability routines the record
// window's service. Sending, marking as sent and exporting come with the
// transmission, which is not here yet: they say so.

#include "IntegracaoSafeTrace.h"
#include "U_IntegracaoSafeTrace.h"

#include "ModuleRegistry.h"

#include "Exceptions.h"

namespace {

[[noreturn]] void TransmissaoIndisponivel()
{
    throw Exception(
        QStringLiteral("A transmissão do XML de Integração Safe Trace ainda não está disponível."));
}

class IntegracaoSafeTraceDoModulo : public romaneio::IntegracaoSafeTrace
{
public:
    std::unique_ptr<romaneio::DadosSafeTrace> GerarDadosSafeTrace(double pedido, double romaneio) override
    {
        return safetrace::GerarDadosSafeTrace(pedido, romaneio);
    }
    void GravarXMLSafeTrace(const romaneio::DadosSafeTrace &dados, double romaneio) override
    {
        const auto *manifesto = dynamic_cast<const safetrace::romaneio *>(&dados);
        if (!manifesto)
            throw Exception(QStringLiteral("%1os dados não são de Integração Safe Trace.")
                                .arg(QString::fromUtf8(safetrace::PrefixoSerializacao)));
        safetrace::GravarXMLSafeTrace(*manifesto, romaneio);
    }
    QString LerXMLSafeTrace(double romaneio) override { return safetrace::LerXMLSafeTrace(romaneio); }
    void EnviarSafeTrace(const QString &, bool, double, int) override { TransmissaoIndisponivel(); }
    void AtualizaSituacaoSafeTrace(const QString &, double) override { TransmissaoIndisponivel(); }
    QString ExportarXMLSafeTrace(const QString &, double) override { TransmissaoIndisponivel(); }
};

const bool IntegracaoSafeTraceNaCarga = [] {
    shell::RegisterStartupUnit([] {
        romaneio::RegistraFabricaIntegracaoSafeTrace(
            [] { return std::make_unique<IntegracaoSafeTraceDoModulo>(); });
    });
    return true;
}();

} // namespace
