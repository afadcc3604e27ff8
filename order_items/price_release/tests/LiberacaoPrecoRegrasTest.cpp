// The price-release rules: the authority bands of the record window and of
// the sheet, the table price a discount is measured against and the payment
// conditions allowed for a client on a table.

#include "LiberacaoPrecoRegras.h"

#include "CaseTable.h"
#include "TDatabase.h"
#include "TQuery.h"
#include "TestDatabase.h"

#include "ModuleQuery.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using liberacaopreco::DecisaoAlcada;
using liberacaopreco::Faixas;
using testdb::num;
using testdb::text;

// ---- Authority bands, over bands and a permission given by the case ----

struct AlcadaCase : casetable::NamedCase
{
    // True runs the case through VerificaAlcadaPlanilha, false through VerificaAlcadaLiberacao.
    // The two differ when several bands are given: the record window accepts on the first band
    // that fits, while the sheet goes by the last group.
    bool planilha = false;
    // The price before and the price released. A discount exists only when liberado is lower than
    // anterior, so equal or higher prices end in SemDesconto.
    double anterior = 0, liberado = 0;
    Faixas faixas; // as read: one by one, or grouped for the sheet
    // What the permission reader answers. It decides only once the bands have failed to cover the
    // discount.
    bool permissao = false;
    DecisaoAlcada decisao = DecisaoAlcada::SemDesconto;
    // The exact notice expected. It stays empty for each outcome but Recusada, so a case that is
    // not refused also proves that no message is produced.
    QString aviso = {};
    // Expected ForaDaAlcada(): 1 only when the permission released a discount outside the bands. A
    // refusal keeps 0, since nothing was released.
    int foraAlcada = 0;
};

// Needs no database: the rules get bands and permission through the two functions of FonteAlcada,
// so a case can supply both from memory.
class LiberacaoAlcada : public ::testing::TestWithParam<AlcadaCase>
{
};

// Expected when there is no band at all and no permission. With at least one band, the refusal
// uses kFora and names the discount instead.
const QString kSemFaixa = QStringLiteral("Usuário não tem permissão para liberação de preço.");
// Ends in a space because each case appends what was refused: a percentage such as "3,33%" after a
// percentage band, or the released price such as "R$ 2,9000" after a value band.
const QString kFora = QStringLiteral("Usuário não tem permissão de liberação de preço de ");

TEST_P(LiberacaoAlcada, DecidesAsTheBandsAndThePermissionSay)
{
    const AlcadaCase &c = GetParam();
    // Counts the calls of the band reader, so the test can tell a rule that skipped the bands from
    // one that read them and ignored the result.
    int leituras = 0;
    // Both lambdas capture by reference, so fonte must not outlive c and leituras; here all three
    // live until the end of the test body.
    liberacaopreco::FonteAlcada fonte{[&] {
                                          ++leituras;
                                          return c.faixas;
                                      },
                                      [&] { return c.permissao; }};
    const auto r = c.planilha ? liberacaopreco::VerificaAlcadaPlanilha(c.anterior, c.liberado, fonte)
                              : liberacaopreco::VerificaAlcadaLiberacao(c.anterior, c.liberado, fonte);
    EXPECT_EQ(r.decisao, c.decisao);
    EXPECT_EQ(r.aviso, c.aviso);
    EXPECT_EQ(r.ForaDaAlcada(), c.foraAlcada);
    EXPECT_EQ(r.Recusada(), c.decisao == DecisaoAlcada::Recusada);
    // Without a discount the reader must not be called. With one it is called exactly once,
    // whether the result is inside, refused or released through the permission.
    EXPECT_EQ(leituras, c.decisao == DecisaoAlcada::SemDesconto ? 0 : 1)
        << "bands are read only for a discount";
}

// Percentage bands 0-5 and 10-15, as read and as the sheet groups them.
const Faixas kDuasFaixas{{0, 5, "P"}, {10, 15, "P"}};
// The grouping keeps the lowest minimum and the highest maximum of a type, so the gap from 5 to 10
// disappears: a 7 % discount is outside kDuasFaixas but inside this one.
const Faixas kDuasFaixasAgrupadas{{0, 15, "P"}};

// From 3.00 to 2.90 the discount is 3.333... %, rounded to 3.33 before the comparison, so a
// maximum of 3.33 accepts it and one of 3 refuses it. A "V" band compares the amount, 0.10,
// instead. From 100 to 97, the band 0-5 "P" accepts 3 % and the later 6-7 "V" is not needed. On
// the sheet, 100 to 93 fits 0-15 "P", yet the last group, 1-2 "V", does not hold 7.00, so the
// result is a refusal that names the released price.
INSTANTIATE_TEST_SUITE_P(
    Casos, LiberacaoAlcada,
    ::testing::Values(
        AlcadaCase{{"EqualPriceIsNoDiscount"}, false, 10, 10, kDuasFaixas, false, DecisaoAlcada::SemDesconto},
        AlcadaCase{{"HigherPriceIsNoDiscount"}, false, 10, 11, {}, false, DecisaoAlcada::SemDesconto},
        AlcadaCase{{"SheetWithoutDiscountReadsNoBand"}, true, 10, 10, {}, false, DecisaoAlcada::SemDesconto},
        AlcadaCase{{"RoundedPercentageMeetsTheMaximum"},
                   false,
                   3.00,
                   2.90,
                   {{0, 3.33, "P"}},
                   false,
                   DecisaoAlcada::DentroDaFaixa},
        AlcadaCase{{"MinimumIsInside"}, false, 100, 95, {{5, 10, "P"}}, false, DecisaoAlcada::DentroDaFaixa},
        AlcadaCase{{"MaximumIsInside"}, false, 100, 95, {{0, 5, "P"}}, false, DecisaoAlcada::DentroDaFaixa},
        AlcadaCase{{"GapBetweenBandsRefusedWithThePercentage"},
                   false,
                   100,
                   93,
                   kDuasFaixas,
                   false,
                   DecisaoAlcada::Recusada,
                   kFora + "7%"},
        AlcadaCase{{"GapBetweenBandsReleasedThroughThePermission"},
                   false,
                   100,
                   93,
                   kDuasFaixas,
                   true,
                   DecisaoAlcada::ForaComPermissao,
                   {},
                   1},
        AlcadaCase{{"SheetGroupCoversTheGap"},
                   true,
                   100,
                   93,
                   kDuasFaixasAgrupadas,
                   false,
                   DecisaoAlcada::DentroDaFaixa},
        AlcadaCase{{"PercentageWrittenWithDecimalComma"},
                   false,
                   3.00,
                   2.90,
                   {{0, 3, "P"}},
                   false,
                   DecisaoAlcada::Recusada,
                   kFora + "3,33%"},
        AlcadaCase{{"AValueBandMeasuresTheAmount"},
                   false,
                   3.00,
                   2.90,
                   {{0, 0.10, "V"}},
                   false,
                   DecisaoAlcada::DentroDaFaixa},
        AlcadaCase{{"LastValueBandNamesTheReleasedPrice"},
                   false,
                   3.00,
                   2.90,
                   {{0, 1, "P"}, {0.01, 0.05, "V"}},
                   false,
                   DecisaoAlcada::Recusada,
                   kFora + "R$ 2,9000"},
        AlcadaCase{{"FirstAcceptingBandEndsTheRule"},
                   false,
                   100,
                   97,
                   {{0, 5, "P"}, {6, 7, "V"}},
                   false,
                   DecisaoAlcada::DentroDaFaixa},
        AlcadaCase{
            {"NoBandNoPermissionRefused"}, false, 10, 9, {}, false, DecisaoAlcada::Recusada, kSemFaixa},
        AlcadaCase{
            {"NoBandWithPermissionOutside"}, false, 10, 9, {}, true, DecisaoAlcada::ForaComPermissao, {}, 1},
        AlcadaCase{
            {"SheetNoGroupNoPermissionRefused"}, true, 10, 9, {}, false, DecisaoAlcada::Recusada, kSemFaixa},
        AlcadaCase{{"SheetOnlyTheLastGroupDecides"},
                   true,
                   100,
                   93,
                   {{0, 15, "P"}, {1, 2, "V"}},
                   false,
                   DecisaoAlcada::Recusada,
                   kFora + "R$ 93,0000"},
        AlcadaCase{{"SheetOutsideWithPermission"},
                   true,
                   100,
                   80,
                   kDuasFaixasAgrupadas,
                   true,
                   DecisaoAlcada::ForaComPermissao,
                   {},
                   1}),
    casetable::CaseName);

// The measures are kept in the result already rounded: 0.10 / 3.00 gives 3.33, and the binary
// difference 3.00 - 2.90, slightly above 0.10, gives 0.10. Without that rounding a band ending at
// 0.10 would miss its own maximum.
TEST(LiberacaoAlcadaMedida, PercentageAndAmountRoundedToTwoDecimals)
{
    // The permission function is left empty because 3.33 lies inside the band 0-50 and the
    // decision never gets as far as asking for it.
    const auto r = liberacaopreco::VerificaAlcadaLiberacao(3.00, 2.90,
                                                           {[] {
                                                                return Faixas{{0, 50, "P"}};
                                                            },
                                                            {}});
    EXPECT_DOUBLE_EQ(r.percentual, 3.33);
    EXPECT_DOUBLE_EQ(r.valor, 0.10);
    // A discount inside the band is also one for which the user is recorded, not just one released
    // through the permission.
    EXPECT_TRUE(r.RegistraUsuario());
}

// ---- The statements, on a database ----

class LiberacaoBanco : public ::testing::Test
{
protected:
    // The rules under test receive no connection. They reach the rows inserted here through the
    // module's database name, which is therefore set before the test database adopts the object.
    LiberacaoBanco()
    {
        database.SetDatabaseName(ModuleDatabaseName());
        db.adopt(database);
    }

    // Declared before database, so it is constructed first and destroyed last: the adopted
    // TDatabase is gone before the test database goes away.
    testdb::TestDatabase db;
    TDatabase database;
};

TEST_F(LiberacaoBanco, BandsOfTheUserOneByOneAndGroupedByType)
{
    // The key that ties each band to its user row; it is raised in the first insert and reused in
    // the second.
    int id = 0;
    // Inserted out of order on purpose for the check: the band 10-15 comes first but must be read
    // last. "TESTE " with a trailing space must still match the user, and the 0-99 band of OUTRO
    // must not appear, or the "P" group would reach 99.
    for (auto [minimo, maximo, tipo, usuario] :
         std::initializer_list<std::tuple<double, double, const char *, const char *>>{
             {10, 15, "P", "TESTE "}, {0, 5, "P", "TESTE"}, {1, 2, "V", "TESTE"}, {0, 99, "P", "OUTRO"}}) {
        db.insert("TELVO_VEN.FAIXA_LIBERACAO_PRECO", {{"ID_FAIXA_LIBERACAO_PRECO", num(++id)},
                                                      {"PERCENTUAL_MINIMO", num(minimo)},
                                                      {"PERCENTUAL_MAXIMO", num(maximo)},
                                                      {"TIPO_FAIXA", text(tipo)}});
        db.insert("TELVO_VEN.FAIXA_LIBERACAO_PRECO_USER",
                  {{"ID_FAIXA_LIBERACAO_PRECO", num(id)}, {"USUARIO", text(usuario)}});
    }
    // Turns the bands into one string, such as "0-5P 1-2V", so a single comparison covers their
    // limits, type, number and order.
    auto resumo = [](const Faixas &f) {
        QStringList s;
        for (const auto &x : f)
            s << QStringLiteral("%1-%2%3").arg(x.minimo).arg(x.maximo).arg(x.tipo);
        return s.join(' ');
    };
    // One by one, the bands come by rising minimum with the types mixed: 0, 1, 10.
    EXPECT_EQ(resumo(liberacaopreco::LeFaixas(liberacaopreco::SqlFaixasUsuario())), "0-5P 1-2V 10-15P");
    // Grouped, the two "P" bands become one from 0 to 15, while the single "V" band keeps its
    // limits.
    EXPECT_EQ(resumo(liberacaopreco::LeFaixas(liberacaopreco::SqlFaixasAgrupadas())), "0-15P 1-2V");
}

// The same query object serves each call while the data changes between them, so a result left
// over from an earlier call would make the later expectations fail.
TEST_F(LiberacaoBanco, PermissionIsReadAgainAtEachDecision)
{
    auto q = ModuleQuery(liberacaopreco::SqlPermissaoUsuario());
    EXPECT_FALSE(liberacaopreco::PermiteForaDaFaixa(*q)) << "no employee row";
    // The row leaves the permission column unset, which must count as no permission, just like a
    // missing employee.
    db.insert("TELVO_RH.FUNCIONARIO", {{"USERNAME", text("TESTE")}});
    EXPECT_FALSE(liberacaopreco::PermiteForaDaFaixa(*q));
    // The value used for a granted permission is 2; the update needs no condition because the
    // table holds one row.
    db.exec("UPDATE TELVO_RH.FUNCIONARIO SET PERMITE_PREC_FORA_FX_LIBERACAO = 2");
    EXPECT_TRUE(liberacaopreco::PermiteForaDaFaixa(*q));
    // No band was inserted in this test, so the source returns an empty list, while its permission
    // function answers through the query already used above.
    const auto fonte = liberacaopreco::FonteDoBanco(*q, false);
    EXPECT_TRUE(fonte.faixas().empty());
    EXPECT_TRUE(fonte.permiteForaDaFaixa());
}

// ---- PrecoTabelaProduto ----

struct PrecoTabelaCase : casetable::NamedCase
{
    // With 1 the price starts from the discounted price plus a tier; with 0 it is the list price
    // and the quantity has no effect.
    int variacao = 1;
    // Leaves the second limit null. A quantity of 1000 then stays on tier one, although the limits
    // of tiers three to six are filled.
    bool faixa2Nula = false;
    double condicao = 1; // 1 is listed on the table with its surcharge and limit
    // Compared with the tier limits, which are inclusive: 100 takes tier one and 100.5 tier two.
    double quantidade = 0;
    double preco = 0;
};

class LiberacaoPrecoTabela : public LiberacaoBanco, public ::testing::WithParamInterface<PrecoTabelaCase>
{
protected:
    // Table 1 of product 7: list price 10, a permitted 10 % discount and six
    // tiers of 100 to 600 adding 0.1 to 0.6; condition 1 adds 2.5 % and
    // takes 1 % off, each rounded to 2 decimals.
    void Tabela(int variacao, bool faixa2Nula)
    {
        db.insert("TELVO_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(1)},
                                             {"NUMERO_TABELA", num(10)},
                                             {"TIPO_PRECO", text("CA")},
                                             {"VARIACAO_UNIDADE_VENDIDA", num(variacao)}});
        // The permitted 10 % turns 10.01 into 9.009, to which the tier amount is added: 9.109 on
        // tier one, 9.609 on tier six. A third decimal in the base shows that this step is not
        // rounded to two.
        db.insert("TELVO_VEN.ITEM_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(1)},
                                           {"SEQUENCIAL_PRODUTO", num(7)},
                                           {"PRECO", num(10.01)},
                                           {"PRECO_CUSTO", num(6)},
                                           {"VENDA_LIBERADA", num(1)},
                                           {"PERMITE_DESCONTO", num(1)},
                                           {"DESCONTO", num(10)},
                                           {"FAIXA1", num(100)},
                                           {"FAIXA2", faixa2Nula ? dbserver::Value::null() : num(200)},
                                           {"FAIXA3", num(300)},
                                           {"FAIXA4", num(400)},
                                           {"FAIXA5", num(500)},
                                           {"FAIXA6", num(600)},
                                           {"VLR_DESCONTO_FAIXA", num(0.1)},
                                           {"VLR_DESCONTO_FAIXA2", num(0.2)},
                                           {"VLR_DESCONTO_FAIXA3", num(0.3)},
                                           {"VLR_DESCONTO_FAIXA4", num(0.4)},
                                           {"VLR_DESCONTO_FAIXA5", num(0.5)},
                                           {"VLR_DESCONTO_FAIXA6", num(0.6)}});
        // On the list price, 2.5 % of 10.01 is 0.25025, rounded to 0.25, and 1 % is 0.1001,
        // rounded to 0.10, giving 10.16. With tiers the same percentages apply to the discounted
        // price and give 0.23 and 0.09: 9.109 + 0.23 - 0.09 = 9.249. Taken on the list price they
        // would lead to 9.259.
        db.insert("TELVO_VEN.TABELA_PRECO_CONDICAO", {{"SEQUENCIAL_TABELA_PRECO", num(1)},
                                                      {"SEQUENCIAL_CONDICAO_PAGAMENTO", num(1)},
                                                      {"ACRESCIMO", num(2.5)},
                                                      {"PRECISAO", num(2)},
                                                      {"LIMITE_DESCONTO", num(1)}});
    }
};

TEST_P(LiberacaoPrecoTabela, TiersSurchargeAndLimit)
{
    const auto &c = GetParam();
    Tabela(c.variacao, c.faixa2Nula);
    const auto p = liberacaopreco::PrecoTabelaProduto(1.0, 7.0, c.condicao, c.quantidade);
    // Stops the test here if no price was found, because the lines below dereference the optional.
    ASSERT_TRUE(p.has_value());
    // The price is a sum of several binary fractions, so a tiny tolerance is allowed; it is far
    // below the third decimal that the cases tell apart.
    EXPECT_NEAR(p->preco, c.preco, 1e-9);
    // The cost comes back as stored: discount, tier and surcharge touch only the selling price.
    EXPECT_DOUBLE_EQ(p->precoCusto, 6);
    EXPECT_EQ(p->vendaLiberada.ToDouble(), 1);
}

// Discounted price 9.009; list price 10.01 (surcharge 0.25, limit 0.10).
INSTANTIATE_TEST_SUITE_P(
    Casos, LiberacaoPrecoTabela,
    ::testing::Values(PrecoTabelaCase{{"EqualToFirstTierTakesTierOne"}, 1, false, 9, 100, 9.109},
                      PrecoTabelaCase{{"AboveFirstTierTakesTierTwo"}, 1, false, 9, 100.5, 9.209},
                      PrecoTabelaCase{{"SecondTierNullTakesTierOne"}, 1, true, 9, 1000, 9.109},
                      PrecoTabelaCase{{"AboveFifthTierTakesTierSix"}, 1, false, 9, 550, 9.609},
                      PrecoTabelaCase{{"AboveSixthTierStillTierSix"}, 1, false, 9, 5000, 9.609},
                      PrecoTabelaCase{{"NoVariationListPriceWithSurchargeAndLimit"}, 0, false, 1, 100, 10.16},
                      PrecoTabelaCase{{"ConditionNotListedNoSurcharge"}, 0, false, 9, 100, 10.01},
                      PrecoTabelaCase{{"TiersWithSurchargeRoundedOnTheBase"}, 1, false, 1, 100, 9.249}),
    casetable::CaseName);

TEST_F(LiberacaoBanco, NoTablePriceNoRow)
{
    // The table exists but has no item for product 7. The answer must then be an empty optional,
    // which a caller can tell apart from a price of zero.
    db.insert("TELVO_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(1)}, {"TIPO_PRECO", text("CA")}});
    EXPECT_FALSE(liberacaopreco::PrecoTabelaProduto(1.0, 7.0, Variant(), 0).has_value());
}

// ---- CondicaoPagamentoPermitida ----

struct CondicaoCase : casetable::NamedCase
{
    // Chooses where a condition must be found: "CA" in the table's list of conditions, "CO" among
    // its item prices, "UN" nowhere. For another kind, such as "N", no condition is allowed.
    const char *tipoPreco;
    double condicao;
    bool permitida;
};

class LiberacaoCondicao : public LiberacaoBanco, public ::testing::WithParamInterface<CondicaoCase>
{
protected:
    // Client 100 of situation 1, which may use conditions 1 and 2 (not 3);
    // table 1 lists condition 1 ("CA") or prices product 7 by it ("CO").
    LiberacaoCondicao()
    {
        db.insert("TELVO_FIN.CLIENTE",
                  {{"CODIGO_CLIENTE", num(100)}, {"SEQUENCIAL_SITUACAO_CLIENTE", num(1)}});
        // The codes are ten times the keys, so a mix-up of the two columns shows up in the search
        // test.
        for (int c = 1; c <= 3; ++c) {
            db.insert("TELVO_VEN.CONDICAO_PAGAMENTO", {{"SEQUENCIAL_CONDICAO_PAGAMENTO", num(c)},
                                                       {"CODIGO_CONDICAO_PAGAMENTO", num(c * 10)},
                                                       {"DESCRICAO", text("Condição")}});
            if (c < 3)
                db.insert("TELVO_FIN.CONDICAO_SITUACAO", {{"SEQUENCIAL_CONDICAO_PAGAMENTO", num(c)},
                                                          {"SEQUENCIAL_SITUACAO_CLIENTE", num(1)}});
        }
        // Steps over 2, so conditions 1 and 3 are listed and priced while 2 is neither. Together
        // with the situation rows, 1 passes both checks, 2 only the situation and 3 only the
        // table.
        for (int c = 1; c <= 3; c += 2) {
            db.insert("TELVO_VEN.TABELA_PRECO_CONDICAO",
                      {{"SEQUENCIAL_TABELA_PRECO", num(1)}, {"SEQUENCIAL_CONDICAO_PAGAMENTO", num(c)}});
            db.insert("TELVO_VEN.ITEM_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(1)},
                                               {"SEQUENCIAL_PRODUTO", num(7)},
                                               {"SEQUENCIAL_CONDICAO_PAGAMENTO", num(c)}});
        }
    }

    // Left to each test, since the kind of table is what varies. The constructor's rows already
    // refer to table 1 and serve both "CA" and "CO".
    void Tabela(const char *tipo)
    {
        db.insert("TELVO_VEN.TABELA_PRECO",
                  {{"SEQUENCIAL_TABELA_PRECO", num(1)}, {"TIPO_PRECO", text(tipo)}});
    }
};

TEST_P(LiberacaoCondicao, AllowedForTheSituationAndTheTablesKind)
{
    const auto &c = GetParam();
    Tabela(c.tipoPreco);
    EXPECT_EQ(liberacaopreco::CondicaoPagamentoPermitida(100.0, 1.0, c.condicao), c.permitida);
}

// Both checks must hold. Condition 2 is refused on "CA" and "CO" but accepted on "UN", which asks
// only for the situation; condition 3 is refused even where it is listed. Condition 1 passes the
// situation and is listed, yet "N" still refuses it.
INSTANTIATE_TEST_SUITE_P(Casos, LiberacaoCondicao,
                         ::testing::Values(CondicaoCase{{"ListedOnATableOfConditions"}, "CA", 1, true},
                                           CondicaoCase{{"NotListedOnATableOfConditions"}, "CA", 2, false},
                                           CondicaoCase{{"PricedOnATablePricedByCondition"}, "CO", 1, true},
                                           CondicaoCase{
                                               {"NotPricedOnATablePricedByCondition"}, "CO", 2, false},
                                           CondicaoCase{{"AnyConditionOnAUnitTable"}, "UN", 2, true},
                                           CondicaoCase{{"NotForTheClientsSituation"}, "UN", 3, false},
                                           CondicaoCase{{"ListedButNotForTheSituation"}, "CA", 3, false},
                                           CondicaoCase{{"OtherKindOfTable"}, "N", 1, false}),
                         casetable::CaseName);

// A plain test on a fixture that also takes parameters, so it must not call GetParam() and sets
// the kind of table itself.
TEST_F(LiberacaoCondicao, TheSearchListsTheAllowedConditionsByCode)
{
    Tabela("UN");
    auto q = ModuleQuery(liberacaopreco::SqlCondicoesPermitidas());
    // Both parameters have to be set before Open, which runs the statement with them.
    q->ParamByName(QStringLiteral("CODIGO_CLIENTE"))->SetAsFloat(100);
    q->ParamByName(QStringLiteral("SEQUENCIAL_TABELA_PRECO"))->SetAsFloat(1);
    q->Open();
    QStringList codigos;
    for (; !q->Eof(); q->Next())
        codigos << q->FieldByName(QStringLiteral("CODIGO_CONDICAO_PAGAMENTO"))->AsString();
    // On a "UN" table only the situation filters: conditions 1 and 2 appear by their codes 10 and
    // 20, and 30 is left out.
    EXPECT_EQ(codigos.join(','), "10,20");
}

} // namespace
