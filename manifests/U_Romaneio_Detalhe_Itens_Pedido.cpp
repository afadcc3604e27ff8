/*
 * Shows the items of one order in a read-only grid and colours them by what will be invoiced.
 * MostraItensPedido drives it: it creates the window, points the global at it, has AbreItens bind
 * and open the query, and then shows it modally. One column table feeds both the formatted dataset
 * fields and the grid's columns. The drawing handler reads its quantities from the same query that
 * fills the grid.
 */
#include "U_Romaneio_Detalhe_Itens_Pedido.h"

#include "RomaneioMontagemSQL.h"

#include "C_EntryGrid2.h"
#include "CriaControle.h"
#include "ModuleQuery.h"
#include "U_RotinasBanco.h"

#include "DBGrids.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"

TF_Romaneio_Detalhe_Itens_Pedido *F_Romaneio_Detalhe_Itens_Pedido = nullptr;

namespace {

// A null formato means the constructor creates no field for that column and sets no display
// format.
struct ColunaItem
{
    const char *campo;
    const char *titulo;
    int largura;
    const char *formato;
};

const ColunaItem ColunasItem[] = {
    {"CODIGO_PRODUTO", "Código", 70, nullptr},
    {"DESCRICAO", "Produto", 260, nullptr},
    {"CODIGO_UNIDADE_MEDIDA", "UN", 40, nullptr},
    {"QUANTIDADE", "Quantidade", 90, ",0.000"},
    {"QUANTIDADE_FATURAR", "Qtde. Faturar", 90, ",0.000"},
    {"QUANTIDADE_CORTE", "Qtde. Corte", 90, ",0.000"},
    {"VALOR_TOTAL", "Valor", 90, ",0.00"},
    {"VALOR_TOTAL_FATURAR", "Valor Faturar", 90, ",0.00"},
    {"VALOR_TOTAL_CORTE", "Valor Corte", 90, ",0.00"},
};

// TColor keeps blue in the high byte and red in the low one, so C0 FF FF is full red and green
// with less blue: a light yellow.
constexpr TColor AmareloClaro = 0xC0FFFF; // the quantity to invoice
constexpr TColor VerdeClaro = 0xC0FFC0;   // the value to invoice

} // namespace

TF_Romaneio_Detalhe_Itens_Pedido::TF_Romaneio_Detalhe_Itens_Pedido(TComponent *owner)
    : TF_Single_Form(owner), Q_Itens_Pedido_(ModuleQuery(romaneio::SqlItensPedido())),
      DS_Itens_Pedido_(std::make_unique<TDataSource>(Q_Itens_Pedido_.get())),
      Q_Itens_Pedido(Q_Itens_Pedido_.get()), DS_Itens_Pedido(DS_Itens_Pedido_.get())
{
    SetName(QStringLiteral("F_Romaneio_Detalhe_Itens_Pedido"));
    SetCaption(QStringLiteral("Itens Pedido"));
    SetBounds(0, 0, 960, 420);
    Q_Itens_Pedido->Name = QStringLiteral("Q_Itens_Pedido");
    // These fields exist before the query opens so that they can carry the format: 1234.5 under
    // ",0.000" shows with a thousands separator and three decimals.
    for (const ColunaItem &c : ColunasItem)
        if (c.formato)
            Q_Itens_Pedido->CreateField(ftFloat, QString::fromLatin1(c.campo), fkData)->DisplayFormat =
                QString::fromLatin1(c.formato);
    DBGrid1 = CriaControle<TDBGrid>(this, this, "DBGrid1", 0, 0, 960, 420);
    DBGrid1->SetAlign(alClient);
    DBGrid1->SetReadOnly(true);
    DBGrid1->SetDataSource(DS_Itens_Pedido);
    for (const ColunaItem &c : ColunasItem) {
        TColumn *coluna = DBGrid1->Columns()->Add();
        coluna->SetFieldName(QString::fromLatin1(c.campo));
        coluna->SetTitle(QString::fromUtf8(c.titulo));
        coluna->SetWidth(c.largura);
    }
    DBGrid1->OnDrawColumnCell = [this](TObject *s, TDrawColumnCellArgs &a) { DBGrid1DrawColumnCell(s, a); };
    DBGrid1->OnTitleClick = [this](TColumn *c) { DBGrid1TitleClick(c); };
}

TF_Romaneio_Detalhe_Itens_Pedido::~TF_Romaneio_Detalhe_Itens_Pedido()
{
    // The data source is a member and dies before the base class releases the grid, so the grid
    // lets go of it first.
    DBGrid1->SetDataSource(nullptr);
    // Cleared only if it still points here; a later window may have taken it over.
    if (F_Romaneio_Detalhe_Itens_Pedido == this)
        F_Romaneio_Detalhe_Itens_Pedido = nullptr;
}

void TF_Romaneio_Detalhe_Itens_Pedido::AbreItens(double pedido)
{
    // Closing first lets the same window be bound to another order.
    Q_Itens_Pedido->Close();
    Q_Itens_Pedido->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(Variant(pedido));
    Q_Itens_Pedido->ParamByName(QStringLiteral("CALCULO_FATURAMENTO"))
        ->SetValue(Variant(ValorConfiguracao(QStringLiteral("CALCULO_FATURAMENTO")).ToString()));
    Q_Itens_Pedido->Open();
}

// A row part of which was cut is red; the selected cell keeps white text.
void TF_Romaneio_Detalhe_Itens_Pedido::DBGrid1DrawColumnCell(TObject *, TDrawColumnCellArgs &args)
{
    // Returns before any background is set, so the selection keeps its own colour.
    if (args.State & gdSelected) {
        args.Canvas.FontColor = clWhite;
        return;
    }
    const QString campo = args.Column ? args.Column->FieldName() : QString();
    if (campo == QLatin1String("QUANTIDADE_FATURAR"))
        args.Canvas.BrushColor = AmareloClaro;
    else if (campo == QLatin1String("VALOR_TOTAL_FATURAR"))
        args.Canvas.BrushColor = VerdeClaro;
    // Compared row by row and applied to every cell: 10 ordered with 8 to invoice is red, 10 with
    // 10 is black.
    const bool cortado = Q_Itens_Pedido->FieldByName(QStringLiteral("QUANTIDADE_FATURAR"))->AsFloat() !=
                         Q_Itens_Pedido->FieldByName(QStringLiteral("QUANTIDADE"))->AsFloat();
    args.Canvas.FontColor = cortado ? clRed : clBlack;
}

void TF_Romaneio_Detalhe_Itens_Pedido::DBGrid1TitleClick(TColumn *column)
{
    CliqueTituloGrid(DBGrid1, column);
}

void romaneio::MostraItensPedido(TComponent *owner, double pedido)
{
    // The window is released when this function returns, after the modal loop has ended.
    FormPtr<TF_Romaneio_Detalhe_Itens_Pedido> itens(CreateForm<TF_Romaneio_Detalhe_Itens_Pedido>(owner));
    F_Romaneio_Detalhe_Itens_Pedido = itens.get();
    itens->AbreItens(pedido);
    itens->ShowModal();
}
