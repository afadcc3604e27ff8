/*
 * Builds a manifest's trip from the database, renders it as a SOAP envelope and sends it to, or
 * cancels it at, the monitoring partner's web service. A send reads the company's settings, fills
 * a ravex::Viagem, renders the text, calls the service and turns the answer into a
 * RespostaMonitoramento that can be saved on the manifest. The text comes from walking the type
 * descriptors and serves for storing and files; the service call is given the Viagem object
 * itself. Once the settings pass, failures of a send or cancel come back as code -1 instead of an
 * exception.
 */
#include "U_IntegracaoMonitoramento.h"

#include "U_IntegracaoMonitoramentoSQL.h"

#include "Exceptions.h"
#include "ModuleQuery.h"
#include "SoapExceptions.h"
#include "TDateTime.h"
#include "TField.h"
#include "TQuery.h"
#include "U_RotinasBanco.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QTimeZone>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace monitoramento {

namespace {

// --- Values as the trip takes them ------------------------------------------

// The stored date and time as a UTC value of the same reading; null is the
// zero date-time.
std::optional<soap::XsDateTime> DataUtc(const TField &campo)
{
    // The reading is labelled as UTC without a shift: 08:00 in the column becomes 08:00 UTC.
    // HoraLocal does shift it when a document is written.
    const TDateTime valor = campo.IsNull() ? TDateTime(0) : campo.AsDateTime();
    return soap::XsDateTime::FromDateTime(QDateTime(valor.ToQDate(), valor.ToQTime(), QTimeZone::utc()));
}

// Up to 15 significant digits, no trailing zeros, no exponent.
QString TextoGeral(double valor)
{
    // 1234.50 gives "1234.5". The 'g' format turns to an exponent for very small or large values,
    // and those are written again in fixed form: 0.00001 comes first as "1e-05", then as
    // "0.000010000000000", and ends as "0.00001".
    QString texto = QString::number(valor, 'g', 15);
    if (texto.contains(QLatin1Char('e'))) {
        texto = QString::number(valor, 'f', 15);
        // Zeros are cut only while a point is present, so those of a whole number such as
        // 1000000000000000 survive.
        while (texto.contains(QLatin1Char('.')) && texto.endsWith(QLatin1Char('0')))
            texto.chop(1);
        if (texto.endsWith(QLatin1Char('.')))
            texto.chop(1);
    }
    return texto;
}

std::optional<soap::XsDecimal> Decimal(double valor)
{
    // NaN and infinity have no decimal text, so 0 is sent for them.
    if (!std::isfinite(valor))
        valor = 0;
    return soap::XsDecimal::Parse(TextoGeral(valor));
}

std::optional<soap::XsDecimal> Decimal(const TField &campo)
{
    return Decimal(campo.AsFloat());
}

// A computed sum as the text of format "0.0".
std::optional<soap::XsDecimal> Soma(double valor)
{
    return soap::XsDecimal::FromDouble(valor, 1);
}

QString Inteiro(const TField &campo)
{
    // A null stays apart from a stored 0: it gives empty text.
    return campo.IsNull() ? QString() : QString::number(campo.AsLargeInt());
}

QDateTime Momento(const std::optional<soap::XsDateTime> &data)
{
    return data ? data->ToDateTime() : QDateTime();
}

// The later (or the earlier) of two date-times; an unset one never wins.
const std::optional<soap::XsDateTime> &Extremo(const std::optional<soap::XsDateTime> &a,
                                               const std::optional<soap::XsDateTime> &b, bool maisTarde)
{
    // The result refers to one of the two arguments. Passing a temporary works only when the
    // result is copied in the same statement, as the callers do; keeping the reference would leave
    // it dangling. With one side unset the other is returned, and on a tie the first.
    if (!a || !b)
        return a ? a : b;
    const bool venceB = maisTarde ? Momento(b) > Momento(a) : Momento(b) < Momento(a);
    return venceB ? b : a;
}

const std::optional<soap::XsDateTime> &MaisTarde(const std::optional<soap::XsDateTime> &a,
                                                 const std::optional<soap::XsDateTime> &b)
{
    return Extremo(a, b, true);
}

std::optional<soap::XsDateTime> DataZero()
{
    // The same day as TDateTime(0), so a trip without estimates carries the date that DataUtc
    // gives for a null column.
    return soap::XsDateTime::FromDateTime(QDateTime(QDate(1899, 12, 30), QTime(0, 0), QTimeZone::utc()));
}

const TField &F(const TQuery &query, const char *nome)
{
    // The field belongs to the query and follows its current row. The name has to be a column of
    // the statement.
    return *query.FieldByName(QLatin1String(nome));
}

// --- The four queries -------------------------------------------------------

void PreencheCabecalho(ravex::Viagem &viagem, const TQuery &q)
{
    viagem.SetIdentificador(Inteiro(F(q, "SEQUENCIAL_ROMANEIO")));
    // Members without a column of their own are given a fixed 0 or a single blank here.
    viagem.SetIdCliente(0);
    viagem.SetIdVuzoredudo(0);
    viagem.SetIdUnidade(0);
    viagem.SetCNPJUnidade(F(q, "CGC").AsString());
    viagem.SetIdCooperativa(0);
    viagem.SetIdTransportadora(F(q, "SEQUENCIAL_TRANSPORTADORA").AsInteger());
    viagem.SetCodigoOrigem(F(q, "CODIGO_MUNICIPIO_IBGE").AsString());
    viagem.SetOrigem(QStringLiteral(" "));
    viagem.SetCodigoDestino(Inteiro(F(q, "SEQUENCIAL_REGIAO_VENDA")));
    viagem.SetDestino(F(q, "DESTINO").AsString());
    viagem.SetTemperaturaMinima(F(q, "TEMPERATURA_MINIMA").AsInteger());
    viagem.SetTemperaturaMaxima(F(q, "TEMPERATURA_MAXIMA").AsInteger());
    viagem.SetProduto(QStringLiteral(" "));
    viagem.SetObservacoes(QStringLiteral(" "));
    viagem.SetMotorista(F(q, "MOTORISTA").AsString());
    viagem.SetPlaca(F(q, "PLACA_VEICULO").AsString());
    viagem.SetFoneMotorista(F(q, "FONE_MOTORISTA").AsString());
    viagem.SetTipo(F(q, "TIPO_MONITORAMENTO").AsString());
    viagem.SetPeso(Decimal(F(q, "PESO_BRUTO")));
    viagem.SetCubagem(Decimal(0));
    viagem.SetViagemPrioritaria(0);
}

// The columns of the items' query, looked up once per opening.
struct CamposItem
{
    // The references follow the query's current row, so one object serves the whole loop: after
    // Next the same members read the new row. It belongs to one opening of the query and must not
    // be kept beyond it.
    explicit CamposItem(const TQuery &q)
        : codigo(F(q, "CODIGO_PRODUTO")), descricao(F(q, "DESCRICAO")), unidade(F(q, "UNIDADE")),
          quantidade(F(q, "QUANTIDADE")), valorUnitario(F(q, "VALOR_UNITARIO")), peso(F(q, "PESO")),
          producao(F(q, "DATA_PRODUCAO")), validade(F(q, "DATA_VALIDADE")), dias(F(q, "DIAS_VALIDADE")),
          pesoLotes(F(q, "PESO_LOTES")), taraLotes(F(q, "TARA_LOTES")), taraEmbalagem(F(q, "TARA_EMBALAGEM")),
          pesoExpedido(F(q, "PESO_BRUTO_EXPEDIDO"))
    {}

    // The gross weight: what was shipped when the batches weigh nothing,
    // else their weight with their tare (or the packaging's when they carry
    // none).
    double PesoTotalBruto() const
    {
        // With batches of 100, a batch tare of 3 gives 103; with a batch tare of 0 and packaging
        // of 5 the result is 105. With batches of 0 the shipped weight is returned as it is, with
        // no tare added.
        const double lotes = pesoLotes.AsFloat();
        if (lotes == 0)
            return pesoExpedido.AsFloat();
        const double tara = taraLotes.AsFloat();
        return (tara != 0 ? tara : taraEmbalagem.AsFloat()) + lotes;
    }

    const TField &codigo, &descricao, &unidade, &quantidade, &valorUnitario, &peso, &producao, &validade,
        &dias, &pesoLotes, &taraLotes, &taraEmbalagem, &pesoExpedido;
};

soap::MessageList<ravex::Item> LerItens(TQuery &q, double sequencialNotaSaida)
{
    // The one prepared query serves invoice after invoice, so it is closed before the next key is
    // bound.
    q.Close();
    q.ParamByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA"))->SetAsFloat(sequencialNotaSaida);
    q.Open();
    soap::RemotableList lista;
    // QTDE_REG only sizes the list in advance. The loop runs to the end of the query whatever the
    // column says.
    if (!q.Eof())
        lista.reserve(F(q, "QTDE_REG").AsInteger());
    const CamposItem c(q);
    for (int linha = 1; !q.Eof(); ++linha, q.Next()) {
        auto item = std::make_unique<ravex::Item>();
        // The partner numbers items in one byte: row 256 is 0 again.
        item->SetSequencia(static_cast<quint8>(linha));
        item->SetCodigo(c.codigo.AsString());
        item->SetDescricao(c.descricao.AsString());
        item->SetUnidade(c.unidade.AsString());
        item->SetQuantidade(Decimal(c.quantidade));
        item->SetValorUnitario(Decimal(c.valorUnitario));
        item->SetPesoUnitario(Decimal(c.peso));
        item->SetPesoTotalLiquido(Decimal(c.peso));
        item->SetPesoTotalBruto(Decimal(c.PesoTotalBruto()));
        item->SetPesoLiquidoUnitario(Decimal(0));
        item->SetCubagemUnitaria(Decimal(0));
        item->SetLote(QStringLiteral(" "));
        item->SetFabricadoEm(DataUtc(c.producao));
        item->SetValidoAte(DataUtc(c.validade));
        item->SetDiasValidade(c.dias.AsInteger());
        lista.push_back(std::move(item));
    }
    q.Close();
    return soap::MessageList<ravex::Item>(std::move(lista));
}

// The queries of the deliveries' invoices and of the invoices' items, each
// prepared once for the whole trip.
struct ConsultasEntrega
{
    // The default initialisers of notas and itens run before this body, so both queries exist when
    // they are prepared.
    explicit ConsultasEntrega(double romaneio) : romaneio(romaneio)
    {
        notas->Prepare();
        itens->Prepare();
    }

    std::unique_ptr<TQuery> notas = ModuleQuery(SqlNotasEntrega());
    std::unique_ptr<TQuery> itens = ModuleQuery(SqlItensNota());
    double romaneio;
};

// Sent for texts that have no column, and used to join the two invoice notes.
const QString Espaco = QStringLiteral(" ");

std::unique_ptr<ravex::NotaFiscal> LerNota(const TQuery &q)
{
    auto nota = std::make_unique<ravex::NotaFiscal>();
    // The sequence is 16 bits wide in the message, so the loading order has to stay within 32767.
    nota->SetSequencia(static_cast<qint16>(F(q, "ORDEM_CARREGAMENTO").AsInteger()));
    nota->SetNumero(Inteiro(F(q, "NOTA_SAIDA")));
    // " 1 " gives 1. A series that is not a number gives 0, which is what toInt returns on
    // failure.
    nota->SetSerie(F(q, "SERIE").AsString().trimmed().toInt());
    nota->SetTipoOperacao(QStringLiteral("E"));
    nota->SetReferencia(F(q, "RAZAO_SOCIAL").AsString());
    nota->SetPeso(Decimal(F(q, "PESO_BRUTO")));
    nota->SetPesoLiquido(Decimal(F(q, "PESO_LIQUIDO")));
    nota->SetCubagem(Decimal(0));
    nota->SetValor(Decimal(F(q, "VALOR_TOTAL")));
    // The blank between the notes is always there, so two empty notes still give a single blank.
    nota->SetObservacoes(F(q, "OBSERVACOES_CORPO").AsString() + Espaco +
                         F(q, "OBSERVACOES_ADICIONAIS").AsString());
    nota->SetCodigoVendedor(Inteiro(F(q, "CODIGO_REPRESENTANTE")));
    nota->SetNomeVendedor(F(q, "NOME_VENDEDOR").AsString());
    nota->SetFoneVendedor(F(q, "FONE_VENDEDOR").AsString());
    nota->SetEmailVendedor(F(q, "EMAIL_VENDEDOR").AsString());
    // The braces make one list of member pointers, so a setter joins it only if its signature is
    // the same as that of the others.
    for (auto setter : {&ravex::NotaFiscal::SetCodigoPromotor, &ravex::NotaFiscal::SetCodigoSupervisor,
                        &ravex::NotaFiscal::SetCodigoGerente, &ravex::NotaFiscal::SetNomeSupervisor,
                        &ravex::NotaFiscal::SetFoneSupervisor, &ravex::NotaFiscal::SetEmailSupervisor,
                        &ravex::NotaFiscal::SetNomePromotor, &ravex::NotaFiscal::SetFonePromotor,
                        &ravex::NotaFiscal::SetEmailPromotor, &ravex::NotaFiscal::SetNomeGerente,
                        &ravex::NotaFiscal::SetFoneGerente, &ravex::NotaFiscal::SetEmailGerente})
        (nota.get()->*setter)(Espaco);
    nota->SetDivisaoEmpresarial(1);
    return nota;
}

// Fills the delivery's invoices and sums; adds their values to the trip's.
void PreencheNotas(ravex::Entrega &entrega, double codigoCliente, double localEntrega,
                   ConsultasEntrega &consultas, double &valorViagem)
{
    // Works in two passes. The first reads the invoices, sums them and finds the latest estimate;
    // the second hands that estimate and the items to each invoice. One pass would not do, because
    // the latest estimate is known only after the last row.
    TQuery &q = *consultas.notas;
    q.Close();
    q.ParamByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->SetAsFloat(consultas.romaneio);
    q.ParamByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"))->SetAsFloat(localEntrega);
    q.ParamByName(QStringLiteral("CODIGO_CLIENTE"))->SetAsFloat(codigoCliente);
    q.Open();
    soap::MessageList<ravex::NotaFiscal> notas;
    // Runs parallel to notas: chaves[i] is the key of notas[i], needed for the items once this
    // query has closed. Both must grow together.
    std::vector<double> chaves;
    std::optional<soap::XsDateTime> estimativa;
    double peso = 0;
    double valor = 0;
    for (; !q.Eof(); q.Next()) {
        notas.Add(LerNota(q));
        estimativa = MaisTarde(estimativa, DataUtc(F(q, "ESTIMATIVA")));
        peso += F(q, "PESO_BRUTO").AsFloat();
        valor += F(q, "VALOR_TOTAL").AsFloat();
        chaves.push_back(F(q, "SEQUENCIAL_NOTA_SAIDA").AsFloat());
    }
    q.Close();
    for (std::size_t i = 0; i < notas.size(); ++i) {
        // Estimates of 08:00 and 10:00 leave both invoices with 10:00 as start and as end.
        notas[i]->SetEstimativaInicio(estimativa);
        notas[i]->SetEstimativaFim(estimativa);
        notas[i]->SetItens(LerItens(*consultas.itens, chaves[i]));
    }
    // The trip gets the plain sum, not the rounded one: two deliveries of 10.04 go out with one
    // decimal each, while the trip's total is built from 20.08.
    valorViagem += valor;
    entrega.SetPeso(Soma(peso));
    entrega.SetValor(Soma(valor));
    entrega.SetNotasFiscais(std::move(notas));
}

std::unique_ptr<ravex::Entrega> LerEntrega(const TQuery &q)
{
    auto entrega = std::make_unique<ravex::Entrega>();
    entrega->SetSequencia(static_cast<qint16>(F(q, "SEQUENCIA").AsInteger()));
    entrega->SetCodigo(F(q, "CODIGO").AsString());
    entrega->SetReferencia(F(q, "REFERENCIA").AsString());
    entrega->SetLatitude(Decimal(F(q, "LATITUDE")));
    entrega->SetLongitude(Decimal(F(q, "LONGITUDE")));
    entrega->SetCubagem(Decimal(0));
    entrega->SetEndereco(F(q, "ENDERECO").AsString());
    entrega->SetBairro(F(q, "BAIRRO").AsString());
    entrega->SetCidade(F(q, "CIDADE").AsString());
    return entrega;
}

// The trip's deliveries with their invoices; returns the value of them all.
double PreencheEntregas(ravex::Viagem &viagem, double romaneio)
{
    auto q = ModuleQuery(SqlEntregasViagem());
    q->ParamByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->SetAsFloat(romaneio);
    q->Open();
    // What PreencheNotas needs to find a delivery's invoices; chaves[i] belongs to entregas[i].
    struct Chave
    {
        double cliente;
        double local;
    };
    soap::MessageList<ravex::Entrega> entregas;
    std::vector<Chave> chaves;
    std::optional<soap::XsDateTime> estimativa;
    for (; !q->Eof(); q->Next()) {
        entregas.Add(LerEntrega(*q));
        chaves.push_back({F(*q, "CODIGO_CLIENTE").AsFloat(), F(*q, "SEQUENCIAL_LOCAL_ENTREGA").AsFloat()});
        // The latest estimate of the deliveries, given to each of them in the loop below.
        estimativa = MaisTarde(estimativa, DataUtc(F(*q, "ESTIMATIVA")));
    }
    q->Close();

    // Built once and passed along, so the invoice and item statements are prepared a single time
    // however many deliveries there are.
    ConsultasEntrega consultas(romaneio);
    double valorViagem = 0;
    std::optional<soap::XsDateTime> inicio;
    std::optional<soap::XsDateTime> fim;
    for (std::size_t i = 0; i < entregas.size(); ++i) {
        ravex::Entrega &entrega = *entregas[i];
        entrega.SetEstimativaInicio(estimativa);
        entrega.SetEstimativaFim(estimativa);
        PreencheNotas(entrega, chaves[i].cliente, chaves[i].local, consultas, valorViagem);
        // The deliveries all carry the same estimate at this point, so the earliest start and the
        // latest end both come out as that one.
        inicio = Extremo(inicio, entrega.EstimativaInicio(), false);
        fim = MaisTarde(fim, entrega.EstimativaFim());
    }
    // A trip without deliveries never enters the loop and leaves both unset; the zero date then
    // takes their place.
    viagem.SetEstimativaInicio(inicio ? inicio : DataZero());
    viagem.SetEstimativaFim(fim ? fim : DataZero());
    viagem.SetEntregas(std::move(entregas));
    return valorViagem;
}

// --- The documents ----------------------------------------------------------

const char SoapEnvelopeNamespace[] = "http://schemas.xmlsoap.org/soap/envelope/";
const char XsdNamespace[] = "http://www.w3.org/2001/XMLSchema";
const char XsiNamespace[] = "http://www.w3.org/2001/XMLSchema-instance";

// An answer's element is named after the operation, such as "ImportarViagemResponse"; a request's
// element takes the class name from its descriptor.
QString NomeElemento(const soap::TRemotable &objeto, TServico servico, bool resposta)
{
    return resposta ? NomeServico(servico) + QStringLiteral("Response")
                    : QLatin1String(objeto.Descriptor().className);
}

// The descriptors hold pointers to members of TRemotable itself, so a field of a derived message
// is read through its base. The member's kind tells which pointer to use.
template <class T> const T &Campo(const soap::TRemotable &objeto, T soap::TRemotable::*campo)
{
    return objeto.*campo;
}

// One document's elements, by the documents' rules; it keeps the local
// times it converted, as a trip repeats a few dates thousands of times.
class EscritaDocumento
{
public:
    EscritaDocumento(QXmlStreamWriter &xml, TServico servico, bool resposta)
        : Xml_(xml), Servico_(servico), Resposta_(resposta)
    {}

    void Objeto(const soap::TRemotable &objeto)
    {
        Xml_.writeStartElement(NomeElemento(objeto, Servico_, Resposta_));
        Membros(objeto, objeto.Descriptor());
        Xml_.writeEndElement();
    }

private:
    void Membros(const soap::TRemotable &objeto, const soap::TypeDescriptor &tipo)
    {
        // Inherited members come first, from the topmost base down, and then the type's own in the
        // order of the descriptor.
        if (tipo.base)
            Membros(objeto, *tipo.base);
        for (const soap::MemberDescriptor &membro : tipo.members)
            Membro(objeto, membro);
    }

    void Membro(const soap::TRemotable &objeto, const soap::MemberDescriptor &membro)
    {
        const QString nome = QLatin1String(membro.name);
        // A member is never left out of the document: empty text, an unset date, an empty list and
        // a null message all still give an element under the member's name.
        if (auto texto = Texto(objeto, membro)) {
            if (texto->isEmpty())
                Xml_.writeEmptyElement(nome);
            else
                Xml_.writeTextElement(nome, *texto);
            return;
        }
        Xml_.writeStartElement(nome);
        // A list puts each item into an element named by NomeElemento, inside the member's own. A
        // nested message has no such inner element: its members stand directly under the member's
        // name.
        if (membro.kind == soap::Kind::MessageList) {
            for (const soap::RemotablePtr &item : Campo(objeto, membro.field.messages))
                if (item)
                    Objeto(*item);
        } else if (membro.kind == soap::Kind::Message) {
            if (const soap::RemotablePtr &filho = Campo(objeto, membro.field.message))
                Membros(*filho, filho->Descriptor());
        }
        // Any other kind the trip does not carry stays an empty element.
        Xml_.writeEndElement();
    }

    // The text of a plain member; none for a list or a nested message.
    std::optional<QString> Texto(const soap::TRemotable &o, const soap::MemberDescriptor &m)
    {
        const soap::FieldRef &f = m.field;
        switch (m.kind) {
        case soap::Kind::String:
            return Campo(o, f.text);
        case soap::Kind::Boolean:
            // Capitalised, unlike the true and false of XML Schema.
            return Campo(o, f.boolean) ? QStringLiteral("True") : QStringLiteral("False");
        case soap::Kind::UnsignedByte:
            return QString::number(Campo(o, f.unsignedByte));
        case soap::Kind::Short:
            return QString::number(Campo(o, f.shortInt));
        case soap::Kind::Int:
            return QString::number(Campo(o, f.integer));
        case soap::Kind::Long:
            return QString::number(Campo(o, f.longInt));
        case soap::Kind::Double:
            return TextoGeral(Campo(o, f.real));
        case soap::Kind::Enumeration: {
            const int posicao = Campo(o, f.integer);
            // A position outside the enumeration gives empty text instead of reading past the
            // names.
            const auto &nomes = m.enumeration->names;
            return posicao >= 0 && posicao < static_cast<int>(nomes.size())
                       ? QString::fromUtf8(nomes[posicao])
                       : QString();
        }
        case soap::Kind::DateTime:
            return HoraLocal(Campo(o, f.dateTime));
        case soap::Kind::Decimal: {
            const auto &valor = Campo(o, f.decimal);
            return valor ? TextoGeral(valor->ToDouble()) : QString();
        }
        case soap::Kind::Any:
            return Campo(o, f.any).text;
        // No value is not the same as empty text: it sends Membro on to the list and message
        // branches.
        default:
            return std::nullopt;
        }
    }

    // A date-time as the documents show it: the UTC value in local time.
    QString HoraLocal(const std::optional<soap::XsDateTime> &data)
    {
        // An unset date is written as an empty element.
        if (!data)
            return {};
        // Keyed by the date's own text, so equal dates are converted once. Where local time is
        // three hours behind UTC, 12:00 UTC is written as 09:00:00. A date that cannot be
        // converted is kept as empty text.
        auto convertida = HorasLocais_.find(data->Text());
        if (convertida == HorasLocais_.end()) {
            const QDateTime momento = data->ToDateTime();
            convertida = HorasLocais_.insert(
                data->Text(), momento.isValid()
                                  ? momento.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                  : QString());
        }
        return *convertida;
    }

    QXmlStreamWriter &Xml_;
    TServico Servico_;
    bool Resposta_;
    QHash<QString, QString> HorasLocais_;
};

// Where the document goes: the name given, or "XMLEnvioViagem.xml" in the
// folder it names; empty when that folder does not exist.
QString ArquivoDestino(const QString &nomeArquivo)
{
    if (nomeArquivo.isEmpty())
        return {};
    const QFileInfo info(nomeArquivo);
    // A name counts as a folder when it ends in a slash of either kind or is an existing folder.
    // "saida/" gives "saida/XMLEnvioViagem.xml" and "saida/a.xml" is kept as it is; if "saida"
    // does not exist, both give an empty result and GerarEnvelopeXML writes no file.
    const bool soPasta =
        nomeArquivo.endsWith(QLatin1Char('/')) || nomeArquivo.endsWith(QLatin1Char('\\')) || info.isDir();
    const QString pasta = soPasta ? nomeArquivo : info.path();
    if (!QFileInfo(pasta).isDir())
        return {};
    return soPasta ? QDir(pasta).filePath(QStringLiteral("XMLEnvioViagem.xml")) : nomeArquivo;
}

void GravaArquivo(const QString &nomeArquivo, const QByteArray &conteudo)
{
    // QSaveFile writes to a temporary file and replaces the target only at commit, so a failed
    // write leaves an earlier file as it was. The condition runs open, write and commit in that
    // order and stops at the first that fails.
    QSaveFile arquivo(nomeArquivo);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(conteudo) != conteudo.size() ||
        !arquivo.commit())
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                            .arg(QDir::toNativeSeparators(nomeArquivo), arquivo.errorString()));
}

// What an exception says, for the log.
QString TextoErro(const std::exception &erro)
{
    // The library's exceptions carry their text as a QString; what() of the others is read in the
    // local 8-bit encoding.
    if (const auto *e = dynamic_cast<const Exception *>(&erro))
        return e->Message();
    return QString::fromLocal8Bit(erro.what());
}

romaneio::RespostaMonitoramento FalhaEnvio(romaneio::RespostaMonitoramento resposta,
                                           const std::exception &erro)
{
    // Only code and message are replaced. The XML gathered before the failure stays in the
    // response, so the caller still sees what was being sent.
    resposta.codigo = -1;
    resposta.mensagem = QStringLiteral("Falha no envio do XML. Erro: ") + TextoErro(erro);
    return resposta;
}

// The company's settings when the partner may be called; otherwise none,
// with the reason (if any) in `resposta`.
std::optional<ParametrosMonitoramento> ParametrosDaChamada(int empresa,
                                                           romaneio::RespostaMonitoramento &resposta)
{
    ParametrosMonitoramento p = LerParametrosMonitoramento(empresa);
    // A company that does not integrate is no error: the message stays empty, which tells this
    // case from a missing setting.
    if (!p.Integra())
        return std::nullopt;
    resposta.mensagem = p.ParametroFaltando();
    if (!resposta.mensagem.isEmpty())
        return std::nullopt;
    return p;
}

// The partner's answer into `resposta`: its envelope, its Id and the Id with
// its message. An answer without its result element raises.
void LeRetorno(romaneio::RespostaMonitoramento &resposta, const std::unique_ptr<ravex::Retorno2> &lido,
               TServico servico, const QString &nameSpace)
{
    if (!lido)
        throw Exception(
            QStringLiteral("A resposta do webservice não trouxe %1Result.").arg(NomeServico(servico)));
    // The answer is rendered again from the parsed object, so the stored text is not the one
    // received. Login and file name are empty because an answer has no credentials and no file is
    // written here.
    resposta.xmlRetorno = GerarEnvelopeXML(*lido, {}, {}, servico, true, nameSpace);
    resposta.codigo = lido->Id();
    // Id 57 with the message "OK" gives "57 - OK".
    resposta.mensagem = QString::number(lido->Id()) + QStringLiteral(" - ") + lido->Mensagem();
}

void ExigeLinha(const TQuery &q, double sequencialRomaneio)
{
    // An update that matches no row is not an error for the database, so the row count is what
    // reveals an unknown manifest. Call this right after ExecSQL, on the same query.
    if (q.RowsAffected() < 1)
        throw Exception(
            QStringLiteral("Romaneio %1 não encontrado.").arg(QString::number(sequencialRomaneio, 'f', 0)));
}

} // namespace

QString NomeServico(TServico servico)
{
    // These texts become element names of the envelope, so they are more than labels.
    return servico == TServico::ImportarViagem ? QStringLiteral("ImportarViagem")
                                               : QStringLiteral("CancelarViagem");
}

// --- Settings ---------------------------------------------------------------

bool ParametrosMonitoramento::Integra() const
{
    return utilizaMonitoramentoViagem == 1 && layoutIntegracao == QLatin1String("R");
}

QString ParametrosMonitoramento::ParametroFaltando() const
{
    // Names the first missing setting only. An empty result means that address, user and password
    // are all filled in.
    if (webServiceUrl.isEmpty())
        return QStringLiteral("URL do webservice não está parametrizado!");
    if (webServiceUsuario.isEmpty())
        return QStringLiteral("O Usuário do webservice não está parametrizado!");
    if (webServiceSenha.isEmpty())
        return QStringLiteral("A Senha do webservice não está parametrizado!");
    return {};
}

ParametrosMonitoramento LerParametrosMonitoramento(double codigoEmpresa)
{
    auto q = ModuleQuery(SqlParametrosMonitoramento());
    q->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetAsFloat(codigoEmpresa);
    q->Open();
    ParametrosMonitoramento p;
    // A company without a row gets the settings as default-built, not an error.
    if (q->Eof())
        return p;
    p.utilizaMonitoramentoViagem = F(*q, "UTILIZA_MONITORAMENTO_VIAGEM").AsInteger();
    p.layoutIntegracao = F(*q, "LAYOUT_INTEGRACAO").AsString();
    p.webServiceUrl = F(*q, "WEB_SERVICE_URL").AsString();
    p.webServiceUsuario = F(*q, "WEB_SERVICE_USUARIO").AsString();
    p.webServiceSenha = F(*q, "WEB_SERVICE_SENHA").AsString();
    p.codigoCancelamento = F(*q, "CODIGO_CANCELAMENTO").AsString();
    p.caminhoExportacaoXml = F(*q, "CAMINHO_EXPORTACAO_XML").AsString();
    p.tipoMonitoramento = F(*q, "TIPO_MONITORAMENTO").AsString();
    p.webServiceHost = F(*q, "WEB_SERVICE_HOST").AsString();
    return p;
}

// --- The trip ---------------------------------------------------------------

void GerarDadosViagem(ravex::Viagem &viagem, double sequencialRomaneio)
{
    auto cabecalho = ModuleQuery(SqlCabecalhoViagem());
    cabecalho->ParamByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->SetAsFloat(sequencialRomaneio);
    cabecalho->Open();
    // A manifest without a header row leaves the trip as it came, and no deliveries are read.
    if (cabecalho->Eof())
        return;
    PreencheCabecalho(viagem, *cabecalho);
    cabecalho->Close();
    // PreencheEntregas both fills the deliveries and returns their total, so the trip's value can
    // be set only after it has run.
    viagem.SetValor(Soma(PreencheEntregas(viagem, sequencialRomaneio)));
}

void GerarNosXML(QXmlStreamWriter &noPai, const soap::TRemotable &objeto, TServico servico, bool resposta)
{
    // The writer object lives for this call only, and its store of converted times goes with it.
    EscritaDocumento(noPai, servico, resposta).Objeto(objeto);
}

QString GerarEnvelopeXML(const soap::TRemotable &objeto, const QString &login, const QString &nomeArquivo,
                         TServico servico, bool resposta, const QString &nameSpace)
{
    QByteArray documento;
    QXmlStreamWriter xml(&documento);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument(QStringLiteral("1.0"));
    // Declared before an element is open, the three prefixes are placed on the next one written,
    // which is Envelope.
    xml.writeNamespace(QLatin1String(SoapEnvelopeNamespace), QStringLiteral("soap"));
    xml.writeNamespace(QLatin1String(XsdNamespace), QStringLiteral("xsd"));
    xml.writeNamespace(QLatin1String(XsiNamespace), QStringLiteral("xsi"));
    xml.writeStartElement(QLatin1String(SoapEnvelopeNamespace), QStringLiteral("Envelope"));
    xml.writeStartElement(QStringLiteral("Body"));
    // The operation declares its namespace as the default, so the trip's
    // elements below it are in it; Login and Senha are in none.
    xml.writeStartElement(resposta ? NomeServico(servico) + QStringLiteral("Response")
                                   : NomeServico(servico));
    xml.writeDefaultNamespace(nameSpace);
    if (!resposta) {
        xml.writeStartElement(QStringLiteral("Login"));
        xml.writeDefaultNamespace(QString());
        xml.writeCharacters(login);
        xml.writeEndElement();
        // Senha is written as an empty element although Login is filled, so the password does not
        // enter a text that is stored on the manifest and may go to a file.
        xml.writeStartElement(QStringLiteral("Senha"));
        xml.writeDefaultNamespace(QString());
        xml.writeEndElement();
    }
    GerarNosXML(xml, objeto, servico, resposta);
    // Also closes the operation, Body and Envelope, which are still open here, so the bytes are
    // complete only after this call.
    xml.writeEndDocument();
    // An empty name or a folder that does not exist skips the file without an error. A write that
    // fails raises, and the caller then gets no text either.
    if (const QString destino = ArquivoDestino(nomeArquivo); !destino.isEmpty())
        GravaArquivo(destino, documento);
    return QString::fromUtf8(documento);
}

// --- The manifest's columns and files -----------------------------------------

QString LerXMLMonitoramento(bool retorno, double sequencialRomaneio)
{
    auto q = ModuleQuery(SqlLeXmlMonitoramento());
    q->ParamByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->SetAsFloat(sequencialRomaneio);
    q->Open();
    // An unknown manifest gives empty text here, while GravarXMLMonitoramento raises for it.
    if (q->Eof())
        return {};
    return F(*q, retorno ? "XML_RETORNO_MONITORAMENTO" : "XML_ENVIO_MONITORAMENTO").AsString();
}

void GravarXMLMonitoramento(const QString &xml, bool retorno, double sequencialRomaneio)
{
    auto q = ModuleQuery(SqlGravaXmlMonitoramento(retorno));
    q->ParamByName(QStringLiteral("XML"))->SetAsMemo(xml);
    q->ParamByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->SetAsFloat(sequencialRomaneio);
    q->ExecSQL();
    ExigeLinha(*q, sequencialRomaneio);
}

void GravarEnvioMonitoramento(const QString &xmlEnvio, const QString &xmlRetorno, int codigo,
                              double sequencialRomaneio)
{
    auto q = ModuleQuery(SqlGravaEnvioMonitoramento());
    q->ParamByName(QStringLiteral("XML_ENVIO"))->SetAsMemo(xmlEnvio);
    q->ParamByName(QStringLiteral("XML_RETORNO"))->SetAsMemo(xmlRetorno);
    // A positive code is the partner's protocol for an accepted trip: 57 stores status A with the
    // date, the user and 57. A code of 0 or -3 stores P.
    const bool aceito = codigo > 0;
    q->ParamByName(QStringLiteral("STATUS"))->SetAsString(aceito ? QStringLiteral("A") : QStringLiteral("P"));
    TParam *data = q->ParamByName(QStringLiteral("DATA"));
    TParam *usuario = q->ParamByName(QStringLiteral("USUARIO"));
    TParam *protocolo = q->ParamByName(QStringLiteral("PROTOCOLO"));
    if (aceito) {
        data->SetAsDateTime(DataHoraServidor());
        usuario->SetAsString(UsuarioBanco());
        protocolo->SetAsInteger(codigo);
    } else {
        // Cleared rather than left alone, so a refused send does not keep the date, user and
        // protocol of an earlier acceptance on the same manifest.
        data->Clear();
        usuario->Clear();
        protocolo->Clear();
    }
    q->ParamByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->SetAsFloat(sequencialRomaneio);
    q->ExecSQL();
    ExigeLinha(*q, sequencialRomaneio);
}

void GravarCancelamentoMonitoramento(int codigo, double sequencialRomaneio)
{
    // Only a positive code means that the trip was cancelled. For others nothing is written and no
    // error is raised; the caller has the code and message in the response.
    if (codigo <= 0)
        return;
    auto q = ModuleQuery(SqlGravaCancelamentoMonitoramento());
    q->ParamByName(QStringLiteral("DATA"))->SetAsDateTime(DataHoraServidor());
    q->ParamByName(QStringLiteral("USUARIO"))->SetAsString(UsuarioBanco());
    q->ParamByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->SetAsFloat(sequencialRomaneio);
    q->ExecSQL();
    ExigeLinha(*q, sequencialRomaneio);
}

void SalvarTextoArquivo(const QString &nomeArquivo, const QString &texto)
{
    // Adds one line end after the text and stores it as UTF-8. Errors raise, as in GravaArquivo.
    GravaArquivo(nomeArquivo, (texto + QStringLiteral("\r\n")).toUtf8());
}

// --- Send and cancel --------------------------------------------------------

TIntegracaoMonitoramento::TIntegracaoMonitoramento(const ravex::ContratoRavex &contrato,
                                                   soap::TransportOptions opcoes)
    : Contrato_(contrato), Opcoes_(std::move(opcoes))
{}

std::unique_ptr<ravex::SiviraFullWebServiceSoap>
TIntegracaoMonitoramento::Porta(const ParametrosMonitoramento &parametros) const
{
    // Each call gets a port of its own for the address of the company in hand; options and
    // contract are the same for all of them.
    return ravex::GetSiviraFullWebServiceSoap(parametros.webServiceUrl, Opcoes_, Contrato_);
}

romaneio::RespostaMonitoramento
TIntegracaoMonitoramento::EnviarViagemMonitoramento(bool gravar, double romaneio, int empresa)
{
    romaneio::RespostaMonitoramento resposta;
    const std::optional<ParametrosMonitoramento> parametros = ParametrosDaChamada(empresa, resposta);
    // The response already holds the reason, or an empty message when the company does not
    // integrate.
    if (!parametros)
        return resposta;
    const ParametrosMonitoramento &p = *parametros;
    // From here on the database reads, the rendering, the call and the saving all end in
    // FalhaEnvio when they raise. The settings are read before the try, so an error there reaches
    // the caller as an exception.
    try {
        const auto porta = Porta(p);
        ravex::Viagem viagem;
        GerarDadosViagem(viagem, romaneio);
        // Rendered before the call, so a send that fails still returns the text of the trip.
        resposta.xmlEnvio = GerarEnvelopeXML(viagem, p.webServiceUsuario, {}, TServico::ImportarViagem, false,
                                             p.webServiceUrl);
        const auto lido = porta->ImportarViagem(p.webServiceUsuario, p.webServiceSenha, &viagem);
        LeRetorno(resposta, lido, TServico::ImportarViagem, p.webServiceUrl);
        // Without gravar the answer is only returned and the manifest's row stays untouched.
        if (gravar)
            GravarEnvioMonitoramento(resposta.xmlEnvio, resposta.xmlRetorno, resposta.codigo, romaneio);
    } catch (const std::exception &erro) {
        // A send whose acceptance could not be recorded is no success.
        return FalhaEnvio(std::move(resposta), erro);
    }
    return resposta;
}

romaneio::RespostaMonitoramento
TIntegracaoMonitoramento::CancelarViagemMonitoramento(int protocolo, const QString &identificador,
                                                      const QString &complemento, bool gravar, int empresa)
{
    romaneio::RespostaMonitoramento resposta;
    const std::optional<ParametrosMonitoramento> parametros = ParametrosDaChamada(empresa, resposta);
    if (!parametros)
        return resposta;
    const ParametrosMonitoramento &p = *parametros;
    try {
        const auto lido = Porta(p)->CancelarViagem(p.webServiceUsuario, p.webServiceSenha, protocolo,
                                                   identificador, complemento, p.codigoCancelamento);
        // A cancel renders the answer only: no request envelope is made, so xmlEnvio is not
        // filled.
        LeRetorno(resposta, lido, TServico::CancelarViagem, p.webServiceUrl);
        if (gravar) {
            // To record the cancel, the identifier has to be the manifest's number: " 812 " gives
            // 812, while "A12" raises and ends as code -1. Without gravar it is passed to the
            // partner as it is and not parsed.
            bool numero = false;
            const double romaneio = identificador.trimmed().toDouble(&numero);
            if (!numero)
                throw Exception(QStringLiteral("Identificador \"%1\" não é um romaneio.").arg(identificador));
            GravarCancelamentoMonitoramento(resposta.codigo, romaneio);
        }
    } catch (const std::exception &erro) {
        return FalhaEnvio(std::move(resposta), erro);
    }
    return resposta;
}

QString TIntegracaoMonitoramento::GerarXMLViagem(const QString &arquivo, double romaneio, int empresa)
{
    // Makes the document without calling the partner. Neither Integra nor the missing settings are
    // tested, so it works for a company that does not integrate, and errors reach the caller as
    // exceptions, unlike in a send.
    const ParametrosMonitoramento p = LerParametrosMonitoramento(empresa);
    ravex::Viagem viagem;
    GerarDadosViagem(viagem, romaneio);
    return GerarEnvelopeXML(viagem, p.webServiceUsuario, arquivo, TServico::ImportarViagem, false,
                            p.webServiceUrl);
}

QString TIntegracaoMonitoramento::LerXMLMonitoramento(bool retorno, double romaneio)
{
    // The namespace has to be written out: inside the class the bare name finds this method, which
    // would call itself without end. The two methods below need it for the same reason.
    return monitoramento::LerXMLMonitoramento(retorno, romaneio);
}

void TIntegracaoMonitoramento::GravarXMLMonitoramento(const QString &xml, bool retorno, double romaneio)
{
    monitoramento::GravarXMLMonitoramento(xml, retorno, romaneio);
}

void TIntegracaoMonitoramento::SalvarTextoArquivo(const QString &arquivo, const QString &texto)
{
    monitoramento::SalvarTextoArquivo(arquivo, texto);
}

} // namespace monitoramento
