#pragma once

// What the search windows share: the query on "Data_Base", the toolbar with
// OK and Cancel, the word field, and the pop-up menus whose shortcuts give
// the keys (F3 searches, Enter in the word field searches and moves to the
// rows, Enter in the rows confirms, Esc cancels). TPesquisaPalavra adds the
// newer windows' column, operator and letter-case choices.

#include "PesquisaSQL.h"

#include "TDataSource.h"
#include "TForm.h"
#include "TQuery.h"

class TComboBox;
class TDBGrid;
class TEdit;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TRadioButton;
class TSpeedButton;
class TToolBar;

class TPesquisaBase : public TForm
{
    Q_OBJECT
public:
    TQuery Query;
    TDataSource *const DataSource1 = &DataSource1_; // Query's source, for the grid that lists the rows

    TToolBar *ToolBar1; // holds B_OK, B_Cancela and the search button
    TSpeedButton *B_OK;
    TSpeedButton *B_Cancela;
    TPanel *Panel1; // the search row: Word_Search, the field and operator lists, the case options
    TEdit *Word_Search;
    TPopupMenu *PopupMenu1; // the rows' and window's menu: Localizar (F3), OK, Cancela
    TMenuItem *Pesquisar1;
    TMenuItem *OK1;
    TMenuItem *Cancela1;
    TPopupMenu *PopupMenu2; // Word_Search's menu: Localizar (Enter) then the rows
    TMenuItem *Localizar1;

    // The word search the window runs (its search button, F3, Enter).
    virtual void Localiza() = 0;

protected:
    explicit TPesquisaBase(TComponent *owner);
    // The control that lists the rows; gets the pop-up menu and the focus
    // after a search started with Enter.
    void InstalaGrade(TWinControl *grade);
    // The search button of the toolbar, enabled while the word field holds
    // text.
    TSpeedButton *CriaBotaoPesquisa(const QString &name, const QString &caption);
    // Runs the search, then gives the rows the focus (Enter in the word
    // field) unless the search closed the window.
    void LocalizaEVaiParaGrade();
    // Focus to the word field with its text selected, else to the rows.
    void FocaPalavra(bool palavra);

    TWinControl *Grade_ = nullptr;
    TSpeedButton *BotaoPesquisa_ = nullptr;

private:
    TDataSource DataSource1_;
};

class TPesquisaPalavra : public TPesquisaBase
{
    Q_OBJECT
public:
    TComboBox *ComboBox1; // the field to search in
    TComboBox *ComboBox2; // the comparison operator
    TRadioButton *RadioMaiuscula;
    TRadioButton *RadioMinuscula;
    TRadioButton *RadioIdentico;

    OpcaoCaixa Caixa() const;

protected:
    TPesquisaPalavra(TComponent *owner, const QStringList &operadores);
    // Fills the column list with the query's field names.
    void PreencheColunas();
    // Takes these names (any case) out of the column list; the selection
    // stays on its entry.
    void RemoveColunas(const QStringList &nomes);
    // The condition of the column, operator, text and case chosen.
    CondicaoPesquisa Condicao() const;
    // Rewrites the query's condition with `extra` lines after the word
    // condition, binds the value and opens, under the hourglass; the
    // number of rows found, up to two.
    int AbreComCondicao(const QStringList &baseSql, const QStringList &extra = {});
};

// The rows of an open dataset, counted up to two: a search tells no hit,
// one hit and several.
int LinhasAteDuas(TDataSet &dataSet);

// The grid's own columns, one per field of the open dataset, so that titles
// can be clicked and ROWID hidden; kept while the fields stay the same.
void MostraColunas(TDBGrid &grade, TDataSet &dataSet, bool ocultaRowid);
