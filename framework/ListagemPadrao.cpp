// The listing the list windows print from their grid, installed when the
// framework library loads.
#include "ListagemGrid.h"
#include "U_Listagem.h"
#include "U_Listagem5.h"

#include <memory>

namespace {

template <class Grid> void Visualiza5(const QString &titulo, Grid *grid)
{
    // The listing is local, so it is destroyed as soon as Preview returns.
    TF_Listagem5 listagem;
    listagem.CriaRelatorio(grid);
    listagem.QRLabel1->Text = titulo;
    listagem.Preview();
}

class ListagemPadrao : public IListagemGrid
{
public:
    void Visualiza(const QString &titulo, TDBGrid *grid, bool antiga) override
    {
        if (!antiga) {
            Visualiza5(titulo, grid);
            return;
        }
        auto listagem = std::make_unique<TF_Listagem>();
        F_Listagem = listagem.get();
        // Declared after the unique_ptr, so it is destroyed first: F_Listagem is already null when
        // the listing is freed, also when a call below throws.
        struct Clear
        {
            ~Clear() { F_Listagem = nullptr; }
        } clear;
        F_Listagem->CriaRelatorio(grid);
        F_Listagem->QRLabel1->Text = titulo;
        F_Listagem->Preview();
    }
    void Visualiza(const QString &titulo, TcxGridDBTableView *view) override { Visualiza5(titulo, view); }
    void Visualiza(const QString &titulo, TcxGridDBBandedTableView *view) override
    {
        Visualiza5(titulo, view);
    }
};

ListagemPadrao Padrao;

// Runs during static initialization, after Padrao, which is defined above it. A listing installed
// earlier is kept; a later SetListagemGrid call still replaces this one.
const bool Instalada = [] {
    if (!ListagemGrid())
        SetListagemGrid(&Padrao);
    return true;
}();

} // namespace
