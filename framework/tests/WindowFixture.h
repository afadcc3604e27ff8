/*
 * Supplies a small list window and record window over a test table, and the fixture that runs
 * them. The list owns the record window and shares its data source with it, so both work on the
 * same current record. Button clicks on the list go to the record window's methods and then
 * refresh the list's buttons. The fixture sets up the database first, and tests add rows and
 * rights before calling ShowList().
 */
#pragma once

#include "C_DetailGrid5.h"
#include "C_EntryGrid5.h"

#include "DBCtrls.h"
#include "DBGrids.h"
#include "FormDriver.h"
#include "ScriptedDialogs.h"
#include "TDatabase.h"
#include "TDataSource.h"
#include "TQuery.h"
#include "TUpdateSQL.h"
#include "TestDatabase.h"

#include <QTest>

#include <gtest/gtest.h>

// Types into a field of the active window, over what it holds.
inline void TypeInto(TDBEdit *edit, const QString &text)
{
    edit->SetFocus();
    // With everything selected, the first typed character replaces the old text.
    edit->selectAll();
    TypeText(text);
}

// A record window with two fields of the test table; NOME's exit check
// refuses "ERRO".
class TF_TesteDetalhe : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_TesteDetalhe(TComponent *owner, TDataSource *source) : TF_DetailGrid5(owner)
    {
        E_Nome = new TDBEdit(this, this);
        E_Nome->SetName("E_Nome");
        E_Nome->SetDataSource(source);
        E_Nome->SetDataField("NOME");
        E_Nome->SetBounds(10, 40, 120, 22);
        // Abort() raises EAbort after the warning, so whatever made the field lose the focus, such
        // as a click on B_Novo, is cut short as well.
        E_Nome->OnExit = [this](TObject *) {
            if (E_Nome->Text() == "ERRO") {
                MessageDlg("Nome inválido", mtWarning, mbOKOnly);
                Abort();
            }
        };
        E_Valor = new TDBEdit(this, this);
        E_Valor->SetName("E_Valor");
        E_Valor->SetDataSource(source);
        E_Valor->SetDataField("VALOR");
        E_Valor->SetBounds(10, 70, 120, 22);
        G_Itens = new TDBGrid(this, this);
        G_Itens->SetName("G_Itens");
        G_Itens->SetBounds(10, 100, 200, 80);
        SetActiveControl(E_Nome);
    }
    void FormShow(TObject *sender) override
    {
        // The base class prepares the window first, so the counter rises only when that succeeded.
        TF_DetailGrid5::FormShow(sender);
        ++Preparacoes;
    }
    TDBEdit *E_Nome = nullptr;
    TDBEdit *E_Valor = nullptr;
    TDBGrid *G_Itens = nullptr;
    int Preparacoes = 0;
};

// A list window over the test table with its record window.
class TF_TesteLista : public TF_EntryGrid5
{
    Q_OBJECT
public:
    explicit TF_TesteLista(TComponent *owner = nullptr) : TF_EntryGrid5(owner)
    {
        SetCaption("Itens");
        MainTable->SQL->SetText("SELECT ID, NOME, VALOR, DATA FROM TELVO.TESTE_ITEM\n/* Clausula WHERE */\n"
                                "/* Clausula ORDER BY */\nORDER BY ID");
        UPD_MainTable->InsertSQL->SetText(
            "INSERT INTO TELVO.TESTE_ITEM (ID, NOME, VALOR, DATA) VALUES (:ID, :NOME, :VALOR, :DATA)");
        // :OLD_ID is the key as it was before the edit, so the row is still found if ID itself was
        // changed.
        UPD_MainTable->ModifySQL->SetText(
            "UPDATE TELVO.TESTE_ITEM SET NOME = :NOME, VALOR = :VALOR, DATA = :DATA WHERE ID = :OLD_ID");
        UPD_MainTable->DeleteSQL->SetText("DELETE FROM TELVO.TESTE_ITEM WHERE ID = :OLD_ID");
        // Raised before use: the first new record gets 101, the next 102. Tests rely on these
        // keys.
        MainTable->OnNewRecord = [this](TDataSet *d) { d->FieldByName("ID")->SetAsFloat(++UltimoId); };
        G_Lista = new TDBGrid(this, this);
        G_Lista->SetName("G_Lista");
        G_Lista->SetDataSource(DS_MainTable);
        G_Lista->SetAlign(alClient);
        Grid = G_Lista;
        // Created with the list's data source, so the fields show and edit the list's current
        // record.
        Detalhe = new TF_TesteDetalhe(this, DS_MainTable);
        Detalhe->DoCreate();
        B_Novo->OnClick = [this](TObject *) {
            Detalhe->NovoRegistro(MainTable);
            Ativa_Desativa_Botoes();
        };
    }
    void B_AlteraClick(TObject *sender) override
    {
        // The inherited handler goes first; if it raises, the record window is not opened.
        TF_EntryGrid5::B_AlteraClick(sender);
        Detalhe->AlteraRegistro(MainTable);
        Ativa_Desativa_Botoes();
    }
    void B_ExcluiClick(TObject *sender) override
    {
        TF_EntryGrid5::B_ExcluiClick(sender);
        // Always asks first, so the final 0 does not decide anything.
        Detalhe->ExcluiRegistro(MainTable, true, 0);
        Ativa_Desativa_Botoes();
    }
    TDBGrid *G_Lista = nullptr;
    TF_TesteDetalhe *Detalhe = nullptr;
    // Last key handed out. A test can set it to force a collision with a stored row.
    double UltimoId = 100;
};

class WindowFixture : public ::testing::Test
{
protected:
    WindowFixture()
    {
        database.SetDatabaseName("Data_Base");
        db.adopt(database);
        db.setProgram("TESTE_PROGRAMA");
    }
    ~WindowFixture() override
    {
        // Done in the destructor body, while the database and dialog members that the windows use
        // still exist. The pointer is null if the test never showed a list.
        if (lista)
            lista->Free();
    }

    void AddItem(double id, const std::string &name, double value = 0)
    {
        db.insert("TELVO.TESTE_ITEM",
                  {{"ID", testdb::num(id)}, {"NOME", testdb::text(name)}, {"VALOR", testdb::num(value)}});
    }
    // An empty value leaves that right null. Call it before ShowList(), as the tests do, so the
    // windows open with these rights in place.
    void Rights(std::optional<int> noInsert, std::optional<int> noUpdate, std::optional<int> noDelete)
    {
        db.setProgram("TESTE_PROGRAMA", {noInsert, noUpdate, noDelete});
    }
    TF_TesteLista &ShowList()
    {
        // Kept in a member so the destructor can free it; call this once per test, as only the
        // last list is remembered.
        lista = CreateForm<TF_TesteLista>();
        ShowAndActivate(*lista);
        return *lista;
    }
    std::string Nome(double id)
    {
        return db.value("SELECT NOME FROM TELVO.TESTE_ITEM WHERE ID = :ID", {{"ID", testdb::num(id)}}).bytes;
    }

    // The primary key lets tests provoke a refused insert, and the reference from TESTE_FILHO a
    // refused delete.
    static constexpr const char *Tables = R"(
            CREATE TABLE TELVO.TESTE_ITEM (
              ID    NUMBER(10) NOT NULL,
              NOME  VARCHAR2(40),
              VALOR NUMBER(12,2),
              DATA  DATE,
              CONSTRAINT PK_TESTE_ITEM PRIMARY KEY (ID));
            CREATE TABLE TELVO.TESTE_FILHO (
              ID_ITEM NUMBER(10) NOT NULL REFERENCES TELVO.TESTE_ITEM (ID));
        )";
    // Members are destroyed in reverse order, so database goes before the test database that
    // adopted it.
    testdb::TestDatabase db{testdb::FixtureTables{Tables}};
    TDatabase database;
    ScriptedDialogs dialogs;
    TF_TesteLista *lista = nullptr;
};
