#pragma once

// The price-release record window: inserts, changes and deletes the current
// release of the list's MainTable. The order record window hands it a
// request (vLiberacaoTelaPedido) for one order item, which it takes field by
// field through the field checks.

#include "C_LiberacaoPrecoDetalhe.h"
#include "TDateTime.h"
#include "Variant.h"

#include <QString>

#include <memory>
#include <vector>

class TDataSource;
class TF_LiberacaoPreco;
class TField;

// A price release requested from an order item.
struct TLiberacaoTelaPedido
{
    double CODIGO_CLIENTE = 0; // the client's entity code
    double CODIGO_EMPRESA = 0;
    double CODIGO_REPRESENTANTE = 0; // the representative's entity code
    double SEQUENCIAL_TABELA_PRECO = 0;
    QString NUMERO_TABELA;
    // The item's product code as typed (codes keep their leading zeros).
    QString CODIGO_PRODUTO;
    double PRECO_ANTERIOR = 0;
    double PRECO_LIBERADO = 0;
    TDateTime DATA;
    double COMISSAO = 0;
    double ALTERA_COMISSAO = 0;
    double PRECO_CUSTO_ANTERIOR = 0;
    double PRECO_CUSTO_LIBERADO = 0;
    double ALTERA_PRECO_CUSTO = 0;
    double VENDA_LIBERADA = 0;
    double LIBERADO_PRECO_FORA_ALCADA = 0;
    double PESO_MINIMO_LIBERACAO = 0;
    double SEQUENCIAL_CONDICAO_PAGAMENTO = 0;
    QString CODIGO_CONDICAO_PAGAMENTO;
    double SEQUENCIAL_ITEM_PEDIDO = 0;
};

class TF_LiberacaoPrecoDetalhe : public TCF_LiberacaoPrecoDetalhe
{
    Q_OBJECT
    std::unique_ptr<TQuery> Q_Entidade_;
    std::unique_ptr<TQuery> qryAcordoComercial_;
    std::unique_ptr<TDataSource> dsAcordoComercial_;

public:
    TF_LiberacaoPrecoDetalhe(TComponent *owner, TF_LiberacaoPreco *lista);
    ~TF_LiberacaoPrecoDetalhe() override;

    TQuery *const Q_Entidade;
    TQuery *const qryAcordoComercial;

    // The request; one element while the order record window hands one over.
    std::vector<TLiberacaoTelaPedido> vLiberacaoTelaPedido;
    // From the show to the close.
    bool Ativo = false;

    void FormShow(TObject *sender) override;
    void FormClose(TObject *sender, TCloseAction &action) override;
    void DBEdit3Exit(TObject *sender);
    void DBEdit1Exit(TObject *sender);
    void DBEdit5Exit(TObject *sender);
    void DBEdit6Exit(TObject *sender);
    void DBEdit2Exit(TObject *sender);
    void AdrockDBDateTimeEdit1Exit(TObject *sender);
    void DBEdit9Exit(TObject *sender);
    void DBEdit4Exit(TObject *sender);
    void SpeedButton2Click(TObject *sender);
    void SpeedButton8Click(TObject *sender);
    void SpeedButton3Click(TObject *sender);
    void SpeedButton4Click(TObject *sender);
    void SpeedButton1Click(TObject *sender);
    void AdrockDBCheckBox1Click(TObject *sender);
    void cxDBCheckBox1Click(TObject *sender);

private:
    // Each field check answers whether it let the value stand.
    bool VerificaRepresentante();
    bool VerificaCliente();
    bool VerificaTabela();
    bool VerificaCondicao();
    bool VerificaProduto();
    // The representative's or client's entity code in `codigo`: its key in
    // `tabela` into the field `chave`, its name into `nome`; false after the
    // warning when there is none, or after the error when it is inactive.
    bool TomaEntidade(const TField *codigo, const char *tabela, const char *chave, const char *nome,
                      const QString &naoCadastrado, const QString &inativo);
    void LimpaCondicao();
    void CopiaLiberacaoTelaPedido();
    void SugereTabelaCondicao();
    void SugereTabelaPreco();
    void SugereCondicaoPagamento();
    void AtivaCondicaoPagamento(bool ativa);
    void ExibeQuantidadePrevista(bool exibe);
    void AtualizaAcordoComercial();
    void ExibeValorTabela(int descontoAcrescido, double descontoFixo, double precoAnterior);
    void AtualizaPrecoTabela();
    // The commission or cost edit by its check box (show step 3).
    void AplicaAlteraValor(TDBCheckBox *caixa, TDBEdit *edit, const char *campo);
    void TravaIdentificacao(bool travada, bool cinza);
    void LigaEventos();
    void Pesquisa(TDBEdit *edit, const QString &sql,
                  const std::vector<std::pair<QString, Variant>> &parametros, int coluna, int campo,
                  int operador, void (TF_LiberacaoPrecoDetalhe::*saida)(TObject *));

    TField *Campo(const char *nome) const;
    bool Inserindo() const;
    bool EmEdicao() const;
    void Edita();

    TF_LiberacaoPreco *Lista_ = nullptr;
};

extern TF_LiberacaoPrecoDetalhe *F_LiberacaoPrecoDetalhe;
