// The bank-slip API's column maps as the module's load builds them and its
// unload frees them.

#include "UDeDadosParaJSON.h"

#include "ModuleLifecycle.h"

#include "CaseTable.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Loads the module before a test body runs and unloads it afterwards, so the global lists exist
// for the whole body and each test starts from a fresh load.
class ListasDeDadosParaJSON : public ::testing::Test
{
protected:
    // The folder is a member, so it already exists when this body asks for its path, although it
    // is declared further down. It is also removed only after the destructor body has unloaded the
    // module.
    ListasDeDadosParaJSON() { shell::LoadModule({}, pasta.path()); }
    ~ListasDeDadosParaJSON() override { shell::UnloadModule(); }

    QTemporaryDir pasta;
};

// The list is given as a function because the cases are built before the fixture loads the module,
// and because a reload may put the list at another address. A pointer stored here would be read
// too early.
struct ListaCase : casetable::NamedCase
{
    std::function<TListaDeDadosParaJSON *()> lista;
    int entradas;
};

class ContagemDasListas : public ListasDeDadosParaJSON, public ::testing::WithParamInterface<ListaCase>
{
};

// Loaded twice over, each list has its entries once, and none after unload.
TEST_P(ContagemDasListas, EachListHoldsItsEntriesFromLoadToUnload)
{
    // Stops the test on a null list, since the next line dereferences it.
    ASSERT_NE(GetParam().lista(), nullptr);
    EXPECT_EQ(GetParam().lista()->Count(), GetParam().entradas);
    // The global must read null after this call. The second load then has to give the same count
    // again, for example 59 and not 118, and the fixture's destructor frees that second load.
    shell::UnloadModule();
    EXPECT_EQ(GetParam().lista(), nullptr);
    shell::LoadModule({}, pasta.path());
    EXPECT_EQ(GetParam().lista()->Count(), GetParam().entradas);
}

INSTANTIATE_TEST_SUITE_P(Boleto, ContagemDasListas,
                         ::testing::Values(ListaCase{{"Titulo"}, [] { return ListaCamposTitulo; }, 59},
                                           ListaCase{{"Impressao"}, [] { return ListaCamposImpressao; }, 1},
                                           ListaCase{{"Cedente"}, [] { return ListaCamposCedente; }, 11},
                                           ListaCase{{"Conta"}, [] { return ListaCamposConta; }, 10},
                                           ListaCase{{"Convenio"}, [] { return ListaCamposConvenio; }, 15}),
                         casetable::CaseName);

TEST_F(ListasDeDadosParaJSON, MembersWithoutASourceColumnHaveTheEmptyKeyAtTheirPlaces)
{
    // Collects places counted from 1, so index 25 is recorded as 26, the same numbering the entry
    // cases use.
    std::vector<int> vazias;
    for (int i = 0; i < ListaCamposTitulo->Count(); ++i)
        if (ListaCamposTitulo->Strings(i).isEmpty()) {
            vazias.push_back(i + 1);
            // An empty key goes with an empty data set column, but the API member must still be
            // named, as it is all that identifies such an entry.
            EXPECT_TRUE(ListaCamposTitulo->Objects(i)->NomeColunaDataSet().isEmpty());
            EXPECT_FALSE(ListaCamposTitulo->Objects(i)->NomeColunaAPI().isEmpty());
        }
    // The expected places are 26, then 29 to 34, then 40 to 58: 1 + 6 + 19 = 26 entries sharing
    // the empty key.
    std::vector<int> esperadas{26};
    for (int n = 29; n <= 34; ++n)
        esperadas.push_back(n);
    for (int n = 40; n <= 58; ++n)
        esperadas.push_back(n);
    EXPECT_EQ(vazias, esperadas);
    // With a repeated key the search gives the first match, which is place 26, index 25. Later
    // entries with an empty key have to be reached by index, as the next line does for place 58.
    EXPECT_EQ(ListaCamposTitulo->IndexOf(QString()), 25);
    EXPECT_EQ(ListaCamposTitulo->Objects(57)->NomeColunaAPI(), QStringLiteral("TituloTipoCobranca"));
}

struct EntradaCase : casetable::NamedCase
{
    std::function<TListaDeDadosParaJSON *()> lista;
    int linha; // from 1
    QString chave;
    QString coluna;
    QString membro;
    TJSONTipoCampo tipo;
};

class EntradasDasListas : public ListasDeDadosParaJSON, public ::testing::WithParamInterface<EntradaCase>
{
};

// The list function is called inside the body, when the fixture has already loaded the module.
TEST_P(EntradasDasListas, KeyColumnMemberAndTypeAsListed)
{
    const EntradaCase &c = GetParam();
    const TListaDeDadosParaJSON &lista = *c.lista();
    // Places count from 1 and the list from 0, so the last title entry, 59, is read at index 58.
    EXPECT_EQ(lista.Strings(c.linha - 1), c.chave);
    EXPECT_EQ(lista.Objects(c.linha - 1)->NomeColunaDataSet(), c.coluna);
    EXPECT_EQ(lista.Objects(c.linha - 1)->NomeColunaAPI(), c.membro);
    EXPECT_EQ(lista.Objects(c.linha - 1)->TipoDoCampoJSON(), c.tipo);
}

// Reads the global at each call, so the title cases can name it before the module is loaded.
TListaDeDadosParaJSON *ListaTitulo()
{
    return ListaCamposTitulo;
}

INSTANTIATE_TEST_SUITE_P(
    Boleto, EntradasDasListas,
    ::testing::Values(
        EntradaCase{{"TituloFirst"},
                    ListaTitulo,
                    1,
                    "LOCAL_PAGAMENTO",
                    "LOCAL_PAGAMENTO",
                    "TituloLocalPagamento",
                    TJSONTipoCampo::tpString},
        EntradaCase{
            {"TituloMoney"}, ListaTitulo, 23, "VALOR", "VALOR", "TituloValor", TJSONTipoCampo::tpMoney},
        // Its member in lower case, used as listed.
        EntradaCase{{"TituloRow38"},
                    ListaTitulo,
                    38,
                    "CODIGO_PROTESTO",
                    "CODIGO_PROTESTO",
                    "titulocodprotesto",
                    TJSONTipoCampo::tpString},
        EntradaCase{
            {"TituloRow59"}, ListaTitulo, 59, "hibrido", "hibrido", "hibrido", TJSONTipoCampo::tpBoolean},
        EntradaCase{{"Impressao"},
                    [] { return ListaCamposImpressao; },
                    1,
                    "TIPO_IMPRESSAO_PLUGBOLETO",
                    "TIPO_IMPRESSAO_PLUGBOLETO",
                    "TipoImpressao",
                    TJSONTipoCampo::tpInteger},
        // Keyed by the API member, the item carrying only the type.
        EntradaCase{{"CedenteLast"},
                    [] { return ListaCamposCedente; },
                    11,
                    "CedenteEmail",
                    "",
                    "",
                    TJSONTipoCampo::tpString},
        EntradaCase{{"ContaBoolean"},
                    [] { return ListaCamposConta; },
                    9,
                    "ContaValidacaoAtiva",
                    "",
                    "",
                    TJSONTipoCampo::tpBoolean},
        EntradaCase{{"ConvenioInteger"},
                    [] { return ListaCamposConvenio; },
                    10,
                    "ConvenioDensidaDeRemessa",
                    "",
                    "",
                    TJSONTipoCampo::tpInteger},
        EntradaCase{{"ConvenioLast"},
                    [] { return ListaCamposConvenio; },
                    15,
                    "ConvenioNossoNumeroBanco",
                    "",
                    "",
                    TJSONTipoCampo::tpBoolean}),
    casetable::CaseName);

} // namespace
