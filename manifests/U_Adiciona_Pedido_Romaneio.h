#pragma once

#include "SelecaoRomaneio.h"

#include "C_Single_Form5.h"
#include "Variant.h"

#include <memory>
#include <vector>

class TCheckBox;
class QResizeEvent;
class TDataSet;
class TDataSource;
class TDateTimePicker;
class TEdit;
class TLabel;
class TParam;
class TPanel;
class TQuery;
class TRadioGroup;
class TcxGrid;
class TcxGridDBColumn;
class TcxGridDBTableView;

namespace pedido {
class MomentoDaAcao;
}

// "Adiciona Pedido ao Romaneio": the closed orders of the order list's
// company and team or region on the left, the manifest being built on the
// right; arrows move orders between them and along the loading order, and
// "&Enviar Expedição" releases the manifest for shipping. Made by the order
// list for one use.
class TF_AdicionaPedidoRomaneio : public TF_Single_Form5, public romaneio::SelecaoRomaneio
{
    Q_OBJECT
public:
    // One column of a grid: field, title, width.
    struct ColunaGrade
    {
        const char *campo;
        const char *titulo;
        int largura;
    };
    // What a variant of this window names and shows differently.
    struct Desenho
    {
        const char *nome;
        const char *titulo;
        std::vector<ColunaGrade> candidatos, romaneio;
    };

private:
    std::unique_ptr<TQuery> Q_Pedidos_, Q_PedidosEquipe_, Q_PedidosRegiao_, Q_PedidoEquipeFiltroData_,
        Q_PedidoRegiaoFiltroData_, Q_Pedido_Romaneio_;
    std::unique_ptr<TDataSource> DS_Pedidos_, DS_Pedido_Romaneio_;

public:
    explicit TF_AdicionaPedidoRomaneio(TComponent *owner = nullptr);
    ~TF_AdicionaPedidoRomaneio() override;

    QString vFiltro_digitacao_pedido;
    QString sequencial_romaneio;
    bool existe_romaneio = false;
    QString clausula_in;
    // The orders the current action hands to IncluiPedidosRomaneio.
    std::vector<double> sequencialPedidosIncluir;
    int ordem_carregamento = 0;
    int ordem = 0;

    TQuery *const Q_Pedidos;
    TQuery *const Q_PedidosEquipe;
    TQuery *const Q_PedidosRegiao;
    TQuery *const Q_PedidoEquipeFiltroData;
    TQuery *const Q_PedidoRegiaoFiltroData;
    TQuery *const Q_Pedido_Romaneio;
    TDataSource *const DS_Pedidos;
    TDataSource *const DS_Pedido_Romaneio;

    TSpeedButton *b_enviar = nullptr;         // "&Enviar Expedição"
    TSpeedButton *b_Romaneio = nullptr;       // "Romaneio"
    TSpeedButton *b_Adiciona = nullptr;       // ">"
    TSpeedButton *b_Adiciona_Todos = nullptr; // ">>"
    TSpeedButton *b_Remove = nullptr;         // "<"
    TSpeedButton *b_Remove_Todos = nullptr;   // "<<"
    TSpeedButton *b_Sobe = nullptr;
    TSpeedButton *b_Desce = nullptr;
    TSpeedButton *B_Filtrar = nullptr;
    TPanel *pnlFiltros = nullptr, *pnlBotoes = nullptr, *pnlOrdem = nullptr;
    TLabel *lblPedidos = nullptr, *lblRomaneio = nullptr, *lblObservacoes = nullptr;
    TLabel *lblQuantidade = nullptr, *lblQtdePedidos = nullptr, *lblPeso = nullptr, *lblPesoTotal = nullptr;
    TEdit *Edit1 = nullptr; // "Observações"
    TCheckBox *chkMeusPedidos = nullptr;
    TCheckBox *CHK_FiltroData = nullptr;
    TDateTimePicker *edtDataInicial = nullptr, *edtDataFinal = nullptr;
    TRadioGroup *rdgNomeSocialRazaoSocial = nullptr;
    TcxGrid *grdPedidos = nullptr, *grdRomaneio = nullptr;
    TcxGridDBTableView *grdPedidosDBTableView = nullptr, *grdRomaneioDBTableView = nullptr;

    // pedido::JanelaAtribuicaoRomaneio, through the adapter the factory makes.
    void SubstituiNosPedidos(const QString &marcador, const QString &texto);
    void RomaneioConfirmado(const QString &sequencial) override;

    void FormShow(TObject *sender) override;
    void FormClose(TObject *sender, TCloseAction &action);
    void b_AdicionaClick(TObject *sender);
    void b_Adiciona_TodosClick(TObject *sender);
    void b_RemoveClick(TObject *sender);
    void b_Remove_TodosClick(TObject *sender);
    void b_SobeClick(TObject *sender);
    void b_DesceClick(TObject *sender);
    void b_RomaneioClick(TObject *sender);
    void b_EnviarClick(TObject *sender);
    void chkMeusPedidosClick(TObject *sender);
    void CHK_FiltroDataClick(TObject *sender);
    void B_FiltrarClick(TObject *sender);
    void rdgNomeSocialRazaoSocialPropertiesChange(TObject *sender);
    void Q_PedidosBeforeOpen(TDataSet *dataSet);
    void Q_PedidosAfterOpen(TDataSet *dataSet);
    void Q_Pedido_RomaneioAfterOpen(TDataSet *dataSet);
    void Q_Pedido_RomaneioAfterScroll(TDataSet *dataSet);

    // Chooses or creates the manifest for the current candidate; false when
    // the action stops.
    bool DefineRomaneio();
    Variant ObjetoCustoPedido(double pedido);
    bool ValidaRomaneioIntegrado(double romaneio);
    void HabilitaBotoesRoteirizacao(double romaneio);
    void IncluiPedidosRomaneio(int count, double romaneio);

    // A loading-order update prepared once and bound again for each order.
    class GravacaoDeOrdem
    {
    public:
        GravacaoDeOrdem(const QString &sql, const char *ordem, const char *pedido);
        GravacaoDeOrdem(GravacaoDeOrdem &&) noexcept;
        ~GravacaoDeOrdem();
        void operator()(double pedido, double numero);

    private:
        std::unique_ptr<TQuery> comando_;
        TParam *ordem_ = nullptr;
        TParam *pedido_ = nullptr;
    };
    // The statement writing one order's loading-order number.
    GravacaoDeOrdem GravaOrdemCarregamento() const;
    void HabilitaBotaoRomaneio();
    virtual void ParametrosPedidos();
    void AjustaLayout();

protected:
    TF_AdicionaPedidoRomaneio(TComponent *owner, const Desenho &desenho);
    void resizeEvent(QResizeEvent *event) override;
    // The statements this window shares with its variant, with the
    // variant's program tag.
    virtual QString Sql(const QString &texto) const { return texto; }

    enum class Selecao { Selecionados, Todos };
    struct Separacao
    {
        std::vector<double> normais, marchant;
        QString textoMarchant;
    };
    void CriaGrades(const Desenho &desenho);
    void CriaBotoes();
    void CriaFiltros();
    TcxGridDBTableView *CriaGrade(const char *nome, TDataSource *fonte, bool candidatos,
                                  const std::vector<ColunaGrade> &colunas);
    Separacao SeparaPedidos(Selecao selecao);
    bool RecusaMarchantSemRomaneio(const Separacao &s);
    bool RecusaMarchantNoRomaneio(const Separacao &s);
    void PreparaInclusao(const std::vector<double> &pedidos, bool numeraPorPosicao);
    void AdicionaSemRomaneio(const Separacao &s, bool todos);
    void AdicionaAoRomaneio(const Separacao &s);
    void AdicionaTodosAoRomaneio(const Separacao &s);
    void FimDaAdicao();
    bool RemovePedidos(bool todos);
    bool RemoveTodos();
    void SemRomaneio();
    void ZeraRotulos();
    void EncerraRomaneio(bool excluiVazio);
    void MostraObservacoes();
    void ComRomaneio();
    void ReconsultaPedidos();
    void AbreRomaneio();
    void Renumera();
    void AtualizaPeso();
    void AtualizaQuantidade();
    void MoveOrdem(const QString &sql);
    bool PossuiMarchant(double romaneio);
    bool Integrado(double romaneio, QString *roteirizador);
    virtual bool LiberaRomaneio();
    void DepoisDaLiberacao();
    // The production and overdue-customer checks of one order about to be
    // put on; false skips it (the user has been told why).
    bool PodeIncluir(double pedido, pedido::MomentoDaAcao &momento);
    void ParametrosOrganizacao();
    double Romaneio() const;
    Variant EmpresaDaLista() const;
    void SetaTextoCandidatos(TQuery *origem);

    QString FSQLRomaneio;
    QString FSqlPeso, FSqlRemovePedidos, FSqlExcluiVazio;
    bool FIsEquipe = false;
    bool FIsRegiao = false;
    int FFiltrarData = 1;
};

extern TF_AdicionaPedidoRomaneio *F_AdicionaPedidoRomaneio;
