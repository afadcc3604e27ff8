// The transmission of a manifest's traceability documents: 200 orders of a
// participating customer, each with its stored document of about 2 KB,
// sent one at a time by the module's routine (settings, the order loop,
// each order's second connection, the SOAP call through the partner's
// port, the manifest's state) to a loopback fake of the partner that
// answers at once. Against the floor in the same run: the same statements
// on raw SQLite prepared once (a second handle for the documents, opened
// once, as the server keeps a closed sibling session's handle for the next),
// each request's envelope written by a bare QXmlStreamWriter (checked equal to
// the module's bytes), bare libcurl POSTing it with the same headers to the
// same server on one easy handle, a connection per document, as the module's
// HTTP layer does, and each answer's result read by a bare QXmlStreamReader
// pass; and against those POSTs alone.

#include "U_IntegracaoSafeTrace.h"

#include "BenchParte.h"
#include "BenchRun.h"

#include "FakeSoapService.h"
#include "LoopbackServer.h"
#include "ModuleLifecycle.h"
#include "ShellSettings.h"
#include "TestDatabase.h"

#include "BareSqlite.h"

#include <QString>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench_safetrace_envio {

constexpr int Pedidos = 200;
constexpr double Romaneio = 98001;
constexpr double PrimeiroPedido = 960001;
const char PapelDoBench[] = "papel-do-bench";

std::string Documento(int pedido)
{
    std::string xml = "<romaneio><pedido><numeroPedido>" + std::to_string(pedido) + "</numeroPedido>";
    for (int caixa = 0; xml.size() < 2000; ++caixa)
        xml += "<caixa><idCaixa>" + std::to_string(pedido * 100 + caixa) +
               "</idCaixa><pesoLiquidoProduto>12,500</pesoLiquidoProduto></caixa>";
    return xml + "</pedido></romaneio>";
}

// The partner's answer: the string result in the namespace the request
// came in.
loopback::Reply Aceita(const loopback::RecordedRequest &pedido)
{
    const auto inicio = pedido.body.find("xmlns=\"") + 7;
    const std::string ns = pedido.body.substr(inicio, pedido.body.find('"', inicio) - inicio);
    return loopback::Reply(200,
                           soaptest::Envelope(soaptest::Wrapper("xmlResponse", ns, "<return>OK</return>")),
                           soaptest::XmlType);
}

struct MundoEnvio
{
    testdb::TestDatabase db;
    QTemporaryDir pasta;
    soaptest::FakeSoapService parceiro{"/LeitorCarnesWS"};
    // The bodies and headers the first send posted, for the floor.
    std::vector<std::string> corpos;
    std::string acao;

    MundoEnvio()
    {
        using testdb::num;
        using testdb::text;
        parceiro.Answer("", [](const loopback::RecordedRequest &r) { return Aceita(r); });
        db.exec(
            "INSERT INTO TELVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, SIF) VALUES (1, 'Planta', 1234)");
        db.insert("TELVO_VEN.PARAMETROS", {{"CODIGO_EMPRESA", num(1)},
                                           {"INTEGRA_SAFE_TRACE", num(1)},
                                           {"URL_SAFE_TRACE", text(parceiro.Address().toStdString())},
                                           {"USUARIO_SAFE_TRACE", text("planta1")},
                                           {"SENHA_SAFE_TRACE", text("senha-do-bench")},
                                           {"DESTINATARIO_SAFE_TRACE", text("rastro@planta")}});
        db.exec("INSERT INTO TELVO_FIN.CLIENTE (CODIGO_CLIENTE, CGC, ATIVO_SAFE_TRACE) "
                "VALUES (1140, '12.345.678/0001-90', 1)");
        db.exec("INSERT INTO TELVO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO) VALUES (98001)");
        db.insert("TELVO_VEN.SAFETRACE", {{"ID_SAFETRACE", num(98120)},
                                          {"SEQUENCIAL_ROMANEIO", num(Romaneio)},
                                          {"XML_REMESSA", text("<romaneio/>")},
                                          {"SITUACAO", text("P")}});
        db.insertRows("TELVO_VEN.PEDIDO",
                      {"SEQUENCIAL_PEDIDO", "CODIGO_EMPRESA", "CODIGO_CLIENTE", "SEQUENCIAL_ROMANEIO"},
                      Pedidos, [](int i) {
                          return testdb::Row{num(PrimeiroPedido + i), num(1), num(1140), num(Romaneio)};
                      });
        db.insertRows("TELVO_VEN.SAFETRACE_PEDIDO",
                      {"ID_SAFETRACE_PEDIDO", "SEQUENCIAL_PEDIDO", "XML_REMESSA", "SITUACAO"}, Pedidos,
                      [](int i) {
                          return testdb::Row{num(970001 + i), num(PrimeiroPedido + i),
                                             text(Documento(int(PrimeiroPedido) + i)), text("E")};
                      });
        db.session().gatherStatistics();
        db.server().setRolePassword("TELVO_USER", PapelDoBench);
        ShellSettings ajustes;
        ajustes.RolePassword = QString::fromLatin1(PapelDoBench);
        shell::LoadModule(ajustes, pasta.path());
        shell::SyncWithHost(db.connection());
        // Once untimed, as the floor's bodies are taken before its loop.
        Envia();
        for (const loopback::RecordedRequest &r : parceiro.Requests())
            corpos.push_back(r.body);
        acao = parceiro.Requests().front().Header("SOAPAction");
    }
    ~MundoEnvio() { shell::UnloadModule(); }

    void Envia()
    {
        QString xml = QStringLiteral("<romaneio/>");
        safetrace::EnviarSafeTrace(xml, false, 1, Romaneio);
    }
};

MundoEnvio *Mundo = nullptr;

void EnvioDoModulo(benchmark::State &state)
{
    MedeEntre(state, {}, [] { Mundo->Envia(); }, {});
}
BOLETIM_BENCHMARK("safetrace_envio", EnvioDoModulo)->Unit(benchmark::kMillisecond);

std::size_t Guarda(char *dados, std::size_t tamanho, std::size_t quantos, void *resposta)
{
    static_cast<std::string *>(resposta)->append(dados, tamanho * quantos);
    return tamanho * quantos;
}

// The module's statements of one send as the engine runs them, with the
// stand-in's tables quoted by their dotted names.
const char *const ParametrosBare = R"(
SELECT INTEGRA_SAFE_TRACE, URL_SAFE_TRACE, USUARIO_SAFE_TRACE, SENHA_SAFE_TRACE, DESTINATARIO_SAFE_TRACE,
       ID_AUTO_TEXTO_SAFE_TRACE, HOST_SAFE_TRACE
  FROM "TELVO_VEN.PARAMETROS" WHERE CODIGO_EMPRESA = ?1)";
const char *const PedidosBare = R"(
SELECT PD.SEQUENCIAL_PEDIDO, E.SIF, P.DESTINATARIO_SAFE_TRACE
  FROM "TELVO_VEN.PEDIDO" PD
  JOIN "TELVO_FIS.EMPRESA" E ON E.CODIGO_EMPRESA = PD.CODIGO_EMPRESA
  JOIN "TELVO_VEN.PARAMETROS" P ON P.CODIGO_EMPRESA = PD.CODIGO_EMPRESA
  JOIN "TELVO_FIN.CLIENTE" C ON C.CODIGO_CLIENTE = PD.CODIGO_CLIENTE
 WHERE PD.SEQUENCIAL_ROMANEIO = ?1 AND IFNULL(P.INTEGRA_SAFE_TRACE, 0) = 1
   AND EXISTS (SELECT 1 FROM "TELVO_FIN.CLIENTE" G
                WHERE IFNULL(G.CGC_MATRIZ, G.CGC) = IFNULL(C.CGC_MATRIZ, C.CGC) AND IFNULL(G.ATIVO_SAFE_TRACE, 0) = 1)
 ORDER BY PD.SEQUENCIAL_PEDIDO)";
const char *const SemDocumentoBare = R"(
SELECT COUNT(*) FROM "TELVO_VEN.PEDIDO" PD JOIN "TELVO_FIN.CLIENTE" C ON C.CODIGO_CLIENTE = PD.CODIGO_CLIENTE
 WHERE PD.SEQUENCIAL_PEDIDO = ?1 AND IFNULL(C.ATIVO_SAFE_TRACE, 0) = 1
   AND NOT EXISTS (SELECT 1 FROM "TELVO_VEN.SAFETRACE_PEDIDO" SP
                    WHERE SP.SEQUENCIAL_PEDIDO = PD.SEQUENCIAL_PEDIDO AND SP.XML_REMESSA IS NOT NULL))";
const char *const DocumentosBare = R"(
SELECT PD.SEQUENCIAL_PEDIDO, SP.XML_REMESSA FROM "TELVO_VEN.PEDIDO" PD
  JOIN "TELVO_FIN.CLIENTE" C ON C.CODIGO_CLIENTE = PD.CODIGO_CLIENTE
  JOIN "TELVO_VEN.SAFETRACE_PEDIDO" SP ON SP.SEQUENCIAL_PEDIDO = PD.SEQUENCIAL_PEDIDO
 WHERE PD.SEQUENCIAL_ROMANEIO = ?1 AND PD.SEQUENCIAL_PEDIDO = ?2
   AND IFNULL(C.ATIVO_SAFE_TRACE, 0) = 1 AND SP.XML_REMESSA IS NOT NULL
 ORDER BY PD.SEQUENCIAL_PEDIDO, SP.ID_SAFETRACE_PEDIDO)";
const char *const RegistraEnvioBare = R"(
UPDATE "TELVO_VEN.SAFETRACE" SET DATA_ENVIO = datetime('now'), USUARIO_ENVIO = 'TELVO_USER', SITUACAO = 'E'
 WHERE SEQUENCIAL_ROMANEIO = ?1)";

// POSTs of documents on one easy handle, a connection of its own for each,
// as the module's HTTP layer keeps its handles from one call to the next
// and closes each call's connection.
class PostNu
{
public:
    explicit PostNu(const std::string &endereco) : Curl_(curl_easy_init())
    {
        Cabecalhos_ = curl_slist_append(nullptr, "Content-Type: text/xml; charset=utf-8");
        Cabecalhos_ = curl_slist_append(Cabecalhos_, ("SOAPAction: " + Mundo->acao).c_str());
        // As any client posting bodies of this size: no 100-continue round first.
        Cabecalhos_ = curl_slist_append(Cabecalhos_, "Expect:");
        curl_easy_setopt(Curl_, CURLOPT_URL, endereco.c_str());
        curl_easy_setopt(Curl_, CURLOPT_HTTPHEADER, Cabecalhos_);
        curl_easy_setopt(Curl_, CURLOPT_WRITEFUNCTION, Guarda);
        curl_easy_setopt(Curl_, CURLOPT_WRITEDATA, &Resposta_);
        curl_easy_setopt(Curl_, CURLOPT_FORBID_REUSE, 1L);
        // As the module's HTTP layer: no signal handler set and reset around
        // each transfer.
        curl_easy_setopt(Curl_, CURLOPT_NOSIGNAL, 1L);
    }
    ~PostNu()
    {
        curl_easy_cleanup(Curl_);
        curl_slist_free_all(Cabecalhos_);
    }
    PostNu(const PostNu &) = delete;
    PostNu &operator=(const PostNu &) = delete;

    bool Envia(const char *corpo, std::size_t tamanho)
    {
        Resposta_.clear();
        curl_easy_setopt(Curl_, CURLOPT_POSTFIELDS, corpo);
        curl_easy_setopt(Curl_, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(tamanho));
        return curl_easy_perform(Curl_) == CURLE_OK;
    }
    bool Envia(const std::string &corpo) { return Envia(corpo.data(), corpo.size()); }
    const std::string &Resposta() const { return Resposta_; }

private:
    CURL *Curl_;
    curl_slist *Cabecalhos_ = nullptr;
    std::string Resposta_;
};

// The request as the partner's port writes it: the document, the user and
// the password in the operation's element.
QByteArray EnvelopeNu(const QString &documento, const QString &usuario, const QString &senha)
{
    static const QString soap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
    QByteArray corpo;
    QXmlStreamWriter xml(&corpo);
    xml.writeStartDocument();
    xml.writeNamespace(soap, QStringLiteral("soap"));
    xml.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("xsi"));
    xml.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema"), QStringLiteral("xsd"));
    xml.writeStartElement(soap, QStringLiteral("Envelope"));
    xml.writeStartElement(soap, QStringLiteral("Body"));
    xml.writeStartElement(QStringLiteral("xml"));
    xml.writeAttribute(QStringLiteral("xmlns"), QString());
    xml.writeTextElement(QStringLiteral("xml"), documento);
    xml.writeTextElement(QStringLiteral("codigoEmpresa"), usuario);
    xml.writeTextElement(QStringLiteral("senha"), senha);
    for (int aberto = 0; aberto < 3; ++aberto)
        xml.writeEndElement();
    return corpo;
}

// The answer's result, by one bare reader pass.
QString ResultadoNu(const std::string &resposta)
{
    QXmlStreamReader xml(QByteArray::fromRawData(resposta.data(), qsizetype(resposta.size())));
    QString resultado;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"return")
            resultado = xml.readElementText();
    return xml.hasError() ? QString() : resultado;
}

// The second connection of the sends: a handle of its own on the same
// database, its documents' statement prepared once.
struct SegundaConexao
{
    std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> handle{nullptr, &sqlite3_close_v2};
    BareStmt documentos{nullptr, &sqlite3_finalize};

    explicit SegundaConexao(const std::string &uri)
    {
        sqlite3 *raw = nullptr;
        if (sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
            throw std::runtime_error("the second connection did not open");
        handle.reset(raw);
        documentos = PreparaBare(raw, DocumentosBare);
    }
};

const char *ColunaTexto(sqlite3_stmt *s, int coluna)
{
    const unsigned char *texto = sqlite3_column_text(s, coluna);
    return texto ? reinterpret_cast<const char *>(texto) : "";
}

void Passo(sqlite3_stmt *s)
{
    while (sqlite3_step(s) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            BareQuery::ReadColumn(s, c);
    sqlite3_reset(s);
}

// The same send by the bare means: the settings, the manifest's orders, and
// per order its stored documents read on the second connection, each
// POSTed (the check for a missing document when it showed none), and the
// manifest's state written.
void EnvioCurlNu(benchmark::State &state)
{
    bool conferido = false;
    sqlite3 *sessao = Mundo->db.session().handle();
    const BareStmt parametros = PreparaBare(sessao, ParametrosBare);
    const BareStmt pedidos = PreparaBare(sessao, PedidosBare);
    const BareStmt semDocumento = PreparaBare(sessao, SemDocumentoBare);
    const BareStmt registra = PreparaBare(sessao, RegistraEnvioBare);
    PostNu post(Mundo->parceiro.Address().toStdString());
    const SegundaConexao segunda(Mundo->db.server().uri());
    for (auto _ : state) {
        sqlite3_bind_double(parametros.get(), 1, 1);
        QString usuario, senha;
        if (sqlite3_step(parametros.get()) == SQLITE_ROW) {
            usuario = QString::fromUtf8(ColunaTexto(parametros.get(), 2)).trimmed();
            senha = QString::fromUtf8(ColunaTexto(parametros.get(), 3)).trimmed();
        }
        sqlite3_reset(parametros.get());
        QStringList respostas;
        std::vector<double> doRomaneio;
        std::size_t enviados = 0;
        sqlite3_bind_double(pedidos.get(), 1, Romaneio);
        while (sqlite3_step(pedidos.get()) == SQLITE_ROW)
            doRomaneio.push_back(sqlite3_column_double(pedidos.get(), 0));
        sqlite3_reset(pedidos.get());
        for (const double pedido : doRomaneio) {
            sqlite3_stmt *documentos = segunda.documentos.get();
            sqlite3_bind_double(documentos, 1, Romaneio);
            sqlite3_bind_double(documentos, 2, pedido);
            bool algum = false;
            while (sqlite3_step(documentos) == SQLITE_ROW) {
                algum = true;
                // The module ends a document with a line break.
                const QByteArray corpo = EnvelopeNu(
                    QString::fromUtf8(ColunaTexto(documentos, 1)) + QLatin1String("\r\n"), usuario, senha);
                // The bytes posted are the module's, or the floor times other work.
                if (!conferido &&
                    (enviados >= Mundo->corpos.size() || corpo.toStdString() != Mundo->corpos[enviados])) {
                    state.SkipWithError("the bare envelope is not the module's request");
                    return;
                }
                ++enviados;
                if (!post.Envia(corpo.constData(), std::size_t(corpo.size()))) {
                    state.SkipWithError("the partner did not answer");
                    return;
                }
                const QString resultado = ResultadoNu(post.Resposta());
                if (resultado.contains(QLatin1String("FALHA"), Qt::CaseInsensitive))
                    break;
                respostas << resultado;
            }
            sqlite3_reset(documentos);
            // The check for a missing document, for an order that showed none.
            if (!algum) {
                sqlite3_bind_double(semDocumento.get(), 1, pedido);
                Passo(semDocumento.get());
            }
            sqlite3_bind_double(registra.get(), 1, Romaneio);
            Passo(registra.get());
        }
        // A floor that read fewer documents than the module sent times less work.
        if (enviados != Mundo->corpos.size()) {
            state.SkipWithError("the floor posted fewer documents than the module");
            return;
        }
        conferido = true;
        benchmark::DoNotOptimize(respostas.join(QStringLiteral(", ")));
    }
}
BOLETIM_BENCHMARK("safetrace_envio", EnvioCurlNu)->Unit(benchmark::kMillisecond);

// The issue's floor: the same bodies POSTed one after another, nothing else.
void PostsCurlNus(benchmark::State &state)
{
    PostNu post(Mundo->parceiro.Address().toStdString());
    for (auto _ : state)
        for (const std::string &corpo : Mundo->corpos)
            if (!post.Envia(corpo)) {
                state.SkipWithError("the partner did not answer");
                return;
            }
}
BOLETIM_BENCHMARK("safetrace_envio", PostsCurlNus)->Unit(benchmark::kMillisecond);

int Principal(int argc, char **argv)
{
    BenchRun<> run(argc, argv);
    MundoEnvio mundo;
    Mundo = &mundo;
    if (int(mundo.corpos.size()) != Pedidos) {
        std::printf("the first send posted %zu documents, not %d\n", mundo.corpos.size(), Pedidos);
        return 1;
    }
    run.Run();
    std::printf("a manifest of %d orders, each document of about %zu bytes sent to the loopback partner\n",
                Pedidos, mundo.corpos.front().size());
    run.PrintRatio(
        "the manifest's documents sent one order at a time, against the same statements on raw SQLite, "
        "the requests written and answers read by bare Qt streams and bare libcurl POSTs",
        "EnvioDoModulo", {"EnvioCurlNu"}, 1.5);
    run.PrintRatio("the same send against bare libcurl POSTs of the same bodies alone", "EnvioDoModulo",
                   {"PostsCurlNus"}, 1.5);
    Mundo = nullptr;
    return 0;
}
const RegistroDeParte registro("safetrace_envio", Principal);

} // namespace bench_safetrace_envio
