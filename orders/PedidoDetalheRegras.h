#pragma once

// Rules of the order record window that need no widget: the credit and
// limit tests, the rounding the window publishes, and which item buttons an
// opening enables.

#include "UiTypes.h"
#include "Variant.h"

#include <QString>

#include <optional>

namespace pedido {

// A number typed or shown in the local format ("1.234,56", "1003");
// nothing when the text is none.
std::optional<double> NumeroDoTexto(QString texto);
// A field's or a text's number; 0 when empty or not a number.
double NumeroOuZero(const Variant &valor);

// Rounds to cents by the third decimal digit (half up on the magnitude).
double Truncar(double valor);

// The order limit in force: the customer's when above 0, none when it is
// negative, the network's when the customer's is 0.
double LimiteEmVigor(double limiteCliente, double limiteRede);
// With a limit above 0, whether the order's total plus the pending value
// goes over it.
bool UltrapassaLimitePedido(double limite, double totalPedido, double valorPendente);
// With a limit above 0, whether the day's other orders plus this order plus
// the pending value go over it. A day already at or over its limit refuses
// any addition.
bool UltrapassaLimiteDia(double limite, double totalDia, double totalPedido, double valorPendente);
// The credit block: the category and the customer both block by limit and
// the pending value is above what is available.
bool BloqueiaPorCredito(int bloqueioCategoria, int bloqueioCliente, double valorPendente, double disponivel);

// What an opening reads to set the item buttons.
struct FatosBotoesItens
{
    QString calculoFaturamento; // configuration CALCULO_FATURAMENTO
    QString formaFaturamento;   // configuration forma_faturamento
    QString origem;
    QString situacaoPed;
    QString condicaoPedido;
    bool semLacre = true; // the manifest's NUMERO_LACRE is empty
    int modoEmbarque = 0; // items shipped without the tag reader
    int pedidoRefaturado = 0;
    double expedidoItemAtual = 0; // tags of the current item
};
// Each button's state; empty leaves the button as it is.
struct BotoesItens
{
    std::optional<bool> adiciona, altera, exclui;
};
BotoesItens RegraBotoesItens(const FatosBotoesItens &f);

// What decides whether an order may still be changed.
struct FatosAlteraPedido
{
    bool pedidoFilho = false; // SEQUENCIAL_PEDIDO_ORIGEM set
    int fechado = 0;
    QString situacaoPed;
    int pedidoRefaturado = 0;
    QString condicaoPedido;
    bool possuiFilhosRede = false;
    QString origem;
    bool semLacre = true; // the manifest's NUMERO_LACRE is empty
};
bool PodeAlterarPedido(const FatosAlteraPedido &f);

// The selected row of the order grids: white on dark blue.
inline constexpr TColor CorLinhaSelecionada = 0x6A240A; // red 10, green 36, blue 106

// What the item grid reads of one row to draw it.
struct FatosCelulaItem
{
    QString rotulo; // ROTULO, "CANCELADO" for a cancelled item
    double quantidade = 0;
    double quantidadeCorte = 0;
    bool selecionada = false;
    // The user releases prices and no item is being edited.
    bool comparaMinimo = false;
    QString unitario, minimo; // the row's display texts ("1.234,5000")
};
struct AparenciaCelulaItem
{
    TColor fonte = clBlack;
    TColor fundo = clWindow;
    bool abaixoDoMinimo = false; // the grid's message is due
};
// A cut-in-full item green, a cancelled one red over that, the selected row
// white on blue, and a price below the minimum red over everything.
AparenciaCelulaItem AparenciaItem(const FatosCelulaItem &f);

} // namespace pedido
