#pragma once

#include "TDatabase.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A fresh stand-in database with a small table of items, and "Data_Base"
// adopting the fixture's session.
class DataFixture : public ::testing::Test
{
protected:
    // `moreTables`: a suite's own tables beside the items.
    explicit DataFixture(const std::string &moreTables = {})
        : db(testdb::FixtureTables{std::string(Tables) + moreTables})
    {
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        db.adopt(database);
    }

    void AddItem(double id, const std::string &name, double value)
    {
        db.insert("TELVO.TESTE_ITEM",
                  {{"ID", testdb::num(id)}, {"NOME", testdb::text(name)}, {"VALOR", testdb::num(value)}});
    }

    static constexpr const char *Tables = R"(
            CREATE TABLE TELVO.TESTE_ITEM (
              ID    NUMBER(10) NOT NULL,
              NOME  VARCHAR2(40),
              VALOR NUMBER(12,2),
              DATA  DATE,
              CONSTRAINT PK_ITEM PRIMARY KEY (ID));
            CREATE TABLE TELVO.TESTE_ITEM_LOG (
              ID    NUMBER(10) NOT NULL,
              TEXTO VARCHAR2(100));
        )";
    testdb::TestDatabase db;
    TDatabase database;
};
