// The record window's way into the load-manifest and warehouse-shipment
// windows: the manifest of the report's sales order ("&Detalhes Romaneio")
// and the shipment a warehouse report made ("Altera Item").

#include "U_BoletimOcorrenciaDetalhe.h"

#include "BoletimPedidosSQL.h"

#include "ModuleQuery.h"
#include "U_RemessaArmazem.h"
#include "U_Romaneio.h"

#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"

// Opens the manifest and shipment windows on the record that the report points to.
// b_detalhesRomaneioClick finds the order's manifest, hands its key, date and company to the
// manifest window and calls its edit handler. AlteraRemessaArmazem runs the text of
// Q_RemessaArmazem in the shipment window's own table, keyed by the report's shipment.
std::unique_ptr<TQuery> TF_BoletimOcorrenciaDetalhe::CriaQ_RemessaArmazem()
{
    auto q = ModuleQuery(boletim::SqlRemessaArmazemBoletim());
    q->Name = QStringLiteral("Q_RemessaArmazem");
    return q;
}

std::unique_ptr<TDataSource> TF_BoletimOcorrenciaDetalhe::CriaDS_RemessaArmazem(TQuery *remessa)
{
    return std::make_unique<TDataSource>(remessa);
}

void TF_BoletimOcorrenciaDetalhe::b_detalhesRomaneioClick(TObject *)
{
    auto romaneio = ModuleQuery(boletim::SqlRomaneioDoPedido());
    romaneio->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))
        ->SetValue(MainTable->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->Value());
    romaneio->Open();
    // An order without a manifest ends here quietly, before any window is created.
    if (romaneio->IsEmpty() || romaneio->FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->AsFloat() <= 0)
        return;
    FormPtr<TF_Romaneio> lista(CreateForm<TF_Romaneio>(this));
    F_Romaneio = lista.get();
    // These values must be set before FormShow and B_AlteraClick, which are called directly as if
    // the user had opened the list and pressed edit.
    lista->OrigemAcesso = 1;
    lista->vDataRomaneio = romaneio->FieldByName(QStringLiteral("DATA"))->AsDateTime();
    lista->vSequencialRomaneio = romaneio->FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->AsFloat();
    lista->vCodEmpresa = romaneio->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->AsFloat();
    lista->FormShow(lista.get());
    lista->B_AlteraClick(lista.get());
}

void TF_BoletimOcorrenciaDetalhe::AlteraRemessaArmazem()
{
    FormPtr<TF_RemessaArmazem> lista(CreateForm<TF_RemessaArmazem>(this));
    F_RemessaArmazem = lista.get();
    TQuery *remessa = lista->MainTable;
    remessa->Close();
    // The text is replaced while the table is closed, and before the parameter is set, because the
    // parameter belongs to the new statement.
    remessa->SQL->SetText(Q_RemessaArmazem->SQL->Text());
    remessa->ParamByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM"))
        ->SetAsFloat(MainTable->FieldByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM"))->AsFloat());
    remessa->Open();
    lista->AlteraRemessaBO();
}
