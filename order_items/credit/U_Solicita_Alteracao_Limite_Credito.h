#pragma once

#include "C_EntryGrid5.h"
#include "Variant.h"

#include <memory>

class TDateTimePicker;
class TF_Solicita_Alteracao_Limite_Credito_Detalhe;
class TLabel;
class TNumEdit;
class TPanel;
class TcxGrid;
struct TcxCustomDrawCellArgs;

// The credit-limit requests of a period, of one customer or all; the
// record window it owns starts, changes and deletes them. An order starts a
// request through the record window's DadosCliente with the list unseen.
class TF_Solicita_Alteracao_Limite_Credito : public TF_EntryGrid5
{
    Q_OBJECT
    // The window's own datasets, declared before the pointers taken from them.
    std::unique_ptr<TQuery> Q_ValidaUsuario_;

public:
    explicit TF_Solicita_Alteracao_Limite_Credito(TComponent *owner = nullptr);
    ~TF_Solicita_Alteracao_Limite_Credito() override;

    TQuery *const Q_ValidaUsuario;
    TPanel *Panel1 = nullptr; // the filter row: period and customer
    TDateTimePicker *edtDataInicial = nullptr;
    TDateTimePicker *edtDataFinal = nullptr;
    TNumEdit *edtCliente = nullptr;
    TSpeedButton *B_ClienteSolicitaLimite = nullptr;
    TLabel *lblCliente = nullptr;
    TMenuItem *Localiza1 = nullptr;
    TcxGrid *gridManutencaoCredito = nullptr;
    // The requests' view; a double click changes the request.
    TcxGridDBBandedTableView *gridManutencaoCreditoDBBandedTableView1 = nullptr;

    // Made with the list and freed with it.
    TF_Solicita_Alteracao_Limite_Credito_Detalhe *Detalhe() const { return Detalhe_; }

    void FormCreate(TObject *sender) override;
    void FormShow(TObject *sender) override;
    void FormClose(TObject *sender, TCloseAction &action) override;
    void AtribuiParametrosLista() override;
    void B_NovoClick(TObject *sender);
    void B_AlteraClick(TObject *sender) override;
    void B_ExcluiClick(TObject *sender) override;
    void B_LocalizaClick(TObject *sender) override;
    void Localiza1Click(TObject *sender);
    void B_ClienteSolicitaLimiteClick(TObject *sender);
    void edtClienteExit(TObject *sender);
    void edtClienteKeyDown(TObject *sender, int &key, TShiftState shift);
    void MainTableAfterInsert(TDataSet *dataSet);
    void MainTableBeforePost(TDataSet *dataSet);
    void MainTableAfterOpen(TDataSet *dataSet) override;
    void gridManutencaoCreditoDBBandedTableView1CellDblClick(TObject *sender);
    void gridManutencaoCreditoDBBandedTableView1CustomDrawCell(TcxGridDBTableView *sender,
                                                               TcxCustomDrawCellArgs &args);

private:
    void CriaFiltros();
    void CriaGrade();
    // The permission gate of the show; false when the window is to close.
    bool UsuarioPodeSolicitar();

    TF_Solicita_Alteracao_Limite_Credito_Detalhe *Detalhe_ = nullptr;
};

extern TF_Solicita_Alteracao_Limite_Credito *F_Solicita_Alteracao_Limite_Credito;

namespace limitecredito {
// The customer search of both windows: the chosen customer's code, Null when
// none is chosen.
Variant PesquisaCliente();
} // namespace limitecredito
