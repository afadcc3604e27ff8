#pragma once

// The registry query straight at the state's service (route "N"): the NF-e
// standard's ConsCad 2.00 message ("CONS-CAD") in a SOAP 1.2 envelope,
// posted over TLS with the company's certificate as the client certificate.
// The answer is the retConsCad element, written out again without prefixes
// so that the registry rules read it as any other answer.
//
// "nfeConfig.ini" (beside the host program; BOLETIM_NFE_CONFIG names
// another) holds the service address of each state and the timeout:
//
//   [ConsultaCadastro]
//   Timeout=12000            ; milliseconds for the answer
//   ; Servico=http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4
//   [Enderecos]
//   SP=https://nfe.fazenda.sp.gov.br/ws/cadconsultacadastro4.asmx
//
// Every failure raises Exception with a text that says what failed.

#include <QString>

namespace http {
class Client;
}

namespace nfe {

// The configuration file the query reads.
QString ArquivoConfiguracaoNFe();

struct CertificadoEmpresa
{
    QString caminho; // PKCS#12
    QString senha;
};

// The SOAP 1.2 envelope of the query for `documento` of kind `tipoDocumento`
// ("CNPJ", "CPF" or "IE") in `uf`, under the service namespace `servico`.
QByteArray EnvelopeConsultaCadastro(const QString &documento, const QString &tipoDocumento, const QString &uf,
                                    const QString &servico);
// The retConsCad element of a SOAP answer, as text; raises with the fault's
// reason, or when the answer holds no such element.
QString RetornoConsultaCadastro(const QByteArray &resposta);

// ConsultarCadastro(document, "CNPJ", state) -> the answer text.
class ConsultaCadastroNFe
{
public:
    ConsultaCadastroNFe(const http::Client &cliente, CertificadoEmpresa certificado,
                        QString arquivoConfiguracao = ArquivoConfiguracaoNFe());

    QString ConsultarCadastro(const QString &documento, const QString &tipoDocumento,
                              const QString &uf) const;

private:
    const http::Client &Cliente_;
    CertificadoEmpresa Certificado_;
    QString Arquivo_;
};

} // namespace nfe
