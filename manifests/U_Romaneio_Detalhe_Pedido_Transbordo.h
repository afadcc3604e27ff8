#pragma once

#include "C_Single_Form.h"

#include <memory>

class TDataSet;
class TDataSource;
class TGroupBox;
class TPageControl;
class TPanel;
class TQuery;
class TTabSheet;
class TcxGrid;
class TcxGridDBTableView;
class TF_Romaneio_Detalhe_Transbordo;

// "Pedidos": the load of a transshipment manifest, the current row of the
// record window's transshipment list, under the master manifest current in
// the manifest list. Once the master has authorised invoices it shows
// "Notas Fiscais Autorizadas": above, the master's invoices; below, those
// moved to the transshipment manifest; "&Adiciona" and "&Remove" move the
// ticked ones, each order with its invoice. The header window makes it once
// with itself.
class TF_Romaneio_Detalhe_Pedido_Transbordo : public TF_Single_Form
{
    Q_OBJECT
    std::unique_ptr<TQuery> Q_NotasFiscaisAutorizadas_;
    std::unique_ptr<TDataSource> DS_NotasFiscaisAutorizadas_;
    std::unique_ptr<TQuery> Q_NovoRomaneio_;
    std::unique_ptr<TDataSource> DS_NovoRomaneio_;

public:
    explicit TF_Romaneio_Detalhe_Pedido_Transbordo(TComponent *owner = nullptr);
    ~TF_Romaneio_Detalhe_Pedido_Transbordo() override;

    TQuery *const Q_NotasFiscaisAutorizadas; // the master's, "Notas Fiscais Disponíveis"
    TDataSource *const DS_NotasFiscaisAutorizadas;
    TQuery *const Q_NovoRomaneio; // the transshipment's, "Notas Transferidas"
    TDataSource *const DS_NovoRomaneio;

    TPageControl *PageControl1 = nullptr;
    TTabSheet *TabSheet1 = nullptr; // "Avulso"
    TTabSheet *TabSheet2 = nullptr; // "Setor Entrega"
    TTabSheet *TabNotas = nullptr;  // "Notas Fiscais Autorizadas"
    TGroupBox *gbNotasDisponiveis = nullptr;
    TGroupBox *gbNotasTransferidas = nullptr;
    TcxGrid *grdNotasDisponiveis = nullptr;
    TcxGridDBTableView *grdNotasDisponiveisDBTableView = nullptr;
    TcxGrid *grdNotasTransferidas = nullptr;
    TcxGridDBTableView *grdNotasTransferidasDBTableView = nullptr;
    TSpeedButton *B_AdicionaNovoRomaneio = nullptr;
    TSpeedButton *B_RemoveNovoRomaneio = nullptr;
    // Under each list: "Selecionar Todos", "Desmarcar Todos", "Inverter Seleção".
    TSpeedButton *btnMarcarDisponiveis = nullptr;
    TSpeedButton *btnDesmarcarDisponiveis = nullptr;
    TSpeedButton *btnInverterDisponiveis = nullptr;
    TSpeedButton *btnMarcarTransferidas = nullptr;
    TSpeedButton *btnDesmarcarTransferidas = nullptr;
    TSpeedButton *btnInverterTransferidas = nullptr;

    void FormShow(TObject *sender) override;
    void B_AdicionaNovoRomaneioClick(TObject *sender);
    void B_RemoveNovoRomaneioClick(TObject *sender);
    // The invoice mode's lists read again.
    void AbreNotas();

private:
    void CriaNotas();
    TcxGridDBTableView *CriaListaNotas(TWinControl *pai, const char *nome, TDataSource *fonte,
                                       TcxGrid *&grade);
    void CriaMarcas(TWinControl *pai, TQuery &lista, const char *prefixo, TSpeedButton *&marca,
                    TSpeedButton *&desmarca, TSpeedButton *&inverte);
    void MostraModoPedidos();
    void MostraModoNotas();
    void DividePainelNotas();
    void Transfere(TQuery &origem, double romaneioOrigem, double romaneioDestino, const QString &aviso);

    // The master manifest (the manifest list's) and the transshipment one
    // (the record window's transshipment list).
    double Mestre() const;
    double Transbordo() const;
    double Empresa() const;
};

extern TF_Romaneio_Detalhe_Pedido_Transbordo *F_Romaneio_Detalhe_Pedido_Transbordo;

namespace romaneio {
// The header window's transshipment assembly, made with it and owned by it,
// and its "&Montagem" hook.
void CriaMontagemTransbordo(TF_Romaneio_Detalhe_Transbordo &cabecalho);
} // namespace romaneio
