#pragma once

#include "C_DetailGrid5.h"

#include "Variant.h"

#include <memory>

class TDBCheckBox;
class TDBEdit;
class TDBRadioGroup;
class TDBText;
class TField;
class TDataSet;
class TDataSource;
class TF_RemessaArmazemDetalhe;
class TLabel;
class TPageControl;
class TRadioButton;
class TTabSheet;
class TUpdateSQL;
class TcxGrid;
class TcxGridDBTableView;

// "Detalhes Itens": one item of a warehouse storage shipment, on the record
// window's item dataset — the product (in the warehouse's price table, of
// the representative's lines, not blocked) with its suggested price, unit,
// quantity, price and total, and the item's shipping criteria, destination
// and sales contract. Made for one use by the record window's item buttons.
class TF_RemessaArmazemDetalheProduto : public TF_DetailGrid5
{
    Q_OBJECT
    // The window's own datasets, declared before the pointers taken from them.
    std::unique_ptr<TQuery> Q_CriterioExpedicao_;
    std::unique_ptr<TUpdateSQL> UPD_CriterioExpedicao_;
    std::unique_ptr<TDataSource> DS_CriterioExpedicao_;

public:
    explicit TF_RemessaArmazemDetalheProduto(TComponent *owner = nullptr);
    ~TF_RemessaArmazemDetalheProduto() override;

    // The record window whose item dataset and warehouse this window uses;
    // binds the controls to its item dataset.
    void SetRemessa(TF_RemessaArmazemDetalhe *remessa);

    // The item's criteria (cached updates, UPD_CriterioExpedicao).
    TQuery *const Q_CriterioExpedicao;
    TUpdateSQL *const UPD_CriterioExpedicao;
    TDataSource *const DS_CriterioExpedicao;

    QString Old_produto; // the code when the field was entered or the window shown
    QString New_produto; // the code when the field was left
    bool AlteraPreco = false;
    double v_preco_tabela = 0;

    TPageControl *PageControl1 = nullptr;
    TTabSheet *tsGeral = nullptr;
    TTabSheet *tsCriterios = nullptr;
    TDBEdit *edtProduto = nullptr;
    TSpeedButton *btnProduto = nullptr;
    TDBText *txtDESCRICAO_PRODUTO = nullptr;
    TDBRadioGroup *rgTipoUnidadeMedida = nullptr;
    TDBEdit *edtQuantidade = nullptr;
    TDBText *txtDESCRICAO_UNIDADE = nullptr;
    TDBEdit *edtValorUnitario = nullptr;
    TLabel *lb_descricao_preco = nullptr;
    TDBText *txtVALOR_TOTAL = nullptr;
    TRadioButton *RBDataProducao = nullptr;
    TRadioButton *RbDataValidade = nullptr;
    TRadioButton *RbNumeroLote = nullptr;
    TDBCheckBox *chkPermiteCarregarProducaoDia = nullptr;
    TDBCheckBox *chkDesativarContrato = nullptr;
    TDBEdit *DBEdit9 = nullptr; // the sales contract
    TSpeedButton *b_OrdemVenda = nullptr;
    TDBText *txtDESC_ORDEM_VENDA = nullptr;
    TDBEdit *dbedtDestinoAbate = nullptr;
    TSpeedButton *btnDestinoAbate = nullptr;
    TDBText *txtDESCRICAO_DESTINO_ABATE = nullptr;
    TcxGrid *cxGridCriterio = nullptr;
    TcxGridDBTableView *cxGridCriterioDBTableView = nullptr;
    TSpeedButton *B_Adiciona = nullptr;
    TSpeedButton *B_Altera = nullptr;
    TSpeedButton *B_Exclui = nullptr;

    // The criterion chosen: "P", "V" or "L".
    QString CriterioEscolhido() const;
    // The item's criteria read again.
    void AtualizaCriterioExpedicao();

    void FormCreate(TObject *sender) override;
    void FormShow(TObject *sender) override;
    void edtProdutoEnter(TObject *sender);
    void edtProdutoExit(TObject *sender);
    void edtProdutoKeyDown(TObject *sender, int &key, TShiftState shift);
    void btnProdutoClick(TObject *sender);
    void rgTipoUnidadeMedidaClick(TObject *sender);
    void rgTipoUnidadeMedidaExit(TObject *sender);
    void edtQuantidadeExit(TObject *sender);
    void edtValorUnitarioExit(TObject *sender);
    void btnDestinoAbateClick(TObject *sender);
    void dbedtDestinoAbateExit(TObject *sender);
    void dbedtDestinoAbateKeyDown(TObject *sender, int &key, TShiftState shift);
    void b_OrdemVendaClick(TObject *sender);
    void DBEdit9Exit(TObject *sender);
    void DBEdit9KeyDown(TObject *sender, int &key, TShiftState shift);
    void B_AdicionaClick(TObject *sender);
    void B_AlteraClick(TObject *sender);
    void B_ExcluiClick(TObject *sender);
    void Q_CriterioExpedicaoAfterInsert(TDataSet *dataSet);
    void Q_CriterioExpedicaoBeforePost(TDataSet *dataSet);

private:
    void CriaAbaGeral();
    void CriaAbaCriterios();
    bool PermiteAlterarPreco();
    double PrecoSugerido(const QString &codigoProduto);
    static double ArredondaPreco(double preco);
    void CalculaValorTotal();
    // The item's field; the item dataset is the window's MainTable.
    TField *Campo(const char *nome) const;
    bool Editando() const;
    // The product-exit steps; a refusal keeps the focus on the code.
    [[noreturn]] void RecusaProduto(const QString &texto);
    void ProdutoNaTabela(const QString &codigo);
    void ProdutoDoRepresentante(const Variant &linha);
    void ProdutoNaoBloqueado(const Variant &material);
    // An item being edited saved before a criterion is edited, and put back
    // in edit.
    void GravaItemEditado();
    // Whether there is a current criterion the user may change or delete;
    // one the database made is refused.
    bool CriterioManual(const char *acao);
    enum class ModoCriterio { Novo, Altera, Exclui };
    void AbreCriterio(ModoCriterio modo);

    TF_RemessaArmazemDetalhe *Remessa_ = nullptr;
};

extern TF_RemessaArmazemDetalheProduto *F_RemessaArmazemDetalheProduto;
