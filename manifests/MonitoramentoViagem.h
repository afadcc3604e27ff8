#pragma once

// The trip-monitoring service a manifest's record window calls from its
// "Monitoramento" tab: sending and cancelling the load's trip and keeping the
// envelope and answer documents with the manifest. The integration folder
// registers the real service at load; until then the factory gives one that
// answers as for a company that does not monitor trips (code -1, empty
// texts, nothing sent or stored).
//
// Service failures never raise: they come back as a code below 1 and a
// message. Database and file errors do raise (Exception).

#include <QString>

#include <functional>
#include <memory>

namespace romaneio {

// What a send or a cancellation answers.
struct RespostaMonitoramento
{
    // The SOAP envelope sent (empty for a cancellation), holding the
    // service's Login; its Senha element is always empty, as the document is
    // stored and exported.
    QString xmlEnvio;
    // The service's answer as an envelope.
    QString xmlRetorno;
    // The answer's id; below 1 when nothing was accepted.
    int codigo = -1;
    // Code + " - " + the answer's message, or what went wrong.
    QString mensagem;
};

class MonitoramentoViagem
{
public:
    virtual ~MonitoramentoViagem() = default;

    // Builds the manifest's trip and sends it. With `gravar` the service also
    // stores both documents and the integration state in the manifest row;
    // the record window passes false and stores them itself.
    virtual RespostaMonitoramento EnviarViagemMonitoramento(bool gravar, double romaneio, int empresa) = 0;

    // Cancels the trip the service knows by `protocolo`; `identificador` is
    // the manifest key as text, `complemento` the free text sent with it.
    virtual RespostaMonitoramento CancelarViagemMonitoramento(int protocolo, const QString &identificador,
                                                              const QString &complemento, bool gravar,
                                                              int empresa) = 0;

    // Builds the trip's envelope without sending it, with its Senha element
    // empty; writes it to `arquivo` when that file's folder exists (to
    // "XMLEnvioViagem.xml" there when the name has no file part). Returns the
    // envelope text.
    virtual QString GerarXMLViagem(const QString &arquivo, double romaneio, int empresa) = 0;

    // The stored answer (`retorno` true) or sent document of the manifest;
    // empty when there is none.
    virtual QString LerXMLMonitoramento(bool retorno, double romaneio) = 0;
    virtual void GravarXMLMonitoramento(const QString &xml, bool retorno, double romaneio) = 0;

    // Writes `texto` and one CR LF to `arquivo`, replacing it.
    virtual void SalvarTextoArquivo(const QString &arquivo, const QString &texto) = 0;
};

using FabricaMonitoramentoViagem = std::function<std::unique_ptr<MonitoramentoViagem>()>;

// Replaces the factory; an empty one restores the default. The record window
// makes one service per action and drops it right after.
void RegistraFabricaMonitoramentoViagem(FabricaMonitoramentoViagem fabrica);
std::unique_ptr<MonitoramentoViagem> CriaMonitoramentoViagem();

} // namespace romaneio
