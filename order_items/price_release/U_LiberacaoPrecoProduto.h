#pragma once

#include "C_Single_Form5.h"

#include "Variant.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

class TCheckBox;
class TDBLookupComboBox;
class TDataSet;
class TDataSource;
class TDateTimePicker;
class TEdit;
class TLabel;
class TMenuItem;
class TNumEdit;
class TPanel;
class TPopupMenu;
class TQuery;
class TSpeedButton;
class TcxGrid;
class TcxGridDBColumn;
class TcxGridDBTableView;

// "Planilha de Liberação": price releases for many products at once. The
// header chooses company, client (its representative and table follow),
// table, condition, network and a range of days; each product row posted
// writes its releases at once (rewriting the matching ones or adding one)
// and commits. The default products are always rows. Made for one use.
class TF_LiberacaoPrecoProduto : public TF_Single_Form5
{
    Q_OBJECT
    std::unique_ptr<TQuery> QEmpresa_;
    std::unique_ptr<TQuery> Q_Produtos_;
    std::unique_ptr<TQuery> Q_Entidade_;
    std::unique_ptr<TQuery> Q_Parametros_;
    std::unique_ptr<TQuery> Q_PermissaoUsuario_;
    std::unique_ptr<TQuery> Q_Atualiza_;
    std::unique_ptr<TDataSource> DS_Empresa_;
    std::unique_ptr<TDataSource> DS_Produtos_;

public:
    explicit TF_LiberacaoPrecoProduto(TComponent *owner = nullptr);
    ~TF_LiberacaoPrecoProduto() override;

    TQuery *const QEmpresa;
    TQuery *const Q_Produtos;
    TQuery *const Q_Entidade;
    TQuery *const Q_Parametros;
    TQuery *const Q_PermissaoUsuario;
    TQuery *const Q_Atualiza;
    TDataSource *const DS_Empresa;
    TDataSource *const DS_Produtos;

    // Header.
    TPanel *Panel2 = nullptr; // the header: company, customer, representative, table, terms, period
    TDBLookupComboBox *dblEmpresa = nullptr;
    TNumEdit *NumEdit2 = nullptr; // customer; its exit checks it and proposes representative and table
    TNumEdit *NumEdit1 = nullptr; // representative; its exit checks it
    TEdit *NumEdit3 = nullptr;    // price table; its exit proposes the payment terms
    TEdit *NumEdit4 = nullptr;    // payment terms; its exit checks them and reads the rows
    // Names found: Label5 customer's, Label2 representative's, Label6 table's, Label9 terms'
    TLabel *Label5 = nullptr, *Label2 = nullptr, *Label6 = nullptr, *Label9 = nullptr;
    TSpeedButton *SpeedButton8 = nullptr;           // "...": searches customers (F3 in NumEdit2)
    TSpeedButton *SpeedButton2 = nullptr;           // "...": searches representatives (F3 in NumEdit1)
    TSpeedButton *SpeedButton3 = nullptr;           // "...": searches price tables (F3 in NumEdit3)
    TSpeedButton *SpeedButton4 = nullptr;           // "...": searches payment terms (F3 in NumEdit4)
    TCheckBox *CheckBox1 = nullptr;                 // "Rede": the whole network; locks the minimum quantity
    TDateTimePicker *AdrockDateTimeEdit1 = nullptr; // the period's first day
    TDateTimePicker *AdrockDateTimeEdit2 = nullptr; // the period's last day; its exit reads the rows
    TSpeedButton *b_execute = nullptr;
    TMenuItem *Execute1 = nullptr;
    // Rows.
    TcxGrid *cxGrid1 = nullptr; // the products to release; its view DTVProduto, PopupMenu1 on it
    TcxGridDBTableView *DTVProduto = nullptr;
    TcxGridDBColumn *DTVProdutoCODIGO_PRODUTO = nullptr, *DTVProdutoDESCRICAO = nullptr,
                    *DTVProdutoPESO_MINIMO = nullptr, *DTVProdutoPRECO_ANTERIOR = nullptr,
                    *DTVProdutoPRECO_LIBERADO = nullptr, *DTVProdutoVENDA_LIBERADA = nullptr,
                    *DTVProdutoALTERA_COMISSAO = nullptr, *DTVProdutoCOMISSAO = nullptr;
    TPanel *Panel3 = nullptr; // the row buttons beside the grid
    TSpeedButton *B_Adiciona = nullptr, *B_Exclui = nullptr, *b_produtos = nullptr;
    TPopupMenu *PopupMenu1 = nullptr; // the grid's menu: Incluir, Excluir, Produtos Padrão
    TMenuItem *Incluir1 = nullptr, *Excluir1 = nullptr, *ProdutosPadrao1 = nullptr;
    TPanel *Panel1 = nullptr; // the status line: the note of the column in focus

    void FormShow(TObject *sender) override;
    void B_SairClick(TObject *sender) override;
    void FormKeyUp(TObject *sender, int &key, TShiftState shift);
    // Header.
    void NumEdit2Exit(TObject *sender);
    void NumEdit1Exit(TObject *sender);
    void NumEdit3Exit(TObject *sender);
    void NumEdit4Exit(TObject *sender);
    void NumEdit2KeyDown(TObject *sender, int &key, TShiftState shift);
    void NumEdit1KeyDown(TObject *sender, int &key, TShiftState shift);
    void NumEdit3KeyDown(TObject *sender, int &key, TShiftState shift);
    void NumEdit4KeyDown(TObject *sender, int &key, TShiftState shift);
    void SpeedButton8Click(TObject *sender);
    void SpeedButton2Click(TObject *sender);
    void SpeedButton3Click(TObject *sender);
    void SpeedButton4Click(TObject *sender);
    void CheckBox1Click(TObject *sender);
    void AdrockDateTimeEdit2Exit(TObject *sender);
    void dblEmpresaClick(TObject *sender);
    void b_executeClick(TObject *sender);
    void b_produtosClick(TObject *sender);
    // Rows (U_LiberacaoPrecoProduto_Linhas.cpp).
    void Q_ProdutosBeforeOpen(TDataSet *dataSet);
    void Q_ProdutosAfterOpen(TDataSet *dataSet);
    void Q_ProdutosAfterScroll(TDataSet *dataSet);
    void Q_ProdutosAfterInsert(TDataSet *dataSet);
    void Q_ProdutosBeforePost(TDataSet *dataSet);
    void B_AdicionaClick(TObject *sender);
    void B_ExcluiClick(TObject *sender);
    void DTVProdutoCODIGO_PRODUTOPropertiesButtonClick(TObject *sender, int buttonIndex);
    void DTVProdutoCODIGO_PRODUTOPropertiesValidate(TObject *sender, Variant &displayValue,
                                                    QString &errorText, bool &error);
    void DTVProdutoPESO_MINIMOPropertiesValidate(TObject *sender, Variant &displayValue, QString &errorText,
                                                 bool &error);
    void DTVProdutoKeyDown(TObject *sender, int &key, TShiftState shift);
    void DTVProdutoFocusedRecordChanged(TObject *sender);
    void DTVProdutoFocusedItemChanged(TcxGridDBTableView *sender, TcxGridDBColumn *previous,
                                      TcxGridDBColumn *focused);

private:
    // The chosen keys; 0 = not chosen (the condition: also none). Each header
    // exit sets its own to 0 first.
    double v_codigo_empresa = 0;
    double v_codigo_cliente = 0;
    double v_codigo_representante = 0;
    double v_sequencial_tabela_preco = 0;
    double v_sequencial_condicao_pagamento = 0;
    double v_variacao_unidade_vendida = 0;

    void CriaCabecalho();
    void CriaGrade();
    // The typed product into the row; false (after its message, with the
    // code cleared) when there is none.
    bool BuscaProdutoPlanilha();
    // Posts the row whose code was cleared, which drops it.
    void DescartaLinhaSemProduto();
    // The company of the box; 0 for "<Todas>" or none.
    double EmpresaEscolhida() const;
    // Posts a row being edited or inserted (which writes it).
    void GravaLinhaPendente();
    void AbreParametros();
    // The company's parameter: the agreed quantity is typed in each row.
    bool QuantidadeDoAcordo() const;
    bool QuantidadeEditavel() const;
    // Opens Q_Entidade on the typed entity code; false when there is none.
    bool AbreEntidade(double codigoEntidade);
    void Pesquisa(TWinControl *campo, const QString &sql,
                  const std::vector<std::pair<QString, Variant>> &parametros, int resultado, int padrao,
                  int operador);
    void AtivaCondicao(bool ativa);
};

extern TF_LiberacaoPrecoProduto *F_LiberacaoPrecoProduto;
