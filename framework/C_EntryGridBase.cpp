/*
 * Builds the toolbar, popup menu and event wiring common to the list windows, and supplies the
 * steps they call to read rights, open the list and print it. A menu item or its shortcut does not
 * act by itself: it clicks the matching toolbar button, so the button's enabled state governs
 * both. The buttons and form events lead to virtual methods, through which derived windows add
 * their behaviour. At show a derived window reads the rights and then opens its query with
 * AbreConsulta.
 */
#include "C_EntryGridBase.h"

#include "C_DetailGridBase.h"
#include "ListagemGrid.h"

#include "DBGrids.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "TQuery.h"

TEntryGridBase::TEntryGridBase(TComponent *owner) : TEntryGridBase(owner, false) {}

// The order of creation sets the order of the buttons, which is why B_Localiza is made in the
// middle and not added by the derived window. When comLocaliza is false it stays null.
TEntryGridBase::TEntryGridBase(TComponent *owner, bool comLocaliza) : TForm(owner)
{
    // The form must see keys before the focused control does, or FormKeyPress would miss an Enter
    // typed in an edit.
    SetKeyPreview(true);
    ToolBar1 = new TToolBar(this, this);
    ToolBar1->SetName(QStringLiteral("ToolBar1"));
    ToolBar1->SetAlign(alTop);
    // Captions and hints are read as UTF-8 because some contain accented letters.
    auto button = [this](const char *name, const char *caption, const char *hint, TNotifyEvent click) {
        auto *b = new TSpeedButton(this, ToolBar1);
        b->SetName(QString::fromLatin1(name));
        b->SetCaption(QString::fromUtf8(caption));
        b->SetHint(QString::fromUtf8(hint));
        b->OnClick = std::move(click);
        return b;
    };
    // The derived window binds B_Novo's click to its own handler.
    B_Novo = button("B_Novo", "&Novo", "Cria um novo registro", nullptr);
    // The lambda makes a virtual call at click time, so it reaches the derived window's override
    // even though it is bound during base construction.
    B_Altera =
        button("B_Altera", "&Altera", "Altera o registro corrente", [this](TObject *s) { B_AlteraClick(s); });
    B_Exclui =
        button("B_Exclui", "&Exclui", "Exclui o registro corrente", [this](TObject *s) { B_ExcluiClick(s); });
    if (comLocaliza)
        B_Localiza = button("B_Localiza", "&Localiza", "Localiza um registro", nullptr);
    B_Pesquisa_Principal = button("B_Pesquisa_Principal", "&Pesquisa", "", nullptr);
    // Has no click handler either, so a window that wants this button must both show it and bind
    // it.
    B_Pesquisa_Principal->SetVisible(false);
    B_Filtro = button("B_Filtro", "&Filtro", "Filtra os dados", [this](TObject *s) { B_FiltroClick(s); });
    B_Print = button("B_Print", "&Imprime", "Imprime relatório de conferência",
                     [this](TObject *s) { B_PrintClick(s); });
    B_Sair = button("B_Sair", "&Sair", "Fechar a janela", [this](TObject *s) { B_SairClick(s); });

    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->SetName(QStringLiteral("PopupMenu1"));
    auto item = [this](const char *name, const char *caption, TShortCut shortCut, TNotifyEvent click) {
        auto *i = new TMenuItem(this, PopupMenu1);
        i->SetName(QString::fromLatin1(name));
        i->SetCaption(QString::fromUtf8(caption));
        i->SetShortCut(shortCut);
        i->OnClick = std::move(click);
        return i;
    };
    Novo1 = item("Novo1", "&Novo", ShortCut(Qt::Key_Insert), [this](TObject *s) { Novo1Click(s); });
    // Alt+Enter, since plain Enter is used by FormKeyPress to move between controls.
    Altera1 = item("Altera1", "&Altera", ShortCut(Qt::Key_Return, Qt::AltModifier),
                   [this](TObject *s) { Altera1Click(s); });
    Exclui1 = item("Exclui1", "&Exclui", ShortCut(Qt::Key_Delete, Qt::ControlModifier),
                   [this](TObject *s) { Exclui1Click(s); });
    Filtro1 = item("Filtro1", "&Filtro", ShortCut(Qt::Key_F, Qt::ControlModifier),
                   [this](TObject *s) { Filtro1Click(s); });
    Imprime1 = item("Imprime1", "&Imprime", ShortCut(Qt::Key_P, Qt::ControlModifier),
                    [this](TObject *s) { Imprime1Click(s); });
    Sair1 =
        item("Sair1", "&Sair", ShortCut(Qt::Key_F4, Qt::AltModifier), [this](TObject *s) { Sair1Click(s); });
    SetPopupMenu(PopupMenu1);

    OnCreate = [this](TObject *s) { FormCreate(s); };
    OnShow = [this](TObject *s) { FormShow(s); };
    OnClose = [this](TObject *s, TCloseAction &a) { FormClose(s, a); };
    OnDestroy = [this](TObject *s) { FormDestroy(s); };
    OnKeyPress = [this](TObject *s, QChar &k) { FormKeyPress(s, k); };
}

// A flag set to true means the right is missing. The :: is required: without it the name finds
// this member, which hides the free function.
void TEntryGridBase::LeDireitos(const TQuery &query, bool &noInsert, bool &noUpdate, bool &noDelete)
{
    const Direitos d = ::LeDireitos(query);
    noInsert = d.NO_Insert;
    noUpdate = d.NO_Update;
    noDelete = d.NO_Delete;
}

// Binding comes first so that Open runs with the current values of the window's controls. Close is
// needed because opening a dataset that is already open does not run the query again.
void TEntryGridBase::AbreConsulta(TQuery &query)
{
    AtribuiParametrosLista();
    query.Close();
    query.Open();
}

// Does nothing when no listing is installed or no grid is set. If both Grid and cxGridTV are set,
// only Grid is printed. `antiga` matters only for Grid; the other two views are listed without it.
void TEntryGridBase::ImprimeListagem(const QString &titulo, bool antiga)
{
    IListagemGrid *listagem = ListagemGrid();
    if (!listagem)
        return;
    if (Grid)
        listagem->Visualiza(titulo, Grid, antiga);
    else if (cxGridTV)
        listagem->Visualiza(titulo, cxGridTV);
    else if (cxGridBandTV)
        listagem->Visualiza(titulo, cxGridBandTV);
}

// Until a derived window overrides these two, the buttons click without effect.
void TEntryGridBase::B_AlteraClick(TObject *) {}
void TEntryGridBase::B_ExcluiClick(TObject *) {}
void TEntryGridBase::B_SairClick(TObject *)
{
    Close();
}

namespace {
// Clicking the button, not calling a method, also runs a handler the derived window has bound
// itself, as with B_Novo. The check stops a shortcut from doing what the disabled button forbids.
void ClickIfEnabled(TSpeedButton *button)
{
    if (button->Enabled())
        button->Click();
}
} // namespace

void TEntryGridBase::Novo1Click(TObject *)
{
    ClickIfEnabled(B_Novo);
}
void TEntryGridBase::Altera1Click(TObject *)
{
    ClickIfEnabled(B_Altera);
}
void TEntryGridBase::Exclui1Click(TObject *)
{
    ClickIfEnabled(B_Exclui);
}
void TEntryGridBase::Filtro1Click(TObject *)
{
    ClickIfEnabled(B_Filtro);
}
void TEntryGridBase::Imprime1Click(TObject *)
{
    ClickIfEnabled(B_Print);
}
void TEntryGridBase::Sair1Click(TObject *)
{
    ClickIfEnabled(B_Sair);
}

// Empty here, but the derived windows' overrides of FormShow and FormDestroy call them first, so
// code added there runs ahead of theirs.
void TEntryGridBase::FormCreate(TObject *) {}
void TEntryGridBase::FormShow(TObject *) {}
void TEntryGridBase::FormClose(TObject *, TCloseAction &) {}
void TEntryGridBase::FormDestroy(TObject *) {}

// Enter moves to the next control. In a TDBGrid it depends on EnterNaGrade: TF_EntryGrid5 returns
// true and the grid gets the key, TF_EntryGrid2 returns false and the focus moves on.
void TEntryGridBase::FormKeyPress(TObject *, QChar &key)
{
    if (key != QLatin1Char('\r'))
        return;
    if (EnterNaGrade() && dynamic_cast<TDBGrid *>(ActiveControl()))
        return;
    SelectNext();
    // Clearing the key consumes it, so the control does not handle the same Enter as well.
    key = QChar();
}
