#pragma once

#include "C_Single_Form5.h"

#include <memory>

class TDataSource;
class TQuery;
class TSpeedButton;
class TcxGrid;
class TcxGridDBTableView;

// "Produtos Padrão": the products every price release sheet lists. Adding
// (through the product search) and removing commit at once; the sheet
// that opens this window reloads its rows afterwards.
class TF_LiberacaoPrecoProdutoPadrao : public TF_Single_Form5
{
    Q_OBJECT
    std::unique_ptr<TQuery> Q_ProdutosPadrao_;
    std::unique_ptr<TDataSource> DS_ProdutosPadrao_;

public:
    explicit TF_LiberacaoPrecoProdutoPadrao(TComponent *owner = nullptr);
    ~TF_LiberacaoPrecoProdutoPadrao() override;

    TQuery *const Q_ProdutosPadrao;
    TDataSource *const DS_ProdutosPadrao;
    TSpeedButton *B_Adiciona = nullptr, *B_Exclui = nullptr;
    TcxGrid *cxGrid1 = nullptr;                        // the standard products
    TcxGridDBTableView *cxGrid1DBTableView1 = nullptr; // its view (DS_ProdutosPadrao): code and description

    void FormShow(TObject *sender) override;
    void B_AdicionaClick(TObject *sender);
    void B_ExcluiClick(TObject *sender);

private:
    void Reabre();
};

extern TF_LiberacaoPrecoProdutoPadrao *F_LiberacaoPrecoProdutoPadrao;
