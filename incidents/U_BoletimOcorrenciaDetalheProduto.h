#pragma once

#include <initializer_list>

// The returned-item dialog: edits the current row of the record window's
// item list, identified by order, by box tag or by SIF and production date.

#include "C_DetailGrid5.h"
#include "C_PesquisaLista.h"

#include <memory>

class TCheckBox;
class TDBDateEdit;
class TDBEdit;
class TDBText;
class TGroupBox;
class TPanel;
class TQuery;
class TDataSet;
class TDataSource;
class TUpdateSQL;
class TcxGrid;
class TcxGridDBTableView;
class TcxGridDBColumn;
class TF_BoletimOcorrenciaDetalhe;

namespace boletim {
enum class ModoDevolucao;
}

class TF_BoletimOcorrenciaDetalheProduto : public TF_DetailGrid5
{
    Q_OBJECT
    // "Últimas Vendas": the statement it takes before every opening, the
    // list itself (ticks stay in its cache) and its source.
    std::unique_ptr<TQuery> SifProducaoOwned_;
    std::unique_ptr<TQuery> UltimasVendasOwned_;
    std::unique_ptr<TUpdateSQL> UpdUltimasVendasOwned_;
    std::unique_ptr<TDataSource> DSUltimasVendasOwned_;
    // The lookups, their statements set once.
    std::unique_ptr<TQuery> PedidoOwned_;
    std::unique_ptr<TQuery> LoteEntradaOwned_;
    std::unique_ptr<TQuery> NumeroCaixaOwned_;
    std::unique_ptr<TQuery> LoteEntrada1Owned_;

public:
    explicit TF_BoletimOcorrenciaDetalheProduto(TF_BoletimOcorrenciaDetalhe *detalhe);
    ~TF_BoletimOcorrenciaDetalheProduto() override;

    TPanel *pnlCabecalho = nullptr;
    TPanel *Panel8 = nullptr;   // the order row, shown only when the item names its order
    TDBEdit *DBEdit7 = nullptr; // item's order (SEQUENCIAL_PEDIDO); its exit checks it is the customer's
    TSpeedButton *SpeedButton2 = nullptr; // "...": searches the customer's orders (F3 in DBEdit7)
    TDBText *DBText15 = nullptr;          // the order's invoice (DESC_NOTA)
    TDBEdit *DBEdit1 = nullptr;           // product code (CODIGO_PRODUTO); its exit finds the product
    TSpeedButton *SpeedButton1 = nullptr; // "...": searches the products (F3 in DBEdit1)
    TDBText *DBText1 = nullptr;           // product's description (DESC_PRODUTO)
    TDBEdit *DBEdit5 = nullptr;           // return reason (CODIGO_MOTIVO_DEVOLUCAO_VENDA); its exit checks it
    TSpeedButton *SpeedButton3 = nullptr; // "...": searches the reasons (F3 in DBEdit5)
    TDBText *DBText4 = nullptr;           // reason's description (DESCRICAO_MOTIVO)
    TGroupBox *GroupBox4 = nullptr; // "Devolução por Pedido": CheckPedido, DBEdit6 and the sale's figures
    TCheckBox *CheckPedido = nullptr;
    TDBEdit *DBEdit6 = nullptr;     // quantity returned by order (QUANTIDADE_BO); its exit prices it
    TGroupBox *GroupBox3 = nullptr; // "Devolução por Etiqueta": CheckEtiqueta, DBEdit2, the label's figures
    TCheckBox *CheckEtiqueta = nullptr;
    TDBEdit *DBEdit2 = nullptr;     // label number (NUMERO_CAIXA); its exit finds the label's sale
    TGroupBox *GroupBox2 = nullptr; // "Devolução por Data de Produção": SIF, date, quantity, last sales
    TCheckBox *CheckDataProducao = nullptr;
    TDBEdit *DBEdit4 = nullptr;           // SIF (CODIGO_SIF); its exit looks up the lot with the date
    TDBDateEdit *cxDBDateEdit2 = nullptr; // production date (DATA_PRODUCAO); its exit looks up the lot
    TDBEdit *DBEdit3 = nullptr;           // quantity returned by production date (QUANTIDADE_BO)
    TcxGrid *cxGrid1 = nullptr;           // "Últimas Vendas": the product's last sales
    TcxGridDBTableView *cxGrid1DBTableView1 = nullptr; // its view; ticking SELECIONA takes the sale's price
    TcxGridDBColumn *cxGrid1DBTableView1SELECIONA = nullptr;

    TQuery *const Q_SifProducao;
    TQuery *const Q_UltimasVendas;
    TUpdateSQL *const Upd_UltimasVendas;
    TDataSource *const DS_UltimasVendas;
    TQuery *const Q_Pedido;
    TQuery *const Q_LoteEntrada;
    TQuery *const Q_NumeroCaixa;
    TQuery *const Q_LoteEntrada1;

    // The mode its boxes say, as the item checks read it for a dialog save.
    boletim::ModoDevolucao Modo() const;

    void FormShow(TObject *sender) override;
    void SpeedButton1Click(TObject *sender);
    void DBEdit1KeyDown(TObject *sender, int &key, TShiftState shift);
    void DBEdit1Enter(TObject *sender);
    void DBEdit1Exit(TObject *sender);
    void DBEdit2Exit(TObject *sender);
    void SpeedButton3Click(TObject *sender);
    void DBEdit5KeyDown(TObject *sender, int &key, TShiftState shift);
    void DBEdit5Exit(TObject *sender);
    void SpeedButton2Click(TObject *sender);
    void DBEdit7KeyDown(TObject *sender, int &key, TShiftState shift);
    void DBEdit7Exit(TObject *sender);
    void DBEdit6Exit(TObject *sender);
    void DBEdit4Exit(TObject *sender);
    void cxDBDateEdit2Exit(TObject *sender);
    void Q_UltimasVendasBeforePost(TDataSet *dataSet);
    void Q_UltimasVendasAfterOpen(TDataSet *dataSet);
    void AtivaModo(TCheckBox *escolhido, std::initializer_list<TControl *> entradas, TGroupBox *figuras);
    void CheckPedidoClick(TObject *sender);
    void CheckEtiquetaClick(TObject *sender);
    void CheckDataProducaoClick(TObject *sender);

private:
    void CriaControles();
    void CriaUltimasVendas(TWinControl *pai);
    // Opens "Últimas Vendas" for the item's product, SIF and production date
    // and the report's customer and company, of one order (0 = any).
    void AbreUltimasVendas(double pedido);
    void MarcaEditavel(bool editavel);
    // Leaving the SIF or the production date: the boxes and the sales of them.
    void BuscaPorSifEData();
    // The by-order mode, ticked and locked, the only one left (an integral report).
    bool SoPorPedido() const;
    // Without an order or a product there is nothing to return by order.
    void DesligaPorPedido();
    // The mode box of a stored item's TIPO_DEVOLUCAO; nullptr for a new item
    // or one without a mode.
    TCheckBox *CaixaDoModoGravado() const;
    // A stored item opens in the mode it was stored with.
    void MarcaModoGravado();
    // The order the item's product must come from: the item's while the
    // order panel shows, else the report's; 0 when none.
    double PedidoDoItem() const;
    // The read-only figures of each mode's group, shown with its mode only.
    void MostraFiguras(TGroupBox *grupo);
    TField *Item(const char *campo) const;
    TField *Boletim(const char *campo) const;
    void EditaItem();
    // VALOR_TOTAL = QUANTIDADE_BO x VALOR_UNITARIO.
    void CalculaValorDevolvido();
    // The price and order item of a sale, and the value returned at that price.
    void TomaPrecoDa(TDataSet *venda);

    // A search's chosen value into the item, then that box's exit when it has one.
    void PesquisaNoItem(TDBEdit *campo, const QString &sql, const ParametrosPesquisa &parametros,
                        const char *coluna, void (TF_BoletimOcorrenciaDetalheProduto::*saida)(TObject *),
                        int colunaPadrao = 2);

    TF_BoletimOcorrenciaDetalhe *Detalhe_;
    std::vector<std::pair<TGroupBox *, TDBText *>> Figuras_;
    Variant ProdutoLido_;
    Variant MotivoLido_;
};

extern TF_BoletimOcorrenciaDetalheProduto *F_BoletimOcorrenciaDetalheProduto;
