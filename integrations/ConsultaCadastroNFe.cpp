/*
 * Asks a state's registration service about a document over SOAP 1.2 and returns the retConsCad
 * element of the answer as plain XML text. ConsultarCadastro drives the steps: it reads the
 * state's settings from the ini file, builds the envelope, sends it with the company's certificate
 * and extracts the element. The settings are read again for each query, before the request is
 * made, so a state without an address fails without network traffic. Problems in the settings or
 * the answer leave as exceptions, not as an empty text.
 */
#include "ConsultaCadastroNFe.h"

#include "HttpClient.h"

#include "Exceptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace nfe {

namespace {

const QString Soap12 = QStringLiteral("http://www.w3.org/2003/05/soap-envelope");
const QString NamespaceNFe = QStringLiteral("http://www.portalfiscal.inf.br/nfe");
const QString ServicoPadrao = QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4");
// Holds when the ini gives no Timeout, or one that is not a positive whole number.
constexpr int TempoPadraoMs = 12000;

struct ConfiguracaoEstado
{
    QString endereco;
    QString servico;
    int tempoMs = TempoPadraoMs;
};

ConfiguracaoEstado LeConfiguracao(const QString &arquivo, const QString &uf)
{
    // QSettings opens a missing file as an empty one without an error, so its absence must be
    // tested here.
    if (!QFileInfo::exists(arquivo))
        throw Exception(QStringLiteral("Arquivo de configuração da consulta de cadastro não encontrado: %1")
                            .arg(QDir::toNativeSeparators(arquivo)));
    QSettings ini(arquivo, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        throw Exception(QStringLiteral("Arquivo de configuração da consulta de cadastro ilegível: %1")
                            .arg(QDir::toNativeSeparators(arquivo)));
    ConfiguracaoEstado estado;
    // The state is trimmed and upper-cased for the key, so " sp " reads Enderecos/SP.
    estado.endereco = ini.value(QStringLiteral("Enderecos/") + uf.trimmed().toUpper()).toString().trimmed();
    // A blank state would leave a key without a name, so it is refused along with a missing
    // address.
    if (uf.trimmed().isEmpty() || estado.endereco.isEmpty())
        throw Exception(
            QStringLiteral("O arquivo %1 não tem o endereço da consulta de cadastro da UF \"%2\".")
                .arg(QFileInfo(arquivo).fileName(), uf));
    estado.servico = ini.value(QStringLiteral("ConsultaCadastro/Servico"), ServicoPadrao).toString();
    bool ok = false;
    const int tempo = ini.value(QStringLiteral("ConsultaCadastro/Timeout")).toInt(&ok);
    if (ok && tempo > 0)
        estado.tempoMs = tempo;
    return estado;
}

// The reason of a SOAP fault, empty when the answer is none.
QString MotivoDaFalhaSoap(QXmlStreamReader &leitor)
{
    // Expects the reader on the start of the Fault and reads to its end. With several Text
    // elements, as for several languages, the last one is kept.
    QString motivo;
    while (!leitor.atEnd()) {
        leitor.readNext();
        if (leitor.isEndElement() && leitor.name() == QLatin1String("Fault"))
            break;
        if (leitor.isStartElement() && leitor.name() == QLatin1String("Text"))
            motivo = leitor.readElementText();
    }
    return motivo.isEmpty() ? QStringLiteral("(sem motivo)") : motivo;
}

// Writes the element the reader stands on and all it holds, local names
// only: prefixes and namespace declarations stay behind.
void CopiaElemento(QXmlStreamReader &leitor, QXmlStreamWriter &escritor)
{
    // Counts the open elements: for <a><b/></a> it goes 1, 2, 1, 0, and at 0 the element is
    // complete. The loop tests after the first pass because the reader already stands on the start
    // element.
    int profundidade = 0;
    do {
        if (leitor.isStartElement()) {
            escritor.writeStartElement(leitor.name().toString());
            // Held const: a loop over the shared temporary would detach it and copy every attribute.
            const QXmlStreamAttributes atributos = leitor.attributes();
            for (const QXmlStreamAttribute &atributo : atributos)
                escritor.writeAttribute(atributo.name().toString(), atributo.value().toString());
            ++profundidade;
        } else if (leitor.isEndElement()) {
            escritor.writeEndElement();
            --profundidade;
        } else if (leitor.isCharacters()) {
            // The reader gives the text unescaped and the writer escapes it again, so "&amp;"
            // survives the copy. Comments have no branch and are dropped.
            escritor.writeCharacters(leitor.text().toString());
        }
        if (profundidade == 0)
            return;
        // A parse error ends the loop with the copy incomplete, so the caller must check hasError
        // before using the text.
        leitor.readNext();
    } while (!leitor.atEnd() && !leitor.hasError());
}

} // namespace

QString ArquivoConfiguracaoNFe()
{
    if (qEnvironmentVariableIsSet("BOLETIM_NFE_CONFIG"))
        return qEnvironmentVariable("BOLETIM_NFE_CONFIG");
    // applicationDirPath needs an application object; without one the current folder is used.
    const QString pasta =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir(pasta).filePath(QStringLiteral("nfeConfig.ini"));
}

QByteArray EnvelopeConsultaCadastro(const QString &documento, const QString &tipoDocumento, const QString &uf,
                                    const QString &servico)
{
    QByteArray envelope;
    QXmlStreamWriter xml(&envelope);
    xml.writeStartDocument();
    // Declared before the first element so that Envelope and Body share the soap12 prefix.
    xml.writeNamespace(Soap12, QStringLiteral("soap12"));
    xml.writeStartElement(Soap12, QStringLiteral("Envelope"));
    xml.writeStartElement(Soap12, QStringLiteral("Body"));
    // A default namespace written here lands on the next element started, so nfeDadosMsg carries
    // the service's and ConsCad, further down, the one of the NF-e.
    xml.writeDefaultNamespace(servico);
    xml.writeStartElement(servico, QStringLiteral("nfeDadosMsg"));
    xml.writeDefaultNamespace(NamespaceNFe);
    xml.writeStartElement(NamespaceNFe, QStringLiteral("ConsCad"));
    xml.writeAttribute(QStringLiteral("versao"), QStringLiteral("2.00"));
    xml.writeStartElement(NamespaceNFe, QStringLiteral("infCons"));
    xml.writeTextElement(NamespaceNFe, QStringLiteral("xServ"), QStringLiteral("CONS-CAD"));
    xml.writeTextElement(NamespaceNFe, QStringLiteral("UF"), uf);
    // The document type becomes the element's name, so it must be a valid XML name that the
    // service knows, such as CNPJ.
    xml.writeTextElement(NamespaceNFe, tipoDocumento, documento);
    // Closes the elements still open, which is why none is ended by hand.
    xml.writeEndDocument();
    return envelope;
}

QString RetornoConsultaCadastro(const QByteArray &resposta)
{
    QXmlStreamReader leitor(resposta);
    while (!leitor.atEnd()) {
        leitor.readNext();
        // The DTD comes before the root element, so the answer is refused before an entity it
        // declares could be used in the content.
        if (leitor.tokenType() == QXmlStreamReader::DTD)
            throw Exception(QStringLiteral("Retorno do serviço de cadastro recusado: traz uma DTD."));
        if (!leitor.isStartElement())
            continue;
        // The fault is matched by name and namespace, while retConsCad below is matched by its
        // local name in whatever namespace.
        if (leitor.name() == QLatin1String("Fault") && leitor.namespaceUri() == Soap12)
            throw Exception(QStringLiteral("O serviço de cadastro respondeu com uma falha: ") +
                            MotivoDaFalhaSoap(leitor));
        if (leitor.name() == QLatin1String("retConsCad")) {
            QString texto;
            QXmlStreamWriter escritor(&texto);
            CopiaElemento(leitor, escritor);
            // The copy may have stopped halfway; leaving the loop drops it and reports the parse
            // error below.
            if (leitor.hasError())
                break;
            return texto;
        }
    }
    // Tested first, because an answer cut short also lacks the element and the parse error is the
    // real cause.
    if (leitor.hasError())
        throw Exception(QStringLiteral("Retorno do serviço de cadastro não é um XML válido: ") +
                        leitor.errorString());
    throw Exception(QStringLiteral("Retorno do serviço de cadastro sem o elemento retConsCad."));
}

ConsultaCadastroNFe::ConsultaCadastroNFe(const http::Client &cliente, CertificadoEmpresa certificado,
                                         QString arquivoConfiguracao)
    : Cliente_(cliente), Certificado_(std::move(certificado)), Arquivo_(std::move(arquivoConfiguracao))
{}

QString ConsultaCadastroNFe::ConsultarCadastro(const QString &documento, const QString &tipoDocumento,
                                               const QString &uf) const
{
    const ConfiguracaoEstado estado = LeConfiguracao(Arquivo_, uf);
    http::Request pedido;
    pedido.method = http::Method::Post;
    pedido.url = estado.endereco;
    pedido.body = EnvelopeConsultaCadastro(documento, tipoDocumento, uf.trimmed().toUpper(), estado.servico);
    // SOAP 1.2 carries the action as a parameter of the content type, not in a header of its own.
    pedido.contentType =
        "application/soap+xml; charset=utf-8; action=\"" + estado.servico.toUtf8() + "/consultaCadastro\"";
    pedido.answerTimeoutMs = estado.tempoMs;
    pedido.clientCertificate = Certificado_.caminho;
    pedido.clientCertificatePassword = Certificado_.senha;
    const http::Response resposta = Cliente_.Send(pedido);
    // A SOAP 1.2 fault comes with status 500: its reason says more than the status.
    try {
        return RetornoConsultaCadastro(resposta.body);
    } catch (const Exception &) {
        // Reached only when the body gave no retConsCad. A 503 with an HTML page is reported as
        // HTTP 503 instead of as bad XML; a body that mentions a Fault, or a status below 400,
        // keeps the original exception.
        if (resposta.status >= 400 && !resposta.body.contains("Fault"))
            throw http::HttpError(
                http::HttpError::Kind::Status,
                QStringLiteral("HTTP %1 %2").arg(resposta.status).arg(QString::fromLatin1(resposta.reason)),
                resposta.status);
        throw;
    }
}

} // namespace nfe
