/*
 * Turns a contract into C++ text: a header and a source for each file marked generated, then the
 * library's forward declarations, tables, registrations and reports. Emit builds a Writer, whose
 * Run has one method build the whole text of each output and hands it to Save. The choice of C++
 * type, accessor and table entry rests on FieldOf, which sorts a TypeRef into a Field, so a new
 * Field has to be added to each switch over it. Declarations and definitions are written by
 * different methods and match because they share helpers. Errors collect in one list and do not
 * stop the run.
 */
#include "ContractEmitter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <map>

namespace soapgen {

namespace {

// How a member is held in its message.
enum class Field {
    String,
    UnsignedByte,
    Short,
    Int,
    Long,
    Double,
    Boolean,
    DateTime,
    Decimal,
    Any,
    Bytes,
    // Stored as a plain int; the accessors and operation signatures cast it to the enum class and
    // back.
    Enumeration,
    Message,
    MessageList,
    StringList,
    IntList,
    AnyList
};

// The pointers are tested before the builtin, so a reference that names a type, an enumeration or
// a list is sorted by that and its builtin is not looked at. The order matters if more than one is
// set: a type wins over an enumeration, an enumeration over a list.
Field FieldOf(const TypeRef &ref)
{
    if (ref.type)
        return Field::Message;
    if (ref.enumeration)
        return Field::Enumeration;
    // The list's item decides. An item that is not a message, a string or Any ends as IntList, an
    // enumeration's among them when its builtin is neither of those two; ListDefinition asks for
    // item.enumeration again to name the item's kind properly.
    if (ref.list)
        return ref.list->item.type                         ? Field::MessageList
               : ref.list->item.builtin == Builtin::String ? Field::StringList
               : ref.list->item.builtin == Builtin::Any    ? Field::AnyList
                                                           : Field::IntList;
    switch (ref.builtin) {
    case Builtin::UnsignedByte:
        return Field::UnsignedByte;
    case Builtin::Short:
        return Field::Short;
    case Builtin::Int:
        return Field::Int;
    case Builtin::Long:
        return Field::Long;
    case Builtin::Double:
        return Field::Double;
    case Builtin::Boolean:
        return Field::Boolean;
    case Builtin::DateTime:
        return Field::DateTime;
    case Builtin::Decimal:
        return Field::Decimal;
    case Builtin::Any:
        return Field::Any;
    case Builtin::Bytes:
        return Field::Bytes;
    // A reference that names nothing at all is held as text, as a string is.
    case Builtin::String:
    case Builtin::None:
        break;
    }
    return Field::String;
}

// Wraps a list definition so that the helpers that take a TypeRef can be asked about it. The
// reference only points at the list, which has to outlive it.
TypeRef ListRef(const ListDef &list)
{
    TypeRef ref;
    ref.list = &list;
    return ref;
}

// Takes over the base as the builtin, so FieldOf sorts a named simple type exactly as it sorts its
// base: one based on Int gives Field::Int and, through KindName, soap::Kind::Int.
TypeRef SimpleRef(const SimpleDef &simple)
{
    TypeRef ref;
    ref.builtin = simple.base;
    ref.simple = &simple;
    return ref;
}

Field ListField(const ListDef &list)
{
    return FieldOf(ListRef(list));
}

// The fields that make a class need a written destructor. Destructor handles these same four, so
// the two have to change together: a field added here alone would give a destructor that does
// nothing for it.
bool HoldsObject(Field field)
{
    return field == Field::Message || field == Field::MessageList || field == Field::DateTime ||
           field == Field::Decimal;
}

// The spelling goes into the generated tables as it stands, so it has to name an enumerator of the
// runtime's soap::Kind.
const char *KindName(Field field)
{
    switch (field) {
    case Field::String:
        return "soap::Kind::String";
    case Field::UnsignedByte:
        return "soap::Kind::UnsignedByte";
    case Field::Short:
        return "soap::Kind::Short";
    case Field::Int:
        return "soap::Kind::Int";
    case Field::Long:
        return "soap::Kind::Long";
    case Field::Double:
        return "soap::Kind::Double";
    case Field::Boolean:
        return "soap::Kind::Boolean";
    case Field::DateTime:
        return "soap::Kind::DateTime";
    case Field::Decimal:
        return "soap::Kind::Decimal";
    case Field::Any:
        return "soap::Kind::Any";
    case Field::Bytes:
        return "soap::Kind::Bytes";
    case Field::Enumeration:
        return "soap::Kind::Enumeration";
    case Field::Message:
        return "soap::Kind::Message";
    case Field::MessageList:
        return "soap::Kind::MessageList";
    case Field::StringList:
        return "soap::Kind::StringList";
    case Field::IntList:
        return "soap::Kind::IntList";
    case Field::AnyList:
        return "soap::Kind::AnyList";
    }
    return "";
}

// A C string literal; bytes beyond ASCII as octal escapes, which never run
// into the characters after them.
QString Literal(const QString &text)
{
    QString out = QStringLiteral("\"");
    // Works on UTF-8 bytes, not on characters: é is the bytes C3 A9 and comes out as \303\251, and
    // a line feed as \012. The width is fixed at three digits because an octal escape takes three
    // at most; a shorter one would swallow a digit that follows it in the text.
    for (const char c : text.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '"' || byte == '\\')
            out += QLatin1String("\\") + QLatin1Char(c);
        else if (byte < 0x20 || byte >= 0x7f)
            out += QStringLiteral("\\%1").arg(byte, 3, 8, QLatin1Char('0'));
        else
            out += QLatin1Char(c);
    }
    return out + QLatin1Char('"');
}

// Makes a namespace usable inside a C++ identifier: each character that is not an ASCII letter or
// digit becomes an underscore, so Serialization.Arrays gives Serialization_Arrays. A leading digit
// is kept, which does no harm because the callers put a prefix before it.
QString Id(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (!c.isLetterOrNumber() || c.unicode() >= 128)
            c = QLatin1Char('_');
    return out;
}

// The namespace is part of the name, so lists of the same XML name in two namespaces get two
// descriptors. The XML name is not passed through Id and has to be a valid piece of an identifier
// already.
QString ListDescriptorName(const ListDef &list)
{
    return QStringLiteral("List_%1_%2").arg(Id(list.nameSpace), list.xmlName);
}

QString SimpleDescriptorName(const SimpleDef &simple)
{
    return QStringLiteral("Simple_%1_%2").arg(Id(simple.nameSpace), simple.xmlName);
}

// The suffix keeps the descriptor apart from the enum class, which has the bare XML name in the
// same C++ namespace. The XML namespace is not part of the name, so an enumeration's XML name has
// to be unique within the library.
QString EnumDescriptorName(const EnumDef &enumeration)
{
    return enumeration.xmlName + QStringLiteral("_Enumeration");
}

// Builds each output as one string and writes it at the end. It keeps no state between outputs but
// the error list, so the text methods can be called in any order and more than once.
class Writer
{
public:
    // The contract, the options and the error list are held by reference and have to outlive the
    // writer.
    Writer(const Contract &contract, const EmitOptions &options, QStringList &errors)
        : Contract_(contract), Options_(options), Errors_(errors),
          Ns_(QStringLiteral("::") + options.cppNamespace)
    {}

    bool Run()
    {
        // The result is not looked at here: if the directory cannot be made, opening the files in
        // it fails and Save records that.
        QDir().mkpath(Options_.outDir);
        // A file's index is its identity: types, enumerations, lists, simple types and ports refer
        // to their file by this number, so the order of Contract_.files must not change during a
        // run.
        for (int file = 0; file < int(Contract_.files.size()); ++file)
            if (Contract_.files[file].generated) {
                Save(Contract_.files[file].stem + QStringLiteral(".h"), Header(file));
                Save(Contract_.files[file].stem + QStringLiteral(".cpp"), Source(file));
            }
        Save(Options_.library + QStringLiteral("Forward.h"), ForwardHeader());
        Save(Options_.library + QStringLiteral("Contract.h"), LibraryHeader());
        Save(Options_.library + QStringLiteral("Contract.cpp"), LibrarySource());
        Save(Options_.library + QStringLiteral("Placeholders.txt"), PlaceholderReport());
        if (!Options_.namespacesHeader.isEmpty())
            Save(Options_.namespacesHeader, NamespacesHeader());
        // Looks at the whole list, so an error that the caller had put there before the run gives
        // false too. The outputs that could be written stay on disk in either case.
        return Errors_.isEmpty();
    }

private:
    // A file that is not generated still takes part in the contract: its types can be bases,
    // members and parameters, and its header is included by its stem, but nothing is written or
    // registered for it.
    bool Emitted(int file) const { return Contract_.files[file].generated; }

    // Writes only when the bytes differ from what is on disk. An unchanged file keeps its
    // modification time, so a build that goes by times does not compile everything that includes
    // it again.
    void Save(const QString &name, const QString &text)
    {
        const QString path = QDir(Options_.outDir).filePath(name);
        const QByteArray bytes = text.toUtf8();
        QFile existing(path);
        if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
            return;
        // The reading handle is let go before the same path is opened again and truncated.
        existing.close();
        QFile out(path);
        // A write that takes fewer bytes than given counts as a failure as well. The message has
        // the path:line: form of the other errors, with 0 because no line is to blame.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
            Errors_ << QStringLiteral("%1:0: cannot be written").arg(path);
    }

    // Puts in the file name without its directory, so the generated text is the same wherever the
    // contract files lie and Save can find it unchanged.
    QString Banner(int file) const
    {
        return QStringLiteral("// Generated by soap_contract_gen from %1: edit that file, not this one.\n")
            .arg(QFileInfo(Contract_.files[file].path).fileName());
    }

    // --- C++ types -------------------------------------------------------

    QString Class(const TypeDef *type) const { return Ns_ + QStringLiteral("::") + type->className; }

    // The type a member is stored as, used also for out parameters, plain results and the aliases
    // of lists that hold no messages. Messages and lists of messages are stored under the
    // runtime's general types, not under their own class, so a header can hold them with the class
    // only declared; the accessors put the class back.
    QString FieldType(const TypeRef &ref) const
    {
        switch (FieldOf(ref)) {
        case Field::String:
            return QStringLiteral("QString");
        case Field::UnsignedByte:
            return QStringLiteral("quint8");
        case Field::Short:
            return QStringLiteral("qint16");
        case Field::Int:
        case Field::Enumeration:
            return QStringLiteral("int");
        case Field::Long:
            return QStringLiteral("qint64");
        case Field::Double:
            return QStringLiteral("double");
        case Field::Boolean:
            return QStringLiteral("bool");
        case Field::DateTime:
            return QStringLiteral("std::optional<soap::XsDateTime>");
        case Field::Decimal:
            return QStringLiteral("std::optional<soap::XsDecimal>");
        case Field::Any:
            return QStringLiteral("soap::AnyValue");
        case Field::Bytes:
            return QStringLiteral("QByteArray");
        case Field::Message:
            return QStringLiteral("soap::RemotablePtr");
        case Field::MessageList:
            return QStringLiteral("soap::RemotableList");
        case Field::StringList:
            return QStringLiteral("QStringList");
        case Field::IntList:
            return QStringLiteral("std::vector<int>");
        case Field::AnyList:
            return QStringLiteral("std::vector<soap::AnyValue>");
        }
        return {};
    }

    // Starts with :: through Ns_, which matters in a class with an element named like its type.
    // For an element Status of enumeration Status the getter casts to ::ns::Status; a bare Status
    // inside the class would find the getter instead.
    QString EnumType(const TypeRef &ref) const
    {
        return Ns_ + QStringLiteral("::") + ref.enumeration->xmlName;
    }

    // Numbers, enumerations and booleans would start with an indeterminate value, so their
    // declarations carry an initializer. The other types construct themselves empty and get none.
    static QString Default(Field field)
    {
        switch (field) {
        case Field::UnsignedByte:
        case Field::Short:
        case Field::Int:
        case Field::Long:
        case Field::Double:
        case Field::Enumeration:
            return QStringLiteral(" = 0");
        case Field::Boolean:
            return QStringLiteral(" = false");
        default:
            return {};
        }
    }

    // --- Headers ---------------------------------------------------------

    QString EnumerationDecl(const EnumDef &enumeration) const
    {
        // The enumerators are written without values, so they count from 0 in the order of
        // cppValues. EnumerationDefinition lists the XML names in the order of values; the two
        // lists have to run in parallel, so that enumerator 2 is also the third name.
        QString out = QStringLiteral("enum class %1 : int {\n").arg(enumeration.xmlName);
        for (const QString &value : enumeration.cppValues)
            out += QStringLiteral("    %1,\n").arg(value);
        out += QStringLiteral("};\nextern const soap::EnumDescriptor %1;\n\n")
                   .arg(EnumDescriptorName(enumeration));
        return out;
    }

    // The accessors of one element: X(), SetX(v) and, when optional,
    // X_Specified(). Those that need a class complete are defined in the
    // source.
    QString Accessors(const TypeDef &type, const ElementDef &element) const
    {
        const QString &x = element.name;
        // Whether there is a flag is decided for the type as a whole: either all its elements have
        // an X_Specified or none has.
        const QString flagArg = type.required ? QString() : QStringLiteral("F%1_Specified, ").arg(x);
        const Field field = FieldOf(element.ref);
        QString out;
        switch (field) {
        // Only declared here; ObjectAccessors writes the bodies into the source. The getter lends
        // a raw pointer, while the setter takes ownership by unique_ptr and hands a unique_ptr
        // back. A change to either signature has to be made in both places.
        case Field::Message:
            out +=
                QStringLiteral("    %1 *%2() const;\n    std::unique_ptr<%1> Set%2(std::unique_ptr<%1> v);\n")
                    .arg(Class(element.ref.type), x);
            break;
        case Field::MessageList:
            out += QStringLiteral("    soap::ItemsOf<%1> %2() const;\n"
                                  "    soap::MessageList<%1> Set%2(soap::MessageList<%1> v);\n")
                       .arg(Class(element.ref.list->item.type), x);
            break;
        case Field::Enumeration:
            out += QStringLiteral("    %1 %2() const { return static_cast<%1>(F%2); }\n")
                       .arg(EnumType(element.ref), x);
            // The cast happens in the generated setter, so callers see only the enum class and the
            // int stays inside the message.
            out += type.required
                       ? QStringLiteral("    void Set%2(%1 v) { F%2 = static_cast<int>(v); }\n")
                             .arg(EnumType(element.ref), x)
                       : QStringLiteral("    void Set%2(%1 v) { soap::SetSpecified(F%2, F%2_Specified, "
                                        "static_cast<int>(v)); }\n")
                             .arg(EnumType(element.ref), x);
            break;
        // The setter hands back the value it replaces, by std::exchange, so the caller decides
        // when the old one goes.
        case Field::DateTime:
        case Field::Decimal: {
            const QString t = FieldType(element.ref);
            out += QStringLiteral("    const %1 &%2() const { return F%2; }\n").arg(t, x);
            out += QStringLiteral("    %1 Set%2(%1 v)\n    {\n").arg(t, x);
            // The flag goes up whatever the value, an empty optional included: setting an element
            // marks it as specified, and the value then says whether there is anything in it.
            if (!type.required)
                out += QStringLiteral("        F%1_Specified = true;\n").arg(x);
            out += QStringLiteral("        return std::exchange(F%1, std::move(v));\n    }\n").arg(x);
            break;
        }
        case Field::UnsignedByte:
        case Field::Short:
        case Field::Int:
        case Field::Long:
        case Field::Double:
        case Field::Boolean: {
            const QString t = FieldType(element.ref);
            out += QStringLiteral("    %1 %2() const { return F%2; }\n").arg(t, x);
            out += type.required ? QStringLiteral("    void Set%2(%1 v) { F%2 = v; }\n").arg(t, x)
                                 : QStringLiteral("    void Set%2(%1 v) { soap::SetSpecified(F%2, %3v); }\n")
                                       .arg(t, x, flagArg);
            break;
        }
        // Texts, bytes, Any values and the lists without messages are read and set by const
        // reference, as they can be costly to copy.
        default: {
            const QString t = FieldType(element.ref);
            out += QStringLiteral("    const %1 &%2() const { return F%2; }\n").arg(t, x);
            out += type.required
                       ? QStringLiteral("    void Set%2(const %1 &v) { F%2 = v; }\n").arg(t, x)
                       : QStringLiteral("    void Set%2(const %1 &v) { soap::SetSpecified(F%2, %3v); }\n")
                             .arg(t, x, flagArg);
            break;
        }
        }
        if (!type.required)
            out += QStringLiteral("    bool %1_Specified() const { return F%1_Specified; }\n").arg(x);
        return out;
    }

    // ClassDecl asks this before it declares the destructor and Definitions before it writes the
    // body, so the two agree. Only the type's own elements count; what a base holds is the matter
    // of the base's own destructor.
    static bool HasDestructor(const TypeDef &type)
    {
        for (const ElementDef &element : type.elements)
            if (HoldsObject(FieldOf(element.ref)))
                return true;
        return false;
    }

    // Writes the class and the element class derived from it. The parts that need other classes
    // complete are left to Definitions; the include of a base's header is left to Header, since a
    // base has to be complete at this point.
    QString ClassDecl(const TypeDef &type) const
    {
        const QString base = type.hasBase ? Class(type.base.type) : QStringLiteral("soap::TRemotable");
        QString out = QStringLiteral("// %1 of %2\nclass %3 : public %4\n{\npublic:\n")
                          .arg(type.xmlName, type.nameSpace, type.className, base);
        out += QStringLiteral("    static const soap::TypeDescriptor Type;\n"
                              "    const soap::TypeDescriptor &Descriptor() const override;\n");
        if (HasDestructor(type))
            out += QStringLiteral("    ~%1() override;\n").arg(type.className);
        if (!type.elements.empty())
            out += QLatin1Char('\n');
        for (const ElementDef &element : type.elements)
            out += Accessors(type, element);
        out += QStringLiteral("\nprivate:\n");
        // A static member of the class, so its initializer in the source may take the addresses of
        // the private fields. It is left out for a type without elements, because C++ has no array
        // of zero length; Definitions makes the same test.
        if (!type.elements.empty())
            out += QStringLiteral("    static const soap::MemberDescriptor Members[];\n");
        // Each field is called F and the element's name, and its flag the same with _Specified.
        // MemberEntry, the accessors and Destructor build these names again on their own, so the
        // pattern has to stay the same in all of them.
        for (const ElementDef &element : type.elements) {
            out += QStringLiteral("    %1 F%2%3;\n")
                       .arg(FieldType(element.ref), element.name, Default(FieldOf(element.ref)));
            if (!type.required)
                out += QStringLiteral("    bool F%1_Specified = false;\n").arg(element.name);
        }
        out += QStringLiteral("};\n// The element of the same name.\nclass %1 : public %2\n{\n};\n\n")
                   .arg(type.elementClass, type.className);
        return out;
    }

    // The alias of a list of messages is the typed soap::MessageList of its item class, though a
    // member of that list is stored as a soap::RemotableList. Any other list is an alias of its
    // storage type: one of ints gives std::vector<int>.
    QString ListDecl(const ListDef &list) const
    {
        const Field field = ListField(list);
        const QString alias = field == Field::MessageList
                                  ? QStringLiteral("soap::MessageList<%1>").arg(Class(list.item.type))
                                  : FieldType(ListRef(list));
        return QStringLiteral("using %1 = %2;\nextern const soap::ListDescriptor %3;\n\n")
            .arg(list.className, alias, ListDescriptorName(list));
    }

    // The C++ parameter of an operation, and how it becomes an Argument.
    QString ParamType(const ParamDef &param) const
    {
        // Out and in-out parameters are non-const references to the storage type, so Outputs can
        // assign to them; an enumeration is the exception and shows its enum class.
        if (param.direction != ParamDef::Direction::In)
            return (param.ref.enumeration ? EnumType(param.ref) : FieldType(param.ref)) +
                   QStringLiteral(" &");
        switch (FieldOf(param.ref)) {
        case Field::UnsignedByte:
            return QStringLiteral("quint8");
        case Field::Short:
            return QStringLiteral("qint16");
        case Field::Int:
            return QStringLiteral("int");
        case Field::Long:
            return QStringLiteral("qint64");
        case Field::Double:
            return QStringLiteral("double");
        case Field::Boolean:
            return QStringLiteral("bool");
        // A nillable date can be left out, so it is an optional by value; one that is not nillable
        // is a plain reference and the caller has to have a value. Decimals follow the same rule.
        case Field::DateTime:
            return param.nillable ? QStringLiteral("std::optional<soap::XsDateTime>")
                                  : QStringLiteral("const soap::XsDateTime &");
        case Field::Decimal:
            return param.nillable ? QStringLiteral("std::optional<soap::XsDecimal>")
                                  : QStringLiteral("const soap::XsDecimal &");
        case Field::Any:
            return QStringLiteral("const soap::AnyValue &");
        case Field::Bytes:
            return QStringLiteral("const QByteArray &");
        case Field::Enumeration:
            return EnumType(param.ref);
        // Messages and lists go in as pointers to const: the caller keeps them, and null stands
        // for an argument not given.
        case Field::Message:
            return QStringLiteral("const %1 *").arg(Class(param.ref.type));
        case Field::MessageList:
            return QStringLiteral("const soap::MessageList<%1> *").arg(Class(param.ref.list->item.type));
        case Field::StringList:
            return QStringLiteral("const QStringList *");
        case Field::IntList:
            return QStringLiteral("const std::vector<int> *");
        case Field::AnyList:
            return QStringLiteral("const std::vector<soap::AnyValue> *");
        case Field::String:
            break;
        }
        return QStringLiteral("const QString &");
    }

    // The expression passed to Invoke for one parameter. OperationDefinition calls it for each
    // parameter in order, so an argument's position is the position of its entry in the parameter
    // table.
    static QString ArgumentOf(const ParamDef &param)
    {
        const QString &p = param.name;
        // An out parameter still takes its place in the list. Dropping it would shift each later
        // argument one entry away from its descriptor.
        if (param.direction == ParamDef::Direction::Out)
            return QStringLiteral("soap::Argument(false)"); // not sent
        switch (FieldOf(param.ref)) {
        case Field::Enumeration:
            return QStringLiteral("static_cast<int>(%1)").arg(p);
        // The cast to the base compiles only where the message class is complete, which is why
        // Referenced adds the files of the parameters' types to the source's includes.
        case Field::Message:
            return QStringLiteral("static_cast<const soap::TRemotable *>(%1)").arg(p);
        // The pointer is tested before List() is called on it, so a null list goes on as a null
        // pointer of the same type.
        case Field::MessageList:
            return QStringLiteral("%1 ? &%1->List() : static_cast<const soap::RemotableList *>(nullptr)")
                .arg(p);
        default:
            return p;
        }
    }

    // Differs from FieldType for messages, lists of messages and enumerations, where the caller
    // gets the contract's own class. A message comes as a unique_ptr, so the caller owns it. An
    // operation without a result is settled first, as its result reference describes nothing.
    QString ResultType(const OperationDef &operation) const
    {
        if (!operation.hasResult)
            return QStringLiteral("void");
        switch (FieldOf(operation.result)) {
        case Field::Message:
            return QStringLiteral("std::unique_ptr<%1>").arg(Class(operation.result.type));
        case Field::MessageList:
            return QStringLiteral("soap::MessageList<%1>").arg(Class(operation.result.list->item.type));
        case Field::Enumeration:
            return EnumType(operation.result);
        default:
            return FieldType(operation.result);
        }
    }

    // The value `ref` names in the Result `from` points at ("result->").
    static QString ValueOf(const TypeRef &ref, const QString &resultType, const QString &from)
    {
        // The text in from ends with its own -> or dot, so a member name can be put straight after
        // it: an Int result with result-> gives result->FInt.
        switch (FieldOf(ref)) {
        case Field::Message:
            // TakeMessage needs the bare class. For an operation's result, resultType is
            // std::unique_ptr<::ns::Foo>; the 16 characters of std::unique_ptr< are dropped from
            // the front and the > from the end, which leaves ::ns::Foo. The number has to change
            // with the text that ResultType writes.
            return from + QStringLiteral("TakeMessage<%1>()").arg(resultType.mid(16).chopped(1));
        case Field::MessageList:
            return QStringLiteral("%1(%2TakeMessages())").arg(resultType, from);
        // Enumerations are read from the same FInt as ints, then cast to the enum class.
        case Field::Enumeration:
            return QStringLiteral("static_cast<%1>(%2FInt)").arg(resultType, from);
        case Field::String:
            return from + QStringLiteral("FText");
        case Field::UnsignedByte:
            return from + QStringLiteral("FUnsignedByte");
        case Field::Short:
            return from + QStringLiteral("FShort");
        case Field::Int:
            return from + QStringLiteral("FInt");
        case Field::Long:
            return from + QStringLiteral("FLong");
        case Field::Double:
            return from + QStringLiteral("FDouble");
        case Field::Boolean:
            return from + QStringLiteral("FBoolean");
        case Field::DateTime:
            return from + QStringLiteral("FDateTime");
        case Field::Decimal:
            return from + QStringLiteral("FDecimal");
        case Field::Any:
            return from + QStringLiteral("FAny");
        case Field::Bytes:
            return from + QStringLiteral("FBytes");
        case Field::StringList:
            return from + QStringLiteral("FTexts");
        case Field::IntList:
            return from + QStringLiteral("FIntegers");
        case Field::AnyList:
            return from + QStringLiteral("FAnys");
        }
        return {};
    }

    // Serves both sides: with an empty owner it is the declaration in the class, with the port's
    // name and :: it heads the definition. Both come from here, so they cannot drift apart.
    QString Signature(const OperationDef &operation, const QString &owner) const
    {
        QStringList params;
        for (const ParamDef &param : operation.params) {
            const QString type = ParamType(param);
            // A type that ends in * or & takes the name directly, others need a space between:
            // const QString &name, but int count.
            params << type +
                          (type.endsWith(QLatin1Char('*')) || type.endsWith(QLatin1Char('&'))
                               ? QString()
                               : QStringLiteral(" ")) +
                          param.name;
        }
        return QStringLiteral("%1 %2%3(%4) const")
            .arg(ResultType(operation), owner, operation.name, params.join(", "));
    }

    // Declares the proxy class, its port descriptor and its Bind function. The bodies come from
    // PortDefinition, which has to keep the same parameters; the default for the options stands
    // only here, since C++ allows it once.
    QString PortDecl(const PortDef &port) const
    {
        QString out =
            QStringLiteral(
                "// The client of port %1, over the runtime's proxy.\nclass %1 : public soap::SoapProxy\n"
                "{\npublic:\n"
                "    %1(const soap::Registry &registry, const QString &address,\n"
                "       soap::TransportOptions options = {});\n\n")
                .arg(port.name);
        for (const OperationDef &operation : port.operations)
            out += QStringLiteral("    %1;\n").arg(Signature(operation, QString()));
        if (port.rooted)
            out +=
                QStringLiteral("};\n// Its namespace and actions after the root it is registered under; the\n"
                               "// module's registration leaves it to its caller.\n");
        else
            out += QStringLiteral("};\n");
        out += QStringLiteral(
                   "extern const soap::PortDescriptor %1_Port;\n"
                   "// The port of `registry` bound to `address`; raises ESOAPException when the\n"
                   "// registry does not hold it.\n"
                   "std::unique_ptr<%1> Bind%1(const soap::Registry &registry, const QString &address,\n"
                   "                          const soap::TransportOptions &options = {});\n\n")
                   .arg(port.name);
        return out;
    }

    // The types of `file`, each after its base when the base is in it too.
    std::vector<const TypeDef *> TypesOf(int file) const
    {
        std::vector<const TypeDef *> order;
        QSet<const TypeDef *> placed;
        std::vector<const TypeDef *> pending;
        for (const TypeDef &type : Contract_.types)
            if (type.file == file)
                pending.push_back(&type);
        // Goes over the waiting types until none is left, placing those whose base is placed. With
        // C derived from B and B from A, listed as C, B, A, the first pass places A, the second B
        // and the third C. Types without such a dependency keep the contract's order.
        while (!pending.empty()) {
            std::vector<const TypeDef *> later;
            for (const TypeDef *type : pending) {
                // A base from another file counts as ready, because Header includes that file's
                // header before any class.
                const bool baseReady =
                    !type->hasBase || type->base.type->file != file || placed.contains(type->base.type);
                if (baseReady) {
                    order.push_back(type);
                    placed.insert(type);
                } else {
                    later.push_back(type);
                }
            }
            // A pass that places nothing will place nothing next time either, so the loop has to
            // end here. The types on the cycle, and those derived from them, are left out of the
            // text, and the error makes the run fail.
            if (later.size() == pending.size()) {
                Errors_ << Contract_.files[file].path + QStringLiteral(":0: base types form a cycle");
                break;
            }
            pending = later;
        }
        return order;
    }

    // Other classes are known here through the forward headers only, and a full header is included
    // just for a base. Two headers whose classes hold each other as members therefore need not
    // include each other.
    QString Header(int file) const
    {
        QString out = QStringLiteral("#pragma once\n\n") + Banner(file) + QLatin1Char('\n');
        out += QStringLiteral("#include \"%1Forward.h\"\n").arg(Options_.library);
        for (const QString &forward : Options_.forwardHeaders)
            out += QStringLiteral("#include \"%1\"\n").arg(forward);
        QSet<QString> bases;
        for (const TypeDef &type : Contract_.types)
            if (type.file == file && type.hasBase && type.base.type->file != file)
                bases.insert(Contract_.files[type.base.type->file].stem);
        for (const QString &base : bases)
            out += QStringLiteral("#include \"%1.h\"\n").arg(base);
        bool hasPort = false;
        for (const PortDef &port : Contract_.ports)
            hasPort = hasPort || port.file == file;
        out += QStringLiteral(
            "\n#include \"Descriptors.h\"\n#include \"Remotable.h\"\n#include \"SoapValues.h\"\n");
        if (hasPort)
            out += QStringLiteral("#include \"SoapProxy.h\"\n");
        out += QStringLiteral(
            "\n#include <QByteArray>\n#include <QString>\n#include <QStringList>\n\n"
            "#include <memory>\n#include <optional>\n#include <utility>\n#include <vector>\n\n");
        out += QStringLiteral("namespace %1 {\n\n").arg(Options_.cppNamespace);
        // Enumerations come first and classes next, since the classes' inline accessors cast to
        // the enumerations; ports come last.
        for (const EnumDef &enumeration : Contract_.enumerations)
            if (enumeration.file == file)
                out += EnumerationDecl(enumeration);
        for (const TypeDef *type : TypesOf(file))
            out += ClassDecl(*type);
        for (const ListDef &list : Contract_.lists)
            if (list.file == file)
                out += ListDecl(list);
        for (const SimpleDef &simple : Contract_.simples)
            if (simple.file == file)
                out +=
                    QStringLiteral(
                        "// %1 of %2, a named simple type\nextern const soap::SimpleTypeDescriptor %3;\n\n")
                        .arg(simple.xmlName, simple.nameSpace, SimpleDescriptorName(simple));
        for (const PortDef &port : Contract_.ports)
            if (port.file == file)
                out += PortDecl(port);
        out += QStringLiteral("} // namespace %1\n").arg(Options_.cppNamespace);
        return out;
    }

    // --- Sources ---------------------------------------------------------

    static QString Traits(bool nillable, bool unqualified)
    {
        // Returns 0 when no trait applies, because the traits are always written as the last
        // argument of soap::Element. ParameterEntry, by contrast, leaves the argument out.
        QStringList traits;
        if (nillable)
            traits << QStringLiteral("soap::Nillable");
        if (unqualified)
            traits << QStringLiteral("soap::Unqualified");
        return traits.isEmpty() ? QStringLiteral("0") : traits.join(QStringLiteral(" | "));
    }

    // One row of the Members table. An optional text element Name of class Foo gives
    // soap::Element("Name", &Foo::FName, &Foo::FName_Specified, 0); in a required type the flag is
    // nullptr.
    QString MemberEntry(const TypeDef &type, const ElementDef &element) const
    {
        const QString field = QStringLiteral("&%1::F%2").arg(type.className, element.name);
        const QString flag = type.required
                                 ? QStringLiteral("nullptr")
                                 : QStringLiteral("&%1::F%2_Specified").arg(type.className, element.name);
        const QString traits = Traits(element.nillable, element.unqualified);
        // Empty for a plain value. A message, an enumeration or a list adds its descriptor between
        // the field and the flag, with the comma in the same piece so that nothing is left over
        // when there is none.
        QString target;
        if (element.ref.type)
            target = Class(element.ref.type) + QStringLiteral("::Type, ");
        else if (element.ref.enumeration)
            target = Ns_ + QStringLiteral("::") + EnumDescriptorName(*element.ref.enumeration) +
                     QStringLiteral(", ");
        else if (element.ref.list)
            target =
                Ns_ + QStringLiteral("::") + ListDescriptorName(*element.ref.list) + QStringLiteral(", ");
        return QStringLiteral("    soap::Element(%1, %2, %3%4, %5),\n")
            .arg(Literal(element.name), field, target, flag, traits);
    }

    // All that a class needs in the source. Its parts make the same tests as ClassDecl, on
    // elements and on HasDestructor, so whatever is declared there is defined here and nothing
    // more.
    QString Definitions(const TypeDef &type) const
    {
        const QString &c = type.className;
        QString out;
        if (!type.elements.empty()) {
            // Comes before Type because the class declares the array without a bound; only after
            // this definition is its length known where Type names it. constinit makes the
            // compiler refuse an initializer that is not constant, so no table waits for start-up
            // code.
            out += QStringLiteral("constinit const soap::MemberDescriptor %1::Members[] = {\n").arg(c);
            for (const ElementDef &element : type.elements)
                out += MemberEntry(type, element);
            out += QStringLiteral("};\n");
        }
        // The base is given as the address of its descriptor. An address is a constant even when
        // the base lies in another source, so the order in which the sources are initialized does
        // not matter. The short namespace is expanded here, while the generator runs.
        out +=
            QStringLiteral(
                "constinit const soap::TypeDescriptor %1::Type = {%2, %3, %4, soap::Create<%1>, %5, %6};\n")
                .arg(c, Literal(type.xmlName), Literal(ExpandNamespace(type.nameSpace)), Literal(c),
                     type.hasBase ? QStringLiteral("&") + Class(type.base.type) + QStringLiteral("::Type")
                                  : QStringLiteral("nullptr"),
                     type.elements.empty() ? QStringLiteral("{}") : QStringLiteral("Members"));
        out += QStringLiteral("const soap::TypeDescriptor &%1::Descriptor() const\n{\n    return Type;\n}\n")
                   .arg(c);
        if (HasDestructor(type))
            out += Destructor(type);
        for (const ElementDef &element : type.elements)
            out += ObjectAccessors(type, element);
        return out + QLatin1Char('\n');
    }

    // Lists of messages first, each item freed and its slot cleared, then
    // the objects, in element order.
    static QString Destructor(const TypeDef &type)
    {
        // Left to themselves, members are destroyed in the reverse of their declaration. The
        // resets in the body run before that and so fix the order; afterwards the members are
        // empty and have nothing left to free.
        QString out = QStringLiteral("%1::~%1()\n{\n").arg(type.className);
        for (const ElementDef &element : type.elements)
            if (FieldOf(element.ref) == Field::MessageList)
                out += QStringLiteral("    for (soap::RemotablePtr &item : F%1)\n        item.reset();\n"
                                      "    F%1.clear();\n")
                           .arg(element.name);
        for (const ElementDef &element : type.elements) {
            const Field field = FieldOf(element.ref);
            if (field == Field::Message || field == Field::DateTime || field == Field::Decimal)
                out += QStringLiteral("    F%1.reset();\n").arg(element.name);
        }
        return out + QStringLiteral("}\n");
    }

    // The bodies of the accessors that Accessors only declared, and an empty text for the other
    // fields, whose accessors are inline. Definitions can therefore call it for each element
    // without a test.
    QString ObjectAccessors(const TypeDef &type, const ElementDef &element) const
    {
        const QString &c = type.className;
        const QString &x = element.name;
        const QString flag = type.required ? QString() : QStringLiteral("F%1_Specified, ").arg(x);
        switch (FieldOf(element.ref)) {
        // The field is a pointer to the base, and the getter casts it down without a check. That
        // holds as long as only objects of this class get into the field, which the setter's
        // parameter type ensures on its side. The cast needs the class complete, hence its place
        // in the source.
        case Field::Message: {
            const QString t = Class(element.ref.type);
            return QStringLiteral("%1 *%2::%3() const\n{\n    return static_cast<%1 *>(F%3.get());\n}\n"
                                  "std::unique_ptr<%1> %2::Set%3(std::unique_ptr<%1> v)\n{\n"
                                  "    return soap::Exchange(F%3, %4std::move(v));\n}\n")
                .arg(t, c, x, flag);
        }
        case Field::MessageList: {
            const QString t = Class(element.ref.list->item.type);
            QString out =
                QStringLiteral("soap::ItemsOf<%1> %2::%3() const\n{\n    return soap::ItemsOf<%1>(F%3);\n}\n"
                               "soap::MessageList<%1> %2::Set%3(soap::MessageList<%1> v)\n{\n")
                    .arg(t, c, x);
            // In a required type the list's content is taken out of v, swapped with the field and
            // the old content wrapped again as a typed list for the caller. An optional type
            // passes its flag along to soap::ExchangeList instead.
            out +=
                type.required
                    ? QStringLiteral(
                          "    return soap::MessageList<%1>(std::exchange(F%2, std::move(v).Take()));\n}\n")
                          .arg(t, x)
                    : QStringLiteral("    return soap::ExchangeList(F%1, F%1_Specified, std::move(v));\n}\n")
                          .arg(x);
            return out;
        }
        default:
            return {};
        }
    }

    QString EnumerationDefinition(const EnumDef &enumeration) const
    {
        // The names come in the order of the enumeration's values, which is the order the
        // enumerators count in, and before the descriptor that refers to them.
        QString out = QStringLiteral("constinit const char *const %1_Names[] = {").arg(enumeration.xmlName);
        QStringList names;
        for (const QString &value : enumeration.values)
            names << Literal(value);
        out += names.join(QStringLiteral(", ")) + QStringLiteral("};\n");
        // A const at namespace scope is private to its source unless it was declared extern
        // before. The file's own header, included at the top, does that for the descriptor; the
        // table of names stays private.
        out += QStringLiteral("constinit const soap::EnumDescriptor %1 = {%2, %3, %4_Names};\n\n")
                   .arg(EnumDescriptorName(enumeration), Literal(enumeration.xmlName),
                        Literal(ExpandNamespace(enumeration.nameSpace)), enumeration.xmlName);
        return out;
    }

    // Describes a list by its item. The type and the enumeration of the item are given as
    // addresses, nullptr for what the item is not.
    QString ListDefinition(const ListDef &list) const
    {
        const Field field = ListField(list);
        // item.enumeration is tested itself because Field has no value for a list of enumerations.
        // Such a list would otherwise pass for one of ints, and its items would be described
        // without their enumeration's kind.
        const QString itemKind = field == Field::MessageList  ? QStringLiteral("soap::Kind::Message")
                                 : list.item.enumeration      ? QStringLiteral("soap::Kind::Enumeration")
                                 : field == Field::StringList ? QStringLiteral("soap::Kind::String")
                                 : field == Field::AnyList    ? QStringLiteral("soap::Kind::Any")
                                                              : QStringLiteral("soap::Kind::Int");
        const QString itemType = list.item.type
                                     ? QStringLiteral("&") + Class(list.item.type) + QStringLiteral("::Type")
                                     : QStringLiteral("nullptr");
        const QString itemEnum = list.item.enumeration ? QStringLiteral("&") + Ns_ + QStringLiteral("::") +
                                                             EnumDescriptorName(*list.item.enumeration)
                                                       : QStringLiteral("nullptr");
        return QStringLiteral("constinit const soap::ListDescriptor %1 = {%2, %3, %4, %5, %6, %7};\n")
            .arg(ListDescriptorName(list), Literal(list.xmlName), Literal(ExpandNamespace(list.nameSpace)),
                 Literal(list.itemName), itemKind, itemType, itemEnum);
    }

    QString ParameterEntry(const QString &name, const TypeRef &ref, bool nillable,
                           ParamDef::Direction direction = ParamDef::Direction::In) const
    {
        // Being nillable wins: NilWhenEmpty is given only to a stream that is not nillable. An In
        // parameter adds no flag for its direction, so In is what the absence of Out and InOut
        // means.
        QStringList flags;
        if (nillable)
            flags << QStringLiteral("soap::Nillable");
        else if (ref.stream)
            flags << QStringLiteral("soap::NilWhenEmpty");
        if (direction == ParamDef::Direction::Out)
            flags << QStringLiteral("soap::Out");
        if (direction == ParamDef::Direction::InOut)
            flags << QStringLiteral("soap::InOut");
        // Carries its own leading comma, so an entry without flags ends after the kind. An int id
        // gives soap::Parameter("id", soap::Kind::Int) and a nillable text name gives
        // soap::Parameter("name", soap::Kind::String, soap::Nillable).
        const QString traits =
            flags.isEmpty() ? QString() : QStringLiteral(", ") + flags.join(QStringLiteral(" | "));
        const Field field = FieldOf(ref);
        // Messages and enumerations are given by descriptor alone, without a kind. A list needs
        // both, since the kind tells which sort of list the value is.
        if (ref.type)
            return QStringLiteral("soap::Parameter(%1, %2::Type%3)")
                .arg(Literal(name), Class(ref.type), traits);
        if (ref.enumeration)
            return QStringLiteral("soap::Parameter(%1, %2::%3%4)")
                .arg(Literal(name), Ns_, EnumDescriptorName(*ref.enumeration), traits);
        if (ref.list)
            return QStringLiteral("soap::Parameter(%1, %2, %3::%4%5)")
                .arg(Literal(name), QLatin1String(KindName(field)), Ns_, ListDescriptorName(*ref.list),
                     traits);
        return QStringLiteral("soap::Parameter(%1, %2%3)")
            .arg(Literal(name), QLatin1String(KindName(field)), traits);
    }

    // Strings, messages and lists travel nillable; enumerations and ints
    // never; the others as the port says.
    static bool ParamNillable(const ParamDef &param)
    {
        // Only Boolean, Decimal and DateTime look at param.nillable. A field that is not listed,
        // Bytes for example, gets false, and so a stream of that kind can still receive
        // NilWhenEmpty in ParameterEntry.
        switch (FieldOf(param.ref)) {
        case Field::String:
        case Field::Message:
        case Field::MessageList:
        case Field::StringList:
        case Field::IntList:
        case Field::AnyList:
            return true;
        case Field::Boolean:
        case Field::Decimal:
        case Field::DateTime:
            return param.nillable;
        default:
            return false;
        }
    }

    // Writes the tables from the inside out: each operation's parameters and result, then the
    // table of operations that points at them, then the port, and after these the functions that
    // use it.
    QString PortDefinition(const PortDef &port) const
    {
        const QString &p = port.name;
        QString out;
        QStringList operations;
        for (const OperationDef &operation : port.operations) {
            const QString stem = QStringLiteral("%1_%2").arg(p, operation.name);
            // Stays {} for an operation without parameters, for which no table is written, as an
            // array cannot be empty.
            QString parameters = QStringLiteral("{}");
            if (!operation.params.empty()) {
                out +=
                    QStringLiteral("constinit const soap::MemberDescriptor %1_Parameters[] = {\n").arg(stem);
                for (const ParamDef &param : operation.params)
                    out += QStringLiteral("    %1,\n")
                               .arg(ParameterEntry(param.name, param.ref, ParamNillable(param),
                                                   param.direction));
                out += QStringLiteral("};\n");
                parameters = stem + QStringLiteral("_Parameters");
            }
            QString result = QStringLiteral("nullptr");
            if (operation.hasResult) {
                // For a result the port alone decides: it is nillable when the port is wcf,
                // whatever its type, and ParamNillable is not asked.
                out += QStringLiteral("constinit const soap::MemberDescriptor %1_Result = %2;\n")
                           .arg(stem, ParameterEntry(operation.resultElement, operation.result, port.wcf));
                result = QStringLiteral("&") + stem + QStringLiteral("_Result");
            }
            operations
                << QStringLiteral("    {%1, %2, %3},\n").arg(Literal(operation.name), parameters, result);
        }
        // A rooted port gets only a slash here, as the rest of its namespace is put before it when
        // it is registered. The action is built directly behind the target, so the target has to
        // end with a slash.
        const QString target = port.rooted ? QStringLiteral("/") : ExpandNamespace(QStringLiteral("tempuri"));
        // The marker %operationName% stays in the descriptor, one pattern for all the port's
        // operations. A rooted wcf port Orders gets /Orders/%operationName%, one that is not wcf
        // gets /%operationName%. QString::arg leaves the marker alone, as a place marker is a %
        // followed by a digit.
        const QString action = port.wcf ? target + p + QStringLiteral("/%operationName%")
                                        : target + QStringLiteral("%operationName%");
        out += QStringLiteral("constinit const soap::OperationDescriptor %1_Operations[] = {\n%2};\n")
                   .arg(p, operations.join(QString()));
        out += QStringLiteral("constinit const soap::PortDescriptor %1_Port = {%2, %3, \"utf-8\", %4, "
                              "soap::Style::Document, %1_Operations};\n\n")
                   .arg(p, Literal(p), Literal(target), Literal(action));
        // The second argument puts a %1 into the generated code, where it is the place for
        // registry.Name(). This works because both arguments go into a single arg call, which does
        // not look for markers in the text it has just put in; two chained calls would replace
        // that %1 too. The lookup is a function of its own because the base class needs the
        // binding in the constructor's initializer list, where a missing port can only be reported
        // by throwing.
        out +=
            QStringLiteral(
                "const soap::PortBinding &%1_Binding(const soap::Registry &registry)\n{\n"
                "    const soap::PortBinding *binding = registry.FindPort(u\"%1\");\n"
                "    if (!binding)\n"
                "        throw soap::ESOAPException(QStringLiteral(\"%1 is not registered in %2\")"
                ".arg(registry.Name()));\n"
                "    return *binding;\n}\n\n"
                "%1::%1(const soap::Registry &registry, const QString &address, soap::TransportOptions "
                "options)\n"
                "    : soap::SoapProxy(registry, %1_Binding(registry), address, std::move(options))\n{}\n\n")
                .arg(p, QStringLiteral("%1"));
        for (const OperationDef &operation : port.operations)
            out += OperationDefinition(port, operation);
        out += QStringLiteral(
                   "std::unique_ptr<%1> Bind%1(const soap::Registry &registry, const QString &address,\n"
                   "                          const soap::TransportOptions &options)\n{\n"
                   "    return std::make_unique<%1>(registry, address, options);\n}\n\n")
                   .arg(p);
        return out;
    }

    // The body takes one of three shapes: with out parameters the result is kept, the outputs are
    // assigned and then the value is returned; with a result only, it is kept and returned; with
    // neither, the call stands alone.
    QString OperationDefinition(const PortDef &port, const OperationDef &operation) const
    {
        QStringList arguments;
        for (const ParamDef &param : operation.params)
            arguments << ArgumentOf(param);
        const QString call = QStringLiteral("Invoke(%1, {%2})")
                                 .arg(Literal(operation.name), arguments.join(QStringLiteral(", ")));
        QString out = Signature(operation, port.name + QStringLiteral("::")) + QStringLiteral("\n{\n");
        const QString outputs = Outputs(operation);
        if (!outputs.isEmpty()) {
            // The outputs come before the return, both because nothing after it would run and
            // because result is destroyed when the function ends. Only the pointer is const, so
            // messages can still be taken out of what it points at.
            out +=
                QStringLiteral("    const std::unique_ptr<soap::Result> result = %1;\n").arg(call) + outputs;
            if (operation.hasResult)
                out += QStringLiteral("    return %1;\n")
                           .arg(ValueOf(operation.result, ResultType(operation), QStringLiteral("result->")));
        } else if (!operation.hasResult)
            out += QStringLiteral("    %1;\n").arg(call);
        else
            out +=
                QStringLiteral("    const std::unique_ptr<soap::Result> result = %1;\n    return %2;\n")
                    .arg(call, ValueOf(operation.result, ResultType(operation), QStringLiteral("result->")));
        return out + QStringLiteral("}\n\n");
    }

    // Each out or in-out parameter takes the value the answer gave it; one
    // the answer leaves out keeps its own.
    QString Outputs(const OperationDef &operation) const
    {
        QString out;
        // Counts the out and in-out parameters only, not all of them. With a as In, b as Out and c
        // as InOut, b reads Output(0) and c reads Output(1).
        int index = 0;
        for (const ParamDef &param : operation.params) {
            if (param.direction == ParamDef::Direction::In)
                continue;
            const QString from = QStringLiteral("result->Output(%1).").arg(index++);
            const QString type = param.ref.enumeration ? EnumType(param.ref) : FieldType(param.ref);
            out += QStringLiteral("    if (%1Present())\n        %2 = %3;\n")
                       .arg(from, param.name, ValueOf(param.ref, type, from));
        }
        return out;
    }

    // The files whose headers a source needs: its own and those of every
    // type, enumeration and list it refers to.
    QStringList Referenced(int file) const
    {
        // Works with file indexes, so a file that many members refer to is included once. The
        // files of base types are not collected, as the file's own header includes them already.
        QSet<int> files{file};
        const auto add = [&files](const TypeRef &ref) {
            if (ref.type)
                files.insert(ref.type->file);
            if (ref.enumeration)
                files.insert(ref.enumeration->file);
            // A list brings in its own file for the descriptor and the file of its message class,
            // which the typed accessors need complete. An item's enumeration is needed only where
            // the list itself is defined, and there the call with list.item adds its file.
            if (ref.list) {
                files.insert(ref.list->file);
                if (ref.list->item.type)
                    files.insert(ref.list->item.type->file);
            }
        };
        for (const TypeDef &type : Contract_.types)
            if (type.file == file)
                for (const ElementDef &element : type.elements)
                    add(element.ref);
        for (const ListDef &list : Contract_.lists)
            if (list.file == file)
                add(list.item);
        for (const PortDef &port : Contract_.ports)
            if (port.file == file)
                for (const OperationDef &operation : port.operations) {
                    // Added without asking for hasResult: a reference that points at nothing adds
                    // nothing.
                    add(operation.result);
                    for (const ParamDef &param : operation.params)
                        add(param.ref);
                }
        QStringList stems;
        for (int f : files)
            stems << Contract_.files[f].stem;
        // A QSet has no fixed order, so the stems are sorted to give the same text in each run.
        // The file's own header is then moved to the front, where a declaration that lacks an
        // include shows up as a compile error.
        stems.sort();
        stems.removeAll(Contract_.files[file].stem);
        stems.prepend(Contract_.files[file].stem);
        return stems;
    }

    // The definitions may refer to one another in any order, as the headers included at the top
    // have declared them all.
    QString Source(int file) const
    {
        QString out = Banner(file) + QLatin1Char('\n');
        for (const QString &stem : Referenced(file))
            out += QStringLiteral("#include \"%1.h\"\n").arg(stem);
        out += QStringLiteral("\n#include \"SoapExceptions.h\"\n\nnamespace %1 {\n\n")
                   .arg(Options_.cppNamespace);
        for (const EnumDef &enumeration : Contract_.enumerations)
            if (enumeration.file == file)
                out += EnumerationDefinition(enumeration);
        for (const ListDef &list : Contract_.lists)
            if (list.file == file)
                out += ListDefinition(list);
        // The kind is that of the base: SimpleRef turns the definition into a reference and
        // FieldOf sorts it like any other.
        for (const SimpleDef &simple : Contract_.simples)
            if (simple.file == file)
                out += QStringLiteral("constinit const soap::SimpleTypeDescriptor %1 = {%2, %3, %4};\n")
                           .arg(SimpleDescriptorName(simple), Literal(simple.xmlName),
                                Literal(ExpandNamespace(simple.nameSpace)),
                                QLatin1String(KindName(FieldOf(SimpleRef(simple)))));
        out += QLatin1Char('\n');
        for (const TypeDef *type : TypesOf(file))
            out += Definitions(*type);
        for (const PortDef &port : Contract_.ports)
            if (port.file == file)
                out += PortDefinition(port);
        return out + QStringLiteral("} // namespace %1\n").arg(Options_.cppNamespace);
    }

    // --- The library's own files ----------------------------------------

    QString ForwardHeader() const
    {
        QString out =
            QStringLiteral("#pragma once\n\n// Generated by soap_contract_gen: the classes and enumerations "
                           "of the library %1, declared.\n\nnamespace %2 {\n\n")
                .arg(Options_.library, Options_.cppNamespace);
        // The : int makes this a complete type though the enumerators are missing, so inline
        // accessors in any header can cast to it and pass it by value. It has to match the
        // underlying type in EnumerationDecl.
        for (const EnumDef &enumeration : Contract_.enumerations)
            if (Emitted(enumeration.file))
                out += QStringLiteral("enum class %1 : int;\n").arg(enumeration.xmlName);
        // The element class is declared beside its base class, but that one derives from the other
        // is not known until the full header is read.
        for (const TypeDef &type : Contract_.types)
            if (Emitted(type.file))
                out += QStringLiteral("class %1;\nclass %2;\n").arg(type.className, type.elementClass);
        for (const PortDef &port : Contract_.ports)
            if (Emitted(port.file))
                out += QStringLiteral("class %1;\n").arg(port.name);
        return out + QStringLiteral("\n} // namespace %1\n").arg(Options_.cppNamespace);
    }

    // The modules the emitted entries name, in the order first met.
    QStringList Modules() const
    {
        // A list searched from the start for each name, not a set, because the order counts: the
        // header and the source both walk it, and the same contract has to give the same text.
        QStringList modules;
        const auto add = [&modules](const QStringList &names) {
            for (const QString &name : names)
                if (!modules.contains(name))
                    modules << name;
        };
        // Rooted ports count here too. A module that carries nothing but a rooted port still gets
        // its Register function, with no registration in it.
        for (const PortDef &port : Contract_.ports)
            if (Emitted(port.file))
                add({port.module});
        for (const TypeDef &type : Contract_.types)
            if (Emitted(type.file))
                add(type.modules);
        for (const EnumDef &enumeration : Contract_.enumerations)
            if (Emitted(enumeration.file))
                add(enumeration.modules);
        for (const ListDef &list : Contract_.lists)
            if (Emitted(list.file))
                add(list.modules);
        for (const SimpleDef &simple : Contract_.simples)
            if (Emitted(simple.file))
                add(simple.modules);
        return modules;
    }

    // Declares what LibrarySource defines. Both take the register functions from Modules, so there
    // is one definition for each declaration.
    QString LibraryHeader() const
    {
        QString out =
            QStringLiteral("#pragma once\n\n// Generated by soap_contract_gen: the tables of the library %1 "
                           "and the registration of what each contract module carries of it.\n\n"
                           "#include \"Descriptors.h\"\n#include \"Registry.h\"\n\n#include <span>\n\n"
                           "namespace %2 {\n\n")
                .arg(Options_.library, Options_.cppNamespace);
        out += QStringLiteral("std::span<const soap::TypeDescriptor *const> %1Types();\n"
                              "std::span<const soap::EnumDescriptor *const> %1Enumerations();\n"
                              "std::span<const soap::ListDescriptor *const> %1Lists();\n"
                              "std::span<const soap::SimpleTypeDescriptor *const> %1SimpleTypes();\n\n")
                   .arg(Options_.library);
        for (const QString &module : Modules())
            out += QStringLiteral("// What %2 carries of this library: its port first, then its types.\n"
                                  "void Register%1For%2(soap::Registry &registry);\n")
                       .arg(Options_.library, module);
        return out + QStringLiteral("\n} // namespace %1\n").arg(Options_.cppNamespace);
    }

    // The body of one module's register function. An entry can name several modules and is then
    // registered by each of their functions, while a port belongs to a single one.
    QString Registrations(const QString &module) const
    {
        QString out = QStringLiteral("void Register%1For%2(soap::Registry &registry)\n{\n"
                                     "    const QString root;\n")
                          .arg(Options_.library, module);
        // Rooted ports are passed over: their namespace and actions are incomplete without a root,
        // which only the caller of the registration knows.
        for (const PortDef &port : Contract_.ports)
            if (Emitted(port.file) && port.module == module && !port.rooted)
                out += QStringLiteral("    registry.RegisterPort(%1_Port, root);\n").arg(port.name);
        // A type is registered together with the name of its element class, which has no
        // descriptor of its own.
        for (const TypeDef &type : Contract_.types)
            if (Emitted(type.file) && type.modules.contains(module))
                out += QStringLiteral("    registry.RegisterType(%1::Type, root, {%2});\n")
                           .arg(type.className, Literal(type.elementClass));
        for (const EnumDef &enumeration : Contract_.enumerations)
            if (Emitted(enumeration.file) && enumeration.modules.contains(module))
                out += QStringLiteral("    registry.RegisterEnumeration(%1, root);\n")
                           .arg(EnumDescriptorName(enumeration));
        for (const ListDef &list : Contract_.lists)
            if (Emitted(list.file) && list.modules.contains(module))
                out += QStringLiteral("    registry.RegisterList(%1, root);\n").arg(ListDescriptorName(list));
        for (const SimpleDef &simple : Contract_.simples)
            if (Emitted(simple.file) && simple.modules.contains(module))
                out += QStringLiteral("    registry.RegisterSimpleType(%1, root);\n")
                           .arg(SimpleDescriptorName(simple));
        return out + QStringLiteral("}\n\n");
    }

    // The tables are private to the source and seen from outside only as the spans that the four
    // accessors return. Only headers of generated files are included, as only their entries are
    // listed.
    QString LibrarySource() const
    {
        QString out = QStringLiteral("// Generated by soap_contract_gen.\n\n#include \"%1Contract.h\"\n\n")
                          .arg(Options_.library);
        for (const DataFile &file : Contract_.files)
            if (file.generated)
                out += QStringLiteral("#include \"%1.h\"\n").arg(file.stem);
        out += QStringLiteral("\nnamespace %1 {\n\nnamespace {\n\n").arg(Options_.cppNamespace);
        QStringList types, enumerations, lists, simples;
        for (const TypeDef &type : Contract_.types)
            if (Emitted(type.file))
                types << QStringLiteral("    &%1::Type,\n").arg(type.className);
        for (const EnumDef &enumeration : Contract_.enumerations)
            if (Emitted(enumeration.file))
                enumerations << QStringLiteral("    &%1,\n").arg(EnumDescriptorName(enumeration));
        for (const ListDef &list : Contract_.lists)
            if (Emitted(list.file))
                lists << QStringLiteral("    &%1,\n").arg(ListDescriptorName(list));
        for (const SimpleDef &simple : Contract_.simples)
            if (Emitted(simple.file))
                simples << QStringLiteral("    &%1,\n").arg(SimpleDescriptorName(simple));
        // Writes nothing when there are no rows, since an array of zero length does not compile.
        const auto table = [this](const char *kind, const QString &name, const QStringList &rows) {
            return rows.isEmpty()
                       ? QString()
                       : QStringLiteral("constinit const soap::%1 *const %2%3[] = {\n%4};\n")
                             .arg(QLatin1String(kind), Options_.library, name, rows.join(QString()));
        };
        out += table("TypeDescriptor", QStringLiteral("AllTypes"), types);
        out += table("EnumDescriptor", QStringLiteral("AllEnumerations"), enumerations);
        out += table("ListDescriptor", QStringLiteral("AllLists"), lists);
        out += table("SimpleTypeDescriptor", QStringLiteral("AllSimpleTypes"), simples);
        out += QStringLiteral("\n} // namespace\n\n");
        // The flag any has to say the same as the table above did: without rows there is no array
        // to name, and the function returns {}, an empty span. A library Foo without lists has no
        // FooAllLists, and FooLists() returns {}.
        const auto accessor = [this](const char *kind, const QString &function, const QString &name,
                                     bool any) {
            return QStringLiteral("std::span<const soap::%1 *const> %2%3()\n{\n    return %4;\n}\n")
                .arg(QLatin1String(kind), Options_.library, function,
                     any ? Options_.library + name : QStringLiteral("{}"));
        };
        out +=
            accessor("TypeDescriptor", QStringLiteral("Types"), QStringLiteral("AllTypes"), !types.isEmpty());
        out += accessor("EnumDescriptor", QStringLiteral("Enumerations"), QStringLiteral("AllEnumerations"),
                        !enumerations.isEmpty());
        out +=
            accessor("ListDescriptor", QStringLiteral("Lists"), QStringLiteral("AllLists"), !lists.isEmpty());
        out += accessor("SimpleTypeDescriptor", QStringLiteral("SimpleTypes"),
                        QStringLiteral("AllSimpleTypes"), !simples.isEmpty());
        out += QLatin1Char('\n');
        for (const QString &module : Modules())
            out += Registrations(module);
        return out + QStringLiteral("} // namespace %1\n").arg(Options_.cppNamespace);
    }

    // A plain text list of the types still marked as placeholders, one to a line. The heading is
    // written even when there are none, so the file exists after each successful run.
    QString PlaceholderReport() const
    {
        QString out = QStringLiteral("# Types of the library %1 whose elements are not described yet\n")
                          .arg(Options_.library);
        // Each arg call fills the lowest markers still open: the file name %1, the line %2, the
        // two texts together %3 and %4, the count %5. The calls are chained because the form that
        // takes several arguments accepts texts only, so their order must follow the markers.
        for (const TypeDef &type : Contract_.types)
            if (Emitted(type.file) && type.placeholder)
                out += QStringLiteral("%1:%2: %3 of %4, %5 elements\n")
                           .arg(QFileInfo(type.at.file).fileName())
                           .arg(type.at.line)
                           .arg(type.xmlName, type.nameSpace)
                           .arg(type.declaredCount);
        return out;
    }

    QString NamespacesHeader() const
    {
        // The root is found by expanding a sample, Dominio., and cutting its 8 characters, seven
        // letters and the dot, off the end again. This relies on ExpandNamespace putting the root
        // before such a name and leaving the name as it is; if the sample changes, the 8 has to
        // change with it.
        return QStringLiteral(
                   "#pragma once\n\n// Generated by soap_contract_gen: the XML namespaces the short forms of "
                   "the "
                   "contracts stand for.\n\nnamespace %1 {\n\n"
                   "// A CLR namespace's XML namespace is this root followed by the CLR namespace.\n"
                   "inline constexpr char DataContractRoot[] = %2;\n"
                   "// Lists of primitive values.\n"
                   "inline constexpr char SerializationArraysNamespace[] = %3;\n"
                   "// The stream body of the upload operations.\n"
                   "inline constexpr char MessageNamespace[] = %4;\n"
                   "// The target namespace of every port.\n"
                   "inline constexpr char TempuriNamespace[] = %5;\n\n} // namespace %1\n")
            .arg(Options_.cppNamespace, Literal(ExpandNamespace(QStringLiteral("Dominio.")).chopped(8)),
                 Literal(ExpandNamespace(QStringLiteral("Serialization.Arrays"))),
                 Literal(ExpandNamespace(QStringLiteral("Message"))),
                 Literal(ExpandNamespace(QStringLiteral("tempuri"))));
    }

    const Contract &Contract_;
    const EmitOptions &Options_;
    // A reference, so const methods such as TypesOf can still add errors to it.
    QStringList &Errors_;
    // The library's C++ namespace with a leading ::, put before each class and descriptor name
    // that a member of a generated class could otherwise hide.
    QString Ns_;
};

} // namespace

// Errors are added to the caller's list and never cleared. False means that the list is not empty
// at the end, though some or all of the outputs may have been written.
bool Emit(const Contract &contract, const EmitOptions &options, QStringList &errors)
{
    return Writer(contract, options, errors).Run();
}

} // namespace soapgen
