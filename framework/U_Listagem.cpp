/*
 * Turns a grid into a printed listing, with one report column for each visible grid column. The
 * constructor prepares the page before CriaRelatorio adds columns to the layout.
 */
#include "U_Listagem.h"

#include "ListagemColunas.h"

#include "DBGrids.h"
#include "TDataSource.h"

TF_Listagem *F_Listagem = nullptr;

TF_Listagem::TF_Listagem()
{
    listagem::PreparaPagina(Layout);
}

void TF_Listagem::CriaRelatorio(TDBGrid *Grid)
{
    TDataSource *source = Grid->DataSource();
    SetDataSet(source ? source->DataSet() : nullptr);
    // A grid without a data source or data set gets no columns.
    if (!DataSet())
        return;
    for (const listagem::ColunaGrade &column : listagem::ColunasDaGrade(*Grid)) {
        if (!column.Visivel)
            continue;
        const Qt::Alignment data =
            listagem::Alinhamento(DataSet(), column.Campo, listagem::Origem::GradeDados);
        // When no column was added, the last header element is not this column's title, so the
        // alignment below must be skipped.
        if (!Layout.AddColumn({column.Titulo, column.Campo, column.Largura, data, {}}))
            continue;
        // The title keeps its own (left) alignment over the column's data.
        auto *caption = static_cast<ReportTextElement *>(Report().ColumnHeader.Elements().back().get());
        caption->Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    }
}
