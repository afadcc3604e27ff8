#pragma once

// The rules of an order item's checks on post that need no window: the
// four-decimal rounding and truncation prices are compared on, the price
// rules of the price row, the price cap, the quantities a re-invoiced item
// is expedited with, and the texts the refusals show.

#include <QString>

#include <optional>

namespace itempedido {

// valor x 10^casas rounded to the nearest integer in extended precision,
// exact halves to the even neighbour, divided back: (2, 0.125) -> 0.12,
// (2, 0.375) -> 0.38. Values use 2 places; a price is ArredondaPreco.
double ArredondaCasasDecimais(int casas, double valor);

// valor cut to `casas` decimals toward zero: (4, 1.23456) -> 1.2345,
// (4, -1.23456) -> -1.2345. The cut is made on the value's decimal digits,
// so a price typed with four decimals keeps them (1.2345 stays 1.2345).
double TruncaCasasDecimais(int casas, double valor);

// The price function's row as the checks read it (0 where a column is empty).
struct LinhaPrecoItem
{
    double vendaLiberada = 0;
    double precoFifo = 0;
    double precoTabela = 0;
    double precoLiberado = 0;
    double precoAcordo = 0;
    double precoMaximo = 0;
    double pesoMinimoNegociado = 0;
    double tabelaPrecoBase = 0;
    bool temProdutoBase = false; // SEQUENCIAL_PRODUTO_BASE is set
    double numeroTabelaBase = 0;
    double precoBase = 0;
    double precoPromocao = 0;
    double precoMinimo = 0;
    double precoMinimoTabela = 0;
};

struct EntradaRegraPreco
{
    double valorUnitario = 0;
    bool comFifo = false;                  // the item has a FIFO campaign
    bool abaixoTabela = false;             // PARAMETROS.item_pedido_abaixo_tabela <> 0
    bool condicaoDescontoAcrescer = false; // the header's CONDICAO_DESCONTO_ACRESCER is 1
    bool usaTabelaPreco = false;           // UTILIZA_TABELA_PRECO is 1
};

// What the price rules ask of the post: a refusal below `limite`, the
// product missing from a derived table's base, the price cap to run, and
// the item's columns to fill when the post goes on.
struct RegraPreco
{
    std::optional<double> limite;
    bool foraDaTabelaBase = false;
    bool aplicaTeto = false;
    std::optional<double> valorUnitarioTabela, valorUnitarioMinimo, pesoMinimoNegociado;
};

RegraPreco AplicaRegraPreco(const EntradaRegraPreco &e, const LinhaPrecoItem &l);

// "Valor unitário não pode ser menor que 10,5000 !"
QString TextoPrecoMenor(double limite);
// The FIFO campaign's refusal with its price.
QString TextoPrecoMenorFifo(double precoFifo);
// The campaign price is kept when the typed price lies below it but shows
// equal on four decimals.
bool RecusaPrecoFifo(double valorUnitario, double precoFifo);

enum class Teto { Livre, Aprovacao, Recusa };
struct EntradaTeto
{
    double valorUnitario = 0, precoLiberado = 0, precoMaximo = 0; // rounded to 4 decimals
    bool comFifo = false;
    bool necessitaAprovacao = false; // the order category needs approval
    bool metodoO = false;            // CALCULO_FATURAMENTO is "METODO_O"
};
struct ResultadoTeto
{
    Teto teto = Teto::Livre;
    double maximoPermitido = 0;
};
ResultadoTeto AvaliaTeto(const EntradaTeto &e);
// "O valor máximo permitido é de R$ 12,0000", with the approval notice when approved.
QString TextoTeto(const ResultadoTeto &r);

// The average label read as a number: the grouping separator dropped, the
// decimal one kept.
QString SemSeparadorDeMilhar(const QString &texto, QChar separadorDecimal);

// A re-invoiced item whose quantity changed: what it counts as expedited.
// A weight item ships its weight in units of `pesoBruto` (ties to even);
// another its units, weighing them at `pesoBruto` each as the order's weight does.
struct ExpedicaoRefaturada
{
    double quantidadeExpedido = 0;
    double quantidadePeso = 0;
};
ExpedicaoRefaturada QuantidadesRefaturadas(bool itemPeso, double quantidade, double pesoBruto);

} // namespace itempedido
