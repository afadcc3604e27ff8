#pragma once

// The price-release list: the releases of one company. In this module the
// order record window creates it hidden and drives it to open the record
// window on one release; it owns the release dataset both windows share and
// the save validation of a release.

#include "C_LiberacaoPreco.h"
#include "LiberacaoPrecoRegras.h"

#include <memory>

class TDataSource;
class TF_LiberacaoPrecoDetalhe;

class TF_LiberacaoPreco : public TCF_LiberacaoPreco
{
    Q_OBJECT
    std::unique_ptr<TQuery> Q_Empresa_;
    std::unique_ptr<TDataSource> DS_Empresa_;
    std::unique_ptr<TQuery> Q_Parametros_;
    std::unique_ptr<TQuery> Q_PermissaoUsuario_;

public:
    explicit TF_LiberacaoPreco(TComponent *owner = nullptr);
    ~TF_LiberacaoPreco() override;

    TQuery *const Q_Empresa;
    TDataSource *const DS_Empresa;
    TQuery *const Q_Parametros;
    TQuery *const Q_PermissaoUsuario;

    // Made with the list and released with it.
    TF_LiberacaoPrecoDetalhe *Detalhe() const { return Detalhe_; }

    void FormCreate(TObject *sender) override;
    void FormShow(TObject *sender) override;
    void FormDestroy(TObject *sender) override;
    void B_LocalizaClick(TObject *sender) override;
    void DBLookupComboBox1CloseUp(TObject *sender);
    // New (B_Novo), change (B_Altera, the grid's double click) and delete
    // (B_Exclui) of a release in the record window.
    void B_NovoClick(TObject *sender);
    void B_AlteraClick(TObject *sender) override;
    void B_ExcluiClick(TObject *sender) override;
    void DBGrid1TitleClick(TColumn *column);
    void SpeedButton1Click(TObject *sender);
    void MainTableAfterOpen(TDataSet *dataSet) override;
    void MainTableAfterInsert(TDataSet *dataSet);
    void MainTableBeforePost(TDataSet *dataSet);

    // The authority rule on the current release: in save mode it records the
    // releasing user and LIBERADO_PRECO_FORA_ALCADA, or refuses; in warning
    // mode it only warns. `precoAnterior` is the previous price judged
    // against; without one the release's "Preço Anterior".
    bool VerificaAlcadaLiberacao(liberacaopreco::ModoAlcada modo, std::optional<double> precoAnterior = {});
    // tabela_preco_descentralizada of the company read last.
    bool TabelaPrecoDescentralizada() const;
    // The company chosen in the box (Q_Empresa's current row).
    Variant EmpresaEscolhida() const;

private:
    void AbreParametros();
    void CopiaUltimaLiberacao(TDataSet &liberacao);
    void RecusaGravacao(const QString &mensagem, int tipo, TWinControl *foco = nullptr);

    TF_LiberacaoPrecoDetalhe *Detalhe_ = nullptr;
};

extern TF_LiberacaoPreco *F_LiberacaoPreco;
