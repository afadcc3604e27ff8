#pragma once

#include "C_DetailGrid2.h"
#include "Variant.h"

#include <functional>
#include <memory>

class TColumn;
class TDBEdit;
class TDBGrid;
class TDBMemo;
class TDataSet;
class TDataSource;
class TField;
class TPageControl;
class TPanel;
class TQuery;
class TTabSheet;

// "Detalhes Romaneio Transbordo": one transshipment manifest of the load
// the record window shows, on the current row of its Q_RomaneioTransbordo
// (every data-aware control is bound to its DS_RomaneioTransbordo, so the
// record window's defaults and save checks apply to what is typed here).
// "G&eral" holds the carrier, vehicle, plate, crew and notes; "&Carga" the
// transshipment manifest's orders, their weight against the truck, and
// "&Montagem", the transshipment assembly. The record window makes it once
// with itself.
class TF_Romaneio_Detalhe_Transbordo : public TF_DetailGrid2
{
    Q_OBJECT
    std::unique_ptr<TQuery> Q_Pedido_;
    std::unique_ptr<TDataSource> DS_Pedido_;
    std::unique_ptr<TQuery> Q_Peso_;
    std::unique_ptr<TDataSource> DS_Peso_;

public:
    explicit TF_Romaneio_Detalhe_Transbordo(TComponent *owner = nullptr);
    ~TF_Romaneio_Detalhe_Transbordo() override;

    // Binds the controls to the transshipment list's data source.
    void SetTransbordos(TDataSource *transbordos);

    bool novo = false; // nothing reads it
    // The carrier the row had when the window was shown for a change.
    double old_transportadora = 0;

    TQuery *const Q_Pedido; // the transshipment manifest's orders
    TDataSource *const DS_Pedido;
    TQuery *const Q_Peso; // its weights against the truck's capacity
    TDataSource *const DS_Peso;

    TPanel *Panel1 = nullptr; // "Número"
    TPageControl *PageControl1 = nullptr;
    TTabSheet *TabSheet1 = nullptr; // "G&eral"
    TTabSheet *TabSheet2 = nullptr; // "&Carga"
    TDBEdit *DBEditTransportadora = nullptr;
    TSpeedButton *b_transportadora = nullptr;
    TDBEdit *DBEditVeiculo = nullptr;
    TSpeedButton *b_veiculo = nullptr;
    TDBEdit *DBEditPlaca = nullptr;
    TDBEdit *DBEditUFPlaca = nullptr;
    TDBEdit *DBEditMotorista = nullptr;
    TSpeedButton *b_motorista = nullptr;
    TDBEdit *DBEditEntregador = nullptr;
    TSpeedButton *b_entregador = nullptr;
    TDBEdit *DBE_Entregador2 = nullptr;
    TSpeedButton *b_entregador2 = nullptr;
    TDBMemo *DBMemo1 = nullptr; // "Observações"
    TDBMemo *DBMemo2 = nullptr; // "Observações Nota"
    TDBGrid *DBGrid1 = nullptr;
    TSpeedButton *b_montagem = nullptr; // "&Montagem"
    TPanel *pnlPesoCarga = nullptr;
    // The transshipment assembly; until it is set "&Montagem" says it is not
    // available.
    std::function<void()> MontagemTransbordo;

    void FormCreate(TObject *sender) override;
    void FormShow(TObject *sender) override;
    void b_montagemClick(TObject *sender);
    void Adiciona1Click(TObject *sender);
    void DBGrid1DblClick(TObject *sender);
    void DBGrid1TitleClick(TColumn *column);
    void Q_PesoBeforeOpen(TDataSet *dataSet);

    // The searches write their choice and run the field's exit.
    void b_transportadoraClick(TObject *sender);
    void b_veiculoClick(TObject *sender);
    void b_motoristaClick(TObject *sender);
    void b_entregadorClick(TObject *sender);
    void b_entregador2Click(TObject *sender);
    void DBEditTransportadoraExit(TObject *sender);
    void DBEditVeiculoExit(TObject *sender);
    void DBEditMotoristaExit(TObject *sender);
    void DBEditEntregadorExit(TObject *sender);
    void DBE_Entregador2Exit(TObject *sender);

    // The orders and the weights read again.
    void AbrePedidos();
    void RecalculaPeso();

private:
    void CriaCabecalho();
    void CriaGeral();
    void CriaCarga();
    void LigaEventos();
    void Pesquisa(const char *campo, const Variant &escolhido,
                  void (TF_Romaneio_Detalhe_Transbordo::*saida)(TObject *));
    void PreencheTripulacao();
    void CopiaPlaca(const Variant &placa, const Variant &uf);

    TField *Campo(const char *nome) const;
    Variant Valor(const char *nome) const;
    // Writes the field while the row is edited, when the value differs.
    void Atribui(const char *campo, const Variant &valor);
};

extern TF_Romaneio_Detalhe_Transbordo *F_Romaneio_Detalhe_Transbordo;
