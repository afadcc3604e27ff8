// The order list as a window of its own, by the developer's door: "pedido"
// opens it on the session's company, "pedido=N" then searches order number N
// as the user searches it ("Número Pedido" = N, whatever its date and state)
// and makes it the current row.

#include "PedidoBusca.h"
#include "U_DigitacaoPedido.h"

#include "ModuleRegistry.h"

#include "Exceptions.h"
#include "StdCtrls.h"
#include "TQuery.h"

namespace {

void LocalizaNumeroPedido(TForm &form, const QString &numero)
{
    auto &lista = dynamic_cast<TF_DigitacaoPedido &>(form);
    lista.ComboCampo->SetItemIndex(pedido::NumeroPedido);
    lista.ComboCampoCloseUp(lista.ComboCampo);
    lista.Word_Search->SetText(numero);
    lista.B_LocalizaClick(lista.B_Localiza);
    if (lista.MainTable->IsEmpty())
        throw Exception(QStringLiteral("O pedido %1 não está na lista da empresa.").arg(numero));
}

const bool JanelaPedidoRegistrada = [] {
    shell::RegisterNamedWindow(QStringLiteral("pedido"),
                               {shell::SlotOf(F_DigitacaoPedido), LocalizaNumeroPedido, QStringLiteral("N")});
    return true;
}();

} // namespace
