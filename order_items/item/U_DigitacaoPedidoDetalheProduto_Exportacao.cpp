// The item window's tabs "Exportação" (drawback and, for an indirect
// export, the inbound invoices the item exports, which must add up to the
// item) and "Critério Faturamento" (invoicing as another product, unit,
// quantity and value).

#include "U_DigitacaoPedidoDetalheProduto.h"

#include "CriaControle.h"
#include "ItemCriterioRegras.h"
#include "ItemExportacaoSQL.h"
#include "ItemPedidoRegras.h"
#include "ItemPedidoValidacaoSQL.h"
#include "PedidoDoItem.h"
#include "RotuloItem.h"
#include "U_DigitacaoPedidoDetalheProdutoExportacao.h"

#include "ModuleQuery.h"
#include "Rotinas.h"
#include "U_PesquisaGlobal5.h"
#include "U_RotinasBanco.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "Formatting.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "TUpdateSQL.h"
#include "cxGrid.h"

namespace {

// Decides which quantity counts for an export. True means the item is sold by weight and
// QUANTIDADE is used as it stands; false means QUANTIDADE_ITEM is multiplied by the average
// weight. The match is exact, so an empty unit falls into the second case. PageControl1Change and
// validaQuantidadeExpIndireta share it, which keeps the figure on the tab and the figure checked
// on the same basis.
bool VendaEmQuilos(const QString &tipoUnidade)
{
    return tipoUnidade == QLatin1String("P") || tipoUnidade == QLatin1String("KG");
}

} // namespace

// Builds the query chain for the referenced invoices first, then the controls of both tabs,
// because the grid needs DS_ItemPedidoExportacao when it is bound. It has to run before
// LigaEventosExportacao, which dereferences the buttons, edits, view and query created here. The
// members ending in an underscore own the three data objects; the plain pointers are only aliases
// and must not be deleted.
void TF_DigitacaoPedidoDetalheProduto::CriaAbasExportacaoFaturamento()
{
    Q_ItemPedidoExportacao_ = ModuleQuery(itempedido::SqlItemPedidoExportacao());
    Upd_ItemPedidoExportacao_ = std::make_unique<TUpdateSQL>();
    DS_ItemPedidoExportacao_ = std::make_unique<TDataSource>();
    Q_ItemPedidoExportacao = Q_ItemPedidoExportacao_.get();
    Upd_ItemPedidoExportacao = Upd_ItemPedidoExportacao_.get();
    DS_ItemPedidoExportacao = DS_ItemPedidoExportacao_.get();
    Upd_ItemPedidoExportacao->InsertSQL->SetText(itempedido::SqlInsereItemPedidoExportacao());
    Upd_ItemPedidoExportacao->ModifySQL->SetText(itempedido::SqlAlteraItemPedidoExportacao());
    Upd_ItemPedidoExportacao->DeleteSQL->SetText(itempedido::SqlExcluiItemPedidoExportacao());
    // With cached updates a posted row stays in memory until the updates are applied, and the
    // update object then supplies the insert, modify and delete statements set above. Without that
    // object the query would have no statements of its own for writing the rows back.
    Q_ItemPedidoExportacao->CachedUpdates = true;
    Q_ItemPedidoExportacao->SetUpdateObject(Upd_ItemPedidoExportacao);
    DS_ItemPedidoExportacao->SetDataSet(Q_ItemPedidoExportacao);

    // Controls bound through this helper edit the order item's own row in DS_Item. The grid
    // further down is bound to DS_ItemPedidoExportacao instead, so the two halves of the export
    // tab write to different datasets.
    auto liga = [this](TDBLinked *c, const char *campo) {
        c->SetDataSource(DS_Item);
        c->SetDataField(QString::fromLatin1(campo));
    };
    TWinControl *exp = TabSheetExport;
    itempedido::Rotulo(this, exp, "Produto", 8, 11, 80);
    liga(CriaControle<TDBText>(this, exp, "DBTextProdutoExportacao", 90, 11, 600, 18), "NOME");
    itempedido::Rotulo(this, exp, "Quantidade", 8, 35, 80);
    // This label and lblpesoexpr start empty because their text is computed, not bound to a field;
    // PageControl1Change fills both.
    lblQuantExpt = itempedido::Rotulo(this, exp, "", 90, 35, 110);
    lblQuantExpt->SetName(QStringLiteral("lblQuantExpt"));
    lblpesoexpr = itempedido::Rotulo(this, exp, "", 204, 35, 80);
    lblpesoexpr->SetName(QStringLiteral("lblpesoexpr"));
    itempedido::Rotulo(this, exp, "Drawnback", 8, 61, 80);
    DBEditDrawnback = CriaControle<TDBEdit>(this, exp, "DBEditDrawnback", 90, 58, 160, 22);
    liga(DBEditDrawnback, "NUMERO_DRAWNBACK");

    GroupBoxExp = CriaControle<TGroupBox>(this, exp, "GroupBoxExp", 8, 88, 756, 300);
    GroupBoxExp->SetCaption(QStringLiteral("Nota Entrada Referenciada (Exportação Indireta)"));
    Panel5expindireta = CriaControle<TPanel>(this, GroupBoxExp, "Panel5expindireta", 8, 20, 740, 32);
    Panel5expindireta->SetCaption({});
    auto botao = [&](const char *nome, const char *titulo, const char *dica, int l) {
        auto *b = CriaControle<TSpeedButton>(this, Panel5expindireta, nome, l, 3, 28, 26);
        b->SetCaption(QString::fromUtf8(titulo));
        b->SetHint(QString::fromUtf8(dica));
        return b;
    };
    btnincluiNEEXP = botao("btnincluiNEEXP", "+", "Inclui Nota Referenciada", 4);
    btnAlteraItemExp = botao("btnAlteraItemExp", "✎", "Altera Nota Relacionada de exportação", 34);
    btnexcluiItemExp = botao("btnexcluiItemExp", "−", "Exclui Nota Relacionada de Exportação", 64);
    cxGridExportacao = CriaControle<TcxGrid>(this, GroupBoxExp, "cxGridExportacao", 8, 56, 740, 236);
    TcxGridDBTableView *v = cxGridExportacaoDBTableView1 = new TcxGridDBTableView(cxGridExportacao, this);
    v->SetName(QStringLiteral("cxGridExportacaoDBTableView1"));
    v->SetDataSource(DS_ItemPedidoExportacao);
    // The columns are added between BeginUpdate and EndUpdate so the view is laid out once, not
    // after each column.
    v->BeginUpdate();
    for (auto [campo, titulo, largura] :
         {std::tuple<const char *, const char *, int>{"ESPECIE", "Espécie", 60},
          {"SERIE", "Série", 50},
          {"NOTA_ENTRADA", "Documento", 80},
          {"FORNECEDOR", "Fornecedor", 180},
          {"DATA_ENTRADA", "Emissão", 80},
          {"QUANTIDADE", "Qtd. Compra", 90},
          {"QUANTIDADE_EXPORTADA", "Qtd. Exportada", 90},
          {"NUMERO_RE", "Nro. RE", 100}}) {
        TcxGridDBColumn *c = v->CreateColumn();
        c->SetFieldName(QString::fromLatin1(campo));
        c->SetCaption(QString::fromUtf8(titulo));
        c->SetWidth(largura);
    }
    // The grid is for display only. Rows change through the three buttons or a double click, which
    // go through the dialog and save the item first.
    v->SetEditing(false);
    v->SetFooter(true);
    // The footer adds up the rows loaded in the grid. The check against the item does not use this
    // figure: validaQuantidadeExpIndireta asks the database for the total.
    v->AddFooterSummary(v->GetColumnByFieldName(QStringLiteral("QUANTIDADE_EXPORTADA")), skSum,
                        QStringLiteral(" ,0.000;- ,0.000"));
    v->EndUpdate();

    TWinControl *fat = TabSheet3;
    // Adds a label and a bound edit in one row; the label sits 3 pixels lower so its text lines up
    // with the text in the edit. With t = 36, the edit is at 36 and the label at 39, the same
    // offset the description texts beside the edits use.
    auto campo = [&](const char *rotulo, const char *nome, const char *coluna, int t, int w = 110) {
        itempedido::Rotulo(this, fat, rotulo, 8, t + 3, 170);
        auto *e = CriaControle<TDBEdit>(this, fat, nome, 180, t, w, 22);
        liga(e, coluna);
        return e;
    };
    auto pesquisa = [&](const char *nome, int t) {
        auto *b = CriaControle<TSpeedButton>(this, fat, nome, 292, t, 24, 22);
        b->SetCaption(QStringLiteral("..."));
        b->SetHint(QStringLiteral("Pesquisa (F3)"));
        return b;
    };
    DBEdit4 = campo("Produto Faturamento", "DBEdit4", "CODIGO_PRODUTO_FATURAMENTO", 8);
    b_DescFaturamento = pesquisa("b_DescFaturamento", 8);
    // The text shows the field that DBEdit4Exit fills from the product code, so it changes only
    // when that handler runs.
    liga(CriaControle<TDBText>(this, fat, "DBTextProdutoFaturamento", 322, 11, 440, 18),
         "NOME_PRODUTO_FATURAMENTO");
    DBEdit6 = campo("Código Unidade Medida", "DBEdit6", "UNIDADE_MEDIDA_FATURAMENTO", 36);
    DBEdit6->SetCharCase(ecUpperCase);
    btnUnidade = pesquisa("btnUnidade", 36);
    liga(CriaControle<TDBText>(this, fat, "DBTextUnidadeFaturamento", 322, 39, 440, 18),
         "DESC_UNIDADE_MEDIDA_FAT");
    DBEdit7 = campo("Quantidade Faturamento", "DBEdit7", "QUANTIDADE_FATURAMENTO", 64);
    DBEdit8 = campo("Valor Unitário Faturamento", "DBEdit8", "VALOR_UNITARIO_FATURAMENTO", 92);
    itempedido::Rotulo(this, fat, "Total Pedido", 8, 123, 170);
    liga(CriaControle<TDBText>(this, fat, "DBTextTotalFaturamento", 180, 123, 140, 18),
         "VALOR_TOTAL_FATURAMENTO");
}

// Connects the handlers once the controls and the query exist. The query events have to be in
// place before AjustaAbaExportacao first opens the query, or that opening would miss the display
// formats set in AfterOpen.
void TF_DigitacaoPedidoDetalheProduto::LigaEventosExportacao()
{
    btnincluiNEEXP->OnClick = [this](TObject *s) { btnincluiNEEXPClick(s); };
    btnAlteraItemExp->OnClick = [this](TObject *s) { btnAlteraItemExpClick(s); };
    btnexcluiItemExp->OnClick = [this](TObject *s) { btnexcluiItemExpClick(s); };
    // A double click on a row does the same as the change button, including its check for an empty
    // list.
    cxGridExportacaoDBTableView1->OnDblClick = [this](TObject *s) { btnAlteraItemExpClick(s); };
    Q_ItemPedidoExportacao->AfterOpen = [this](TDataSet *d) { Q_ItemPedidoExportacaoAfterOpen(d); };
    Q_ItemPedidoExportacao->AfterInsert = [this](TDataSet *d) { Q_ItemPedidoExportacaoAfterInsert(d); };
    Q_ItemPedidoExportacao->BeforePost = [this](TDataSet *d) { Q_ItemPedidoExportacaoBeforePost(d); };
    b_DescFaturamento->OnClick = [this](TObject *s) { b_DescFaturamentoClick(s); };
    DBEdit4->OnExit = [this](TObject *s) { DBEdit4Exit(s); };
    btnUnidade->OnClick = [this](TObject *s) { btnUnidadeClick(s); };
    DBEdit6->OnExit = [this](TObject *s) { DBEdit6Exit(s); };
    // Quantity and unit value each recalculate the total on exit, so the order in which they are
    // typed does not matter.
    DBEdit7->OnExit = [this](TObject *) { CalculaValorFaturamento(); };
    DBEdit8->OnExit = [this](TObject *) { CalculaValorFaturamento(); };
}

// Starts from everything hidden and reveals step by step, so each early return leaves the
// remaining parts hidden. The tab depends on the category's SUB_OPERACAO being EXP, the invoice
// group on VENDA_EXPORTACAO_INDIRETA being 1. The two are tested independently, which is why
// validaQuantidadeExpIndireta requires both to be visible.
void TF_DigitacaoPedidoDetalheProduto::AjustaAbaExportacao()
{
    GroupBoxExp->SetVisible(false);
    TabSheetExport->SetTabVisible(false);
    const Variant utiliza = ValorConfiguracao(QStringLiteral("UTILIZA_EXPORTACAO"));
    if (!utiliza.IsNull() && ZeroSeNulo(utiliza) != 0)
        return;
    auto q = ModuleQuery(itempedido::SqlCategoriaExportacao());
    q->ParamByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"))
        ->SetValue(Pedido("SEQUENCIAL_CATEGORIA_PEDIDO")->Value());
    q->Open();
    // An order category without a row in this query gets neither the tab nor the group.
    if (q->IsEmpty())
        return;
    if (q->FieldByName(QStringLiteral("SUB_OPERACAO"))->AsString() == QLatin1String("EXP"))
        TabSheetExport->SetTabVisible(true);
    if (ZeroSeNulo(q->FieldByName(QStringLiteral("VENDA_EXPORTACAO_INDIRETA"))->Value()) != 1)
        return;
    GroupBoxExp->SetVisible(true);
    AtualizaItemPedidoExportacao();
    // Indirect exports are shipped by hand.
    if (Item("MODO_EMBARQUE")->AsString() != QLatin1String("B")) {
        // The item is put into edit mode only when the mode really differs, so opening an item
        // that already has B does not mark it as changed.
        EditaItem();
        Item("MODO_EMBARQUE")->SetAsString(QStringLiteral("B"));
    }
    AdrockDBRadioGroup2->SetEnabled(false);
}

// Reloads the invoices of the current item. The query is closed first because a new parameter
// value takes effect only when the query is opened again.
void TF_DigitacaoPedidoDetalheProduto::AtualizaItemPedidoExportacao()
{
    Q_ItemPedidoExportacao->Close();
    Q_ItemPedidoExportacao->ParamByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"))
        ->SetValue(Item("SEQUENCIAL_ITEM_PEDIDO")->Value());
    Q_ItemPedidoExportacao->Open();
}

// Reads the average weight by the item's key from the database, so the item must have been saved
// for its current data to count. A missing row or a null weight gives 0, and the callers' product
// then becomes 0 as well.
double TF_DigitacaoPedidoDetalheProduto::PesoMedioArmazenado()
{
    auto q = ModuleQuery(itempedido::SqlPesoMedioItemExportacao());
    q->ParamByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"))
        ->SetValue(Item("SEQUENCIAL_ITEM_PEDIDO")->Value());
    q->Open();
    return q->IsEmpty() ? 0 : ZeroSeNulo(q->Fields(0)->Value());
}

// Refreshes the quantity shown on the export tab. An item sold by weight shows QUANTIDADE
// directly; otherwise 10 in QUANTIDADE_ITEM with an average weight of 2.5 shows 25.
void TF_DigitacaoPedidoDetalheProduto::PageControl1Change(TObject *)
{
    const QString tipo = Item("TIPO_UNIDADE_MEDIDA")->AsString();
    if (VendaEmQuilos(tipo)) {
        lblpesoexpr->SetCaption(QStringLiteral("Quilos"));
        lblQuantExpt->SetCaption(FloatToStr(ZeroSeNulo(Item("QUANTIDADE")->Value())));
        return;
    }
    double peso = ZeroSeNulo(Item("PESO_MEDIO")->Value());
    // Only the export tab shows the figure: other tabs never save the item for it.
    if ((tipo == QLatin1String("U") || tipo == QLatin1String("UN")) && peso == 0 &&
        TabSheetExport->TabVisible()) {
        // The item is saved before the weight is read because PesoMedioArmazenado looks it up in
        // the database by the item's key. EditaItem has to follow the save, since the unit is
        // assigned right after; UN is stored as U from here on.
        GravaItemAntes();
        EditaItem();
        Item("TIPO_UNIDADE_MEDIDA")->SetAsString(QStringLiteral("U"));
        peso = PesoMedioArmazenado();
    }
    lblpesoexpr->SetCaption(QStringLiteral("Unidade"));
    lblQuantExpt->SetCaption(FloatToStr(ZeroSeNulo(Item("QUANTIDADE_ITEM")->Value()) * peso));
}

// The item is saved before the dialog opens because the new invoice row takes its
// SEQUENCIAL_ITEM_PEDIDO from the item in AfterInsert. The reload afterwards makes the grid show
// what the database holds, also when the dialog was cancelled.
void TF_DigitacaoPedidoDetalheProduto::btnincluiNEEXPClick(TObject *)
{
    GravaItemAntes();
    DialogoExportacao_->NovoRegistro(Q_ItemPedidoExportacao);
    AtualizaItemPedidoExportacao();
}

void TF_DigitacaoPedidoDetalheProduto::btnAlteraItemExpClick(TObject *)
{
    // Also reached by a double click on the grid, where there may be no row. Returning here avoids
    // saving the item for nothing.
    if (Q_ItemPedidoExportacao->IsEmpty())
        return;
    GravaItemAntes();
    DialogoExportacao_->AlteraRegistro(Q_ItemPedidoExportacao);
    AtualizaItemPedidoExportacao();
}

void TF_DigitacaoPedidoDetalheProduto::btnexcluiItemExpClick(TObject *)
{
    if (Q_ItemPedidoExportacao->IsEmpty())
        return;
    // As with the other two buttons, the item is saved first and the list reloaded last, so the
    // grid and its footer no longer count a removed row.
    GravaItemAntes();
    DialogoExportacao_->ExcluiRegistro(Q_ItemPedidoExportacao, true, 0);
    AtualizaItemPedidoExportacao();
}

// The formats are set after every opening, as the list is reopened after each dialog. They change
// only what is displayed: 12.5 appears with three decimals while the field keeps its value.
void TF_DigitacaoPedidoDetalheProduto::Q_ItemPedidoExportacaoAfterOpen(TDataSet *d)
{
    for (const char *campo : {"QUANTIDADE_EXPORTADA", "QUANTIDADE"})
        d->FieldByName(QString::fromLatin1(campo))->DisplayFormat = QStringLiteral("###,###0.000");
}

// Fills in the fields the user does not type as soon as the row is created: its own key, the link
// to the item and the material of the product entered in the item window. The link is what lets
// AtualizaItemPedidoExportacao find the row again.
void TF_DigitacaoPedidoDetalheProduto::Q_ItemPedidoExportacaoAfterInsert(TDataSet *d)
{
    d->FieldByName(QStringLiteral("ID_ITEM_PEDIDO_EXPORTACAO"))
        ->SetAsFloat(ProximoSequencial(QStringLiteral("telvo_Ven.sq_item_pedido_exportacao")));
    d->FieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"))
        ->SetValue(Item("SEQUENCIAL_ITEM_PEDIDO")->Value());
    d->FieldByName(QStringLiteral("CODIGO_MATERIAL"))
        ->SetValue(BuscaValor(QStringLiteral("TELVO_VEN.PRODUTO"), QStringLiteral("CODIGO_MATERIAL"),
                              QStringLiteral("CODIGO_PRODUTO"), {}, Variant(CodigoDigitado())));
}

void TF_DigitacaoPedidoDetalheProduto::Q_ItemPedidoExportacaoBeforePost(TDataSet *d)
{
    TF_DigitacaoPedidoDetalheProdutoExportacao *dialogo = DialogoExportacao_;
    // Abort raises a silent exception, so the message has to be shown beforehand. The exception
    // cancels the post and keeps control from reaching the next check. CanFocus is tested because
    // focusing a hidden or disabled control raises an error of its own.
    auto recusa = [](const QString &mensagem, TWinControl *foco) {
        MessageDlg(mensagem, mtError, mbOKOnly);
        if (foco->CanFocus())
            foco->SetFocus();
        Abort();
    };
    // The text is trimmed, so a number made only of spaces is refused like an empty one.
    if (d->FieldByName(QStringLiteral("NUMERO_RE"))->AsString().trimmed().isEmpty())
        recusa(QStringLiteral(
                   "Atenção! É obrigatório informar o Número Registro de Exportação (R.E.)! Por favor "
                   "verifique!"),
               dialogo->DBEditRE);
    // A null quantity counts as 0 and is refused together with zero and negative values.
    if (ZeroSeNulo(d->FieldByName(QStringLiteral("QUANTIDADE_EXPORTADA"))->Value()) <= 0)
        recusa(
            QStringLiteral("Atenção! A quantidade exportada deve ser maior que zero! Por favor verifique!"),
            dialogo->DBEditqtd);
}

// Compares the item's quantity with the total exported by its invoices and aborts the caller's
// operation when the rule refuses the pair. It does nothing for an order marked FECHADO, or unless
// both the tab and the invoice group were revealed by AjustaAbaExportacao.
void TF_DigitacaoPedidoDetalheProduto::validaQuantidadeExpIndireta()
{
    if (!TabSheetExport->TabVisible() || !GroupBoxExp->Visible() ||
        ZeroSeNulo(Pedido("FECHADO")->Value()) != 0)
        return;
    const QString tipo = Item("TIPO_UNIDADE_MEDIDA")->AsString();
    double peso = ZeroSeNulo(Item("PESO_MEDIO")->Value());
    // The weight held in the item wins; the stored one is read only when the item has none and the
    // unit calls for it.
    if (!VendaEmQuilos(tipo) && peso == 0)
        peso = PesoMedioArmazenado();
    // Compared at the 3 decimals the exported sum is rounded to.
    const double quantidadeItem =
        ArredondaDecimais(VendaEmQuilos(tipo) ? ZeroSeNulo(Item("QUANTIDADE")->Value())
                                              : ZeroSeNulo(Item("QUANTIDADE_ITEM")->Value()) * peso,
                          3);
    auto q = ModuleQuery(itempedido::SqlTotalExportado());
    q->ParamByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"))
        ->SetValue(Item("SEQUENCIAL_ITEM_PEDIDO")->Value());
    q->Open();
    // A null total, as a sum over no rows gives, counts as 0 exported.
    const double exportado = ZeroSeNulo(q->Fields(0)->Value());
    // The rule returns a message only when it refuses, so an empty result lets the caller carry
    // on. The focus is set before Abort because nothing after the exception runs.
    if (const auto recusa = itempedido::RecusaQuantidadeExportada(exportado, quantidadeItem)) {
        MessageDlg(*recusa, mtError, mbOKOnly);
        FocaEditAposMensagem();
        Abort();
    }
}

// --- Billing criterion ----------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::b_DescFaturamentoClick(TObject *)
{
    // A speed button does not take the focus itself, so it is moved to the field the search is
    // going to fill.
    if (DBEdit4->CanFocus())
        DBEdit4->SetFocus();
    const Variant produto = F_PesquisaGlobal5->Open(itempedido::SqlPesquisaProdutoFaturamento(),
                                                    ParametrosPesquisa{}, 2, 1, 3, pgWordSearch, {});
    // A null result means no product was chosen; the item is left untouched and is not put into
    // edit mode.
    if (produto.IsNull())
        return;
    EditaItem();
    Item("CODIGO_PRODUTO_FATURAMENTO")->SetValue(produto);
    // Assigning the field from code does not fire the edit's exit event, so the handler is called
    // directly to bring the product name up to date.
    DBEdit4Exit(DBEdit4);
}

// Keeps the product name in step with the code. A null code skips the lookup and stores a null
// name, so the name of a previous product does not linger.
void TF_DigitacaoPedidoDetalheProduto::DBEdit4Exit(TObject *)
{
    const Variant codigo = Item("CODIGO_PRODUTO_FATURAMENTO")->Value();
    const Variant nome = codigo.IsNull()
                             ? Variant()
                             : BuscaValor(QStringLiteral("telvo_ven.produto"), QStringLiteral("descricao"),
                                          QStringLiteral("codigo_produto"), {}, codigo);
    EditaItem();
    Item("NOME_PRODUTO_FATURAMENTO")->SetValue(nome);
}

// Names the product whose unit conversions apply: the billing product when one is given, otherwise
// the item's own code. The unit search and the check in DBEdit6Exit both call it, so a unit
// offered by the search is checked against the same product.
QString TF_DigitacaoPedidoDetalheProduto::ProdutoDaUnidadeFaturamento() const
{
    const QString faturamento = Item("CODIGO_PRODUTO_FATURAMENTO")->AsString().trimmed();
    return faturamento.isEmpty() ? CodigoDigitado() : faturamento;
}

void TF_DigitacaoPedidoDetalheProduto::btnUnidadeClick(TObject *)
{
    const QString produto = ProdutoDaUnidadeFaturamento();
    if (DBEdit6->CanFocus())
        DBEdit6->SetFocus();
    const Variant unidade = F_PesquisaGlobal5->Open(itempedido::SqlPesquisaUnidadeFaturamento(),
                                                    {{QStringLiteral("CODIGO_PRODUTO"), Variant(produto)}}, 2,
                                                    1, 1, pgSingle, {});
    if (unidade.IsNull())
        return;
    EditaItem();
    Item("UNIDADE_MEDIDA_FATURAMENTO")->SetValue(unidade);
    // The chosen unit passes through the same check as a typed one, which also fills its
    // description.
    DBEdit6Exit(DBEdit6);
}

// Accepts a billing unit only if the conversion query returns a row for that unit and product. An
// empty unit is allowed and just clears the description.
void TF_DigitacaoPedidoDetalheProduto::DBEdit6Exit(TObject *)
{
    const QString unidade = Item("UNIDADE_MEDIDA_FATURAMENTO")->AsString().trimmed();
    EditaItem();
    if (unidade.isEmpty()) {
        Item("DESC_UNIDADE_MEDIDA_FAT")->Clear();
        return;
    }
    auto q = ModuleQuery(itempedido::SqlUnidadeFaturamento());
    q->ParamByName(QStringLiteral("CODIGO_UNIDADE_FATURAMENTO"))->SetAsString(unidade);
    q->ParamByName(QStringLiteral("CODIGO_PRODUTO"))->SetAsString(ProdutoDaUnidadeFaturamento());
    q->Open();
    if (q->IsEmpty()) {
        MessageDlg(
            QStringLiteral("Unidade de Medida não permitida! É preciso cadastrar esta unidade de medida nas "
                           "conversões de unidade do cadastro de produto."),
            mtWarning, mbOKOnly);
        // Only the description is cleared; the refused code stays in the field for the user to
        // correct. This has to happen before Abort, which ends the handler.
        Item("DESC_UNIDADE_MEDIDA_FAT")->Clear();
        Abort();
    }
    Item("DESC_UNIDADE_MEDIDA_FAT")
        ->SetValue(BuscaValor(QStringLiteral("TELVO_MAT.UNIDADE_MEDIDA"), QStringLiteral("DESCRICAO"),
                              QStringLiteral("CODIGO_UNIDADE_MEDIDA"), {}, Variant(unidade)));
}

// Multiplies unit value by quantity without rounding: 12.5 times 4 gives 50. A null factor counts
// as 0, so the total is 0 until both are filled in.
void TF_DigitacaoPedidoDetalheProduto::CalculaValorFaturamento()
{
    EditaItem();
    Item("VALOR_TOTAL_FATURAMENTO")
        ->SetAsFloat(ZeroSeNulo(Item("VALOR_UNITARIO_FATURAMENTO")->Value()) *
                     ZeroSeNulo(Item("QUANTIDADE_FATURAMENTO")->Value()));
}
