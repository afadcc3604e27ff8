#pragma once

// The manifest list on the test's database, on 2024-05-20 10:30: the user
// sees companies 1 (a cleaning-goods plant, which seals its loads) and 2 (a
// meat plant); carrier 1 is
// active and not one of them; driver 44 and deliverers 45 and 46 are active
// staff. Helpers add manifests, orders on them and invoices of orders, and
// open the list as a window of its own or for one manifest.

#include "U_Romaneio.h"
#include "U_Romaneio_Detalhe.h"

#include "FormDriver.h"
#include "ScriptedDialogs.h"
#include "ComCtrls.h"
#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <string>

class RomaneioFixture : public ::testing::Test
{
protected:
    RomaneioFixture()
    {
        using testdb::num;
        using testdb::text;
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        db.adopt(database);
        db.setClock(2024, 5, 20, 10, 30);
        db.setCompany(1);
        db.insert("TELVO.CONFIG_TELVO",
                  {{"ID_CONFIG_TELVO", num(1)}, {"UTILIZA_LIBERACAO_ROMANEIO", num(1)}});
        const char *ramos[] = {"SOAP", "FRIG"};
        for (int e : {1, 2}) {
            db.insert("TELVO_FIS.EMPRESA",
                      {{"CODIGO_EMPRESA", num(e)},
                       {"RAZAO_SOCIAL", text(e == 1 ? "Distribuidora Sul" : "Frigorífico Norte")},
                       {"RAMO_ATIVIDADE", text(ramos[e - 1])},
                       {"CNPJ", text("0" + std::to_string(e) + ".111.222/0001-0" + std::to_string(e))}});
            db.insert("TELVO_VEN.PARAMETROS", {{"CODIGO_EMPRESA", num(e)}});
            db.insert("TELVO.PERMISSAO_EMPRESA", {{"USERNAME", text("TESTE")}, {"CODIGO_EMPRESA", num(e)}});
        }
        Entidade(101, 1);
        db.insert("TELVO_VEN.TRANSPORTADORA", {{"SEQUENCIAL_TRANSPORTADORA", num(1)},
                                               {"RAZAO_SOCIAL", text("Rápido Sul Transportes")},
                                               {"ID_ENTIDADE", num(101)},
                                               {"CNPJ", text("99.888.777/0001-66")}});
        db.insert("TELVO_RH.FUNCIONARIO", {{"USERNAME", text("TESTE")}, {"NOME", text("Usuário de teste")}});
        const char *pessoas[] = {"João Motorista", "Pedro Entregador", "Paulo Ajudante"};
        for (int i = 0; i < 3; ++i) {
            Entidade(144 + i, 1);
            db.insert("TELVO_RH.FUNCIONARIO", {{"USERNAME", text("STAFF" + std::to_string(44 + i))},
                                               {"NOME", text(pessoas[i])},
                                               {"CODIGO_FUNCIONARIO", num(44 + i)},
                                               {"ID_ENTIDADE", num(144 + i)}});
        }
    }

    void Entidade(double id, int ativa)
    {
        db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", testdb::num(id)},
                                         {"NOME", testdb::text("Entidade " + std::to_string(int(id)))},
                                         {"ATIVA", testdb::num(ativa)}});
    }

    // A manifest of the company on that date; `colunas` ("PLACA_VEICULO =
    // 'X'") sets more.
    void Romaneio(double seq, double empresa, dbserver::Value data, const std::string &colunas = {})
    {
        db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", testdb::num(seq)},
                                         {"CODIGO_EMPRESA", testdb::num(empresa)},
                                         {"DATA", data}});
        Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", seq, colunas);
    }
    // An order of company 1 on the manifest.
    void Pedido(double seq, double romaneio, const std::string &colunas = {})
    {
        db.insert("TELVO_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", testdb::num(seq)},
                                       {"CODIGO_EMPRESA", testdb::num(1)},
                                       {"SEQUENCIAL_ROMANEIO", testdb::num(romaneio)},
                                       {"SITUACAO", testdb::text("F")}});
        Altera("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO", seq, colunas);
    }
    // An outbound invoice of the order.
    void Nota(double seq, double pedido, const char *situacao = "A")
    {
        db.insert("TELVO_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", testdb::num(seq)},
                                           {"SEQUENCIAL_PEDIDO", testdb::num(pedido)},
                                           {"SITUACAO", testdb::text(situacao)}});
    }
    void Altera(const std::string &tabela, const std::string &chave, double valor, const std::string &colunas)
    {
        if (!colunas.empty())
            db.exec("UPDATE " + tabela + " SET " + colunas + " WHERE " + chave + " = " +
                    std::to_string(static_cast<long long>(valor)));
    }

    // The list as a window of its own: the session's company, the server's day.
    FormPtr<TF_Romaneio> Lista()
    {
        FormPtr<TF_Romaneio> lista(CreateForm<TF_Romaneio>());
        F_Romaneio = lista.get();
        lista->FormShow(lista.get());
        return lista;
    }
    // The list shown with its planning tab opened as the user opens it.
    FormPtr<TF_Romaneio> Planejamento()
    {
        auto lista = Lista();
        lista->PageControl1->SetActivePage(lista->tbsPlanejamento);
        lista->PageControl1->OnChange(lista->PageControl1);
        return lista;
    }
    // The list as another window opens it for one manifest.
    FormPtr<TF_Romaneio> ListaDoRomaneio(double seq, double empresa, TDateTime data)
    {
        FormPtr<TF_Romaneio> lista(CreateForm<TF_Romaneio>());
        F_Romaneio = lista.get();
        lista->OrigemAcesso = 1;
        lista->vCodEmpresa = empresa;
        lista->vDataRomaneio = data;
        lista->vSequencialRomaneio = seq;
        lista->FormShow(lista.get());
        return lista;
    }

    static QStringList Numeros(TQuery &q)
    {
        QStringList numeros;
        for (q.First(); !q.Eof(); q.Next())
            numeros << q.FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->AsString();
        q.First();
        return numeros;
    }
    static Variant Valor(TDataSet &d, const char *campo)
    {
        return d.FieldByName(QString::fromLatin1(campo))->Value();
    }

    testdb::TestDatabase db;
    TDatabase database;
    ScriptedDialogs dialogs;
};
