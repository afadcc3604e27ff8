#pragma once

// Rules of the search windows that need no widget: the query text each
// window runs, the word-search condition with its bound value, the letter
// case options, the older window's title-click sort and the multi-select
// window's active-flag column.

#include <QString>
#include <QStringList>

// The style argument of every search window's Open.
enum pgStyle { pgSingle, pgWordSearch };

// The ticked letter-case option of a word search.
enum class OpcaoCaixa { Maiusculas, Minusculas, Identico };

// The operators of the newer windows, in list order; the twin window
// lists "Contendo" first.
QStringList OperadoresPesquisa();
QStringList OperadoresPesquisa2();

// The parameter that carries the typed value of a word search.
inline const QString ParametroPesquisa = QStringLiteral("pPesquisa");

// A word-search condition: the line written after the WHERE marker and the
// text bound to ParametroPesquisa. The typed text is trimmed and folded to
// the case option; the column is quoted and compared through UPPER or LOWER
// when the option asks for it. "Iniciado", "Finalizado" and "Contendo" put
// LIKE wildcards around the value (the user's own wildcards keep their
// meaning); the comparison operators compare the column with the text.
// Raises std::invalid_argument for an operator outside the list.
struct CondicaoPesquisa
{
    QString Linha;
    QString Valor;
};
CondicaoPesquisa MontaCondicaoPesquisa(const QString &coluna, const QString &operador, const QString &texto,
                                       OpcaoCaixa caixa);

// The text Open runs over the caller's SELECT: "SELECT * FROM (", the SELECT,
// ")", the WHERE and ORDER BY markers and, for a non-empty order field, an
// ORDER BY on it in double quotes.
QStringList SqlPesquisa(const QString &sql, const QString &orderField = {});
// The multi-select window's base text ("SELECT T.*  FROM (...) T ").
QStringList SqlPesquisaReport(const QString &sql);

// Puts a search condition in the text: what a previous search wrote between
// the last WHERE marker and the last ORDER BY marker goes away (the sort
// stays), then the WHERE marker and the condition lines take its place.
QStringList TrocaCondicao(const QStringList &sql, const QStringList &condicao);

// A title click's sort: the lines from the last ORDER BY marker to the end
// give way to the marker and an ascending ORDER BY on the field in double
// quotes (inner quotes doubled); the search condition stays.
QStringList OrdenaPesquisa(const QStringList &sql, const QString &fieldName);

// Whether a field is the database's row address, which is never shown.
bool EhRowid(const QString &fieldName);

// The oldest window's radio buttons and the value it binds to its
// parameter WordSearch: the typed text trimmed and in upper case, with the
// wildcards of the option.
enum class OpcaoAntiga { Conteudo, IniciadoPor, FinalizadoPor };
inline const QString ParametroWordSearch = QStringLiteral("WordSearch");
QString ValorPesquisaAntiga(const QString &texto, OpcaoAntiga opcao);

// The older window's title click: the text is cut at its first "where" and
// first "order by" (any case), and sorted ascending on the field, or
// descending when it already is ascending on it. When the old order is
// exactly the quoted field, no order is written.
QString OrdenaTextoAntigo(const QString &sql, const QString &fieldName);

// The active-flag column of the multi-select window: the one the caller
// named, else a selected column named exactly ATIVO (any case), else none.
inline const QString CampoAtivoPadrao = QStringLiteral("ATIVO");
QString CampoAtivo(const QString &informado, const QStringList &campos);
// The line the active-flag boxes add after the word condition: only
// "Ativos" keeps the rows whose flag is 1, only "Inativos" those whose flag
// is 0; both or neither add nothing.
QStringList CondicaoAtivo(const QString &campo, bool ativos, bool inativos);
