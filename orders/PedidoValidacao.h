#pragma once

// Rules of the order header's save checks that need no window: the freight
// kind and who may be charged it, the refusal texts built from what was
// read, the registry status by the lookup's result and its caption, the
// agreement's discount columns and the discount caps.

#include "Variant.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace pedido {

// "F" for freight modalities 1, 2 and 4, else "C".
QString TipoFrete(int codigoModalidadeFrete);

// A product without a tax group for the destination: its code, a blank and
// the first 20 characters of its description.
QString LinhaProdutoSemGrupoIcms(const QString &codigoProduto, const QString &descricao);
QString MensagemItensSemGrupoIcms(const QString &categoria, const QString &destino, const QString &grupoIcms,
                                  const QStringList &produtos);

// A postal code with its city as read; `cidade` and `ibge` are null when the
// postal code has no city.
struct EnderecoLido
{
    Variant cep;
    Variant idCidade;
    Variant cidade;
    Variant ibge;
};
// The refusal for the address of the customer's entity (`daEntidade`) or of
// the customer itself; nothing when the address is complete.
std::optional<QString> RecusaEndereco(const EnderecoLido &endereco, bool daEntidade);

// The registry status by the lookup's result: "H" for 0, 2 and -1, "B" for
// 1, "N" for anything else (9, a failure).
QString SituacaoSefazPorResultado(int resultado);
// The caption of a status ("F", "H", "B", anything else).
QString TextoSituacaoSefaz(const QString &situacao);

// The agreement's value and addition: its financial discount when above 0,
// else its instruction discount (empty values as 0).
struct DescontoAcordo
{
    double valor = 0;
    double acrescer = 0;
};
DescontoAcordo DescontoDoAcordo(const Variant &financeiro, const Variant &financeiroAcrescido,
                                const Variant &instrucao, const Variant &instrucaoAcrescido);

// The first discount above its cap (a cap of 0 is none), as its refusal.
struct DescontosPedido
{
    double promocional = 0, especial = 0, financeiro = 0;
};
std::optional<QString> RecusaDescontos(const DescontosPedido &descontos, const DescontosPedido &limites);

// Freight charged to the customer is allowed only under modality 0 or 3.
std::optional<QString> RecusaFreteCobrado(int codigoModalidadeFrete, bool cobraFrete);

// The refusal of a category open neither to whom the company's filter asks
// (0 the agent, 1 the customer, else both) nor to the order's company.
QString RecusaCategoriaNaoPermitida(int filtroCategoria);

// A shipped order moved between categories that differ in entry consistency.
QString RecusaConsistenciaEntrada(const QString &categoriaAnterior, const QString &categoriaNova);

// The customer's SUFRAMA registration expired on `validade` (dd/mm/yyyy).
QString RecusaSuframaVencida(const QString &validade);

} // namespace pedido
