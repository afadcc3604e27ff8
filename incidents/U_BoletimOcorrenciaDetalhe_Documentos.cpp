// The tab "Documentos" of the record window: the report's attachments, the
// dialog that adds one or edits its observation, and opening a stored file
// with the program the desktop associates with it.

#include "BoletimAnexoArquivo.h"
#include "BoletimAnexosSQL.h"
#include "U_BoletimOcorrenciaDetalhe.h"
#include "U_BoletimOcorrenciaDetalheAnexos.h"

#include "ModuleQuery.h"
#include "U_RotinasInterface.h"

#include "ComCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "TUpdateSQL.h"
#include "cxGrid.h"

namespace {

// Fills a tab with a report's attachments and carries out its four commands. The query caches its
// changes and the update object supplies the statements that store them, so CriaDocumentos has to
// join the two before the list is first opened. Adding and changing are handed to the dialog in
// Anexos_, while deleting and opening a file are done here on the current row. ReabreDocumentos
// takes the report's key from the header, and the AfterOpen event then decides whether a file can
// be opened.
const QString ChaveAnexo = QStringLiteral("ID_BOLETIM_OCORRENCIA_ANEXOS");

// Top and height are fixed for the row: 4 + 26 = 30 pixels, which fits the 34 pixel panel built in
// CriaDocumentos.
TButton *BotaoDocumentos(TComponent *owner, TWinControl *parent, const char *name, const QString &caption,
                         const QString &hint, int left, int width)
{
    auto *b = new TButton(owner, parent);
    b->SetName(QString::fromLatin1(name));
    b->SetBounds(left, 4, width, 26);
    b->SetCaption(caption);
    b->SetHint(hint);
    return b;
}

} // namespace

std::unique_ptr<TQuery> TF_BoletimOcorrenciaDetalhe::CriaQryDocumentos()
{
    auto q = ModuleQuery(boletim::SqlDocumentosDoBoletim());
    q->Name = QStringLiteral("qryDocumentos");
    // With cached updates a delete stays in memory until ApplyUpdates, which is what lets
    // B_ExcluiDocumentosClick take it back with CancelUpdates.
    q->CachedUpdates = true;
    return q;
}

std::unique_ptr<TUpdateSQL> TF_BoletimOcorrenciaDetalhe::CriaUpsDocumentos()
{
    auto u = std::make_unique<TUpdateSQL>();
    u->Name = QStringLiteral("upsDocumentos");
    u->ModifySQL->SetText(boletim::SqlAlteraDocumento());
    u->DeleteSQL->SetText(boletim::SqlExcluiDocumento());
    u->InsertSQL->SetText(boletim::SqlInsereLinhaDocumento());
    return u;
}

void TF_BoletimOcorrenciaDetalhe::CriaDocumentos()
{
    qryDocumentos->SetUpdateObject(upsDocumentos);
    // Only the dialog's new row, or the row it opened for change, is
    // edited: typing after a cancelled choice of file must not change
    // another attachment.
    dsDocumentos->AutoEdit = false;
    // b_AbrirArquivo is created disabled and this event is what enables it, so the handler has to
    // be in place before the first open.
    qryDocumentos->AfterOpen = [this](TDataSet *d) { qryDocumentosAfterOpen(d); };
    qryDocumentos->BeforePost = [this](TDataSet *d) { qryDocumentosBeforePost(d); };

    auto *painel = new TPanel(this, tbsDocumentos);
    painel->SetName(QStringLiteral("pnlDocumentos"));
    painel->SetBounds(0, 0, 890, 34);
    painel->SetAlign(alTop);
    painel->SetCaption({});
    b_adicionaDocumentos = BotaoDocumentos(this, painel, "b_adicionaDocumentos", QStringLiteral("Inclui"),
                                           QStringLiteral("Inclui Item"), 4, 100);
    b_ModificaDocumentos = BotaoDocumentos(this, painel, "b_ModificaDocumentos", QStringLiteral("Altera"),
                                           QStringLiteral("Altera Item"), 108, 100);
    B_ExcluiDocumentos = BotaoDocumentos(this, painel, "B_ExcluiDocumentos", QStringLiteral("Exclui"),
                                         QStringLiteral("Exclui Item"), 212, 100);
    // The first three buttons stand 4 pixels apart (108 + 100 = 208, next at 212). This one leaves
    // 18 (212 + 100 = 312, next at 330), setting it off from the commands that change the list.
    b_AbrirArquivo = BotaoDocumentos(this, painel, "b_AbrirArquivo", QStringLiteral("Abrir Arquivo"),
                                     QStringLiteral("Abrir Arquivo"), 330, 120);
    b_AbrirArquivo->SetEnabled(false);
    b_adicionaDocumentos->OnClick = [this](TObject *s) { b_adicionaDocumentosClick(s); };
    b_ModificaDocumentos->OnClick = [this](TObject *s) { b_ModificaDocumentosClick(s); };
    B_ExcluiDocumentos->OnClick = [this](TObject *s) { B_ExcluiDocumentosClick(s); };
    b_AbrirArquivo->OnClick = [this](TObject *s) { b_AbrirArquivoClick(s); };

    cxGrid3 = new TcxGrid(this, tbsDocumentos);
    cxGrid3->SetName(QStringLiteral("cxGrid3"));
    cxGrid3->SetBounds(0, 34, 890, 150);
    cxGrid3->SetAlign(alClient);
    cxGrid3DBTableView1 = new TcxGridDBTableView(cxGrid3, this);
    cxGrid3DBTableView1->SetName(QStringLiteral("cxGrid3DBTableView1"));
    cxGrid3DBTableView1->SetDataSource(dsDocumentos);
    cxGrid3DBTableView1->SetEditing(false);
    // Field names are plain ASCII and read as Latin-1; titles carry accents and must be read as
    // UTF-8, or "Observação" would show broken letters.
    const struct
    {
        const char *campo, *titulo;
        int largura;
    } colunas[] = {{"DATA", "Data", 130},
                   {"NOME_ARQUIVO", "Nome Arquivo", 240},
                   {"OBSERVACAO", "Observação", 380},
                   {"USUARIO_CRIACAO", "Usuário", 110}};
    cxGrid3DBTableView1->BeginUpdate();
    for (const auto &coluna : colunas) {
        TcxGridDBColumn *c = cxGrid3DBTableView1->CreateColumn();
        c->SetFieldName(QString::fromLatin1(coluna.campo));
        c->SetCaption(QString::fromUtf8(coluna.titulo));
        c->SetWidth(coluna.largura);
    }
    cxGrid3DBTableView1->EndUpdate();
    // The button's state is tested here because b_ModificaDocumentosClick does not test it:
    // without this check a double click would still open the dialog after
    // habilitaDocumentos(false).
    cxGrid3DBTableView1->OnDblClick = [this](TObject *s) {
        if (b_ModificaDocumentos->Enabled())
            b_ModificaDocumentosClick(s);
    };
}

// Gives 0 when no report was handed over, so callers can use the result as a parameter without
// testing MainTable themselves.
double TF_BoletimOcorrenciaDetalhe::IdBoletim() const
{
    return MainTable ? MainTable->FieldByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->AsFloat() : 0;
}

void TF_BoletimOcorrenciaDetalhe::ReabreDocumentos()
{
    // A parameter takes effect when the query opens, so the list is closed first; setting the key
    // on an open list would leave the old report's rows in place.
    qryDocumentos->Close();
    qryDocumentos->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->SetAsFloat(IdBoletim());
    qryDocumentos->Open();
}

void TF_BoletimOcorrenciaDetalhe::qryDocumentosAfterOpen(TDataSet *)
{
    b_AbrirArquivo->SetEnabled(!qryDocumentos->IsEmpty());
}

void TF_BoletimOcorrenciaDetalhe::qryDocumentosBeforePost(TDataSet *)
{
    // The one save that only warns: the attachment is stored anyway.
    if (qryDocumentos->FieldByName(QStringLiteral("OBSERVACAO"))->AsString().trimmed().isEmpty())
        MessageDlg(QStringLiteral("Atenção! Falta preecher a Observação. Por Favor Verifique!"),
                   mtInformation, mbOKOnly);
}

void TF_BoletimOcorrenciaDetalhe::b_adicionaDocumentosClick(TObject *)
{
    if (!b_adicionaDocumentos->Enabled())
        return;
    // The attachment names the report, which must be stored first.
    GravaAutomatico();
    Anexos_->NovoRegistro(qryDocumentos);
}

void TF_BoletimOcorrenciaDetalhe::b_ModificaDocumentosClick(TObject *)
{
    // Without a current attachment there is nothing to change.
    if (!qryDocumentos->Active() || qryDocumentos->IsEmpty())
        return;
    // The enabled state of the button is not looked at here, so a new caller has to check it
    // first, as the grid's double click does.
    Anexos_->AlteraRegistro(qryDocumentos);
}

void TF_BoletimOcorrenciaDetalhe::B_ExcluiDocumentosClick(TObject *)
{
    // The order of the tests matters: the key is read only once the query is known to be open and
    // to have a row. A row without a key is left alone, since there is no stored attachment to
    // name.
    if (!B_ExcluiDocumentos->Enabled() || !qryDocumentos->Active() || qryDocumentos->IsEmpty() ||
        qryDocumentos->FieldByName(ChaveAnexo)->IsNull())
        return;
    if (MessageDlg(QStringLiteral("Deseja excluir o arquivo?"), mtConfirmation, mbYesNo) != mrYes)
        return;
    try {
        // This only marks the row in the cache; the delete statement runs in ApplyUpdates on the
        // next line, and a failure of either leads to the same undo.
        qryDocumentos->Delete();
        qryDocumentos->ApplyUpdates();
    } catch (...) {
        // The row stays listed as it is stored.
        qryDocumentos->CancelUpdates();
        // Rethrowing lets the error reach the user and keeps the commit and the reopening below
        // from running after a failed delete.
        throw;
    }
    qryDocumentos->CommitUpdates();
    // Reopening also runs qryDocumentosAfterOpen, which disables b_AbrirArquivo when the last
    // attachment has gone.
    ReabreDocumentos();
}

void TF_BoletimOcorrenciaDetalhe::b_AbrirArquivoClick(TObject *)
{
    if (!qryDocumentos->Active() || qryDocumentos->IsEmpty())
        return;
    // The key serves twice: zero or null ends the command, and a valid one goes into
    // NomeArquivoAnexo together with the stored name to form the name of the file on disk.
    const double chave = qryDocumentos->FieldByName(ChaveAnexo)->AsFloat();
    if (chave <= 0)
        return;
    const QString caminho = boletim::GravaArquivoAnexo(
        boletim::PastaAnexos(PastaTemporaria()),
        boletim::NomeArquivoAnexo(qryDocumentos->FieldByName(QStringLiteral("NOME_ARQUIVO"))->AsString(),
                                  chave),
        qryDocumentos->FieldByName(QStringLiteral("ANEXOS"))->AsBlob());
    // The program runs on its own; the file stays for it.
    if (const std::optional<QString> falha = AbridorAnexos.OpenFile(caminho))
        MessageDlg(*falha, mtWarning, mbOKOnly);
}
