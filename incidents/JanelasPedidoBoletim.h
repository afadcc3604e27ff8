#pragma once

// The incident record window reaches the order windows only through these
// two calls, so that its tests can stand in for them. The default drives
// the hidden order list and releases it and its record window in every case.

#include "TDateTime.h"

#include <QString>

#include <memory>

class TF_BoletimOcorrenciaDetalhe;

namespace boletim {

// The order a change opens: the grid row's company, key, issue day and the
// way its company lists orders ("R" by region, "E" by team).
struct PedidoParaAlterar
{
    double CodigoEmpresa = 0;
    double SequencialPedido = 0;
    TDateTime DataEmissao;
    QString FiltroDigitacaoPedido;
};

class JanelasPedido
{
public:
    virtual ~JanelasPedido() = default;
    // A new re-invoicing order for the report shown in `boletim`, with the
    // destination customer preset (0: none).
    virtual void NovoPedido(TF_BoletimOcorrenciaDetalhe &boletim, double clienteDestino) = 0;
    virtual void AlteraPedido(TF_BoletimOcorrenciaDetalhe &boletim, const PedidoParaAlterar &pedido) = 0;
};

// Through the hidden order list TF_DigitacaoPedido.
std::unique_ptr<JanelasPedido> JanelasPedidoPadrao();

} // namespace boletim
