/*
 * Edits one expedition criterion of the order item: a quantity with either a date range or a lot
 * number. The controls write straight into the item window's criteria dataset through its data
 * source, so the dialog holds no copy of the values. The item window's two date radio buttons pick
 * the mode when the dialog is shown, and saving then checks the fields of whichever panel is
 * visible. The show therefore has to run before the save.
 */
#include "U_DigitacaoPedidoDetalheProdutoCriterioExpedicao.h"

#include "RotuloItem.h"
#include "U_DigitacaoPedidoDetalheProduto.h"

#include "CriaControle.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"

TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao *F_DigitacaoPedidoDetalheProdutoCriterioExpedicao = nullptr;

namespace {

// The panel's own caption is emptied because the label at the top names the field. An edit at top
// 22 with height 22 ends at 44, inside the panel's 48.
TPanel *PainelCriterio(TComponent *owner, TWinControl *pai, const char *nome, const char *rotulo, int t)
{
    auto *p = CriaControle<TPanel>(owner, pai, nome, 0, t, 360, 48);
    p->SetCaption({});
    // Stacked under the tool bar: the hidden panel of the other mode leaves no gap.
    p->SetAlign(alTop);
    itempedido::Rotulo(owner, p, rotulo, 8, 4);
    return p;
}

} // namespace

TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao::TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao(
    TF_DigitacaoPedidoDetalheProduto *item)
    : TF_DetailGrid5(item), Item_(item)
{
    SetName(QStringLiteral("F_DigitacaoPedidoDetalheProdutoCriterioExpedicao"));
    SetCaption(QStringLiteral("Detalhes Critério Expedição"));
    resize(380, 200);
    // The item window must have created its criteria data source before this dialog is built.
    TDataSource *ds = item->DS_CriterioExpedicao;
    pnlData = PainelCriterio(this, this, "pnlData", "Data Inicial", 40);
    edtDataInicial = CriaControle<TDBDateEdit>(this, pnlData, "edtDataInicial", 8, 22, 110, 22);
    edtDataFinal = CriaControle<TDBDateEdit>(this, pnlData, "edtDataFinal", 130, 22, 110, 22);
    pnlNumeroLote = PainelCriterio(this, this, "pnlNumeroLote", "Número Lote", 88);
    edtNumeroLote = CriaControle<TDBEdit>(this, pnlNumeroLote, "edtNumeroLote", 8, 22, 160, 22);
    pnlQuantidade = PainelCriterio(this, this, "pnlQuantidade", "Quantidade", 136);
    edtQuantidade = CriaControle<TDBEdit>(this, pnlQuantidade, "edtQuantidade", 8, 22, 110, 22);
    // The first pair spells out its type so that the different control classes all convert to
    // TDBLinked.
    for (auto [controle, campo] : {std::pair<TDBLinked *, const char *>{edtDataInicial, "DATA_INICIAL"},
                                   {edtDataFinal, "DATA_FINAL"},
                                   {edtNumeroLote, "NUMERO_LOTE"},
                                   {edtQuantidade, "QUANTIDADE"}}) {
        controle->SetDataSource(ds);
        controle->SetDataField(QString::fromLatin1(campo));
    }
}

TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao::~TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao()
{
    // The data source belongs to the item window, so the controls let go of it before they are
    // destroyed.
    for (TDBLinked *c :
         std::initializer_list<TDBLinked *>{edtDataInicial, edtDataFinal, edtNumeroLote, edtQuantidade})
        c->SetDataSource(nullptr);
    if (F_DigitacaoPedidoDetalheProdutoCriterioExpedicao == this)
        F_DigitacaoPedidoDetalheProdutoCriterioExpedicao = nullptr;
}

void TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao::FormShow(TObject *sender)
{
    TF_DetailGrid5::FormShow(sender);
    // With neither date button checked, the dialog asks for a lot number.
    const bool modoData = Item_->RBDataProducao->Checked() || Item_->RbDataValidade->Checked();
    pnlData->SetVisible(modoData);
    pnlNumeroLote->SetVisible(!modoData);
    // Only a new row gets today as both dates; a row being changed keeps its own range.
    if (modoData && MainTable && MainTable->State() == dsInsert) {
        MainTable->FieldByName(QStringLiteral("DATA_INICIAL"))->SetAsDateTime(Date());
        MainTable->FieldByName(QStringLiteral("DATA_FINAL"))->SetAsDateTime(Date());
    }
    TWinControl *primeiro = modoData ? static_cast<TWinControl *>(edtDataInicial) : edtNumeroLote;
    if (primeiro->CanFocus())
        primeiro->SetFocus();
}

void TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao::B_GravaClick(TObject *sender)
{
    // Pushes text still being typed into the dataset, so the checks below read what the user sees.
    MainTable->UpdateRecord();
    auto recusa = [](const char *mensagem, TWinControl *foco) {
        MessageDlg(QString::fromUtf8(mensagem), mtInformation, mbOKOnly);
        if (foco->CanFocus())
            foco->SetFocus();
        // Abort raises a silent exception, so a refusal leaves the whole save and no later check
        // runs.
        Abort();
    };
    TField *inicial = MainTable->FieldByName(QStringLiteral("DATA_INICIAL"));
    TField *final_ = MainTable->FieldByName(QStringLiteral("DATA_FINAL"));
    if (pnlData->Visible()) {
        if (inicial->IsNull())
            recusa("Data Inicial Deve Ser Preenchida.", edtDataInicial);
        if (final_->IsNull())
            recusa("Data Final Deve Ser Preenchida.", edtDataFinal);
        // Equal days pass: 10 to 10 is accepted, 11 to 10 is refused.
        if (final_->AsDateTime().Days() < inicial->AsDateTime().Days())
            recusa("Data Inicial Deve Ser Menor Que a Data Final", edtDataInicial);
    } else if (pnlNumeroLote->Visible() &&
               MainTable->FieldByName(QStringLiteral("NUMERO_LOTE"))->AsString().trimmed().isEmpty()) {
        recusa("Número do Lote dev ser Preenchido.", edtNumeroLote);
    }
    TF_DetailGrid5::B_GravaClick(sender);
}
