#include "U_Listagem.h"

#include "ListagemColunas.h"

#include "DBGrids.h"
#include "TDataSource.h"

TF_Listagem *F_Listagem = nullptr;

TF_Listagem::TF_Listagem() { listagem::PreparaPagina(Layout); }

void TF_Listagem::CriaRelatorio(TDBGrid *Grid)
{
    TDataSource *source = Grid->DataSource();
    SetDataSet(source ? source->DataSet() : nullptr);
    if (!DataSet())
        return;
    TDBGridColumns *columns = Grid->Columns();
    for (int i = 0; i < columns->Count(); ++i) {
        const TColumn *column = columns->Items(i);
        if (!column->Visible())
            continue;
        const Qt::Alignment data =
            listagem::Alinhamento(DataSet(), column->FieldName(), listagem::Origem::GradeDados);
        if (!Layout.AddColumn({column->Title(), column->FieldName(), column->Width(), data, {}}))
            continue;
        // The title keeps its own (left) alignment over the column's data.
        auto *caption = static_cast<ReportTextElement *>(Report().ColumnHeader.Elements().back().get());
        caption->Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    }
}
