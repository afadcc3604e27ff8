// The manifest and warehouse-shipment stand-ins as another window opens
// them: the manifest list on one manifest and its record window, and the
// shipment list's AlteraRemessaBO.

#include "RemessaArmazemSQL.h"
#include "U_RemessaArmazem.h"
#include "U_RemessaArmazemDetalhe.h"
#include "U_Romaneio.h"
#include "U_Romaneio_Detalhe.h"

#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "FormDriver.h"
#include "Menus.h"
#include "ScriptedDialogs.h"
#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"
#include "TestDatabase.h"
#include "cxGrid.h"

#include <gtest/gtest.h>

namespace {

using testdb::date;
using testdb::num;
using testdb::text;

// Company 1 has manifests 7 (with vehicle, carrier and driver, two orders)
// and 8 on 2024-05-17 and manifest 9 on the clock's day, 2024-05-20;
// company 2 has manifest 10 on 2024-05-17.
class RomaneioJanela : public ::testing::Test
{
protected:
    // Each test starts from these rows. The clock stands at 10:30 on the 20th and the current
    // company is 1, so a list that falls back on both finds manifest 9 alone: 7 and 8 are of the
    // 17th and 10 is company 2's.
    RomaneioJanela()
    {
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        db.adopt(database);
        db.setClock(2024, 5, 20, 10, 30);
        db.setCompany(1);
        db.insert("TELVO_VEN.ENTIDADE",
                  {{"ID_ENTIDADE", num(103)}, {"NOME", text("Rápido Sul")}, {"ATIVA", num(1)}});
        db.insert("TELVO_VEN.TRANSPORTADORA", {{"SEQUENCIAL_TRANSPORTADORA", num(3)},
                                               {"RAZAO_SOCIAL", text("Rápido Sul Transportes")},
                                               {"ID_ENTIDADE", num(103)}});
        db.insert(
            "TELVO_RH.FUNCIONARIO",
            {{"USERNAME", text("JOAO")}, {"NOME", text("João Motorista")}, {"CODIGO_FUNCIONARIO", num(44)}});
        // Manifest 7 carries a time, 08:00, while 8, 9 and 10 are given none, so a search by day
        // has to cope with a time of day in the row.
        Romaneio(7, 1, date(2024, 5, 17, 8));
        db.exec("UPDATE TELVO_VEN.ROMANEIO SET PLACA_VEICULO = 'XYZ 9876', UF_PLACA = 'SP', "
                "PLACA_CARRETA = 'ABC-1234', NUMERO_LACRE = 'L55', SEQUENCIAL_TRANSPORTADORA = 3, "
                "CODIGO_MOTORISTA = 44 WHERE SEQUENCIAL_ROMANEIO = 7");
        Romaneio(8, 1, date(2024, 5, 17));
        Romaneio(9, 1, date(2024, 5, 20));
        Romaneio(10, 2, date(2024, 5, 17));
        db.insert("TELVO_FIN.CLIENTE", {{"CODIGO_CLIENTE", num(200)}, {"RAZAO_SOCIAL", text("Maria Ltda")}});
        // Order 41 goes in before 40, but their loading numbers are 41 - 39 = 2 and 40 - 39 = 1.
        // The record window is expected to show 40 first, so a list left in insertion order would
        // fail.
        for (double pedido : {41, 40})
            db.insert("TELVO_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", num(pedido)},
                                           {"CODIGO_EMPRESA", num(1)},
                                           {"SEQUENCIAL_ROMANEIO", num(7)},
                                           {"ORDEM_CARREGAMENTO", num(pedido - 39)},
                                           {"CODIGO_CLIENTE", num(200)},
                                           {"SITUACAO", text("E")}});
    }

    // Fills just the key, company and date. Whatever else a test looks for must be updated
    // afterwards, as the constructor does for manifest 7.
    void Romaneio(double seq, double empresa, dbserver::Value data)
    {
        db.insert("TELVO_VEN.ROMANEIO",
                  {{"SEQUENCIAL_ROMANEIO", num(seq)}, {"CODIGO_EMPRESA", num(empresa)}, {"DATA", data}});
    }

    // Walks the window's own dataset, so the current row is lost; the closing First leaves it on
    // the first manifest, which is the one a following B_AlteraClick meets.
    static QStringList Numeros(TQuery &q)
    {
        QStringList numeros;
        for (q.First(); !q.Eof(); q.Next())
            numeros << q.FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->AsString();
        q.First();
        return numeros;
    }

    // Finds a label by its component name, "txt" plus the column. A label that is not there gives
    // "(sem campo)", so the comparison fails with a readable text instead of a null pointer being
    // followed.
    static QString Texto(TForm &f, const char *campo)
    {
        auto *t = f.findChild<TDBText *>(QStringLiteral("txt") + QString::fromLatin1(campo));
        return t ? t->Caption() : QStringLiteral("(sem campo)");
    }

    // Members are destroyed in reverse order, so the TDatabase goes before the test database that
    // adopted it. Keep db declared first.
    testdb::TestDatabase db;
    TDatabase database;
    ScriptedDialogs dialogs;
};

} // namespace

TEST_F(RomaneioJanela, OpenedForOneManifestListsOnlyThatManifestOfItsCompanyAndDay)
{
    FormPtr<TF_Romaneio> lista(CreateForm<TF_Romaneio>());
    // The origin and the three v fields must be set before FormShow, which is called by hand here
    // and leaves the list opened on them.
    lista->OrigemAcesso = 1;
    // The whole part of a TDateTime is the day and the fraction the time, so + 0.5 asks for noon
    // on the 17th. Manifest 7 is stored at 08:00 and must still be found: the day counts, not the
    // exact moment.
    lista->vDataRomaneio = TDateTime::EncodeDate(2024, 5, 17) + 0.5;
    lista->vSequencialRomaneio = 7;
    lista->vCodEmpresa = 1;
    lista->FormShow(lista.get());
    EXPECT_EQ(Numeros(*lista->Q_Romaneio), QStringList{QStringLiteral("7")});
}

TEST_F(RomaneioJanela, OpenedOnItsOwnListsTheCurrentCompanysManifestsOfTheServersDay)
{
    FormPtr<TF_Romaneio> lista(CreateForm<TF_Romaneio>());
    // Nothing was set on the form, so the list has to take the company from the session and the
    // day from the server's clock, not from the machine running the test.
    lista->FormShow(lista.get());
    EXPECT_EQ(Numeros(*lista->Q_Romaneio), QStringList{QStringLiteral("9")});
}

TEST_F(RomaneioJanela, TheChangeShowsTheManifestsVehicleCarrierDriverAndOrdersReadOnly)
{
    FormPtr<TF_Romaneio> lista(CreateForm<TF_Romaneio>());
    lista->OrigemAcesso = 1;
    lista->vDataRomaneio = TDateTime::EncodeDate(2024, 5, 17);
    lista->vSequencialRomaneio = 7;
    lista->vCodEmpresa = 1;
    lista->FormShow(lista.get());
    // The expectations inside the script run only if the window opens. Without this flag a click
    // that opened nothing would pass unnoticed.
    bool mostrado = false;
    ModalScript script;
    // The script is queued before the click because the record window is modal: B_AlteraClick
    // returns only once the window has closed, which the last step does through B_Sair.
    script.Then([&](TForm &f) {
        mostrado = true;
        // The cast to a reference throws if some other window opened, so the checks below cannot
        // run on the wrong form.
        auto &d = dynamic_cast<TF_Romaneio_Detalhe &>(f);
        EXPECT_EQ(F_Romaneio_Detalhe, &d);
        EXPECT_EQ(Texto(d, "SEQUENCIAL_ROMANEIO"), QStringLiteral("7"));
        EXPECT_EQ(d.DBEdit1->Text(), QStringLiteral("XYZ 9876"));
        EXPECT_EQ(d.edtPlacaCarreta->Text(), QStringLiteral("ABC-1234"));
        EXPECT_EQ(d.DBEdit9->Text(), QStringLiteral("L55"));
        EXPECT_EQ(Texto(d, "RAZAO_SOCIAL_TRANSPORTADORA"), QStringLiteral("Rápido Sul Transportes"));
        EXPECT_EQ(Texto(d, "MOTORISTA_NOME"), QStringLiteral("João Motorista"));
        QStringList pedidos;
        for (d.Q_Pedido->First(); !d.Q_Pedido->Eof(); d.Q_Pedido->Next())
            pedidos << d.Q_Pedido->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsString() + "/" +
                           d.Q_Pedido->FieldByName(QStringLiteral("RAZAO_SOCIAL"))->AsString();
        EXPECT_EQ(pedidos, (QStringList{QStringLiteral("40/Maria Ltda"), QStringLiteral("41/Maria Ltda")}));
        // Opened for one manifest: shown, its fields not to be changed.
        for (TDBEdit *campo : {d.DBEdit2, d.DBEdit9})
            EXPECT_TRUE(campo->TCustomEdit::ReadOnly()) << campo->Name().toStdString();
        // The save button stays enabled although the fields are read-only, so its state must not
        // be taken as a sign that the record can be changed.
        EXPECT_TRUE(d.B_Grava->Enabled());
        d.B_Sair->Click();
    });
    lista->B_AlteraClick(lista->B_Altera);
    EXPECT_TRUE(mostrado);
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO = 7 AND PLACA_VEICULO = 'XYZ 9876'"), 1);
}

TEST_F(RomaneioJanela, TheChangeOnAnEmptyListOpensNothing)
{
    FormPtr<TF_Romaneio> lista(CreateForm<TF_Romaneio>());
    lista->OrigemAcesso = 1;
    // Key 7 and company 1 match a manifest, but its day is the 17th. Asking for the 18th empties
    // the list, which shows that the day filters along with the key.
    lista->vDataRomaneio = TDateTime::EncodeDate(2024, 5, 18);
    lista->vSequencialRomaneio = 7;
    lista->vCodEmpresa = 1;
    lista->FormShow(lista.get());
    ModalScript script; // a record window shown here would fail the test
    lista->B_AlteraClick(lista->B_Altera);
}

// ---- the warehouse shipment

class RemessaJanela : public RomaneioJanela
{
protected:
    // The base constructor has already run, so order 40, which the shipment points to, exists by
    // now.
    RemessaJanela()
    {
        db.insert("TELVO_VEN.ARMAZEM_EXPORTACAO",
                  {{"ID_ARMAZEM_EXPORTACAO", num(2)}, {"NOME", text("Armazém Frio Norte")}});
        db.insert("TELVO_VEN.REMESSA_ARMAZENAGEM", {{"ID_REMESSA_ARMAZENAGEM", num(5)},
                                                    {"ID_ARMAZEM_EXPORTACAO", num(2)},
                                                    {"DATA_EXPEDICAO", date(2024, 5, 20)},
                                                    {"SITUACAO", text("L")},
                                                    {"SEQUENCIAL_PEDIDO", num(40)}});
        db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(7)},
                                        {"CODIGO_PRODUTO", text("0501")},
                                        {"DESCRICAO", text("Picanha resfriada")}});
        // The unit is stored as the code P, and the record window is expected to show it as QUILOS
        // in DESCRICAO_UNIDADE.
        db.insert("TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM", {{"ID_REMESSA_ARMAZENAGEM_ITEM", num(1)},
                                                         {"ID_REMESSA_ARMAZENAGEM", num(5)},
                                                         {"SEQUENCIAL_PRODUTO", num(7)},
                                                         {"TIPO_UNIDADE", text("P")},
                                                         {"QUANTIDADE", num(46.927)},
                                                         {"VALOR", num(12.5)}});
    }
};

TEST_F(RemessaJanela, AlteraRemessaBOShowsTheShipmentWithoutNewSaveOrRelease)
{
    // FormShow is not called here. The test opens MainTable itself on shipment 5, so
    // AlteraRemessaBO is tried on a list that holds just that one row.
    FormPtr<TF_RemessaArmazem> lista(CreateForm<TF_RemessaArmazem>());
    lista->MainTable->SQL->SetText(remessa::SqlUmaRemessa());
    // The parameter is set after the SQL text, since it is the text that names it, and before
    // Open, which runs the query with it.
    lista->MainTable->ParamByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM"))->SetAsFloat(5);
    lista->MainTable->Open();
    bool mostrado = false;
    ModalScript script;
    script.Then([&](TForm &f) {
        mostrado = true;
        auto &d = dynamic_cast<TF_RemessaArmazemDetalhe &>(f);
        EXPECT_EQ(F_RemessaArmazemDetalhe, &d);
        // The list's type is spelled out so that pointers to different control classes convert to
        // TControl*; a bare braced list would need them to be of one type.
        for (TControl *c : std::initializer_list<TControl *>{d.B_Novo, d.B_Grava, d.B_LiberarExpedicao})
            EXPECT_FALSE(c->Visible());
        EXPECT_FALSE(d.Novo1->Visible());
        EXPECT_FALSE(d.Grava1->Visible());
        EXPECT_EQ(Texto(d, "ID_REMESSA_ARMAZENAGEM"), QStringLiteral("5"));
        EXPECT_EQ(Texto(d, "DESCRICAO_ARMAZEM"), QStringLiteral("Armazém Frio Norte"));
        EXPECT_EQ(d.Q_RemessaArmazenagemItem->RecordCount(), 1);
        EXPECT_EQ(d.Q_RemessaArmazenagemItem->FieldByName(QStringLiteral("DESCRICAO_UNIDADE"))->AsString(),
                  QStringLiteral("QUILOS"));
        d.B_Sair->Click();
    });
    lista->AlteraRemessaBO();
    EXPECT_TRUE(mostrado);
    // Opening and leaving the shipment must ask and tell nothing, so no answer was queued for a
    // dialog.
    EXPECT_TRUE(dialogs.Texts().isEmpty());
}
