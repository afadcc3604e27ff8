#pragma once

#include "C_DetailGrid5.h"
#include "RemessaArmazemPrecos.h"
#include "RemessaArmazemRegras.h"

#include <memory>

class TBevel;
class TDBDateEdit;
class TDBEdit;
class TDBLookupComboBox;
class TDBText;
class TDataSet;
class TDataSource;
class TF_RemessaArmazem;
class TGroupBox;
class TPageControl;
class TPanel;
class TTabSheet;
class TUpdateSQL;
class TcxGrid;
struct TcxCustomDrawCellArgs;
class TcxGridDBBandedTableView;
class TcxGridDBTableView;

// "Detalhe Remessa Armazenagem": the record window of a warehouse storage
// shipment on the current row of the list's MainTable — its header, the
// shipment's figures, the items (banded, with footers) and divergences, and
// the toolbar the shipment's state allows: release for shipping or its undo,
// export, close and write-off. The item buttons open the item window on the
// item dataset, whose save checks live here (_Itens.cpp).
class TF_RemessaArmazemDetalhe : public TF_DetailGrid5
{
    Q_OBJECT
    // The window's own datasets, declared before the pointers taken from them.
    std::unique_ptr<TQuery> Q_RemessaArmazenagemItem_;
    std::unique_ptr<TUpdateSQL> UPD_RemessaArmazenagemItem_;
    std::unique_ptr<TDataSource> DS_RemessaArmazenagemItem_;
    std::unique_ptr<TQuery> Q_Armazem_;
    std::unique_ptr<TQuery> Q_Empresa_;
    std::unique_ptr<TDataSource> DS_Empresa_;
    std::unique_ptr<TQuery> Q_Divergencia_;
    std::unique_ptr<TDataSource> DS_Divergencia_;

public:
    explicit TF_RemessaArmazemDetalhe(TComponent *owner = nullptr);
    ~TF_RemessaArmazemDetalhe() override;

    // Binds the header's controls to the list's data source.
    void SetLista(TF_RemessaArmazem *lista);
    TF_RemessaArmazem *Lista() const { return Lista_; }

    // The items (cached updates, UPD_RemessaArmazenagemItem).
    TQuery *const Q_RemessaArmazenagemItem;
    TUpdateSQL *const UPD_RemessaArmazenagemItem;
    TDataSource *const DS_RemessaArmazenagemItem;
    // The warehouse with its customer's CODIGO_CLIENTE and
    // SEQUENCIAL_REGIAO_VENDA and its representative's ID_EQUIPE_VENDA.
    TQuery *const Q_Armazem;
    TQuery *const Q_Empresa;
    TDataSource *const DS_Empresa;
    TQuery *const Q_Divergencia;
    TDataSource *const DS_Divergencia;

    // The key of the shipment shown, taken at show.
    double vIdRemessaArmazenagem = 0;
    // The product line of the product last entered in the item window.
    Variant vSequencialLinha;
    // What the item price check found last.
    double acrescimoMaximoPermitido = 0;
    bool necessitaAprovacao = false;

    TSpeedButton *B_LiberarExpedicao = nullptr;
    TSpeedButton *B_Exportar = nullptr;
    TSpeedButton *B_Importar = nullptr; // "&Fechar"
    TSpeedButton *B_BaixarDivergencia = nullptr;
    TBevel *ToolButton1 = nullptr;
    TBevel *ToolButton2 = nullptr;

    TGroupBox *gbCabecalho = nullptr;
    TDBLookupComboBox *cmbEmpresa = nullptr;
    TDBEdit *edtArmazem = nullptr;
    TSpeedButton *btnArmazem = nullptr;
    TDBText *txtDESCRICAO_ARMAZEM = nullptr;
    TDBDateEdit *edtDataExpedicao = nullptr;
    TDBEdit *edtObservacaoExpedicao = nullptr;

    TPanel *pnlLateral = nullptr;    // read-only figures of the shipment
    TPanel *pnlFechamento = nullptr; // the closing date and user, shown in state "F"
    TGroupBox *gbRemessaArmazenagem = nullptr;

    TPageControl *PageControl1 = nullptr;
    TTabSheet *tsProdutos = nullptr;
    TTabSheet *tsDivergencias = nullptr;
    TcxGrid *cxGridProduto = nullptr;
    TcxGridDBBandedTableView *cxGridProdutoDBBandedTableView = nullptr;
    TSpeedButton *btnAdicionaProduto = nullptr;
    TSpeedButton *btnExcluirProduto = nullptr;
    TSpeedButton *btnAlteraProduto = nullptr;
    TcxGrid *cxGridDivergencia = nullptr;
    TcxGridDBTableView *cxGridDivergenciaDBTableView = nullptr;

    // Reopens Q_Armazem for the shipment's current ID_ARMAZEM_EXPORTACAO.
    void buscaDadosArmazem();
    // The terms the item prices are judged on: the warehouse's and the
    // shipment's company and day.
    remessa::TermosRemessa Termos() const;
    // The shipment's items read again.
    void ReabreItens();
    // The release button's face and the state rules (also placing the
    // toolbar's buttons).
    void AplicaFaceLiberacao();
    void AplicaRegrasDoEstado();

    void FormShow(TObject *sender) override;
    void B_LiberarExpedicaoClick(TObject *sender);
    // The warehouse's files (_Arquivos.cpp): the export, the return's
    // close and the write-off of its divergences.
    void B_ExportarClick(TObject *sender);
    void B_ImportarClick(TObject *sender);
    void B_BaixarDivergenciaClick(TObject *sender);
    void btnArmazemClick(TObject *sender);
    void edtArmazemExit(TObject *sender);
    void edtArmazemKeyDown(TObject *sender, int &key, TShiftState shift);

    // Items (_Itens.cpp).
    void btnAdicionaProdutoClick(TObject *sender);
    void btnAlteraProdutoClick(TObject *sender);
    void btnExcluirProdutoClick(TObject *sender);
    void cxGridProdutoDBBandedTableViewCellDblClick(TObject *sender);
    void Q_RemessaArmazenagemItemAfterInsert(TDataSet *dataSet);
    void Q_RemessaArmazenagemItemBeforePost(TDataSet *dataSet);
    void Q_RemessaArmazenagemItemAfterOpen(TDataSet *dataSet);

private:
    void CriaBarra();
    void CriaCabecalho();
    void CriaPainelLateral();
    void CriaAbas();
    void CriaGradeProdutos(TWinControl *aba);
    void CriaAbaDivergencias();
    // A header in edit (and, unless `soEdicao`, in insert) is saved and put
    // back in edit.
    void GravaCabecalho(bool soEdicao = false);
    // The warehouse exchanges files (FORMA_INTEGRACAO "A").
    bool ArmazemTrocaArquivos() const;
    void AtualizaLista(remessa::AcaoRemessa acao);
    // In state "D" the divergent rows in red (`valor` is `divergente`), the
    // others in black; the selected row white on dark blue.
    void LigaCoresDivergencia();
    void PintaDivergencia(const Variant &valor, const char *divergente, TcxCustomDrawCellArgs &args) const;
    void ReabreDivergencias();
    void HabilitaCabecalho(bool editavel);
    QString CampoCabecalho(const char *nome) const;

    // The item buttons' steps (_Itens.cpp).
    enum class ModoItem { Novo, Altera, Exclui };
    bool ArmazemComTabela(ModoItem modo);
    void AbreJanelaItem(ModoItem modo);
    // The save's steps, each refusing with its field (_Itens.cpp).
    void RecusaGravacaoItem(const QString &texto, remessa::CampoItem campo);
    void ConfereQuantidade(TDataSet &item);
    void ConfereLinhaDoRepresentante(TDataSet &item);
    void CopiaDoProduto(TDataSet &item);
    void ConferePrecoMinimo(TDataSet &item);
    void ConferePrecoMaximo(TDataSet &item);
    remessa::ItemParaPreco DadosDoItem(TDataSet &item) const;

    TF_RemessaArmazem *Lista_ = nullptr;
};

extern TF_RemessaArmazemDetalhe *F_RemessaArmazemDetalhe;
