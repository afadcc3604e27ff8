// The returned-item dialog as the user reaches it: the record window's add
// and change buttons of a report opened from the list, the dialog's state
// at each opening, and an item typed by its box tag and saved.

#include "DetalheFixture.h"

#include "U_BoletimOcorrenciaDetalheProduto.h"

#include "CaseTable.h"
#include "DBCtrls.h"
#include "Dialogs.h"
#include "StdCtrls.h"

#include <gtest/gtest.h>

namespace {

using testdb::num;
using testdb::text;

class DialogoItem : public DetalheFixture
{
public:
    using BoletimFixture::db;

    // Order 10's item 1 shipped box 4100007 of 12.5 kg, plant 1234.
    void CaixaExpedida()
    {
        db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET QUANTIDADE_EXPEDIDO = 4, QUANTIDADE_PESO = 20.4, "
                "VALOR_UNITARIO = 18.9");
        db.insert("TELVO_VEN.ITEM_PEDIDO_LOTE", {{"ID_ITEM_PEDIDO_LOTE", num(1)},
                                                 {"SEQUENCIAL_ITEM_PEDIDO", num(1)},
                                                 {"SEQUENCIAL_PRODUTO", num(Produto)},
                                                 {"NUMERO_CAIXA", num(4100007)},
                                                 {"PESO", num(12.5)},
                                                 {"QUANTIDADE", num(1)}});
        db.insert("TELVO_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", num(1)},
                                             {"NUMERO_CAIXA", num(4100007)},
                                             {"CODIGO_SIF", num(1234)},
                                             {"DATA_PRODUCAO", testdb::date(2024, 5, 2)},
                                             {"PESO", num(12.5)},
                                             {"QUANTIDADE", num(1)},
                                             {"SEQUENCIAL_PRODUTO", num(Produto)},
                                             {"ID_ITEM_PEDIDO_LOTE", num(1)}});
    }

    // The record window's change button of report 1, then `acao` in the item
    // dialog that `botao` opens.
    void NoDialogo(TButton *TF_BoletimOcorrenciaDetalhe::*botao,
                   const std::function<void(TF_BoletimOcorrenciaDetalheProduto &)> &acao)
    {
        Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
            ModalScript dialogo;
            dialogo.Then([&](TForm &f) { acao(dynamic_cast<TF_BoletimOcorrenciaDetalheProduto &>(f)); });
            TButton *b = j.*botao;
            if (b->Enabled())
                Clica(b);
            else // the state rules may disable it; the handler still runs its steps
                (b == j.b_adiciona ? j.b_adicionaClick(b) : j.b_modificaClick(b));
            EXPECT_EQ(dialogo.Pending(), 0) << "the dialog opened";
            j.B_Sair->Click();
        });
    }
};

struct AberturaCase : casetable::NamedCase
{
    const char *operacao, *opcao;
    double pedido; // of the report; 0 none
    bool somenteLeitura, pedidoTravado, painelPedido;
    int altura;
};

const AberturaCase AberturaCases[] = {
    {{"ParcialPorPedido"}, "P", "P", 10, false, false, false, 53},
    {{"ParcialSemPedido"}, "P", "P", 0, false, false, true, 78},
    {{"IntegralSoLeitura"}, "I", "P", 10, true, false, false, 53},
    {{"CupomSoPorPedido"}, "P", "C", 0, false, true, true, 78},
};

class AberturaDoDialogo : public DialogoItem, public ::testing::WithParamInterface<AberturaCase>
{
};

TEST_P(AberturaDoDialogo, ChangingAnItemOpensTheDialogInTheReportsState)
{
    const AberturaCase &c = GetParam();
    Boletim(1, 100, c.pedido, c.operacao);
    db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET OPCAO_DEVOLUCAO = :O, SEQUENCIAL_NOTA_SAIDA = :N",
            {{"O", text(c.opcao)}, {"N", std::string(c.opcao) == "C" ? num(600) : dbserver::Value::null()}});
    if (c.pedido == 0)
        db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET SEQUENCIAL_PEDIDO = NULL");
    // A coupon the customer was issued before the report.
    db.insert("TELVO_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", num(600)},
                                       {"NOTA_SAIDA", num(6001)},
                                       {"CODIGO_EMPRESA", num(1)},
                                       {"CODIGO_CLIENTE", num(100)},
                                       {"SITUACAO", text("I")},
                                       {"DATA_EMISSAO", testdb::date(2024, 5, 15)}});
    ItemBoletim(1, 1, 1, 10, 2);
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_modifica, [&](TF_BoletimOcorrenciaDetalheProduto &d) {
        ProcessPending();
        EXPECT_EQ(d.DBEdit1->Enabled() && !static_cast<TCustomEdit *>(d.DBEdit1)->ReadOnly(),
                  !c.somenteLeitura);
        EXPECT_EQ(d.CheckEtiqueta->Enabled(), !c.somenteLeitura);
        EXPECT_TRUE(d.B_Sair->Enabled());
        if (c.somenteLeitura || c.pedidoTravado)
            EXPECT_TRUE(d.CheckPedido->Checked());
        if (c.pedidoTravado) {
            EXPECT_FALSE(d.DBEdit7->Enabled()) << "a coupon's order box is locked";
            EXPECT_FALSE(d.GroupBox3->Enabled());
            EXPECT_FALSE(d.GroupBox2->Enabled());
        }
        EXPECT_EQ(d.Panel8->Visible(), c.painelPedido);
        EXPECT_EQ(d.pnlCabecalho->Height(), c.altura);
        d.grab().save(QString::fromStdString("boletim_item_" + c.name + ".png"));
        d.MainTable->Cancel();
        d.B_Sair->Click();
    });
}

INSTANTIATE_TEST_SUITE_P(Relatorios, AberturaDoDialogo, ::testing::ValuesIn(AberturaCases),
                         casetable::CaseName);

TEST_F(DialogoItem, ItemTypedByTagIsSavedSummedAndPrinted)
{
    Boletim(1, 100, 10, "P");
    CaixaExpedida();
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_adiciona, [&](TF_BoletimOcorrenciaDetalheProduto &d) {
        Digita(d.DBEdit1, "0501");
        EXPECT_EQ(d.DBText1->Caption(), "Picanha resfriada");
        Clica(d.CheckEtiqueta);
        EXPECT_TRUE(d.CheckEtiqueta->Checked());
        EXPECT_FALSE(d.CheckPedido->Checked());
        Digita(d.DBEdit2, "4100007");
        EXPECT_EQ(Mostrados(), "");
        EXPECT_DOUBLE_EQ(d.MainTable->FieldByName("PESO")->AsFloat(), 12.5);
        EXPECT_DOUBLE_EQ(d.MainTable->FieldByName("VALOR_TOTAL")->AsFloat(), 12.5 * 18.9);
        d.B_Grava->Click();
    });
    ASSERT_EQ(db.count("TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM"), 1) << Mostrados();
    auto item = [&](const char *coluna) {
        return db.value("SELECT " + std::string(coluna) + " FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM")
            .number;
    };
    EXPECT_EQ(item("NUMERO_CAIXA"), 4100007);
    EXPECT_EQ(item("TIPO_DEVOLUCAO"), 2);
    EXPECT_EQ(item("SEQUENCIAL_ITEM_PEDIDO"), 1);
    EXPECT_DOUBLE_EQ(item("PESO"), 12.5);
    EXPECT_EQ(item("QUANTIDADE"), 3) << "ROUND(12.5 x 4 / 20.4 + 0.499)";
    EXPECT_EQ(item("CODIGO_SIF"), 1234);
}

struct EtiquetaRecusadaCase : casetable::NamedCase
{
    double caixa;
    bool outroPedido;
    std::string mensagem;
};

const EtiquetaRecusadaCase EtiquetaRecusadaCases[] = {
    {{"Desconhecida"}, 4199999, false, "Este número de Etiqueta não existe! "},
    {{"DeOutroPedido"},
     4100007,
     true,
     "Esta Etiqueta não foi expedida no Pedido informado no Bometim de Ocorrência! Pertence ao Pedido 11"},
};

class EtiquetaRecusada : public DialogoItem, public ::testing::WithParamInterface<EtiquetaRecusadaCase>
{
};

TEST_P(EtiquetaRecusada, TagIsRefusedAndKeepsTheFocus)
{
    const EtiquetaRecusadaCase &c = GetParam();
    Boletim(1, 100, 10, "P");
    CaixaExpedida();
    if (c.outroPedido) {
        Pedido(11, 1, 100);
        Nota(501, 11, 5002, "A");
        db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET SEQUENCIAL_PEDIDO = 11");
        db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(2)},
                                            {"SEQUENCIAL_PEDIDO", num(10)},
                                            {"SEQUENCIAL_PRODUTO", num(Produto)}});
    }
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_adiciona, [&](TF_BoletimOcorrenciaDetalheProduto &d) {
        Digita(d.DBEdit1, "0501");
        Clica(d.CheckEtiqueta);
        dialogs.Answer(mrOk);
        Digita(d.DBEdit2, QString::number(c.caixa, 'f', 0));
        EXPECT_EQ(Mostrados(), c.mensagem);
        EXPECT_TRUE(d.DBEdit2->Focused());
        d.MainTable->Cancel();
        d.B_Sair->Click();
    });
    EXPECT_EQ(db.count("TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM"), 0);
}

INSTANTIATE_TEST_SUITE_P(Etiquetas, EtiquetaRecusada, ::testing::ValuesIn(EtiquetaRecusadaCases),
                         casetable::CaseName);

TEST_F(DialogoItem, TagTakesTheBilledUnitPriceWhenTheOrderItemHasOne)
{
    Boletim(1, 100, 10, "P");
    CaixaExpedida();
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET VALOR_UNITARIO_FATURAMENTO = 21.5");
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_adiciona, [&](TF_BoletimOcorrenciaDetalheProduto &d) {
        Digita(d.DBEdit1, "0501");
        Clica(d.CheckEtiqueta);
        Digita(d.DBEdit2, "4100007");
        EXPECT_DOUBLE_EQ(d.MainTable->FieldByName("VALOR_UNITARIO")->AsFloat(), 21.5);
        d.B_Grava->Click();
    });
    EXPECT_DOUBLE_EQ(db.value("SELECT VALOR_UNITARIO FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM").number,
                     21.5);
}

struct MotivoInativoCase : casetable::NamedCase
{
    const char *digitado;
    std::string mensagem;
};

// The item was read with reason 4, inactive since.
const MotivoInativoCase MotivoInativoCases[] = {
    {{"MantidoAceito"}, "4", ""},
    {{"TrocadoPorInativoRecusado"}, "5", "Motivo de devolução não cadastrado ou inativo!"},
    {{"TrocadoPorAtivoAceito"}, "1", ""},
};

class MotivoInativo : public DialogoItem, public ::testing::WithParamInterface<MotivoInativoCase>
{
};

TEST_P(MotivoInativo, InactiveReasonIsRefusedOnlyWhenTyped)
{
    const MotivoInativoCase &c = GetParam();
    for (int m : {4, 5})
        db.insert("TELVO_VEN.MOTIVO_DEVOLUCAO_VENDA", {{"CODIGO_MOTIVO_DEVOLUCAO_VENDA", num(m)},
                                                       {"DESCRICAO", text("Antigo " + std::to_string(m))},
                                                       {"ATIVO", num(0)}});
    Boletim(1, 100, 10, "P");
    ItemBoletim(1, 1, 1, 10, 2);
    db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM SET CODIGO_MOTIVO_DEVOLUCAO_VENDA = 4");
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_modifica, [&](TF_BoletimOcorrenciaDetalheProduto &d) {
        if (!c.mensagem.empty())
            dialogs.Answer(mrOk);
        ASSERT_TRUE(d.DBEdit5->Enabled());
        // Leaving the product at the opening's focus ticks the by-order mode
        // and moves on to its quantity; the user then goes to the reason.
        d.DBEdit5->SetFocus();
        ProcessPending();
        Digita(d.DBEdit5, QString::fromLatin1(c.digitado));
        EXPECT_EQ(Mostrados(), c.mensagem);
        EXPECT_EQ(d.MainTable->FieldByName("CODIGO_MOTIVO_DEVOLUCAO_VENDA")->IsNull(), !c.mensagem.empty());
        d.MainTable->Cancel();
        d.B_Sair->Click();
    });
}

INSTANTIATE_TEST_SUITE_P(Motivos, MotivoInativo, ::testing::ValuesIn(MotivoInativoCases),
                         casetable::CaseName);

} // namespace
