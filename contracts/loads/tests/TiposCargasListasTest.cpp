// The lists of the loads port's own types: each registered by the loads
// module under its namespace, its items named after the item type and of
// that very type.

#include "LoadsContract.h"
#include "VuzoredudoCarga.h"
#include "VuzoredudoDocumentos.h"
#include "VuzoredudoPedido.h"
#include "WebServiceCarga.h"
#include "WebServiceCarregamentoEncaixeRetira.h"

#include "GoldenCases.h"

#include "Descriptors.h"
#include "Registry.h"

#include "CaseTable.h"

#include <QString>

#include <gtest/gtest.h>

using namespace transporte;

namespace {

// Looks up list descriptors in the registry that goldencases::Cargas() returns and compares them
// with the item types they should carry. A case holds the list's XML name and the address of an
// item descriptor; the namespace is not a field, because the test takes it from that descriptor. A
// list registered under another namespace is therefore not found and fails the lookup itself. To
// cover a further list, add a row to the table at the end.
struct OwnListCase : casetable::NamedCase
{
    const char *xmlName;
    const soap::TypeDescriptor *itemType; // the list lies in its item type's namespace
};

class TiposCargasListasProprias : public testing::TestWithParam<OwnListCase>
{
};

TEST_P(TiposCargasListasProprias, TheLoadsModuleRegistersItWithItsItemsNamedAfterTheirType)
{
    const soap::TypeDescriptor &item = *GetParam().itemType;
    const soap::ListDescriptor *list = goldencases::Cargas().FindList(
        QString::fromLatin1(item.nameSpace), QString::fromLatin1(GetParam().xmlName));
    // Must stop the test here: the two checks below read through the pointer, which is null when
    // the name or the namespace is not registered.
    ASSERT_NE(list, nullptr);
    // Compares addresses, not names, so a list built on another type of the same XML name still
    // fails.
    EXPECT_EQ(list->itemType, &item);
    // Compares the characters, since the two names are separate C strings whose addresses may
    // differ.
    EXPECT_STREQ(list->itemName, item.xmlName);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TiposCargasListasProprias,
    testing::Values(
        OwnListCase{{"Carregamentos"}, "ArrayOfCarregamento", &Carregamento3::Type},
        OwnListCase{{"PedidosDoEncaixe"}, "ArrayOfPedido", &Pedido8::Type},
        OwnListCase{{"ProdutosDoEncaixe"}, "ArrayOfProduto", &Produto4::Type},
        OwnListCase{{"BlocosPedidos"}, "ArrayOfBlocosPedidosCarregamento", &BlocosPedidosCarregamento2::Type},
        OwnListCase{{"PostagensCorreios"}, "ArrayOfPostagemCorreios", &PostagemCorreios2::Type},
        OwnListCase{{"PracasValePedagio"}, "ArrayOfPracaValePedagio", &PracaValePedagio2::Type},
        OwnListCase{{"ValesPedagio"}, "ArrayOfValePedagio", &ValePedagio2::Type},
        OwnListCase{{"Documentacoes"}, "ArrayOfDocumentacao", &Documentacao2::Type},
        OwnListCase{{"RateiosFreteProduto"}, "ArrayOfRateioFreteProduto", &RateioFreteProduto2::Type},
        OwnListCase{{"RateiosComponentes"},
                    "ArrayOfRateioFreteProdutoComponentes",
                    &RateioFreteProdutoComponentes2::Type},
        OwnListCase{{"ArquivosEDI"}, "ArrayOfEDINotfis", &EDINotfis2::Type}),
    casetable::CaseName);

} // namespace
