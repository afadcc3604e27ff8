/*
 * Prepares what the search window tests share. The constructor ties the database component to the
 * test database and installs the dialog double and an error handler globally; the destructor takes
 * both globals back, since they refer to members of the fixture. Tests add customers, type through
 * Type() and read unhandled errors from the errors list.
 */
#pragma once

// A stand-in database with a customer table, "Data_Base" on its session,
// the dialog double, a modal script and a recorder of unhandled errors.

#include "FormDriver.h"
#include "ScriptedDialogs.h"
#include "TApplication.h"
#include "TDatabase.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QStringList>
#include <gtest/gtest.h>

#include <string>

class SearchFixture : public ::testing::Test
{
protected:
    SearchFixture()
    {
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        db.adopt(database);
        SetDialogs(&dialogs);
        Application.OnException = [this](TObject *, const std::exception &e) {
            errors << QString::fromUtf8(e.what());
        };
    }
    ~SearchFixture() override
    {
        Application.OnException = nullptr;
        SetDialogs(nullptr);
    }

    void AddCustomer(double code, const std::string &name, double active = 1)
    {
        db.insert(
            "TELVO.TESTE_CLIENTE",
            {{"CODIGO", testdb::num(code)}, {"NOME", testdb::text(name)}, {"ATIVO", testdb::num(active)}});
    }
    void AddCustomers()
    {
        // The rows mix upper and lower case, accents, an apostrophe and a percent sign, plus
        // inactive customers (2 and 5).
        AddCustomer(1, "JOÃO DA SILVA");
        AddCustomer(2, "joão pereira", 0);
        AddCustomer(3, "João Souza");
        AddCustomer(4, "MARIA D'ÁGUA");
        AddCustomer(5, "PEDRO 100% CARNES", 0);
    }

    // Types text as the keyboard does, accented letters included.
    static void Type(const QString &text)
    {
        for (const QChar ch : text) {
            // Looked up again for every character, because a key press may move the focus or open
            // another window.
            QWidget *target = KeyTarget();
            ASSERT_NE(target, nullptr) << "no window is active to receive the text";
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &release);
        }
    }

    static constexpr const char *Tables = R"(
            CREATE TABLE TELVO.TESTE_CLIENTE (
              CODIGO NUMBER(10) NOT NULL,
              NOME   VARCHAR2(60),
              ATIVO  NUMBER(1),
              CONSTRAINT PK_TESTE_CLIENTE PRIMARY KEY (CODIGO));
        )";
    // Declared before database, so it is destroyed after it.
    testdb::TestDatabase db{testdb::FixtureTables{Tables}};
    TDatabase database;
    ScriptedDialogs dialogs;
    ModalScript script;
    QStringList errors;
};
