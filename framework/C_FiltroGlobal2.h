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

    TToolBar *ToolBar1 = nullptr; // holds B_OK1 and B_Cancela1
    TSpeedButton *B_OK1 = nullptr;
    TSpeedButton *B_Cancela1 = nullptr;
    TDBGrid *DBCtrlGrid1 = nullptr; // the criteria rows typed so far (Q_Criterio), read-only
    TPanel *Panel_Criterio = nullptr;
    TDBComboBox *DBComboBox3 = nullptr; // connector (CONECTOR): E or OU
    TDBComboBox *DBComboBox1 = nullptr; // field (CAMPO): the fields the filter offers
    TDBComboBox *DBComboBox2 = nullptr; // operator (OPERADOR); its change opens or closes the values
    TDBEdit *DBEdit1 = nullptr;         // first value (VALOR1); read-only under NULO
    TDBEdit *DBEdit2 = nullptr;         // second value (VALOR2); typed only under ENTRE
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
