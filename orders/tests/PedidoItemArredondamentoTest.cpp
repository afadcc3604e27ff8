// The item's price is rounded once, the same way by the item window and by
// the record window's item check: the window's own price passes the check,
// and a typed price is compared and stored as that rounding gives it.

#include "PedidoItensFixture.h"

#include "CaseTable.h"

#include "DBCtrls.h"

namespace {

using testdb::num;

struct ArredondamentoCase : casetable::NamedCase
{
    double valor;         // the customer's agreement price, or the price typed
    const char *digitado; // the same, as the user types it
    double preco;         // what the shell's rounding to four decimals gives
};

// Halves of the fifth decimal go to the even neighbour of the double's own
// value: 1.00025 lies just above the half, 0.00035 just below it.
const ArredondamentoCase ArredondamentoCases[] = {
    {{"UmMilesimoEMeio"}, 1.00025, "1,00025", 1.0003},
    {{"QuatroMilesimosEMeio"}, 1.00045, "1,00045", 1.0005},
    {{"AbaixoDoMeio"}, 0.00035, "0,00035", 0.0003},
    {{"DezComCincoDecimais"}, 10.12345, "10,12345", 10.1235},
};

// Table 1 fills the item's price itself; the order holds its items to the
// customer's agreement price, or to the table's minimum.
class ArredondamentoItem : public ItensPedido, public ::testing::WithParamInterface<ArredondamentoCase>
{
protected:
    ArredondamentoItem()
    {
        db.exec("UPDATE TELVO.CONFIG_TELVO SET UTILIZA_TABELA_PRECO = 1");
        db.insert("TELVO_VEN.TIPO_TABELA", {{"ID_TIPO_TABELA", num(1)}, {"PERMITIR_ALTERAR_PRECO", num(0)}});
        db.exec("UPDATE TELVO_VEN.TABELA_PRECO SET ID_TIPO_TABELA = 1");
    }

    void Minimo(double minimo)
    {
        db.exec("UPDATE TELVO_VEN.ITEM_PRECO SET PRECO = 12, PRECO_MINIMO = :M", {{"M", num(minimo)}});
    }

    // Half off a table price of twice `acordo`: the agreement comes out of
    // the price function as the very double of `acordo`, with all its
    // decimals (the stored prices keep four).
    void Acordo(double acordo)
    {
        db.exec("UPDATE TELVO_VEN.PEDIDO SET CONDICAO_DESCONTO_ACRESCER = 1");
        db.exec("UPDATE TELVO_VEN.ITEM_PRECO SET PRECO = :P, PRECO_MINIMO = 0", {{"P", num(2 * acordo)}});
        db.insert("TELVO_VEN.CONDICAO_DESCONTO", {{"ID_CONDICAO_DESCONTO", num(1)},
                                                  {"CODIGO_CLIENTE", num(100)},
                                                  {"DESCONTO_INSTRUCAO", num(50)}});
    }

    // A new item of 0501 for 5000: `acao` once the product is entered, then the
    // quantity; leaving the last field saves the item.
    void NovoItem(TF_DigitacaoPedidoDetalhe &j,
                  const std::function<void(TF_DigitacaoPedidoDetalheProduto &)> &acao)
    {
        NaJanelaItem(j.B_Adiciona, [&](TF_DigitacaoPedidoDetalheProduto &w) {
            TypeOver(w.Codigo_Produto, QStringLiteral("0501"));
            acao(w);
            TypeOver(w.DBEdit2, QStringLiteral("5000"));
            if (w.MainTable->Modified())
                dialogs.Answer(mrNo);
            w.B_Sair->Click();
        });
    }

    void Fecha(TF_DigitacaoPedidoDetalhe &j)
    {
        if (j.Lista()->MainTable->Modified())
            dialogs.Answer(mrNo);
        j.B_Sair->Click();
    }

    // The new item's stored price (the item other than 100).
    double PrecoGravado()
    {
        return db
            .value("SELECT VALOR_UNITARIO FROM TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO <> 100")
            .number;
    }

    std::string Avisos() const
    {
        QStringList textos = dialogs.Texts();
        textos.removeAll(QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        return textos.join('|').toStdString();
    }
};

// The window prices the item at the agreement as the rounding gives it, and
// the check, rounding the agreement the same way, lets it be saved.
TEST_P(ArredondamentoItem, TheWindowsOwnPricePassesTheCheck)
{
    const ArredondamentoCase &c = GetParam();
    Acordo(c.valor);
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        NovoItem(j, [&](TF_DigitacaoPedidoDetalheProduto &w) {
            EXPECT_DOUBLE_EQ(w.MainTable->FieldByName("VALOR_UNITARIO")->AsFloat(), c.preco);
        });
        EXPECT_EQ(Avisos(), "");
        Fecha(j);
    });
    EXPECT_DOUBLE_EQ(PrecoGravado(), c.preco);
}

// A typed price is compared with the minimum as it will be stored, and
// stored so: never below the minimum it passed.
TEST_P(ArredondamentoItem, ATypedPriceIsComparedAsItIsStored)
{
    const ArredondamentoCase &c = GetParam();
    Minimo(c.preco);
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        NovoItem(j, [&](TF_DigitacaoPedidoDetalheProduto &w) {
            TypeOver(w.DBEdit3, QString::fromLatin1(c.digitado));
        });
        EXPECT_EQ(Avisos(), "");
        Fecha(j);
    });
    EXPECT_DOUBLE_EQ(PrecoGravado(), c.preco);
}

INSTANTIATE_TEST_SUITE_P(Precos, ArredondamentoItem, ::testing::ValuesIn(ArredondamentoCases),
                         casetable::CaseName);

} // namespace
