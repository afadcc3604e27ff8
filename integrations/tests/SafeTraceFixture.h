/*
 * Builds the rows that traceability tests read, linking each shipped box back to the animal it
 * came from. Constructing SafeTraceWorld writes the whole default chain; its helpers and the free
 * functions can then extend it, and Abate can also write to another database. The chain runs from
 * order to item, item to box, box to production table, table to production order, and on through
 * the deboned batch and quarter to the slaughter record. Rows meet only through equal key numbers,
 * so a test that adds data must pick new keys and pass the same ones to every helper involved.
 */
#pragma once

// A small world of traceable meat on a fresh database: plant 1 (which
// integrates) and plant 2 (which does not), manifest 98001 with orders of a
// participating customer (95980, one box of meat slaughtered and deboned
// here), of a customer of the same group (95981, no boxes), of a customer
// outside (95982) and of plant 2 (95983). Helpers add boxes, received meat
// and meat deboned twice; a second database stands for the plant that
// supplied received meat.

#include "Exceptions.h"
#include "TDatabase.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace safetracetest {

using testdb::num;
using testdb::text;

// The keys are doubles, and whole numbers of this size are exact in a double, so equality and the
// arithmetic done on them below lose nothing.
inline constexpr double Romaneio = 98001;
inline constexpr double PedidoComCaixa = 95980;
inline constexpr double PedidoDoGrupo = 95981;
inline constexpr double PedidoDeFora = 95982;
inline constexpr double PedidoOutraEmpresa = 95983;

using testdb::date;

// The message of the exception the action raises; "<sem erro>" for none.
inline std::string Mensagem(const std::function<void()> &acao)
{
    // Only Exception and its subclasses are turned into text. Anything else leaves the function
    // and reaches the test, so it cannot be mistaken for "no error". An Exception with an empty
    // message gives "", which differs from the marker for no exception.
    try {
        acao();
    } catch (const Exception &e) {
        return e.Message().toStdString();
    }
    return "<sem erro>";
}

inline bool ComecaCom(const std::string &texto, const char *prefixo)
{
    // With start position 0, rfind can match only at index 0, so this tests the prefix without
    // searching the rest of the text. An empty prefix matches any text, and a prefix longer than
    // the text gives false.
    return texto.rfind(prefixo, 0) == 0;
}

// The origin of meat slaughtered at a plant: the animal `id`'s slaughter
// record, carcass, batch, purchase, property, reception and species, all
// keyed by `id`. Written into `db`, which may be the supplying plant's.
inline void Abate(testdb::TestDatabase &db, int id, int empresa)
{
    // Rows are written before the rows that refer to them. Since one number keys every table, a
    // second call on the same database needs another id.
    db.insert("TELVO_PEC.QUALIDADE_CARCACA",
              {{"ID_QUALIDADE_CARCACA", num(id)}, {"DESCRICAO", text("Mediana")}});
    db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", num(id)},
                                     {"NOME", text("José Açaí Pecuária")},
                                     {"CPF_CNPJ", text("123.456.789-01")}});
    db.insert("TELVO_FIN.CIDADE", {{"ID_CIDADE", num(id)},
                                   {"DESCRICAO", text("Cuiabá")},
                                   {"UF", text("MT")},
                                   {"LATITUDE", text("-15.6")},
                                   {"LONGITUDE", text("-56.1")}});
    // The postal code is derived from the id, so each animal gets its own link to its city: id
    // 98001 gives "7898001". The property below must build the same string to find this row.
    db.insert("TELVO_FIN.CEP", {{"CEP", text("78" + std::to_string(id))}, {"CODIGO_CIDADE", num(id)}});
    db.insert("TELVO_PEC.PROPRIEDADE_RURAL", {{"ID_PROPRIEDADE_RURAL", num(id)},
                                              {"DESCRICAO", text("Fazenda São João")},
                                              {"ID_ENTIDADE", num(id)},
                                              {"CEP", text("78" + std::to_string(id))},
                                              {"NIRF", text("NIRF-1")},
                                              {"NUMERO_CAR", text("CAR-1")}});
    // The purchase names the same entity as the property does, so seller and landowner are one
    // person here.
    db.insert("TELVO_PEC.ORDEM_COMPRA_GADO", {{"ID_ORDEM_COMPRA_GADO", num(id)},
                                              {"ID_PROPRIEDADE_RURAL", num(id)},
                                              {"ID_ENTIDADE_PROPRIETARIO", num(id)}});
    // The batch leads to the purchase, not to the reception. The reception below points at the
    // same purchase, which is therefore the only link between the slaughter and the notes and
    // transit permits.
    db.insert("TELVO_PEC.LOTE_ABATE", {{"ID_LOTE_ABATE", num(id)},
                                       {"DATA", date(2026, 3, 1, 6, 30)},
                                       {"SEQUENCIA", num(44)},
                                       {"ID_ORDEM_COMPRA_GADO", num(id)}});
    db.insert("TELVO_PEC.REGISTRO_ABATE", {{"ID_REGISTRO_ABATE", num(id)},
                                           {"ID_LOTE_ABATE", num(id)},
                                           {"CODIGO_EMPRESA", num(empresa)},
                                           {"SEQUENCIA_ABATE", num(17)},
                                           {"SEXO", text("M")},
                                           {"NUMERO_DENTES", num(4)},
                                           {"ID_QUALIDADE_CARCACA", num(id)}});
    db.insert("TELVO_PEC.CARCACA_PESAGEM", {{"ID_CARCACA_PESAGEM", num(id)},
                                            {"ID_REGISTRO_ABATE", num(id)},
                                            {"PESO1", num(12345.678)},
                                            {"PESO2", num(130)}});
    db.insert("TELVO_PEC.RECEBIMENTO_GADO",
              {{"ID_RECEBIMENTO_GADO", num(id)}, {"ID_ORDEM_COMPRA_GADO", num(id)}});
    // Two notes and two permits per reception, so a query that joins both without grouping sees
    // four rows for one animal. The keys are id * 10 + n: 98001 gives 980010 and 980011, which
    // cannot meet those of 98002, starting at 980020.
    for (int n = 0; n < 2; ++n) {
        db.insert("TELVO_PEC.NOTA_FISCAL_PRODUTOR", {{"ID_NOTA_FISCAL_PRODUTOR", num(id * 10 + n)},
                                                     {"ID_RECEBIMENTO_GADO", num(id)},
                                                     {"NUMERO", text("NF" + std::to_string(n))}});
        db.insert("TELVO_PEC.GTA", {{"ID_GTA", num(id * 10 + n)},
                                    {"ID_RECEBIMENTO_GADO", num(id)},
                                    {"NUMERO", text("GTA" + std::to_string(n))}});
    }
    db.insert("TELVO_PEC.GRUPO_ESPECIE", {{"ID_GRUPO_ESPECIE", num(id)}, {"DESCRICAO", text("BOVINO")}});
    db.insert("TELVO_PEC.ESPECIE", {{"ID_ESPECIE", num(id)}, {"ID_GRUPO_ESPECIE", num(id)}});
    db.insert(
        "TELVO_PEC.ITEM_RECEBIMENTO_GADO",
        {{"ID_ITEM_RECEBIMENTO_GADO", num(id)}, {"ID_RECEBIMENTO_GADO", num(id)}, {"ID_ESPECIE", num(id)}});
}

// The plants: EMPRESA and, where the plant integrates, its PARAMETROS.
inline void Empresa(testdb::TestDatabase &db, int codigo, const char *nome, int sif, bool integra)
{
    // The code is the last digit of the tax number, giving 41 and 42 for plants 1 and 2. A code
    // above 9 would make the number one digit too long.
    db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(codigo)},
                                    {"RAZAO_SOCIAL", text(nome)},
                                    {"SIF", num(sif)},
                                    {"CGC", text("11.222.333/0001-4" + std::to_string(codigo))},
                                    {"UF", text("MT")},
                                    {"CIDADE", text("Várzea Grande")}});
    // The row is written in both cases. A plant that does not integrate is marked by the flag 0,
    // not by a missing row.
    db.insert("TELVO_VEN.PARAMETROS",
              {{"CODIGO_EMPRESA", num(codigo)},
               {"INTEGRA_SAFE_TRACE", num(integra ? 1 : 0)},
               {"DESTINATARIO_SAFE_TRACE", text("rastro@planta" + std::to_string(codigo))}});
}

class SafeTraceWorld
{
public:
    // `adota`: the fixture's session becomes the module's database; a test
    // that loads the module hands the session to it instead.
    explicit SafeTraceWorld(bool adota = true)
    {
        // The name is set before the session is adopted. Without adoption the rows below are still
        // written through db, but `database` stays unconnected to them.
        if (adota) {
            database.SetDatabaseName(QStringLiteral("Data_Base"));
            db.adopt(database);
        }
        Empresa(db, 1, "Frigorífico Local", 1234, true);
        Empresa(db, 2, "Outra Planta", 4321, false);
        Cliente(1140, "12.345.678/0001-90", {}, 1);
        // Not active itself: its link to the group is the head office number, which equals
        // customer 1140's own number.
        Cliente(1141, "12.345.678/0002-71", "12.345.678/0001-90", 0);
        Cliente(1142, "98.765.432/0001-10", {}, 0);
        db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(Romaneio)}});
        Pedido(PedidoComCaixa, 1, 1140);
        Pedido(PedidoDoGrupo, 1, 1141);
        Pedido(PedidoDeFora, 1, 1142);
        // Uses the participating customer 1140, so only the plant sets this order apart from the
        // first one.
        Pedido(PedidoOutraEmpresa, 2, 1140);
        db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(98001)},
                                        {"CODIGO_PRODUTO", text("98001")},
                                        {"DESCRICAO", text("Picanha Bovina Resfriada Embalada a Vácuo")},
                                        {"CODIGO_BARRA", text("7891234567895")}});
        db.insert("TELVO_VEN.PRODUTO_EAN", {{"ID_PRODUTO_EAN", num(98001)},
                                            {"SEQUENCIAL_PRODUTO", num(98001)},
                                            {"CODIGO_EMPRESA", num(1)},
                                            {"PADRAO", text("13")},
                                            {"EAN", text("7890000000013")}});
        db.insert("TELVO_PCP.FAMILIA", {{"ID_FAMILIA", num(98001)}, {"DESCRICAO", text("Traseiro")}});
        // One key serves the animal, the production order, its table and the box. Deboning must
        // name this animal, and the box must name that table, or the chain from box to farm
        // breaks.
        Abate(db, 98001, 1);
        Desossa(98001, 98001, 98001, "1");
        Caixa(PedidoComCaixa, 98001, 98001, 1234.5);
    }

    void Cliente(int codigo, const std::string &cgc, const std::string &matriz, int ativo)
    {
        db.insert("TELVO_FIN.CLIENTE",
                  {{"CODIGO_CLIENTE", num(codigo)},
                   {"CGC", text(cgc)},
                   {"CGC_MATRIZ", matriz.empty() ? dbserver::Value::null() : text(matriz)},
                   {"ATIVO_SAFE_TRACE", num(ativo)}});
    }

    void Pedido(double pedido, int empresa, int cliente)
    {
        db.insert("TELVO_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", num(pedido)},
                                       {"CODIGO_EMPRESA", num(empresa)},
                                       {"CODIGO_CLIENTE", num(cliente)},
                                       {"SEQUENCIAL_ROMANEIO", num(Romaneio)}});
        // The item takes the order's number as its key, which lets Caixa reach the item from the
        // order number alone. It also limits each order to one item.
        db.insert("TELVO_VEN.ITEM_PEDIDO",
                  {{"SEQUENCIAL_ITEM_PEDIDO", num(pedido)}, {"SEQUENCIAL_PEDIDO", num(pedido)}});
        // The note number differs from its key, so a mix-up of the two shows: order 95980 has key
        // 95980 and note 5980.
        db.insert("TELVO_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", num(pedido)},
                                           {"NOTA_SAIDA", num(pedido - 90000)},
                                           {"SEQUENCIAL_PEDIDO", num(pedido)}});
    }

    // Production table `tabela` with its order `ordem`, whose deboning
    // weighed batch `ordem` + 500 (quarter `ordem`, side `banda`) of animal
    // `registro`.
    void Desossa(int tabela, int ordem, int registro, const char *banda, bool recebido = false)
    {
        // The table is created only once, so several production orders can share it. Calling again
        // with the same table and a new order gives its boxes more than one possible origin.
        if (db.count("TELVO_PCP.TABELA_PCP", "ID_TABELA_PCP = " + std::to_string(tabela)) == 0)
            db.insert("TELVO_PCP.TABELA_PCP", {{"ID_TABELA_PCP", num(tabela)}, {"ID_FAMILIA", num(98001)}});
        // Plant number and slaughter date differ on purpose from those on the batch and the
        // animal, so a result shows which row it was read from.
        db.insert("TELVO_PCP.ORDEM_PRODUCAO", {{"ID_ORDEM_PRODUCAO", num(ordem)},
                                               {"ID_TABELA_PCP", num(tabela)},
                                               {"SIF", num(2222)},
                                               {"DATA_ABATE", date(2026, 2, 27)}});
        db.insert(
            "TELVO_PCP.QUARTEIO",
            {{"ID_QUARTEIO", num(ordem)}, {"ID_REGISTRO_ABATE", num(registro)}, {"BANDA", text(banda)}});
        // Boxes live in this same table, so a box key must not equal any order + 500: order 98001
        // takes 98501. For received meat only the reception item's key is set here; its row is
        // left to the caller.
        db.insert("TELVO_PCP.LOTE_ENTRADA",
                  {{"ID_LOTE_ENTRADA", num(ordem + 500)},
                   {"ID_QUARTEIO", num(ordem)},
                   {"CODIGO_SIF", num(1234)},
                   {"ID_ITEM_RECEPCAO_PRODUTO", recebido ? num(ordem) : dbserver::Value::null()}});
        // Received meat has no slaughter record on the weighing, though the quarter above still
        // carries `registro`. The animal can then be reached only through the batch and its
        // quarter.
        db.insert("TELVO_PEC.PESAGEM_DESOSSA",
                  {{"ID_PESAGEM_DESOSSA", num(ordem)},
                   {"ID_ORDEM_PRODUCAO", num(ordem)},
                   {"ID_LOTE_ENTRADA", num(ordem + 500)},
                   {"ID_REGISTRO_ABATE", recebido ? dbserver::Value::null() : num(registro)},
                   {"DATA_MOVIMENTO", date(2026, 3, 2, 8)}});
    }

    // A shipped box (batch `lote`) of production table `tabela` reserved
    // for the order's item.
    void Caixa(double pedido, int lote, int tabela, double peso)
    {
        // The reservation and the box share the key `lote`, so each box has its own reservation.
        // The order must already have its item, which Pedido writes.
        db.insert("TELVO_VEN.ITEM_PEDIDO_LOTE", {{"ID_ITEM_PEDIDO_LOTE", num(lote)},
                                                 {"SEQUENCIAL_ITEM_PEDIDO", num(pedido)},
                                                 {"PESO", num(peso)}});
        // The box number is twelve digits, too large for a 32-bit integer: batch 98001 gives
        // 123456887001. The box names the production table, not an order, so every order of that
        // table counts as its source. All boxes share one product and one pallet.
        db.insert("TELVO_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", num(lote)},
                                             {"NUMERO_CAIXA", num(123456789000.0 + lote)},
                                             {"CODIGO_SIF", num(1234)},
                                             {"DATA_PRODUCAO", date(2026, 3, 3, 10, 11, 12)},
                                             {"DATA_ABATE", date(2026, 3, 1)},
                                             {"SEQUENCIAL_PRODUTO", num(98001)},
                                             {"ID_ITEM_PEDIDO_LOTE", num(lote)},
                                             {"ID_TABELA_PCP", num(tabela)},
                                             {"ID_PALLET_EXPEDICAO", num(98077)}});
    }

    // Declared before `db`, so it is built first and destroyed last, and outlives the test
    // database that adopted it.
    TDatabase database;
    testdb::TestDatabase db;
};

} // namespace safetracetest
