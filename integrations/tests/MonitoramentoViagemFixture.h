/*
 * Fills a test database with one load and everything its trip is read from, so that tests can run
 * the monitoring service against known figures. The constructor of the world struct connects the
 * database, fixes the clock and then inserts the rows from the company down to the invoice lines
 * and batches, so later rows refer to keys already inserted. Small helpers complete each row from
 * the few values that matter to a case. The number 979001 serves as key in many tables at once,
 * and a match between two tables means a link only where a column refers to it. Tests adjust the
 * company's settings through Parametros and read single values back through Texto.
 */
#pragma once

// A load with its trip over a fresh database: manifest 825 carries no orders
// of its own but has the transshipment manifest 826 of the load, whose four
// orders (two of one customer without a delivery place, two of another at
// two places) have four issued invoices with five product lines and their
// batches. Manifest 827 hangs under 825 without being a transshipment of
// the load and 828 carries its own order; a cancelled invoice and the
// manifests' other orders must stay out of 825's trip.

#include "TDatabase.h"
#include "TestDatabase.h"
#include "WSIntegracaoRavex.h"

#include <gtest/gtest.h>

#include <string>

// The trip-monitoring contract under the tests' root.
inline const QString RaizMonitoramentoTeste = QStringLiteral("http://monitoramento.teste");
// The contract is built at the first call and lives until the program ends, so services may keep
// the reference. As a local static it also does not depend on the order in which the files'
// globals are initialized.
inline const ravex::ContratoRavex &ContratoMonitoramentoTeste()
{
    static const ravex::ContratoRavex contrato(RaizMonitoramentoTeste);
    return contrato;
}

// Kept free of gtest so that a test can also build the world by itself, for example several times
// over in one test, and not just as a fixture.
struct MundoViagem
{
    // Keys are doubles, as the helpers take them; whole numbers of this size are held exactly. The
    // manifest that carries the trip has this key, while its orders sit under the transshipment
    // one.
    static constexpr double Romaneio = 825;
    static constexpr double Transbordo = 826;
    static constexpr double RomaneioAvulso = 828;
    static constexpr double ClienteA = 979001;
    static constexpr double ClienteB = 979002;

    // The members at the end of the struct are already constructed when this body runs. The
    // database name is set before the adoption, and the inserts come after both.
    MundoViagem()
    {
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        db.adopt(database);
        // Tests expect this exact minute in the recorded send time, so changing it here changes
        // their expected lines.
        db.setClock(2026, 12, 17, 10, 0);
        // The steps follow the references between the rows: orders name manifests, customers and
        // places, invoices name orders, and lines name invoices and products.
        Empresa();
        Romaneios();
        Clientes();
        Produtos();
        Pedidos();
        Notas();
        Itens();
    }

    using V = dbserver::Value;
    // Short form for the helpers below, where a null is mostly the very thing a row is there to
    // try.
    static V Nulo() { return V::null(); }

    void Empresa()
    {
        using testdb::num;
        using testdb::text;
        // The company's municipality code is reached in steps: the company holds a postal code,
        // that row holds the city, and the city holds the code.
        db.insert("TELVO_FIN.CIDADE", {{"ID_CIDADE", num(979001)},
                                       {"CODIGO", num(979001)},
                                       {"CODIGO_MUNICIPIO_IBGE", text("4106902")}});
        db.insert("TELVO_FIN.CEP", {{"CEP", text("80000-000")}, {"CODIGO_CIDADE", num(979001)}});
        db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)},
                                        {"RAZAO_SOCIAL", text("Frigorífico Teste")},
                                        {"CGC", text("11222333000181")},
                                        {"CEP", text("80000-000")}});
        // The one parameter row of company 1. It has no integration settings yet; Parametros
        // updates this row, so it must exist before any test calls it.
        db.insert("TELVO_VEN.PARAMETROS", {{"CODIGO_EMPRESA", num(1)},
                                           {"TEMPERATURA_MINIMA", num(-18)},
                                           {"TEMPERATURA_MAXIMA", num(-12)},
                                           {"TIPO_MONITORAMENTO", text("F")}});
        // Named by every manifest through its sales region.
        db.insert("TELVO_FIN.REGIAO_VENDA",
                  {{"SEQUENCIAL_REGIAO_VENDA", num(979001)}, {"NOME", text("Região Sul")}});
        // The driver's phone is not on the employee row but on this entity, which the employee
        // points to.
        db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", num(979001)}, {"FONE", text("41999990000")}});
        // This employee code is what the manifests carry as their driver.
        db.insert("TELVO_RH.FUNCIONARIO", {{"USERNAME", text("MOTORISTA979")},
                                           {"NOME", text("José Motorista")},
                                           {"CODIGO_FUNCIONARIO", num(979001)},
                                           {"ID_ENTIDADE", num(979001)}});
        // The weighing that all the manifests share; its gross weight has a fraction, so rounding
        // can be seen.
        db.insert("TELVO_PEC.PESAGEM", {{"ID_PESAGEM", num(979001)}, {"PESO_BRUTO", num(15250.5)}});
        // The representative named by every order.
        db.insert("TELVO_FIN.REPRESENTANTE", {{"CODIGO_REPRESENTANTE", num(979001)},
                                              {"RAZAO_SOCIAL", text("Vendedor Um")},
                                              {"FONE", text("4133330000")},
                                              {"E_MAIL", text("vendedor@teste")}});
    }

    // Inserts a manifest with the columns common to all of them and then sets the extra ones, so
    // that the calls show just what tells one manifest from another.
    void Manifesto(double chave, std::initializer_list<testdb::Column> extras)
    {
        using testdb::num;
        using testdb::text;
        db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(chave)},
                                         {"CODIGO_EMPRESA", num(1)},
                                         {"SEQUENCIAL_REGIAO_VENDA", num(979001)},
                                         {"SEQUENCIAL_TRANSPORTADORA", num(979001)},
                                         {"CODIGO_MOTORISTA", num(979001)},
                                         {"ID_PESAGEM", num(979001)},
                                         {"PLACA_VEICULO", text("ABC1D23")}});
        // One update for each extra column. The column's name has to be joined into the statement,
        // since a name cannot be bound, while the value and the key are bound.
        for (const auto &[coluna, valor] : extras)
            db.exec("UPDATE TELVO_VEN.ROMANEIO SET " + coluna + " = :V WHERE SEQUENCIAL_ROMANEIO = :R",
                    {{"V", valor}, {"R", num(chave)}});
    }

    void Romaneios()
    {
        using testdb::num;
        // Manifest 825 is marked as having a transshipment, which is what makes it a trip without
        // orders of its own load.
        Manifesto(Romaneio, {{"POSSUI_ROMANEIO_TRANSBORDO", num(1)}});
        Manifesto(Transbordo, {{"SEQUENCIAL_ROMANEIO_MESTRE", num(Romaneio)}, {"TRANSBORDO_CARGA", num(1)}});
        // Differs from 826 in the TRANSBORDO_CARGA flag alone. A query that followed only the
        // master key would bring order 95974 into the trip.
        Manifesto(827, {{"SEQUENCIAL_ROMANEIO_MESTRE", num(Romaneio)}, {"TRANSBORDO_CARGA", num(0)}});
        Manifesto(RomaneioAvulso, {});
    }

    void Clientes()
    {
        using testdb::num;
        using testdb::text;
        // Has an address and both coordinates on the customer row, and its orders name no delivery
        // place, so this row is all there is to locate the delivery.
        db.insert("TELVO_FIN.CLIENTE", {{"CODIGO_CLIENTE", num(ClienteA)},
                                        {"RAZAO_SOCIAL", text("Açougue São João")},
                                        {"CGC", text("22333444000155")},
                                        {"ENDERECO", text("Rua das Flores")},
                                        {"NUMERO", text("100")},
                                        {"BAIRRO", text("Centro")},
                                        {"CIDADE", text("Curitiba")},
                                        {"LATITUDE", num(-25.4284)},
                                        {"LONGITUDE", num(-49.2733)}});
        // Has no coordinates of its own; they are found on its delivery places instead.
        db.insert("TELVO_FIN.CLIENTE", {{"CODIGO_CLIENTE", num(ClienteB)},
                                        {"RAZAO_SOCIAL", text("Mercado Dois")},
                                        {"CGC", text("33444555000166")},
                                        {"ENDERECO", text("Av. Brasil")},
                                        {"NUMERO", text("5")},
                                        {"BAIRRO", text("Norte")},
                                        {"CIDADE", text("Londrina")}});
        // The first place has both coordinates. The second has a longitude but a null latitude,
        // which tries an incomplete pair.
        Local(979001, "L-1", "Rua A", "1", "Bairro A", "Cidade A", num(-23.5));
        Local(979002, "L-2", "Rua B", "2", "Bairro B", "Cidade B", Nulo());
    }

    // Both places belong to customer B and share one longitude, so the latitude is the part a
    // caller can vary.
    void Local(double chave, const char *codigo, const char *endereco, const char *numero, const char *bairro,
               const char *cidade, const V &latitude)
    {
        using testdb::num;
        using testdb::text;
        db.insert("TELVO_FIN.LOCAL_ENTREGA", {{"SEQUENCIAL_LOCAL_ENTREGA", num(chave)},
                                              {"CODIGO_CLIENTE", num(ClienteB)},
                                              {"CODIGO_LOCAL", text(codigo)},
                                              {"ENDERECO", text(endereco)},
                                              {"NUMERO", text(numero)},
                                              {"BAIRRO", text(bairro)},
                                              {"CIDADE", text(cidade)},
                                              {"LATITUDE", latitude},
                                              {"LONGITUDE", num(-51.1)}});
    }

    void Produtos()
    {
        using testdb::num;
        using testdb::text;
        db.insert("TELVO_MAT.UNIDADE_MEDIDA",
                  {{"CODIGO_UNIDADE_MEDIDA", text("KG")}, {"DESCRICAO", text("Quilograma")}});
        db.insert("TELVO_MAT.UNIDADE_MEDIDA",
                  {{"CODIGO_UNIDADE_MEDIDA", text("CX")}, {"DESCRICAO", text("Caixa")}});
        // All products point to this packaging, whose weight is 0.5. It is a different figure from
        // the packaging weights on the products themselves, so the two can be told apart.
        db.insert("TELVO_VEN.EMBALAGEM", {{"SEQUENCIAL_EMBALAGEM", num(979001)}, {"PESO", num(0.5)}});
        // The products differ in which packaging figures they have. The first and third have none,
        // the second has 0.1 and 0.2 for the individual and the collective one, and the fourth has
        // 0.1, a production tare of 0.3 and 2 to a package. The fifth repeats 0.1 and 0.3 but has
        // the "CCO" classification and no quantity.
        Produto(979001, "", Nulo(), Nulo(), Nulo());
        Produto(979002, "", num(0.1), num(0.2), Nulo());
        Produto(979003, "", Nulo(), Nulo(), Nulo());
        Produto(979004, "", num(0.1), Nulo(), num(0.3), num(2));
        Produto(979005, "CCO", num(0.1), Nulo(), num(0.3));
    }

    // The figures are passed as database values and not as numbers, so a caller can leave one
    // null, which is not the same as zero. An empty classification is stored as null too.
    void Produto(double chave, const char *classificacao, const V &individual, const V &coletiva,
                 const V &tara, const V &quantidadeEmbalagem = V::null())
    {
        using testdb::num;
        using testdb::text;
        // The code is "P" and the key's remainder by 1000: 979004 gives "P4". The cast is needed
        // because the remainder does not work on a double.
        const std::string codigo = "P" + std::to_string(static_cast<int>(chave) % 1000);
        db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(chave)},
                                        {"CODIGO_PRODUTO", text(codigo)},
                                        {"DESCRICAO", text("Produto " + codigo)},
                                        {"CODIGO_UNIDADE_MEDIDA", text("KG")},
                                        {"TIPO_CLASSIFICACAO", *classificacao ? text(classificacao) : Nulo()},
                                        {"EMBALAGEM_INDIVIDUAL", individual},
                                        {"EMBALAGEM_COLETIVA", coletiva},
                                        {"TARA_PRODUCAO", tara},
                                        {"QUANTIDADE_EMBALAGEM", quantidadeEmbalagem},
                                        {"SEQUENCIAL_EMBALAGEM", num(979001)}});
    }

    // A null place leaves the order with its customer alone, and a null delivery date is allowed
    // as well. The loading order is the position of the order within the load.
    void Pedido(double chave, double romaneio, double cliente, const V &local, int ordem, const V &entrega)
    {
        using testdb::num;
        db.insert("TELVO_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", num(chave)},
                                       {"CODIGO_EMPRESA", num(1)},
                                       {"SEQUENCIAL_ROMANEIO", num(romaneio)},
                                       {"CODIGO_CLIENTE", num(cliente)},
                                       {"SEQUENCIAL_LOCAL_ENTREGA", local},
                                       {"ORDEM_CARREGAMENTO", num(ordem)},
                                       {"CODIGO_REPRESENTANTE", num(979001)},
                                       {"DATA_ENTREGA", entrega}});
    }

    void Pedidos()
    {
        using testdb::date;
        using testdb::num;
        // The four orders of the trip. The second has no delivery date, so the dates run from 18
        // December 10:00 to 20 December 10:00 with a gap to cope with.
        Pedido(95970, Transbordo, ClienteA, Nulo(), 1, date(2026, 12, 18, 10));
        Pedido(95971, Transbordo, ClienteA, Nulo(), 2, Nulo());
        Pedido(95972, Transbordo, ClienteB, num(979001), 3, date(2026, 12, 19, 9));
        Pedido(95973, Transbordo, ClienteB, num(979002), 4, date(2026, 12, 20, 10));
        // This order and the next stay outside the trip. Their dates, 28 and 29 December, are
        // later than any in it, so either one slipping in would move the trip's last date.
        Pedido(95974, 827, ClienteA, Nulo(), 5, date(2026, 12, 28));
        Pedido(95975, Romaneio, ClienteA, Nulo(), 6, date(2026, 12, 29));
        // The one order of manifest 828, which makes that manifest a trip by itself.
        Pedido(95976, RomaneioAvulso, ClienteB, Nulo(), 1, date(2026, 12, 21, 7, 30));
    }

    // The invoice number is the key less 970000, so 979001 becomes 9001. The net weight is the
    // gross weight less 1, which keeps the two distinguishable: 600.04 gross goes with 599.04 net.
    void Nota(double chave, double pedido, double romaneio, const char *situacao, double peso, double valor,
              const V &saida = V::null())
    {
        using testdb::num;
        using testdb::text;
        db.insert("TELVO_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", num(chave)},
                                           {"NOTA_SAIDA", num(chave - 970000)},
                                           {"CODIGO_EMPRESA", num(1)},
                                           {"SEQUENCIAL_PEDIDO", num(pedido)},
                                           {"SEQUENCIAL_ROMANEIO", num(romaneio)},
                                           {"SITUACAO", text(situacao)},
                                           {"SERIE", text("1")},
                                           {"DATA_SAIDA", saida},
                                           {"PESO_BRUTO", num(peso)},
                                           {"PESO_LIQUIDO", num(peso - 1)},
                                           {"VALOR_TOTAL", num(valor)},
                                           {"OBSERVACOES_CORPO", text("Corpo")},
                                           {"OBSERVACOES_ADICIONAIS", text("Adicional")}});
    }

    void Notas()
    {
        using testdb::date;
        // With the next invoice this makes up customer A's share: 600.04 and 400 give a weight of
        // 1000.04, and 1000.25 and 234.31 give a value of 1234.56. The second decimals are there
        // to make rounding visible.
        Nota(979001, 95970, Transbordo, "I", 600.04, 1000.25);
        // The only invoice with a departure date; the others leave it null.
        Nota(979002, 95971, Transbordo, "I", 400, 234.31, date(2026, 12, 19, 8));
        Nota(979003, 95972, Transbordo, "I", 12, 12);
        Nota(979004, 95973, Transbordo, "I", 250.56, 500.5);
        // The cancelled invoice belongs to the same order as 979003, so its situation is all that
        // keeps it out. Counted by mistake, it would turn that order's 12 into 111.
        Nota(979005, 95972, Transbordo, "C", 99, 99);
        // Invoices of the two orders outside the trip, at weight 1 and value 1, enough to upset a
        // total if they were counted.
        Nota(979006, 95974, 827, "I", 1, 1);
        Nota(979007, 95975, Romaneio, "I", 1, 1);
        Nota(979008, 95976, RomaneioAvulso, "I", 30, 300);
    }

    // Without a unit the line's own column stays null, and the product's unit is the one on
    // record.
    void Linha(double chave, double nota, double produto, double quantidade, double valor, double peso,
               const V &unidade = V::null())
    {
        using testdb::num;
        db.insert("TELVO_VEN.ITEM_SAIDA_PRODUTO", {{"SEQUENCIAL_ITEM_SAIDA_PRODUTO", num(chave)},
                                                   {"SEQUENCIAL_NOTA_SAIDA", num(nota)},
                                                   {"SEQUENCIAL_PRODUTO", num(produto)},
                                                   {"CODIGO_UNIDADE_MEDIDA", unidade},
                                                   {"QUANTIDADE", num(quantidade)},
                                                   {"VALOR_UNITARIO", num(valor)},
                                                   {"PESO", num(peso)}});
    }

    // No column written here ties an order item to an invoice line. The two meet through the
    // invoice's order and the product, so the calls in Itens must keep both in step.
    void ItemPedido(double chave, double pedido, double produto,
                    std::initializer_list<testdb::Column> valores)
    {
        using testdb::num;
        db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(chave)},
                                            {"SEQUENCIAL_PEDIDO", num(pedido)},
                                            {"SEQUENCIAL_PRODUTO", num(produto)}});
        // Sets just the shipping columns a case needs and leaves the others as the insert left
        // them.
        for (const auto &[coluna, valor] : valores)
            db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET " + coluna + " = :V WHERE SEQUENCIAL_ITEM_PEDIDO = :K",
                    {{"V", valor}, {"K", num(chave)}});
    }

    // Writes two rows under the same key: the batch on the order item, with weight and quantity,
    // and the batch entry that refers to it, with the dates and the tare. A batch needs both to be
    // complete.
    void Lote(double chave, double itemPedido, double produto, double peso, double quantidade,
              const V &producao, const V &validade, const V &tara)
    {
        using testdb::num;
        db.insert("TELVO_VEN.ITEM_PEDIDO_LOTE", {{"ID_ITEM_PEDIDO_LOTE", num(chave)},
                                                 {"SEQUENCIAL_ITEM_PEDIDO", num(itemPedido)},
                                                 {"SEQUENCIAL_PRODUTO", num(produto)},
                                                 {"PESO", num(peso)},
                                                 {"QUANTIDADE", num(quantidade)}});
        db.insert("TELVO_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", num(chave)},
                                             {"ID_ITEM_PEDIDO_LOTE", num(chave)},
                                             {"SEQUENCIAL_PRODUTO", num(produto)},
                                             {"DATA_PRODUCAO", producao},
                                             {"DATA_VALIDADE", validade},
                                             {"TARA_TOTAL", tara}});
    }

    void Itens()
    {
        using testdb::date;
        using testdb::num;
        using testdb::text;
        // Batches with their tare.
        Linha(979001, 979001, 979001, 10, 45.5, 10.5);
        ItemPedido(979001, 95970, 979001, {});
        // The two batches add up to the line's weight, 5.25 and 5.25 for 10.5, and their tares to
        // 1.0. The one produced first, on 1 December, expires last, on 15 January, so the earliest
        // production and the earliest expiry come from different batches.
        Lote(979001, 979001, 979001, 5.25, 2, date(2026, 12, 1), date(2027, 1, 15), num(0.4));
        Lote(979002, 979001, 979001, 5.25, 2, date(2026, 12, 3), date(2027, 1, 10), num(0.6));
        // Batches without a tare: the packaging's.
        Linha(979002, 979002, 979002, 3, 20, 8);
        ItemPedido(979002, 95971, 979002, {});
        // The batch covers the whole line, weight 8 and quantity 3, and its product is the one
        // with individual and collective packaging figures.
        Lote(979003, 979002, 979002, 8, 3, date(2026, 12, 5), date(2027, 2, 1), Nulo());
        // No batches: what was shipped, by gross weight or by net weight and packaging.
        Linha(979003, 979003, 979003, 6, 10, 12);
        // The gross weight of 13.2 differs from the line's 12, so a result shows which of the two
        // was used.
        ItemPedido(979003, 95972, 979003,
                   {{"MODO_EMBARQUE", text("B")}, {"QUANTIDADE_PESO_BRUTO", num(13.2)}});
        // A second line on invoice 979003, which makes five lines over four invoices. Its product
        // has an individual packaging weight, a tare and a quantity for each package.
        Linha(979004, 979003, 979004, 4, 2.5, 20);
        ItemPedido(979004, 95972, 979004, {{"QUANTIDADE_PESO", num(20)}, {"QUANTIDADE_EXPEDIDO", num(4)}});
        // "CCO": no packaging; the line's own unit.
        Linha(979005, 979004, 979005, 7, 3, 7, text("CX"));
        ItemPedido(979005, 95973, 979005, {{"QUANTIDADE_PESO", num(7)}, {"QUANTIDADE_EXPEDIDO", num(7)}});
    }

    // Updates the named columns of company 1 and leaves the rest as they were, so calls add up: a
    // test can set everything first and then spoil one value. Nothing happens if the row is
    // missing, since this is an update.
    void Parametros(std::initializer_list<testdb::Column> valores)
    {
        for (const auto &[coluna, valor] : valores)
            db.exec("UPDATE TELVO_VEN.PARAMETROS SET " + coluna + " = :V WHERE CODIGO_EMPRESA = 1",
                    {{"V", valor}});
    }

    // Returns the raw bytes of a single value; tests that compare them with a QString convert them
    // first.
    std::string Texto(const std::string &sql) { return db.value(sql).bytes; }

    // Declared before the TDatabase, so it is destroyed after it: the adopted object goes away
    // while the test database still exists.
    testdb::TestDatabase db;
    TDatabase database;
};

// The ready fixture for tests that need nothing beyond the load itself. Each test gets a newly
// filled world, so changes made by one do not reach the next.
class MonitoramentoViagemFixture : public ::testing::Test, public MundoViagem
{
};
