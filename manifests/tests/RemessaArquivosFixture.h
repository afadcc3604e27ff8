/*
 * Puts an invoiced shipment with its boxes into the test database, drives the export dialog from
 * the record window and reads back what was stored. A test calls RemessaComCaixas first, may then
 * attach a file layout, and runs its steps through Exporta. CaixasExportadas instead writes the
 * exported rows directly, for tests that need them without an export, and relies on the item link
 * that RemessaComCaixas sets. Keys are derived from the shipment's id, so different shipments can
 * live in one test and a test can predict its keys.
 */
#pragma once

// The warehouse files of a storage shipment on the shipments' fixture:
// company 1 mails through a fake SMTP server (port 0 until a test starts
// one), warehouse 2 exchanges files with the address
// "armazem@frionorte.com.br", warehouse 3 works by a printed list. A
// shipment with boxes is invoiced (its order 9000 + key in "F"), one item of
// product 0501 whose boxes have production records. The layouts are the
// tests' own.

#include "RemessaFixture.h"

#include "U_RemessaArmazemDetalheExportar.h"

#include "SmtpServer.h"

#include <vector>

class RemessaArquivosFixture : public RemessaFixture
{
public:
    // Runs after the base constructor and only updates, so the company and warehouse rows have to
    // exist by then; without them these statements would change nothing.
    RemessaArquivosFixture()
    {
        db.exec("UPDATE TELVO_FIS.EMPRESA SET SMTP = '127.0.0.1', POP3 = 110, PORTA = 0, "
                "MAIL_FATURAMENTO_SAIDA = 'faturamento@matriz.com.br', SENHA_FATURAMENTO = 'senha', "
                "UTILIZA_AUTENTICACAO_SERVIDOR = 0, POSSUI_CONEXAO_SEGURA_SSL = 0");
        // DECODE gives 'A' to warehouse 2 and 'M' to every other one, which is how warehouse 3
        // ends up with the printed list.
        db.exec("UPDATE TELVO_VEN.ARMAZEM_EXPORTACAO SET E_MAIL = 'armazem@frionorte.com.br', "
                "FORMA_INTEGRACAO = DECODE(ID_ARMAZEM_EXPORTACAO, 2, 'A', 'M')");
    }

    // One box of a shipment. With comData false the production date is stored as null, while the
    // expiry date stays filled.
    struct Caixa
    {
        double numero;
        double peso;
        bool comData = true;
    };

    // Shipment `id` in `situacao` with its item `id` * 10 of product 0501
    // and the boxes, numbered from `id` * 100 + 1; its order is invoiced
    // unless `pedido` says otherwise.
    void RemessaComCaixas(double id, const char *situacao, const std::vector<Caixa> &caixas,
                          double armazem = 2, const char *pedido = "F")
    {
        using testdb::num;
        using testdb::text;
        // Shipment 7 gets order 9007 and item 70. The item number serves both the order's item and
        // the shipment's item.
        const double ped = 9000 + id, item = id * 10;
        db.insert("TELVO_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", num(ped)},
                                       {"NUMERO_PEDIDO", num(ped)},
                                       {"CODIGO_EMPRESA", num(1)},
                                       {"CODIGO_CLIENTE", num(500)},
                                       {"SITUACAO", text(pedido)}});
        db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(item)},
                                            {"SEQUENCIAL_PEDIDO", num(ped)},
                                            {"SEQUENCIAL_PRODUTO", num(1)},
                                            {"QUANTIDADE", num(double(caixas.size()))}});
        Remessa(id, situacao, armazem, ped);
        // The shipment's item carries the sum of its boxes, for example 12.5 + 3.25 = 15.75, with
        // their count as the quantity, so item and boxes agree.
        double peso = 0;
        for (const Caixa &c : caixas)
            peso += c.peso;
        Item(item, id, 1, double(caixas.size()), 20, double(caixas.size()), peso);
        // Ties the shipment's item to the order's item, through which the boxes are found. Both
        // have the same number, so one bound value serves the two places.
        db.exec("UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM SET SEQUENCIAL_ITEM_PEDIDO = :ITEM "
                "WHERE ID_REMESSA_ARMAZENAGEM_ITEM = :ITEM",
                {{"ITEM", num(item)}});
        int n = 0;
        for (const Caixa &c : caixas) {
            // Shipment 7 numbers its boxes 701, 702 and so on. A hundred fit; the next would take
            // 801, the first key of shipment 8.
            const double lote = id * 100 + ++n;
            db.insert("TELVO_VEN.ITEM_PEDIDO_LOTE",
                      {{"ID_ITEM_PEDIDO_LOTE", num(lote)},
                       {"SEQUENCIAL_ITEM_PEDIDO", num(item)},
                       {"SEQUENCIAL_PRODUTO", num(1)},
                       {"NUMERO_CAIXA", num(c.numero)},
                       {"PESO", num(c.peso)},
                       {"QUANTIDADE", num(1)},
                       {"DATA_PRODUCAO", c.comData ? testdb::date(2024, 5, 2) : dbserver::Value::null()},
                       {"DATA_VALIDADE", testdb::date(2024, 8, 30)}});
            // The production record shares the lot's key and box number. Its tare of 0.5 is what
            // turns a net 12.5 into the gross 13 of the printed list.
            db.insert("TELVO_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", num(lote)},
                                                 {"NUMERO_CAIXA", num(c.numero)},
                                                 {"ID_ITEM_PEDIDO_LOTE", num(lote)},
                                                 {"PESO", num(c.peso)},
                                                 {"TARA_CAIXA", num(0.5)},
                                                 {"QUANTIDADE", num(4)}});
        }
    }

    // One field of a layout. A null formato is stored as a null column, and positions count from
    // 1.
    struct Campo
    {
        const char *nome, *tipo, *formato;
        double tamanho, posicao;
    };

    // Layout `layout` of one record with `sql` and the fields; the
    // warehouse's shipment or return layout.
    void Layout(double layout, const std::string &sql, const std::vector<Campo> &campos, const char *coluna)
    {
        using testdb::num;
        using testdb::text;
        // One number keys both the layout and its single record, and the fields count on from that
        // number times 100, so layouts with different numbers don't collide.
        db.insert("TELVO_VEN.LAYOUT_IMP_REGISTRO", {{"ID_LAYOUT_IMP_REGISTRO", num(layout)},
                                                    {"ID_LAYOUT_IMP", num(layout)},
                                                    {"SQL_ATUALIZACAO", text(sql)}});
        int n = 0;
        for (const Campo &c : campos)
            db.insert("TELVO_VEN.LAYOUT_IMP_CAMPO",
                      {{"ID_LAYOUT_IMP_CAMPO", num(layout * 100 + ++n)},
                       {"ID_LAYOUT_IMP_REGISTRO", num(layout)},
                       {"NOME", text(c.nome)},
                       {"TIPO", text(c.tipo)},
                       {"FORMATO", c.formato ? text(c.formato) : dbserver::Value::null()},
                       {"TAMANHO", num(c.tamanho)},
                       {"POSICAO_INICIAL", num(c.posicao)}});
        // The column name is joined into the text because a bind variable can only stand for a
        // value. Only warehouse 2 receives the layout.
        db.exec("UPDATE TELVO_VEN.ARMAZEM_EXPORTACAO SET " + std::string(coluna) +
                    " = :LAYOUT WHERE ID_ARMAZEM_EXPORTACAO = 2",
                {{"LAYOUT", num(layout)}});
    }

    // The export dialog of shipment `id`, opened by "&Exportar", with
    // `acao` run in it.
    using AcaoExportar = std::function<void(TF_RemessaArmazemDetalheExportar &)>;
    void Exporta(double id, const AcaoExportar &acao)
    {
        // The script for the dialog has to be in place before the click, since a modal dialog runs
        // inside Click and returns only once it is closed.
        Altera(id, [&](TF_RemessaArmazemDetalhe &d) {
            bool aberto = false;
            ModalScript dialogo;
            dialogo.Then([&](TForm &f) {
                aberto = true;
                // Casting to a reference throws if another form opens, so a test can't go on with
                // the wrong window.
                acao(dynamic_cast<TF_RemessaArmazemDetalheExportar &>(f));
                // If the steps left the dialog open, as after a refused save, it is closed here;
                // otherwise the modal run would not end.
                if (f.ModalResult() == mrNone)
                    dynamic_cast<TFilter5 &>(f).SpeedButton1->Click();
            });
            d.B_Exportar->Click();
            // Catches a click that only showed a message or did nothing, in which case the steps
            // would never have run and their checks would pass unseen.
            EXPECT_TRUE(aberto) << "the export dialog did not open";
            Sai(d);
        });
    }

    // The boxes of shipment `id` as exported, each row keyed by its box.
    void CaixasExportadas(double id)
    {
        // Each row takes the key of its lot, 701 for the first box of shipment 7, and starts
        // unchecked. The join yields nothing unless RemessaComCaixas ran before, and the
        // shipment's state is left alone.
        db.exec("INSERT INTO TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA (ID_REMESSA_ARMAZENAGEM_EXP, "
                "ID_REMESSA_ARMAZENAGEM_ITEM, ID_REMESSA_ARMAZENAGEM, ID_ITEM_PEDIDO_LOTE_ORIGEM, "
                "CODIGO_PRODUTO, "
                "CODIGO_BARRA, PESO, QUANTIDADE, PALETE, LOTE_ENVIADO, CONFERIDO) "
                "SELECT L.ID_ITEM_PEDIDO_LOTE, I.ID_REMESSA_ARMAZENAGEM_ITEM, I.ID_REMESSA_ARMAZENAGEM, "
                "L.ID_ITEM_PEDIDO_LOTE, '0501', TO_CHAR(L.NUMERO_CAIXA), L.PESO, 1, 0, '0', 0 "
                "FROM TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM I JOIN TELVO_VEN.ITEM_PEDIDO_LOTE L "
                "ON L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO WHERE I.ID_REMESSA_ARMAZENAGEM = :ID",
                {{"ID", testdb::num(id)}});
    }

    // The query has to use :ID, the only value bound. The bytes come back undecoded, so a file can
    // be compared exactly.
    std::string Texto(const std::string &sql, double id)
    {
        return db.value(sql, {{"ID", testdb::num(id)}}).bytes;
    }
    std::string ArquivoGerado(double id)
    {
        return Texto(
            "SELECT ARQUIVO_GERADO FROM TELVO_VEN.REMESSA_ARMAZENAGEM WHERE ID_REMESSA_ARMAZENAGEM = :ID",
            id);
    }
    std::int64_t Exportadas(double id)
    {
        // The cast makes the key read 7; to_string on a double would write 7.000000.
        return db.count("TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA",
                        "ID_REMESSA_ARMAZENAGEM = " + std::to_string(static_cast<long long>(id)));
    }
};
