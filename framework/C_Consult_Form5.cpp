/*
 * Builds the query window's buttons and print dialog on top of the inherited tool bar. A search
 * click goes through a lambda to the virtual B_LocalizaClick, so a derived window's override runs
 * without new wiring. A title click is followed from the column through its grid and data source
 * to the query, which is then sorted by the column's field.
 */
#include "C_Consult_Form5.h"

#include "OrdenacaoSQL.h"

#include "DBGrids.h"
#include "ExtCtrls.h"
#include "FileDialogs.h"
#include "TDataSource.h"
#include "TQuery.h"

namespace {

TPrintDialog *PrintDialog(TForm &form)
{
    auto *dialog = new TPrintDialog(&form);
    dialog->SetName(QStringLiteral("PrintDialog1"));
    return dialog;
}

} // namespace

TF_Consult_Form5::TF_Consult_Form5(TComponent *owner)
    : TF_Single_Form5(owner),
      B_Localiza(AddToolButton(*this, ToolBar1, "B_Localiza", QStringLiteral("&Localizar"),
                               QStringLiteral("Localiza um registro"))),
      b_detalhe(AddToolButton(*this, ToolBar1, "b_detalhe", QStringLiteral("&Detalhes"),
                              QStringLiteral("Exibir detalhes do item selecionado"))),
      b_imprime(AddToolButton(*this, ToolBar1, "b_imprime", QStringLiteral("&Imprime"),
                              QStringLiteral("Imprimir os dados da consulta"))),
      b_grafico(AddToolButton(*this, ToolBar1, "b_grafico", QStringLiteral("&Gráfico"),
                              QStringLiteral("Exibir o gráfico da consulta"))),
      PrintDialog1(PrintDialog(*this))
{
    B_Sair->SetHint(QStringLiteral("Fechar a janela"));
    b_grafico->SetVisible(false);
    B_Localiza->OnClick = [this](TObject *s) { B_LocalizaClick(s); };
}

void TF_Consult_Form5::B_LocalizaClick(TObject *)
{
    // An override calls this before it reads its search value, or the control being typed in still
    // has the focus.
    SetActiveControl(nullptr);
}

void TF_Consult_Form5::CliqueTitulo(TColumn *column)
{
    // A null column, a grid without a source and a data set that is no TQuery all end in the one
    // exception below.
    TDataSource *source = column ? column->Grid()->DataSource() : nullptr;
    auto *query = source ? dynamic_cast<TQuery *>(source->DataSet()) : nullptr;
    if (!query)
        throw Exception(QStringLiteral("A coluna clicada não mostra uma consulta que possa ser ordenada."));
    OrdenaPorCampo(*query, column->FieldName());
}
