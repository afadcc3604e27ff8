#pragma once

#include "C_Single_Form.h"
#include "RomaneioMontagem.h"

#include <memory>
#include <vector>

class TDBMemo;
class TDataSource;
class TGroupBox;
class TLabel;
class TMenuItem;
class TPageControl;
class TPanel;
class TPopupMenu;
class TQuery;
class TTabSheet;
class TcxGrid;
class TcxGridDBTableView;
struct TcxCustomDrawCellArgs;

class TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado;

namespace romaneio {
class FiltroCriteriosMontagem;
}
namespace pedido {
class MomentoDaAcao;
}

// "Pedidos": where the load of the manifest current in the manifest list
// is put together. Above, the orders that may go on it (free orders
// narrowed by the criteria filter, re-deliveries waiting for a truck,
// orders of other manifests, and the free orders by delivery sector and
// city); below, framed "Carga", the load. "&Adiciona" puts the selected
// rows on the manifest, "&Remove" takes the selected load orders off and
// closes up the loading order. The record window makes it once and shows it
// from "Montagem" (U_Romaneio_Detalhe_Pedido_Romaneio_Acoes.cpp holds the
// actions).
class TF_Romaneio_Detalhe_Pedido_Romaneio : public TF_Single_Form
{
    Q_OBJECT
    std::unique_ptr<TQuery> Q_Carga_;
    std::unique_ptr<TDataSource> DS_Carga_;
    std::unique_ptr<TQuery> Q_Pedido_Disponivel_;
    std::unique_ptr<TDataSource> DS_Pedido_Disponivel_;
    std::unique_ptr<TQuery> Q_Reentregas_;
    std::unique_ptr<TDataSource> DS_Reentregas_;
    std::unique_ptr<TQuery> Q_Pedido_Setor_;
    std::unique_ptr<TDataSource> DS_Pedido_Setor_;

public:
    explicit TF_Romaneio_Detalhe_Pedido_Romaneio(TComponent *owner = nullptr);
    ~TF_Romaneio_Detalhe_Pedido_Romaneio() override;

    bool permitiAdicionarPedido = true;
    QString usuarioInclusaoRomaneio;
    TDateTime dataInclusaoRomaneio;
    QString filtroDigitacao;

    TQuery *const Q_Carga;
    TDataSource *const DS_Carga;
    TQuery *const Q_Pedido_Disponivel; // the candidates, in the base form in use
    TDataSource *const DS_Pedido_Disponivel;
    TQuery *const Q_Reentregas;
    TDataSource *const DS_Reentregas;
    TQuery *const Q_Pedido_Setor;
    TDataSource *const DS_Pedido_Setor;

    TSpeedButton *b_adiciona = nullptr;
    TSpeedButton *b_remove = nullptr;
    TSpeedButton *B_Itens = nullptr;
    TSpeedButton *b_ordem = nullptr;
    TSpeedButton *b_Feriados = nullptr;
    TPageControl *PageControl1 = nullptr; // "Avulso", "Setor Entrega"
    TTabSheet *TabSheet1 = nullptr;
    TTabSheet *TabSheet2 = nullptr;
    TPageControl *PageControl2 = nullptr; // "Pedidos Disponíveis", "Reentregas", "Pedidos Montados"
    TTabSheet *TabSheet3 = nullptr;
    TTabSheet *TbS_Reentregas = nullptr;
    TTabSheet *TabSheet4 = nullptr;
    TcxGrid *grdDisponivel = nullptr;
    TcxGridDBTableView *grdDisponivelDBTableView = nullptr;
    TcxGrid *grdReentregas = nullptr;
    TcxGridDBTableView *grdReentregasDBTableView = nullptr;
    TcxGrid *grdMontados = nullptr;
    TcxGridDBTableView *grdMontadosDBTableView = nullptr; // grouped by manifest
    TcxGrid *grdSetor = nullptr;
    TcxGridDBTableView *grdSetorDBTableView = nullptr;
    TGroupBox *gbCarga = nullptr; // "Carga"
    TcxGrid *grdCarga = nullptr;
    TcxGridDBTableView *grdCargaDBTableView = nullptr;
    TDBMemo *memoObservacao = nullptr;     // "Observação Expedição"
    TDBMemo *memoObservacaoNota = nullptr; // "Observação Faturamento"
    TGroupBox *gbLegenda = nullptr;        // "Legenda"
    TPanel *pnlPeso = nullptr;
    TPopupMenu *PopupMenuPedidos = nullptr;
    TMenuItem *Adiciona1 = nullptr;
    TMenuItem *SelecionaTodos1 = nullptr;
    TPopupMenu *PopupMenuCarga = nullptr;
    TMenuItem *Remove1 = nullptr;
    TMenuItem *SelecionaTodos2 = nullptr;
    TPopupMenu *PopupMenuSetor = nullptr;
    TMenuItem *MenuItem1 = nullptr;
    TMenuItem *MenuItem2 = nullptr;
    romaneio::FiltroCriteriosMontagem *Filtro() const { return Filtro_.get(); }

    void FormShow(TObject *sender) override;
    void FormClose(TObject *sender, TCloseAction &action);
    void b_adicionaClick(TObject *sender);
    void b_removeClick(TObject *sender);
    void b_ordemClick(TObject *sender);
    void B_ItensClick(TObject *sender);
    void b_FeriadosClick(TObject *sender);
    void PageControl1Change(TObject *sender);
    void PageControl2Change(TObject *sender);
    void SelecionaTodos1Click(TObject *sender);
    // `momento`, when given, is the action's reading of the user and the time.
    bool validaClienteInadimplenteRomaneio(double codigoCliente, double codigoEmpresa,
                                           pedido::MomentoDaAcao *momento = nullptr);

    // Button state after every opening of a list.
    void habilitaBotoes();
    bool podeAlterarCarga();
    bool validaAlteracaoCarga();
    // The lists read again.
    void AbreCarga();
    void AbreReentregas();
    void AbreSetor();

private:
    void CriaLista();
    void CriaCarga();
    void CriaLegendaEPeso();
    void CriaMenus();
    TcxGridDBTableView *CriaGrade(TWinControl *pai, const char *nome, TDataSource *fonte, int lista,
                                  TcxGrid *&grade);
    void AplicaColunas();
    void UsaBase(const QString &texto);
    void AbreComParametros(TQuery &q);

    // The actions' steps (_Acoes.cpp).
    enum class Origem { Reentrega, Disponivel, Montado, Setor };
    Origem OrigemAtiva() const;
    TcxGridDBTableView *VisaoDaOrigem(Origem o) const;
    TQuery &ListaDaOrigem(Origem o) const;
    // What one "&Adiciona" keeps from one row to the next.
    struct Adicao
    {
        pedido::MomentoDaAcao &momento;
        romaneio::AtribuicaoDePedidos &atribuicao;
        double ultimo = 0; // the last order added
    };
    bool AdicionaLinha(Origem o, TcxGridDBTableView &visao, int linha, Adicao &adicao);
    std::vector<romaneio::PedidoDaCarga> CargaSelecionada(std::vector<Variant> &ordens);
    romaneio::InclusaoRomaneio Inclusao() const;
    void Reposiciona(TQuery &q, double pedido);

    // What the manifest list and the record window hold.
    Variant ValorRomaneio(const char *campo) const;
    double Romaneio() const;
    double Empresa() const;

    std::unique_ptr<romaneio::FiltroCriteriosMontagem> Filtro_;
    // The holidays window, made with this one through the application.
    FormPtr<TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado> Feriados_;
    QString sql_pedido_disponivel;
    romaneio::Roteirizacao Roteirizacao_;
};

extern TF_Romaneio_Detalhe_Pedido_Romaneio *F_Romaneio_Detalhe_Pedido_Romaneio;

class TF_Romaneio_Detalhe;
namespace romaneio {
// The record window's assembly window, made with it and owned by it, and
// its "Montagem" hook.
void CriaMontagemCarga(TF_Romaneio_Detalhe &detalhe);
// Focuses a list while its window shows it.
void FocaLista(TcxGridDBTableView &visao);
} // namespace romaneio
