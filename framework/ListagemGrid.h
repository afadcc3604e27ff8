#pragma once

#include <QString>

class TDBGrid;
class TcxGridDBBandedTableView;
class TcxGridDBTableView;

// The run-time listing a list window prints from its grid: built, titled,
// previewed and freed by whoever implements it (the preview windows install
// theirs when the module starts). Until one is installed, printing a listing
// does nothing.
class IListagemGrid
{
public:
    virtual ~IListagemGrid() = default;
    // `antiga`: the older listing window (older list windows' data grids).
    virtual void Visualiza(const QString &titulo, TDBGrid *grid, bool antiga) = 0;
    virtual void Visualiza(const QString &titulo, TcxGridDBTableView *view) = 0;
    virtual void Visualiza(const QString &titulo, TcxGridDBBandedTableView *view) = 0;
};

IListagemGrid *ListagemGrid();
void SetListagemGrid(IListagemGrid *listagem);
