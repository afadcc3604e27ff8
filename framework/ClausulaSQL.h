#pragma once

// Rules on the text of list and search queries, without windows: the
// comment lines that mark where filters and sort orders go, the ORDER BY a
// click on a column title writes, and the filter conditions built from
// criteria rows, whose values always travel as bound parameters.

#include "DataTypes.h"
#include "Variant.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>
#include <vector>

inline const QString MarcaWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString MarcaOrderBy = QStringLiteral("/* Clausula ORDER BY */");

// A field name in double quotes, inner double quotes doubled.
QString NomeEntreAspas(const QString &fieldName);

// The ORDER BY a title click writes on a list query: the lines from the last
// ORDER BY marker (below the first line) to the end are replaced; the WHERE
// marker is added when the text lacks it. `direction` ("ASC", "DESC") follows
// the quoted name when given.
QStringList OrdenaPorCampo(const QStringList &sql, const QString &fieldName, const QString &direction = {});

// The older lists' title click: the text is cut just before the ORDER BY
// marker, or wrapped as "SELECT * FROM (...) X" when it has none; then the
// marker and "ORDER BY " + quoted name + `suffix` are added.
QStringList OrdenaPorCampoAntigo(const QStringList &sql, const QString &fieldName,
                                 const QString &suffix = {});
// The suffix of the older list's own title click: ascending, or descending
// when the text is already ascending on that field.
QString SufixoOrdemAlternada(const QStringList &sql, const QString &fieldName);

// A filter value the user typed that cannot be used; the message is the one
// the window shows.
class ECriterioInvalido : public std::runtime_error
{
public:
    explicit ECriterioInvalido(const QString &message);
    QString Mensagem() const { return QString::fromStdString(what()); }
};

inline const QString MsgErroCriterio = QStringLiteral("Erro no Critério de Seleção!");
inline const QString MsgDataInvalida = QStringLiteral("Data Inválida!\nFormato válido : DD/MM/AAAA");

// How a value is read, by the class of the list query's field.
enum class TipoValor { Texto, Data, Numero };
TipoValor TipoValorDoCampo(TFieldType type);

// A value bound into a filter condition.
struct ParametroFiltro
{
    QString Nome;
    Variant Valor;
    TFieldType Tipo = ftUnknown;
};

class TQuery;
// Gives each parameter of the query named in `values` its data type and value.
void AtribuiParametros(TQuery &query, const std::vector<ParametroFiltro> &values);

// One criteria row of the newer filter window.
struct Criterio
{
    QString Conector; // "E", "OU"
    QString Campo;
    QString Operador; // "IGUAL", "DIFERENTE", "MAIOR", ..., "NULO"
    QString Valor1;
    QString Valor2;
};

// The lines a filter writes after the WHERE marker: "WHERE " and one line
// per row (connector, two blanks, quoted field, operator, parameters), and
// the parameters they name. `tipoDoCampo` tells how each field's values are
// read. Raises ECriterioInvalido for an unknown operator, a value that is no
// number or date, or a malformed IN list.
struct CondicaoFiltro
{
    QStringList Linhas;
    std::vector<ParametroFiltro> Parametros;
};
CondicaoFiltro MontaCondicao(const std::vector<Criterio> &criterios,
                             const std::function<TipoValor(const QString &campo)> &tipoDoCampo);

// The typed value as a parameter value: trimmed text, a date read as
// dd/mm/yyyy (ECriterioInvalido with `msgData` otherwise), a number
// (ECriterioInvalido with `msgNumero`).
Variant ValorDigitado(const QString &text, TipoValor tipo, const QString &msgData, const QString &msgNumero);

// The literal the older filter window writes for a typed value, so that the
// user reads the value in the condition: a text in single quotes (inner
// quotes doubled), a date as TO_DATE('dd/mm/yyyy', 'DD-MM-YYYY'), a number
// as a numeric literal. Raises ECriterioInvalido as ValorDigitado does.
QString LiteralDigitado(const QString &text, TipoValor tipo, const QString &msgData,
                        const QString &msgNumero);
// A text value as a literal: in single quotes, inner quotes doubled.
QString LiteralTexto(const QString &text);

// A condition written with literal values, as the user reads it, turned
// into the statement that runs: every text literal, number and
// TO_DATE('dd/mm/yyyy', ...) becomes a parameter (named as
// ProximoNomeParametro gives, after `nomesEmUso`); quoted names, parameters
// and comments stay as they are. Whatever text runs, its values are bound.
struct CondicaoLigada
{
    QString Texto;
    std::vector<ParametroFiltro> Parametros;
};
CondicaoLigada LigaValores(const QString &condicao, const QStringList &nomesEmUso);

// Places a filter condition in a list query: the lines from the last ORDER BY
// marker on are kept as the tail; the lines the previous filter wrote after
// the last WHERE marker are replaced by `condicao` (the marker is added before
// the tail when missing); every other line survives. `linhaTeste`, when
// given, follows the condition (the "1 = 0" test of a candidate).
QStringList AplicaCondicao(const QStringList &sql, const QStringList &condicao,
                           const QString &linhaTeste = {}, bool semOrderBy = false);

// The older filter window's command: "SELECT * FROM ( " + initial SQL + ") X"
// with " where " + condition (the memo and the opener's extra condition, each
// in parentheses) and, when there is an order, the ORDER BY marker and
// " order by " + order. `teste` adds the "1 = 0" that opens it empty.
QString ComandoFiltroAntigo(const QString &sqlInicial, const QString &criterio, const QString &condicaoExtra,
                            const QString &ordem, bool teste);
// The sort list's items joined by commas; a descending item ("NOME desc")
// becomes the name in double quotes followed by desc.
QString CorrigeDesc(const QStringList &itens);
// The first "pFiltroN" not among the names.
QString ProximoNomeParametro(const QStringList &nomesEmUso);
