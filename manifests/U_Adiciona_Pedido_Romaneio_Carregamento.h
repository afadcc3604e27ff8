#pragma once

#include "U_Adiciona_Pedido_Romaneio.h"

#include "Exceptions.h"

// The add-orders window for companies that sequence their loading: open
// orders are listed too, every order added together shares one loading
// number, the categories' cost objects must match the manifest's before
// anything is written, and the window stays open while its manifest shows
// orders. The rest is the add-orders window's.
class TF_AdicionaPedidoRomaneioCarregamento : public TF_AdicionaPedidoRomaneio
{
    Q_OBJECT

public:
    explicit TF_AdicionaPedidoRomaneioCarregamento(TComponent *owner = nullptr);
    ~TF_AdicionaPedidoRomaneioCarregamento() override;

    void FormShow(TObject *sender) override;
    void FormClose(TObject *sender, TCloseAction &action);
    void ParametrosPedidos() override;
    void Q_Pedido_RomaneioAfterOpen(TDataSet *dataSet);
    void b_AdicionaClick(TObject *sender);
    void b_Adiciona_TodosClick(TObject *sender);
    void b_Remove_TodosClick(TObject *sender);
    void b_RomaneioClick(TObject *sender);
    void b_EnviarClick(TObject *sender);

    // Puts the orders on the manifest with one loading number, after the
    // cost objects of all of them match the manifest's; false when the
    // call was refused (nothing of it written).
    bool IncluiPedidosRomaneio(int count, int ordemCarregamento, double romaneio, const QString &clausula,
                               const std::vector<double> &pedidos);
    void ValidaObjetoCusto(const std::vector<double> &pedidos, double romaneio);

protected:
    QString Sql(const QString &texto) const override;
    bool LiberaRomaneio() override;

private:
    std::vector<double> Selecionados(int *marchant);
    std::vector<double> Listados();
    void NumeraEInclui(const std::vector<double> &pedidos);
    void NovoRomaneioCom(const std::vector<double> &pedidos);
    void AdicionaUmAUm(const std::vector<double> &pedidos);
    void FimDaAdicaoCarregamento();
};

extern TF_AdicionaPedidoRomaneioCarregamento *F_AdicionaPedidoRomaneioCarregamento;
