#pragma once

// What the re-invoicing benches share: the master rows (company 1 tracing
// tags, customers 1 and 2, reason 1, products 1 to 3 sold by the kilogram),
// report 1 of sales order 1 re-invoiced as a sale, SQL run bare on the
// session, and a loop that times only the step between two bare ones.

#include "BenchRun.h"

#include "ServerConnection.h"
#include "TestDatabase.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace refatbench {

inline void Mestres(testdb::TestDatabase &db)
{
    using testdb::num;
    using testdb::text;
    db.setClock(2024, 5, 20, 10, 0);
    db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)}, {"RAZAO_SOCIAL", text("Empresa")}});
    db.insert("TELVO_VEN.PARAMETROS",
              {{"CODIGO_EMPRESA", num(1)}, {"RASTREABILIDADE_REFATURAMENTO", num(1)}});
    db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", num(1)}, {"NOME", text("ativa")}, {"ATIVA", num(1)}});
    for (int c : {1, 2})
        db.insert("TELVO_FIN.CLIENTE", {{"CODIGO_CLIENTE", num(c)},
                                        {"RAZAO_SOCIAL", text("Cliente " + std::to_string(c))},
                                        {"ID_ENTIDADE", num(1)}});
    db.insert(
        "TELVO_VEN.MOTIVO_DEVOLUCAO_VENDA",
        {{"CODIGO_MOTIVO_DEVOLUCAO_VENDA", num(1)}, {"DESCRICAO", text("Avaria")}, {"QUEBRA_PESO", num(0)}});
    for (int p = 1; p <= 3; ++p)
        db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(p)},
                                        {"CODIGO_PRODUTO", text(std::to_string(500 + p))},
                                        {"DESCRICAO", text("Produto " + std::to_string(p))},
                                        {"CODIGO_UNIDADE_MEDIDA", text("KG")}});
}

// Customer 1's sales order 1, invoiced by the authorised invoice 5001.
inline void PedidoFaturado(testdb::TestDatabase &db)
{
    using testdb::num;
    using testdb::text;
    db.insert("TELVO_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", num(1)},
                                   {"CODIGO_EMPRESA", num(1)},
                                   {"NUMERO_PEDIDO", num(1)},
                                   {"CODIGO_CLIENTE", num(1)},
                                   {"SITUACAO", text("F")}});
    db.insert("TELVO_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", num(500)}, {"SITUACAO", text("A")}});
    db.insert("TELVO_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", num(500)},
                                       {"NOTA_SAIDA", num(5001)},
                                       {"CODIGO_EMPRESA", num(1)},
                                       {"SEQUENCIAL_PEDIDO", num(1)},
                                       {"ID_NOTA_FISCAL", num(500)},
                                       {"SITUACAO", text("A")}});
}

// Report 1 of customer 1's sales order 1, a partial return re-invoiced as a
// sale that asks for the physical reception; `recebido` when it has one.
inline void Boletim(testdb::TestDatabase &db, bool recebido)
{
    using testdb::num;
    using testdb::text;
    db.insert("TELVO_VEN.BOLETIM_OCORRENCIA_DEV", {{"ID_BOLETIM_OCORRENCIA_DEV", num(1)},
                                                   {"DATA", testdb::date(2024, 5, 20)},
                                                   {"CODIGO_CLIENTE", num(1)},
                                                   {"SEQUENCIAL_PEDIDO", num(1)},
                                                   {"OPERACAO", text("P")},
                                                   {"CODIGO_MOTIVO_DEVOLUCAO_VENDA", num(1)},
                                                   {"CODIGO_EMPRESA", num(1)},
                                                   {"OPCAO_DEVOLUCAO", text("P")},
                                                   {"REFATURAMENTO", num(1)},
                                                   {"TIPO_REFATURAMENTO", text("V")},
                                                   {"GERA_RECEPCAO_FISICA", num(1)},
                                                   {"RECEPCAO_FISICA", num(recebido ? 1 : 0)}});
}

// SQLite SQL as it stands on the session's own handle, as the engine runs
// it; a failure ends the bench with the engine's message.
inline void Nativo(testdb::TestDatabase &db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db.session().handle(), sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "native: %s\n%s\n", error, sql);
        sqlite3_free(error);
        std::abort();
    }
}

// Each iteration times `medido` alone, with bare SQL before and after it,
// when given, untimed.
inline void Entre(benchmark::State &state, testdb::TestDatabase &db, const char *antes,
                  const std::function<void()> &medido, const char *depois)
{
    MedeEntre(
        state,
        [&] {
            if (antes)
                Nativo(db, antes);
        },
        medido,
        [&] {
            if (depois)
                Nativo(db, depois);
        });
}

} // namespace refatbench
