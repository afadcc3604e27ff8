#pragma once

// The meat-traceability service a manifest's record window calls from its
// "Safe Trace" tab: each participating order's document generated and stored
// with the manifest, sent to the partner, marked as sent and exported. The
// integration folder registers the real service at load; until then the
// factory gives one that reads no stored document and refuses every other
// routine with a message saying the service is not available, so no action
// is logged as a success that did not happen.
//
// Every routine raises (Exception) with the text the tab logs in red.

#include <QString>

#include <functional>
#include <memory>

namespace romaneio {

// One order's traceability data, made by GerarDadosSafeTrace and handed to
// GravarXMLSafeTrace; the window only holds and frees it.
class DadosSafeTrace
{
public:
    virtual ~DadosSafeTrace() = default;
};

class IntegracaoSafeTrace
{
public:
    virtual ~IntegracaoSafeTrace() = default;

    // Gathers one order's data; errors come prefixed "Erro na geração dos
    // dados de Integração Safe Trace: ".
    virtual std::unique_ptr<DadosSafeTrace> GerarDadosSafeTrace(double pedido, double romaneio) = 0;

    // Stores the data as the manifest's document and the order's own.
    virtual void GravarXMLSafeTrace(const DadosSafeTrace &dados, double romaneio) = 0;

    // The manifest's stored document; empty when there is none.
    virtual QString LerXMLSafeTrace(double romaneio) = 0;

    // Sends every participating order of the manifest. `xml` is the stored
    // document, or empty to have each order's generated here (stored too
    // with `gravar`). Does nothing for a company that does not integrate.
    virtual void EnviarSafeTrace(const QString &xml, bool gravar, double romaneio, int empresa) = 0;

    // Sets the manifest's traceability situation; "E" also stamps the date
    // and user of the send. A manifest without its row is left unchanged.
    virtual void AtualizaSituacaoSafeTrace(const QString &situacao, double romaneio) = 0;

    // Writes each stored order document to its own file beside `arquivo`
    // (its name without extension + "_PED" + the order + its extension) and
    // returns the written names, each followed by CR LF.
    virtual QString ExportarXMLSafeTrace(const QString &arquivo, double romaneio) = 0;
};

using FabricaIntegracaoSafeTrace = std::function<std::unique_ptr<IntegracaoSafeTrace>()>;

// Replaces the factory; an empty one restores the default. The record window
// makes one service per action and drops it right after.
void RegistraFabricaIntegracaoSafeTrace(FabricaIntegracaoSafeTrace fabrica);
std::unique_ptr<IntegracaoSafeTrace> CriaIntegracaoSafeTrace();

} // namespace romaneio
