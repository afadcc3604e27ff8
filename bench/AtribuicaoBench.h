#pragma once

// The world of the add-orders windows' benches (bench_adiciona_pedido_romaneio.cpp,
// bench_adiciona_pedido_carregamento.cpp): BOLETIM_BENCH_ASSIGN_ORDERS closed
// orders (100,000 unless set) over many days, of which a company day's are
// candidates, BOLETIM_BENCH_ASSIGN_BOXES boxes (20,000) read on them; and the
// order list with a window over it.

#include "U_Adiciona_Pedido_Romaneio.h"
#include "U_DigitacaoPedido.h"

#include "PedidoCadastros.h"
#include "PedidoValidacaoCadastros.h"
#include "U_RotinasBanco.h"

#include "ComCtrls.h"
#include "StdCtrls.h"
#include "TQuery.h"
#include "cxGrid.h"

#include "BenchRun.h"

#include <benchmark/benchmark.h>

#include <algorithm>

inline const int AtribuicaoPedidos = BenchSize("BOLETIM_BENCH_ASSIGN_ORDERS", 100000);
inline const int AtribuicaoDoDia = BenchSize("BOLETIM_BENCH_ASSIGN_DAY", 3000);
inline const int AtribuicaoAdicionados = BenchSize("BOLETIM_BENCH_ASSIGN_ADD", 300);
inline const int AtribuicaoCaixas = BenchSize("BOLETIM_BENCH_ASSIGN_BOXES", 20000);
inline constexpr double AtribuicaoHoje = 45434; // 2024-05-22

// `doDia` closed orders of today among AtribuicaoPedidos, the others on the
// days before; one item each, the boxes read spread over today's. A company
// that sequences its loading (`sequencia`) gets the loading-sequence window.
struct DadosAtribuicao : BenchDatabase
{
    explicit DadosAtribuicao(int doDia, bool sequencia = false)
    {
        using testdb::num;
        using testdb::text;
        db.setClock(2024, 5, 22, 10, 30);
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
