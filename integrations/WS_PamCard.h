#pragma once

// The client side of the freight-card service: the port WSTransacional
// (document/literal SOAP 1.1, an empty SOAP action, no declared encoding)
// with its one generic operation `execute` over key and value pairs. Its
// namespace is the freight-card root of the settings ([ServiceRoots]
// FreightCard); only the request element `execute` stands in it: `arg0`
// and everything below it, and the answer's "return" with its "fields",
// carry no namespace. Registered at load; nothing calls it and the module
// holds no address for it.

#include "ContratoDeclarado.h"
#include "Registry.h"
#include "Remotable.h"
#include "SoapProxy.h"

#include <QString>

#include <memory>

namespace pamcard {

// The port, the list responseTO and the classes requestTO and fieldTO
// into `registry`, under the freight-card root `root`.
void RegistraPamCard(soap::Registry &registry, const QString &root);
// The contract the load registered.
declarados::ContratoDeclarado &ContratoPamCard();

} // namespace pamcard

// One key and value pair.
class fieldTO : public soap::TRemotable
{
public:
    static const soap::TypeDescriptor Type;
    static const soap::MemberDescriptor Members[];
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    const QString &key() const { return Fkey; }
    void Setkey(const QString &v) { soap::SetSpecified(Fkey, Fkey_Specified, v); }
    bool key_Specified() const { return Fkey_Specified; }
    const QString &value() const { return Fvalue; }
    void Setvalue(const QString &v) { soap::SetSpecified(Fvalue, Fvalue_Specified, v); }
    bool value_Specified() const { return Fvalue_Specified; }

    QString Fkey;
    bool Fkey_Specified = false;
    QString Fvalue;
    bool Fvalue_Specified = false;
};

// The answer: the pairs, owned by whoever receives them.
using responseTO = soap::MessageList<fieldTO>;

// The transaction request: its context, then one "fields" element per pair
// with no element around them. It owns its pairs.
class requestTO : public soap::TRemotable
{
public:
    static const soap::TypeDescriptor Type;
    static const soap::MemberDescriptor Members[];
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    const QString &context() const { return Fcontext; }
    void Setcontext(const QString &v) { soap::SetSpecified(Fcontext, Fcontext_Specified, v); }
    bool context_Specified() const { return Fcontext_Specified; }
    soap::ItemsOf<fieldTO> fields() const { return soap::ItemsOf<fieldTO>(Ffields); }
    responseTO Setfields(responseTO v)
    {
        return soap::ExchangeList(Ffields, Ffields_Specified, std::move(v));
    }
    bool fields_Specified() const { return Ffields_Specified; }

    QString Fcontext;
    bool Fcontext_Specified = false;
    soap::RemotableList Ffields;
    bool Ffields_Specified = false;
};

class WSTransacional : public soap::SoapProxy
{
public:
    WSTransacional(const soap::Registry &registry, const QString &address,
                   soap::TransportOptions options = {});

    // The pairs of the answer, the caller's.
    responseTO execute(const requestTO *arg0) const;
};
