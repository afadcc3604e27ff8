/*
 * Reads a taxpayer-registry answer by searching its text for tags; the XML reader serves only to
 * check that the answer is well-formed. TextoDeFalha and ProblemaNaResposta screen an answer,
 * EntradasDoCadastro cuts it into entries, and a TagsDoTexto built over one entry feeds
 * PreencheEntrada and PreencheEndereco. Those two write different fields of the same TXMLCadastro,
 * so either may run first. A missing tag and an empty one both read as an empty string; only Tem
 * tells them apart. No state is kept between calls except the index inside a TagsDoTexto, which
 * its constructor fills.
 */
#include "CadastroSefaz.h"

#include <QVarLengthArray>
#include <QXmlStreamReader>

QString NomeTipoDocumento(TTipoDocumentoConsulta tipo)
{
    switch (tipo) {
    case tdCNPJ:
        return QStringLiteral("CNPJ");
    case tdIE:
        return QStringLiteral("IE");
    case tdCPF:
        return QStringLiteral("CPF");
    }
    // Reached only by a value outside the three enumerators.
    return {};
}

namespace cadastro {

namespace {

// The character a reference names ("amp", "#233", "#xE9"); null when unknown.
QString CaractereDaReferencia(QStringView nome)
{
    static const std::pair<const char *, char16_t> nomeadas[] = {
        {"amp", u'&'}, {"lt", u'<'}, {"gt", u'>'}, {"quot", u'"'}, {"apos", u'\''}};
    for (const auto &[texto, caractere] : nomeadas)
        if (nome == QLatin1String(texto))
            return QString(QChar(caractere));
    if (!nome.startsWith(QLatin1Char('#')))
        return {};
    bool ok = false;
    // The size test comes first because nome[1] does not exist for a bare "#"; that one then fails
    // in toUInt and counts as unknown.
    const bool hexa = nome.size() > 1 && (nome[1] == QLatin1Char('x') || nome[1] == QLatin1Char('X'));
    const uint codigo = hexa ? nome.mid(2).toUInt(&ok, 16) : nome.mid(1).toUInt(&ok, 10);
    if (!ok || codigo == 0 || codigo > 0x10FFFF)
        return {};
    // A code above 0xFFFF needs two UTF-16 units, which fromUcs4 produces and a single QChar could
    // not hold.
    const char32_t ponto = codigo;
    return QString::fromUcs4(&ponto, 1);
}

QString Tag(QStringView tag, const TagsDoTexto &xml)
{
    return xml.Valor(tag);
}

QString TagDecodificada(QStringView tag, const TagsDoTexto &xml)
{
    return Decodifica(xml.Valor(tag));
}

bool TemSinalDeTag(QStringView tag)
{
    return tag.contains(QLatin1Char('<')) || tag.contains(QLatin1Char('>'));
}

} // namespace

bool FindString(const QString &sub, const QString &text)
{
    return text.contains(sub, Qt::CaseSensitive);
}

QString GetValueTag(const QString &tag, const QString &xml)
{
    // "</tag>" in one buffer; "<tag>" is the same without the slash.
    QVarLengthArray<QChar, 40> fecha;
    fecha.append(QLatin1Char('<'));
    fecha.append(QLatin1Char('/'));
    fecha.append(tag.constData(), tag.size());
    fecha.append(QLatin1Char('>'));
    QVarLengthArray<QChar, 40> abre(fecha);
    abre.remove(1);
    const qsizetype inicio = xml.indexOf(QStringView(abre.constData(), abre.size()));
    if (inicio < 0)
        return {};
    // The search for the end starts at the beginning of the text, not after the start tag, so a
    // "</tag>" standing before the first "<tag>" gives an empty result. TagsDoTexto::Valor keeps
    // the same rule.
    const qsizetype fim = xml.indexOf(QStringView(fecha.constData(), fecha.size()));
    const qsizetype depois = inicio + abre.size();
    return fim > depois ? xml.mid(depois, fim - depois) : QString();
}

// Each "<" starts a candidate that ends at the next "<" or ">"; only a ">"
// makes it a tag, so every "<name>" of a name without either sign is found.
TagsDoTexto::TagsDoTexto(const QString &xml) : Xml_(xml)
{
    const QStringView texto(Xml_);
    const qsizetype tamanho = texto.size();
    qsizetype i = texto.indexOf(QLatin1Char('<'));
    while (i >= 0) {
        qsizetype j = i + 1;
        while (j < tamanho && texto[j] != QLatin1Char('<') && texto[j] != QLatin1Char('>'))
            ++j;
        if (j >= tamanho)
            break;
        // A "<" inside a candidate drops it and starts anew there: in "a < b <UF>" the first sign
        // is abandoned and "UF" is still found.
        if (texto[j] == QLatin1Char('<')) {
            i = j;
            continue;
        }
        const QStringView nome = texto.mid(i + 1, j - i - 1);
        Marca &marca = Vaga(nome);
        // Only the first position of a name is kept; later repeats find the slot taken.
        if (marca.posicao < 0) {
            // The 97th distinct name is counted but not stored, and indexing stops. The count left
            // above MaisNomes is what sends Posicao to scanning, since the table is then
            // incomplete.
            if (++Nomes_ > MaisNomes)
                return;
            marca = {nome, i};
        }
        i = texto.indexOf(QLatin1Char('<'), j + 1);
    }
}

// Gives the slot that holds the name, or the free one where it would go, recognised by posicao -1.
// Different names with equal hashes move on to the next slot, wrapping at the end. The loop ends
// because at most 96 of the 128 slots are ever filled.
TagsDoTexto::Marca &TagsDoTexto::Vaga(QStringView nome)
{
    // Tag names are short: their size and three of their characters spread
    // them well enough, far cheaper than hashing every character.
    const qsizetype n = nome.size();
    const size_t espalho = n == 0 ? 0
                                  : size_t(n) * 7919u ^ size_t(nome[0].unicode()) * 31u ^
                                        size_t(nome[n / 2].unicode()) * 131u ^
                                        size_t(nome[n - 1].unicode()) * 17u;
    for (size_t k = espalho % Vagas;; k = (k + 1) % Vagas) {
        Marca &marca = Marcas_[k];
        if (marca.posicao < 0 || marca.nome == nome)
            return marca;
    }
}

qsizetype TagsDoTexto::Posicao(QStringView nome) const
{
    // A name containing "<" or ">" is never indexed, so only a scan can answer for it as
    // GetValueTag would.
    if (Nomes_ > MaisNomes || TemSinalDeTag(nome)) {
        QVarLengthArray<QChar, 40> abre;
        abre.append(QLatin1Char('<'));
        abre.append(nome.constData(), nome.size());
        abre.append(QLatin1Char('>'));
        return Xml_.indexOf(QStringView(abre.constData(), abre.size()));
    }
    return Vaga(nome).posicao;
}

QString TagsDoTexto::Valor(QStringView tag) const
{
    const qsizetype inicio = Posicao(tag);
    if (inicio < 0)
        return {};
    QVarLengthArray<QChar, 40> fechamento;
    fechamento.append(QLatin1Char('/'));
    fechamento.append(tag.constData(), tag.size());
    // End tags are indexed as names that begin with a slash, so "</UF>" is looked up as "/UF".
    const qsizetype fim = Posicao(QStringView(fechamento.constData(), fechamento.size()));
    // The 2 counts the "<" and ">" of the start tag. In "<UF>SP</UF>" inicio is 0, depois 4 and
    // fim 6, which leaves "SP".
    const qsizetype depois = inicio + tag.size() + 2;
    return fim > depois ? Xml_.mid(depois, fim - depois) : QString();
}

// Decodes in one pass and never rereads its own output: "&amp;lt;" becomes "&lt;", not "<".
QString Decodifica(const QString &text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    // Runs without a reference are copied whole.
    const QStringView texto(text);
    QString resultado;
    resultado.reserve(text.size());
    qsizetype i = 0;
    for (;;) {
        const qsizetype e = texto.indexOf(QLatin1Char('&'), i);
        if (e < 0) {
            resultado += texto.mid(i);
            return resultado;
        }
        resultado += texto.mid(i, e - i);
        const qsizetype fim = texto.indexOf(QLatin1Char(';'), e);
        // At most nine characters may stand between "&" and ";", enough for "#x10FFFF", so a
        // distant semicolon is not taken as the end of a reference. A missing ";" makes fim -1 and
        // fails the first test.
        const QString caractere =
            fim > e + 1 && fim - e <= 10 ? CaractereDaReferencia(texto.mid(e + 1, fim - e - 1)) : QString();
        // Only the "&" is copied and reading resumes right after it, so in "& &amp;" the second
        // sign is still decoded.
        if (caractere.isEmpty()) {
            resultado += QLatin1Char('&');
            i = e + 1;
            continue;
        }
        resultado += caractere;
        i = fim + 1;
    }
}

bool TextoDeFalha(const QString &resposta)
{
    // Both searches are case-sensitive, so "EXCEPTION" does not match the ending of
    // "EspdManNFeException", which needs its own test.
    return FindString(QStringLiteral("EXCEPTION"), resposta) ||
           FindString(QStringLiteral("EspdManNFeException"), resposta);
}

QString MotivoDaFalha(const QString &resposta)
{
    QString motivo = resposta;
    // The longer name must go first: removing "EXCEPTION" without regard to case would otherwise
    // leave "EspdManNFe" behind. "EXCEPTION|EspdManNFeException|timeout;" ends as "timeout".
    for (const char *retira : {"EspdManNFeException", "EXCEPTION", "|", ";"})
        motivo.remove(QLatin1String(retira), Qt::CaseInsensitive);
    return motivo;
}

QString ProblemaNaResposta(const QString &resposta)
{
    if (resposta.trimmed().isEmpty())
        return QStringLiteral("Retorno vazio da consulta de cadastro.");
    QXmlStreamReader leitor(resposta);
    // The whole answer is read because a cut or malformed end shows up only there; atEnd also
    // turns true on an error, which hasError then reports.
    while (!leitor.atEnd()) {
        if (leitor.readNext() == QXmlStreamReader::DTD)
            return QStringLiteral("Retorno da consulta de cadastro recusado: traz uma DTD.");
    }
    if (leitor.hasError())
        return QStringLiteral("Retorno da consulta de cadastro não é um XML válido (linha %1, coluna %2): %3")
            .arg(leitor.lineNumber())
            .arg(leitor.columnNumber())
            .arg(leitor.errorString());
    if (GetValueTag(QStringLiteral("cStat"), resposta).isEmpty())
        return QStringLiteral("Retorno da consulta de cadastro sem situação (cStat).");
    return {};
}

// Names are decoded since they are free text, while codes are taken as written. Each field is
// overwritten, with an empty string when its tag is absent. The first occurrence of a tag wins, so
// the text should hold a single entry.
void PreencheEntrada(const TagsDoTexto &entrada, TXMLCadastro &cadastro)
{
    cadastro.SituacaoCadastro = Tag(u"cSit", entrada);
    cadastro.Nome = TagDecodificada(u"xNome", entrada);
    cadastro.Fantasia = TagDecodificada(u"xFant", entrada);
    cadastro.CNPJ = Tag(u"CNPJ", entrada);
    cadastro.IE = Tag(u"IE", entrada);
    cadastro.UF = Tag(u"UF", entrada);
    cadastro.RegimeApuracao = Tag(u"xRegApur", entrada);
    cadastro.CNAE = Tag(u"CNAE", entrada);
}

// CEP is written neither here nor by PreencheEntrada.
void PreencheEndereco(const TagsDoTexto &entrada, TXMLCadastro &cadastro)
{
    cadastro.Endereco = TagDecodificada(u"xLgr", entrada);
    const QString complemento = TagDecodificada(u"xCpl", entrada);
    if (!complemento.isEmpty())
        cadastro.Endereco += QStringLiteral(", ") + complemento;
    cadastro.Numero = Tag(u"nro", entrada);
    cadastro.Bairro = TagDecodificada(u"xBairro", entrada);
    cadastro.Cidade.clear();
    if (entrada.Tem(u"xMun"))
        cadastro.Cidade = TagDecodificada(u"xMun", entrada);
}

QString CodigoMunicipio(const TagsDoTexto &entrada)
{
    return Tag(u"cMun", entrada);
}

bool CidadePorCodigo(const QString &cidade, const TagsDoTexto &entrada)
{
    // Tem asks only whether the tag is there, so an empty "<cMun>" passes and CodigoMunicipio then
    // returns an empty code.
    return (cidade.isEmpty() || cidade == QLatin1String("-")) && entrada.Tem(u"cMun");
}

QString CepComHifen(const QString &cep)
{
    if (cep.isEmpty())
        return cep;
    QString comHifen = cep;
    // The position is capped at the length because insert pads with spaces beyond the end; "123"
    // becomes "123-".
    return comHifen.insert(qMin<qsizetype>(5, comHifen.size()), QLatin1Char('-'));
}

QStringList EntradasDoCadastro(const QString &resposta)
{
    const QString abre = QStringLiteral("<infCad>");
    const QString fecha = QStringLiteral("</infCad>");
    QStringList entradas;
    qsizetype de = 0;
    for (;;) {
        const qsizetype fim = resposta.indexOf(fecha, de);
        if (fim < 0)
            break;
        // Both searches start after the previous end tag. An end tag with no start before it is
        // skipped, and a start tag never closed yields no entry.
        const qsizetype inicio = resposta.indexOf(abre, de);
        const qsizetype ate = fim + fecha.size();
        if (inicio >= 0 && inicio < fim)
            entradas << resposta.mid(inicio, ate - inicio);
        de = ate;
    }
    return entradas;
}

QString EnderecoManager(const QString &host, const QString &porta)
{
    const QString aparado = host.trimmed();
    // A host beginning with "https" also passes this test and keeps its own scheme.
    const QString esquema = aparado.startsWith(QLatin1String("http")) ? QString() : QStringLiteral("http://");
    return esquema + aparado + QLatin1Char(':') + porta;
}

} // namespace cadastro
