#pragma once

#include "TForm.h"

#include <array>
#include <functional>

class TDBGrid;
class TMenuItem;
class TPopupMenu;
class TQuery;
class TSpeedButton;
class TToolBar;
class TsiLang;

// The saved state of one component switched off by a read-only opening.
struct TSavedObject
{
    TComponent *SavedObject = nullptr;
    QString SavedClass;
    bool Enabled = false;
    bool ReadOnly = false;
    TNotifyEvent OnShow;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
};
using TSavedObjects = std::array<TSavedObject, 513>;

// The current program's rights, each true when forbidden.
struct Direitos
{
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};
// Runs the rights query on the query's database: a right is forbidden only
// when its function answers exactly 1.
Direitos LeDireitos(const TQuery &onDatabaseOf);

// What both generations of the record window share: the toolbar and menus,
// the rights, the hand-over of the list's query, the save and delete in a
// transaction, the close question and the read-only opening. The windows
// TF_DetailGrid5 and TF_DetailGrid2 give the parts that differ.
class TDetailGridBase : public TForm
{
    Q_OBJECT
public:
    explicit TDetailGridBase(TComponent *owner = nullptr);

    // The list's header query, handed over by the last hand-over call.
    TQuery *MainTable = nullptr;
    int ButtonResult = mrNone;
    TWinControl *FirstTabField = nullptr;
    // Called inside the save (false) or delete (true) transaction after the
    // cached updates are applied, before the commit.
    std::function<void(bool exclusao)> OnCommit;
    std::function<void()> OnCancel;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    // Hand-over calls; each returns once the window has closed.
    void NovoRegistro(TQuery *MTable);
    void AlteraRegistro(TQuery *MTable);
    void ConsultaRegistro(TQuery *MTable);

    virtual void Novo();
    virtual void Altera();
    virtual void Grava();
    // The save of a record already posted (its checks passed), with more of
    // the window's work in the same unit: the record, OnCommit and `junto`
    // are committed together or not at all. On a failure the record is in
    // editing again as it was posted, without what `junto` set in it.
    void GravaJunto(const std::function<void()> &junto);
    void Cancela();
    virtual void ExecutaOnExit() = 0;

    virtual void B_NovoClick(TObject *sender);
    virtual void B_GravaClick(TObject *sender);
    virtual void B_SairClick(TObject *sender);
    void Novo1Click(TObject *sender);
    void Grava1Click(TObject *sender);
    void Sair1Click(TObject *sender);
    virtual void FormCreate(TObject *sender);
    virtual void FormShow(TObject *sender);
    virtual void FormActivate(TObject *sender);
    virtual void FormClose(TObject *sender, TCloseAction &action);
    virtual void FormKeyPress(TObject *sender, QChar &key);

    TToolBar *ToolBar1 = nullptr; // holds B_Novo, B_Grava and B_Sair
    TSpeedButton *B_Novo = nullptr;
    TSpeedButton *B_Grava = nullptr;
    TSpeedButton *B_Sair = nullptr;
    TPopupMenu *PopupMenu1 = nullptr; // the window's menu: Novo, Grava, Sair
    TMenuItem *Novo1 = nullptr;
    TMenuItem *Grava1 = nullptr;
    TMenuItem *Sair1 = nullptr;
    TPopupMenu *PopupMenu2 = nullptr; // the detail grid's menu: Adiciona, Modifica, Exclui
    TMenuItem *Adiciona1 = nullptr;
    TMenuItem *Modifica1 = nullptr;
    TMenuItem *Exclui1 = nullptr;

protected:
    // Deletes the current record in a transaction: on any error rolls back,
    // drops the query's cached updates and raises again.
    void ExcluiNaTransacao(TQuery *MTable);
    // The close question; Cancel keeps the window open.
    void PerguntaAoFechar(const QString &pergunta, TCloseAction &action);
    // The focus-and-exit round of ExecutaOnExit; `sempre` takes the focus
    // away also when no data-aware edit is active.
    void RodaSaidaDoCampo(bool sempre);
    // What ConsultaRegistro gives the four save and new controls afterwards:
    // their earlier states, or enabled.
    virtual bool RestauraEstadosAposConsulta() const = 0;

private:
    void Salva(bool posta, const std::function<void()> &junto);
    void VoltaAEditar(bool postadoNaGravacao);
    void LeDireitosAgora();
    void RestauraObjetosSalvos();
    void DevolveOnShow();
    void DesligaParaLeitura();
    void MostraModal();

    TSavedObjects SavedObjects;
    int SavedObjectsCount = 0;
    bool SaveObjectsNow = false;
};
