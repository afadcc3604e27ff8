#pragma once

// The client side of the route-planning service: the port
// VisiLog_Rotas_PRO_WSSoap (document/literal SOAP 1.1, "utf-8") with its
// three operations on texts, in the namespace of the service root
// ([ServiceRoots] RiskManagement, the same root as the risk-management
// port's) + "/", its actions that namespace + the operation. Registered at
// load; nothing calls it and the module holds no address or key for it.
// Each answer's text is read from "<operation>Result".

#include "ContratoDeclarado.h"
#include "Registry.h"
#include "SoapProxy.h"

#include <QString>

namespace visilog {

// The port into `registry`, under the service root `root`.
void RegistraVisilog(soap::Registry &registry, const QString &root);
// The contract the load registered.
declarados::ContratoDeclarado &ContratoVisilog();

} // namespace visilog

class VisiLog_Rotas_PRO_WSSoap : public soap::SoapProxy
{
public:
    VisiLog_Rotas_PRO_WSSoap(const soap::Registry &registry, const QString &address,
                             soap::TransportOptions options = {});

    QString getRotas(const QString &SeacAut, const QString &Lote, const QString &status,
                     const QString &codRota, const QString &date) const;
    QString deletePedidosLote(const QString &SeacAut, const QString &Lote,
                              const QString &Justificativa) const;
    QString getRotasPer(const QString &SeacAut, const QString &Lote, const QString &status,
                        const QString &codRota, const QString &dateI, const QString &dateF) const;
};
