// The order list's print button: the print window over the chosen orders.

#include "U_DigitacaoPedido.h"

#include "PedidoImpressaoSQL.h"
#include "U_DigitacaoPedidoParametroRelatorio.h"

#include "U_RotinasBanco.h"

#include "DataSetModel.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

#include <QSet>

namespace {

// While it lives the dataset shows only the records the grid shows, keyed
// by their order; on leaving it gives the dataset back its own filter.
class FiltroDaGrade
{
public:
    FiltroDaGrade(TDataSet &dados, TcxGridDBBandedTableView &grade)
        : Dados(dados), Anterior(dados.OnFilterRecord), Filtrado(dados.Filtered())
    {
        for (int registro : grade.Model()->AllRecords())
            Dados.ReadRecord(registro, [&] { Chaves.insert(Chave()); });
        Dados.OnFilterRecord = [this](TDataSet *, bool &aceita) { aceita = Chaves.contains(Chave()); };
        Dados.SetFiltered(true);
    }
    ~FiltroDaGrade()
    {
        Dados.OnFilterRecord = Anterior;
        Dados.SetFiltered(Filtrado);
    }
    FiltroDaGrade(const FiltroDaGrade &) = delete;
    FiltroDaGrade &operator=(const FiltroDaGrade &) = delete;

private:
    QString Chave() const { return Dados.FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsString(); }

    TDataSet &Dados;
    std::function<void(TDataSet *, bool &)> Anterior;
    bool Filtrado;
    QSet<QString> Chaves;
};

} // namespace

void TF_DigitacaoPedido::B_PrintClick(TObject *sender)
{
    if (!MainTable->Active() || MainTable->IsEmpty()) {
        TF_EntryGrid5::B_PrintClick(sender);
        return;
    }
    // The listing reads every row: the current order is the one the user
    // was on before it, and the list comes back to it afterwards.
    const Variant atual = MainTable->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsVariant();
    TF_EntryGrid5::B_PrintClick(sender);
    LimpaClausulaIn(2);
    view_Pedido->FullCollapse();
    {
        FiltroDaGrade filtro(*MainTable, *view_Pedido);
        FormPtr<TF_DigitacaoPedidoParametroRelatorio> janela(
            CreateForm<TF_DigitacaoPedidoParametroRelatorio>(this));
        F_DigitacaoPedidoParametroRelatorio = janela.get();
        janela->Lista = this;

        QList<Variant> marcados;
        for (int registro : view_Pedido->Model()->AllRecords())
            MainTable->ReadRecord(registro, [&] {
                if (MainTable->FieldByName(QStringLiteral("SELECIONA"))->AsInteger() == 1)
                    marcados << MainTable->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsVariant();
            });
        InsereClausulaIn(2, marcados.isEmpty() ? QList<Variant>{atual} : marcados);
        janela->Q_Pedidos->SQL->SetText(janela->Q_Pedidos->SQL->Text().replace(
            QStringLiteral("/*FILTRO*/"), pedido::FiltroPedidosImpressao()));
        janela->ShowModal();
    }
    MainTable->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), atual);
}
