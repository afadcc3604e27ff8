#pragma once

// The demo database in memory (a copy of the tests' demo image), seen by the
// module's "Data_Base" as the demo user of company 1.

#include "Server.h"
#include "ServerConnection.h"
#include "TDatabase.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>

class PedidoDemoFixture : public ::testing::Test
{
protected:
    PedidoDemoFixture()
    {
        auto conexao = server->connect("DEMO", testdb::DemoPassword);
        static_cast<dbserver::ServerConnection &>(*conexao).session().company = 1;
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        database.SetHandle(TDatabase::MakeHandle(conexao));
    }

    std::shared_ptr<dbserver::Server> server = testdb::openDemo();
    TDatabase database;
};
