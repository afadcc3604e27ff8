// A report typed in the record window from the list's new button, saved and
// found again in the list.

#include "DetalheFixture.h"

#include "DBCtrls.h"
#include "DataSetModel.h"
#include "PngPath.h"
#include "StdCtrls.h"
#include "cxGrid.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

using Fluxo = DetalheFixture;

// The client and reason names checked between the typed values are filled in from the codes just
// entered, so customer 100, order 10 and reason 1 must already be in the fixture's data.
TEST_F(Fluxo, NewReportTypedAndSavedIsListed)
{
    Novo([&](TF_BoletimOcorrenciaDetalhe &j) {
        Digita(j.DBEdit1, "100");
        EXPECT_EQ(Campo("NOME_FANTASIA_CLIENTE")->AsString(), "Mercado Sul");
        EXPECT_EQ(j.edt_cpfcnpj->Text(), "12.345.678/0001-95") << "the document as the lists show it";
        Digita(j.DBEdit2, "10");
        Digita(j.DBEdit3, "1");
        EXPECT_EQ(Campo("DESCRICAO_MOTIVO")->AsString(), "Avaria");
        Digita(j.DBEdit4, "Sr. Paulo");
        j.B_Grava->Click();
    });
    EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join('|').toStdString();
    // Campo reads the list's current row, so this is an ASSERT: with no row found, the checks
    // below would read some other record.
    ASSERT_TRUE(Cabecalho().Locate(QStringLiteral("CODIGO_CLIENTE"), Variant(100)));
    EXPECT_EQ(Campo("SEQUENCIAL_PEDIDO")->AsFloat(), 10);
    EXPECT_EQ(Campo("CONTATO")->AsString(), "Sr. Paulo");
    EXPECT_EQ(db.count("TELVO_VEN.BOLETIM_OCORRENCIA_DEV"), 1);
}

TEST_F(Fluxo, ListClosedAndShownAgainStillOpensItsRecordWindow)
{
    AbreLista();
    lista->Close();
    ProcessPending();
    lista->Show();
    // Set only inside the callback, so the test also fails when the new button opens no window at
    // all after the list was closed and shown again.
    bool aberta = false;
    Novo([&](TF_BoletimOcorrenciaDetalhe &j) {
        aberta = j.Visible();
        // Queued before the click, because the exit asks its question while Click is still
        // running.
        dialogs.Answer(mrNo);
        j.B_Sair->Click();
    });
    EXPECT_TRUE(aberta);
    EXPECT_EQ(db.count("TELVO_VEN.BOLETIM_OCORRENCIA_DEV"), 0);
}

// The picture is kept beside the tests for a look at the layout.
TEST_F(Fluxo, RecordWindowOfAReportRendersItsHeaderAndItems)
{
    Boletim(1, 100, 10, "P");
    ItemBoletim(1, 1, 1, 10.5, 10);
    // The last two arguments multiply to the row's total: 10.5 x 10 = 105.00 and 108.671 x 10 =
    // 1,086.71. The footers below must then read 105.00 + 1,086.71 = 1,191.71 and 10.5 + 108.671 =
    // 119.171, in Brazilian notation.
    ItemBoletim(2, 1, 1, 108.671, 10);
    // Declared outside the callback because the picture is saved and measured after the window has
    // closed.
    QImage imagem;
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        ProcessPending();
        imagem = j.grab().toImage();
        EXPECT_EQ(j.DBText2->Caption(), "Mercado Sul");
        EXPECT_EQ(j.edt_cpfcnpj->Text(), "12.345.678/0001-95");
        // The sums read as the cells above them.
        TcxGridDBTableView *itens = j.cxGrid1DBTableView1;
        EXPECT_EQ(
            itens->Model()->index(1, itens->GetColumnByFieldName("VALOR_TOTAL")->Index()).data().toString(),
            "1.086,71");
        EXPECT_EQ(itens->FooterSummaryText(1), "1.191,71");
        EXPECT_EQ(itens->FooterSummaryText(0), "119,171000");
        EXPECT_EQ(j.edt_notasaida->Text(), "5001");
        EXPECT_EQ(j.Q_boletim_ocorrencia_dev_item->RecordCount(), 2);
        EXPECT_EQ(j.Q_boletim_ocorrencia_dev_item->FieldByName("CODIGO_PRODUTO")->AsString(), "0501");
        EXPECT_EQ(j.Q_boletim_ocorrencia_dev_item->FieldByName("DESC_PRODUTO")->AsString(),
                  "Picanha resfriada");
        j.B_Sair->Click();
    });
    imagem.save(testsupport::PngPath(QStringLiteral("boletim_detalhe_relatorio.png")));
    EXPECT_GE(imagem.height(), 585);
}

} // namespace
