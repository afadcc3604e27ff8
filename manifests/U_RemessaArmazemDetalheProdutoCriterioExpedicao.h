#pragma once

#include "C_DetailGrid5.h"

#include "Variant.h"

class TDBEdit;
class TDateEdit;
class TF_RemessaArmazemDetalheProduto;
class TLabel;
class TPanel;

// "Detalhes Critério Expedição": one shipping criterion of a shipment item,
// on the item window's criteria — a date range (production or validity
// date) or a lot, and a quantity. Made for one use by the item window.
class TF_RemessaArmazemDetalheProdutoCriterioExpedicao : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_RemessaArmazemDetalheProdutoCriterioExpedicao(TComponent *owner = nullptr);
    ~TF_RemessaArmazemDetalheProdutoCriterioExpedicao() override;

    // The item window whose criteria and criterion buttons this dialog uses;
    // binds the controls to its criteria.
    void SetItem(TF_RemessaArmazemDetalheProduto *item);

    TPanel *pnlDatas = nullptr; // "Data Inicial": the two dates
    TDateEdit *edtDataInicial = nullptr;
    TDateEdit *edtDataFinal = nullptr;
    TPanel *pnlLote = nullptr;
    TDBEdit *edtNumeroLote = nullptr;
    TDBEdit *edtQuantidade = nullptr;

    // The two dates as typed; Null when empty.
    Variant DataInicial() const;
    Variant DataFinal() const;

    void FormCreate(TObject *sender) override;
    void FormShow(TObject *sender) override;
    void B_GravaClick(TObject *sender) override;

private:
    TF_RemessaArmazemDetalheProduto *Item_ = nullptr;
};

extern TF_RemessaArmazemDetalheProdutoCriterioExpedicao *F_RemessaArmazemDetalheProdutoCriterioExpedicao;
