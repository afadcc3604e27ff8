/*
 * Works out the control states for the current item by going from the broadest condition to the
 * narrowest. A closed or derived order is settled first, then METODO_C and consulting origins
 * return with nothing set, and the billing form picks between the remaining branches. States left
 * empty keep what the controls already had.
 */
#include "PedidoItensRegras.h"

namespace pedido {

EstadoRolagemItens RegraRolagemItens(const FatosRolagemItens &f)
{
    EstadoRolagemItens e;
    if (f.fechadoOuDerivado) {
        e.adiciona = e.exclui = e.cortes = e.gradeEditavel = false;
        e.altera = true;
        return e;
    }
    if (f.calculoFaturamento == QLatin1String("METODO_C"))
        return e;
    const bool bo = f.origem == QLatin1String("BO");
    // A consultation (neither the list's own window nor an incident report)
    // stays as read-only as its opening left it.
    if (!bo && f.origem != QLatin1String("CA"))
        return e;
    const bool faturado = f.situacaoPed == QLatin1String("Faturado");
    const bool etiquetado = f.expedidoItemAtual > 0;
    auto doBoletim = [&e] {
        e.adiciona = e.cortes = false;
        e.altera = e.exclui = e.gradeEditavel = true;
    };
    // Only the panel and grid are set; the single buttons get no state of their own.
    auto livre = [&e] {
        e.painel = true;
        e.gradeEditavel = true;
    };
    if (f.formaFaturamento != QLatin1String("R")) {
        if (f.condicaoPedido == QLatin1String("FATURADO") || (f.pedidoRefaturado == 1 && !bo)) {
            e.adiciona = e.exclui = e.cortes = e.gradeEditavel = false;
        } else if (bo) {
            doBoletim();
        } else if (etiquetado) {
            e.altera = true;
            e.exclui = e.cortes = false;
        } else {
            livre();
        }
    } else if ((f.semLacre && f.origem == QLatin1String("CA")) ||
               (f.modoEmbarque > 0 && !faturado && f.pedidoRefaturado != 1)) {
        // This branch precedes the incident report's, so a "BO" order with modoEmbarque above 0
        // can land here and follow the tag rule instead of doBoletim.
        e.adiciona = true;
        if (etiquetado) {
            e.altera = true;
            e.exclui = e.cortes = e.gradeEditavel = false;
        } else {
            livre();
        }
    } else if (bo && !faturado) {
        doBoletim();
    } else {
        e.altera = e.cortes = true;
    }
    // The early returns above skip this, leaving the calculate control as it was.
    if (f.mix)
        e.calcular = f.temItens;
    return e;
}

} // namespace pedido
