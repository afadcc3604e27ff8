/*
 * Gathers a manifest's orders with their boxes and meat entries from the database, writes them as
 * XML text, and stores or reads back that text. PreencheDadosSafeTrace builds the object tree,
 * GerarNosXMLSafeTrace walks it into a stream writer, and GravarXMLSafeTrace saves the result.
 * Boxes have to be read before entries, because the entry query works from the production tables
 * the boxes name, handed over through a work table under one fixed key. Cutting, date marking and
 * number checks happen while rows are read, so the writing functions only copy fields. The outer
 * routines put a prefix on failures that tells which stage broke.
 */
#include "U_IntegracaoSafeTrace.h"

#include "U_IntegracaoSafeTraceSQL.h"

#include "ModuleQuery.h"
#include "SqlIdentifier.h"

#include "Exceptions.h"
#include "TDatabase.h"
#include "TField.h"
#include "TParams.h"
#include "TQuery.h"
#include "TTransaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QXmlStreamWriter>

#include <cmath>

namespace safetrace {

namespace {

QString Texto(const TQuery &q, const char *coluna)
{
    return q.FieldByName(QLatin1String(coluna))->AsString();
}

// --- Gathering ----------------------------------------------------------

// "S" when this plant slaughters (it has slaughter records), "N" when it
// debones meat slaughtered elsewhere.
bool PlantaAbate()
{
    // The first column is a count, and any positive value settles the answer.
    // PreencheDadosSafeTrace asks once and uses the answer for every order of the run.
    const auto q = ModuleQuery(sql::RegistrosAbate());
    q->Open();
    return q->Fields(0)->AsInteger() > 0;
}

// A box's slaughter date and plant when the plant does not slaughter: its
// production order's or its received item's. Prepared once per order.
class OrigemDasCaixas
{
public:
    OrigemDasCaixas() : Consulta_(ModuleQuery(sql::OrigemCaixa())) { Consulta_->Prepare(); }

    // Overwrites only the plant and the slaughter date; when no row is found both stay as
    // CaixaDaLinha left them. The box must already hold a loteDesossa, because it is dereferenced
    // here without a check.
    void Preenche(caixa &c, const QString &idLoteEntrada)
    {
        // The same prepared statement serves box after box, so the former result is closed before
        // the parameter changes.
        Consulta_->Close();
        // The id arrives as text and is bound as a number; text that is empty or not numeric
        // converts to 0.
        Consulta_->ParamByName(QStringLiteral("ID_LOTE_ENTRADA"))
            ->SetValue(Variant(idLoteEntrada.toDouble()));
        Consulta_->Open();
        if (Consulta_->IsEmpty())
            return;
        c.sifFrigorifico = Texto(*Consulta_, "SIF");
        c.loteDesossa->inter = DataUtc(Texto(*Consulta_, "DATA_ABATE"));
    }

private:
    std::unique_ptr<TQuery> Consulta_;
};

// Fills what a box has in common for both kinds of plant. sifFrigorifico and loteDesossa->inter
// are left to PreencheCaixas, which knows where the slaughter data comes from.
caixa CaixaDaLinha(const TQuery &q, const QString &numeroPedido)
{
    caixa c;
    // Boxes carry 2 here, while EntradaDaLinha gives entries 1.
    c.codigoArquivo = 2;
    c.numeroPedido = Corte(numeroPedido, 10);
    // Raises when the chosen code is not made of digits, so one such product stops the gathering
    // of the whole manifest.
    c.codigoProduto = CodigoProduto(Texto(q, "EAN13"), Texto(q, "CODIGO_BARRA"));
    c.nomeProduto = Corte(Texto(q, "DESCRICAO"), 25);
    c.pesoLiquidoProduto = PesoTexto(q.FieldByName(QStringLiteral("PESO"))->AsFloat());
    c.idCaixa = Corte(Texto(q, "NUMERO_CAIXA"), 15);
    c.dataDesossa = DataUtc(Texto(q, "DATA_PRODUCAO"));
    // Must exist before the box is returned: both branches in PreencheCaixas write through
    // loteDesossa->inter.
    c.loteDesossa.emplace();
    c.numeroNota = Texto(q, "NOTA_SAIDA");
    c.palete = Texto(q, "ID_PALLET_EXPEDICAO");
    // Only digits pass: an empty value or one with punctuation raises with this field name in the
    // message.
    c.cnpjDestino = Inteiro64(Texto(q, "CNPJ_DESTINO"), QStringLiteral("CNPJ do cliente"));
    return c;
}

// The order's boxes, and its production tables in box order (repeats
// included) for the entries.
QStringList PreencheCaixas(pedido &p, bool abate)
{
    const auto q = ModuleQuery(sql::Caixas());
    // p.numeroPedido must be filled before this call; it is both the search key here and the
    // number copied into each box.
    q->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(Variant(p.numeroPedido.toDouble()));
    q->Open();
    // Stays empty for a plant that slaughters, so the origin statement is prepared only where it
    // will be used.
    std::optional<OrigemDasCaixas> origem;
    if (!abate)
        origem.emplace();
    QStringList tabelas;
    for (; !q->Eof(); q->Next()) {
        caixa c = CaixaDaLinha(*q, p.numeroPedido);
        if (abate) {
            c.sifFrigorifico = Texto(*q, "CODIGO_SIF");
            c.loteDesossa->inter = DataUtc(Texto(*q, "DATA_ABATE"));
        } else {
            origem->Preenche(c, Texto(*q, "ID_LOTE_ENTRADA"));
        }
        p.caixas.push_back(std::move(c));
        // One item per box, even when the text is empty; GuardaTabelasPcp drops the empty ones and
        // the repeats.
        tabelas.append(Texto(*q, "ID_TABELA_PCP"));
    }
    return tabelas;
}

// The production tables go to the session's work table under a key of
// their own, each once: a list pasted into the text would stop at the
// database's 1,000 items.
void GuardaTabelasPcp(const QStringList &tabelas)
{
    TDatabase &banco = ModuleQuery()->Database();
    // The clearing and all inserts are committed together at the end, before LinkOrigem and
    // LeEntradas query by the same key.
    TTransaction transacao(banco, TransactionPolicy::OwnOrSavepoint);
    // The key is the same for every order, so rows left by the preceding order are removed first;
    // otherwise its tables would bring their entries into this order.
    const auto limpa = ModuleQuery(sql::LimpaTabelasPcp());
    limpa->ParamByName(QStringLiteral("CHAVE"))->SetValue(Variant(std::int64_t(sql::ChaveTabelasPcp)));
    limpa->ExecSQL();
    const auto insere = ModuleQuery(sql::InsereTabelaPcp());
    insere->Prepare();
    // Repeats are recognised by their text. The list "10", "10", "", "12" inserts two rows, 10 and
    // 12.
    QSet<QString> vistas;
    for (const QString &tabela : tabelas) {
        if (tabela.isEmpty() || vistas.contains(tabela))
            continue;
        vistas.insert(tabela);
        insere->ParamByName(QStringLiteral("CHAVE"))->SetValue(Variant(std::int64_t(sql::ChaveTabelasPcp)));
        insere->ParamByName(QStringLiteral("NUMERO"))->SetValue(Variant(tabela.toDouble()));
        insere->ExecSQL();
    }
    transacao.Commit();
}

// The link of the plant that supplied the received meat, checked to be a
// plain name before any statement carries it; empty when there is none.
QString LinkOrigem()
{
    // Reads by the key that GuardaTabelasPcp has just filled, so it is meaningful only after that
    // call. Only the first row is used.
    const auto q = ModuleQuery(sql::LinksOrigem());
    q->ParamByName(QStringLiteral("CHAVE"))->SetValue(Variant(std::int64_t(sql::ChaveTabelasPcp)));
    q->Open();
    if (q->IsEmpty())
        return {};
    const QString link = Texto(*q, "DBLINK").trimmed();
    // A link name is placed in the statement's text and cannot be bound as a parameter, hence the
    // check here. A dot is refused on its own, so a qualified name such as "A.B" raises.
    if (link.contains(QLatin1Char('.')) || !IsSqlIdentifier(link))
        throw Exception(QStringLiteral("O link de banco de dados \"%1\" da unidade de origem não é um nome "
                                       "válido.")
                            .arg(link));
    return link;
}

// Turns one row of the entry query into an entrada. Dates get the UTC mark, the weight its fixed
// text form, and the two tax numbers must be plain digits or the gathering stops. A new field has
// to be added here and in EscreveEntrada.
entrada EntradaDaLinha(const TQuery &q)
{
    entrada e;
    e.codigoArquivo = 1;
    e.numeroPedido = Texto(q, "NUMERO_PEDIDO");
    e.dataAbate = DataUtc(Texto(q, "DATA_ABATE"));
    e.loteAbate = Texto(q, "LOTE_ABATE");
    e.sequencialAbateLote = Texto(q, "SEQUENCIA_ABATE");
    e.sexo = Texto(q, "SEXO");
    e.idBanda = Texto(q, "BANDA");
    e.qtdeDentes = q.FieldByName(QStringLiteral("NUMERO_DENTES"))->AsInteger();
    e.acabamento = Texto(q, "ACABAMENTO");
    e.pesoCarcacaQuente = PesoTexto(q.FieldByName(QStringLiteral("PESO_CARCACA"))->AsFloat());
    e.dataDesossa = DataUtc(Texto(q, "DATA_DESOSSA"));
    // For an entry this is a plain text taken from ID_PESAGEM_DESOSSA, unlike a box's loteDesossa,
    // which is a nested element holding a date.
    e.loteDesossa = Texto(q, "ID_PESAGEM_DESOSSA");
    e.nomeQuarto = Texto(q, "NOME_QUARTO");
    e.sifFrigorifico = Texto(q, "SIF");
    e.razaosocialFrigorifico = Texto(q, "RAZAO_SOCIAL");
    e.cnpjFrigorifico = Inteiro64(Texto(q, "CNPJ_FRIGORIFICO"), QStringLiteral("CNPJ do frigorífico"));
    e.ufFrigorifico = Texto(q, "UF");
    e.municipioFrigorifico = Texto(q, "CIDADE");
    e.nomePropriedade = Texto(q, "NOME_PROPRIEDADE");
    e.razaoSocialPropriedade = Texto(q, "RAZAO_PROPRIEDADE");
    e.cnpjPropriedade = Inteiro64(Texto(q, "CNPJ_PROPRIEDADE"), QStringLiteral("CNPJ da propriedade"));
    e.ufPropriedade = Texto(q, "UF_PROPRIEDADE");
    e.nirfPropriedade = Texto(q, "NIRF");
    e.municipioPropriedade = Texto(q, "MUNICIPIO_PROPRIEDADE");
    e.latitudePropriedade = Texto(q, "LATITUDE");
    e.longitudePropriedade = Texto(q, "LONGITUDE");
    e.CAR = Texto(q, "NUMERO_CAR");
    e.codPropriedade = Texto(q, "ID_PROPRIEDADE_RURAL");
    e.nfPropriedade = Texto(q, "NF_PROPRIEDADE");
    e.GTA = Texto(q, "GTA");
    e.sifDesossa = Texto(q, "SIF_DESOSSA");
    return e;
}

// Appends one entrada per row. The link shapes the statement's text, while the production tables
// come from the work table, so both must be ready before the call.
void LeEntradas(pedido &p, const QString &link)
{
    const auto q = ModuleQuery(sql::Entradas(link));
    q->ParamByName(QStringLiteral("CHAVE"))->SetValue(Variant(std::int64_t(sql::ChaveTabelasPcp)));
    q->Open();
    for (; !q->Eof(); q->Next()) {
        p.entradas.push_back(EntradaDaLinha(*q));
        // The type belongs to the order but comes with each entry row, so the last row's value
        // stands; without rows the field is not touched.
        p.tipoProteina = Texto(*q, "TIPO_PROTEINA");
    }
}

// A failure of the query that reads the supplying plant names its link.
void PreencheEntradas(pedido &p, const QStringList &tabelas)
{
    // The order of the steps matters: the link is looked up from the stored tables, and the entry
    // statement needs the link.
    GuardaTabelasPcp(tabelas);
    const QString link = LinkOrigem();
    try {
        LeEntradas(p, link);
    } catch (const std::exception &e) {
        // Without a link there is nothing to add, and the bare throw passes the original exception
        // on with its type intact.
        if (link.isEmpty())
            throw;
        // For example, a message "timeout" from a link named UNIDADE2 becomes "timeout (link
        // UNIDADE2)".
        throw Exception(QStringLiteral("%1 (link %2)").arg(QString::fromUtf8(e.what()), link));
    }
}

// --- Writing --------------------------------------------------------------

void Elemento(QXmlStreamWriter &w, const char *nome, const QString &valor)
{
    // The writer escapes characters such as "<" and "&" in the value. An empty value still
    // produces its element, with an opening and a closing tag.
    w.writeTextElement(QLatin1String(nome), valor);
}

// Takes the int fields too, by conversion. QString::number ignores the locale, so no thousands
// separators appear.
void Elemento(QXmlStreamWriter &w, const char *nome, qint64 valor)
{
    w.writeTextElement(QLatin1String(nome), QString::number(valor));
}

// The order of the calls is the order of the elements in the document. A field left out here would
// be gathered and then silently missing from the text.
void EscreveEntrada(QXmlStreamWriter &w, const entrada &e)
{
    w.writeStartElement(QStringLiteral("entrada"));
    Elemento(w, "codigoArquivo", e.codigoArquivo);
    Elemento(w, "numeroPedido", e.numeroPedido);
    Elemento(w, "dataAbate", e.dataAbate);
    Elemento(w, "loteAbate", e.loteAbate);
    Elemento(w, "sequencialAbateLote", e.sequencialAbateLote);
    Elemento(w, "sexo", e.sexo);
    Elemento(w, "idBanda", e.idBanda);
    Elemento(w, "qtdeDentes", e.qtdeDentes);
    Elemento(w, "acabamento", e.acabamento);
    Elemento(w, "pesoCarcacaQuente", e.pesoCarcacaQuente);
    Elemento(w, "dataDesossa", e.dataDesossa);
    Elemento(w, "loteDesossa", e.loteDesossa);
    Elemento(w, "nomeQuarto", e.nomeQuarto);
    Elemento(w, "sifFrigorifico", e.sifFrigorifico);
    Elemento(w, "razaosocialFrigorifico", e.razaosocialFrigorifico);
    Elemento(w, "cnpjFrigorifico", e.cnpjFrigorifico);
    Elemento(w, "ufFrigorifico", e.ufFrigorifico);
    Elemento(w, "municipioFrigorifico", e.municipioFrigorifico);
    Elemento(w, "nomePropriedade", e.nomePropriedade);
    Elemento(w, "razaoSocialPropriedade", e.razaoSocialPropriedade);
    Elemento(w, "cnpjPropriedade", e.cnpjPropriedade);
    Elemento(w, "ufPropriedade", e.ufPropriedade);
    Elemento(w, "nirfPropriedade", e.nirfPropriedade);
    Elemento(w, "municipioPropriedade", e.municipioPropriedade);
    Elemento(w, "latitudePropriedade", e.latitudePropriedade);
    Elemento(w, "longitudePropriedade", e.longitudePropriedade);
    Elemento(w, "CAR", e.CAR);
    Elemento(w, "codPropriedade", e.codPropriedade);
    Elemento(w, "nfPropriedade", e.nfPropriedade);
    Elemento(w, "GTA", e.GTA);
    Elemento(w, "sifDesossa", e.sifDesossa);
    w.writeEndElement();
}

// Writes one box, its elements in the order of the calls; numeroPedido and the product name were
// already cut by CaixaDaLinha.
void EscreveCaixa(QXmlStreamWriter &w, const caixa &c)
{
    w.writeStartElement(QStringLiteral("caixa"));
    Elemento(w, "codigoArquivo", c.codigoArquivo);
    Elemento(w, "numeroPedido", c.numeroPedido);
    Elemento(w, "codigoProduto", c.codigoProduto);
    Elemento(w, "nomeProduto", c.nomeProduto);
    Elemento(w, "pesoLiquidoProduto", c.pesoLiquidoProduto);
    Elemento(w, "idCaixa", c.idCaixa);
    Elemento(w, "dataDesossa", c.dataDesossa);
    // The element is written even when the box has no lot; it then comes out empty, as
    // "<loteDesossa/>".
    w.writeStartElement(QStringLiteral("loteDesossa"));
    if (c.loteDesossa)
        Elemento(w, "inter", c.loteDesossa->inter);
    w.writeEndElement();
    Elemento(w, "sifFrigorifico", c.sifFrigorifico);
    Elemento(w, "numeroNota", c.numeroNota);
    Elemento(w, "palete", c.palete);
    Elemento(w, "cnpjDestino", c.cnpjDestino);
    w.writeEndElement();
}

// Where the whole document is saved: the name, or "XMLEnvioSafeTrace.xml"
// in its folder when it names no file; empty when the folder does not exist.
QString CaminhoDoArquivo(const QString &nomeArquivo)
{
    // Suppose only the folder /tmp exists: "/tmp" gives "/tmp/XMLEnvioSafeTrace.xml", "/tmp/a.xml"
    // gives itself, and "/nada/a.xml" gives an empty path, which tells Documento to save nothing.
    if (nomeArquivo.isEmpty())
        return {};
    const QFileInfo nome(nomeArquivo);
    // Tested before the parent folder, since "/tmp" would otherwise be read as a file named "tmp"
    // in "/".
    if (nome.isDir())
        return QDir(nome.filePath()).filePath(QStringLiteral("XMLEnvioSafeTrace.xml"));
    if (!nome.dir().exists())
        return {};
    return nome.fileName().isEmpty() ? nome.dir().filePath(QStringLiteral("XMLEnvioSafeTrace.xml"))
                                     : nome.filePath();
}

void SalvaDocumento(const QString &texto, const QString &caminho)
{
    // An existing file is replaced. UTF-8 is what XML readers assume when the declaration names no
    // encoding, as here; QFile closes the file when it goes out of scope.
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || arquivo.write(texto.toUtf8()) < 0)
        throw Exception(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, arquivo.errorString()));
}

// Removes the first occurrence only and leaves a text without it unchanged, which lets Documento
// try the markers of both object types one after the other.
void RemoveUmaVez(QString &texto, QStringView trecho)
{
    const qsizetype onde = texto.indexOf(trecho);
    if (onde >= 0)
        texto.remove(onde, trecho.size());
}

// The declaration every document starts with (no encoding: the text is
// stored and sent as it stands).
QString Declaracao()
{
    // DocumentoDosPedidos cuts exactly this many characters from each order's document, so every
    // document has to start with this very text, line break included.
    return QStringLiteral("<?xml version=\"1.0\"?>\n");
}

// Shared by the form with the envelope and the one without, so both hold the same "pedidos"
// element.
void EscrevePedidos(QXmlStreamWriter &w, const romaneio &objeto)
{
    w.writeStartElement(QStringLiteral("pedidos"));
    for (const pedido &p : objeto.pedidos)
        GerarNosXMLSafeTrace(w, p);
    w.writeEndElement();
}

// What the stripped document holds: a manifest's "pedidos", an order's
// "pedido".
void EscreveSemEnvelope(QXmlStreamWriter &w, const romaneio &objeto)
{
    EscrevePedidos(w, objeto);
}

void EscreveSemEnvelope(QXmlStreamWriter &w, const pedido &objeto)
{
    GerarNosXMLSafeTrace(w, objeto);
}

// Room for the text, so that a large order's document grows in one step.
qsizetype TamanhoEstimado(const pedido &p)
{
    // Counted in characters: 2 boxes and 1 entry give 512 + 1280 + 1400 = 3192. It is only a hint,
    // and a longer text still grows as needed.
    return 512 + qsizetype(p.caixas.size()) * 640 + qsizetype(p.entradas.size()) * 1400;
}

qsizetype TamanhoEstimado(const romaneio &r)
{
    qsizetype tamanho = 64;
    for (const pedido &p : r.pedidos)
        tamanho += TamanhoEstimado(p);
    return tamanho;
}

// Writes a romaneio or a pedido; the overloads of TamanhoEstimado, EscreveSemEnvelope and
// GerarNosXMLSafeTrace are picked by its type. Both branches end in the same text, the file being
// the only difference.
template <class Objeto> QString Documento(const Objeto &objeto, const QString &nomeArquivo)
{
    const QString caminho = CaminhoDoArquivo(nomeArquivo);
    QString texto = Declaracao();
    texto.reserve(TamanhoEstimado(objeto));
    // The writer appends to the string, so the declaration already there stays in front. Automatic
    // formatting is left off, because the markers removed below must match without line breaks or
    // blanks between the tags.
    QXmlStreamWriter w(&texto);
    if (caminho.isEmpty()) {
        // Without a file the envelope would be written only to be stripped.
        EscreveSemEnvelope(w, objeto);
    } else {
        w.writeStartElement(QStringLiteral("Envelope"));
        w.writeStartElement(QStringLiteral("Body"));
        GerarNosXMLSafeTrace(w, objeto);
        w.writeEndElement();
        w.writeEndElement();
        // Saved before the markers are removed, so the file keeps the envelope that the returned
        // text loses.
        SalvaDocumento(texto, caminho);
        // The longer markers go first. For a romaneio they remove everything around "pedidos" and
        // the shorter pair finds nothing; for a pedido they find nothing and the shorter pair does
        // the work. In reverse order the "romaneio" tags would remain.
        RemoveUmaVez(texto, u"<Envelope><Body><romaneio>");
        RemoveUmaVez(texto, u"</romaneio></Body></Envelope>");
        RemoveUmaVez(texto, u"<Envelope><Body>");
        RemoveUmaVez(texto, u"</Body></Envelope>");
    }
    // The writer only records a failure and goes on, so it has to be asked once the writing is
    // over.
    if (w.hasError())
        throw Exception(QStringLiteral("O documento não pôde ser escrito."));
    return texto;
}

// The manifest's document made of its orders' own, each written once: the
// text GerarXMLSafeTrace gives for the manifest.
QString DocumentoDosPedidos(const romaneio &objeto, const std::vector<QString> &documentosPedidos)
{
    // With no orders the writer gives the short form "<pedidos/>", while the joining below would
    // give "<pedidos></pedidos>".
    if (documentosPedidos.empty())
        return Documento(objeto, QString());
    const qsizetype inicio = Declaracao().size();
    // The two "pedidos" tags take 9 + 10 = 19 characters, which fit in the 32.
    qsizetype tamanho = inicio + 32;
    for (const QString &documento : documentosPedidos)
        tamanho += documento.size() - inicio;
    QString texto;
    texto.reserve(tamanho);
    texto += Declaracao();
    texto += QStringLiteral("<pedidos>");
    // Each order's declaration is skipped, since an XML text may hold only one, at its start. The
    // view avoids copying every document once more.
    for (const QString &documento : documentosPedidos)
        texto += QStringView(documento).mid(inicio);
    texto += QStringLiteral("</pedidos>");
    return texto;
}

// --- Storing --------------------------------------------------------------

// Updates the row the key names, else inserts it; the update comes first,
// so the check and the write are one step under the transaction's lock.
void GravaLinha(const QString &atualiza, const QString &insere, const char *chave, const Variant &valor,
                const QString &xml)
{
    // Runs at most two rounds: the update, then the insert if the update touched no row. Both
    // statements must name the same key parameter and XML_REMESSA, because one body binds them for
    // either.
    for (const QString &texto : {atualiza, insere}) {
        const auto q = ModuleQuery(texto);
        q->ParamByName(QLatin1String(chave))->SetValue(valor);
        q->ParamByName(QStringLiteral("XML_REMESSA"))->SetAsMemo(xml);
        q->ExecSQL();
        if (q->RowsAffected() > 0)
            return;
    }
}

// May be called only from inside a catch block: the bare throw needs a current exception and ends
// the program without one. Exceptions that do not derive from the two types caught here pass
// through without the prefix.
[[noreturn]] void RelancaComPrefixo(const char *prefixo)
{
    try {
        throw;
    } catch (const Exception &e) {
        throw Exception(QString::fromUtf8(prefixo) + e.Message());
    } catch (const std::exception &e) {
        throw Exception(QString::fromUtf8(prefixo) + QString::fromUtf8(e.what()));
    }
}

} // namespace

// --- Texts ------------------------------------------------------------------

QString DataUtc(const QString &data)
{
    // The mark is only appended, with no time conversion: "01/02/2024" becomes "01/02/2024 UTC".
    return data.isEmpty() ? data : data + QStringLiteral(" UTC");
}

QString PesoTexto(double peso)
{
    // Formatted without its sign, so that the minus is not counted as a digit when the commas are
    // placed.
    QString texto = QString::number(std::fabs(peso), 'f', 3);
    // Walks left from the point in steps of three. In "1234567.891" the point is at 7, so commas
    // go in at 4 and at 1, giving "1,234,567.891". With "123.500" the first position is 0, and the
    // loop ends before a leading comma could appear.
    for (qsizetype i = texto.indexOf(QLatin1Char('.')) - 3; i > 0; i -= 3)
        texto.insert(i, QLatin1Char(','));
    // A small negative weight that rounds to zero loses its sign: -0.0001 gives "0.000".
    return peso < 0 && texto != QStringLiteral("0.000") ? QLatin1Char('-') + texto : texto;
}

QString Corte(const QString &texto, int tamanho)
{
    return texto.left(tamanho);
}

qint64 Inteiro64(const QString &digitos, const QString &campo)
{
    // Digits are checked before converting, because toLongLong alone would also accept a sign or
    // surrounding blanks. Empty text fails at once.
    bool ok = !digitos.isEmpty();
    for (const QChar c : digitos)
        ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    // The conversion can still fail on overflow: a value above 9223372036854775807 clears ok and
    // raises like any other bad text.
    const qint64 valor = ok ? digitos.toLongLong(&ok) : 0;
    if (!ok)
        throw Exception(QStringLiteral("'%1' não é um número inteiro válido (%2)").arg(digitos, campo));
    return valor;
}

qint64 CodigoProduto(const QString &ean13, const QString &codigoBarra)
{
    // The bar code is used only when the EAN-13 is empty; one with other characters raises and
    // does not fall back. The code "12345678901234" is cut to 1234567890123, and leading zeros
    // vanish because the result is a number.
    return Inteiro64(Corte(ean13.isEmpty() ? codigoBarra : ean13, 13),
                     QStringLiteral("código EAN do produto"));
}

// --- Routines ---------------------------------------------------------------

void PreencheDadosSafeTrace(romaneio &dados, double sequencialRomaneio, double sequencialPedido)
{
    const bool abate = PlantaAbate();
    const auto q = ModuleQuery(sql::Pedidos());
    q->ParamByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->SetValue(Variant(sequencialRomaneio));
    q->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(Variant(sequencialPedido));
    q->Open();
    for (; !q->Eof(); q->Next()) {
        pedido p;
        // Set before PreencheCaixas, which searches by this number.
        p.numeroPedido = Texto(*q, "SEQUENCIAL_PEDIDO");
        p.sifFrigorifico = Texto(*q, "SIF");
        p.emailRetorno = Texto(*q, "DESTINATARIO_SAFE_TRACE");
        p.siglaWebService = QStringLiteral("SAFETRACE");
        const QStringList tabelas = PreencheCaixas(p, abate);
        // An order without boxes names no production tables, so its entries stay empty; the order
        // itself is still added to the manifest.
        if (!p.caixas.empty())
            PreencheEntradas(p, tabelas);
        dados.pedidos.push_back(std::move(p));
    }
}

// The two numbers come in the opposite order from PreencheDadosSafeTrace. Both are doubles, so the
// compiler will not notice a swap.
std::unique_ptr<romaneio> GerarDadosSafeTrace(double sequencialPedido, double sequencialRomaneio)
{
    try {
        auto dados = std::make_unique<romaneio>();
        PreencheDadosSafeTrace(*dados, sequencialRomaneio, sequencialPedido);
        return dados;
    } catch (...) {
        // Does not return, which is why no return statement follows the catch block.
        RelancaComPrefixo(PrefixoGeracao);
    }
}

void GerarNosXMLSafeTrace(QXmlStreamWriter &noPai, const romaneio &objeto)
{
    noPai.writeStartElement(QStringLiteral("romaneio"));
    EscrevePedidos(noPai, objeto);
    noPai.writeEndElement();
}

// Writes the order's own fields first, then the "entradas" and "caixas" lists. Both list elements
// are written even when empty.
void GerarNosXMLSafeTrace(QXmlStreamWriter &noPai, const pedido &objeto)
{
    noPai.writeStartElement(QStringLiteral("pedido"));
    Elemento(noPai, "tipoProteina", objeto.tipoProteina);
    Elemento(noPai, "numeroPedido", objeto.numeroPedido);
    Elemento(noPai, "emailRetorno", objeto.emailRetorno);
    Elemento(noPai, "sifFrigorifico", objeto.sifFrigorifico);
    Elemento(noPai, "siglaWebService", objeto.siglaWebService);
    noPai.writeStartElement(QStringLiteral("entradas"));
    for (const entrada &e : objeto.entradas)
        EscreveEntrada(noPai, e);
    noPai.writeEndElement();
    noPai.writeStartElement(QStringLiteral("caixas"));
    for (const caixa &c : objeto.caixas)
        EscreveCaixa(noPai, c);
    noPai.writeEndElement();
    noPai.writeEndElement();
}

QString GerarXMLSafeTrace(const romaneio &objeto, const QString &nomeArquivo)
{
    return Documento(objeto, nomeArquivo);
}

QString GerarXMLSafeTrace(const pedido &objeto, const QString &nomeArquivo)
{
    return Documento(objeto, nomeArquivo);
}

void GravarXMLSafeTrace(const romaneio &objeto, double sequencialRomaneio)
{
    QString documento;
    std::vector<QString> documentosPedidos;
    try {
        // All texts are made before the transaction opens, so a failure while writing them leaves
        // the database untouched and carries its own prefix.
        for (const pedido &p : objeto.pedidos)
            documentosPedidos.push_back(GerarXMLSafeTrace(p));
        documento = DocumentoDosPedidos(objeto, documentosPedidos);
    } catch (...) {
        RelancaComPrefixo(PrefixoSerializacao);
    }
    try {
        // Covers the manifest's row and every order's row with a single commit, reached only when
        // each write has succeeded.
        TTransaction transacao(ModuleQuery()->Database(), TransactionPolicy::OwnOrSavepoint);
        GravaLinha(sql::AtualizaSafeTrace(), sql::InsereSafeTrace(), "SEQUENCIAL_ROMANEIO",
                   Variant(sequencialRomaneio), documento);
        // The index pairs an order with its text: documentosPedidos was filled from the same list
        // in the same order.
        for (std::size_t i = 0; i < objeto.pedidos.size(); ++i)
            GravaLinha(sql::AtualizaSafeTracePedido(), sql::InsereSafeTracePedido(), "SEQUENCIAL_PEDIDO",
                       Variant(objeto.pedidos[i].numeroPedido), documentosPedidos[i]);
        transacao.Commit();
    } catch (...) {
        RelancaComPrefixo(PrefixoGravacao);
    }
}

QString LerXMLSafeTrace(double sequencialRomaneio)
{
    const auto q = ModuleQuery(sql::LeSafeTrace());
    q->ParamByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->SetValue(Variant(sequencialRomaneio));
    q->Open();
    return q->IsEmpty() ? QString() : q->Fields(0)->AsString();
}

} // namespace safetrace
