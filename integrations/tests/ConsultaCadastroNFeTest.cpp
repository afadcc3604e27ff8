// Route "N": the registry query straight at the state's service, against a
// loopback HTTPS service that wants the company's certificate: the envelope
// it gets, the answer taken from the SOAP reply, and each failure ending in
// -1 with its reason.

#include "ConsultaCadastroFixture.h"

#include "CaseTable.h"
#include "ConsultaCadastroNFe.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <map>

namespace {

using loopback::Reply;
using testdb::text;

const QString SenhaCertificado = QStringLiteral("senha-do-certificado-nao-aparece");
const char *const CaminhoServico = "/ws/cadconsultacadastro4.asmx";

// The answer with every element under the prefix ns2, in a SOAP 1.2 reply.
std::string RespostaSoap(const std::string &retorno)
{
    static const QRegularExpression abre(QStringLiteral("<(/?)([A-Za-z])"));
    QString prefixado = QString::fromStdString(retorno).replace(abre, QStringLiteral("<\\1ns2:\\2"));
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg "
           "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4\" "
           "xmlns:ns2=\"http://www.portalfiscal.inf.br/nfe\">" +
           prefixado.toStdString() + "</nfeResultMsg></soap:Body></soap:Envelope>";
}

class ConsultaNFeFixture : public ConsultaCadastroFixture
{
public:
    ConsultaNFeFixture()
    {
        db.exec("UPDATE TELVO_NFE.PARAMETROS SET MENSAGEIRO = 'N', CAMINHO_CERTIFICADO = :C, "
                "SENHA_CERTIFICADO = :S",
                {{"C", text(certificado.p12File)}, {"S", text(SenhaCertificado.toStdString())}});
        EscreveConfiguracao(
            "[ConsultaCadastro]\nTimeout=3000\n[Enderecos]\nSP=" + servico.Url(CaminhoServico) + "\n");
        qputenv("BOLETIM_NFE_CONFIG", configuracao.toLocal8Bit());
        http::SetTrustedCaFile(QString::fromStdString(ac.caFile()));
    }
    ~ConsultaNFeFixture() override
    {
        http::SetTrustedCaFile({});
        qunsetenv("BOLETIM_NFE_CONFIG");
    }

    void EscreveConfiguracao(const std::string &texto)
    {
        QFile arquivo(configuracao);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(texto.c_str());
    }

    void ServicoResponde(const Reply &resposta) { servico.Route("POST", CaminhoServico, resposta); }

    loopback::CertificateAuthority ac;
    loopback::CertificateAuthority outra{"Outra AC"};
    loopback::CertifiedKey certificado =
        ac.IssueClient("Empresa Demonstração", SenhaCertificado.toStdString());
    loopback::LoopbackServer servico{loopback::TlsSetup{ac.IssueServer(), ac.caFile()}};
    QTemporaryDir pasta;
    QString configuracao = pasta.filePath(QStringLiteral("nfeConfig.ini"));
};

// The elements of the envelope a service got, by local name.
std::map<QString, QString> ElementosDoEnvelope(const std::string &corpo, QString &versao)
{
    std::map<QString, QString> elementos;
    QXmlStreamReader leitor(QByteArray::fromStdString(corpo));
    while (!leitor.atEnd()) {
        if (leitor.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (leitor.name() == QLatin1String("ConsCad")) {
            versao = leitor.attributes().value(QStringLiteral("versao")).toString();
            elementos[QStringLiteral("ConsCad@ns")] = leitor.namespaceUri().toString();
        } else if (leitor.name() == QLatin1String("Envelope")) {
            elementos[QStringLiteral("Envelope@ns")] = leitor.namespaceUri().toString();
        } else if (leitor.name() == QLatin1String("xServ") || leitor.name() == QLatin1String("UF") ||
                   leitor.name() == QLatin1String("CNPJ")) {
            const QString nome = leitor.name().toString();
            elementos[nome] = leitor.readElementText();
        }
    }
    EXPECT_FALSE(leitor.hasError()) << leitor.errorString().toStdString();
    return elementos;
}

TEST_F(ConsultaNFeFixture, AsksTheStatesServiceWithTheCompanysCertificate)
{
    ServicoResponde(
        Reply(200, RespostaSoap(RespostaCadastro("111", {EntradaCadastro()})), "application/soap+xml"));
    EXPECT_EQ(Consulta(), 0) << janela->XMLCadastro.MotivoRetorno.toStdString();
    EXPECT_EQ(manager.RequestCount(), 0u);
    ASSERT_EQ(servico.RequestCount(), 1u);
    const loopback::RecordedRequest pedido = servico.Requests().at(0);
    EXPECT_EQ(pedido.method, "POST");
    EXPECT_EQ(pedido.clientCertificate, "Empresa Demonstração");
    EXPECT_EQ(pedido.Header("Content-Type"),
              "application/soap+xml; charset=utf-8; "
              "action=\"http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4/consultaCadastro\"");
    QString versao;
    const auto elementos = ElementosDoEnvelope(pedido.body, versao);
    EXPECT_EQ(versao, QStringLiteral("2.00"));
    EXPECT_EQ(elementos.at(QStringLiteral("Envelope@ns")),
              QStringLiteral("http://www.w3.org/2003/05/soap-envelope"));
    EXPECT_EQ(elementos.at(QStringLiteral("ConsCad@ns")),
              QStringLiteral("http://www.portalfiscal.inf.br/nfe"));
    EXPECT_EQ(elementos.at(QStringLiteral("xServ")), QStringLiteral("CONS-CAD"));
    EXPECT_EQ(elementos.at(QStringLiteral("UF")), QStringLiteral("SP"));
    EXPECT_EQ(elementos.at(QStringLiteral("CNPJ")), CnpjCliente);
    // The answer is the retConsCad element without its prefixes.
    EXPECT_TRUE(janela->XMLCadastro.XML.startsWith(QStringLiteral("<retConsCad versao=\"2.00\"><infCons>")))
        << janela->XMLCadastro.XML.toStdString();
    EXPECT_EQ(janela->XMLCadastro.Nome, QStringLiteral("Supermercado Bom Preço & Cia"));
    EXPECT_EQ(janela->XMLCadastro.Cidade, QStringLiteral("São Paulo"));
    EXPECT_EQ(LinhasCache(), 1);
}

struct FalhaNFeCase : casetable::NamedCase
{
    std::function<void(ConsultaNFeFixture &)> prepara;
    QString motivo;
};

class CadastroNFeFalha : public ConsultaNFeFixture, public ::testing::WithParamInterface<FalhaNFeCase>
{
};

TEST_P(CadastroNFeFalha, EndsInMinusOneWithItsReason)
{
    const FalhaNFeCase &c = GetParam();
    ServicoResponde(Reply(200, RespostaSoap(RespostaCadastro("111", {EntradaCadastro()}))));
    c.prepara(*this);
    int resultado = 0;
    EXPECT_NO_THROW(resultado = Consulta());
    EXPECT_EQ(resultado, -1);
    const QString &motivo = janela->XMLCadastro.MotivoRetorno;
    EXPECT_TRUE(motivo.contains(c.motivo, Qt::CaseInsensitive)) << motivo.toStdString();
    EXPECT_FALSE(motivo.contains(SenhaCertificado));
    EXPECT_TRUE(janela->XMLCadastro.SituacaoRetorno.isEmpty());
    EXPECT_EQ(LinhasCache(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cadastro, CadastroNFeFalha,
    ::testing::Values(
        FalhaNFeCase{{"CertificateOfAnotherAuthority"},
                     [](ConsultaNFeFixture &f) {
                         const auto alheio =
                             f.outra.IssueClient("Outra Empresa", SenhaCertificado.toStdString());
                         f.db.exec("UPDATE TELVO_NFE.PARAMETROS SET CAMINHO_CERTIFICADO = :C",
                                   {{"C", text(alheio.p12File)}});
                     },
                     "alert unknown ca"},
        FalhaNFeCase{{"WrongCertificatePassword"},
                     [](ConsultaNFeFixture &f) {
                         f.db.exec("UPDATE TELVO_NFE.PARAMETROS SET SENHA_CERTIFICADO = 'outra'");
                     },
                     "PKCS12"},
        FalhaNFeCase{{"MissingConfigurationFile"},
                     [](ConsultaNFeFixture &f) { QFile::remove(f.configuracao); },
                     "Arquivo de configuração da consulta de cadastro não encontrado"},
        FalhaNFeCase{
            {"StateWithoutAddress"},
            [](ConsultaNFeFixture &f) { f.EscreveConfiguracao("[Enderecos]\nRS=https://127.0.0.1:1/x\n"); },
            "não tem o endereço da consulta de cadastro da UF \"SP\""},
        FalhaNFeCase{
            {"SoapFault"},
            [](ConsultaNFeFixture &f) {
                f.ServicoResponde(Reply(
                    500,
                    "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
                    "<soap:Fault><soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code><soap:Reason>"
                    "<soap:Text xml:lang=\"pt\">Rejeicao: Certificado Transmissor invalido</soap:Text>"
                    "</soap:Reason></soap:Fault></soap:Body></soap:Envelope>",
                    "application/soap+xml"));
            },
            "respondeu com uma falha: Rejeicao: Certificado Transmissor invalido"},
        FalhaNFeCase{{"AnswerWithoutTheRegistryElement"},
                     [](ConsultaNFeFixture &f) {
                         f.ServicoResponde(Reply(200, RespostaSoap("<outro versao=\"1\"><x>1</x></outro>")));
                     },
                     "sem o elemento retConsCad"},
        FalhaNFeCase{{"ErrorStatusWithoutFault"},
                     [](ConsultaNFeFixture &f) { f.ServicoResponde(Reply(503, "indisponivel")); },
                     "HTTP 503"},
        FalhaNFeCase{{"TimeoutOfTheConfiguration"},
                     [](ConsultaNFeFixture &f) {
                         f.EscreveConfiguracao("[ConsultaCadastro]\nTimeout=200\n[Enderecos]\nSP=" +
                                               f.servico.Url(CaminhoServico) + "\n");
                         f.ServicoResponde(
                             Reply(200, RespostaSoap(RespostaCadastro("111", {EntradaCadastro()})))
                                 .Delay(std::chrono::milliseconds(3000)));
                     },
                     "timed out"}),
    casetable::CaseName);

} // namespace
