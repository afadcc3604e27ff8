#include "U_RemessaArmazem.h"

#include "CamposLeitura.h"
#include "RomaneioSQL.h"
#include "U_RemessaArmazemDetalhe.h"

#include "CriaControle.h"

#include "ExtCtrls.h"
#include "Menus.h"
#include "TQuery.h"
#include "cxGrid.h"

TF_RemessaArmazem *F_RemessaArmazem = nullptr;

namespace {

const romaneio::ColunaDeLeitura ColunasListaRemessa[] = {
    {"ID_REMESSA_ARMAZENAGEM", "Remessa", 80}, {"DATA_EXPEDICAO", "Data Expedição", 100},
    {"DESCRICAO_ARMAZEM", "Armazem", 260},     {"SITUACAO", "Situação", 70},
    {"SEQUENCIAL_PEDIDO", "Pedido", 80},
};

} // namespace

TF_RemessaArmazem::TF_RemessaArmazem(TComponent *owner) : TF_EntryGrid5(owner)
{
    SetName(QStringLiteral("F_RemessaArmazem"));
    SetCaption(QStringLiteral("Remessa de Armazenamento"));
    SetBounds(0, 0, 820, 420);
    MainTable->SQL->SetText(romaneio::SqlRemessaArmazem());
    cxGrid1 = CriaControle<TcxGrid>(this, this, "cxGrid1", 0, 40, 820, 380);
    cxGrid1->SetAlign(alClient);
    cxGridTV = romaneio::CriaVisaoDeLeitura(cxGrid1, this, DS_MainTable, ColunasListaRemessa);
    Detalhe_ = CreateForm<TF_RemessaArmazemDetalhe>(this);
    Detalhe_->SetLista(this);
}

TF_RemessaArmazem::~TF_RemessaArmazem()
{
    if (F_RemessaArmazem == this)
        F_RemessaArmazem = nullptr;
}

void TF_RemessaArmazem::AlteraRemessaBO()
{
    for (TControl *c :
         std::initializer_list<TControl *>{Detalhe_->B_Novo, Detalhe_->B_Grava, Detalhe_->B_LiberarExpedicao})
        c->SetVisible(false);
    for (TMenuItem *m : {Detalhe_->Novo1, Detalhe_->Grava1})
        m->SetVisible(false);
    if (!MainTable->Active() || MainTable->IsEmpty())
        return;
    F_RemessaArmazemDetalhe = Detalhe_;
    Detalhe_->AlteraRegistro(MainTable);
}
