/*
 * Builds the controls of the price-release list and places them around a read-only grid. The
 * constructor does all the work: a company row aligned to the top, a button bar aligned to the
 * bottom and the grid in the space between, its columns taken from a table of field, title and
 * width. It connects no events; the rows come from the inherited DS_MainTable.
 */
#include "C_LiberacaoPreco.h"

#include "CriaControle.h"

#include "DBCtrls.h"
#include "DBGrids.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TDataSource.h"

namespace {

struct ColunaListaLiberacao
{
    const char *campo;
    const char *titulo;
    int largura;
};

// Field names must match the list dataset's columns exactly, while titles are free text. The
// widths add up to 920, which fits the 960 of the window.
const ColunaListaLiberacao ColunasListaLiberacao[] = {
    {"Data", "Data", 80},
    {"Cliente", "Cliente", 220},
    {"Produto", "Produto", 240},
    {"PRECO_ANTERIOR", "Anterior", 90},
    {"PRECO_LIBERADO", "Liberado", 90},
    {"Representante", "Representante", 200},
};

} // namespace

TCF_LiberacaoPreco::TCF_LiberacaoPreco(TComponent *owner) : TF_EntryGrid5(owner)
{
    SetName(QStringLiteral("F_LiberacaoPreco"));
    SetCaption(QStringLiteral("Liberação de Preço"));
    resize(960, 520);

    Panel1 = CriaControle<TPanel>(this, this, "Panel1", 0, 40, 960, 48);
    Panel1->SetAlign(alTop);
    Panel1->SetCaption({});
    auto *rotulo = new TLabel(this, Panel1);
    rotulo->SetCaption(QStringLiteral("Empresa"));
    rotulo->SetBounds(8, 4, 200, 16);
    DBLookupComboBox1 = CriaControle<TDBLookupComboBox>(this, Panel1, "DBLookupComboBox1", 8, 20, 360, 24);
    // The key is the company code, while the user sees the company's name.
    DBLookupComboBox1->SetKeyField(QStringLiteral("CODIGO_EMPRESA"));
    DBLookupComboBox1->SetListField(QStringLiteral("RAZAO_SOCIAL"));

    Panel2 = CriaControle<TPanel>(this, this, "Panel2", 0, 480, 960, 36);
    Panel2->SetAlign(alBottom);
    Panel2->SetCaption({});
    SpeedButton1 = CriaControle<TSpeedButton>(this, Panel2, "SpeedButton1", 8, 5, 200, 26);
    SpeedButton1->SetCaption(QStringLiteral("Planilha de Liberação"));
    SpeedButton1->Font()->SetStyle(fsBold);
    SpeedButton1->Font()->SetColor(clNavy);

    DBGrid1 = CriaControle<TDBGrid>(this, this, "DBGrid1", 0, 88, 960, 392);
    // alClient takes what the top and bottom panels leave, so the grid follows the window's size.
    DBGrid1->SetAlign(alClient);
    DBGrid1->SetDataSource(DS_MainTable);
    DBGrid1->SetReadOnly(true);
    for (const auto &c : ColunasListaLiberacao) {
        TColumn *coluna = DBGrid1->Columns()->Add();
        coluna->SetFieldName(QString::fromUtf8(c.campo));
        coluna->SetTitle(QString::fromUtf8(c.titulo));
        coluna->SetWidth(c.largura);
    }
    // Hands the grid to the inherited member, so the base class works on this one.
    Grid = DBGrid1;
}
