#pragma once

#include "C_DetailGridBase.h"

class TColumn;

// The record window base: edits the list's MainTable handed over by
// NovoRegistro, AlteraRegistro, ConsultaRegistro or ExcluiRegistro, saves
// in a transaction with Grava, asks about pending changes on close and opens
// read-only without the update right. Derived windows place their controls
// on the list's data source and call the base's handlers from theirs.
class TF_DetailGrid5 : public TDetailGridBase
{
    Q_OBJECT
public:
    explicit TF_DetailGrid5(TComponent *owner = nullptr);

    // Deletes the current record without showing the window: asks IDS_0
    // when `Pergunta`, otherwise deletes only when `Retorno` is mrYes.
    void ExcluiRegistro(TQuery *MTable, bool Pergunta, int Retorno);

    void Novo() final { TDetailGridBase::Novo(); }
    void Grava() final { TDetailGridBase::Grava(); }
    void ExecutaOnExit() override;
    // Sorts a data grid's query by the clicked column, ascending.
    void CliqueTitulo(TColumn *Column);

    void B_NovoClick(TObject *sender) override;
    void B_GravaClick(TObject *sender) override;
    void FormCreate(TObject *sender) override;
    void FormShow(TObject *sender) override;
    void FormClose(TObject *sender, TCloseAction &action) override;

    TsiLang *siLang_F_DetailGrid5 = nullptr;

protected:
    bool RestauraEstadosAposConsulta() const override { return true; }
};
