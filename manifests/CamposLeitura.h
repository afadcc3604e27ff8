#pragma once

// The stand-in record windows of this folder only show a record: captions
// with the field under each, and grids of read-only columns.

#include <QString>

#include <span>

class QObject;
class TComponent;
class TDataSource;
class TGroupBox;
class TWinControl;
class TDataSet;
class TQuery;
class TcxGrid;
class TcxGridDBTableView;

namespace romaneio {

struct CampoDeLeitura
{
    const char *rotulo;
    const char *campo;
    int esquerda, topo, largura;
};

struct ColunaDeLeitura
{
    const char *campo;
    const char *titulo;
    int largura;
};

TGroupBox *Grupo(TComponent *owner, TWinControl *parent, const char *nome, const QString &titulo, int topo,
                 int altura);
// A caption and a data-aware text (named "txt" + the field) per field.
void CriaCamposDeLeitura(TComponent *owner, TWinControl *parent, std::span<const CampoDeLeitura> campos);
// Points every data-aware text of `janela` at `source`.
void LigaCamposDeLeitura(QObject *janela, TDataSource *source);
void CriaColunasDeLeitura(TcxGridDBTableView *view, std::span<const ColunaDeLeitura> colunas);
// The read-only view of `grid` over `source` with `colunas`, named after
// the grid ("cxGrid1" gives "cxGrid1DBTableView1").
TcxGridDBTableView *CriaVisaoDeLeitura(TcxGrid *grid, TComponent *owner, TDataSource *source,
                                       std::span<const ColunaDeLeitura> colunas);
// Makes `view` editable in its column of `campo` alone.
void EditavelSoNaColuna(TcxGridDBTableView *view, const char *campo);
// Reopens `detalhe` on its one parameter `campo`, the key of the current
// record of `registro` (NULL without one).
void AbreDoRegistro(TQuery &detalhe, TDataSet *registro, const char *campo);

} // namespace romaneio
