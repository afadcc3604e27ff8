#pragma once

// A load manifest's trip for the trip-monitoring partner (WSIntegracaoRavex.h):
// the trip tree filled from the database, its envelope documents as stored
// with the manifest and exported, the send and the cancellation through the
// partner's port, and the manifest's monitoring columns.
//
// The stored and exported documents never carry the partner's password: their
// "Senha" element is always empty; only the call on the wire holds it. No
// routine logs a document or puts the password into a message.
//
// Numbers go into the wire and the documents with "." whatever the locale:
// nothing process-wide is switched.

#include "MonitoramentoViagem.h"
#include "WSIntegracaoRavex.h"

#include "SoapProxy.h"

#include <QString>

class QXmlStreamWriter;

namespace monitoramento {

// The partner's two operations the module uses; their names are element
// names in the documents.
enum class TServico { ImportarViagem, CancelarViagem };
QString NomeServico(TServico servico);

// A company's monitoring settings (TELVO_VEN.PARAMETROS).
struct ParametrosMonitoramento
{
    int utilizaMonitoramentoViagem = 0;
    QString layoutIntegracao;
    QString webServiceUrl; // the partner's address, also the documents' namespace
    QString webServiceUsuario;
    QString webServiceSenha;
    QString codigoCancelamento; // sent as Anomalia
    QString caminhoExportacaoXml;
    QString tipoMonitoramento;
    QString webServiceHost; // read, not used

    // The company sends trips to this partner.
    bool Integra() const;
    // Why the partner cannot be called ("URL do webservice não está
    // parametrizado!"...); empty when address, login and password are set.
    QString ParametroFaltando() const;
};

// The company's settings; all empty when it has no row. Database errors raise.
ParametrosMonitoramento LerParametrosMonitoramento(double codigoEmpresa);

// Fills the empty `viagem` from the manifest. Dates go in as UTC values equal
// to the stored ones (a null date as 30 December 1899, midnight); the three
// sums are rounded to one decimal. A manifest that does not exist leaves the
// trip empty. Database errors raise.
void GerarDadosViagem(ravex::Viagem &viagem, double sequencialRomaneio);

// Writes, inside the element `noPai` has open, one element for `objeto`
// (named after its class, or after the service + "Response" when `resposta`)
// with one child per declared member in wire order, as the documents keep
// them: unset values empty, date-times in local time "yyyy-MM-dd hh:mm:ss",
// decimals with up to 15 significant digits, lists as their items.
void GerarNosXML(QXmlStreamWriter &noPai, const soap::TRemotable &objeto, TServico servico, bool resposta);

// The whole envelope document around `objeto`: for a request the operation
// element holds "Login" and an empty "Senha" before the trip; for an answer it
// is the service + "Response". Written to `nomeArquivo` when its folder exists
// (to "XMLEnvioViagem.xml" there when it names only a folder), replacing any
// older file; otherwise no file. Returns the document's text. File errors
// raise.
QString GerarEnvelopeXML(const soap::TRemotable &objeto, const QString &login, const QString &nomeArquivo,
                         TServico servico, bool resposta, const QString &nameSpace);

// The stored answer (`retorno`) or sent document; empty when the manifest
// does not exist or the column is empty.
QString LerXMLMonitoramento(bool retorno, double sequencialRomaneio);
// Stores one document. A manifest that does not exist raises.
void GravarXMLMonitoramento(const QString &xml, bool retorno, double sequencialRomaneio);
// Records a send: with `codigo` above 0 status "A" with the server's time,
// the database user and the protocol; otherwise "P" with those three
// cleared. A manifest that does not exist raises.
void GravarEnvioMonitoramento(const QString &xmlEnvio, const QString &xmlRetorno, int codigo,
                              double sequencialRomaneio);
// Records a cancellation (status "C", time and user) when `codigo` is above
// 0; otherwise the manifest stays as it is.
void GravarCancelamentoMonitoramento(int codigo, double sequencialRomaneio);
// Writes `texto` and CR LF to the file as UTF-8, replacing it; a failure
// raises and leaves any older file whole.
void SalvarTextoArquivo(const QString &nomeArquivo, const QString &texto);

// The send and the cancellation through the partner's port, bound for each
// call to the company's WEB_SERVICE_URL.
class TIntegracaoMonitoramento : public romaneio::MonitoramentoViagem
{
public:
    explicit TIntegracaoMonitoramento(const ravex::ContratoRavex &contrato = ravex::ContratoRavexRegistrado(),
                                      soap::TransportOptions opcoes = {});

    romaneio::RespostaMonitoramento EnviarViagemMonitoramento(bool gravar, double romaneio,
                                                              int empresa) override;
    // `complemento` goes as the partner's Cnpj; the company's
    // CODIGO_CANCELAMENTO as its Anomalia.
    romaneio::RespostaMonitoramento CancelarViagemMonitoramento(int protocolo, const QString &identificador,
                                                                const QString &complemento, bool gravar,
                                                                int empresa) override;
    QString GerarXMLViagem(const QString &arquivo, double romaneio, int empresa) override;
    QString LerXMLMonitoramento(bool retorno, double romaneio) override;
    void GravarXMLMonitoramento(const QString &xml, bool retorno, double romaneio) override;
    void SalvarTextoArquivo(const QString &arquivo, const QString &texto) override;

private:
    std::unique_ptr<ravex::SiviraFullWebServiceSoap> Porta(const ParametrosMonitoramento &parametros) const;

    const ravex::ContratoRavex &Contrato_;
    soap::TransportOptions Opcoes_;
};

} // namespace monitoramento
