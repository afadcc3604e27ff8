/*
 * Shows the current item of the order record window and cuts part of its quantity. The constructor
 * builds the controls, FormShow copies the item's fields into the labels, and
 * btnCortarProdutoClick checks the typed quantity and justification before handing them to
 * pedido::CortaItem. The item is read through the global F_DigitacaoPedidoDetalhe each time, so
 * that window must exist and its item dataset must stay on the same row from show until the cut.
 */
#include "U_DigitacaoPedidoCorteProduto.h"

#include "PedidoCortes.h"
#include "U_DigitacaoPedidoDetalhe.h"

#include "CriaControle.h"
#include "NumEdit.h"

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Formatting.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"

#include <cmath>

TF_DigitacaoPedidoCorteProduto *F_DigitacaoPedidoCorteProduto = nullptr;

namespace {

// Reads the row that is current at the moment of the call and tests nothing: the record window
// must be set and its item dataset open on an item.
TField *CampoItem(const char *nome)
{
    return F_DigitacaoPedidoDetalhe->Q_Item_Pedido->FieldByName(QString::fromLatin1(nome));
}

// The item dataset shows the unit as "KG" or "UN"; the table keeps "P" or "U".
bool ItemDePeso()
{
    // Accepts both the displayed and the stored form, so the answer holds whichever of the two the
    // field carries; other values count as units.
    const QString unidade = CampoItem("TIPO_UNIDADE_MEDIDA")->AsString();
    return unidade == QLatin1String("KG") || unidade == QLatin1String("P");
}

} // namespace

TF_DigitacaoPedidoCorteProduto::TF_DigitacaoPedidoCorteProduto(TComponent *owner) : TF_Single_Form5(owner)
{
    SetName(QStringLiteral("F_DigitacaoPedidoCorteProduto"));
    SetCaption(QStringLiteral("Cortar Produto do Pedido"));
    resize(560, 300);
    btnCortarProduto = AddToolButton(*this, ToolBar1, "btnCortarProduto", QStringLiteral("&Cortar Produto"),
                                     QStringLiteral("Cortar Produto"));
    btnCortarProduto->SetWidth(110);
    B_Sair->SetAlign(alLeft);
    btnCortarProduto->OnClick = [this](TObject *s) { btnCortarProdutoClick(s); };
    CortarProduto1 = new TMenuItem(this, PopupMenu3);
    CortarProduto1->SetName(QStringLiteral("CortarProduto1"));
    CortarProduto1->SetCaption(QStringLiteral("Cortar Produto"));
    CortarProduto1->OnClick = [this](TObject *s) { btnCortarProdutoClick(s); };

    // Each row points at the label member it fills, so adding a value takes one row here plus its
    // SetCaption in FormShow.
    const struct
    {
        TLabel **valor;
        const char *nome;
        const char *titulo;
        int x, y, largura;
    } rotulos[] = {
        {&txtProduto, "txtProduto", "Produto", 8, 44, 80},
        {&txtNomeProduto, "txtNomeProduto", "Descrição", 96, 44, 450},
        {&txtQuantidade, "txtQuantidade", "Quantidade", 8, 88, 100},
        {&txtUnidade, "txtUnidade", "Unidade", 116, 88, 60},
        {&txtValorUnitario, "txtValorUnitario", "Valor Unitário", 184, 88, 110},
        {&txtQuantidadeOriginal, "txtQuantidadeOriginal", "Qtde Original", 302, 88, 110},
        {&txtQuantidadeCortada, "txtQuantidadeCortada", "Qtde Cortada", 420, 88, 110},
    };
    for (const auto &r : rotulos) {
        CriaControle<TLabel>(this, this, "", r.x, r.y, r.largura, 16)
            ->SetCaption(QString::fromUtf8(r.titulo));
        *r.valor = CriaControle<TLabel>(this, this, r.nome, r.x, r.y + 18, r.largura, 18);
    }
    CriaControle<TLabel>(this, this, "lbQtdeCortar", 8, 132, 140, 16)
        ->SetCaption(QStringLiteral("Quantidade à Cortar"));
    nedtQtdeCortar = CriaControle<TNumEdit>(this, this, "nedtQtdeCortar", 8, 150, 140, 24);
    CriaControle<TLabel>(this, this, "lbJustificativa", 160, 132, 140, 16)
        ->SetCaption(QStringLiteral("Justificativa"));
    mmJustificativa = CriaControle<TMemo>(this, this, "mmJustificativa", 160, 150, 390, 100);
    mmJustificativa->SetMaxLength(100);
    OnKeyUp = [this](TObject *s, int &key, TShiftState shift) { FormKeyUp(s, key, shift); };
}

void TF_DigitacaoPedidoCorteProduto::FormShow(TObject *sender)
{
    TF_Single_Form5::FormShow(sender);
    // The unit decides both the display mask and the decimals that can be typed: an item in KG
    // shows 2.5 as 2.500 and takes three decimals, while one in UN takes whole numbers.
    const bool peso = ItemDePeso();
    const QString mascara = peso ? QStringLiteral("###,##0.000") : QStringLiteral("###,##0");
    txtProduto->SetCaption(CampoItem("CODIGO_PRODUTO")->AsString());
    txtNomeProduto->SetCaption(CampoItem("NOME")->AsString());
    txtQuantidade->SetCaption(FormatFloat(mascara, CampoItem("QUANTIDADE")->AsFloat()));
    txtUnidade->SetCaption(CampoItem("TIPO_UNIDADE_MEDIDA")->AsString());
    txtValorUnitario->SetCaption(
        FormatFloat(QStringLiteral("###,##0.0000"), CampoItem("VALOR_UNITARIO")->AsFloat()));
    txtQuantidadeOriginal->SetCaption(FormatFloat(mascara, CampoItem("QUANTIDADE_ORIGINAL")->AsFloat()));
    txtQuantidadeCortada->SetCaption(FormatFloat(mascara, CampoItem("QUANTIDADE_CORTE")->AsFloat()));
    nedtQtdeCortar->SetDecimals(peso ? 3 : 0);
    nedtQtdeCortar->SetText({});
    nedtQtdeCortar->SetFocus();
}

void TF_DigitacaoPedidoCorteProduto::btnCortarProdutoClick(TObject *)
{
    const double corte = nedtQtdeCortar->Value();
    if (corte <= 0) {
        MessageDlg(QStringLiteral("A quantidade à cortar deve ser maior que zero!"), mtInformation, mbOKOnly);
        return;
    }
    const QString justificativa = mmJustificativa->Text().trimmed();
    if (justificativa.isEmpty()) {
        MessageDlg(QStringLiteral("A Justificativa deve ser preenchida!"), mtInformation, mbOKOnly);
        mmJustificativa->SetFocus();
        return;
    }
    // Compared in thousandths, the finest a quantity has.
    const double restante =
        CampoItem("QUANTIDADE_ORIGINAL")->AsFloat() - CampoItem("QUANTIDADE_CORTE")->AsFloat();
    // Rounding to whole thousandths removes binary noise. With 0.3 ordered and 0.1 already cut,
    // the doubles leave 0.19999999999999998, and a plain comparison would refuse a cut of 0.2;
    // here both sides are 200 and it passes. Cutting exactly what remains is allowed.
    if (std::llround(corte * 1000) > std::llround(restante * 1000)) {
        MessageDlg(QStringLiteral("Operação não permitida! A Quantidade de Corte não pode ser maior que a "
                                  "Quantidade Original do item do pedido!"),
                   mtWarning, mbOKOnly);
        return;
    }
    // The cut is addressed by the item's key and runs on the item dataset's own database. The
    // dataset is not reread here, so its fields still hold the earlier quantities when the window
    // closes.
    pedido::CortaItem(F_DigitacaoPedidoDetalhe->Q_Item_Pedido->Database(),
                      CampoItem("SEQUENCIAL_ITEM_PEDIDO")->AsFloat(), corte, justificativa);
    Close();
}

void TF_DigitacaoPedidoCorteProduto::FormKeyUp(TObject *, int &key, TShiftState)
{
    // Both entries are tested first so that Enter or Tab moves through a half-filled form without
    // raising the messages of btnCortarProdutoClick. The limit on the remaining quantity is still
    // checked there.
    if ((key == VK_RETURN || key == VK_TAB) && nedtQtdeCortar->Value() > 0 &&
        !mmJustificativa->Text().trimmed().isEmpty())
        btnCortarProdutoClick(btnCortarProduto);
}
