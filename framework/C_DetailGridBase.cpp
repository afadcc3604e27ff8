/*
 * Runs a record window over a query that belongs to the calling list. A hand-over call stores the
 * query in MainTable, reads the rights, puts the record in insert or edit and shows the window
 * modally; the consulting call only shows it. Saves and deletes apply the cached updates in a
 * transaction, and the cache is cleared only after the commit. Opening without the update right
 * sets SaveObjectsNow, and the first activation then saves the controls' states and switches them
 * off until NovoRegistro restores them.
 */
#include "C_DetailGridBase.h"

#include "DBCtrls.h"
#include "DBGrids.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TApplication.h"
#include "TQuery.h"
#include "TTransaction.h"
#include "U_RotinasInterface.h"
#include "WhereChanged.h"

Direitos LeDireitos(const TQuery &onDatabaseOf)
{
    TQuery q;
    // The rights belong to the database session, so the query must run on the same one as the
    // list's.
    q.DatabaseName = onDatabaseOf.DatabaseName;
    q.SessionObject = onDatabaseOf.SessionObject;
    // NVL turns an unset right into 0, which counts as allowed.
    q.SQL->SetText(QStringLiteral(
        "SELECT NVL(telvo.pkg_telvo.get_NO_INSERT,0) NO_INSERT, NVL(telvo.pkg_telvo.get_NO_UPDATE,0) "
        "NO_UPDATE, NVL(telvo.pkg_telvo.get_NO_DELETE,0) NO_DELETE from DUAL"));
    q.Open();
    auto forbidden = [&q](const char *name) {
        const TField *f = q.FieldByName(QString::fromLatin1(name));
        return !f->IsNull() && f->AsFloat() == 1.0;
    };
    Direitos d;
    d.NO_Insert = forbidden("NO_INSERT");
    d.NO_Update = forbidden("NO_UPDATE");
    d.NO_Delete = forbidden("NO_DELETE");
    return d;
}

TDetailGridBase::TDetailGridBase(TComponent *owner) : TForm(owner)
{
    // Lets the form see a key before the focused control does; FormKeyPress depends on it to turn
    // Enter into a move.
    SetKeyPreview(true);
    SetBorderStyle(bsSingle);
    SetPosition(poScreenCenter);

    ToolBar1 = new TToolBar(this, this);
    ToolBar1->SetName(QStringLiteral("ToolBar1"));
    ToolBar1->SetAlign(alTop);
    auto button = [this](const char *name, const char *caption, TNotifyEvent click) {
        auto *b = new TSpeedButton(this, ToolBar1);
        b->SetName(QString::fromLatin1(name));
        b->SetCaption(QString::fromUtf8(caption));
        b->OnClick = std::move(click);
        return b;
    };
    B_Novo = button("B_Novo", "&Novo", [this](TObject *s) { B_NovoClick(s); });
    B_Grava = button("B_Grava", "&Grava", [this](TObject *s) { B_GravaClick(s); });
    B_Sair = button("B_Sair", "&Sair", [this](TObject *s) { B_SairClick(s); });

    auto item = [this](TPopupMenu *menu, const char *name, const char *caption, TShortCut shortCut,
                       TNotifyEvent click) {
        auto *i = new TMenuItem(this, menu);
        i->SetName(QString::fromLatin1(name));
        i->SetCaption(QString::fromUtf8(caption));
        i->SetShortCut(shortCut);
        i->OnClick = std::move(click);
        return i;
    };
    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->SetName(QStringLiteral("PopupMenu1"));
    Novo1 =
        item(PopupMenu1, "Novo1", "&Novo", ShortCut(Qt::Key_Insert), [this](TObject *s) { Novo1Click(s); });
    Grava1 = item(PopupMenu1, "Grava1", "&Grava", ShortCut(Qt::Key_S, Qt::ControlModifier),
                  [this](TObject *s) { Grava1Click(s); });
    Sair1 =
        item(PopupMenu1, "Sair1", "&Sair", ShortCut(Qt::Key_Escape), [this](TObject *s) { Sair1Click(s); });
    SetPopupMenu(PopupMenu1);
    PopupMenu2 = new TPopupMenu(this);
    PopupMenu2->SetName(QStringLiteral("PopupMenu2"));
    // The three detail items get no click handler here; a window with a detail grid assigns its
    // own.
    Adiciona1 = item(PopupMenu2, "Adiciona1", "&Adiciona", ShortCut(Qt::Key_Insert), nullptr);
    Modifica1 = item(PopupMenu2, "Modifica1", "&Modifica", ShortCut(Qt::Key_Return), nullptr);
    Exclui1 = item(PopupMenu2, "Exclui1", "&Exclui", ShortCut(Qt::Key_Delete, Qt::ControlModifier), nullptr);

    // The lambdas call virtual methods, so overrides run. OnShow is also emptied and given back by
    // the read-only opening, so code that calls it tests it first.
    OnCreate = [this](TObject *s) { FormCreate(s); };
    OnShow = [this](TObject *s) { FormShow(s); };
    OnActivate = [this](TObject *s) { FormActivate(s); };
    OnClose = [this](TObject *s, TCloseAction &a) { FormClose(s, a); };
    OnKeyPress = [this](TObject *s, QChar &k) { FormKeyPress(s, k); };
}

void TDetailGridBase::LeDireitosAgora()
{
    const Direitos d = LeDireitos(*MainTable);
    NO_Insert = d.NO_Insert;
    NO_Update = d.NO_Update;
    NO_Delete = d.NO_Delete;
}

void TDetailGridBase::DevolveOnShow()
{
    // An empty OnShow with saved entries means a read-only opening took it away; a handler
    // assigned since then is kept.
    if (!OnShow && SavedObjectsCount > 0)
        OnShow = SavedObjects[0].OnShow;
}

void TDetailGridBase::RestauraObjetosSalvos()
{
    for (int i = 0; i < SavedObjectsCount; ++i) {
        const TSavedObject &s = SavedObjects[i];
        // Entry 0 carries only the form's OnShow; the components start at entry 1.
        if (i == 0) {
            OnShow = s.OnShow;
            continue;
        }
        if (s.SavedClass == QLatin1String("TSpeedButton"))
            static_cast<TSpeedButton *>(s.SavedObject)->SetEnabled(s.Enabled);
        else if (s.SavedClass == QLatin1String("TMenuItem"))
            static_cast<TMenuItem *>(s.SavedObject)->SetEnabled(s.Enabled);
        else if (s.SavedClass == QLatin1String("TDBGrid"))
            static_cast<TDBGrid *>(s.SavedObject)->SetReadOnly(s.ReadOnly);
    }
    // With the count at 0 a second restore changes nothing.
    SavedObjectsCount = 0;
    SaveObjectsNow = false;
}

void TDetailGridBase::DesligaParaLeitura()
{
    raise();
    // A component switched off by an earlier read-only opening that no
    // NovoRegistro has restored keeps the state saved then: saving it again
    // would store "off" and a later restore would leave it off.
    const TSavedObjects earlier = SavedObjects;
    const int earlierCount = SavedObjectsCount;
    auto earlierEntry = [&](TComponent *c) -> const TSavedObject * {
        for (int i = 1; i < earlierCount; ++i)
            if (earlier[i].SavedObject == c)
                return &earlier[i];
        return nullptr;
    };

    SavedObjects = TSavedObjects();
    // On a second read-only opening in a row OnShow may already be empty, so the handler saved the
    // first time is carried over.
    SavedObjects[0].OnShow = earlierCount > 0 && !OnShow ? earlier[0].OnShow : OnShow;
    OnShow = nullptr;
    SavedObjectsCount = 1;
    for (TComponent *c : OwnedComponents()) {
        const QString cls = c->ClassName();
        // B_Sair and Sair1 are left out, so the window can still be closed.
        const bool button = cls == QLatin1String("TSpeedButton") && c != B_Sair;
        const bool menuItem = cls == QLatin1String("TMenuItem") && c != Sair1;
        const bool grid = cls == QLatin1String("TDBGrid");
        if (!button && !menuItem && !grid)
            continue;
        // Entry 0 and 512 components fill the 513 entries; the loop ends there.
        if (SavedObjectsCount >= int(SavedObjects.size()))
            break;
        TSavedObject &s = SavedObjects[SavedObjectsCount++];
        s.SavedObject = c;
        s.SavedClass = cls;
        // For example, B_Novo was enabled at the first opening and is off now: the earlier entry's
        // true is kept, not the present false.
        if (const TSavedObject *e = earlierEntry(c)) {
            s.Enabled = e->Enabled;
            s.ReadOnly = e->ReadOnly;
        } else if (button) {
            s.Enabled = static_cast<TSpeedButton *>(c)->Enabled();
        } else if (menuItem) {
            s.Enabled = static_cast<TMenuItem *>(c)->Enabled();
        } else {
            s.ReadOnly = static_cast<TDBGrid *>(c)->ReadOnly();
        }
        if (button)
            static_cast<TSpeedButton *>(c)->SetEnabled(false);
        else if (menuItem)
            static_cast<TMenuItem *>(c)->SetEnabled(false);
        else
            static_cast<TDBGrid *>(c)->SetReadOnly(true);
    }
    // Activation can come again while the window is open; the cleared flag keeps this from running
    // twice.
    SaveObjectsNow = false;
}

void TDetailGridBase::MostraModal()
{
    ShowModal();
    // A record still in editing after the close was not saved, so the list's query must not be
    // left in that state.
    if (MainTable && (MainTable->State() == dsInsert || MainTable->State() == dsEdit))
        MainTable->Cancel();
}

void TDetailGridBase::NovoRegistro(TQuery *MTable)
{
    MainTable = MTable;
    LeDireitosAgora();
    // Comes before Novo, so that controls switched off by an earlier read-only opening are usable
    // for the new record.
    RestauraObjetosSalvos();
    Novo();
    MostraModal();
}

void TDetailGridBase::AlteraRegistro(TQuery *MTable)
{
    MainTable = MTable;
    LeDireitosAgora();
    DevolveOnShow();
    // Only notes the wish; the controls are switched off when the window is activated.
    SaveObjectsNow = NO_Update;
    Altera();
    MostraModal();
}

void TDetailGridBase::ConsultaRegistro(TQuery *MTable)
{
    MainTable = MTable;
    TControl *buttons[] = {B_Grava, B_Novo};
    TMenuItem *items[] = {Grava1, Novo1};
    // The states are read before the controls are disabled, otherwise there would be nothing to
    // give back but "off".
    const bool buttonStates[] = {B_Grava->Enabled(), B_Novo->Enabled()};
    const bool itemStates[] = {Grava1->Enabled(), Novo1->Enabled()};
    for (TControl *b : buttons)
        b->SetEnabled(false);
    for (TMenuItem *i : items)
        i->SetEnabled(false);
    auto giveBack = [&] {
        const bool earlier = RestauraEstadosAposConsulta();
        for (int i = 0; i < 2; ++i) {
            // If B_Grava was disabled before the call, it stays disabled when the window restores
            // states and becomes enabled when it does not.
            buttons[i]->SetEnabled(earlier ? buttonStates[i] : true);
            items[i]->SetEnabled(earlier ? itemStates[i] : true);
        }
    };
    try {
        ShowModal();
    } catch (...) {
        giveBack();
        throw;
    }
    giveBack();
}

void TDetailGridBase::Novo()
{
    MainTable->Insert();
}

void TDetailGridBase::Altera()
{
    MainTable->Edit();
}

void TDetailGridBase::Grava()
{
    Salva(true, {});
}

void TDetailGridBase::GravaJunto(const std::function<void()> &junto)
{
    Salva(false, junto);
}

void TDetailGridBase::Salva(bool posta, const std::function<void()> &junto)
{
    try {
        TTransaction transaction(MainTable->Database(), TransactionPolicy::CommitCallers);
        // Grava posts here; GravaJunto passes false because its record is already posted.
        if (posta)
            MainTable->Post();
        MainTable->ApplyUpdates();
        // Runs after the record is sent and before the commit, so an exception from it undoes the
        // record too.
        if (OnCommit)
            OnCommit(false);
        if (junto)
            junto();
        transaction.Commit();
    } catch (const ERecordChanged &e) {
        // Nothing was written: the user's input stays in the window, which
        // stays open until the user reopens the record.
        VoltaAEditar(posta);
        // The transaction object is already destroyed when this handler runs, so the database does
        // not wait for the user to answer.
        MessageDlg(e.Message(), mtWarning, mbOKOnly);
        // Raises a silent exception: the callers must not go on to close the window or start a new
        // record after a failed save.
        Abort();
    } catch (...) {
        VoltaAEditar(posta);
        throw;
    }
    // Clears the cache only once the commit has succeeded; doing it earlier would lose the changes
    // on a failure.
    MainTable->CommitUpdates();
}

void TDetailGridBase::VoltaAEditar(bool postadoNaGravacao)
{
    // A record posted before the save holds in its edit buffer only what
    // the work saved with it changed: that goes with the failure.
    if (!postadoNaGravacao && MainTable->State() == dsEdit)
        MainTable->Cancel();
    Altera();
}

void TDetailGridBase::ExcluiNaTransacao(TQuery *MTable)
{
    MainTable = MTable;
    try {
        TTransaction transaction(MainTable->Database(), TransactionPolicy::CommitCallers);
        MainTable->Delete();
        MainTable->ApplyUpdates();
        if (OnCommit)
            OnCommit(true);
        transaction.Commit();
    } catch (...) {
        // Takes the cached deletion back, so the record reappears in the list's query.
        Cancela();
        throw;
    }
    MainTable->CommitUpdates();
}

void TDetailGridBase::Cancela()
{
    MainTable->CancelUpdates();
}

void TDetailGridBase::RodaSaidaDoCampo(bool sempre)
{
    TWinControl *active = ActiveControl();
    auto *edit = dynamic_cast<TDBEdit *>(active);
    // With `sempre` false and, say, a memo active, nothing happens; with true the focus still
    // makes its round.
    if (!edit && !sempre)
        return;
    TNotifyEvent handler;
    if (edit) {
        handler = edit->OnExit;
        // Detached so that losing the focus does not run the handler; it is called once below,
        // where its exception reaches the caller.
        edit->OnExit = nullptr;
    }
    // Runs on success and on failure alike, so the edit gets its handler back and the user returns
    // to the same control.
    auto restore = [&] {
        if (edit)
            edit->OnExit = handler;
        if (active && active->CanFocus())
            active->SetFocus();
    };
    try {
        // The focus goes first, so the typed text is in the field before the handler looks at it.
        SetActiveControl(nullptr);
        if (handler)
            handler(edit);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TDetailGridBase::B_NovoClick(TObject *sender)
{
    // An exception from the save leaves here, so no new record is started over an unsaved one.
    Grava();
    Novo();
    // Treats the new record like a fresh opening, which lets FormShow put the focus on the first
    // field.
    if (OnShow)
        OnShow(sender);
}

void TDetailGridBase::B_GravaClick(TObject *)
{
    // If the save raises, Close is not reached and the window stays open with the input.
    Grava();
    Close();
}

void TDetailGridBase::B_SairClick(TObject *)
{
    Close();
}
void TDetailGridBase::Novo1Click(TObject *)
{
    // Goes through the button, so a handler a window puts on the button serves the menu item and
    // its shortcut too.
    B_Novo->Click();
}
void TDetailGridBase::Grava1Click(TObject *)
{
    B_Grava->Click();
}
void TDetailGridBase::Sair1Click(TObject *)
{
    B_Sair->Click();
}

void TDetailGridBase::FormCreate(TObject *)
{
    // A derived window sets its own OnCommit after calling this, or the empty function replaces
    // it.
    OnCommit = [](bool) {};
    OnCancel = [] {};
}

void TDetailGridBase::FormShow(TObject *) {}

void TDetailGridBase::FormActivate(TObject *)
{
    if (SaveObjectsNow)
        DesligaParaLeitura();
}

void TDetailGridBase::PerguntaAoFechar(const QString &pergunta, TCloseAction &action)
{
    // Asks only when the query caches its updates and either some are pending or the record in
    // editing has changed.
    if (!MainTable->CachedUpdates || (!MainTable->UpdatesPending() && !RegistroAlterado(MainTable)))
        return;
    switch (MessageDlg(pergunta, mtConfirmation, mbYesNoCancel)) {
    case mrCancel:
        action = caNone;
        return;
    case mrYes:
        try {
            Grava();
        } catch (...) {
            // A failed save must not close the window, so the close is refused before the
            // exception goes on.
            action = caNone;
            throw;
        }
        return;
    default:
        // Any other answer, No included, drops the cached updates and lets the window close.
        Cancela();
    }
}

void TDetailGridBase::FormClose(TObject *, TCloseAction &) {}

void TDetailGridBase::FormKeyPress(TObject *, QChar &key)
{
    if (key != QLatin1Char('\r'))
        return;
    TWinControl *active = ActiveControl();
    // Grids and memos use Enter themselves, so it is left to them.
    if (dynamic_cast<TDBGrid *>(active) || dynamic_cast<TCustomMemo *>(active))
        return;
    SelectNext();
    // An emptied key is not passed on to the control that had the focus.
    key = QChar();
}
