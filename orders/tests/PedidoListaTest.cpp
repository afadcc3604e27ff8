// The order list query: the state labels, who sees which orders, and one
// row per order however many invoices it has.

#include "CaseTable.h"
#include "PedidoFixture.h"
#include "PedidoSQL.h"

#include <QSet>

#include <memory>

namespace {

using testdb::num;
using testdb::text;

// Each test seeds orders straight into the test database, runs the statement from
// pedido::SqlListaPedidos through Lista, and checks the rows that come back. Lista opens the query
// at once, so all rows a test needs must be in place before the call. Two case tables drive the
// same path: one varies an order's state and compares three label columns, the other varies the
// rights of user TESTE and compares whether the order appears. The two plain tests check totals
// when an order has several invoices, and that the list carries the table's columns.
class PedidoListaFixture : public PedidoFixture
{
protected:
    // Binds every parameter before Open. Company is 1 and the other filters get 0, so only
    // `consulta` changes between tests. The caller owns the returned query, which is already open
    // on its first row.
    std::unique_ptr<TQuery> Lista(int consulta = 0)
    {
        auto q = std::make_unique<TQuery>();
        q->DatabaseName = QStringLiteral("Data_Base");
        q->SQL->SetText(pedido::SqlListaPedidos());
        q->ParamByName("CODIGO_EMPRESA")->SetValue(Variant(1));
        q->ParamByName("CONSULTA")->SetValue(Variant(consulta));
        q->ParamByName("SOMENTE_AGUARDANDO_LIBERACAO")->SetValue(Variant(0));
        q->ParamByName("REGIAO_VENDA")->SetValue(Variant(0));
        q->ParamByName("CODIGO_EQUIPE_VENDA")->SetValue(Variant(0));
        q->Open();
        return q;
    }
};

// An order's state, items and customer, and the three labels it reads with.
struct RotuloCase : casetable::NamedCase
{
    // The cases below are brace lists filled by position after the case name, so a field inserted
    // in the middle shifts every value behind it.
    PedidoDados pedido;
    int itens = 2;     // items of 100.00 each; the agent's minimum is 50
    int expedidos = 0; // of them shipped
    // At the default 10 an item totals 100.00, so the value 1 makes it 10.00, under the agent's
    // minimum of 50.
    double valorItem = 10;
    // Only 2 has an effect: the test then gives customer 100 a second kind. This alone separates
    // AbaixoDoMinimoIncompleto, which expects "Incompleto", from FechadoESemRotulo, which expects
    // an empty label.
    int especiesCliente = 1;
    int pedidoMix = 0; // price table: -1 unknown variation, 0 none, 1 mix
    int notas = 0;
    const char *situacaoPed;
    // In the cases below this is "C" with two items of 100.00, "E" with no item or one of 10.00,
    // and "CA" once cancelled.
    const char *situacaoPedido;
    const char *condicaoPedido;
};

class PedidoRotuloTest : public PedidoListaFixture, public ::testing::WithParamInterface<RotuloCase>
{
};

TEST_P(PedidoRotuloTest, ListaMostraOsTresRotulos)
{
    const RotuloCase &c = GetParam();
    if (c.especiesCliente == 2) {
        db.insert("TELVO_FIN.ESPECIE_COBRANCA",
                  {{"ID_ESPECIE_COBRANCA", num(2)}, {"DESCRICAO", text("Cheque")}});
        db.insert("TELVO_FIN.ESPECIE_COBRANCA_CLIENTE",
                  {{"CODIGO_CLIENTE", num(100)}, {"ID_ESPECIE_COBRANCA", num(2)}});
    }
    // Neither update has a WHERE, so the whole price table changes; 0 leaves it as the fixture
    // made it.
    if (c.pedidoMix != 0)
        db.exec(c.pedidoMix < 0 ? "UPDATE TELVO_VEN.TABELA_PRECO SET VARIACAO_UNIDADE_VENDIDA = NULL"
                                : "UPDATE TELVO_VEN.TABELA_PRECO SET VARIACAO_UNIDADE_VENDIDA = 1, "
                                  "TIPO_QTDE_NEGOCIADA = 'P'");
    // The order refers to this manifest by number, so the row is added first; 0 means the order is
    // on none.
    if (c.pedido.romaneio)
        db.insert("TELVO_VEN.ROMANEIO",
                  {{"SEQUENCIAL_ROMANEIO", num(c.pedido.romaneio)}, {"CODIGO_EMPRESA", num(1)}});
    Pedido(10, c.pedido);
    // The first `expedidos` items are the shipped ones. With two items, 1 ships only item 100 and
    // expects "Em Expedição"; 2 ships both and expects "Expedido".
    for (int i = 0; i < c.itens; ++i)
        Item(100 + i, 10, i < c.expedidos, c.valorItem);
    for (int i = 0; i < c.notas; ++i)
        Nota(500 + i, 10, 5000 + i);

    auto q = Lista();
    // Stops the test here on a wrong count, as the label checks below read the current row.
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName("SITUACAO_PED")->AsString(), QString::fromUtf8(c.situacaoPed));
    EXPECT_EQ(q->FieldByName("SITUACAO_PEDIDO")->AsString(), QString::fromUtf8(c.situacaoPedido));
    EXPECT_EQ(q->FieldByName("CONDICAO_PEDIDO")->AsString(), QString::fromUtf8(c.condicaoPedido));
}

PedidoDados Com(std::string situacao, int fechado)
{
    PedidoDados d;
    d.situacao = std::move(situacao);
    d.fechado = fechado;
    return d;
}

// Takes and returns the order by value, so these helpers can wrap one another without changing a
// shared case.
PedidoDados ComSintegra(PedidoDados d, std::string sintegra)
{
    d.sintegra = std::move(sintegra);
    return d;
}

// Any non-zero number would do, since the test creates the manifest row from this same value.
PedidoDados ComRomaneio(PedidoDados d)
{
    d.romaneio = 70;
    return d;
}

// With state "F" a discount of 100 expects "Faturado" even with no invoice; with an open "A" order
// it changes nothing and "Incompleto" stays.
PedidoDados ComDescontoTotal(PedidoDados d)
{
    d.descontoEspecial = 100;
    return d;
}

// Several cases differ in one input to pin which rule wins. SintegraNIncompleto has the same
// shipped items as Expedido, yet the registry state "N" makes it "Incompleto".
INSTANTIATE_TEST_SUITE_P(
    Rotulos, PedidoRotuloTest,
    ::testing::Values(
        RotuloCase{{"Pendente"}, Com("E", 1), 2, 0, 10, 1, 0, 0, "Pendente", "C", "ABERTO"},
        RotuloCase{{"MixVazioNaoEPendente"}, Com("E", 1), 2, 0, 10, 2, -1, 0, "", "C", "ABERTO"},
        RotuloCase{{"AbertoIncompleto"}, Com("A", 0), 2, 0, 10, 1, 0, 0, "Incompleto", "C", "ABERTO"},
        RotuloCase{{"SemItensIncompleto"}, Com("A", 1), 0, 0, 10, 1, 0, 0, "Incompleto", "E", "ABERTO"},
        RotuloCase{{"AbaixoDoMinimoIncompleto"}, Com("E", 1), 1, 0, 1, 2, 0, 0, "Incompleto", "E", "ABERTO"},
        RotuloCase{{"FechadoESemRotulo"}, Com("E", 1), 1, 0, 1, 1, 0, 0, "", "E", "ABERTO"},
        RotuloCase{{"SintegraNIncompleto"},
                   ComSintegra(Com("A", 1), "N"),
                   2,
                   2,
                   10,
                   1,
                   0,
                   0,
                   "Incompleto",
                   "C",
                   "ABERTO"},
        RotuloCase{{"Expedido"}, Com("A", 1), 2, 2, 10, 1, 0, 0, "Expedido", "C", "ABERTO"},
        RotuloCase{{"EmExpedicao"}, Com("A", 1), 2, 1, 10, 1, 0, 0, "Em Expedição", "C", "ABERTO"},
        RotuloCase{{"Aprovado"}, ComRomaneio(Com("A", 1)), 2, 0, 10, 1, 0, 0, "Aprovado", "C", "EXPEDIDO"},
        RotuloCase{{"Cancelado"}, Com("C", 1), 2, 0, 10, 1, 0, 0, "Cancelado", "CA", "CANCELADO"},
        RotuloCase{{"FaturadoComNota"}, Com("F", 1), 2, 0, 10, 1, 0, 1, "Faturado", "C", "FATURADO"},
        RotuloCase{{"FaturadoPorDescontoTotal"},
                   ComDescontoTotal(Com("F", 1)),
                   2,
                   0,
                   10,
                   1,
                   0,
                   0,
                   "Faturado",
                   "C",
                   "FATURADO"},
        RotuloCase{{"AprovadoComDescontoTotalAberto"},
                   ComDescontoTotal(Com("A", 0)),
                   2,
                   0,
                   10,
                   1,
                   0,
                   0,
                   "Incompleto",
                   "C",
                   "ABERTO"},
        RotuloCase{{"Reprovado"}, Com("R", 1), 2, 0, 10, 1, 0, 0, "Reprovado", "C", "ABERTO"}),
    casetable::CaseName);

TEST_F(PedidoListaFixture, PedidoComDuasNotasListadoUmaVezComANotaMaisRecente)
{
    Pedido(10, Com("F", 1));
    Item(100, 10);
    Nota(500, 10, 5000);
    Nota(501, 10, 5001);
    Pedido(11, Com("A", 1));
    Item(101, 11);

    auto q = Lista();
    ASSERT_EQ(q->RecordCount(), 2);
    // Both totals cover the whole list although they are read from its first row: two orders of
    // 100.00 make 200. Counting order 10 once per invoice would give 3 and 300.
    EXPECT_EQ(q->FieldByName("TOTAL_PEDIDO")->AsInteger(), 2);
    EXPECT_DOUBLE_EQ(q->FieldByName("VALOR_TOTAL_GERAL")->AsFloat(), 200.0);
    EXPECT_EQ(q->FieldByName("SEQUENCIAL_PEDIDO")->AsInteger(), 11); // newest number first
    q->Next();
    // The second row is order 10: the number comes from the later invoice, 501, while NOTA_SAIDA
    // matches its two invoices.
    EXPECT_EQ(q->FieldByName("NR_NF")->AsInteger(), 5001);
    EXPECT_EQ(q->FieldByName("NOTA_SAIDA")->AsInteger(), 2);
}

// The record window and the actions read every stored header column from
// the list's row, the ones other operations write included; the observations
// beyond the first two are read through Q_Observacoes only.
TEST_F(PedidoListaFixture, LinhaTrazCadaColunaDoCabecalho)
{
    // These columns are skipped below; the test does not require them to be absent from the list.
    const QSet<QString> soNasObservacoes = {
        QStringLiteral("OBSERVACAO_CORPO_NOTA"), QStringLiteral("OBSERVACAO_CERTIFICADO"),
        QStringLiteral("OBSERVACAO_FRETE"), QStringLiteral("OBSERVACAO_PEDIDO"),
        QStringLiteral("OBSERVACAO_NOTA_REMESSA")};
    TQuery tabela;
    tabela.DatabaseName = QStringLiteral("Data_Base");
    // The condition is false for every row, so the query yields only the column set, and a column
    // added to the table later is checked without editing this test.
    tabela.SQL->SetText(QStringLiteral("SELECT * FROM TELVO_VEN.PEDIDO WHERE 1 = 0"));
    tabela.Open();
    // Without this guard an empty column set would let the loop pass having checked nothing.
    ASSERT_GT(tabela.FieldCount(), 100);

    auto q = Lista();
    for (int i = 0; i < tabela.FieldCount(); ++i) {
        const QString coluna = tabela.Fields(i)->FieldName();
        if (!soNasObservacoes.contains(coluna)) {
            EXPECT_NE(q->FindField(coluna), nullptr) << coluna.toStdString();
        }
    }
}

// Who sees an order: staff flags, regions, team membership, export orders.
struct VisibilidadeCase : casetable::NamedCase
{
    bool funcionario = true;
    int visualizarPedidos = 1;
    int somenteProprios = 0;
    bool regiaoDoUsuario = false;
    std::string digitador = "TESTE";
    // Used as the team's key; 0 creates no team.
    double equipe = 0;
    int membro = -1; // -1 not a member; else its VISUALIZA_PEDIDO_EQUIPE
    bool exportacao = false;
    // Export orders are left out of the list at 0 and appear at 1, as the last two cases show.
    int consulta = 0;
    bool visto;
};

class PedidoVisibilidadeTest : public PedidoListaFixture,
                               public ::testing::WithParamInterface<VisibilidadeCase>
{
};

TEST_P(PedidoVisibilidadeTest, ListaSoOQueOUsuarioPodeVer)
{
    const VisibilidadeCase &c = GetParam();
    // With the staff row gone, the update that follows finds nothing to change.
    if (!c.funcionario)
        db.exec("DELETE FROM TELVO_RH.FUNCIONARIO");
    db.exec("UPDATE TELVO_RH.FUNCIONARIO SET VISUALIZAR_PEDIDOS = :V, VISUALIZA_PEDIDOS_USUARIO = :U",
            {{"V", num(c.visualizarPedidos)}, {"U", num(c.somenteProprios)}});
    if (c.regiaoDoUsuario)
        db.insert("TELVO_FIN.REGIAO_USUARIO",
                  {{"USUARIO", text("TESTE")}, {"SEQUENCIAL_REGIAO_VENDA", num(1)}});
    // Key 3 and code 5 differ on purpose of the check below: the list must show the team's code,
    // not its key.
    if (c.equipe) {
        db.insert("TELVO_VEN.EQUIPE_VENDA", {{"ID_EQUIPE_VENDA", num(c.equipe)},
                                             {"CODIGO_EQUIPE_VENDA", num(5)},
                                             {"DESCRICAO", text("Equipe")}});
        if (c.membro >= 0)
            db.insert("TELVO_VEN.EQUIPE_VENDA_USUARIO", {{"ID_EQUIPE_VENDA", num(c.equipe)},
                                                         {"USERNAME", text("TESTE")},
                                                         {"VISUALIZA_PEDIDO_EQUIPE", num(c.membro)}});
    }
    PedidoDados d;
    d.usuario = c.digitador;
    d.equipe = c.equipe;
    Pedido(10, d);
    if (c.exportacao)
        db.insert("TELVO_VEN.CONTAINER", {{"ID_CONTAINER", num(1)}, {"SEQUENCIAL_PEDIDO", num(10)}});

    auto q = Lista(c.consulta);
    EXPECT_EQ(q->RecordCount(), c.visto ? 1 : 0);
    if (c.visto && c.equipe) {
        EXPECT_EQ(q->FieldByName("CODIGO_EQUIPE_VENDA")->AsInteger(), 5);
        EXPECT_EQ(q->FieldByName("DESCRICAO_EQUIPE_VENDA")->AsString(), QStringLiteral("Equipe"));
    }
}

// Team cases show that membership outranks authorship: a non-member does not see even an order
// typed by TESTE, while a member with flag 0 sees only that one and not the one typed by OUTRO.
INSTANTIATE_TEST_SUITE_P(
    Usuarios, PedidoVisibilidadeTest,
    ::testing::Values(
        VisibilidadeCase{{"SemFuncionarioNaoVe"}, false, 1, 0, false, "TESTE", 0, -1, false, 0, false},
        VisibilidadeCase{{"TodasAsRegioes"}, true, 1, 0, false, "OUTRO", 0, -1, false, 0, true},
        VisibilidadeCase{{"RegiaoDoUsuario"}, true, 0, 0, true, "OUTRO", 0, -1, false, 0, true},
        VisibilidadeCase{{"RegiaoAlheia"}, true, 0, 0, false, "OUTRO", 0, -1, false, 0, false},
        VisibilidadeCase{{"SoOsSeusProprio"}, true, 1, 1, false, "TESTE", 0, -1, false, 0, true},
        VisibilidadeCase{{"SoOsSeusDeColega"}, true, 1, 1, false, "OUTRO", 0, -1, false, 0, false},
        VisibilidadeCase{{"EquipeMembroVeTodos"}, true, 1, 0, false, "OUTRO", 3, 1, false, 0, true},
        VisibilidadeCase{{"EquipeMembroSoOsSeus"}, true, 1, 0, false, "OUTRO", 3, 0, false, 0, false},
        VisibilidadeCase{{"EquipeMembroDigitou"}, true, 1, 0, false, "TESTE", 3, 0, false, 0, true},
        VisibilidadeCase{{"EquipeNaoMembro"}, true, 1, 0, false, "TESTE", 3, -1, false, 0, false},
        VisibilidadeCase{{"ExportacaoForaDaLista"}, true, 1, 0, false, "TESTE", 0, -1, true, 0, false},
        VisibilidadeCase{{"ExportacaoNaConsulta"}, true, 1, 0, false, "TESTE", 0, -1, true, 1, true}),
    casetable::CaseName);

} // namespace
