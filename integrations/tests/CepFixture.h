#pragma once

// The postal-code lookup pointed at the loopback postal-code service, with
// dummy identity frames; and a postal-code
// window over a fresh database whose company 1 has a punctuated CGC.

#include "FakeServicoCep.h"
#include "IdentificacaoCliente.h"
#include "U_CEP.h"

#include "TDatabase.h"
#include "TForm.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <optional>

// While it lives, the lookup reaches `servico`, which expects the hash of
// the installation the database names.
class ServicoCepDeTeste
{
public:
    ServicoCepDeTeste(fakecep::FakeServicoCep &servico, testdb::TestDatabase &db)
    {
        db.server().setUserEnv("DB_NAME", "erp");
        DefineIdentidadeCliente({QStringLiteral("00"), QStringLiteral("1111111"), QStringLiteral("5")});
        servico.hashEsperado =
            GeraHashCliente(RetornaIdentificacaoEmpresa() + QStringLiteral("5")).toStdString();
        wscep::DefineRaizCep(servico.Raiz());
        // Long enough for a loaded machine: a lookup that times out writes
        // nothing, which the unit's fault walk would count as fewer writes.
        // The timeout case sets a short one of its own.
        soap::TransportOptions transporte;
        transporte.answerTimeoutMs = 10000;
        wscep::DefineTransporteCep(transporte);
    }
    ~ServicoCepDeTeste()
    {
        wscep::DefineRaizCep(QString());
        wscep::DefineTransporteCep({});
        DefineIdentidadeCliente({});
    }
};

struct CepMundo
{
    CepMundo()
    {
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        db.adopt(database);
        db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", testdb::num(1)},
                                        {"RAZAO_SOCIAL", testdb::text("Empresa 1")},
                                        {"CGC", testdb::text("11.222.333/0001-81")}});
        db.setCompany(1);
        configuracao.emplace(servico, db);
    }

    std::int64_t Cidades() { return db.count("TELVO_FIN.CIDADE"); }
    std::int64_t Ceps() { return db.count("TELVO_FIN.CEP"); }

    fakecep::FakeServicoCep servico;
    testdb::TestDatabase db;
    TDatabase database;
    std::optional<ServicoCepDeTeste> configuracao;
    FormPtr<TF_CEP> janela{CreateForm<TF_CEP>()};
};

class CepFixture : public ::testing::Test, public CepMundo
{
};
