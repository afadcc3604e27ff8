#pragma once

#include "ClausulaSQL.h"

#include "TForm.h"

#include <memory>
#include <vector>

class TClientDataSet;
class TDBComboBox;
class TDBEdit;
class TDBGrid;
class TDataSource;
class TPanel;
class TQuery;
class TSpeedButton;
class TToolBar;

// The criteria filter of the newer list windows (caption "Filtro"): rows of
// connector, field, operator and one or two values become the condition
// after the list query's "/* Clausula WHERE */" line, with every value bound
// as a parameter; the candidate is tested first and the list reopens only
// when it is valid.
class TF_FiltroGlobal2 : public TForm
{
    Q_OBJECT
    // Declared before the pointer taken from it.
    std::unique_ptr<TClientDataSet> Q_Criterio_;

public:
    explicit TF_FiltroGlobal2(TComponent *owner = nullptr);
    ~TF_FiltroGlobal2() override;

    // Shows the criteria for the list query; on OK applies them and sets OK.
    void Filtro(TQuery *MTable);
    void B_OK1Click(TObject *sender);
    void B_Cancela1Click(TObject *sender);
    // Whether the candidate SQL opens with the saved parameters.
    bool testaCriterio(const QStringList &sql, const std::vector<ParametroFiltro> &parametros);

    // The criteria rows, in memory only: CONECTOR, CAMPO, OPERADOR, VALOR1, VALOR2.
    TClientDataSet *const Q_Criterio;
    bool OK = false;
    QString CampoDefault;

    TToolBar *ToolBar1 = nullptr;
    TSpeedButton *B_OK1 = nullptr;
    TSpeedButton *B_Cancela1 = nullptr;
    TDBGrid *DBCtrlGrid1 = nullptr;
    TPanel *Panel_Criterio = nullptr;
    TDBComboBox *DBComboBox3 = nullptr; // connector
    TDBComboBox *DBComboBox1 = nullptr; // field
    TDBComboBox *DBComboBox2 = nullptr; // operator
    TDBEdit *DBEdit1 = nullptr;
    TDBEdit *DBEdit2 = nullptr;
    TSpeedButton *B_InsereCriterio = nullptr;
    TSpeedButton *B_ExcluiCriterio = nullptr;

private:
    void Q_CriterioNewRecord();
    void OperadorMudou();
    void AjustaValores();
    // Builds, tests and applies the criteria; false (after the message)
    // when they cannot be used.
    bool Aplica();

    std::unique_ptr<TDataSource> DS_Criterio;
    std::unique_ptr<TQuery> QryTeste;
    TQuery *MTable = nullptr;
    std::vector<ParametroFiltro> ParametersValues;
    QStringList SQLLines;
};
