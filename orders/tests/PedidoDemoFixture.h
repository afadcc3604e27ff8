#pragma once

// The demo database in memory, seen by the module's "Data_Base" as the demo
// user of company 1.

#include "Server.h"
#include "ServerConnection.h"
#include "TDatabase.h"

#include <gtest/gtest.h>

#include <memory>

class PedidoDemoFixture : public ::testing::Test
{
protected:
    PedidoDemoFixture()
    {
        server->runScriptFolder(dbserver::Server::schemaFolder());
        server->loadDemo("demo-teste");
        auto conexao = server->connect("DEMO", "demo-teste");
        static_cast<dbserver::ServerConnection &>(*conexao).session().company = 1;
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        database.SetHandle(TDatabase::MakeHandle(conexao));
    }

    std::shared_ptr<dbserver::Server> server = dbserver::Server::openMemory();
    TDatabase database;
};
