// The item window's box and pallet reservations: the group " Reservas " on
// the criteria tab, its two lists and counters, the dialogs that reserve
// and the deletes.

#include "U_DigitacaoPedidoDetalheProduto.h"

#include "ItemPedidoRegras.h"
#include "ItemReservaRegras.h"
#include "ItemReservaSQL.h"
#include "PedidoDoItem.h"
#include "SelecaoReserva.h"
#include "U_DigitacaoPedidoDetalheReservaCaixa.h"
#include "U_DigitacaoPedidoDetalheReservaPallet.h"

#include "CriaControle.h"
#include "ModuleQuery.h"
#include "Rotinas.h"

#include "ComCtrls.h"
#include "DBGrids.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"

namespace {

// Builds a read-only grid whose columns come from the given list, in that order. The size is fixed
// at 366 by 110, so the caller's tops must leave room: the box grid at 46 ends at 156, above the
// pallet row at 162, and the pallet grid at 190 ends at 300, above the counters at 306.
TDBGrid *ListaReserva(TComponent *dono, TWinControl *pai, const char *nome, int topo, TDataSource *fonte,
                      std::initializer_list<ColunaSelecaoReserva> colunas)
{
    auto *grade = CriaControle<TDBGrid>(dono, pai, nome, 8, topo, 366, 110);
    grade->SetDataSource(fonte);
    grade->SetReadOnly(true);
    for (const ColunaSelecaoReserva &c : colunas) {
        TColumn *coluna = grade->Columns()->Add();
        coluna->SetFieldName(QString::fromLatin1(c.campo));
        coluna->SetTitle(QString::fromUtf8(c.titulo));
        coluna->SetWidth(c.largura);
    }
    return grade;
}

// The returned label matters only for the two counters, whose captions AtualizaDadosReserva
// rewrites; the fixed texts drop it.
TLabel *RotuloReserva(TComponent *dono, TWinControl *pai, const char *nome, const char *texto, int l, int t,
                      int w)
{
    auto *r = CriaControle<TLabel>(dono, pai, nome, l, t, w, 16);
    r->SetCaption(QString::fromUtf8(texto));
    return r;
}

} // namespace

// Creates the queries, their data sources and the controls, but opens nothing. The lists and
// counters get their first data from AtualizaDadosReserva, which uses all of these and so must
// come after this method.
void TF_DigitacaoPedidoDetalheProduto::CriaReservas()
{
    Q_ReservaCaixa_ = ModuleQuery(itempedido::SqlReservaCaixa());
    Q_ReservaPallet_ = ModuleQuery(itempedido::SqlReservaPallet());
    Q_Reserva_ = ModuleQuery(itempedido::SqlReserva());
    DS_ReservaCaixa_ = std::make_unique<TDataSource>();
    DS_ReservaPallet_ = std::make_unique<TDataSource>();
    // The plain pointers only borrow from the owning members with the trailing underscore. They
    // must not be deleted, and they dangle once those members are reset.
    Q_ReservaCaixa = Q_ReservaCaixa_.get();
    Q_ReservaPallet = Q_ReservaPallet_.get();
    Q_Reserva = Q_Reserva_.get();
    Q_ReservaCaixa->Name = QStringLiteral("Q_ReservaCaixa");
    Q_ReservaPallet->Name = QStringLiteral("Q_ReservaPallet");
    Q_Reserva->Name = QStringLiteral("Q_Reserva");
    DS_ReservaCaixa_->SetDataSet(Q_ReservaCaixa);
    DS_ReservaPallet_->SetDataSet(Q_ReservaPallet);

    // The right side of the criteria tab, the boxes above the pallets; the
    // criteria and their fields keep the left side. The chamber takes the
    // room its names need ("Câmara 01 - Resfriados").
    gbReservas = CriaControle<TGroupBox>(this, TabSheet2, "gbReservas", 388, 4, 382, 330);
    gbReservas->SetCaption(QStringLiteral(" Reservas "));
    // One helper makes the four buttons, so they share size and wiring and differ only in text,
    // place and handler.
    auto botao = [this](const char *nome, const char *titulo, const char *dica, int l, int t,
                        void (TF_DigitacaoPedidoDetalheProduto::*clique)(TObject *)) {
        auto *b = CriaControle<TSpeedButton>(this, gbReservas, nome, l, t, 70, 24);
        b->SetCaption(QString::fromUtf8(titulo));
        b->SetHint(QString::fromUtf8(dica));
        // The member pointer is captured by value because the click comes long after this helper's
        // parameters are gone.
        b->OnClick = [this, clique](TObject *s) { (this->*clique)(s); };
        return b;
    };
    RotuloReserva(this, gbReservas, "lblCaixas", "Caixas", 8, 22, 50);
    btnReservaCaixa = botao("btnReservaCaixa", "Incluir", "Inclui Itens Pedido", 60, 18,
                            &TF_DigitacaoPedidoDetalheProduto::btnReservaCaixaClick);
    btnExcluiReservaCaixa = botao("btnExcluiReservaCaixa", "Excluir", "Exclui Itens Pedido", 134, 18,
                                  &TF_DigitacaoPedidoDetalheProduto::btnExcluiReservaCaixaClick);
    RotuloReserva(this, gbReservas, "lblPallets", "Pallets", 8, 166, 50);
    btnReservaPallet = botao("btnReservaPallet", "Incluir", "Inclui Itens Pedido", 60, 162,
                             &TF_DigitacaoPedidoDetalheProduto::btnReservaPalletClick);
    btnExcluiReservaPallet = botao("btnExcluiReservaPallet", "Excluir", "Exclui Itens Pedido", 134, 162,
                                   &TF_DigitacaoPedidoDetalheProduto::btnExcluiReservaPalletClick);
    // Each field name must be a column of the query behind the data source, so a change to the SQL
    // has to be matched here.
    DBGridReservaCaixas = ListaReserva(this, gbReservas, "DBGridReservaCaixas", 46, DS_ReservaCaixa_.get(),
                                       {{"ID_LOTE_ENTRADA", "Número Caixa", 94},
                                        {"ID_PALLET", "Pallet", 42},
                                        {"CAMARA_DESCRICAO", "Câmara", 148},
                                        {"ENDERECO_DESCRICAO", "Endereço", 74}});
    DBGridResrvaPallet = ListaReserva(this, gbReservas, "DBGridResrvaPallet", 190, DS_ReservaPallet_.get(),
                                      {{"ID_PALLET", "Pallet", 42},
                                       {"CAMARA_DESCRICAO", "Câmara", 148},
                                       {"ENDERECO_DESCRICAO", "Endereço", 66},
                                       {"QUANTIDADE", "Qtde.", 42},
                                       {"QUANTIDADE_RESERVADA", "Reserva", 58}});
    RotuloReserva(this, gbReservas, "lblTotalDoITem", "Total do Ítem:", 8, 306, 90);
    lblTotalDoITemValor = RotuloReserva(this, gbReservas, "lblTotalDoITemValor", "00", 100, 306, 60);
    RotuloReserva(this, gbReservas, "lblFaltam", "Faltam:", 180, 306, 50);
    lblFaltamValor = RotuloReserva(this, gbReservas, "lblFaltamValor", "0", 232, 306, 60);
}

// Brings the whole group in line with the database: both lists for the current item, then the
// counters from the item's quantity and the reserved total. The dialogs and the deletes call it
// after writing, since nothing else here refreshes the lists.
void TF_DigitacaoPedidoDetalheProduto::AtualizaDadosReserva()
{
    const Variant item = Item("SEQUENCIAL_ITEM_PEDIDO")->Value();
    for (TQuery *q : {Q_ReservaCaixa, Q_ReservaPallet}) {
        // Each query is closed before its parameter changes, so that Open runs it again for the
        // current item instead of keeping the old rows.
        q->Close();
        q->ParamByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"))->SetValue(item);
        q->Open();
    }
    const itempedido::ContadoresReserva c =
        itempedido::Contadores(ZeroSeNulo(Item("QUANTIDADE")->Value()), TotalReservado());
    lblTotalDoITemValor->SetCaption(c.totalDoItem);
    lblFaltamValor->SetCaption(c.faltam);
}

// Asks the database each time rather than keeping a running sum, so it includes reservations made
// a moment ago. A null total, as a sum over no rows gives, counts as 0. The pallet dialog also
// calls it to find how much is still lacking.
double TF_DigitacaoPedidoDetalheProduto::TotalReservado()
{
    Q_Reserva->Close();
    Q_Reserva->ParamByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"))
        ->SetValue(Item("SEQUENCIAL_ITEM_PEDIDO")->Value());
    Q_Reserva->Open();
    return ZeroSeNulo(Q_Reserva->FieldByName(QStringLiteral("TOTAL_RESERVA"))->Value());
}

namespace {

// A selection dialog made for one use and freed when it closes (its
// destructor clears the global), so repeated clicks leave no dialogs behind.
template <class Dialogo> void MostraSelecaoReserva(TF_DigitacaoPedidoDetalheProduto *item, Dialogo *&global)
{
    FormPtr<Dialogo> dialogo(CreateForm<Dialogo>(item));
    global = dialogo.get();
    dialogo->AbreSelecao();
    // ShowModal returns only once the dialog is closed, so the owner pointer cannot free it while
    // it is in use.
    dialogo->ShowModal();
}

} // namespace

void TF_DigitacaoPedidoDetalheProduto::btnReservaCaixaClick(TObject *)
{
    // The dialogs insert rows that carry the item's SEQUENCIAL_ITEM_PEDIDO, so GravaItemAntes has
    // to run before one is created. If it raises, no dialog appears.
    GravaItemAntes();
    MostraSelecaoReserva(this, F_DigitacaoPedidoDetalheReservaCaixa);
}

void TF_DigitacaoPedidoDetalheProduto::btnReservaPalletClick(TObject *)
{
    GravaItemAntes();
    MostraSelecaoReserva(this, F_DigitacaoPedidoDetalheReservaPallet);
}

// Deletes the reservation on the list's current row after a confirmation. The key name serves
// twice, as a column of the list and as the parameter of the delete, so both statements must use
// the same name.
void TF_DigitacaoPedidoDetalheProduto::ExcluiReserva(TQuery *lista, const char *chave,
                                                     const QString &pergunta, const QString &sql)
{
    // Active is tested first, as a list that was never opened has no rows to ask about.
    if (!lista->Active() || lista->IsEmpty())
        return;
    if (MessageDlg(pergunta, mtConfirmation, mbYesNo) != mrYes)
        return;
    auto exclui = ModuleQuery(sql);
    const QString campo = QString::fromLatin1(chave);
    // The key is read from the current row before the refresh, which reopens the list and may
    // leave it on another row.
    exclui->ParamByName(campo)->SetValue(lista->FieldByName(campo)->Value());
    exclui->ExecSQL();
    AtualizaDadosReserva();
}

void TF_DigitacaoPedidoDetalheProduto::btnExcluiReservaCaixaClick(TObject *)
{
    ExcluiReserva(Q_ReservaCaixa, "ID_ITEM_RESERVA_CAIXA",
                  QStringLiteral("Deseja excluir a Caixa da reserva?"), itempedido::SqlExcluiReservaCaixa());
}

void TF_DigitacaoPedidoDetalheProduto::btnExcluiReservaPalletClick(TObject *)
{
    ExcluiReserva(Q_ReservaPallet, "ID_ITEM_RESERVA_PALLET",
                  QStringLiteral("Deseja excluir o Pallet da reserva?"),
                  itempedido::SqlExcluiReservaPallet());
}
