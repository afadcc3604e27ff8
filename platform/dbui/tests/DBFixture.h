/*
 * Gives each test fresh tables, an open path from them to the controls, and a window. The
 * constructor links database, query and data source by name and pointer but opens nothing. A suite
 * adds its rows, calls OpenOrders, builds its controls on the form, then calls ShowForm before it
 * sends input.
 */
#pragma once

#include "TDataSource.h"
#include "TDatabase.h"
#include "TForm.h"
#include "TQuery.h"
#include "TestDatabase.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <memory>
#include <string>

// A stand-in database with a table of orders, "Data_Base" on its session,
// a query over it with a data source, and a shown form for the controls.
class DBFixture : public ::testing::Test
{
protected:
    // `moreTables`: a suite's own tables beside the orders.
    explicit DBFixture(const std::string &moreTables = {})
        : db(testdb::FixtureTables{std::string(Tables) + moreTables})
    {
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        db.adopt(database);
        query.DatabaseName = QStringLiteral("Data_Base");
        // No test here applies the updates, so edits are read back through this query.
        query.CachedUpdates = true;
        source.SetDataSet(&query);
        form.resize(500, 400);
    }

    void AddOrder(double id, const std::string &name, double value, double closed = 0,
                  const std::string &type = "PR")
    {
        // The day stays within 1 to 28, valid in March for any key from 0 up: key 1 gives 2 March,
        // key 28 gives 1 March.
        db.insert("TELVO.TESTE_PEDIDO", {{"ID", testdb::num(id)},
                                         {"NOME", testdb::text(name)},
                                         {"VALOR", testdb::num(value)},
                                         {"DATA", testdb::date(2026, 3, int(id) % 28 + 1)},
                                         {"FECHADO", testdb::num(closed)},
                                         {"TIPO", testdb::text(type)}});
    }

    // `count` generated orders, keys 1 to count.
    void AddManyOrders(int count)
    {
        // The index starts at 0, hence the added one; odd keys get FECHADO 1, and DATA and TIPO
        // are not filled.
        db.insertRows("TELVO.TESTE_PEDIDO", {"ID", "NOME", "VALOR", "FECHADO"}, count, [](int i) {
            const int id = i + 1;
            return testdb::Row{testdb::num(id), testdb::text("Pedido " + std::to_string(id)), testdb::num(id),
                               testdb::num(id % 2)};
        });
    }

    void OpenOrders(const QString &sql = QStringLiteral("SELECT * FROM TELVO.TESTE_PEDIDO ORDER BY ID"))
    {
        query.SQL->SetText(sql);
        query.Open();
    }

    void ShowForm()
    {
        form.Show();
        form.activateWindow();
        QApplication::processEvents();
    }

    // Ends with a semicolon, so a suite's own tables can be appended directly.
    static constexpr const char *Tables = R"(
            CREATE TABLE TELVO.TESTE_PEDIDO (
              ID      NUMBER(10) NOT NULL,
              NOME    VARCHAR2(40),
              VALOR   NUMBER(12,2),
              DATA    DATE,
              FECHADO NUMBER(1),
              TIPO    VARCHAR2(2),
              CONSTRAINT PK_TESTE_PEDIDO PRIMARY KEY (ID));
        )";
    testdb::TestDatabase db;
    TDatabase database;
    TQuery query;
    TDataSource source;
    TForm form;
};
