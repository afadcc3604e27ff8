/*
 * Builds the export-reference dialog and checks the inbound invoice entered in it. The controls
 * are bound to the item window's data source, so typed values go straight into the current export
 * row. A key typed in the invoice field and a key picked in the search both end in DBEditnotaExit,
 * which reads the key from the row, queries the invoice again and either copies its descriptive
 * columns into the row or aborts. The key must therefore be in the row before that check runs.
 */
#include "U_DigitacaoPedidoDetalheProdutoExportacao.h"

#include "ItemExportacaoSQL.h"
#include "RotuloItem.h"
#include "U_DigitacaoPedidoDetalheProduto.h"

#include "CriaControle.h"
#include "ModuleQuery.h"
#include "U_PesquisaGlobal5.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"

TF_DigitacaoPedidoDetalheProdutoExportacao *F_DigitacaoPedidoDetalheProdutoExportacao = nullptr;

TF_DigitacaoPedidoDetalheProdutoExportacao::TF_DigitacaoPedidoDetalheProdutoExportacao(
    TF_DigitacaoPedidoDetalheProduto *item)
    : TF_DetailGrid5(item), Item_(item)
{
    SetName(QStringLiteral("F_DigitacaoPedidoDetalheProdutoExportacao"));
    SetCaption(QStringLiteral("Detalhe Itens Exportação"));
    resize(520, 250);
    auto rotulo = [this](const char *texto, int t) { itempedido::Rotulo(this, this, texto, 8, t + 3, 150); };
    // Binding through TDBLinked lets one helper serve both the edits and the read-only texts;
    // DS_ItemPedidoExportacao must already exist when the dialog is built.
    auto liga = [item](TDBLinked *c, const char *campo) {
        c->SetDataSource(item->DS_ItemPedidoExportacao);
        c->SetDataField(QString::fromLatin1(campo));
    };
    auto edit = [&](const char *nome, const char *campo, int t, int w) {
        auto *e = CriaControle<TDBEdit>(this, this, nome, 160, t, w, 22);
        liga(e, campo);
        return e;
    };
    auto texto = [&](const char *nome, const char *campo, int t) {
        auto *d = CriaControle<TDBText>(this, this, nome, 160, t + 3, 340, 18);
        liga(d, campo);
        return d;
    };
    rotulo("Número R.E.", 44);
    DBEditRE = edit("DBEditRE", "NUMERO_RE", 44, 160);
    rotulo("Chave Nota de Entrada", 70);
    DBEditnota = edit("DBEditnota", "SEQUENCIAL_NOTA_ENTRADA", 70, 100);
    btnNE = CriaControle<TSpeedButton>(this, this, "btnNE", 262, 70, 24, 22);
    btnNE->SetCaption(QStringLiteral("..."));
    btnNE->SetHint(QStringLiteral("Pesquisa de notas de entrada (F3)"));
    rotulo("Nota de Entrada", 96);
    DBTextNotaEntrada = texto("DBTextNotaEntrada", "NOTA_ENTRADA", 96);
    rotulo("Série", 118);
    DBTextSerie = texto("DBTextSerie", "SERIE", 118);
    rotulo("Data de Entrada", 140);
    DBTextDataEntrada = texto("DBTextDataEntrada", "DATA_ENTRADA", 140);
    rotulo("Fornecedor", 162);
    DBTextFornecedor = texto("DBTextFornecedor", "FORNECEDOR", 162);
    rotulo("Quantidade Exportada", 188);
    DBEditqtd = edit("DBEditqtd", "QUANTIDADE_EXPORTADA", 188, 120);
    btnNE->OnClick = [this](TObject *s) { btnNEClick(s); };
    DBEditnota->OnExit = [this](TObject *s) { DBEditnotaExit(s); };
    DBEditnota->OnKeyDown = [this](TObject *s, int &k, TShiftState sh) { DBEditnotaKeyDown(s, k, sh); };
}

TF_DigitacaoPedidoDetalheProdutoExportacao::~TF_DigitacaoPedidoDetalheProdutoExportacao()
{
    // The data source is the item window's, not this dialog's, so the controls let go of it before
    // they are destroyed.
    for (TDBLinked *c :
         std::initializer_list<TDBLinked *>{DBEditRE, DBEditnota, DBTextNotaEntrada, DBTextSerie,
                                            DBTextDataEntrada, DBTextFornecedor, DBEditqtd})
        c->SetDataSource(nullptr);
    // The global pointer is cleared only while it still names this instance, so a dialog that has
    // since replaced it stays reachable.
    if (F_DigitacaoPedidoDetalheProdutoExportacao == this)
        F_DigitacaoPedidoDetalheProdutoExportacao = nullptr;
}

void TF_DigitacaoPedidoDetalheProdutoExportacao::FormShow(TObject *sender)
{
    TF_DetailGrid5::FormShow(sender);
    if (DBEditRE->CanFocus())
        DBEditRE->SetFocus();
}

void TF_DigitacaoPedidoDetalheProdutoExportacao::btnNEClick(TObject *)
{
    // With the focus on the invoice field, leaving it later runs the exit check again.
    if (DBEditnota->CanFocus())
        DBEditnota->SetFocus();
    TField *item = Item_->MainTable->FieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"));
    // Product and item come from the item window's table, but the export row's own id comes from
    // this dialog's MainTable.
    const Variant nota = F_PesquisaGlobal5->Open(
        itempedido::SqlNotaEntradaExportavel(false),
        {{QStringLiteral("CODIGO_PRODUTO"),
          Item_->MainTable->FieldByName(QStringLiteral("CODIGO_PRODUTO"))->Value()},
         {QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"), item->Value()},
         {QStringLiteral("ID_ITEM_PEDIDO_EXPORTACAO"),
          MainTable->FieldByName(QStringLiteral("ID_ITEM_PEDIDO_EXPORTACAO"))->Value()}},
        1, 1, 1, pgSingle, {});
    // A null result means nothing was picked, and the row stays as it was.
    if (nota.IsNull())
        return;
    MainTable->FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))->SetValue(nota);
    // Setting the field from code does not fire the edit's exit event, so the check is called by
    // hand.
    DBEditnotaExit(DBEditnota);
}

// A typed key meets the search's conditions, balance and not-yet-referenced
// included, so an exhausted invoice cannot be exported twice.
void TF_DigitacaoPedidoDetalheProdutoExportacao::DBEditnotaExit(TObject *)
{
    TField *chave = MainTable->FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"));
    // An empty key is accepted without a query, so the invoice can be left blank.
    if (chave->IsNull())
        return;
    // The true variant takes one parameter more than the search, the invoice key itself, and so
    // answers for that invoice.
    auto q = ModuleQuery(itempedido::SqlNotaEntradaExportavel(true));
    q->ParamByName(QStringLiteral("CODIGO_PRODUTO"))
        ->SetValue(Item_->MainTable->FieldByName(QStringLiteral("CODIGO_PRODUTO"))->Value());
    q->ParamByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"))
        ->SetValue(Item_->MainTable->FieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"))->Value());
    q->ParamByName(QStringLiteral("ID_ITEM_PEDIDO_EXPORTACAO"))
        ->SetValue(MainTable->FieldByName(QStringLiteral("ID_ITEM_PEDIDO_EXPORTACAO"))->Value());
    q->ParamByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))->SetValue(chave->Value());
    q->Open();
    // Abort raises a silent exception, so the copy below is not reached for a refused invoice.
    if (q->IsEmpty()) {
        MessageDlg(
            QStringLiteral("Atenção, nota não encontrada no sistema ou já foi exportado todo o saldo deste "
                           "item! Por favor verifique!"),
            mtWarning, mbOKOnly);
        Abort();
    }
    // The query's columns and the row's fields share these names, so a name added here must exist
    // in both.
    for (const char *campo : {"NOTA_ENTRADA", "DATA_ENTRADA", "SERIE", "FORNECEDOR"})
        MainTable->FieldByName(QString::fromLatin1(campo))
            ->SetValue(q->FieldByName(QString::fromLatin1(campo))->Value());
}

void TF_DigitacaoPedidoDetalheProdutoExportacao::DBEditnotaKeyDown(TObject *, int &key, TShiftState)
{
    if (key == VK_F3)
        btnNE->Click();
}
