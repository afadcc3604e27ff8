#pragma once

// The writes of the load assembly without its widgets: putting a candidate
// order, an order of another manifest, a re-delivery or a whole delivery
// sector on a manifest, taking orders off it and closing up the loading
// order after a removal; each one unit of work that reads again inside
// itself what the window saw. With the window's widget-free rules: the
// production check, the row colours and the integrated-manifest check.

#include "RomaneioCarga.h"

#include "TDateTime.h"
#include "Variant.h"

#include "UiTypes.h"

#include <QString>

class TQuery;

#include <memory>
#include <optional>
#include <vector>

namespace romaneio {

// An addition refused inside its unit: nothing of that row was written.
class RecusaMontagem : public Exception
{
public:
    using Exception::Exception;
};

// Who put the orders on the manifest, and when.
struct InclusaoRomaneio
{
    QString usuario;
    TDateTime data;
};

// A candidate (`romaneioVisto` 0) or an order of another manifest goes on
// `romaneio`. Refused when it is no longer where the list showed it.
void AtribuiPedido(double pedido, double romaneioVisto, double romaneio, const InclusaoRomaneio &inclusao);
// AtribuiPedido for the orders of one action, one after another, each still
// its own unit: the check and the write prepared once for all of them.
class AtribuicaoDePedidos
{
public:
    AtribuicaoDePedidos();
    ~AtribuicaoDePedidos();
    AtribuicaoDePedidos(const AtribuicaoDePedidos &) = delete;
    AtribuicaoDePedidos &operator=(const AtribuicaoDePedidos &) = delete;
    void Atribui(double pedido, double romaneioVisto, double romaneio, const InclusaoRomaneio &inclusao);

private:
    std::unique_ptr<TQuery> situacao_, atribui_;
};
// A re-delivery of the report goes on `romaneio`. Refused when it was put on
// a manifest for that report meanwhile.
void AtribuiReentrega(double pedido, const Variant &boletim, double romaneio,
                      const InclusaoRomaneio &inclusao);
// Every free order of the delivery sector and customer city goes on
// `romaneio`, and every order of the manifest is marked as put on by
// `inclusao`.
void AtribuiSetor(double empresa, double setor, double cidade, double romaneio,
                  const InclusaoRomaneio &inclusao);
// The customers of the orders AtribuiSetor would put on.
std::vector<double> ClientesDoSetor(double empresa, double setor, double cidade);

// Takes the load's order off the manifest: a re-delivery through its
// procedure, another through DESFAZ_ATRIBUI_ROMANEIO. Refused
// (RecusaRemocao) when it is no longer on that manifest.
void DesfazAtribuicao(const PedidoDaCarga &pedido);
// The numbers of the orders being taken off, under key 99 (0 for none).
void GuardaOrdensRemovidas(const std::vector<Variant> &ordens);
// From the smallest number under key 99 (M) on, the manifest's active
// orders are numbered M, M + 1, ... (from 1 when M is 0); lower numbers and
// empty ones stay. One unit.
void RenumeraAposRemocao(double romaneio);
// The numbers of the orders, among `pedidos`, that have boxes on their
// items; re-deliveries only with `contaReentregas`.
QStringList PedidosExpedidos(const std::vector<double> &pedidos, bool contaReentregas = false);

// The order is still being produced: the company produces to order and the
// order is neither waiting ("ES") nor finished ("FI").
bool EmProducao(const QString &situacaoProducao, double utilizaProducaoEncomenda);

// The colour of a row's text: the selection's white, red for a holiday in
// the delivery window, green for a billing preference after `hoje`, blue for
// advance billing where the list shows it, black otherwise.
TColor CorDaLinhaMontagem(bool selecionada, double feriados, const Variant &preferencia,
                          const TDateTime &hoje, bool faturamentoAntecipado);
// The selection's background, dark blue.
TColor FundoSelecionadoMontagem();

// What the routing system made of the manifest's orders.
struct Roteirizacao
{
    bool possui = false;
    QString descricao;
    QString roteirizador;
};
Roteirizacao LeRoteirizacao(double romaneio);
// The load may change: not integrated, or the user may change integrated
// manifests.
bool PodeAlterarCarga(const Roteirizacao &r);
QString TituloDaMontagem(double romaneio, const Roteirizacao &r);

} // namespace romaneio
