/*
 * Builds and runs the attachment dialog, whose two controls are bound to the document list of the
 * record window. A pending new row is only a place to type the observation: choosing a file
 * cancels that row, inserts the attachment by a direct statement and reopens the list on the
 * stored row, now in edit. From then on the inherited save writes the observation. The new and
 * save handlers first ask whether a row is pending, because a dismissed file choice leaves the
 * dialog open with none.
 */
#include "U_BoletimOcorrenciaDetalheAnexos.h"

#include "BoletimAnexosSQL.h"
#include "ControlesBoletim.h"

#include "U_BoletimOcorrenciaDetalhe.h"

#include "ModuleQuery.h"
#include "U_RotinasBanco.h"

#include "DBCtrls.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "FileDialogs.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"

#include <QFile>
#include <QFileInfo>

TF_BoletimOcorrenciaDetalheAnexos *F_BoletimOcorrenciaDetalheAnexos = nullptr;

namespace {

// Limits the observation twice: in the memo while typing, and again in InsereAnexo when the text
// becomes a statement parameter.
constexpr int MaximoObservacaoAnexo = 512;

} // namespace

TF_BoletimOcorrenciaDetalheAnexos::TF_BoletimOcorrenciaDetalheAnexos(TF_BoletimOcorrenciaDetalhe *detalhe)
    : TF_DetailGrid5(detalhe), Detalhe_(detalhe)
{
    SetName(QStringLiteral("F_BoletimOcorrenciaDetalheAnexos"));
    SetCaption(QStringLiteral("Documentos Anexos"));
    resize(520, 250);

    auto *painel = new TPanel(this, this);
    painel->SetName(QStringLiteral("pnlAnexo"));
    painel->SetAlign(alClient);
    painel->SetCaption({});
    boletim::Rotulo(this, painel, QStringLiteral("Nome Arquivo"), 8, 8);
    dbeArquivo = new TDBEdit(this, painel);
    dbeArquivo->SetName(QStringLiteral("dbeArquivo"));
    dbeArquivo->SetBounds(8, 26, 468, 22);
    // Neither typed into nor written by its link: the file is chosen.
    dbeArquivo->TCustomEdit::SetReadOnly(true);
    dbeArquivo->TDBLinked::SetReadOnly(true);
    dbeArquivo->SetTabStop(false);
    dbeArquivo->SetColor(clScrollBar);
    b_BuscaArquivo = new TSpeedButton(this, painel);
    b_BuscaArquivo->SetName(QStringLiteral("b_BuscaArquivo"));
    b_BuscaArquivo->SetBounds(480, 26, 28, 22);
    b_BuscaArquivo->SetCaption(QStringLiteral("..."));
    b_BuscaArquivo->SetHint(QStringLiteral("Buscar Arquivo"));
    b_BuscaArquivo->OnClick = [this](TObject *s) { b_BuscaArquivoClick(s); };
    boletim::Rotulo(this, painel, QStringLiteral("Observação"), 8, 56);
    dbObservacao = new TDBMemo(this, painel);
    dbObservacao->SetName(QStringLiteral("dbObservacao"));
    dbObservacao->SetBounds(8, 74, 500, 120);
    dbObservacao->SetMaxLength(MaximoObservacaoAnexo);
    opdArquivo = new TOpenDialog(this);
    opdArquivo->SetName(QStringLiteral("opdArquivo"));
    opdArquivo->SetTitle(QStringLiteral("Anexar Arquivo"));

    // Both controls share the data source of the record window, so they follow whatever row its
    // document list stands on.
    for (auto [controle, campo] :
         {std::pair<TDBLinked *, const char *>{dbeArquivo, "NOME_ARQUIVO"}, {dbObservacao, "OBSERVACAO"}}) {
        controle->SetDataField(QString::fromLatin1(campo));
        controle->SetDataSource(detalhe->dsDocumentos);
    }
    SetActiveControl(dbObservacao);
}

TF_BoletimOcorrenciaDetalheAnexos::~TF_BoletimOcorrenciaDetalheAnexos()
{
    // The data source belongs to the record window, so both links are cut here before the controls
    // go.
    dbeArquivo->SetDataSource(nullptr);
    dbObservacao->SetDataSource(nullptr);
    if (F_BoletimOcorrenciaDetalheAnexos == this)
        F_BoletimOcorrenciaDetalheAnexos = nullptr;
}

void TF_BoletimOcorrenciaDetalheAnexos::FormShow(TObject *sender)
{
    TF_DetailGrid5::FormShow(sender);
    // A missing MainTable counts as not inserting, which leaves the search button disabled.
    const bool inserindo = MainTable && MainTable->State() == dsInsert;
    b_BuscaArquivo->SetEnabled(inserindo);
    if (!inserindo && dbObservacao->CanFocus())
        dbObservacao->SetFocus();
}

bool TF_BoletimOcorrenciaDetalheAnexos::NadaPendente() const
{
    // Without a MainTable the answer is false, so the inherited handlers take the click.
    return MainTable && MainTable->State() != dsEdit && MainTable->State() != dsInsert;
}

void TF_BoletimOcorrenciaDetalheAnexos::B_NovoClick(TObject *sender)
{
    if (!NadaPendente()) {
        TF_DetailGrid5::B_NovoClick(sender);
        return;
    }
    // The dialog is already open, so the show handler is run by hand to set the search button and
    // focus for the new row.
    Novo();
    if (OnShow)
        OnShow(sender);
}

void TF_BoletimOcorrenciaDetalheAnexos::B_GravaClick(TObject *sender)
{
    if (!NadaPendente()) {
        TF_DetailGrid5::B_GravaClick(sender);
        return;
    }
    Close();
}

void TF_BoletimOcorrenciaDetalheAnexos::b_BuscaArquivoClick(TObject *)
{
    if (!b_BuscaArquivo->Enabled() || !MainTable)
        return;
    // Brings the typed observation into the field. It has to come before the read below, and the
    // read before Cancel, which drops the pending row and its text.
    MainTable->UpdateRecord();
    const QString observacao = MainTable->State() == dsInsert
                                   ? MainTable->FieldByName(QStringLiteral("OBSERVACAO"))->AsString()
                                   : QString();
    // Cancelled before the file is chosen, so leaving the file dialog without a choice ends with
    // no pending row, the case NadaPendente detects.
    MainTable->Cancel();

    if (!opdArquivo->Execute())
        return;
    const QString arquivo = opdArquivo->FileName();
    const QFileInfo info(arquivo);
    if (info.fileName().trimmed().isEmpty() || !info.isFile())
        return;
    // Stays 0 if InsereAnexo throws. EditaAnexo then reopens the list without putting a row in
    // edit, and the exception goes on to the caller.
    double chave = 0;
    try {
        chave = InsereAnexo(arquivo, observacao);
    } catch (...) {
        EditaAnexo(chave);
        throw;
    }
    EditaAnexo(chave);
}

double TF_BoletimOcorrenciaDetalheAnexos::InsereAnexo(const QString &arquivo, const QString &observacao)
{
    // The key is fetched ahead of the insert so that it can be returned and used to locate the new
    // row.
    const double chave = ProximoSequencial(QStringLiteral("TELVO_VEN.SQ_BOLETIM_OCORRENCIA_ANEXOS"));
    auto insere = ModuleQuery(boletim::SqlInsereDocumento());
    {
        // The inner block closes the file before the statement runs.
        QFile conteudo(arquivo);
        if (!conteudo.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                                .arg(arquivo, conteudo.errorString()));
        // Read straight into the parameter, so the file is held once here.
        insere->ParamByName(QStringLiteral("ANEXOS"))->SetAsBlob(conteudo.readAll());
        // readAll has no error result of its own and may return partial or empty data, so the
        // state of the file is tested before anything is stored.
        if (conteudo.error() != QFileDevice::NoError)
            throw Exception(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                                .arg(arquivo, conteudo.errorString()));
    }
    insere->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_ANEXOS"))->SetAsFloat(chave);
    insere->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->SetAsFloat(Detalhe_->IdBoletim());
    // The folder is dropped: a file chosen as docs/nota.pdf is stored as nota.pdf.
    insere->ParamByName(QStringLiteral("NOME_ARQUIVO"))->SetAsString(QFileInfo(arquivo).fileName());
    insere->ParamByName(QStringLiteral("OBSERVACAO"))->SetAsString(observacao.left(MaximoObservacaoAnexo));
    insere->ExecSQL();
    return chave;
}

void TF_BoletimOcorrenciaDetalheAnexos::EditaAnexo(double chave)
{
    // The row was inserted outside this dataset, so the list must be reopened before Locate can
    // find it.
    Detalhe_->ReabreDocumentos();
    // Without the new row (the insert failed) no other attachment is put
    // in edit under the user's typing.
    if (chave > 0 && MainTable->Locate(QStringLiteral("ID_BOLETIM_OCORRENCIA_ANEXOS"), Variant(chave)))
        MainTable->Edit();
    if (dbObservacao->CanFocus())
        dbObservacao->SetFocus();
}
