// The record window's way into the manifest and shipment windows:
// "&Detalhes Romaneio" on the manifest of the report's sales order, and
// "Altera Item" of a warehouse report on its shipment.

#include "DetalheFixture.h"

#include "U_RemessaArmazem.h"
#include "U_RemessaArmazemDetalhe.h"
#include "U_Romaneio.h"
#include "U_Romaneio_Detalhe.h"

#include "DBCtrls.h"

namespace {

using testdb::date;
using testdb::num;
using testdb::text;

// Finds the label by object name, "txt" plus the column name, so "MOTORISTA_NOME" looks for
// "txtMOTORISTA_NOME". When no such child exists it returns a marker text, and the caller's
// comparison then fails with a readable value instead of dereferencing null.
QString TextoDoCampo(TForm &f, const char *campo)
{
    auto *t = f.findChild<TDBText *>(QStringLiteral("txt") + QString::fromLatin1(campo));
    return t ? t->Caption() : QStringLiteral("(sem campo)");
}

} // namespace

// Report 1 of order 10, which is on manifest 7 of 2024-05-17 with plates
// and a driver; manifest 8 of the same day holds another order.
class RomaneioDoBoletim : public DetalheFixture
{
public:
    RomaneioDoBoletim()
    {
        Boletim(1, 100, 10, "P");
        // Code 44 is the link: both manifests store it in CODIGO_MOTORISTA, and the test expects
        // this NOME back as MOTORISTA_NOME.
        db.insert(
            "TELVO_RH.FUNCIONARIO",
            {{"USERNAME", text("JOAO")}, {"NOME", text("João Motorista")}, {"CODIGO_FUNCIONARIO", num(44)}});
        // The two rows differ only in their number. Company, date, plate and driver match, so only
        // SEQUENCIAL_ROMANEIO can tell 7 from 8.
        for (double r : {7, 8})
            db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(r)},
                                             {"CODIGO_EMPRESA", num(1)},
                                             {"DATA", date(2024, 5, 17, 9)},
                                             {"PLACA_VEICULO", text("XYZ9876")},
                                             {"CODIGO_MOTORISTA", num(44)}});
        db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 7 WHERE SEQUENCIAL_PEDIDO = 10");
    }
};

TEST_F(RomaneioDoBoletim, DetalhesRomaneioOpensTheManifestOfTheReportsOrderAndReleasesTheList)
{
    // Set inside the modal step and checked at the end. Without it, a click that opened no window
    // could skip every expectation in that step unnoticed.
    bool mostrado = false;
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        ASSERT_TRUE(j.b_detalhesRomaneio->Enabled());
        // The step has to be queued before the click, because it runs while the manifest window is
        // open and closes it through B_Sair.
        ModalScript manifesto;
        manifesto.Then([&](TForm &f) {
            mostrado = true;
            // ASSERT rather than EXPECT, since the next lines dereference the pointer.
            ASSERT_NE(F_Romaneio, nullptr);
            EXPECT_EQ(F_Romaneio->OrigemAcesso, 1);
            EXPECT_EQ(F_Romaneio->vSequencialRomaneio, 7);
            EXPECT_EQ(F_Romaneio->vCodEmpresa, 1);
            // The row was stored with an extra time argument of 9; ToQDate compares the day alone.
            EXPECT_EQ(F_Romaneio->vDataRomaneio.ToQDate(), QDate(2024, 5, 17));
            // Manifest 8 shares the company and day, so a count of 1 shows that the list was
            // narrowed by number as well.
            EXPECT_EQ(F_Romaneio->Q_Romaneio->RecordCount(), 1);
            // A cast to a reference throws std::bad_cast if another kind of window was opened.
            auto &d = dynamic_cast<TF_Romaneio_Detalhe &>(f);
            EXPECT_EQ(TextoDoCampo(d, "SEQUENCIAL_ROMANEIO"), QStringLiteral("7"));
            EXPECT_EQ(d.DBEdit1->Text(), QStringLiteral("XYZ9876"));
            EXPECT_EQ(TextoDoCampo(d, "MOTORISTA_NOME"), QStringLiteral("João Motorista"));
            EXPECT_EQ(d.Q_Pedido->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsFloat(), 10);
            d.B_Sair->Click();
        });
        Clica(j.b_detalhesRomaneio);
        // The list must exist while the detail window is open and be gone, with its global pointer
        // reset, once the click returns.
        EXPECT_EQ(F_Romaneio, nullptr);
        j.B_Sair->Click();
    });
    EXPECT_TRUE(mostrado);
    EXPECT_TRUE(dialogs.Texts().isEmpty());
}

TEST_F(RomaneioDoBoletim, DetalhesRomaneioWithoutAManifestOpensNothing)
{
    // Two ways of having no manifest: a null column and a stored zero.
    for (const char *romaneio : {"NULL", "0"}) {
        SCOPED_TRACE(romaneio);
        // For the zero case a manifest numbered 0 really exists, so a lookup by that number could
        // find a row. Opening nothing therefore can't be explained by an empty result.
        if (std::string(romaneio) == "0")
            db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(0)}, {"CODIGO_EMPRESA", num(1)}});
        // The value is joined in unquoted, so NULL reaches the database as the SQL keyword and 0
        // as a number.
        db.exec(std::string("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = ") + romaneio +
                " WHERE SEQUENCIAL_PEDIDO = 10");
        Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
            ModalScript nenhuma; // a window shown here fails the test
            // Calls the handler directly, so the check doesn't depend on whether the button is
            // enabled.
            j.b_detalhesRomaneioClick(j.b_detalhesRomaneio);
            EXPECT_EQ(F_Romaneio, nullptr);
            j.B_Sair->Click();
        });
    }
    EXPECT_TRUE(dialogs.Texts().isEmpty());
}

// Report 1 is a warehouse report whose shipment 5 was released as order 40.
class RemessaDoBoletim : public RomaneioDoBoletim
{
public:
    // The base constructors run first, so report 1 and its order are already stored when the
    // update below turns the report into a warehouse one.
    RemessaDoBoletim()
    {
        db.insert("TELVO_VEN.ARMAZEM_EXPORTACAO",
                  {{"ID_ARMAZEM_EXPORTACAO", num(2)}, {"NOME", text("Armazém Frio Norte")}});
        db.insert("TELVO_VEN.REMESSA_ARMAZENAGEM", {{"ID_REMESSA_ARMAZENAGEM", num(5)},
                                                    {"ID_ARMAZEM_EXPORTACAO", num(2)},
                                                    {"SITUACAO", text("L")},
                                                    {"SEQUENCIAL_PEDIDO", num(40)}});
        db.insert("TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM", {{"ID_REMESSA_ARMAZENAGEM_ITEM", num(1)},
                                                         {"ID_REMESSA_ARMAZENAGEM", num(5)},
                                                         {"SEQUENCIAL_PRODUTO", num(Produto)},
                                                         {"TIPO_UNIDADE", text("P")},
                                                         {"QUANTIDADE", num(20)},
                                                         {"VALOR", num(12.5)}});
        // There is no WHERE, so every report stored by then is changed. A fixture that needs an
        // ordinary report beside this one must insert it afterwards or narrow the update.
        db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET REFATURAMENTO = 1, TIPO_REFATURAMENTO = 'A', "
                "OPERACAO = 'I', GERA_RECEPCAO_FISICA = 0, ID_ARMAZEM_EXPORTACAO = 2, ID_REMESSA_ARMAZENAGEM "
                "= 5");
    }
};

TEST_F(RemessaDoBoletim, AlteraItemOfAWarehouseReportShowsItsShipmentOnly)
{
    bool mostrado = false;
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        ModalScript remessa;
        remessa.Then([&](TForm &f) {
            mostrado = true;
            auto &d = dynamic_cast<TF_RemessaArmazemDetalhe &>(f);
            ASSERT_NE(F_RemessaArmazem, nullptr);
            // The list must run the same SQL as the record window's own shipment query, which ties
            // both to the same selection.
            EXPECT_EQ(F_RemessaArmazem->MainTable->SQL->Text(), j.Q_RemessaArmazem->SQL->Text());
            // The fixture stores only SITUACAO "L"; the description is derived from it.
            EXPECT_EQ(
                F_RemessaArmazem->MainTable->FieldByName(QStringLiteral("DESCRICAO_SITUACAO"))->AsString(),
                QStringLiteral("Liberado Expedição"));
            EXPECT_EQ(TextoDoCampo(d, "ID_REMESSA_ARMAZENAGEM"), QStringLiteral("5"));
            EXPECT_EQ(TextoDoCampo(d, "DESCRICAO_ARMAZEM"), QStringLiteral("Armazém Frio Norte"));
            // With saving and release both hidden, the shipment is opened from here for viewing.
            EXPECT_FALSE(d.B_Grava->Visible());
            EXPECT_FALSE(d.B_LiberarExpedicao->Visible());
            EXPECT_EQ(d.Q_RemessaArmazenagemItem->RecordCount(), 1);
            d.B_Sair->Click();
        });
        j.SpeedButton5Click(j.SpeedButton5);
        // As with the manifest, the list behind the detail window must be released by the time the
        // handler returns.
        EXPECT_EQ(F_RemessaArmazem, nullptr);
        j.B_Sair->Click();
    });
    EXPECT_TRUE(mostrado);
}
