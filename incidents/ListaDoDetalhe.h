#pragma once

// What the incident record window reads from the list window that opens it:
// the header's data source, the company's traceability switch, the stock
// control version, the situation filter, the customer document lookups and
// the refresh after closing. The list window answers through an adapter.

#include "Variant.h"

#include <QString>

class TDataSource;

namespace boletim {

class ListaDoDetalhe
{
public:
    virtual ~ListaDoDetalhe() = default;
    virtual TDataSource *DS_MainTable() const = 0;
    // RASTREABILIDADE_REFATURAMENTO of the list's company.
    virtual int xRastreabilidade_Refaturamento() const = 0;
    virtual int VERSAO_CONTROLE_ESTOQUE() const = 0;
    // The user accepted another partial report of the same document.
    virtual bool xExisteOutroBO() const = 0;
    // The situation filter shows "Pendentes".
    virtual bool Pendentes() const = 0;
    // The customer's CGC as text.
    virtual QString retornaCGCCliente(const Variant &P_Cliente) = 0;
    // The customer with that document (its digits: a shown one may carry its
    // dots, slash and dash); 0 for an empty text; shows a warning and aborts
    // when no customer has it.
    virtual double validaCGCRetornaCodigoCliente(const QString &p_cgc) = 0;
    // The customer-filter exit, which refreshes the list.
    virtual void edtClienteExit() = 0;
};

} // namespace boletim
