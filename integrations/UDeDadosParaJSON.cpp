/*
 * Builds five lookup lists that tie a key to a JSON type and, for two of them, to a dataset column
 * and an API member. The constant tables are the source: two are keyed by column and three by
 * member, each kind with its own builder. The finished lists hang on global pointers, filled by
 * the start-up unit and emptied by the unload unit registered here. The lists own their items, and
 * this code owns the lists.
 */
#include "UDeDadosParaJSON.h"

#include "ModuleRegistry.h"

#include <span>

// All five are null until CriaListasDeDadosParaJSON runs and again after
// LiberaListasDeDadosParaJSON, so they can be read only between the two. Deleting one elsewhere
// would leave its pointer dangling and the next release would free it twice.
TListaDeDadosParaJSON *ListaCamposTitulo = nullptr;
TListaDeDadosParaJSON *ListaCamposImpressao = nullptr;
TListaDeDadosParaJSON *ListaCamposCedente = nullptr;
TListaDeDadosParaJSON *ListaCamposConta = nullptr;
TListaDeDadosParaJSON *ListaCamposConvenio = nullptr;

// Both names are empty for the entries of the member-keyed lists, where the list key carries the
// member's name.
TDeDadosParaJSON::TDeDadosParaJSON(const QString &ANomeColunaDataSet, const QString &ANomeColunaAPI,
                                   TJSONTipoCampo ATipoDoCampoJSon)
    : FNomeColunaDataSet(ANomeColunaDataSet), FNomeColunaAPI(ANomeColunaAPI),
      FTipoDoCampoJSON(ATipoDoCampoJSon)
{}

// A linear search with an exact, case-sensitive comparison; the first match wins. An empty key in
// the title list therefore finds index 25, "TituloCodDesconto", and none of the later entries
// without a column, which can be reached only by position.
int TListaDeDadosParaJSON::IndexOf(const QString &key) const
{
    for (int i = 0; i < Count(); ++i)
        if (Entradas_[std::size_t(i)].first == key)
            return i;
    return -1;
}

// The list takes over the item. Keys are not checked for duplicates, and the title list relies on
// that: its many entries with an empty key must all be kept, in table order.
void TListaDeDadosParaJSON::AddObject(const QString &key, std::unique_ptr<TDeDadosParaJSON> item)
{
    Entradas_.emplace_back(key, std::move(item));
}

namespace {

using enum TJSONTipoCampo;

// An entry keyed by its dataset column (empty: a member without a source).
struct CampoDaColuna
{
    // Both texts are read as Latin-1, one character per byte, so they have to stay plain ASCII: an
    // accented letter in a UTF-8 source would turn into two characters.
    const char *coluna;
    const char *membro;
    TJSONTipoCampo tipo;
};

// An entry keyed by its API member, the item carrying only the type.
struct CampoDoMembro
{
    // Becomes the list key, not the item's API name, which stays empty.
    const char *membro;
    TJSONTipoCampo tipo;
};
// Row order is list order, so moving a row changes the positions of those after it. Dates, day
// counts and the discount and fine values are typed as text here; only VALOR is money and only
// "hibrido" is a boolean.
const CampoDaColuna CamposTitulo[] = {
    {"LOCAL_PAGAMENTO", "TituloLocalPagamento", tpString},
    {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero", tpString},
    {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV", tpString},
    {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero", tpString},
    {"CODIGO_BANCO", "CedenteContaCodigoBanco", tpString},
    {"CNPJ_CLIENTE", "SacadoCPFCNPJ", tpString},
    {"EMAIL_FINANCEIRO", "SacadoEmail", tpString},
    {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero", tpString},
    {"BAIRRO", "SacadoEnderecoBairro", tpString},
    {"CEP", "SacadoEnderecoCep", tpString},
    {"CIDADE", "SacadoEnderecoCidade", tpString},
    {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento", tpString},
    {"ENDERECO", "SacadoEnderecoLogradouro", tpString},
    {"SacadoEnderecoPais", "SacadoEnderecoPais", tpString},
    {"UF", "SacadoEnderecoUf", tpString},
    {"NOME_CLIENTE", "SacadoNome", tpString},
    {"SacadoTelefone", "SacadoTelefone", tpString},
    {"SacadoCelular", "SacadoCelular", tpString},
    {"DATA_EMISSAO", "TituloDataEmissao", tpString},
    {"DATA_VENCIMENTO", "TituloDataVencimento", tpString},
    {"NUMERO_TITULO_BANCO", "TituloNossoNumero", tpString},
    {"NUMERO_TITULO", "TituloNumeroDocumento", tpString},
    {"VALOR", "TituloValor", tpMoney},
    {"ACEITE_COBRANCA", "TituloAceite", tpString},
    {"TituloDocEspecie", "TituloDocEspecie", tpString},
    {"", "TituloCodDesconto", tpString},
    {"DATA_DESCONTO", "TituloDataDesconto", tpString},
    {"DESCONTO", "TituloValorDescontoTaxa", tpString},
    {"", "TituloCodDesconto2", tpString},
    {"", "TituloDataDesconto2", tpString},
    {"", "TituloValorDescontoTaxa2", tpString},
    {"", "TituloCodigoJuros", tpString},
    {"", "TituloDataJuros", tpString},
    {"", "TituloValorJuros", tpString},
    {"TituloCodigoMulta", "TituloCodigoMulta", tpString},
    {"TituloDataMulta", "TituloDataMulta", tpString},
    {"MULTA", "TituloValorMultaTaxa", tpString},
    {"CODIGO_PROTESTO", "titulocodprotesto", tpString},
    {"DIAS_PROTESTO", "TituloPrazoProtesto", tpString},
    {"", "TituloCodBaixaDevolucao", tpString},
    {"", "TituloPrazoBaixa", tpString},
    {"", "TituloSacadorAvalista", tpString},
    {"", "TituloSacadorAvalistaEndereco", tpString},
    {"", "TituloSacadorAvalistaCidade", tpString},
    {"", "TituloSacadorAvalistaCEP", tpString},
    {"", "TituloSacadorAvalistaUF", tpString},
    {"", "TituloInscricaoSacadorAvalista", tpString},
    {"", "TituloEmissaoBoleto", tpString},
    {"", "TituloCategoria", tpString},
    {"", "TituloPostagemBoleto", tpString},
    {"", "TituloCodEmissaoBloqueto", tpString},
    {"", "TituloOutrosAcrescimos", tpString},
    {"", "TituloInformacoesAdicionais", tpString},
    {"", "TituloInstrucoes", tpString},
    {"", "TituloParcela", tpString},
    {"", "TituloVariacaoCarteira", tpString},
    {"", "TituloCodigoReferencia", tpString},
    {"", "TituloTipoCobranca", tpString},
    {"hibrido", "hibrido", tpBoolean},
};

const CampoDaColuna CamposImpressao[] = {
    {"TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", tpInteger},
};

// Every member is text, which keeps leading zeros in the CPF/CNPJ and the CEP.
const CampoDoMembro CamposCedente[] = {
    {"CedenteRazaoSocial", tpString},
    {"CedenteNomeFantasia", tpString},
    {"CedenteCPFCNPJ", tpString},
    {"CedenteEnderecoLogradouro", tpString},
    {"CedenteEnderecoNumero", tpString},
    {"CedenteEnderecoComplemento", tpString},
    {"CedenteEnderecoBairro", tpString},
    {"CedenteEnderecoCEP", tpString},
    {"CedenteEnderecoCidadeIBGE", tpString},
    {"CedenteTelefone", tpString},
    {"CedenteEmail", tpString},
};

// Bank, branch and account numbers are text as well; only the two flags are booleans.
const CampoDoMembro CamposConta[] = {
    {"ContaCodigoBanco", tpString},        {"ContaAgencia", tpString},
    {"ContaAgenciaDV", tpString},          {"ContaNumero", tpString},
    {"ContaNumeroDV", tpString},           {"ContaTipo", tpString},
    {"ContaCodigoBeneficiario", tpString}, {"ContaCodigoEmpresa", tpString},
    {"ContaValidacaoAtiva", tpBoolean},    {"ContaImpressaoAtualizada", tpBoolean},
};

// The spelling of each member is its lookup key, so a change here must be matched wherever that
// name is searched for. ConvenioNumeroRemessa is text, while Conta and ConvenioDensidaDeRemessa
// are integers.
const CampoDoMembro CamposConvenio[] = {
    {"ConvenioNumero", tpString},
    {"ConvenioDescricao", tpString},
    {"ConvenioCarteira", tpString},
    {"ConvenioEspecie", tpString},
    {"ConvenioPadraoCNAB", tpString},
    {"ConvenioReiniciarDiariamente", tpBoolean},
    {"ConvenioNumeroRemessa", tpString},
    {"ConvenioUtilizaVan", tpBoolean},
    {"Conta", tpInteger},
    {"ConvenioDensidaDeRemessa", tpInteger},
    {"ConvenioApiId", tpString},
    {"ConvenioApiKey", tpString},
    {"ConvenioApiSecret", tpString},
    {"ConvenioEstacao", tpString},
    {"ConvenioNossoNumeroBanco", tpBoolean},
};

// The column is stored twice, as the list key and inside the item: the VALOR row gives key "VALOR"
// and an item with "VALOR", "TituloValor" and tpMoney.
TListaDeDadosParaJSON *ListaDasColunas(std::span<const CampoDaColuna> campos)
{
    // Held by a unique_ptr while it fills, so an exception halfway frees the partial list.
    auto lista = std::make_unique<TListaDeDadosParaJSON>();
    for (const CampoDaColuna &campo : campos) {
        const QString coluna = QString::fromLatin1(campo.coluna);
        lista->AddObject(coluna, std::make_unique<TDeDadosParaJSON>(coluna, QString::fromLatin1(campo.membro),
                                                                    campo.tipo));
    }
    // Ownership passes to the caller, which has to keep the pointer and delete it later.
    return lista.release();
}

// The member is the key and both names in the item stay empty: "ContaNumero" leads to an item that
// says only tpString. A caller that needs the member's name must take it from the key.
TListaDeDadosParaJSON *ListaDosMembros(std::span<const CampoDoMembro> campos)
{
    auto lista = std::make_unique<TListaDeDadosParaJSON>();
    for (const CampoDoMembro &campo : campos)
        lista->AddObject(QString::fromLatin1(campo.membro),
                         std::make_unique<TDeDadosParaJSON>(QString(), QString(), campo.tipo));
    return lista.release();
}

// Takes the pointer by reference so that the global itself becomes null. Deleting a null pointer
// does nothing, so releasing twice, or before the lists were ever built, is harmless.
void LiberaLista(TListaDeDadosParaJSON *&lista)
{
    delete lista;
    lista = nullptr;
}

// The constant exists for its initializer, which registers both units during static
// initialization. The five pointers are constant-initialized to null before that, so the
// registration cannot be overwritten by their own initialization.
const bool ListasDeDadosParaJSONRegistradas = [] {
    shell::RegisterStartupUnit(CriaListasDeDadosParaJSON);
    shell::RegisterUnloadUnit(LiberaListasDeDadosParaJSON);
    return true;
}();

} // namespace

// Releasing first lets a repeated call rebuild the lists without leaking the old ones, but a list
// or item pointer kept from before then dangles. If a builder raises, the lists not yet reached
// stay null.
void CriaListasDeDadosParaJSON()
{
    LiberaListasDeDadosParaJSON();
    ListaCamposTitulo = ListaDasColunas(CamposTitulo);
    ListaCamposImpressao = ListaDasColunas(CamposImpressao);
    ListaCamposCedente = ListaDosMembros(CamposCedente);
    ListaCamposConta = ListaDosMembros(CamposConta);
    ListaCamposConvenio = ListaDosMembros(CamposConvenio);
}

// Walks the addresses of the globals, not their values, so that LiberaLista can reset each one. A
// new list has to be added here as well as in CriaListasDeDadosParaJSON, or it would leak on each
// rebuild.
void LiberaListasDeDadosParaJSON()
{
    // Each list frees its items, one by one, as it goes.
    for (TListaDeDadosParaJSON **lista : {&ListaCamposTitulo, &ListaCamposImpressao, &ListaCamposCedente,
                                          &ListaCamposConta, &ListaCamposConvenio})
        LiberaLista(*lista);
}
