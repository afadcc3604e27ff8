#pragma once

#include "C_Single_Form.h"
#include "Variant.h"

#include <memory>

class TDataSource;
class TGroupBox;
class TQuery;
class TcxGrid;

// "Feriados": the city holidays inside the delivery window of the orders an
// assembly window lists, above those of its candidates ("Pedidos
// Disponíveis"), below those of its load ("Carga"). Each list embeds the
// listed query's current text and keeps its bindings.
class TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado : public TF_Single_Form
{
    Q_OBJECT
    std::unique_ptr<TQuery> Q_FeriadosDisponiveis_;
    std::unique_ptr<TDataSource> DS_FeriadosDisponiveis_;
    std::unique_ptr<TQuery> Q_FeriadosCarga_;
    std::unique_ptr<TDataSource> DS_FeriadosCarga_;

public:
    explicit TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado(TComponent *owner = nullptr);
    ~TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado() override;

    TQuery *const Q_FeriadosDisponiveis;
    TDataSource *const DS_FeriadosDisponiveis;
    TQuery *const Q_FeriadosCarga;
    TDataSource *const DS_FeriadosCarga;
    TGroupBox *gbDisponiveis = nullptr;
    TGroupBox *gbCarga = nullptr;
    TcxGrid *grdDisponiveis = nullptr;
    TcxGrid *grdCarga = nullptr;

    // Both lists built anew over `candidatos` and `carga`, for the departure
    // date and the company chosen in the manifest list; then shown modally
    // at 484 by 401.
    void Mostra(const TQuery &candidatos, const TQuery &carga, const Variant &dataSaida,
                const Variant &empresa);
};

extern TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado *F_Romaneio_Detalhe_Pedido_Romaneio_Feriado;

namespace romaneio {
// `feriados` over the holidays of `lista`'s rows, its parameters bound as
// `lista` has them.
void AbreFeriados(TQuery &feriados, const TQuery &lista, const Variant &dataSaida, const Variant &empresa);
} // namespace romaneio
