#pragma once

// The client side of the system's own postal-code service: the port
// IZQHCep (RPC style, SOAP-encoded, SOAP 1.1) with its nine operations in
// order, of which the module calls ConsultaCep and ConsultaEndereco, and the
// message CepStruct with its array CepStructArray.
//
// The namespaces are the service's own URNs; only the address follows the
// postal-code root ([ServiceRoots] PostalCode), which the load sets.
// GetIZQHCep binds the port for one call: an empty address becomes the root
// + "/WS/ConsultaCepWS.dll/soap/IZQHCep", a given one is used as it stands.
// Every call raises ERemotableException for a Fault and ESOAPHTTPException
// when no readable answer came (SoapProxy.h).

#include "ProvedorAppServer.h"
#include "Registry.h"
#include "Remotable.h"
#include "SoapProxy.h"

#include <QString>

#include <memory>

namespace wscep {

inline constexpr char SoapPath[] = "/WS/ConsultaCepWS.dll/soap/IZQHCep";

// The contract's message, array and port.
const soap::Registry &ContratoCep();
// The postal-code root the addresses follow (set at load; tests set theirs).
void DefineRaizCep(const QString &root);
const QString &RaizCep();
// How GetIZQHCep's ports reach the service (tests shorten the waits).
void DefineTransporteCep(const soap::TransportOptions &options);
const soap::TransportOptions &TransporteCep();

} // namespace wscep

// One address of the service; all six elements are always written.
class CepStruct : public soap::TRemotable
{
public:
    static const soap::TypeDescriptor Type;
    static const soap::MemberDescriptor Members[];
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    const QString &cod_munic() const { return Fcod_munic; }
    void Setcod_munic(const QString &value) { Fcod_munic = value; }
    const QString &cep() const { return Fcep; }
    void Setcep(const QString &value) { Fcep = value; }
    const QString &endereco() const { return Fendereco; }
    void Setendereco(const QString &value) { Fendereco = value; }
    const QString &uf() const { return Fuf; }
    void Setuf(const QString &value) { Fuf = value; }
    const QString &nome_munic() const { return Fnome_munic; }
    void Setnome_munic(const QString &value) { Fnome_munic = value; }
    const QString &bairro() const { return Fbairro; }
    void Setbairro(const QString &value) { Fbairro = value; }

    QString Fcod_munic, Fcep, Fendereco, Fuf, Fnome_munic, Fbairro;
};

using CepStructArray = soap::MessageList<CepStruct>;

// The provider operations (ProvedorAppServer.h), then the two lookups.
class IZQHCep : public appserver::ProvedorAppServer
{
public:
    IZQHCep(const QString &address, soap::TransportOptions options = {});

    CepStructArray ConsultaCep(const QString &pHashAut, const QString &cep, const QString &pInfo) const;
    CepStructArray ConsultaEndereco(const QString &pHashAut, const QString &endereco, const QString &bairro,
                                    const QString &nome_munic, const QString &uf, int limit,
                                    const QString &pInfo) const;
};

// The port bound to `Addr`, or to the root's address when it is empty. The
// service's description is not read: UseWSDL raises ESOAPException.
std::unique_ptr<IZQHCep> GetIZQHCep(bool UseWSDL = false, const QString &Addr = {});
