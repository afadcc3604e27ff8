// A generated library that stands on another one's data: its types hold
// the other's, register beside them and travel as one contract.

#include "ContratoGerado.h"
#include "ContratoGeradoExtra.h"
#include "GeradoContract.h"
#include "GeradoExtraContract.h"

#include "MessageFiller.h"

#include <gtest/gtest.h>

using namespace gerado;

namespace {

// Expects one type from the extra library and nine from the other, then sends a Remessa2 holding
// Cadastro2 and Pedido3 through writing and reading with both libraries in one registry.
TEST(GeneratedLibraries, ALibraryOnAnothersDataRegistersAndRoundTripsItsTypes)
{
    soap::Registry registry(QStringLiteral("Teste"));
    RegisterGeradoForTeste(registry);
    RegisterGeradoExtraForTeste(registry);
    EXPECT_EQ(GeradoExtraTypes().size(), 1u);
    EXPECT_EQ(GeradoTypes().size(), 9u) << "the other library's types are not generated again";

    // Taken before the inner scope opens. That scope destroys the message, what it owns and the
    // copy read back, so an equal count after it means none of them is left alive.
    const long before = soap::TRemotable::LiveCount();
    {
        Remessa2 remessa;
        soap::MessageList<Cadastro2> cadastros;
        cadastros.AddNew()->SetCor(Cor::Lilas);
        remessa.SetCadastros(std::move(cadastros));
        remessa.SetPedido(std::make_unique<Pedido3>());
        soaptest::Fill(remessa);
        const QByteArray xml = soaptest::Written(registry, remessa);
        EXPECT_EQ(soaptest::WalkWritten(registry, remessa, xml), QStringList());
        const soap::RemotablePtr read = soaptest::ReadWritten(registry, Remessa2::Type, xml);
        // Comparing the two texts needs no equality on messages: a member lost in reading would be
        // missing from the second writing.
        EXPECT_EQ(soaptest::Written(registry, *read), xml);
    }
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

} // namespace
