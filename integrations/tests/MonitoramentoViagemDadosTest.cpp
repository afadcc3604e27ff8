// A manifest's trip filled from the database: the header, the deliveries of
// the manifest set, their invoices and items, the sums and the dates.

#include "MonitoramentoViagemFixture.h"
#include "U_IntegracaoMonitoramento.h"
#include "WSIntegracaoRavexViagem.h"

#include "CaseTable.h"
#include "SoapValues.h"
#include "TestDatabase.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace viagem_dados_test {

// Fills a trip with monitoramento::GerarDadosViagem and compares it with literal expectations. The
// fixture holds one trip, which Viagem() fills and returns by reference. The Resumo overloads
// flatten a delivery, an invoice or an item into one line split by bars, so a test compares whole
// rows and their order at once. Absent optionals are written as "nil", which keeps them apart from
// a zero or a zero date. Tests that change rows do so before they call Viagem(), since the trip is
// read from the database at that moment.
QString Dec(const std::optional<soap::XsDecimal> &valor)
{
    return valor ? valor->Text() : QStringLiteral("nil");
}

// Text() gives the ISO form ending in Z, so these expectations do not depend on the process's time
// zone as the exported XML does.
QString Data(const std::optional<soap::XsDateTime> &valor)
{
    return valor ? valor->Text() : QStringLiteral("nil");
}

// Takes only QString parts, hence the QString::number calls in the callers. An empty part still
// gets its separator when joined, so the later fields keep their position.
QStringList Juntos(std::initializer_list<QString> partes)
{
    return QStringList(partes);
}

// One delivery in one line, its invoices by number.
QString Resumo(const ravex::Entrega &e)
{
    QStringList notas;
    for (const ravex::NotaFiscal *nota : e.NotasFiscais())
        notas << nota->Numero();
    return Juntos({QString::number(e.Sequencia()), e.Codigo(), e.Referencia(), Dec(e.Latitude()),
                   Dec(e.Longitude()), e.Endereco(), e.Bairro(), e.Cidade(), Dec(e.Peso()), Dec(e.Valor()),
                   Dec(e.Cubagem()), notas.join(QLatin1Char(','))})
        .join(QLatin1Char('|'));
}

// The last part is the word "IdVendedor" when that field was specified and empty otherwise, so a
// line that ends in a bar says it was left out.
QString Resumo(const ravex::NotaFiscal &n)
{
    return Juntos({QString::number(n.Sequencia()), n.Numero(), QString::number(n.Serie()), n.TipoOperacao(),
                   n.Referencia(), Data(n.EstimativaInicio()), Data(n.EstimativaFim()), Dec(n.Peso()),
                   Dec(n.PesoLiquido()), Dec(n.Valor()), n.Observacoes(), n.CodigoVendedor(),
                   n.NomeVendedor(), n.FoneVendedor(), n.EmailVendedor(), n.NomeGerente(),
                   QString::number(n.DivisaoEmpresarial()),
                   n.IdVendedor_Specified() ? QStringLiteral("IdVendedor") : QString()})
        .join(QLatin1Char('|'));
}

QString Resumo(const ravex::Item &i)
{
    return Juntos({QString::number(i.Sequencia()), i.Codigo(), i.Descricao(), i.Unidade(),
                   Dec(i.Quantidade()), Dec(i.ValorUnitario()), Dec(i.PesoUnitario()),
                   Dec(i.PesoTotalLiquido()), Dec(i.PesoTotalBruto()), Dec(i.PesoLiquidoUnitario()), i.Lote(),
                   Data(i.FabricadoEm()), Data(i.ValidoAte()), QString::number(i.DiasValidade())})
        .join(QLatin1Char('|'));
}

class GerarDadosViagemTest : public MonitoramentoViagemFixture
{
protected:
    // The reference is to the fixture's member, so what a test takes out of the trip stays usable
    // after the statement that called this.
    ravex::Viagem &Viagem(double romaneio = Romaneio)
    {
        monitoramento::GerarDadosViagem(viagem, romaneio);
        return viagem;
    }
    std::vector<QString> Entregas(double romaneio = Romaneio)
    {
        std::vector<QString> linhas;
        for (const ravex::Entrega *e : Viagem(romaneio).Entregas())
            linhas.push_back(Resumo(*e));
        return linhas;
    }

    ravex::Viagem viagem;
};

TEST_F(GerarDadosViagemTest, HeaderTakesTheManifestCompanyDriverAndWeighing)
{
    const ravex::Viagem &v = Viagem();
    EXPECT_EQ(v.Identificador(), "825");
    EXPECT_EQ(v.CNPJUnidade(), "11222333000181");
    EXPECT_EQ(v.IdTransportadora(), 979001);
    EXPECT_EQ(v.CodigoOrigem(), "4106902");
    EXPECT_EQ(v.CodigoDestino(), "979001");
    EXPECT_EQ(v.Destino(), "Região Sul");
    EXPECT_EQ(v.TemperaturaMinima(), -18);
    EXPECT_EQ(v.TemperaturaMaxima(), -12);
    EXPECT_EQ(v.Motorista(), "José Motorista");
    EXPECT_EQ(v.Placa(), "ABC1D23");
    EXPECT_EQ(v.FoneMotorista(), "41999990000");
    EXPECT_EQ(v.Tipo(), "F");
    // The decimal's text is compared, so its scale counts: this Cubagem is "0", while a sum over
    // no invoices is "0.0".
    EXPECT_EQ(Dec(v.Peso()), "15250.5");
    EXPECT_EQ(Dec(v.Cubagem()), "0");
    // These three texts hold one space. The comparison is exact, so an empty string would fail.
    for (const QString &branco : {v.Origem(), v.Produto(), v.Observacoes()})
        EXPECT_EQ(branco, " ");
    EXPECT_EQ(v.IdCliente() + v.IdVuzoredudo() + v.IdUnidade() + v.IdCooperativa() + v.QtdCaixas(), 0);
    EXPECT_FALSE(v.NumeroOrdemCarregamento_Specified());
    // Each optional is tested for presence, not for its value: a zero date in one of them would
    // fail here.
    EXPECT_FALSE(v.InicioCarregamento() || v.FimCarregamento() || v.InicioPreFrio());
    // The trip's value sums every invoice, rounded once: 1234.56 + 12 + 500.5.
    EXPECT_EQ(Dec(v.Valor()), "1747.1");
}

// Two orders of one customer without a place are one delivery (by "C" + the
// customer); each place is its own delivery, even for one customer. Only
// the transshipment manifest of the load is read, never the cancelled
// invoice.
TEST_F(GerarDadosViagemTest, DeliveriesGroupThePlacesOfTheTransshipmentManifest)
{
    // Weight and value are sums kept to one decimal: 600.04 + 400 = 1000.04 gives 1000.0, and
    // 1000.25 + 234.31 = 1234.56 gives 1234.6. The numbering of the deliveries starts at 2. The
    // first entry is written as three adjacent literals that form one string; a comma between them
    // would make extra entries.
    const std::vector<QString> esperadas = {
        "2|22333444000155|Açougue São João|-25.4284|-49.2733|Rua das Flores "
        "100|Centro|Curitiba|1000.0|1234.6|0|"
        "9001,9002",
        "3|L-1|Mercado Dois|-23.5|-51.1|Rua A 1|Bairro A|Cidade A|12.0|12.0|0|9003",
        "4|L-2|Mercado Dois|0|-51.1|Rua B 2|Bairro B|Cidade B|250.6|500.5|0|9004",
    };
    EXPECT_EQ(Entregas(), esperadas);
}

// The base is an aggregate too, so a case gives its name in inner braces before the other two
// values.
struct CasoConjunto : casetable::NamedCase
{
    double romaneio;
    QString notas; // the trip's invoices, delivery by delivery
};

// Adds only the parameter interface, because the fixture already is a testing::Test; TestWithParam
// would bring in that base a second time.
class ConjuntoRomaneiosTest : public GerarDadosViagemTest, public testing::WithParamInterface<CasoConjunto>
{
};

TEST_P(ConjuntoRomaneiosTest, TakesTheOrdersOfTheManifestSet)
{
    QStringList notas;
    for (const ravex::Entrega *e : Viagem(GetParam().romaneio).Entregas())
        for (const ravex::NotaFiscal *n : e->NotasFiscais())
            notas << n->Numero();
    // Without deliveries the list is empty and joins to "", which is what the case of manifest 829
    // expects.
    EXPECT_EQ(notas.join(QLatin1Char(',')), GetParam().notas);
}

// 825 and 826 must reach the same four invoices. 827 and 828 each give one invoice that is not in
// the set of 825, so reading too many manifests would show there.
INSTANTIATE_TEST_SUITE_P(
    Romaneios, ConjuntoRomaneiosTest,
    testing::Values(CasoConjunto{{"MestreLeSoTransbordosDaCarga"}, 825, "9001,9002,9003,9004"},
                    CasoConjunto{{"TransbordoLeOsProprios"}, 826, "9001,9002,9003,9004"},
                    CasoConjunto{{"FilhoForaDaCargaLeOsProprios"}, 827, "9006"},
                    CasoConjunto{{"AvulsoLeOsProprios"}, 828, "9008"},
                    CasoConjunto{{"InexistenteNada"}, 829, ""}),
    casetable::CaseName);

TEST_F(GerarDadosViagemTest, InvoicesCarryTheirDeliveryLatestDateAndSalesman)
{
    std::vector<QString> notas;
    for (const ravex::Entrega *e : Viagem().Entregas())
        for (const ravex::NotaFiscal *n : e->NotasFiscais())
            notas.push_back(Resumo(*n));
    // The end shared by the four lines, from Observacoes on: the manager's name is one space,
    // DivisaoEmpresarial is 1 and the empty part after the last bar means no IdVendedor.
    const QString vendedor =
        QStringLiteral("Corpo Adicional|979001|Vendedor Um|4133330000|vendedor@teste| |1|");
    // The sequence runs from 1 to 4 across the deliveries and does not restart in each. Values
    // keep both decimals, as 234.31 for 9002, since only the sums above them are rounded. Both
    // estimates of an invoice are the same date.
    const std::vector<QString> esperadas = {
        "1|9001|1|E|Açougue São João|2026-12-19T08:00:00Z|2026-12-19T08:00:00Z|600.04|599.04|1000.25|" +
            vendedor,
        "2|9002|1|E|Açougue São João|2026-12-19T08:00:00Z|2026-12-19T08:00:00Z|400|399|234.31|" + vendedor,
        "3|9003|1|E|Mercado Dois|2026-12-19T09:00:00Z|2026-12-19T09:00:00Z|12|11|12|" + vendedor,
        "4|9004|1|E|Mercado Dois|2026-12-20T10:00:00Z|2026-12-20T10:00:00Z|250.56|249.56|500.5|" + vendedor,
    };
    EXPECT_EQ(notas, esperadas);
}

// Every delivery carries the latest date of the whole manifest set; the trip
// runs from the earliest to the latest delivery date.
TEST_F(GerarDadosViagemTest, EveryDeliveryCarriesTheSameEstimate)
{
    const ravex::Viagem &v = Viagem();
    // A loop over no deliveries would check nothing, so the count is asserted first.
    ASSERT_EQ(v.Entregas().size(), 3u);
    for (const ravex::Entrega *e : v.Entregas()) {
        EXPECT_EQ(Data(e->EstimativaInicio()), "2026-12-20T10:00:00Z");
        EXPECT_EQ(Data(e->EstimativaFim()), "2026-12-20T10:00:00Z");
    }
    // All deliveries hold the same date, so the earliest and the latest coincide. The 19 December
    // dates seen on single invoices do not pull the trip's start back.
    EXPECT_EQ(Data(v.EstimativaInicio()), "2026-12-20T10:00:00Z");
    EXPECT_EQ(Data(v.EstimativaFim()), "2026-12-20T10:00:00Z");
}

TEST_F(GerarDadosViagemTest, ItemsTakeTheirBatchesDatesAndGrossWeight)
{
    std::vector<QString> itens;
    for (const ravex::Entrega *e : Viagem().Entregas())
        for (const ravex::NotaFiscal *n : e->NotasFiscais())
            for (const ravex::Item *i : n->Itens())
                itens.push_back(Resumo(*i));
    // Without a batch the dates are present but zero: 1899-12-30 is day 0 of the OLE date scale.
    // The validity is 0 days.
    const QString semLote = QStringLiteral("1899-12-30T00:00:00Z|1899-12-30T00:00:00Z|0");
    // The first number is the row within its invoice: P3 and P4 share one and get 1 and 2, then P5
    // starts again at 1.
    const std::vector<QString> esperados = {
        // Batch weight 10.5 with its tare 0.4 + 0.6; the earliest dates; 23.6 days to expiry.
        "1|P1|Produto P1|Quilograma|10|45.5|10.5|10.5|11.5|0| |2026-12-01T00:00:00Z|2027-01-10T00:00:00Z|23",
        // No tare in the batch: 3 x 0.1 per unit + the box 0.5 + 0.2 per box.
        "1|P2|Produto P2|Quilograma|3|20|8|8|9|0| |2026-12-05T00:00:00Z|2027-02-01T00:00:00Z|45",
        // No batches: the gross weight shipped ("B").
        "1|P3|Produto P3|Quilograma|6|10|12|12|13.2|0| |" + semLote,
        // No batches: net 20 + 4 x (0.1 x 2 + 0.5 + 0.3).
        "2|P4|Produto P4|Quilograma|4|2.5|20|20|24|0| |" + semLote,
        // "CCO" counts no packaging; the line's own unit.
        "1|P5|Produto P5|Caixa|7|3|7|7|7|0| |" + semLote,
    };
    EXPECT_EQ(itens, esperados);
}

// The sequence wraps as a byte does: row 255 gives 255, row 256 gives 256 - 256 = 0 and row 257
// gives 1. The 300 rows go past that point.
TEST_F(GerarDadosViagemTest, Row256OfAnInvoiceIsNumberedZero)
{
    db.insertRows(
        "TELVO_VEN.ITEM_SAIDA_PRODUTO",
        {"SEQUENCIAL_ITEM_SAIDA_PRODUTO", "SEQUENCIAL_NOTA_SAIDA", "SEQUENCIAL_PRODUTO", "QUANTIDADE"}, 300,
        [](int i) {
            return testdb::Row{testdb::num(979100 + i), testdb::num(979008), testdb::num(979001),
                               testdb::num(1)};
        });
    const ravex::NotaFiscal &nota = *Viagem(RomaneioAvulso).Entregas()[0]->NotasFiscais()[0];
    // Indexes up to 256 are read below, so a shorter list has to end the test here.
    ASSERT_EQ(nota.Itens().size(), 300u);
    EXPECT_EQ(nota.Itens()[0]->Sequencia(), 1);
    EXPECT_EQ(nota.Itens()[254]->Sequencia(), 255);
    EXPECT_EQ(nota.Itens()[255]->Sequencia(), 0);
    EXPECT_EQ(nota.Itens()[256]->Sequencia(), 1);
}

// An unknown manifest raises nothing and sets nothing: the optionals stay absent and the integer
// keeps its 0.
TEST_F(GerarDadosViagemTest, MissingManifestLeavesTheTripEmpty)
{
    const ravex::Viagem &v = Viagem(829);
    EXPECT_FALSE(v.Identificador_Specified());
    EXPECT_FALSE(v.Entregas_Specified());
    EXPECT_FALSE(v.Peso() || v.Valor() || v.EstimativaInicio() || v.EstimativaFim());
    EXPECT_EQ(v.IdTransportadora(), 0);
}

TEST_F(GerarDadosViagemTest, ManifestWithoutInvoicesHasZeroDates)
{
    // No WHERE clause, so every invoice is cancelled. The manifest itself remains, which is why
    // the header is still filled and the dates are zero dates instead of absent ones.
    db.exec("UPDATE TELVO_MAT.NOTA_SAIDA SET SITUACAO = 'C'");
    const ravex::Viagem &v = Viagem();
    EXPECT_EQ(v.Identificador(), "825");
    EXPECT_TRUE(v.Entregas().empty());
    EXPECT_EQ(Data(v.EstimativaInicio()), "1899-12-30T00:00:00Z");
    EXPECT_EQ(Data(v.EstimativaFim()), "1899-12-30T00:00:00Z");
    EXPECT_EQ(Dec(v.Valor()), "0.0");
}

} // namespace viagem_dados_test
