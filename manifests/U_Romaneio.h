#pragma once

#include "C_EntryGrid2.h"

#include "TDateTime.h"

#include <memory>

class TDataSource;
class TF_Romaneio_Detalhe;
class TcxGrid;

// The load-manifest list. Another window opens one manifest through it: it
// sets OrigemAcesso to 1 and the manifest's date, number and company, runs
// FormShow and then B_AlteraClick. Here it stands in for the full list:
// its change action shows the manifest's record window read-only.
class TF_Romaneio : public TF_EntryGrid2
{
    Q_OBJECT
    // The window's own datasets, declared before the pointers taken from them.
    std::unique_ptr<TQuery> Q_Romaneio_;
    std::unique_ptr<TDataSource> DS_Romaneio_;

public:
    explicit TF_Romaneio(TComponent *owner = nullptr);
    ~TF_Romaneio() override;

    // 1: opened by another window for one manifest.
    int OrigemAcesso = 0;
    TDateTime vDataRomaneio;
    double vSequencialRomaneio = 0;
    double vCodEmpresa = 0;

    TQuery *const Q_Romaneio;
    TDataSource *const DS_Romaneio;
    TcxGrid *cxGrid1 = nullptr; // the manifests (DS_Romaneio), read-only

    // Made with the list and released with it.
    TF_Romaneio_Detalhe *Detalhe() const { return Detalhe_; }

    void B_AlteraClick(TObject *sender) override;

protected:
    void AtribuiParametrosLista() override;

private:
    void CriaGrade();
    TF_Romaneio_Detalhe *Detalhe_ = nullptr;
};

extern TF_Romaneio *F_Romaneio;
