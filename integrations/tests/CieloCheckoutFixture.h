/*
 * Seeds a database with one card order and runs checkout operations on it against a fake acquirer.
 * The constructor writes the rows and the token route; a test then adjusts rows, sets the answers
 * it wants and calls Opera, which runs one operation on a new checkout and leaves the answer's
 * text in retorno. The remaining helpers read the order and its card history back, so that a test
 * can compare them before and after. The wait and the connection factory are read at the moment of
 * the call and must be set before it.
 */
#pragma once

// A card order on the checkout fake: species 91 served by API 1, species 93
// by another kind of integration, order 7001 (number 501) with a link, an
// acquirer's order number and three items, the token valid for a day. The
// operations run with short waits.

#include "CheckoutApiFake.h"
#include "Cielo_API_Checkout.h"

#include "TestDatabase.h"

#include <string>

using OperacaoCartao = QString (TCieloCheckout::*)(const QString &, QString &);

// Differs from the token stored at the start, so a test can tell from the Authorization header
// which of the two was sent.
inline const std::string TokenNovo = "token-novo-do-checkout";

// A plain struct with public members, so that a test can inherit it, pass it to a preparing
// function or make a new one for each round of a loop.
struct CartaoMundo : CheckoutApiMundo
{
    CartaoMundo()
    {
        using testdb::text;
        using V = dbserver::Value;
        // The checkout takes kind 1; species 93, with kind 2 on the same API, is there to be
        // refused.
        db.exec("INSERT INTO TELVO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, ID_INTEGRACAO_API, "
                "TIPO_INTEGRACAO_API) VALUES (91, 'Cartão (link)', 1, 1)");
        db.exec("INSERT INTO TELVO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, ID_INTEGRACAO_API, "
                "TIPO_INTEGRACAO_API) VALUES (93, 'Boleto (API)', 1, 2)");
        // The amount asked is 110% of the order's total: 179.70 becomes 197.67, sent as 19767.
        db.exec(
            "INSERT INTO TELVO_VEN.REGRA_PRE_AUTORIZACAO (ID_ESPECIE_COBRANCA, PERCENTUAL) VALUES (91, 110)");
        db.exec(
            "INSERT INTO TELVO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, NUMERO_PEDIDO, CODIGO_CLIENTE, "
            "SITUACAO, ID_ESPECIE_COBRANCA, ID_LINK, URL_LINK, ORDER_NUMBER_LINK, CARTAO_SITUACAO, "
            "DATA_ENTREGA) VALUES (7001, 1, 501, 1001, 'A', 91, 'LINK-1', 'https://c.l/1', 'ORD-1', 'P', "
            ":ENTREGA)",
            {{"ENTREGA", V::fromDate(MomentoDoTeste().Days() + 2)}});
        db.setClock(2024, 5, 22, 10, 30, 15);
        Produto(1, "Picanha Bovina Resfriada", "KG", 0);
        Produto(2, "Linguica Toscana", "KG", 2.5);
        Produto(3, "Carvao 5kg", "UN", 0);
        // The three unit types weigh differently: P uses its own weight of 12.345 kg, U multiplies
        // 4 pieces by the product's net 2.5 kg to give 10 kg, and C counts its 3 as 3 kg.
        Item(1, 1, "P", 10, 12.345, 0, 10, 1, "L");
        Item(2, 2, "U", 4, 0, 0, 8, 0, "");
        Item(3, 3, "C", 3, 0, 0, 15.9, 0, "");
        db.exec("UPDATE TELVO_MAT.INTEGRACAO_API SET VALIDADE_TOKEN = :V WHERE ID_INTEGRACAO_API = 1",
                {{"V", V::fromDate(MomentoDoTeste().Days() + 1)}});
        // This route is reached just when an operation finds the stored token expired or empty;
        // 1200 seconds make the new one valid for 20 minutes.
        fake.Responde("POST", "Token",
                      loopback::Reply(200,
                                      R"({"access_token":")" + TokenNovo +
                                          R"(","token_type":"bearer","expires_in":1200})",
                                      "application/json"));
    }

    // A net weight of 0 is stored as NULL, which is how a product without one is made.
    void Produto(int seq, const std::string &descricao, const std::string &unidadePeso, double pesoLiquido)
    {
        db.exec("INSERT INTO TELVO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, "
                "CODIGO_UNIDADE_PESO, "
                "PESO_LIQUIDO) VALUES (:S, :C, :D, :U, :P)",
                {{"S", dbserver::Value::fromNumber(seq)},
                 {"C", testdb::text("P" + std::to_string(seq))},
                 {"D", testdb::text(descricao)},
                 {"U", testdb::text(unidadePeso)},
                 {"P", pesoLiquido ? dbserver::Value::fromNumber(pesoLiquido) : dbserver::Value::null()}});
    }

    void Item(int seq, int produto, const std::string &tipo, double quantidade, double peso, double expedida,
              double valor, int expedido, const std::string &embalagem, int pedido = 7001)
    {
        // Zero stands for an empty column in the two quantities and the weight; the unit price and
        // EXPEDIDO are written as given, zero included.
        const auto numero = [](double v) {
            return v ? dbserver::Value::fromNumber(v) : dbserver::Value::null();
        };
        db.exec("INSERT INTO TELVO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, "
                "SEQUENCIAL_PRODUTO, "
                "TIPO_UNIDADE_MEDIDA, QUANTIDADE, QUANTIDADE_PESO, QUANTIDADE_EXPEDIDO, VALOR_UNITARIO, "
                "EXPEDIDO, "
                "EMBALAGEM) VALUES (:S, :PED, :PR, :T, :Q, :QP, :QE, :VU, :E, :EMB)",
                {{"S", dbserver::Value::fromNumber(seq)},
                 {"PED", dbserver::Value::fromNumber(pedido)},
                 {"PR", dbserver::Value::fromNumber(produto)},
                 {"T", testdb::text(tipo)},
                 {"Q", numero(quantidade)},
                 {"QP", numero(peso)},
                 {"QE", numero(expedida)},
                 {"VU", dbserver::Value::fromNumber(valor)},
                 {"E", dbserver::Value::fromNumber(expedido)},
                 {"EMB", testdb::text(embalagem)}});
    }

    // The last amount sent (a history row) and the order's receivables.
    void Valores(double enviado, std::optional<double> titulos)
    {
        // On a new database the sequence gives this row id 1, which lets tests find the
        // operation's own row as id 2 or above.
        db.exec("INSERT INTO TELVO_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, "
                "SEQUENCIAL_PEDIDO, OPERACAO, VALOR, STATUS) VALUES "
                "(TELVO_VEN.SQ_HISTORICO_TRANSACAO_CARTAO.NEXTVAL, "
                "7001, 'A', :V, 1)",
                {{"V", dbserver::Value::fromNumber(enviado)}});
        // No amount means no receivable at all, which is not the same as a receivable of zero.
        if (!titulos)
            return;
        // The receivable's id is set to 1, so an amount can be given once per database.
        db.exec("INSERT INTO TELVO_FIN.TITULO_RECEBER (ID_TITULO_RECEBER, VALOR) VALUES (1, :V)",
                {{"V", dbserver::Value::fromNumber(*titulos)}});
        db.exec("INSERT INTO TELVO_FIN.RELACIONAMENTO_TITULO_RECEBER (ID_TITULO_RECEBER, SEQUENCIAL_PEDIDO) "
                "VALUES (1, 7001)");
    }

    // The client's wait for an answer: room for a loaded machine.
    int esperaRespostaMs = 1000;

    // Returns the operation's text: OK, or the reason it was refused or failed.
    QString Opera(OperacaoCartao operacao, const QString &pedido = QStringLiteral("7001"))
    {
        TCieloCheckout checkout;
        checkout.TempoConexaoMs = 2000;
        checkout.TempoRespostaMs = esperaRespostaMs;
        if (fabrica)
            checkout.FabricaConexao = fabrica;
        // Cleared so that an earlier answer cannot pass for this call's.
        retorno.clear();
        return (checkout.*operacao)(pedido, retorno);
    }

    // The argument is pasted into the SELECT, so it may be an expression as well as a column.
    std::string Pedido(const std::string &coluna)
    {
        return Texto("SELECT " + coluna + " FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 7001");
    }
    // Reads the row with the highest id, which is the last one written, whichever order it belongs
    // to.
    std::string Historico(const std::string &coluna)
    {
        return Texto("SELECT " + coluna +
                     " FROM TELVO_VEN.HISTORICO_TRANSACAO_CARTAO WHERE "
                     "ID_HISTORICO_TRANSACAO_CARTAO = (SELECT MAX(ID_HISTORICO_TRANSACAO_CARTAO) FROM "
                     "TELVO_VEN.HISTORICO_TRANSACAO_CARTAO)");
    }
    std::int64_t LinhasHistorico() { return db.count("TELVO_VEN.HISTORICO_TRANSACAO_CARTAO"); }
    // The order's card columns, to see that nothing changed.
    std::string EstadoPedido()
    {
        return Texto(
            "SELECT NVL(ID_LINK, '-') || '/' || NVL(URL_LINK, '-') || '/' || NVL(ORDER_NUMBER_LINK, "
            "'-') || '/' || NVL(SITUACAO, '-') || '/' || NVL(CARTAO_SITUACAO, '-') FROM TELVO_VEN.PEDIDO "
            "WHERE SEQUENCIAL_PEDIDO = 7001");
    }

    // When set, it supplies the operation's connection, which lets a test reach the session the
    // operation writes on.
    std::function<std::unique_ptr<TQuorvaneCheckoutConn>()> fabrica;
    QString retorno;
};
