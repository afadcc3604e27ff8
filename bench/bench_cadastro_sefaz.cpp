// The taxpayer-registry query answered from its one-day cache, the inner
// step of a large manifest's registry check: BOLETIM_BENCH_CACHE cached
// answers (200,000 by default) of as many documents, each iteration a query
// of the next of 1,000 of them through the hidden registry window (its
// company parameters, the cache read, the answer parsed, the progress texts
// shown), against its two statements run bare on SQLite, prepared once,
// and again against those and plain Qt showing the query's four progress
// texts in a label, the application's pending events processed after each.
// The manager is port 1 of the loopback address, where nothing listens: a
// request would end in -1 and fail the run.

#include "CadastroSefazSQL.h"
#include "U_SEFAZ.h"

#include "BareSqlite.h"
#include "BenchRun.h"

#include <QCoreApplication>
#include <QLabel>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

int Respostas()
{
    const char *n = std::getenv("BOLETIM_BENCH_CACHE");
    return n ? std::max(1000, std::atoi(n)) : 200000;
}

constexpr int Consultados = 1000;

std::string Documento(int i)
{
    char texto[16];
    std::snprintf(texto, sizeof texto, "%014d", 10000000 + i * 7);
    return texto;
}

// A day's answer of one enabled taxpayer, as a state registry gives it.
std::string Resposta(int i)
{
    const std::string cnpj = Documento(i);
    return "<retConsCad versao=\"2.00\"><infCons><verAplic>SP_NFE_PL009_V4</verAplic><cStat>111</cStat>"
           "<xMotivo>Consulta cadastro com uma ocorrencia</xMotivo><UF>SP</UF><CNPJ>" +
           cnpj + "</CNPJ><dhCons>2024-05-22T08:00:00-03:00</dhCons><cUF>35</cUF><infCad><IE>" +
           std::to_string(110000000000LL + i) + "</IE><CNPJ>" + cnpj +
           "</CNPJ><UF>SP</UF><cSit>1</cSit><indCredNFe>1</indCredNFe><indCredCTe>4</indCredCTe><xNome>"
           "Supermercado Bom Pre&#231;o &amp; Cia Ltda</xNome><xFant>Bom Pre&#231;o</xFant><xRegApur>NORMAL "
           "- "
           "REGIME PERI&#211;DICO DE APURA&#199;&#195;O</xRegApur><CNAE>4711302</CNAE><dIniAtiv>2001-03-12"
           "</dIniAtiv><dUltSit>2019-07-01</dUltSit><ender><xLgr>AVENIDA PAULISTA</xLgr><nro>" +
           std::to_string(100 + i % 1900) +
           "</nro><xCpl>CONJ 12</xCpl><xBairro>BELA VISTA</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun>"
           "<CEP>01310100</CEP></ender></infCad></infCons></retConsCad>";
}

struct DadosCadastro : BenchDatabase
{
    const int total = Respostas();

    DadosCadastro()
    {
        using testdb::num;
        using testdb::text;
        db.setClock(2024, 5, 22, 10, 0);
        db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)},
                                        {"RAZAO_SOCIAL", text("Empresa 1")},
                                        {"CGC", text("11222333000181")},
                                        {"UF", text("SP")}});
        db.insert("TELVO_NFE.PARAMETROS", {{"CODIGO_EMPRESA", num(1)},
                                           {"EDOC_HOST", text("127.0.0.1")},
                                           {"EDOC_PORTA", num(1)},
                                           {"EDOC_GRUPO", text("1")},
                                           {"MENSAGEIRO", text("M")}});
        const double guardadaEm = db.value("SELECT SYSDATE - 0.5 FROM DUAL").number;
        db.insertRows("TELVO.CACHE_CADASTRO", {"CNPJ", "UF", "XML", "DATA"}, total, [guardadaEm](int i) {
            return testdb::Row{text(Documento(i)), text("SP"), text(Resposta(i)),
                               dbserver::Value::fromDate(guardadaEm)};
        });
        Conecta();
        db.setCompany(1);
    }

    // The document of iteration n, spread over the whole table.
    QString Consultado(int n) const
    {
        return QString::fromStdString(Documento(int((long long)(n % Consultados) * total / Consultados)));
    }
};

DadosCadastro &dados()
{
    static DadosCadastro d;
    return d;
}

void ConsultaDaCache(benchmark::State &state)
{
    FormPtr<TF_SEFAZ> janela(CreateForm<TF_SEFAZ>());
    int n = 0;
    for (auto _ : state) {
        if (janela->ConsultaCNPJ(1, dados().Consultado(n++), QStringLiteral("SP")) != 0) {
            state.SkipWithError(janela->XMLCadastro.MotivoRetorno.toUtf8().constData());
            break;
        }
    }
}
BENCHMARK(ConsultaDaCache)->Unit(benchmark::kMicrosecond);

void DuasConsultasNuas(benchmark::State &state)
{
    BareStatements nuas(dados().db.session());
    int n = 0;
    for (auto _ : state) {
        nuas.Read(cadastro::SqlParametrosEmpresa(), {});
        const std::string documento = dados().Consultado(n++).toStdString();
        if (nuas.Read(cadastro::SqlLeCache(),
                      {{"CNPJ", testdb::text(documento)}, {"UF", testdb::text("SP")}}) != 1) {
            state.SkipWithError("the cached answer is missing");
            break;
        }
    }
}
BENCHMARK(DuasConsultasNuas)->Unit(benchmark::kMicrosecond);

void ProgressoQt(benchmark::State &state)
{
    QLabel rotulo;
    const QString textos[] = {QStringLiteral("Incializando variáveis de ambiente"),
                              QStringLiteral("Manager eDoc Consultando Sefaz"),
                              QStringLiteral("Analisando retorno"),
                              QStringLiteral("Retorno: 111 - Consulta cadastro com uma ocorrencia")};
    for (auto _ : state)
        for (const QString &texto : textos) {
            rotulo.setText(texto);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
}
BENCHMARK(ProgressoQt)->Unit(benchmark::kMicrosecond);

} // namespace

// The trip bench of bench_viagem_soap.cpp, run in the same executable.
bool PreparaViagemSoap();
void ImprimeViagemSoap(const BenchRun<> &run);
// The card order bench of bench_cielo_pedido.cpp.
void PreparaPedidoCartao();
void ImprimePedidoCartao(const BenchRun<> &run);

int main(int argc, char **argv)
{
    BenchRun<> run(argc, argv);
    dados();
    if (!PreparaViagemSoap())
        return 1;
    PreparaPedidoCartao();
    run.Run();
    std::printf("%d cached answers; each query reads one of %d of them\n", dados().total, Consultados);
    run.PrintRatio("a cached registry answer against its two statements bare", "ConsultaDaCache",
                   {"DuasConsultasNuas"}, 1.5);
    run.PrintRatio("the same against its statements bare and Qt's progress texts", "ConsultaDaCache",
                   {"DuasConsultasNuas", "ProgressoQt"}, 1.5);
    ImprimeViagemSoap(run);
    ImprimePedidoCartao(run);
    return 0;
}
