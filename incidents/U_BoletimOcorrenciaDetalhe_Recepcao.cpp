// The record window's physical reception of a report's returned goods: the
// reception button that generates or undoes the reception batch, its face on
// the item list, and the gates the re-invoicing order actions read.

#include "U_BoletimOcorrenciaDetalhe.h"

#include "BoletimRecepcaoSQL.h"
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
    auto q = ModuleQuery(sql);
    q->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->SetAsFloat(id);
    q->Open();
    return q;
}

[[noreturn]] void RecusaRecepcao(const QString &mensagem)
{
    MessageDlg(mensagem, mtError, mbOKOnly);
    Abort();
}

} // namespace

bool TF_BoletimOcorrenciaDetalhe::existe_recepcao_fisica(const Variant &id_boletim_ocorrencia_dev)
{
    return !ConsultaDoBoletim(boletim::SqlExisteRecepcao(),
                              id_boletim_ocorrencia_dev.IsNull() ? 0 : id_boletim_ocorrencia_dev.ToDouble())
                ->IsEmpty();
}

bool TF_BoletimOcorrenciaDetalhe::existe_expedicao(const Variant &id_boletim_ocorrencia_dev)
{
    auto q = ConsultaDoBoletim(boletim::SqlExpedicao(),
                               id_boletim_ocorrencia_dev.IsNull() ? 0 : id_boletim_ocorrencia_dev.ToDouble());
    const double vinculos = q->FieldByName(QStringLiteral("QTDE"))->AsFloat();
    return vinculos > 0 && q->FieldByName(QStringLiteral("LIBERADOS"))->AsFloat() == vinculos;
}

void TF_BoletimOcorrenciaDetalhe::atualizaRecepcaoFisica()
{
    auto q = ConsultaDoBoletim(boletim::SqlSituacaoRecepcao(), IdBoletim());
    if (q->IsEmpty() || !Editando())
        return;
    for (const char *campo : {"RECEPCAO_FISICA", "RECEPCAO"})
        if (TField *f = MainTable->FindField(QString::fromLatin1(campo)))
            f->SetValue(q->FieldByName(QString::fromLatin1(campo))->Value());
}

void TF_BoletimOcorrenciaDetalhe::validaRecepcao()
{
    if (!Lista_ || Lista_->xRastreabilidade_Refaturamento() != 1 || xPedidoSemLeitor)
        return;
    if (ConsultaDoBoletim(boletim::SqlItemRecepcionado(), IdBoletim())->IsEmpty())
        RecusaRecepcao(QStringLiteral("Atenção! Somente é permitido gerar o pedido após fazer a recepção dos "
                                      "produtos. Por favor, verifique!"));
}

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
    auto nota = ConsultaDoBoletim(boletim::SqlNotaEntradaDaRecepcao(), id);
    if (!nota->IsEmpty())
        RecusaRecepcao(
            QStringLiteral("Não é possível desfazer a Recepção Física pois já existe a Nota Entrada "
                           "Fechada: ") +
            nota->FieldByName(QStringLiteral("NOTA_ENTRADA"))->AsString() +
            QStringLiteral(" na Data Entrada: ") +
            nota->FieldByName(QStringLiteral("DATA_ENTRADA"))->AsString() +
            QStringLiteral(" relacionada a esta Recepção!"));
    if (existe_expedicao(id))
        RecusaRecepcao(QStringLiteral("Não é possível desfazer a Recepção Física pois os pedidos já estão "
                                      "digitados! Exclua os pedidos para continuar o processo!"));
    auto bloco = ModuleQuery(boletim::SqlDesfazRecepcao());
    bloco->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->SetAsFloat(id);
    bloco->ExecSQL();
    ReabreItens();
    atualizaRecepcaoFisica();
}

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
    auto gravado =
        ModuleQuery(QStringLiteral("SELECT /*PRG# 8321*/ NVL(SEQUENCIAL_NOTA_ENTRADA, 0) NOTA, "
                                   "CODIGO_CLIENTE, CODIGO_EMPRESA FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV "
                                   "WHERE ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV"));
    gravado->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->SetAsFloat(id);
    gravado->Open();
    const double notaEntrada = gravado->FieldByName(QStringLiteral("NOTA"))->AsFloat();

    FormPtr<TF_BoletimOcorrenciaDetalheRecepcao> dialogo(
        CreateForm<TF_BoletimOcorrenciaDetalheRecepcao>(this));
    F_BoletimOcorrenciaDetalheRecepcao = dialogo.get();
    dialogo->CodigoEmpresa = MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->Value();
    const bool confirmado = dialogo->ShowModal() == mrOk;
    const double destino = StrToFloatDef(dialogo->EdtDestino->Text().trimmed(), 0);
    const double almoxarifado = StrToFloatDef(dialogo->edtAlmoxarifado->Text().trimmed(), 0);
    dialogo.reset();
    F_BoletimOcorrenciaDetalheRecepcao = nullptr;
    if (confirmado) {
        auto bloco = ModuleQuery(boletim::SqlGeraRecepcao());
        auto param = [&bloco](const char *n) { return bloco->ParamByName(QString::fromLatin1(n)); };
        param("ID_BOLETIM_OCORRENCIA_DEV")->SetAsFloat(id);
        param("CODIGO_CLIENTE")->SetValue(MainTable->FieldByName(QStringLiteral("CODIGO_CLIENTE"))->Value());
        param("ID_DESTINO_DEVOLUCAO")->SetAsFloat(destino);
        param("CODIGO_ALMOXARIFADO")->SetAsFloat(almoxarifado);
        if (notaEntrada > 0)
            param("SEQUENCIAL_NOTA_ENTRADA")->SetAsFloat(notaEntrada);
        else
            param("SEQUENCIAL_NOTA_ENTRADA")->Clear();
        bloco->ExecSQL();
    }
    ReabreItens();
    atualizaRecepcaoFisica();
}
