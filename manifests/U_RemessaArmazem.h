#pragma once

#include "C_EntryGrid5.h"

#include <memory>
#include <vector>

class TCheckBox;
class TDBLookupComboBox;
class TDateEdit;
class TF_RemessaArmazemDetalhe;
class TLabel;
class TPanel;
class TcxGrid;
struct TcxCustomDrawCellArgs;
namespace remessa {
enum class AcaoRemessa : int;
}

// The warehouse storage shipments of a company by state and period
// ("Remessa de Armazenamento"). It opens empty and fills on "Localiza"; its
// record window, made with it, edits MainTable's current shipment. An
// incident report creates it hidden, replaces MainTable's text by a
// one-shipment statement of its own (parameter ID_REMESSA_ARMAZENAGEM),
// opens it and calls AlteraRemessaBO.
class TF_RemessaArmazem : public TF_EntryGrid5
{
    Q_OBJECT
    // The window's own datasets, declared before the pointers taken from them.
    std::unique_ptr<TQuery> Q_Empresa_;
    std::unique_ptr<TDataSource> DS_Empresa_;

public:
    explicit TF_RemessaArmazem(TComponent *owner = nullptr);
    ~TF_RemessaArmazem() override;

    TQuery *const Q_Empresa; // the companies the user may see
    TDataSource *const DS_Empresa;

    TPanel *pnlFiltro = nullptr;
    TDBLookupComboBox *cmbEmpresa = nullptr;
    // One box a state, in the order of remessa::EstadosRemessa().
    TCheckBox *chkPendente = nullptr;
    TCheckBox *chkLiberadoExpedicao = nullptr;
    TCheckBox *chkExpedido = nullptr;
    TCheckBox *chkEmTransito = nullptr;
    TCheckBox *chkRecepcionado = nullptr;
    TCheckBox *chkFechado = nullptr;
    TCheckBox *chkCancelado = nullptr;
    TCheckBox *chkDivergencia = nullptr;
    TCheckBox *chkPeriodo = nullptr;
    TDateEdit *edtDataInicial = nullptr;
    TDateEdit *edtDataFinal = nullptr;
    TSpeedButton *B_Cancelar = nullptr;
    TcxGrid *cxGridPrincipal = nullptr;
    TcxGridDBTableView *cxGridPrincipalDBTableView = nullptr;

    // The state boxes, in the order of remessa::EstadosRemessa().
    const std::vector<TCheckBox *> &CaixasSituacao() const { return Caixas_; }

    // Made with the list and released with it.
    TF_RemessaArmazemDetalhe *Detalhe() const { return Detalhe_; }

    // Opens the current shipment in the record window without new, save and
    // release there.
    void AlteraRemessaBO();

    void FormCreate(TObject *sender) override;
    void FormShow(TObject *sender) override;
    void FormClose(TObject *sender, TCloseAction &action) override;
    void FormDestroy(TObject *sender) override;
    void B_NovoClick(TObject *sender);
    void B_AlteraClick(TObject *sender) override;
    void B_ExcluiClick(TObject *sender) override;
    void B_LocalizaClick(TObject *sender) override;
    void chkPeriodoClick(TObject *sender);
    void B_CancelarClick(TObject *sender);
    void cxGridPrincipalDBTableViewCustomDrawCell(TcxGridDBTableView *sender, TcxCustomDrawCellArgs &args);
    // The selected row of a shipment grid: white on dark blue.
    static void PintaSelecao(TcxCustomDrawCellArgs &args);
    void MainTableAfterInsert(TDataSet *dataSet);
    void MainTableBeforePost(TDataSet *dataSet);
    void MainTableAfterOpen(TDataSet *dataSet) override;

    // After an action of the record window on the current shipment: the
    // action's state flags set and their boxes ticked, the search run again
    // after a release or its undo, then the list reopened where it was with
    // the shipment current and in edit. A list holding one shipment (an
    // incident report's) has no flags and is only reopened.
    void AtualizaAposAcao(remessa::AcaoRemessa acao);

    // Whether MainTable is the list's own query (with its state flags), not
    // the one-shipment statement an incident report put in its place.
    bool ListaComFiltro() const;

private:
    void CriaFiltro();
    void CriaGrade();
    // The search's step 2: the list's parameters from its controls.
    void AtribuiFiltro();

    std::vector<TCheckBox *> Caixas_;
    TF_RemessaArmazemDetalhe *Detalhe_ = nullptr;
};

extern TF_RemessaArmazem *F_RemessaArmazem;
