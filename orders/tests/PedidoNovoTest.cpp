// A new order on the hidden list: its key from the company's sequence, its
// defaults, the re-invoicing origin, the numbering occurrence, and the row
// the insert statement writes.

#include "CaseTable.h"
#include "PedidoFixture.h"
#include "U_DigitacaoPedido.h"

#include "ComCtrls.h"
#include "Exceptions.h"
#include "ScriptedDialogs.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TForm.h"

namespace {

using testdb::num;
using testdb::text;

// Each test creates the hidden order list with Cria, starts an order by appending to its
// MainTable, and checks the row's fields, the dialogs or the stored tables. The key, the defaults
// and the warnings come from Append itself, so whatever steers them must be set earlier: database
// parameters before Cria, window members between Cria and Append. Only one test goes on to save
// the row; the others leave it unsaved or cancel it. AvisoPedidoTest reuses the fixture with an
// older order already stored.
class PedidoNovoFixture : public PedidoFixture
{
protected:
    // The freight modality 4 set here is what a new order is expected to receive, and what the
    // saved freight kind is derived from.
    PedidoNovoFixture()
    {
        db.insert("TELVO.EMPRESAS_PERMITIDAS", {{"USERNAME", text("TESTE")}, {"CODIGO_EMPRESA", num(1)}});
        db.exec("UPDATE TELVO_VEN.PARAMETROS SET FRETE_PADRAO = 4");
    }

    // The list as the incident window leaves it: created hidden, searched.
    void Cria(const QString &origem = QStringLiteral("CA"))
    {
        lista.reset(CreateForm<TF_DigitacaoPedido>());
        lista->origem = origem;
        // The tests treat 22 May 2024 as today, so this start date is neither past nor future.
        lista->Data->SetDateTime(TDateTime::EncodeDate(2024, 5, 22));
        lista->B_Localiza->click();
    }

    // Reads whatever row is current, so a value needed after Cancel has to be copied out
    // beforehand.
    TField *Campo(const char *nome) { return lista->MainTable->FieldByName(QString::fromLatin1(nome)); }

    // Declared before the window so that it is destroyed after it, members being destroyed in
    // reverse order.
    ScriptedDialogs dialogs;
    FormPtr<TF_DigitacaoPedido> lista;
};

TEST_F(PedidoNovoFixture, NovoPedidoTomaChaveEPadroes)
{
    // The sequence starts at a number of its own, so finding 500 in the new row proves that the
    // key came from the sequence named in the company's parameters.
    db.exec("CREATE SEQUENCE TELVO_VEN.SQ_PEDIDO_EMPRESA1 START WITH 500 INCREMENT BY 1");
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET SQ_PEDIDO = 'TELVO_VEN.SQ_PEDIDO_EMPRESA1'");
    Cria();
    lista->MainTable->Append();
    EXPECT_EQ(Campo("SEQUENCIAL_PEDIDO")->AsInteger(), 500);
    EXPECT_EQ(Campo("NUMERO_PEDIDO")->AsInteger(), 500);
    EXPECT_EQ(Campo("CODIGO_EMPRESA")->AsInteger(), 1);
    EXPECT_EQ(Campo("USUARIO_DIGITACAO")->AsString(), QStringLiteral("TESTE"));
    EXPECT_EQ(Campo("SITUACAO")->AsString(), QStringLiteral("A"));
    EXPECT_EQ(Campo("MERCADO")->AsString(), QStringLiteral("I"));
    // This is the value at Append only; saving replaces it, and the insert test below expects "F".
    EXPECT_EQ(Campo("TIPO_FRETE")->AsString(), QStringLiteral("C"));
    EXPECT_EQ(Campo("FECHADO")->AsInteger(), 0);
    EXPECT_EQ(Campo("CODIGO_MODALIDADE_FRETE")->AsInteger(), 4);
    EXPECT_EQ(Campo("SITUACAO_PED")->AsString(), QStringLiteral("Incompleto"));
    EXPECT_EQ(Campo("DATA_EMISSAO")->AsDateTime().ToQDate(), QDate(2024, 5, 22));
    EXPECT_TRUE(Campo("ORIGEM")->IsNull());
    EXPECT_EQ(Campo("SEQUENCIAL_REGIAO_VENDA")->AsInteger(), 0);
}

// The issue date is the later of the list's start date and today: 3 June is kept, while 1 May
// gives 22 May.
TEST_F(PedidoNovoFixture, DataInicialFuturaEmiteNelaPassadaEmiteHoje)
{
    Cria();
    lista->Data->SetDateTime(TDateTime::EncodeDate(2024, 6, 3));
    lista->MainTable->Append();
    EXPECT_EQ(Campo("DATA_EMISSAO")->AsDateTime().ToQDate(), QDate(2024, 6, 3));
    // Drops the first unsaved row, so the second Append starts a fresh order and computes the date
    // again.
    lista->MainTable->Cancel();
    lista->Data->SetDateTime(TDateTime::EncodeDate(2024, 5, 1));
    lista->MainTable->Append();
    EXPECT_EQ(Campo("DATA_EMISSAO")->AsDateTime().ToQDate(), QDate(2024, 5, 22));
}

// Origin "BO" marks the order "R" and copies the customer set on the window; with the default "CA"
// the first test finds ORIGEM null.
TEST_F(PedidoNovoFixture, DoBoletimLevaClienteDestinoEOrigemR)
{
    Cria(QStringLiteral("BO"));
    lista->CODIGO_CLIENTE_REFATURAMENTO = 100;
    lista->MainTable->Append();
    EXPECT_EQ(Campo("ORIGEM")->AsString(), QStringLiteral("R"));
    EXPECT_EQ(Campo("CODIGO_ENTIDADE_CLIENTE")->AsInteger(), 100);
}

TEST_F(PedidoNovoFixture, RegiaoDaBuscaNaoInteiraDaZero)
{
    Cria();
    // The search field is chosen by position, so reordering the combo's entries would make this
    // test search by something else.
    lista->ComboCampo->SetItemIndex(6);
    lista->Word_Search->SetText(QStringLiteral("7"));
    lista->MainTable->Append();
    EXPECT_EQ(Campo("SEQUENCIAL_REGIAO_VENDA")->AsInteger(), 7);
    lista->MainTable->Cancel();
    // Text that is not a whole number must give region 0 without stopping the new order.
    lista->Word_Search->SetText(QStringLiteral("SUL"));
    lista->MainTable->Append();
    EXPECT_EQ(Campo("SEQUENCIAL_REGIAO_VENDA")->AsInteger(), 0);
}

TEST_F(PedidoNovoFixture, SequenciaAusenteMostraMensagemENaoDeixaLinha)
{
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET SQ_PEDIDO = 'TELVO_VEN.SQ_NAO_EXISTE'");
    Cria();
    // Numbering control is switched on so that the zero count at the end means something: the
    // failure comes before any occurrence is written.
    lista->v_controla_numeracao_pedido = 1;
    try {
        lista->MainTable->Append();
        FAIL() << "the new order started without a key";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Sequence TELVO_VEN.SQ_NAO_EXISTE não existe!"));
    }
    // The failed Append must leave the list browsing and empty, not holding a half-started row
    // without a key.
    EXPECT_EQ(lista->MainTable->State(), dsBrowse);
    EXPECT_TRUE(lista->MainTable->IsEmpty());
    EXPECT_EQ(db.count("TELVO_VEN.OCORRENCIA_PEDIDO"), 0);
}

// The occurrence is written while the order starts, not when it is saved, so cancelling removes
// the row from the list but leaves the record of the number taken.
TEST_F(PedidoNovoFixture, OcorrenciaDeNumeracaoFicaQuandoPedidoAbandonado)
{
    Cria();
    lista->v_controla_numeracao_pedido = 1;
    lista->MainTable->Append();
    // Read before Cancel, after which the new row and its key are gone.
    const int chave = Campo("SEQUENCIAL_PEDIDO")->AsInteger();
    lista->MainTable->Cancel();
    EXPECT_EQ(db.count("TELVO_VEN.OCORRENCIA_PEDIDO", "SEQUENCIAL_PEDIDO = " + std::to_string(chave) +
                                                          " AND CODIGO_EMPRESA = 1 AND STATUS_PEDIDO = 0 "
                                                          "AND USUARIO_ULT_ALT_PEDIDO = 'TESTE'"),
              1);
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO"), 0);
}

TEST_F(PedidoNovoFixture, InsercaoGravaPadroesEVazioComoSN)
{
    Cria();
    lista->MainTable->Append();
    const int chave = Campo("SEQUENCIAL_PEDIDO")->AsInteger();
    Campo("CODIGO_CLIENTE")->SetValue(Variant(100));
    // A cleared discount must be stored as 0 rather than null.
    Campo("DESCONTO_CONCEDIDO")->Clear();
    // What the record window fills before a save, so the save checks pass.
    for (const auto &[campo, valor] : {std::pair{"CODIGO_ENTIDADE_CLIENTE", 100},
                                       {"CODIGO_REPRESENTANTE", 20},
                                       {"CODIGO_ENTIDADE_REPRESENTANTE", 20},
                                       {"NUMERO_TABELA", 1},
                                       {"CODIGO_CONDICAO_PAGAMENTO", 1},
                                       {"SEQUENCIAL_CATEGORIA_PEDIDO", 1},
                                       {"ID_ESPECIE_COBRANCA", 1}})
        Campo(campo)->SetValue(Variant(valor));
    // Post only places the row in the cache of pending updates; ApplyUpdates writes it to the
    // database and CommitUpdates then clears the cache.
    lista->MainTable->Post();
    lista->MainTable->ApplyUpdates();
    lista->MainTable->CommitUpdates();
    const std::string onde = "SEQUENCIAL_PEDIDO = " + std::to_string(chave);
    // PEDIDO_CLIENTE is not set by this test, so the stored 'S/N' shows how an empty customer
    // reference is written.
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO",
                       onde + " AND SITUACAO = 'A' AND FECHADO = 0 AND ORDEM_CARREGAMENTO = 0 "
                              // The save derives the freight kind from the company's modality 4.
                              "AND MERCADO = 'I' AND TIPO_FRETE = 'F' AND PEDIDO_CLIENTE = 'S/N' "
                              "AND DESCONTO_CONCEDIDO = 0 AND VALOR_FRETE = 0 "
                              "AND NUMERO_PEDIDO = SEQUENCIAL_PEDIDO"),
              1);
}

// The warnings about the user's earlier orders when a new order starts.
struct AvisoCase : casetable::NamedCase
{
    int alertaPendente;
    int cancelaAutomatico;
    int diasExcecao; // -1: none
    int alertaFutura;
    // Expected texts in the order shown; their number also decides how many OK answers are
    // scripted.
    QStringList avisos;
};

class AvisoPedidoTest : public PedidoNovoFixture, public ::testing::WithParamInterface<AvisoCase>
{
};

TEST_P(AvisoPedidoTest, AvisosAoIniciarPedido)
{
    const AvisoCase &c = GetParam();
    db.exec("UPDATE TELVO_RH.FUNCIONARIO SET ID_ENTIDADE = 2");
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET EMITIR_ALERTA_PEDIDO_PENDENTE = :A, CANCELAR_AUT_PEDIDOS = :C, "
            "DIAS_CANCELAMENTO_PEDIDO = 5, EMITIR_ALERT_PEDIDO_DT_FUTURA = :F",
            {{"A", num(c.alertaPendente)}, {"C", num(c.cancelaAutomatico)}, {"F", num(c.alertaFutura)}});
    // Tests for 0 or more, so an exception of zero days would still be stored as a real one.
    if (c.diasExcecao >= 0)
        db.insert("TELVO_VEN.PARAMETROS_EXCECAO_AGENTE_CAN", {{"CODIGO_EMPRESA", num(1)},
                                                              {"CODIGO_REPRESENTANTE", num(20)},
                                                              {"DIAS_CANCELAMENTO", num(c.diasExcecao)}});
    PedidoDados pendente;
    pendente.situacao = "E";
    Pedido(10, pendente, testdb::date(2024, 5, 20)); // two days ago
    // Puts creation on 20 May and delivery on 25 May, which makes the order both typed on an
    // earlier day and due in the future.
    db.exec("UPDATE TELVO_VEN.PEDIDO SET DATA_CRIACAO = DATA_EMISSAO, DATA_ENTREGA = DATA_EMISSAO + 5");
    Cria();
    for (int i = 0; i < c.avisos.size(); ++i)
        dialogs.Answer(mrOk);
    lista->MainTable->Append();
    // Compares the whole list, so an extra, missing or reordered warning fails the case.
    EXPECT_EQ(dialogs.Texts(), c.avisos);
}

// Compared letter for letter, so any change to the window's wording, spelling included, has to be
// repeated here.
const QString Pendentes = QStringLiteral("Atenção! Existem pedidos pendentes digitados em dias anteriores, "
                                         "verifique para atualizar as infromações.");
const QString Futura =
    QStringLiteral("Atenção! Existem pedidos digitados em dias anteriores com data entrega "
                   "futura, verifique os pedidos para evitar futuros problemas!");

// The agent's exception replaces the company's 5 days instead of adding to them: the 25th plus 1
// minus the 22nd gives 4, against 8 without it. With both alerts on, the pending warning comes
// first.
INSTANTIATE_TEST_SUITE_P(
    Avisos, AvisoPedidoTest,
    ::testing::Values(
        AvisoCase{{"Desligados"}, 0, 0, -1, 0, {}},
        AvisoCase{{"PendentesSemCancelamento"}, 1, 0, -1, 0, {Pendentes}},
        // Delivery on the 25th + 5 days of the company - the 22nd.
        AvisoCase{
            {"PendentesComDiasDaEmpresa"},
            1,
            1,
            -1,
            0,
            {Pendentes + QStringLiteral(" Não havendo atualizações o pedido será cancelado em 8 dias!")}},
        AvisoCase{
            {"PendentesComExcecaoDoAgente"},
            1,
            1,
            1,
            0,
            {Pendentes + QStringLiteral(" Não havendo atualizações o pedido será cancelado em 4 dias!")}},
        AvisoCase{{"EntregaFutura"}, 0, 0, -1, 1, {Futura}},
        AvisoCase{{"Ambos"}, 1, 0, -1, 1, {Pendentes, Futura}}),
    casetable::CaseName);

} // namespace
