/*
 * Copies the columns of an on-screen grid into the print layout. Both paths, the plain data grid
 * and the table views, first make the grid's dataset the report's own and then feed caption, field
 * and width to AdicionaColuna. That order matters, because the alignment of a column is worked out
 * from the dataset. A grid without a dataset adds no columns.
 */
#include "U_Listagem5.h"

#include "ListagemColunas.h"

#include "DBGrids.h"
#include "TDataSource.h"
#include "cxGrid.h"

namespace {

TDataSet *DataSetOf(TDataSource *source)
{
    return source ? source->DataSet() : nullptr;
}

} // namespace

TF_Listagem5::TF_Listagem5()
{
    listagem::PreparaPagina(Layout);
}

void TF_Listagem5::AdicionaColuna(const QString &caption, const QString &fieldName, int width,
                                  bool gradePacote)
{
    // The kind of grid selects the alignment rule, so the same field can be aligned differently
    // when it comes from another grid.
    const auto origem = gradePacote ? listagem::Origem::GradePacote : listagem::Origem::GradeDados;
    Layout.AddColumn({caption, fieldName, width, listagem::Alinhamento(DataSet(), fieldName, origem), {}});
}

void TF_Listagem5::CriaRelatorio(TDBGrid *Grid)
{
    SetDataSet(DataSetOf(Grid->DataSource()));
    if (!DataSet())
        return;
    for (const listagem::ColunaGrade &column : listagem::ColunasDaGrade(*Grid))
        AdicionaColuna(column.Titulo, column.Campo, column.Largura, false);
}

void TF_Listagem5::CriaRelatorio(TcxGridDBTableView *cxGridTV)
{
    AdicionaColunas(cxGridTV, false);
}

void TF_Listagem5::CriaRelatorio(TcxGridDBBandedTableView *cxGridBDTV)
{
    AdicionaColunas(cxGridBDTV, true);
}

void TF_Listagem5::AdicionaColunas(TcxGridDBTableView *view, bool somenteVisiveis)
{
    SetDataSet(DataSetOf(view->DataSource()));
    if (!DataSet())
        return;
    // The columns are added in index order, which becomes their order in the layout.
    for (int i = 0; i < view->ColumnCount(); ++i) {
        const TcxGridDBColumn *column = view->Columns(i);
        if (!somenteVisiveis || column->Visible())
            AdicionaColuna(column->Caption(), column->FieldName(), column->Width(), true);
    }
}
