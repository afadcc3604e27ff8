#pragma once

// The client side of the system's own destined-documents service: the port
// IZQH (RPC style, SOAP-encoded, SOAP 1.1, "urn:U_ZQH-IZQH", actions "#" +
// the operation) with its nine operations in order, and the invoice
// NFeStruct with its array NFeStructArray in "urn:U_ZQH". Registered at
// load; nothing calls it and the module holds no address for it.
//
// ConsultaNotasDestinadas sends `customwhere` as the service's own query
// fragment: a caller must never put a user's text in it.

#include "ContratoDeclarado.h"
#include "ProvedorAppServer.h"
#include "Registry.h"
#include "Remotable.h"

#include <QString>

namespace wsmde {

inline constexpr char PortNamespace[] = "urn:U_ZQH-IZQH";
inline constexpr char TypesNamespace[] = "urn:U_ZQH";

// NFeStruct, NFeStructArray and the port, into `registry` (URNs of their
// own: `root` is not used).
void RegistraMDE(soap::Registry &registry, const QString &root);
// The contract the load registered.
declarados::ContratoDeclarado &ContratoMDE();

} // namespace wsmde

// One invoice addressed to a company; all fourteen elements are always
// written, in this order.
class NFeStruct : public soap::TRemotable
{
public:
    static const soap::TypeDescriptor Type;
    static const soap::MemberDescriptor Members[];
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    QString Fchave, Fsituacao, Fserie, Fdtautorizacao, Fdtemissao, Fdtcancelamento, Fdocdestinatario,
        Fnomedestinatario, Fcnpj;
    qint32 Fnnf = 0, Fcodnf = 0;
    QString Fxmldestinatario;
    qint32 Feventos = 0;
    QString Femail;
};

using NFeStructArray = soap::MessageList<NFeStruct>;

// The provider operations (ProvedorAppServer.h), then the stored XML and
// the destined invoices.
class IZQH : public appserver::ProvedorAppServer
{
public:
    IZQH(const soap::Registry &registry, const QString &address, soap::TransportOptions options = {});

    quint8 XmlArmazenado(const QString &grupo, const QString &chave) const;
    NFeStructArray ConsultaNotasDestinadas(const QString &grupo, const QString &cnpj,
                                           const QString &datainicial, const QString &datafinal, int limit,
                                           const QString &customwhere) const;
};
