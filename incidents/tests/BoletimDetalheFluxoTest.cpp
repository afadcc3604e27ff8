// A report typed in the record window from the list's new button, saved and
// found again in the list.

#include "DetalheFixture.h"

#include "DBCtrls.h"
#include "StdCtrls.h"

#include <gtest/gtest.h>

namespace {

using Fluxo = DetalheFixture;

TEST_F(Fluxo, NewReportTypedAndSavedIsListed)
{
    Novo([&](TF_BoletimOcorrenciaDetalhe &j) {
        Digita(j.DBEdit1, "100");
        EXPECT_EQ(Campo("NOME_FANTASIA_CLIENTE")->AsString(), "Mercado Sul");
        EXPECT_EQ(j.edt_cpfcnpj->Text(), "12345678000195");
        Digita(j.DBEdit2, "10");
        Digita(j.DBEdit3, "1");
        EXPECT_EQ(Campo("DESCRICAO_MOTIVO")->AsString(), "Avaria");
        Digita(j.DBEdit4, "Sr. Paulo");
        j.B_Grava->Click();
    });
    EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join('|').toStdString();
    ASSERT_TRUE(Cabecalho().Locate(QStringLiteral("CODIGO_CLIENTE"), Variant(100)));
    EXPECT_EQ(Campo("SEQUENCIAL_PEDIDO")->AsFloat(), 10);
    EXPECT_EQ(Campo("CONTATO")->AsString(), "Sr. Paulo");
    EXPECT_EQ(db.count("TELVO_VEN.BOLETIM_OCORRENCIA_DEV"), 1);
}

} // namespace
