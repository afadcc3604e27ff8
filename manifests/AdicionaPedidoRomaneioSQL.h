#pragma once

// The statements of the window that puts closed orders on a manifest and
// releases it for shipping, and of its manifest-number dialog.

#include <QString>

namespace romaneio::atribuicao {

// The candidates: closed orders of the company on no manifest, of one sales
// team (by its code, "0" any) or sales region (0 any), ending their
// conditions with the order list's narrowing marker. The delivery-date
// variant always applies the issue period, adds the delivery period and
// carries no marker.
QString SqlPedidosEquipe();
QString SqlPedidosRegiao();
QString SqlPedidoEquipeFiltroData();
QString SqlPedidoRegiaoFiltroData();
// The orders of manifest :ROMANEIO of :CODIGO_EMPRESA, in loading order.
QString SqlPedidoRomaneio();

QString SqlFiltrarPorPedido();
QString SqlOrdemCarregamento();
QString SqlUltimaOrdem();
QString SqlMarchant();
QString SqlVerificaRoteirizacao();
QString SqlPermiteAlterarIntegrado();
QString SqlRomaneioDoUsuario();
QString SqlFretePadrao();
QString SqlInsereRomaneio();
QString SqlObjetoCusto();
QString SqlIncluiPedido();
QString SqlGravaOrdem();
QString SqlRenumera();
QString SqlAdicionaDireto();
QString SqlRemovePedidosChave0();
QString SqlExcluiRomaneioVazio();
QString SqlPesoRomaneio();
QString SqlAdiantaOrdem();
QString SqlRetardaOrdem();
QString SqlRomaneiosDoUsuario();

// The release.
QString SqlUtilizaOrdemEntrega();
QString SqlOrdensDescendo();
QString SqlLiberaRomaneio();
QString SqlRomaneioLiberado();
QString SqlObservacoesRomaneio();

// The manifest-number dialog: the creator's manifests without a seal of the
// last 90 days, by team or region; the same restricted to one number.
QString SqlRomaneiosEquipe();
QString SqlRomaneiosRegiao();
QString SqlRomaneioEquipeNumero();
QString SqlRomaneioRegiaoNumero();

} // namespace romaneio::atribuicao

// The same window for companies with a loading sequence: open orders too,
// always the issue period, no narrowing marker; the manifest in its stored
// order. Lists of keys are bound through TELVO.CLAUSULA_IN under :CHAVE.
namespace romaneio::carregamento {

QString SqlPedidosEquipe();
QString SqlPedidosRegiao();
QString SqlPedidoEquipeFiltroData();
QString SqlPedidoRegiaoFiltroData();
QString SqlPedidoRomaneio();
// A shared statement with this window's program tag.
QString ComTagCarregamento(QString texto);
QString SqlPesoRomaneio();
// The listed orders whose category's cost object is not manifest
// :SEQUENCIAL_ROMANEIO's.
QString SqlValidaObjetoCusto();
// The first listed order cancelled or already on another manifest.
QString SqlPedidosEmOutroRomaneio();
QString SqlIncluiPedido();
QString SqlOrdemDaAdicao();
QString SqlRemovePedidos();
QString SqlExcluiRomaneioVazio();
QString SqlLiberaRomaneio();

} // namespace romaneio::carregamento
