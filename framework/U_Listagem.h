#pragma once

#include "U_Relatorio_Default5.h"

class TDBGrid;

// The older listing: the visible columns of a data grid only, the header
// label aligned as the column title (left) and the data as the column
// (numbers right).
class TF_Listagem : public TF_Relatorio_Default
{
public:
    TF_Listagem();
    void CriaRelatorio(TDBGrid *Grid);
};

// The caller creates the older listing here and frees it.
extern TF_Listagem *F_Listagem;
