#pragma once

#include "TForm.h"

#include <memory>

class TDBGrid;
class TDataSource;
class TMenuItem;
class TPopupMenu;
class TQuery;
class TSpeedButton;
class TToolBar;
class TUpdateSQL;
class TcxGridDBBandedTableView;
class TcxGridDBTableView;

// What both generations of the list window share: the toolbar and menu with
// their shortcuts, the rights read at show, the grid the listing prints, the
// Enter key. TF_EntryGrid5 and TF_EntryGrid2 give the rest.
class TEntryGridBase : public TForm
{
    Q_OBJECT
public:
    explicit TEntryGridBase(TComponent *owner = nullptr);

    // The grid the derived window's list uses; the listing takes the first set.
    TDBGrid *Grid = nullptr;
    TcxGridDBTableView *cxGridTV = nullptr;
    TcxGridDBBandedTableView *cxGridBandTV = nullptr;

    virtual void B_AlteraClick(TObject *sender);
    virtual void B_ExcluiClick(TObject *sender);
    virtual void B_FiltroClick(TObject *sender) = 0;
    virtual void B_PrintClick(TObject *sender) = 0;
    virtual void B_SairClick(TObject *sender);
    void Novo1Click(TObject *sender);
    void Altera1Click(TObject *sender);
    void Exclui1Click(TObject *sender);
    void Filtro1Click(TObject *sender);
    void Imprime1Click(TObject *sender);
    void Sair1Click(TObject *sender);
    virtual void FormCreate(TObject *sender);
    virtual void FormShow(TObject *sender);
    virtual void FormClose(TObject *sender, TCloseAction &action);
    virtual void FormDestroy(TObject *sender);
    virtual void FormKeyPress(TObject *sender, QChar &key);

    TToolBar *ToolBar1 = nullptr; // holds B_Novo .. B_Sair
    TSpeedButton *B_Novo = nullptr;
    TSpeedButton *B_Altera = nullptr;
    TSpeedButton *B_Exclui = nullptr;
    TSpeedButton *B_Localiza = nullptr; // only in the newer list
    TSpeedButton *B_Pesquisa_Principal = nullptr;
    TSpeedButton *B_Filtro = nullptr;
    TSpeedButton *B_Print = nullptr;
    TSpeedButton *B_Sair = nullptr;
    TPopupMenu *PopupMenu1 = nullptr; // the window's menu: Novo, Altera, Exclui, Filtro, Imprime, Sair
    TMenuItem *Novo1 = nullptr;
    TMenuItem *Altera1 = nullptr;
    TMenuItem *Exclui1 = nullptr;
    TMenuItem *Filtro1 = nullptr;
    TMenuItem *Imprime1 = nullptr;
    TMenuItem *Sair1 = nullptr;

protected:
    // Creates B_Localiza (the newer list) before the buttons that follow it.
    explicit TEntryGridBase(TComponent *owner, bool comLocaliza);
    // Reads the rights into the fields the derived window keeps.
    void LeDireitos(const TQuery &query, bool &noInsert, bool &noUpdate, bool &noDelete);
    // Hands the listing of the first grid set, with that title, to the
    // installed listing.
    void ImprimeListagem(const QString &titulo, bool antiga);
    // Binds the list query's parameters from the window's own controls. The
    // base calls it before it opens the list at show, so one show opens once.
    virtual void AtribuiParametrosLista() {}
    // Binds the parameters and (re)opens `query`.
    void AbreConsulta(TQuery &query);
    // Whether Enter in a data grid stays with the grid (next column).
    virtual bool EnterNaGrade() const = 0;
};
