/*
 * Turns descriptors and a namespace root into lookup entries, and answers lookups from them.
 * Registration of types, enumerations, lists and simple types first ties the descriptor's address
 * to one namespace, then enters its names through one shared conflict check. Ports take a separate
 * path, a short vector scanned in order. Lookups by name give null when nothing matches, while
 * asking for a descriptor's namespace throws when it was not registered. The tables hold plain
 * pointers, so descriptors must outlive the registry.
 */
#include "Registry.h"

#include "SoapExceptions.h"

namespace soap {

namespace {

// The line break keeps the two parts apart: without it "ab" + "c" and "a" + "bc" would share a
// key. The Find methods build the same key by hand, so a change here must be made there too.
QString KeyOf(const QString &nameSpace, const char *xmlName)
{
    return nameSpace + QLatin1Char('\n') + QLatin1String(xmlName);
}

// Class names share Types_ with the qualified names; the '#' and the absence of a line break keep
// the two sorts of key from meeting.
QString ClassKey(QAnyStringView className)
{
    return QLatin1Char('#') + className.toString();
}

// "{ns}Name", as messages show a qualified name.
QString Told(const QString &nameSpace, const char *xmlName)
{
    return QLatin1Char('{') + nameSpace + QLatin1Char('}') + QLatin1String(xmlName);
}

} // namespace

const OperationDescriptor *PortBinding::Operation(QAnyStringView name) const
{
    for (const OperationDescriptor &operation : port->operations)
        if (QAnyStringView::compare(QLatin1String(operation.name), name) == 0)
            return &operation;
    return nullptr;
}

QString PortBinding::SoapActionOf(const OperationDescriptor &operation) const
{
    // Works on a copy, since replace changes the string in place and the binding's template must
    // serve the next operation. An empty action stays empty.
    QString action = soapAction;
    return action.replace(QLatin1String("%operationName%"), QLatin1String(operation.name));
}

void Registry::Bind(QHash<QString, const void *> &byName, const QString &key, const void *what,
                    const QString &told)
{
    const auto found = byName.constFind(key);
    if (found != byName.constEnd()) {
        // Sameness is the descriptor's address, not its contents: two equal descriptors at
        // different addresses still conflict.
        if (found.value() == what)
            return;
        throw ESOAPException(
            QStringLiteral("Registro SOAP %1: %2 já está registrado para outra definição.").arg(Name_, told));
    }
    byName.insert(key, what);
    // Counts keys, not descriptors: a type with one alias of a different name adds three, for its
    // XML name, its class name and the alias.
    ++Size_;
}

void Registry::BindNamespace(const void *what, const QString &nameSpace, const QString &told)
{
    // Keyed by address, so one descriptor cannot be registered under two roots that give different
    // namespaces.
    const auto found = Namespaces_.constFind(what);
    if (found == Namespaces_.constEnd())
        Namespaces_.insert(what, nameSpace);
    else if (found.value() != nameSpace)
        throw ESOAPException(QStringLiteral("Registro SOAP %1: %2 já está registrado no namespace %3.")
                                 .arg(Name_, told, found.value()));
}

void Registry::RegisterType(const TypeDescriptor &type, const QString &root,
                            std::initializer_list<const char *> aliases)
{
    const QString nameSpace = root + QLatin1String(type.nameSpace);
    const QString told = Told(nameSpace, type.xmlName);
    // Goes first, so that a descriptor already held under another namespace is refused before any
    // name is entered.
    BindNamespace(&type, nameSpace, told);
    Bind(Types_, KeyOf(nameSpace, type.xmlName), &type, told);
    Bind(Types_, ClassKey(QLatin1String(type.className)), &type,
         QStringLiteral("a classe %1").arg(QLatin1String(type.className)));
    for (const char *alias : aliases)
        Bind(Types_, ClassKey(QLatin1String(alias)), &type,
             QStringLiteral("a classe %1").arg(QLatin1String(alias)));
}

void Registry::RegisterEnumeration(const EnumDescriptor &enumeration, const QString &root)
{
    const QString nameSpace = root + QLatin1String(enumeration.nameSpace);
    const QString told = Told(nameSpace, enumeration.xmlName);
    BindNamespace(&enumeration, nameSpace, told);
    // Each sort of descriptor has its own table, so an enumeration and a list may carry the same
    // qualified name.
    Bind(Enumerations_, KeyOf(nameSpace, enumeration.xmlName), &enumeration, told);
}

void Registry::RegisterList(const ListDescriptor &list, const QString &root)
{
    const QString nameSpace = root + QLatin1String(list.nameSpace);
    const QString told = Told(nameSpace, list.xmlName);
    BindNamespace(&list, nameSpace, told);
    Bind(Lists_, KeyOf(nameSpace, list.xmlName), &list, told);
}

void Registry::RegisterSimpleType(const SimpleTypeDescriptor &simple, const QString &root)
{
    const QString nameSpace = root + QLatin1String(simple.nameSpace);
    const QString told = Told(nameSpace, simple.xmlName);
    BindNamespace(&simple, nameSpace, told);
    Bind(SimpleTypes_, KeyOf(nameSpace, simple.xmlName), &simple, told);
}

void Registry::RegisterPort(const PortDescriptor &port, const QString &root)
{
    // An empty action is kept empty instead of becoming the bare root. With root "urn:a",
    // "/%operationName%" becomes "urn:a/%operationName%".
    PortBinding binding{&port, root + QLatin1String(port.nameSpace),
                        *port.soapAction ? root + QLatin1String(port.soapAction) : QString()};
    for (const auto &[name, existing] : Ports_) {
        if (name != QLatin1String(port.name))
            continue;
        // Ports have no entry in Namespaces_, so a different root shows only by comparing the
        // completed strings.
        if (existing.port == &port && existing.nameSpace == binding.nameSpace &&
            existing.soapAction == binding.soapAction)
            return;
        throw ESOAPException(QStringLiteral("Registro SOAP %1: a porta %2 já está registrada de outra forma.")
                                 .arg(Name_, QLatin1String(port.name)));
    }
    // Growing the vector may move its elements, so a pointer from FindPort holds only until
    // another port is registered.
    Ports_.emplace_back(QLatin1String(port.name), std::move(binding));
    ++Size_;
}

const TypeDescriptor *Registry::FindType(QStringView nameSpace, QStringView xmlName) const
{
    // A missing key yields a null pointer. The cast holds because only RegisterType fills Types_.
    return static_cast<const TypeDescriptor *>(
        Types_.value(nameSpace.toString() + QLatin1Char('\n') + xmlName.toString()));
}

const TypeDescriptor *Registry::FindClass(QAnyStringView className) const
{
    return static_cast<const TypeDescriptor *>(Types_.value(ClassKey(className)));
}

const EnumDescriptor *Registry::FindEnumeration(QStringView nameSpace, QStringView xmlName) const
{
    return static_cast<const EnumDescriptor *>(
        Enumerations_.value(nameSpace.toString() + QLatin1Char('\n') + xmlName.toString()));
}

const ListDescriptor *Registry::FindList(QStringView nameSpace, QStringView xmlName) const
{
    return static_cast<const ListDescriptor *>(
        Lists_.value(nameSpace.toString() + QLatin1Char('\n') + xmlName.toString()));
}

const SimpleTypeDescriptor *Registry::FindSimpleType(QStringView nameSpace, QStringView xmlName) const
{
    return static_cast<const SimpleTypeDescriptor *>(
        SimpleTypes_.value(nameSpace.toString() + QLatin1Char('\n') + xmlName.toString()));
}

const PortBinding *Registry::FindPort(QAnyStringView name) const
{
    for (const auto &[portName, binding] : Ports_)
        if (QAnyStringView::compare(portName, name) == 0)
            return &binding;
    return nullptr;
}

const QString &Registry::NamespaceOfAny(const void *what, const char *xmlName) const
{
    const auto found = Namespaces_.constFind(what);
    if (found == Namespaces_.constEnd())
        throw ESOAPException(
            QStringLiteral("Registro SOAP %1: %2 não está registrado.").arg(Name_, QLatin1String(xmlName)));
    // The reference points into the hash, so copy the string if it must survive later
    // registrations.
    return found.value();
}

const QString &Registry::NamespaceOf(const TypeDescriptor &type) const
{
    return NamespaceOfAny(&type, type.xmlName);
}

const QString &Registry::NamespaceOf(const ListDescriptor &list) const
{
    return NamespaceOfAny(&list, list.xmlName);
}

const QString &Registry::NamespaceOf(const EnumDescriptor &enumeration) const
{
    return NamespaceOfAny(&enumeration, enumeration.xmlName);
}

const QString &Registry::NamespaceOf(const SimpleTypeDescriptor &simple) const
{
    return NamespaceOfAny(&simple, simple.xmlName);
}

} // namespace soap
