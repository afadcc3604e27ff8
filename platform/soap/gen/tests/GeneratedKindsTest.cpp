// The kinds of the second test contract, generated, written and read as a
// caller uses them: what travels and what a reading gives back.

#include "ContratoTipos.h"
#include "GeradoTiposContract.h"

#include "Descriptors.h"
#include "FakeSoapService.h"
#include "MessageFiller.h"
#include "RoundTrip.h"
#include "Registry.h"
#include "SoapExceptions.h"
#include "SoapValues.h"

#include "CaseTable.h"
#include "LoopbackServer.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

using namespace gerado_tipos;

namespace {

// Built once on the first call and never deleted, like the registry of a running program. It holds
// only what the module registration adds, which the test of the rooted port relies on.
const soap::Registry &KindsRegistry()
{
    static const soap::Registry *registry = [] {
        auto *made = new soap::Registry(QStringLiteral("Teste"));
        RegisterGeradoTiposForTeste(*made);
        return made;
    }();
    return *registry;
}

// These strings are built at start-up in the order in which they stand. TwoItems further down is
// put together from ArraysNs and XsiNs, so they must stay above it.
const QString LugarNs =
    QStringLiteral("http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.Teste.D");
const QString ArraysNs = QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays");
const QString XsiNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// The message as the writer puts it on the wire (each item declares the
// namespaces it uses).
QString Wire(const soap::TRemotable &message)
{
    return QString::fromUtf8(soaptest::Written(KindsRegistry(), message));
}

// Hands the object read to a pointer of its own class. release gives up the base pointer and the
// new one takes over at once; the downcast holds because T::Type is the very type the reading was
// asked for. A reading that throws passes its exception on to the test.
template <class T> std::unique_ptr<T> Read(const QString &xml)
{
    soap::RemotablePtr read = soaptest::ReadWritten(KindsRegistry(), T::Type, xml.toUtf8());
    return std::unique_ptr<T>(static_cast<T *>(read.release()));
}

// --- Lists of untyped values ----------------------------------------------------

struct AnyListCase : casetable::NamedCase
{
    // Fills a new message; a case that does nothing here stands for a list that was never set.
    std::function<void(Lugar2 &)> set;
    QString cidades; // the written Cidades element; empty: none
    // What the reading must give. The never-set case and the empty list both expect no values, and
    // only the _Specified flag parts them.
    std::vector<soap::AnyValue> readBack;
};

class GeneratedAnyList : public testing::TestWithParam<AnyListCase>
{
};

// Compares the whole written text, not just parts of it, then reads it and writes it again.
// Prefixes and namespace declarations are thus part of what is checked, and a change in how the
// writer numbers them fails here.
TEST_P(GeneratedAnyList, WritesEachValueAsAnItemOfItsTypeAndReadsItBack)
{
    Lugar2 lugar;
    GetParam().set(lugar);
    const QString written = Wire(lugar);
    // With no Cidades expected the root has no content and is written as a self-closing tag;
    // otherwise the expected element is placed inside it.
    const QString expected =
        GetParam().cidades.isEmpty()
            ? QStringLiteral("<n1:m xmlns:n1=\"%1\"/>").arg(LugarNs)
            : QStringLiteral("<n1:m xmlns:n1=\"%1\">%2</n1:m>").arg(LugarNs, GetParam().cidades);
    EXPECT_EQ(written, expected);
    EXPECT_EQ(soaptest::WalkWritten(KindsRegistry(), lugar, written.toUtf8()), QStringList());

    const auto read = Read<Lugar2>(written);
    // The empty-list case expects the text <n1:Cidades/>, which is not an empty string, so its
    // flag must be set; only the never-set case expects it clear.
    EXPECT_EQ(read->Cidades_Specified(), !GetParam().cidades.isEmpty());
    EXPECT_EQ(read->Cidades(), GetParam().readBack);
    EXPECT_EQ(Wire(*read), written);
}

// Each item declares its two namespaces anew under the next free prefixes, n2 and n3 for the
// first, n4 and n5 for the second. The placeholders occur twice and arg fills each occurrence. The
// ampersand and the angle brackets of the value appear escaped.
const QString TwoItems =
    QStringLiteral("<n1:Cidades><n2:anyType xmlns:n2=\"%1\" xmlns:n3=\"%2\" n3:type=\"xsd:string\">S\u00e3o "
                   "Paulo &amp; &lt;SP&gt;</n2:anyType><n4:anyType xmlns:n4=\"%1\" xmlns:n5=\"%2\" "
                   "n5:type=\"xsd:int\">3550308</n4:anyType></n1:Cidades>")
        .arg(ArraysNs, XsiNs);

// A value is a pair of type name and text, both strings, so 3550308 is given as text with the type
// int. A default AnyValue has no type; it is written as a nil item and comes back as an equal
// default value, keeping its place in the list.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneratedAnyList,
    testing::Values(AnyListCase{{"NeverSetWritesNothing"}, [](Lugar2 &) {}, {}, {}},
                    AnyListCase{{"EmptyListIsAChildlessElement"},
                                [](Lugar2 &l) { l.SetCidades({}); },
                                QStringLiteral("<n1:Cidades/>"),
                                {}},
                    AnyListCase{{"TwoValuesKeepTheirTypesAndOrder"},
                                [](Lugar2 &l) {
                                    // The values are given unescaped; escaping is the writer's
                                    // work and is undone by the reader, which is why readBack
                                    // repeats them unchanged.
                                    l.SetCidades(
                                        {{QStringLiteral("string"), QStringLiteral("S\u00e3o Paulo & <SP>")},
                                         {QStringLiteral("int"), QStringLiteral("3550308")}});
                                },
                                TwoItems,
                                {{QStringLiteral("string"), QStringLiteral("S\u00e3o Paulo & <SP>")},
                                 {QStringLiteral("int"), QStringLiteral("3550308")}}},
                    AnyListCase{{"AValueWithoutATypeIsANilItem"},
                                [](Lugar2 &l) { l.SetCidades({soap::AnyValue{}}); },
                                QStringLiteral("<n1:Cidades><n2:anyType xmlns:n2=\"%1\" xmlns:n3=\"%2\" "
                                               "n3:nil=\"true\"/></n1:Cidades>")
                                    .arg(ArraysNs, XsiNs),
                                {soap::AnyValue{}}}),
    casetable::CaseName);

struct AnyReadCase : casetable::NamedCase
{
    QString cidades; // the content of Cidades as an answer has it
    // Values in the order of the document. A typed item without text is the pair of its type and
    // an empty text, which differs from the default AnyValue that stands for nil.
    std::vector<soap::AnyValue> read;
};

class GeneratedAnyListReading : public testing::TestWithParam<AnyReadCase>
{
};

// Reads items in the form a service may send, with prefixes other than the writer's own, so the
// reader has to go by namespaces.
TEST_P(GeneratedAnyListReading, TakesTheItemsAnAnswerHolds)
{
    // The root declares the prefixes a, i and s that the cases use. Nome follows the list on
    // purpose of the last check: a reader that stopped too early or too late in Cidades would miss
    // it.
    const auto read = Read<Lugar2>(QStringLiteral("<m xmlns=\"%1\" xmlns:a=\"%2\" xmlns:i=\"%3\" "
                                                  "xmlns:s=\"http://www.w3.org/2001/XMLSchema\">"
                                                  "<Cidades>%4</Cidades><Nome>n</Nome></m>")
                                       .arg(LugarNs, ArraysNs, XsiNs, GetParam().cidades));
    EXPECT_TRUE(read->Cidades_Specified());
    EXPECT_EQ(read->Cidades(), GetParam().read);
    EXPECT_EQ(read->Nome(), QStringLiteral("n")) << "the reading goes on after the list";
}

// The type s:decimal is read as decimal, without its prefix, and 12.50 keeps its last zero because
// the value stays text. An item of another name is passed over and leaves no gap, whereas a nil
// item keeps its position.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneratedAnyListReading,
    testing::Values(
        AnyReadCase{{"TypedItemsWhateverThePrefix"},
                    "<a:anyType i:type=\"s:decimal\">12.50</a:anyType><a:anyType i:type=\"s:string\"/>",
                    {{QStringLiteral("decimal"), QStringLiteral("12.50")}, {QStringLiteral("string"), {}}}},
        AnyReadCase{{"ANilItemStaysInItsPlace"},
                    "<a:anyType i:nil=\"true\"/><a:anyType i:type=\"s:int\">7</a:anyType>",
                    {soap::AnyValue{}, {QStringLiteral("int"), QStringLiteral("7")}}},
        AnyReadCase{{"ItemsOfAnotherNameAreSkipped"},
                    "<a:string>x</a:string><a:anyType i:type=\"s:int\">7</a:anyType>",
                    {{QStringLiteral("int"), QStringLiteral("7")}}},
        AnyReadCase{{"ANilListIsEmpty"}, "", {}}),
    casetable::CaseName);

TEST(GeneratedAnyList, IsRegisteredAsAListOfAnyInTheArraysNamespace)
{
    const soap::ListDescriptor &list = List_Serialization_Arrays_ArrayOfanyType;
    EXPECT_EQ(list.itemKind, soap::Kind::Any);
    // The item name is a C string, so its characters are compared; EXPECT_EQ would compare two
    // pointers.
    EXPECT_STREQ(list.itemName, "anyType");
    EXPECT_EQ(KindsRegistry().NamespaceOf(list), ArraysNs);
}

// --- 16-bit and 8-bit integers ----------------------------------------------------

struct SmallIntegerCase : casetable::NamedCase
{
    QString children; // of a Medida, as an answer has them
    // The expected values start at 0, which is also what a message gives for a member that was not
    // sent.
    qint16 ano = 0;
    quint8 sequencia = 0;
    // When true the reading must throw, and the two expected values above are not looked at.
    bool refused = false;
};

class GeneratedSmallIntegers : public testing::TestWithParam<SmallIntegerCase>
{
};

// A value outside the range of its type is refused as a read error rather than cut to fit: cut to
// 16 bits 32768 would turn into -32768, and 256 cut to 8 bits into 0, both of which look like
// ordinary values.
TEST_P(GeneratedSmallIntegers, ReadWithinTheirRangeAndRefusedPastIt)
{
    const QString xml = QStringLiteral("<m xmlns=\"%1\">%2</m>").arg(LugarNs, GetParam().children);
    if (GetParam().refused) {
        EXPECT_THROW(Read<Medida2>(xml), soap::ESOAPReadException);
        // A refused case gives no message, so there is nothing left to compare.
        return;
    }
    const auto read = Read<Medida2>(xml);
    EXPECT_EQ(read->Ano(), GetParam().ano);
    EXPECT_EQ(read->Sequencia(), GetParam().sequencia);
    EXPECT_EQ(Read<Medida2>(Wire(*read))->Ano(), GetParam().ano) << "written back as read";
}

// The first two cases are the ends of the ranges, -32768 to 32767 and 0 to 255; each refused case
// lies one step beyond an end.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneratedSmallIntegers,
    testing::Values(SmallIntegerCase{{"Highest"}, "<Ano>32767</Ano><Sequencia>255</Sequencia>", 32767, 255},
                    SmallIntegerCase{{"Lowest"}, "<Ano>-32768</Ano><Sequencia>0</Sequencia>", -32768, 0},
                    SmallIntegerCase{{"ShortPastItsTop"}, "<Ano>32768</Ano>", 0, 0, true},
                    SmallIntegerCase{{"ShortBelowItsBottom"}, "<Ano>-32769</Ano>", 0, 0, true},
                    SmallIntegerCase{{"ByteOfTwoHundredFiftySix"}, "<Sequencia>256</Sequencia>", 0, 0, true},
                    SmallIntegerCase{{"NegativeByte"}, "<Sequencia>-1</Sequencia>", 0, 0, true}),
    casetable::CaseName);

TEST(GeneratedSmallIntegers, SetToZeroTheyAreWrittenAndUnsetNot)
{
    Medida2 medida;
    EXPECT_EQ(Wire(medida), QStringLiteral("<n1:m xmlns:n1=\"%1\"/>").arg(LugarNs));
    // Zero is what an unset member returns too, so the element appears because of the call; the
    // writing above, before the call, has none.
    medida.SetAno(0);
    medida.SetSequencia(200);
    EXPECT_TRUE(medida.Ano_Specified());
    EXPECT_EQ(
        Wire(medida),
        QStringLiteral("<n1:m xmlns:n1=\"%1\"><n1:Ano>0</n1:Ano><n1:Sequencia>200</n1:Sequencia></n1:m>")
            .arg(LugarNs));
    // Checked by the compiler: if the getters returned a wider type such as int, the value tests
    // could still pass, but this file would no longer build.
    static_assert(std::is_same_v<decltype(medida.Ano()), qint16>);
    static_assert(std::is_same_v<decltype(medida.Sequencia()), quint8>);
}

// --- Named simple types and a port that takes them ------------------------------

TEST(GeneratedSimpleTypes, AreRegisteredUnderTheirNamespaceWithTheirKind)
{
    const soap::Registry &registry = KindsRegistry();
    const soap::SimpleTypeDescriptor *corpo =
        registry.FindSimpleType(QStringLiteral("http://schemas.microsoft.com/Message"), u"Corpo");
    // The descriptor found must be the very object of the generated code, not an equal one. ASSERT
    // stops the test before corpo is used if the lookup gave null.
    ASSERT_EQ(corpo, &Simple_Message_Corpo);
    EXPECT_EQ(corpo->kind, soap::Kind::Bytes);
    const soap::SimpleTypeDescriptor *codigo = registry.FindSimpleType(LugarNs, u"Codigo");
    ASSERT_EQ(codigo, &Simple_Teste_D_Codigo);
    EXPECT_EQ(codigo->kind, soap::Kind::String);
    // Corpo exists, but in the other namespace, so this lookup gives null instead of falling back
    // on the name alone.
    EXPECT_EQ(registry.FindSimpleType(LugarNs, u"Corpo"), nullptr) << "a name is found in its own namespace";
    EXPECT_EQ(GeradoTiposSimpleTypes().size(), 2u);
}

class GeneratedKindsProxy : public testing::Test
{
protected:
    // A new proxy for each call, bound to the service of this fixture, which therefore has to
    // outlive it.
    std::unique_ptr<ITipos> Tipos() const { return BindITipos(KindsRegistry(), service.Address()); }

    soaptest::FakeSoapService service{"/Tipos.svc"};
};

TEST_F(GeneratedKindsProxy, SendsSimpleTypesAsTheirKindAndSmallIntegersInRange)
{
    service.Answer(
        "http://tempuri.org/ITipos/Enviar",
        loopback::Reply(200,
                        soaptest::Envelope(soaptest::Wrapper("EnviarResponse", "http://tempuri.org/",
                                                             "<EnviarResult>C-7</EnviarResult>")),
                        soaptest::XmlType));
    // The explicit casts give the arguments their exact small types; the values are the lowest
    // short and the highest byte.
    const QString answer =
        Tipos()->Enviar(QByteArray("abc"), QStringLiteral("C-1"), qint16(-32768), quint8(255));
    EXPECT_EQ(answer, QStringLiteral("C-7"));
    ASSERT_EQ(service.Requests().size(), 1u);
    const std::string body = service.Requests().at(0).body;
    // Searching on from the last match makes the loop check the order as well as the presence. The
    // bytes abc travel as base64, which is YWJj.
    std::size_t at = 0;
    for (const char *parameter :
         {"<corpo>YWJj</corpo>", "<codigo>C-1</codigo>", "<ano>-32768</ano>", "<sequencia>255</sequencia>"}) {
        const std::size_t found = body.find(parameter, at);
        ASSERT_NE(found, std::string::npos) << parameter << " in " << body;
        at = found;
    }
}

TEST_F(GeneratedKindsProxy, AnEmptyByteStringTravelsAsNil)
{
    service.Answer("http://tempuri.org/ITipos/Enviar",
                   loopback::Reply(200,
                                   soaptest::Envelope(soaptest::Wrapper(
                                       "EnviarResponse", "http://tempuri.org/", "<EnviarResult/>")),
                                   soaptest::XmlType));
    // The returned value is not used; only the request that was sent matters here.
    Tipos()->Enviar(QByteArray(), QString(), 0, 0);
    ASSERT_EQ(service.Requests().size(), 1u);
    // As a parameter, a byte string without content is sent as an element marked nil, not left
    // out, so the operation still gets its full list of parameters.
    EXPECT_NE(service.Requests().at(0).body.find("<corpo xsi:nil=\"true\"/>"), std::string::npos)
        << service.Requests().at(0).body;
}

struct OutputCase : casetable::NamedCase
{
    std::string answered; // beside the result, in the answer's wrapper
    // The values the caller's variables must hold after the call, whether the answer brought them
    // or not.
    soap::AnyValue dado;
    int erros;
};

// Takes the parameter through WithParamInterface, because TestWithParam is itself a testing::Test
// and the proxy fixture already brings that base; having it twice would make it ambiguous.
class GeneratedKindsOutputs : public GeneratedKindsProxy, public testing::WithParamInterface<OutputCase>
{
};

// The proxy takes both variables by reference. It sends dado, which is in and out, leaves out
// erros, which is only out, and then stores what the answer holds.
TEST_P(GeneratedKindsOutputs, AnInOutParameterIsSentAndBothComeBackFromTheAnswer)
{
    service.Answer("http://tempuri.org/ITipos/Trocar",
                   loopback::Reply(200,
                                   soaptest::Envelope(soaptest::Wrapper(
                                       "TrocarResponse", "http://tempuri.org/",
                                       "<TrocarResult>1</TrocarResult>" + GetParam().answered)),
                                   soaptest::XmlType));
    // Starting values that no answer contains, so a variable that was left alone can be told from
    // one that was overwritten.
    soap::AnyValue dado{QStringLiteral("string"), QStringLiteral("velho")};
    int erros = -1;
    EXPECT_EQ(Tipos()->Trocar(QStringLiteral("n"), dado, erros), 1);
    EXPECT_EQ(dado, GetParam().dado);
    EXPECT_EQ(erros, GetParam().erros);
    ASSERT_EQ(service.Requests().size(), 1u);
    const std::string body = service.Requests().at(0).body;
    // The closing tag of the wrapper is part of the text looked for, which shows that dado is the
    // last thing sent.
    EXPECT_NE(body.find("<nome>n</nome><dado xsi:type=\"xsd:string\">velho</dado></Trocar>"),
              std::string::npos)
        << body;
    EXPECT_EQ(body.find("erros"), std::string::npos) << "an out parameter is not sent";
}

// An element missing from the answer leaves the caller's variable as it was, so erros stays -1. A
// nil element is a value: it replaces dado with an empty AnyValue. In the first case the two come
// in the opposite order to the C++ parameters.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneratedKindsOutputs,
    testing::Values(OutputCase{{"BothReturned"},
                               "<erros>3</erros><dado xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" "
                               "i:type=\"xsd:int\">9</dado>",
                               {QStringLiteral("int"), QStringLiteral("9")},
                               3},
                    OutputCase{{"NoneReturnedKeepsTheCallersValues"},
                               "",
                               {QStringLiteral("string"), QStringLiteral("velho")},
                               -1},
                    OutputCase{{"ANilInOutComesBackEmpty"},
                               "<dado xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" i:nil=\"true\"/>",
                               {},
                               -1}),
    casetable::CaseName);

TEST_F(GeneratedKindsProxy, AnOutParameterThatIsNotANumberIsAReadError)
{
    service.Answer(
        "http://tempuri.org/ITipos/Trocar",
        loopback::Reply(200,
                        soaptest::Envelope(soaptest::Wrapper("TrocarResponse", "http://tempuri.org/",
                                                             "<TrocarResult>1</TrocarResult>"
                                                             "<erros>tres</erros>")),
                        soaptest::XmlType));
    soap::AnyValue dado;
    int erros = 0;
    // The unreadable number fails the whole call, which the caller sees as ESOAPHTTPException,
    // although the answer had status 200 and a valid result; EXPECT_THROW would also accept a
    // class derived from it.
    EXPECT_THROW(Tipos()->Trocar(QString(), dado, erros), soap::ESOAPHTTPException);
    EXPECT_EQ(erros, 0);
}

// --- A port under a root its caller gives --------------------------------------

TEST(GeneratedRootedPort, TheModuleLeavesItOutAndItsCallerRegistersItUnderItsRoot)
{
    // The module registration adds ITipos but not IRaiz, whose namespace is not fixed by the
    // contract, so a lookup in the shared registry gives null.
    EXPECT_EQ(KindsRegistry().FindPort(u"IRaiz"), nullptr);
    EXPECT_NE(KindsRegistry().FindPort(u"ITipos"), nullptr);

    soaptest::FakeSoapService service{"/Raiz.svc"};
    service.Answer(
        "http://risco.teste/IRaiz/Contar",
        loopback::Reply(200,
                        soaptest::Envelope(soaptest::Wrapper("ContarResponse", "http://risco.teste/",
                                                             "<ContarResult>4</ContarResult>")),
                        soaptest::XmlType));
    // A registry of its own, so that the port is not added to the shared one, where the first
    // check of this test expects it to be missing.
    soap::Registry registry(QStringLiteral("Raiz"));
    registry.RegisterPort(IRaiz_Port, QStringLiteral("http://risco.teste"));
    const soap::PortBinding *port = registry.FindPort(u"IRaiz");
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->nameSpace, QStringLiteral("http://risco.teste/"));
    EXPECT_EQ(BindIRaiz(registry, service.Address())->Contar(), 4);
    ASSERT_EQ(service.Requests().size(), 1u);
    // The root also reaches the message itself: the wrapper of the request is in the namespace
    // given at registration.
    EXPECT_NE(service.Requests().at(0).body.find("<Contar xmlns=\"http://risco.teste/\""), std::string::npos)
        << service.Requests().at(0).body;
}

// --- Every type of the contract -------------------------------------------------

TEST(GeneratedKindsRoundTrip, EveryTypeFilledWritesInOrderReadsAndWritesTheSameBytes)
{
    const long before = soap::TRemotable::LiveCount();
    // The loop takes its types from the generated table, so a type added to the contract is tested
    // without a change here.
    for (const soap::TypeDescriptor *type : GeradoTiposTypes())
        soaptest::ExpectRoundTrip(KindsRegistry(), *type);
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

} // namespace
