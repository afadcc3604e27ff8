/*
 * Builds the SQL text of the search windows as lists of lines or plain strings, without touching a
 * query. SqlPesquisa and SqlPesquisaReport wrap the caller's SELECT and append two marker lines;
 * TrocaCondicao finds those markers later and swaps what lies between them for a new condition,
 * such as the one MontaCondicaoPesquisa returns with its bound value. OrdenaTextoAntigo works on
 * one string instead and finds its clauses by keyword.
 */
#include "PesquisaSQL.h"

#include "ClausulaSQL.h"

#include <stdexcept>

namespace {

// Searches from the end, so a marker inside the caller's own SELECT loses to the one appended
// after it; -1 when no line holds it.
int UltimaLinhaCom(const QStringList &sql, const QString &marca)
{
    for (int i = int(sql.size()) - 1; i >= 0; --i)
        if (sql[i].contains(marca))
            return i;
    return -1;
}

} // namespace

// MontaCondicaoPesquisa takes the entries from index 3 on as comparison operators, so the three
// LIKE operators must stay first.
QStringList OperadoresPesquisa()
{
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
            QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
}

QStringList OperadoresPesquisa2()
{
    return {QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
            QStringLiteral("="),        QStringLiteral("<"),        QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),       QStringLiteral("<>")};
}

// Column NOME, operator "Contendo", text " ana " and Maiusculas give the line WHERE UPPER("NOME")
// LIKE :pPesquisa and the value %ANA%.
CondicaoPesquisa MontaCondicaoPesquisa(const QString &coluna, const QString &operador, const QString &texto,
                                       OpcaoCaixa caixa)
{
    QString valor = texto.trimmed();
    QString expressao = NomeEntreAspas(coluna);
    switch (caixa) {
    case OpcaoCaixa::Maiusculas:
        valor = valor.toUpper();
        expressao = QStringLiteral("UPPER(%1)").arg(expressao);
        break;
    case OpcaoCaixa::Minusculas:
        valor = valor.toLower();
        expressao = QStringLiteral("LOWER(%1)").arg(expressao);
        break;
    case OpcaoCaixa::Identico:
        break;
    }

    const QString parametro = QLatin1Char(':') + ParametroPesquisa;
    if (operador == QLatin1String("Iniciado"))
        return {QStringLiteral("WHERE %1 LIKE %2").arg(expressao, parametro), valor + QLatin1Char('%')};
    if (operador == QLatin1String("Finalizado"))
        return {QStringLiteral("WHERE %1 LIKE %2").arg(expressao, parametro), QLatin1Char('%') + valor};
    if (operador == QLatin1String("Contendo"))
        return {QStringLiteral("WHERE %1 LIKE %2").arg(expressao, parametro),
                QLatin1Char('%') + valor + QLatin1Char('%')};
    // The operator is written into the SQL itself, so only the six entries after the LIKE ones
    // pass; the check must come before the line is built.
    const QStringList comparacoes = OperadoresPesquisa().mid(3);
    if (!comparacoes.contains(operador))
        throw std::invalid_argument("unknown search operator: " + operador.toStdString());
    return {QStringLiteral("WHERE %1 %2 %3").arg(expressao, operador, parametro), valor};
}

QStringList SqlPesquisa(const QString &sql, const QString &orderField)
{
    QStringList linhas{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"), MarcaWhere, MarcaOrderBy};
    if (!orderField.trimmed().isEmpty())
        linhas << QStringLiteral("ORDER BY ") + NomeEntreAspas(orderField.trimmed());
    return linhas;
}

QStringList SqlPesquisaReport(const QString &sql)
{
    return {QStringLiteral("SELECT T.*  FROM ("), sql, QStringLiteral(") T "), MarcaWhere, MarcaOrderBy};
}

QStringList TrocaCondicao(const QStringList &sql, const QStringList &condicao)
{
    QStringList linhas = sql;
    int where = UltimaLinhaCom(linhas, MarcaWhere);
    const int orderBy = UltimaLinhaCom(linhas, MarcaOrderBy);
    if (where >= 0 && orderBy > where)
        linhas.erase(linhas.begin() + where, linhas.begin() + orderBy);
    else if (where < 0)
        where = orderBy >= 0 ? orderBy : int(linhas.size());
    else
        linhas.removeAt(where);
    linhas.insert(where, MarcaWhere);
    for (int i = 0; i < condicao.size(); ++i)
        linhas.insert(where + 1 + i, condicao[i]);
    return linhas;
}

bool EhRowid(const QString &fieldName)
{
    return fieldName.compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0;
}

QString ValorPesquisaAntiga(const QString &texto, OpcaoAntiga opcao)
{
    const QString valor = texto.trimmed().toUpper();
    switch (opcao) {
    case OpcaoAntiga::IniciadoPor:
        return valor + QLatin1Char('%');
    case OpcaoAntiga::FinalizadoPor:
        return QLatin1Char('%') + valor;
    case OpcaoAntiga::Conteudo:
        break;
    }
    // Conteudo leaves the switch and gets its wildcards on both sides here.
    return QLatin1Char('%') + valor + QLatin1Char('%');
}

QString OrdenaTextoAntigo(const QString &sql, const QString &fieldName)
{
    // The 8 and 5 used in the cuts below are the lengths of "order by" and "where".
    const int orderBy = sql.indexOf(QLatin1String("order by"), 0, Qt::CaseInsensitive);
    const int fimCondicao = orderBy >= 0 ? orderBy : int(sql.size());
    const int where = sql.indexOf(QLatin1String("where"), 0, Qt::CaseInsensitive);

    QString texto;
    if (where >= 0 && where < fimCondicao)
        texto = sql.left(where) + QStringLiteral(" where ") +
                sql.mid(where + 5, fimCondicao - where - 5).trimmed();
    else
        texto = sql.left(fimCondicao);

    const QString campo = NomeEntreAspas(fieldName);
    const QString ordemAntiga = orderBy >= 0 ? sql.mid(orderBy + 8).trimmed() : QString();
    // Matches only a bare quoted name; an order written by this function carries ASC or DESC and a
    // comment after the name, so it goes on to the toggle below.
    if (ordemAntiga == campo)
        return texto;
    const QString crescente = QStringLiteral(" order by ") + campo + QStringLiteral(" ASC /* ORDER ASC */");
    if (sql.contains(crescente))
        return texto + QStringLiteral(" order by ") + campo + QStringLiteral(" DESC /* ORDER DESC */");
    return texto + crescente;
}

QString CampoAtivo(const QString &informado, const QStringList &campos)
{
    if (!informado.trimmed().isEmpty())
        return informado.trimmed();
    // Returns the column in its own spelling rather than as ATIVO, because CondicaoAtivo puts the
    // name in quotes.
    for (const QString &campo : campos)
        if (campo.compare(CampoAtivoPadrao, Qt::CaseInsensitive) == 0)
            return campo;
    return {};
}

QStringList CondicaoAtivo(const QString &campo, bool ativos, bool inativos)
{
    // Equal flags mean both boxes or neither, so there is nothing to filter. Otherwise the line
    // starts with AND and has to follow a WHERE line.
    if (campo.isEmpty() || ativos == inativos)
        return {};
    return {QStringLiteral("AND %1 = %2")
                .arg(NomeEntreAspas(campo), ativos ? QStringLiteral("1") : QStringLiteral("0"))};
}
