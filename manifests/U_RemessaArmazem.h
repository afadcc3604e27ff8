#pragma once

#include "C_EntryGrid5.h"

class TF_RemessaArmazemDetalhe;
class TcxGrid;

// The warehouse storage shipment list. Its MainTable takes the parameter
// ID_REMESSA_ARMAZENAGEM; an incident report replaces its text by a
// one-shipment statement of its own, opens it and calls AlteraRemessaBO.
// Here it stands in for the full list.
class TF_RemessaArmazem : public TF_EntryGrid5
{
    Q_OBJECT
public:
    explicit TF_RemessaArmazem(TComponent *owner = nullptr);
    ~TF_RemessaArmazem() override;

    TcxGrid *cxGrid1 = nullptr; // the shipments (MainTable), read-only

    // Made with the list and released with it.
    TF_RemessaArmazemDetalhe *Detalhe() const { return Detalhe_; }

    // Opens the current shipment in the record window to look at only: no
    // new record, no save and no release there.
    void AlteraRemessaBO();

private:
    TF_RemessaArmazemDetalhe *Detalhe_ = nullptr;
};

extern TF_RemessaArmazem *F_RemessaArmazem;
