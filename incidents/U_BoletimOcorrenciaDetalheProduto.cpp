/*
 * Builds and runs the dialog for one returned product of an incident report. The user gives an
 * order, a product and a reason, then one of three return modes: by order, by label or by
 * production date. Leaving a box or ticking a mode runs a lookup that copies sale data into the
 * current item row, and the returned value is recalculated from quantity and unit price. FormShow
 * must run first, since it records the stored product and reason that later handlers compare
 * against. Refused lookups show a message, return the focus and abort the running handler.
 */
#include "U_BoletimOcorrenciaDetalheProduto.h"

#include "BoletimItensSQL.h"
#include "ComandoBoletim.h"
#include "ControlesBoletim.h"
#include "CriaControle.h"
#include "ModuleQuery.h"
#include "PesquisaNoCampo.h"
#include "U_BoletimOcorrenciaDetalhe.h"
#include "U_PesquisaGlobal5.h"
#include "U_RotinasBanco.h"
#include "U_RotinasInterface.h"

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

#include <algorithm>
#include <limits>

TF_BoletimOcorrenciaDetalheProduto *F_BoletimOcorrenciaDetalheProduto = nullptr;

namespace {

// Wide enough for the longest caption of a figure ("Peso Devolvido (Kg)").
constexpr int LarguraFigura = 126;
// Column pitch of the figures: a width of 126 plus a gap of 4.
constexpr int PassoFigura = 130;

void RotuloDoDialogo(TComponent *owner, TWinControl *parent, const char *texto, int l, int t,
                     int w = LarguraFigura)
{
    boletim::Rotulo(owner, parent, QString::fromUtf8(texto), l, t, w);
}

using boletim::HabilitaComCor;

// A refusal of a lookup: the error, the focus back in its box, the handler stopped.
[[noreturn]] void RecusaNoDialogo(const QString &mensagem, TWinControl *foco, TMsgDlgType tipo = mtError)
{
    // The order matters: the message is shown, the focus is set, and Abort comes last because it
    // leaves by a silent exception. Callers rely on this and put no return after a refusal.
    MessageDlg(mensagem, tipo, mbOKOnly);
    if (foco->CanFocus())
        foco->SetFocus();
    Abort();
}

// Captions may hold accented letters and are decoded as UTF-8, while field names are read as
// Latin-1.
struct ColunaVenda
{
    const char *campo, *titulo;
    int largura;
};

// The grid shows the columns in this order. SELECIONA has to stay in the table, because
// CriaUltimasVendas looks its column up by name and uses it without a null test.
const ColunaVenda ColunasVenda[] = {
    {"SELECIONA", "Sel.", 36},          {"NOTA_VENDA", "Nota Venda", 80},
    {"PEDIDO", "Pedido", 70},           {"DATA_FATURAMENTO", "Data Faturamento", 124},
    {"QUANTIDADE", "Quantidade", 80},   {"PESO", "Peso", 90},
    {"VALOR_UNITARIO", "Unitário", 90}, {"DESCRICAO_UNIDADE_MEDIDA", "Unidade", 60},
    {"VALOR_TOTAL", "Total", 100}};

// Applied by Q_UltimasVendasAfterOpen. With ",0.000" a weight of 1234.5 shows thousands grouping
// and three decimals, as in 1,234.500, using the separators in force.
const std::pair<const char *, const char *> FormatosVenda[] = {
    {"PESO", ",0.000"}, {"VALOR_UNITARIO", ",0.0000"}, {"VALOR_TOTAL", ",0.00"}};

// The caller owns the query; the name is set so that the component can be told apart from the
// others.
std::unique_ptr<TQuery> ConsultaDoDialogo(const char *nome, const QString &sql)
{
    auto q = ModuleQuery(sql);
    q->Name = QString::fromLatin1(nome);
    return q;
}

} // namespace

// The raw query pointers are views of the owning pointers set in the same list, so the owners must
// be declared before them in the class. The base gets no parent; the record window is kept in
// Detalhe_, through which the report row is read. Q_UltimasVendas receives its statement later, in
// AbreUltimasVendas.
TF_BoletimOcorrenciaDetalheProduto::TF_BoletimOcorrenciaDetalheProduto(TF_BoletimOcorrenciaDetalhe *detalhe)
    : TF_DetailGrid5(nullptr),
      SifProducaoOwned_(ConsultaDoDialogo("Q_SifProducao", boletim::SqlSifProducao())),
      UltimasVendasOwned_(ConsultaDoDialogo("Q_UltimasVendas", {})),
      UpdUltimasVendasOwned_(std::make_unique<TUpdateSQL>()),
      DSUltimasVendasOwned_(std::make_unique<TDataSource>(UltimasVendasOwned_.get())),
      PedidoOwned_(ConsultaDoDialogo("Q_Pedido", boletim::SqlPedidoProduto())),
      LoteEntradaOwned_(ConsultaDoDialogo("Q_LoteEntrada", boletim::SqlLoteEntrada())),
      NumeroCaixaOwned_(ConsultaDoDialogo("Q_NumeroCaixa", boletim::SqlNumeroCaixa())),
      LoteEntrada1Owned_(ConsultaDoDialogo("Q_LoteEntrada1", boletim::SqlLoteEntrada1())),
      Q_SifProducao(SifProducaoOwned_.get()), Q_UltimasVendas(UltimasVendasOwned_.get()),
      Upd_UltimasVendas(UpdUltimasVendasOwned_.get()), DS_UltimasVendas(DSUltimasVendasOwned_.get()),
      Q_Pedido(PedidoOwned_.get()), Q_LoteEntrada(LoteEntradaOwned_.get()),
      Q_NumeroCaixa(NumeroCaixaOwned_.get()), Q_LoteEntrada1(LoteEntrada1Owned_.get()), Detalhe_(detalhe)
{
    SetName(QStringLiteral("F_BoletimOcorrenciaDetalheProduto"));
    SetCaption(QStringLiteral("Boletim Ocorrência Detalhe Produto"));
    resize(830, 600);
    // The ticks only pick a sale: the update object has no statements and
    // the cache is never applied.
    Q_UltimasVendas->CachedUpdates = true;
    Q_UltimasVendas->SetUpdateObject(Upd_UltimasVendas);
    // Posting a tick is the event that hands the sale to the item, so the selection logic hangs on
    // BeforePost, where it can still be refused.
    Q_UltimasVendas->BeforePost = [this](TDataSet *d) { Q_UltimasVendasBeforePost(d); };
    Q_UltimasVendas->AfterOpen = [this](TDataSet *d) { Q_UltimasVendasAfterOpen(d); };
    CriaControles();
}

// The global is cleared only when it points at this instance, so destroying one dialog does not
// lose the pointer to another.
TF_BoletimOcorrenciaDetalheProduto::~TF_BoletimOcorrenciaDetalheProduto()
{
    if (F_BoletimOcorrenciaDetalheProduto == this)
        F_BoletimOcorrenciaDetalheProduto = nullptr;
}

// Creates and binds the controls first and attaches the handlers last, because handlers such as
// DBEdit1Exit reach controls of other groups that must already exist.
void TF_BoletimOcorrenciaDetalheProduto::CriaControles()
{
    TDataSource *ds = Detalhe_->DS_boletim_ocorrencia_dev_item;
    // Binds a control to a field of the item row held by the record window; edits therefore go
    // straight into that row.
    auto liga = [ds](TDBLinked *c, const char *campo) {
        c->SetDataSource(ds);
        c->SetDataField(QString::fromLatin1(campo));
    };
    pnlCabecalho = CriaControle<TPanel>(this, this, "pnlCabecalho", 0, 0, 830, 78);
    pnlCabecalho->SetAlign(alTop);
    pnlCabecalho->SetCaption({});
    Panel8 = CriaControle<TPanel>(this, pnlCabecalho, "Panel8", 0, 0, 830, 26);
    Panel8->SetAlign(alTop);
    Panel8->SetCaption({});
    // A code with its search button and the description it finds.
    auto linhaBusca = [&](TPanel *pai, const char *rotulo, int topo, const char *edit, const char *campo,
                          const char *botao, const char *texto, const char *descricao, TDBEdit *&codigo,
                          TSpeedButton *&busca, TDBText *&mostra) {
        RotuloDoDialogo(this, pai, rotulo, 8, topo + 3, 60);
        // The last three parameters are references to the class members, so this call fills in the
        // box, button and text the handlers use later.
        codigo = CriaControle<TDBEdit>(this, pai, edit, 70, topo, 90, 22);
        liga(codigo, campo);
        busca = CriaControle<TSpeedButton>(this, pai, botao, 162, topo, 24, 22);
        busca->SetCaption(QStringLiteral("..."));
        mostra = CriaControle<TDBText>(this, pai, texto, 192, topo + 3, 400, 18);
        liga(mostra, descricao);
    };
    linhaBusca(Panel8, "Pedido", 2, "DBEdit7", "SEQUENCIAL_PEDIDO", "SpeedButton2", "DBText15", "DESC_NOTA",
               DBEdit7, SpeedButton2, DBText15);

    // Takes what the header leaves below the 26 high order row. When FormShow hides that row, this
    // panel moves up.
    auto *dados = CriaControle<TPanel>(this, pnlCabecalho, "pnlProdutoMotivo", 0, 26, 830, 52);
    dados->SetAlign(alClient);
    dados->SetCaption({});
    linhaBusca(dados, "Produto", 2, "DBEdit1", "CODIGO_PRODUTO", "SpeedButton1", "DBText1", "DESC_PRODUTO",
               DBEdit1, SpeedButton1, DBText1);
    linhaBusca(dados, "Motivo", 26, "DBEdit5", "CODIGO_MOTIVO_DEVOLUCAO_VENDA", "SpeedButton3", "DBText4",
               "DESCRICAO_MOTIVO", DBEdit5, SpeedButton3, DBText4);

    // One group per mode, below the header whatever its height: its box, its
    // entry fields and its read-only figures.
    auto *modos = CriaControle<TPanel>(this, this, "pnlModos", 0, 78, 830, 480);
    modos->SetAlign(alClient);
    modos->SetCaption({});
    auto grupo = [&](const char *nome, const char *caixa, const char *titulo, int topo, TCheckBox *&check,
                     int altura = 104) {
        // Returns the group and sets its tick box through the reference. With the default height
        // of 104 and steps of 108, the groups start at 4, 112 and 220 with a gap of 4 between
        // them.
        auto *g = CriaControle<TGroupBox>(this, modos, nome, 4, topo, 820, altura);
        g->SetCaption({});
        check = CriaControle<TCheckBox>(this, g, caixa, 8, 2, 260, 20);
        check->SetCaption(QString::fromUtf8(titulo));
        return g;
    };
    // A figure in column `coluna` and row `linha` of the figures starting at `esquerda`.
    auto figura = [&](TGroupBox *g, const char *titulo, const char *campo, int coluna, int linha,
                      int esquerda = 150) {
        // Column 3, row 1 with the default left edge gives l = 150 + 3 * 130 = 540 and t = 26 + 36
        // = 62; the value goes 16 lower, at 78.
        const int l = esquerda + coluna * PassoFigura, t = 26 + linha * 36;
        RotuloDoDialogo(this, g, titulo, l, t);
        auto *f = CriaControle<TDBText>(this, g, "", l, t + 16, LarguraFigura, 18);
        liga(f, campo);
        // Remembers which group the figure belongs to, so MostraFiguras can show one group and
        // hide the rest.
        Figuras_.push_back({g, f});
    };
    const int topo = 4;
    GroupBox4 = grupo("GroupBox4", "CheckPedido", "Devolução por Pedido", topo, CheckPedido);
    RotuloDoDialogo(this, GroupBox4, "Qtde Devolvido", 8, 26);
    // Bound to the same field as DBEdit3 in the production date group. AtivaModo opens at most one
    // of the two, so the quantity is entered in one place at a time.
    DBEdit6 = CriaControle<TDBEdit>(this, GroupBox4, "DBEdit6", 8, 42, 100, 22);
    liga(DBEdit6, "QUANTIDADE_BO");
    // The dialog shows quantities with three decimals (the item list keeps six).
    DBEdit6->SetDisplayFormat(QStringLiteral(",0.000"));
    auto *un6 = CriaControle<TDBText>(this, GroupBox4, "DBTextUnidadePedido", 112, 45, 30, 18);
    liga(un6, "DESCRICAO_UNIDADE_MEDIDA");
    figura(GroupBox4, "Valor Devolvido", "VALOR_TOTAL", 0, 0);
    figura(GroupBox4, "Pedido", "SEQUENCIAL_PEDIDO", 1, 0);
    figura(GroupBox4, "Quantidade Vendida", "QUANTIDADE_VENDIDA", 2, 0);
    figura(GroupBox4, "Peso Vendido", "PESO_VENDIDO", 3, 0);
    figura(GroupBox4, "Unitário", "VALOR_UNITARIO", 0, 1);
    figura(GroupBox4, "Valor Total", "VALOR_TOTAL_VENDIDO", 1, 1);
    figura(GroupBox4, "SIF", "CODIGO_SIF", 2, 1);

    GroupBox3 = grupo("GroupBox3", "CheckEtiqueta", "Devolução por Etiqueta", topo + 108, CheckEtiqueta);
    RotuloDoDialogo(this, GroupBox3, "No. Etiqueta", 8, 26);
    DBEdit2 = CriaControle<TDBEdit>(this, GroupBox3, "DBEdit2", 8, 42, 120, 22);
    liga(DBEdit2, "NUMERO_CAIXA");
    figura(GroupBox3, "SIF", "CODIGO_SIF", 0, 0);
    figura(GroupBox3, "Data de Produção", "DATA_PRODUCAO", 1, 0);
    figura(GroupBox3, "Peso Vendido", "PESO_VENDIDO", 2, 0);
    figura(GroupBox3, "Pedido", "SEQUENCIAL_PEDIDO", 3, 0);
    figura(GroupBox3, "Quantidade Vendida", "QUANTIDADE_VENDIDA", 4, 0);
    figura(GroupBox3, "Unitário", "VALOR_UNITARIO", 0, 1);
    figura(GroupBox3, "Valor Total", "VALOR_TOTAL_VENDIDO", 1, 1);
    figura(GroupBox3, "Valor Devolvido", "VALOR_TOTAL", 2, 1);
    figura(GroupBox3, "Peso Devolvido (Kg)", "PESO", 3, 1);

    // Taller than the others to hold the grid of last sales: it starts at 220 and ends at 476,
    // inside the 480 high panel.
    GroupBox2 = grupo("GroupBox2", "CheckDataProducao", "Devolução por Data de Produção", topo + 216,
                      CheckDataProducao, 256);
    RotuloDoDialogo(this, GroupBox2, "SIF", 8, 26);
    DBEdit4 = CriaControle<TDBEdit>(this, GroupBox2, "DBEdit4", 8, 42, 80, 22);
    liga(DBEdit4, "CODIGO_SIF");
    RotuloDoDialogo(this, GroupBox2, "Data de Produção", 96, 26);
    cxDBDateEdit2 = CriaControle<TDBDateEdit>(this, GroupBox2, "cxDBDateEdit2", 96, 42, 110, 22);
    liga(cxDBDateEdit2, "DATA_PRODUCAO");
    RotuloDoDialogo(this, GroupBox2, "Qtde Devolvido", 214, 26);
    DBEdit3 = CriaControle<TDBEdit>(this, GroupBox2, "DBEdit3", 214, 42, 100, 22);
    liga(DBEdit3, "QUANTIDADE_BO");
    DBEdit3->SetDisplayFormat(QStringLiteral(",0.000"));
    auto *un3 = CriaControle<TDBText>(this, GroupBox2, "DBTextUnidadeData", 318, 45, 30, 18);
    liga(un3, "DESCRICAO_UNIDADE_MEDIDA");
    // The figures start at 360 here, past the entry fields and the unit text, which end at 348.
    figura(GroupBox2, "Valor Devolvido", "VALOR_TOTAL", 0, 0, 360);
    figura(GroupBox2, "Unitário", "VALOR_UNITARIO", 1, 0, 360);
    CriaUltimasVendas(GroupBox2);

    // Typing and searching meet in the exit handlers: the product and reason searches run the same
    // exit handler as leaving the box.
    SpeedButton1->OnClick = [this](TObject *s) { SpeedButton1Click(s); };
    DBEdit1->OnKeyDown = [this](TObject *s, int &k, TShiftState sh) { DBEdit1KeyDown(s, k, sh); };
    DBEdit1->OnEnter = [this](TObject *s) { DBEdit1Enter(s); };
    DBEdit1->OnExit = [this](TObject *s) { DBEdit1Exit(s); };
    DBEdit2->OnExit = [this](TObject *s) { DBEdit2Exit(s); };
    SpeedButton3->OnClick = [this](TObject *s) { SpeedButton3Click(s); };
    DBEdit5->OnKeyDown = [this](TObject *s, int &k, TShiftState sh) { DBEdit5KeyDown(s, k, sh); };
    DBEdit5->OnExit = [this](TObject *s) { DBEdit5Exit(s); };
    SpeedButton2->OnClick = [this](TObject *s) { SpeedButton2Click(s); };
    DBEdit7->OnKeyDown = [this](TObject *s, int &k, TShiftState sh) { DBEdit7KeyDown(s, k, sh); };
    DBEdit7->OnExit = [this](TObject *s) { DBEdit7Exit(s); };
    DBEdit6->OnExit = [this](TObject *s) { DBEdit6Exit(s); };
    DBEdit4->OnExit = [this](TObject *s) { DBEdit4Exit(s); };
    cxDBDateEdit2->OnExit = [this](TObject *s) { cxDBDateEdit2Exit(s); };
    CheckPedido->OnClick = [this](TObject *s) { CheckPedidoClick(s); };
    CheckEtiqueta->OnClick = [this](TObject *s) { CheckEtiquetaClick(s); };
    CheckDataProducao->OnClick = [this](TObject *s) { CheckDataProducaoClick(s); };
}

// Field of the item row being edited. Callers that write to it run EditaItem first unless the row
// is known to be in insert.
TField *TF_BoletimOcorrenciaDetalheProduto::Item(const char *campo) const
{
    return MainTable->FieldByName(QString::fromLatin1(campo));
}

// Field of the report row in the record window, the source of the customer, company, order and
// options that steer this dialog.
TField *TF_BoletimOcorrenciaDetalheProduto::Boletim(const char *campo) const
{
    return Detalhe_->MainTable->FieldByName(QString::fromLatin1(campo));
}

// Opens the item for writing and leaves a row already in edit or insert as it is. Handlers call it
// before a batch of field writes.
void TF_BoletimOcorrenciaDetalheProduto::EditaItem()
{
    if (MainTable->State() != dsEdit && MainTable->State() != dsInsert)
        MainTable->Edit();
}

// Tests the boxes in a fixed order, so if more than one were ticked the order mode would win, then
// the label mode.
boletim::ModoDevolucao TF_BoletimOcorrenciaDetalheProduto::Modo() const
{
    using boletim::ModoDevolucao;
    if (CheckPedido->Checked())
        return ModoDevolucao::Pedido;
    if (CheckEtiqueta->Checked())
        return ModoDevolucao::Etiqueta;
    return CheckDataProducao->Checked() ? ModoDevolucao::DataProducao : ModoDevolucao::Nenhum;
}

// A null group matches no figure and so hides them all.
void TF_BoletimOcorrenciaDetalheProduto::MostraFiguras(TGroupBox *grupo)
{
    for (const auto &[g, f] : Figuras_)
        f->SetVisible(g == grupo);
}

// Prepares the dialog for the current item. The steps depend on each other: the stored values are
// recorded first, the general enabling comes next, the product check then decides whether the
// order mode is possible, and the restrictions of the report are applied last so that they
// override the rest.
void TF_BoletimOcorrenciaDetalheProduto::FormShow(TObject *sender)
{
    TF_DetailGrid5::FormShow(sender);
    // Baseline for telling a changed product from the stored one, used by DBEdit1Exit and
    // CheckPedidoClick. The reason below serves DBEdit5Exit in the same way.
    ProdutoLido_ = Item("SEQUENCIAL_PRODUTO")->Value();
    MotivoLido_ = Item("CODIGO_MOTIVO_DEVOLUCAO_VENDA")->Value();
    Q_UltimasVendas->Close();
    // Ticking stays closed until a search has listed sales the user may choose from.
    MarcaEditavel(false);
    // Type 3 is the production date mode. Such a stored item gets its sales listed again, so
    // another one can be ticked.
    if (MainTable->State() != dsInsert && boletim::NumeroOuZero(Item("TIPO_DEVOLUCAO")->Value()) == 3) {
        AbreUltimasVendas(boletim::NumeroOuZero(Boletim("SEQUENCIAL_PEDIDO")->Value()));
        MarcaEditavel(true);
    }
    if (MainTable->State() == dsInsert) {
        // Ticks left from an earlier opening must not carry over to a new item.
        CheckDataProducao->SetChecked(false);
        CheckEtiqueta->SetChecked(false);
    }
    const bool semPedido = boletim::NumeroOuZero(Boletim("SEQUENCIAL_PEDIDO")->Value()) == 0;
    if (Boletim("OPERACAO")->AsString() != QLatin1String("I")) {
        HabilitaControles(this, true);
        // The order mode starts closed and is given back by DBEdit1Exit below if a product and an
        // order are present.
        GroupBox4->SetEnabled(false);
        CheckPedido->SetChecked(false);
        CheckPedido->SetEnabled(false);
        // All entry fields start closed; AtivaModo reopens those of the mode that gets ticked.
        for (TControl *c :
             std::initializer_list<TControl *>{DBEdit6, DBEdit2, DBEdit4, DBEdit3, cxDBDateEdit2})
            HabilitaComCor(c, false);
        // Has to run before MarcaModoGravado, which skips a disabled box: a stored order item
        // would otherwise open without its mode.
        DBEdit1Exit(DBEdit1);
        MarcaModoGravado();
    } else {
        // With operation "I" the controls are disabled in bulk, the exit button is given back and
        // the order mode is ticked.
        HabilitaControles(this, false);
        B_Sair->SetEnabled(true);
        CheckPedido->SetChecked(true);
    }
    // The item asks for an order of its own only if the report has none. Without that row the
    // header shrinks from 78 to 53.
    Panel8->SetVisible(semPedido);
    pnlCabecalho->SetHeight(semPedido ? 78 : 53);
    if (DBEdit7->CanFocus() && DBEdit7->Enabled())
        DBEdit7->SetFocus();
    else if (DBEdit1->CanFocus())
        DBEdit1->SetFocus();
    // When the dialog is locked on the order mode, the reason, the entry fields and the sales grid
    // are closed as well.
    if (SoPorPedido()) {
        for (TControl *c : std::initializer_list<TControl *>{DBEdit5, DBEdit6, DBEdit2, DBEdit4, DBEdit3})
            HabilitaComCor(c, false);
        cxGrid1->SetEnabled(false);
    } else {
        HabilitaComCor(DBEdit5, true);
        cxGrid1->SetEnabled(true);
    }
    // Option "C" holds the item to the order mode: the order box is closed and the other two
    // groups are disabled. This comes after the general enabling, which would otherwise open them
    // again.
    if (Boletim("OPCAO_DEVOLUCAO")->AsString() == QLatin1String("C")) {
        HabilitaComCor(DBEdit7, false);
        CheckPedido->SetChecked(true);
        GroupBox4->SetEnabled(true);
        GroupBox3->SetEnabled(false);
        GroupBox2->SetEnabled(false);
    } else if (Boletim("OPERACAO")->AsString() != QLatin1String("I")) {
        HabilitaComCor(DBEdit7, true);
        for (TGroupBox *g : {GroupBox4, GroupBox3, GroupBox2})
            g->SetEnabled(true);
    }
    // Only the ticked mode's figures; none before a mode is chosen.
    MostraFiguras(CheckPedido->Checked()         ? GroupBox4
                  : CheckEtiqueta->Checked()     ? GroupBox3
                  : CheckDataProducao->Checked() ? GroupBox2
                                                 : nullptr);
}

// Turns the typed product code into the product key and description, then decides whether the
// order mode is available and whether to select it. It runs on leaving the box, after a product
// search and from FormShow.
void TF_BoletimOcorrenciaDetalheProduto::DBEdit1Exit(TObject *)
{
    TField *codigo = Item("CODIGO_PRODUTO");
    if (codigo->AsString().trimmed().isEmpty()) {
        // An empty box puts the row in edit only if there is an old key or description to clear,
        // so merely passing through does not make the item pending.
        if (!Item("SEQUENCIAL_PRODUTO")->IsNull() || !Item("DESC_PRODUTO")->IsNull()) {
            EditaItem();
            Item("DESC_PRODUTO")->Clear();
            Item("SEQUENCIAL_PRODUTO")->Clear();
        }
    } else {
        // The row is put in edit before the result is examined, because both outcomes write to it:
        // one clears the key and description, the other replaces them.
        auto q = ModuleQuery(boletim::SqlProdutoDoCodigo());
        q->ParamByName(QStringLiteral("CODIGO_PRODUTO"))->SetAsString(codigo->AsString().trimmed());
        q->Open();
        EditaItem();
        if (q->IsEmpty()) {
            // A code no product carries leaves no product key to take.
            Item("DESC_PRODUTO")->Clear();
            Item("SEQUENCIAL_PRODUTO")->Clear();
            RecusaNoDialogo(QStringLiteral("Produto não cadastrado!"), DBEdit1, mtWarning);
        }
        Item("SEQUENCIAL_PRODUTO")->SetValue(q->FieldByName(QStringLiteral("SEQUENCIAL_PRODUTO"))->Value());
        Item("DESC_PRODUTO")->SetValue(q->FieldByName(QStringLiteral("DESCRICAO"))->Value());
    }
    // The order may come from the item or from the report; one of the two is enough for the order
    // mode.
    const bool semPedido = boletim::NumeroOuZero(Item("SEQUENCIAL_PEDIDO")->Value()) == 0 &&
                           boletim::NumeroOuZero(Boletim("SEQUENCIAL_PEDIDO")->Value()) == 0;
    if (semPedido || Item("CODIGO_PRODUTO")->AsString().trimmed().isEmpty())
        DesligaPorPedido();
    else if (!SoPorPedido()) {
        // Skipped while the dialog is locked on the order mode, so the lock is not undone from
        // here.
        CheckPedido->SetEnabled(true);
        GroupBox4->SetEnabled(true);
    }
    // A stored item keeps its mode while its product stays: passing through
    // the box (also the save's exit of the focused box) changes nothing.
    const bool modoGravado = CaixaDoModoGravado() && Item("SEQUENCIAL_PRODUTO")->Value() == ProdutoLido_;
    // Once reason and product are both known and the box can take the focus, the order mode is the
    // default. It is left alone for a stored item whose product has not changed.
    if (!modoGravado && CheckPedido->CanFocus() &&
        boletim::NumeroOuZero(Item("CODIGO_MOTIVO_DEVOLUCAO_VENDA")->Value()) > 0 &&
        boletim::NumeroOuZero(Item("SEQUENCIAL_PRODUTO")->Value()) > 0) {
        // Ticking a box that is already ticked would not run its handler, so the handler is called
        // directly to fetch the figures of the new product.
        if (CheckPedido->Checked())
            CheckPedidoClick(CheckPedido);
        else
            CheckPedido->SetChecked(true);
        if (DBEdit6->CanFocus())
            DBEdit6->SetFocus();
    }
}

// Fetches the description of the reason and refuses a code that has none. Also run after the
// reason search.
void TF_BoletimOcorrenciaDetalheProduto::DBEdit5Exit(TObject *)
{
    TField *codigo = Item("CODIGO_MOTIVO_DEVOLUCAO_VENDA");
    // Just a changed reason has to be active. An item stored with a reason that was deactivated
    // later can still be opened and left without a refusal.
    const bool mudou = codigo->Value() != MotivoLido_;
    const Variant descricao =
        BuscaValor(QStringLiteral("TELVO_VEN.MOTIVO_DEVOLUCAO_VENDA"), QStringLiteral("DESCRICAO"),
                   QStringLiteral("CODIGO_MOTIVO_DEVOLUCAO_VENDA"),
                   mudou ? QStringLiteral("NVL(ATIVO,1) = 1 ") : QString(), codigo->Value());
    EditaItem();
    Item("DESCRICAO_MOTIVO")->SetValue(descricao);
    // The code is cleared before the refusal, since nothing after RecusaNoDialogo runs. The
    // description has already been overwritten with the empty result.
    if (descricao.IsNull() || descricao.ToString().isEmpty()) {
        codigo->Clear();
        RecusaNoDialogo(QStringLiteral("Motivo de devolução não cadastrado ou inativo!"), DBEdit5, mtWarning);
    }
    // With a valid reason and no mode chosen yet, the order mode is taken if its box can have the
    // focus.
    if (Modo() == boletim::ModoDevolucao::Nenhum && CheckPedido->CanFocus())
        CheckPedido->SetChecked(true);
}

// One mode at a time: the other boxes cleared, only this mode's entry
// fields open, and its figures shown.
void TF_BoletimOcorrenciaDetalheProduto::AtivaModo(TCheckBox *escolhido,
                                                   std::initializer_list<TControl *> entradas,
                                                   TGroupBox *figuras)
{
    // Clearing a ticked box runs its own click handler. Those of the order and label modes return
    // at once, while the production date handler also clears the date and the returned quantity.
    // This happens before the new mode reads the item.
    for (TCheckBox *box : {CheckPedido, CheckEtiqueta, CheckDataProducao})
        if (box != escolhido)
            box->SetChecked(false);
    // Goes through all five entry fields and opens those in the list. For the label mode just
    // DBEdit2 is open and the other four are closed.
    for (TControl *c : std::initializer_list<TControl *>{DBEdit6, DBEdit2, DBEdit4, DBEdit3, cxDBDateEdit2})
        HabilitaComCor(c, std::find(entradas.begin(), entradas.end(), c) != entradas.end());
    MostraFiguras(figuras);
}

// Selects the order mode and, where needed, loads the sale of the product in the order. It does
// nothing when the box is being cleared, which also happens when AtivaModo picks another mode.
void TF_BoletimOcorrenciaDetalheProduto::CheckPedidoClick(TObject *)
{
    if (!CheckPedido->Checked())
        return;
    AtivaModo(CheckPedido, {DBEdit6}, GroupBox4);
    const bool outroProduto = Item("SEQUENCIAL_PRODUTO")->Value() != ProdutoLido_;
    // Evaluated after AtivaModo, so a production date cleared by leaving that mode already counts
    // as empty here.
    const bool semCaixa =
        Item("NUMERO_CAIXA")->IsNull() && Item("CODIGO_SIF")->IsNull() && Item("DATA_PRODUCAO")->IsNull();
    // An item with the same product and a box, plant or date already recorded keeps its figures;
    // the query below would overwrite them.
    if (!outroProduto && !semCaixa)
        return;
    // The order of the report takes precedence, and the item's own order is used when the report
    // has none. With neither there is nothing to look up.
    double pedido = boletim::NumeroOuZero(Boletim("SEQUENCIAL_PEDIDO")->Value());
    if (pedido == 0)
        pedido = boletim::NumeroOuZero(Item("SEQUENCIAL_PEDIDO")->Value());
    if (pedido == 0)
        return;
    TQuery *q = Q_Pedido;
    q->Close();
    q->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetAsFloat(pedido);
    q->ParamByName(QStringLiteral("SEQUENCIAL_PRODUTO"))
        ->SetAsFloat(boletim::NumeroOuZero(Item("SEQUENCIAL_PRODUTO")->Value()));
    q->Open();
    // If the order has no such product, the mode stays ticked and the item fields keep their
    // values.
    if (q->IsEmpty())
        return;
    auto de = [&q](const char *n) { return q->FieldByName(QString::fromLatin1(n))->Value(); };
    EditaItem();
    Item("TIPO_UNIDADE_MEDIDA")->SetValue(de("TIPO_UNIDADE_MEDIDA"));
    Item("VALOR_UNITARIO")->SetValue(de("VALOR_UNITARIO"));
    Item("SEQUENCIAL_ITEM_PEDIDO")->SetValue(de("SEQUENCIAL_ITEM_PEDIDO"));
    // The returned value starts at zero and is worked out by DBEdit6Exit once a quantity has been
    // entered.
    Item("VALOR_TOTAL")->SetAsFloat(0);
    Item("QUANTIDADE")->SetValue(de("QUANTIDADE_VENDIDA"));
    Item("QUANTIDADE_VENDIDA")->SetValue(de("QUANTIDADE_VENDIDA"));
    // Uses the proposed quantity, not the sold one: 10 proposed at 25.50 gives 255.00. An empty
    // value counts as 0.
    Item("VALOR_TOTAL_VENDIDO")
        ->SetAsFloat(boletim::NumeroOuZero(de("QUANTIDADE_PROPOSTA")) *
                     boletim::NumeroOuZero(de("VALOR_UNITARIO")));
    Item("PESO_VENDIDO")->SetValue(de("PESO_VENDIDO"));
    Item("SEQUENCIAL_PEDIDO")->SetValue(de("SEQUENCIAL_PEDIDO"));
    Item("DESCRICAO_UNIDADE_MEDIDA")->SetValue(de("UNIDADE_FATURAMENTO"));
    Item("CODIGO_UNIDADE_MEDIDA")->SetValue(de("UNIDADE_FATURAMENTO"));
    // A sale without a plant code leaves the one on the item untouched.
    if (!de("CODIGO_SIF").IsNull())
        Item("CODIGO_SIF")->SetValue(de("CODIGO_SIF"));
}

// Opens the label box. The data itself is fetched by DBEdit2Exit once a label number is there.
void TF_BoletimOcorrenciaDetalheProduto::CheckEtiquetaClick(TObject *)
{
    if (!CheckEtiqueta->Checked())
        return;
    AtivaModo(CheckEtiqueta, {DBEdit2}, GroupBox3);
}

// Unlike the other two handlers, this one also acts on clearing: the date and quantity belong to
// this mode and must not pass to the next.
void TF_BoletimOcorrenciaDetalheProduto::CheckDataProducaoClick(TObject *)
{
    if (!CheckDataProducao->Checked()) {
        // The box can change while no item is open, in which case there are no fields to clear.
        if (MainTable && MainTable->Active()) {
            EditaItem();
            Item("DATA_PRODUCAO")->Clear();
            Item("QUANTIDADE_BO")->Clear();
        }
        return;
    }
    AtivaModo(CheckDataProducao, {DBEdit4, DBEdit3, cxDBDateEdit2}, GroupBox2);
    if (DBEdit4->CanFocus())
        DBEdit4->SetFocus();
}

// Looks the label up twice. The first query fills the item with the data of the sale, the second
// checks the label against the product and customer and supplies the final price. An empty box
// ends the handler without a message.
void TF_BoletimOcorrenciaDetalheProduto::DBEdit2Exit(TObject *)
{
    TField *caixa = Item("NUMERO_CAIXA");
    if (caixa->AsString().trimmed().isEmpty()) {
        // The row goes into edit only if the field holds something, such as blanks, that needs
        // clearing.
        if (!caixa->IsNull()) {
            EditaItem();
            caixa->Clear();
        }
        return;
    }
    // 0 when the report has no order, and passed to the query as such.
    const double pedidoBoletim = boletim::NumeroOuZero(Boletim("SEQUENCIAL_PEDIDO")->Value());
    TQuery *lote = Q_LoteEntrada;
    lote->Close();
    lote->ParamByName(QStringLiteral("NUMERO_CAIXA"))->SetAsFloat(caixa->AsFloat());
    lote->ParamByName(QStringLiteral("CODIGO_CLIENTE"))->SetValue(Boletim("CODIGO_CLIENTE")->Value());
    lote->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetAsFloat(pedidoBoletim);
    lote->Open();
    if (!lote->IsEmpty()) {
        auto de = [&lote](const char *n) { return lote->FieldByName(QString::fromLatin1(n))->Value(); };
        EditaItem();
        // These fields carry the same names in the query and in the item, so they are copied in a
        // loop; those with different names follow one by one.
        for (const char *n : {"CODIGO_SIF", "DATA_PRODUCAO", "PESO", "VALOR_UNITARIO", "SEQUENCIAL_PEDIDO",
                              "SEQUENCIAL_ITEM_PEDIDO", "QUANTIDADE_BO", "QUANTIDADE", "VALOR_TOTAL_VENDIDO",
                              "PESO_VENDIDO", "QUANTIDADE_VENDIDA", "TIPO_UNIDADE_MEDIDA"})
            Item(n)->SetValue(de(n));
        // The weight is kept a second time as the original one, apart from PESO.
        Item("PESO_ORIGINAL")->SetValue(de("PESO"));
        Item("DESCRICAO_UNIDADE_MEDIDA")->SetValue(de("UNIDADE_FATURAMENTO"));
        Item("CODIGO_UNIDADE_MEDIDA")->SetValue(de("UNIDADE_FATURAMENTO"));
        // Needs the quantity and unit price copied just above.
        CalculaValorDevolvido();
    }
    // Runs even if the first query found nothing: it is this result that decides whether the label
    // is accepted.
    TQuery *vendas = Q_NumeroCaixa;
    vendas->Close();
    vendas->ParamByName(QStringLiteral("NUMERO_CAIXA"))->SetAsFloat(caixa->AsFloat());
    vendas->ParamByName(QStringLiteral("SEQUENCIAL_PRODUTO"))
        ->SetAsFloat(boletim::NumeroOuZero(Item("SEQUENCIAL_PRODUTO")->Value()));
    vendas->ParamByName(QStringLiteral("CODIGO_CLIENTE"))->SetValue(Boletim("CODIGO_CLIENTE")->Value());
    vendas->Open();
    if (vendas->IsEmpty())
        RecusaNoDialogo(QStringLiteral("Este número de Etiqueta não existe! "), DBEdit2);
    // Compared with the order now on the item, which the first query may have just set. The test
    // applies only if the report names an order; without one, a sale from any order passes.
    const double pedidoDaCaixa = vendas->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsFloat();
    if (pedidoBoletim > 0 && pedidoDaCaixa != boletim::NumeroOuZero(Item("SEQUENCIAL_PEDIDO")->Value()))
        RecusaNoDialogo(QStringLiteral("Esta Etiqueta não foi expedida no Pedido informado no Bometim de "
                                       "Ocorrência! Pertence ao Pedido ") +
                            vendas->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsString(),
                        DBEdit2);
    // Replaces the unit price copied from the first query and works the returned value out again.
    TomaPrecoDa(vendas);
    // An accepted label already fixes plant and date, so the fields of the production date mode
    // are closed.
    for (TControl *c : std::initializer_list<TControl *>{DBEdit4, DBEdit3, cxDBDateEdit2})
        HabilitaComCor(c, false);
}

// Maps the stored return type to its box: 1 order, 2 label, 3 production date. A new item, an
// empty type or another number gives null, meaning that there is no stored mode to protect.
TCheckBox *TF_BoletimOcorrenciaDetalheProduto::CaixaDoModoGravado() const
{
    if (MainTable->State() == dsInsert)
        return nullptr;
    switch (int(boletim::NumeroOuZero(Item("TIPO_DEVOLUCAO")->Value()))) {
    case 1:
        return CheckPedido;
    case 2:
        return CheckEtiqueta;
    case 3:
        return CheckDataProducao;
    default:
        return nullptr;
    }
}

// Ticks the box of the stored mode. A disabled box is left alone, so the product check in FormShow
// has the last word on the order mode.
void TF_BoletimOcorrenciaDetalheProduto::MarcaModoGravado()
{
    TCheckBox *caixa = CaixaDoModoGravado();
    if (!caixa || !caixa->Enabled())
        return;
    // A box still ticked from the last opening: its mode's fields open again.
    if (caixa->Checked())
        caixa->OnClick(caixa);
    else
        caixa->SetChecked(true);
}

// True when the order mode is ticked and none of the three boxes can be changed. FormShow and
// DBEdit1Exit use this state to keep the remaining fields closed.
bool TF_BoletimOcorrenciaDetalheProduto::SoPorPedido() const
{
    return CheckPedido->Checked() && !CheckPedido->Enabled() && !CheckEtiqueta->Checked() &&
           !CheckEtiqueta->Enabled() && !CheckDataProducao->Checked() && !CheckDataProducao->Enabled();
}

// Clears the box as well as disabling it, so Modo no longer reports the order mode once no order
// or product supports it.
void TF_BoletimOcorrenciaDetalheProduto::DesligaPorPedido()
{
    CheckPedido->SetChecked(false);
    CheckPedido->SetEnabled(false);
    GroupBox4->SetEnabled(false);
}

// The visible order row means that the item carries its own order; otherwise the order of the
// report applies. 0 stands for none.
double TF_BoletimOcorrenciaDetalheProduto::PedidoDoItem() const
{
    return boletim::NumeroOuZero(Panel8->Visible() ? Item("SEQUENCIAL_PEDIDO")->Value()
                                                   : Boletim("SEQUENCIAL_PEDIDO")->Value());
}

// Shared path of the three searches: opens the search window, writes the chosen value to the item
// and runs the exit handler passed in, so a picked code is checked like a typed one. A null result
// leaves the item untouched.
void TF_BoletimOcorrenciaDetalheProduto::PesquisaNoItem(
    TDBEdit *campo, const QString &sql, const ParametrosPesquisa &parametros, const char *coluna,
    void (TF_BoletimOcorrenciaDetalheProduto::*saida)(TObject *), int colunaPadrao)
{
    if (campo->CanFocus())
        campo->SetFocus();
    const Variant v = F_PesquisaGlobal5->Open(sql, parametros, 1, colunaPadrao, 3, pgWordSearch, {});
    if (v.IsNull())
        return;
    EditaItem();
    Item(coluna)->SetValue(v);
    // Calls the handler through a member pointer; null means that no check follows straight away.
    if (saida)
        (this->*saida)(campo);
}

// With an order known, the search is narrowed to it.
void TF_BoletimOcorrenciaDetalheProduto::SpeedButton1Click(TObject *)
{
    const double pedido = PedidoDoItem();
    QString sql = boletim::SqlPesquisaProdutoItem();
    ParametrosPesquisa parametros;
    if (pedido > 0) {
        // The extra condition and its parameter are added together, so the statement and the
        // parameter list keep matching.
        sql += boletim::SqlProdutoDoPedidoItem();
        parametros.push_back({QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(pedido)});
    }
    PesquisaNoItem(DBEdit1, sql, parametros, "CODIGO_PRODUTO",
                   &TF_BoletimOcorrenciaDetalheProduto::DBEdit1Exit);
}

void TF_BoletimOcorrenciaDetalheProduto::DBEdit1KeyDown(TObject *, int &key, TShiftState)
{
    ClicaComF3(key, SpeedButton1);
}

void TF_BoletimOcorrenciaDetalheProduto::DBEdit1Enter(TObject *)
{
    // A new item starts again from the product: no box or plant of another one.
    if (MainTable->State() != dsInsert)
        return;
    // Empties the fields CheckPedidoClick tests, so the order data is fetched afresh. An empty box
    // number also lets BuscaPorSifEData search again.
    for (const char *n : {"NUMERO_CAIXA", "CODIGO_SIF", "DATA_PRODUCAO"})
        Item(n)->Clear();
}

// Offers active reasons, and DBEdit5Exit then fetches the description of the chosen one.
void TF_BoletimOcorrenciaDetalheProduto::SpeedButton3Click(TObject *)
{
    PesquisaNoItem(DBEdit5, boletim::SqlPesquisaMotivoAtivoItem(), {}, "CODIGO_MOTIVO_DEVOLUCAO_VENDA",
                   &TF_BoletimOcorrenciaDetalheProduto::DBEdit5Exit);
}

void TF_BoletimOcorrenciaDetalheProduto::DBEdit5KeyDown(TObject *, int &key, TShiftState)
{
    ClicaComF3(key, SpeedButton3);
}

// Searches the orders of the customer on the report, so it refuses to start without a customer and
// clears the order already entered.
void TF_BoletimOcorrenciaDetalheProduto::SpeedButton2Click(TObject *)
{
    if (!Panel8->Visible())
        return;
    if (Boletim("CODIGO_CLIENTE")->IsNull()) {
        EditaItem();
        Item("SEQUENCIAL_PEDIDO")->Clear();
        RecusaNoDialogo(QStringLiteral("É necessário informar o cliente antes de selecionar o pedido!"),
                        DBEdit7);
    }
    const ParametrosPesquisa parametros{
        {QStringLiteral("CODIGO_EMPRESA"), Boletim("CODIGO_EMPRESA")->Value()},
        {QStringLiteral("CODIGO_CLIENTE"), Boletim("CODIGO_CLIENTE")->Value()},
        {QStringLiteral("DATA"), Boletim("DATA")->Value()}};
    // No exit handler is passed: the focus is put in DBEdit7 beforehand, and leaving that box
    // checks the order.
    PesquisaNoItem(DBEdit7, boletim::SqlPesquisaPedidoItem(), parametros, "SEQUENCIAL_PEDIDO", nullptr, 1);
}

void TF_BoletimOcorrenciaDetalheProduto::DBEdit7KeyDown(TObject *, int &key, TShiftState)
{
    ClicaComF3(key, SpeedButton2);
}

// Checks the item's own order against the customer, shows its invoice and then opens or closes the
// order mode. Nothing is done while the order row is hidden, as the order then comes from the
// report.
void TF_BoletimOcorrenciaDetalheProduto::DBEdit7Exit(TObject *)
{
    if (!Panel8->Visible())
        return;
    const double pedido = boletim::NumeroOuZero(Item("SEQUENCIAL_PEDIDO")->Value());
    if (pedido > 0) {
        const Variant cliente = Boletim("CODIGO_CLIENTE")->Value();
        // An order that fails the check is removed from the item before the refusal, so it cannot
        // be saved with it.
        if (!Detalhe_->pesquisa_pedido(Boletim("CODIGO_EMPRESA")->Value(), cliente, Variant(pedido))) {
            EditaItem();
            Item("SEQUENCIAL_PEDIDO")->Clear();
            RecusaNoDialogo(QStringLiteral("Pedido inexistente ou não pertence ao Cliente ") +
                                Boletim("CODIGO_CLIENTE")->AsString() + QStringLiteral("!"),
                            DBEdit7);
        }
        auto nota = ModuleQuery(boletim::SqlNotaDoPedidoItem());
        nota->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetAsFloat(pedido);
        nota->Open();
        EditaItem();
        // Gives a text such as "NF - 1234 - Emissão - dd/mm/yyyy" with the issue date filled in;
        // an order without an invoice leaves the text empty.
        if (nota->IsEmpty())
            Item("DESC_NOTA")->Clear();
        else
            Item("DESC_NOTA")
                ->SetAsString(
                    QStringLiteral("NF - ") + nota->FieldByName(QStringLiteral("NOTA_SAIDA"))->AsString() +
                    QStringLiteral(" - Emissão - ") +
                    FormatDateTime(QStringLiteral("dd/mm/yyyy"),
                                   nota->FieldByName(QStringLiteral("DATA_EMISSAO"))->AsDateTime()));
    }
    // The same rule as in DBEdit1Exit: the order mode needs an order, from the item or the report,
    // and a product.
    const bool semPedido = boletim::NumeroOuZero(Item("SEQUENCIAL_PEDIDO")->Value()) == 0 &&
                           boletim::NumeroOuZero(Boletim("SEQUENCIAL_PEDIDO")->Value()) == 0;
    if (semPedido || boletim::NumeroOuZero(Item("SEQUENCIAL_PRODUTO")->Value()) == 0) {
        DesligaPorPedido();
        return;
    }
    CheckPedido->SetEnabled(true);
    // Under option "C" the group is not reopened from here.
    GroupBox4->SetEnabled(Boletim("OPCAO_DEVOLUCAO")->AsString() != QLatin1String("C"));
}

// The quantity has just been left, so the returned value is brought up to date; the row must be in
// edit for that.
void TF_BoletimOcorrenciaDetalheProduto::DBEdit6Exit(TObject *)
{
    EditaItem();
    CalculaValorDevolvido();
}

// Returned quantity times unit price: 12.5 at 8.00 gives 100.00. An empty quantity or price counts
// as 0. The caller must have put the row in edit.
void TF_BoletimOcorrenciaDetalheProduto::CalculaValorDevolvido()
{
    Item("VALOR_TOTAL")
        ->SetAsFloat(boletim::NumeroOuZero(Item("QUANTIDADE_BO")->Value()) *
                     boletim::NumeroOuZero(Item("VALOR_UNITARIO")->Value()));
}

// Works on the current row of any dataset with these two fields, which lets the label search and
// the sales grid share it. The price must be written before the value is calculated from it.
void TF_BoletimOcorrenciaDetalheProduto::TomaPrecoDa(TDataSet *venda)
{
    EditaItem();
    Item("VALOR_UNITARIO")->SetValue(venda->FieldByName(QStringLiteral("VALOR_UNITARIO"))->Value());
    Item("SEQUENCIAL_ITEM_PEDIDO")
        ->SetValue(venda->FieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"))->Value());
    CalculaValorDevolvido();
}

// Builds the grid between BeginUpdate and EndUpdate so that the columns are added as one change.
void TF_BoletimOcorrenciaDetalheProduto::CriaUltimasVendas(TWinControl *pai)
{
    RotuloDoDialogo(this, pai, "Últimas Vendas", 8, 72, 200);
    cxGrid1 = CriaControle<TcxGrid>(this, pai, "cxGrid1", 8, 90, 804, 158);
    cxGrid1DBTableView1 = new TcxGridDBTableView(cxGrid1, this);
    cxGrid1DBTableView1->SetName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->SetDataSource(DS_UltimasVendas);
    cxGrid1DBTableView1->BeginUpdate();
    for (const ColunaVenda &coluna : ColunasVenda) {
        TcxGridDBColumn *c = cxGrid1DBTableView1->CreateColumn();
        c->SetFieldName(QString::fromLatin1(coluna.campo));
        c->SetCaption(QString::fromUtf8(coluna.titulo));
        c->SetWidth(coluna.largura);
        // Every column starts read-only; MarcaEditavel later opens SELECIONA alone.
        c->SetEditing(false);
    }
    // A tick is posted at once, so the sale is taken (or refused) as it is ticked.
    cxGrid1DBTableView1SELECIONA = cxGrid1DBTableView1->GetColumnByFieldName(QStringLiteral("SELECIONA"));
    cxGrid1DBTableView1SELECIONA->SetEditor(ekCheckBox);
    cxGrid1DBTableView1SELECIONA->PropertiesChanged();
    cxGrid1DBTableView1->EndUpdate();
}

// Opened when a search has left sales to choose from, closed when the dialog opens or a search is
// refused.
void TF_BoletimOcorrenciaDetalheProduto::MarcaEditavel(bool editavel)
{
    cxGrid1DBTableView1SELECIONA->SetEditing(editavel);
}

// Lists the sales for the product, plant, date and customer now entered. The text of the statement
// comes from Q_SifProducao and must be set before the parameters, which exist only once the
// statement is known. Reopening drops any earlier tick.
void TF_BoletimOcorrenciaDetalheProduto::AbreUltimasVendas(double pedido)
{
    Q_UltimasVendas->Close();
    Q_UltimasVendas->SQL->SetText(Q_SifProducao->SQL->Text());
    auto parametro = [this](const char *n) { return Q_UltimasVendas->ParamByName(QString::fromLatin1(n)); };
    parametro("SEQUENCIAL_PRODUTO")->SetAsFloat(boletim::NumeroOuZero(Item("SEQUENCIAL_PRODUTO")->Value()));
    parametro("CODIGO_SIF")->SetAsFloat(boletim::NumeroOuZero(Item("CODIGO_SIF")->Value()));
    parametro("DATA_PRODUCAO")->SetValue(Item("DATA_PRODUCAO")->Value());
    parametro("CODIGO_CLIENTE")->SetValue(Boletim("CODIGO_CLIENTE")->Value());
    parametro("CODIGO_EMPRESA")->SetValue(Boletim("CODIGO_EMPRESA")->Value());
    parametro("SEQUENCIAL_PEDIDO")->SetAsFloat(pedido);
    Q_UltimasVendas->Open();
}

// Runs at each opening, because AbreUltimasVendas sets the statement again. Fields missing from
// the result are skipped.
void TF_BoletimOcorrenciaDetalheProduto::Q_UltimasVendasAfterOpen(TDataSet *dataSet)
{
    for (const auto &[campo, formato] : FormatosVenda)
        if (TField *f = dataSet->FindField(QString::fromLatin1(campo)))
            f->DisplayFormat = QString::fromLatin1(formato);
}

// Plant and date can be entered in either order, so both exit handlers start the search, which
// waits until both are present.
void TF_BoletimOcorrenciaDetalheProduto::DBEdit4Exit(TObject *)
{
    BuscaPorSifEData();
}

void TF_BoletimOcorrenciaDetalheProduto::cxDBDateEdit2Exit(TObject *)
{
    BuscaPorSifEData();
}

// Finds the sales for a plant and production date. The item is first filled from the lot query,
// then the sales are listed: a single sale from the report's order is taken by itself, otherwise
// the user ticks one, or the search is refused.
void TF_BoletimOcorrenciaDetalheProduto::BuscaPorSifEData()
{
    // An item that already has a box number is identified by its label, so this search must not
    // overwrite it.
    if (!Item("NUMERO_CAIXA")->IsNull() || DBEdit4->Text().trimmed().isEmpty() ||
        Item("DATA_PRODUCAO")->IsNull())
        return;
    const double pedidoBoletim = boletim::NumeroOuZero(Boletim("SEQUENCIAL_PEDIDO")->Value());
    TQuery *lote = Q_LoteEntrada1;
    lote->Close();
    auto parametro = [&lote](const char *n) { return lote->ParamByName(QString::fromLatin1(n)); };
    parametro("CODIGO_SIF")->SetAsFloat(boletim::NumeroOuZero(Item("CODIGO_SIF")->Value()));
    parametro("DATA_PRODUCAO")->SetValue(Item("DATA_PRODUCAO")->Value());
    parametro("CODIGO_CLIENTE")->SetValue(Boletim("CODIGO_CLIENTE")->Value());
    parametro("CODIGO_EMPRESA")->SetValue(Boletim("CODIGO_EMPRESA")->Value());
    parametro("SEQUENCIAL_PEDIDO")->SetAsFloat(pedidoBoletim);
    parametro("SEQUENCIAL_PRODUTO")->SetAsFloat(boletim::NumeroOuZero(Item("SEQUENCIAL_PRODUTO")->Value()));
    lote->Open();
    // Stays 0 if no lot is found, and the sales are then listed with 0 as the order.
    double pedidoDosLotes = 0;
    if (!lote->IsEmpty()) {
        auto de = [&lote](const char *n) { return lote->FieldByName(QString::fromLatin1(n))->Value(); };
        EditaItem();
        for (const char *n : {"PESO", "SEQUENCIAL_PEDIDO", "QUANTIDADE", "QUANTIDADE_BO",
                              "VALOR_TOTAL_VENDIDO", "PESO_VENDIDO", "QUANTIDADE_VENDIDA"})
            Item(n)->SetValue(de(n));
        Item("PESO_ORIGINAL")->SetValue(de("PESO"));
        // The unit label of the group shows the billed unit too.
        Item("CODIGO_UNIDADE_MEDIDA")->SetValue(de("UNIDADE_FATURAMENTO"));
        Item("DESCRICAO_UNIDADE_MEDIDA")->SetValue(de("UNIDADE_FATURAMENTO"));
        pedidoDosLotes = boletim::NumeroOuZero(de("SEQUENCIAL_PEDIDO"));
    }
    // Needs the order found in the lots, so it comes after the lot query.
    AbreUltimasVendas(pedidoDosLotes);
    TQuery *vendas = Q_UltimasVendas;
    // With order 500 on the report, exactly one listed sale of order 500 is taken at once. Two
    // sales, or one of order 501, go on to the second listing.
    const bool daVendaDoBoletim =
        vendas->RecordCount() == 1 && pedidoBoletim > 0 &&
        boletim::NumeroOuZero(vendas->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->Value()) ==
            pedidoBoletim;
    if (daVendaDoBoletim)
        TomaPrecoDa(vendas);
    else {
        // Lists again with 0 as the order. If the report names an order the search ends in a
        // refusal either way, and this result merely picks the message: no sale at all, or none in
        // that order.
        AbreUltimasVendas(0);
        if (vendas->IsEmpty() || pedidoBoletim > 0) {
            // Closed before the refusal, because the opening below is not reached after the abort.
            MarcaEditavel(false);
            RecusaNoDialogo(vendas->IsEmpty()
                                ? QStringLiteral("Não foi encontrado produto expedido com o SIF e Data de "
                                                 "Produção informados! ")
                                : QStringLiteral("Não foi encontrado produto expedido no Pedido informado no "
                                                 "Boletim de Ocorrência! "),
                            DBEdit4);
        }
    }
    // Reached when a sale was taken automatically, or when the report has no order and there are
    // sales to tick.
    MarcaEditavel(true);
    // The item is now identified by plant and date, so the label box is closed, the counterpart of
    // what DBEdit2Exit does.
    HabilitaComCor(DBEdit2, false);
}

// Picking a sale: the ticked one gives the item its price, order item and
// order; a second tick is refused before it changes anything.
void TF_BoletimOcorrenciaDetalheProduto::Q_UltimasVendasBeforePost(TDataSet *vendas)
{
    TField *seleciona = vendas->FieldByName(QStringLiteral("SELECIONA"));
    int marcadas = 0;
    // Fetches all remaining rows first; otherwise a tick on a row not yet read would escape the
    // count.
    vendas->ReadMoreRecords(std::numeric_limits<int>::max());
    // Rows that are not visible are left out. ReadRecord lets the field be read for record i, and
    // each comparison adds 1 for a ticked row.
    for (int i = 0; i < vendas->RecordsRead(); ++i)
        if (vendas->RecordVisible(i))
            vendas->ReadRecord(i, [&] { marcadas += boletim::NumeroOuZero(seleciona->Value()) == 1; });
    // Abort stops the post, so the second tick is not stored and the item keeps the sale taken
    // before.
    if (marcadas > 1) {
        MessageDlg(QStringLiteral("É necessário selecionar apenas um item!"), mtError, mbOKOnly);
        if (cxGrid1->CanFocus())
            cxGrid1->SetFocus();
        Abort();
    }
    // Removing a tick also posts the row, but takes nothing from it: the item keeps its price and
    // order.
    if (boletim::NumeroOuZero(seleciona->Value()) != 1)
        return;
    EditaItem();
    // The item is of the sale picked, whichever sale the boxes listed first.
    Item("SEQUENCIAL_PEDIDO")->SetValue(vendas->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->Value());
    // The returned value follows the price of the picked sale, using the quantity already on the
    // item.
    TomaPrecoDa(vendas);
}
