#pragma once

#include "C_DetailGrid2.h"
#include "DetalheRomaneio.h"

#include <memory>

class TDBCheckBox;
class TDBDateEdit;
class TDBEdit;
class TDataSource;
class TF_Romaneio;
class TGroupBox;
class TLabel;
class TPageControl;
class TPanel;
class TTabSheet;
class TcxGrid;
class TcxGridDBColumn;
class TcxGridDBTableView;

// The record window of a load manifest, on the current row of the manifest
// list's Q_Romaneio (every data-aware control is bound to the list's
// DS_Romaneio, so the list's new-row defaults and save checks apply to what
// is typed here). Here it stands in for the full window: the header, the
// fields the save checks read (carrier, transport-document order, seal,
// release box), the orders of the load and the action buttons the list
// enables; the actions themselves are not built yet.
class TF_Romaneio_Detalhe : public TF_DetailGrid2, public romaneio::DetalheRomaneio
{
    Q_OBJECT
    // The window's own datasets, declared before the pointers taken from them.
    std::unique_ptr<TQuery> Q_Pedidos_;
    std::unique_ptr<TDataSource> DS_Pedidos_;

public:
    explicit TF_Romaneio_Detalhe(TComponent *owner = nullptr);
    ~TF_Romaneio_Detalhe() override;

    // Binds the controls to the list's data source.
    void SetLista(TF_Romaneio *lista);

    // Set by the list: a new manifest (true) or a change; nothing reads it.
    bool novo = false;

    // The orders on the manifest shown.
    TQuery *const Q_Pedidos;
    TDataSource *const DS_Pedidos;

    TPanel *Panel1 = nullptr;              // the header
    TDBDateEdit *DBDateEdit1 = nullptr;    // "Data"
    TDBCheckBox *chk_Transbordo = nullptr; // "Transbordo de Carga"
    TPanel *Panel2 = nullptr;              // the release box, shown with Utiliza_liberacao_romaneio 1
    TDBCheckBox *DBCheckBox2 = nullptr;    // LIBERADO, or EXPEDIDO in meat plants
    TPageControl *PageControl1 = nullptr;
    TTabSheet *TabSheet1 = nullptr;      // "G&eral"
    TTabSheet *TabSheet2 = nullptr;      // "&Carga"
    TTabSheet *Tab_Transbordo = nullptr; // "&Transbordo Carga"
    TGroupBox *gbVeiculo = nullptr;
    TDBEdit *DBEdit2 = nullptr; // carrier code
    TLabel *lblPedidoCTe = nullptr;
    TDBEdit *edtPedidoCTe = nullptr; // "Pedido CT-e", for carriers that issue transport documents
    TDBEdit *DBEdit9 = nullptr;      // "Lacre"
    TcxGrid *grdCarga = nullptr;
    TcxGridDBTableView *grdCargaDBTableView = nullptr;          // the orders (DS_Pedidos), read-only
    TcxGridDBColumn *grdCargaDBTableViewMarcarPedido = nullptr; // "Remover"
    TSpeedButton *B_MontagemCarga = nullptr;
    TSpeedButton *B_RemoverPedido = nullptr;
    TSpeedButton *B_DetalhesCarga = nullptr;
    TSpeedButton *B_AdiantarOrdemCarregamento = nullptr;
    TSpeedButton *B_RetardarOrdemCarregamento = nullptr;
    TSpeedButton *b_incluitransbordo = nullptr;
    TSpeedButton *b_excluitransbordo = nullptr;

    void FormShow(TObject *sender) override;
    // The carrier's name and whether it asks for a transport-document order.
    void DBEdit2Exit(TObject *sender);
    // The list's LiberadoNew follows the release box.
    void DBCheckBox2Click(TObject *sender);

    // The save checks' view of the window.
    bool PedidoCTeVisivel() const override;
    QString TextoTransportadora() const override;
    QString LegendaLiberacao() const override;
    void FocaLacre() override;
    void FocaPedidoCTe() override;

private:
    void CriaCabecalho();
    void CriaGeral();
    void CriaCarga();
    void MostraPedidoCTe(bool visivel);
    // The release box's caption and field by the company's activity.
    void PreparaLiberacao();
    TF_Romaneio *Lista_ = nullptr;
};

extern TF_Romaneio_Detalhe *F_Romaneio_Detalhe;
