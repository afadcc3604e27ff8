/*
 * Configures the shared list search with its own operators and button, and passes each Open on to
 * AbrePesquisa.
 */
#include "U_PesquisaGlobal2.h"

TF_PesquisaGlobal2 *F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(TComponent *owner)
    : TPesquisaLista(owner,
                     {OperadoresPesquisa2(), QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"),
                      /*OcultaRowid=*/false, /*ConfirmaUnica=*/false})
{
    B_Pesquisa = BotaoPesquisa_;
}

Variant TF_PesquisaGlobal2::Open(const QString &sql, int resultField, int defaultField, int defaultOperator,
                                 pgStyle style)
{
    // The empty last argument takes the place of the sort field that TF_PesquisaGlobal5 passes.
    return AbrePesquisa(sql, resultField, defaultField, defaultOperator, style, {});
}
