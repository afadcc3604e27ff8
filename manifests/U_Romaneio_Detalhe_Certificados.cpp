// The manifest record window's sanitary certificates: one "CSN" per row,
// each written (or deleted) at once, outside the manifest's save. A new row
// is only ever appended: a key in the grid starts one, so stored rows are
// deleted and typed again rather than edited.

#include "U_Romaneio_Detalhe.h"

#include "CamposLeitura.h"

#include "U_RotinasBanco.h"
#include "U_RotinasInterface.h"

#include "DBGrids.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "TApplication.h"
#include "TField.h"
#include "TQuery.h"

namespace {

TField *CampoCSN(TDataSet &certificados)
{
    return certificados.FieldByName(QStringLiteral("CERTIFICADO_SANITARIO_NACIONAL"));
}

bool CSNVazio(TDataSet &certificados)
{
    return CampoCSN(certificados)->AsString().trimmed().isEmpty();
}

bool CertificadoEmEdicao(const TDataSet &d)
{
    return d.State() == dsEdit || d.State() == dsInsert;
}

// Keys that start no certificate: Enter adds one through "add" (which saves
// the manifest first), Esc closes the window, a modifier alone is no key.
bool TeclaSemCertificado(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        return true;
    default:
        return false;
    }
}

bool TeclaDeNavegacao(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace

void TF_Romaneio_Detalhe::AbreCertificados()
{
    romaneio::AbreDoRegistro(*Q_Certificado, MainTable, "SEQUENCIAL_ROMANEIO");
}

void TF_Romaneio_Detalhe::Q_CertificadoAfterInsert(TDataSet *dataSet)
{
    dataSet->FieldByName(QStringLiteral("ID_ROMANEIO_CERTIFICADO"))
        ->SetAsFloat(ProximoSequencial(QStringLiteral("TELVO_VEN.SQ_ROMANEIO_CERTIFICADO")));
    dataSet->FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->SetValue(Valor("SEQUENCIAL_ROMANEIO"));
}

// A row without its number is no certificate: it goes, silently.
void TF_Romaneio_Detalhe::Q_CertificadoBeforePost(TDataSet *dataSet)
{
    if (!CSNVazio(*dataSet))
        return;
    dataSet->Cancel();
    Abort();
}

// Written at once, outside the manifest's save.
void TF_Romaneio_Detalhe::Q_CertificadoAfterPost(TDataSet *)
{
    Q_Certificado->ApplyUpdates();
    Q_Certificado->CommitUpdates();
}

void TF_Romaneio_Detalhe::btn_AdicionaClick(TObject *)
{
    // Save and continue: a certificate needs its manifest stored.
    Grava();
    Altera();
    TerminaCertificado();
    Q_Certificado->Append();
    FocaControle(DBGrid2);
    DBGrid2->SetSelectedIndex(0);
}

void TF_Romaneio_Detalhe::btn_excluirClick(TObject *)
{
    if (Q_Certificado->IsEmpty()) {
        Application.MessageBox(QStringLiteral("Não existe nenhum registro para ser excluído!"),
                               QStringLiteral(".:: Advertência ::."), MB_OK | MB_ICONWARNING);
        return;
    }
    Q_Certificado->Delete();
    Q_CertificadoAfterPost(Q_Certificado);
}

void TF_Romaneio_Detalhe::DBGrid2KeyDown(TObject *, int &key, TShiftState)
{
    if (DBGrid2->ReadOnly())
        return;
    if (key == Qt::Key_F3 && CertificadoEmEdicao(*Q_Certificado)) {
        Q_Certificado->UpdateRecord();
        if (!CSNVazio(*Q_Certificado))
            Q_Certificado->Post();
    }
    if (TeclaSemCertificado(key) || Q_Certificado->State() == dsInsert)
        return;
    Q_Certificado->Append();
    DBGrid2->SetSelectedIndex(0);
    // The new row stays current; a typed character goes into it.
    if (TeclaDeNavegacao(key))
        key = 0;
}

// The row being typed ends: posted with its number, dropped without.
void TF_Romaneio_Detalhe::TerminaCertificado()
{
    if (!CertificadoEmEdicao(*Q_Certificado))
        return;
    Q_Certificado->UpdateRecord();
    if (CSNVazio(*Q_Certificado))
        Q_Certificado->Cancel();
    else
        Q_Certificado->Post();
}

// After the manifest's save: the row being typed is written, an empty
// current row goes; a row an earlier write failed on is written again.
void TF_Romaneio_Detalhe::AssentaCertificado()
{
    if (!Q_Certificado->Active() || Q_Certificado->IsEmpty())
        return;
    if (CertificadoEmEdicao(*Q_Certificado))
        Q_Certificado->UpdateRecord();
    if (!CSNVazio(*Q_Certificado)) {
        if (CertificadoEmEdicao(*Q_Certificado))
            Q_Certificado->Post();
        else if (Q_Certificado->UpdatesPending())
            Q_CertificadoAfterPost(Q_Certificado);
        return;
    }
    const bool armazenado = Q_Certificado->State() != dsInsert;
    Q_Certificado->Cancel();
    if (!armazenado)
        return;
    Q_Certificado->Delete();
    Q_CertificadoAfterPost(Q_Certificado);
}
