#pragma once

// What the two reservation dialogs of the order item window share: a
// check-box grid over the selection query of the item's product, the search
// by a typed word, select and unselect all over the rows the grid shows,
// and "&Reservar" in place of the save. The box and the pallet dialogs give
// their query, search line, key, columns and what reserving inserts.

#include "C_DetailGrid5.h"
#include "Variant.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TButton;
class TDataSource;
class TEdit;
class TPanel;
class TcxGrid;
class TcxGridDBTableView;
class TF_DigitacaoPedidoDetalheProduto;

// A grid column of a selection dialog.
struct ColunaSelecaoReserva
{
    const char *campo;
    const char *titulo;
    int largura;
};

// What one of the two dialogs is.
struct TipoSelecaoReserva
{
    const char *nome;
    const char *titulo;
    const char *botaoPesquisa;
    QString sqlSelecao;
    QString linhaPesquisa;
    std::vector<ColunaSelecaoReserva> colunas;
};

class TSelecaoReserva : public TF_DetailGrid5
{
    Q_OBJECT
    std::unique_ptr<TQuery> Q_Selecao_;
    std::unique_ptr<TDataSource> DS_Selecao_;

public:
    TSelecaoReserva(TF_DigitacaoPedidoDetalheProduto *item, const TipoSelecaoReserva &tipo);
    ~TSelecaoReserva() override;

    // The selection, cached: the ticks are kept here and never written.
    TQuery *const Q_Selecao;
    TDataSource *const DS_Selecao;
    // The selection's text as created; each search starts from it.
    QStringList SQL_Original;

    TPanel *pnlPesquisa = nullptr;
    TEdit *Word_Search = nullptr;
    TButton *B_Pesquisa = nullptr;
    TButton *b_SelecionarTodos = nullptr;
    TButton *b_DesmarcarTodos = nullptr;
    TcxGrid *cxGrid1 = nullptr;                        // the boxes or pallets that can be reserved
    TcxGridDBTableView *cxGrid1DBTableView1 = nullptr; // its view (DS_Selecao); only SELECIONADO is edited

    // Opens the selection for the item's product.
    void AbreSelecao();

    void FormCreate(TObject *sender) override;
    // Enter does not move between the dialog's controls.
    void FormKeyPress(TObject *sender, QChar &key) override;
    void B_PesquisaClick(TObject *sender);
    void Word_SearchKeyDown(TObject *sender, int &key, TShiftState shift);
    void b_SelecionarTodosClick(TObject *sender);
    void b_DesmarcarTodosClick(TObject *sender);

protected:
    TF_DigitacaoPedidoDetalheProduto &Item_;
    // The item's key and product, and its quantity.
    Variant SequencialItemPedido() const;
    double QuantidadeItem() const;
    // Runs `linha` on each row of the selection from the first, in the
    // query's order, with whether the row is ticked.
    void PercorreSelecao(const std::function<void(bool selecionada)> &linha);

private:
    void MarcaSelecao(int valor);
    QString LinhaPesquisa_;
};
