#pragma once

#include "C_DetailGridBase.h"

// The older record window base, used by the load-manifest record windows:
// the same protocol with Novo and Grava overridable, a fixed delete
// question, the exit check run by Grava itself and no title sort.
class TF_DetailGrid2 : public TDetailGridBase
{
    Q_OBJECT
public:
    explicit TF_DetailGrid2(TComponent *owner = nullptr);

    // Always asks "Deseja excluir registro?" first.
    void ExcluiRegistro(TQuery *MTable);

    void Grava() override;
    void ExecutaOnExit() override;

    void FormCreate(TObject *sender) override;
    void FormShow(TObject *sender) override;
    void FormClose(TObject *sender, TCloseAction &action) override;

protected:
    bool RestauraEstadosAposConsulta() const override { return false; }
};
