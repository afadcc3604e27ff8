#pragma once

// What the order record window's benches share: a statement opened with its
// parameters and read to its end, and the hidden order list narrowed to one
// order, as the list leaves it for the record window.

#include "ItemPedidoSQL.h"
#include "PedidoDetalheSQL.h"
#include "U_DigitacaoPedido.h"
#include "U_DigitacaoPedidoDetalhe.h"

#include "ServerConnection.h"
#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"
#include "TestDatabase.h"

#include "BareSqlite.h"
#include "BenchRun.h"

#include <QSize>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// The bench's session, as the data layer's "Data_Base" holds it.
inline dbserver::ServerConnection &SessaoDoBench()
{
    TDatabase *database = TSession::Default().FindDatabase(QStringLiteral("Data_Base"));
    if (!database)
        throw std::runtime_error("no Data_Base");
    return static_cast<dbserver::ServerConnection &>(database->Connection());
}

// `sql` on SQLite, prepared on its first run and kept, bound with `params`
// and read to its end: the floor of a statement a window runs.
inline void LeAteOFim(const QString &sql, std::initializer_list<std::pair<const char *, Variant>> params)
{
    static BareStatements preparadas(SessaoDoBench());
    const BareQuery &q = preparadas(sql);
    for (const auto &[nome, valor] : params) {
        if (valor.IsNull())
            q.BindNull(nome);
        else if (valor.GetType() == Variant::Type::String)
            q.BindText(nome, valor.ToString().toUtf8().constData());
        else
            q.Bind(nome, valor.ToDouble());
    }
    q.Read(1 << 30);
}

// The order's items shown again, as the record window reads them: the item
// list, every item's minimum price (the price function, which both sides run
// in the stand-in) and the weight; customer 100 of agent 20 on table,
// condition, region and species 1, issued on 2024-05-22.
class ItensReabertos
{
public:
    ItensReabertos(dbserver::ServerConnection &s, double pedido)
        : Itens_(s, pedido::SqlItemPedido()), Preco_(s, itempedido::SqlPplTabelaPreco()),
          Peso_(s, pedido::SqlPesoPedido()),
          Colunas_(
              Itens_.Columns({QStringLiteral("SEQUENCIAL_PRODUTO"), QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"),
                              QStringLiteral("QUANTIDADE_ITEM_FATOR"), QStringLiteral("SEQUENCIAL_LINHA")}))
    {
        if (Colunas_.size() != 4)
            throw std::runtime_error("the item list lacks a column the price call takes");
        for (const BareQuery *q : {&Itens_, &Peso_})
            q->Bind("SEQUENCIAL_PEDIDO", pedido);
        Itens_.BindNull("V_INDICE_DOLAR");
        for (const char *p : {"SEQ_TABELA_PRECO", "CODIGO_EMPRESA", "SEQ_CONDICAO_PAGAMENTO",
                              "SEQUENCIAL_REGIAO_VENDA", "SEQ_ESPECIE_COBRANCA"})
            Preco_.Bind(p, 1);
        Preco_.Bind("CODIGO_CLIENTE", 100);
        Preco_.Bind("CODIGO_REPRESENTANTE", 20);
        Preco_.Bind("DATA", TDateTime::EncodeDate(2024, 5, 22).Days());
        Preco_.Bind("PESO", 0);
    }

    // The price call, bound for one item (of no product line without `linha`).
    const BareQuery &Preco(double produto, double item, double quantidade, std::optional<double> linha) const
    {
        Preco_.Bind("SEQ_PRODUTO", produto);
        Preco_.Bind("SEQUENCIAL_ITEM_PEDIDO", item);
        Preco_.Bind("QUANTIDADE_PREVISTA", quantidade);
        if (linha)
            Preco_.Bind("SEQUENCIAL_LINHA", *linha);
        else
            Preco_.BindNull("SEQUENCIAL_LINHA");
        return Preco_;
    }

    // Answers the items read.
    int Le() const
    {
        sqlite3_stmt *itens = Itens_.Get();
        int lidos = 0;
        while (sqlite3_step(itens) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(itens); ++c)
                BareQuery::ReadColumn(itens, c);
            const auto coluna = [&](int i) { return sqlite3_column_double(itens, Colunas_[i]); };
            const bool semLinha = sqlite3_column_type(itens, Colunas_[3]) == SQLITE_NULL;
            Preco(coluna(0), coluna(1), coluna(2), semLinha ? std::nullopt : std::optional(coluna(3)))
                .Read(1 << 30);
            ++lidos;
        }
        sqlite3_reset(itens);
        Peso_.Read(1 << 30);
        return lidos;
    }

private:
    BareQuery Itens_, Preco_, Peso_;
    std::vector<int> Colunas_;
};

// Company 1 with its parameters' row (`parametro` beside the company) and
// the configuration's (`config` beside its key, when given), and user
// TESTE, who sees the orders and may work in company 1.
inline void InsereEmpresaEUsuario(testdb::TestDatabase &db, const testdb::Column &parametro,
                                  const std::optional<testdb::Column> &config = std::nullopt)
{
    using testdb::num;
    using testdb::text;
    db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)}, {"RAZAO_SOCIAL", text("Empresa 1")}});
    db.insert("TELVO_VEN.PARAMETROS", {{"CODIGO_EMPRESA", num(1)}, parametro});
    if (config)
        db.insert("TELVO.CONFIG_TELVO", {{"ID_CONFIG_TELVO", num(1)}, *config});
    else
        db.insert("TELVO.CONFIG_TELVO", {{"ID_CONFIG_TELVO", num(1)}});
    db.insert("TELVO_RH.FUNCIONARIO", {{"USERNAME", text("TESTE")}, {"VISUALIZAR_PEDIDOS", num(1)}});
    db.insert("TELVO.EMPRESAS_PERMITIDAS", {{"USERNAME", text("TESTE")}, {"CODIGO_EMPRESA", num(1)}});
}

// Customer 100 with its entity, situation and payment species and the
// limits given (the order's none when null), agent 20 with its entity, and
// payment condition, category, species and region 1.
inline void InsereClienteEAgente(testdb::TestDatabase &db, double limiteCredito,
                                 const dbserver::Value &limitePedido)
{
    using testdb::num;
    using testdb::text;
    db.insert("TELVO_VEN.ENTIDADE",
              {{"ID_ENTIDADE", num(1)}, {"CODIGO_ENTIDADE", num(100)}, {"FANTASIA", text("Mercado")}});
    db.insert("TELVO_VEN.ENTIDADE",
              {{"ID_ENTIDADE", num(2)}, {"CODIGO_ENTIDADE", num(20)}, {"FANTASIA", text("Agente")}});
    db.insert("TELVO_FIN.SITUACAO_CLIENTE",
              {{"SEQUENCIAL_SITUACAO_CLIENTE", num(1)}, {"DESCRICAO", text("Normal")}});
    db.insert("TELVO_FIN.CLIENTE", {{"CODIGO_CLIENTE", num(100)},
                                    {"RAZAO_SOCIAL", text("Mercado Ltda")},
                                    {"ID_ENTIDADE", num(1)},
                                    {"SEQUENCIAL_SITUACAO_CLIENTE", num(1)},
                                    {"LIMITE_CREDITO", num(limiteCredito)},
                                    {"LIMITE_PEDIDO", limitePedido}});
    db.insert("TELVO_FIN.REPRESENTANTE", {{"CODIGO_REPRESENTANTE", num(20)}, {"ID_ENTIDADE", num(2)}});
    db.insert("TELVO_VEN.CONDICAO_PAGAMENTO",
              {{"SEQUENCIAL_CONDICAO_PAGAMENTO", num(1)}, {"CODIGO_CONDICAO_PAGAMENTO", num(1)}});
    db.insert("TELVO_VEN.CATEGORIA_PEDIDO",
              {{"SEQUENCIAL_CATEGORIA_PEDIDO", num(1)}, {"DESCRICAO", text("Venda")}});
    db.insert("TELVO_FIN.ESPECIE_COBRANCA", {{"ID_ESPECIE_COBRANCA", num(1)}, {"DESCRICAO", text("Boleto")}});
    db.insert("TELVO_FIN.ESPECIE_COBRANCA_CLIENTE",
              {{"CODIGO_CLIENTE", num(100)}, {"ID_ESPECIE_COBRANCA", num(1)}});
    db.insert("TELVO_FIN.REGIAO_VENDA", {{"SEQUENCIAL_REGIAO_VENDA", num(1)}, {"NOME", text("Sul")}});
}

// The lookups every order of these benches names: company 1 with its
// parameters and configuration (prices from the table), the user, customer
// 100 with limits far above what a bench orders, agent 20 on product line
// 1, and `produtos` products of material M1 on line 1, each at 20.00
// (minimum 18, maximum 30) on price table 1, which the bench adds.
inline void InsereCadastrosPedido(testdb::TestDatabase &db, int produtos)
{
    using testdb::num;
    using testdb::text;
    db.setClock(2024, 5, 22, 10, 0);
    InsereEmpresaEUsuario(db, {"FILTRO_DIGITACAO_PEDIDO", text("R")},
                          testdb::Column{"UTILIZA_TABELA_PRECO", num(1)});
    InsereClienteEAgente(db, 10000000, num(10000000));
    db.insert("TELVO_VEN.LINHA_REPRESENTANTE",
              {{"SEQUENCIAL_LINHA", num(1)}, {"CODIGO_REPRESENTANTE", num(20)}});
    db.insert("TELVO_MAT.MATERIAL", {{"CODIGO_MATERIAL", text("M1")}, {"TIPO_MATERIAL", text("P")}});
    db.insertRows("TELVO_VEN.PRODUTO",
                  {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO", "PESO_LIQUIDO", "SEQUENCIAL_LINHA",
                   "CODIGO_MATERIAL"},
                  produtos, [](int i) {
                      return testdb::Row{num(i + 1),
                                         text(std::to_string(500 + i)),
                                         text("Produto " + std::to_string(i + 1)),
                                         num(1.5),
                                         num(1),
                                         text("M1")};
                  });
    db.insertRows("TELVO_VEN.ITEM_PRECO",
                  {"SEQUENCIAL_TABELA_PRECO", "SEQUENCIAL_PRODUTO", "PRECO", "PRECO_MINIMO", "PRECO_MAXIMO"},
                  produtos, [](int i) {
                      return testdb::Row{num(1), num(i + 1), num(20), num(18), num(30)};
                  });
}

// `pedidos` orders of customer 100 on table 1 in situation "A", order i
// numbered i + 1, with FECHADO at `fechado`; `mais` names the columns a
// bench sets besides, valued by `linha(i)` in that order.
inline void InserePedidosDoCliente100(testdb::TestDatabase &db, int pedidos, int fechado,
                                      const std::vector<std::string> &mais,
                                      const std::function<testdb::Row(int)> &linha)
{
    using testdb::num;
    std::vector<std::string> colunas{"SEQUENCIAL_PEDIDO",
                                     "NUMERO_PEDIDO",
                                     "CODIGO_EMPRESA",
                                     "CODIGO_CLIENTE",
                                     "CODIGO_REPRESENTANTE",
                                     "SEQUENCIAL_TABELA_PRECO",
                                     "SEQUENCIAL_CONDICAO_PAGAMENTO",
                                     "SEQUENCIAL_CATEGORIA_PEDIDO",
                                     "ID_ESPECIE_COBRANCA",
                                     "SEQUENCIAL_REGIAO_VENDA",
                                     "SITUACAO",
                                     "FECHADO"};
    colunas.insert(colunas.end(), mais.begin(), mais.end());
    db.insertRows("TELVO_VEN.PEDIDO", colunas, pedidos, [&](int i) {
        testdb::Row row{num(i + 1), num(i + 1), num(1), num(100), num(20),           num(1),
                        num(1),     num(1),     num(1), num(1),   testdb::text("A"), num(fechado)};
        const testdb::Row resto = linha(i);
        row.insert(row.end(), resto.begin(), resto.end());
        return row;
    });
}

// `pedidos` open orders of customer 100 on table 1, order 1 issued on the
// bench's day and the others over the 20 days before, each with the
// forecast quantity given (none when null); then `itens` items on order 1
// and two on each other order, 10 units of the products in turn at
// `unitario`, shipped in mode "L".
inline void InserePedidosDoCliente(testdb::TestDatabase &db, int pedidos, const dbserver::Value &prevista,
                                   int itens, int produtos, double unitario)
{
    using testdb::num;
    using testdb::text;
    InserePedidosDoCliente100(db, pedidos, 0, {"DATA_EMISSAO", "QUANTIDADE_PREVISTA"}, [&](int i) {
        return testdb::Row{testdb::date(2024, 5, 22 - i % 20), prevista};
    });
    db.insertRows("TELVO_VEN.ITEM_PEDIDO",
                  {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO", "TIPO_UNIDADE_MEDIDA",
                   "QUANTIDADE", "QUANTIDADE_ORIGINAL", "VALOR_UNITARIO", "EXPEDIDO", "MODO_EMBARQUE"},
                  itens + 2 * (pedidos - 1), [&](int i) {
                      const int pedido = i < itens ? 1 : 2 + (i - itens) / 2;
                      return testdb::Row{num(i + 1),    num(pedido), num(1 + i % produtos),
                                         text("U"),     num(10),     num(10),
                                         num(unitario), num(0),      text("L")};
                  });
}

// The list of `origem` on order 1 alone.
struct ListaNoPedido
{
    FormPtr<TF_DigitacaoPedido> lista{CreateForm<TF_DigitacaoPedido>()};
    explicit ListaNoPedido(const QString &origem)
    {
        F_DigitacaoPedido = lista.get();
        lista->origem = origem;
        TQuery &cab = *lista->MainTable;
        cab.Close();
        cab.SQL->SetText(cab.SQL->Text().replace(QStringLiteral("/*FILTRO_PEDIDO*/"),
                                                 QStringLiteral(" AND PEDIDO.SEQUENCIAL_PEDIDO = 1 ")));
        for (const char *zero :
             {"SOMENTE_AGUARDANDO_LIBERACAO", "REGIAO_VENDA", "CODIGO_EQUIPE_VENDA", "CONSULTA"})
            cab.ParamByName(QString::fromLatin1(zero))->SetValue(Variant(0));
        cab.ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(Variant(1));
        cab.Open();
    }

    // The record window on the order, its header in edit, as the list's
    // change button makes it before the show.
    FormPtr<TF_DigitacaoPedidoDetalhe> AbreJanela()
    {
        FormPtr<TF_DigitacaoPedidoDetalhe> janela(CreateForm<TF_DigitacaoPedidoDetalhe>(lista.get()));
        janela->SetLista(lista.get());
        janela->MainTable = lista->MainTable;
        lista->MainTable->Edit();
        return janela;
    }
};

// The record window shown on order 1 of `origem`, at `tamanho` when given,
// its header in edit, as the list's change button leaves it.
struct JanelaNoPedido
{
    ListaNoPedido l;
    FormPtr<TF_DigitacaoPedidoDetalhe> janela;
    explicit JanelaNoPedido(const QString &origem, const QSize &tamanho = QSize())
        : l(origem), janela(l.AbreJanela())
    {
        if (tamanho.isValid())
            janela->resize(tamanho);
        janela->show();
    }
    TQuery &Itens() const { return *janela->Q_Item_Pedido; }
    // A bench on a window whose items did not open would time nothing.
    void ExigeItens(int itens) const
    {
        if (Itens().RecordCount() != itens)
            throw std::runtime_error("the order's items did not open");
    }
};
