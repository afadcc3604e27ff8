#pragma once

// The layouts of the files a warehouse exchanges for its storage shipments:
// the fields of a warehouse's shipment or return layout, read in the order
// of their place in the line, and the checks that keep the layout's texts
// from changing what a statement does. A layout is data kept outside the
// module: its source SQL runs only as one SELECT, a field's name goes into
// a statement only as a plain column name and its format only as a quoted
// literal.

#include "Exceptions.h"

#include <QString>

#include <functional>
#include <vector>

namespace remessa {

struct CampoLayout
{
    QString nome;    // the column of the source SQL
    QString tipo;    // "N" for a number
    QString formato; // an Oracle format model, or empty
    int tamanho = 0;
    int posicaoInicial = 0; // 1 = the line's first character
    QString sqlAtualizacao; // the record's source SQL
};

// How a long run over a file shows its progress: a status text, the
// gauge's maximum (and position 0), one step (and pending events processed).
struct Acompanhamento
{
    std::function<void(const QString &)> status;
    std::function<void(int)> maximo;
    std::function<void()> avanca;
};

// Which of a warehouse's layouts.
enum class LayoutArmazem { Remessa, Retorno };

// The fields of the layout of shipment `idRemessa`'s warehouse, by
// POSICAO_INICIAL; empty when the warehouse has none.
std::vector<CampoLayout> LeLayout(double idRemessa, LayoutArmazem layout);

// A layout the module refuses to run.
class LayoutInseguro : public Exception
{
public:
    using Exception::Exception;
};

// Raises LayoutInseguro unless `sql` is one SELECT statement: it starts with
// SELECT or WITH, holds no ";" and closes every quote, comment and
// parenthesis it opens.
void ConfereConsultaUnica(const QString &sql);
// `nome` when it is a plain column name (a letter, then letters, digits,
// "_", "$" or "#", at most 30); else raises LayoutInseguro.
QString NomeDeColuna(const QString &nome);
// The text as a SQL literal, its quotes doubled.
QString LiteralSql(const QString &texto);

} // namespace remessa
