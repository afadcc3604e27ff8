/*
 * Builds and runs the window in which one order item is entered or changed, writing straight into
 * the item dataset that the order owns and lends through Pedido_. The constructor joins the data
 * sources, then creates the controls, then connects their events. FormShow loads the state of the
 * current item and settles what is visible and enabled; its order matters, because later steps
 * override or narrow earlier ones. Leaving the quantity, price, discount or commission recomputes
 * the average weight and then the total, and may go on to save without a button. B_GravaClick
 * saves and B_NovoClick saves and starts the next item, with the Gravou flag stopping B_GravaClick
 * from saving the same item twice.
 */
#include "U_DigitacaoPedidoDetalheProduto.h"

#include "CriaControle.h"
#include "ItemPedidoRegras.h"
#include "ItemPedidoSQL.h"
#include "PedidoDoItem.h"
#include "RotuloItem.h"
#include "U_DigitacaoPedidoDetalheProdutoExportacao.h"

#include "ModuleQuery.h"
#include "Rotinas.h"
#include "U_RotinasBanco.h"
#include "U_RotinasInterface.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TApplication.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "TUpdateSQL.h"

#include <QEvent>

// Valor_Total compares this with the MOEDA_ESTRANGEIRA1 setting to tell whether the item is priced
// in the foreign currency. Being global, it holds one value for the whole program and not one per
// window.
double IndiceMoedaTabela = 0;
TF_DigitacaoPedidoDetalheProduto *F_DigitacaoPedidoDetalheProduto = nullptr;

namespace {

// A row of optional panels shows while one of its panels does, so an empty
// row leaves no gap in the column of rows.
class LinhaDePaineis : public QObject
{
public:
    // The row is passed as the QObject parent, so Qt deletes this watcher together with the row
    // and nobody has to keep a pointer to it.
    explicit LinhaDePaineis(QWidget *linha) : QObject(linha), Linha_(linha) {}

    // The panel must be a direct child of the row, since Atualiza looks no deeper. The filter does
    // not own the panel, and updating at once gives the row the right state before any event
    // arrives.
    void Acompanha(QWidget *painel)
    {
        painel->installEventFilter(this);
        Atualiza();
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        // The "ToParent" events are sent when a panel's own shown state changes, even if the row
        // around it is hidden. Plain Show events do not reach a panel inside a hidden row, so with
        // them a hidden row could not come back.
        if (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent)
            Atualiza();
        // Returning false lets the panel handle the event as usual; the filter just watches.
        return false;
    }

private:
    void Atualiza()
    {
        // With one panel shown and one hidden the row stays; with both hidden it goes, and the
        // rows below move up.
        bool algum = false;
        // isHidden reads the panel's own flag and not whether it is on screen. With isVisible, a
        // panel in a hidden row or on another tab would count as hidden, and the row would never
        // show again.
        for (const QWidget *painel : Linha_->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            algum = algum || !painel->isHidden();
        Linha_->setVisible(algum);
    }

    // Not owned: the row is the parent of this object and takes it along when it is destroyed.
    QWidget *Linha_;
};

} // namespace

// The raw query and source pointers are views on the unique_ptr members they are initialised from.
// Members are initialised in the order the class declares them, so the owning members must stay
// declared before the raw ones. `pedido` is kept by reference and must outlive the window.
TF_DigitacaoPedidoDetalheProduto::TF_DigitacaoPedidoDetalheProduto(TComponent *owner,
                                                                   itempedido::PedidoDoItem &pedido)
    : TF_DetailGrid5(owner), DS_Item_(std::make_unique<TDataSource>()),
      Q_Estoque_venda_(ModuleQuery(itempedido::SqlEstoqueVenda())),
      DSQ_Estoque_venda_(std::make_unique<TDataSource>()),
      Q_Disponibilidade_(ModuleQuery(itempedido::SqlDisponibilidade())),
      DS_Disponibilidade_(std::make_unique<TDataSource>()),
      Q_Parametro_Funcionario_(ModuleQuery(itempedido::SqlParametroFuncionario())),
      Q_Comissao_(ModuleQuery(itempedido::SqlComissao())), Q_TabelaPreco_(ModuleQuery()),
      DS_TabelaPreco_(std::make_unique<TDataSource>()), Q_Estoque_venda(Q_Estoque_venda_.get()),
      DSQ_Estoque_venda(DSQ_Estoque_venda_.get()), Q_Disponibilidade(Q_Disponibilidade_.get()),
      DS_Disponibilidade(DS_Disponibilidade_.get()), Q_Parametro_Funcionario(Q_Parametro_Funcionario_.get()),
      Q_Comissao(Q_Comissao_.get()), Q_TabelaPreco(Q_TabelaPreco_.get()), Pedido_(pedido),
      DS_Item(DS_Item_.get())
{
    SetName(QStringLiteral("F_DigitacaoPedidoDetalheProduto"));
    SetCaption(QStringLiteral("Detalhe Itens"));
    resize(780, 470);
    // The item dataset belongs to the order, so what is typed here changes the order's own rows,
    // with no copy in between.
    DS_Item->SetDataSet(pedido.Q_Item_Pedido());
    DSQ_Estoque_venda->SetDataSet(Q_Estoque_venda);
    DS_Disponibilidade->SetDataSet(Q_Disponibilidade);
    DS_TabelaPreco_->SetDataSet(Q_TabelaPreco);
    // The handlers are set before the controls and events exist, so that no opening of these
    // queries goes without its follow-up.
    Q_Estoque_venda->AfterOpen = [this](TDataSet *d) { Q_Estoque_vendaAfterOpen(d); };
    Q_Disponibilidade->AfterOpen = [this](TDataSet *d) { Q_DisponibilidadeAfterOpen(d); };
    // The controls must exist before LigaEventos, which assigns the handlers through their
    // pointers.
    CriaControles();
    LigaEventos();
}

TF_DigitacaoPedidoDetalheProduto::~TF_DigitacaoPedidoDetalheProduto()
{
    // Cleared only if it still points here, so that destroying an old window does not wipe the
    // pointer to a newer one.
    if (F_DigitacaoPedidoDetalheProduto == this)
        F_DigitacaoPedidoDetalheProduto = nullptr;
}

// --- Layout -------------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::CriaControles()
{
    PageControl1 = CriaControle<TPageControl>(this, this, "PageControl1", 0, 40, 780, 430);
    PageControl1->SetAlign(alClient);
    // Titles go through fromUtf8 because they carry accents; the component names are plain ASCII,
    // for which fromLatin1 is enough.
    auto aba = [this](const char *nome, const char *titulo) {
        auto *t = new TTabSheet(this, PageControl1);
        t->SetName(QString::fromLatin1(nome));
        t->SetCaption(QString::fromUtf8(titulo));
        return t;
    };
    TabSheet1 = aba("TabSheet1", "Geral");
    TabSheet2 = aba("TabSheet2", "Critério Expedição");
    TabSheet3 = aba("TabSheet3", "Critério Faturamento");
    tabObs = aba("tabObs", "Observação");
    TabSheetExport = aba("TabSheetExport", "Exportação");
    // The pages must be created first, as these methods use them as the parents of their controls.
    CriaAbaGeral();
    CriaOutrasAbas();
    CriaReservas();
}

void TF_DigitacaoPedidoDetalheProduto::CriaAbaGeral()
{
    TWinControl *g = TabSheet1;
    // Binds to the order item unless another source is given, so a null `ds` means a field of the
    // item itself.
    auto liga = [this](TDBLinked *c, const char *campo, TDataSource *ds = nullptr) {
        c->SetDataSource(ds ? ds : DS_Item);
        c->SetDataField(QString::fromLatin1(campo));
    };
    // Without a parent the control goes straight onto the general tab; the optional panels pass
    // themselves, and positions are then relative to the panel.
    auto texto = [&](const char *nome, const char *campo, int l, int t, int w, TWinControl *pai = nullptr,
                     TDataSource *ds = nullptr) {
        auto *d = CriaControle<TDBText>(this, pai ? pai : g, nome, l, t, w, 18);
        liga(d, campo, ds);
        return d;
    };
    auto edit = [&](const char *nome, const char *campo, int l, int t, int w, TWinControl *pai = nullptr) {
        auto *e = CriaControle<TDBEdit>(this, pai ? pai : g, nome, l, t, w, 22);
        liga(e, campo);
        return e;
    };
    // `itens` and `valores` run in parallel: the caption at one position stores the value at the
    // same position. Choosing "Quilos", the second caption, stores "P", the second value, so both
    // lists must be changed together.
    auto radio = [&](const char *nome, const char *titulo, const char *campo, QStringList itens,
                     QStringList valores, int l, int t, int w) {
        auto *r = CriaControle<TDBRadioGroup>(this, g, nome, l, t, w, 46);
        r->SetCaption(QString::fromUtf8(titulo));
        r->SetColumns(2);
        r->SetItems(itens);
        r->SetValues(valores);
        liga(r, campo);
        return r;
    };

    itempedido::Rotulo(this, g, "Produto", 8, 11, 60);
    Codigo_Produto = edit("Codigo_Produto", "CODIGO_PRODUTO", 70, 8, 100);
    B_Produto = CriaControle<TSpeedButton>(this, g, "B_Produto", 172, 8, 24, 22);
    B_Produto->SetCaption(QStringLiteral("..."));
    B_Produto->SetHint(QStringLiteral("Pesquisa de produtos (F3)"));
    DBTextNome = texto("DBTextNome", "NOME", 204, 11, 560);

    dbRgTipoUnidadeMedida = radio("dbRgTipoUnidadeMedida", "Tipo de Medida", "TIPO_UNIDADE_MEDIDA",
                                  {QStringLiteral("Unidade"), QStringLiteral("Quilos")},
                                  {QStringLiteral("U"), QStringLiteral("P")}, 8, 38, 190);
    // The stored letters are "L" for Leitor and "B" for Manual. FormShow and
    // AdrockDBRadioGroup2Click compare against them, so a change here has to be made there too.
    AdrockDBRadioGroup2 = radio("AdrockDBRadioGroup2", "Forma de Expedição", "MODO_EMBARQUE",
                                {QStringLiteral("Leitor"), QStringLiteral("Manual")},
                                {QStringLiteral("L"), QStringLiteral("B")}, 206, 38, 190);
    lbTipoVenda = itempedido::Rotulo(this, g, "Tipo Venda", 404, 38, 80);
    rgTipoVenda = radio("rgTipoVenda", "", "PRODUTO_ENCOMENDA",
                        {QStringLiteral("Estoque"), QStringLiteral("Por Encomenda")},
                        {QStringLiteral("0"), QStringLiteral("1")}, 404, 52, 220);

    itempedido::Rotulo(this, g, "Quantidade", 8, 94);
    DBEdit2 = edit("DBEdit2", "QUANTIDADE", 8, 110, 110);
    DBTextDescUnidade = texto("DBTextDescUnidade", "DESC_UNIDADE", 122, 113, 70);
    // Holds the label and the field together so that TravaPorSituacaoPedido can show or hide both
    // with one call.
    pnlRefaturamento = CriaControle<TPanel>(this, g, "pnlRefaturamento", 196, 92, 150, 42);
    pnlRefaturamento->SetCaption({});
    itempedido::Rotulo(this, pnlRefaturamento, "Unidade", 4, 2, 80);
    edtQtdeExpedido = edit("edtQtdeExpedido", "QUANTIDADE_EXPEDIDO", 4, 18, 110, pnlRefaturamento);
    // Both captions start empty and are filled by CalculaPesoMedio.
    lbDescMedia = itempedido::Rotulo(this, g, "", 356, 94, 110);
    lbMedia = itempedido::Rotulo(this, g, "", 356, 113, 110);

    itempedido::Rotulo(this, g, "Valor Unitário", 8, 142);
    DBEdit3 = edit("DBEdit3", "VALOR_UNITARIO", 8, 158, 110);
    lbDesconto = itempedido::Rotulo(this, g, "Desconto %", 126, 142, 80);
    DBEdit5 = edit("DBEdit5", "DESCONTO", 126, 158, 70);
    lbComissao = itempedido::Rotulo(this, g, "Comissão", 204, 142, 70);
    DBEdit1 = edit("DBEdit1", "COMISSAO", 204, 158, 60);
    lbPercentual = itempedido::Rotulo(this, g, "%", 268, 161, 16);
    // The discount is kept on the form but not offered.
    lbDesconto->SetVisible(false);
    // This visibility also steers the automatic save: SalvaAposPreco lets the price field save
    // only while the discount and the commission are both hidden.
    DBEdit5->SetVisible(false);
    itempedido::Rotulo(this, g, "Valor Total", 292, 142, 110);
    DBTextValorTotal = texto("DBTextValorTotal", "VALOR_TOTAL", 292, 161, 110);
    itempedido::Rotulo(this, g, "Total do Pedido", 410, 142, 120);
    DBTextTotalPedido = texto("DBTextTotalPedido", "VALOR_TOTAL_GERAL_PEDIDO", 410, 161, 130);
    lb_descricao_preco = itempedido::Rotulo(this, g, "", 8, 186, 530);

    CriaPaineisEstoque(g);

    // The optional panels go in two rows from the left, one under the other,
    // so a hidden panel or row leaves no gap: auxiliary quantity and customer
    // codes, then the item's price table and its FIFO campaign.
    auto *coluna = CriaControle<TPanel>(this, g, "pnlPaineisOpcionais", 8, 208, 760, 80);
    auto semFundo = [](TPanel *p) {
        p->SetCaption({});
        p->SetBevelOuter(bvNone);
        p->setAutoFillBackground(false); // the tab shows through
        return p;
    };
    semFundo(coluna);
    auto linha = [&](const char *nome, int h) {
        TPanel *l = semFundo(CriaControle<TPanel>(this, coluna, nome, 0, 0, 760, h));
        l->SetAlign(alTop);
        return l;
    };
    TPanel *linhaQuantidade = linha("pnlLinhaQuantidadeCliente", 50);
    TPanel *linhaTabela = linha("pnlLinhaTabelaCampanha", 30);
    // The watchers need no member variable, as each one belongs to the row given to it.
    auto *quantidadeCliente = new LinhaDePaineis(linhaQuantidade);
    auto *tabelaCampanha = new LinhaDePaineis(linhaTabela);
    // Returns the panel so that creating it, placing it in the row and storing its pointer fit in
    // one statement.
    auto naLinha = [](LinhaDePaineis *l, TPanel *painel) {
        painel->SetAlign(alLeft);
        l->Acompanha(painel);
        return painel;
    };
    pnlItemPedidoQtdeAuxiliar =
        naLinha(quantidadeCliente,
                CriaControle<TPanel>(this, linhaQuantidade, "pnlItemPedidoQtdeAuxiliar", 0, 0, 268, 44));
    pnlItemPedidoQtdeAuxiliar->SetCaption({});
    itempedido::Rotulo(this, pnlItemPedidoQtdeAuxiliar, "Quantidade Auxiliar", 4, 2);
    DBEdit10 = edit("DBEdit10", "QUANTIDADE_AUXILIAR", 4, 18, 110, pnlItemPedidoQtdeAuxiliar);
    texto("DBTextUnidadeProduto", "DESC_UNIDADE_PRODUTO", 120, 21, 130, pnlItemPedidoQtdeAuxiliar);

    pnlProdutoCliente = naLinha(
        quantidadeCliente, CriaControle<TPanel>(this, linhaQuantidade, "pnlProdutoCliente", 268, 0, 490, 44));
    pnlProdutoCliente->SetCaption({});
    itempedido::Rotulo(this, pnlProdutoCliente, "Item Pedido Cliente", 4, 2);
    edtItemPedidoCliente =
        edit("edtItemPedidoCliente", "CODIGO_ITEM_PEDIDO_CLIENTE", 4, 18, 110, pnlProdutoCliente);
    itempedido::Rotulo(this, pnlProdutoCliente, "Código Produto Cliente", 130, 2, 160);
    edtCodigoProdutoCliente =
        edit("edtCodigoProdutoCliente", "CODIGO_PRODUTO_CLIENTE", 130, 18, 200, pnlProdutoCliente);

    pnlTabelaPreco =
        naLinha(tabelaCampanha, CriaControle<TPanel>(this, linhaTabela, "pnlTabelaPreco", 0, 0, 378, 30));
    pnlTabelaPreco->SetCaption({});
    itempedido::Rotulo(this, pnlTabelaPreco, "Tabela Preço", 4, 7, 80);
    cmbTabelaPreco = CriaControle<TDBLookupComboBox>(this, pnlTabelaPreco, "cmbTabelaPreco", 90, 4, 270, 22);
    // Two sources meet in this control: DS_Item receives the chosen key in the item, while
    // DS_TabelaPreco_ supplies the rows to choose from. The user sees DESCRICAO and the item
    // stores SEQUENCIAL_TABELA_PRECO.
    cmbTabelaPreco->SetDataSource(DS_Item);
    cmbTabelaPreco->SetDataField(QStringLiteral("SEQUENCIAL_TABELA_PRECO"));
    cmbTabelaPreco->SetListSource(DS_TabelaPreco_.get());
    cmbTabelaPreco->SetKeyField(QStringLiteral("SEQUENCIAL_TABELA_PRECO"));
    cmbTabelaPreco->SetListField(QStringLiteral("DESCRICAO"));
    // The price table and campaign controls get their handlers here, beside their creation, and
    // not in LigaEventos.
    cmbTabelaPreco->OnCloseUp = [this](TObject *s) { cmbTabelaPrecoCloseUp(s); };
    cmbTabelaPreco->OnExit = [this](TObject *s) { cmbTabelaPrecoExit(s); };

    PnlItemPedidoCampanhaFIFO =
        naLinha(tabelaCampanha,
                CriaControle<TPanel>(this, linhaTabela, "PnlItemPedidoCampanhaFIFO", 378, 0, 380, 30));
    PnlItemPedidoCampanhaFIFO->SetCaption({});
    itempedido::Rotulo(this, PnlItemPedidoCampanhaFIFO, "Campanha", 4, 7, 100);
    edtI_CamanhaFIFO = edit("edtI_CamanhaFIFO", "ID_CAMPANHA_FIFO", 108, 4, 70, PnlItemPedidoCampanhaFIFO);
    edtI_CamanhaFIFO->OnExit = [this](TObject *s) { edtI_CamanhaFIFOExit(s); };
    edtI_CamanhaFIFO->OnKeyDown = [this](TObject *s, int &k, TShiftState sh) {
        edtI_CamanhaFIFOKeyDown(s, k, sh);
    };
    B_Campanha = CriaControle<TSpeedButton>(this, PnlItemPedidoCampanhaFIFO, "B_Campanha", 180, 4, 24, 22);
    B_Campanha->SetCaption(QStringLiteral("..."));
    B_Campanha->SetHint(QStringLiteral("Pesquisa de campanhas FIFO (F3)"));
    B_Campanha->OnClick = [this](TObject *s) { B_CampanhaClick(s); };
    texto("DBTextCampanhaFIFO", "DESCRICAO_CAMPANHA", 208, 7, 166, PnlItemPedidoCampanhaFIFO);
}

void TF_DigitacaoPedidoDetalheProduto::CriaPaineisEstoque(TWinControl *pai)
{
    // The last three parameters are references to pointers, so one lambda can fill the members of
    // either stock box.
    auto painel = [&](const char *nome, const char *titulo, TDataSource *ds, const char *volumes,
                      const char *botao, TDBText *&mostraVolumes, TDBText *&mostraQuantidade,
                      TSpeedButton *&atualiza) {
        // Both boxes are created on the same rectangle, so the two shown together without a move
        // would cover each other.
        auto *g = CriaControle<TGroupBox>(this, pai, nome, 550, 90, 216, 90);
        g->SetCaption(QString::fromUtf8(titulo));
        itempedido::Rotulo(this, g, "Volumes", 8, 20, 70);
        mostraVolumes = CriaControle<TDBText>(this, g, "", 84, 20, 100, 18);
        mostraVolumes->SetDataSource(ds);
        mostraVolumes->SetDataField(QString::fromLatin1(volumes));
        itempedido::Rotulo(this, g, "Quantidade", 8, 44, 70);
        mostraQuantidade = CriaControle<TDBText>(this, g, "", 84, 44, 80, 18);
        mostraQuantidade->SetDataSource(ds);
        // This column and UNIDADE_MEDIDA are fixed for both boxes, so both queries must return
        // them. Just the volume column differs: DISPONIVEL_CAIXA for the commercial stock and
        // DISPONIVEL for the quota.
        mostraQuantidade->SetDataField(QStringLiteral("DISPONIVEL_PESO"));
        auto *unidade = CriaControle<TDBText>(this, g, "", 166, 44, 40, 18);
        unidade->SetDataSource(ds);
        unidade->SetDataField(QStringLiteral("UNIDADE_MEDIDA"));
        atualiza = CriaControle<TSpeedButton>(this, g, botao, 186, 14, 24, 24);
        atualiza->SetCaption(QStringLiteral("↻"));
        atualiza->SetHint(QStringLiteral("Atualizar Situação do Cliente"));
        return g;
    };
    gbEstoqueVirtual =
        painel("gbEstoqueVirtual", "Estoque Comercial", DSQ_Estoque_venda, "DISPONIVEL_CAIXA",
               "btnAtualizaEstoque", DBTextVolumesEstoque, DBTextQuantidadeEstoque, btnAtualizaEstoque);
    gbEstoqueDisponibilidade =
        painel("gbEstoqueDisponibilidade", "Estoque Vendas (Cota)", DS_Disponibilidade, "DISPONIVEL",
               "SpeedButton1", DBTextVolumesCota, DBTextQuantidadeCota, SpeedButton1);
}

// The other tabs hold the controls their own rules act on.
void TF_DigitacaoPedidoDetalheProduto::CriaOutrasAbas()
{
    CriaAbaCriterio();
    CriaAbasExportacaoFaturamento();

    DBMemoObservacao = CriaControle<TDBMemo>(this, tabObs, "DBMemoObservacao", 0, 0, 770, 380);
    DBMemoObservacao->SetAlign(alClient);
    DBMemoObservacao->SetDataSource(DS_Item);
    DBMemoObservacao->SetDataField(QStringLiteral("OBSERVACAO"));
}

void TF_DigitacaoPedidoDetalheProduto::LigaEventos()
{
    // Runs once from the constructor. The lambdas capture this window, which owns the controls
    // that hold them.
    Codigo_Produto->OnEnter = [this](TObject *s) { Codigo_ProdutoEnter(s); };
    Codigo_Produto->OnExit = [this](TObject *s) { Codigo_ProdutoExit(s); };
    Codigo_Produto->OnKeyDown = [this](TObject *s, int &k, TShiftState sh) {
        Codigo_ProdutoKeyDown(s, k, sh);
    };
    B_Produto->OnClick = [this](TObject *s) { B_ProdutoClick(s); };
    // The three quantity fields share their handlers, and both handlers work on QUANTIDADE
    // whichever field was left. Changing just the auxiliary quantity therefore leaves QUANTIDADE
    // equal on entry and exit, and the price and total are not recomputed.
    for (TDBEdit *q : {DBEdit2, edtQtdeExpedido, DBEdit10}) {
        q->OnEnter = [this](TObject *s) { DBEdit2Enter(s); };
        q->OnExit = [this](TObject *s) { DBEdit2Exit(s); };
    }
    DBEdit3->OnExit = [this](TObject *s) { DBEdit3Exit(s); };
    DBEdit5->OnExit = [this](TObject *s) { DBEdit5Exit(s); };
    DBEdit5->OnKeyDown = [this](TObject *s, int &k, TShiftState sh) { DBEdit5KeyDown(s, k, sh); };
    DBEdit1->OnExit = [this](TObject *s) { DBEdit1Exit(s); };
    dbRgTipoUnidadeMedida->OnClick = [this](TObject *s) { dbRgTipoUnidadeMedidaClick(s); };
    dbRgTipoUnidadeMedida->OnExit = [this](TObject *s) { dbRgTipoUnidadeMedidaExit(s); };
    AdrockDBRadioGroup2->OnClick = [this](TObject *s) { AdrockDBRadioGroup2Click(s); };
    PageControl1->OnChange = [this](TObject *s) { PageControl1Change(s); };
    btnAtualizaEstoque->OnClick = [this](TObject *s) { btnAtualizaEstoqueClick(s); };
    SpeedButton1->OnClick = [this](TObject *s) { SpeedButton1Click(s); };
    // The menu shortcuts act only while their button is enabled.
    Novo1->OnClick = [this](TObject *) {
        if (B_Novo->Enabled())
            B_Novo->Click();
    };
    Grava1->OnClick = [this](TObject *) {
        if (B_Grava->Enabled())
            B_Grava->Click();
    };
    // FormDestroy frees the export dialog that FormCreate made.
    OnDestroy = [this](TObject *s) { FormDestroy(s); };
    LigaEventosCriterio();
}

// --- Helpers ------------------------------------------------------------------

TField *TF_DigitacaoPedidoDetalheProduto::Item(const char *campo) const
{
    // Gives the live field of the current item row, so a value set through it changes the item.
    // The dataset must be inserting or editing for that; see EditaItem.
    return Pedido_.Q_Item_Pedido()->FieldByName(QString::fromLatin1(campo));
}

TField *TF_DigitacaoPedidoDetalheProduto::Pedido(const char *campo) const
{
    // Same as Item, but for the order's header row.
    return Pedido_.MainTable()->FieldByName(QString::fromLatin1(campo));
}

bool TF_DigitacaoPedidoDetalheProduto::Inserindo() const
{
    // Inserindo and Alterando can both be false, when the row is merely being browsed. Code that
    // picks between the two has to allow for that third state.
    return Pedido_.Q_Item_Pedido()->State() == dsInsert;
}

bool TF_DigitacaoPedidoDetalheProduto::Alterando() const
{
    return Pedido_.Q_Item_Pedido()->State() == dsEdit;
}

void TF_DigitacaoPedidoDetalheProduto::EditaItem()
{
    // Edit is asked for only from a resting row; a row already being inserted or edited stays in
    // its state, so this can be called before any write.
    if (!Inserindo() && !Alterando())
        Pedido_.Q_Item_Pedido()->Edit();
}

QString TF_DigitacaoPedidoDetalheProduto::CodigoDigitado() const
{
    // Trimmed, so a code made of blanks counts as no code in the tests that guard saving and
    // moving on.
    return Item("CODIGO_PRODUTO")->AsString().trimmed();
}

void TF_DigitacaoPedidoDetalheProduto::FocaEditAposMensagem()
{
    // A new item goes back to its product code. An existing one goes to the quantity, because
    // FormShow disables its product code. A row that is just browsed moves no focus.
    TWinControl *alvo = Inserindo()   ? static_cast<TWinControl *>(Codigo_Produto)
                        : Alterando() ? static_cast<TWinControl *>(DBEdit2)
                                      : nullptr;
    // A control that is disabled or on a hidden page cannot take the focus, so it is asked first.
    if (alvo && alvo->CanFocus())
        alvo->SetFocus();
}

double TF_DigitacaoPedidoDetalheProduto::RetornaSequencialProduto(const QString &ACod)
{
    // A null lookup result is returned as 0, so a caller has to read 0 as "no such product" and
    // not as a key.
    const Variant v = BuscaValor(QStringLiteral("TELVO_VEN.PRODUTO"), QStringLiteral("SEQUENCIAL_PRODUTO"),
                                 QStringLiteral("CODIGO_PRODUTO"), {}, Variant(ACod.trimmed()));
    return ZeroSeNulo(v);
}

// --- Creation, show and close -------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::FormCreate(TObject *sender)
{
    TF_DetailGrid5::FormCreate(sender);
    // The export dialog is made once with the window and reused. The member and the global point
    // to the same object, and FormDestroy frees it through the member.
    DialogoExportacao_ = CreateForm<TF_DigitacaoPedidoDetalheProdutoExportacao>(this);
    F_DigitacaoPedidoDetalheProdutoExportacao = DialogoExportacao_;
    PnlItemPedidoCampanhaFIFO->SetVisible(false);
}

void TF_DigitacaoPedidoDetalheProduto::FormDestroy(TObject *)
{
    if (DialogoExportacao_)
        DialogoExportacao_->Free();
    DialogoExportacao_ = nullptr;
}

void TF_DigitacaoPedidoDetalheProduto::FormataQuantidade()
{
    // Three decimals are shown even for whole numbers, so 5 appears with three zeros after the
    // separator. The format is set on the field of the order's dataset, so it also reaches other
    // controls bound to that field.
    Item("QUANTIDADE")->DisplayFormat = QStringLiteral("###,###,##0.000");
}

void TF_DigitacaoPedidoDetalheProduto::Altera()
{
    // The item list shows the unit letter as "UN" or "KG"; the item opens on
    // its stored letter ("U", "P") as read, so an item opened and closed
    // untouched holds no change and a save never writes the letter back.
    TField *tipo = Item("TIPO_UNIDADE_MEDIDA");
    const QString lido = tipo->AsString();
    const QString guardado = itempedido::NormalizaUnidade(lido);
    TDataSet *itens = tipo->DataSet();
    // Only a resting row is corrected; one being inserted or edited, or an empty set, is left
    // alone. The correction has to come before the base class call below, while the dataset is
    // still in dsBrowse.
    if (guardado != lido && itens->State() == dsBrowse && !itens->IsEmpty())
        itens->SetCommittedValue(itens->CurrentRecord(), tipo, Variant(guardado));
    TF_DetailGrid5::Altera();
}

void TF_DigitacaoPedidoDetalheProduto::FormShow(TObject *sender)
{
    // Besides the normal showing, B_NovoClick calls this method directly after starting the next
    // item. Whatever belongs to a single item must therefore be reset here and not in FormCreate.
    TF_DetailGrid5::FormShow(sender);
    // As the quantity shows once the unit is left, from the start.
    FormataQuantidade();
    lbTipoVenda->SetVisible(Pedido_.vProducaoSobEncomenda());
    rgTipoVenda->SetVisible(Pedido_.vProducaoSobEncomenda());
    vMultiTabelaAppPedido = ZeroSeNulo(ValorConfiguracao(QStringLiteral("MULTI_TABELA_APP_PEDIDO"))) == 1;
    TabelaEmVigor();
    {
        auto q = ModuleQuery(itempedido::SqlAlmoxarifadoPadrao());
        q->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(Pedido("CODIGO_EMPRESA")->Value());
        q->Open();
        // No default warehouse gives 0. CalculaPesoMedio passes this value to the stock query, so
        // it must be read before that call further down.
        Codigo_Almoxarifado = q->IsEmpty() ? 0 : ZeroSeNulo(q->Fields(0)->Value());
    }
    Old_produto = Item("CODIGO_PRODUTO")->AsString();
    // Closed first so that figures of the previous item do not linger. A new item has no product
    // yet, so for it the query stays closed.
    Q_Disponibilidade->Close();
    if (!Inserindo())
        AbreDisponibilidade(Item("SEQUENCIAL_PRODUTO")->Value());
    Pedido_.set_old_sequencial_produto(Item("SEQUENCIAL_PRODUTO")->Value());
    sequencial_produto = ZeroSeNulo(Item("SEQUENCIAL_PRODUTO")->Value());
    PageControl1->SetActivePage(TabSheet1);
    AlteraPreco = PermiteAlterarPreco(vSequencialTabelaPreco);
    if (Codigo_Produto->Enabled() && Codigo_Produto->CanFocus())
        Codigo_Produto->SetFocus();
    CalculaPesoMedio();
    TravaPorSituacaoPedido();
    // The saved quantity is noted only for an existing item; for a new one the member keeps what
    // it had.
    if (Alterando())
        Quantidade = ZeroSeNulo(Item("QUANTIDADE")->Value());
    ComissaoAoMostrar();
    MostraCamposUsuario();
    AtualizaDadosReserva();
    AtualizaCriterioExpedicao();
    peso_anterior = 0;
    {
        auto q = ModuleQuery(itempedido::SqlCriterioFaturamento());
        q->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(Pedido("CODIGO_EMPRESA")->Value());
        q->Open();
        // No row counts as 0, and just the value 1 shows the billing criterion tab.
        vVisualizaCriterioFat = q->IsEmpty() ? 0 : static_cast<int>(ZeroSeNulo(q->Fields(0)->Value()));
    }
    TabSheet3->SetTabVisible(vVisualizaCriterioFat == 1);
    lb_descricao_preco->SetCaption({});
    // The condition covers the whole "or": a new item starts as "UN" whatever its letter, while an
    // existing item stored as "P" gives "KG".
    vUnidadeMedida = Inserindo() || Item("TIPO_UNIDADE_MEDIDA")->AsString() == QLatin1String("U")
                         ? QStringLiteral("UN")
                         : QStringLiteral("KG");
    MostraPaineisEstoque();
    MostraDestino(Item("Tipo_Classificacao")->AsString() == QLatin1String("CCO"));
    const bool simplificada = Pedido_.ProcessoSimplificadoExpedicaoManual();
    // This comes after TravaPorSituacaoPedido and overrides it for these controls. An existing
    // item keeps its product, unit and shipping mode, and a new one gets product and unit opened
    // again. A browsed row takes neither branch and keeps the earlier locks.
    if (Alterando()) {
        for (TControl *c : std::initializer_list<TControl *>{AdrockDBRadioGroup2, dbRgTipoUnidadeMedida,
                                                             Codigo_Produto, B_Produto})
            c->SetEnabled(false);
    } else if (Inserindo()) {
        for (TControl *c :
             std::initializer_list<TControl *>{dbRgTipoUnidadeMedida, Codigo_Produto, B_Produto})
            c->SetEnabled(true);
        AdrockDBRadioGroup2->SetEnabled(!simplificada);
    }
    HabilitaCriterioPorExpedicao(false);
    // Must be cleared for each item: B_GravaClick returns at once while it is set, and B_NovoClick
    // sets it just before calling here.
    Gravou = false;
    pnlProdutoCliente->SetVisible(Pedido_.vExigeInfPedidoCompraXML() == 1);
    // Needs both the order's requirement and shipping mode "B". AdrockDBRadioGroup2Click applies
    // the same pair when the mode is changed by hand, so the two places must agree.
    pnlItemPedidoQtdeAuxiliar->SetVisible(Pedido_.vExigeInfQtdeAuxiliar() == 1 &&
                                          Item("MODO_EMBARQUE")->AsString() == QLatin1String("B"));
    AjustaControlesSituacaoPedido();
    // The order's state may have enabled the tab again: an expedited item stays locked.
    HabilitaCriterioPorExpedicao(true);
    AjustaModoCriterio();
    AjustaAbaExportacao();
    // Null and 0 both mean no campaign. This follows the steps that enable controls, so that the
    // locks on the campaign and the price are not undone by them.
    if (ZeroSeNulo(Item("ID_CAMPANHA_FIFO")->Value()) > 0) {
        // A campaign item keeps its campaign and the campaign's price.
        PnlItemPedidoCampanhaFIFO->SetVisible(true);
        edtI_CamanhaFIFO->SetEnabled(false);
        B_Campanha->SetEnabled(false);
        DBEdit3->SetEnabled(false);
    }
    ChkFormaExpedicaoOLD = AdrockDBRadioGroup2->ItemIndex();
    // Comes after the steps that set the shipping mode's state, because it can only take
    // permission away. Run earlier, its refusal could be overwritten.
    PermiteAlterarFormaExpedicao();
    // The focus set near the top went to the product code if that was possible. An existing item
    // has it disabled by now, so the quantity takes the focus, after every lock has been applied.
    if (Alterando() && DBEdit2->Enabled() && DBEdit2->CanFocus())
        DBEdit2->SetFocus();
}

void TF_DigitacaoPedidoDetalheProduto::FormClose(TObject *sender, TCloseAction &action)
{
    // A refused quantity arrives as EAbort and keeps the window open. Other exceptions are not
    // caught here and go on to the caller.
    try {
        validaQuantidadeExpIndireta();
    } catch (const EAbort &) {
        action = caNone;
        return;
    }
    TF_DetailGrid5::FormClose(sender, action);
    // If the base class kept the window open, the steps below must not run, since they would
    // discard the item still being typed.
    if (action == caNone)
        return;
    TQuery *itens = Pedido_.Q_Item_Pedido();
    // What the user chose not to save is dropped with the window.
    if (itens->UpdatesPending() || itens->State() == dsInsert || itens->State() == dsEdit)
        itens->CancelUpdates();
    FormataQuantidade();
    Pedido_.set_inseriu(true);
    Pedido_.FocaAposItem();
    // The list is read again by the order's key, so that it shows what the database holds. A
    // dataset still in an editing state is left as it is, because closing it would throw that edit
    // away.
    if (itens->State() != dsEdit && itens->State() != dsInsert) {
        itens->Close();
        itens->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))
            ->SetValue(Pedido("SEQUENCIAL_PEDIDO")->Value());
        itens->Open();
    }
}

void TF_DigitacaoPedidoDetalheProduto::FormKeyPress(TObject *, QChar &key)
{
    if (key == QLatin1Char('\r')) {
        TWinControl *ativo = ActiveControl();
        // Enter moves on like Tab, except in a memo, where it has to stay a line break.
        if (!dynamic_cast<TCustomMemo *>(ativo)) {
            SelectNext();
            // The key is cleared so that the control does not handle the same Enter a second time.
            key = QChar();
            // Enter never stops on a radio group.
            for (int i = 0; i < 8 && dynamic_cast<TRadioGroup *>(ActiveControl()); ++i)
                SelectNext();
        }
    }
    Application.ProcessMessages();
}

// --- Locking and the shipping mode ---------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::TravaPorSituacaoPedido()
{
    // Gathers the facts about the order and the item, lets itempedido::TravaPorSituacao decide,
    // and applies the answer below. The reading and the applying live here; the decision itself
    // does not.
    itempedido::SituacaoPedidoItem s;
    s.fechado = ZeroSeNulo(Pedido("FECHADO")->Value()) == 1;
    s.derivado = !Pedido("SEQUENCIAL_PEDIDO_ORIGEM")->IsNull();
    // A closed or derived order skips this query, and `refaturamento` keeps its default. Otherwise
    // either a row found or the origin "BO" sets it.
    if (!s.fechado && !s.derivado) {
        auto q = ModuleQuery(itempedido::SqlPedidoRefaturado());
        q->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(Pedido("SEQUENCIAL_PEDIDO")->Value());
        q->Open();
        s.refaturamento = !q->IsEmpty() || Pedido_.origem() == QLatin1String("BO");
    }
    s.expedicaoSimplificada = Pedido_.ProcessoSimplificadoExpedicaoManual();
    s.tipoUnidade = Item("TIPO_UNIDADE_MEDIDA")->AsString();
    s.travaQuantidade = ZeroSeNulo(Item("trava_qtde_item_refaturado")->Value()) == 1;
    const itempedido::TravaItem t = itempedido::TravaPorSituacao(s);
    Codigo_Produto->SetEnabled(t.produto);
    dbRgTipoUnidadeMedida->SetEnabled(t.unidade);
    AdrockDBRadioGroup2->SetEnabled(t.formaExpedicao);
    B_Produto->SetEnabled(t.pesquisa);
    DBEdit2->SetEnabled(t.quantidade);
    // The price lock is optional: with no value the field keeps its present state, unlike the
    // other controls here, which are set either way.
    if (t.preco)
        DBEdit3->SetEnabled(*t.preco);
    pnlRefaturamento->SetVisible(t.painelRefaturamento);
    edtQtdeExpedido->SetEnabled(t.quantidadeExpedida);
    for (TSpeedButton *b : {btnincluiNEEXP, btnAlteraItemExp, btnexcluiItemExp})
        b->SetEnabled(t.botoesExportacao);
}

void TF_DigitacaoPedidoDetalheProduto::AjustaControlesSituacaoPedido()
{
    // In this case just the new and save buttons are set. Any other order has the whole of the
    // listed tabs and the toolbar switched according to whether it may be altered.
    if (Pedido_.origem() == QLatin1String("BO") &&
        Pedido("SITUACAO_PED")->AsString() != QLatin1String("Faturado")) {
        // One item per opening from an incident report.
        B_Novo->SetEnabled(false);
        B_Grava->SetEnabled(true);
    } else {
        const bool altera = Pedido_.alterarPedido();
        for (TWinControl *c : std::initializer_list<TWinControl *>{TabSheet2, TabSheet3, tabObs, ToolBar1})
            HabilitaControles(c, altera);
    }
    // Comes after the toolbar was switched, which may have disabled this button too; the user must
    // be able to leave an order that cannot be altered.
    B_Sair->SetEnabled(true);
    if (Pedido_.pnlNotaDevolucaoVisivel())
        AdrockDBRadioGroup2->SetEnabled(false);
}

bool TF_DigitacaoPedidoDetalheProduto::BloqueiaFormaExpedicaoEmpresa()
{
    auto q = ModuleQuery(itempedido::SqlBloqueiaFormaExpedicao());
    q->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(Pedido("CODIGO_EMPRESA")->Value());
    q->Open();
    // A company without a row counts as not blocked, and just the value 1 blocks.
    return !q->IsEmpty() && ZeroSeNulo(q->Fields(0)->Value()) == 1;
}

// Narrows the shipping mode's enabled state: a choice the order's state or
// the item's mode already locked stays locked.
void TF_DigitacaoPedidoDetalheProduto::PermiteAlterarFormaExpedicao()
{
    // Starts as refused, which is the final answer for the simplified process. If the company
    // blocks the choice, the user needs a row in the permission query. If it does not, the order's
    // own flag must be 0 or null.
    bool permite = false;
    if (!Pedido_.ProcessoSimplificadoExpedicaoManual()) {
        if (BloqueiaFormaExpedicaoEmpresa()) {
            auto q = ModuleQuery(itempedido::SqlUsuarioFormaExpedicao());
            q->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(Pedido("CODIGO_EMPRESA")->Value());
            q->ParamByName(QStringLiteral("USUARIO"))->SetAsString(UsuarioBanco());
            q->Open();
            permite = !q->IsEmpty();
        } else {
            permite = ZeroSeNulo(Pedido("BLOQUEIA_FORMA_EXPEDICAO")->Value()) == 0;
        }
    }
    AdrockDBRadioGroup2->SetEnabled(AdrockDBRadioGroup2->Enabled() && permite);
}

void TF_DigitacaoPedidoDetalheProduto::AdrockDBRadioGroup2Click(TObject *)
{
    const QString modo = Item("MODO_EMBARQUE")->AsString();
    if (modo == QLatin1String("L")) {
        pnlItemPedidoQtdeAuxiliar->SetVisible(false);
    } else if (modo == QLatin1String("B")) {
        if (Pedido_.ProcessoSimplificadoExpedicaoManual()) {
            // In the simplified process the mode is locked as soon as it is "B", and the auxiliary
            // quantity panel is left as it was.
            AdrockDBRadioGroup2->SetEnabled(false);
            return;
        }
        // Showing or hiding this panel also updates the row that holds it, through the
        // LinhaDePaineis watching it.
        if (Pedido_.vExigeInfQtdeAuxiliar() == 1)
            pnlItemPedidoQtdeAuxiliar->SetVisible(true);
    }
}

void TF_DigitacaoPedidoDetalheProduto::MostraCamposUsuario()
{
    // Closed and reopened at each showing, so a permission changed in the meantime takes effect
    // without restarting the program.
    Q_Parametro_Funcionario->Close();
    Q_Parametro_Funcionario->Open();
    auto flag = [this](const char *coluna) {
        // A user without a row has neither permission: both the validation check box and the
        // shipping criterion tab stay hidden.
        return !Q_Parametro_Funcionario->IsEmpty() &&
               ZeroSeNulo(Q_Parametro_Funcionario->FieldByName(QString::fromLatin1(coluna))->Value()) == 1;
    };
    ckbDesativarValidacao->SetVisible(flag("PERMITE_DESATIVAR_VALIDACAO"));
    TabSheet2->SetTabVisible(flag("VISUALIZA_CRITERIO_EXPEDICAO"));
}

void TF_DigitacaoPedidoDetalheProduto::MostraDestino(bool visivel)
{
    for (TControl *c : std::initializer_list<TControl *>{lbMercadoDestino, edtDestinoAbate, btnDestinoAbate,
                                                         DBTextDestinoAbate})
        c->SetVisible(visivel);
}

// --- Units, quantities, weight and total ---------------------------------------

void TF_DigitacaoPedidoDetalheProduto::CalculaPesoMedio()
{
    // Collects what CalculaMedia needs and stores its results in members and labels. Nothing is
    // written to the item, so this can run without putting the row in edit.
    itempedido::EntradaMedia e;
    e.tipoUnidade = Item("TIPO_UNIDADE_MEDIDA")->AsString();
    e.unidadeProduto = Item("CODIGO_UNIDADE_MEDIDA")->AsString();
    e.quantidade = ZeroSeNulo(Item("QUANTIDADE")->Value());
    e.expedidoItem = ZeroSeNulo(Item("EXPEDIDO_ITEM")->Value()) == 1;
    {
        auto q = ModuleQuery(itempedido::SqlExpedidoItem());
        q->ParamByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"))
            ->SetValue(Item("SEQUENCIAL_ITEM_PEDIDO")->Value());
        q->Open();
        e.pesoExpedido = ZeroSeNulo(q->FieldByName(QStringLiteral("PESO_EXPEDIDO"))->Value());
        e.unidadesExpedidas = ZeroSeNulo(q->FieldByName(QStringLiteral("QUANTIDADE_EXPEDIDA"))->Value());
    }
    e.estoqueReservado =
        ZeroSeNulo(
            Pedido_.Q_Parametros()->FieldByName(QStringLiteral("utiliza_estoque_reservado"))->Value()) == 1;
    // The flag alone is not enough: an item marked as shipped with weight 500 but 0 units still
    // takes its weight from the product, as does one with no shipped weight.
    const bool expedido = e.expedidoItem && e.pesoExpedido != 0 && e.unidadesExpedidas != 0;
    if (!expedido) {
        // With reserved stock the average weight comes from the stock, otherwise from the
        // product's net weight. The three parameters set in the block below belong to the stock
        // query alone.
        auto q = ModuleQuery(e.estoqueReservado ? itempedido::SqlPesoMedioEstoque()
                                                : itempedido::SqlPesoLiquido());
        q->ParamByName(QStringLiteral("CODIGO_PRODUTO"))->SetAsString(CodigoDigitado());
        if (e.estoqueReservado) {
            q->ParamByName(QStringLiteral("codigo_empresa"))->SetValue(Pedido("CODIGO_EMPRESA")->Value());
            // The server's time is used so that the result does not depend on the clock of the
            // workstation.
            q->ParamByName(QStringLiteral("data_emissao"))->SetAsDateTime(DataHoraServidor());
            q->ParamByName(QStringLiteral("codigo_almoxarifado"))->SetAsFloat(Codigo_Almoxarifado);
        }
        q->Open();
        // `pesoUnidade` is an optional: without a row it stays empty, which is not the same as a
        // weight of 0 that was found.
        if (!q->IsEmpty())
            e.pesoUnidade = ZeroSeNulo(q->Fields(0)->Value());
        // The stock may give no row or an average of 0; both fall back to the net weight. Without
        // reserved stock the first query already was the net weight, so it is not repeated.
        if (e.estoqueReservado && (!e.pesoUnidade || *e.pesoUnidade == 0)) {
            auto liquido = ModuleQuery(itempedido::SqlPesoLiquido());
            liquido->ParamByName(QStringLiteral("CODIGO_PRODUTO"))->SetAsString(CodigoDigitado());
            liquido->Open();
            e.pesoLiquido = liquido->IsEmpty() ? 0 : ZeroSeNulo(liquido->Fields(0)->Value());
        }
    }
    const itempedido::MediaItem m = itempedido::CalculaMedia(e);
    // Valor_Total reads xPeso from the member, so it must call this method before it fills in its
    // own input.
    xPeso = m.xPeso;
    MediaQuantidade = m.MediaQuantidade;
    MediaPeso = m.MediaPeso;
    lbDescMedia->SetCaption(m.descricao);
    lbMedia->SetCaption(m.texto);
}

void TF_DigitacaoPedidoDetalheProduto::Valor_Total()
{
    // Refreshes xPeso first; a total computed with the weight of an earlier product or unit would
    // be wrong.
    CalculaPesoMedio();
    itempedido::EntradaTotal e;
    e.tipoUnidade = Item("TIPO_UNIDADE_MEDIDA")->AsString();
    e.unidadeProduto = Item("CODIGO_UNIDADE_MEDIDA")->AsString();
    e.quantidade = ZeroSeNulo(Item("QUANTIDADE")->Value());
    e.valorUnitario = ZeroSeNulo(Item("VALOR_UNITARIO")->Value());
    e.desconto = ZeroSeNulo(Item("DESCONTO")->Value());
    e.xPeso = xPeso;
    const Variant moeda = ValorConfiguracao(QStringLiteral("MOEDA_ESTRANGEIRA1"));
    // Both the country setting and the currency must match. The null test matters because
    // IndiceMoedaTabela starts at 0, and a currency that is not configured must not pass for a
    // match.
    e.moedaEstrangeira = ZeroSeNulo(ValorConfiguracao(QStringLiteral("CODIGO_PAIS_EMPRESA"))) == 5860 &&
                         !moeda.IsNull() && moeda.ToDouble() == IndiceMoedaTabela;
    const double total = itempedido::ValorTotalItem(e);
    // The total is a field of the item, so the row must be in edit before it is written. As a
    // result, even an unchanged row goes into edit when a field that calls this method is left.
    EditaItem();
    Item("VALOR_TOTAL")->SetAsFloat(total);
}

void TF_DigitacaoPedidoDetalheProduto::dbRgTipoUnidadeMedidaClick(TObject *)
{
    EditaItem();
    // The number belonged to the old unit: 10 typed as units would otherwise stand as 10 kilos.
    Item("QUANTIDADE")->Clear();
}

void TF_DigitacaoPedidoDetalheProduto::dbRgTipoUnidadeMedidaExit(TObject *)
{
    // The fields below can be written only while the row is inserting or editing, and leaving the
    // group should not start an edit by itself.
    if (!Inserindo() && !Alterando())
        return;
    FormataQuantidade();
    // Only "U" reads as UNIDADE; any other content, an empty one included, reads as QUILOS.
    // DBEdit2Enter splits the units the same way.
    Item("DESC_UNIDADE")
        ->SetAsString(Item("TIPO_UNIDADE_MEDIDA")->AsString() != QLatin1String("U")
                          ? QStringLiteral("QUILOS")
                          : QStringLiteral("UNIDADE"));
    CalculaPesoMedio();
    Item("NOME")->SetValue(BuscaValor(QStringLiteral("TELVO_VEN.PRODUTO"), QStringLiteral("DESCRICAO"),
                                      QStringLiteral("CODIGO_PRODUTO"), {}, Variant(CodigoDigitado())));
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit2Enter(TObject *)
{
    vUnidadeMedida = Item("TIPO_UNIDADE_MEDIDA")->AsString() != QLatin1String("U") ? QStringLiteral("KG")
                                                                                   : QStringLiteral("UN");
    // Without a product there is nothing to give a quantity for, so the focus returns to the code
    // and Old_quantidade is not renewed.
    if (CodigoDigitado().isEmpty() && Codigo_Produto->CanFocus()) {
        Codigo_Produto->SetFocus();
        return;
    }
    // DBEdit2Exit compares against this: entering with 10 and leaving with 12 recomputes, while
    // leaving with 10 does not.
    Old_quantidade = ZeroSeNulo(Item("QUANTIDADE")->Value());
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit2Exit(TObject *)
{
    // The check is skipped when the window has no active control.
    if (ActiveControl())
        VerificaExpedicao();
    New_quantidade = ZeroSeNulo(Item("QUANTIDADE")->Value());
    if ((Inserindo() || Alterando()) && Old_quantidade != New_quantidade) {
        // The price step comes first because Valor_Total multiplies by VALOR_UNITARIO; the other
        // way round, the total could rest on the earlier price.
        PrecoNaQuantidade();
        Valor_Total();
    }
}

// --- Automatic save and the save paths ------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::AvancaProximoItem(bool avanca)
{
    // Clicking the new button saves the item and starts the next. It happens only for an insert
    // with a code and an enabled code field, which is why callers enable Codigo_Produto before
    // calling.
    if (avanca && !CodigoDigitado().isEmpty() && Codigo_Produto->Enabled() && Inserindo())
        B_Novo->Click();
}

// The last visible field of the row price, discount, commission does the automatic save. The price
// does it only when both others are hidden; otherwise the exit of the later field takes over.
// Origin "BO" never saves from the price.
bool TF_DigitacaoPedidoDetalheProduto::SalvaAposPreco() const
{
    return Pedido_.origem() != QLatin1String("BO") && !DBEdit5->Visible() && !DBEdit1->Visible();
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit3Exit(TObject *)
{
    // Also leaves the row inserting or editing, which the choice further down relies on.
    Valor_Total();
    if (!SalvaAposPreco())
        return;
    // A zero or missing price or quantity stops the automatic save. While the export tab is
    // visible, leaving the price does not save either.
    if (ZeroSeNulo(Item("VALOR_UNITARIO")->Value()) > 0 && ZeroSeNulo(Item("QUANTIDADE")->Value()) > 0 &&
        !TabSheetExport->TabVisible()) {
        // The code field is opened only if the product search button is, so a product locked by
        // the order's state stays locked.
        if (!Codigo_Produto->Enabled())
            Codigo_Produto->SetEnabled(B_Produto->Enabled());
        // An existing item is saved; a new one is saved and followed by another, through
        // B_NovoClick.
        if (Alterando())
            B_GravaClick(B_Grava);
        else if (Inserindo())
            AvancaProximoItem(true);
    }
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit5Exit(TObject *)
{
    Valor_Total();
    // With the commission visible the save waits for that field, which comes after this one.
    if (!DBEdit1->Visible() && ZeroSeNulo(Item("VALOR_UNITARIO")->Value()) > 0) {
        Codigo_Produto->SetEnabled(true);
        AvancaProximoItem(true);
    }
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit5KeyDown(TObject *, int &key, TShiftState)
{
    if (key == VK_RETURN)
        AvancaProximoItem(true);
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit1Exit(TObject *)
{
    // The commission is the last field of the row, so unlike the discount it has no later field to
    // leave the save to.
    Valor_Total();
    Codigo_Produto->SetEnabled(true);
    // Like the price and discount fields, no automatic save without a price.
    if (ZeroSeNulo(Item("VALOR_UNITARIO")->Value()) > 0)
        AvancaProximoItem(true);
}

void TF_DigitacaoPedidoDetalheProduto::B_GravaClick(TObject *sender)
{
    // Moving the focus makes the field being typed run its exit handler, so its value and the new
    // total are in the item before it is saved.
    if (Codigo_Produto->CanFocus())
        Codigo_Produto->SetFocus();
    // Must follow the focus change: leaving the price can run DBEdit3Exit, which calls this method
    // and saves. The outer call then finds Gravou set and stops, so the item is not saved twice.
    if (Gravou)
        return;
    if (CodigoDigitado().isEmpty()) {
        MessageDlg(QStringLiteral("Informe os dados antes de gravar !"), mtWarning, mbOKOnly);
        FocaEditAposMensagem();
        // Abort raises EAbort, which ends the save without a further message, so the caller does
        // not carry on as if the item had been saved.
        Abort();
    }
    validaQuantidadeExpIndireta();
    Valor_Total();
    // Set before the save and not after it, so a second request arriving while the base class
    // works returns at once.
    Gravou = true;
    try {
        TF_DetailGrid5::B_GravaClick(sender);
    } catch (...) {
        RefrescaEstoqueAposFalha();
        // Cleared so that the user can correct the item and save again; while it stayed set, every
        // further try would return early. The exception then goes on unchanged to the caller.
        Gravou = false;
        throw;
    }
}

void TF_DigitacaoPedidoDetalheProduto::B_NovoClick(TObject *sender)
{
    // An empty code means there is no item to save, so the window just waits for one.
    if (CodigoDigitado().isEmpty()) {
        if (Codigo_Produto->CanFocus())
            Codigo_Produto->SetFocus();
        return;
    }
    // A refusal leaves here by exception, before the controls are changed or anything is saved.
    validaQuantidadeExpIndireta();
    Codigo_Produto->SetEnabled(true);
    Valor_Total();
    // Reads the item being saved, so it has to come before Novo moves to the next row. FormShow
    // brings the panel back for an item that has a campaign.
    if (ZeroSeNulo(Item("ID_CAMPANHA_FIFO")->Value()) == 0)
        PnlItemPedidoCampanhaFIFO->SetVisible(false);
    try {
        // Novo runs only if Grava did not throw, so a failed save does not lose the typed item
        // behind a new one.
        Grava();
        Novo();
    } catch (...) {
        // The window stays on the unsaved item: a refusal already showed its
        // message; any other error still reaches the error window.
        RefrescaEstoqueAposFalha();
        Gravou = false;
        // Reported here and not rethrown, unlike in B_GravaClick, so the exit handlers that
        // clicked the button carry on normally. The current exception is available only inside
        // this catch block.
        Application.HandleException(this, std::current_exception());
        return;
    }
    // Keeps B_GravaClick from acting while FormShow loads the new item and moves the focus;
    // FormShow clears the flag again once the item's state is read.
    Gravou = true;
    FormShow(sender);
}

void TF_DigitacaoPedidoDetalheProduto::RefrescaEstoqueAposFalha()
{
    // Reads the stock for the typed code again after a failed save, so the boxes do not keep
    // figures from before the attempt. Without a code there is nothing to look up.
    if (!CodigoDigitado().isEmpty())
        Estoque_Vendas(CodigoDigitado());
}
