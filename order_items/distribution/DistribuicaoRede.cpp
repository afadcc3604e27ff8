/*
 * Builds and runs the grid in which the item quantities of an order are split among stores. The
 * constructor hooks handlers to a query it is handed and creates fifty hidden store columns;
 * MontaColunasDistribuicaoRede then opens the query and shows the columns that hold a store. A
 * typed quantity is checked in the editor by ValidaQuantidade, the whole row is summed again
 * before the post, and the row is written to the database right after it. The destructor unhooks
 * what the constructor hooked, since the query and the grid are not owned here.
 */
#include "DistribuicaoRede.h"

#include "DistribuicaoRedeRegras.h"
#include "DistribuicaoRedeSQL.h"
#include "PedidoDaDistribuicao.h"
#include "U_DigitacaoPedidoDetalhesRedeLojas.h"

#include "ModuleQuery.h"

#include "Dialogs.h"
#include "Exceptions.h"
#include "TDataSource.h"
#include "TForm.h"
#include "TField.h"
#include "TQuery.h"
#include "TUpdateSQL.h"
#include "cxGrid.h"

#include <exception>

namespace distribuicaorede {

namespace {

bool EmEdicao(const TDataSet *d)
{
    return d->Active() && (d->State() == dsEdit || d->State() == dsInsert);
}

QString Quantidade(int k)
{
    return QStringLiteral("QUANTIDADE_%1").arg(k);
}

} // namespace

QString TextoTotalAcimaDoPedido()
{
    return QStringLiteral("Operação não permitida! A quantidade total distribuída não pode ultrapassar a "
                          "quantidade do pedido. Por favor verifique.");
}

TDistribuicaoRede::TDistribuicaoRede(TComponent *owner, TcxGrid *grid, TQuery *itens,
                                     PedidoDaDistribuicao &pedido)
    : Q_ItemDistribuicaoRede(itens), Pedido_(pedido), Grid_(grid), Upd_(std::make_unique<TUpdateSQL>()),
      Localiza_(ModuleQuery(SqlLocalizaColuna())), Source_(std::make_unique<TDataSource>())
{
    Upd_->Name = QStringLiteral("UPD_ItemDistribuicaoRede");
    Localiza_->Name = QStringLiteral("Q_LocalizaColuna");
    Q_ItemDistribuicaoRede->SQL->SetText(SqlItemDistribuicaoRede());
    Q_ItemDistribuicaoRede->CachedUpdates = true;
    Upd_->ModifySQL->SetText(SqlAlteraItemDistribuicaoRede());
    // The query is a join, so its cached changes are written through this object, whose UPDATE
    // touches only the table that holds the quantities.
    Q_ItemDistribuicaoRede->SetUpdateObject(Upd_.get());
    Q_ItemDistribuicaoRede->BeforePost = [this](TDataSet *d) { Q_ItemDistribuicaoRedeBeforePost(d); };
    Q_ItemDistribuicaoRede->AfterPost = [this](TDataSet *d) { Q_ItemDistribuicaoRedeAfterPost(d); };
    Q_ItemDistribuicaoRede->AfterOpen = [this](TDataSet *d) { Q_ItemDistribuicaoRedeAfterOpen(d); };
    Source_->SetDataSet(Q_ItemDistribuicaoRede);

    View = new TcxGridDBBandedTableView(grid, owner);
    View->SetName(QStringLiteral("cxGridDistribuicaoRedeDBBTV"));
    View->SetDataSource(Source_.get());
    View->SetGoToNextCellOnEnter(true);
    View->SetHeaderHeight(32);
    View->BeginUpdate();
    CriaColunas();
    View->EndUpdate();
    // Leaving the grid posts the row in edit, so a typed quantity does not stay pending in the
    // dataset.
    grid->OnExit = [this](TObject *) { PostaLinha(); };
}

TDistribuicaoRede::~TDistribuicaoRede()
{
    // The handlers capture this, and the update object dies with Upd_. The query and the grid may
    // live longer, so nothing of this object may stay attached to them.
    Grid_->OnExit = nullptr;
    Q_ItemDistribuicaoRede->BeforePost = nullptr;
    Q_ItemDistribuicaoRede->AfterPost = nullptr;
    Q_ItemDistribuicaoRede->AfterOpen = nullptr;
    Q_ItemDistribuicaoRede->SetUpdateObject(nullptr);
}

void TDistribuicaoRede::CriaColunas()
{
    View->AddBand()->SetFixedKind(fkLeft);
    View->AddBand(QStringLiteral("Distribuição"));
    const struct
    {
        const char *campo;
        const char *titulo;
        int largura;
    } fixas[] = {{"CODIGO_PRODUTO", "Produto", 61},   {"DESCRICAO", "Descrição", 205},
                 {"QUANTIDADE_ITEM", "Qtde", 74},     {"PESO_ITEM", "Peso", 78},
                 {"TIPO_UNIDADE_MEDIDA", "Und.", 29}, {"TOTAL_DISTRIBUIDO", "Total   Distribuido", 84}};
    int posicao = 0;
    for (const auto &f : fixas) {
        TcxGridDBBandedColumn *c = View->CreateBandedColumn();
        c->SetName(QStringLiteral("cxGridDistribuicaoRedeDBBTV") + QLatin1String(f.campo));
        c->SetFieldName(QLatin1String(f.campo));
        c->SetCaption(QString::fromUtf8(f.titulo));
        c->SetWidth(f.largura);
        c->SetEditing(false);
        c->SetPosition(0, posicao++);
    }
    // The hidden key takes position 0 of the second band, which puts the column of store k at
    // position k.
    TcxGridDBBandedColumn *chave = View->CreateBandedColumn();
    chave->SetFieldName(QStringLiteral("ID_PEDIDO_DISTRIBUICAO_REDE"));
    chave->SetVisible(false);
    chave->SetEditing(false);
    chave->SetPosition(1, 0);
    for (int k = 1; k <= ColunasDistribuicaoRede; ++k) {
        TcxGridDBBandedColumn *c = View->CreateBandedColumn();
        c->SetName(QStringLiteral("cxGridDistribuicaoRedeDBBTV") + Quantidade(k));
        c->SetFieldName(Quantidade(k));
        c->SetWidth(100);
        c->SetPosition(1, k);
        c->SetEditor(ekCurrency);
        c->Properties().ImmediatePost = true;
        c->Properties().DisplayFormat = QStringLiteral("###,###0.000");
        c->Properties().Color = TColor(0x80FFFF);
        c->Properties().Alignment = taCenter;
        // k is captured by value, so each handler keeps the number of its own column after the
        // loop has moved on.
        c->Properties().OnValidate = [this, k](TObject *, Variant &v, QString &texto, bool &erro) {
            ValidaQuantidade(k, v, texto, erro);
        };
        c->PropertiesChanged();
        c->SetVisible(false);
        ColunasQuantidade.push_back(c);
    }
}

void TDistribuicaoRede::AbreItens()
{
    Q_ItemDistribuicaoRede->Close();
    Q_ItemDistribuicaoRede->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))
        ->SetValue(Pedido_.Cabecalho().FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsVariant());
    Q_ItemDistribuicaoRede->Open();
}

void TDistribuicaoRede::MontaColunasDistribuicaoRede()
{
    // Comes before the query is opened, so that any rows it adds are among those read.
    Pedido_.CompletaDistribuicaoRede();
    AbreItens();
    View->BeginUpdate();
    for (TcxGridDBBandedColumn *c : ColunasQuantidade)
        c->SetVisible(false);
    // The sum of the six fixed column widths: 61 + 205 + 74 + 78 + 29 + 84.
    View->Bands(0)->SetWidth(531);
    View->Bands(1)->SetVisible(false);
    int mostradas = 0;
    if (Q_ItemDistribuicaoRede->Active() && !Q_ItemDistribuicaoRede->IsEmpty()) {
        // The first row alone decides which store columns appear and what their captions say. Gaps
        // are kept: with stores in columns 1 and 3, column 2 stays hidden and nothing shifts.
        Q_ItemDistribuicaoRede->First();
        for (int k = 1; k <= ColunasDistribuicaoRede; ++k) {
            TField *loja = Q_ItemDistribuicaoRede->FieldByName(QStringLiteral("CODIGO_CLIENTE_%1").arg(k));
            if (loja->IsNull())
                continue;
            TcxGridDBBandedColumn *c = ColunasQuantidade[k - 1];
            c->SetCaption(CaptionColunaLoja(
                loja->AsVariant(),
                Q_ItemDistribuicaoRede->FieldByName(QStringLiteral("NOME_FANTASIA_%1").arg(k))->AsString()));
            c->SetVisible(true);
            ++mostradas;
        }
    }
    if (mostradas > 0) {
        View->Bands(1)->SetVisible(true);
        View->SetColumnAutoWidth(false);
        View->Bands(1)->SetWidth(80 * mostradas);
    }
    View->EndUpdate();
}

void TDistribuicaoRede::EscolheLojas(TComponent *dono)
{
    // A refused save leaves before any dialog is made.
    Pedido_.Grava();
    FormPtr<TF_DigitacaoPedidoDetalhesRedeLojas> dialogo(
        new TF_DigitacaoPedidoDetalhesRedeLojas(dono, Pedido_));
    F_DigitacaoPedidoDetalhesRedeLojas = dialogo.get();
    // The exception is held back so that the dialog is released and the grid rebuilt first. If the
    // rebuild itself raises, that exception leaves instead of this one.
    std::exception_ptr falha;
    try {
        dialogo->ShowModal();
    } catch (...) {
        falha = std::current_exception();
    }
    dialogo.reset();
    F_DigitacaoPedidoDetalhesRedeLojas = nullptr;
    MontaColunasDistribuicaoRede();
    if (falha)
        std::rethrow_exception(falha);
}

double TDistribuicaoRede::calculaTotalDistribuido(const Variant &novoValor, int coluna) const
{
    if (!Q_ItemDistribuicaoRede->Active() || Q_ItemDistribuicaoRede->IsEmpty())
        return 0;
    // Element k - 1 holds QUANTIDADE_k as the dataset has it now. The value still in the editor is
    // not there yet, so it is passed separately and replaces its column's old one in the sum.
    std::vector<Variant> quantidades;
    for (int k = 1; k <= ColunasDistribuicaoRede; ++k)
        quantidades.push_back(Q_ItemDistribuicaoRede->FieldByName(Quantidade(k))->AsVariant());
    return TotalDistribuido(quantidades, novoValor, coluna);
}

void TDistribuicaoRede::ValidaQuantidade(int coluna, Variant &displayValue, QString &errorText, bool &error)
{
    const double total = calculaTotalDistribuido(displayValue, coluna);
    // The limit is QUANTIDADE, the ordered quantity, and not the displayed QUANTIDADE_ITEM. With
    // 10 ordered and 4 and 3 distributed, changing the 3 to 6 gives 10 and passes; changing it to
    // 7 gives 11 and is refused.
    if (total > Q_ItemDistribuicaoRede->FieldByName(QStringLiteral("QUANTIDADE"))->AsFloat()) {
        errorText = TextoTotalAcimaDoPedido();
        error = true;
    }
}

void TDistribuicaoRede::SomenteLeitura(bool somenteLeitura)
{
    View->BeginUpdate();
    // The other columns were made non-editable in CriaColunas, so only these need switching.
    for (TcxGridDBBandedColumn *c : ColunasQuantidade)
        c->SetEditing(!somenteLeitura);
    View->EndUpdate();
}

void TDistribuicaoRede::PostaLinha()
{
    if (EmEdicao(Q_ItemDistribuicaoRede))
        Q_ItemDistribuicaoRede->Post();
}

void TDistribuicaoRede::Q_ItemDistribuicaoRedeBeforePost(TDataSet *)
{
    double soma = 0;
    for (int k = 1; k <= ColunasDistribuicaoRede; ++k)
        soma += Q_ItemDistribuicaoRede->FieldByName(Quantidade(k))->AsFloat();
    // Checks the row as a whole, whichever way its quantities were set; a sum equal to the ordered
    // quantity passes.
    if (Q_ItemDistribuicaoRede->FieldByName(QStringLiteral("QUANTIDADE"))->AsFloat() < soma) {
        MessageDlg(TextoTotalAcimaDoPedido(), mtError, mbOKOnly);
        const int linha = View->FocusedRowIndex();
        if (linha > 0)
            View->SetFocusedRowIndex(linha - 1);
        // Leaves by exception, so the row is not posted and the total below is not touched.
        Abort();
    }
    // The query computes this total only when it is opened; setting it here keeps the displayed
    // value in step with the edited quantities. The UPDATE does not write it.
    Q_ItemDistribuicaoRede->FieldByName(QStringLiteral("TOTAL_DISTRIBUIDO"))->SetAsFloat(soma);
}

void TDistribuicaoRede::Q_ItemDistribuicaoRedeAfterPost(TDataSet *)
{
    // Written at once, committed by the connection's auto-commit.
    Q_ItemDistribuicaoRede->ApplyUpdates();
    // Clears the cache of changes already written. When ApplyUpdates raises, this is not reached
    // and the change stays pending.
    Q_ItemDistribuicaoRede->CommitUpdates();
}

void TDistribuicaoRede::Q_ItemDistribuicaoRedeAfterOpen(TDataSet *)
{
    Q_ItemDistribuicaoRede->FieldByName(QStringLiteral("TOTAL_DISTRIBUIDO"))->DisplayFormat =
        QStringLiteral("###,###0.000");
    Q_ItemDistribuicaoRede->FieldByName(QStringLiteral("PESO_ITEM"))->DisplayFormat =
        QStringLiteral("###,###0.000");
    Q_ItemDistribuicaoRede->FieldByName(QStringLiteral("QUANTIDADE_ITEM"))->DisplayFormat =
        QStringLiteral("###,##0.#");
}

} // namespace distribuicaorede
