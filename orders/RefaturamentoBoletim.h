#pragma once

// The way back from the order windows to the incident report that opened
// the order list for re-invoicing. The incident record window implements it;
// the order list holds it (TF_DigitacaoPedido::Boletim) without linking the
// incident folder.

class TDataSet;

namespace pedido {

class RefaturamentoBoletim
{
public:
    virtual ~RefaturamentoBoletim() = default;

    // The report that opened the list.
    virtual double IdBoletim() const = 0;
    // Points the report window's order reference at the order header
    // dataset whose current row is the order (CODIGO_EMPRESA, DATA_EMISSAO,
    // SEQUENCIAL_REGIAO_VENDA are read from it).
    virtual void ApontaPedido(TDataSet *cabecalhoPedido) = 0;
    // Puts the saved order on the report's re-invoicing manifest and links it
    // to the report. Raises "Problemas ao Gerar o Romaneio! ", "Problemas ao
    // Relacionar o Pedido com o Romaneio! " or "Problemas ao Relacionar o
    // Pedido Refaturado ao Boletim de Ocorrência! " + "\r" + the database's
    // message.
    virtual void romaneioRefaturamentoGerarRomaneio(double sequencialPedido, double idBoletim) = 0;
    // Removes a re-invoicing order entirely (link, items, header), committed.
    virtual void romaneioRefaturamentoExcluiPedidoRefaturamento(double sequencialPedido) = 0;
};

} // namespace pedido
