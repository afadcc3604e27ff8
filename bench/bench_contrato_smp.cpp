// A monitoring request of the cargo risk-management contract written and
// read through its generated classes (their descriptors walked by the SOAP
// runtime), against the same elements written and read with
// QXmlStreamWriter and QXmlStreamReader directly, from and into plain
// structs. The request has BOLETIM_BENCH_PONTOS stops (1,000 by default),
// each with two loads and two documents. Both sides write the same bytes
// (checked before the run); each reads all of them back.

#include "ContratoSMP.h"
#include "IntegracaoModelo.h"

#include "BenchParte.h"
#include "RatioReporter.h"
#include "SoapReader.h"
#include "SoapValues.h"
#include "SoapWriter.h"

#include <QCoreApplication>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Also the step between the document numbers of neighbouring stops and the factor for the totals
// printed at the end.
constexpr int PorPonto = 2;

// Read again at each call: by PedidoPlano when the data is built and by Principal when it prints
// the size. Unset gives 1,000, while zero, a negative number or plain text gives 1.
int Pontos()
{
    const char *n = std::getenv("BOLETIM_BENCH_PONTOS");
    return n ? std::max(1, std::atoi(n)) : 1000;
}

const QString Ns = QString::fromLatin1(smp::ModeloNamespace);

// Made once and shared, because this benchmark needs the contract for its registry alone. Both the
// writer and the reader of the runtime side take it from here.
const smp::ContratoSMP &Contrato()
{
    static const smp::ContratoSMP contrato(QStringLiteral("http://risco.bench"));
    return contrato;
}

// Turns hundredths into text with two decimals: 0 gives "0.00", 738 gives "7.38" and 1002 gives
// "10.02". The runtime side parses this text and writes it again, so the form has to be one that
// survives the trip unchanged.
QString Dec(int n)
{
    return QString::number(n / 100.0, 'f', 2);
}

// --- The plain side ----------------------------------------------------------

struct CargaNua
{
    // The amount stays text on this side, so the plain reader and writer do no decimal conversion,
    // while the generated classes hold a parsed decimal.
    QString cnpj;
    int idTipo;
    QString tipo, valor;
};

struct DocumentoNu
{
    QString documento;
    int idTipo;
    QString valor;
};

// PedidoPlano fills this struct by position, so moving a member here shifts the values there. The
// order is not that of the XML, which EscritorNu::Ponto sets.
struct PontoNu
{
    QString apelido, cep, cidade, endereco, estado;
    std::vector<CargaNua> cargas;
    std::vector<DocumentoNu> documentos;
    qint64 id;
    int idTipo;
};

// Filled by position as well. The unnamed namespace keeps this type apart from the function
// PedidoNu in bench_cielo_pedido.cpp.
struct PedidoNu
{
    int ano;
    QString cnpjVuzoredudo, cnpjTransportadora, inicio, documentoControle;
    qint64 id;
    int numero;
    std::vector<PontoNu> pontos;
};

// The single source of the values for both sides: EscreveNu writes this struct, and
// PedidoDoContrato copies it into the generated classes.
PedidoNu PedidoPlano()
{
    PedidoNu p{2024, "11222333000181", "99888777000166", "2024-05-22T08:00:00", "ROM-000123", 9000000001, 42,
               {}};
    for (int i = 0; i < Pontos(); ++i) {
        // The name holds <, > and &, so both writers have to escape and both readers to unescape.
        // The postal code keeps five digits before the dash, from 90000 up to 99998, because i %
        // 9999 is at most 9998.
        PontoNu ponto{QStringLiteral("Cliente <%1> & Cia").arg(i),
                      QStringLiteral("%1-000").arg(90000 + i % 9999),
                      "Porto Alegre",
                      QStringLiteral("Rua %1, %2").arg(i).arg(i * 7),
                      "RS",
                      {},
                      {},
                      100000 + i,
                      i % 3};
        // For stop 1 the second load is worth Dec(1002), "10.02", and the second document has
        // number 500003 and value Dec(738), "7.38". The numbers don't repeat: stop 0 has 500000
        // and 500001, stop 1 goes on from 500002.
        for (int c = 0; c < PorPonto; ++c) {
            ponto.cargas.push_back(
                {"11222333000181", 1 + c, QStringLiteral("Carne resfriada %1").arg(c), Dec(i * 1001 + c)});
            ponto.documentos.push_back({QString::number(500000 + i * PorPonto + c), 1, Dec(i * 737 + c)});
        }
        p.pontos.push_back(std::move(ponto));
    }
    return p;
}

// Keeps a reference to the stream writer, which must outlive it. An Inicio has to be matched by a
// Fim, or the elements that follow end up nested in the open one.
class EscritorNu
{
public:
    explicit EscritorNu(QXmlStreamWriter &xml) : Xml(xml) {}

    void Texto(const char *nome, const QString &valor)
    {
        Xml.writeTextElement(Ns, QLatin1String(nome), valor);
    }
    void Numero(const char *nome, qint64 valor) { Texto(nome, QString::number(valor)); }
    void Inicio(const char *nome) { Xml.writeStartElement(Ns, QLatin1String(nome)); }
    void Fim() { Xml.writeEndElement(); }

    // The order of the elements must be the one the generated classes write: the loads between CEP
    // and Cidade, the documents between Cidade and Endereco, the two ids last. MesmosBytes stops
    // the run when they differ.
    void Ponto(const PontoNu &p)
    {
        Inicio("SMPPontoModeloIntegracao");
        Texto("Apelido", p.apelido);
        Texto("CEP", p.cep);
        Inicio("Cargas");
        for (const CargaNua &c : p.cargas) {
            Inicio("SMPPontoCargaModeloIntegracao");
            Texto("CNPJRemetente", c.cnpj);
            Numero("IdTipoCarga", c.idTipo);
            Texto("TipoCarga", c.tipo);
            Texto("ValorCarga", c.valor);
            Fim();
        }
        Fim();
        Texto("Cidade", p.cidade);
        Inicio("Documentos");
        for (const DocumentoNu &d : p.documentos) {
            Inicio("SMPPontoDocumentoSMPModeloIntegracao");
            Texto("Documento", d.documento);
            Numero("IdTipoDocumentoSMP", d.idTipo);
            Texto("Valor", d.valor);
            Fim();
        }
        Fim();
        Texto("Endereco", p.endereco);
        Texto("Estado", p.estado);
        Numero("IdSMPPonto", p.id);
        Numero("IdTipoPontoSMP", p.idTipo);
        Fim();
    }

    // Writes the children only. The enclosing smp element is opened and closed by EscreveNu.
    void Pedido(const PedidoNu &p)
    {
        Numero("AnoSMP", p.ano);
        Texto("CNPJVuzoredudo", p.cnpjVuzoredudo);
        Texto("CNPJTransportadora", p.cnpjTransportadora);
        Texto("DataInicioViagem", p.inicio);
        Texto("DocumentoControle", p.documentoControle);
        Numero("IdSMP", p.id);
        Numero("NumeroSMP", p.numero);
        Inicio("Pontos");
        for (const PontoNu &ponto : p.pontos)
            Ponto(ponto);
        Fim();
    }

    QXmlStreamWriter &Xml;
};

// The start both sides write: the xsi prefix and the model's namespace as
// the default.
void Abre(QXmlStreamWriter &xml)
{
    // Called before an element is open, these declarations are put on the next start element,
    // which is the root smp on both sides.
    xml.writeNamespace(QLatin1String(soap::XsiNamespace), QStringLiteral("xsi"));
    xml.writeDefaultNamespace(Ns);
}

QByteArray EscreveNu(const PedidoNu &p)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    Abre(xml);
    xml.writeStartElement(Ns, QStringLiteral("smp"));
    EscritorNu(xml).Pedido(p);
    xml.writeEndElement();
    return out;
}

// Calls child for the direct children of the current element and returns after its end tag. The
// callback must consume the element it is given, by reading its text, skipping it or running
// Filhos on it. If it doesn't, the next step goes down into that element and the levels get mixed.
// The name is a view into the reader, so it is compared before anything more is read.
template <class Child> void Filhos(QXmlStreamReader &xml, Child child)
{
    while (xml.readNextStartElement())
        child(xml.name());
}

// Text that isn't a number gives 0, with no error raised on the stream.
qint64 Int(QXmlStreamReader &xml)
{
    return xml.readElementText().toLongLong();
}

// Starts from a zeroed struct, so an element missing from the XML leaves 0 or an empty text. The
// elements may come in whatever order, and unknown ones are skipped whole to keep to the contract
// of Filhos.
CargaNua LeCargaNua(QXmlStreamReader &xml)
{
    CargaNua c{};
    Filhos(xml, [&](QStringView n) {
        if (n == u"CNPJRemetente")
            c.cnpj = xml.readElementText();
        else if (n == u"IdTipoCarga")
            c.idTipo = int(Int(xml));
        else if (n == u"TipoCarga")
            c.tipo = xml.readElementText();
        else if (n == u"ValorCarga")
            c.valor = xml.readElementText();
        else
            xml.skipCurrentElement();
    });
    return c;
}

DocumentoNu LeDocumentoNu(QXmlStreamReader &xml)
{
    DocumentoNu d{};
    Filhos(xml, [&](QStringView n) {
        if (n == u"Documento")
            d.documento = xml.readElementText();
        else if (n == u"IdTipoDocumentoSMP")
            d.idTipo = int(Int(xml));
        else if (n == u"Valor")
            d.valor = xml.readElementText();
        else
            xml.skipCurrentElement();
    });
    return d;
}

// Inside Cargas and Documentos the name of the child is ignored: each child counts as one load or
// one document. The inner Filhos consumes the container up to its end tag, which the outer one
// relies on.
PontoNu LePontoNu(QXmlStreamReader &xml)
{
    PontoNu p{};
    Filhos(xml, [&](QStringView n) {
        if (n == u"Apelido")
            p.apelido = xml.readElementText();
        else if (n == u"CEP")
            p.cep = xml.readElementText();
        else if (n == u"Cargas")
            Filhos(xml, [&](QStringView) { p.cargas.push_back(LeCargaNua(xml)); });
        else if (n == u"Cidade")
            p.cidade = xml.readElementText();
        else if (n == u"Documentos")
            Filhos(xml, [&](QStringView) { p.documentos.push_back(LeDocumentoNu(xml)); });
        else if (n == u"Endereco")
            p.endereco = xml.readElementText();
        else if (n == u"Estado")
            p.estado = xml.readElementText();
        else if (n == u"IdSMPPonto")
            p.id = Int(xml);
        else if (n == u"IdTipoPontoSMP")
            p.idTipo = int(Int(xml));
        else
            xml.skipCurrentElement();
    });
    return p;
}

PedidoNu LeNu(const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    PedidoNu p{};
    // Moves onto the root smp, so that Filhos goes through the children of the request. The root's
    // own name isn't checked.
    xml.readNextStartElement();
    Filhos(xml, [&](QStringView n) {
        if (n == u"AnoSMP")
            p.ano = int(Int(xml));
        else if (n == u"CNPJVuzoredudo")
            p.cnpjVuzoredudo = xml.readElementText();
        else if (n == u"CNPJTransportadora")
            p.cnpjTransportadora = xml.readElementText();
        else if (n == u"DataInicioViagem")
            p.inicio = xml.readElementText();
        else if (n == u"DocumentoControle")
            p.documentoControle = xml.readElementText();
        else if (n == u"IdSMP")
            p.id = Int(xml);
        else if (n == u"NumeroSMP")
            p.numero = int(Int(xml));
        else if (n == u"Pontos")
            Filhos(xml, [&](QStringView) { p.pontos.push_back(LePontoNu(xml)); });
        else
            xml.skipCurrentElement();
    });
    // One check at the end is enough: after an error readNextStartElement returns false, so the
    // nested loops run out and come back here with a partly filled request, which is thrown away.
    if (xml.hasError())
        throw std::runtime_error(xml.errorString().toStdString());
    return p;
}

// --- Our side: the generated classes through the runtime -----------------------

std::unique_ptr<smp::SMPModeloIntegracao> PedidoDoContrato(const PedidoNu &p)
{
    auto pedido = std::make_unique<smp::SMPModeloIntegracao>();
    pedido->SetAnoSMP(p.ano);
    pedido->SetCNPJVuzoredudo(p.cnpjVuzoredudo);
    pedido->SetCNPJTransportadora(p.cnpjTransportadora);
    // Parsed into a date value here and formatted again when written. The text that comes out must
    // equal the one in the struct, or the two sides no longer match.
    pedido->SetDataInicioViagem(soap::XsDateTime::Parse(p.inicio));
    pedido->SetDocumentoControle(p.documentoControle);
    pedido->SetIdSMP(p.id);
    pedido->SetNumeroSMP(p.numero);
    soap::MessageList<smp::SMPPontoModeloIntegracao2> pontos;
    for (const PontoNu &pn : p.pontos) {
        // AddNew returns a pointer to an element the list owns. It is used within this pass,
        // before the list is moved into the request.
        smp::SMPPontoModeloIntegracao2 *ponto = pontos.AddNew();
        ponto->SetApelido(pn.apelido);
        ponto->SetCEP(pn.cep);
        ponto->SetCidade(pn.cidade);
        ponto->SetEndereco(pn.endereco);
        ponto->SetEstado(pn.estado);
        ponto->SetIdSMPPonto(pn.id);
        ponto->SetIdTipoPontoSMP(pn.idTipo);
        soap::MessageList<smp::SMPPontoCargaModeloIntegracao2> cargas;
        for (const CargaNua &cn : pn.cargas) {
            smp::SMPPontoCargaModeloIntegracao2 *carga = cargas.AddNew();
            carga->SetCNPJRemetente(cn.cnpj);
            carga->SetIdTipoCarga(cn.idTipo);
            carga->SetTipoCarga(cn.tipo);
            carga->SetValorCarga(soap::XsDecimal::Parse(cn.valor));
        }
        ponto->SetCargas(std::move(cargas));
        soap::MessageList<smp::SMPPontoDocumentoSMPModeloIntegracao2> documentos;
        for (const DocumentoNu &dn : pn.documentos) {
            smp::SMPPontoDocumentoSMPModeloIntegracao2 *documento = documentos.AddNew();
            documento->SetDocumento(dn.documento);
            documento->SetIdTipoDocumentoSMP(dn.idTipo);
            documento->SetValor(soap::XsDecimal::Parse(dn.valor));
        }
        ponto->SetDocumentos(std::move(documentos));
    }
    pedido->SetPontos(std::move(pontos));
    return pedido;
}

// Sets up the stream as EscreveNu does, then lets the runtime walk the descriptors. The writer is
// given the same default namespace that Abre has just declared on the stream.
QByteArray EscreveRuntime(const smp::SMPModeloIntegracao &pedido)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    Abre(xml);
    soap::MessageWriter writer(xml, Contrato().Registry());
    writer.SetDefaultNamespace(Ns);
    writer.WriteMessage(Ns, "smp", &pedido);
    return out;
}

// The counterpart of LeNu: step onto the root, read the whole request, then check for errors, so a
// broken document isn't timed as a good read.
soap::RemotablePtr LeRuntime(const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    soap::MessageReader reader(xml, Contrato().Registry());
    reader.NextStartElement();
    soap::RemotablePtr pedido = reader.ReadMessage(smp::SMPModeloIntegracao2::Type);
    reader.CheckError();
    return pedido;
}

// The initialisers run in declaration order and each uses the member before it: the plain request,
// the objects made from it, the bytes they write. Reordering the members would read one that isn't
// built yet.
struct DadosSMP
{
    PedidoNu plano = PedidoPlano();
    std::unique_ptr<smp::SMPModeloIntegracao> pedido = PedidoDoContrato(plano);
    QByteArray bytes = EscreveRuntime(*pedido);
};

// First called from MesmosBytes, before the benchmarks run. The calls inside the timed loops
// therefore find the data built, and both sides pay the same small cost for them.
DadosSMP &dados()
{
    static DadosSMP d;
    return d;
}

void PedidoSMPEscritoPelasClasses(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(EscreveRuntime(*dados().pedido));
}
BOLETIM_BENCHMARK("smp", PedidoSMPEscritoPelasClasses)->Unit(benchmark::kMillisecond);

void PedidoSMPEscritoNu(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(EscreveNu(dados().plano));
}
BOLETIM_BENCHMARK("smp", PedidoSMPEscritoNu)->Unit(benchmark::kMillisecond);

// Both readers get the bytes written by the runtime, so they parse the same input.
void PedidoSMPLidoPelasClasses(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(LeRuntime(dados().bytes));
}
BOLETIM_BENCHMARK("smp", PedidoSMPLidoPelasClasses)->Unit(benchmark::kMillisecond);

void PedidoSMPLidoNu(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(LeNu(dados().bytes));
}
BOLETIM_BENCHMARK("smp", PedidoSMPLidoNu)->Unit(benchmark::kMillisecond);

// Both sides must write the same bytes, or the ratio compares two works.
bool MesmosBytes()
{
    const QByteArray nua = EscreveNu(dados().plano);
    if (nua == dados().bytes)
        return true;
    // Finds the first differing byte. If one text is the beginning of the other, the loop stops at
    // the end of the shorter one.
    qsizetype at = 0;
    while (at < nua.size() && at < dados().bytes.size() && nua[at] == dados().bytes[at])
        ++at;
    // Shows up to 200 bytes from each side, starting 80 before the difference: a difference at
    // byte 500 prints from 420, one at byte 30 from the start.
    std::fprintf(stderr, "bench_contrato_smp: the two sides write different XML from byte %lld:\n%s\n%s\n",
                 static_cast<long long>(at), nua.mid(std::max<qsizetype>(0, at - 80), 200).constData(),
                 dados().bytes.mid(std::max<qsizetype>(0, at - 80), 200).constData());
    return false;
}

} // namespace

static int Principal(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Placed ahead of the run, so unequal output ends with exit code 1 and no ratio is printed.
    if (!MesmosBytes())
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // With the default size this reads 1000 stops, 2000 loads and 2000 documents.
    std::printf("a monitoring request of %d stops, %d loads and %d documents (%lld bytes of XML)\n", Pontos(),
                Pontos() * PorPonto, Pontos() * PorPonto, static_cast<long long>(dados().bytes.size()));
    reporter.PrintRatio("a monitoring request written through its classes against the bare stream writer",
                        "PedidoSMPEscritoPelasClasses", {"PedidoSMPEscritoNu"}, 1.5);
    reporter.PrintRatio("a monitoring request read through its classes against the bare stream reader",
                        "PedidoSMPLidoPelasClasses", {"PedidoSMPLidoNu"}, 1.5);
    benchmark::Shutdown();
    return 0;
}
// Runs at program start and enters this Principal under "smp", the group named in the benchmarks
// above.
static const RegistroDeParte registro("smp", Principal);
