#pragma once

#include "C_Single_Form.h"
#include "RomaneioMontagem.h"

#include <memory>
#include <vector>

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
class TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado;
class TLabel;
struct TcxCustomDrawCellArgs;

namespace romaneio {
class FiltroCriteriosMontagem;
}

// "Pedidos": the load of a transshipment manifest, the current row of the
// record window's transshipment list, under the master manifest current in
// the manifest list. Once the master has authorised invoices it shows
// "Notas Fiscais Autorizadas": above, the master's invoices; below, those
// moved to the transshipment manifest; "&Adiciona" and "&Remove" move the
// ticked ones, each order with its invoice. Before that, the order mode:
// the load assembly's lists (free orders narrowed by the criteria filter,
// orders of every other manifest, the sectors) with the transshipment
// manifest's load below, added and removed row by row
// (U_Romaneio_Detalhe_Pedido_Transbordo_Pedidos.cpp). The header window
// makes it once with itself.
class TF_Romaneio_Detalhe_Pedido_Transbordo : public TF_Single_Form
{
    Q_OBJECT
    std::unique_ptr<TQuery> Q_NotasFiscaisAutorizadas_;
    std::unique_ptr<TDataSource> DS_NotasFiscaisAutorizadas_;
    std::unique_ptr<TQuery> Q_NovoRomaneio_;
    std::unique_ptr<TDataSource> DS_NovoRomaneio_;
    std::unique_ptr<TQuery> Q_Carga_;
    std::unique_ptr<TDataSource> DS_Carga_;
    std::unique_ptr<TQuery> Q_Pedido_Disponivel_;
    std::unique_ptr<TDataSource> DS_Pedido_Disponivel_;
    std::unique_ptr<TQuery> Q_Pedido_Setor_;
    std::unique_ptr<TDataSource> DS_Pedido_Setor_;

public:
    explicit TF_Romaneio_Detalhe_Pedido_Transbordo(TComponent *owner = nullptr);
    ~TF_Romaneio_Detalhe_Pedido_Transbordo() override;

    TQuery *const Q_NotasFiscaisAutorizadas; // the master's, "Notas Fiscais Disponíveis"
    TDataSource *const DS_NotasFiscaisAutorizadas;
    TQuery *const Q_NovoRomaneio; // the transshipment's, "Notas Transferidas"
    TDataSource *const DS_NovoRomaneio;

    // The order mode.
    QString filtroDigitacao;
    QString usuarioInclusaoRomaneio;
    TDateTime dataInclusaoRomaneio;
    TQuery *const Q_Carga; // the transshipment manifest's load
    TDataSource *const DS_Carga;
    TQuery *const Q_Pedido_Disponivel; // candidates (forms A, B) or other manifests' orders (form C)
    TDataSource *const DS_Pedido_Disponivel;
    TQuery *const Q_Pedido_Setor;
    TDataSource *const DS_Pedido_Setor;
    TSpeedButton *b_adiciona = nullptr;
    TSpeedButton *b_remove = nullptr;
    TSpeedButton *B_Itens = nullptr;
    TSpeedButton *b_ordem = nullptr;
    TSpeedButton *b_Feriados = nullptr;
    TPageControl *PageControl2 = nullptr; // "Pedidos Disponíveis", "Pedidos Montados"
    TTabSheet *TabSheet3 = nullptr;
    TTabSheet *TabSheet4 = nullptr;
    TcxGrid *grdDisponivel = nullptr;
    TcxGridDBTableView *grdDisponivelDBTableView = nullptr;
    TcxGrid *grdMontados = nullptr;
    TcxGridDBTableView *grdMontadosDBTableView = nullptr;
    TcxGrid *grdSetor = nullptr;
    TcxGridDBTableView *grdSetorDBTableView = nullptr;
    TGroupBox *gbCarga = nullptr; // "Carga"
    TcxGrid *grdCarga = nullptr;
    TcxGridDBTableView *grdCargaDBTableView = nullptr;
    TPanel *pnlPeso = nullptr;
    TPanel *pnlRomaneio = nullptr; // "Romaneio" and the transshipment manifest's key
    TLabel *lblRomaneio = nullptr;
    romaneio::FiltroCriteriosMontagem *Filtro() const { return Filtro_.get(); }

    void b_adicionaClick(TObject *sender);
    void b_removeClick(TObject *sender);
    void b_ordemClick(TObject *sender);
    void B_ItensClick(TObject *sender);
    void b_FeriadosClick(TObject *sender);
    void PageControl1Change(TObject *sender);
    void PageControl2Change(TObject *sender);
    // "Seleciona Todos" of the list the menu belongs to.
    void SelecionaTodos(TcxGridDBTableView &lista);
    bool validaClienteInadimplenteRomaneio(double codigoCliente, double codigoEmpresa);
    void habilitaBotoes();
    void AbreCarga();
    void AbreSetor();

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
    void CriaPedidos();
    void CriaListasPedidos();
    void CriaCargaEPaineis();
    void CriaMenusPedidos();
    TcxGridDBTableView *CriaGradePedidos(TWinControl *pai, const char *nome, TDataSource *fonte, int lista,
                                         TcxGrid *&grade);
    void AbreComParametros(TQuery &q);
    void MostraPartesPedidos(bool visiveis);
    TcxGridDBTableView &VisaoAtiva() const;
    bool AdicionaLinha(bool setor, double &ultimo);
    void TiraDaLista(TQuery &lista, const std::vector<int> &registros);
    romaneio::InclusaoRomaneio Inclusao() const;

    std::unique_ptr<romaneio::FiltroCriteriosMontagem> Filtro_;
    FormPtr<TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado> Feriados_;
    QString sql_pedido_disponivel;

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
