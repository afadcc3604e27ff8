#pragma once

// The world of the add-orders windows' benches (bench_adiciona_pedido_romaneio.cpp,
// bench_adiciona_pedido_carregamento.cpp): BOLETIM_BENCH_ASSIGN_ORDERS closed
// orders (300,000 unless set) over many days, of which a company day's are
// candidates, BOLETIM_BENCH_ASSIGN_BOXES boxes (20,000) read on them; the
// order list with a window over it; and the floor of ">>", the statements
// it needs written for SQLite, prepared once and bound per run.

#include "U_Adiciona_Pedido_Romaneio.h"
#include "U_DigitacaoPedido.h"

#include "PedidoCadastros.h"
#include "PedidoValidacaoCadastros.h"
#include "U_RotinasBanco.h"

#include "ComCtrls.h"
#include "StdCtrls.h"
#include "TQuery.h"
#include "cxGrid.h"

#include "BareSqlite.h"
#include "BenchRun.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

inline const int AtribuicaoPedidos = BenchSize("BOLETIM_BENCH_ASSIGN_ORDERS", 300000);
inline const int AtribuicaoDoDia = BenchSize("BOLETIM_BENCH_ASSIGN_DAY", 3000);
inline const int AtribuicaoAdicionados = BenchSize("BOLETIM_BENCH_ASSIGN_ADD", 300);
inline const int AtribuicaoCaixas = BenchSize("BOLETIM_BENCH_ASSIGN_BOXES", 20000);
inline constexpr double AtribuicaoHoje = 45434;                       // 2024-05-22
inline constexpr double AtribuicaoAgora = AtribuicaoHoje + 10.5 / 24; // the bench's clock

// `doDia` closed orders of today among AtribuicaoPedidos, the others on the
// days before; one item each, the boxes read spread over today's. A company
// that sequences its loading (`sequencia`) gets the loading-sequence window.
struct DadosAtribuicao : BenchDatabase
{
    explicit DadosAtribuicao(int doDia, bool sequencia = false)
    {
        using testdb::num;
        using testdb::text;
        db.setClock(2024, 5, 22, 10, 30); // AtribuicaoAgora
        db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)}, {"RAZAO_SOCIAL", text("Empresa 1")}});
        db.insert("TELVO_VEN.PARAMETROS", {{"CODIGO_EMPRESA", num(1)},
                                           {"FILTRO_DIGITACAO_PEDIDO", text("R")},
                                           {"UTILIZA_ORDEM_CARREGAMENTO", num(sequencia ? 1 : 0)},
                                           {"UTILIZA_ORDEM_ENTREGA", num(1)}});
        db.insert("TELVO.CONFIG_TELVO", {{"ID_CONFIG_TELVO", num(1)},
                                         {"VERSAO_CONTROLE_ESTOQUE", num(2)},
                                         {"GERAR_ROMANEIO_PEDIDO", num(1)}});
        db.insert("TELVO_RH.FUNCIONARIO", {{"USERNAME", text("TESTE")},
                                           {"VISUALIZAR_PEDIDOS", num(1)},
                                           {"PERMITE_GERAR_ROM_TELA_PEDIDO", num(1)}});
        db.insert("TELVO.EMPRESAS_PERMITIDAS", {{"USERNAME", text("TESTE")}, {"CODIGO_EMPRESA", num(1)}});
        InsereClienteERepresentante(db);
        db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(7)},
                                        {"CODIGO_PRODUTO", text("0501")},
                                        {"DESCRICAO", text("Picanha")},
                                        {"PESO_LIQUIDO", num(1.5)}});
        InsereCadastrosValidacao(db);
        // The loading-sequence window lists the regions of its user.
        if (sequencia)
            db.insert("TELVO_FIN.REGIAO_USUARIO",
                      {{"USUARIO", text("TESTE")}, {"SEQUENCIAL_REGIAO_VENDA", num(1)}});
        const int dias = std::max(1, AtribuicaoPedidos / std::max(1, doDia));
        db.insertRows("TELVO_VEN.PEDIDO",
                      {"SEQUENCIAL_PEDIDO", "NUMERO_PEDIDO", "CODIGO_EMPRESA", "CODIGO_CLIENTE",
                       "CODIGO_REPRESENTANTE", "SEQUENCIAL_TABELA_PRECO", "SEQUENCIAL_CONDICAO_PAGAMENTO",
                       "SEQUENCIAL_CATEGORIA_PEDIDO", "ID_ESPECIE_COBRANCA", "SEQUENCIAL_REGIAO_VENDA",
                       "SITUACAO", "FECHADO", "USUARIO_DIGITACAO", "SITUACAO_SINTEGRA", "DATA_EMISSAO"},
                      AtribuicaoPedidos, [doDia, dias](int i) {
                          const double dia = i < doDia ? 0 : 1 + (i - doDia) % dias;
                          return testdb::Row{
                              num(i + 1),    num(i + 1), num(1),
                              num(100),      num(20),    num(1),
                              num(1),        num(1),     num(1),
                              num(1),        text("A"),  num(1),
                              text("TESTE"), text("H"),  dbserver::Value::fromDate(AtribuicaoHoje - dia)};
                      });
        db.insertRows("TELVO_VEN.ITEM_PEDIDO",
                      {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO",
                       "TIPO_UNIDADE_MEDIDA", "QUANTIDADE", "QUANTIDADE_EXPEDIDO", "EXPEDIDO",
                       "VALOR_UNITARIO"},
                      AtribuicaoPedidos, [](int i) {
                          return testdb::Row{num(i + 1), num(i + 1), num(7), text("U"),
                                             num(10),    num(0),     num(0), num(10)};
                      });
        db.insertRows("TELVO_VEN.ITEM_PEDIDO_LOTE",
                      {"ID_ITEM_PEDIDO_LOTE", "SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PRODUTO", "NUMERO_CAIXA"},
                      AtribuicaoCaixas, [doDia](int i) {
                          return testdb::Row{num(i + 1), num(1 + i % doDia), num(7), num(9000000 + i)};
                      });
        Conecta();
        db.setCompany(1);
    }
};

// The order list searched on today, without listed keys, and the add-orders
// window `Janela` shown over it with the day's candidates.
template <class Janela = TF_AdicionaPedidoRomaneio> struct JanelaAtribuicao
{
    JanelaAtribuicao() : lista(CreateForm<TF_DigitacaoPedido>())
    {
        F_DigitacaoPedido = lista.get();
        lista->B_Localiza->click();
        LimpaClausulaIn(2);
        // The period of the bench's day, which the loading-sequence window lists.
        for (TDateTimePicker *dia : {lista->Data, lista->DataFinal})
            dia->SetDate(TDateTime(AtribuicaoHoje));
        janela.reset(CreateForm<Janela>());
        janela->vFiltro_digitacao_pedido = QStringLiteral("R");
        janela->show();
    }
    ~JanelaAtribuicao() { janela->hide(); }
    void Candidatos()
    {
        janela->FormShow(janela.get());
        benchmark::DoNotOptimize(janela->grdPedidos->grab());
    }
    void AdicionaTodos() { janela->b_Adiciona_Todos->click(); }
    void Libera() { janela->b_enviar->click(); }

    FormPtr<TF_DigitacaoPedido> lista;
    FormPtr<Janela> janela;
};

// Today's orders free again, without manifests.
inline void DesfazAtribuicao(testdb::TestDatabase &db)
{
    db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL, ORDEM_CARREGAMENTO = NULL "
            "WHERE SEQUENCIAL_ROMANEIO IS NOT NULL");
    db.exec("DELETE FROM TELVO_VEN.ROMANEIO");
}

// ---- the floor: the statements of ">>" written for SQLite

// An order's value from its items: `unidade` is the unit the weighed test
// reads, `expedida` what a unit item ships; `semItens` what an order
// without items is worth.
inline std::string ValorBare(const char *unidade, const char *expedida, const char *semItens)
{
    return std::string("(SELECT IFNULL(SUM(ROUND(CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' AND ") + unidade +
           R"( = 'KG'
                                      THEN I.QUANTIDADE * I.PESO_BRUTO * I.VALOR_UNITARIO
                                      WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN )" +
           expedida + R"( * I.VALOR_UNITARIO
                                      ELSE I.QUANTIDADE * I.VALOR_UNITARIO END, 2)), )" +
           semItens + R"()
                  FROM "TELVO_VEN.ITEM_PEDIDO" I
                  JOIN "TELVO_VEN.PRODUTO" PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
                 WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) VALOR_TOTAL)";
}

// The order's gross weight from its items, as the weight function gives it.
inline const std::string PesoDoPedidoBare =
    R"((SELECT IFNULL(SUM(CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'P' THEN IFNULL(I.QUANTIDADE_FATURAR, 0)
                                       WHEN IFNULL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'
                                       THEN IFNULL(PR.PESO_BRUTO, 0) * IFNULL(I.QUANTIDADE_FATURAR, 0)
                                       ELSE IFNULL(PR.PESO_BRUTO, 0) / IFNULL(PR.QUANTIDADE_EMBALAGEM, 1)
                                            * IFNULL(I.QUANTIDADE_FATURAR, 0) END), 0)
                  FROM "TELVO_VEN.ITEM_PEDIDO" I
                  JOIN "TELVO_VEN.PRODUTO" PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
                 WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO))";

// Whether the order `alias` is of a representative who passes the goods on
// and is its own customer.
inline std::string MarchantBare(const char *alias)
{
    const std::string a = alias;
    return R"(EXISTS (SELECT 1 FROM "TELVO_FIN.REPRESENTANTE" MR
                                 JOIN "TELVO_FIN.TIPO_COMISSAO" MT ON MT.ID_TIPO_COMISSAO = MR.ID_TIPO_COMISSAO
                                 JOIN "TELVO_FIN.CLIENTE" MC ON MC.ID_ENTIDADE = MR.ID_ENTIDADE
                                WHERE MR.CODIGO_REPRESENTANTE = )" +
           a + ".CODIGO_REPRESENTANTE AND MC.CODIGO_CLIENTE = " + a +
           ".CODIGO_CLIENTE AND MT.COMPOSICAO = 'R')";
}

// The columns both grids show, after the order's own.
inline const std::string ColunasBare =
    R"(P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, P.CODIGO_EMPRESA, P.DATA_EMISSAO, P.DATA_ENTREGA,
               P.CODIGO_CLIENTE, P.CODIGO_MODALIDADE_FRETE, P.SEQUENCIAL_REGIAO_VENDA, P.SITUACAO,
               P.SITUACAO_PRODUCAO, P.SEQUENCIAL_ROMANEIO, P.ORDEM_CARREGAMENTO, P.SEQUENCIAL_CATEGORIA_PEDIDO,
               CASE P.TIPO_FRETE WHEN 'C' THEN 'CIF' WHEN 'F' THEN 'FOB' END FRETE,
               CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL
                    THEN LE.ENDERECO || ' - ' || LE.NUMERO || ' ,' || LE.CIDADE
                    ELSE C.ENDERECO || ' - ' || C.NUMERO || ' ,' || C.CIDADE END LOCAL_ENTREGA,
               )" +
    PesoDoPedidoBare + R"( PESO_TOTAL_PEDIDO,
               EN.CPF_CNPJ CGC_CLIENTE, EN.NOME RAZAO_SOCIAL_CLIENTE, EN.FANTASIA, CP.CEP, CI.DESCRICAO CIDADE,
               CI.UF, C.BAIRRO, C.ID_ENTIDADE ID_ENTIDADE_CLIENTE, TP.DESCRICAO DESCRICAO_TABELA_PRECO,
               CPG.DESCRICAO DESCRICAO_CONDICAO_PAGAMENTO, R.RAZAO_SOCIAL DESCRICAO_REPRESENTANTE,
               EC.DESCRICAO DESCRICAO_ESPECIE_COBRANCA, CAT.DESCRICAO DESCRICAO_CATEGORIA)";

// The joins both grids read; `opcional` joins what a manifest's order may
// lack, `situacao` the customer's situation.
inline std::string JuncoesBare(const char *opcional, const char *situacao)
{
    const std::string o = opcional;
    return R"(
          FROM "TELVO_VEN.PEDIDO" P
          JOIN "TELVO_FIN.CLIENTE" C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE
          JOIN "TELVO_VEN.ENTIDADE" EN ON EN.ID_ENTIDADE = C.ID_ENTIDADE
          JOIN "TELVO_FIN.ESPECIE_COBRANCA" EC ON EC.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA
          )" +
           o + R"( "TELVO_FIN.REPRESENTANTE" R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE
          )" +
           o + R"( "TELVO_VEN.TABELA_PRECO" TP ON TP.SEQUENCIAL_TABELA_PRECO = P.SEQUENCIAL_TABELA_PRECO
          )" +
           o +
           R"( "TELVO_VEN.CONDICAO_PAGAMENTO" CPG ON CPG.SEQUENCIAL_CONDICAO_PAGAMENTO = P.SEQUENCIAL_CONDICAO_PAGAMENTO
          )" +
           o +
           R"( "TELVO_VEN.CATEGORIA_PEDIDO" CAT ON CAT.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO
          )" +
           situacao +
           R"( "TELVO_FIN.SITUACAO_CLIENTE" SC ON SC.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE
          LEFT JOIN "TELVO_FIN.CEP" CP ON CP.CEP = EN.CEP
          LEFT JOIN "TELVO_FIN.CIDADE" CI ON CI.ID_CIDADE = CP.CODIGO_CIDADE
          LEFT JOIN "TELVO_FIN.TIPO_COMISSAO" TC ON TC.ID_TIPO_COMISSAO = R.ID_TIPO_COMISSAO
          LEFT JOIN "TELVO_FIN.LOCAL_ENTREGA" LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA)";
}

// The candidates of the company's day (?1 the company, ?2 the region or 0,
// ?4 the day; ?3 whether the day applies, ?5 and ?6 whether only the user's
// orders, where the window has them): `valor` and `composicao` are the
// window's value and its composition's label, `grupo` what makes another
// order of the same group, `condicoes` the window's own.
inline std::string CandidatosBareDe(const std::string &valor, const char *composicao, const char *grupo,
                                    const char *situacao, const char *condicoes, const char *ordemInterna)
{
    return std::string(R"(SELECT X.*
  FROM (SELECT )") +
           ColunasBare + ",\n               " + valor + R"(,
               IFNULL((SELECT ECR.PEDIDO_MINIMO FROM "TELVO_FIN.ESPECIE_COBRANCA_REPRES" ECR
                        WHERE ECR.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE
                          AND ECR.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA), 0) PEDIDO_MINIMO,
               TC.COMPOSICAO,)" +
           composicao + R"(
               (SELECT COUNT(*) FROM "TELVO_VEN.PEDIDO" M
                 WHERE M.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND )" +
           grupo + R"(
                   AND M.DATA_EMISSAO = P.DATA_EMISSAO AND M.SITUACAO <> 'C' AND M.SEQUENCIAL_ROMANEIO IS NULL
                   AND )" +
           MarchantBare("M") + ") QTDE_MARCHANT" + JuncoesBare("JOIN", situacao) + R"(
         WHERE P.SEQUENCIAL_PEDIDO > 0 AND P.SEQUENCIAL_ROMANEIO IS NULL AND )" +
           condicoes + R"(
           AND P.CODIGO_EMPRESA = ?1
           AND (?2 = 0 OR P.SEQUENCIAL_REGIAO_VENDA = ?2)
           AND IFNULL(P.SITUACAO_SINTEGRA, 'X') NOT IN ('N', 'B')
           AND EXISTS (SELECT 1 FROM "TELVO_VEN.ITEM_PEDIDO" IP WHERE IP.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO))" +
           ordemInterna + R"() X
 WHERE IFNULL(X.VALOR_TOTAL, X.PEDIDO_MINIMO) >= X.PEDIDO_MINIMO
    OR (SELECT COUNT(*) FROM "TELVO_FIN.ESPECIE_COBRANCA_CLIENTE" E WHERE E.CODIGO_CLIENTE = X.CODIGO_CLIENTE) = 1
 ORDER BY X.SEQUENCIAL_PEDIDO, X.DATA_EMISSAO, X.VALOR_TOTAL, X.CODIGO_CLIENTE, X.FANTASIA, X.LOCAL_ENTREGA)";
}

// The manifest ?1's orders of company ?2 with their boxes, counts, pass-on
// marks and places; `expedidos` sums the boxes, `ordem` sorts the places.
inline std::string PedidosDoRomaneioBareDe(const std::string &valor, const char *expedidos, const char *ordem)
{
    return std::string("SELECT X.*, ") + expedidos + R"( QDTE_EXPEDIDO, COUNT(*) OVER () QUANTIDADE_REGISTROS,
       SUM(X.E_MARCHANT) OVER () MARCHANT, ROW_NUMBER() OVER (ORDER BY )" +
           ordem + R"() POSICAO
  FROM (SELECT )" +
           ColunasBare + ",\n               " + valor + R"(,
               (SELECT COUNT(*) FROM "TELVO_VEN.ITEM_PEDIDO_LOTE" L
                  JOIN "TELVO_VEN.ITEM_PEDIDO" IL ON IL.SEQUENCIAL_ITEM_PEDIDO = L.SEQUENCIAL_ITEM_PEDIDO
                 WHERE IL.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) ITEM_EXPEDIDO,
               CASE WHEN )" +
           MarchantBare("P") + " THEN 1 ELSE 0 END E_MARCHANT" + JuncoesBare("LEFT JOIN", "LEFT JOIN") + R"(
         WHERE P.SEQUENCIAL_ROMANEIO = ?1 AND P.CODIGO_EMPRESA = ?2) X
 ORDER BY POSICAO)";
}

// The customer's (?1) overdue debts in the company (?2) due before day ?3,
// where the company checks them, oldest first.
inline const char *const DebitosVencidosBare = R"(SELECT VENCIMENTO
  FROM (SELECT T.DATA_VENCIMENTO VENCIMENTO
          FROM "TELVO_FIN.TITULO_RECEBER" T
          JOIN "TELVO_FIN.ESPECIE_COBRANCA" E ON E.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA
         WHERE T.CODIGO_CLIENTE = ?1 AND T.CODIGO_EMPRESA_LOCAL = ?2 AND E.TIPO IN ('CO', 'CA')
           AND T.DATA_BAIXA IS NULL AND T.DATA_VENCIMENTO < ?3
        UNION ALL
        SELECT C.DATA_VENCIMENTO
          FROM "TELVO_FIN.CHEQUE_PRE" C
         WHERE C.CODIGO_CLIENTE = ?1 AND C.CODIGO_EMPRESA = ?2 AND C.DATA_BAIXA IS NULL
           AND EXISTS (SELECT 1 FROM "TELVO_FIN.MOVIMENTO_CHEQUE_PRE" M
                         JOIN "TELVO_FIN.MOTIVO_DEVOLUCAO" MD ON MD.ID_MOTIVO_DEVOLUCAO = M.ID_MOTIVO_DEVOLUCAO
                        WHERE M.ID_CHEQUE_PRE = C.ID_CHEQUE_PRE AND M.TIPO = 2))
 WHERE EXISTS (SELECT 1 FROM "TELVO_VEN.PARAMETROS" P WHERE P.CODIGO_EMPRESA = ?2 AND P.VALIDA_CLIENTE_DEV_ROMANEIO = 1)
 ORDER BY VENCIMENTO)";

// What ">>" and its release need of a candidate.
struct CandidatoBare
{
    double pedido, cliente, empresa;
    bool marchant;
};

// The statements ">>" sends on either window, prepared once: the
// candidates, the new manifest, the overdue check, the orders' writes, the
// manifest's orders and its weight. The candidates, the inclusion (?1 the
// manifest, ?2 the time, ?3 the order, ?4 its number where the window writes
// it), the manifest's orders and its weight are the window's own.
class AtribuicaoNoSQLite
{
public:
    struct Textos
    {
        std::string candidatos, inclui, romaneio, peso;
    };

    AtribuicaoNoSQLite(sqlite3 *h, const Textos &textos)
        : Inicia_(PreparaBare(h, "BEGIN IMMEDIATE")), Confirma_(PreparaBare(h, "COMMIT")),
          Candidatos_(PreparaBare(h, textos.candidatos.c_str())),
          Frete_(
              PreparaBare(h, R"(SELECT FRETE_PADRAO FROM "TELVO_VEN.PARAMETROS" WHERE CODIGO_EMPRESA = ?1)")),
          Chave_(
              PreparaBare(h, R"(SELECT IFNULL(MAX(SEQUENCIAL_ROMANEIO), 0) + 1 FROM "TELVO_VEN.ROMANEIO")")),
          ObjetoCusto_(PreparaBare(h, R"(SELECT C.CODIGO_OBJETO_CUSTO
  FROM "TELVO_VEN.CATEGORIA_PEDIDO" C JOIN "TELVO_VEN.PEDIDO" P
    ON C.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO
 WHERE C.CODIGO_OBJETO_CUSTO IS NOT NULL AND P.SEQUENCIAL_PEDIDO = ?1)")),
          InsereRomaneio_(PreparaBare(h, R"(INSERT INTO "TELVO_VEN.ROMANEIO"
  (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, DATA_SAIDA, SEQUENCIAL_REGIAO_VENDA, USUARIO_VISTO,
   CODIGO_OBJETO_CUSTO, CODIGO_MODALIDADE_FRETE)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8))")),
          UltimaOrdem_(PreparaBare(
              h,
              R"(SELECT IFNULL(MAX(ORDEM_CARREGAMENTO), 0) FROM "TELVO_VEN.PEDIDO" WHERE SEQUENCIAL_ROMANEIO = ?1)")),
          Inadimplente_(PreparaBare(h, DebitosVencidosBare)),
          Ordem_(PreparaBare(
              h, R"(UPDATE "TELVO_VEN.PEDIDO" SET ORDEM_CARREGAMENTO = ?1 WHERE SEQUENCIAL_PEDIDO = ?2)")),
          Inclui_(PreparaBare(h, textos.inclui.c_str())), Romaneio_(PreparaBare(h, textos.romaneio.c_str())),
          LimpaChaves_(PreparaBare(h, R"(DELETE FROM "TELVO.CLAUSULA_IN" WHERE CHAVE = 0)")),
          InsereChave_(PreparaBare(h, R"(INSERT INTO "TELVO.CLAUSULA_IN" (CHAVE, NUMERO) VALUES (0, ?1))")),
          Peso_(PreparaBare(h, textos.peso.c_str())),
          DoUsuario_(PreparaBare(
              h, R"(SELECT 1 FROM "TELVO_VEN.ROMANEIO" WHERE USUARIO_VISTO = 'TESTE' AND EXPEDIDO = 0)"))
    {}

    // The candidates of the bench's day, every column of each read; the
    // first one's freight, day and region kept for a new manifest.
    std::vector<CandidatoBare> Candidatos()
    {
        sqlite3_stmt *s = Candidatos_.get();
        sqlite3_bind_int(s, 1, 1);
        sqlite3_bind_int(s, 2, 0);
        sqlite3_bind_int(s, 3, 1);
        sqlite3_bind_double(s, 4, AtribuicaoHoje);
        sqlite3_bind_int(s, 5, 0);
        sqlite3_bind_text(s, 6, "TESTE", -1, SQLITE_STATIC);
        std::vector<CandidatoBare> lidos;
        Guardados_.Libera();
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                BareQuery::ReadColumn(s, c);
            if (lidos.empty())
                Primeiro_ = {Valor(s, "CODIGO_MODALIDADE_FRETE"), Valor(s, "DATA_EMISSAO"),
                             Valor(s, "SEQUENCIAL_REGIAO_VENDA")};
            const auto *composicao = sqlite3_column_text(s, Coluna(s, "COMPOSICAO"));
            lidos.push_back({Numero(s, "SEQUENCIAL_PEDIDO"), Numero(s, "CODIGO_CLIENTE"),
                             Numero(s, "CODIGO_EMPRESA"),
                             composicao && composicao[0] == 'R' && Numero(s, "QTDE_MARCHANT") > 0});
        }
        sqlite3_reset(s);
        return lidos;
    }

    // A new manifest of the user for the first candidate, with its
    // category's cost object and the company's freight when it has none;
    // answers its key.
    double CriaRomaneio(const CandidatoBare &primeiro)
    {
        sqlite3_value *frete = Primeiro_[0];
        bool freteZero = false;
        if (sqlite3_value_type(frete) == SQLITE_NULL) {
            sqlite3_bind_double(Frete_.get(), 1, primeiro.empresa);
            const Valores padrao = Linha(Frete_.get());
            freteZero = padrao.empty();
            frete = freteZero ? nullptr : padrao[0];
        }
        const double romaneio = PrimeiroBare(Chave_.get());
        sqlite3_bind_double(ObjetoCusto_.get(), 1, primeiro.pedido);
        const Valores objeto = Linha(ObjetoCusto_.get());
        sqlite3_stmt *s = InsereRomaneio_.get();
        sqlite3_bind_double(s, 1, romaneio);
        sqlite3_bind_double(s, 2, primeiro.empresa);
        sqlite3_bind_double(s, 3, AtribuicaoAgora);
        sqlite3_bind_value(s, 4, Primeiro_[1]);
        sqlite3_bind_value(s, 5, Primeiro_[2]);
        sqlite3_bind_text(s, 6, "TESTE", -1, SQLITE_STATIC);
        objeto.empty() ? sqlite3_bind_null(s, 7) : sqlite3_bind_value(s, 7, objeto[0]);
        freteZero ? sqlite3_bind_text(s, 8, "0", -1, SQLITE_STATIC) : sqlite3_bind_value(s, 8, frete);
        EscreveBare(s);
        return romaneio;
    }

    double UltimaOrdem(double romaneio)
    {
        sqlite3_bind_double(UltimaOrdem_.get(), 1, romaneio);
        return PrimeiroBare(UltimaOrdem_.get());
    }

    // Whether the customer owes past its due dates where the company checks.
    bool Inadimplente(const CandidatoBare &c)
    {
        sqlite3_stmt *s = Inadimplente_.get();
        sqlite3_bind_double(s, 1, c.cliente);
        sqlite3_bind_double(s, 2, c.empresa);
        sqlite3_bind_double(s, 3, AtribuicaoHoje);
        const bool deve = sqlite3_step(s) == SQLITE_ROW;
        sqlite3_reset(s);
        return deve;
    }

    void Inclui(double pedido, double romaneio, double ordem = 0)
    {
        sqlite3_stmt *s = Inclui_.get();
        sqlite3_bind_double(s, 1, romaneio);
        sqlite3_bind_double(s, 2, AtribuicaoAgora);
        sqlite3_bind_double(s, 3, pedido);
        sqlite3_bind_double(s, 4, ordem);
        EscreveBare(s);
    }

    void GravaOrdem(double pedido, double ordem)
    {
        sqlite3_bind_double(Ordem_.get(), 1, ordem);
        sqlite3_bind_double(Ordem_.get(), 2, pedido);
        EscreveBare(Ordem_.get());
    }

    // The manifest's orders read whole, then its last loading number, as
    // the grid's scroll asks; answers the orders in the grid's order.
    std::vector<double> AbreRomaneio(double romaneio)
    {
        sqlite3_stmt *s = Romaneio_.get();
        sqlite3_bind_double(s, 1, romaneio);
        sqlite3_bind_int(s, 2, 1);
        std::vector<double> pedidos;
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                BareQuery::ReadColumn(s, c);
            pedidos.push_back(sqlite3_column_double(s, 0));
        }
        sqlite3_reset(s);
        UltimaOrdem(romaneio);
        return pedidos;
    }

    // The manifest's orders numbered 1 to n in the grid's order, read again.
    std::vector<double> Renumera(double romaneio, const std::vector<double> &pedidos)
    {
        double ordem = 1;
        for (double pedido : pedidos)
            GravaOrdem(pedido, ordem++);
        return AbreRomaneio(romaneio);
    }

    // The manifest's weight over its orders' keys in the key table, and
    // whether the user keeps a manifest open.
    void FimDaAdicao(const std::vector<double> &pedidos)
    {
        EscreveBare(LimpaChaves_.get());
        for (double pedido : pedidos) {
            sqlite3_bind_double(InsereChave_.get(), 1, pedido);
            EscreveBare(InsereChave_.get());
        }
        PrimeiroBare(Peso_.get());
        EscreveBare(LimpaChaves_.get());
        RomaneioDoUsuario();
    }

    void RomaneioDoUsuario() { PrimeiroBare(DoUsuario_.get()); }
    void Inicia() { EscreveBare(Inicia_.get()); }
    void Confirma() { EscreveBare(Confirma_.get()); }

private:
    using Valores = std::vector<sqlite3_value *>;
    struct ValoresLiberados
    {
        ~ValoresLiberados() { Libera(); }
        void Libera()
        {
            for (sqlite3_value *v : valores)
                sqlite3_value_free(v);
            valores.clear();
        }
        Valores valores;
    };

    static int Coluna(sqlite3_stmt *s, const char *nome)
    {
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            if (std::strcmp(sqlite3_column_name(s, c), nome) == 0)
                return c;
        throw std::runtime_error(std::string("the floor's statement lacks ") + nome);
    }
    static double Numero(sqlite3_stmt *s, const char *nome)
    {
        return sqlite3_column_double(s, Coluna(s, nome));
    }
    sqlite3_value *Valor(sqlite3_stmt *s, const char *nome)
    {
        Guardados_.valores.push_back(sqlite3_value_dup(sqlite3_column_value(s, Coluna(s, nome))));
        return Guardados_.valores.back();
    }

    // The first row's values, kept until the candidates are read again.
    Valores Linha(sqlite3_stmt *s)
    {
        Valores linha;
        if (sqlite3_step(s) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                Guardados_.valores.push_back(sqlite3_value_dup(sqlite3_column_value(s, c)));
                linha.push_back(Guardados_.valores.back());
            }
        sqlite3_reset(s);
        return linha;
    }

    BareStmt Inicia_, Confirma_, Candidatos_, Frete_, Chave_, ObjetoCusto_, InsereRomaneio_, UltimaOrdem_,
        Inadimplente_, Ordem_, Inclui_, Romaneio_, LimpaChaves_, InsereChave_, Peso_, DoUsuario_;
    ValoresLiberados Guardados_;
    Valores Primeiro_; // the first candidate's freight, day and region
};

// What ">>" and the release leave written: the orders on a manifest with
// their numbers and who added them, and the manifests (without their keys:
// the window takes them from the sequence, the floor from the table).
inline std::string EscritosDaAtribuicao(sqlite3 *h)
{
    std::string escritos;
    for (
        const char *sql :
        {R"(SELECT SEQUENCIAL_PEDIDO, ORDEM_CARREGAMENTO, USUARIO_INCLUSAO_ROMANEIO, DATA_INCLUSAO_ROMANEIO
  FROM "TELVO_VEN.PEDIDO" WHERE SEQUENCIAL_ROMANEIO IS NOT NULL ORDER BY SEQUENCIAL_PEDIDO)",
         R"(SELECT CODIGO_EMPRESA, DATA, DATA_SAIDA, SEQUENCIAL_REGIAO_VENDA, USUARIO_VISTO, CODIGO_OBJETO_CUSTO,
       CODIGO_MODALIDADE_FRETE, EXPEDIDO, OBSERVACOES, (SELECT COUNT(*) FROM "TELVO_VEN.PEDIDO" P
                                                          WHERE P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO)
  FROM "TELVO_VEN.ROMANEIO" R ORDER BY SEQUENCIAL_ROMANEIO)"})
        escritos += LinhasComoTexto(h, sql);
    return escritos;
}
