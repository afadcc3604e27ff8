// The record window's physical reception of a report's returned goods: the
// reception button that generates or undoes the reception batch, its face on
// the item list, and the gates the re-invoicing order actions read.

#include "U_BoletimOcorrenciaDetalhe.h"

#include "BoletimRecepcao.h"
#include "BoletimRecepcaoSQL.h"
#include "ComandoBoletim.h"
#include "ListaDoDetalhe.h"
#include "U_BoletimOcorrenciaDetalheRecepcao.h"

#include "Conversions.h"
#include "ModuleQuery.h"

#include "Dialogs.h"
#include "Exceptions.h"
#include "Formatting.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"

namespace {

// A query of the reception texts, bound to the report.
std::unique_ptr<TQuery> ConsultaDoBoletim(const QString &sql, double id)
{
    // The query comes back open and owned by the caller. Used as a temporary, as in ->IsEmpty(),
    // it lives until the end of that statement and is then released.
    auto q = ModuleQuery(sql);
    q->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->SetAsFloat(id);
    q->Open();
    return q;
}

// Marked noreturn because Abort raises, so code after a call to it is not reached and callers need
// no return of their own.
[[noreturn]] void RecusaRecepcao(const QString &mensagem)
{
    MessageDlg(mensagem, mtError, mbOKOnly);
    Abort();
}

} // namespace

bool TF_BoletimOcorrenciaDetalhe::existe_recepcao_fisica(const Variant &id_boletim_ocorrencia_dev)
{
    // A null id, as on a report not yet saved, is looked up as 0.
    return !ConsultaDoBoletim(boletim::SqlExisteRecepcao(),
                              id_boletim_ocorrencia_dev.IsNull() ? 0 : id_boletim_ocorrencia_dev.ToDouble())
                ->IsEmpty();
}

bool TF_BoletimOcorrenciaDetalhe::existe_expedicao(const Variant &id_boletim_ocorrencia_dev)
{
    auto q = ConsultaDoBoletim(boletim::SqlExpedicao(),
                               id_boletim_ocorrencia_dev.IsNull() ? 0 : id_boletim_ocorrencia_dev.ToDouble());
    const double vinculos = q->FieldByName(QStringLiteral("QTDE"))->AsFloat();
    // Shipped means at least one link and all of them released: 3 of 3 is true, 2 of 3 is false.
    // The first test matters for 0 of 0, which would otherwise count as equal.
    return vinculos > 0 && q->FieldByName(QStringLiteral("LIBERADOS"))->AsFloat() == vinculos;
}

void TF_BoletimOcorrenciaDetalhe::atualizaRecepcaoFisica()
{
    auto q = ConsultaDoBoletim(boletim::SqlSituacaoRecepcao(), IdBoletim());
    if (q->IsEmpty() || !Editando())
        return;
    MostraGravado(*q, {"RECEPCAO_FISICA", "RECEPCAO"});
}

// Passes as soon as one received item is found; it does not require all of them. When the check
// applies and finds none, it does not return.
void TF_BoletimOcorrenciaDetalhe::validaRecepcao()
{
    if (!Lista_ || Lista_->xRastreabilidade_Refaturamento() != 1 || xPedidoSemLeitor)
        return;
    if (ConsultaDoBoletim(boletim::SqlItemRecepcionado(), IdBoletim())->IsEmpty())
        RecusaRecepcao(QStringLiteral("Atenção! Somente é permitido gerar o pedido após fazer a recepção dos "
                                      "produtos. Por favor, verifique!"));
}

// Only changes the looks. The caption does not decide what a click does, and the item buttons stay
// disabled while a reception exists, so the received items cannot be altered from here.
void TF_BoletimOcorrenciaDetalhe::FaceRecepcao(bool recebido)
{
    b_RecepcaoFisica->SetCaption(recebido ? QStringLiteral("Desfaz Recepção Física")
                                          : QStringLiteral("Gera Recepção Física"));
    b_RecepcaoFisica->SetHint(recebido ? QStringLiteral("Desfaz Recepção Física")
                                       : QStringLiteral("Gera Recepção Física"));
    for (TButton *b : {b_adiciona, b_modifica, b_exclui})
        b->SetEnabled(!recebido);
}

void TF_BoletimOcorrenciaDetalhe::b_RecepcaoFisicaClick(TObject *)
{
    const double id = IdBoletim();
    // Asks the database at the moment of the click and not the caption, which may be out of date
    // if another user generated or undid the reception meanwhile.
    if (existe_recepcao_fisica(id))
        DesfazRecepcao(id);
    else
        GeraRecepcao(id);
}

void TF_BoletimOcorrenciaDetalhe::DesfazRecepcao(double id)
{
    if (MessageDlg(QStringLiteral("Deseja desfazer a Recepção Física deste Boletim de Ocorrência?"),
                   mtConfirmation, mbYesNo) != mrYes) {
        atualizaRecepcaoFisica();
        return;
    }
    // The gates are read inside the unit: another user may have closed the
    // entry invoice or released the orders since the window opened.
    ExecutaRecepcao([id] { boletim::DesfazRecepcao(id, TransactionPolicy::CommitCallers); });
}

// The checks run from cheap to costly: confirmation, then the tags of an integral return, then the
// dialog for destination and warehouse. Nothing is written until the dialog is confirmed.
void TF_BoletimOcorrenciaDetalhe::GeraRecepcao(double id)
{
    if (MessageDlg(QStringLiteral("Confirma a geração da Recepção Física deste Boletim de Ocorrência?"),
                   mtConfirmation, mbYesNo) != mrYes) {
        atualizaRecepcaoFisica();
        return;
    }
    // An integral return accounts for every tag shipped on the order.
    if (Campo(QStringLiteral("OPERACAO")) == QLatin1String("I") && Lista_ &&
        Lista_->xRastreabilidade_Refaturamento() == 1 &&
        !ConsultaDoBoletim(boletim::SqlEtiquetaNaoSelecionada(), id)->IsEmpty())
        RecusaRecepcao(
            QStringLiteral("Não é possível gerar a Recepção Física pois a devolução está marcada como "
                           "\"Integral\" e ainda existem etiquetas a serem selecionadas!"));
    const double notaEntrada = ConsultaDoBoletim(boletim::SqlNotaEntradaDoBoletim(), id)
                                   ->FieldByName(QStringLiteral("NOTA"))
                                   ->AsFloat();

    FormPtr<TF_BoletimOcorrenciaDetalheRecepcao> dialogo(
        CreateForm<TF_BoletimOcorrenciaDetalheRecepcao>(this));
    F_BoletimOcorrenciaDetalheRecepcao = dialogo.get();
    dialogo->CodigoEmpresa = MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->Value();
    // The answer is kept in a variable because the dialog is destroyed before it is acted upon.
    const bool confirmado = dialogo->ShowModal() == mrOk;
    // Filled while the dialog still exists, since the edit texts go with it. After a cancel the
    // values are simply not used.
    boletim::RecepcaoParaGerar recepcao;
    recepcao.IdBoletim = id;
    recepcao.CodigoCliente = MainTable->FieldByName(QStringLiteral("CODIGO_CLIENTE"))->Value();
    // An invoice number of 0 stands for no invoice and is passed as null.
    recepcao.SequencialNotaEntrada = notaEntrada > 0 ? Variant(notaEntrada) : Variant();
    // A blank or non-numeric text becomes 0 instead of raising.
    recepcao.Destino = Variant(StrToFloatDef(dialogo->EdtDestino->Text().trimmed(), 0));
    recepcao.Almoxarifado = Variant(StrToFloatDef(dialogo->edtAlmoxarifado->Text().trimmed(), 0));
    dialogo.reset();
    // The global pointed at the dialog just destroyed, so it is cleared with it.
    F_BoletimOcorrenciaDetalheRecepcao = nullptr;
    // The lambda may hold the local by reference because ExecutaRecepcao runs it before returning.
    // A cancel still refreshes the window.
    if (confirmado)
        ExecutaRecepcao([&recepcao] { boletim::GeraRecepcao(recepcao, TransactionPolicy::CommitCallers); });
    else
        MostraRecepcao();
}

// The reception's unit, committed as the block it stands for is; a refusal
// (another user got there first) is shown, and either way the window shows
// what the database holds.
void TF_BoletimOcorrenciaDetalhe::ExecutaRecepcao(const std::function<void()> &unidade)
{
    try {
        unidade();
    } catch (const boletim::RecusaBoletim &recusa) {
        // The refresh must precede the message, because RecusaRecepcao does not return. Exceptions
        // of other types are not caught here.
        MostraRecepcao();
        RecusaRecepcao(recusa.Message());
    }
    MostraRecepcao();
}

void TF_BoletimOcorrenciaDetalhe::MostraRecepcao()
{
    ReabreItens();
    atualizaRecepcaoFisica();
}
