#pragma once

// The registry of one contract module: its message types, enumerations,
// lists, named simple types and ports, each bound to its namespace URI (the module's root
// followed by the descriptor's namespace) and XML name. A type is found by
// (namespace, XML name) and by each of its class names (the type class,
// then the element classes registered as its aliases).
//
// Registering the same thing again does nothing; binding a name that is
// taken to something else raises ESOAPException naming both, so two
// contracts that disagree are caught at start-up rather than on the wire.

#include "Descriptors.h"

#include <QHash>
#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

namespace soap {

// A port as registered: its descriptor with the namespace and the SOAP
// action template made whole.
struct PortBinding
{
    const PortDescriptor *port = nullptr;
    QString nameSpace;
    QString soapAction; // "%operationName%" still in it

    const OperationDescriptor *Operation(QAnyStringView name) const;
    QString SoapActionOf(const OperationDescriptor &operation) const;
};

class Registry
{
public:
    explicit Registry(QString name) : Name_(std::move(name)) {}
    Registry(const Registry &) = delete;
    Registry &operator=(const Registry &) = delete;

    const QString &Name() const { return Name_; }

    // The type under (root + type.nameSpace, type.xmlName), known also by
    // its class name and by each of `aliases` (its element classes).
    void RegisterType(const TypeDescriptor &type, const QString &root,
                      std::initializer_list<const char *> aliases = {});
    void RegisterEnumeration(const EnumDescriptor &enumeration, const QString &root);
    void RegisterList(const ListDescriptor &list, const QString &root);
    void RegisterPort(const PortDescriptor &port, const QString &root);
    void RegisterSimpleType(const SimpleTypeDescriptor &simple, const QString &root);

    const TypeDescriptor *FindType(QStringView nameSpace, QStringView xmlName) const;
    const TypeDescriptor *FindClass(QAnyStringView className) const;
    const EnumDescriptor *FindEnumeration(QStringView nameSpace, QStringView xmlName) const;
    const ListDescriptor *FindList(QStringView nameSpace, QStringView xmlName) const;
    const PortBinding *FindPort(QAnyStringView name) const;
    const SimpleTypeDescriptor *FindSimpleType(QStringView nameSpace, QStringView xmlName) const;

    // The namespace each was registered under; raises ESOAPException for
    // one this registry does not hold.
    const QString &NamespaceOf(const TypeDescriptor &type) const;
    const QString &NamespaceOf(const ListDescriptor &list) const;
    const QString &NamespaceOf(const EnumDescriptor &enumeration) const;
    const QString &NamespaceOf(const SimpleTypeDescriptor &simple) const;

    // How many registrations took effect (types, aliases, enumerations,
    // lists, simple types and ports); a repeated registration adds none.
    int Size() const { return Size_; }

private:
    void Bind(QHash<QString, const void *> &byName, const QString &key, const void *what,
              const QString &told);
    void BindNamespace(const void *what, const QString &nameSpace, const QString &told);
    const QString &NamespaceOfAny(const void *what, const char *xmlName) const;

    QString Name_;
    QHash<QString, const void *> Types_; // "namespace name" and "#ClassName"
    QHash<QString, const void *> Enumerations_;
    QHash<QString, const void *> Lists_;
    QHash<QString, const void *> SimpleTypes_;
    QHash<const void *, QString> Namespaces_;
    std::vector<std::pair<QString, PortBinding>> Ports_;
    int Size_ = 0;
};

} // namespace soap
