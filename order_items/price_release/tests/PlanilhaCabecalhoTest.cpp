// The release sheet's header: the chain client -> representative -> table
// -> condition with its refusals, the company box that every read and
// write follows, the refused condition, the table without condition, the
// quantity column by network, parameter and table, and the searches.

#include "CaseTable.h"
#include "PlanilhaFixture.h"

#include "DataSetModel.h"

namespace {

using testdb::date;
using testdb::num;

// Adds nothing to PlanilhaFixture; it gives the header tests a suite name of their own and a base
// for the two parameterised classes below. Since the database is filled in the fixture's
// constructor, every test starts from the same rows and may change them freely.
class PlanilhaCabecalho : public PlanilhaFixture
{
};

TEST_F(PlanilhaCabecalho, ClientBringsItsHighestActiveRepresentativeAndItsTable)
{
    // A second linked representative with a higher entity code, not removed.
    Representante(23, 303, "Bruno Atacado");
    // Representante creates only the entity and the representative. Without this link the client
    // would not lead to 23, and entity 300 would be taken instead of 303.
    Vincula(100, 23);
    TF_LiberacaoPrecoProduto &w = AbreCliente();
    EXPECT_EQ(w.NumEdit1->Text(), "303") << "highest entity code first; the removed link is skipped";
    EXPECT_EQ(w.Label2->Caption(), "Bruno Atacado");
    // Tabela in the fixture links its tables to representative 20 alone, so choosing 23 leaves the
    // chain without a table, and without a table no row can be added.
    EXPECT_EQ(w.NumEdit3->Text(), "") << "representative 23 has no table: the client has none of its own";
    EXPECT_FALSE(w.B_Adiciona->Enabled());
}

// One refusal of the client field: the rows are changed by `preparo`, then the client is typed and
// the box must show exactly `mensagem`.
struct RecusaCabecalhoCase : casetable::NamedCase
{
    const char *preparo; // SQL run before the client is typed
    const char *mensagem;
};

class PlanilhaRecusaCliente : public PlanilhaCabecalho,
                              public ::testing::WithParamInterface<RecusaCabecalhoCase>
{
};

TEST_P(PlanilhaRecusaCliente, KeepsTheFocusAndChoosesNothing)
{
    // Run before the sheet opens and before the code is typed, so that the exit of the client
    // field already meets the changed rows.
    db.exec(GetParam().preparo);
    TF_LiberacaoPrecoProduto &w = Abre();
    // The answer is queued first because the box opens while Digita is still leaving the field.
    dialogs.Answer(mrOk);
    Digita(w.NumEdit2, QStringLiteral("500"));
    EXPECT_EQ(dialogs.Texts(), QStringList({QString::fromUtf8(GetParam().mensagem)}));
    EXPECT_TRUE(w.NumEdit2->hasFocus());
    EXPECT_EQ(w.Label2->Caption(), "") << "no representative taken";
    // F9 after the refusal shows that no chain was chosen behind the box: a chosen table would
    // enable the add button here.
    PressKey(Qt::Key_F9);
    EXPECT_FALSE(w.B_Adiciona->Enabled());
}

// Texts are compared whole, so the trailing blank after "Entidades!" matters. In the second case
// the link to representative 20 gets a removing user but no removal date, and this mark alone must
// be enough to leave the client without a representative.
INSTANTIATE_TEST_SUITE_P(
    Cliente, PlanilhaRecusaCliente,
    ::testing::Values(
        RecusaCabecalhoCase{{"InactiveClient"},
                            "UPDATE TELVO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 500",
                            "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de "
                            "Entidades! "},
        RecusaCabecalhoCase{
            {"ClientWithoutRepresentative"},
            "UPDATE TELVO_FIN.CLIENTE_REPRESENTANTE SET USUARIO_EXCLUSAO = 'X'",
            "Atenção! O cliente informado não está parametrizado em nenhum Representante. Por "
            "favor, verifique!"}),
    casetable::CaseName);

TEST_F(PlanilhaCabecalho, InactiveRepresentativeIsRefused)
{
    // The client is accepted first and brings representative 20 (entity 300), so there is an
    // earlier choice that the refusal has to undo.
    TF_LiberacaoPrecoProduto &w = AbreCliente();
    dialogs.Answer(mrOk);
    Digita(w.NumEdit1, QStringLiteral("302"));
    EXPECT_EQ(dialogs.Texts(),
              QStringList({"Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o "
                           "Cadastro de Entidades! "}));
    EXPECT_TRUE(w.NumEdit1->hasFocus());
    // Reloads with 302 refused. The button staying disabled proves that the earlier representative
    // and its table are not silently kept.
    PressKey(Qt::Key_F9);
    EXPECT_FALSE(w.B_Adiciona->Enabled()) << "no representative chosen";
}

TEST_F(PlanilhaCabecalho, UnknownConditionIsRefusedWithItsCaption)
{
    TF_LiberacaoPrecoProduto &w = AbreCliente();
    dialogs.Answer(mrOk);
    // The fixture has only the codes 30 and 60, so 99 fails as an unknown condition, before it
    // matters which table is chosen.
    Digita(w.NumEdit4, QStringLiteral("99"));
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, "Condição não informada ou não cadastrada!");
    EXPECT_EQ(dialogs.Messages()[0].caption, "Atenção");
}

// A refused condition leaves the chosen table in place: the grid stays
// usable and rows are written without the refused condition.
TEST_F(PlanilhaCabecalho, RefusedConditionIsForgottenAndTheTableKept)
{
    TF_LiberacaoPrecoProduto &w = AbreCliente();
    dialogs.Answer(mrOk);
    // Condition 60 exists and is allowed for the client's situation, but TABELA_PRECO_CONDICAO
    // links the tables to condition key 1 only. The refusal can therefore come from nothing but
    // the table.
    Digita(w.NumEdit4, QStringLiteral("60"));
    EXPECT_EQ(dialogs.Texts(), QStringList({"Esta Condição de Pagamento não está cadastrada para a tabela de "
                                            "preço informada !"}));
    EXPECT_EQ(w.Label9->Caption(), "");
    // Takes the refused 60 out of the field, which is then left empty, so that the reload does not
    // meet it again.
    w.NumEdit4->SetText({});
    Digita(w.NumEdit4, QString());
    PressKey(Qt::Key_F9);
    EXPECT_TRUE(w.B_Adiciona->Enabled()) << "the table is still chosen";
    w.B_Adiciona->Click();
    ProcessPending();
    DigitaNaCelula(w.DTVProdutoCODIGO_PRODUTO, QStringLiteral("0300"));
    DigitaNaCelula(w.DTVProdutoPRECO_LIBERADO, QStringLiteral("14"));
    PressKey(Qt::Key_F9);
    // Still the one box from the refused condition: neither leaving the empty field nor writing
    // the row asked or refused anything more. The price of 14 against 15 is a discount of 6.67%,
    // within the user's bands.
    EXPECT_EQ(dialogs.Texts().size(), 1) << dialogs.Texts().join("|").toStdString();
    EXPECT_EQ(db.count("TELVO_VEN.LIBERACAO_PRECO", "SEQUENCIAL_CONDICAO_PAGAMENTO IS NULL"), 1);
}

// Releases are written, listed and deleted under the company of the box,
// not the one current when the sheet opened.
TEST_F(PlanilhaCabecalho, EverythingFollowsTheCompanyOfTheBox)
{
    TF_LiberacaoPrecoProduto &w = Abre();
    w.dblEmpresa->SetFocus();
    // The fixture makes company 1 the current one, so one step down lands on company 2. The check
    // that follows stops the test if it does not, since every later value depends on it.
    PressKey(Qt::Key_Down);
    ProcessPending();
    ASSERT_EQ(w.dblEmpresa->KeyValue().ToDouble(), 2);
    Digita(w.NumEdit2, QStringLiteral("500"));
    // Companies 1 and 2 both have a table numbered 10, with keys 1 and 4. The number in the field
    // looks the same for both, so the description is what tells them apart.
    EXPECT_EQ(w.Label6->Caption(), "Tabela Atacado Filial") << "table 10 of company 2";
    w.B_Adiciona->Click();
    ProcessPending();
    DigitaNaCelula(w.DTVProdutoCODIGO_PRODUTO, QStringLiteral("0300"));
    // Produto adds 1 to the price on table key 4, so 0300 costs 15 + 1 = 16 here and 15 on company
    // 1's table.
    EXPECT_EQ(w.Q_Produtos->FieldByName("PRECO_ANTERIOR")->AsFloat(), 16) << "its price on company 2's table";
    EXPECT_EQ(w.DTVProdutoPESO_MINIMO->Caption(), "Peso Mínimo");
    DigitaNaCelula(w.DTVProdutoPRECO_LIBERADO, QStringLiteral("15"));
    PressKey(Qt::Key_F9);
    // The key 4 shows that the row was stored under company 2's table and not under the table of
    // the same number of company 1.
    EXPECT_EQ(db.count("TELVO_VEN.LIBERACAO_PRECO", "CODIGO_EMPRESA = 2 AND SEQUENCIAL_TABELA_PRECO = 4"), 1);
    EXPECT_EQ(Linhas(), QStringList({"0100:0", "0200:0", "0300:15"})) << "listed again after the reload";
    ASSERT_TRUE(VaiPara("0300"));
    dialogs.Answer(mrYes);
    w.B_Exclui->Click();
    EXPECT_EQ(db.count("TELVO_VEN.LIBERACAO_PRECO"), 0);
}

TEST_F(PlanilhaCabecalho, AllCompaniesFindNoTable)
{
    TF_LiberacaoPrecoProduto &w = Abre();
    w.dblEmpresa->SetFocus();
    // End goes to the last entry of the box, the one for all companies. The fixture's tables each
    // belong to company 1 or 2, so the client finds none and both the grid and the add button stay
    // disabled.
    PressKey(Qt::Key_End);
    ProcessPending();
    ASSERT_EQ(w.dblEmpresa->Text(), "<Todas>");
    Digita(w.NumEdit2, QStringLiteral("500"));
    PressKey(Qt::Key_F9);
    EXPECT_FALSE(w.B_Adiciona->Enabled());
    EXPECT_FALSE(w.cxGrid1->Enabled());
}

// A table without condition drops the condition chosen for the table
// before: rows are checked and written without it.
TEST_F(PlanilhaCabecalho, TableWithoutConditionForgetsTheEarlierCondition)
{
    TF_LiberacaoPrecoProduto &w = AbreCliente();
    ASSERT_EQ(w.Label9->Caption(), "30 dias");
    // Typed, then left for the dates: the condition field never has the focus.
    w.NumEdit3->SetFocus();
    // Set directly and not through Digita, so that the focus goes straight from the table field to
    // the date. Table 20 (key 2) is the one the fixture links to no condition.
    w.NumEdit3->SetText(QStringLiteral("20"));
    w.AdrockDateTimeEdit1->SetFocus();
    ProcessPending();
    EXPECT_EQ(w.NumEdit4->Text(), "");
    // This button opens the condition search, which has nothing to offer on a table without
    // conditions.
    EXPECT_FALSE(w.SpeedButton4->Enabled());
    PressKey(Qt::Key_F9);
    w.B_Adiciona->Click();
    ProcessPending();
    DigitaNaCelula(w.DTVProdutoCODIGO_PRODUTO, QStringLiteral("0300"));
    DigitaNaCelula(w.DTVProdutoPRECO_LIBERADO, QStringLiteral("14"));
    PressKey(Qt::Key_F9);
    EXPECT_EQ(db.count("TELVO_VEN.LIBERACAO_PRECO", "SEQUENCIAL_CONDICAO_PAGAMENTO IS NULL"), 1);
    EXPECT_EQ(Linhas(), QStringList({"0100:0", "0200:0", "0300:14"}));
}

TEST_F(PlanilhaCabecalho, UnknownTableTakesTheClientsOwn)
{
    // Table key 3 is the table numbered 30. No WHERE is needed, as the fixture holds a single
    // client.
    db.exec("UPDATE TELVO_FIN.CLIENTE SET SEQUENCIAL_TABELA_PRECO = 3");
    TF_LiberacaoPrecoProduto &w = AbreCliente();
    // No table is numbered 77. The field falls back to the client's own table without a box, so no
    // answer is queued.
    Digita(w.NumEdit3, QStringLiteral("77"));
    EXPECT_EQ(w.NumEdit3->Text(), "30");
    EXPECT_EQ(w.Label6->Caption(), "Tabela Mix");
}

struct QuantidadeCase : casetable::NamedCase
{
    // `rede` sets the network box, `parametro` goes into LIBERAR_PRECO_ACORDO_QTDE_NEG, and
    // `tabela` is the number typed, not the table's key.
    int rede, parametro, tabela; // tabela 10 or 30 (priced by quantity)
    bool editavel;
    const char *titulo;
    const char *formato;
};

class PlanilhaQuantidade : public PlanilhaCabecalho, public ::testing::WithParamInterface<QuantidadeCase>
{
};

TEST_P(PlanilhaQuantidade, ColumnByNetworkParameterAndTable)
{
    const QuantidadeCase &c = GetParam();
    // Both companies' parameter rows are changed, before the sheet opens.
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET LIBERAR_PRECO_ACORDO_QTDE_NEG = :P", {{"P", num(c.parametro)}});
    TF_LiberacaoPrecoProduto &w = AbreCliente();
    // The network box and the table are both set before F9, because the column is checked as that
    // reload leaves it.
    w.CheckBox1->SetChecked(c.rede == 1);
    Digita(w.NumEdit3, QString::number(c.tabela));
    PressKey(Qt::Key_F9);
    EXPECT_EQ(!w.DTVProdutoPESO_MINIMO->Properties().ReadOnly, c.editavel);
    EXPECT_EQ(w.DTVProdutoPESO_MINIMO->Caption(), QString::fromUtf8(c.titulo));
    EXPECT_EQ(w.DTVProdutoPESO_MINIMO->Properties().DisplayFormat, QString::fromLatin1(c.formato));
}

// On table 10 the column opens only with the parameter and without the network; the network case
// differs from the first in the read-only flag alone, with the same format. On table 30 the column
// is always open, with whole quantities and its own title, whatever the parameter and the network
// say.
INSTANTIATE_TEST_SUITE_P(
    Colunas, PlanilhaQuantidade,
    ::testing::Values(
        QuantidadeCase{{"AgreedWeight"}, 0, 1, 10, true, "Peso Mínimo", ",0.000"},
        QuantidadeCase{{"NetworkKeepsWhatTheLastLoadSet"}, 1, 1, 10, false, "Peso Mínimo", ",0.000"},
        QuantidadeCase{{"NoParameter"}, 0, 0, 10, false, "Peso Mínimo", "###,##0.000"},
        QuantidadeCase{{"PricedByQuantity"}, 0, 0, 30, true, "Qtde Prevista", ",0"},
        QuantidadeCase{{"PricedByQuantityOnTheNetwork"}, 1, 1, 30, true, "Qtde Prevista", ",0"}),
    casetable::CaseName);

TEST_F(PlanilhaCabecalho, QuantityTypedOnATablePricedByQuantityTakesItsTier)
{
    TF_LiberacaoPrecoProduto &w = AbreCliente();
    Digita(w.NumEdit3, QStringLiteral("30"));
    PressKey(Qt::Key_F9);
    w.B_Adiciona->Click();
    ProcessPending();
    DigitaNaCelula(w.DTVProdutoCODIGO_PRODUTO, QStringLiteral("0300"));
    // Tier 1 reaches to 10 and tier 2 to 50, so 20 falls in tier 2, whose value of -2 gives 15 - 2
    // = 13.
    DigitaNaCelula(w.DTVProdutoPESO_MINIMO, QStringLiteral("20"));
    EXPECT_EQ(w.Q_Produtos->FieldByName("PRECO_ANTERIOR")->AsFloat(), 13) << "tier 2: 15 less 2";
    EXPECT_EQ(w.Q_Produtos->FieldByName("PESO_MINIMO_LIBERACAO")->AsFloat(), 20);
    DigitaNaCelula(w.DTVProdutoPESO_MINIMO, QStringLiteral("abc"));
    EXPECT_EQ(w.Q_Produtos->FieldByName("PRECO_ANTERIOR")->AsFloat(), 15)
        << "not a number reads as 0: tier 1";
    // The row is still being inserted and has no released price; cancelling drops it before the
    // sheet closes.
    w.Q_Produtos->Cancel();
}

TEST_F(PlanilhaCabecalho, SearchesTakeTheChosenRowAndRunTheExit)
{
    TF_LiberacaoPrecoProduto &w = Abre();
    // Steps are queued before the key or click that opens the search, because a modal form does
    // not return control to the test until it is closed. Pending() at 0 later proves that the
    // queued step ran.
    ModalScript pesquisa;
    QStringList mostrados;
    pesquisa.Then([&](TForm &) {
        TQuery &q = F_PesquisaGlobal5->Query;
        for (q.First(); !q.Eof(); q.Next())
            mostrados << q.FieldByName(QStringLiteral("Fantasia"))->AsString();
        // The search's code column holds the entity code 500, not the client key 100.
        ASSERT_TRUE(q.Locate(QStringLiteral("Código"), Variant(500)));
        F_PesquisaGlobal5->B_OK->Click();
    });
    w.NumEdit2->SetFocus();
    ProcessPending();
    PressKey(VK_F3);
    ProcessPending();
    EXPECT_EQ(pesquisa.Pending(), 0);
    // The representatives are stored as entities too, so a single name shows that the search is
    // limited to clients.
    EXPECT_EQ(mostrados, QStringList({"Mercado Bom Preço"}));
    EXPECT_EQ(w.NumEdit3->Text(), "10") << "the client's exit ran";

    QStringList condicoes;
    pesquisa.Then([&](TForm &) {
        TQuery &q = F_PesquisaGlobal5->Query;
        for (q.First(); !q.Eof(); q.Next())
            condicoes << q.FieldByName(QStringLiteral("Código"))->AsString();
        F_PesquisaGlobal5->B_OK->Click();
    });
    w.SpeedButton4->Click();
    ProcessPending();
    EXPECT_EQ(condicoes, QStringList({"30"})) << "only the conditions of table 10";

    // Cancels this third search, as it matters only that the double click opened it.
    pesquisa.Then([&](TForm &) { F_PesquisaGlobal5->B_Cancela->Click(); });
    // Sent to the viewport, since Qt's item views take their mouse events there and visualRect
    // gives viewport coordinates.
    QTest::mouseDClick(w.DTVProduto->viewport(), Qt::LeftButton, {},
                       w.DTVProduto->visualRect(w.DTVProduto->Model()->index(0, 1)).center());
    ProcessPending();
    EXPECT_EQ(pesquisa.Pending(), 0) << "the grid's double click opens the client search";
}

} // namespace
