/*
 * Prepares a database and a check window whose registry lookup is replaced by a script, so that a
 * test can run the check and read what it reported and stored. The constructor sets up entities,
 * categories and the manifest, then hands the scripted lookup to the window and keeps a plain
 * pointer to it. A test adds customers and orders, and may store an answer for a customer before
 * running the check. Both the customer row and the stored answer use the same derived document,
 * which is how the lookup finds the right answer.
 */
#pragma once

// The registry check of a manifest's customers over a fresh database: one
// manifest (10) and the orders, categories and customers a test adds; the
// registry lookup is scripted per document, so a test decides every answer,
// also the codes the real query never gives and a lookup that raises.

#include "U_ExpedicaoNovoConsultaClienteSefaz.h"

#include "StdCtrls.h"
#include "TDatabase.h"
#include "TForm.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

// One scripted answer of the registry.
struct RespostaRoteirizada
{
    // These defaults are also the answer for a document that has none scripted, and the tests
    // expect them to read as an enabled customer.
    int codigo = 0;
    QString status = QStringLiteral("111");
    bool levanta = false;
    // The line feed in the middle lets a test see how line ends are stored.
    QString xml = QStringLiteral("<retConsCad><cStat>111</cStat>\n<cSit>1</cSit></retConsCad>");
};

class RegistroRoteirizado : public expedicao::ConsultaRegistro
{
public:
    int ConsultaCNPJ(double, const QString &cnpj, const QString &) override
    {
        // Counted before anything can raise, so a failing lookup counts too.
        ++Consultas[cnpj];
        if (AoConsultar)
            AoConsultar();
        // Looks the document up without adding it to the map, and copies the answer after the
        // callback has run, so a change the callback makes to the answers still takes effect.
        const RespostaRoteirizada resposta =
            Respostas.count(cnpj) ? Respostas.at(cnpj) : RespostaRoteirizada{};
        // Set before the throw, so the two getters never keep the previous customer's answer after
        // a failed lookup.
        Xml_ = resposta.xml;
        Status_ = resposta.status;
        if (resposta.levanta)
            throw std::runtime_error("falha da consulta");
        return resposta.codigo;
    }
    QString XMLCadastro() const override { return Xml_; }
    QString SituacaoRetorno() const override { return Status_; }

    std::map<QString, RespostaRoteirizada> Respostas;
    std::map<QString, int> Consultas;
    // Runs inside each lookup, as the events a real lookup lets run.
    std::function<void()> AoConsultar;

private:
    QString Xml_;
    QString Status_;
};

class ExpedicaoConsultaSefazFixture : public ::testing::Test
{
public:
    static constexpr double Romaneio = 10;

    ExpedicaoConsultaSefazFixture()
    {
        using testdb::num;
        using testdb::text;
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        db.adopt(database);
        db.setClock(2024, 5, 22, 10, 0);
        // Three entities: one that is checked, one that is exempt, and one whose exemption flag is
        // made null by the update, whatever the insert left there.
        db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", num(1)}, {"IGNORAR_CONSULTA_SEFAZ", num(0)}});
        db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", num(2)}, {"IGNORAR_CONSULTA_SEFAZ", num(1)}});
        db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", num(3)}});
        db.exec("UPDATE TELVO_VEN.ENTIDADE SET IGNORAR_CONSULTA_SEFAZ = NULL WHERE ID_ENTIDADE = 3");
        // Category 1 checks customer and consignee, 2 neither, 3 has null flags, and 4 only the
        // consignee.
        Categoria(1, num(1), num(1));
        Categoria(2, num(0), num(0));
        Categoria(3, dbserver::Value::null(), dbserver::Value::null());
        Categoria(4, num(0), num(1));
        db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(Romaneio)},
                                         {"CODIGO_EMPRESA", num(1)},
                                         {"LOCAL_EXPEDICAO", text("L")}});
        auto roteiro = std::make_unique<RegistroRoteirizado>();
        // The pointer has to be taken before the move, which leaves the unique pointer empty. It
        // is valid only as long as the window keeps the script.
        registro = roteiro.get();
        janela->UsaConsultaRegistro(std::move(roteiro));
        // Lets a test call the check directly, without going through the call that shows the
        // window.
        janela->romaneioConsulta = Romaneio;
    }

    void Categoria(double id, const dbserver::Value &consulta, const dbserver::Value &remessa)
    {
        // The row is created with its key alone and the flags are then bound in an update, so null
        // flags are written explicitly.
        db.insert("TELVO_VEN.CATEGORIA_PEDIDO", {{"SEQUENCIAL_CATEGORIA_PEDIDO", testdb::num(id)}});
        db.exec(
            "UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET CONSULTA_SIT_CLIENTE_SEFAZ = :C, GERAR_NOTA_REMESSA = :R "
            "WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :ID",
            {{"C", consulta}, {"R", remessa}, {"ID", testdb::num(id)}});
    }

    // A customer whose document is "DOC" + its code.
    void Cliente(double codigo, const std::string &fantasia = "Cliente", const std::string &tipo = "J",
                 double entidade = 1)
    {
        using testdb::num;
        using testdb::text;
        db.insert("TELVO_FIN.CLIENTE",
                  {{"CODIGO_CLIENTE", num(codigo)},
                   {"NOME_FANTAZIA", fantasia.empty() ? dbserver::Value::null() : text(fantasia)},
                   {"CGC", text(Documento(codigo).toStdString())},
                   {"UF", text("SP")},
                   {"TIPO_PESSOA", text(tipo)},
                   {"ID_ENTIDADE", num(entidade)}});
    }
    // Customer 501 has the document "DOC501".
    static QString Documento(double cliente) { return QStringLiteral("DOC%1").arg(cliente); }

    // A consignee of 0 and an empty dock are stored as null, which is how a test leaves them out.
    void Pedido(double pedido, double cliente, double categoria = 1, double remessa = 0,
                const char *local = "", double romaneio = Romaneio)
    {
        using testdb::num;
        using testdb::text;
        db.insert("TELVO_VEN.PEDIDO",
                  {{"SEQUENCIAL_PEDIDO", num(pedido)},
                   {"CODIGO_EMPRESA", num(1)},
                   {"SEQUENCIAL_ROMANEIO", num(romaneio)},
                   {"CODIGO_CLIENTE", num(cliente)},
                   {"SEQUENCIAL_CATEGORIA_PEDIDO", num(categoria)},
                   {"CODIGO_CLIENTE_REMESSA", remessa ? num(remessa) : dbserver::Value::null()},
                   {"LOCAL_EXPEDICAO", *local ? text(local) : dbserver::Value::null()}});
    }

    void Responde(double cliente, RespostaRoteirizada resposta)
    {
        registro->Respostas[Documento(cliente)] = resposta;
    }

    // The report, one text per line.
    QStringList Linhas() const { return janela->redtResultado->toPlainText().split(QLatin1Char('\n')); }

    std::string Texto(const std::string &sql) { return db.value(sql).bytes; }
    double Numero(const std::string &sql) { return db.value(sql).number; }

    // Declared before the window, so the window is built after the database objects and destroyed
    // before them.
    testdb::TestDatabase db;
    TDatabase database;
    FormPtr<TF_ExpedicaoNovoConsultaClienteSefaz> janela{CreateForm<TF_ExpedicaoNovoConsultaClienteSefaz>()};
    RegistroRoteirizado *registro = nullptr;
};
