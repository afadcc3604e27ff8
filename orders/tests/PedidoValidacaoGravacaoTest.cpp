// What the order header's save checks derive and write on a save that goes
// through, the questions they ask, the rollback of their writes, and the
// customer's taxpayer-registry status.

#include "PedidoValidacaoFixture.h"

#include "CaseTable.h"
#include "Exceptions.h"
#include "Formatting.h"
#include "StdCtrls.h"
#include "TQuery.h"
#include "TTransaction.h"

#include <QDate>

namespace {

using testdb::date;
using testdb::num;
using testdb::text;

// Adds what a test of several saves in a row needs: change a field and save, reopen the edit, and
// read back what reached the database. The helpers that touch the form work through lista, so
// AbreLista must have run first. AbreLista leaves order 10 in edit with PEDIDO_CLIENTE set to
// OC-77, so the first save of a test has at least that change to write.
class PedidoGravacaoValidaFixture : public PedidoValidacaoFixture
{
protected:
    // Goes through the whole save, so the dataset is no longer in edit afterwards; a test that
    // changes another field must call Edita first.
    void Grava(const char *campo, const Variant &valor)
    {
        Campo(campo)->SetValue(valor);
        Salva();
    }
    void Edita() { lista->MainTable->Edit(); }
    // Reads the stored row of order 10, not the edited one that Campo shows, so it proves what was
    // written. Numbers come back through std::to_string of a floating value: a stored 3 reads
    // "3.000000", and an empty column reads "<null>".
    std::string Coluna(const std::string &coluna)
    {
        const dbserver::Value v =
            db.value("SELECT " + coluna + " FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 10");
        return v.isNull()                              ? "<null>"
               : v.kind == dbserver::Value::Kind::Text ? v.bytes
                                                       : std::to_string(v.number);
    }
};

TEST_F(PedidoGravacaoValidaFixture, PedidoValidoGravaSemMensagem)
{
    AbreLista();
    Salva();
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_EQ(Coluna("PEDIDO_CLIENTE"), "OC-77");
    EXPECT_EQ(lista->codigo_agente, 20);
}

// The selection flag lets a save past the checks: the customer has a block that would otherwise
// refuse the order, yet the row is written and no message appears.
TEST_F(PedidoGravacaoValidaFixture, SelecaoGravaSemAsVerificacoes)
{
    db.exec("INSERT INTO TELVO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, "
            "TIPO) "
            "VALUES (1, 100, SYSDATE, 'B')");
    AbreLista();
    // Set after AbreLista, which creates the form anew and would lose a flag set earlier.
    lista->vSelecao = true; // the list ticking its selection column
    Salva();
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_EQ(Coluna("PEDIDO_CLIENTE"), "OC-77");
}

// Modalities 0 and 3 derive freight type C and accept a freight charge; 1, 2 and 4 derive F and
// refuse it. With modality 1 and the charge at 1, the post aborts with TIPO_FRETE already F; with
// the charge back at 0 the same edit saves and F is stored.
TEST_F(PedidoGravacaoValidaFixture, TipoDeFretePelaModalidadeECobrancaSoComZeroOuTres)
{
    AbreLista();
    struct
    {
        int modalidade;
        const char *tipoFrete;
        bool cobrancaPermitida;
    } const casos[] = {{0, "C", true}, {1, "F", false}, {2, "F", false}, {3, "C", true}, {4, "F", false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.modalidade);
        Campo("CODIGO_MODALIDADE_FRETE")->SetValue(Variant(c.modalidade));
        Campo("COBRAR_FRETE_VENDA")->SetValue(Variant(1));
        if (!c.cobrancaPermitida) {
            // The answer is queued before the post because the refusal shows its message, and
            // waits for the reply, inside Post.
            dialogs.Answer(mrOk);
            EXPECT_THROW(lista->MainTable->Post(), EAbort);
            // Derived before the refusal, and kept in the edited row.
            EXPECT_EQ(Campo("TIPO_FRETE")->AsString(), QString::fromLatin1(c.tipoFrete));
            Campo("COBRAR_FRETE_VENDA")->SetValue(Variant(0));
        }
        Salva();
        EXPECT_EQ(Coluna("TIPO_FRETE"), c.tipoFrete);
        // The save ended the edit, and the next case sets fields at once. After the last case this
        // leaves an edit open, which the Cancel below the loop drops.
        Edita();
    }
    lista->MainTable->Cancel();
}

// An order saved with region 0 takes region 3 from its customer, and sector 8 follows from that
// region.
TEST_F(PedidoGravacaoValidaFixture, RegiaoZeroTomaADoCliente)
{
    db.exec("INSERT INTO TELVO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME, SEQUENCIAL_SETOR_VENDA) "
            "VALUES (3, 'Serra', 8)");
    // The fixture lets the user work in region 1 only. The region taken from the customer is
    // granted to the user, and below to representative 20, so that the region checks have no
    // reason to refuse it.
    db.exec("INSERT INTO TELVO_FIN.REGIAO_USUARIO (USUARIO, SEQUENCIAL_REGIAO_VENDA) VALUES ('TESTE', 3)");
    db.exec("INSERT INTO TELVO_FIN.REGIAO_REPRESENTANTE (SEQUENCIAL_REGIAO_VENDA, CODIGO_REPRESENTANTE) "
            "VALUES (3, 20)");
    db.exec("UPDATE TELVO_FIN.CLIENTE SET SEQUENCIAL_REGIAO_VENDA = 3");
    AbreLista();
    Grava("SEQUENCIAL_REGIAO_VENDA", Variant(0));
    // Coluna formats a number as a floating value, so the expected text is built the same way and
    // not written as "3".
    EXPECT_EQ(Coluna("SEQUENCIAL_REGIAO_VENDA"), std::to_string(3.0));
    EXPECT_EQ(Campo("SEQUENCIAL_SETOR_VENDA")->AsInteger(), 8);
}

// Follows one refusal through its life: asked once, remembered in vValidouDuplicidadePedido,
// repeated silently, cleared by a save with another delivery day, and asked again when the day
// returns to the duplicated one.
TEST_F(PedidoGravacaoValidaFixture, PedidoDuplicadoPerguntaUmaVezEFechaAJanelaQueGrava)
{
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET VALIDAR_DUPLICIDADE_PEDIDO = 1");
    Pedido(11);
    // Without a WHERE clause the update gives orders 10 and 11 the same delivery day, which is
    // what makes one a duplicate of the other.
    db.exec("UPDATE TELVO_VEN.PEDIDO SET DATA_ENTREGA = TO_DATE('23/05/2024', 'DD/MM/YYYY')");
    AbreLista();
    const QString pergunta =
        QStringLiteral("Esse cliente já possui pedido para a entrega no dia 23/05/2024. Este "
                       "pedido foi digitado em 22/05/2024! Deseja continuar?");
    dialogs.Answer(mrNo);
    EXPECT_THROW(lista->MainTable->Post(), EAbort);
    ASSERT_EQ(dialogs.Texts(), QStringList{pergunta});
    EXPECT_EQ(dialogs.Messages().back().icon, DialogIcon::Question);
    EXPECT_TRUE(lista->vValidouDuplicidadePedido);

    // Refused again without a question; a record window that is saving closes.
    EXPECT_THROW(lista->MainTable->Post(), EAbort);
    // The window is closed only if it reports that it is saving. Both silent refusals raise
    // EAbort, but only the second, with gravando set, calls CancelaEFecha.
    EXPECT_FALSE(detalhe.fechou);
    detalhe.gravando = true;
    EXPECT_THROW(lista->MainTable->Post(), EAbort);
    EXPECT_TRUE(detalhe.fechou);
    // Still the one question from the first post: neither of the two later refusals asked
    // anything.
    EXPECT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_TRUE(NadaGravado());

    // Another delivery day passes, and clears the refusal.
    Grava("DATA_ENTREGA", Variant(TDateTime::EncodeDate(2024, 5, 24)));
    EXPECT_FALSE(lista->vValidouDuplicidadePedido);
    EXPECT_EQ(Coluna("PEDIDO_CLIENTE"), "OC-77");

    // Yes saves the same day.
    Edita();
    dialogs.Answer(mrYes);
    // The 24th was stored by the previous save, so going back to the 23rd meets the duplicate
    // again. The cleared flag makes it a new question, the second in all, and Yes lets the save
    // through.
    Grava("DATA_ENTREGA", Variant(TDateTime::EncodeDate(2024, 5, 23)));
    EXPECT_EQ(dialogs.Messages().size(), 2u);
}

// A discount is refused only above its ceiling: 5 against a ceiling of 5 passes. A ceiling of 0
// means no limit, so a DESCONTO_DUPLICATA of 40 passes as well.
TEST_F(PedidoGravacaoValidaFixture, DescontoIgualAoMaximoOuSemMaximoPassa)
{
    AbreLista();
    detalhe.promocional = 5;
    detalhe.financeiro = 0; // no cap
    Campo("DESCONTO_PROMOCIONAL")->SetValue(Variant(5));
    Campo("DESCONTO_DUPLICATA")->SetValue(Variant(40));
    Salva();
    EXPECT_TRUE(dialogs.Messages().empty());
}

// Four agreements compete for the order, and the winner is deleted after each save to reveal the
// next. The expected values run 3, 1, 9 and then empty: the customer's row, the company's, the
// head office's, and none once only the other company's row is left.
TEST_F(PedidoGravacaoValidaFixture, AcordoPorEspecificidadeComVaziosPrimeiroERedeNoFim)
{
    // A second valid species so that each save changes the species.
    db.insert("TELVO_FIN.ESPECIE_COBRANCA", {{"ID_ESPECIE_COBRANCA", num(2)}, {"DESCRICAO", text("Pix")}});
    db.insert("TELVO_FIN.ESPECIE_COBRANCA_REPRES",
              {{"CODIGO_REPRESENTANTE", num(20)}, {"ID_ESPECIE_COBRANCA", num(2)}});
    // Customer 200 carries this same number as its CGC, which makes it the head office of customer
    // 100. Agreement 3 reaches the order only through this link and its INCLUIR_REDE of 1.
    db.exec("UPDATE TELVO_FIN.CLIENTE SET CGC_MATRIZ = '99000000000100' WHERE CODIGO_CLIENTE = 100");
    db.insert("TELVO_FIN.CLIENTE", {{"CODIGO_CLIENTE", num(200)}, {"CGC", text("99000000000100")}});
    // The two added percentages are fixed and differ, so the result also tells which discount was
    // used: 1 goes with the instruction discount, 0.5 with the financial one.
    const auto acordo = [this](int id, const dbserver::Value &empresa, const dbserver::Value &cliente,
                               double financeiro, double instrucao, int rede) {
        db.insert("TELVO_VEN.CONDICAO_DESCONTO", {{"ID_CONDICAO_DESCONTO", num(id)},
                                                  {"CODIGO_EMPRESA", empresa},
                                                  {"CODIGO_CLIENTE", cliente},
                                                  {"DESCONTO_FINANCEIRO", num(financeiro)},
                                                  {"DESCONTO_FINANCEIRO_ACRESCIDO", num(0.5)},
                                                  {"DESCONTO_INSTRUCAO", num(instrucao)},
                                                  {"DESCONTO_INSTRUCAO_ACRESCIDO", num(1)},
                                                  {"INCLUIR_REDE", num(rede)}});
    };
    acordo(1, num(1), dbserver::Value::null(), 1, 0, 0);   // the company's
    acordo(2, dbserver::Value::null(), num(100), 0, 3, 0); // the customer's, any company
    acordo(3, num(1), num(200), 9, 0, 1);                  // the head office's, for its network
    acordo(4, num(2), dbserver::Value::null(), 7, 0, 0);   // another company's
    AbreLista();
    int especie = 1;
    const auto grava = [&] {
        // Switches between 1 and 2: the first call gives 3 - 1 = 2, the next 3 - 2 = 1. Each save
        // thus changes the species, and the agreement is looked up again.
        especie = 3 - especie;
        Grava("ID_ESPECIE_COBRANCA", Variant(especie));
        Edita();
    };
    // An empty company sorts first in descending order: the customer's row wins.
    grava();
    EXPECT_EQ(Campo("CONDICAO_DESCONTO_VALOR")->AsFloat(), 3);
    EXPECT_EQ(Campo("CONDICAO_DESCONTO_ACRESCER")->AsFloat(), 1);
    db.exec("DELETE FROM TELVO_VEN.CONDICAO_DESCONTO WHERE ID_CONDICAO_DESCONTO = 2");
    grava();
    EXPECT_EQ(Campo("CONDICAO_DESCONTO_VALOR")->AsFloat(), 1);
    EXPECT_EQ(Campo("CONDICAO_DESCONTO_ACRESCER")->AsFloat(), 0.5);
    db.exec("DELETE FROM TELVO_VEN.CONDICAO_DESCONTO WHERE ID_CONDICAO_DESCONTO = 1");
    grava();
    EXPECT_EQ(Campo("CONDICAO_DESCONTO_VALOR")->AsFloat(), 9);
    db.exec("DELETE FROM TELVO_VEN.CONDICAO_DESCONTO WHERE ID_CONDICAO_DESCONTO = 3");
    grava();
    // Agreement 4 belongs to company 2 and does not apply. Both columns must be emptied, or the
    // order would keep the 9 of the agreement just deleted.
    EXPECT_TRUE(Campo("CONDICAO_DESCONTO_VALOR")->IsNull());
    EXPECT_TRUE(Campo("CONDICAO_DESCONTO_ACRESCER")->IsNull());
    lista->MainTable->Cancel();
}

// The network distribution of the items is deleted on one transition only, a stored 1 saved as 0.
// The saves go 0 to 0, 0 to 1 and 1 to 0, and the row survives the first two.
TEST_F(PedidoGravacaoValidaFixture, DistribuicaoDaRedeExcluidaSoQuandoUmGravadoViraZero)
{
    const auto distribuicao = [this] { return db.count("TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE"); };
    db.insert("TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE", {{"ID_PEDIDO_DISTRIBUICAO_REDE", num(1)},
                                                     {"SEQUENCIAL_ITEM_PEDIDO", num(1)},
                                                     {"CODIGO_CLIENTE_1", num(100)}});
    AbreLista();
    Grava("DISTRIBUICAO_REDE", Variant(0)); // 0 stays 0
    EXPECT_EQ(distribuicao(), 1);
    Edita();
    Grava("DISTRIBUICAO_REDE", Variant(1));
    EXPECT_EQ(distribuicao(), 1);
    Edita();
    Campo("DISTRIBUICAO_REDE")->SetValue(Variant(0));
    EXPECT_EQ(distribuicao(), 1); // not before the save
    Salva();
    EXPECT_EQ(distribuicao(), 0);
}

// Makes the checks write all they can and then refuse at the last step, to show that an enclosing
// transaction takes every one of those writes back while the edited row and the window keep what
// they were told.
TEST_F(PedidoGravacaoValidaFixture, EscritasDasVerificacoesDesfeitasQuandoUmPassoSeguinteRecusa)
{
    db.exec("UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET GERAR_NOTA_REMESSA = 1");
    db.insert("TELVO_FIN.CLIENTE",
              {{"CODIGO_CLIENTE", num(101)}, {"TIPO_PESSOA", text("J")}, {"CGC", text("11")}});
    db.insert("TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE",
              {{"ID_PEDIDO_DISTRIBUICAO_REDE", num(1)}, {"SEQUENCIAL_ITEM_PEDIDO", num(1)}});
    // The stored value must be 1 for the change to 0 below to delete the distribution row.
    db.exec("UPDATE TELVO_VEN.PEDIDO SET DISTRIBUICAO_REDE = 1");
    // Category 2 is given to representative 20 here and to the product's tax group below;
    // otherwise the category checks would refuse before the later steps had written anything.
    db.insert("TELVO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE",
              {{"SEQUENCIAL_CATEGORIA_PEDIDO", num(2)}, {"CODIGO_REPRESENTANTE", num(20)}});
    db.insert("TELVO_VEN.ITEM_GRUPO_ICMS",
              {{"GRUPO_ICMS", num(40)}, {"DESTINO", num(5)}, {"SEQUENCIAL_CATEGORIA_PEDIDO", num(2)}});
    db.exec("UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET GERAR_NOTA_REMESSA = 1");
    AbreLista();
    registro->resultado = 1;
    detalhe.consultaSefaz = true;
    // The reserved number counts only while its panel is visible; with it, number 300 and its
    // series produce the one INUTILIZACAO_NFE row expected below.
    detalhe.visiveis.insert(QStringLiteral("pnlNumeroReservado"));
    Campo("NUMERO_RESERVADO_NOTA")->SetValue(Variant(300));
    Campo("SERIE_RESERVADO_NOTA")->SetValue(Variant(QStringLiteral("1")));
    Campo("SEQUENCIAL_CATEGORIA_PEDIDO")->SetValue(Variant(2)); // the registry asked again
    Campo("CODIGO_CLIENTE_REMESSA")->SetValue(Variant(101));
    Campo("DISTRIBUICAO_REDE")->SetValue(Variant(0));
    Campo("CODIGO_MODALIDADE_FRETE")->SetValue(Variant(1));
    Campo("COBRAR_FRETE_VENDA")->SetValue(Variant(1)); // refused by the last step
    dialogs.Answer(mrOk);
    {
        // Never committed, so leaving the block undoes what the checks wrote. The counts inside
        // the block matter as much as those after it: they prove that the writes had happened
        // before the refusal.
        TTransaction salva(database, TransactionPolicy::OwnOrSavepoint);
        EXPECT_THROW(lista->MainTable->Post(), EAbort);
        EXPECT_EQ(db.count("TELVO_MAT.INUTILIZACAO_NFE"), 1);
        // One row for the order's customer 100 and one for the shipping-note customer 101, since
        // the registry answers 1 for both. The block history gains two rows for the same reason.
        EXPECT_EQ(db.count("TELVO_FIN.OCORRENCIA_CLIENTE"), 2);
        EXPECT_EQ(db.count("TELVO_FIN.HISTORICO_BLOQUEIO_CLIENTE"), 2);
        EXPECT_EQ(db.count("TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE"), 0);
    }
    EXPECT_EQ(db.count("TELVO_MAT.INUTILIZACAO_NFE"), 0);
    EXPECT_EQ(db.count("TELVO_FIN.OCORRENCIA_CLIENTE"), 0);
    EXPECT_EQ(db.count("TELVO_FIN.HISTORICO_BLOQUEIO_CLIENTE"), 0);
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE"), 1);
    // The derived columns stay in the edited row.
    EXPECT_EQ(Campo("SITUACAO_SINTEGRA")->AsString(), QStringLiteral("B"));
    EXPECT_EQ(Campo("SITUACAO_SEFAZ_REMESSA")->AsString(), QStringLiteral("B"));
    EXPECT_EQ(detalhe.textoSefaz, QStringLiteral("NÃO HABILITADO - VENDA BLOQUEADA!"));
    EXPECT_FALSE(detalhe.habilitaPedido);
    EXPECT_EQ(detalhe.remessaNegativada, 1);
    lista->MainTable->Cancel();
}

// The query that finds the shipping-note customer inactive does not stop the save that made it:
// order 10 is stored with status B. The block it records then refuses order 11, which names the
// same customer.
TEST_F(PedidoGravacaoValidaFixture, RemessaNegativadaPelaConsultaBloqueiaOPedidoSeguinte)
{
    db.exec("UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET GERAR_NOTA_REMESSA = 1");
    db.insert("TELVO_FIN.CLIENTE",
              {{"CODIGO_CLIENTE", num(101)}, {"TIPO_PESSOA", text("J")}, {"CGC", text("11")}});
    Pedido(11);
    AbreLista();
    registro->resultado = 1;
    detalhe.consultaSefaz = true;
    Grava("CODIGO_CLIENTE_REMESSA", Variant(101));
    EXPECT_EQ(Coluna("SITUACAO_SEFAZ_REMESSA"), "B");
    EXPECT_EQ(detalhe.remessaNegativada, 1);
    // Customer 101 has a number of its own, so this shows that the shipping-note customer was
    // asked about and not the order's.
    EXPECT_EQ(registro->cnpj, QStringLiteral("11"));

    // The first save ended the edit of order 10; order 11 has to be located and put in edit before
    // its fields can be set.
    ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(11)));
    Edita();
    Campo("CODIGO_CLIENTE_REMESSA")->SetValue(Variant(101));
    dialogs.Answer(mrOk);
    EXPECT_THROW(lista->MainTable->Post(), EAbort);
    EXPECT_EQ(dialogs.Texts(),
              QStringList{QStringLiteral("Não é possível gravar o Pedido porque o Cliente da Nota de "
                                         "Remessa está \"NEGATIVADO - INATIVO NA SEFAZ\"!")});
    lista->MainTable->Cancel();
}

// Calls the shipping-note status directly, without a save. The registry is left alone even though
// the window's switch for the query is on: first the category has no shipping note, then the
// customer is empty.
TEST_F(PedidoGravacaoValidaFixture, SituacaoSefazDaRemessaSemClienteOuSemNotaDeRemessa)
{
    db.insert("TELVO_FIN.CLIENTE",
              {{"CODIGO_CLIENTE", num(101)}, {"TIPO_PESSOA", text("J")}, {"CGC", text("11")}});
    db.exec("INSERT INTO TELVO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, "
            "TIPO, "
            "TIPO_MOTIVO) VALUES (1, 101, SYSDATE - 5, 'L', 7)");
    AbreLista();
    detalhe.consultaSefaz = true;
    // A category without shipping note: no query, the column emptied, the panel by the history.
    Campo("SITUACAO_SEFAZ_REMESSA")->SetValue(Variant(QStringLiteral("H")));
    Campo("CODIGO_CLIENTE_REMESSA")->SetValue(Variant(101));
    lista->ConsultaClienteNotaRemessaSituacaoSEFAZ();
    EXPECT_TRUE(Campo("SITUACAO_SEFAZ_REMESSA")->IsNull());
    EXPECT_EQ(registro->consultas, 0);
    // A history row with reason 7 is enough to show the panel, even one of type L that is five
    // days old.
    EXPECT_EQ(detalhe.remessaNegativada, 1);
    // No shipping-note customer: emptied and hidden.
    Campo("CODIGO_CLIENTE_REMESSA")->SetValue(Variant());
    lista->ConsultaClienteNotaRemessaSituacaoSEFAZ();
    // The recorder starts at -1, so 0 means that the window was really told to hide the panel.
    EXPECT_EQ(detalhe.remessaNegativada, 0);
    lista->MainTable->Cancel();
}

// One registry answer and what it must lead to: the status returned, and how many consultation and
// block rows are written. When falha is set, the registry raises and resultado is not used.
struct SefazResultadoCase : casetable::NamedCase
{
    int resultado;
    bool falha;
    QString situacao;
    int ocorrencias, bloqueios;
};

class SefazResultado : public PedidoValidacaoFixture, public ::testing::WithParamInterface<SefazResultadoCase>
{
};

// Asks for the status directly, without a save, so the rows counted come from the query alone.
TEST_P(SefazResultado, SituacaoELinhasPeloResultado)
{
    const SefazResultadoCase &c = GetParam();
    AbreLista();
    registro->resultado = c.resultado;
    registro->falha = c.falha;
    EXPECT_EQ(lista->consultaSituacaoSefazCliente(100, 1), c.situacao);
    // The double records its arguments before it raises, so these two checks hold for the failing
    // case too.
    EXPECT_EQ(registro->cnpj, QStringLiteral("12345678000195"));
    EXPECT_EQ(registro->uf, QStringLiteral("RS"));
    // The answer is filed under the customer's number, the day and the extension: on 5 March 2024
    // the name would be 1234567800019505032024.xml.
    const std::string arquivo =
        "12345678000195" + QDate::currentDate().toString("ddMMyyyy").toStdString() + ".xml";
    EXPECT_EQ(
        db.count("TELVO_FIN.OCORRENCIA_CLIENTE",
                 "CODIGO_CLIENTE = 100 AND TIPO_CONSULTA = 'Z' AND TIPO_OCORRENCIA = 0 AND "
                 "HISTORICO = 'Consulta Automática Sefaz' AND USUARIO = 'TESTE' AND DATA IS NOT NULL AND "
                 "DATA_CRIACAO IS NOT NULL AND NOME_ARQUIVO = '" +
                     arquivo + "' AND ARQUIVO = '<retConsCad><cStat>111</cStat></retConsCad>'"),
        c.ocorrencias);
    EXPECT_EQ(db.count("TELVO_FIN.HISTORICO_BLOQUEIO_CLIENTE",
                       "CODIGO_CLIENTE = 100 AND MOTIVO = 'NEGATIVADO - INATIVO NA SEFAZ' AND TIPO = 'B' AND "
                       "USUARIO = 'TESTE' AND TIPO_MOTIVO = 7 AND DATA IS NOT NULL"),
              c.bloqueios);
    lista->MainTable->Cancel();
}

// Only 1 blocks the customer. 0, 2 and -1 count as enabled and are logged; 9, any unlisted value
// such as 5, and an exception give N and write nothing. The exception case keeps resultado at 0,
// which alone would give H, so its N can only come from the raise.
INSTANTIATE_TEST_SUITE_P(
    Registro, SefazResultado,
    ::testing::Values(SefazResultadoCase{{"Habilitado"}, 0, false, QStringLiteral("H"), 1, 0},
                      SefazResultadoCase{{"DoisComoHabilitado"}, 2, false, QStringLiteral("H"), 1, 0},
                      SefazResultadoCase{{"SemResposta"}, -1, false, QStringLiteral("H"), 1, 0},
                      SefazResultadoCase{{"NaoHabilitado"}, 1, false, QStringLiteral("B"), 1, 1},
                      SefazResultadoCase{{"Nove"}, 9, false, QStringLiteral("N"), 0, 0},
                      SefazResultadoCase{{"OutroValor"}, 5, false, QStringLiteral("N"), 0, 0},
                      SefazResultadoCase{{"Excecao"}, 0, true, QStringLiteral("N"), 0, 0}),
    casetable::CaseName);

// A customer of person type F is taken as enabled without asking the registry, so no consultation
// row is written either.
TEST_F(PedidoGravacaoValidaFixture, PessoaFisicaHabilitadaSemConsulta)
{
    db.exec("UPDATE TELVO_FIN.CLIENTE SET TIPO_PESSOA = 'F'");
    AbreLista();
    EXPECT_EQ(lista->consultaSituacaoSefazCliente(100, 1), QStringLiteral("H"));
    EXPECT_EQ(registro->consultas, 0);
    EXPECT_EQ(db.count("TELVO_FIN.OCORRENCIA_CLIENTE"), 0);
    lista->MainTable->Cancel();
}

// With no factory registered, the default registry answers -1, which the status table above treats
// as enabled. A registered factory is asked once for each form created, and the form keeps the
// object in F_SEFAZ.
TEST_F(PedidoGravacaoValidaFixture, RegistroPadraoSemIntegracaoRespondeSemResposta)
{
    pedido::RegistraFabricaRegistroSefaz({});
    const auto padrao = pedido::CriaRegistroSefaz();
    EXPECT_EQ(padrao->ConsultaCNPJ(1, QStringLiteral("12345678000195"), QStringLiteral("RS")), -1);
    int criados = 0;
    pedido::RegistraFabricaRegistroSefaz([&criados] {
        ++criados;
        return std::make_unique<RegistroSefazRoteirizado>();
    });
    // Created directly and not through AbreLista, which would replace F_SEFAZ with its own double
    // and hide what the factory delivered.
    FormPtr<TF_DigitacaoPedido> outra(CreateForm<TF_DigitacaoPedido>());
    EXPECT_EQ(criados, 1);
    EXPECT_NE(dynamic_cast<RegistroSefazRoteirizado *>(outra->F_SEFAZ.get()), nullptr);
    // The factory is shared by the whole process and holds a reference to the local criados; it
    // must be removed before this test ends, or a later form would call it.
    pedido::RegistraFabricaRegistroSefaz({});
}

TEST_F(PedidoGravacaoValidaFixture, SituacaoSefazMostradaNaJanelaAoTrocarDeCliente)
{
    db.insert("TELVO_FIN.CLIENTE_REPRESENTANTE",
              {{"CODIGO_CLIENTE", num(100)}, {"CODIGO_REPRESENTANTE", num(21)}});
    AbreLista();
    detalhe.consultaSefaz = true;
    // Makes the first query fail. The save must still go through, with status N stored and the
    // window told so.
    registro->falha = true;
    // The category changes back and forth: the status is asked on each change.
    db.insert("TELVO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE",
              {{"SEQUENCIAL_CATEGORIA_PEDIDO", num(2)}, {"CODIGO_REPRESENTANTE", num(20)}});
    db.insert("TELVO_VEN.ITEM_GRUPO_ICMS",
              {{"GRUPO_ICMS", num(40)}, {"DESTINO", num(5)}, {"SEQUENCIAL_CATEGORIA_PEDIDO", num(2)}});
    Grava("SEQUENCIAL_CATEGORIA_PEDIDO", Variant(2));
    EXPECT_EQ(Coluna("SITUACAO_SINTEGRA"), "N");
    EXPECT_EQ(detalhe.textoSefaz, QStringLiteral("Não foi possível consultar..."));
    // Of the outcomes tested, only the failed query passes true here; enabled and blocked
    // customers both pass false.
    EXPECT_TRUE(detalhe.habilitaPedido);
    Edita();
    registro->falha = false;
    registro->resultado = 0;
    Grava("SEQUENCIAL_CATEGORIA_PEDIDO", Variant(1));
    EXPECT_EQ(Coluna("SITUACAO_SINTEGRA"), "H");
    EXPECT_EQ(detalhe.textoSefaz, QStringLiteral("HABILITADO"));
    EXPECT_FALSE(detalhe.habilitaPedido);
    // Unchanged customer and category: not asked.
    Edita();
    Grava("PEDIDO_CLIENTE", Variant(QStringLiteral("OC-78")));
    // One query for each of the two category changes; the last save, which touched only
    // PEDIDO_CLIENTE, added none.
    EXPECT_EQ(registro->consultas, 2);
}

} // namespace
