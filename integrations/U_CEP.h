#pragma once

// "Pesquisa CEP": the postal-code lookup at the system's own postal-code
// service. Consulta finds the address of a postal code and adds its city and
// postal code to TELVO_FIN.CIDADE and TELVO_FIN.CEP when they are not there;
// the window's grid lists the postal codes of a street, district, city and
// state, and OK consults the chosen one. Every call identifies the module
// with the client hash and the connection's context line.

#include "TForm.h"
#include "WS_CEP.h"

#include <QString>

#include <memory>

class TClientDataSet;
class TDataSource;
class TEdit;
class TLabel;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TSpeedButton;
class TSpinEdit;
class TToolBar;
class TcxGrid;
class TcxGridDBColumn;
class TcxGridDBTableView;

// The address Consulta found; CEP as five digits, "-" and three digits.
struct TDadosCEP
{
    double IDCidade = 0;
    QString CodigoMunicipio;
    QString CEP;
    QString Endereco;
    QString UF;
    QString Municipio;
    QString Bairro;
};

class TF_CEP : public TForm
{
    Q_OBJECT
    std::unique_ptr<TClientDataSet> CDS_;
    std::unique_ptr<TDataSource> DataSource1_;

public:
    explicit TF_CEP(TComponent *owner = nullptr);
    ~TF_CEP() override;

    // 0 found (the address in Dados, the tables brought up to date), -1 not
    // found (or not written as five digits, "-" and three), 9 any failure.
    int Consulta(const QString &pCEP);
    // Shows the window for a search by address: Consulta of the chosen row
    // when the user confirms with OK, else -2.
    int Pesquisa();
    // Dados emptied.
    void Inicializa();
    // Dados into the city and postal-code tables, as one unit: the city by
    // state and name (a new key when absent), the postal code only when it
    // is not there yet.
    void SincronizaTabelas();
    // The grid's rows made anew from a search's answer, each code with "-".
    void MostraEnderecos(const CepStructArray &enderecos);

    void B_LocalizaClick(TObject *sender);
    void B_OKClick(TObject *sender);
    void B_CancelaClick(TObject *sender);
    void cxGrid1DBTableView1DblClick(TObject *sender);
    void Pesquisar1Click(TObject *sender);
    void OK1Click(TObject *sender);
    void Cancela1Click(TObject *sender);

    TClientDataSet *const CDS;
    TDataSource *const DataSource1;
    TToolBar *const ToolBar1;
    TSpeedButton *const B_OK;
    TSpeedButton *const B_Cancela;
    TSpeedButton *const B_Localiza;
    TPanel *const Panel1;
    TLabel *const Label1;
    TEdit *const edtMunic;
    TLabel *const Label2;
    TEdit *const edtUf;
    TLabel *const Label3;
    TEdit *const edtEnd;
    TLabel *const Label4;
    TEdit *const edtBairro;
    TLabel *const Label5;
    TSpinEdit *const spnLimite;
    TLabel *const Label6;
    TcxGrid *const cxGrid1;
    TcxGridDBTableView *const cxGrid1DBTableView1;
    TPopupMenu *const PopupMenu1;
    TMenuItem *const Pesquisar1;
    TMenuItem *const OK1;
    TMenuItem *const Cancela1;

    TDadosCEP Dados;

private:
    void CriaColunas();
    void CriaMenu();
};
