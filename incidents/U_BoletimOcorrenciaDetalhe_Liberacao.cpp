// The record window's release of the re-invoicing orders for invoicing: the
// button that releases every releasable order of the report, one committed
// unit per order, or undoes the release of all of them, and its face.

#include "U_BoletimOcorrenciaDetalhe.h"

#include "BoletimLiberacao.h"
#include "BoletimLiberacaoSQL.h"

#include "CriaControle.h"
#include "ModuleQuery.h"
#include "U_RotinasInterface.h"

#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

namespace {

// A read of the release's checks, bound to the report.
std::unique_ptr<TQuery> ConsultaLiberacao(const QString &sql, double id)
{
    // The parameter is bound before Open, and the query comes back already open, so a caller can
    // test IsEmpty or read a field at once. The caller owns the query, and each statement passed
    // here must carry a parameter named ID_BOLETIM_OCORRENCIA_DEV.
    auto q = ModuleQuery(sql);
    q->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->SetAsFloat(id);
    q->Open();
    return q;
}

// Control never comes back from here: Abort raises after the message is closed. The callers rely
// on that and put no return after the call.
[[noreturn]] void RecusaLiberacao(const QString &mensagem)
{
    MessageDlg(mensagem, mtError, mbOKOnly);
    Abort();
}

} // namespace

void TF_BoletimOcorrenciaDetalhe::CriaLiberacao()
{
    // The two images stay hidden and only hold the pictures that FaceLiberacao copies to the
    // button, so both must exist before the call at the end of this method.
    ImageLiberaFat = CriaControle<TImage>(this, gbRefaturamento, "ImageLiberaFat", 0, 0, 16, 16);
    ImageLiberaFat->SetPicture(QApplication::style()->standardPixmap(QStyle::SP_DialogApplyButton));
    ImageDesfazLiberacaoFat =
        CriaControle<TImage>(this, gbRefaturamento, "ImageDesfazLiberacaoFat", 0, 0, 16, 16);
    ImageDesfazLiberacaoFat->SetPicture(QApplication::style()->standardPixmap(QStyle::SP_ArrowBack));
    for (TImage *imagem : {ImageLiberaFat, ImageDesfazLiberacaoFat})
        imagem->SetVisible(false);
    b_Liberar_Expedicao->OnClick = [this](TObject *s) { b_Liberar_ExpedicaoClick(s); };
    FaceLiberacao(false);
}

void TF_BoletimOcorrenciaDetalhe::FaceLiberacao(bool liberado)
{
    b_Liberar_Expedicao->setIcon(QIcon((liberado ? ImageDesfazLiberacaoFat : ImageLiberaFat)->Picture()));
    b_Liberar_Expedicao->SetHint(liberado ? QStringLiteral("Desfazer liberação para Faturamento")
                                          : QStringLiteral("Liberar para Faturamento"));
    // The caption says what the picture shows.
    b_Liberar_Expedicao->SetCaption(liberado ? QStringLiteral("Desfazer Liberação")
                                             : QStringLiteral("Liberar Faturamento"));
    // These three buttons are closed for as long as the orders stand released, and open again when
    // the release is undone.
    for (TSpeedButton *b : {SpeedButton4, SpeedButton5, SpeedButton7})
        b->SetEnabled(!liberado);
}

void TF_BoletimOcorrenciaDetalhe::b_Liberar_ExpedicaoClick(TObject *)
{
    const double id = IdBoletim();
    // The direction is read afresh on each click from existe_expedicao; the caption and icon play
    // no part in it.
    if (existe_expedicao(id))
        DesfazLiberacaoPedidos(id);
    else
        LiberaPedidos(id);
}

void TF_BoletimOcorrenciaDetalhe::DesfazLiberacaoPedidos(double id)
{
    if (MessageDlg(QStringLiteral("Deseja desfazer a Liberação para o Faturamento?"), mtConfirmation,
                   mbYesNo) != mrYes)
        return;
    // A text that is not empty is the reason to refuse, and it stops the undo before any order is
    // touched.
    const QString faturado = boletim::RecusaDesfazerLiberacao(id);
    if (!faturado.isEmpty())
        RecusaLiberacao(faturado);
    boletim::DesfazLiberacao(id);
    ReabrePedidos();
    atualizaPendenteRefaturamento();
}

void TF_BoletimOcorrenciaDetalhe::LiberaPedidos(double id)
{
    // The three checks run before the question is asked, and each refusal aborts. This one refuses
    // when a row is found; the closed entry invoice check below refuses when none is.
    auto semPedido = ConsultaLiberacao(boletim::SqlClienteSemPedido(), id);
    if (!semPedido->IsEmpty())
        RecusaLiberacao(
            QStringLiteral("Não é possível fazer a Liberação para o Faturamento pois ainda não foi "
                           "gerado o pedido para o cliente: ") +
            semPedido->FieldByName(QStringLiteral("CODIGO_CLIENTE"))->AsString());
    if (!existe_recepcao_fisica(id))
        RecusaLiberacao(
            QStringLiteral("É necessário efetuar primeiro a Recepção Física dos itens para depois "
                           "liberar para o Faturamento! Verifique!"));
    if (ConsultaLiberacao(boletim::SqlNotaEntradaFechada(), id)->IsEmpty())
        RecusaLiberacao(QStringLiteral("Não é possível liberar para Faturamento! Não localizado Nota Entrada "
                                       "Fechada para esta Devolução!"));
    if (MessageDlg(QStringLiteral("Confirma a liberação para Faturamento?"), mtConfirmation, mbYesNo) !=
        mrYes)
        return;

    // The grid and the header show what was committed, also when an order
    // fails after others were released.
    auto reabre = [this] {
        // Controls come back on before the orders are reopened. This is the counterpart of
        // DisableControls below and must run on both the normal and the failing path.
        Q_Pedido->EnableControls();
        ReabrePedidos();
        atualizaPendenteRefaturamento();
    };
    const QString terminal = NomeEstacao();
    // The loop moves the cursor of the very dataset the grid shows, so the controls are detached
    // while it runs.
    Q_Pedido->DisableControls();
    try {
        for (Q_Pedido->First(); !Q_Pedido->Eof(); Q_Pedido->Next()) {
            const TField *pedido = Q_Pedido->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"));
            // Orders in situation C, without a key or already dispatched are passed over. With
            // three otherwise eligible orders whose EXPEDIDO is 0, 1 and 0, only the first and
            // third are released.
            if (Q_Pedido->FieldByName(QStringLiteral("SITUACAO"))->AsString() == QLatin1String("C") ||
                pedido->IsNull() || Q_Pedido->FieldByName(QStringLiteral("EXPEDIDO"))->AsFloat() != 0)
                continue;
            boletim::GeraLiberacao({id, Q_Pedido->FieldByName(QStringLiteral("CODIGO_CLIENTE"))->AsFloat(),
                                    pedido->AsFloat(), terminal});
        }
    } catch (...) {
        // An error while refreshing is swallowed here, so the bare throw below still rethrows the
        // one that stopped the loop.
        try {
            reabre();
        } catch (...) {
            // the release's own error is the one to report
        }
        throw;
    }
    // Kept outside the try: a failure in this refresh would otherwise reach the handler and run
    // the refresh a second time.
    reabre();
}
