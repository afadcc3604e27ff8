#pragma once

#include "C_Single_Form5.h"

#include <functional>
#include <memory>

class TButton;
class TDataSet;
class TDataSource;
class TMenuItem;
class TPageControl;
class TPanel;
class TQuery;
class TRadioGroup;
class TSpeedButton;
class TTabSheet;
class TcxGrid;
class TcxGridDBTableView;

// "Lista de Cortes de Produtos": the pending and the discarded cuts of the
// order's customer (or of the order alone), from which the user brings
// chosen cuts back into the order being edited or discards them. Made for
// one use by the order record window; the selection lives in this window.
class TF_DigitacaoPedidoListaCortesProdutos : public TF_Single_Form5
{
    Q_OBJECT
    std::unique_ptr<TQuery> Q_Pendentes_;
    std::unique_ptr<TQuery> Q_Descartados_;
    std::unique_ptr<TDataSource> DS_Pendentes_;
    std::unique_ptr<TDataSource> DS_Descartados_;

public:
    explicit TF_DigitacaoPedidoListaCortesProdutos(TComponent *owner = nullptr);
    ~TF_DigitacaoPedidoListaCortesProdutos() override;

    TQuery *const Q_Pendentes;
    TQuery *const Q_Descartados;
    TDataSource *const DS_Pendentes;
    TDataSource *const DS_Descartados;

    TSpeedButton *btnRecuperar = nullptr, *btnDescartar = nullptr;
    TMenuItem *Recuperar1 = nullptr, *Descartar1 = nullptr;
    TRadioGroup *rdgTipoFiltro = nullptr;
    TPageControl *pgcCortes = nullptr;
    TTabSheet *tbsPendentes = nullptr, *tbsDescartados = nullptr;
    TcxGrid *cxGridPendentes = nullptr, *cxGridDescartados = nullptr;
    TcxGridDBTableView *viewPendentes = nullptr, *viewDescartados = nullptr;
    TPanel *pnlSelecao = nullptr;
    TButton *btnSelecionarTodos = nullptr, *btnDesmarcarTodos = nullptr, *btnInverterSelecao = nullptr;

    void FormShow(TObject *sender) override;
    void rdgTipoFiltroClick(TObject *sender);
    void btnRecuperarClick(TObject *sender);
    void btnDescartarClick(TObject *sender);
    void btnSelecionarTodosClick(TObject *sender);
    void btnDesmarcarTodosClick(TObject *sender);
    void btnInverterSelecaoClick(TObject *sender);

private:
    void CriaGrades();
    void AbreListas();
    void Q_PendentesAfterOpen(TDataSet *dataSet);
    // FLAG of every row the pending grid shows through `novo`; nothing is written.
    void AlteraSelecao(const std::function<int(int atual)> &novo);
};

extern TF_DigitacaoPedidoListaCortesProdutos *F_DigitacaoPedidoListaCortesProdutos;
