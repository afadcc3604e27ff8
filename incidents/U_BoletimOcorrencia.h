#pragma once

#include "BoletimRegras.h"
#include "C_EntryGrid5.h"

#include <functional>
#include <memory>

class Report;
class TCheckBox;
class TDBLookupComboBox;
class TDateTimePicker;
class TEdit;
class TLabel;
class TNumEdit;
class TPanel;
class TRadioGroup;
class TcxGrid;
class TF_BoletimOcorrenciaDetalhe;
namespace boletim {
class ListaDoDetalhe;
}

// The incident-report list, the module's main window: the reports of one
// company by customer (code or CPF/CNPJ), state and optionally period, with
// their pending steps; the header rules run on its MainTable.
class TF_BoletimOcorrencia : public TF_EntryGrid5
{
    Q_OBJECT
    // The window's own datasets, declared before the pointers taken from them.
    std::unique_ptr<TQuery> Q_Empresa_;
    std::unique_ptr<TDataSource> DS_Empresa_;

public:
    explicit TF_BoletimOcorrencia(TComponent *owner = nullptr);
    ~TF_BoletimOcorrencia() override;

    // Read by the record window and the item dialogs.
    int VERSAO_CONTROLE_ESTOQUE = 0;
    int xRastreabilidade_Refaturamento = 0;
    bool xExisteOutroBO = false;

    TPanel *Panel1 = nullptr; // the filter row: company, customer, situation, period
    TNumEdit *edtCliente = nullptr;
    TSpeedButton *btnCliente = nullptr;
    TLabel *lblCliente = nullptr;
    TEdit *edt_cpfcnpj = nullptr;
    TEdit *edtCodTransparente = nullptr;
    TEdit *edtCPFCNPJTransparente = nullptr;
    TRadioGroup *rgSituacao = nullptr;
    TCheckBox *Chk_Periodo = nullptr;
    TDateTimePicker *DT_Inicial = nullptr;
    TDateTimePicker *DT_Final = nullptr;
    TDBLookupComboBox *DBLookupComboBox1 = nullptr; // company (CODIGO_EMPRESA); its close-up reloads the list
    TQuery *const Q_Empresa;
    TDataSource *const DS_Empresa;
    TcxGrid *cxGrid1 = nullptr;                                    // the reports found (MainTable)
    TcxGridDBBandedTableView *cxGrid1DBBandedTableView1 = nullptr; // its view; a double click opens one

    // The record window the new and change buttons hand the report to.
    TF_BoletimOcorrenciaDetalhe *Detalhe();

    // Shows a generated report; a preview window by default, tests replace it.
    std::function<void(Report &)> MostraRelatorio;

    QString retornaCGCCliente(const Variant &P_Cliente);
    // The code of the customer with that CPF/CNPJ (its digits, formatted or
    // not); 0 for an empty text; shows a warning and aborts when none has it.
    double validaCGCRetornaCodigoCliente(const QString &p_cgc);
    void atualizaBoletins();
    void exibeCamposTransparentes();
    // The print of the current report with its items.
    void MontaRelatorio(Report &relatorio);

    void FormCreate(TObject *sender) override;
    void FormShow(TObject *sender) override;
    void FormClose(TObject *sender, TCloseAction &action) override;
    void AtribuiParametrosLista() override;
    void B_NovoClick(TObject *sender);
    void B_AlteraClick(TObject *sender) override;
    void B_ExcluiClick(TObject *sender) override;
    void B_LocalizaClick(TObject *sender) override;
    void B_PrintClick(TObject *sender) override;
    void MainTableAfterOpen(TDataSet *dataSet) override;
    void MainTableAfterInsert(TDataSet *dataSet);
    void MainTableBeforePost(TDataSet *dataSet);
    void MainTableAfterPost(TDataSet *dataSet) override;
    void MainTableBeforeDelete(TDataSet *dataSet);
    void rgSituacaoClick(TObject *sender);
    void Chk_PeriodoClick(TObject *sender);
    void DT_InicialExit(TObject *sender);
    void DT_FinalExit(TObject *sender);
    void DBLookupComboBox1CloseUp(TObject *sender);
    void Q_EmpresaAfterOpen(TDataSet *dataSet);
    void edtClienteExit(TObject *sender);
    void edtClienteKeyDown(TObject *sender, int &key, TShiftState shift);
    void btnClienteClick(TObject *sender);
    void edt_cpfcnpjExit(TObject *sender);
    void edt_cpfcnpjKeyDown(TObject *sender, int &key, TShiftState shift);
    void edt_cpfcnpjKeyPress(TObject *sender, QChar &key);

private:
    void CriaFiltros();
    void CriaGrade();
    void SelecionaEmpresaAtual();
    double CodigoCliente() const;
    // The inactive-customer check of the refresh; shows the error and aborts.
    void VerificaClienteAtivo(double codigoCliente);
    // Shows the refusal and focuses the record window's field it names.
    void MostraRecusa(const boletim::Recusa &recusa);

    TF_BoletimOcorrenciaDetalhe *Detalhe_ = nullptr;
    // What the record window reads of this list.
    std::unique_ptr<boletim::ListaDoDetalhe> ParaDetalhe_;
};

extern TF_BoletimOcorrencia *F_BoletimOcorrencia;

// The report in the preview window (pages, zoom, printing), shown once.
void MostraPreviewBoletim(Report &relatorio);
