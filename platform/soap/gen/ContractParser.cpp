/*
 * Parses line-based descriptions of SOAP contracts into a Contract model, then links and checks
 * what was read. FileParser walks one description file: lines at the left margin set the current
 * namespace and modules or open an entry, and indented lines add to the open entry. References
 * stay text at that stage, since they may name something described later or in another file.
 * Resolver then indexes the whole contract, turns references into pointers, checks the rules and
 * hands out C++ class names. Every ParseFile call must therefore precede the single Resolve. Both
 * stages append to the caller's error list and carry on after a problem.
 */
#include "ContractModel.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <functional>

namespace soapgen {

namespace {

// ExpandNamespace appends the short form directly to these prefixes, so the trailing slash here
// and the trailing dot below are part of the result.
const QString DataContractRoot = QStringLiteral("http://schemas.datacontract.org/2004/07/");
const QString ValueObjectsPrefix = QStringLiteral("Dominio.ObjetosDeValor.");

QString Where(const Origin &at)
{
    return QStringLiteral("%1:%2: ").arg(at.file).arg(at.line);
}

// A line as tokens, with the bracket annotations of ports made tokens:
// "[ns X]" -> "ns=X", "[item X]" -> "item=X", "[not nillable]" -> "notnillable".
QStringList Tokens(QString line)
{
    // Annotations hold a space of their own, so they must be rewritten before the split. The
    // replacements are padded with spaces, so an annotation written tight against its neighbour
    // still comes apart: "string[not nillable]" gives "string" and "notnillable".
    static const QRegularExpression bracket(QStringLiteral("\\[\\s*(ns|item)\\s+([^\\]\\s]+)\\s*\\]"));
    static const QRegularExpression notNillable(QStringLiteral("\\[\\s*not\\s+nillable\\s*\\]"));
    line.replace(bracket, QStringLiteral(" \\1=\\2 "));
    line.replace(notNillable, QStringLiteral(" notnillable "));
    return line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The options of a header line ("key=value" and bare words) after its
// positional tokens.
struct Options
{
    // Text after the first '=' by the text before it. A key given twice keeps its last value,
    // because insert replaces.
    QHash<QString, QString> values;
    // Bare flags such as "nillable" or "ordered". Unknown ones are kept here without complaint; a
    // word has effect only where a caller looks for it.
    QSet<QString> words;
};

// `from` is the index of the first token after the positional ones. It may lie past the end of the
// list, which gives empty options.
Options OptionsOf(const QStringList &tokens, int from)
{
    Options options;
    for (int i = from; i < tokens.size(); ++i) {
        const qsizetype eq = tokens[i].indexOf(QLatin1Char('='));
        // Greater than 0, not just found: a token that starts with '=' has no key and is filed as
        // a word.
        if (eq > 0)
            options.values.insert(tokens[i].left(eq), tokens[i].mid(eq + 1));
        else
            options.words.insert(tokens[i]);
    }
    return options;
}

// Declared ahead of its definition because FileParser needs the table to tell built-in kinds from
// described names.
const QHash<QString, Builtin> &Builtins();

// Reads one file into the shared Contract. The current namespace, default modules and open entry
// live in the object, and ParseFile makes a new one per file, so none of them carries over from
// one file to the next.
class FileParser
{
public:
    FileParser(Contract &contract, int file, QStringList &errors)
        : Contract_(contract), File_(file), Errors_(errors)
    {}

    void Run()
    {
        const QString path = Contract_.files[File_].path;
        QFile input(path);
        if (!input.open(QIODevice::ReadOnly)) {
            Errors_ << QStringLiteral("%1:0: cannot be read").arg(path);
            return;
        }
        int number = 0;
        const QStringList lines = QString::fromUtf8(input.readAll()).split(QLatin1Char('\n'));
        for (const QString &text : lines) {
            ++number;
            // Set before blank and comment lines are skipped, so the line numbers in messages
            // match what an editor shows.
            At_ = {path, number};
            // Trimming also removes the carriage return that a file with Windows line ends leaves
            // after the split on '\n'. The '#' test uses the trimmed text, so an indented comment
            // is skipped too and does not count as a continuation.
            const QString trimmed = text.trimmed();
            if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
                continue;
            // Indentation alone separates a continuation from a header, so it is read from the
            // untrimmed text. front() has a character to read here, because a line that was empty
            // has already been skipped.
            const bool indented = text.front().isSpace();
            const QStringList tokens = Tokens(trimmed);
            if (indented)
                Continuation(tokens);
            else
                Header(tokens);
        }
    }

private:
    // What an indented line currently belongs to. Each value other than None refers to the last
    // entry of the matching list in the contract, which is why no pointer to the entry is kept.
    enum class Open { None, Enumeration, Type, Port };

    void Fail(const QString &message) { Errors_ << Where(At_) + message; }

    TypeRef Ref(const QString &text) const
    {
        TypeRef ref;
        ref.text = text;
        const qsizetype at = text.indexOf(QLatin1Char('@'));
        ref.name = at < 0 ? text : text.left(at);
        ref.nameSpace = at < 0 ? NameSpace_ : text.mid(at + 1);
        return ref;
    }

    // An "in=A,B" option replaces the modules of the last "contracts" line, it does not add to
    // them. Without the option the entry takes those defaults.
    QStringList ModulesOf(const Options &options) const
    {
        return options.values.contains(QStringLiteral("in"))
                   ? options.values.value(QStringLiteral("in")).split(QLatin1Char(','), Qt::SkipEmptyParts)
                   : Modules_;
    }

    // Reports and returns false while no namespace is set. Header puts it last in its conditions,
    // after the word test, so it runs at most once per line and not at all for "namespace" and
    // "contracts" lines.
    bool NeedNamespace()
    {
        if (NameSpace_.isEmpty())
            Fail(QStringLiteral("an entry before any namespace line"));
        return !NameSpace_.isEmpty();
    }

    // value(at) gives an empty string when the token is missing, so a missing count and a
    // malformed one fail the same way. The result is then 0 and the entry is still kept, which
    // lets the lines below it be read.
    int Count(const QStringList &tokens, int at)
    {
        bool ok = false;
        const int count = tokens.value(at).toInt(&ok);
        if (!ok)
            Fail(QStringLiteral("'%1' wants its element or value count after its name").arg(tokens.value(1)));
        return count;
    }

    void Header(const QStringList &tokens)
    {
        const QString &word = tokens.front();
        // Every header closes the entry before it, even a header that turns out to be wrong.
        // Otherwise the indented lines under a bad header would be added to an older, unrelated
        // entry.
        Open_ = Open::None;
        if (word == QLatin1String("namespace") && tokens.size() == 2)
            NameSpace_ = tokens[1];
        else if (word == QLatin1String("contracts"))
            Modules_ = tokens.mid(1);
        else if (word == QLatin1String("enum") && tokens.size() >= 3 && NeedNamespace())
            StartEnumeration(tokens);
        else if (word == QLatin1String("type") && tokens.size() >= 3 && NeedNamespace())
            StartType(tokens);
        else if (word == QLatin1String("list") && tokens.size() >= 3 && NeedNamespace())
            AddList(tokens);
        else if ((word == QLatin1String("retorno") || word == QLatin1String("pagina")) &&
                 tokens.size() >= 3 && NeedNamespace())
            AddEnvelope(tokens);
        else if (word == QLatin1String("port") && tokens.size() >= 2 && NeedNamespace())
            StartPort(tokens);
        else if (word == QLatin1String("bytes") && tokens.size() >= 2 && NeedNamespace())
            AddSimple(tokens, QStringLiteral("base64Binary"), 2);
        else if (word == QLatin1String("simple") && tokens.size() >= 3 && NeedNamespace())
            AddSimple(tokens, tokens[2], 3);
        else if (word != QLatin1String("namespace") && word != QLatin1String("enum") &&
                 word != QLatin1String("type") && word != QLatin1String("list") &&
                 word != QLatin1String("port") && word != QLatin1String("bytes") &&
                 word != QLatin1String("simple"))
            Fail(QStringLiteral("unknown line '%1'").arg(word));
        else
            Fail(QStringLiteral("'%1' line is incomplete").arg(word));
    }

    // `simple Name kind [in=...]` or `bytes Name [in=...]`.
    void AddSimple(const QStringList &tokens, const QString &kind, int optionsAt)
    {
        const auto base = Builtins().constFind(kind);
        // "anyType" is in the table but is refused here, since a simple type needs a definite kind
        // to stand on.
        if (base == Builtins().constEnd() || base.value() == Builtin::Any)
            return Fail(QStringLiteral("simple type '%1' names no simple kind ('%2')").arg(tokens[1], kind));
        SimpleDef &simple = Contract_.simples.emplace_back();
        simple.nameSpace = NameSpace_;
        simple.xmlName = tokens[1];
        simple.base = base.value();
        // Depends on the word of the line, not on the kind: "simple X base64Binary" has the same
        // base as "bytes X", but only the latter is marked as a stream.
        simple.stream = tokens.front() == QLatin1String("bytes");
        simple.modules = ModulesOf(OptionsOf(tokens, optionsAt));
        simple.at = At_;
        simple.file = File_;
    }

    void StartEnumeration(const QStringList &tokens)
    {
        // The reference is used up within this method. Later lines reach the entry through back(),
        // which holds as long as no other code appends an enumeration while this one is open.
        EnumDef &enumeration = Contract_.enumerations.emplace_back();
        enumeration.nameSpace = NameSpace_;
        enumeration.xmlName = tokens[1];
        enumeration.declaredCount = Count(tokens, 2);
        enumeration.modules = ModulesOf(OptionsOf(tokens, 3));
        enumeration.at = At_;
        enumeration.file = File_;
        Open_ = Open::Enumeration;
    }

    void StartType(const QStringList &tokens)
    {
        TypeDef &type = Contract_.types.emplace_back();
        const Options options = OptionsOf(tokens, 3);
        type.nameSpace = NameSpace_;
        type.xmlName = tokens[1];
        type.declaredCount = Count(tokens, 2);
        type.className = options.values.value(QStringLiteral("class"));
        type.elementClass = options.values.value(QStringLiteral("element"));
        // Kept apart from the reference itself, so that CheckType can tell a type without a base
        // from one whose base does not resolve.
        type.hasBase = options.values.contains(QStringLiteral("base"));
        if (type.hasBase)
            type.base = Ref(options.values.value(QStringLiteral("base")));
        type.ordered = options.words.contains(QStringLiteral("ordered"));
        type.required = options.words.contains(QStringLiteral("required"));
        type.placeholder = options.words.contains(QStringLiteral("placeholder"));
        type.modules = ModulesOf(options);
        type.at = At_;
        type.file = File_;
        Open_ = Open::Type;
    }

    void AddList(const QStringList &tokens)
    {
        ListDef &list = Contract_.lists.emplace_back();
        const Options options = OptionsOf(tokens, 3);
        list.nameSpace = NameSpace_;
        list.xmlName = tokens[1];
        list.item = Ref(tokens[2]);
        // May stay empty: CheckList then fills in the XML name of the item type.
        list.itemName = options.values.value(QStringLiteral("item"));
        list.className = options.values.value(QStringLiteral("class"));
        list.modules = ModulesOf(options);
        list.at = At_;
        list.file = File_;
    }

    // Builds an envelope element as if it had been listed on the header line, so that CheckType
    // treats envelope and hand-written types alike. `ref` goes through Ref, which means an
    // unqualified name takes the current namespace.
    ElementDef Synthesized(const QString &name, const QString &ref, bool nillable) const
    {
        ElementDef element;
        element.name = name;
        element.ref = Ref(ref);
        element.nillable = nillable;
        element.at = At_;
        return element;
    }

    // "retorno RetornoOfX<suffix> X@Ns": the five elements of a result
    // envelope; "pagina PaginacaoOfX<suffix> X@Ns": the list and total of a
    // page envelope, its list ArrayOfX of X's namespace (ArrayOfint of the
    // serialization arrays for int).
    void AddEnvelope(const QStringList &tokens)
    {
        TypeDef &type = Contract_.types.emplace_back();
        const Options options = OptionsOf(tokens, 3);
        type.nameSpace = NameSpace_;
        type.xmlName = tokens[1];
        type.className = options.values.value(QStringLiteral("class"));
        type.elementClass = options.values.value(QStringLiteral("element"));
        type.modules = ModulesOf(options);
        type.at = At_;
        type.file = File_;
        type.payload = Ref(tokens[2]);
        // The same test that ResolveRef makes: a built-in is written without '@'. "int@Foo" would
        // be a described entry called int in Foo.
        const bool builtin = !tokens[2].contains(QLatin1Char('@')) && Builtins().contains(type.payload.name);
        if (tokens[0] == QLatin1String("retorno")) {
            type.envelope = TypeDef::Envelope::Result;
            // Decides whether Objeto may be nil. "int" gives a plain value and a nillable of
            // false; "string" and any described type give true. An enumeration cannot be
            // recognized yet and is corrected by KeepEnumerationPayloadNotNillable.
            const bool plainValue = builtin && type.payload.name != QLatin1String("string");
            // Listed in code-point order, which CheckType demands of a type not marked "ordered".
            // A new element has to keep that order.
            type.elements = {Synthesized(QStringLiteral("CodigoMensagem"), QStringLiteral("int"), false),
                             Synthesized(QStringLiteral("DataRetorno"), QStringLiteral("string"), true),
                             Synthesized(QStringLiteral("Mensagem"), QStringLiteral("string"), true),
                             Synthesized(QStringLiteral("Objeto"), type.payload.text, !plainValue),
                             Synthesized(QStringLiteral("Status"), QStringLiteral("boolean"), false)};
        } else {
            type.envelope = TypeDef::Envelope::Page;
            const QString list =
                builtin ? QStringLiteral("ArrayOf%1@Serialization.Arrays").arg(type.payload.name)
                        : QStringLiteral("ArrayOf%1@%2").arg(type.payload.name, type.payload.nameSpace);
            type.elements = {
                Synthesized(QStringLiteral("Itens"), list, true),
                Synthesized(QStringLiteral("NumeroTotalDeRegistro"), QStringLiteral("int"), false)};
        }
        // Taken from the elements just made, so the comparison of declared and listed counts
        // holds. Open_ stays None after an envelope, so an indented line below it is an error.
        type.declaredCount = int(type.elements.size());
    }

    void StartPort(const QStringList &tokens)
    {
        PortDef &port = Contract_.ports.emplace_back();
        const Options options = OptionsOf(tokens, 2);
        port.name = tokens[1];
        port.wcf = !options.words.contains(QStringLiteral("asmx"));
        port.rooted = options.words.contains(QStringLiteral("rooted"));
        // A port belongs to one module, where types may be carried by several. Without "module="
        // it takes the first default module, or an empty name if there is none.
        port.module = options.values.value(QStringLiteral("module"), Modules_.value(0));
        port.at = At_;
        port.file = File_;
        Open_ = Open::Port;
        // A pending operation at the end of the port before would otherwise swallow a stray
        // parameter at the start of this one instead of having it reported.
        SkippingOperation_ = false;
    }

    void Continuation(const QStringList &tokens)
    {
        switch (Open_) {
        case Open::Enumeration:
            // Each token is a value, so a line may hold several and the values may run over any
            // number of lines.
            Contract_.enumerations.back().values << tokens;
            break;
        case Open::Type:
            AddElement(tokens);
            break;
        case Open::Port:
            AddToPort(tokens);
            break;
        case Open::None:
            // Also reached by indented lines below a list, a simple type or an envelope, none of
            // which take continuations, and below a header that was refused.
            Fail(QStringLiteral("an indented line outside an enum, type or port"));
            break;
        }
    }

    // Adds one "name kind [words]" line to the open type. The order of the lines is the order of
    // the elements, which CheckType verifies.
    void AddElement(const QStringList &tokens)
    {
        if (tokens.size() < 2)
            return Fail(QStringLiteral("element '%1' has no kind").arg(tokens.front()));
        const Options options = OptionsOf(tokens, 2);
        ElementDef element;
        element.name = tokens[0];
        element.ref = Ref(tokens[1]);
        element.nillable = options.words.contains(QStringLiteral("nillable"));
        element.unqualified = options.words.contains(QStringLiteral("unqualified"));
        element.at = At_;
        Contract_.types.back().elements.push_back(element);
    }

    // Handles both line forms of a port: "op Name Result ..." starts an operation, and any other
    // line is a parameter of the last operation. "op" is thereby reserved and cannot be the name
    // of a parameter.
    void AddToPort(const QStringList &tokens)
    {
        PortDef &port = Contract_.ports.back();
        if (tokens.front() == QLatin1String("op")) {
            if (tokens.size() < 3)
                return Fail(QStringLiteral("'op' wants a name and a result ('-' for none)"));
            const Options options = OptionsOf(tokens, 3);
            // An operation whose types are still to be described stays out
            // of the port, its parameters with it, until the word goes.
            SkippingOperation_ = options.words.contains(QStringLiteral("pending"));
            if (SkippingOperation_)
                return;
            OperationDef &operation = port.operations.emplace_back();
            operation.name = tokens[1];
            operation.hasResult = tokens[2] != QLatin1String("-");
            if (operation.hasResult)
                operation.result = Ref(tokens[2]);
            // Without "result=" the element is the operation name plus "Result": "op Consultar
            // string" gives "ConsultarResult".
            operation.resultElement =
                options.values.value(QStringLiteral("result"), operation.name + QStringLiteral("Result"));
            operation.at = At_;
            return;
        }
        if (SkippingOperation_)
            return;
        // Must come after the pending test: when the first operation of a port is pending, the
        // list is still empty although its parameters are in the right place.
        if (port.operations.empty())
            return Fail(QStringLiteral("a parameter before any 'op' line"));
        if (tokens.size() < 2)
            return Fail(QStringLiteral("parameter '%1' has no kind").arg(tokens.front()));
        const Options options = OptionsOf(tokens, 2);
        ParamDef param;
        param.name = tokens[0];
        param.ref = Ref(tokens[1]);
        // The notes repeat what the referenced type already determines. They are stored as written
        // and compared with it in CheckParam.
        param.nsNote = options.values.value(QStringLiteral("ns"));
        param.itemNote = options.values.value(QStringLiteral("item"));
        param.nillable = options.words.contains(QStringLiteral("nillable"));
        param.notNillable = options.words.contains(QStringLiteral("notnillable"));
        // "out" wins if both words are given; with neither, the parameter is an input.
        param.direction = options.words.contains(QStringLiteral("out"))     ? ParamDef::Direction::Out
                          : options.words.contains(QStringLiteral("inout")) ? ParamDef::Direction::InOut
                                                                            : ParamDef::Direction::In;
        param.at = At_;
        port.operations.back().params.push_back(param);
    }

    Contract &Contract_;
    // Index into Contract_.files, also stored in each entry so that the entry can be traced to the
    // file it came from.
    int File_;
    QStringList &Errors_;
    Origin At_;
    // Short form as written in the description. Empty means that no namespace line has been read
    // yet.
    QString NameSpace_;
    QStringList Modules_;
    Open Open_ = Open::None;
    bool SkippingOperation_ = false;
};

// --- Resolution and checks ------------------------------------------------

const QHash<QString, Builtin> &Builtins()
{
    // Keys are the kind names as the descriptions write them. Builtin::None is not among the
    // values, so the resolver can use it to mean that a reference is no built-in.
    static const QHash<QString, Builtin> builtins = {
        {QStringLiteral("string"), Builtin::String},
        {QStringLiteral("int"), Builtin::Int},
        {QStringLiteral("long"), Builtin::Long},
        {QStringLiteral("double"), Builtin::Double},
        {QStringLiteral("boolean"), Builtin::Boolean},
        {QStringLiteral("dateTime"), Builtin::DateTime},
        {QStringLiteral("decimal"), Builtin::Decimal},
        {QStringLiteral("anyType"), Builtin::Any},
        {QStringLiteral("base64Binary"), Builtin::Bytes},
        {QStringLiteral("short"), Builtin::Short},
        {QStringLiteral("unsignedByte"), Builtin::UnsignedByte},
    };
    return builtins;
}

// Names that pass as identifiers but would not compile or would clash in the generated code: the
// C++ keywords, with their alternative spellings such as "and", and macros that Qt defines. The
// comparison is case-sensitive, so "Type" is refused and "type" is not.
const QSet<QString> &CppReserved()
{
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char *word :
             {"alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break",
              "case", "catch", "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept",
              "const", "consteval", "constexpr", "constinit", "const_cast", "continue", "co_await",
              "co_return", "co_yield", "decltype", "default", "delete", "do", "double", "dynamic_cast",
              "else", "enum", "explicit", "export", "extern", "false", "float", "for", "friend", "goto", "if",
              "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq", "nullptr",
              "operator", "or", "or_eq", "private", "protected", "public", "register", "reinterpret_cast",
              "requires", "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast",
              "struct", "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef",
              "typeid", "typename", "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t",
              "while", "xor", "xor_eq", "signals", "slots", "emit", "foreach", "forever", "Q_OBJECT",
              // names every generated class holds itself
              "Type", "Descriptor", "Members", "TRemotable"})
            set.insert(QLatin1String(word));
        return set;
    }();
    return words;
}

bool IsIdentifier(const QString &name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

// A value name as a C++ identifier: accents dropped, anything else that is
// not ASCII letters, digits or '_' taken out.
QString CppIdentifier(const QString &name)
{
    QString out;
    // Decomposing first is what saves the base letter: 'ã' becomes 'a' plus a combining tilde, and
    // only the tilde fails the test below 128. "Não-Informado" becomes "NaoInformado". The result
    // can be empty or start with a digit, which the caller finds with CheckName.
    for (const QChar c : name.normalized(QString::NormalizationForm_D))
        if (c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('_')))
            out += c;
    return out;
}

// Tokens are split at spaces, so neither part can contain one and two different pairs cannot give
// the same key. The namespace is compared in its short form as written: two spellings that expand
// to the same address are different keys.
QString Key(const QString &nameSpace, const QString &name)
{
    return nameSpace + QLatin1Char(' ') + name;
}

// Works on the complete contract. The index holds pointers to the entries inside Contract_, so
// entries may be changed in place while a Resolver runs, but adding or removing any could leave
// those pointers dangling.
class Resolver
{
public:
    Resolver(Contract &contract, QStringList &errors) : Contract_(contract), Errors_(errors) {}

    void Run()
    {
        // Comes first because every ResolveRef call looks names up in the maps it fills.
        Index();
        CheckModuleNames();
        for (TypeDef &type : Contract_.types)
            CheckType(type);
        for (TypeDef &type : Contract_.types)
            if (type.envelope != TypeDef::Envelope::None)
                CheckEnvelopeName(type);
        for (EnumDef &enumeration : Contract_.enumerations)
            CheckEnumeration(enumeration);
        // Has to precede the ports: CheckList fills in a missing item name, and CheckParam
        // compares that name with a parameter's item note.
        for (ListDef &list : Contract_.lists)
            CheckList(list);
        for (PortDef &port : Contract_.ports)
            CheckPort(port);
        // Class names do not depend on the checks above, and they are assigned even if errors were
        // found.
        NameClasses();
    }

private:
    void Fail(const Origin &at, const QString &message) { Errors_ << Where(at) + message; }

    // Types, enumerations, lists and simple types share the one Defined_ map, so a type and an
    // enumeration of the same name and namespace clash too. The first definition stays on record,
    // and further ones are reported against it.
    void Take(const QString &nameSpace, const QString &name, const Origin &at)
    {
        const QString key = Key(nameSpace, name);
        if (Defined_.contains(key))
            Fail(at, QStringLiteral("'%1' of '%2' is defined twice (first at line %3)")
                         .arg(name, nameSpace)
                         .arg(Defined_.value(key).line));
        else
            Defined_.insert(key, at);
    }

    void CheckModules(const QStringList &modules, const Origin &at)
    {
        for (const QString &module : modules)
            if (!Contract_.knownModules.contains(module))
                Fail(at, QStringLiteral("'%1' is not a known contract module (known: %2)")
                             .arg(module, Contract_.knownModules.join(QStringLiteral(", "))));
    }

    void CheckModuleNames()
    {
        for (const TypeDef &type : Contract_.types)
            CheckModules(type.modules, type.at);
        for (const EnumDef &enumeration : Contract_.enumerations)
            CheckModules(enumeration.modules, enumeration.at);
        for (const ListDef &list : Contract_.lists)
            CheckModules(list.modules, list.at);
        for (const PortDef &port : Contract_.ports)
            CheckModules({port.module}, port.at);
        for (const SimpleDef &simple : Contract_.simples)
            CheckModules(simple.modules, simple.at);
    }

    void Index()
    {
        for (const TypeDef &type : Contract_.types) {
            // A duplicate is reported but indexed all the same. Since insert replaces, references
            // then lead to the last definition.
            Take(type.nameSpace, type.xmlName, type.at);
            Types_.insert(Key(type.nameSpace, type.xmlName), &type);
        }
        for (const EnumDef &enumeration : Contract_.enumerations) {
            Take(enumeration.nameSpace, enumeration.xmlName, enumeration.at);
            Enumerations_.insert(Key(enumeration.nameSpace, enumeration.xmlName), &enumeration);
        }
        for (const ListDef &list : Contract_.lists) {
            Take(list.nameSpace, list.xmlName, list.at);
            Lists_.insert(Key(list.nameSpace, list.xmlName), &list);
        }
        for (const SimpleDef &simple : Contract_.simples) {
            Take(simple.nameSpace, simple.xmlName, simple.at);
            Simples_.insert(Key(simple.nameSpace, simple.xmlName), &simple);
        }
    }

    // Fills in what a reference names and returns true, or reports it once and returns false. On
    // false the pointers are unset, so callers skip the checks that depend on them.
    bool ResolveRef(TypeRef &ref, const Origin &at)
    {
        // An unqualified built-in name wins over an entry of that name in the current namespace.
        // To reach such an entry, the reference has to be written with '@'.
        if (!ref.text.contains(QLatin1Char('@')) && Builtins().contains(ref.name)) {
            ref.builtin = Builtins().value(ref.name);
            return true;
        }
        const QString key = Key(ref.nameSpace, ref.name);
        if (const SimpleDef *simple = Simples_.value(key)) {
            // A simple type looks like its base to code that reads only `builtin`. Code that needs
            // its name or namespace tests `simple` as well.
            ref.builtin = simple->base;
            ref.simple = simple;
            ref.stream = simple->stream;
            return true;
        }
        ref.type = Types_.value(key);
        ref.enumeration = Enumerations_.value(key);
        ref.list = Lists_.value(key);
        if (ref.type || ref.enumeration || ref.list)
            return true;
        Fail(at, QStringLiteral("'%1' names nothing: no type, enumeration or list '%2' in '%3'")
                     .arg(ref.text, ref.name, ref.nameSpace));
        return false;
    }

    // Whether every module in `carriers` carries what `ref` names.
    void CheckCarried(const TypeRef &ref, const QStringList &carriers, const Origin &at, const QString &what)
    {
        // At most one of the pointers is set for a resolved reference. A true built-in has none
        // and needs no carrier, since it exists in every module.
        const QStringList *modules = ref.type          ? &ref.type->modules
                                     : ref.enumeration ? &ref.enumeration->modules
                                     : ref.list        ? &ref.list->modules
                                     : ref.simple      ? &ref.simple->modules
                                                       : nullptr;
        if (!modules)
            return;
        // With carriers A and B and a target carried by A alone, one error is reported, for B.
        // Only the direct step is checked, but the base, elements and items of the target get the
        // same check on their own turn, so chains are covered link by link.
        for (const QString &module : carriers)
            if (!modules->contains(module))
                Fail(at, QStringLiteral("%1 reaches '%2' of '%3', which %4 does not carry")
                             .arg(what, ref.name, ref.nameSpace, module));
    }

    void CheckName(const QString &name, const Origin &at, const QString &what)
    {
        if (!IsIdentifier(name) || CppReserved().contains(name))
            Fail(at, QStringLiteral("%1 '%2' is no usable C++ name").arg(what, name));
    }

    void CheckType(TypeDef &type)
    {
        CheckName(type.xmlName, type.at, QStringLiteral("type"));
        // ResolveRef also succeeds for built-ins, enumerations and lists, so the test for a
        // message type is still needed.
        if (type.hasBase && ResolveRef(type.base, type.at)) {
            if (!type.base.type)
                Fail(type.at, QStringLiteral("base '%1' is no message type").arg(type.base.text));
            else
                CheckCarried(type.base, type.modules, type.at, QStringLiteral("type '%1'").arg(type.xmlName));
        }
        // A placeholder has nothing to compare, so its declared count is not checked against the
        // empty list. Its name and base have been checked by now.
        if (type.placeholder) {
            if (!type.elements.empty())
                Fail(type.at, QStringLiteral("placeholder '%1' lists elements").arg(type.xmlName));
            return;
        }
        if (int(type.elements.size()) != type.declaredCount)
            Fail(type.at, QStringLiteral("type '%1' declares %2 elements and lists %3")
                              .arg(type.xmlName)
                              .arg(type.declaredCount)
                              .arg(type.elements.size()));
        QSet<QString> seen;
        for (std::size_t i = 0; i < type.elements.size(); ++i) {
            ElementDef &element = type.elements[i];
            CheckName(element.name, element.at, QStringLiteral("element"));
            if (seen.contains(element.name))
                Fail(element.at,
                     QStringLiteral("element '%1' twice in '%2'").arg(element.name, type.xmlName));
            seen.insert(element.name);
            // Each name must sort strictly after the one before, unless the type is marked
            // "ordered". The comparison is case-sensitive, with capitals before small letters:
            // "CPF" has to come before "Cidade". An adjacent duplicate compares equal and is
            // reported here as well as above.
            if (!type.ordered && i > 0 && type.elements[i - 1].name.compare(element.name) >= 0)
                Fail(element.at, QStringLiteral("element '%1' out of code-point order after '%2' in '%3'")
                                     .arg(element.name, type.elements[i - 1].name, type.xmlName));
            if (ResolveRef(element.ref, element.at))
                CheckCarried(element.ref, type.modules, element.at,
                             QStringLiteral("type '%1'").arg(type.xmlName));
        }
        KeepEnumerationPayloadNotNillable(type);
    }

    // Only after resolution is a result envelope's payload known to be an
    // enumeration, which travels by value like an int: never nil.
    static void KeepEnumerationPayloadNotNillable(TypeDef &type)
    {
        if (type.envelope != TypeDef::Envelope::Result)
            return;
        // AddEnvelope left Objeto nillable for any described payload. If the reference did not
        // resolve, `enumeration` is not set and the element stays as it was.
        for (ElementDef &element : type.elements)
            if (element.name == QLatin1String("Objeto") && element.ref.enumeration)
                element.nillable = false;
    }

    // The suffix an envelope's name ends in: the code of its payload's
    // namespace, none for an XML Schema built-in.
    static QString SuffixOf(const QString &nameSpace)
    {
        static const QHash<QString, QString> codes = {
            {QStringLiteral("ZAZ.WebService"), QStringLiteral("51p1vPsU")},
            {QStringLiteral("Vuzoredudo.NFe"), QStringLiteral("6G1AQy_Sx")},
            {QStringLiteral("Dominio.Enumeradores"), QStringLiteral("CgwIm_SdB")},
            {QStringLiteral("WebService.Pedido"), QStringLiteral("R2jBdO9H")},
            {QStringLiteral("Vuzoredudo.Enumeradores"), QStringLiteral("TRAZTvlX")},
            {QStringLiteral("WebService.MDFe"), QStringLiteral("UBGeyIFJ")},
            {QStringLiteral("WebService.Carga"), QStringLiteral("VQbIXuKl")},
            {QStringLiteral("Vuzoredudo.Carga"), QStringLiteral("YCIsJlsP")},
            {QStringLiteral("Vuzoredudo.CTe"), QStringLiteral("_S2VakUsz")},
            {QStringLiteral("WebService.CargaCancelamento"), QStringLiteral("g6I2ue_Sm")},
            {QStringLiteral("WebService.NFe"), QStringLiteral("gj5B5PAD")},
            {QStringLiteral("Vuzoredudo.Pedido"), QStringLiteral("knUzgH84")},
            {QStringLiteral("Vuzoredudo.Documentos"), QStringLiteral("oGuvdyq5")},
            {QStringLiteral("WebService.CTe"), QStringLiteral("pIzbOyUQ")},
            {QStringLiteral("WebService.Carga.Resumo"), QStringLiteral("pqvO6z3K")},
            {QStringLiteral("Serialization.Arrays"), QStringLiteral("uHEDJ7Dj")},
        };
        // '?' cannot occur in a usable name, so an envelope over a namespace not in the table
        // never matches and is reported. A newly used namespace needs its code added here.
        return codes.value(nameSpace, QStringLiteral("?"));
    }

    void CheckEnvelopeName(TypeDef &type)
    {
        TypeRef &payload = type.payload;
        // The payload is a reference of its own, separate from the one in Objeto or Itens, and has
        // to be resolved separately. An unknown payload can therefore be reported for both.
        if (!ResolveRef(payload, type.at))
            return;
        const bool result = type.envelope == TypeDef::Envelope::Result;
        const QString payloadName = payload.builtin != Builtin::None ? payload.name : XmlNameOf(payload);
        // A simple type counts as a built-in here, since its `builtin` is set. A result over int
        // is expected as "RetornoOfint", one over a message X as "RetornoOfX" followed by the code
        // of X's namespace.
        const QString suffix = payload.builtin != Builtin::None ? QString() : SuffixOf(payload.nameSpace);
        const QString expected = (result ? QStringLiteral("RetornoOf") : QStringLiteral("PaginacaoOf")) +
                                 (payload.list ? payload.list->xmlName : payloadName) + suffix;
        if (type.xmlName != expected)
            Fail(type.at,
                 QStringLiteral("envelope '%1' over '%2' of '%3' should be named '%4' (suffix of its "
                                "payload's namespace)")
                     .arg(type.xmlName, payload.name, payload.nameSpace, expected));
    }

    void CheckEnumeration(EnumDef &enumeration)
    {
        CheckName(enumeration.xmlName, enumeration.at, QStringLiteral("enumeration"));
        if (enumeration.values.size() != enumeration.declaredCount)
            Fail(enumeration.at, QStringLiteral("enumeration '%1' declares %2 values and lists %3")
                                     .arg(enumeration.xmlName)
                                     .arg(enumeration.declaredCount)
                                     .arg(enumeration.values.size()));
        // Duplicates are sought among the cleaned names, because those become the C++ enumerators:
        // "Não" and "Nao" are different values but both give "Nao". Values have no position of
        // their own, so errors point to the enumeration's header.
        QSet<QString> seen;
        for (const QString &value : enumeration.values) {
            const QString cpp = CppIdentifier(value);
            CheckName(cpp, enumeration.at, QStringLiteral("value"));
            if (seen.contains(cpp))
                Fail(enumeration.at, QStringLiteral("value '%1' twice in '%2' (as C++ '%3')")
                                         .arg(value, enumeration.xmlName, cpp));
            seen.insert(cpp);
            // Appended for every value, even one just reported, so that cppValues stays in step
            // with values index by index. Resolving the same contract twice would append a second
            // set.
            enumeration.cppValues << cpp;
        }
    }

    static QString XmlNameOf(const TypeRef &item)
    {
        if (item.type)
            return item.type->xmlName;
        if (item.enumeration)
            return item.enumeration->xmlName;
        // Built-ins, simple types and lists are known by the name in the reference itself.
        return item.name;
    }

    void CheckList(ListDef &list)
    {
        if (!ResolveRef(list.item, list.at))
            return;
        // A simple type passes if its base is one of these three. Lists of lists are refused, as
        // are items such as dates or decimals.
        const bool plain = list.item.builtin == Builtin::Int || list.item.builtin == Builtin::String ||
                           list.item.builtin == Builtin::Any;
        if (!list.item.type && !list.item.enumeration && !plain)
            Fail(list.at,
                 QStringLiteral(
                     "list '%1' holds '%2': items are messages, enumerations, int, string or anyType")
                     .arg(list.xmlName, list.item.text));
        // The name may be left out, but if it is given it has to agree with the item type; a
        // different name is an error, not an override.
        if (list.itemName.isEmpty())
            list.itemName = XmlNameOf(list.item);
        else if (list.itemName != XmlNameOf(list.item))
            Fail(list.at, QStringLiteral("list '%1' names its items '%2', not its item type's XML name '%3'")
                              .arg(list.xmlName, list.itemName, XmlNameOf(list.item)));
        CheckCarried(list.item, list.modules, list.at, QStringLiteral("list '%1'").arg(list.xmlName));
    }

    void CheckParam(const PortDef &port, ParamDef &param)
    {
        if (!ResolveRef(param.ref, param.at))
            return;
        CheckName(param.name, param.at, QStringLiteral("parameter"));
        CheckCarried(param.ref, {port.module}, param.at, QStringLiteral("port '%1'").arg(port.name));
        // A described type or a simple type has a namespace to state; a true built-in has none.
        // Leaving out the note gives an empty string, so a missing note on a described type is an
        // error, and so is a note on "int".
        const QString ownNamespace =
            param.ref.builtin == Builtin::None || param.ref.simple ? param.ref.nameSpace : QString();
        if (param.nsNote != ownNamespace)
            Fail(param.at, QStringLiteral("parameter '%1' says namespace '%2'; its type's is '%3'")
                               .arg(param.name, param.nsNote, ownNamespace));
        // For anything but a list the expected item name is empty, so an item note there is
        // reported.
        const QString itemName = param.ref.list ? param.ref.list->itemName : QString();
        if (param.itemNote != itemName)
            Fail(param.at, QStringLiteral("parameter '%1' says item '%2'; its list's item is '%3'")
                               .arg(param.name, param.itemNote, itemName));
        // The kinds for which the description may state either way whether nil is allowed. Simple
        // types on one of these bases are included.
        const bool choosable = param.ref.builtin == Builtin::Boolean ||
                               param.ref.builtin == Builtin::Decimal ||
                               param.ref.builtin == Builtin::DateTime;
        if (param.nillable && !choosable)
            Fail(param.at, QStringLiteral("parameter '%1' cannot be declared nillable").arg(param.name));
        // Numbers never travel nil, so saying so is allowed and changes nothing.
        const bool neverNil = param.ref.builtin == Builtin::Int || param.ref.builtin == Builtin::Long ||
                              param.ref.builtin == Builtin::Double;
        // Enumerations may also say "not nillable". A string, a message or a list may not, since
        // it can always be nil.
        if (param.notNillable && !param.ref.enumeration && !choosable && !neverNil)
            Fail(param.at,
                 QStringLiteral("parameter '%1' of '%2' is always nillable").arg(param.name, param.ref.text));
        // Enumerations and built-ins may be out or in-out parameters; messages and lists may only
        // go in.
        if (param.direction != ParamDef::Direction::In && (param.ref.type || param.ref.list))
            Fail(param.at,
                 QStringLiteral("parameter '%1' cannot come back: out and in-out parameters are plain "
                                "values")
                     .arg(param.name));
    }

    void CheckPort(PortDef &port)
    {
        CheckName(port.name, port.at, QStringLiteral("port"));
        for (OperationDef &operation : port.operations) {
            CheckName(operation.name, operation.at, QStringLiteral("operation"));
            // An operation without a result has no reference to resolve. If the result fails, the
            // parameters below are still checked.
            if (operation.hasResult && ResolveRef(operation.result, operation.at))
                CheckCarried(operation.result, {port.module}, operation.at,
                             QStringLiteral("port '%1'").arg(port.name));
            for (ParamDef &param : operation.params)
                CheckParam(port, param);
        }
    }

    // Class names: the given ones first; then per type the XML name and the
    // lowest free number from 2 for the type class, the XML name (or the
    // next free number) for the element class.
    void NameClasses()
    {
        // One set of names for all generated classes, whatever namespace or file they come from,
        // because two types of equal XML name in different namespaces would otherwise give the
        // same C++ name.
        QHash<QString, Origin> taken;
        const auto claim = [&](const QString &name, const Origin &at) {
            if (taken.contains(name))
                Fail(at, QStringLiteral("C++ name '%1' taken twice (first at %2:%3)")
                             .arg(name, taken.value(name).file)
                             .arg(taken.value(name).line));
            taken.insert(name, at);
        };
        // Only finds a name, it does not reserve it. The caller has to claim the result before
        // asking again, or it would get the same name twice.
        const auto lowestFree = [&](const QString &xmlName) {
            for (int n = 2;; ++n)
                if (!taken.contains(xmlName + QString::number(n)))
                    return xmlName + QString::number(n);
        };
        // Enumerations and ports use their names unchanged, so they are claimed before any number
        // is chosen.
        for (const EnumDef &enumeration : Contract_.enumerations)
            claim(enumeration.xmlName, enumeration.at);
        for (const PortDef &port : Contract_.ports)
            claim(port.name, port.at);
        for (const TypeDef &type : Contract_.types) {
            if (!type.className.isEmpty())
                claim(type.className, type.at);
            if (!type.elementClass.isEmpty())
                claim(type.elementClass, type.at);
        }
        for (const ListDef &list : Contract_.lists)
            if (!list.className.isEmpty())
                claim(list.className, list.at);
        // A second pass, so that a generated name avoids every given one, even one given further
        // down. For two types "Carga" in different namespaces with no names given, the first gets
        // Carga2 and Carga, the second Carga3 and Carga4. The numbers depend on the order of the
        // types, so inserting one earlier can rename later ones; a given name stays fixed.
        for (TypeDef &type : Contract_.types) {
            if (type.className.isEmpty())
                claim(type.className = lowestFree(type.xmlName), type.at);
            if (type.elementClass.isEmpty())
                claim(type.elementClass =
                          taken.contains(type.xmlName) ? lowestFree(type.xmlName) : type.xmlName,
                      type.at);
        }
        // Lists come last and keep their plain XML name unless something above has taken it.
        for (ListDef &list : Contract_.lists)
            if (list.className.isEmpty())
                claim(list.className = taken.contains(list.xmlName) ? lowestFree(list.xmlName) : list.xmlName,
                      list.at);
    }

    Contract &Contract_;
    QStringList &Errors_;
    // Where each qualified name was first defined, used for the message about a second definition.
    QHash<QString, Origin> Defined_;
    QHash<QString, const TypeDef *> Types_;
    QHash<QString, const EnumDef *> Enumerations_;
    QHash<QString, const ListDef *> Lists_;
    QHash<QString, const SimpleDef *> Simples_;
};

} // namespace

// Turns a short namespace into the full one; the order of the tests decides.
// "Dominio.Enumeradores" gets only the root in front, while "WebService.Carga" gets the root and
// "Dominio.ObjetosDeValor.".
QString ExpandNamespace(const QString &shortForm)
{
    if (shortForm == QLatin1String("Serialization.Arrays"))
        return QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays");
    if (shortForm == QLatin1String("Message"))
        return QStringLiteral("http://schemas.microsoft.com/Message");
    if (shortForm == QLatin1String("tempuri"))
        return QStringLiteral("http://tempuri.org/");
    // Namespaces already written in full pass through unchanged.
    if (shortForm.startsWith(QLatin1String("urn:")) || shortForm.startsWith(QLatin1String("http")))
        return shortForm;
    if (shortForm.startsWith(QLatin1String("Dominio.")) || shortForm.startsWith(QLatin1String("ZAZ.")))
        return DataContractRoot + shortForm;
    return DataContractRoot + ValueObjectsPrefix + shortForm;
}

// `file` is an index into contract.files, whose entry must already hold the path. Entries are
// appended to the contract, so files can be parsed one after another into the same one.
void ParseFile(Contract &contract, int file, QStringList &errors)
{
    FileParser(contract, file, errors).Run();
}

// Changes the contract in place: references, item names, enumerator names and class names are
// filled in even when errors are reported. The caller has to look at `errors` to learn whether the
// contract can be used.
void Resolve(Contract &contract, QStringList &errors)
{
    Resolver(contract, errors).Run();
}

} // namespace soapgen
