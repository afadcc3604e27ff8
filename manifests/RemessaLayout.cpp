/*
 * Reads the fields of a warehouse's shipment or return layout and checks the texts in them before
 * they go into a statement. LeLayout copies the query's rows into plain structs and checks nothing
 * itself, so a caller passes the source SQL to ConfereConsultaUnica, and names and formats to
 * NomeDeColuna and LiteralSql, before using them. ConfereConsultaUnica works on a copy with quoted
 * texts and comments blanked out, so what stands inside them cannot upset its tests. A refused
 * text ends in LayoutInseguro.
 */
#include "RemessaLayout.h"

#include "RemessaArmazem.h"

#include "TField.h"
#include "TQuery.h"

#include <QRegularExpression>

namespace remessa {

namespace {

// The layout's column of the warehouse is chosen here, never by data.
QString SqlCamposLayout(LayoutArmazem layout)
{
    // The joins are inner ones, so a warehouse whose layout column is null yields no row and
    // LeLayout returns an empty list. Every field row repeats its record's SQL_ATUALIZACAO. The
    // field's key breaks ties between equal positions, which keeps the order stable.
    return QStringLiteral(R"(SELECT C.NOME, C.TIPO, C.FORMATO, C.TAMANHO, C.POSICAO_INICIAL, G.SQL_ATUALIZACAO
  FROM TELVO_VEN.REMESSA_ARMAZENAGEM R
  JOIN TELVO_VEN.ARMAZEM_EXPORTACAO A ON A.ID_ARMAZEM_EXPORTACAO = R.ID_ARMAZEM_EXPORTACAO
  JOIN TELVO_VEN.LAYOUT_IMP_REGISTRO G ON G.ID_LAYOUT_IMP = A.%1
  JOIN TELVO_VEN.LAYOUT_IMP_CAMPO C ON C.ID_LAYOUT_IMP_REGISTRO = G.ID_LAYOUT_IMP_REGISTRO
 WHERE R.ID_REMESSA_ARMAZENAGEM = :ID_REMESSA_ARMAZENAGEM
 ORDER BY C.POSICAO_INICIAL, C.ID_LAYOUT_IMP_CAMPO)")
        .arg(layout == LayoutArmazem::Remessa ? QLatin1String("ID_LAYOUT_INTEGRACAO_REMESSA")
                                              : QLatin1String("ID_LAYOUT_INTEGRACAO_RETORNO"));
}

[[noreturn]] void Recusa(const char *texto)
{
    throw LayoutInseguro(QString::fromUtf8(texto));
}

// Skips a quoted text or a comment starting at `i`; returns the index after
// it, or -1 when it is not closed.
int FimDoTrecho(const QString &sql, int i)
{
    if (sql.at(i) == QLatin1Char('\'') || sql.at(i) == QLatin1Char('"')) {
        const QChar aspa = sql.at(i);
        for (int j = i + 1; j < sql.size(); ++j)
            if (sql.at(j) == aspa) {
                // A doubled apostrophe is part of the text, not its end: in 'a''b' the pair at 2
                // and 3 is stepped over and the result is 6, the index after the last quote.
                if (j + 1 < sql.size() && sql.at(j + 1) == aspa && aspa == QLatin1Char('\''))
                    ++j;
                else
                    return j + 1;
            }
        return -1;
    }
    if (sql.mid(i, 2) == QLatin1String("--")) {
        const int fim = sql.indexOf(QLatin1Char('\n'), i);
        return fim < 0 ? int(sql.size()) : fim + 1;
    }
    const int fim = sql.indexOf(QLatin1String("*/"), i + 2);
    return fim < 0 ? -1 : fim + 2;
}

bool InicioDeTrecho(const QString &sql, int i)
{
    const QChar c = sql.at(i);
    return c == QLatin1Char('\'') || c == QLatin1Char('"') || sql.mid(i, 2) == QLatin1String("--") ||
           sql.mid(i, 2) == QLatin1String("/*");
}

// The statement with its quoted texts and comments blanked out.
QString SemTextosNemComentarios(const QString &sql)
{
    QString codigo;
    for (int i = 0; i < sql.size();) {
        if (!InicioDeTrecho(sql, i)) {
            codigo += sql.at(i++);
            continue;
        }
        const int fim = FimDoTrecho(sql, i);
        if (fim < 0)
            Recusa("ATENÇÃO! O SQL do Layout possui texto ou comentário sem fim. Por favor verifique.");
        codigo += QLatin1Char(' ');
        i = fim;
    }
    return codigo;
}

} // namespace

std::vector<CampoLayout> LeLayout(double idRemessa, LayoutArmazem layout)
{
    auto q = AbreRemessa(SqlCamposLayout(layout), {{"ID_REMESSA_ARMAZENAGEM", Variant(idRemessa)}});
    std::vector<CampoLayout> campos;
    for (; !q->Eof(); q->Next()) {
        auto texto = [&](const char *c) { return q->FieldByName(QString::fromLatin1(c))->AsString(); };
        auto numero = [&](const char *c) { return int(q->FieldByName(QString::fromLatin1(c))->AsFloat()); };
        campos.push_back({texto("NOME").trimmed(), texto("TIPO"), texto("FORMATO"), numero("TAMANHO"),
                          numero("POSICAO_INICIAL"), texto("SQL_ATUALIZACAO")});
    }
    return campos;
}

void ConfereConsultaUnica(const QString &sql)
{
    // Trimming after the blanking lets a source open with a comment and still be seen to start
    // with SELECT.
    const QString codigo = SemTextosNemComentarios(sql).trimmed();
    static const QRegularExpression inicio(QStringLiteral("^(SELECT|WITH)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (!inicio.match(codigo).hasMatch() || codigo.contains(QLatin1Char(';')))
        Recusa("ATENÇÃO! O SQL do Layout deve ser uma única consulta SELECT. Por favor verifique.");
    int abertos = 0;
    for (QChar c : codigo) {
        abertos += c == QLatin1Char('(') ? 1 : c == QLatin1Char(')') ? -1 : 0;
        // Stopping below zero keeps the count negative, so ")(" is refused although its total
        // would come back to 0.
        if (abertos < 0)
            break;
    }
    if (abertos != 0)
        Recusa("ATENÇÃO! O SQL do Layout possui parênteses sem par. Por favor verifique.");
}

QString NomeDeColuna(const QString &nome)
{
    static const QRegularExpression coluna(QStringLiteral("^[A-Za-z][A-Za-z0-9_$#]{0,29}$"));
    if (!coluna.match(nome).hasMatch())
        throw LayoutInseguro(
            QStringLiteral("ATENÇÃO! O campo \"%1\" do Layout não é um nome de coluna. Por favor verifique.")
                .arg(nome));
    return nome;
}

QString LiteralSql(const QString &texto)
{
    // The copy is needed because replace changes the string it is called on. D'AGUA becomes
    // 'D''AGUA'.
    return QLatin1Char('\'') + QString(texto).replace(QLatin1Char('\''), QLatin1String("''")) +
           QLatin1Char('\'');
}

} // namespace remessa
