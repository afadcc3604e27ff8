#pragma once

#include "U_Relatorio_Default5.h"

class TDBGrid;
class TcxGridDBBandedTableView;
class TcxGridDBTableView;
class TcxGridDBColumn;

// The run-time listing of a grid: one printed column per grid column, side
// by side 10 units apart, each as wide as on screen. Columns that do not fit
// turn the page to landscape once; those that do not fit even then are not
// printed.
class TF_Listagem5 : public TF_Relatorio_Default5
{
public:
    TF_Listagem5();

    // Every column of a data grid; numbers print right-aligned.
    void CriaRelatorio(TDBGrid *Grid);
    // Every column of a table view, hidden ones too; numbers, texts and
    // date-times print right-aligned.
    void CriaRelatorio(TcxGridDBTableView *cxGridTV);
    // The visible columns of a banded view, aligned as in a table view.
    void CriaRelatorio(TcxGridDBBandedTableView *cxGridBDTV);

    int ColunasImpressas() const { return Layout.ColumnCount(); }

private:
    void AdicionaColuna(const QString &caption, const QString &fieldName, int width, bool gradePacote);
    void AdicionaColunas(TcxGridDBTableView *view, bool somenteVisiveis);
};
