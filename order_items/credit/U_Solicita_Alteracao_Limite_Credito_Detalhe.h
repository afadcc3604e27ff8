#pragma once

#include "C_DetailGrid5.h"

#include <memory>

class TDBEdit;
class TDataSet;
class TDBMemo;
class TDBText;
class TDataSource;
class TField;
class TF_Solicita_Alteracao_Limite_Credito;
class TGroupBox;
class TLabel;
class TPanel;

// The record window of a credit-limit request, on the current row of the
// request list's MainTable: the customer, the limit asked for and the
// reason, beside the customer's credit figures read once at show.
class TF_Solicita_Alteracao_Limite_Credito_Detalhe : public TF_DetailGrid5
{
    Q_OBJECT
    // The window's own datasets, declared before the pointers taken from them.
    std::unique_ptr<TQuery> Q_Situacao_Cliente_;
    std::unique_ptr<TDataSource> DS_Situacao_Cliente_;
    std::unique_ptr<TQuery> Q_Cliente_;

public:
    explicit TF_Solicita_Alteracao_Limite_Credito_Detalhe(TComponent *owner = nullptr);
    ~TF_Solicita_Alteracao_Limite_Credito_Detalhe() override;

    // Binds the controls to the list's data source.
    void SetLista(TF_Solicita_Alteracao_Limite_Credito *lista);

    // Starts a new request for the customer with that origin and shows the
    // window modally, the customer fixed.
    void DadosCliente(double ACodigoCliente, const QString &AOrigem);
    void ConfiguraMascaraValorSolicitado();

    TQuery *const Q_Situacao_Cliente;
    TDataSource *const DS_Situacao_Cliente;
    TQuery *const Q_Cliente;

    TDBEdit *DBE_Codigo = nullptr;
    TSpeedButton *B_ProcuraCliente = nullptr;
    TLabel *lblCGC = nullptr;
    TLabel *lblRazaoSocial = nullptr;
    TDBText *DBT_CGC = nullptr;
    TDBText *DBT_RazaoSocial = nullptr;
    TDBText *DBT_NomeFantasia = nullptr;
    TDBEdit *DBE_LimiteSolicitado = nullptr;
    TDBMemo *DBM_Motivo = nullptr;
    TGroupBox *gbSituacaoCliente = nullptr;
    // The "Rede" value column, shown only for a customer with a head office.
    TPanel *pnlRede = nullptr;
    TDBText *DBT_LimitePedidoC = nullptr, *DBT_LimitePedidoR = nullptr, *DBT_LimiteCreditoC = nullptr,
            *DBT_LimiteCreditoR = nullptr, *DBT_ToleranciaC = nullptr, *DBT_ToleranciaR = nullptr,
            *DBT_DebitoC = nullptr, *DBT_DebitoR = nullptr, *DBT_PendentesC = nullptr,
            *DBT_PendentesR = nullptr, *DBT_SaldoC = nullptr, *DBT_SaldoR = nullptr,
            *DBT_DescricaoSituacao = nullptr;
    TGroupBox *gbEstaSolicitacao = nullptr;
    TDBText *DBT_InfoSituacao = nullptr, *DBT_Usuario = nullptr, *DBT_DataSituacao = nullptr,
            *DBT_UsuarioAprovacao = nullptr, *DBT_Origem = nullptr;

    void FormShow(TObject *sender) override;
    void FormClose(TObject *sender, TCloseAction &action) override;
    void DBE_CodigoExit(TObject *sender);
    void B_ProcuraClienteClick(TObject *sender);
    void Q_Situacao_ClienteAfterOpen(TDataSet *dataSet);

private:
    void CriaCliente();
    void CriaSituacao();
    void CriaSolicitacao();
    // The tax-number and name labels and the tax number's mask, by person type.
    void MostraTipoPessoa(const QString &tipo);
    TField *Campo(const char *nome) const;
    bool EmEdicaoOuInsercao() const;

    TF_Solicita_Alteracao_Limite_Credito *Lista_ = nullptr;
};

extern TF_Solicita_Alteracao_Limite_Credito_Detalhe *F_Solicita_Alteracao_Limite_Credito_Detalhe;
