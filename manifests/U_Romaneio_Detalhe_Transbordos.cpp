// The record window's "&Transbordo Carga" tab: the load's transshipment
// manifests, each added, changed or deleted at once through the header
// window, and what the transshipment list's events do with a row: a new
// row's values from the load, the checks before a post, the buttons and
// the load's key list after it.

#include "U_Romaneio_Detalhe.h"
#include "U_Romaneio_Detalhe_Transbordo.h"

#include "RomaneioTransbordo.h"
#include "RomaneioTransbordoSQL.h"

#include "U_RotinasBanco.h"
#include "U_RotinasInterface.h"

#include "DBCtrls.h"
#include "TApplication.h"
#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"
#include "TTransaction.h"
#include "TUpdateSQL.h"

void TF_Romaneio_Detalhe::LigaTransbordo()
{
    Upd_RomaneioTransbordo->Name = QStringLiteral("Upd_RomaneioTransbordo");
    Upd_RomaneioTransbordo->InsertSQL->SetText(romaneio::SqlInsereTransbordo());
    Upd_RomaneioTransbordo->ModifySQL->SetText(romaneio::SqlAlteraTransbordo());
    Upd_RomaneioTransbordo->DeleteSQL->SetText(romaneio::SqlExcluiTransbordo());
    Q_RomaneioTransbordo->CachedUpdates = true;
    Q_RomaneioTransbordo->SetUpdateObject(Upd_RomaneioTransbordo);
    Q_RomaneioTransbordo->AfterInsert = [this](TDataSet *d) { Q_RomaneioTransbordoAfterInsert(d); };
    Q_RomaneioTransbordo->BeforePost = [this](TDataSet *d) { Q_RomaneioTransbordoBeforePost(d); };
    Q_RomaneioTransbordo->AfterPost = [this](TDataSet *d) { Q_RomaneioTransbordoAfterPost(d); };
    Q_RomaneioTransbordo->AfterDelete = [this](TDataSet *d) { Q_RomaneioTransbordoAfterDelete(d); };
    b_incluitransbordo->OnClick = [this](TObject *s) { b_incluitransbordoClick(s); };
    b_alteratransbordo->OnClick = [this](TObject *s) { b_alteratransbordoClick(s); };
    b_excluitransbordo->OnClick = [this](TObject *s) { b_excluitransbordoClick(s); };
}

void TF_Romaneio_Detalhe::CriaJanelaTransbordo()
{
    F_Romaneio_Detalhe_Transbordo = CreateForm<TF_Romaneio_Detalhe_Transbordo>(this);
    F_Romaneio_Detalhe_Transbordo->SetTransbordos(DS_RomaneioTransbordo);
}

// ---- the buttons

void TF_Romaneio_Detalhe::b_incluitransbordoClick(TObject *)
{
    // Save and continue: the new manifest names the stored load as its master.
    Grava();
    Altera();
    // A read-only change shown before leaves the window's controls off.
    HabilitaControles(F_Romaneio_Detalhe_Transbordo, true);
    F_Romaneio_Detalhe_Transbordo->novo = true;
    F_Romaneio_Detalhe_Transbordo->NovoRegistro(Q_RomaneioTransbordo);
    AtualizaCargaDoTransbordo();
}

void TF_Romaneio_Detalhe::b_alteratransbordoClick(TObject *)
{
    TF_Romaneio_Detalhe_Transbordo *janela = F_Romaneio_Detalhe_Transbordo;
    HabilitaControles(janela, TransbordoAlteravel());
    janela->B_Sair->SetEnabled(true);
    janela->novo = false;
    janela->AlteraRegistro(Q_RomaneioTransbordo);
    AtualizaCargaDoTransbordo();
}

// Deleted at once, without a question; a manifest that still has orders is
// refused by the database.
void TF_Romaneio_Detalhe::b_excluitransbordoClick(TObject *)
{
    if (!Q_RomaneioTransbordo->Active() || Q_RomaneioTransbordo->IsEmpty()) {
        Application.MessageBox(QStringLiteral("Não existe nenhum registro para ser excluído!"),
                               QStringLiteral(".:: Advertência ::."), MB_OK | MB_ICONWARNING);
    } else {
        ExcluiTransbordo();
    }
    AtualizaCargaDoTransbordo();
}

void TF_Romaneio_Detalhe::ExcluiTransbordo()
{
    try {
        TTransaction transacao(Q_RomaneioTransbordo->Database(), TransactionPolicy::OwnOrSavepoint);
        Q_RomaneioTransbordo->Delete();
        Q_RomaneioTransbordo->ApplyUpdates();
        transacao.Commit();
    } catch (...) {
        Q_RomaneioTransbordo->CancelUpdates();
        throw;
    }
    Q_RomaneioTransbordo->CommitUpdates();
}

// Its changes are open while the load has no invoice or may still move
// invoiced orders to its transshipments.
bool TF_Romaneio_Detalhe::TransbordoAlteravel() const
{
    return Valor("SEQUENCIAL_NOTA_SAIDA").ToInt() != 1 || Valor("ALTERA_TRANSBORDO").ToDouble() != 0;
}

void TF_Romaneio_Detalhe::AtualizaCargaDoTransbordo()
{
    Q_Pedido->Close();
    Q_Pedido->Open();
    RecalculaPeso();
}

// ---- the list's events

void TF_Romaneio_Detalhe::Q_RomaneioTransbordoAfterInsert(TDataSet *)
{
    romaneio::ValoresDoTransbordo(*Q_RomaneioTransbordo, *MainTable, Empresa());
}

void TF_Romaneio_Detalhe::Q_RomaneioTransbordoBeforePost(TDataSet *)
{
    romaneio::ValidaGravacaoTransbordo(*Q_RomaneioTransbordo);
}

// Its orders join the load's lists; a second post names it again, which
// those lists read as once.
void TF_Romaneio_Detalhe::Q_RomaneioTransbordoAfterPost(TDataSet *)
{
    AplicaBotoesTransbordo();
    InsereClausulaIn(1, Q_RomaneioTransbordo->FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->Value());
}

void TF_Romaneio_Detalhe::Q_RomaneioTransbordoAfterDelete(TDataSet *)
{
    AplicaBotoesTransbordo();
}
