/*
 * Holds the installed listing without owning it; it must outlive its use.
 */
#include "ListagemGrid.h"

namespace {
IListagemGrid *Installed = nullptr;
}

IListagemGrid *ListagemGrid()
{
    return Installed;
}
void SetListagemGrid(IListagemGrid *listagem)
{
    Installed = listagem;
}
