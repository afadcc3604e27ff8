// The re-invoicing orders of a report: the order grid's sources and labels,
// the order buttons through a double of the order windows, the removal and
// the manifest the order windows call back for.

#include "RefaturamentoFixture.h"

#include "BoletimDetalheRegras.h"
#include "BoletimPedidosSQL.h"
#include "CaseTable.h"
#include "JanelasPedidoBoletim.h"
#include "ModuleQuery.h"

#include "Exceptions.h"
#include "cxGrid.h"

namespace {

using testdb::num;
using testdb::text;

// Stands in for the order windows: records what the record window asked
// and, like the order window's "Inclui Produto do Boletim de Ocorrência",
// may save an order and put it on the manifest.
class JanelasPedidoDupla : public boletim::JanelasPedido
{
public:
    void NovoPedido(TF_BoletimOcorrenciaDetalhe &boletim, double clienteDestino) override
    {
        chamadas << QStringLiteral("novo %1").arg(clienteDestino);
        if (aoAbrir)
            aoAbrir(boletim);
    }
    void AlteraPedido(TF_BoletimOcorrenciaDetalhe &boletim, const boletim::PedidoParaAlterar &p) override
    {
        chamadas << QStringLiteral("altera %1 %2 %3 %4")
                        .arg(p.SequencialPedido)
                        .arg(p.CodigoEmpresa)
                        .arg(p.DataEmissao.ToQDate().toString(Qt::ISODate))
                        .arg(p.FiltroDigitacaoPedido);
        if (aoAbrir)
            aoAbrir(boletim);
    }
    QStringList chamadas;
    std::function<void(TF_BoletimOcorrenciaDetalhe &)> aoAbrir;
};

} // namespace

// Company 1 traces tags and lists orders by region; report 1 of order 10
// re-invoices to customers 200 and 300.
class PedidosDoBoletim : public RefaturamentoFixture
{
public:
    using BoletimFixture::Nota;

    PedidosDoBoletim()
    {
        db.exec("UPDATE TELVO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = 'R'");
        db.exec("UPDATE TELVO_VEN.PRODUTO SET PESO_LIQUIDO = 2, QUANTIDADE_EMBALAGEM = 4");
        Destino(1, 200);
        Destino(2, 300);
    }

    void Destino(double item, double cliente)
    {
        ItemBoletim(item, 1, 1, 10);
        db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM SET CLIENTE_DESTINO_REFATURAMENTO = " +
                std::to_string(int(cliente)) + " WHERE ID_BOLETIM_OCORRENCIA_DEV_ITEM = " +
                std::to_string(int(item)));
    }

    // A re-invoicing order of report 1 for `cliente`, issued on 2024-05-18.
    void PedidoRefat(double seq, double cliente, const std::string &situacao = "E", double empresa = 1)
    {
        Pedido(seq, empresa, cliente, situacao);
        db.exec("UPDATE TELVO_VEN.PEDIDO SET DATA_EMISSAO = TO_DATE('2024-05-18', 'YYYY-MM-DD'), SEQUENCIAL_REGIAO_VENDA = 3 "
                "WHERE SEQUENCIAL_PEDIDO = " + std::to_string(int(seq)));
        db.insert("TELVO_VEN.BOLETIM_PEDIDO_REFATURADO",
                  {{"ID_BOLETIM_PEDIDO_REFATURADO", num(seq)},
                   {"ID_BOLETIM_OCORRENCIA_DEV", num(1)},
                   {"SEQUENCIAL_PEDIDO", num(seq)}});
    }

    // An item of the fixture's product: unit ("U") or weight ("P").
    void Item(double seq, double pedido, const char *tipo, double qtde, double unitario, int expedido = 0,
              double qtdePeso = 0)
    {
        db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(seq)},
                                            {"SEQUENCIAL_PEDIDO", num(pedido)},
                                            {"SEQUENCIAL_PRODUTO", num(Produto)},
                                            {"TIPO_UNIDADE_MEDIDA", text(tipo)},
                                            {"QUANTIDADE", num(qtde)},
                                            {"QUANTIDADE_PESO", num(qtdePeso)},
                                            {"VALOR_UNITARIO", num(unitario)},
                                            {"EXPEDIDO", num(expedido)}});
    }

    void Romaneio(double seq, int expedido, const char *placa = nullptr)
    {
        db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(seq)},
                                         {"CODIGO_EMPRESA", num(1)},
                                         {"EXPEDIDO", num(expedido)},
                                         {"PLACA_VEICULO", placa ? text(placa) : dbserver::Value::null()}});
    }

    void Recebido()
    {
        db.insert("TELVO_VEN.LOTE_DEVOLUCAO", {{"ID_LOTE_DEVOLUCAO", num(1)}, {"ID_BOLETIM_OCORRENCIA_DEV", num(1)}});
        db.insert("TELVO_VEN.ITEM_LOTE_DEVOLUCAO", {{"ID_ITEM_LOTE_DEVOLUCAO", num(1)},
                                                    {"ID_LOTE_DEVOLUCAO", num(1)},
                                                    {"ID_BOLETIM_OCORRENCIA_DEV_ITEM", num(1)}});
    }

    // The grid's rows as "order|customer|label|value", in its order.
    QStringList Linhas()
    {
        auto q = ModuleQuery(boletim::SqlPedidosRefaturamento());
        q->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->SetAsFloat(1);
        q->Open();
        QStringList linhas;
        for (; !q->Eof(); q->Next())
            linhas << QStringLiteral("%1|%2|%3|%4")
                          .arg(q->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsString(),
                               q->FieldByName(QStringLiteral("CODIGO_CLIENTE"))->AsString(),
                               q->FieldByName(QStringLiteral("CONDICAO_PEDIDO"))->AsString(),
                               q->FieldByName(QStringLiteral("VALOR_TOTAL"))->AsString());
        return linhas;
    }

    // Opens report 1 with the double in place of the order windows.
    void NaJanela(const Acao &acao)
    {
        Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
            auto dupla = std::make_unique<JanelasPedidoDupla>();
            janelas = dupla.get();
            j.JanelasPedido = std::move(dupla);
            acao(j);
            Sai(j);
        });
    }

    static bool VaiPara(TF_BoletimOcorrenciaDetalhe &j, const Variant &pedido, double cliente)
    {
        TQuery *q = j.Q_Pedido;
        for (q->First(); !q->Eof(); q->Next())
            if (q->FieldByName(QStringLiteral("CODIGO_CLIENTE"))->AsFloat() == cliente &&
                q->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->Value().ToString() == pedido.ToString())
                return true;
        return false;
    }

    JanelasPedidoDupla *janelas = nullptr;
};

// ---- the grid's rows

struct GradePedidosCase : casetable::NamedCase
{
    std::function<void(PedidosDoBoletim &)> prepara;
    QStringList linhas;
};

class GradePedidos : public PedidosDoBoletim, public ::testing::WithParamInterface<GradePedidosCase>
{};

TEST_P(GradePedidos, ListsTheRowsWithTheirLabelsAndValues)
{
    GetParam().prepara(*this);
    EXPECT_EQ(Linhas(), GetParam().linhas);
}

INSTANTIATE_TEST_SUITE_P(
    Fontes, GradePedidos,
    ::testing::Values(
        GradePedidosCase{{"EachCustomerWithoutOrderGetsOnePlaceholder"}, [](PedidosDoBoletim &) {},
                         {"|200|Pendente|0", "|300|Pendente|0"}},
        GradePedidosCase{{"NoPlaceholderWithoutTraceability"},
                         [](PedidosDoBoletim &f) {
                             f.db.exec("UPDATE TELVO_VEN.PARAMETROS SET RASTREABILIDADE_REFATURAMENTO = 0");
                             f.PedidoRefat(40, 200);
                         },
                         {"40|200|Pendente|0"}},
        GradePedidosCase{{"ACancelledOrderLeavesThePlaceholder"},
                         [](PedidosDoBoletim &f) {
                             f.PedidoRefat(40, 200, "C");
                             f.Nota(600, 40, 6001, "A");
                             f.PedidoRefat(41, 300);
                         },
                         {"40|200|Cancelado|0", "|200|Pendente|0", "41|300|Pendente|0"}},
        GradePedidosCase{{"LabelsFollowInvoiceAndManifest"},
                         [](PedidosDoBoletim &f) {
                             f.Romaneio(7, 0);
                             f.Romaneio(8, 1);
                             f.PedidoRefat(40, 200);
                             f.PedidoRefat(41, 300);
                             f.db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 7 WHERE SEQUENCIAL_PEDIDO = 40");
                             f.db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 8, EXPEDIDO = 1 "
                                       "WHERE SEQUENCIAL_PEDIDO = 41");
                             f.PedidoRefat(42, 300, "F");
                             f.Nota(600, 42, 6001, "A");
                         },
                         {"40|200|Em Expedição|0", "41|300|Expedido|0", "42|300|Faturado|0"}},
        // 3 units of 2 kg at 1.115 make 6.69; shipped 7.005 kg make 7.81 rounded.
        GradePedidosCase{{"RegionRowsRoundTheShippedValue"},
                         [](PedidosDoBoletim &f) {
                             f.PedidoRefat(40, 200);
                             f.Item(1001, 40, "U", 3, 1.115);
                             f.Item(1002, 40, "U", 3, 1.115, 1, 7.005);
                         },
                         {"40|200|Pendente|14,5", "|300|Pendente|0"}},
        GradePedidosCase{{"TeamRowsIgnoreTheShippedQuantityUnrounded"},
                         [](PedidosDoBoletim &f) {
                             f.db.exec("UPDATE TELVO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = 'E'");
                             f.PedidoRefat(40, 200);
                             f.PedidoRefat(41, 300);
                             f.db.exec("UPDATE TELVO_VEN.PEDIDO SET ID_EQUIPE_VENDA = 1 WHERE SEQUENCIAL_PEDIDO = 40");
                             f.Item(1001, 40, "U", 3, 1.115, 1, 7.005);
                         },
                         {"40|200|Pendente|6,69"}}),
    casetable::CaseName);

TEST(PlacaRomaneio, SevenCharactersGetTheBlank)
{
    EXPECT_EQ(boletim::PlacaRomaneio(QStringLiteral("XYZ9876")).ToString(), QStringLiteral("XYZ 9876"));
    EXPECT_EQ(boletim::PlacaRomaneio(QStringLiteral("XYZ-9876")).ToString(), QStringLiteral("XYZ-9876"));
    EXPECT_TRUE(boletim::PlacaRomaneio(QStringLiteral("  ")).IsNull());
}
