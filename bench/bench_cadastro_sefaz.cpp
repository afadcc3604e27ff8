// The taxpayer-registry query answered from its one-day cache, the inner
// step of a large manifest's registry check: BOLETIM_BENCH_CACHE cached
// answers (200,000 by default) of as many documents, each iteration a query
// of the next of 1,000 of them through the hidden registry window (its
// company parameters, the cache read, the answer parsed, the progress texts
// shown), against the same work done bare: its two statements on SQLite,
// prepared once, and the answer's fields read by one QXmlStreamReader pass;
// again against those and plain Qt showing the query's four progress texts
// in a label, the application's pending events processed after each; and,
// for comparison with earlier runs, against the two statements alone.
// The manager is port 1 of the loopback address, where nothing listens: a
// request would end in -1 and fail the run.

#include "CadastroSefazSQL.h"
#include "ExpedicaoConsultaSefazSQL.h"
#include "PedidoValidacaoSQL.h"
#include "U_ExpedicaoNovoConsultaClienteSefaz.h"
#include "U_SEFAZ.h"

#include "StdCtrls.h"

#include "BareSqlite.h"
#include "BenchParte.h"
#include "BenchRun.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QProgressBar>
#include <QTextEdit>
#include <QString>
#include <QXmlStreamReader>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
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
        CargaDoRomaneio();
        Conecta();
        db.setCompany(1);
    }

    // Manifest 1 of 300 orders: 200 of company customers the cache answers
    // for, 20 of customers blocked already, 80 of persons; 30 of the orders
    // name a consignee the cache answers for. Beside them, the history of
    // other customers: 100,000 block rows and 200,000 occurrences.
    void CargaDoRomaneio()
    {
        using testdb::num;
        using testdb::text;
        db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(1)}, {"LOCAL_EXPEDICAO", text("L")}});
        db.insert("TELVO_VEN.CATEGORIA_PEDIDO", {{"SEQUENCIAL_CATEGORIA_PEDIDO", num(1)}});
        db.exec("UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET GERAR_NOTA_REMESSA = 1");
        db.insertRows("TELVO_FIN.CLIENTE", {"CODIGO_CLIENTE", "NOME_FANTAZIA", "CGC", "UF", "TIPO_PESSOA"},
                      330, [this](int i) {
                          return testdb::Row{num(i + 1), text("Cliente " + std::to_string(i + 1)),
                                             text(Documento(i * (total / 330))), text("SP"),
                                             text(i >= 220 && i < 300 ? "F" : "J")};
                      });
        db.insertRows(
            "TELVO_VEN.PEDIDO",
            {"SEQUENCIAL_PEDIDO", "CODIGO_EMPRESA", "SEQUENCIAL_ROMANEIO", "CODIGO_CLIENTE",
             "CODIGO_CLIENTE_REMESSA", "SEQUENCIAL_CATEGORIA_PEDIDO"},
            300, [](int i) {
                return testdb::Row{
                    num(i + 1), num(1), num(1), num(i + 1), i < 30 ? num(301 + i) : dbserver::Value::null(),
                    num(1)};
            });
        const double ontem = db.value("SELECT SYSDATE - 1 FROM DUAL").number;
        db.insertRows("TELVO_FIN.HISTORICO_BLOQUEIO_CLIENTE",
                      {"ID_HISTORICO_BLOQUEIO", "CODIGO_CLIENTE", "DATA", "TIPO"}, 100000, [ontem](int i) {
                          // The first 20 block customers 201 to 220; the rest other customers'.
                          const double cliente = i < 20 ? 201 + i : 1000 + i % 40000;
                          return testdb::Row{num(1000000 + i), num(cliente),
                                             dbserver::Value::fromDate(ontem - i % 300),
                                             text(i < 20 ? "B" : (i % 2 ? "B" : "D"))};
                      });
        db.insertRows("TELVO_FIN.OCORRENCIA_CLIENTE",
                      {"SEQUENCIAL_OCORRENCIA_CLIENTE", "CODIGO_CLIENTE", "TIPO_CONSULTA", "HISTORICO"},
                      200000, [](int i) {
                          return testdb::Row{num(1000000 + i), num(1000 + i % 50000), text("Z"),
                                             text("Consulta Automática Sefaz")};
                      });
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
BOLETIM_BENCHMARK("integrations", ConsultaDaCache)->Unit(benchmark::kMicrosecond);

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
BOLETIM_BENCHMARK("integrations", DuasConsultasNuas)->Unit(benchmark::kMicrosecond);

// What the bare side reads into the query's record; the complement apart,
// as the query joins it to the street.
struct LidoNu : TXMLCadastro
{
    QString Complemento;
};

struct CampoNu
{
    const char16_t *tag;
    QString LidoNu::*campo;
    bool decodificado; // else as written: the query keeps these undecoded
};

const CampoNu CamposDoTopo[] = {{u"cStat", &LidoNu::SituacaoRetorno, false},
                                {u"xMotivo", &LidoNu::MotivoRetorno, false}};
const CampoNu CamposDaEntrada[] = {{u"cSit", &LidoNu::SituacaoCadastro, false},
                                   {u"xNome", &LidoNu::Nome, true},
                                   {u"xFant", &LidoNu::Fantasia, true},
                                   {u"CNPJ", &LidoNu::CNPJ, false},
                                   {u"IE", &LidoNu::IE, false},
                                   {u"UF", &LidoNu::UF, false},
                                   {u"xRegApur", &LidoNu::RegimeApuracao, false},
                                   {u"CNAE", &LidoNu::CNAE, false},
                                   {u"xLgr", &LidoNu::Endereco, true},
                                   {u"xCpl", &LidoNu::Complemento, true},
                                   {u"nro", &LidoNu::Numero, false},
                                   {u"xBairro", &LidoNu::Bairro, true},
                                   {u"xMun", &LidoNu::Cidade, true},
                                   {u"CEP", &LidoNu::CEP, false}};

// The text of the element the reader stands on, as written between its tags.
QString ComoEscrito(QXmlStreamReader &leitor, const QString &xml)
{
    const qint64 inicio = leitor.characterOffset();
    const qsizetype fechamento = leitor.name().size() + 3;
    leitor.skipCurrentElement();
    return xml.mid(inicio, leitor.characterOffset() - fechamento - inicio);
}

template <std::size_t N> void LeCampo(QXmlStreamReader &leitor, const CampoNu (&campos)[N], LidoNu &lido)
{
    for (const CampoNu &c : campos)
        if (leitor.name() == QStringView(c.tag)) {
            lido.*c.campo = c.decodificado ? leitor.readElementText() : ComoEscrito(leitor, lido.XML);
            return;
        }
}

// One QXmlStreamReader pass over the answer: the status at its top, then
// the first entry's fields; the record finished as the query shows it.
void LeRespostaNua(LidoNu &lido)
{
    QXmlStreamReader leitor(lido.XML);
    bool naEntrada = false;
    while (leitor.readNext() != QXmlStreamReader::EndDocument && !leitor.hasError()) {
        if (leitor.isEndElement() && leitor.name() == u"infCad")
            break;
        if (!leitor.isStartElement())
            continue;
        if (leitor.name() == u"infCad")
            naEntrada = true;
        else if (naEntrada)
            LeCampo(leitor, CamposDaEntrada, lido);
        else
            LeCampo(leitor, CamposDoTopo, lido);
    }
    if (!lido.Complemento.isEmpty())
        lido.Endereco += QStringLiteral(", ") + lido.Complemento;
    lido.CEP.removeIf([](QChar c) { return !c.isDigit(); });
    if (!lido.CEP.isEmpty())
        lido.CEP.insert(5, QLatin1Char('-'));
}

// The two statements, the answer's text taken from the cache row, its
// fields read; false when the row is missing.
bool ConsultaNua(BareStatements &nuas, const QString &documento, LidoNu &lido)
{
    nuas.Read(cadastro::SqlParametrosEmpresa(), {});
    const BareQuery &cache = nuas(cadastro::SqlLeCache());
    const std::string cnpj = documento.toStdString();
    cache.BindText("CNPJ", cnpj.c_str());
    cache.BindText("UF", "SP");
    sqlite3_stmt *s = cache.Get();
    const bool achou = sqlite3_step(s) == SQLITE_ROW;
    if (achou)
        lido.XML = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)),
                                     sqlite3_column_bytes(s, 0));
    sqlite3_reset(s);
    if (achou)
        LeRespostaNua(lido);
    return achou;
}

// The first field where the bare read differs from the query's record; null when none.
const char *DiferenteDoNosso(const TXMLCadastro &nu, const TXMLCadastro &nosso)
{
    static const std::pair<const char *, QString TXMLCadastro::*> campos[] = {
        {"XML", &TXMLCadastro::XML},
        {"SituacaoRetorno", &TXMLCadastro::SituacaoRetorno},
        {"MotivoRetorno", &TXMLCadastro::MotivoRetorno},
        {"SituacaoCadastro", &TXMLCadastro::SituacaoCadastro},
        {"Nome", &TXMLCadastro::Nome},
        {"Fantasia", &TXMLCadastro::Fantasia},
        {"CNPJ", &TXMLCadastro::CNPJ},
        {"IE", &TXMLCadastro::IE},
        {"Endereco", &TXMLCadastro::Endereco},
        {"Numero", &TXMLCadastro::Numero},
        {"Bairro", &TXMLCadastro::Bairro},
        {"Cidade", &TXMLCadastro::Cidade},
        {"CEP", &TXMLCadastro::CEP},
        {"UF", &TXMLCadastro::UF},
        {"RegimeApuracao", &TXMLCadastro::RegimeApuracao},
        {"CNAE", &TXMLCadastro::CNAE}};
    for (const auto &[nome, campo] : campos)
        if (nu.*campo != nosso.*campo)
            return nome;
    return nullptr;
}

void LeituraNuaDaCache(benchmark::State &state)
{
    BareStatements nuas(dados().db.session());
    {
        FormPtr<TF_SEFAZ> janela(CreateForm<TF_SEFAZ>());
        for (int n = 0; n < Consultados; ++n) {
            LidoNu lido;
            const bool lida = ConsultaNua(nuas, dados().Consultado(n), lido);
            janela->ConsultaCNPJ(1, dados().Consultado(n), QStringLiteral("SP"));
            if (const char *campo = lida ? DiferenteDoNosso(lido, janela->XMLCadastro) : "the cached row") {
                state.SkipWithError(
                    (std::string("the bare read differs from the query's in ") + campo).c_str());
                return;
            }
        }
    }
    int n = 0;
    for (auto _ : state) {
        LidoNu lido;
        if (!ConsultaNua(nuas, dados().Consultado(n++), lido)) {
            state.SkipWithError("the cached answer is missing");
            break;
        }
        benchmark::DoNotOptimize(lido);
    }
}
BOLETIM_BENCHMARK("integrations", LeituraNuaDaCache)->Unit(benchmark::kMicrosecond);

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
BOLETIM_BENCHMARK("integrations", ProgressoQt)->Unit(benchmark::kMicrosecond);

// The check of the 300-order manifest with every write, through the
// window's own registry lookup; shown, its report's lines painted as they
// come.
void ChecaRomaneio(benchmark::State &state, bool mostrada)
{
    FormPtr<TF_ExpedicaoNovoConsultaClienteSefaz> janela(CreateForm<TF_ExpedicaoNovoConsultaClienteSefaz>());
    janela->romaneioConsulta = 1;
    if (mostrada)
        janela->show();
    for (auto _ : state) {
        janela->redtResultado->Clear();
        janela->executaConsultaSefaz();
        if (janela->qtdeNaoConsultado > 0 || janela->sMsg.count(QLatin1Char('\r')) != 19) {
            state.SkipWithError("a customer was not answered from the cache");
            break;
        }
    }
}
void ConsultaRomaneio(benchmark::State &state)
{
    ChecaRomaneio(state, true);
}
BOLETIM_BENCHMARK("integrations", ConsultaRomaneio)->Unit(benchmark::kMillisecond);

void ConsultaRomaneioOculta(benchmark::State &state)
{
    ChecaRomaneio(state, false);
}
BOLETIM_BENCHMARK("integrations", ConsultaRomaneioOculta)->Unit(benchmark::kMillisecond);

// Plain Qt painting the check's report: a label, a progress bar and a
// read-only text edit in the window's places and fixed-width font, each of
// the manifest's lines added in its colour and painted as it comes.
void RelatorioQt(benchmark::State &state)
{
    QWidget janela;
    janela.resize(547, 253);
    QLabel rotulo(&janela);
    rotulo.setGeometry(15, 4, 517, 16);
    QProgressBar barra(&janela);
    barra.setGeometry(15, 22, 517, 18);
    QTextEdit relatorio(&janela);
    relatorio.setGeometry(15, 61, 517, 177);
    relatorio.setReadOnly(true);
    relatorio.setLineWrapMode(QTextEdit::NoWrap);
    relatorio.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fonte = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fonte.setPointSize(8);
    relatorio.setFont(fonte);
    janela.show();
    const QString separador =
        QStringLiteral("+--------+-------------------------------+-----------------+------------+");
    const auto adiciona = [&relatorio](const QString &texto, Qt::GlobalColor cor) {
        QTextCursor cursor(relatorio.document());
        cursor.movePosition(QTextCursor::End);
        cursor.beginEditBlock();
        if (!relatorio.document()->isEmpty())
            cursor.insertBlock();
        QTextCharFormat formato;
        formato.setForeground(QColor(cor));
        cursor.insertText(texto, formato);
        cursor.endEditBlock();
    };
    for (auto _ : state) {
        relatorio.clear();
        barra.setMaximum(330);
        barra.setValue(0);
        rotulo.setText(QStringLiteral("Consultando o Romaneio... 1"));
        adiciona(separador, Qt::black);
        adiciona(QStringLiteral("| PEDIDO | CLIENTE                       | SITUAÇÃO SEFAZ  |  BLOQUEADO |"),
                 Qt::black);
        adiciona(separador, Qt::black);
        for (int i = 1; i <= 330; ++i) {
            barra.setValue(i);
            const QString numero = QString::number(i).rightJustified(8, QLatin1Char(' '));
            adiciona(QStringLiteral("|") + numero + QStringLiteral("|") + numero + QStringLiteral("-") +
                         QStringLiteral("Cliente %1").arg(i).leftJustified(22, QLatin1Char(' ')) +
                         QStringLiteral("| HABILITADO      |     NÃO    |"),
                     i % 15 ? Qt::darkGreen : Qt::red);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        adiciona(separador, Qt::black);
    }
}
BOLETIM_BENCHMARK("integrations", RelatorioQt)->Unit(benchmark::kMillisecond);

// The same statements bare: the order query, then per row the block status
// and, for a company not blocked, the registry's two statements, the
// occurrence and the order's situation.
void ConsultaRomaneioNua(benchmark::State &state)
{
    using testdb::num;
    using testdb::text;
    BareStatements nuas(dados().db.session());
    for (auto _ : state) {
        const BareQuery &pedidos = nuas(expedicao::SqlPedidosConsultaSefaz());
        pedidos.Bind("SEQUENCIAL_ROMANEIO", num(1));
        sqlite3_stmt *s = pedidos.Get();
        struct Linha
        {
            double pedido, tipo, cliente;
            std::string cgc, pessoa;
        };
        std::vector<Linha> linhas;
        while (sqlite3_step(s) == SQLITE_ROW)
            linhas.push_back({sqlite3_column_double(s, 0), sqlite3_column_double(s, 1),
                              sqlite3_column_double(s, 3),
                              reinterpret_cast<const char *>(sqlite3_column_text(s, 4)),
                              reinterpret_cast<const char *>(sqlite3_column_text(s, 7))});
        sqlite3_reset(s);
        for (const Linha &l : linhas) {
            const BareQuery &bloqueio = nuas(pedido::SqlUltimoBloqueio());
            bloqueio.Bind("CODIGO_CLIENTE", num(l.cliente));
            sqlite3_stmt *b = bloqueio.Get();
            const bool bloqueado =
                sqlite3_step(b) == SQLITE_ROW &&
                std::strcmp(reinterpret_cast<const char *>(sqlite3_column_text(b, 0)), "B") == 0;
            sqlite3_reset(b);
            if (bloqueado)
                continue;
            if (l.pessoa == "J") {
                nuas.Read(cadastro::SqlParametrosEmpresa(), {});
                nuas.Read(cadastro::SqlLeCache(), {{"CNPJ", text(l.cgc)}, {"UF", text("SP")}});
                nuas.Read(expedicao::SqlInsereOcorrenciaExpedicao(),
                          {{"CODIGO_CLIENTE", num(l.cliente)},
                           {"HISTORICO", text("Consulta Automática Sefaz")},
                           {"NOME_ARQUIVO", text(l.cgc + "22052024.xml")},
                           {"ARQUIVO", text(Resposta(0))}});
            }
            nuas.Read(expedicao::SqlAtualizaSituacaoSefazPedido(),
                      {{"SITUACAO", text("H")}, {"TIPO", num(l.tipo)}, {"SEQUENCIAL_PEDIDO", num(l.pedido)}});
        }
    }
}
BOLETIM_BENCHMARK("integrations", ConsultaRomaneioNua)->Unit(benchmark::kMillisecond);

} // namespace

// The trip bench of bench_viagem_soap.cpp, run in the same executable.
bool PreparaViagemSoap();
void ImprimeViagemSoap(const BenchRun<> &run);
void ImprimePesquisaCep(const BenchRun<> &run);
void LiberaPesquisaCep();
// The card order bench of bench_cielo_pedido.cpp.
void PreparaPedidoCartao();
void ImprimePedidoCartao(const BenchRun<> &run);
void PreparaViagemMonitoramento(testdb::TestDatabase &db);
void ImprimeViagemMonitoramento(const BenchRun<> &run);

static int Principal(int argc, char **argv)
{
    BenchRun<> run(argc, argv);
    dados();
    if (!PreparaViagemSoap())
        return 1;
    PreparaPedidoCartao();
    PreparaViagemMonitoramento(dados().db);
    run.Run();
    std::printf("%d cached answers; each query reads one of %d of them\n", dados().total, Consultados);
    run.PrintRatio("a cached registry answer against its two statements and its answer's read bare",
                   "ConsultaDaCache", {"LeituraNuaDaCache"}, 1.5);
    run.PrintRatio("the same against those bare and Qt's progress texts", "ConsultaDaCache",
                   {"LeituraNuaDaCache", "ProgressoQt"}, 1.5);
    // Rows against part of the work only (no answer read, no report written):
    // kept beside earlier runs' figures, with no aim of their own.
    run.PrintRatio("the same against its two statements alone, the answer unread", "ConsultaDaCache",
                   {"DuasConsultasNuas"});
    run.PrintRatio("the check of a 300-order manifest against its statements bare", "ConsultaRomaneio",
                   {"ConsultaRomaneioNua"});
    run.PrintRatio("the same against its statements bare and Qt painting its report", "ConsultaRomaneio",
                   {"ConsultaRomaneioNua", "RelatorioQt"}, 1.5);
    run.PrintRatio("the same hidden against its statements bare", "ConsultaRomaneioOculta",
                   {"ConsultaRomaneioNua"});
    ImprimeViagemSoap(run);
    ImprimePesquisaCep(run);
    LiberaPesquisaCep();
    ImprimePedidoCartao(run);
    ImprimeViagemMonitoramento(run);
    return 0;
}
static const RegistroDeParte registro("integrations", Principal);
