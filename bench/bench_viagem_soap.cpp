// A trip of the trip-monitoring contract written and read through the SOAP
// runtime (its descriptors walked by MessageWriter and MessageReader),
// against the same elements written and read with QXmlStreamWriter and
// QXmlStreamReader directly, from and into plain structs. The trip has
// BOLETIM_BENCH_ENTREGAS deliveries (50 by default) of 4 invoices of 20
// items each: 4,000 items. Both sides write the same bytes (checked before
// the run); each reads all of them back.

#include "WSIntegracaoRavex.h"

#include "BenchParte.h"
#include "BenchRun.h"
#include "SoapReader.h"
#include "SoapWriter.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// Makes one trip as plain structs, converts it to the contract's classes, and times writing and
// reading both forms. The structs, the converted tree and the bytes the runtime wrote from it live
// in one shared object built at its first use, so both readers parse the same input.
// PreparaViagemSoap makes that first use before the run and compares the two writers' output byte
// for byte. The hand-made writer therefore has to follow the runtime in element order, in number
// format and in what it writes for fields left unset. ImprimeViagemSoap needs the times of a
// finished run.
constexpr int NotasPorEntrega = 4;
constexpr int ItensPorNota = 20;

// Reads the environment at every call, and ViagemPlana calls it again for each delivery it makes,
// so the variable has to stay unchanged while the program runs. Text that atoi cannot read, zero
// and negatives all end as 1.
int Entregas()
{
    const char *n = std::getenv("BOLETIM_BENCH_ENTREGAS");
    return n ? std::max(1, std::atoi(n)) : 50;
}

const QString Raiz = QStringLiteral("http://monitoramento.bench");

// Built at the first call and kept to the end of the program. Being local to the function, it does
// not depend on the order in which namespace-level objects are initialised, as long as the first
// call comes after Raiz is ready.
const ravex::ContratoRavex &Contrato()
{
    static const ravex::ContratoRavex contrato(Raiz);
    return contrato;
}

// Treats n as hundredths: Dec(731, 3) gives "7.310" and Dec(99991, 2) gives "999.91". The contract
// side parses this text and has to write the same characters back, the final zero included, or the
// byte check fails.
QString Dec(int n, int casas)
{
    return QString::number(n / 100.0, 'f', casas);
}

// The day stays between 10 and 29, so it is valid in May and needs no padding, while the hour is
// padded to two digits. Quando(5) gives 2024-05-15T05:00:00 and Quando(23) gives
// 2024-05-13T23:00:00.
QString Quando(int n)
{
    return QStringLiteral("2024-05-%1T%2:00:00").arg(10 + n % 20).arg(n % 24, 2, 10, QLatin1Char('0'));
}

// --- The plain side: structs and the stream calls made by hand -------------

struct ItemNu
{
    // ViagemPlana fills this struct by position, so adding or moving a member means changing the
    // initialiser there as well.
    int sequencia;
    QString codigo, descricao, unidade;
    // Decimals, and the dates below, are kept as text, so the plain side neither formats them on
    // writing nor parses them on reading; just the integers are converted.
    QString quantidade, valorUnitario, pesoUnitario, pesoBruto, pesoLiquido, pesoLiquidoUnitario, cubagem;
    QString lote, validoAte, fabricadoEm;
    int diasValidade;
};

// Holds only what varies or is read back. The null estimates, DivisaoEmpresarial and OrdemEspecial
// have no member: the writer puts fixed values for them and the reader skips them. The members are
// not in document order, as tipoOperacao comes before serie here and after it in the XML.
struct NotaNua
{
    int sequencia;
    QString numero, tipoOperacao;
    int serie;
    QString peso, pesoLiquido, cubagem, valor;
    std::vector<ItemNu> itens;
    int qtdCaixas, numeroPedido;
};

// Leaves out the two estimates and TempoEntrega, which the writer fills with fixed values.
struct EntregaNua
{
    int sequencia;
    QString codigo, latitude, longitude, peso, cubagem, valor, endereco, bairro, cidade;
    std::vector<NotaNua> notas;
    int qtdCaixas;
};

// The texts come first, then the integers, then the flag, unlike the document, where they are
// mixed; EscritorNu and LeNu match members to elements by name.
struct ViagemNua
{
    QString identificador, inicio, fim, cnpj, origem, destino, motorista, placa, peso, valor, cubagem;
    int idCliente, idUnidade, temperaturaMinima, temperaturaMaxima, qtdCaixas;
    bool ordemEspecial;
    std::vector<EntregaNua> entregas;
};

// Uses no clock and no random numbers, so the same delivery count gives the same trip in every run
// and the times can be compared.
ViagemNua ViagemPlana()
{
    // By position, 17 and 3 are the client and the unit, -18 and -12 the lowest and highest
    // temperature, and 8000 the boxes. The totals are fixed text and numbers, not sums: 8000
    // equals 50 deliveries of 160 boxes, and stays 8000 for any other delivery count.
    ViagemNua v{"ROM-2024-000123",
                Quando(1),
                Quando(2),
                "11222333000181",
                "Frigorífico Central",
                "Rota Sul",
                "José da Silva",
                "ABC1D23",
                "25010.500",
                "1250000.00",
                "80.250",
                17,
                3,
                -18,
                -12,
                8000,
                true,
                {}};
    // Counts items over the whole trip and is not reset per invoice, so each item gets its own
    // batch code.
    int n = 0;
    for (int e = 0; e < Entregas(); ++e) {
        // The amounts are derived from the index so that deliveries differ: number 2 gets code
        // CLI-2, weight "14.620", value "1999.82" and address "Rua 2, 14".
        EntregaNua entrega{e + 1,
                           QStringLiteral("CLI-%1").arg(e),
                           "-23.550520",
                           "-46.633308",
                           Dec(e * 731, 3),
                           Dec(e * 13, 3),
                           Dec(e * 99991, 2),
                           QStringLiteral("Rua %1, %2").arg(e).arg(e * 7),
                           "Centro",
                           "São Paulo",
                           {},
                           160};
        for (int f = 0; f < NotasPorEntrega; ++f) {
            // Delivery 3, invoice 2 becomes number 100032 and order 900032. The factor 10 keeps
            // the numbers distinct only while a delivery has at most ten invoices.
            NotaNua nota{f + 1,
                         QString::number(100000 + e * 10 + f),
                         "VENDA",
                         1,
                         Dec(f * 1234, 3),
                         Dec(f * 1200, 3),
                         Dec(f * 7, 3),
                         Dec(f * 55555, 2),
                         {},
                         40,
                         900000 + e * 10 + f};
            // Product codes repeat after 997 items, so item 1000 is P3 with batch L1000. The angle
            // brackets and the ampersand in the description make both writers escape and both
            // readers unescape, a cost that plain letters would hide.
            for (int i = 0; i < ItensPorNota; ++i, ++n)
                nota.itens.push_back({i + 1, QStringLiteral("P%1").arg(n % 997),
                                      QStringLiteral("Produto <%1> & Cia").arg(n % 997), "KG",
                                      Dec(n % 5000, 3), Dec(n % 9000, 2), Dec(n % 300, 3), Dec(n % 7000, 3),
                                      Dec(n % 6900, 3), Dec(n % 290, 3), Dec(n % 11, 3),
                                      QStringLiteral("L%1").arg(n), Quando(n), Quando(n + 3), 30 + n % 60});
            entrega.notas.push_back(std::move(nota));
        }
        v.entregas.push_back(std::move(entrega));
    }
    return v;
}

// Each method writes its elements in the fixed order of the contract, nested ones through the
// method for the level below. Moving a line changes the bytes and makes PreparaViagemSoap report a
// mismatch.
class EscritorNu
{
public:
    EscritorNu(QXmlStreamWriter &xml, const QString &ns) : Xml(xml), Ns(ns) {}

    // The namespace given here is the one AbreViagem declared as the default, so the stream writes
    // the tag without a prefix. The stream also does the escaping of the value.
    void Texto(const char *nome, const QString &valor)
    {
        Xml.writeTextElement(Ns, QLatin1String(nome), valor);
    }
    void Numero(const char *nome, int valor) { Texto(nome, QString::number(valor)); }
    // Relies on the xsi prefix declared by AbreViagem. Without that declaration the stream would
    // make up a prefix of its own and the bytes would differ from the runtime's.
    void Nulo(const char *nome)
    {
        Xml.writeStartElement(Ns, QLatin1String(nome));
        Xml.writeAttribute(QLatin1String(soap::XsiNamespace), QStringLiteral("nil"), QStringLiteral("true"));
        Xml.writeEndElement();
    }
    // Each call needs its own Fim, as the stream closes whichever element was opened last.
    void Inicio(const char *nome) { Xml.writeStartElement(Ns, QLatin1String(nome)); }
    void Fim() { Xml.writeEndElement(); }

    void Item(const ItemNu &i)
    {
        Inicio("Item");
        Numero("Sequencia", i.sequencia);
        Texto("Codigo", i.codigo);
        Texto("Descricao", i.descricao);
        Texto("Unidade", i.unidade);
        Texto("Quantidade", i.quantidade);
        Texto("ValorUnitario", i.valorUnitario);
        Texto("PesoUnitario", i.pesoUnitario);
        Texto("PesoTotalBruto", i.pesoBruto);
        Texto("PesoTotalLiquido", i.pesoLiquido);
        Texto("PesoLiquidoUnitario", i.pesoLiquidoUnitario);
        Texto("CubagemUnitaria", i.cubagem);
        Texto("Lote", i.lote);
        Texto("ValidoAte", i.validoAte);
        Texto("FabricadoEm", i.fabricadoEm);
        Numero("DiasValidade", i.diasValidade);
        Fim();
    }

    // The nulls, the 0 of DivisaoEmpresarial and the "false" of OrdemEspecial stand for fields
    // ViagemDoContrato does not set. They have to equal what the runtime writes for an unset
    // field.
    void Nota(const NotaNua &n)
    {
        Inicio("NotaFiscal");
        Numero("Sequencia", n.sequencia);
        Texto("Numero", n.numero);
        Numero("Serie", n.serie);
        Texto("TipoOperacao", n.tipoOperacao);
        Nulo("EstimativaInicio");
        Nulo("EstimativaFim");
        Texto("Peso", n.peso);
        Texto("PesoLiquido", n.pesoLiquido);
        Texto("Cubagem", n.cubagem);
        Texto("Valor", n.valor);
        Inicio("Itens");
        for (const ItemNu &i : n.itens)
            Item(i);
        Fim();
        Numero("DivisaoEmpresarial", 0);
        Numero("QtdCaixas", n.qtdCaixas);
        Texto("OrdemEspecial", QStringLiteral("false"));
        Numero("NumeroPedido", n.numeroPedido);
        Fim();
    }

    // The box count and the delivery time come after the invoices, so they reach a reader only
    // once the whole nested list has been read.
    void Entrega(const EntregaNua &e)
    {
        Inicio("Entrega");
        Numero("Sequencia", e.sequencia);
        Texto("Codigo", e.codigo);
        Texto("Latitude", e.latitude);
        Texto("Longitude", e.longitude);
        Nulo("EstimativaInicio");
        Nulo("EstimativaFim");
        Texto("Peso", e.peso);
        Texto("Cubagem", e.cubagem);
        Texto("Valor", e.valor);
        Texto("Endereco", e.endereco);
        Texto("Bairro", e.bairro);
        Texto("Cidade", e.cidade);
        Inicio("NotasFiscais");
        for (const NotaNua &n : e.notas)
            Nota(n);
        Fim();
        Numero("QtdCaixas", e.qtdCaixas);
        Numero("TempoEntrega", 0);
        Fim();
    }

    // Writes the children only; EscreveNu opens and closes the element around them. The zeros,
    // such as IdCooperativa and ViagemPrioritaria, again match fields left unset on the contract
    // side.
    void Viagem(const ViagemNua &v)
    {
        Texto("Identificador", v.identificador);
        Texto("EstimativaInicio", v.inicio);
        Texto("EstimativaFim", v.fim);
        Numero("IdCliente", v.idCliente);
        Numero("IdVuzoredudo", 0);
        Numero("IdUnidade", v.idUnidade);
        Texto("CNPJUnidade", v.cnpj);
        Numero("IdCooperativa", 0);
        Numero("IdTransportadora", 0);
        Texto("Origem", v.origem);
        Texto("Destino", v.destino);
        Numero("TemperaturaMinima", v.temperaturaMinima);
        Numero("TemperaturaMaxima", v.temperaturaMaxima);
        Texto("Motorista", v.motorista);
        Texto("Placa", v.placa);
        Texto("Peso", v.peso);
        Texto("Valor", v.valor);
        Texto("Cubagem", v.cubagem);
        Numero("ViagemPrioritaria", 0);
        Inicio("Entregas");
        for (const EntregaNua &e : v.entregas)
            Entrega(e);
        Fim();
        Numero("QtdCaixas", v.qtdCaixas);
        // LeNu compares with the word "true", so another spelling of the flag, such as 1, would be
        // read back as false.
        Texto("PossuiOrdemEspecial", v.ordemEspecial ? QStringLiteral("true") : QStringLiteral("false"));
        Nulo("InicioCarregamento");
        Nulo("FimCarregamento");
        Nulo("InicioPreFrio");
    }

    // Both members are references, so the stream and the namespace string have to outlive the
    // writer; EscreveNu uses it as a temporary within one statement.
    QXmlStreamWriter &Xml;
    const QString &Ns;
};

// The start of the element "Viagem" both sides write: the service's
// namespace as the default, and the xsi prefix.
void AbreViagem(QXmlStreamWriter &xml, const QString &ns)
{
    // Called before the element is opened, since the stream attaches declarations made at that
    // point to the next start element. Sharing the function also keeps the two declarations in the
    // same order on both sides.
    xml.writeNamespace(QLatin1String(soap::XsiNamespace), QStringLiteral("xsi"));
    xml.writeDefaultNamespace(ns);
}

// Writes no XML declaration and no indentation, as the runtime side does not either. The buffer
// starts empty in each call, so its growth counts in the time of both writers.
QByteArray EscreveNu(const ViagemNua &v)
{
    const QString &ns = Contrato().Porta().nameSpace;
    QByteArray out;
    QXmlStreamWriter xml(&out);
    AbreViagem(xml, ns);
    xml.writeStartElement(ns, QStringLiteral("Viagem"));
    EscritorNu(xml, ns).Viagem(v);
    xml.writeEndElement();
    return out;
}

// Reads the children of the current element, handing each start element's
// name to `child`, which reads it through its end.
template <class Child> void Filhos(QXmlStreamReader &xml, Child child)
{
    // readNextStartElement returns false at the end of the current element or on an error. A child
    // that left its element unread would break the walk: the next call would enter that element's
    // own children, or take its end tag for the parent's. The name is a view into the reader, so
    // the callbacks compare it before they read on.
    while (xml.readNextStartElement())
        child(xml.name());
}

// Text that is not a number gives 0 with no error. Reading the text also moves to the end tag, as
// Filhos requires.
int Int(QXmlStreamReader &xml)
{
    return xml.readElementText().toInt();
}

// Matches elements by local name, in any order and without looking at the namespace. The names are
// tried in document order, so the last one, DiasValidade, costs fifteen comparisons.
ItemNu LeItemNu(QXmlStreamReader &xml)
{
    // The empty braces set the integers to 0, so an absent element leaves a defined value.
    ItemNu i{};
    Filhos(xml, [&](QStringView n) {
        if (n == u"Sequencia")
            i.sequencia = Int(xml);
        else if (n == u"Codigo")
            i.codigo = xml.readElementText();
        else if (n == u"Descricao")
            i.descricao = xml.readElementText();
        else if (n == u"Unidade")
            i.unidade = xml.readElementText();
        else if (n == u"Quantidade")
            i.quantidade = xml.readElementText();
        else if (n == u"ValorUnitario")
            i.valorUnitario = xml.readElementText();
        else if (n == u"PesoUnitario")
            i.pesoUnitario = xml.readElementText();
        else if (n == u"PesoTotalBruto")
            i.pesoBruto = xml.readElementText();
        else if (n == u"PesoTotalLiquido")
            i.pesoLiquido = xml.readElementText();
        else if (n == u"PesoLiquidoUnitario")
            i.pesoLiquidoUnitario = xml.readElementText();
        else if (n == u"CubagemUnitaria")
            i.cubagem = xml.readElementText();
        else if (n == u"Lote")
            i.lote = xml.readElementText();
        else if (n == u"ValidoAte")
            i.validoAte = xml.readElementText();
        else if (n == u"FabricadoEm")
            i.fabricadoEm = xml.readElementText();
        else if (n == u"DiasValidade")
            i.diasValidade = Int(xml);
        else
            xml.skipCurrentElement();
    });
    return i;
}

// The null estimates, DivisaoEmpresarial and OrdemEspecial reach the final branch, which has to
// skip them in full to keep the walk in step. Under Itens each child is read as an item, whatever
// its name.
NotaNua LeNotaNua(QXmlStreamReader &xml)
{
    NotaNua nota{};
    Filhos(xml, [&](QStringView n) {
        if (n == u"Sequencia")
            nota.sequencia = Int(xml);
        else if (n == u"Numero")
            nota.numero = xml.readElementText();
        else if (n == u"Serie")
            nota.serie = Int(xml);
        else if (n == u"TipoOperacao")
            nota.tipoOperacao = xml.readElementText();
        else if (n == u"Peso")
            nota.peso = xml.readElementText();
        else if (n == u"PesoLiquido")
            nota.pesoLiquido = xml.readElementText();
        else if (n == u"Cubagem")
            nota.cubagem = xml.readElementText();
        else if (n == u"Valor")
            nota.valor = xml.readElementText();
        else if (n == u"Itens")
            Filhos(xml, [&](QStringView) { nota.itens.push_back(LeItemNu(xml)); });
        else if (n == u"QtdCaixas")
            nota.qtdCaixas = Int(xml);
        else if (n == u"NumeroPedido")
            nota.numeroPedido = Int(xml);
        else
            xml.skipCurrentElement();
    });
    return nota;
}

// Each level returns its struct by value and the level above appends it, so an invoice enters the
// list complete with its items.
EntregaNua LeEntregaNua(QXmlStreamReader &xml)
{
    EntregaNua e{};
    Filhos(xml, [&](QStringView n) {
        if (n == u"Sequencia")
            e.sequencia = Int(xml);
        else if (n == u"Codigo")
            e.codigo = xml.readElementText();
        else if (n == u"Latitude")
            e.latitude = xml.readElementText();
        else if (n == u"Longitude")
            e.longitude = xml.readElementText();
        else if (n == u"Peso")
            e.peso = xml.readElementText();
        else if (n == u"Cubagem")
            e.cubagem = xml.readElementText();
        else if (n == u"Valor")
            e.valor = xml.readElementText();
        else if (n == u"Endereco")
            e.endereco = xml.readElementText();
        else if (n == u"Bairro")
            e.bairro = xml.readElementText();
        else if (n == u"Cidade")
            e.cidade = xml.readElementText();
        else if (n == u"NotasFiscais")
            Filhos(xml, [&](QStringView) { e.notas.push_back(LeNotaNua(xml)); });
        else if (n == u"QtdCaixas")
            e.qtdCaixas = Int(xml);
        else
            xml.skipCurrentElement();
    });
    return e;
}

ViagemNua LeNu(const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    ViagemNua v{};
    // Enters the root element, whose name is not checked; the walk below then sees its children.
    xml.readNextStartElement();
    Filhos(xml, [&](QStringView n) {
        if (n == u"Identificador")
            v.identificador = xml.readElementText();
        else if (n == u"EstimativaInicio")
            v.inicio = xml.readElementText();
        else if (n == u"EstimativaFim")
            v.fim = xml.readElementText();
        else if (n == u"IdCliente")
            v.idCliente = Int(xml);
        else if (n == u"IdUnidade")
            v.idUnidade = Int(xml);
        else if (n == u"CNPJUnidade")
            v.cnpj = xml.readElementText();
        else if (n == u"Origem")
            v.origem = xml.readElementText();
        else if (n == u"Destino")
            v.destino = xml.readElementText();
        else if (n == u"TemperaturaMinima")
            v.temperaturaMinima = Int(xml);
        else if (n == u"TemperaturaMaxima")
            v.temperaturaMaxima = Int(xml);
        else if (n == u"Motorista")
            v.motorista = xml.readElementText();
        else if (n == u"Placa")
            v.placa = xml.readElementText();
        else if (n == u"Peso")
            v.peso = xml.readElementText();
        else if (n == u"Valor")
            v.valor = xml.readElementText();
        else if (n == u"Cubagem")
            v.cubagem = xml.readElementText();
        else if (n == u"Entregas")
            Filhos(xml, [&](QStringView) { v.entregas.push_back(LeEntregaNua(xml)); });
        else if (n == u"QtdCaixas")
            v.qtdCaixas = Int(xml);
        else if (n == u"PossuiOrdemEspecial")
            v.ordemEspecial = xml.readElementText() == u"true";
        else
            xml.skipCurrentElement();
    });
    // One check is enough for the whole document: after an error readNextStartElement keeps
    // returning false, so the nested walks all end and control arrives here. Without it, a cut-off
    // document would come back as a shorter trip.
    if (xml.hasError())
        throw std::runtime_error(xml.errorString().toStdString());
    return v;
}

// --- Our side: the contract's classes through the runtime --------------------

std::optional<soap::XsDecimal> Decimal(const QString &text)
{
    // Used only while the contract's tree is built, so parsing these decimals does not count in
    // the time of the write bench.
    return soap::XsDecimal::Parse(text);
}

// Copies the structs field by field into the contract's classes. Fields with no member in the
// structs stay unset, and EscritorNu writes fixed values for those, so setting one more here needs
// the same change there.
std::unique_ptr<ravex::Viagem> ViagemDoContrato(const ViagemNua &v)
{
    auto viagem = std::make_unique<ravex::Viagem>();
    viagem->SetIdentificador(v.identificador);
    viagem->SetEstimativaInicio(soap::XsDateTime::Parse(v.inicio));
    viagem->SetEstimativaFim(soap::XsDateTime::Parse(v.fim));
    viagem->SetIdCliente(v.idCliente);
    viagem->SetIdUnidade(v.idUnidade);
    viagem->SetCNPJUnidade(v.cnpj);
    viagem->SetOrigem(v.origem);
    viagem->SetDestino(v.destino);
    viagem->SetTemperaturaMinima(v.temperaturaMinima);
    viagem->SetTemperaturaMaxima(v.temperaturaMaxima);
    viagem->SetMotorista(v.motorista);
    viagem->SetPlaca(v.placa);
    viagem->SetPeso(Decimal(v.peso));
    viagem->SetValor(Decimal(v.valor));
    viagem->SetCubagem(Decimal(v.cubagem));
    viagem->SetQtdCaixas(v.qtdCaixas);
    viagem->SetPossuiOrdemEspecial(v.ordemEspecial);
    // Lists are filled first and then moved into their owner, from the items up to the deliveries.
    // The pointer from AddNew is used only within its own pass of the loop, before the list is
    // moved.
    soap::MessageList<ravex::Entrega> entregas;
    for (const EntregaNua &e : v.entregas) {
        ravex::Entrega *entrega = entregas.AddNew();
        // The contract's sequence has 16 bits here and 8 bits for items. The default trip reaches
        // 50 and 20, but ItensPorNota above 255 would wrap in the item's cast.
        entrega->SetSequencia(qint16(e.sequencia));
        entrega->SetCodigo(e.codigo);
        entrega->SetLatitude(Decimal(e.latitude));
        entrega->SetLongitude(Decimal(e.longitude));
        entrega->SetPeso(Decimal(e.peso));
        entrega->SetCubagem(Decimal(e.cubagem));
        entrega->SetValor(Decimal(e.valor));
        entrega->SetEndereco(e.endereco);
        entrega->SetBairro(e.bairro);
        entrega->SetCidade(e.cidade);
        entrega->SetQtdCaixas(e.qtdCaixas);
        soap::MessageList<ravex::NotaFiscal> notas;
        for (const NotaNua &n : e.notas) {
            ravex::NotaFiscal *nota = notas.AddNew();
            nota->SetSequencia(qint16(n.sequencia));
            nota->SetNumero(n.numero);
            nota->SetSerie(n.serie);
            nota->SetTipoOperacao(n.tipoOperacao);
            nota->SetPeso(Decimal(n.peso));
            nota->SetPesoLiquido(Decimal(n.pesoLiquido));
            nota->SetCubagem(Decimal(n.cubagem));
            nota->SetValor(Decimal(n.valor));
            nota->SetQtdCaixas(n.qtdCaixas);
            nota->SetNumeroPedido(n.numeroPedido);
            soap::MessageList<ravex::Item> itens;
            for (const ItemNu &i : n.itens) {
                ravex::Item *item = itens.AddNew();
                item->SetSequencia(quint8(i.sequencia));
                item->SetCodigo(i.codigo);
                item->SetDescricao(i.descricao);
                item->SetUnidade(i.unidade);
                item->SetQuantidade(Decimal(i.quantidade));
                item->SetValorUnitario(Decimal(i.valorUnitario));
                item->SetPesoUnitario(Decimal(i.pesoUnitario));
                item->SetPesoTotalBruto(Decimal(i.pesoBruto));
                item->SetPesoTotalLiquido(Decimal(i.pesoLiquido));
                item->SetPesoLiquidoUnitario(Decimal(i.pesoLiquidoUnitario));
                item->SetCubagemUnitaria(Decimal(i.cubagem));
                item->SetLote(i.lote);
                item->SetValidoAte(soap::XsDateTime::Parse(i.validoAte));
                item->SetFabricadoEm(soap::XsDateTime::Parse(i.fabricadoEm));
                item->SetDiasValidade(i.diasValidade);
            }
            nota->SetItens(std::move(itens));
        }
        entrega->SetNotasFiscais(std::move(notas));
    }
    viagem->SetEntregas(std::move(entregas));
    return viagem;
}

// The counterpart of EscreveNu, with the same namespace, declarations and fresh buffer, so that
// the times differ by how the elements are produced.
QByteArray EscreveRuntime(const ravex::Viagem &viagem)
{
    const QString &ns = Contrato().Porta().nameSpace;
    QByteArray out;
    QXmlStreamWriter xml(&out);
    AbreViagem(xml, ns);
    soap::MessageWriter writer(xml, Contrato().Registry());
    // AbreViagem declared the default namespace directly on the stream, so the message writer is
    // told of it separately.
    writer.SetDefaultNamespace(ns);
    writer.WriteMessage(ns, "Viagem", &viagem);
    return out;
}

soap::RemotablePtr LeRuntime(const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    soap::MessageReader reader(xml, Contrato().Registry());
    // Moves onto the root element first, as LeNu does, because ReadMessage is given the class to
    // read and not the name of an element to look for.
    reader.NextStartElement();
    soap::RemotablePtr viagem = reader.ReadMessage(ravex::Viagem::Type);
    // Checked once after the message, at the same point as on the plain side, so both readers
    // carry this cost.
    reader.CheckError();
    return viagem;
}

struct DadosViagem
{
    // Members are initialised in the order of declaration and each is made from the one above, so
    // these three lines must not be reordered.
    ViagemNua plana = ViagemPlana();
    std::unique_ptr<ravex::Viagem> viagem = ViagemDoContrato(plana);
    QByteArray bytes = EscreveRuntime(*viagem);
};

// Building the trip is slow, and it happens in the first call. PreparaViagemSoap makes that call
// before the run, which keeps the building out of the first timed iteration.
DadosViagem &dadosViagem()
{
    static DadosViagem d;
    return d;
}

// The tree already exists, so only the walk over it and the output are timed.
void ViagemEscritaPeloRuntime(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(EscreveRuntime(*dadosViagem().viagem));
}
BOLETIM_BENCHMARK("integrations", ViagemEscritaPeloRuntime)->Unit(benchmark::kMillisecond);

void ViagemEscritaNua(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(EscreveNu(dadosViagem().plana));
}
BOLETIM_BENCHMARK("integrations", ViagemEscritaNua)->Unit(benchmark::kMillisecond);

// The tree read is a temporary, so freeing it belongs to the iteration as well, just as the
// structs are freed in ViagemLidaNua.
void ViagemLidaPeloRuntime(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(LeRuntime(dadosViagem().bytes));
}
BOLETIM_BENCHMARK("integrations", ViagemLidaPeloRuntime)->Unit(benchmark::kMillisecond);

// Parses the bytes written by the runtime and not by EscreveNu; after the check the two are the
// same.
void ViagemLidaNua(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(LeNu(dadosViagem().bytes));
}
BOLETIM_BENCHMARK("integrations", ViagemLidaNua)->Unit(benchmark::kMillisecond);

} // namespace

// Checks that both sides write the same bytes, then prints the two ratios
// of the trip bench (called by the integrations bench's main after its run).
bool PreparaViagemSoap()
{
    if (EscreveNu(dadosViagem().plana) != dadosViagem().bytes) {
        const QByteArray nua = EscreveNu(dadosViagem().plana);
        // Ends at the first byte that differs or, when one text is the beginning of the other, at
        // the length of the shorter.
        qsizetype at = 0;
        while (at < nua.size() && at < dadosViagem().bytes.size() && nua[at] == dadosViagem().bytes[at])
            ++at;
        // Prints 200 bytes of each side starting 80 before the difference, so a mismatch at byte
        // 500 shows from 420 on. Near the start the maximum holds the position at 0, and near the
        // end mid returns what is left.
        std::fprintf(stderr, "bench_viagem_soap: the two sides write different XML from byte %lld:\n%s\n%s\n",
                     static_cast<long long>(at), nua.mid(std::max<qsizetype>(0, at - 80), 200).constData(),
                     dadosViagem().bytes.mid(std::max<qsizetype>(0, at - 80), 200).constData());
        return false;
    }
    return true;
}

// The item count is worked out from the constants, 50 * 4 * 20 = 4000 by default, while the size
// is that of the bytes really read.
void ImprimeViagemSoap(const BenchRun<> &run)
{
    std::printf("a trip of %d items (%lld bytes of XML)\n", Entregas() * NotasPorEntrega * ItensPorNota,
                static_cast<long long>(dadosViagem().bytes.size()));
    // The names have to be those of the bench functions, with the runtime's first and the plain
    // one in the list it is measured against.
    run.PrintRatio("a trip written through the SOAP runtime against the bare stream writer",
                   "ViagemEscritaPeloRuntime", {"ViagemEscritaNua"}, 1.5);
    run.PrintRatio("a trip read through the SOAP runtime against the bare stream reader",
                   "ViagemLidaPeloRuntime", {"ViagemLidaNua"}, 1.5);
}
