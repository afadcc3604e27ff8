#pragma once

// The unit price of an order item, without widgets: the choice among the
// candidate prices the price-table function returns, the quantity arguments
// of that function and when a product entry or a quantity change reprices
// the item.

#include <QString>

#include <optional>

namespace itempedido {

// A price as the item window shows it and the order's item check compares
// and stores it: the shell's ArredondaDecimais to 4 places (extended
// precision, halves to the even neighbour): 1.00025 -> 1.0003.
double ArredondaPreco(double valor);

// The candidate prices of the function's first row; all 0 without a row.
struct CandidatosPreco
{
    double tabela = 0;
    double minimo = 0;
    double promocao = 0;
    double liberado = 0;
    double acordo = 0;
};

struct PrecoEscolhido
{
    double preco = 0;
    // The minimum price when positive, else the table price (v_preco_tabela).
    double precoTabela = 0;
    // The price-origin label; empty while the table price applies.
    QString descricao;
};

// Released, then agreement, then promotional price, then the table price.
PrecoEscolhido EscolhePreco(const CandidatosPreco &c);

// The number the average label shows ("1.250,500"); nothing when the text
// is not a number.
std::optional<double> NumeroDoRotulo(const QString &texto);

struct EntradaQuantidadesPreco
{
    // The order negotiates a product-mix quantity (vExibirQtdeNegociadaMixProduto).
    bool mix = false;
    double totalQuantidadeItem = 0;
    double quantidadePrevistaPedido = 0;
    QString tipoUnidade;
    double quantidade = 0;
    double fatorPeso = 1;
};

struct QuantidadesPreco
{
    double peso = 0;
    double quantidadePrevista = 0;
};

// PESO and QUANTIDADE_PREVISTA of the price function.
QuantidadesPreco QuantidadesDoPreco(const EntradaQuantidadesPreco &e);

struct EntradaRecalculo
{
    bool qtdeNegociadaPorItem = false;
    bool inserindo = false;
    bool alteraPreco = true;
    // The order's CONDICAO_DESCONTO_ACRESCER is 1.
    bool condicaoDescontoAcrescer = false;
    // The stored product code differs from the one typed.
    bool produtoMudou = false;
    bool valorUnitarioNulo = false;
    bool exigeQtdeAuxiliar = false;
};

bool RecalculaNaEntradaDoProduto(const EntradaRecalculo &e);
// Only asked when the quantity really changed on an item being edited.
bool RecalculaNaQuantidade(const EntradaRecalculo &e);

} // namespace itempedido
