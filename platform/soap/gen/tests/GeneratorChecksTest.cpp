// Each fault of a data file stops generation with the file, the line and
// what is wrong; a sound file passes every check.

#include "ContractModel.h"

#include "CaseTable.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One faulty contract text with the first error it must give. Lines count from 1 over the newlines
// in `text`, and `line` is where the generator puts the blame, which can be the entry's own line
// rather than that of the offending word.
struct BrokenDataCase : casetable::NamedCase
{
    const char *text;
    int line;            // where the fault is reported
    const char *message; // a part of what is said
};

// `text` parsed as the one file of a contract of modules M and K, and
// resolved when it parses.
soapgen::Contract Parsed(const QTemporaryDir &dir, const QByteArray &text, QStringList &errors)
{
    const QString path = dir.filePath(QStringLiteral("dados.contract"));
    QFile file(path);
    // EXPECT rather than ASSERT: a failing ASSERT returns without a value, which does not compile
    // in a function that returns a contract.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    // Closing flushes the buffered text, so the parser finds all of it when it reads the path.
    file.close();
    soapgen::Contract contract;
    // Some cases name modules outside this list, such as Q and WSNfe, to provoke the
    // unknown-module errors. The order matters too: one expected message ends in "(known: M, K)".
    contract.knownModules = {QStringLiteral("M"), QStringLiteral("K")};
    contract.files.push_back({path, QStringLiteral("dados"), true});
    // The 0 is the index in `contract.files` of the entry just added. An error from this step
    // keeps Resolve from running, so the contract returned is then unresolved; a test that reads
    // it asserts first that `errors` is empty.
    soapgen::ParseFile(contract, 0, errors);
    if (errors.isEmpty())
        soapgen::Resolve(contract, errors);
    return contract;
}

// For the fault cases only the messages matter, so the contract is dropped.
QStringList ErrorsOf(const QTemporaryDir &dir, const char *text)
{
    QStringList errors;
    Parsed(dir, text, errors);
    return errors;
}

// Adds nothing to the gtest base; it names the suite that the table of cases below is instantiated
// for.
class GeneratorChecks : public testing::TestWithParam<BrokenDataCase>
{
};

TEST_P(GeneratorChecks, StopWithFileLineAndMessage)
{
    QTemporaryDir dir;
    const QStringList errors = ErrorsOf(dir, GetParam().text);
    // ASSERT, since front() below needs at least one error in the list.
    ASSERT_FALSE(errors.isEmpty());
    const QString where =
        QStringLiteral("%1:%2: ").arg(dir.filePath(QStringLiteral("dados.contract"))).arg(GetParam().line);
    // Only the first error is judged, so a fault may bring others after it without failing the
    // case.
    EXPECT_TRUE(errors.front().startsWith(where)) << errors.front().toStdString();
    EXPECT_TRUE(errors.front().contains(QString::fromUtf8(GetParam().message)))
        << errors.front().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GeneratorChecks,
    testing::Values(
        BrokenDataCase{{"ElementCount"},
                       "contracts M\nnamespace N\ntype T 2\n  A int\n",
                       3,
                       "declares 2 elements and lists 1"},
        BrokenDataCase{{"CodePointOrder"},
                       "contracts M\nnamespace N\ntype T 2\n  b int\n  C int\n",
                       5,
                       "out of code-point order"},
        BrokenDataCase{
            {"UnresolvedReference"}, "contracts M\nnamespace N\ntype T 1\n  A Nada@X\n", 4, "names nothing"},
        BrokenDataCase{{"DuplicateNamespaceAndName"},
                       "contracts M\nnamespace N\ntype T 0\nenum T 1\n  Um\n",
                       4,
                       "defined twice"},
        BrokenDataCase{{"ItemNameNotTheItemTypes"},
                       "contracts M\nnamespace N\ntype T 0\nlist ArrayOfT T item=Outro\n",
                       4,
                       "not its item type's XML name"},
        BrokenDataCase{{"EnumerationValueCount"},
                       "contracts M\nnamespace N\nenum E 3\n  Um Dois\n",
                       3,
                       "declares 3 values and lists 2"},
        BrokenDataCase{{"ReachedButNotCarried"},
                       "contracts M\nnamespace N\ntype U 0 in=K\ntype T 1\n  A U\n",
                       5,
                       "which M does not carry"},
        BrokenDataCase{{"UnknownModuleOnTheContractsLine"},
                       "contracts M WSNfe\nnamespace N\ntype T 0\n",
                       3,
                       "'WSNfe' is not a known contract module (known: M, K)"},
        BrokenDataCase{{"UnknownModuleInAnEntry"},
                       "contracts M\nnamespace N\nenum E 1 in=M,Q\n  Um\n",
                       3,
                       "'Q' is not a known contract module"},
        BrokenDataCase{{"UnknownModuleOfAPort"},
                       "contracts M\nnamespace N\nport P module=Q\n  op Op -\n",
                       3,
                       "'Q' is not a known contract module"},
        BrokenDataCase{{"PortNamespaceDisagrees"},
                       "contracts M\nnamespace N\ntype T 0\nport P\n  op Op -\n    t T [ns Outro]\n",
                       6,
                       "its type's is 'N'"},
        BrokenDataCase{{"PortItemDisagrees"},
                       "contracts M\nnamespace N\ntype T 0\nlist ArrayOfT T\nport P\n  op Op -\n    t "
                       "ArrayOfT [ns N] [item X]\n",
                       7,
                       "its list's item is 'T'"},
        BrokenDataCase{{"PortNotNillableOnAString"},
                       "contracts M\nnamespace N\nport P\n  op Op -\n    s string [not nillable]\n",
                       5,
                       "always nillable"},
        BrokenDataCase{{"PortNillableInt"},
                       "contracts M\nnamespace N\nport P\n  op Op -\n    n int nillable\n",
                       5,
                       "cannot be declared nillable"},
        BrokenDataCase{
            {"CppKeyword"}, "contracts M\nnamespace N\ntype T 1\n  class int\n", 4, "no usable C++ name"},
        BrokenDataCase{{"ValueNotAnIdentifierEvenSanitised"},
                       "contracts M\nnamespace N\nenum E 1\n  1a\n",
                       3,
                       "no usable C++ name"},
        BrokenDataCase{{"ByteStringDefinedTwice"},
                       "contracts M\nnamespace Message\nbytes S\nbytes S\n",
                       4,
                       "defined twice"},
        BrokenDataCase{{"ByteStringParameterWithoutItsNamespace"},
                       "contracts M\nnamespace Message\nbytes S\nport P\n  op Op -\n    b S\n",
                       6,
                       "its type's is 'Message'"},
        BrokenDataCase{{"SimpleTypeOfNoSimpleKind"},
                       "contracts M\nnamespace N\nsimple S anyType\n",
                       3,
                       "names no simple kind"},
        BrokenDataCase{{"SimpleTypeNamedLikeAType"},
                       "contracts M\nnamespace N\ntype S 0\nsimple S string\n",
                       4,
                       "defined twice"},
        BrokenDataCase{{"ListOfLongs"}, "contracts M\nnamespace N\nlist ArrayOflong long\n", 3, "anyType"},
        BrokenDataCase{{"OutMessageParameter"},
                       "contracts M\nnamespace N\ntype T 0\nport P\n  op Op -\n    t T [ns N] out\n",
                       6,
                       "cannot come back"},
        BrokenDataCase{{"CppNameClash"},
                       "contracts M\nnamespace N\nenum T2 1\n  Um\ntype T 0 class=T2\n",
                       5,
                       "taken twice"}),
    casetable::CaseName);

TEST(GeneratorNames, ClassesTakeTheGivenNameOrTheLowestFreeNumber)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nomes.contract"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The literal is cut after \xa7 because a hex escape takes in as many hex digits as follow,
    // and the next letter, a, is one. The bytes c3 a7 are the UTF-8 form of U+00E7.
    file.write("contracts M\nnamespace A\ntype Carga 0 class=Carga4 element=Carga2\ntype Pedido 0\n"
               "namespace B\ntype Pedido 0\nenum Cor 2\n  Poupan\xc3\xa7"
               "a Nao\n");
    file.close();
    soapgen::Contract contract;
    contract.knownModules = {QStringLiteral("M")};
    contract.files.push_back({path, QStringLiteral("nomes"), true});
    QStringList errors;
    soapgen::ParseFile(contract, 0, errors);
    soapgen::Resolve(contract, errors);
    // Stops here on any error, since the indexes below count on three types and one enumeration
    // having been built.
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // Names given with class= and element= are taken as they stand, with no lower number tried:
    // Carga4 and Carga2 even though no other Carga exists.
    EXPECT_EQ(contract.types[0].className, QStringLiteral("Carga4"));
    EXPECT_EQ(contract.types[0].elementClass, QStringLiteral("Carga2"));
    // Numbers run across namespaces. In A the bare name Pedido goes to the element class and the
    // message class takes 2; in B the bare name is gone, so the message class takes 3 and the
    // element class 4.
    EXPECT_EQ(contract.types[1].className, QStringLiteral("Pedido2"));
    EXPECT_EQ(contract.types[1].elementClass, QStringLiteral("Pedido"));
    EXPECT_EQ(contract.types[2].className, QStringLiteral("Pedido3"));
    EXPECT_EQ(contract.types[2].elementClass, QStringLiteral("Pedido4"));
    // Only the C++ name is reduced to plain letters; the value itself keeps its U+00E7, as the
    // next check shows.
    EXPECT_EQ(contract.enumerations[0].cppValues, (QStringList{"Poupanca", "Nao"}));
    EXPECT_EQ(contract.enumerations[0].values.front(), QStringLiteral("Poupan\u00e7a"));
}

// One `retorno` line, without its line break, which the test appends, and whether the payload
// element it produces may be nil.
struct EnvelopePayloadCase : casetable::NamedCase
{
    const char *entry; // the retorno line over its payload
    bool nillable;     // what Objeto must be
};

class GeneratorEnvelopePayload : public testing::TestWithParam<EnvelopePayloadCase>
{
};

TEST_P(GeneratorEnvelopePayload, ObjetoIsNillableOnlyForAMessageAListOrAString)
{
    QTemporaryDir dir;
    QStringList errors;
    // The same preamble serves every case: it defines the enumeration, the message and the list
    // that a payload may name. The last namespace line puts the `retorno` entry in another
    // namespace, which is why the payloads of those kinds are written with @ and their own
    // namespace.
    const soapgen::Contract contract =
        Parsed(dir,
               QByteArray("contracts M\nnamespace Vuzoredudo.Enumeradores\nenum Cor 1\n  Azul\n"
                          "namespace Vuzoredudo.Carga\ntype Carga 0\nlist ArrayOfCarga Carga\n"
                          "namespace ZAZ.WebService\n") +
                   GetParam().entry + "\n",
               errors);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // The `retorno` entry comes last in the text, so its type is the last in the contract. Its
    // payload is the fourth element; the name is asserted next, so a change in the order of the
    // elements fails there instead of judging the wrong one.
    const soapgen::ElementDef &objeto = contract.types.back().elements[3];
    ASSERT_EQ(objeto.name, QStringLiteral("Objeto"));
    EXPECT_EQ(objeto.nillable, GetParam().nillable);
}

// A number, a boolean and an enumeration cannot be nil; a string, a message and a list can. The
// enumeration is the case to watch: it is named with its namespace like the message, yet follows
// the rule of the int.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneratorEnvelopePayload,
    testing::Values(
        EnvelopePayloadCase{{"Int"}, "retorno RetornoOfint int", false},
        EnvelopePayloadCase{{"Boolean"}, "retorno RetornoOfboolean boolean", false},
        EnvelopePayloadCase{{"String"}, "retorno RetornoOfstring string", true},
        EnvelopePayloadCase{
            {"Enumeration"}, "retorno RetornoOfCorTRAZTvlX Cor@Vuzoredudo.Enumeradores", false},
        EnvelopePayloadCase{{"Message"}, "retorno RetornoOfCargaYCIsJlsP Carga@Vuzoredudo.Carga", true},
        EnvelopePayloadCase{
            {"List"}, "retorno RetornoOfArrayOfCargaYCIsJlsP ArrayOfCarga@Vuzoredudo.Carga", true}),
    casetable::CaseName);

// A port written as its table: ints said not nillable, an operation whose
// types are still to come kept out (with its parameters) by one word.
TEST(GeneratorPorts, APendingOperationStaysOutAndAnIntMayBeSaidNotNillable)
{
    QTemporaryDir dir;
    QStringList errors;
    // Depois would fail if it were read like the others: Ainda@Nada and Outro@Nada are defined
    // nowhere in the text, and a string said not nillable is a fault, as PortNotNillableOnAString
    // shows. An empty error list therefore proves that its result and both parameters are skipped.
    const soapgen::Contract contract =
        Parsed(dir,
               "contracts M\nnamespace N\ntype T 0\nport P\n  op Antes T\n    n int [not nillable]\n"
               "  op Depois Ainda@Nada pending\n    t Outro@Nada [ns Nada]\n    s string [not nillable]\n"
               "  op Ultima -\n    d decimal nillable\n",
               errors);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    ASSERT_EQ(contract.ports.size(), 1u);
    const auto &operations = contract.ports[0].operations;
    // Three operations are written and two remain. Ultima moves up to index 1, so a pending
    // operation leaves no gap behind it.
    ASSERT_EQ(operations.size(), 2u);
    EXPECT_EQ(operations[0].name, QStringLiteral("Antes"));
    ASSERT_EQ(operations[0].params.size(), 1u);
    // Saying [not nillable] of an int is accepted and changes nothing to nillable; the opposite,
    // an int declared nillable, is the fault in PortNillableInt.
    EXPECT_FALSE(operations[0].params[0].nillable);
    EXPECT_EQ(operations[1].name, QStringLiteral("Ultima"));
    ASSERT_EQ(operations[1].params.size(), 1u);
    // Ultima has just its own parameter: skipping ends at the next `op` line, and neither t nor s
    // of Depois has moved over to it. Its decimal is declared nillable without an error.
    EXPECT_EQ(operations[1].params[0].name, QStringLiteral("d"));
}

TEST(GeneratorNamespaces, ShortFormsExpandByTheirRule)
{
    // The base for the four data contract forms below. The last three forms do not start from it.
    const QString root = QStringLiteral("http://schemas.datacontract.org/2004/07/");
    EXPECT_EQ(soapgen::ExpandNamespace(QStringLiteral("Dominio.Enumeradores")),
              root + "Dominio.Enumeradores");
    EXPECT_EQ(soapgen::ExpandNamespace(QStringLiteral("ZAZ.WebService")), root + "ZAZ.WebService");
    // Names starting with Dominio or ZAZ go straight after the root, while these two get
    // Dominio.ObjetosDeValor in between. The start of the name decides: WebService.Carga gets the
    // insertion, ZAZ.WebService above does not.
    EXPECT_EQ(soapgen::ExpandNamespace(QStringLiteral("Vuzoredudo.Carga")),
              root + "Dominio.ObjetosDeValor.Vuzoredudo.Carga");
    EXPECT_EQ(soapgen::ExpandNamespace(QStringLiteral("WebService.Carga")),
              root + "Dominio.ObjetosDeValor.WebService.Carga");
    // This form and Message have Microsoft addresses of their own, and only this one carries the
    // 2003/10 part.
    EXPECT_EQ(soapgen::ExpandNamespace(QStringLiteral("Serialization.Arrays")),
              QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays"));
    EXPECT_EQ(soapgen::ExpandNamespace(QStringLiteral("Message")),
              QStringLiteral("http://schemas.microsoft.com/Message"));
    // The slash at the end belongs to the namespace; XML namespaces are compared character by
    // character, so without it this would be a different one.
    EXPECT_EQ(soapgen::ExpandNamespace(QStringLiteral("tempuri")), QStringLiteral("http://tempuri.org/"));
}

} // namespace
