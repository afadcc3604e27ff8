#pragma once

#include <initializer_list>

// The returned-item dialog: edits the current row of the record window's
// item list, identified by order, by box tag or by SIF and production date.

#include "C_DetailGrid5.h"

class TCheckBox;
class TDBDateEdit;
class TDBEdit;
class TDBText;
class TGroupBox;
class TPanel;
class TQuery;
class TF_BoletimOcorrenciaDetalhe;

namespace boletim {
enum class ModoDevolucao;
}

class TF_BoletimOcorrenciaDetalheProduto : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_BoletimOcorrenciaDetalheProduto(TF_BoletimOcorrenciaDetalhe *detalhe);
    ~TF_BoletimOcorrenciaDetalheProduto() override;

    TPanel *pnlCabecalho = nullptr;
    TPanel *Panel8 = nullptr;
    TDBEdit *DBEdit7 = nullptr;
    TSpeedButton *SpeedButton2 = nullptr;
    TDBText *DBText15 = nullptr;
    TDBEdit *DBEdit1 = nullptr;
    TSpeedButton *SpeedButton1 = nullptr;
    TDBText *DBText1 = nullptr;
    TDBEdit *DBEdit5 = nullptr;
    TSpeedButton *SpeedButton3 = nullptr;
    TDBText *DBText4 = nullptr;
    TGroupBox *GroupBox4 = nullptr;
    TCheckBox *CheckPedido = nullptr;
    TDBEdit *DBEdit6 = nullptr;
    TGroupBox *GroupBox3 = nullptr;
    TCheckBox *CheckEtiqueta = nullptr;
    TDBEdit *DBEdit2 = nullptr;
    TGroupBox *GroupBox2 = nullptr;
    TCheckBox *CheckDataProducao = nullptr;
    TDBEdit *DBEdit4 = nullptr;
    TDBDateEdit *cxDBDateEdit2 = nullptr;
    TDBEdit *DBEdit3 = nullptr;

    // The mode its boxes say, as the item checks read it for a dialog save.
    boletim::ModoDevolucao Modo() const;

    void FormShow(TObject *sender) override;
    void DBEdit1Exit(TObject *sender);
    void DBEdit2Exit(TObject *sender);
    void DBEdit5Exit(TObject *sender);
    void AtivaModo(TCheckBox *escolhido, std::initializer_list<TControl *> entradas, TGroupBox *figuras);
    void CheckPedidoClick(TObject *sender);
    void CheckEtiquetaClick(TObject *sender);
    void CheckDataProducaoClick(TObject *sender);

private:
    void CriaControles();
    // The read-only figures of each mode's group, shown with its mode only.
    void MostraFiguras(TGroupBox *grupo);
    TField *Item(const char *campo) const;
    TField *Boletim(const char *campo) const;
    void EditaItem();

    TF_BoletimOcorrenciaDetalhe *Detalhe_;
    std::vector<std::pair<TGroupBox *, TDBText *>> Figuras_;
    Variant ProdutoLido_;
    Variant MotivoLido_;
};

extern TF_BoletimOcorrenciaDetalheProduto *F_BoletimOcorrenciaDetalheProduto;
