#pragma once

// The postal-code service on the loopback fixture: it takes the two
// operations the module calls at the service's path, checks that each is
// SOAP-encoded in the port's namespace with typed parameters, that a postal
// code is eight digits and that pHashAut is the one the test expects, and
// answers what the test scripted: an array of addresses (empty, or of
// another type), a Fault, a malformed body, a cut connection or a delay.
// A request that fails a check is answered with a client Fault.

#include "FakeSoapService.h"
#include "WS_CEP.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fakecep {

inline constexpr char AcaoConsultaCep[] = "urn:U_ZQH-IZQHCep#ConsultaCep";
inline constexpr char AcaoConsultaEndereco[] = "urn:U_ZQH-IZQHCep#ConsultaEndereco";

struct EnderecoCep
{
    std::string cod_munic = "3550308";
    std::string cep = "01310100";
    std::string endereco = "AVENIDA PAULISTA";
    std::string uf = "SP";
    std::string nome_munic = "SAO PAULO";
    std::string bairro = "BELA VISTA";
};

// The answer of `operacao` holding `enderecos` as an array of `tipo`.
inline std::string RespostaCep(const std::string &operacao, const std::vector<EnderecoCep> &enderecos,
                               const std::string &tipo = "NS2:CepStruct")
{
    std::string itens;
    for (const EnderecoCep &e : enderecos)
        itens += "<item xsi:type=\"NS2:CepStruct\"><cod_munic xsi:type=\"xsd:string\">" + e.cod_munic +
                 "</cod_munic><cep xsi:type=\"xsd:string\">" + e.cep +
                 "</cep><endereco xsi:type=\"xsd:string\">" + e.endereco +
                 "</endereco><uf xsi:type=\"xsd:string\">" + e.uf +
                 "</uf><nome_munic xsi:type=\"xsd:string\">" + e.nome_munic +
                 "</nome_munic><bairro xsi:type=\"xsd:string\">" + e.bairro + "</bairro></item>";
    return "<?xml version=\"1.0\"?><SOAP-ENV:Envelope "
           "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\"><SOAP-ENV:Body "
           "SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><NS1:" +
           operacao +
           "Response xmlns:NS1=\"urn:U_ZQH-IZQHCep\" xmlns:NS2=\"urn:ActionWebService\"><return "
           "xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"" +
           tipo + "[" + std::to_string(enderecos.size()) + "]\">" + itens + "</return></NS1:" + operacao +
           "Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// The parameters of an encoded request, by name: their xsi:type and text;
// empty when the operation element is not in the port's namespace or has no
// encoding style.
struct ParametroCep
{
    std::string tipo, texto;
};
inline std::map<std::string, ParametroCep> ParametrosCep(const std::string &corpo)
{
    std::map<std::string, ParametroCep> parametros;
    QXmlStreamReader xml(QByteArray::fromStdString(corpo));
    const QString xsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
    int profundidade = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement)
            --profundidade;
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++profundidade;
        if (profundidade == 3 &&
            (xml.namespaceUri() != u"urn:U_ZQH-IZQHCep" ||
             xml.attributes().value(QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/"),
                                    QStringLiteral("encodingStyle")) !=
                 u"http://schemas.xmlsoap.org/soap/encoding/"))
            return {};
        if (profundidade == 4 && xml.namespaceUri().isEmpty()) {
            const std::string nome = xml.name().toString().toStdString();
            const std::string tipo =
                xml.attributes().value(xsi, QStringLiteral("type")).toString().toStdString();
            parametros[nome] = {tipo, xml.readElementText().toStdString()};
            --profundidade;
        }
    }
    return parametros;
}

class FakeServicoCep
{
public:
    FakeServicoCep() : servico(wscep::SoapPath) {}

    // The root that makes GetIZQHCep reach this service.
    QString Raiz() const
    {
        return servico.Address().chopped(int(std::char_traits<char>::length(wscep::SoapPath)));
    }

    // Answers `resposta` to the operation's requests that pass the checks.
    void Responde(const char *acao, loopback::Reply resposta)
    {
        servico.Answer(acao, [this, resposta](const loopback::RecordedRequest &pedido) {
            const std::string problema = Problema(pedido);
            if (aoReceber)
                aoReceber();
            return problema.empty() ? resposta : soaptest::FaultReply(500, "SOAP-ENV:Client", problema);
        });
    }
    void RespondeCep(const std::vector<EnderecoCep> &enderecos)
    {
        Responde(AcaoConsultaCep,
                 loopback::Reply(200, RespostaCep("ConsultaCep", enderecos), soaptest::XmlType));
    }
    void RespondeEndereco(const std::vector<EnderecoCep> &enderecos)
    {
        Responde(AcaoConsultaEndereco,
                 loopback::Reply(200, RespostaCep("ConsultaEndereco", enderecos), soaptest::XmlType));
    }

    std::vector<loopback::RecordedRequest> Pedidos() const { return servico.Requests(); }

    // The pHashAut a request must bring.
    std::string hashEsperado;
    // Runs when a request arrives, before the answer (another user's work).
    std::function<void()> aoReceber;

private:
    std::string Problema(const loopback::RecordedRequest &pedido) const
    {
        const auto parametros = ParametrosCep(pedido.body);
        if (parametros.empty())
            return "not an encoded request of the port";
        for (const auto &[nome, parametro] : parametros)
            if (parametro.tipo.rfind("xsd:", 0) != 0)
                return "parameter " + nome + " untyped";
        const auto hash = parametros.find("pHashAut");
        if (hash == parametros.end() || hash->second.texto != hashEsperado)
            return "pHashAut refused";
        const auto cep = parametros.find("cep");
        if (cep != parametros.end() && !QRegularExpression(QStringLiteral("^\\d{8}$"))
                                            .match(QString::fromStdString(cep->second.texto))
                                            .hasMatch())
            return "cep must be eight digits";
        return {};
    }

    soaptest::FakeSoapService servico;
};

} // namespace fakecep
