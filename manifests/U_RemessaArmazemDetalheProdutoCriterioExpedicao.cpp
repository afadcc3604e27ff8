/*
 * Shows and saves a single criterion row held in a dataset that belongs to the item window.
 * SetItem hands over that window and points the two data-bound edits at its source; the date edits
 * are not bound, so FormShow fills them from the row by hand and DataInicial and DataFinal give
 * their contents back. The item window's chosen criterion decides which of two overlapping panels
 * shows, and that visibility decides which check B_GravaClick runs before the inherited save.
 * SetItem has to come before the form is shown, since the bindings and the panel choice both
 * depend on it.
 */
#include "U_RemessaArmazemDetalheProdutoCriterioExpedicao.h"

#include "RemessaArmazem.h"
#include "RemessaArmazemRegras.h"
#include "U_RemessaArmazemDetalhe.h"
#include "U_RemessaArmazemDetalheProduto.h"

#include "CriaControle.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"

TF_RemessaArmazemDetalheProdutoCriterioExpedicao *F_RemessaArmazemDetalheProdutoCriterioExpedicao = nullptr;

namespace {

// An empty edit gives no value at all, so the checks can tell a missing date from a real one; a
// filled one loses its time of day, so 10 March 14:30 counts as 10 March.
std::optional<TDateTime> DataDoCampo(const TDateEdit *data)
{
    return data->IsEmpty() ? std::nullopt : std::optional<TDateTime>(data->Date().DatePart());
}

} // namespace

TF_RemessaArmazemDetalheProdutoCriterioExpedicao::TF_RemessaArmazemDetalheProdutoCriterioExpedicao(
    TComponent *owner)
    : TF_DetailGrid5(owner)
{
    SetName(QStringLiteral("F_RemessaArmazemDetalheProdutoCriterioExpedicao"));
    SetCaption(QStringLiteral("Detalhes Critério Expedição"));
    resize(420, 200);
    F_RemessaArmazemDetalheProdutoCriterioExpedicao = this;
    auto *corpo = CriaControle<TPanel>(this, this, "pnlCriterio", 0, 40, 420, 160);
    corpo->SetAlign(alClient);
    corpo->SetCaption({});
    pnlDatas = CriaControle<TPanel>(this, corpo, "pnlDatas", 0, 4, 420, 48);
    pnlDatas->SetCaption({});
    CriaControle<TLabel>(this, pnlDatas, "lblDataInicial", 10, 2, 200, 16)
        ->SetCaption(QStringLiteral("Data Inicial"));
    edtDataInicial = CriaControle<TDateEdit>(this, pnlDatas, "edtDataInicial", 10, 20, 120, 24);
    CriaControle<TLabel>(this, pnlDatas, "lblA", 136, 24, 14, 16)->SetCaption(QStringLiteral("à"));
    edtDataFinal = CriaControle<TDateEdit>(this, pnlDatas, "edtDataFinal", 152, 20, 120, 24);
    // Takes the same bounds as pnlDatas (0, 4, 420 by 48), so the two lie on top of each other
    // until FormShow hides one.
    pnlLote = CriaControle<TPanel>(this, corpo, "pnlLote", 0, 4, 420, 48);
    pnlLote->SetCaption({});
    CriaControle<TLabel>(this, pnlLote, "lblNumeroLote", 10, 2, 200, 16)
        ->SetCaption(QStringLiteral("Número Lote"));
    edtNumeroLote = CriaControle<TDBEdit>(this, pnlLote, "edtNumeroLote", 10, 20, 200, 24);
    edtNumeroLote->SetDataField(QStringLiteral("NUMERO_LOTE"));
    // The quantity sits on corpo rather than on either panel, so it stays in view for both kinds
    // of criterion; the panels end at 4 + 48 = 52 and this label starts at 58.
    CriaControle<TLabel>(this, corpo, "lblQuantidade", 10, 58, 200, 16)
        ->SetCaption(QStringLiteral("Quantidade"));
    edtQuantidade = CriaControle<TDBEdit>(this, corpo, "edtQuantidade", 10, 76, 120, 24);
    edtQuantidade->SetDataField(QStringLiteral("QUANTIDADE"));
}

TF_RemessaArmazemDetalheProdutoCriterioExpedicao::~TF_RemessaArmazemDetalheProdutoCriterioExpedicao()
{
    // A newer instance may have taken the global over in its constructor; in that case it is left
    // alone.
    if (F_RemessaArmazemDetalheProdutoCriterioExpedicao == this)
        F_RemessaArmazemDetalheProdutoCriterioExpedicao = nullptr;
}

void TF_RemessaArmazemDetalheProdutoCriterioExpedicao::SetItem(TF_RemessaArmazemDetalheProduto *item)
{
    // The item window must not be null, as its data source is read right below.
    Item_ = item;
    for (TDBEdit *e : {edtNumeroLote, edtQuantidade})
        e->SetDataSource(item->DS_CriterioExpedicao);
}

void TF_RemessaArmazemDetalheProdutoCriterioExpedicao::FormCreate(TObject *sender)
{
    TF_DetailGrid5::FormCreate(sender);
    // Inside the criterion's save: the shipment still takes item changes.
    OnCommit = [this](bool) {
        // Both pointers are tested when the save runs, not when the handler is set; if either is
        // missing, the check is skipped.
        if (Item_ && F_RemessaArmazemDetalhe)
            remessa::ConfereItensAlteraveis(F_RemessaArmazemDetalhe->vIdRemessaArmazenagem);
    };
}

Variant TF_RemessaArmazemDetalheProdutoCriterioExpedicao::DataInicial() const
{
    const auto d = DataDoCampo(edtDataInicial);
    return d ? Variant(*d) : Variant();
}

Variant TF_RemessaArmazemDetalheProdutoCriterioExpedicao::DataFinal() const
{
    const auto d = DataDoCampo(edtDataFinal);
    return d ? Variant(*d) : Variant();
}

void TF_RemessaArmazemDetalheProdutoCriterioExpedicao::FormShow(TObject *sender)
{
    TF_DetailGrid5::FormShow(sender);
    if (MainTable->State() == dsInsert) {
        // A new criterion starts on today, by the local clock.
        edtDataInicial->SetDate(Date());
        edtDataFinal->SetDate(Date());
    } else {
        // A null column clears its edit, so no date from an earlier showing stays behind.
        for (const auto &[data, campo] :
             {std::pair{edtDataInicial, "DATA_INICIAL"}, std::pair{edtDataFinal, "DATA_FINAL"}}) {
            TField *f = MainTable->FieldByName(QString::fromLatin1(campo));
            if (f->IsNull())
                data->Clear();
            else
                data->SetDate(f->AsDateTime());
        }
    }
    // Only "L" selects the lot panel; with another code, or with no item window, the dates show.
    // Exactly one panel ends up visible.
    const bool porLote = Item_ && Item_->CriterioEscolhido() == QLatin1String("L");
    pnlDatas->SetVisible(!porLote);
    pnlLote->SetVisible(porLote);
}

void TF_RemessaArmazemDetalheProdutoCriterioExpedicao::B_GravaClick(TObject *sender)
{
    std::optional<remessa::RecusaCriterio> recusa;
    if (pnlDatas->Visible())
        recusa = remessa::RecusaCriterioPorData(DataDoCampo(edtDataInicial), DataDoCampo(edtDataFinal));
    else if (pnlLote->Visible())
        recusa = remessa::RecusaCriterioPorLote(edtNumeroLote->Text());
    if (recusa) {
        MessageDlg(recusa->texto, mtInformation, mbOKOnly);
        // A refusal about anything but the final date or the lot puts the focus on the initial
        // date. The cast gives the two unrelated edit types a common pointer type.
        TWinControl *foco = recusa->campo == remessa::CampoCriterio::DataFinal ? edtDataFinal
                            : recusa->campo == remessa::CampoCriterio::Lote
                                ? static_cast<TWinControl *>(edtNumeroLote)
                                : edtDataInicial;
        if (foco->CanFocus())
            foco->SetFocus();
        // Leaves before the inherited save, so the dialog stays open with what was typed.
        return;
    }
    TF_DetailGrid5::B_GravaClick(sender);
}
