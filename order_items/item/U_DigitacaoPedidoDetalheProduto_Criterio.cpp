// The item window's tab "Critério Expedição": the expedition criteria with
// their mode, the production-day switch, the sales order and the
// slaughter destination. The tab's right side holds the reservations.

#include "U_DigitacaoPedidoDetalheProduto.h"

#include "CriaControle.h"
#include "ItemCriterioRegras.h"
#include "ItemCriterioSQL.h"
#include "ItemPedidoRegras.h"
#include "PedidoDoItem.h"
#include "RotuloItem.h"
#include "U_DigitacaoPedidoDetalheProdutoCriterioExpedicao.h"

#include "ModuleQuery.h"
#include "Rotinas.h"
#include "U_PesquisaGlobal5.h"
#include "U_RotinasBanco.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "DBGrids.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "TUpdateSQL.h"

namespace {

// The caption and hint are read as UTF-8 because they hold characters such as "✎" and "−", which
// Latin-1 cannot represent.
TSpeedButton *BotaoCriterio(TComponent *owner, TWinControl *parent, const char *nome, const char *titulo,
                            const char *dica, int l, int t, int w = 24)
{
    auto *b = CriaControle<TSpeedButton>(owner, parent, nome, l, t, w, 24);
    b->SetCaption(QString::fromUtf8(titulo));
    b->SetHint(QString::fromUtf8(dica));
    return b;
}

// Checks one radio button, or neither (lot mode).
void MarcaModoCriterio(TRadioButton *producao, TRadioButton *validade, const QString &criterio)
{
    for (TRadioButton *r : {producao, validade}) {
        // Qt ignores an attempt to uncheck the checked button of an auto-exclusive group.
        // Exclusivity is therefore off while the mark is set, otherwise lot mode could not clear
        // both buttons.
        r->setAutoExclusive(false);
        // "P" checks producao and clears validade, "V" does the reverse, and any other value
        // clears both.
        r->SetChecked((r == producao && criterio == QLatin1String("P")) ||
                      (r == validade && criterio == QLatin1String("V")));
        r->setAutoExclusive(true);
    }
}

// A criterion the system wrote is neither changed nor deleted by hand.
void RecusaCriterioAutomatico(TDataSet *criterios, const QString &acao)
{
    if (ZeroSeNulo(criterios->FieldByName(QStringLiteral("AUTOMATICO"))->Value()) != 1)
        return;
    // The action word completes the message, and Abort also ends the calling click handler, so the
    // dialog is not opened for such a row.
    MessageDlg(
        QStringLiteral("Critério de Expedição incluido automaticamente, não será possível %1 !").arg(acao),
        mtWarning, TMsgDlgButtons() << mbYes);
    Abort();
}

} // namespace

// Builds the data objects first and then the controls bound to them. TabSheet2 and DS_Item must
// exist by now, and LigaEventosCriterio may run only afterwards because it dereferences what is
// created here.
void TF_DigitacaoPedidoDetalheProduto::CriaAbaCriterio()
{
    TWinControl *aba = TabSheet2;
    Q_CriterioExpedicao_ = ModuleQuery(itempedido::SqlCriterioExpedicao());
    Upd_CriterioExpedicao_ = std::make_unique<TUpdateSQL>();
    DS_CriterioExpedicao_ = std::make_unique<TDataSource>();
    // These plain pointers only alias the objects held by the members with the trailing
    // underscore, so they must not be deleted and are valid only as long as those members keep
    // their objects.
    Q_CriterioExpedicao = Q_CriterioExpedicao_.get();
    Upd_CriterioExpedicao = Upd_CriterioExpedicao_.get();
    DS_CriterioExpedicao = DS_CriterioExpedicao_.get();
    Upd_CriterioExpedicao->InsertSQL->SetText(itempedido::SqlInsereCriterioExpedicao());
    Upd_CriterioExpedicao->ModifySQL->SetText(itempedido::SqlAlteraCriterioExpedicao());
    Upd_CriterioExpedicao->DeleteSQL->SetText(itempedido::SqlExcluiCriterioExpedicao());
    // With cached updates a posted row stays in memory until the updates are applied; the insert,
    // modify and delete statements set above then write it.
    Q_CriterioExpedicao->CachedUpdates = true;
    Q_CriterioExpedicao->SetUpdateObject(Upd_CriterioExpedicao);
    DS_CriterioExpedicao->SetDataSet(Q_CriterioExpedicao);

    gbFifoFefo = CriaControle<TGroupBox>(this, aba, "gbFifoFefo", 8, 4, 372, 206);
    gbFifoFefo->SetCaption(QStringLiteral(" FIFO / FEFO "));
    itempedido::Rotulo(this, gbFifoFefo, "Critério", 8, 22, 50);
    RBDataProducao = CriaControle<TRadioButton>(this, gbFifoFefo, "RBDataProducao", 64, 20, 130, 20);
    RBDataProducao->SetCaption(QStringLiteral("Data de Produção"));
    // Production date is the starting mode for an item without criteria, since AjustaModoCriterio
    // leaves the buttons alone while the query is empty.
    RBDataProducao->SetChecked(true);
    RbDataValidade = CriaControle<TRadioButton>(this, gbFifoFefo, "RbDataValidade", 200, 20, 130, 20);
    RbDataValidade->SetCaption(QStringLiteral("Data de Validade"));
    DBGrid1 = CriaControle<TDBGrid>(this, gbFifoFefo, "DBGrid1", 8, 46, 322, 152);
    DBGrid1->SetDataSource(DS_CriterioExpedicao);
    DBGrid1->SetReadOnly(true);
    // The order of these columns matters: AjustaColunasCriterio reaches them by index, with the
    // dates at 0 and 1 and the quantity at 2.
    for (auto [campo, titulo, largura] :
         {std::tuple<const char *, const char *, int>{"DATA_INICIAL", "Data Inicial", 100},
          {"DATA_FINAL", "Data Final", 100},
          {"QUANTIDADE", "Quantidade", 100}}) {
        TColumn *c = DBGrid1->Columns()->Add();
        c->SetFieldName(QString::fromLatin1(campo));
        c->SetTitle(QString::fromUtf8(titulo));
        c->SetWidth(largura);
    }
    B_Adiciona = BotaoCriterio(this, gbFifoFefo, "B_Adiciona", "+", "Inclui Itens Pedido", 336, 46, 28);
    B_Altera = BotaoCriterio(this, gbFifoFefo, "B_Altera", "✎", "Altera Itens Pedido", 336, 74, 28);
    B_Exclui = BotaoCriterio(this, gbFifoFefo, "B_Exclui", "−", "Exclui Itens Pedido", 336, 102, 28);

    DBCheckBox1 = CriaControle<TDBCheckBox>(this, aba, "DBCheckBox1", 8, 216, 300, 20);
    DBCheckBox1->SetCaption(QStringLiteral("Permite Carregar Produção Dia"));
    ckbDesativarValidacao = CriaControle<TDBCheckBox>(this, aba, "ckbDesativarValidacao", 8, 240, 320, 20);
    ckbDesativarValidacao->SetCaption(QStringLiteral("Desativar Validação da Ordem de Venda"));
    for (auto [caixa, campo] :
         {std::pair<TDBCheckBox *, const char *>{DBCheckBox1, "PERMITE_CARREGAR_PRODUCAO_DIA"},
          {ckbDesativarValidacao, "DESATIVAR_CONTRATO"}}) {
        // The fields hold 1 or 0, so the check boxes need these values to translate their state in
        // both directions.
        caixa->SetValueChecked(QStringLiteral("1"));
        caixa->SetValueUnchecked(QStringLiteral("0"));
        caixa->SetDataSource(DS_Item);
        caixa->SetDataField(QString::fromLatin1(campo));
    }

    // Builds one search row and hands the new controls back through the reference parameters, so
    // the members are set by the call itself. Label and text sit 3 pixels lower than the edit to
    // line up with its content: for t = 266 they are placed at 269.
    auto linha = [&](const char *rotulo, const char *edit, const char *campo, const char *botao,
                     const char *descricao, const char *campoDescricao, int t, TLabel *&r, TDBEdit *&e,
                     TSpeedButton *&b, TDBText *&d) {
        r = itempedido::Rotulo(this, aba, rotulo, 8, t + 3, 104);
        e = CriaControle<TDBEdit>(this, aba, edit, 114, t, 70, 22);
        e->SetDataSource(DS_Item);
        e->SetDataField(QString::fromLatin1(campo));
        b = BotaoCriterio(this, aba, botao, "...", "Pesquisa (F3)", 186, t);
        d = CriaControle<TDBText>(this, aba, descricao, 214, t + 3, 166, 18);
        d->SetDataSource(DS_Item);
        d->SetDataField(QString::fromLatin1(campoDescricao));
    };
    linha("Ordem de Venda", "DBEdit9", "ID_ORDEM_VENDA", "b_OrdemVenda", "DBTextOrdemVenda",
          "DESC_ORDEM_VENDA", 266, lbOrdemVenda, DBEdit9, b_OrdemVenda, DBTextOrdemVenda);
    linha("Mercado Destino", "edtDestinoAbate", "ID_DESTINO_ABATE", "btnDestinoAbate", "DBTextDestinoAbate",
          "DESCRICAO_DESTINO_ABATE", 294, lbMercadoDestino, edtDestinoAbate, btnDestinoAbate,
          DBTextDestinoAbate);
}

// Besides this tab's controls, the F3 loop below uses DBEdit4, DBEdit6 and their search buttons,
// so those must also have been created before this runs.
void TF_DigitacaoPedidoDetalheProduto::LigaEventosCriterio()
{
    B_Adiciona->OnClick = [this](TObject *s) { b_adicionaClick(s); };
    B_Altera->OnClick = [this](TObject *s) { b_alteraClick(s); };
    B_Exclui->OnClick = [this](TObject *s) { B_ExcluiClick(s); };
    // A double click goes through the button, so it takes the same path as the change command,
    // including the refusal of automatic criteria.
    DBGrid1->OnDblClick = [this](TObject *) { B_Altera->Click(); };
    RBDataProducao->OnClick = [this](TObject *s) { RBDataProducaoClick(s); };
    RbDataValidade->OnClick = [this](TObject *s) { RbDataValidadeClick(s); };
    Q_CriterioExpedicao->AfterInsert = [this](TDataSet *d) { Q_CriterioExpedicaoAfterInsert(d); };
    Q_CriterioExpedicao->BeforePost = [this](TDataSet *d) { Q_CriterioExpedicaoBeforePost(d); };
    Q_CriterioExpedicao->AfterPost = [this](TDataSet *d) { Q_CriterioExpedicaoAfterPost(d); };
    Q_CriterioExpedicao->AfterDelete = [this](TDataSet *d) { Q_CriterioExpedicaoAfterDelete(d); };
    b_OrdemVenda->OnClick = [this](TObject *s) { b_OrdemVendaClick(s); };
    DBEdit9->OnExit = [this](TObject *s) { DBEdit9Exit(s); };
    ckbDesativarValidacao->OnClick = [this](TObject *s) { DBCheckBox2Click(s); };
    btnDestinoAbate->OnClick = [this](TObject *s) { btnDestinoAbateClick(s); };
    edtDestinoAbate->OnExit = [this](TObject *s) { dbedtDestinoAbateExit(s); };
    // F3 in a field clicks its search while the search is enabled.
    for (auto [campo, pesquisa] : {std::pair<TDBEdit *, TSpeedButton *>{DBEdit9, b_OrdemVenda},
                                   {edtDestinoAbate, btnDestinoAbate},
                                   {DBEdit4, b_DescFaturamento},
                                   {DBEdit6, btnUnidade}}) {
        // The init capture copies the button pointer into the handler, which therefore does not
        // depend on the loop's binding after the loop ends.
        campo->OnKeyDown = [pesquisa = pesquisa](TObject *, int &key, TShiftState) {
            if (key == VK_F3 && pesquisa->Enabled())
                pesquisa->Click();
        };
    }
    LigaEventosExportacao();
}

// Reloads the criteria of the current item. The query is closed first so that it reopens with the
// new key; closing discards cached changes, so they must have been applied before this call.
void TF_DigitacaoPedidoDetalheProduto::AtualizaCriterioExpedicao()
{
    Q_CriterioExpedicao->Close();
    Q_CriterioExpedicao->ParamByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"))
        ->SetValue(Item("SEQUENCIAL_ITEM_PEDIDO")->Value());
    Q_CriterioExpedicao->Open();
}

// Keeps all criteria of an item in one mode: as soon as one row exists, the radio buttons are
// locked and show that row's CRITERIO. With no rows the buttons are unlocked and keep their last
// marks, so the user's choice for the first criterion survives.
void TF_DigitacaoPedidoDetalheProduto::AjustaModoCriterio()
{
    const bool semCriterio = Q_CriterioExpedicao->IsEmpty();
    RBDataProducao->SetEnabled(semCriterio);
    RbDataValidade->SetEnabled(semCriterio);
    if (!semCriterio)
        MarcaModoCriterio(RBDataProducao, RbDataValidade,
                          Q_CriterioExpedicao->FieldByName(QStringLiteral("CRITERIO"))->AsString());
    AjustaColunasCriterio();
}

void TF_DigitacaoPedidoDetalheProduto::AjustaColunasCriterio()
{
    // Neither button checked means lot mode. With either date mode the two date columns show and
    // the quantity is hidden; in lot mode it is the other way round.
    const bool modoData = RBDataProducao->Checked() || RbDataValidade->Checked();
    DBGrid1->Columns()->Items(0)->SetVisible(modoData);
    DBGrid1->Columns()->Items(1)->SetVisible(modoData);
    DBGrid1->Columns()->Items(2)->SetVisible(!modoData);
}

void TF_DigitacaoPedidoDetalheProduto::RBDataProducaoClick(TObject *)
{
    AjustaColunasCriterio();
}

void TF_DigitacaoPedidoDetalheProduto::RbDataValidadeClick(TObject *)
{
    AjustaColunasCriterio();
}

// Enables or locks the tab's controls by the shipped quantity. With soTrava set it can only lock,
// so a control disabled for another reason stays disabled. For example, with EXPEDIDO at 0 and
// soTrava true nothing that is free changes, while with EXPEDIDO at 5 the controls are locked
// whatever soTrava says.
void TF_DigitacaoPedidoDetalheProduto::HabilitaCriterioPorExpedicao(bool soTrava)
{
    const bool livre = ZeroSeNulo(Item("EXPEDIDO")->Value()) <= 0;
    auto aplica = [soTrava](TControl *c, bool habilitado) {
        if (!soTrava || !habilitado)
            c->SetEnabled(habilitado);
    };
    for (TControl *c :
         std::initializer_list<TControl *>{DBCheckBox1, lbMercadoDestino, edtDestinoAbate, btnDestinoAbate,
                                           DBTextDestinoAbate, B_Adiciona, B_Altera, B_Exclui, lbOrdemVenda})
        aplica(c, livre);
    // A switched-off sales-order validation keeps the sales order locked.
    const bool ordemVenda = livre && !ckbDesativarValidacao->Checked();
    for (TControl *c : std::initializer_list<TControl *>{DBEdit9, b_OrdemVenda, DBTextOrdemVenda})
        aplica(c, ordemVenda);
    // The colour follows the control's real state, not the computed one, because in lock-only mode
    // the computed value may not have been applied.
    DBEdit9->SetColor(DBEdit9->Enabled() ? clWindow : clMenu);
}

// Saves a pending item before its criteria are touched, then returns it to editing so the user can
// go on. The criteria refer to the item's key, and UnidadesDoItem queries by that key, so what was
// typed must be stored first. An item that is only being browsed is left alone.
void TF_DigitacaoPedidoDetalheProduto::GravaItemAntes()
{
    if (!Inserindo() && !Alterando())
        return;
    // Valor_Total comes before Grava so that whatever it changes in the row is saved with it.
    Valor_Total();
    Grava();
    EditaItem();
}

// Runs an action with a dialog that exists only for that call. FormPtr releases it on every way
// out, exceptions included, so the action must not keep the reference it is given.
void TF_DigitacaoPedidoDetalheProduto::ComDialogoCriterio(const std::function<void(TF_DetailGrid5 &)> &acao)
{
    FormPtr<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao> dialogo(
        CreateForm<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao>(this));
    F_DigitacaoPedidoDetalheProdutoCriterioExpedicao = dialogo.get();
    acao(*dialogo);
}

void TF_DigitacaoPedidoDetalheProduto::b_adicionaClick(TObject *)
{
    // The refusal comes before the dialog is made and before the item is saved, so nothing has
    // changed when Abort leaves.
    if (ZeroSeNulo(Item("ID_CAMPANHA_FIFO")->Value()) != 0) {
        MessageDlg(
            QStringLiteral("Para a campanha FIFO o critério de Expedição será incluido automaticamente!"),
            mtWarning, TMsgDlgButtons() << mbYes);
        Abort();
    }
    ComDialogoCriterio([this](TF_DetailGrid5 &dialogo) {
        // The order matters: the item is saved, then its units are read, and only then does the
        // dialog open, because Q_CriterioExpedicaoBeforePost tests the entry against the two
        // members set here.
        GravaItemAntes();
        // A new criterion has no earlier quantity in the stored total, so nothing is to be
        // subtracted from it.
        peso_anterior = 0;
        quantidade_pedido = UnidadesDoItem();
        dialogo.NovoRegistro(Q_CriterioExpedicao);
        // The rows are read again so that the grid shows what the database holds after the dialog.
        AtualizaCriterioExpedicao();
    });
    AjustaModoCriterio();
}

void TF_DigitacaoPedidoDetalheProduto::b_alteraClick(TObject *)
{
    if (Q_CriterioExpedicao->IsEmpty())
        return;
    RecusaCriterioAutomatico(Q_CriterioExpedicao, QStringLiteral("Alterar"));
    TField *quantidade = Q_CriterioExpedicao->FieldByName(QStringLiteral("QUANTIDADE"));
    ComDialogoCriterio([&](TF_DetailGrid5 &dialogo) {
        GravaItemAntes();
        // The former quantity has to be taken before the dialog edits the row, since the field
        // holds the new value afterwards. BeforePost subtracts it from the stored total.
        peso_anterior = static_cast<int>(ZeroSeNulo(quantidade->Value()));
        quantidade_pedido = UnidadesDoItem();
        dialogo.AlteraRegistro(Q_CriterioExpedicao);
    });
}

void TF_DigitacaoPedidoDetalheProduto::B_ExcluiClick(TObject *)
{
    if (Q_CriterioExpedicao->IsEmpty())
        return;
    RecusaCriterioAutomatico(Q_CriterioExpedicao, QStringLiteral("Excluir"));
    // A guard whose destructor reloads the grid and the mode. It also runs when the deletion is
    // abandoned by an exception, so the window does not keep showing rows that differ from the
    // database.
    struct Recarrega
    {
        TF_DigitacaoPedidoDetalheProduto *janela;
        ~Recarrega()
        {
            janela->AtualizaCriterioExpedicao();
            janela->AjustaModoCriterio();
        }
    };
    ComDialogoCriterio([this](TF_DetailGrid5 &dialogo) {
        // Declared inside the action, the guard ends before the dialog does, so the reload happens
        // while the dialog still exists.
        Recarrega recarrega{this};
        dialogo.ExcluiRegistro(Q_CriterioExpedicao, true, 0);
    });
}

// Reads the first column of the item's row as the limit for its criteria, or 0 when the query
// finds no row. The button handlers keep the result in quantidade_pedido for the check on posting.
double TF_DigitacaoPedidoDetalheProduto::UnidadesDoItem()
{
    auto q = ModuleQuery(itempedido::SqlPesoCriterio());
    q->ParamByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"))
        ->SetValue(Item("SEQUENCIAL_ITEM_PEDIDO")->Value());
    q->Open();
    return q->IsEmpty() ? 0 : ZeroSeNulo(q->Fields(0)->Value());
}

// Fills the keys as soon as the row is inserted: its own from the database sequence and the item's
// from the current row, so the user never has to enter them.
void TF_DigitacaoPedidoDetalheProduto::Q_CriterioExpedicaoAfterInsert(TDataSet *d)
{
    d->FieldByName(QStringLiteral("ID_CRITERIO_EXPEDICAO"))
        ->SetAsFloat(ProximoSequencial(QStringLiteral("Telvo_Ven.SQ_Criterio_Expedicao")));
    d->FieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"))
        ->SetValue(Item("SEQUENCIAL_ITEM_PEDIDO")->Value());
}

void TF_DigitacaoPedidoDetalheProduto::Q_CriterioExpedicaoBeforePost(TDataSet *d)
{
    auto campo = [d](const char *nome) { return d->FieldByName(QString::fromLatin1(nome)); };
    campo("USUARIO_CRIACAO")->SetAsString(UsuarioBanco());
    const bool producao = RBDataProducao->Checked();
    const bool validade = RbDataValidade->Checked();
    // The fields of the other mode are emptied, so a stored row holds either dates or a lot
    // number, never both, even if the user filled them in before.
    if (producao || validade) {
        campo("NUMERO_LOTE")->Clear();
    } else {
        campo("DATA_INICIAL")->Clear();
        campo("DATA_FINAL")->Clear();
    }
    // The code stored here is what AjustaModoCriterio later reads back to mark the radio buttons.
    campo("CRITERIO")->SetAsString(itempedido::CriterioDoModo(producao, validade));
    // The quantity limit applies only to items measured in "U"; criteria of other items are posted
    // without it.
    if (Item("TIPO_UNIDADE_MEDIDA")->AsString() != QLatin1String("U"))
        return;
    auto q = ModuleQuery(itempedido::SqlTotalCriterios());
    q->ParamByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"))
        ->SetValue(Item("SEQUENCIAL_ITEM_PEDIDO")->Value());
    q->Open();
    // A changed criterion replaces its former quantity in the stored total.
    const double total =
        ZeroSeNulo(q->Fields(0)->Value()) - peso_anterior + ZeroSeNulo(campo("QUANTIDADE")->Value());
    // With 100 stored for the item, 40 in this row before and 60 typed now, the total tested is
    // 100 - 40 + 60 = 120. It is compared with quantidade_pedido, read before the dialog opened.
    if (const auto recusa = itempedido::RecusaQuantidadeCriterio(total, quantidade_pedido)) {
        MessageDlg(*recusa, mtWarning, mbOKOnly);
        // Abort inside BeforePost stops the post, so the row stays in editing and the quantity can
        // be corrected.
        Abort();
    }
}

void TF_DigitacaoPedidoDetalheProduto::Q_CriterioExpedicaoAfterPost(TDataSet *)
{
    AjustaModoCriterio();
}

// Once the last row is gone the query is empty, which unlocks the mode buttons again.
void TF_DigitacaoPedidoDetalheProduto::Q_CriterioExpedicaoAfterDelete(TDataSet *)
{
    AjustaModoCriterio();
}

void TF_DigitacaoPedidoDetalheProduto::b_OrdemVendaClick(TObject *)
{
    if (DBEdit9->CanFocus())
        DBEdit9->SetFocus();
    // The search gets the item's product as its parameter, so that product must be set for the
    // search to be meaningful.
    const Variant ordem =
        F_PesquisaGlobal5->Open(itempedido::SqlPesquisaOrdemVenda(),
                                {{QStringLiteral("SEQUENCIAL_PRODUTO"), Item("SEQUENCIAL_PRODUTO")->Value()}},
                                1, 2, 3, pgWordSearch, {});
    if (ordem.IsNull())
        return;
    // EditaItem has to come first: the field is written next, and DBEdit9Exit returns without
    // filling the description unless the item is being inserted or changed.
    EditaItem();
    Item("ID_ORDEM_VENDA")->SetValue(ordem);
    DBEdit9Exit(DBEdit9);
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit9Exit(TObject *)
{
    // Leaving the field of an item that is only being viewed must not write the description.
    if (!Inserindo() && !Alterando())
        return;
    const Variant ordem = Item("ID_ORDEM_VENDA")->Value();
    // An empty key stores a null description without a lookup, so no text of an earlier order
    // remains.
    Item("DESC_ORDEM_VENDA")
        ->SetValue(ordem.IsNull()
                       ? Variant()
                       : BuscaValor(QStringLiteral("TELVO_VEN.ORDEM_VENDA"), QStringLiteral("DESCRICAO"),
                                    QStringLiteral("ID_ORDEM_VENDA"), {}, ordem));
}

void TF_DigitacaoPedidoDetalheProduto::DBCheckBox2Click(TObject *)
{
    // Once something has shipped, the lock set by HabilitaCriterioPorExpedicao stands, and a click
    // here must not enable the sales order again.
    if (ZeroSeNulo(Item("EXPEDIDO")->Value()) != 0)
        return;
    const bool desativa = ckbDesativarValidacao->Checked();
    for (TControl *c : std::initializer_list<TControl *>{DBEdit9, DBTextOrdemVenda, b_OrdemVenda})
        c->SetEnabled(!desativa);
    DBEdit9->SetColor(desativa ? clMenu : clWindow);
    // The key and its description are cleared together, and only while the row can be written;
    // otherwise just the controls change.
    if (desativa && (Inserindo() || Alterando())) {
        Item("ID_ORDEM_VENDA")->Clear();
        Item("DESC_ORDEM_VENDA")->Clear();
    }
}

void TF_DigitacaoPedidoDetalheProduto::btnDestinoAbateClick(TObject *)
{
    if (edtDestinoAbate->CanFocus())
        edtDestinoAbate->SetFocus();
    const Variant destino = F_PesquisaGlobal5->Open(itempedido::SqlPesquisaDestinoAbate(),
                                                    ParametrosPesquisa{}, 1, 2, 3, pgWordSearch, {});
    if (destino.IsNull())
        return;
    // Editing starts only after a destination was picked, so a cancelled search does not put the
    // item into editing.
    EditaItem();
    Item("ID_DESTINO_ABATE")->SetValue(destino);
    dbedtDestinoAbateExit(edtDestinoAbate);
}

void TF_DigitacaoPedidoDetalheProduto::dbedtDestinoAbateExit(TObject *)
{
    const Variant destino = Item("ID_DESTINO_ABATE")->Value();
    if (destino.IsNull()) {
        // The item goes into editing only if there is a description to remove, so passing through
        // an empty field leaves a viewed item unchanged.
        if (!Item("DESCRICAO_DESTINO_ABATE")->IsNull()) {
            EditaItem();
            Item("DESCRICAO_DESTINO_ABATE")->Clear();
        }
        return;
    }
    // The filter treats a null ATIVO as active; a destination with ATIVO at 0 is not found and is
    // refused like an unknown one.
    const Variant descricao =
        BuscaValor(QStringLiteral("TELVO_PEC.DESTINO_ABATE"), QStringLiteral("DESCRICAO"),
                   QStringLiteral("ID_DESTINO_ABATE"), QStringLiteral("NVL(ATIVO,1) = 1 "), destino);
    // Both outcomes below write to the item, so editing starts before the branch.
    EditaItem();
    if (descricao.IsNull()) {
        MessageDlg(QStringLiteral("Destino Abate não cadastrado ou inativo!"), mtWarning, mbOKOnly);
        // The key is cleared before Abort, so the refused destination does not stay in the row.
        Item("ID_DESTINO_ABATE")->Clear();
        Abort();
    }
    Item("DESCRICAO_DESTINO_ABATE")->SetValue(descricao);
}
