// The taxpayer-registry query through the e-document manager, against a
// loopback manager: what each route sends, how each answer decides, every
// bad answer and failure ending in -1 with its reason and nothing cached,
// the one-day cache, the manager's address and the city by its code, the
// progress texts, and the window drawn after a query.

#include "ConsultaCadastroFixture.h"

#include "CaseTable.h"
#include "FaultInjection.h"
#include "PngPath.h"

#include "ExtCtrls.h"
#include "StdCtrls.h"

#include <QImage>
#include <QTimer>

namespace {

using loopback::Reply;
using testdb::num;
using testdb::text;

// What reaches the manager, by route.
struct RotaCase : casetable::NamedCase
{
    const char *mensageiro; // nullptr: NULL
    bool comCabecalhos;
};

class CadastroRota : public ConsultaCadastroFixture, public ::testing::WithParamInterface<RotaCase>
{
};

TEST_P(CadastroRota, SendsThePathTheEncodedQueryAndItsHeaders)
{
    const RotaCase &c = GetParam();
    db.exec("UPDATE TELVO_NFE.PARAMETROS SET MENSAGEIRO = :M",
            {{"M", c.mensageiro ? text(c.mensageiro) : dbserver::Value()}});
    Responde(RespostaCadastro("111", {EntradaCadastro()}));
    EXPECT_EQ(Consulta(QStringLiteral("12.345.678/0001-95"), QStringLiteral("SP")), 0);
    ASSERT_EQ(manager.RequestCount(), 1u) << "one request, no challenge round";
    const loopback::RecordedRequest pedido = manager.Requests().at(0);
    EXPECT_EQ(pedido.method, "GET");
    EXPECT_EQ(pedido.path, CaminhoConsulta);
    EXPECT_EQ(pedido.query, "grupo=Grupo%201%262&cnpj=11222333000181&CNPJConsCad=12.345.678%2F0001-95&UF=SP");
    for (const char *cabecalho : {"encode", "cnpj", "grupo", "Authorization"})
        EXPECT_EQ(pedido.HasHeader(cabecalho), c.comCabecalhos) << cabecalho;
    if (c.comCabecalhos) {
        EXPECT_EQ(pedido.Header("encode"), "true");
        EXPECT_EQ(pedido.Header("cnpj"), "11222333000181");
        EXPECT_EQ(pedido.Header("grupo"), "Grupo 1&2");
        EXPECT_EQ(pedido.Header("Authorization"),
                  "Basic " + QByteArray("usuario:" + SenhaManager.toUtf8()).toBase64().toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(Cadastro, CadastroRota,
                         ::testing::Values(RotaCase{{"ManagerWithAuthentication"}, "M", true},
                                           RotaCase{{"AnotherLetter"}, "E", false},
                                           RotaCase{{"LowerCaseIsAnotherLetter"}, "m", false},
                                           RotaCase{{"NoLetter"}, nullptr, false}),
                         casetable::CaseName);

// How an answer decides and what the window keeps of it.
struct RespostaCase : casetable::NamedCase
{
    std::string resposta;
    int resultado;
    QString situacaoRetorno;
    QString motivo;
    QString ie;       // of the entry kept
    QString endereco; // of the entry kept
    bool guardada;    // in the cache afterwards
};

class CadastroResposta : public ConsultaCadastroFixture, public ::testing::WithParamInterface<RespostaCase>
{
};

TEST_P(CadastroResposta, DecidesByStatusAndEntries)
{
    const RespostaCase &c = GetParam();
    // The customer's registration, with its punctuation.
    db.insert("TELVO_FIN.CLIENTE", {{"CODIGO_CLIENTE", num(100)},
                                    {"CGC", text("12.345.678/0001-95")},
                                    {"INSCRICAO_ESTADUAL", text("222.333.444.555")}});
    Responde(c.resposta);
    EXPECT_EQ(Consulta(), c.resultado);
    const TXMLCadastro &x = janela->XMLCadastro;
    EXPECT_EQ(x.XML.toStdString(), c.resposta);
    EXPECT_EQ(x.SituacaoRetorno, c.situacaoRetorno);
    EXPECT_EQ(x.MotivoRetorno, c.motivo);
    EXPECT_EQ(x.IE, c.ie);
    EXPECT_EQ(x.Endereco, c.endereco);
    EXPECT_EQ(LinhasCache(), c.guardada ? 1 : 0);
}

EntradaCadastro Entrada(const char *cSit, const char *ie, const char *lgr, const char *cpl = "")
{
    EntradaCadastro e;
    e.cSit = cSit;
    e.ie = ie;
    e.lgr = lgr;
    e.cpl = cpl;
    return e;
}

INSTANTIATE_TEST_SUITE_P(
    Cadastro, CadastroResposta,
    ::testing::Values(
        RespostaCase{{"OneEnabledEntry"},
                     RespostaCadastro("111", {Entrada("1", "110042490114", "Av. Paulista", "Sala 3")}),
                     0,
                     "111",
                     "Consulta cadastro com uma ocorrencia",
                     "110042490114",
                     "Av. Paulista, Sala 3",
                     true},
        RespostaCase{{"OneEntryNotEnabled"},
                     RespostaCadastro("111", {Entrada("0", "110042490114", "Av. Paulista")}),
                     1,
                     "111",
                     "Consulta cadastro com uma ocorrencia",
                     "110042490114",
                     "Av. Paulista",
                     true},
        RespostaCase{
            {"SeveralStopAtTheCustomersRegistration"},
            RespostaCadastro("112",
                             {Entrada("0", "111", "Rua Um"), Entrada("0", "222333444555", "Rua Dois"),
                              Entrada("1", "333", "Rua Tres")},
                             "Varias ocorrencias"),
            1,
            "112",
            "Varias ocorrencias",
            "222333444555",
            "Rua Dois",
            true},
        RespostaCase{{"SeveralStopAtTheFirstEnabled"},
                     RespostaCadastro("112",
                                      {Entrada("0", "111", "Rua Um"), Entrada("1", "222", "Rua Dois"),
                                       Entrada("0", "222333444555", "Rua Tres")},
                                      "Varias ocorrencias"),
                     0,
                     "112",
                     "Varias ocorrencias",
                     "222",
                     "Rua Dois",
                     true},
        RespostaCase{{"SeveralNoneDecidingGiveTheLast"},
                     RespostaCadastro("112", {Entrada("0", "111", "Rua Um"), Entrada("0", "222", "Rua Dois")},
                                      "Varias ocorrencias"),
                     1,
                     "112",
                     "Varias ocorrencias",
                     "222",
                     "Rua Dois",
                     true},
        RespostaCase{{"StaleComplementDoesNotLeak"},
                     RespostaCadastro(
                         "112", {Entrada("0", "111", "Rua Um", "Fundos"), Entrada("0", "222", "Rua Dois")},
                         "Varias ocorrencias"),
                     1,
                     "112",
                     "Varias ocorrencias",
                     "222",
                     "Rua Dois",
                     true},
        RespostaCase{{"SeveralWithoutEntriesDecideNothing"},
                     RespostaCadastro("112", {}, "Varias ocorrencias"),
                     -1,
                     "112",
                     "Varias ocorrencias",
                     "",
                     "",
                     true},
        RespostaCase{{"AnyOtherStatus"},
                     RespostaCadastro("259", {}, "CNPJ da consulta nao cadastrado como contribuinte na UF"),
                     -1,
                     "259",
                     "CNPJ da consulta nao cadastrado como contribuinte na UF",
                     "",
                     "",
                     true},
        RespostaCase{
            {"ManagerFailureText"}, "EspdManNFeException|Timeout;", -1, "", "Timeout", "", "", false}),
    casetable::CaseName);

TEST_F(ConsultaCadastroFixture, OneEntryFillsTheRecordAndTheWindowsLabels)
{
    EntradaCadastro e;
    e.cpl = "Conj. 12";
    e.cep = "01310-100"; // reduced to its digits
    Responde(RespostaCadastro("111", {e}));
    EXPECT_EQ(Consulta(), 0);
    const TXMLCadastro &x = janela->XMLCadastro;
    EXPECT_EQ(x.SituacaoCadastro, QStringLiteral("1"));
    EXPECT_EQ(x.Nome, QStringLiteral("Supermercado Bom Preço & Cia"));
    EXPECT_EQ(x.Fantasia, QStringLiteral("Bom Preço"));
    EXPECT_EQ(x.CNPJ, CnpjCliente);
    EXPECT_EQ(x.Endereco, QStringLiteral("Av. Paulista, Conj. 12"));
    EXPECT_EQ(x.Numero, QStringLiteral("1000"));
    EXPECT_EQ(x.Bairro, QStringLiteral("Bela Vista"));
    EXPECT_EQ(x.Cidade, QStringLiteral("São Paulo"));
    EXPECT_EQ(x.CEP, QStringLiteral("01310-100"));
    EXPECT_EQ(x.UF, QStringLiteral("SP"));
    EXPECT_EQ(x.RegimeApuracao, QStringLiteral("NORMAL"));
    EXPECT_EQ(x.CNAE, QStringLiteral("4711302"));
    EXPECT_EQ(janela->L_nome->Caption(), x.Nome);
    EXPECT_EQ(janela->R_endereco1->Caption(),
              QStringLiteral("Av. Paulista, Conj. 12 1000 Bela Vista São Paulo-SP"));
    EXPECT_EQ(janela->L_cep->Caption(), QStringLiteral("01310-100"));
    EXPECT_EQ(janela->_Documento, CnpjCliente);
    EXPECT_EQ(janela->NomeDocumento(), QStringLiteral("CNPJ"));
}

class CadastroFalha;

// Every bad answer or failure: -1, a reason that says what failed, no
// cache row, nothing raised, no password in the reason.
struct EntradaRuimCase : casetable::NamedCase
{
    std::function<void(CadastroFalha &)> prepara;
    QString motivo;         // part of MotivoRetorno
    bool semPedido = false; // the manager is not asked at all
};

class CadastroFalha : public ConsultaCadastroFixture, public ::testing::WithParamInterface<EntradaRuimCase>
{
public:
    void Serve(const Reply &r) { manager.Route("GET", CaminhoConsulta, r); }
    // The manager at a port where nothing listens, or at a server whose
    // certificate signs itself.
    void ManagerRecusa() { Manager(QStringLiteral("127.0.0.1"), recusa.Port()); }
    void ManagerAutoassinado()
    {
        tls = std::make_unique<loopback::LoopbackServer>(loopback::TlsSetup{ac.IssueSelfSigned(), {}});
        Manager(QStringLiteral("https://127.0.0.1"), tls->Port());
    }

private:
    void Manager(const QString &host, int porta)
    {
        db.exec("UPDATE TELVO_NFE.PARAMETROS SET EDOC_HOST = :H, EDOC_PORTA = :P",
                {{"H", text(host.toStdString())}, {"P", num(porta)}});
    }

    loopback::RefusingPort recusa;
    loopback::CertificateAuthority ac;
    std::unique_ptr<loopback::LoopbackServer> tls;
};

TEST_P(CadastroFalha, EndsInMinusOneWithItsReasonAndNothingCached)
{
    const EntradaRuimCase &c = GetParam();
    c.prepara(*this);
    int resultado = 0;
    EXPECT_NO_THROW(resultado = Consulta());
    EXPECT_EQ(resultado, -1);
    const TXMLCadastro &x = janela->XMLCadastro;
    EXPECT_TRUE(x.MotivoRetorno.contains(c.motivo, Qt::CaseInsensitive)) << x.MotivoRetorno.toStdString();
    EXPECT_FALSE(x.MotivoRetorno.contains(SenhaManager));
    EXPECT_FALSE(janela->LProgresso->Caption().contains(SenhaManager));
    EXPECT_TRUE(x.SituacaoRetorno.isEmpty());
    EXPECT_TRUE(x.SituacaoCadastro.isEmpty());
    EXPECT_EQ(LinhasCache(), 0);
    if (c.semPedido) {
        EXPECT_EQ(manager.RequestCount(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cadastro, CadastroFalha,
    ::testing::Values(
        EntradaRuimCase{{"BodyThatIsNotXml"},
                        [](CadastroFalha &f) { f.Serve(Reply(200, "cadastro indisponível")); },
                        "não é um XML válido"},
        EntradaRuimCase{{"TruncatedAnswer"},
                        [](CadastroFalha &f) {
                            f.Serve(Reply(200, RespostaCadastro("111", {EntradaCadastro()}).substr(0, 230)));
                        },
                        "não é um XML válido"},
        EntradaRuimCase{{"ConnectionClosedMidAnswer"},
                        [](CadastroFalha &f) {
                            f.Serve(Reply(200, RespostaCadastro("111", {EntradaCadastro()})).CloseAfter(120));
                        },
                        "transfer closed"},
        EntradaRuimCase{{"HtmlErrorPageWithOk"},
                        [](CadastroFalha &f) {
                            f.Serve(
                                Reply(200, "<html><body><h1>Erro interno</h1></body></html>", "text/html"));
                        },
                        "sem situação (cStat)"},
        EntradaRuimCase{{"DocumentTypeRefused"},
                        [](CadastroFalha &f) {
                            f.Serve(Reply(200,
                                          "<!DOCTYPE r [<!ENTITY e \"x\">]><retConsCad><cStat>111</cStat>"
                                          "<infCad><cSit>1</cSit></infCad></retConsCad>"));
                        },
                        "DTD"},
        EntradaRuimCase{
            {"NotFound"}, [](CadastroFalha &f) { f.Serve(Reply(404, "nada")); }, "HTTP 404 Not Found"},
        EntradaRuimCase{{"ServerError"},
                        [](CadastroFalha &f) { f.Serve(Reply(500, RespostaCadastro("111", {}))); },
                        "HTTP 500"},
        EntradaRuimCase{{"RefusedConnection"}, [](CadastroFalha &f) { f.ManagerRecusa(); }, "connect"},
        EntradaRuimCase{{"AnswerTimeout"},
                        [](CadastroFalha &f) {
                            f.Serve(Reply(200, RespostaCadastro("111", {EntradaCadastro()}))
                                        .Delay(std::chrono::milliseconds(3000)));
                            f.janela->TempoRespostaManagerMs = 200;
                        },
                        "timed out"},
        EntradaRuimCase{{"UnknownSelfSignedCertificate"},
                        [](CadastroFalha &f) { f.ManagerAutoassinado(); },
                        "self-signed"},
        EntradaRuimCase{{"MissingParameterRow"},
                        [](CadastroFalha &f) { f.db.exec("DELETE FROM TELVO_NFE.PARAMETROS"); },
                        "Parametros NFE não configurado para a empresa",
                        true},
        EntradaRuimCase{{"ParametersOfAnotherCompanyOnly"},
                        [](CadastroFalha &f) { f.db.setCompany(2); },
                        "Parametros NFE não configurado para a empresa",
                        true},
        EntradaRuimCase{{"CacheWriteFails"},
                        [](CadastroFalha &f) {
                            f.Serve(Reply(200, RespostaCadastro("111", {EntradaCadastro()})));
                            f.db.exec("DROP TABLE TELVO.CACHE_CADASTRO");
                            f.db.exec("CREATE TABLE TELVO.CACHE_CADASTRO (CNPJ VARCHAR2(20), UF VARCHAR2(2), "
                                      "XML VARCHAR2(10), DATA DATE DEFAULT SYSDATE)");
                        },
                        "ORA-12899"}),
    casetable::CaseName);

// A cache write that fails at any of its writes (the purge, the delete of
// the document's row, the insert) leaves the cache as it was.
TEST_F(ConsultaCadastroFixture, AFailedCacheWriteLeavesTheCacheAsItWas)
{
    GuardaNaCache(RespostaCadastro("111", {EntradaCadastro()}), 24 * 5, QStringLiteral("99999999000191"));
    GuardaNaCache(RespostaCadastro("111", {EntradaCadastro()}), 30);
    Responde(RespostaCadastro("111", {EntradaCadastro()}));
    const auto antes = testdb::SnapshotTables(db);
    for (const testdb::FaultEffect efeito :
         {testdb::FaultEffect::AbortStatement, testdb::FaultEffect::EndTransaction})
        for (int n = 1; n <= 3; ++n) {
            SCOPED_TRACE("write " + std::to_string(n));
            testdb::WriteFault falha(db, n, testdb::FaultRepeat::Once, efeito);
            EXPECT_EQ(Consulta(), -1);
            EXPECT_TRUE(falha.fired());
            EXPECT_TRUE(janela->XMLCadastro.MotivoRetorno.contains(testdb::injectedFaultMessage));
            EXPECT_EQ(testdb::ChangedTables(antes, testdb::SnapshotTables(db)), std::vector<std::string>());
        }
    testdb::WriteFault contagem(db, 0);
    EXPECT_EQ(Consulta(), 0);
    EXPECT_EQ(contagem.writes(), 3);
    EXPECT_EQ(LinhasCache(), 1);
}

// The cache: a day's answer spares the request; an older one, or one
// without a status, is replaced by a fresh answer.
struct CacheCase : casetable::NamedCase
{
    double horas;
    bool comStatus;
    std::size_t pedidos;
    int resultado; // the cached answer enables, the fresh one does not
};

class CadastroCache : public ConsultaCadastroFixture, public ::testing::WithParamInterface<CacheCase>
{
};

TEST_P(CadastroCache, UsesADaysAnswerAndReplacesAnOlderOne)
{
    const CacheCase &c = GetParam();
    const std::string guardada = c.comStatus ? RespostaCadastro("111", {Entrada("1", "1", "Guardada")})
                                             : "<retConsCad><xMotivo>sem status</xMotivo></retConsCad>";
    GuardaNaCache(guardada, c.horas);
    const std::string nova = RespostaCadastro("111", {Entrada("0", "1", "Nova")});
    Responde(nova);
    EXPECT_EQ(Consulta(), c.resultado);
    EXPECT_EQ(manager.RequestCount(), c.pedidos);
    ASSERT_EQ(LinhasCache(), 1);
    EXPECT_EQ(db.value("SELECT XML FROM TELVO.CACHE_CADASTRO").bytes, c.pedidos ? nova : guardada);
}

INSTANTIATE_TEST_SUITE_P(Cadastro, CadastroCache,
                         ::testing::Values(CacheCase{{"TwentyThreeHoursOld"}, 23, true, 0, 0},
                                           CacheCase{{"TwentyFiveHoursOld"}, 25, true, 1, 1},
                                           CacheCase{{"WithoutStatus"}, 1, false, 1, 1}),
                         casetable::CaseName);

struct TamanhoCase : casetable::NamedCase
{
    int tamanho;
    bool guardada;
};

class CadastroTamanho : public ConsultaCadastroFixture, public ::testing::WithParamInterface<TamanhoCase>
{
};

TEST_P(CadastroTamanho, AnswersPastTheColumnAreParsedNotStored)
{
    const TamanhoCase &c = GetParam();
    std::string resposta = RespostaCadastro("111", {EntradaCadastro()});
    const std::size_t marca = resposta.find("SP_NFE");
    resposta.insert(marca, c.tamanho - resposta.size(), 'x');
    ASSERT_EQ(QString::fromStdString(resposta).size(), c.tamanho);
    Responde(resposta);
    EXPECT_EQ(Consulta(), 0);
    EXPECT_EQ(janela->XMLCadastro.Nome, QStringLiteral("Supermercado Bom Preço & Cia"));
    EXPECT_EQ(LinhasCache(), c.guardada ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cadastro, CadastroTamanho,
                         ::testing::Values(TamanhoCase{{"FourThousandStored"}, 4000, true},
                                           TamanhoCase{{"FourThousandAndOneNotStored"}, 4001, false}),
                         casetable::CaseName);

// A write drops every row stored at or before the start of the day before
// yesterday, and the queried document's own row.
TEST_F(ConsultaCadastroFixture, AWritePurgesRowsFromTheDayBeforeYesterday)
{
    db.setClock(2024, 5, 22, 10, 0);
    const auto guarda = [this](const char *cnpj, const char *quando) {
        db.exec(std::string("INSERT INTO TELVO.CACHE_CADASTRO (CNPJ, UF, XML, DATA) VALUES ('") + cnpj +
                "', 'SP', '<cStat>111</cStat>', " + quando + ")");
    };
    guarda("1", "TO_DATE('20/05/2024 00:00:00', 'DD/MM/YYYY HH24:MI:SS')");
    guarda("2", "TO_DATE('19/05/2024 23:00:00', 'DD/MM/YYYY HH24:MI:SS')");
    guarda("3", "TO_DATE('20/05/2024 00:01:00', 'DD/MM/YYYY HH24:MI:SS')");
    guarda("12345678000195", "TO_DATE('20/05/2024 09:00:00', 'DD/MM/YYYY HH24:MI:SS')");
    Responde(RespostaCadastro("111", {EntradaCadastro()}));
    EXPECT_EQ(Consulta(), 0);
    EXPECT_EQ(LinhasCache("CNPJ IN ('1', '2')"), 0);
    EXPECT_EQ(LinhasCache("CNPJ = '3'"), 1);
    EXPECT_EQ(LinhasCache("CNPJ = '12345678000195' AND DATA = SYSDATE"), 1);
    EXPECT_EQ(LinhasCache(), 2);
}

// The manager's address: no scheme gets the plain-HTTP one, a host with a
// scheme in lower case keeps it, blanks around the host go.
struct HostCase : casetable::NamedCase
{
    QString host;
    bool tls;
};

class CadastroHost : public ConsultaCadastroFixture, public ::testing::WithParamInterface<HostCase>
{
};

TEST_P(CadastroHost, ReachesTheManagerItNames)
{
    const HostCase &c = GetParam();
    loopback::CertificateAuthority ac;
    loopback::LoopbackServer tls(loopback::TlsSetup{ac.IssueServer(), {}});
    loopback::LoopbackServer &alvo = c.tls ? tls : manager;
    alvo.Route("GET", CaminhoConsulta, Reply(200, RespostaCadastro("111", {EntradaCadastro()})));
    db.exec("UPDATE TELVO_NFE.PARAMETROS SET EDOC_HOST = :H, EDOC_PORTA = :P",
            {{"H", text(c.host.toStdString())}, {"P", num(alvo.Port())}});
    http::SetTrustedCaFile(QString::fromStdString(ac.caFile()));
    const int resultado = Consulta();
    http::SetTrustedCaFile({});
    EXPECT_EQ(resultado, 0) << janela->XMLCadastro.MotivoRetorno.toStdString();
    EXPECT_EQ(alvo.RequestCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cadastro, CadastroHost,
    ::testing::Values(HostCase{{"WithoutScheme"}, QStringLiteral("127.0.0.1"), false},
                      HostCase{{"PlainScheme"}, QStringLiteral("http://127.0.0.1"), false},
                      HostCase{{"BlanksAround"}, QStringLiteral("  127.0.0.1 "), false},
                      HostCase{{"TlsScheme"}, QStringLiteral("https://127.0.0.1"), true},
                      HostCase{{"TlsSchemeWithBlanks"}, QStringLiteral(" https://127.0.0.1"), true}),
    casetable::CaseName);

// A city given as "-" (or not at all) is taken by its code and state.
struct CidadeCase : casetable::NamedCase
{
    std::string xMun;
    std::string cMun;
    QString cidade;
};

class CadastroCidade : public ConsultaCadastroFixture, public ::testing::WithParamInterface<CidadeCase>
{
};

TEST_P(CadastroCidade, ComesFromTheAnswerOrByItsCode)
{
    const CidadeCase &c = GetParam();
    db.insert("TELVO_FIN.CIDADE", {{"ID_CIDADE", num(1)},
                                   {"DESCRICAO", text("Porto Alegre")},
                                   {"UF", text("RS")},
                                   {"CODIGO_MUNICIPIO_IBGE", num(4314902)}});
    db.insert("TELVO_FIN.CIDADE", {{"ID_CIDADE", num(2)},
                                   {"DESCRICAO", text("Outra de mesmo código")},
                                   {"UF", text("SC")},
                                   {"CODIGO_MUNICIPIO_IBGE", num(4314902)}});
    EntradaCadastro e;
    e.uf = "RS";
    e.xMun = c.xMun;
    e.cMun = c.cMun;
    Responde(RespostaCadastro("111", {e}));
    EXPECT_EQ(Consulta(), 0);
    EXPECT_EQ(janela->XMLCadastro.Cidade, c.cidade);
}

INSTANTIATE_TEST_SUITE_P(Cadastro, CadastroCidade,
                         ::testing::Values(CidadeCase{{"NamedInTheAnswer"}, "Canoas", "4314902", "Canoas"},
                                           CidadeCase{{"DashTakesItByCode"}, "-", "4314902", "Porto Alegre"},
                                           CidadeCase{{"EmptyTakesItByCode"}, "", "4314902", "Porto Alegre"},
                                           CidadeCase{{"UnknownCodeLeavesItEmpty"}, "-", "1100015", ""}),
                         casetable::CaseName);

// The progress texts in order, each shown with the application's pending
// events processed after it (a 0 ms timer sees every one) while the window
// is on screen.
TEST_F(ConsultaCadastroFixture, ShowsEachProgressTextAsItGoes)
{
    Responde(RespostaCadastro("111", {EntradaCadastro()}));
    janela->show();
    QStringList vistos;
    QTimer observador;
    observador.setInterval(0);
    QObject::connect(&observador, &QTimer::timeout, [&] {
        const QString texto = janela->LProgresso->Caption();
        if (vistos.isEmpty() || vistos.last() != texto)
            vistos << texto;
    });
    observador.start();
    Consulta();
    observador.stop();
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("Incializando variáveis de ambiente"),
                                   QStringLiteral("Manager eDoc Consultando Sefaz"),
                                   QStringLiteral("Analisando retorno"),
                                   QStringLiteral("Retorno: 111 - Consulta cadastro com uma ocorrencia")}));
}

TEST_F(ConsultaCadastroFixture, ADatabaseFailureOfTheParametersReportsTheFailedConnection)
{
    db.exec("DROP TABLE TELVO_NFE.PARAMETROS");
    EXPECT_EQ(Consulta(), -1);
    EXPECT_EQ(janela->LProgresso->Caption(), QStringLiteral("Conexão com eDoc falhou"));
    EXPECT_TRUE(janela->XMLCadastro.MotivoRetorno.contains(QStringLiteral("ORA-00942")));
    EXPECT_EQ(manager.RequestCount(), 0u);
}

// The window after a query, its answer panel open, as a user would see it
// once the query and the postal-code check have run.
TEST_F(ConsultaCadastroFixture, TheWindowDrawsTheAnswer)
{
    Responde(RespostaCadastro("111", {EntradaCadastro()}));
    janela->edDocumento->SetText(CnpjCliente);
    janela->LTipoDocumento->SetCaption(janela->NomeDocumento());
    janela->cmbUF->SetItemIndex(janela->cmbUF->Items().indexOf(QStringLiteral("SP")));
    EXPECT_EQ(Consulta(), 0);
    janela->Show();
    // Shown, the window opens without its answer panel; the query alone
    // does not open it (the window's own flow does).
    janela->resize(550, janela->v_Height);
    janela->Panel1->SetVisible(true);
    const QImage imagem = janela->grab().toImage();
    imagem.save(testsupport::PngPath(QStringLiteral("sefaz_consulta.png")));
    EXPECT_EQ(imagem.size(), QSize(550, 323));
    EXPECT_EQ(janela->cmbUF->Items().size(), 27);
    EXPECT_TRUE(janela->edDocumento->ReadOnly());
    EXPECT_TRUE(janela->R_endereco1->Checked());
}

} // namespace
