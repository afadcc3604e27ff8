/*
 * Edits SQL text to filter and sort a query, and turns typed values into bound parameters or
 * literals. Two marker lines, MarcaWhere and MarcaOrderBy, show where a condition and an ordering
 * go, so a later change replaces the earlier one instead of piling up. MontaCondicao makes the
 * condition lines and their parameters, AplicaCondicao places the lines in the statement, and
 * AtribuiParametros gives the values to the query. The functions named Antigo wrap the statement
 * in an outer SELECT instead, and LigaValores takes the literals out of a condition written by
 * hand.
 */
#include "ClausulaSQL.h"

#include "Conversions.h"
#include "TQuery.h"

#include <QRegularExpression>

#include <cmath>

// A quote inside the name is doubled, as SQL asks: a"b becomes "a""b". The name must come in the
// letter case the database holds, since a quoted name is matched exactly.
QString NomeEntreAspas(const QString &fieldName)
{
    QString inner = fieldName;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

namespace {

// Searches upwards because the last marker is the one that belongs to the outermost statement when
// the text holds several. Gives -1 when no line from `from` on holds the text.
int LastLineHolding(const QStringList &sql, const QString &text, int from = 0)
{
    for (int i = sql.size() - 1; i >= from; --i)
        if (sql[i].contains(text))
            return i;
    return -1;
}

// A text that ends in a line break gives an empty last item, which OrdenaPorCampoAntigo takes off.
QStringList Lines(const QString &text)
{
    return text.split(QLatin1Char('\n'));
}

// A line a filter wrote after the WHERE marker: "WHERE " or a criteria row.
bool FilterLine(const QString &line)
{
    // The two blanks and the quote are the layout MontaCondicao writes: its first row starts with
    // the blanks, the later ones with AND or OR. Changing the spacing there without this pattern
    // would leave old criteria in the statement.
    static const QRegularExpression criterion(QStringLiteral(R"(^(AND|OR)?  ")"));
    return line.trimmed() == QStringLiteral("WHERE") || criterion.match(line).hasMatch();
}

} // namespace

// Cuts the lines from the last ordering marker on and writes a new marker and ORDER BY, so sorting
// by A and then by B leaves just B. A statement without the WHERE marker gets one before the
// ordering, which gives AplicaCondicao its place later.
QStringList OrdenaPorCampo(const QStringList &sql, const QString &fieldName, const QString &direction)
{
    const bool hadWhere = sql.join(QLatin1Char('\n')).contains(MarcaWhere);
    QStringList result = sql;
    const int orderBy = LastLineHolding(sql, MarcaOrderBy, 1);
    if (orderBy > 0)
        result = result.mid(0, orderBy);
    if (!hadWhere)
        result << MarcaWhere;
    QString line = QStringLiteral("ORDER BY ") + NomeEntreAspas(fieldName);
    if (!direction.isEmpty())
        line += QLatin1Char(' ') + direction;
    result << MarcaOrderBy << line;
    return result;
}

// Wraps the statement the first time only. On a later sort the marker is found, the text is cut
// there and the wrapper already present is kept, so clicks on titles do not nest one SELECT in
// another. The suffix must bring its own leading blank, as those of SufixoOrdemAlternada do.
QStringList OrdenaPorCampoAntigo(const QStringList &sql, const QString &fieldName, const QString &suffix)
{
    QString text = sql.join(QLatin1Char('\n'));
    const int marker = text.indexOf(MarcaOrderBy);
    if (marker >= 0)
        text.truncate(marker);
    else
        text = QStringLiteral("SELECT * FROM (") + text + QStringLiteral(") X");
    QStringList result = Lines(text);
    // Cutting just before the marker leaves the line break that preceded it, seen here as an empty
    // last line.
    if (result.size() > 1 && result.last().isEmpty())
        result.removeLast();
    result << MarcaOrderBy << QStringLiteral("ORDER BY ") + NomeEntreAspas(fieldName) + suffix;
    return result;
}

// Reads the current order back from the statement, comment included, so the two suffixes must keep
// their exact text. Repeated sorts on one field give ASC, DESC, ASC; a field that is not the
// current order starts with ASC.
QString SufixoOrdemAlternada(const QStringList &sql, const QString &fieldName)
{
    const QString ascending = QStringLiteral(" ASC /* ORDER ASC */");
    const QString current = QStringLiteral("ORDER BY ") + NomeEntreAspas(fieldName) + ascending;
    return sql.join(QLatin1Char('\n')).contains(current) ? QStringLiteral(" DESC /* ORDER DESC */")
                                                         : ascending;
}

// The message is held as UTF-8, which is what toStdString yields.
ECriterioInvalido::ECriterioInvalido(const QString &message) : std::runtime_error(message.toStdString()) {}

// A type without a case counts as a number, so a value typed for it must read as one.
TipoValor TipoValorDoCampo(TFieldType type)
{
    switch (type) {
    case ftString:
    case ftMemo:
        return TipoValor::Texto;
    case ftDate:
    case ftTime:
    case ftDateTime:
        return TipoValor::Data;
    default:
        return TipoValor::Numero;
    }
}

namespace {

// A number written with a full stop as the decimal point ("1234.5",
// "1e3"); never "inf" or "nan".
bool NumeroComPonto(const QString &text, double &value)
{
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?$)"));
    if (!number.match(text).hasMatch())
        return false;
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

// A number as a user here types it: with the Brazilian separators
// ("1.234,56", "1234,5") or with a full stop as the decimal point.
bool NumeroDigitado(const QString &text, double &value)
{
    // Grouping is tested before anything else, so "1.234" is 1234 and not 1.234. "1.5" has no
    // group of three digits and goes on to the readings below; "1.234,56" loses its full stop and
    // is read as "1234,56".
    static const QRegularExpression grouped(QStringLiteral(R"(^[+-]?\d{1,3}(\.\d{3})+(,\d*)?$)"));
    if (grouped.match(text).hasMatch())
        return TryStrToFloat(QString(text).remove(QLatin1Char('.')), value) && std::isfinite(value);
    if (TryStrToFloat(text, value))
        return std::isfinite(value);
    return NumeroComPonto(text, value);
}

} // namespace

// Trims the text and turns it into the value to compare with. An empty text gives null, an empty
// or unreadable date raises msgData, and an unreadable number raises msgNumero; the caller
// supplies both messages.
Variant ValorDigitado(const QString &text, TipoValor tipo, const QString &msgData, const QString &msgNumero)
{
    const QString value = text.trimmed();
    switch (tipo) {
    case TipoValor::Texto:
        return value.isEmpty() ? Variant() : Variant(value);
    case TipoValor::Data: {
        TDateTime date;
        if (value.isEmpty() || !TryStrToDateTime(value, date))
            throw ECriterioInvalido(msgData);
        // Keeps the day alone; a time typed with it is dropped.
        return Variant(date.DatePart());
    }
    case TipoValor::Numero: {
        double number = 0;
        if (!NumeroDigitado(value, number))
            throw ECriterioInvalido(msgNumero);
        return Variant(number);
    }
    }
    return {};
}

namespace {

// The type follows tipo and not the value, so a null is still bound with the type its column calls
// for.
TFieldType ParamType(const Variant &value, TipoValor tipo)
{
    if (value.IsNull())
        return tipo == TipoValor::Data ? ftDateTime : tipo == TipoValor::Numero ? ftFloat : ftString;
    switch (tipo) {
    case TipoValor::Data:
        return ftDateTime;
    case TipoValor::Numero:
        return ftFloat;
    default:
        return ftString;
    }
}

// The items of an IN list: numeric literals or single-quoted texts (a quote
// inside doubled), separated by commas.
std::vector<std::pair<Variant, TipoValor>> InListItems(const QString &list)
{
    // Reads item, comma, item up to the end. 'a''b', 3 gives the text a'b and the number 3. An
    // empty list or a comma at the end raises, because an item must follow each comma.
    std::vector<std::pair<Variant, TipoValor>> items;
    const QString text = list.trimmed();
    int i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && text[i].isSpace())
            ++i;
    };
    while (true) {
        skipBlanks();
        if (i >= text.size())
            throw ECriterioInvalido(MsgErroCriterio);
        if (text[i] == QLatin1Char('\'')) {
            QString value;
            ++i;
            bool closed = false;
            while (i < text.size()) {
                if (text[i] == QLatin1Char('\'')) {
                    // Two quotes together stand for one quote in the value and reading goes on; a
                    // quote alone closes the text.
                    if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\'')) {
                        value += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value += text[i++];
            }
            if (!closed)
                throw ECriterioInvalido(MsgErroCriterio);
            items.emplace_back(value.isEmpty() ? Variant() : Variant(value), TipoValor::Texto);
        } else {
            // An unquoted item runs to the next comma, so "1 2" fails as a number and "1,5" is two
            // items, 1 and 5: decimals need the full stop here.
            const int start = i;
            while (i < text.size() && text[i] != QLatin1Char(','))
                ++i;
            const QString number = text.mid(start, i - start).trimmed();
            double value = 0;
            if (!NumeroComPonto(number, value))
                throw ECriterioInvalido(MsgErroCriterio);
            items.emplace_back(Variant(value), TipoValor::Numero);
        }
        skipBlanks();
        if (i >= text.size())
            return items;
        if (text[i] != QLatin1Char(','))
            throw ECriterioInvalido(MsgErroCriterio);
        ++i;
    }
}

// Pairs the operator word of a criterion with the SQL it writes. MontaCondicao compares the same
// words again to shape the value, so a new entry without a branch there gets one bound value after
// its SQL.
struct Operador
{
    const char *Nome;
    const char *Sql;
};

const Operador Operadores[] = {
    {"IGUAL", "="},       {"DIFERENTE", "<>"},   {"MAIOR", ">"},       {"MAIOR IGUAL", ">="},
    {"MENOR", "<"},       {"MENOR IGUAL", "<="}, {"INICIADO", "LIKE"}, {"FINALIZADO", "LIKE"},
    {"CONTENDO", "LIKE"}, {"ENTRE", "BETWEEN"},  {"DENTRO", "IN"},     {"NULO", "IS NULL"},
};

// Adds parameters to the condition it was given and returns their placeholders for the text. It
// holds a reference, so that condition must outlive it.
class ConditionBuilder
{
public:
    explicit ConditionBuilder(CondicaoFiltro &out) : Out(out) {}

    QString Bind(const Variant &value, TFieldType type)
    {
        ParametroFiltro p;
        // Numbers by the count so far, which stays unique because parameters are only added:
        // pFiltro1, pFiltro2 and so on, starting again at 1 for each condition.
        p.Nome = QStringLiteral("pFiltro%1").arg(Out.Parametros.size() + 1);
        p.Valor = value;
        p.Tipo = type;
        Out.Parametros.push_back(p);
        return QLatin1Char(':') + p.Nome;
    }
    QString BindTyped(const QString &text, TipoValor tipo)
    {
        // A value that cannot be read raises here, before a parameter is added.
        const Variant value = ValorDigitado(text, tipo, MsgDataInvalida, MsgErroCriterio);
        return Bind(value, ParamType(value, tipo));
    }
    QString BindPattern(const QString &pattern) { return Bind(Variant(pattern), ftString); }

private:
    CondicaoFiltro &Out;
};

} // namespace

// Writes one line per criterion and binds the values. NOME INICIADO "AN", then OU IDADE ENTRE 18
// and 30, gives the line WHERE, then "NOME" LIKE :pFiltro1 with the value AN%, then OR "IDADE"
// BETWEEN :pFiltro2 AND :pFiltro3. An unknown operator, an empty field name or an unreadable value
// raises, and the caller gets no partial condition.
CondicaoFiltro MontaCondicao(const std::vector<Criterio> &criterios,
                             const std::function<TipoValor(const QString &campo)> &tipoDoCampo)
{
    CondicaoFiltro out;
    // Without criteria there is not even a WHERE line; given to AplicaCondicao, this empty result
    // takes the old filter away.
    if (criterios.empty())
        return out;
    ConditionBuilder bind(out);
    out.Linhas << QStringLiteral("WHERE ");
    bool first = true;
    for (const Criterio &c : criterios) {
        const QString campo = c.Campo.trimmed();
        const QString operador = c.Operador.trimmed();
        const Operador *op = nullptr;
        for (const Operador &o : Operadores)
            if (operador == QLatin1String(o.Nome))
                op = &o;
        if (!op || campo.isEmpty())
            throw ECriterioInvalido(MsgErroCriterio);
        const TipoValor tipo = tipoDoCampo(campo);
        const QString v1 = c.Valor1.trimmed();
        QString value;
        // The three LIKE forms bind text whatever the field's type, with the percent sign inside
        // the value and not in the statement.
        if (operador == QLatin1String("INICIADO"))
            value = bind.BindPattern(v1 + QLatin1Char('%'));
        else if (operador == QLatin1String("FINALIZADO"))
            value = bind.BindPattern(QLatin1Char('%') + v1);
        else if (operador == QLatin1String("CONTENDO"))
            value = bind.BindPattern(QLatin1Char('%') + v1 + QLatin1Char('%'));
        else if (operador == QLatin1String("ENTRE")) {
            // Bound in a statement of its own because C++ leaves the order of calls within one +
            // expression open; the lower limit thus gets the lower number.
            const QString from = bind.BindTyped(v1, tipo);
            value = from + QStringLiteral(" AND ") + bind.BindTyped(c.Valor2, tipo);
        } else if (operador == QLatin1String("DENTRO")) {
            QStringList names;
            // Each item gets the type of its own literal, not the field's: 1, 'A' becomes
            // (:pFiltro1, :pFiltro2), a float and a string.
            for (const auto &[item, itemTipo] : InListItems(v1))
                names << bind.Bind(item, ParamType(item, itemTipo));
            value = QLatin1Char('(') + names.join(QStringLiteral(", ")) + QLatin1Char(')');
        } else if (operador != QLatin1String("NULO"))
            value = bind.BindTyped(v1, tipo);
        QString conector;
        // The first criterion's connector is ignored; on the others a word that is not OU counts
        // as AND.
        if (!first)
            conector =
                c.Conector.trimmed() == QLatin1String("OU") ? QStringLiteral("OR") : QStringLiteral("AND");
        QString line = conector + QStringLiteral("  ") + NomeEntreAspas(campo) + QLatin1Char(' ') +
                       QLatin1String(op->Sql);
        // NULO leaves the value empty, so its line ends at IS NULL.
        if (!value.isEmpty())
            line += QLatin1Char(' ') + value;
        out.Linhas << line;
        first = false;
    }
    return out;
}

// Takes the statement apart at its markers and puts it together as head, WHERE marker, new
// condition, test line, remaining lines and ordering. A statement without the WHERE marker gets it
// after its last line, ahead of any ordering. semOrderBy leaves out the ordering marker and all
// that follows it.
QStringList AplicaCondicao(const QStringList &sql, const QStringList &condicao, const QString &linhaTeste,
                           bool semOrderBy)
{
    QStringList body = sql;
    QStringList tail;
    const int orderBy = LastLineHolding(sql, MarcaOrderBy);
    if (orderBy >= 0) {
        tail = sql.mid(orderBy);
        body = sql.mid(0, orderBy);
    }
    QStringList head = body;
    QStringList rest;
    const int where = LastLineHolding(body, MarcaWhere);
    if (where >= 0) {
        head = body.mid(0, where);
        rest = body.mid(where + 1);
        // Stops at the first line that is not a filter's, so lines of the statement itself that
        // stand after the condition are kept.
        while (!rest.isEmpty() && FilterLine(rest.first()))
            rest.removeFirst();
    }
    QStringList result = head;
    result << MarcaWhere << condicao;
    if (!linhaTeste.isEmpty())
        result << linhaTeste;
    result << rest;
    if (!semOrderBy)
        result << tail;
    return result;
}

// Filters the statement from outside, as a subquery named X. The criterion A = 1 OR B = 2 with the
// extra condition C = 3 gives where (A = 1 OR B = 2) AND (C = 3); without the parentheses AND
// would bind tighter than the OR. With teste, 1 = 0 is added so that the database checks the
// command but returns no rows.
QString ComandoFiltroAntigo(const QString &sqlInicial, const QString &criterio, const QString &condicaoExtra,
                            const QString &ordem, bool teste)
{
    const QString memo = criterio.trimmed();
    const QString extra = condicaoExtra.trimmed();
    QString condition;
    if (!memo.isEmpty() && !extra.isEmpty())
        condition = QLatin1Char('(') + memo + QStringLiteral(") AND (") + extra + QLatin1Char(')');
    else if (!memo.isEmpty())
        condition = QLatin1Char('(') + memo + QLatin1Char(')');
    else if (!extra.isEmpty())
        condition = QLatin1Char('(') + extra + QLatin1Char(')');
    QString command = QStringLiteral("SELECT * FROM ( ") + sqlInicial + QStringLiteral(") X");
    if (!condition.isEmpty())
        command += QStringLiteral(" where ") + condition + (teste ? QStringLiteral(" and 1 = 0") : QString());
    else if (teste)
        command += QStringLiteral(" where 1 = 0");
    // The marker goes before the ordering so that OrdenaPorCampoAntigo can find and replace it.
    if (!ordem.trimmed().isEmpty())
        command += QLatin1Char('\n') + MarcaOrderBy + QStringLiteral(" order by ") + ordem;
    return command;
}

QString LiteralTexto(const QString &text)
{
    // Works on a copy, since replace changes the string it is called on: a'b comes out as 'a''b'.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

// The counterpart of binding for conditions kept as text: the value goes through the same reading
// and errors as ValorDigitado and is then written as an SQL literal.
QString LiteralDigitado(const QString &text, TipoValor tipo, const QString &msgData, const QString &msgNumero)
{
    const Variant value = ValorDigitado(text, tipo, msgData, msgNumero);
    switch (tipo) {
    case TipoValor::Texto:
        return LiteralTexto(value.ToString());
    case TipoValor::Data:
        return QStringLiteral("TO_DATE('%1', 'DD-MM-YYYY')")
            .arg(value.ToDateTime().ToQDateTime().toString("dd/MM/yyyy"));
    case TipoValor::Numero:
        // Seventeen significant digits bring a double back unchanged, and QString::number writes a
        // full stop whatever the user's locale.
        return QString::number(value.ToDouble(), 'g', 17);
    }
    return {};
}

namespace {

bool StartsName(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool InName(QChar c)
{
    // Digits belong to a name once it has started, so the 1 of COD1 is not taken for a number by
    // LigaValores.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

// Reads the literal starting at `i` (on its opening quote); returns its
// value and moves `i` past it. False when it is not closed.
bool LeLiteral(const QString &text, int &i, QString &value)
{
    value.clear();
    // The first step of the loop passes the opening quote. When the literal is not closed, `i`
    // ends at the end of the text, so a caller that needs the start must keep it.
    for (++i; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\'')) {
            value += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\'')) {
            value += QLatin1Char('\'');
            ++i;
            continue;
        }
        ++i;
        return true;
    }
    return false;
}

// TO_DATE('dd/mm/yyyy', '...') starting at `i`: the date, with `i` moved
// past the closing parenthesis.
bool LeData(const QString &text, int &i, Variant &date)
{
    // \G ties the match to position `i`; without it a TO_DATE further on would be found and the
    // text in between skipped.
    static const QRegularExpression call(QStringLiteral(R"(\GTO_DATE\s*\(\s*')"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto match = call.match(text, i);
    if (!match.hasMatch())
        return false;
    // The pattern ends in the opening quote, so one back from its end is where LeLiteral must
    // start. Work goes on in `j`, so a failure leaves `i` untouched and LigaValores can read
    // TO_DATE as a plain name.
    int j = int(match.capturedEnd()) - 1;
    QString value, format;
    if (!LeLiteral(text, j, value))
        return false;
    while (j < text.size() && text[j].isSpace())
        ++j;
    if (j >= text.size() || text[j] != QLatin1Char(','))
        return false;
    ++j;
    while (j < text.size() && text[j].isSpace())
        ++j;
    if (j >= text.size() || text[j] != QLatin1Char('\'') || !LeLiteral(text, j, format))
        return false;
    while (j < text.size() && text[j].isSpace())
        ++j;
    if (j >= text.size() || text[j] != QLatin1Char(')'))
        return false;
    TDateTime parsed;
    if (!TryStrToDateTime(value, parsed))
        return false;
    date = Variant(parsed.DatePart());
    i = j + 1;
    return true;
}

} // namespace

// Walks the condition once, copying it to Texto with each literal replaced by a parameter. NOME =
// 'x' AND COD1 > 5 becomes NOME = :pFiltro1 AND COD1 > :pFiltro2, with the text x and the number
// 5. Names in nomesEmUso are passed over, so with pFiltro1 taken the numbering starts at pFiltro2.
CondicaoLigada LigaValores(const QString &condicao, const QStringList &nomesEmUso)
{
    static const QRegularExpression number(QStringLiteral(R"(\G(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?)"));
    CondicaoLigada out;
    QStringList names = nomesEmUso;
    auto bind = [&](const Variant &value, TFieldType type) {
        const QString name = ProximoNomeParametro(names);
        names << name;
        out.Parametros.push_back({name, value, type});
        out.Texto += QLatin1Char(':') + name;
    };
    const QString &t = condicao;
    int i = 0;
    while (i < t.size()) {
        const QChar c = t[i];
        const QChar next = i + 1 < t.size() ? t[i + 1] : QChar();
        Variant date;
        // The order of the branches matters: a date is tried before a plain name, which would take
        // TO_DATE as a word, and names come before numbers so that their digits stay with them.
        if (StartsName(c) && LeData(t, i, date)) {
            bind(date, ftDateTime);
        } else if (StartsName(c) || (c == QLatin1Char(':') && InName(next))) {
            // A name, a keyword or a parameter of the list.
            const int start = i++;
            // The first character was taken without a test because a parameter's colon is not a
            // name character.
            while (i < t.size() && InName(t[i]))
                ++i;
            out.Texto += t.mid(start, i - start);
        } else if (c == QLatin1Char('\'')) {
            const int start = i;
            QString value;
            if (!LeLiteral(t, i, value)) {
                // Left as typed: the test of the command reports it.
                out.Texto += t.mid(start);
                break;
            }
            bind(value.isEmpty() ? Variant() : Variant(value), ftString);
        } else if (c == QLatin1Char('"')) {
            // A quoted name is copied whole, so digits or apostrophes in it are not bound; if it
            // is not closed, the rest of the text is copied.
            const int end = t.indexOf(QLatin1Char('"'), i + 1);
            const int stop = end < 0 ? int(t.size()) : end + 1;
            out.Texto += t.mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            // The line break is left for the next turn, so the comment still ends where it did.
            const int end = t.indexOf(QLatin1Char('\n'), i);
            const int stop = end < 0 ? int(t.size()) : end;
            out.Texto += t.mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const int end = t.indexOf(QStringLiteral("*/"), i + 2);
            const int stop = end < 0 ? int(t.size()) : end + 2;
            out.Texto += t.mid(i, stop - i);
            i = stop;
        } else if (const auto match = number.match(t, i); match.hasMatch()) {
            // The sign is not part of the number: -5 becomes -:pFiltro1 with the value 5.
            bind(Variant(match.captured(0).toDouble()), ftFloat);
            i = int(match.capturedEnd());
        } else {
            out.Texto += c;
            ++i;
        }
    }
    return out;
}

QString CorrigeDesc(const QStringList &itens)
{
    // The list's comma text quotes an item holding a blank: "NOME desc".
    static const QRegularExpression quotedDesc(QStringLiteral(R"re(^\s*"?(.*?)"? desc"?\s*$)re"),
                                               QRegularExpression::CaseInsensitiveOption);
    // Moves the quotes to the name alone: "NOME desc" in quotes, or the same without them, becomes
    // "NOME" desc. An item without desc at its end is kept as it is, and the items are joined by
    // commas.
    QStringList fixed;
    for (const QString &item : itens) {
        const auto match = quotedDesc.match(item);
        if (match.hasMatch())
            fixed << QLatin1Char('"') + match.captured(1) + QStringLiteral("\" desc");
        else
            fixed << item;
    }
    return fixed.join(QLatin1Char(','));
}

// Finds the lowest free number, comparing without letter case: with pFiltro1 and PFILTRO3 in use
// the answer is pFiltro2. The loop ends because the list is finite.
QString ProximoNomeParametro(const QStringList &nomesEmUso)
{
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("pFiltro%1").arg(n);
        bool used = false;
        for (const QString &u : nomesEmUso)
            used = used || u.compare(name, Qt::CaseInsensitive) == 0;
        if (!used)
            return name;
    }
}

// Matches by name, so the statement holding the placeholders must be in the query before this
// runs; a value whose name the query lacks is skipped.
void AtribuiParametros(TQuery &query, const std::vector<ParametroFiltro> &values)
{
    for (const ParametroFiltro &v : values)
        if (TParam *p = query.Params->FindParam(v.Nome)) {
            // The type is set explicitly because a null value carries none of its own.
            p->DataType = v.Tipo;
            p->SetValue(v.Valor);
            p->SetBound(true);
        }
}
