// Writing the sheet's rows: the matching release rewritten or a new one
// added, a released price of 0 writing nothing, the network without
// quantity, a table without condition, the authority bands, the delete
// over the range, and rows dropped without a product.

#include "CaseTable.h"
#include "FaultInjection.h"
#include "PlanilhaFixture.h"

namespace {

using testdb::date;
using testdb::num;

// Adds the steps of a user writing rows. AbrePeriodo has to come first, as the row helpers act on
// the open sheet; NovaLinha and AlteraPreco leave the price typed, and Recarrega then gets the row
// written.
class PlanilhaGravacao : public PlanilhaFixture
{
protected:
    // The sheet on client 100, table 10, condition 30, from `inicio` to `fim` of May 2024.
    TF_LiberacaoPrecoProduto &AbrePeriodo(int inicio, int fim)
    {
        // The client is chosen before the dates, and F9 then loads the rows for the new period.
        TF_LiberacaoPrecoProduto &w = AbreCliente();
        w.AdrockDateTimeEdit1->SetDate(TDateTime::EncodeDate(2024, 5, inicio));
        w.AdrockDateTimeEdit2->SetDate(TDateTime::EncodeDate(2024, 5, fim));
        PressKey(Qt::Key_F9);
        return w;
    }

    // A new row as the user types it: Incluir, the code, the released price.
    void NovaLinha(const QString &codigo, const QString &preco)
    {
        janela->B_Adiciona->Click();
        ProcessPending();
        // The code goes first because it brings the description and the earlier price, against
        // which the released price is then judged.
        DigitaNaCelula(janela->DTVProdutoCODIGO_PRODUTO, codigo);
        DigitaNaCelula(janela->DTVProdutoPRECO_LIBERADO, preco);
    }

    void AlteraPreco(const QString &codigo, const QString &preco)
    {
        // A failed assertion here leaves only this helper, not the test that called it, so the
        // steps after the call still run.
        ASSERT_TRUE(VaiPara(codigo));
        DigitaNaCelula(janela->DTVProdutoPRECO_LIBERADO, preco);
    }

    // Posts the row being typed by reloading, as F9 does.
    void Recarrega()
    {
        PressKey(Qt::Key_F9);
        ProcessPending();
    }

    // With no condition it counts all releases, which also catches an extra row written by
    // mistake.
    std::int64_t Liberacoes(const std::string &where = {})
    {
        return db.count("TELVO_VEN.LIBERACAO_PRECO", where);
    }
};

// One stored release of product 0300 at 25, the sheet's period and price, and what the table must
// hold afterwards. All days are in May 2024.
struct RegravacaoCase : casetable::NamedCase
{
    int inicioLiberacao, fimLiberacao; // the stored release, days of May
    int inicio, fim;                   // the sheet's dates
    const char *preco;
    std::int64_t liberacoes; // afterwards
    // The release valid on the sheet's first date afterwards.
    double precoGravado;
    int inicioGravado, fimGravado;
};

class PlanilhaRegravacao : public PlanilhaGravacao, public ::testing::WithParamInterface<RegravacaoCase>
{
};

TEST_P(PlanilhaRegravacao, RewritesTheCoveringReleaseOrAddsOne)
{
    const RegravacaoCase &c = GetParam();
    // Stored under condition key 1, the condition that AbreCliente brings up, so the sheet's row
    // and the release agree on it.
    Libera({.produto = 3,
            .precoLiberado = 25,
            .inicio = date(2024, 5, c.inicioLiberacao),
            .fim = date(2024, 5, c.fimLiberacao),
            .condicao = num(1)});
    AbrePeriodo(c.inicio, c.fim);
    // A release that covers the whole period is already listed and is edited in place: 20 to 31
    // contains 22 to 24. Otherwise the product has to be added: 20 to 23 does not contain 22 to
    // 25.
    if (Liberacoes() == 1 && c.inicio >= c.inicioLiberacao && c.fim <= c.fimLiberacao)
        AlteraPreco("0300", QString::fromLatin1(c.preco));
    else
        NovaLinha("0300", QString::fromLatin1(c.preco));
    Recarrega();
    EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join("|").toStdString();
    EXPECT_EQ(Liberacoes(), c.liberacoes);
    // The release is found by its first day, which also picks the right one when two exist. The
    // day is padded to two digits to fit the date format.
    const std::string valida = "SEQUENCIAL_PRODUTO = 3 AND DATA_VENCIMENTO = TO_DATE('2024-05-" +
                               QString::number(c.inicioGravado).rightJustified(2, '0').toStdString() +
                               "', 'YYYY-MM-DD')";
    EXPECT_EQ(Valor("SELECT PRECO_LIBERADO FROM TELVO_VEN.LIBERACAO_PRECO WHERE " + valida), c.precoGravado);
    EXPECT_EQ(
        Valor("SELECT TO_NUMBER(TO_CHAR(DATA_VENCIMENTO_FINAL, 'DD')) FROM TELVO_VEN.LIBERACAO_PRECO WHERE " +
              valida),
        c.fimGravado);
}

// Rewriting moves the stored release to the sheet's days, so 20 to 31 becomes 22 to 24 and the
// other days lose their release. A price of 0 leaves both the 25 and the dates alone. In the last
// case the new release stands beside the old one, and both are valid on 22 and 23. The edited
// prices of 27 and 26 are 10% and 13.3% off the stored 30, within the second band.
INSTANTIATE_TEST_SUITE_P(
    Periodos, PlanilhaRegravacao,
    ::testing::Values(RegravacaoCase{{"NarrowedToTheChosenDays"}, 20, 31, 22, 24, "27", 1, 27, 22, 24},
                      RegravacaoCase{{"MovedToItsLastDay"}, 20, 31, 31, 31, "26", 1, 26, 31, 31},
                      RegravacaoCase{{"ZeroPriceLeavesItAsItWas"}, 20, 31, 22, 24, "0", 1, 25, 20, 31},
                      RegravacaoCase{{"NewOneWhenNoneCoversBothDays"}, 20, 23, 22, 25, "27", 2, 27, 22, 25}),
    casetable::CaseName);

TEST_F(PlanilhaGravacao, NewRowIsWrittenAtOnceWithTheChosenKeys)
{
    AbrePeriodo(22, 24);
    NovaLinha("0400", "11");
    EXPECT_EQ(janela->Q_Produtos->FieldByName("DESCRICAO")->AsString(), "Costela");
    EXPECT_EQ(janela->Q_Produtos->FieldByName("PRECO_ANTERIOR")->AsFloat(), 12) << "its table price";
    Recarrega();
    ASSERT_EQ(Liberacoes(), 1);
    // The four keys are checked as one sum, 1 + 100 + 20 + 1 = 122: company, client,
    // representative and table key.
    EXPECT_EQ(Valor("SELECT CODIGO_EMPRESA + CODIGO_CLIENTE + CODIGO_REPRESENTANTE + SEQUENCIAL_TABELA_PRECO "
                    "FROM TELVO_VEN.LIBERACAO_PRECO"),
              1 + 100 + 20 + 1);
    // The stored value is the condition's key 1, not the code 30 shown in the header.
    EXPECT_EQ(Valor("SELECT SEQUENCIAL_CONDICAO_PAGAMENTO FROM TELVO_VEN.LIBERACAO_PRECO"), 1);
    EXPECT_EQ(Valor("SELECT PRECO_ANTERIOR FROM TELVO_VEN.LIBERACAO_PRECO"), 12);
    // The price of 11 against 12 is 8.3% off, between the two bands, and is written without a box.
    // The product is listed after the reload only because it now has a release.
    EXPECT_EQ(Linhas(), QStringList({"0100:0", "0200:0", "0400:11"}));
}

TEST_F(PlanilhaGravacao, RowWithoutProductIsDroppedSilently)
{
    AbrePeriodo(22, 22);
    janela->B_Adiciona->Click();
    ProcessPending();
    // The inserted row has no code yet when F9 comes. It must vanish without a box, since an
    // unexpected one would appear in the dialog texts.
    Recarrega();
    EXPECT_TRUE(dialogs.Texts().isEmpty());
    EXPECT_EQ(Liberacoes(), 0);
    EXPECT_EQ(Linhas(), QStringList({"0100:0", "0200:0"}));
}

TEST_F(PlanilhaGravacao, UnknownProductIsRefusedAndItsRowDropped)
{
    AbrePeriodo(22, 22);
    dialogs.Answer(mrOk);
    janela->B_Adiciona->Click();
    ProcessPending();
    DigitaNaCelula(janela->DTVProdutoCODIGO_PRODUTO, QStringLiteral("9999"));
    EXPECT_EQ(dialogs.Texts(), QStringList({"Produto não encontrado!"}));
    // Back in browse state, so the refused insertion was cancelled and not left open for the next
    // key.
    EXPECT_EQ(janela->Q_Produtos->State(), dsBrowse);
    EXPECT_EQ(Linhas(), QStringList({"0100:0", "0200:0"}));
}

TEST_F(PlanilhaGravacao, NetworkStoresNoQuantity)
{
    // Without this parameter the quantity column of table 10 is read-only and the 40 could not be
    // typed.
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET LIBERAR_PRECO_ACORDO_QTDE_NEG = 1");
    for (bool rede : {false, true}) {
        SCOPED_TRACE(rede ? "network" : "own client");
        // Clears what the pass before wrote, so each pass starts from one release with a quantity
        // of 8.
        db.exec("DELETE FROM TELVO_VEN.LIBERACAO_PRECO");
        Libera({.produto = 3, .precoLiberado = 29, .condicao = num(1), .quantidade = 8});
        TF_LiberacaoPrecoProduto &w = AbrePeriodo(22, 22);
        EXPECT_FALSE(w.DTVProdutoPESO_MINIMO->Properties().ReadOnly);
        ASSERT_TRUE(VaiPara("0300"));
        // Typed before the network box is ticked, so that there is a quantity to discard. The own
        // client must store 40, while the network must store null, neither the 40 nor the old 8.
        DigitaNaCelula(w.DTVProdutoPESO_MINIMO, QStringLiteral("40"));
        if (rede)
            w.CheckBox1->SetChecked(true);
        // The column follows the box at once, without a reload.
        EXPECT_EQ(w.DTVProdutoPESO_MINIMO->Properties().ReadOnly, rede);
        DigitaNaCelula(w.DTVProdutoPRECO_LIBERADO, QStringLiteral("28"));
        Recarrega();
        EXPECT_EQ(Liberacoes(), 1);
        // Kept as a value and not read through Valor, because null has to be told apart from a
        // number.
        const dbserver::Value peso = db.value("SELECT PESO_MINIMO_LIBERACAO FROM TELVO_VEN.LIBERACAO_PRECO");
        if (rede)
            EXPECT_TRUE(peso.isNull());
        else
            EXPECT_EQ(peso.number, 40);
        EXPECT_EQ(Valor("SELECT REDE FROM TELVO_VEN.LIBERACAO_PRECO"), rede ? 1 : 0);
    }
}

TEST_F(PlanilhaGravacao, TableWithoutConditionStoresNoneAndASecondSaveUpdates)
{
    AbrePeriodo(22, 22);
    ASSERT_EQ(janela->NumEdit4->Text(), "30") << "a condition chosen on the table before";
    // Table 20 has no linked condition, so the 30 taken from table 10 has to go from the field and
    // from what is stored.
    Digita(janela->NumEdit3, QStringLiteral("20"));
    EXPECT_EQ(janela->NumEdit4->Text(), "");
    EXPECT_FALSE(janela->NumEdit4->Enabled());
    Recarrega();
    NovaLinha("0300", "14");
    Recarrega();
    EXPECT_EQ(Liberacoes("SEQUENCIAL_CONDICAO_PAGAMENTO IS NULL AND SEQUENCIAL_TABELA_PRECO = 2"), 1);
    // The price is typed with a decimal comma. The second save has to find a release whose
    // condition is null; in SQL an equality with null is never true, so a plain comparison would
    // miss it and add a second row.
    AlteraPreco("0300", "13,5");
    Recarrega();
    EXPECT_EQ(Liberacoes(), 1) << "the stored release is updated";
    EXPECT_EQ(Valor("SELECT PRECO_LIBERADO FROM TELVO_VEN.LIBERACAO_PRECO"), 13.5);
}

// A typed price, the user's permission to go beyond the bands, and the outcome. `valor` and
// `foraDaAlcada` are compared only when `aviso` is empty, that is, when the row is written.
struct AlcadaPlanilhaCase : casetable::NamedCase
{
    const char *preco; // typed, against a table price of 30
    double valor;
    int permissao;
    const char *aviso; // empty: written
    int foraDaAlcada;
};

class PlanilhaAlcada : public PlanilhaGravacao, public ::testing::WithParamInterface<AlcadaPlanilhaCase>
{
};

// Measures the discount from the 30 that Libera stores as the earlier price, not from the 15 that
// product 0300 costs on the table.
TEST_P(PlanilhaAlcada, BandsGroupedByType)
{
    const AlcadaPlanilhaCase &c = GetParam();
    db.exec("UPDATE TELVO_RH.FUNCIONARIO SET PERMITE_PREC_FORA_FX_LIBERACAO = :P", {{"P", num(c.permissao)}});
    Libera({.produto = 3, .precoLiberado = 29, .condicao = num(1)});
    AbrePeriodo(22, 22);
    // An answer is queued only where a box is expected, so an unexpected box is not answered by
    // the test.
    if (*c.aviso)
        dialogs.Answer(mrOk);
    AlteraPreco("0300", QString::fromLatin1(c.preco));
    Recarrega();
    EXPECT_EQ(dialogs.Texts().join("|"), QString::fromUtf8(c.aviso));
    if (*c.aviso) {
        EXPECT_EQ(janela->Q_Produtos->State(), dsEdit) << "the refused row stays with its values";
        // The stored price is still 29, so the refusal came before anything was written.
        EXPECT_EQ(Valor("SELECT PRECO_LIBERADO FROM TELVO_VEN.LIBERACAO_PRECO"), 29);
    } else {
        EXPECT_EQ(Valor("SELECT PRECO_LIBERADO FROM TELVO_VEN.LIBERACAO_PRECO"), c.valor);
        EXPECT_EQ(Valor("SELECT LIBERADO_PRECO_FORA_ALCADA FROM TELVO_VEN.LIBERACAO_PRECO"), c.foraDaAlcada);
    }
    // The refused row is still being edited; cancelling lets the sheet close without trying to
    // post it again.
    if (*c.aviso)
        janela->Q_Produtos->Cancel();
}

// 27.9 is 7% off 30, in the gap between 0 to 5 and 10 to 15, and passes because bands of one type
// count as one range from 0 to 15. 24 is 20% off and exceeds it: refused without the permission,
// written and marked with it. 31 is above the earlier price, so there is no discount to check.
INSTANTIATE_TEST_SUITE_P(
    Descontos, PlanilhaAlcada,
    ::testing::Values(AlcadaPlanilhaCase{{"SevenPercentInTheGapBetweenBands"}, "27,9", 27.9, 0, "", 0},
                      AlcadaPlanilhaCase{{"TwentyPercentRefused"},
                                         "24",
                                         24,
                                         0,
                                         "Usuário não tem permissão de liberação de preço de 20%",
                                         0},
                      AlcadaPlanilhaCase{{"TwentyPercentThroughThePermission"}, "24", 24, 1, "", 1},
                      AlcadaPlanilhaCase{{"NoDiscountReadsNoBand"}, "31", 31, 0, "", 0}),
    casetable::CaseName);

TEST_F(PlanilhaGravacao, DeleteRemovesTheProductsReleasesOverTheRangeAfterTheQuestion)
{
    // With the sheet on 22 May, the periods 20 to 31 and 21 to 23 contain the day and are deleted,
    // while 23 to 25 starts after it and stays. The release of product 4 covers the day too, and
    // shows that the delete keeps to the chosen product.
    Libera({.produto = 3,
            .precoLiberado = 25,
            .inicio = date(2024, 5, 20),
            .fim = date(2024, 5, 31),
            .condicao = num(1)});
    Libera({.produto = 3,
            .precoLiberado = 26,
            .inicio = date(2024, 5, 21),
            .fim = date(2024, 5, 23),
            .condicao = num(1)});
    Libera({.produto = 3,
            .precoLiberado = 27,
            .inicio = date(2024, 5, 23),
            .fim = date(2024, 5, 25),
            .condicao = num(1)});
    Libera({.produto = 4, .precoLiberado = 11, .condicao = num(1)});
    AbrePeriodo(22, 22);
    ASSERT_TRUE(VaiPara("0300"));
    ASSERT_TRUE(janela->B_Exclui->Enabled());
    // Answering no must leave all four releases; the same click is then repeated with yes.
    dialogs.Answer(mrNo);
    janela->B_Exclui->Click();
    EXPECT_EQ(Liberacoes(), 4);
    dialogs.Answer(mrYes);
    janela->B_Exclui->Click();
    EXPECT_EQ(dialogs.Texts(), QStringList({"Deseja excluir registro?", "Deseja excluir registro?"}));
    EXPECT_EQ(Liberacoes("SEQUENCIAL_PRODUTO = 3"), 1) << "the one outside the chosen day stays";
    EXPECT_EQ(Liberacoes("SEQUENCIAL_PRODUTO = 4"), 1);
    // 0300 is gone from the list although one release is left, as that one is not valid on the
    // chosen day.
    EXPECT_EQ(Linhas(), QStringList({"0100:0", "0200:0", "0400:11"}));
}

// Deleting a row still being typed drops it and touches no stored
// release, also not those of the row the cursor falls back to.
TEST_F(PlanilhaGravacao, DeleteOfANewRowOnlyDropsIt)
{
    Libera({.produto = 3, .precoLiberado = 25, .condicao = num(1)});
    AbrePeriodo(22, 22);
    janela->B_Adiciona->Click();
    ProcessPending();
    DigitaNaCelula(janela->DTVProdutoCODIGO_PRODUTO, QStringLiteral("0400"));
    // Makes sure that the row has not been posted yet; otherwise the click would test the delete
    // of a stored row.
    ASSERT_EQ(janela->Q_Produtos->State(), dsInsert);
    ASSERT_TRUE(janela->B_Exclui->Enabled());
    dialogs.Answer(mrYes);
    janela->B_Exclui->Click();
    EXPECT_EQ(Liberacoes(), 1);
    // 0300 still shows its 25: the delete did not pass on to the row under the cursor once the new
    // one was gone.
    EXPECT_EQ(Linhas(), QStringList({"0100:0", "0200:0", "0300:25"}));
}

// ---- A failure half-way ----

// The sheet's set-up made afresh for each failing write of a walk: a
// release of product "0300" at 25 from 20 to 31 May.
class PlanilhaMundo : public PlanilhaGravacao
{
public:
    PlanilhaMundo()
    {
        Libera({.produto = 3,
                .precoLiberado = 25,
                .inicio = date(2024, 5, 20),
                .fim = date(2024, 5, 31),
                .condicao = num(1)});
    }
    // Needed because testing::Test leaves TestBody abstract, and the walk creates this class as an
    // object of its own, not as a registered test.
    void TestBody() override {}
    using PlanilhaFixture::db;
    using PlanilhaFixture::dialogs;
    using PlanilhaGravacao::Liberacoes;
    // Set-ups made so far: the first is the walk's count, which fails nothing.
    int montagens = 0;

    // The row typed on the sheet from 22 to 24 May and written by F9; a
    // failing write's box answered.
    void Grava(bool nova)
    {
        AbrePeriodo(22, 24);
        if (nova)
            NovaLinha("0400", "11");
        else
            AlteraPreco("0300", "27");
        // The first set-up runs without a fault and shows no box, so an answer is queued only from
        // the second one on.
        if (montagens > 1)
            dialogs.Answer(mrOk);
        Recarrega();
    }
};

// A row of the sheet written, a stored release narrowed to the sheet's
// days or a new one: a failure at any write is shown and every table is as
// before.
struct LinhaPlanilhaCase : casetable::NamedCase
{
    bool nova;
    // A condition on the releases table that must match exactly one row after a run without a
    // fault.
    const char *gravada; // the release afterwards
};

using LinhaPlanilhaFalhas = testdb::FaultWalkTable<PlanilhaMundo, LinhaPlanilhaCase>;

TEST_P(LinhaPlanilhaFalhas, ARowIsOneUnit)
{
    const LinhaPlanilhaCase &c = GetParam();
    // The counter lives outside the set-up, because each set-up is a new object whose own count
    // would start at 0 again.
    int montagens = 0;
    testdb::FaultWalk walk = Walk([&montagens](PlanilhaMundo &m) { m.montagens = ++montagens; });
    // Reads `world` when it is called and not when the walk is put together, as each step has a
    // set-up of its own.
    walk.unit = [this, &c] { world->Grava(c.nova); };
    // The run without a fault must be silent and leave exactly one matching release.
    walk.afterSuccess = [this, &c] {
        EXPECT_TRUE(world->dialogs.Texts().isEmpty()) << world->dialogs.Texts().join("|").toStdString();
        EXPECT_EQ(world->Liberacoes(c.gravada), 1);
    };
    walk.afterFailure = [this](const testdb::FaultStep &, const testdb::FaultOutcome &) {
        // Looks for the injected message inside the joined texts, so the sheet may put words of
        // its own around it.
        EXPECT_TRUE(
            world->dialogs.Texts().join("|").contains(QString::fromLatin1(testdb::injectedFaultMessage)))
            << "a failed row reported nothing: " << world->dialogs.Texts().join("|").toStdString();
    };
    // Requires that at least one write was made to fail; a walk that met no write would otherwise
    // pass without testing anything.
    EXPECT_GT(testdb::WalkWriteFaults(walk), 0);
}

// The first case edits the stored release, 27 being 10% off 30, and the second inserts 0400 at 11
// against 12, or 8.3% off. Both stay within the user's range, so the only box to come is the one
// from the failing write.
INSTANTIATE_TEST_SUITE_P(
    Linhas, LinhaPlanilhaFalhas,
    testing::Values(LinhaPlanilhaCase{{"StoredReleaseNarrowed"}, false, "PRECO_LIBERADO = 27"},
                    LinhaPlanilhaCase{
                        {"NewRelease"}, true, "SEQUENCIAL_PRODUTO = 4 AND PRECO_LIBERADO = 11"}),
    casetable::CaseName);

} // namespace
