#pragma once

// What the price rules of a shipment item read from the database, on the
// terms of the sales order the release makes of the shipment: the
// warehouse's price table, representative, customer, payment condition and
// category, the shipment's company and shipping day.

#include "RemessaArmazemRegras.h"

#include "TDateTime.h"
#include "Variant.h"

#include <QString>

#include <memory>
#include <optional>

class TQuery;

namespace remessa {

struct TermosRemessa
{
    Variant tabela, representante, condicao, categoria, cliente, regiao, empresa;
    TDateTime data; // the shipping day
};

// A product's row in a price table, by code.
struct PrecoNaTabela
{
    bool existe = false;
    double preco = 0; // 0 when empty
    bool vendaLiberada = false;
};
PrecoNaTabela LePrecoNaTabela(const Variant &tabela, const QString &codigoProduto);
// Whether the table's type lets the user change an item's price (also when
// the type says nothing or the table is not found).
bool PermiteAlterarPreco(const Variant &tabela);
// The winning price release of the product for the terms; none without one.
std::optional<double> LePrecoLiberado(const TermosRemessa &termos, const Variant &sequencialProduto);
// What the suggestion of the product's price is made of; `precoTabela` is the
// product's price in the warehouse's table.
FontesPrecoSugerido LeFontesSugestao(const TermosRemessa &termos, const Variant &sequencialProduto,
                                     const Variant &sequencialLinha, double precoTabela);
// The product row the item rules read, by code.
std::unique_ptr<TQuery> LeProduto(const Variant &codigoProduto);
// Whether the representative sells the product line.
bool RepresentanteVendeLinha(const Variant &linha, const Variant &representante);
// Whether UTILIZA_TABELA_PRECO is 1 (empty or unreadable: not).
bool UtilizaTabelaPreco();

// The figures the minimum and maximum price steps of an item's save judge.
struct ItemParaPreco
{
    Variant sequencialProduto;
    QString codigoProduto;
    Variant sequencialLinha;
    double preco = 0;
};
DadosPrecoMinimo LeDadosPrecoMinimo(const TermosRemessa &termos, const ItemParaPreco &item);
DadosPrecoMaximo LeDadosPrecoMaximo(const TermosRemessa &termos, const ItemParaPreco &item);

} // namespace remessa
