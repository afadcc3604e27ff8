// The price release sheet: loading the rows of one client and table among
// 300,000 releases with 300 default products (each priced by the
// minimum-price function), and writing one row (its key from the sequence,
// then the write block: update of the matching releases, else an insert,
// COMMIT), each against the bare statements on the SQLite handle in the
// same run; and the sheet as the user works it (opened, the client typed
// and left, F9, the rows painted, closed) against the statements it runs
// written bare plus plain Qt painting the same cells.

#include "PlanilhaLiberacaoSQL.h"
#include "U_LiberacaoPrecoProduto.h"

#include "ServerConnection.h"
#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"
#include "TestDatabase.h"
#include "U_RotinasBanco.h"

#include "FormDriver.h"
#include "NumEdit.h"
#include "TApplication.h"
#include "TForm.h"
#include "cxGrid.h"

#include "BareSqlite.h"
#include "BenchParte.h"
#include "BenchRun.h"
#include "QtFloor.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int Produtos = 1000;
constexpr int Padroes = 300;
constexpr int Clientes = 100;
constexpr int Liberacoes = 300000;
constexpr int ClienteEscolhido = 100;
constexpr int EntidadeRepresentante = 9020;
// The chosen day: 2024-05-22 as a day number.
constexpr double Dia = 45434;

struct PlanilhaData
{
    testdb::TestDatabase db;
    TDatabase database;
    PlanilhaData()
    {
        using testdb::num;
        using testdb::text;
        db.setClock(2024, 5, 22, 10, 30);
        db.setCompany(1);
        db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)}, {"RAZAO_SOCIAL", text("Empresa 1")}});
        db.insertRows("TELVO_FIN.CLIENTE", {"CODIGO_CLIENTE", "ID_ENTIDADE"}, Clientes, [](int i) {
            return testdb::Row{num(ClienteEscolhido + i), num(ClienteEscolhido + i)};
        });
        db.insert("TELVO_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(1)},
                                             {"NUMERO_TABELA", num(10)},
                                             {"DESCRICAO", text("Tabela")},
                                             {"TIPO_PRECO", text("CA")}});
        db.insertRows("TELVO_VEN.PRODUTO", {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO"}, Produtos,
                      [](int i) {
                          return testdb::Row{num(i + 1), text(std::to_string(1000 + i)),
                                             text("Produto " + std::to_string(i + 1))};
                      });
        db.insertRows("TELVO_VEN.ITEM_PRECO", {"SEQUENCIAL_TABELA_PRECO", "SEQUENCIAL_PRODUTO", "PRECO"},
                      Produtos, [](int i) {
                          return testdb::Row{num(1), num(i + 1), num(20 + i % 7)};
                      });
        db.insertRows("TELVO_VEN.LIBERACAO_PRECO_PRODUTO",
                      {"ID_LIBERACAO_PRECO_PRODUTO", "SEQUENCIAL_PRODUTO"}, Padroes, [](int i) {
                          return testdb::Row{num(i + 1), num(i * 3 + 1)};
                      });
        // Every client's releases on the table, over ranges of ten days that
        // start every three days; a third of them carry condition 1.
        db.insertRows("TELVO_VEN.LIBERACAO_PRECO",
                      {"ID_LIBERACAO_PRECO", "CODIGO_EMPRESA", "CODIGO_CLIENTE", "CODIGO_REPRESENTANTE",
                       "SEQUENCIAL_TABELA_PRECO", "SEQUENCIAL_CONDICAO_PAGAMENTO", "SEQUENCIAL_PRODUTO",
                       "PRECO_ANTERIOR", "PRECO_LIBERADO", "DATA_VENCIMENTO", "DATA_VENCIMENTO_FINAL",
                       "COMISSAO", "ALTERA_COMISSAO", "VENDA_LIBERADA", "PESO_MINIMO_LIBERACAO", "REDE"},
                      Liberacoes, [](int i) {
                          const double inicio = Dia - 15 + 3 * ((i / (Clientes * Produtos)) % 10);
                          return testdb::Row{num(i + 1),
                                             num(1),
                                             num(ClienteEscolhido + i % Clientes),
                                             num(20),
                                             num(1),
                                             i % 3 == 0 ? num(1) : dbserver::Value::null(),
                                             num((i / Clientes) % Produtos + 1),
                                             num(25),
                                             num(24 - i % 5),
                                             dbserver::Value::fromDate(inicio),
                                             dbserver::Value::fromDate(inicio + 10),
                                             num(i % 4),
                                             num(i % 4 ? 1 : 0),
                                             num(i % 2),
                                             num(i % 50),
                                             num(0)};
                      });
        PreparaCabecalho();
        db.exec("DROP SEQUENCE TELVO_VEN.SQ_LIBERACAO_PRECO");
        db.exec("CREATE SEQUENCE TELVO_VEN.SQ_LIBERACAO_PRECO START WITH 1000000");
        db.session().gatherStatistics();
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        db.adopt(database);
    }

    // What the sheet's header finds for the chosen client: its entity, its
    // representative 20 (entity 9020) and that one's table 10 of company 1,
    // the company the user may see and its parameters; no condition for
    // the client's situation.
    void PreparaCabecalho()
    {
        using testdb::num;
        using testdb::text;
        for (const auto &[id, fantasia] : {std::pair{double(ClienteEscolhido), "Mercado Escolhido"},
                                           std::pair{double(EntidadeRepresentante), "Representante 20"}}) {
            db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", num(id)}, {"NOME", text(fantasia)}});
            db.exec("UPDATE TELVO_VEN.ENTIDADE SET CODIGO_ENTIDADE = :C, FANTASIA = :F, ATIVA = 1 "
                    "WHERE ID_ENTIDADE = :C",
                    {{"C", num(id)}, {"F", text(fantasia)}});
        }
        db.exec("UPDATE TELVO_FIN.CLIENTE SET SEQUENCIAL_SITUACAO_CLIENTE = 1");
        db.insert("TELVO_FIN.REPRESENTANTE", {{"CODIGO_REPRESENTANTE", num(20)}});
        db.exec("UPDATE TELVO_FIN.REPRESENTANTE SET ID_ENTIDADE = :E", {{"E", num(EntidadeRepresentante)}});
        db.insert("TELVO_FIN.CLIENTE_REPRESENTANTE",
                  {{"CODIGO_CLIENTE", num(ClienteEscolhido)}, {"CODIGO_REPRESENTANTE", num(20)}});
        db.exec("UPDATE TELVO_VEN.TABELA_PRECO SET CODIGO_EMPRESA = 1, CANCELADO = 0");
        db.insert("TELVO_VEN.TABELA_PRECO_REPRESENTANTE",
                  {{"SEQUENCIAL_TABELA_PRECO", num(1)}, {"CODIGO_REPRESENTANTE", num(20)}});
        db.insert("TELVO.PERMISSAO_EMPRESA", {{"USERNAME", text("TESTE")}, {"CODIGO_EMPRESA", num(1)}});
        db.insert("TELVO_VEN.PARAMETROS", {{"CODIGO_EMPRESA", num(1)}});
        db.insert("TELVO_RH.FUNCIONARIO", {{"USERNAME", text("TESTE")}});
    }

    void native(const char *sql) { ExecutaBare(db.session().handle(), sql); }
};

PlanilhaData &data()
{
    static PlanilhaData d;
    return d;
}

BareStmt Prepara(const char *sql)
{
    return PreparaBare(data().db.session().handle(), sql);
}

void CarregaLinhas(benchmark::State &state)
{
    TQuery q;
    q.DatabaseName = QStringLiteral("Data_Base");
    q.SQL->SetText(planilha::SqlProdutos());
    int linhas = 0;
    for (auto _ : state) {
        q.Close();
        const std::pair<const char *, double> chaves[] = {{"empresa", 1},
                                                          {"representante", 20},
                                                          {"cliente", ClienteEscolhido},
                                                          {"tabela_preco", 1},
                                                          {"condicao_pagamento", 0}};
        for (const auto &[nome, valor] : chaves)
            q.ParamByName(QString::fromLatin1(nome))->SetValue(Variant(valor));
        q.ParamByName(QStringLiteral("data_vencimento"))->SetValue(Variant(TDateTime(Dia)));
        q.ParamByName(QStringLiteral("data_vencimento_final"))->SetValue(Variant(TDateTime(Dia)));
        q.Open();
        linhas = 0;
        for (; !q.Eof(); q.Next(), ++linhas)
            for (int c = 0; c < q.FieldCount(); ++c)
                benchmark::DoNotOptimize(q.Fields(c)->Value());
    }
    state.counters["rows"] = linhas;
    if (linhas < Padroes)
        state.SkipWithError("the default products were not all listed");
}
BOLETIM_BENCHMARK("planilha_liberacao", CarregaLinhas)->Unit(benchmark::kMillisecond);

// The same statement by hand in SQLite's own terms: its three parts with
// the same match, the minimum price by a correlated read of the table's
// price, the digits of the (all-digit) codes by a cast.
std::string ConfereBare()
{
    return R"( AND LP.CODIGO_EMPRESA = 1
   AND ?2 BETWEEN LP.DATA_VENCIMENTO AND IFNULL(LP.DATA_VENCIMENTO_FINAL, LP.DATA_VENCIMENTO)
   AND ?2 BETWEEN LP.DATA_VENCIMENTO AND IFNULL(LP.DATA_VENCIMENTO_FINAL, LP.DATA_VENCIMENTO)
   AND LP.CODIGO_REPRESENTANTE = ?3 AND LP.CODIGO_CLIENTE = ?1 AND LP.SEQUENCIAL_TABELA_PRECO = ?4
   AND IFNULL(LP.SEQUENCIAL_CONDICAO_PAGAMENTO, 0) = 0
)";
}

std::string AgrupadasBare(bool padrao)
{
    return std::string(
               R"(SELECT PR.SEQUENCIAL_PRODUTO, PR.CODIGO_PRODUTO, CAST(PR.CODIGO_PRODUTO AS INTEGER) ORDEM,
       PR.DESCRICAO, MIN(LP.PRECO_ANTERIOR), MIN(LP.PRECO_LIBERADO), MAX(LP.ALTERA_COMISSAO), MAX(LP.COMISSAO),
       MAX(LP.PESO_MINIMO_LIBERACAO), IFNULL(LP.SEQUENCIAL_CONDICAO_PAGAMENTO, 0) C, IFNULL(LP.VENDA_LIBERADA, 0) V, )") +
           (padrao ? "1" : "0") + R"( PADRAO
  FROM "TELVO_VEN.LIBERACAO_PRECO" LP JOIN "TELVO_VEN.PRODUTO" PR ON PR.SEQUENCIAL_PRODUTO = LP.SEQUENCIAL_PRODUTO
 WHERE )" + (padrao ? "" : "NOT ") +
           R"(EXISTS (SELECT 1 FROM "TELVO_VEN.LIBERACAO_PRECO_PRODUTO" PP WHERE PP.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO)
)" + ConfereBare() +
           " GROUP BY PR.SEQUENCIAL_PRODUTO, PR.CODIGO_PRODUTO, PR.DESCRICAO, C, V\n";
}

const std::string &LinhasBare()
{
    static const std::string sql = "SELECT * FROM (\n" + AgrupadasBare(true) +
                                   R"(UNION ALL
SELECT PR.SEQUENCIAL_PRODUTO, PR.CODIGO_PRODUTO, CAST(PR.CODIGO_PRODUTO AS INTEGER), PR.DESCRICAO,
       IFNULL((SELECT CASE WHEN IFNULL(I.PRECO_MINIMO, 0) > 0 THEN I.PRECO_MINIMO ELSE IFNULL(I.PRECO, 0) END
                 FROM "TELVO_VEN.ITEM_PRECO" I
                WHERE I.SEQUENCIAL_TABELA_PRECO = ?4 AND I.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO), 0),
       0, 0, 0, 0, 0, 0, 1
  FROM "TELVO_VEN.LIBERACAO_PRECO_PRODUTO" PP JOIN "TELVO_VEN.PRODUTO" PR ON PR.SEQUENCIAL_PRODUTO = PP.SEQUENCIAL_PRODUTO
 WHERE NOT EXISTS (SELECT 1 FROM "TELVO_VEN.LIBERACAO_PRECO" LP WHERE LP.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO
)" + ConfereBare() + ")\nUNION ALL\n" +
                                   AgrupadasBare(false) + ") ORDER BY 3, 2";
    return sql;
}

// Reads every cell of the sheet's rows of `cliente`, `representante` and
// `tabela` (0 for none chosen); the rows read.
int LeLinhasBare(sqlite3_stmt *linhas, int cliente, int representante, int tabela)
{
    sqlite3_bind_int(linhas, 1, cliente);
    sqlite3_bind_double(linhas, 2, Dia);
    sqlite3_bind_int(linhas, 3, representante);
    sqlite3_bind_int(linhas, 4, tabela);
    int lidas = 0;
    while (sqlite3_step(linhas) == SQLITE_ROW) {
        ++lidas;
        for (int c = 0; c < sqlite3_column_count(linhas); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(linhas, c));
    }
    sqlite3_reset(linhas);
    return lidas;
}

void CarregaLinhasBare(benchmark::State &state)
{
    BareStmt linhas = Prepara(LinhasBare().c_str());
    int lidas = 0;
    for (auto _ : state)
        lidas = LeLinhasBare(linhas.get(), ClienteEscolhido, 20, 1);
    state.counters["rows"] = lidas;
}
BOLETIM_BENCHMARK("planilha_liberacao", CarregaLinhasBare)->Unit(benchmark::kMillisecond);

// One row of the chosen client: product 2 on the chosen day, alternately
// a price that rewrites its covering releases.
void GravaLinha(benchmark::State &state)
{
    auto bloco = std::make_unique<TQuery>();
    bloco->DatabaseName = QStringLiteral("Data_Base");
    bloco->SQL->SetText(planilha::SqlAtualiza());
    int vez = 0;
    for (auto _ : state) {
        const double id = ProximoSequencial(QStringLiteral("TELVO_VEN.SQ_LIBERACAO_PRECO"));
        auto param = [&](const char *nome) { return bloco->ParamByName(QString::fromLatin1(nome)); };
        param("id_liberacao_preco")->SetValue(Variant(id));
        param("codigo_cliente")->SetValue(Variant(ClienteEscolhido));
        param("codigo_representante")->SetValue(Variant(20));
        param("sequencial_tabela_preco")->SetValue(Variant(1));
        param("sequencial_condicao_pagamento")->SetValue(Variant(0));
        param("codigo_empresa")->SetValue(Variant(1));
        param("sequencial_produto")->SetValue(Variant(2));
        param("preco_anterior")->SetValue(Variant(25));
        param("preco_liberado")->SetValue(Variant(23.0 + (++vez % 2) / 10.0));
        param("peso_minimo_liberacao")->SetValue(Variant(10));
        param("comissao")->SetValue(Variant(1));
        param("altera_comissao")->SetValue(Variant(1));
        param("venda_liberada")->SetValue(Variant(0));
        param("data_vencimento")->SetValue(Variant(TDateTime(Dia)));
        param("data_vencimento_final")->SetValue(Variant(TDateTime(Dia)));
        param("rede")->SetValue(Variant(0));
        param("liberado_preco_fora_alcada")->SetValue(Variant(0));
        bloco->ExecSQL();
    }
}
BOLETIM_BENCHMARK("planilha_liberacao", GravaLinha)->Unit(benchmark::kMillisecond);

void GravaLinhaBare(benchmark::State &state)
{
    // The counter in a table of the database itself, as the server keeps its
    // sequences: each key is then a write of its own, as NEXTVAL's is.
    data().native("CREATE TABLE IF NOT EXISTS PLANILHA_SEQ (N INTEGER); DELETE FROM PLANILHA_SEQ; "
                  "INSERT INTO PLANILHA_SEQ VALUES (2000000)");
    BareStmt sequencia = Prepara(R"(UPDATE PLANILHA_SEQ SET N = N + 1 RETURNING N)");
    BareStmt atualiza =
        Prepara(R"(UPDATE "TELVO_VEN.LIBERACAO_PRECO" SET PRECO_ANTERIOR = 25, PRECO_LIBERADO = ?1,
       PESO_MINIMO_LIBERACAO = 10, DATA_VENCIMENTO = ?2, DATA_VENCIMENTO_FINAL = ?2, COMISSAO = 1, ALTERA_COMISSAO = 1,
       REDE = 0, VENDA_LIBERADA = 0, LIBERADO_PRECO_FORA_ALCADA = 0
 WHERE SEQUENCIAL_PRODUTO = 2 AND CODIGO_EMPRESA = 1 AND CODIGO_REPRESENTANTE = 20 AND CODIGO_CLIENTE = ?3
   AND SEQUENCIAL_TABELA_PRECO = 1
   AND ?2 BETWEEN DATA_VENCIMENTO AND IFNULL(DATA_VENCIMENTO_FINAL, DATA_VENCIMENTO)
   AND IFNULL(SEQUENCIAL_CONDICAO_PAGAMENTO, 0) = 0)");
    BareStmt insere = Prepara(R"(INSERT INTO "TELVO_VEN.LIBERACAO_PRECO" (ID_LIBERACAO_PRECO, CODIGO_CLIENTE,
 CODIGO_EMPRESA, CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO_ANTERIOR, PRECO_LIBERADO,
 PESO_MINIMO_LIBERACAO, DATA_VENCIMENTO, DATA_VENCIMENTO_FINAL, COMISSAO, ALTERA_COMISSAO, REDE, VENDA_LIBERADA,
 LIBERADO_PRECO_FORA_ALCADA) VALUES (?1, ?2, 1, 20, 1, 2, 25, ?3, 10, ?4, ?4, 1, 1, 0, 0, 0))");
    sqlite3 *handle = data().db.session().handle();
    int vez = 0;
    for (auto _ : state) {
        // The key: the next value of a counter kept in a row.
        sqlite3_step(sequencia.get());
        const int chave = sqlite3_column_int(sequencia.get(), 0);
        sqlite3_reset(sequencia.get());
        data().native("BEGIN");
        const double preco = 23.0 + (++vez % 2) / 10.0;
        sqlite3_bind_double(atualiza.get(), 1, preco);
        sqlite3_bind_double(atualiza.get(), 2, Dia);
        sqlite3_bind_int(atualiza.get(), 3, ClienteEscolhido);
        sqlite3_step(atualiza.get());
        sqlite3_reset(atualiza.get());
        if (sqlite3_changes(handle) == 0) {
            sqlite3_bind_int(insere.get(), 1, chave);
            sqlite3_bind_int(insere.get(), 2, ClienteEscolhido);
            sqlite3_bind_double(insere.get(), 3, preco);
            sqlite3_bind_double(insere.get(), 4, Dia);
            sqlite3_step(insere.get());
            sqlite3_reset(insere.get());
        }
        data().native("COMMIT");
    }
}
BOLETIM_BENCHMARK("planilha_liberacao", GravaLinhaBare)->Unit(benchmark::kMillisecond);

// The sheet's pages as the user sees them: its show's (no client chosen)
// and the chosen client's after F9.
VisiblePage PaginaDaAbertura;
VisiblePage PaginaDoCliente;

// The rows the client's sheet lists, read bare once.
int LinhasDoCliente()
{
    static const int linhas = [] {
        BareStmt linhas = Prepara(LinhasBare().c_str());
        return LeLinhasBare(linhas.get(), ClienteEscolhido, 20, 1);
    }();
    return linhas;
}

// The sheet as the price-release list opens it: made and shown modally (its
// show reads the companies, the parameters and the rows of no client, its
// loop paints them), then in that loop the client typed and left with Tab
// (its entity, representative, table and the situation's conditions
// found), F9 (the parameters and the client's rows read), the rows painted
// (counted, so a run that painted none fails), closed.
void PlanilhaJanela(benchmark::State &state)
{
    int linhas = 0;
    int semPintura = 0;
    PaintCounter pinturas;
    TF_LiberacaoPrecoProduto *aberta = nullptr;
    Application.SetModalHook([&](TForm *) {
        if (PaginaDaAbertura.Rows.empty())
            PaginaDaAbertura = CapturePage(*aberta->DTVProduto);
        TypeOver(aberta->NumEdit2, QString::number(ClienteEscolhido));
        const int antes = pinturas.Paints;
        PressKey(Qt::Key_F9);
        ProcessPending();
        semPintura += pinturas.Paints == antes;
        linhas = aberta->Q_Produtos->RecordCount();
        if (PaginaDoCliente.Rows.empty())
            PaginaDoCliente = CapturePage(*aberta->DTVProduto);
        aberta->SetModalResult(mrCancel);
    });
    for (auto _ : state) {
        FormPtr<TF_LiberacaoPrecoProduto> janela(CreateForm<TF_LiberacaoPrecoProduto>(nullptr));
        F_LiberacaoPrecoProduto = aberta = janela.get();
        janela->DTVProduto->viewport()->installEventFilter(&pinturas);
        janela->ShowModal();
        F_LiberacaoPrecoProduto = nullptr;
    }
    Application.SetModalHook(nullptr);
    state.counters["rows"] = linhas;
    if (linhas != LinhasDoCliente() || PaginaDoCliente.Rows.empty())
        state.SkipWithError("the sheet did not list the client's rows");
    else if (semPintura > 0)
        state.SkipWithError("the sheet did not paint the client's rows each time");
}
BOLETIM_BENCHMARK("planilha_liberacao", PlanilhaJanela)->Unit(benchmark::kMillisecond);

// The sheet's other statements written bare, prepared once: its show's
// companies and parameters, and the typed client's lookups in the order
// the header's exits run them.
struct CabecalhoBare
{
    BareStmt empresas = Prepara(
        R"(SELECT E.CODIGO_EMPRESA, '(' || printf(' %02d', E.CODIGO_EMPRESA) || ') ' || E.RAZAO_SOCIAL D
  FROM "TELVO_FIS.EMPRESA" E
 WHERE (SELECT COUNT(1) FROM "TELVO.PERMISSAO_EMPRESA" P
         WHERE TRIM(P.USERNAME) = 'TESTE' AND P.CODIGO_EMPRESA = E.CODIGO_EMPRESA) > 0
UNION SELECT 0, '<Todas>' ORDER BY 2)");
    BareStmt parametros = Prepara(
        R"(SELECT LIBERAR_PRECO_ACORDO_QTDE_NEG FROM "TELVO_VEN.PARAMETROS" WHERE CODIGO_EMPRESA = ?1)");
    BareStmt entidade =
        Prepara(R"(SELECT ID_ENTIDADE, FANTASIA, NOME FROM "TELVO_VEN.ENTIDADE" WHERE CODIGO_ENTIDADE = ?1)");
    BareStmt cliente = Prepara(R"(SELECT CODIGO_CLIENTE FROM "TELVO_FIN.CLIENTE" WHERE ID_ENTIDADE = ?1)");
    BareStmt ativa = Prepara(R"(SELECT ATIVA FROM "TELVO_VEN.ENTIDADE" WHERE ID_ENTIDADE = ?1)");
    BareStmt representantes = Prepara(R"(SELECT E.CODIGO_ENTIDADE
  FROM "TELVO_FIN.CLIENTE_REPRESENTANTE" CR
  JOIN "TELVO_FIN.REPRESENTANTE" R ON R.CODIGO_REPRESENTANTE = CR.CODIGO_REPRESENTANTE
  JOIN "TELVO_VEN.ENTIDADE" E ON E.ID_ENTIDADE = R.ID_ENTIDADE
 WHERE CR.CODIGO_CLIENTE = ?1 AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL ORDER BY 1 DESC)");
    BareStmt representante =
        Prepara(R"(SELECT CODIGO_REPRESENTANTE FROM "TELVO_FIN.REPRESENTANTE" WHERE ID_ENTIDADE = ?1)");
    BareStmt tabelas = Prepara(R"(SELECT T.NUMERO_TABELA
  FROM "TELVO_VEN.TABELA_PRECO" T
  JOIN "TELVO_VEN.TABELA_PRECO_REPRESENTANTE" TR ON TR.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO
 WHERE TR.CODIGO_REPRESENTANTE = ?1 AND T.CODIGO_EMPRESA = 1 AND IFNULL(T.CANCELADO, 0) <> 1)");
    BareStmt tabela = Prepara(R"(SELECT SEQUENCIAL_TABELA_PRECO, DESCRICAO, TIPO_PRECO,
       IFNULL(VARIACAO_UNIDADE_VENDIDA, 0)
  FROM "TELVO_VEN.TABELA_PRECO" WHERE CODIGO_EMPRESA = 1 AND NUMERO_TABELA = ?1)");
    BareStmt condicoes = Prepara(R"(SELECT P.CODIGO_CONDICAO_PAGAMENTO
  FROM "TELVO_VEN.CONDICAO_PAGAMENTO" P, "TELVO_FIN.CONDICAO_SITUACAO" S, "TELVO_FIN.CLIENTE" C
 WHERE P.SEQUENCIAL_CONDICAO_PAGAMENTO = S.SEQUENCIAL_CONDICAO_PAGAMENTO
   AND S.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE AND C.CODIGO_CLIENTE = ?1)");
};

// Steps `stmt` bound to the number `chave`, reading every cell of every row;
// the first column of the first row (0 when none).
double LeBare(sqlite3_stmt *stmt, double chave)
{
    sqlite3_bind_double(stmt, 1, chave);
    double primeiro = 0;
    for (bool primeira = true; sqlite3_step(stmt) == SQLITE_ROW; primeira = false) {
        if (primeira)
            primeiro = sqlite3_column_double(stmt, 0);
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
    }
    sqlite3_reset(stmt);
    return primeiro;
}

// The sheet's statements as its show, the client's exit and F9 run them,
// each key found feeding the next.
void PlanilhaBare(benchmark::State &state)
{
    CabecalhoBare c;
    BareStmt linhas = Prepara(LinhasBare().c_str());
    int lidas = 0;
    for (auto _ : state) {
        LeBare(c.empresas.get(), 0);
        LeBare(c.parametros.get(), 1);
        LeLinhasBare(linhas.get(), 0, 0, 0);
        const double entidade = LeBare(c.entidade.get(), ClienteEscolhido);
        const double cliente = LeBare(c.cliente.get(), entidade);
        LeBare(c.ativa.get(), entidade);
        const double entidadeRepresentante = LeBare(c.representantes.get(), cliente);
        const double idRepresentante = LeBare(c.entidade.get(), entidadeRepresentante);
        const double representante = LeBare(c.representante.get(), idRepresentante);
        LeBare(c.ativa.get(), idRepresentante);
        const double tabela = LeBare(c.tabela.get(), LeBare(c.tabelas.get(), representante));
        LeBare(c.condicoes.get(), cliente);
        LeBare(c.parametros.get(), 1);
        lidas = LeLinhasBare(linhas.get(), int(cliente), int(representante), int(tabela));
    }
    state.counters["rows"] = lidas;
    if (lidas != LinhasDoCliente())
        state.SkipWithError("the bare statements did not find the client's rows");
}
BOLETIM_BENCHMARK("planilha_liberacao", PlanilhaBare)->Unit(benchmark::kMillisecond);

// Plain Qt painting the sheet's two pages.
void PlanilhaPisoQt(benchmark::State &state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(PaintFloor(PaginaDaAbertura));
        benchmark::DoNotOptimize(PaintFloor(PaginaDoCliente));
    }
}
BOLETIM_BENCHMARK("planilha_liberacao", PlanilhaPisoQt)->Unit(benchmark::kMillisecond);

} // namespace

static int Principal(int argc, char **argv)
{
    BenchRun<> run(argc, argv);
    data();
    run.Run();
    std::printf("%d releases of %d clients on %d products, %d default products\n", Liberacoes, Clientes,
                Produtos, Padroes);
    run.PrintRatio("the sheet's rows of one client and table against their bare statement", "CarregaLinhas",
                   {"CarregaLinhasBare"});
    run.PrintRatio("writing one row against its bare statements", "GravaLinha", {"GravaLinhaBare"});
    run.PrintRatio("the sheet opened, the client typed, F9, painted against its bare statements and Qt",
                   "PlanilhaJanela", {"PlanilhaBare", "PlanilhaPisoQt"}, 1.5);
    return 0;
}
static const RegistroDeParte registro("planilha_liberacao", Principal);
