#include "ArquivoExpedicao.h"

#include "ConsultaModulo.h"
#include "ModuleQuery.h"
#include "U_RotinasBanco.h"
#include "U_RotinasInterface.h"

#include "Formatting.h"
#include "TDataSet.h"
#include "TField.h"
#include "TQuery.h"

#include <QDate>
#include <QHash>

#include <algorithm>
#include <optional>

#include <vector>

namespace romaneio {
namespace {

const QString CrLf = QStringLiteral("\r\n");

// A field so named has no data of its own to write: the rules take its format as the value.
bool EhTextoFixo(const QString &nome)
{
    return nome.startsWith(QLatin1String("Texto Fixo"));
}

bool EhZeros(const QString &nome)
{
    return nome.startsWith(QLatin1String("Zeros"));
}

// Decides between the number path and the text rules for a column; a column of any other type is
// handled as text.
bool ColunaNumerica(const TField &campo)
{
    return campo.DataType() == ftInteger || campo.DataType() == ftFloat || campo.DataType() == ftCurrency;
}

QChar SeparadorDoTipo(QChar tipo)
{
    return tipo == QLatin1Char('P')   ? QLatin1Char(';')
           : tipo == QLatin1Char('I') ? QLatin1Char('|')
                                      : QLatin1Char(',');
}

// What a file's writing keeps while it runs: the database's blocks, and
// each date text's finish by format (the rows of an order repeat its dates,
// and reading a date is dear).
struct EscritaDoArquivo
{
    BlocosFormatoExpedicao &blocos;
    // Keyed by format and text; an empty optional records a text already tried that is not a date,
    // so it is not parsed again.
    QHash<QString, std::optional<QString>> datas;
};

// A field of the current row with its layout field: what every rule reads.
struct CampoDaLinha
{
    const CampoLayoutExpedicao &layout;
    const TField &dado;
    EscritaDoArquivo &escrita;
    // The number text the data statement worked out, if it did.
    const TField *numeroPronto = nullptr;

    const QString &Nome() const { return layout.descricao; }
    const QString &Formato() const { return layout.formato; }
    QString Texto() const { return dado.IsNull() ? QString() : dado.AsString(); }
    bool Fixo() const { return EhTextoFixo(Nome()); }
};

// A field named for an hour, in any case.
bool NomeDeHora(const CampoDaLinha &c)
{
    return c.Nome().contains(QLatin1String("HORA"), Qt::CaseInsensitive);
}

// A format with a decimal comma writes the number text's point as one.
QString ComVirgula(const CampoDaLinha &c, const QString &texto)
{
    // With format "0,00" the text "1234.50" becomes "1234,50".
    return c.Formato().contains(QLatin1Char(','))
               ? SubstituiTexto(texto, QStringLiteral("."), QStringLiteral(","))
               : texto;
}

// The number text; an empty value counts as 0, and a text column's digits
// go to the database as a number.
QString TextoNumero(const CampoDaLinha &c, Variant valor)
{
    if (valor.IsNull() || (valor.GetType() == Variant::Type::String && valor.ToString().trimmed().isEmpty()))
        valor = Variant(0.0);
    else if (valor.GetType() == Variant::Type::String) {
        bool ok = false;
        // "12,5" is read as 12.5. A text that still does not convert, such as "1.234,50" turned
        // into "1.234.50", keeps its text value and goes to the database that way.
        const double numero =
            SubstituiTexto(valor.ToString().trimmed(), QStringLiteral(","), QStringLiteral("."))
                .toDouble(&ok);
        if (ok)
            valor = Variant(numero);
    }
    // The mask goes out with a point for the decimal mark; ComVirgula puts the comma back into the
    // answer.
    return ComVirgula(c, c.escrita.blocos.TextoNumero(valor, MascaraNumeroExpedicao(c.Formato())));
}

QString TextoHora(const CampoDaLinha &c)
{
    return c.escrita.blocos.TextoHora(c.Texto(),
                                      SubstituiTexto(c.Formato(), QStringLiteral(","), QStringLiteral(".")));
}

QString TextoPreenchido(const CampoDaLinha &c)
{
    // The format's length is the width, so a five-character format asks for 5. An empty value is
    // sent as one space.
    const QString texto = c.Texto();
    return c.escrita.blocos.TextoPreenchido(texto.isEmpty() ? QStringLiteral(" ") : texto,
                                            int(c.Formato().size()));
}

QString ValorNumerico(const CampoDaLinha &c)
{
    if (c.dado.IsNull() && c.Formato().startsWith(QLatin1Char('9')))
        return QStringLiteral(" ");
    // The statement was given the same mask as TextoNumero would use, so only the decimal comma is
    // left to restore.
    if (c.numeroPronto)
        return ComVirgula(c, c.numeroPronto->AsString());
    return TextoNumero(c, c.dado.Value());
}

// The date of a short date text in the format, if it reads as one.
std::optional<QString> DataNoFormato(const QString &limpo, const QString &formato)
{
    // The strict two-digit form is tried first, then the loose one that accepts "1/2/2024".
    QDate data = QDate::fromString(limpo, QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid())
        data = QDate::fromString(limpo, QStringLiteral("d/M/yyyy"));
    if (!data.isValid())
        return std::nullopt;
    return FormatDateTime(formato, TDateTime::FromQDate(data));
}

// A text that reads as a short date becomes the date in the field's format;
// false when it does not read as one.
bool FinalData(const CampoDaLinha &c, const QString &texto, QString &saida)
{
    const QString limpo = texto.trimmed();
    // A cheap test that spares most texts the parsing: "1/2/2024" has 8 characters and
    // "01/02/2024" has 10. A date followed by a time is longer and is left as text.
    if (limpo.size() < 8 || limpo.size() > 10 || limpo.count(QLatin1Char('/')) != 2)
        return false;
    // The control character keeps format and text apart, so two different pairs cannot join into
    // the same key.
    const QString chave = c.Formato() + QLatin1Char('\x1f') + limpo;
    auto achada = c.escrita.datas.constFind(chave);
    if (achada == c.escrita.datas.constEnd())
        achada = c.escrita.datas.insert(chave, DataNoFormato(limpo, c.Formato()));
    if (!*achada)
        return false;
    saida = **achada;
    return true;
}

// The date finish, else (where the rule has it) the mask finish.
QString Acabamento(const CampoDaLinha &c, const QString &valor, bool comMascara)
{
    QString data;
    if (FinalData(c, valor, data))
        return data;
    // Fixed text is left out because its value is the format itself, which must not be masked by
    // itself.
    if (comMascara && c.Formato().contains(QLatin1Char('9')) && !c.Fixo())
        return FormatMaskText(c.Formato(), valor);
    return valor;
}

QString RegraPadrao(const CampoDaLinha &c)
{
    // The order of the tests decides: a name starting with "Data" is taken as plain text even if
    // it also contains "hora", and the format's first character counts only when no name matched.
    // An empty text under a 0 or 9 format therefore becomes the number 0.
    QString valor;
    if (c.Fixo())
        valor = c.Formato();
    else if (c.Nome().startsWith(QLatin1String("Data")))
        valor = c.Texto();
    else if (NomeDeHora(c))
        valor = TextoHora(c);
    else if (c.Formato().startsWith(QLatin1Char('0')) || c.Formato().startsWith(QLatin1Char('9')))
        valor = TextoNumero(c, Variant(c.Texto()));
    else
        valor = TextoPreenchido(c);
    return Acabamento(c, valor, true);
}

QString TextoSemVirgula(const CampoDaLinha &c)
{
    return SubstituiTexto(c.Texto(), QStringLiteral(","), QStringLiteral("."));
}

QString RegraDelimitada(const CampoDaLinha &c, QChar tipo)
{
    const bool virgula = tipo == QLatin1Char('T');
    QString valor;
    if (c.Fixo())
        valor = virgula ? c.Formato() : QString(c.Formato()).replace(SeparadorDoTipo(tipo), QLatin1Char(' '));
    else if (virgula)
        valor = EhZeros(c.Nome())                           ? c.Formato()
                : c.Nome().contains(QStringLiteral("HORA")) ? TextoHora(c)
                                                            : TextoSemVirgula(c);
    else
        valor = NomeDeHora(c) ? TextoHora(c) : EhZeros(c.Nome()) ? c.Formato() : TextoSemVirgula(c);
    // Kind T gets the date finish but no mask.
    return Acabamento(c, valor, !virgula);
}

// One field of a text kind as the kind writes it, its separator included.
QString PecaDoCampo(const CampoDaLinha &c, QChar tipo, bool primeiro)
{
    const bool numerico = ColunaNumerica(c.dado);
    switch (tipo.unicode()) {
    case 'P':
    case 'I': {
        // The first field follows the default rule, with its filling trimmed off; later ones
        // follow the delimited rule.
        const QString valor = numerico   ? ValorNumerico(c)
                              : primeiro ? RegraPadrao(c).trimmed()
                                         : RegraDelimitada(c, tipo).trimmed();
        // The separator stands in front of the value, so this trim cuts only the right end of a
        // later field, and an empty value still leaves its separator to hold the column's place.
        return (primeiro ? valor : SeparadorDoTipo(tipo) + valor).trimmed();
    }
    case 'T': {
        // A later field's own commas become points, since the comma separates here: a number text
        // "12,50" is written as ",12.50".
        const QString valor = numerico ? ValorNumerico(c) : RegraDelimitada(c, tipo);
        return primeiro ? valor.trimmed()
                        : (QLatin1Char(',') + QString(valor).replace(QLatin1Char(','), QLatin1Char('.')))
                              .trimmed();
    }
    case 'F':
        // No separator and no trimming: the blanks that the rules fill in are part of the line's
        // layout.
        return numerico ? ValorNumerico(c) : RegraPadrao(c);
    default: // 'E'
        const QString valor = numerico ? ValorNumerico(c) : RegraPadrao(c).trimmed();
        return primeiro ? valor : QLatin1Char(';') + valor;
    }
}

QString NumeroJson(const TField &dado)
{
    // A null is written as 0. Fifteen significant digits hide binary rounding, so 0.1 + 0.2 gives
    // 0.3, and the decimal mark is a point whatever the locale.
    return dado.IsNull() ? QStringLiteral("0") : QString::number(dado.AsFloat(), 'g', 15);
}

QString MembroJson(const CampoDaLinha &c)
{
    // Numbers go unquoted and ignore the layout's format; texts get the date finish but no mask or
    // filling, so no database block is asked.
    QString valor;
    if (ColunaNumerica(c.dado))
        valor = NumeroJson(c.dado);
    else {
        const QString texto = c.Fixo() ? c.Formato() : c.Texto();
        QString data;
        valor = QLatin1Char('"') + TextoJson(FinalData(c, texto, data) ? data : texto) + QLatin1Char('"');
    }
    return QLatin1Char('"') + TextoJson(c.Nome()) + QStringLiteral("\":") + valor;
}

using NumerosProntos = std::vector<const TField *>;

// Each field's number text the data statement worked out, found once a file.
NumerosProntos NumerosDoDado(const QList<CampoLayoutExpedicao> &campos, const TDataSet &dados)
{
    // The result has one entry per layout field, null where no text was worked out, because
    // LinhaTexto indexes it by field. Extra columns are named from 1: the third field looks for
    // "#3". Data no wider than the layout has none, and the search is skipped.
    NumerosProntos prontos;
    for (int i = 0; i < campos.size(); ++i)
        prontos.push_back(
            dados.FieldCount() > campos.size() ? dados.FindField(QStringLiteral("#%1").arg(i + 1)) : nullptr);
    return prontos;
}

// Runs one field's rule, naming the field when it fails.
template <class Regra>
QString NoCampo(const QList<CampoLayoutExpedicao> &campos, TDataSet &dados, EscritaDoArquivo &escrita,
                const TField *pronto, int i, Regra regra)
{
    // An error already naming its field and a silent abort pass unchanged; they must be caught
    // ahead of std::exception, which would otherwise wrap them too.
    try {
        return regra(CampoDaLinha{campos[i], *dados.Fields(i), escrita, pronto});
    } catch (const ECampoExpedicao &) {
        throw;
    } catch (const EAbort &) {
        throw;
    } catch (const std::exception &erro) {
        throw ECampoExpedicao(PosicaoCampoExpedicao(i + 1, campos[i].descricao), TextoDaFalhaExpedicao(erro));
    }
}

QString LinhaTexto(QChar tipo, const QList<CampoLayoutExpedicao> &campos, TDataSet &dados,
                   EscritaDoArquivo &escrita, const NumerosProntos &prontos)
{
    QString linha;
    for (int i = 0; i < campos.size(); ++i)
        linha += NoCampo(campos, dados, escrita, prontos[i], i,
                         [&](const CampoDaLinha &c) { return PecaDoCampo(c, tipo, i == 0); });
    return linha + CrLf;
}

QString ObjetoJson(const QList<CampoLayoutExpedicao> &campos, TDataSet &dados, EscritaDoArquivo &escrita)
{
    QStringList membros;
    for (int i = 0; i < campos.size(); ++i)
        membros << NoCampo(campos, dados, escrita, nullptr, i, MembroJson);
    // Ready number texts are not passed in, as JSON writes numbers from the column value.
    return QLatin1Char('{') + membros.join(QLatin1Char(',')) + QLatin1Char('}');
}

QString Cabecalho(const QList<CampoLayoutExpedicao> &campos)
{
    // Joined by the same semicolon that PecaDoCampo uses for kind E, so headings line up with the
    // values.
    QStringList nomes;
    for (const CampoLayoutExpedicao &c : campos)
        nomes << c.descricao;
    return nomes.join(QLatin1Char(';')) + CrLf;
}

QString ArquivoJson(const QList<CampoLayoutExpedicao> &campos, TDataSet &dados, EscritaDoArquivo &escrita)
{
    // With no rows the file is "[]" and a line end, still valid JSON.
    QStringList objetos;
    for (dados.First(); !dados.Eof(); dados.Next())
        objetos << ObjetoJson(campos, dados, escrita);
    return QLatin1Char('[') + objetos.join(QLatin1Char(',')) + QLatin1Char(']') + CrLf;
}

} // namespace

QString TextoDaFalhaExpedicao(const std::exception &erro)
{
    // The program's own exceptions carry their text in Message; for others what() is read as
    // UTF-8.
    if (const auto *e = dynamic_cast<const Exception *>(&erro))
        return e->Message();
    return QString::fromUtf8(erro.what());
}

QString PosicaoCampoExpedicao(int posicao, const QString &descricao)
{
    return QString::number(posicao) + QStringLiteral(" - ") + descricao;
}

BlocosFormatoBanco::BlocosFormatoBanco()
    : numero_(ModuleQuery(SqlTextoNumero())), hora_(ModuleQuery(SqlTextoHora())),
      preenchido_(ModuleQuery(SqlTextoPreenchido()))
{
    // Prepared once, since each statement may run for many different values during a file.
    numero_->Prepare();
    hora_->Prepare();
    preenchido_->Prepare();
}

BlocosFormatoBanco::~BlocosFormatoBanco() = default;

QString BlocosFormatoBanco::Pergunta(TQuery &q, const QString &chave, const Variant &valor, const char *nome,
                                     const Variant &segundo)
{
    // Answers last as long as this object, across files if it is reused. The key must hold
    // everything the answer depends on; anything left out would return another value's text.
    const auto achada = respostas_.constFind(chave);
    if (achada != respostas_.constEnd())
        return *achada;
    // Closed before binding, so that Open runs the statement with the new values. The answer is
    // stored only after it was read, so a failure is not remembered.
    q.Close();
    q.ParamByName(QStringLiteral("VALOR"))->SetValue(valor);
    q.ParamByName(QString::fromLatin1(nome))->SetValue(segundo);
    q.Open();
    const QString texto = q.Fields(0)->AsString();
    q.Close();
    respostas_.insert(chave, texto);
    return texto;
}

QString BlocosFormatoBanco::TextoNumero(const Variant &valor, const QString &mascara)
{
    // The leading letter separates the three blocks, and the type separates the number 5 from the
    // text "5". Value and mask are filled in by one arg call, so a "%3" inside the value is not
    // taken for a placeholder.
    const QString chave =
        QStringLiteral("N%1\x1f%2\x1f%3").arg(int(valor.GetType())).arg(valor.ToString(), mascara);
    return Pergunta(*numero_, chave, valor, "MASCARA", Variant(mascara));
}

QString BlocosFormatoBanco::TextoHora(const QString &valor, const QString &mascara)
{
    const QString chave = QStringLiteral("H%1\x1f%2").arg(valor, mascara);
    // An empty hour is bound as null, not as an empty text.
    return Pergunta(*hora_, chave, valor.isEmpty() ? Variant() : Variant(valor), "MASCARA", Variant(mascara));
}

QString BlocosFormatoBanco::TextoPreenchido(const QString &valor, int tamanho)
{
    // The value is filled in last, so percent signs in it stay as they are.
    const QString chave = QStringLiteral("P%1\x1f%2").arg(tamanho).arg(valor);
    return Pergunta(*preenchido_, chave, Variant(valor), "TAMANHO", Variant(double(tamanho)));
}

QString MascaraNumeroExpedicao(const QString &formato)
{
    // "FM999,99" becomes "999.99".
    return SubstituiTexto(SubstituiTexto(formato, QStringLiteral(","), QStringLiteral(".")),
                          QStringLiteral("FM"), QString());
}

ColunasDadosExpedicao LeColunasDadosExpedicao()
{
    // Opened only to learn the columns; no row is read. Names are kept in capitals because
    // AbreDadosExpedicao looks them up that way.
    const auto vazia = consulta::ConsultaAberta(SqlColunasDadosExpedicao(), {});
    ColunasDadosExpedicao colunas;
    for (int i = 0; i < vazia->FieldCount(); ++i) {
        colunas.nomes << vazia->Fields(i)->FieldName().toUpper();
        if (ColunaNumerica(*vazia->Fields(i)))
            colunas.numericas << colunas.nomes.last();
    }
    return colunas;
}

namespace {

std::unique_ptr<TQuery> DadosAbertos(const QList<CampoLayoutExpedicao> &campos, const QStringList &colunas,
                                     const QList<int> &numeros, const Variant &pedido)
{
    auto q = ModuleQuery(SqlDadosExpedicao(campos, colunas, numeros));
    q->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(pedido);
    // The mask parameters count from 1, so field index 2 binds MASCARA_3, the same numbering as
    // the "#3" column. The list must be the one the statement was built with.
    for (const int i : numeros)
        q->ParamByName(QStringLiteral("MASCARA_%1").arg(i + 1))
            ->SetValue(Variant(MascaraNumeroExpedicao(campos[i].formato)));
    q->Open();
    return q;
}

} // namespace

std::unique_ptr<TQuery> AbreDadosExpedicao(QChar tipo, const QList<CampoLayoutExpedicao> &campos,
                                           const ColunasDadosExpedicao &colunas, const Variant &pedido)
{
    // Positions of the layout fields that sit on numeric columns. It stays empty for JSON, which
    // needs no number texts.
    QList<int> numeros;
    for (int i = 0; tipo != QLatin1Char('J') && i < campos.size(); ++i)
        if (colunas.numericas.contains(campos[i].campo.trimmed().toUpper()))
            numeros << i;
    if (!numeros.isEmpty()) {
        try {
            return DadosAbertos(campos, colunas.nomes, numeros, pedido);
        } catch (const EAbort &) {
            throw;
        } catch (const std::exception &) {
            // A mask the database refuses: each value then asks on its own.
        }
    }
    // Also the second attempt after a failure above; a cause other than the masks is left for this
    // opening to report.
    return DadosAbertos(campos, colunas.nomes, {}, pedido);
}

QString ExtensaoArquivoExpedicao(QChar tipo)
{
    // An unknown kind falls through to an empty extension.
    if (QStringLiteral("TPIF").contains(tipo))
        return QStringLiteral(".txt");
    if (tipo == QLatin1Char('E'))
        return QStringLiteral(".csv");
    if (tipo == QLatin1Char('J'))
        return QStringLiteral(".json");
    return {};
}

QByteArray ArquivoExpedicao(QChar tipo, const QList<CampoLayoutExpedicao> &campos, TDataSet &dados,
                            BlocosFormatoExpedicao &blocos)
{
    // The date memory lives for this one file, while the blocks belong to the caller and may serve
    // several.
    EscritaDoArquivo escrita{blocos, {}};
    // TextoJson escapes whatever is not plain ASCII, so the conversion to ANSI loses no character
    // of the texts.
    if (tipo == QLatin1Char('J'))
        return ToAnsi(ArquivoJson(campos, dados, escrita));
    // Only kind E has a heading, and it is written even when there are no rows.
    QString arquivo = tipo == QLatin1Char('E') ? Cabecalho(campos) : QString();
    const NumerosProntos prontos = NumerosDoDado(campos, dados);
    for (dados.First(); !dados.Eof(); dados.Next())
        arquivo += LinhaTexto(tipo, campos, dados, escrita, prontos);
    return ToAnsi(arquivo);
}

namespace {

// What a JSON string writes other than as it stands.
bool EscapaEmJson(QChar c)
{
    const char16_t u = c.unicode();
    // Besides what JSON requires, everything above 0x7e is escaped, which keeps the output
    // independent of the code page.
    return u == '"' || u == '\\' || u < 0x20 || u > 0x7e;
}

} // namespace

QString TextoJson(const QString &texto)
{
    // Most texts are plain: they are their own JSON string.
    if (std::none_of(texto.begin(), texto.end(), EscapaEmJson))
        return texto;
    QString saida;
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (!EscapaEmJson(c))
            saida += c;
        else if (u == '"' || u == '\\')
            saida += QLatin1Char('\\') + c;
        else if (u == '\n')
            saida += QStringLiteral("\\n");
        else if (u == '\r')
            saida += QStringLiteral("\\r");
        else if (u == '\t')
            saida += QStringLiteral("\\t");
        else
            saida += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
    }
    return saida;
}

} // namespace romaneio
