// The order record window around its item grid: which item buttons the
// current order and item leave usable, the hint over "Nº Itens", the page
// changes (observations, distribution, commissions) and the header's height.

#include "U_DigitacaoPedidoDetalhe.h"

#include "PedidoGradeSQL.h"
#include "PedidoItensRegras.h"
#include "U_DigitacaoPedido.h"

#include "CriaControle.h"
#include "ModuleQuery.h"
#include "U_RotinasBanco.h"
#include "U_RotinasInterface.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

#include <QToolTip>

#include <algorithm>

namespace {

const char *const DicaNumeroItens = "Base de calculo para variação de preços por unidade vendida";

// A configuration key read once per window: the after-scroll rules run for
// every row a walk over the items passes.
const QString &ConfiguracaoGuardada(std::optional<QString> &guardado, const char *coluna)
{
    // The optional tells "not read yet" from "read and empty", so a key whose text is empty is
    // also looked up once. A setting changed while the window is open is not seen until another
    // window is created.
    if (!guardado)
        guardado = ValorConfiguracao(QString::fromLatin1(coluna)).ToString();
    return *guardado;
}

// An empty optional means the rule has no say over this control, which then keeps the state an
// earlier scroll or another routine gave it. Passing false instead would disable it.
void DefineEstado(TControl *controle, const std::optional<bool> &estado)
{
    if (estado)
        controle->SetEnabled(*estado);
}

} // namespace

// Runs once the form's own controls and the item query exist, since it hangs handlers on them. The
// commission query is prepared here but stays closed until PageControl1Change opens it for an
// order.
void TF_DigitacaoPedidoDetalhe::CriaGrade()
{
    Q_ItemComissao_ = ModuleQuery(pedido::SqlItemComissao());
    Q_ItemComissao_->Name = QStringLiteral("Q_ItemComissao");
    // The members ending in an underscore own the query and the data source. The plain pointers
    // are views of them, valid as long as those owners live.
    Q_ItemComissao = Q_ItemComissao_.get();
    DS_ItemComissao_ = std::make_unique<TDataSource>(Q_ItemComissao);
    DS_ItemComissao = DS_ItemComissao_.get();
    cxGridComissao = CriaControle<TcxGrid>(this, tabComissao, "cxGridComissao", 0, 0, 940, 360);
    cxGridComissao->SetAlign(alClient);
    cxGridComissaoDBTV = new TcxGridDBTableView(cxGridComissao, this);
    cxGridComissaoDBTV->SetName(QStringLiteral("cxGridComissaoDBTV"));
    cxGridComissaoDBTV->SetDataSource(DS_ItemComissao);
    cxGridComissaoDBTV->SetEditing(false);
    // The species' description is the long text of a row: it gets the room.
    const struct
    {
        const char *campo, *titulo;
        int largura;
    } colunas[] = {{"DATA_CRIACAO", "Data Criação", 90},     {"DATA_LIBERACAO", "Data Liberação", 90},
                   {"NOME_ESPECIE", "Espécie", 220},         {"OPERACAO", "Operação", 64},
                   {"DOCUMENTO", "Documento", 100},          {"ID_TITULO_LIBERACAO", "Título Liberação", 100},
                   {"VALOR_BASE", "Valor Base", 90},         {"ALIQUOTA_COMISSAO", "Alíquota", 60},
                   {"VALOR_COMISSAO", "Valor Comissão", 100}};
    // The captions carry accents and are decoded as UTF-8, while the field names are plain ASCII.
    // The widths add up to 914, which fits the 940 the grid is created with.
    for (const auto &[campo, titulo, largura] : colunas) {
        TcxGridDBColumn *c = cxGridComissaoDBTV->CreateColumn();
        c->SetFieldName(QString::fromLatin1(campo));
        c->SetCaption(QString::fromUtf8(titulo));
        c->SetWidth(largura);
    }
    auto *rodape = CriaControle<TPanel>(this, tabComissao, "pnlTotalComissao", 0, 360, 940, 24);
    rodape->SetAlign(alBottom);
    rodape->SetCaption({});
    auto *rotulo = new TLabel(this, rodape);
    rotulo->SetCaption(QStringLiteral("Total Comissão"));
    rotulo->SetBounds(8, 4, 110, 16);
    // The total is a field of the commission query itself, read from its current row, so nothing
    // is summed here and the SQL has to deliver VALOR_COMISSAO_TOTAL.
    auto *total = CriaControle<TDBText>(this, rodape, "dbTotalComissao", 120, 4, 120, 16);
    total->SetDataField(QStringLiteral("VALOR_COMISSAO_TOTAL"));
    total->SetDataSource(DS_ItemComissao);

    // An empty text is the signal to hide the hint, which is how cxGridItensDBTVMouseLeave calls
    // it.
    MostraDica = [](const QString &texto, const QPoint &onde) {
        if (texto.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(onde, texto);
    };
    Q_Item_Pedido->AfterScroll = [this](TDataSet *d) { Q_Item_PedidoAfterScroll(d); };
    Q_ItemComissao->AfterOpen = [this](TDataSet *d) { Q_ItemComissaoAfterOpen(d); };
    PageControl1->OnChange = [this](TObject *s) { PageControl1Change(s); };
    cxGridItensDBTV->OnMouseMove = [this](TObject *s, TShiftState shift, int x, int y) {
        cxGridItensDBTVMouseMove(s, shift, x, y);
    };
    cxGridItensDBTV->OnMouseLeave = [this](TObject *s) { cxGridItensDBTVMouseLeave(s); };
}

// Collects the state of the header, the list window and the current item into one plain structure,
// lets RegraRolagemItens decide, and then applies the answers. The decision itself touches no
// control.
void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterScroll(TDataSet *)
{
    if (!Lista() || !Cabecalho().Active())
        return;
    pedido::FatosRolagemItens f;
    // An order counts as derived as soon as it names an order of origin, even when it is not
    // closed.
    f.fechadoOuDerivado = Campo("FECHADO").ToInt() == 1 || !Campo("SEQUENCIAL_PEDIDO_ORIGEM").IsNull();
    f.calculoFaturamento = ConfiguracaoGuardada(CalculoFaturamento_, "CALCULO_FATURAMENTO");
    f.formaFaturamento = ConfiguracaoGuardada(FormaFaturamento_, "FORMA_FATURAMENTO");
    f.origem = Lista()->origem;
    f.situacaoPed = Campo("SITUACAO_PED").ToString();
    f.condicaoPedido = Campo("CONDICAO_PEDIDO").ToString();
    f.semLacre = Campo("NUMERO_LACRE").ToString().isEmpty();
    f.modoEmbarque = Campo("MODO_EMBARQUE").ToInt();
    f.pedidoRefaturado = Campo("PEDIDO_REFATURADO").ToInt();
    f.temItens = Q_Item_Pedido->Active() && !Q_Item_Pedido->IsEmpty();
    // Without a current row the field is not read and the figure is 0. Active is tested before
    // IsEmpty for the same reason.
    f.expedidoItemAtual = f.temItens ? Q_Item_Pedido->FieldByName(QStringLiteral("EXPEDIDO"))->AsFloat() : 0;
    f.mix = Lista()->vExibirQtdeNegociadaMixProduto;
    const pedido::EstadoRolagemItens e = pedido::RegraRolagemItens(f);
    // The whole panel goes first, so that the states set on single buttons below have the last
    // word.
    if (e.painel)
        HabilitaControles(Panel2, true);
    DefineEstado(B_Adiciona, e.adiciona);
    DefineEstado(B_Altera, e.altera);
    DefineEstado(B_Exclui, e.exclui);
    DefineEstado(btnListaCortesProdutos, e.cortes);
    DefineEstado(btnCortarProdutoPedido, e.cortes);
    // Two questions in one value: whether the rule decides on the grid at all, and, once
    // dereferenced, whether the grid is enabled or disabled.
    if (e.gradeEditavel)
        HabilitaControles(cxGridItens, *e.gradeEditavel);
    DefineEstado(btnCalcular, e.calcular);
}

void TF_DigitacaoPedidoDetalhe::cxGridItensDBTVMouseMove(TObject *, TShiftState, int x, int y)
{
    const TcxGridDBTableView::HitTest hit = cxGridItensDBTV->GetHitTest(x, y);
    // Any other column, or a point outside the columns, counts as leaving. That resets LinhaDica_,
    // so coming back to the same row shows the hint again.
    if (!hit.Column || hit.Column != ColunaItens("QUANTIDADE_ITEM_FATOR")) {
        cxGridItensDBTVMouseLeave(cxGridItensDBTV);
        return;
    }
    // Once per row: moving inside the same row leaves the hint as it is.
    if (hit.RecordIndex == LinhaDica_)
        return;
    LinhaDica_ = hit.RecordIndex;
    // The mouse position is relative to the grid's viewport, while QToolTip expects screen
    // coordinates.
    MostraDica(QString::fromUtf8(DicaNumeroItens), cxGridItensDBTV->viewport()->mapToGlobal(QPoint(x, y)));
}

void TF_DigitacaoPedidoDetalhe::cxGridItensDBTVMouseLeave(TObject *)
{
    // Remembered before the reset, because the mouse handler calls this on each move outside the
    // column. Hiding just when a hint was up leaves other controls' hints alone.
    const bool mostrava = LinhaDica_ >= 0;
    LinhaDica_ = -1;
    if (mostrava)
        MostraDica({}, {});
}

void TF_DigitacaoPedidoDetalhe::PageControl1Change(TObject *)
{
    if (PageControl1->CanFocus())
        PageControl1->SetFocus();
    // Both memos can be edited as long as the order has no invoicing date.
    const bool semFaturamento = Campo("DATA_FATURAMENTO").IsNull();
    DBMemo5->SetEnabled(semFaturamento);
    DBMemo2->SetEnabled(semFaturamento);
    TTabSheet *pagina = PageControl1->ActivePage();
    if (pagina == tabDistribuicaoRede)
        MontaColunasDistribuicaoRede();
    if (pagina == tabComissao) {
        // The query is closed and opened again on each visit to the page, so it shows the
        // commission as it now stands. With no item row the parameter is null.
        Q_ItemComissao->Close();
        Q_ItemComissao->ParamByName(QStringLiteral("sequencial_pedido"))
            ->SetValue(Q_Item_Pedido->Active() && !Q_Item_Pedido->IsEmpty()
                           ? Q_Item_Pedido->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->Value()
                           : Variant());
        Q_ItemComissao->Open();
    }
    // Comes after the memos received their state above, so what it decides for them is what stays.
    HabilitaObservacoesPedidoFilho();
}

void TF_DigitacaoPedidoDetalhe::Q_ItemComissaoAfterOpen(TDataSet *)
{
    // Set again after each opening, on the fields the open query has. The format keeps at least
    // one whole digit and two decimals: 0.5 shows as 0.50.
    for (const char *coluna : {"VALOR_BASE", "ALIQUOTA_COMISSAO", "VALOR_COMISSAO"})
        Q_ItemComissao->FieldByName(QString::fromLatin1(coluna))->DisplayFormat =
            QStringLiteral("###,###0.00");
}

void TF_DigitacaoPedidoDetalhe::AjustaAlturaPaineis()
{
    // The header is one panel laid out by rows: it takes the height of its
    // lowest shown control, so hidden panels at its foot leave no gap.
    int altura = 0;
    for (int i = 0; i < Panel_Cabecalho->ControlCount(); ++i) {
        TControl *c = Panel_Cabecalho->Controls(i);
        if (c->Visible())
            altura = std::max(altura, c->Top() + c->Height());
    }
    // A lowest shown control at top 60 with height 21 gives 81, and a panel of 85. With nothing
    // shown the panel shrinks to 4.
    Panel_Cabecalho->SetHeight(altura + 4);
}
