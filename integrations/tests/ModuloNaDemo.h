#pragma once

// The module loaded as the host loads it, on a copy of the demo database and
// acting as company 1, so the services its start-up units register are the
// ones the windows get.

#include "ModuleLifecycle.h"
#include "Server.h"
#include "ServerConnection.h"
#include "ShellSettings.h"
#include "TestDatabase.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

class ModuloNaDemo : public ::testing::Test
{
protected:
    ~ModuloNaDemo() override
    {
        if (Carregado_)
            shell::UnloadModule();
    }

    // A fixture sets the demo rows its cases need first, then loads.
    void CarregaModulo()
    {
        server->setRolePassword("TELVO_USER", "papel-de-teste");
        ShellSettings settings;
        settings.RolePassword = QStringLiteral("papel-de-teste");
        shell::LoadModule(settings, pasta.path());
        Carregado_ = true;
        auto conexao = server->connect("DEMO", testdb::DemoPassword);
        static_cast<dbserver::ServerConnection &>(*conexao).session().company = 1;
        shell::SyncWithHost(conexao);
    }

    void Executa(const std::string &sql)
    {
        server->connect("DEMO", testdb::DemoPassword)->prepare(sql)->execute();
    }

    // A query's first value as text; "<none>" without a row.
    std::string Texto(const std::string &sql)
    {
        auto consulta = server->connect("DEMO", testdb::DemoPassword)->prepare(sql);
        consulta->execute();
        return consulta->next() ? consulta->value(0).bytes : std::string("<none>");
    }

    std::shared_ptr<dbserver::Server> server = testdb::openDemo();
    QTemporaryDir pasta;

private:
    bool Carregado_ = false;
};
