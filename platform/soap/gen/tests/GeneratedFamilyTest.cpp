// The classes the generator makes from the test contract, written, read
// and called as a caller uses them: which elements travel, in what order,
// what a reading sets, who owns what, and the proxy against the fake
// service.

#include "ContratoGerado.h"
#include "GeradoContract.h"

#include "FakeSoapService.h"
#include "MessageFiller.h"
#include "SoapExceptions.h"
#include "SoapReader.h"

#include "CaseTable.h"
#include "LoopbackServer.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>

using namespace gerado;

namespace {

// The registry is made on the first call and shared by the tests of this file. It is never
// deleted, so the reference stays valid until the process ends; the tests only read from it, and a
// test that needs other contents has to build its own.
const soap::Registry &GeneratedRegistry()
{
    // A function-local static is initialised once, even when several threads arrive together, so
    // the lambda and its registration call run a single time.
    static const soap::Registry *registry = [] {
        auto *made = new soap::Registry(QStringLiteral("Teste"));
        RegisterGeradoForTeste(*made);
        return made;
    }();
    return *registry;
}

// One child of the written message: its name, whether it is nil, its text
// and the names of its own children.
struct WrittenChild
{
    QString name;
    bool nil = false;
    QString text;
    QStringList children;
};

// Walks the document token by token and counts the depth: the root is 1, its children 2, their
// children 3. For <m><Numeros><int>1</int></Numeros></m> it returns one entry, Numeros, with the
// child name int; the text 1 lies at depth 3 and is not kept, nor is anything deeper.
std::vector<WrittenChild> ChildrenOf(const QByteArray &xml)
{
    std::vector<WrittenChild> children;
    QXmlStreamReader reader(xml);
    int depth = 0;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            // An entry is nil only if the attribute nil of the XSI namespace reads exactly "true";
            // a missing attribute gives an empty value and so false. The prefix plays no part,
            // because the lookup goes by namespace.
            if (depth == 2)
                children.push_back({reader.name().toString(),
                                    reader.attributes().value(QString::fromLatin1(soap::XsiNamespace),
                                                              QStringLiteral("nil")) == u"true",
                                    {},
                                    {}});
            // A start at depth 3 can only follow one at depth 2, so back() is the parent and the
            // vector is not empty.
            if (depth == 3)
                children.back().children << reader.name().toString();
        } else if (token == QXmlStreamReader::EndElement) {
            // The depth falls on the end tag, which puts the next sibling at the same depth as the
            // element just closed.
            --depth;
        } else if (token == QXmlStreamReader::Characters && depth == 2) {
            // The reader may hand over the text of one element in several pieces, for instance
            // around a CDATA section, so the pieces are joined rather than the last one kept.
            children.back().text += reader.text();
        }
    }
    return children;
}

// Keeps order and repetitions, so comparing the result with a list of names checks at once which
// elements were written, how often and in what order.
QStringList NamesOf(const std::vector<WrittenChild> &children)
{
    QStringList names;
    for (const WrittenChild &child : children)
        names << child.name;
    return names;
}

struct FamilyCase : casetable::NamedCase
{
    // A function and not a ready message: the test calls it after taking the live count. A message
    // stored in the case would already be counted and would outlive the test.
    std::function<soap::RemotablePtr()> build;
    QStringList names; // the children, in wire order
    // Left null, the test compares the names alone. A check finds the children by position, so its
    // indexes must follow the names list of its own case.
    std::function<void(const std::vector<WrittenChild> &)> check = nullptr;
};

class GeneratedFamily : public testing::TestWithParam<FamilyCase>
{
};

// Builds the message, writes it with the shared registry, splits the XML into children and
// compares their names with the case. The live count taken before and after shows that building
// and writing leave no message object behind.
TEST_P(GeneratedFamily, WritesTheElementsItsFlagsAndTraitsSay)
{
    const long before = soap::TRemotable::LiveCount();
    {
        // The inner block ends the life of the message before the count is compared; without it
        // the message itself would still be counted at the last line.
        const soap::RemotablePtr message = GetParam().build();
        const std::vector<WrittenChild> children =
            ChildrenOf(soaptest::Written(GeneratedRegistry(), *message));
        EXPECT_EQ(NamesOf(children), GetParam().names);
        if (GetParam().check)
            GetParam().check(children);
    }
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

// The cases part three states of a member: never set writes nothing, set to a value writes the
// element, set to none writes it as nil. The rest cover lists, order, base classes and types that
// are written in full. The names list is in wire order, so a new case must list its elements that
// way and not as it sets them.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneratedFamily,
    testing::Values(FamilyCase{{"NeverSetWritesNoChild"}, [] { return std::make_unique<Cadastro2>(); }, {}},
                    FamilyCase{{"EmptyZeroFalseAndFirstValueAreWritten"},
                               [] {
                                   auto c = std::make_unique<Cadastro2>();
                                   // A null QString still counts as set: the element is written
                                   // empty and, as the check on children[2] tells, not nil.
                                   c->SetNome(QString());
                                   c->SetcodigoMinusculo(0);
                                   c->SetAtivo(false);
                                   // False and Azul are also what an unset member returns, so
                                   // these elements are written because the setter was called and
                                   // not because the value differs from a default.
                                   c->SetCor(Cor::Azul);
                                   return c;
                               },
                               {"Ativo", "Cor", "Nome", "codigoMinusculo"},
                               [](const std::vector<WrittenChild> &children) {
                                   // The positions are those of the names list: 0 is Ativo, 1 Cor,
                                   // 2 Nome, 3 codigoMinusculo, although the setters ran in
                                   // another order.
                                   EXPECT_EQ(children[0].text, QStringLiteral("false"));
                                   EXPECT_EQ(children[1].text, QStringLiteral("Azul"));
                                   EXPECT_FALSE(children[2].nil);
                                   EXPECT_EQ(children[3].text, QStringLiteral("0"));
                               }},
                    FamilyCase{{"SetToNoneIsNil"},
                               [] {
                                   auto c = std::make_unique<Cadastro2>();
                                   // Passing null is not the same as leaving the member alone: the
                                   // call marks it as set, so the element travels with nil where
                                   // an untouched member would be absent.
                                   c->SetPedido(nullptr);
                                   c->SetValor(std::nullopt);
                                   c->SetCriado(std::nullopt);
                                   return c;
                               },
                               {"Criado", "Pedido", "Valor"},
                               [](const std::vector<WrittenChild> &children) {
                                   for (const WrittenChild &child : children)
                                       EXPECT_TRUE(child.nil) << child.name.toStdString();
                               }},
                    FamilyCase{{"EmptyListIsAChildlessElement"},
                               [] {
                                   auto c = std::make_unique<Cadastro2>();
                                   // An empty list is a value of its own: the element is there,
                                   // without items and without nil, so a receiver can tell it from
                                   // a list that was not sent.
                                   c->SetItens({});
                                   return c;
                               },
                               {"Itens"},
                               [](const std::vector<WrittenChild> &children) {
                                   EXPECT_FALSE(children[0].nil);
                                   EXPECT_TRUE(children[0].children.isEmpty());
                               }},
                    FamilyCase{{"PlainListsNameTheirItemsByTheItemName"},
                               [] {
                                   auto c = std::make_unique<Cadastro2>();
                                   c->SetNumeros({1, 2});
                                   c->SetTextos({QStringLiteral("a"), QStringLiteral("b")});
                                   // The list holds plain ints, hence the conversion of the
                                   // enumerator, yet its items are written under the name Cor and
                                   // not int.
                                   c->SetCores({int(Cor::Lilas)});
                                   return c;
                               },
                               {"Cores", "Numeros", "Textos"},
                               [](const std::vector<WrittenChild> &children) {
                                   EXPECT_EQ(children[0].children, QStringList{"Cor"});
                                   // One name for each item: the two numbers give two int
                                   // elements, which also shows that no item was merged or
                                   // dropped.
                                   EXPECT_EQ(children[1].children, (QStringList{"int", "int"}));
                                   EXPECT_EQ(children[2].children, (QStringList{"string", "string"}));
                               }},
                    FamilyCase{{"WireOrderIsTheTablesWhateverTheSettingOrder"},
                               [] {
                                   auto c = std::make_unique<Cadastro2>();
                                   // The setters run as opcao, Zona, Ativo, Nome, and the elements
                                   // come out as Ativo, Nome, Zona, opcao. The lower-case name
                                   // stands last, as it does when names are compared by character
                                   // code.
                                   c->Setopcao(OpcaoTeste::Todos);
                                   c->SetZona(QStringLiteral("z"));
                                   c->SetAtivo(true);
                                   c->SetNome(QStringLiteral("n"));
                                   return c;
                               },
                               {"Ativo", "Nome", "Zona", "opcao"}},
                    FamilyCase{{"BaseElementsComeFirst"},
                               [] {
                                   auto d = std::make_unique<Derivado2>();
                                   // Extra is set first and would also come first by the alphabet.
                                   // Numero still precedes it, because the elements of the base
                                   // class are written before those of the derived one.
                                   d->SetExtra(QStringLiteral("x"));
                                   d->SetNumero(7);
                                   return d;
                               },
                               {"Numero", "Extra"}},
                    FamilyCase{{"AnAlwaysWrittenTypeUnsetWritesEveryElement"},
                               [] { return std::make_unique<Reserva2>(); },
                               {"Texto", "Numero", "Data", "Pedido"},
                               [](const std::vector<WrittenChild> &children) {
                                   // Nothing was set, yet four elements appear, each with the
                                   // empty form of its kind: the string is an empty element, the
                                   // number is 0, the date and the message are nil.
                                   EXPECT_FALSE(children[0].nil);
                                   EXPECT_TRUE(children[0].text.isEmpty());
                                   EXPECT_EQ(children[1].text, QStringLiteral("0"));
                                   EXPECT_TRUE(children[2].nil);
                                   EXPECT_TRUE(children[3].nil);
                               }},
                    FamilyCase{{"TheElementClassWritesAsItsTypeClass"},
                               [] {
                                   // Pedido is used here where other tests use Pedido2; setting
                                   // the same member gives the same Obs element, so either class
                                   // can be handed to the writer.
                                   auto p = std::make_unique<Pedido>();
                                   p->SetObs(QStringLiteral("o"));
                                   return p;
                               },
                               {"Obs"}}),
    casetable::CaseName);

TEST(GeneratedEnvelopes, AResultOverAPageHoldsTheFiveElementsAndFreesThePageWithItself)
{
    const long before = soap::TRemotable::LiveCount();
    {
        // The result lives on the stack and owns its page from SetObjeto on, so leaving the block
        // has to free both for the final count to match.
        RetornoOfPaginacaoOfint51p1vPsU2 retorno;
        auto pagina = std::make_unique<PaginacaoOfint2>();
        pagina->SetItens({4, 5});
        pagina->SetNumeroTotalDeRegistro(2);
        // After the move pagina is empty; whatever the page should hold has to be set before this
        // line.
        retorno.SetObjeto(std::move(pagina));
        retorno.SetStatus(true);
        const std::vector<WrittenChild> children =
            ChildrenOf(soaptest::Written(GeneratedRegistry(), retorno));
        EXPECT_EQ(NamesOf(children), (QStringList{"Objeto", "Status"}));
        // Only the names directly inside Objeto are seen. The items 4 and 5 lie one level deeper,
        // where ChildrenOf does not look.
        EXPECT_EQ(children[0].children, (QStringList{"Itens", "NumeroTotalDeRegistro"}));
        // The descriptor lists five members although only two elements were written above: the
        // table describes the type, and what was set decides what travels.
        EXPECT_EQ(RetornoOfint2::Type.members.size(), 5u);
        EXPECT_FALSE(RetornoOfint2::Type.members[3].Has(soap::Nillable)) << "an int payload is not nillable";
        // The same position in the two tables differs in one flag: the payload that is a message
        // class may be nil, the int payload may not.
        EXPECT_TRUE(RetornoOfPaginacaoOfint51p1vPsU2::Type.members[3].Has(soap::Nillable));
    }
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

// Setting a message member takes ownership of the new object and returns the one held before, so
// the caller decides when the old one dies. The test follows one pointer through that exchange,
// then builds a nested tree and checks that destroying its root frees everything.
TEST(GeneratedOwnership, ASecondMessageHandsTheFirstBackAndTheTreeIsFreedWhole)
{
    const long before = soap::TRemotable::LiveCount();
    {
        Cadastro2 cadastro;
        auto first = std::make_unique<Pedido2>();
        // The raw pointer is kept only to compare identity after the move; it owns nothing.
        Pedido2 *firstSeen = first.get();
        // Nothing was held yet, so the first call returns null.
        EXPECT_EQ(cadastro.SetPedido(std::move(first)), nullptr);
        // The first object now belongs to previous and is freed when the block ends, not when it
        // is replaced.
        std::unique_ptr<Pedido2> previous = cadastro.SetPedido(std::make_unique<Pedido2>());
        EXPECT_EQ(previous.get(), firstSeen);

        soap::MessageList<Pedido2> itens;
        itens.AddNew();
        // A null entry is a real item: it takes position 1 and counts in the size, so the list
        // ends with three entries and the one numbered 3 is at index 2.
        itens.Add(nullptr);
        itens.AddNew()->SetNumero(3);
        cadastro.SetItens(std::move(itens));
        auto filho = std::make_unique<Cadastro2>();
        auto neto = std::make_unique<Cadastro2>();
        neto->SetItens({});
        neto->SetNome(QStringLiteral("neto"));
        // The tree is built from the inside out, as each move empties the local pointer: neto must
        // be filled before it goes into filho, and filho before it goes into cadastro.
        filho->SetFilho(std::move(neto));
        cadastro.SetFilho(std::move(filho));
        EXPECT_EQ(cadastro.Itens().size(), 3u);
        EXPECT_EQ(cadastro.Itens()[2]->Numero(), 3);
    }
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

// One message shows the states a reader must tell apart: an element with a value, one that is nil,
// one holding zero, and elements that never came. The getter alone cannot separate them; the
// getter and its _Specified flag together can.
TEST(GeneratedReading, AbsentKeepsTheDefaultPresentSetsTheFlagNilGivesNoObject)
{
    Cadastro2 written;
    written.SetNome(QStringLiteral("Zé"));
    written.SetPedido(nullptr);
    written.SetcodigoMinusculo(0);
    const soap::RemotablePtr read = soaptest::ReadWritten(GeneratedRegistry(), Cadastro2::Type,
                                                          soaptest::Written(GeneratedRegistry(), written));
    // The reading was asked for Cadastro2::Type, so the object behind the base pointer is a
    // Cadastro2 and the static cast holds. The reference lives no longer than read.
    const auto &cadastro = static_cast<const Cadastro2 &>(*read);
    EXPECT_EQ(cadastro.Nome(), QStringLiteral("Zé"));
    EXPECT_TRUE(cadastro.Nome_Specified());
    EXPECT_TRUE(cadastro.Pedido_Specified());
    // Flag set and pointer null is how a nil element looks after reading; an absent one would
    // leave the flag clear. Code that uses the object must test the pointer and not only the flag.
    EXPECT_EQ(cadastro.Pedido(), nullptr);
    EXPECT_TRUE(cadastro.codigoMinusculo_Specified());
    EXPECT_FALSE(cadastro.Ativo_Specified());
    EXPECT_FALSE(cadastro.Ativo());
    EXPECT_FALSE(cadastro.Cor_Specified());
    // Azul is returned although no Cor was sent. Only the clear flag above tells this default from
    // an Azul that really travelled.
    EXPECT_EQ(cadastro.Cor(), Cor::Azul);
}

struct ValueCase : casetable::NamedCase
{
    QString xml; // the children of a Cadastro
    // Called twice, on the first reading and on the one after a rewriting, so it must judge by the
    // values of the message it is given and keep no state between calls.
    std::function<void(const Cadastro2 &)> check;
};

class GeneratedValues : public testing::TestWithParam<ValueCase>
{
};

// Reads XML spelled by hand, checks the value, writes the message back, reads that writing and
// checks again. The first check covers the spellings an answer may use, the second that the
// writer's own spelling keeps the value.
TEST_P(GeneratedValues, ReadAsXmlSchemaSpellsThem)
{
    const QString ns = QString::fromLatin1(Cadastro2::Type.nameSpace);
    // The default namespace on the root covers its unprefixed children, so a case gives bare tags.
    // Both arguments go into one arg call, which replaces in a single pass: a percent sign inside
    // the XML of a case is not taken for a placeholder.
    const QString xml = QStringLiteral("<m xmlns=\"%1\">%2</m>").arg(ns, GetParam().xml);
    const soap::RemotablePtr read = soaptest::ReadWritten(GeneratedRegistry(), Cadastro2::Type, xml.toUtf8());
    const auto &cadastro = static_cast<const Cadastro2 &>(*read);
    GetParam().check(cadastro);
    // and what was read writes back as it came
    const soap::RemotablePtr again = soaptest::ReadWritten(GeneratedRegistry(), Cadastro2::Type,
                                                           soaptest::Written(GeneratedRegistry(), cadastro));
    GetParam().check(static_cast<const Cadastro2 &>(*again));
}

// The numbers sit on limits: 2147483648 is one more than a 32-bit int holds, the negative one is
// the lowest a qint64 holds, and 12345678901234 is below 2^53, so a double stores it exactly and
// EXPECT_EQ is fit to compare it.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneratedValues,
    testing::Values(
        ValueCase{{"LongBeyondInt"},
                  "<Quantidade>2147483648</Quantidade>",
                  [](const Cadastro2 &c) { EXPECT_EQ(c.Quantidade(), qint64(1) << 31); }},
        ValueCase{{"LongAtItsLowest"},
                  "<Quantidade>-9223372036854775808</Quantidade>",
                  [](const Cadastro2 &c) { EXPECT_EQ(c.Quantidade(), std::numeric_limits<qint64>::min()); }},
        ValueCase{{"FourteenDigitDoubleExact"},
                  "<Peso>12345678901234</Peso>",
                  [](const Cadastro2 &c) { EXPECT_EQ(c.Peso(), 12345678901234.0); }},
        ValueCase{{"BooleanOne"}, "<Ativo>1</Ativo>", [](const Cadastro2 &c) { EXPECT_TRUE(c.Ativo()); }},
        ValueCase{{"BooleanTrue"}, "<Ativo>true</Ativo>", [](const Cadastro2 &c) { EXPECT_TRUE(c.Ativo()); }},
        ValueCase{{"BooleanZero"},
                  "<Ativo>0</Ativo>",
                  [](const Cadastro2 &c) {
                      EXPECT_FALSE(c.Ativo());
                      // False is also the default, so the value alone would not show that the
                      // element was read; the flag does.
                      EXPECT_TRUE(c.Ativo_Specified());
                  }},
        ValueCase{
            {"BooleanFalse"}, "<Ativo>false</Ativo>", [](const Cadastro2 &c) { EXPECT_FALSE(c.Ativo()); }},
        ValueCase{{"NonAsciiEnumerationValue"},
                  "<Cor>Lil\u00e1s</Cor>",
                  [](const Cadastro2 &c) { EXPECT_EQ(c.Cor(), Cor::Lilas); }}),
    casetable::CaseName);

TEST(GeneratedValues, AnUnknownEnumerationNameIsRefusedNotReadAsTheFirst)
{
    const QString xml = QStringLiteral("<m xmlns=\"%1\"><Cor>Roxo</Cor></m>")
                            .arg(QString::fromLatin1(Cadastro2::Type.nameSpace));
    // Azul sits at the first position and is also the default, so reading Roxo as position 0 would
    // pass unnoticed by a caller. The whole reading fails instead.
    EXPECT_THROW(soaptest::ReadWritten(GeneratedRegistry(), Cadastro2::Type, xml.toUtf8()),
                 soap::ESOAPReadException);
}

// Drives each type of the contract through its descriptor alone: create, fill, write, compare the
// writing with the message, read, write again. A type added to the contract is covered as soon as
// GeradoTypes lists it.
TEST(GeneratedRoundTrip, EveryTypeFilledWritesInOrderReadsAndWritesTheSameBytes)
{
    const long before = soap::TRemotable::LiveCount();
    for (const soap::TypeDescriptor *type : GeradoTypes()) {
        // The assertions are the same for each type, so the class name is attached to a failure to
        // tell which one it came from.
        SCOPED_TRACE(type->className);
        const soap::RemotablePtr message = type->create();
        soaptest::Fill(*message);
        const QByteArray first = soaptest::Written(GeneratedRegistry(), *message);
        // WalkWritten returns the differences it finds as text, so comparing with an empty list
        // prints them when the test fails. This step catches a wrong writing that the reader would
        // accept and repeat.
        EXPECT_EQ(soaptest::WalkWritten(GeneratedRegistry(), *message, first), QStringList());
        const soap::RemotablePtr read = soaptest::ReadWritten(GeneratedRegistry(), *type, first);
        // Bytes are compared rather than members, so a change of order, of nil or of spelling
        // between the two writings fails as well.
        EXPECT_EQ(soaptest::Written(GeneratedRegistry(), *read), first);
    }
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

// Tests the helper itself: an empty result in the other tests means something only if a mismatch
// is reported. The XML comes from one message and is walked against another that differs in two
// members.
TEST(GeneratedRoundTrip, TheWalkerTellsAWritingThatIsNotTheMessages)
{
    Cadastro2 written;
    written.SetNome(QStringLiteral("n"));
    written.SetPedido(nullptr);
    const QByteArray xml = soaptest::Written(GeneratedRegistry(), written);
    Cadastro2 other;
    other.SetNome(QStringLiteral("n"));
    other.SetPedido(std::make_unique<Pedido2>());
    other.SetZona(QStringLiteral("z"));
    // Nome is equal in both and goes unmentioned. Pedido is nil in the XML but an object in the
    // message, and Zona is set in the message but not in the XML, which gives two findings, in the
    // order of the elements.
    EXPECT_EQ(soaptest::WalkWritten(GeneratedRegistry(), other, xml),
              (QStringList{"m/Pedido: nil but present", "m: Zona missing"}));
}

// Two types share the XML name Pedido in different namespaces, so a lookup by name needs the
// namespace too, while class names must differ within the library and therefore carry numbers.
TEST(GeneratedRegistration, TypesAreFoundByNamespaceAndNameAndByBothClassNames)
{
    const soap::Registry &registry = GeneratedRegistry();
    const QString a = QString::fromLatin1(Pedido2::Type.nameSpace);
    const QString b = QString::fromLatin1(Pedido3::Type.nameSpace);
    EXPECT_NE(a, b);
    EXPECT_EQ(registry.FindType(a, u"Pedido"), &Pedido2::Type);
    EXPECT_EQ(registry.FindType(b, u"Pedido"), &Pedido3::Type);
    EXPECT_EQ(registry.FindClass("Pedido"), &Pedido2::Type);
    // Each type answers to two class names: Pedido and Pedido2 belong to one descriptor, Pedido4
    // and Pedido3 to the other. The number is no guide to the pairing; the registry is.
    EXPECT_EQ(registry.FindClass("Pedido4"), &Pedido3::Type);
    EXPECT_EQ(a, QStringLiteral("http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.Teste.A"));
    EXPECT_EQ(registry.NamespaceOf(List_Serialization_Arrays_ArrayOfint),
              QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays"));
    const soap::PortBinding *port = registry.FindPort(u"IServico");
    // ASSERT and not EXPECT, because the next statement dereferences the port.
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->SoapActionOf(*port->Operation(u"Contar")),
              QStringLiteral("http://tempuri.org/IServico/Contar"));
}

// Takes each position of each enumeration to its text and back. Two values that shared a text
// would fail here, as the text could lead back to only one of them.
TEST(GeneratedEnumerations, NamesAndPositionsGoBothWays)
{
    for (const soap::EnumDescriptor *enumeration : GeradoEnumerations())
        for (int i = 0; i < int(enumeration->names.size()); ++i) {
            const QString name = soap::EnumerationText(*enumeration, i);
            EXPECT_EQ(soap::ParseEnumeration(*enumeration, name, "e"), i) << name.toStdString();
        }
    // The enumerator is spelled without the accent, the wire text with it. The text comes from the
    // descriptor, so it must not be derived from the C++ name.
    EXPECT_EQ(soap::EnumerationText(Cor_Enumeration, int(Cor::Lilas)), QStringLiteral("Lil\u00e1s"));
}

// --- The proxy --------------------------------------------------------------

std::string ServicoAnswer(const std::string &operation, const std::string &content)
{
    // Follows the wrapper convention of the answers: for Consultar the content is put in a
    // ConsultarResponse element of the service namespace, inside an envelope.
    return soaptest::Envelope(soaptest::Wrapper(operation + "Response", "http://tempuri.org/", content));
}

class GeneratedProxy : public testing::Test
{
protected:
    // Binds a new proxy on each call, to the address of this fixture's own service; the proxy is
    // therefore used while the fixture lives.
    std::unique_ptr<IServico> Servico() const { return BindIServico(GeneratedRegistry(), service.Address()); }

    // GoogleTest makes a new fixture object for each test, so the answers and the recorded
    // requests of one test are not seen by another.
    soaptest::FakeSoapService service{"/Servico.svc"};
};

// Follows one call through the proxy: the answer is set up under its action, the call is made,
// then the returned object and the recorded request are examined. The answer has to be in place
// before the call.
TEST_F(GeneratedProxy, SendsTheParametersInOrderUnderItsActionAndHandsTheResultOver)
{
    service.Answer(
        "http://tempuri.org/IServico/Consultar",
        loopback::Reply(200,
                        ServicoAnswer("Consultar", "<ConsultarResult xmlns:a=\"" +
                                                       std::string(Cadastro2::Type.nameSpace) +
                                                       "\"><a:Nome>resposta</a:Nome></ConsultarResult>"),
                        soaptest::XmlType));
    Pedido2 pedido;
    pedido.SetNumero(9);
    soap::MessageList<Pedido2> pedidos;
    pedidos.AddNew()->SetObs(QStringLiteral("um"));
    // Taken after the arguments exist, so that the difference measured later is due to the call
    // alone.
    const long before = soap::TRemotable::LiveCount();
    // The request objects are passed by address and stay the test's own. The date text is a valid
    // literal, so the result of Parse is dereferenced without a test.
    std::unique_ptr<Cadastro2> answer =
        Servico()->Consultar(5, QStringLiteral("nome"), &pedido, Cor::Verde, &pedidos, std::nullopt,
                             *soap::XsDateTime::Parse(u"2024-05-22T08:00:00"));

    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Nome(), QStringLiteral("resposta"));
    // Exactly one more object than before: the answer. Anything the call had kept of its request
    // or of the reading would raise the count further.
    EXPECT_EQ(soap::TRemotable::LiveCount(), before + 1);
    answer.reset();
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
    ASSERT_EQ(service.Requests().size(), 1u);
    const loopback::RecordedRequest request = service.Requests().at(0);
    // The header value includes the double quotes around the action, as SOAP 1.1 writes it.
    EXPECT_EQ(request.Header("SOAPAction"), "\"http://tempuri.org/IServico/Consultar\"");
    const std::string &body = request.body;
    // Each search starts where the last one matched, so the loop passes only if the parameters
    // stand in this order. Those given by an open tag alone, such as <pedido, may carry attributes
    // or content that the test leaves open.
    std::size_t at = 0;
    for (const char *parameter : {"<numero>5</numero>", "<nome>nome</nome>", "<pedido", "<cor>Verde</cor>",
                                  "<pedidos", "<valor", "<data>2024-05-22T08:00:00</data>"}) {
        const std::size_t found = body.find(parameter, at);
        ASSERT_NE(found, std::string::npos) << parameter << " in " << body;
        at = found;
    }
}

// Two failures, two exceptions: a SOAP fault in a 500 answer raises ERemotableException, while a
// 503 whose body is no envelope raises ESOAPHTTPException. A caller can so tell a refusal by the
// service from a failure to reach it.
TEST_F(GeneratedProxy, AFaultAndAnHttpErrorAreRaised)
{
    service.Answer("http://tempuri.org/IServico/Contar", soaptest::FaultReply(500, "s:Client", "recusado"));
    service.Answer("http://tempuri.org/IServico/Listar", loopback::Reply(503, "fora do ar"));
    EXPECT_THROW(Servico()->Contar(), soap::ERemotableException);
    EXPECT_THROW(Servico()->Listar(), soap::ESOAPHTTPException);
}

TEST(GeneratedProxyBinding, APortTheRegistryDoesNotHoldIsRefused)
{
    // No port was registered here, so binding itself throws; no operation has to be called for the
    // error to show.
    const soap::Registry empty(QStringLiteral("Vazio"));
    EXPECT_THROW(BindIServico(empty, QStringLiteral("http://127.0.0.1:1/")), soap::ESOAPException);
}

} // namespace
