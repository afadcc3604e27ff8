#pragma once

// Statement texts of the item window's expedition-criteria tab, as the
// module sends them (named parameters only).

#include <QString>

namespace itempedido {

// Q_CriterioExpedicao: the item's criteria (SEQUENCIAL_ITEM_PEDIDO), and the
// three statements of Upd_CriterioExpedicao, which never write AUTOMATICO.
QString SqlCriterioExpedicao();
QString SqlInsereCriterioExpedicao();
QString SqlAlteraCriterioExpedicao();
QString SqlExcluiCriterioExpedicao();
// Q_Peso: the stored item's units (QUANTIDADE), composition counted; 0 by weight.
QString SqlPesoCriterio();
// The stored criteria's quantities of an item sold by unit (0 otherwise).
QString SqlTotalCriterios();
// Sales orders with an item of the product (SEQUENCIAL_PRODUTO).
QString SqlPesquisaOrdemVenda();
// Active slaughter destinations.
QString SqlPesquisaDestinoAbate();

// What the item's delete removes with it: its criteria.
QString SqlExcluiCriteriosDoItem();

} // namespace itempedido
