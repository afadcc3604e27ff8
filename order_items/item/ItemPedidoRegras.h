#pragma once

// The order item window's rules that need no widget: which controls an
// order's state locks, the average weight and units of an item, the item
// total, the expedition check, the commission permission and the choice of
// the stock panel.

#include "TDateTime.h"
#include "Variant.h"

#include <QString>

#include <optional>

namespace itempedido {

// "UN" is stored "U" and "KG" "P"; other letters stay.
QString NormalizaUnidade(const QString &tipo);

// The order as the locking rule sees it.
struct SituacaoPedidoItem
{
    bool fechado = false;
    bool derivado = false;      // SEQUENCIAL_PEDIDO_ORIGEM is set
    bool refaturamento = false; // registered as re-invoicing, or origem "BO"
    bool expedicaoSimplificada = false;
    QString tipoUnidade;          // "U" or "P"
    bool travaQuantidade = false; // trava_qtde_item_refaturado = 1
};

// What the order's state enables; `preco` only where the state decides it.
struct TravaItem
{
    bool produto = true;
    bool unidade = true;
    bool formaExpedicao = true;
    bool pesquisa = true;
    bool quantidade = true;
    std::optional<bool> preco;
    bool painelRefaturamento = false;
    bool quantidadeExpedida = false;
    bool botoesExportacao = true;
};
TravaItem TravaPorSituacao(const SituacaoPedidoItem &s);

// The figures the average-weight rule starts from.
struct EntradaMedia
{
    QString tipoUnidade;    // "U" units, else weight
    QString unidadeProduto; // CODIGO_UNIDADE_MEDIDA of the item
    double quantidade = 0;
    bool expedidoItem = false; // EXPEDIDO_ITEM = 1
    double pesoExpedido = 0;
    double unidadesExpedidas = 0;
    // The weight of one unit as looked up (the product's or the stock
    // function's); nothing when no row came back.
    std::optional<double> pesoUnidade;
    double pesoLiquido = 0; // the product's PESO_LIQUIDO
    bool estoqueReservado = false;
};

struct MediaItem
{
    double xPeso = 0;
    int MediaQuantidade = 0;
    double MediaPeso = 0;
    QString descricao; // "Unidade Média :" or "Peso Médio :"
    QString texto;
};
MediaItem CalculaMedia(const EntradaMedia &e);

struct EntradaTotal
{
    QString tipoUnidade;
    QString unidadeProduto;
    double quantidade = 0;
    double valorUnitario = 0;
    double desconto = 0; // percentage
    double xPeso = 0;
    // The company's country is 5860 and the order's table is in the foreign
    // currency: the total is kept unrounded.
    bool moedaEstrangeira = false;
};
// The item total: quantity x price (x the unit weight for a unit item priced
// by the kilo), less the discount, in extended precision; rounded to 2
// decimals with ties to even unless in the foreign currency.
double ValorTotalItem(const EntradaTotal &e);

// The refusal of a quantity below what was already expedited; nothing when
// it passes (an equal quantity passes; re-invoicing skips the check).
std::optional<QString> RecusaExpedicao(double expedido, bool refaturamento, double quantidade);

// The refusal of a commission change under the user's flags; nothing when
// it is permitted. `modo` is MODO_ALTERACAO_COMISSAO (Null: free).
std::optional<QString> RecusaComissao(int permiteVisualizar, const Variant &modo, double valor,
                                      double antiga);

// Which stock panel the window shows.
enum class PainelEstoque { Nenhum, Comercial, Cota };
PainelEstoque EscolhePainel(bool itemNovo, const QString &modoEmbarque, bool validarCota);

// The date the commercial stock is asked for: shipping, else delivery, else
// the server's day.
TDateTime DataEstoque(const Variant &embarque, const Variant &entrega, TDateTime servidor);

} // namespace itempedido
