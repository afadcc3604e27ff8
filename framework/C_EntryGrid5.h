#pragma once

#include "C_EntryGridBase.h"

class TClientDataSet;
class TColumn;
class TDataSet;
class TF_FiltroGlobal2;
class TcxGridDBColumn;
class TsiLang;

// The list window base: owns the header query MainTable (cached updates,
// update object UPD_MainTable) that its record window edits, keeps the
// toolbar in step with the rights and the data, sorts by a click on a column
// title and filters through the criteria filter window, whose criteria it
// keeps while it is open.
//
// A derived list sets MainTable's SQL (with the "/* Clausula WHERE */" and
// "/* Clausula ORDER BY */" comment lines) and UPD_MainTable's statements,
// binds B_Novo's click to its record window's NovoRegistro, calls
// AlteraRegistro / ExcluiRegistro from B_AlteraClick / B_ExcluiClick, and
// sets Grid, cxGridTV or cxGridBandTV.
class TF_EntryGrid5 : public TEntryGridBase
{
    Q_OBJECT
    // The window's own datasets, declared before the pointers taken from them.
    std::unique_ptr<TQuery> MainTable_;
    std::unique_ptr<TDataSource> DS_MainTable_;
    std::unique_ptr<TUpdateSQL> UPD_MainTable_;
    std::unique_ptr<TClientDataSet> Q_Criterio_Filtro2_;

public:
    explicit TF_EntryGrid5(TComponent *owner = nullptr);
    ~TF_EntryGrid5() override;

    TQuery *const MainTable;
    TDataSource *const DS_MainTable;
    TUpdateSQL *const UPD_MainTable;
    // The current filter criteria: CONECTOR, CAMPO, OPERADOR, VALOR1, VALOR2.
    TClientDataSet *const Q_Criterio_Filtro2;
    TsiLang *siLang_F_EntryGrid5 = nullptr;

    // Sets the buttons and menu items from the rights and the data.
    void Ativa_Desativa_Botoes();
    void CliqueTitulo(TColumn *Column);
    void CliqueTituloCxGrid(TcxGridDBTableView *view, TcxGridDBColumn *column);

    virtual void B_LocalizaClick(TObject *sender);
    void B_FiltroClick(TObject *sender) override;
    void B_PrintClick(TObject *sender) override;
    void FormShow(TObject *sender) override;
    void FormClose(TObject *sender, TCloseAction &action) override;
    void FormDestroy(TObject *sender) override;
    virtual void MainTableAfterOpen(TDataSet *dataSet);
    virtual void MainTableAfterPost(TDataSet *dataSet);
    virtual void MainTableAfterDelete(TDataSet *dataSet);

protected:
    bool EnterNaGrade() const override { return true; }

private:
    void OrdenaConsulta(TQuery *query, const QString &fieldName, const QString &direction);

    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};

// Copies every row of one criteria dataset into another, emptied first.
void CopiaCriterios(TDataSet &from, TDataSet &to);
// An empty criteria dataset with its five columns.
std::unique_ptr<TClientDataSet> NovoConjuntoCriterios();
