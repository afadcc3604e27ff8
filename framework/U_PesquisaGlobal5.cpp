/*
 * Configures the shared list search for general use and adds a second toolbar button. Both Open
 * overloads end in AbrePesquisa, which does the search itself.
 */
#include "U_PesquisaGlobal5.h"

#include "ExtCtrls.h"

TF_PesquisaGlobal5 *F_PesquisaGlobal5 = nullptr;

// The settings stop after the button caption, so the ROWID and single-hit options take their
// defaults, unlike in TF_PesquisaGlobal2.
TF_PesquisaGlobal5::TF_PesquisaGlobal5(TComponent *owner)
    : TPesquisaLista(owner,
                     {OperadoresPesquisa(), QStringLiteral("B_Localiza"), QStringLiteral("&Localizar")})
{
    B_Localiza = BotaoPesquisa_;
    B_Localiza->SetHint(QStringLiteral("Localiza um registro"));
    B_Tabela = new TSpeedButton(this, ToolBar1);
    B_Tabela->SetName(QStringLiteral("B_Tabela"));
    B_Tabela->SetCaption(QStringLiteral("&Tabela"));
    B_Tabela->SetVisible(false);
}

Variant TF_PesquisaGlobal5::Open(const QString &sql, int resultField, int defaultField, int defaultOperator,
                                 pgStyle style, const QString &orderField)
{
    return AbrePesquisa(sql, resultField, defaultField, defaultOperator, style, orderField);
}

Variant TF_PesquisaGlobal5::Open(const QString &sql, const ParametrosPesquisa &parametros, int resultField,
                                 int defaultField, int defaultOperator, pgStyle style,
                                 const QString &orderField)
{
    // The bound values move from second place here to last place in AbrePesquisa.
    return AbrePesquisa(sql, resultField, defaultField, defaultOperator, style, orderField, parametros);
}
