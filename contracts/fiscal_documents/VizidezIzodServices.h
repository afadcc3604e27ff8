#pragma once

// The client of the NF-e retrieval service (an ASMX port): one invoice's
// data by its access key, or a month's list of invoices of one kind, each
// answered as the service's XML text. The caller gives the address and the
// service account with every call; the port keeps neither.

#include "Registry.h"
#include "SoapProxy.h"
#include "SoapReader.h"

#include <QString>

#include <memory>
#include <vector>

namespace transporte {

class VizidezIzodServicesSoap : public soap::SoapProxy
{
public:
    VizidezIzodServicesSoap(const soap::Registry &registry, const QString &address,
                            soap::TransportOptions options = {});

    QString ObterDadosNFe(const QString &userName, const QString &Password, const QString &chaveNFe) const;
    QString ObterListagemNFe(const QString &userName, const QString &Password, int tipoNfe,
                             const QString &PeriodoMesAno) const;
};

std::unique_ptr<VizidezIzodServicesSoap>
BindVizidezIzodServicesSoap(const soap::Registry &registry, const QString &address,
                            const soap::TransportOptions &options = {});

// The port with its action rule and its two named string result types.
void RegisterVizidezIzodServices(soap::Registry &registry);

// The result among the element children of an answer's wrapper: the only
// one, or among several the one named Result or Return (case ignored); as
// its text, or its child nodes written out in document order. Raises
// ESOAPReadException when no element, or no such one among several, is
// there.
QString SoleResultText(std::vector<soap::ChildContent> children);

// Refuses, with the reason, a plain http address that is not this machine's:
// the account's password travels in the request body.
void RefuseCleartextRemote(const QString &address);

} // namespace transporte
