#pragma once

// Statement texts of a report's returned items: the record window's item
// list with its derived columns and the three statements of its update
// object.

#include <QString>

namespace boletim {

// Parameter ID_BOLETIM_OCORRENCIA_DEV. Every stored column of the report's
// items, with the figures derived from the item's unit (empty is "KG"), its
// shipped box and its order item; by destination customer, then product.
QString SqlItensBoletim();
QString SqlInsereItemBoletim();
QString SqlAlteraItemBoletim();
QString SqlExcluiItemBoletim();

} // namespace boletim
