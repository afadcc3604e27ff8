// Faults found in review of the record window, each driven as the user does
// through the list's buttons: the re-invoicing switch and kind locked by what
// the report holds whatever handler ran last, a stored item reopened in its
// own mode, the reason rule of a coupon report, and the order field left
// outside edit.

#include "RefaturamentoFixture.h"

#include "CaseTable.h"
#include "U_BoletimOcorrenciaDetalheProduto.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "StdCtrls.h"

#include <gtest/gtest.h>

namespace {

using testdb::num;
using testdb::text;

// Report 1 of order 10 is re-invoiced with tag traceability; its order
// shipped tag 1 (box 4100001) on order item 1.
class TravasDoBoletim : public RefaturamentoFixture
{
public:
    TravasDoBoletim() { EtiquetaExpedida(1, 1, 4100001, 12); }

    // The tag picked: item 1 for customer 200 holds it.
    void Escolhida()
    {
        ItemBoletim(1, 1, 1, 12);
        db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM SET CLIENTE_DESTINO_REFATURAMENTO = 200");
        db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO_LOTE SET ID_BOLETIM_OCORRENCIA_DEV_ITEM = 1");
    }
    // ...and received.
    void Recebida()
    {
        Escolhida();
        db.insert("TELVO_VEN.LOTE_DEVOLUCAO",
                  {{"ID_LOTE_DEVOLUCAO", num(1)}, {"ID_BOLETIM_OCORRENCIA_DEV", num(1)}});
        db.insert("TELVO_VEN.ITEM_LOTE_DEVOLUCAO", {{"ID_ITEM_LOTE_DEVOLUCAO", num(1)},
                                                    {"ID_LOTE_DEVOLUCAO", num(1)},
                                                    {"ID_BOLETIM_OCORRENCIA_DEV_ITEM", num(1)}});
        db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET RECEPCAO_FISICA = 1");
    }
    // ...and its re-invoicing order 40 released.
    void Liberada()
    {
        Recebida();
        Pedido(40, 1, 200, "E");
        db.exec("UPDATE TELVO_VEN.PEDIDO SET EXPEDIDO = 1 WHERE SEQUENCIAL_PEDIDO = 40");
        db.insert("TELVO_VEN.BOLETIM_PEDIDO_REFATURADO", {{"ID_BOLETIM_PEDIDO_REFATURADO", num(1)},
                                                          {"ID_BOLETIM_OCORRENCIA_DEV", num(1)},
                                                          {"SEQUENCIAL_PEDIDO", num(40)}});
        db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET PENDENTE_REFATURAMENTO = 1");
    }
    // Report 2 of order 20 of the same customer, re-invoiced, no items yet.
    void OutroSemItens()
    {
        Pedido(20, 1, 100);
        Nota(520, 20, 5020, "A");
        ItemPedido(2, 20, 50);
        Boletim(2, 100, 20, "P", Passos{.refat = 1});
        db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET TIPO_REFATURAMENTO = 'V' "
                "WHERE ID_BOLETIM_OCORRENCIA_DEV = 2");
    }

    // Whether the switch and the kind take a change.
    static void ConfereTrava(TF_BoletimOcorrenciaDetalhe &j, bool livre)
    {
        EXPECT_EQ(j.DBChkRefaturamento->Enabled(), livre) << "Refaturamento";
        EXPECT_TRUE(j.DBRG_TipoRefaturamento->Visible());
        EXPECT_EQ(j.DBRG_TipoRefaturamento->Enabled(), livre) << "kind";
    }
};

struct TravaCase : casetable::NamedCase
{
    void (TravasDoBoletim::*prepara)();
    bool livre;
};

const TravaCase TravaCases[] = {
    {{"NoItemsYet"}, nullptr, true},
    {{"Picked"}, &TravasDoBoletim::Escolhida, false},
    {{"Received"}, &TravasDoBoletim::Recebida, false},
    {{"Released"}, &TravasDoBoletim::Liberada, false},
};

class TravaDoRefaturamento : public TravasDoBoletim, public ::testing::WithParamInterface<TravaCase>
{
};

// What hangs on the switch (picked tags, their reception, their release)
// locks it at every opening; a click and a save leave it ticked.
TEST_P(TravaDoRefaturamento, LocksTheSwitchAndKindByWhatTheReportHolds)
{
    const TravaCase &c = GetParam();
    if (c.prepara)
        (this->*c.prepara)();
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        ConfereTrava(j, c.livre);
        if (!c.livre) {
            Clica(j.DBChkRefaturamento);
            EXPECT_TRUE(j.DBChkRefaturamento->Checked());
            Clica(j.B_Grava);
        }
        Sai(j);
    });
    EXPECT_EQ(Gravado("REFATURAMENTO", 1), 1);
}

INSTANTIATE_TEST_SUITE_P(Estados, TravaDoRefaturamento, ::testing::ValuesIn(TravaCases), casetable::CaseName);

// A report opened after another one finds the switch as its own state says,
// whichever way the one before left it.
TEST_F(TravasDoBoletim, TwoOpeningsInARowLockEachReportByItsOwnState)
{
    Recebida();
    OutroSemItens();
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        ConfereTrava(j, false);
        Sai(j);
    });
    Altera(2, [&](TF_BoletimOcorrenciaDetalhe &j) {
        ConfereTrava(j, true);
        Sai(j);
    });
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        ConfereTrava(j, false);
        Sai(j);
    });
}

// A redelivery re-invoices nothing; back to a partial return of the order
// the switch is free again.
TEST_F(TravasDoBoletim, RedeliveryLocksTheSwitchAndPartialFreesItAgain)
{
    Novo([&](TF_BoletimOcorrenciaDetalhe &j) {
        Digita(j.DBEdit1, QStringLiteral("100"));
        EXPECT_FALSE(j.DBChkRefaturamento->Enabled()) << "no order yet";
        Digita(j.DBEdit2, QStringLiteral("10"));
        EXPECT_TRUE(j.DBChkRefaturamento->Enabled());
        Escolhe(j.cxDBRadioGroup1, 2);
        EXPECT_FALSE(j.DBChkRefaturamento->Enabled());
        Escolhe(j.cxDBRadioGroup1, 1);
        EXPECT_TRUE(j.DBChkRefaturamento->Enabled());
        j.MainTable->Cancel();
        j.B_Sair->Click();
    });
}

// ---- the return option and the order field, without traceability

class CabecalhoRevisto : public DetalheFixture
{
};

// A coupon report is neither received nor re-invoiced here: leaving the
// reason keeps both switches off.
TEST_F(CabecalhoRevisto, TheReasonOfACouponReportLeavesBothSwitchesOff)
{
    Novo([&](TF_BoletimOcorrenciaDetalhe &j) {
        Digita(j.DBEdit1, QStringLiteral("100"));
        Escolhe(j.cxDBRadioGroup2, 1);
        Digita(j.DBEdit3, QStringLiteral("1"));
        EXPECT_FALSE(j.DBChkRefaturamento->Enabled());
        EXPECT_FALSE(j.DBChkRefaturamento->Checked());
        EXPECT_FALSE(j.chk_devolucao_fisica->Enabled());
        EXPECT_FALSE(j.chk_devolucao_fisica->Checked());
        EXPECT_EQ(Campo("GERA_RECEPCAO_FISICA")->AsInteger(), 0);
        EXPECT_EQ(Campo("REFATURAMENTO")->AsInteger(), 0);
        j.MainTable->Cancel();
        j.B_Sair->Click();
    });
    EXPECT_EQ(Mostrados(), "");
}

// Outside edit (an edit given up) the order field shows the stored order:
// leaving it says why the order cannot be named and clears nothing.
TEST_F(CabecalhoRevisto, LeavingTheOrderOutsideEditKeepsIt)
{
    Boletim(7, 100, 10, "P");
    Altera(7, [&](TF_BoletimOcorrenciaDetalhe &j) {
        ASSERT_TRUE(j.DBEdit2->Enabled());
        j.MainTable->Cancel();
        db.exec("UPDATE TELVO_NFE.NOTA_FISCAL SET SITUACAO = 'C'");
        dialogs.Answer(mrOk);
        j.DBEdit2->SetFocus();
        ProcessPending();
        PressKey(Qt::Key_Tab);
        ProcessPending();
        EXPECT_EQ(Campo("SEQUENCIAL_PEDIDO")->AsFloat(), 10);
        j.B_Sair->Click();
    });
    EXPECT_EQ(Mostrados(), "Nota Fiscal do pedido não está Autorizada. Por favor, verifique.");
    EXPECT_EQ(Gravado("SEQUENCIAL_PEDIDO", 7), 10);
}

// ---- a stored item reopened

// Report 1 of order 10 returned box 4100007 by its tag.
class ItemGravado : public DetalheFixture
{
public:
    ItemGravado()
    {
        db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET QUANTIDADE_EXPEDIDO = 4, QUANTIDADE_PESO = 20.4, "
                "VALOR_UNITARIO = 18.9");
        EtiquetaExpedida(1, 1, 4100007, 12.5);
        Boletim(1, 100, 10, "P");
        ItemBoletim(1, 1, 1, 12.5, 18.9);
        db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM SET NUMERO_CAIXA = 4100007, CODIGO_SIF = 1234, "
                "SEQUENCIAL_PEDIDO = 10");
    }
};

// An item stored by tag opens by tag and is saved by tag again.
TEST_F(ItemGravado, AnItemStoredByTagOpensAndSavesByTag)
{
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        ModalScript dialogo;
        dialogo.Then([&](TForm &f) {
            auto &d = dynamic_cast<TF_BoletimOcorrenciaDetalheProduto &>(f);
            EXPECT_TRUE(d.CheckEtiqueta->Checked());
            EXPECT_FALSE(d.CheckPedido->Checked());
            EXPECT_TRUE(d.DBEdit2->Enabled()) << "the tag box is open";
            Clica(d.B_Grava);
        });
        Clica(j.b_modifica);
        EXPECT_EQ(dialogo.Pending(), 0);
        j.MainTable->Cancel();
        j.B_Sair->Click();
    });
    EXPECT_EQ(db.value("SELECT TIPO_DEVOLUCAO FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM").number, 2);
}

} // namespace
