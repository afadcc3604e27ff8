// Filling a re-invoicing order from its incident report through the record
// window's "Inclui Produto do Boletim de Ocorrência": a report of 300
// returned products, each looked up, its quantity to re-invoice asked of the
// stand-in procedure and posted as an item with the credit and order-limit
// tests; against the same statements run bare in the same run (the grouped
// returned products read once; per product the two lookups, the procedure,
// the customer, category and credit figures, the credit-request switch the
// credit panel reads, and the insert).

#include "PedidoCadastros.h"
#include "PedidoDetalheSQL.h"
#include "PedidoFechamentoSQL.h"
#include "PedidoValidacaoCadastros.h"
#include "RefaturamentoBoletim.h"
#include "U_DigitacaoPedido.h"
#include "U_DigitacaoPedidoDetalhe.h"

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "FormDriver.h"
#include "ServerConnection.h"
#include "ScriptedDialogs.h"
#include "StdCtrls.h"
#include "TDatabase.h"
#include "TField.h"
#include "TForm.h"
#include "TQuery.h"
#include "TStoredProc.h"
#include "TestDatabase.h"
#include "U_RotinasBanco.h"

#include "BenchRun.h"
#include "PedidoBench.h"
#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>

namespace {

constexpr int Produtos = 300;

struct RefaturamentoData : BenchDatabase
{
    RefaturamentoData()
    {
        using testdb::num;
        using testdb::text;
        db.setClock(2024, 5, 22, 10, 30);
        InsereEmpresaEUsuario(db, {"FILTRO_DIGITACAO_PEDIDO", text("R")},
                              testdb::Column{"VERSAO_CONTROLE_ESTOQUE", num(2)});
        InsereClienteERepresentante(db);
        InsereCadastrosValidacao(db);
        db.setCompany(1);
        db.insertRows("TELVO_VEN.PRODUTO",
                      {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO", "PESO_LIQUIDO", "PESO_BRUTO"},
                      Produtos, [](int i) {
                          return testdb::Row{num(i + 1), text(std::to_string(1000 + i)),
                                             text("Produto " + std::to_string(i + 1)), num(1), num(1.1)};
                      });
        db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(700)}, {"CODIGO_EMPRESA", num(1)}});
        // Sales order 9 the report returns, re-invoicing order 10 filled from it.
        for (double pedido : {9, 10})
            db.insert("TELVO_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", num(pedido)},
                                           {"NUMERO_PEDIDO", num(pedido)},
                                           {"CODIGO_EMPRESA", num(1)},
                                           {"CODIGO_CLIENTE", num(100)},
                                           {"CODIGO_REPRESENTANTE", num(20)},
                                           {"SEQUENCIAL_TABELA_PRECO", num(1)},
                                           {"SEQUENCIAL_CONDICAO_PAGAMENTO", num(1)},
                                           {"SEQUENCIAL_CATEGORIA_PEDIDO", num(1)},
                                           {"ID_ESPECIE_COBRANCA", num(1)},
                                           {"SEQUENCIAL_REGIAO_VENDA", num(1)},
                                           {"SITUACAO", text(pedido == 9 ? "F" : "A")},
                                           {"FECHADO", num(pedido == 9 ? 1 : 0)},
                                           {"USUARIO_DIGITACAO", text("TESTE")},
                                           {"SITUACAO_SINTEGRA", text("H")},
                                           {"DATA_EMISSAO", testdb::date(2024, 5, 22)}});
        db.insertRows("TELVO_VEN.ITEM_PEDIDO",
                      {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO",
                       "TIPO_UNIDADE_MEDIDA", "QUANTIDADE", "VALOR_UNITARIO", "MODO_EMBARQUE"},
                      Produtos, [](int i) {
                          return testdb::Row{num(100000 + i), num(9), num(i + 1), text(i % 2 ? "U" : "P"),
                                             num(10),         num(2), text("B")};
                      });
        db.insert("TELVO_VEN.BOLETIM_OCORRENCIA_DEV", {{"ID_BOLETIM_OCORRENCIA_DEV", num(501)},
                                                       {"CODIGO_EMPRESA", num(1)},
                                                       {"SEQUENCIAL_PEDIDO", num(9)}});
        db.insertRows("TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM",
                      {"ID_BOLETIM_OCORRENCIA_DEV_ITEM", "ID_BOLETIM_OCORRENCIA_DEV", "SEQUENCIAL_PRODUTO",
                       "SEQUENCIAL_ITEM_PEDIDO", "QUANTIDADE", "PESO", "CODIGO_UNIDADE_MEDIDA",
                       "CLIENTE_DESTINO_REFATURAMENTO"},
                      Produtos, [](int i) {
                          return testdb::Row{num(i + 1), num(501), num(i + 1), num(100000 + i),
                                             num(2),     num(2.5), text("KG"), num(100)};
                      });
        Conecta();
    }
};

RefaturamentoData &refaturamentoData()
{
    static RefaturamentoData d;
    return d;
}

class BoletimDoBench : public pedido::RefaturamentoBoletim
{
public:
    double IdBoletim() const override { return 501; }
    void ApontaPedido(TDataSet *) override {}
    void romaneioRefaturamentoGerarRomaneio(double, double) override {}
    void romaneioRefaturamentoExcluiPedidoRefaturamento(double) override {}
};

void LimpaItens()
{
    refaturamentoData().db.exec("DELETE FROM TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 10");
}

void VerificaItens(benchmark::State &state)
{
    if (refaturamentoData().db.count("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_PEDIDO = 10") != Produtos)
        state.SkipWithError("the order did not get one item per product");
}

void FillFromReport(benchmark::State &state)
{
    refaturamentoData();
    ScriptedDialogs dialogs;
    BoletimDoBench boletim;
    FormPtr<TF_DigitacaoPedido> lista(CreateForm<TF_DigitacaoPedido>());
    F_DigitacaoPedido = lista.get();
    lista->origem = QStringLiteral("BO");
    lista->Boletim = &boletim;
    lista->Data->SetDateTime(TDateTime::EncodeDate(2024, 5, 22));
    lista->B_Localiza->click();
    if (!lista->MainTable->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(10))) {
        state.SkipWithError("order 10 not listed");
        return;
    }
    ModalScript script;
    script.Then([&](TForm &) {
        TF_DigitacaoPedidoDetalhe &j = *F_DigitacaoPedidoDetalhe;
        for (auto _ : state) {
            state.PauseTiming();
            LimpaItens();
            state.ResumeTiming();
            j.B_AdicionaItensClick(j.B_AdicionaItens);
            state.PauseTiming();
            VerificaItens(state);
            state.ResumeTiming();
        }
        lista->MainTable->Cancel();
        j.Q_Item_Pedido->Close();
        j.B_Sair->Click();
    });
    lista->B_Altera->Click();
}
BENCHMARK(FillFromReport)->Unit(benchmark::kMillisecond);

std::unique_ptr<TQuery> Consulta(const QString &sql)
{
    auto q = std::make_unique<TQuery>();
    q->DatabaseName = QStringLiteral("Data_Base");
    q->SQL->SetText(sql);
    return q;
}

void ReadAll(TQuery &q)
{
    q.Open();
    for (; !q.Eof(); q.Next())
        benchmark::DoNotOptimize(q.Fields(0)->Value());
    q.Close();
}

void BareStatements(benchmark::State &state)
{
    refaturamentoData();
    auto produtos = Consulta(pedido::SqlBoletimItensRefaturar());
    auto permite = Consulta(pedido::SqlPermiteProducaoDia());
    auto existente = Consulta(pedido::SqlItemDoProduto());
    auto cliente = Consulta(pedido::SqlClienteDaEntidade());
    auto credito = Consulta(pedido::SqlCreditoCliente());
    auto categoria = Consulta(pedido::SqlCategoria());
    auto botaoCredito = Consulta(pedido::SqlValidaBotaoSolicitaCredito());
    auto insere = Consulta(pedido::SqlInsereItemRefaturado());
    TStoredProc sp;
    sp.DatabaseName = QStringLiteral("Data_Base");
    sp.StoredProcName = QStringLiteral("TELVO_VEN.PKG_BOLETIM_PEDIDO_REFATURADO.QUANTIDADEREFATURAMENTO");
    for (const char *entrada : {"p_id_boletim_ocorrencia", "p_sequencial_produto",
                                "p_sequencial_pedido_refatura", "p_cliente_destino"})
        sp.Params->CreateParam(ftFloat, QString::fromLatin1(entrada), ptInput);
    for (const char *saida : {"p_quantidade_refaturar", "p_peso_refaturar", "p_qtde_peso_bruto_refatura"})
        sp.Params->CreateParam(ftFloat, QString::fromLatin1(saida), ptOutput);
    for (auto _ : state) {
        state.PauseTiming();
        LimpaItens();
        state.ResumeTiming();
        produtos->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->SetAsFloat(501);
        produtos->ParamByName(QStringLiteral("CLIENTE_REFATURAMENTO"))->SetAsFloat(100);
        produtos->Open();
        for (; !produtos->Eof(); produtos->Next()) {
            const Variant produto = produtos->FieldByName(QStringLiteral("SEQUENCIAL_PRODUTO"))->Value();
            permite->ParamByName(QStringLiteral("sequencial_produto"))->SetValue(produto);
            ReadAll(*permite);
            existente->ParamByName(QStringLiteral("SEQUENCIAL_PRODUTO"))->SetValue(produto);
            existente->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetAsFloat(10);
            ReadAll(*existente);
            sp.ParamByName(QStringLiteral("p_id_boletim_ocorrencia"))->SetAsFloat(501);
            sp.ParamByName(QStringLiteral("p_sequencial_produto"))->SetValue(produto);
            sp.ParamByName(QStringLiteral("p_sequencial_pedido_refatura"))->SetAsFloat(0);
            sp.ParamByName(QStringLiteral("p_cliente_destino"))->SetAsFloat(100);
            sp.ExecProc();
            // The limit tests read the customer twice (the post's own read and
            // the credit refresh's) and the category's block flag.
            for (int leitura = 0; leitura < 2; ++leitura) {
                cliente->ParamByName(QStringLiteral("CODIGO_ENTIDADE"))->SetAsFloat(100);
                cliente->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetAsFloat(1);
                ReadAll(*cliente);
            }
            categoria->ParamByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"))->SetAsFloat(1);
            ReadAll(*categoria);
            for (int i = 0; i < credito->ParamCount(); ++i)
                credito->Params->Items(i)->SetAsFloat(1);
            credito->ParamByName(QStringLiteral("CODIGO_CLIENTE"))->SetAsFloat(100);
            ReadAll(*credito);
            // The credit panel's refresh reads the credit-request switch and right.
            botaoCredito->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetAsFloat(1);
            ReadAll(*botaoCredito);
            for (int i = 0; i < insere->ParamCount(); ++i)
                insere->Params->Items(i)->Clear();
            insere->ParamByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"))
                ->SetAsFloat(ProximoSequencial(QStringLiteral("TELVO_VEN.SQ_ITEM_PEDIDO")));
            insere->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetAsFloat(10);
            insere->ParamByName(QStringLiteral("SEQUENCIAL_PRODUTO"))->SetValue(produto);
            insere->ParamByName(QStringLiteral("QUANTIDADE"))
                ->SetValue(sp.ParamByName(QStringLiteral("p_quantidade_refaturar"))->Value());
            insere->ParamByName(QStringLiteral("VALOR_UNITARIO"))
                ->SetValue(produtos->FieldByName(QStringLiteral("VALOR_UNITARIO"))->Value());
            insere->ParamByName(QStringLiteral("MODO_EMBARQUE"))->SetAsString(QStringLiteral("B"));
            insere->ExecSQL();
        }
        produtos->Close();
        state.PauseTiming();
        VerificaItens(state);
        state.ResumeTiming();
    }
}
BENCHMARK(BareStatements)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    BenchRun<> run(argc, argv);
    refaturamentoData();
    run.Run();
    std::printf("%d returned products on the report\n", Produtos);
    run.PrintRatio("filling against its statements", "FillFromReport", {"BareStatements"});
    return 0;
}
