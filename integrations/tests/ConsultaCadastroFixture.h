/*
 * Builds registry answers as XML text and serves them to the window under test, so a test can run
 * a query and look at what was cached. A test fills EntradaCadastro values, RespostaCadastro wraps
 * them in an answer, and Responde registers it on the loopback server. That has to happen before
 * Consulta, which calls the window directly with company 1, the same company the constructor made
 * current. GuardaNaCache and LinhasCache work on the cache table through the same database, to
 * seed it beforehand or count its rows afterwards.
 */
#pragma once

// A registry window over a fresh database whose current company (1) reaches
// its e-document manager at a loopback server; registry answers built from
// a few entries.

#include "U_SEFAZ.h"

#include "LoopbackServer.h"
#include "TDatabase.h"
#include "TForm.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline const QString SenhaManager = QStringLiteral("senha-do-manager-nao-aparece");
inline const char *const CaminhoConsulta = "/ManagerAPIWeb/nfe/conscad";
// The same digits are written out in EntradaXml, in RespostaCadastro and in the
// company-independent answers they build, so a change here has to be repeated there.
inline const QString CnpjCliente = QStringLiteral("12345678000195");

// One registry entry (infCad) of an answer.
struct EntradaCadastro
{
    std::string cSit = "1";
    std::string ie = "110042490114";
    // Text fields hold XML that is already escaped, because EntradaXml joins them unchanged:
    // &#231; reads back as ç and &amp; as a plain ampersand. A bare ampersand here would make the
    // answer malformed.
    std::string nome = "Supermercado Bom Pre&#231;o &amp; Cia";
    std::string lgr = "Av. Paulista";
    std::string cpl;
    std::string nro = "1000";
    std::string bairro = "Bela Vista";
    std::string cMun = "3550308";
    std::string xMun = "S&#227;o Paulo";
    std::string cep = "01310100";
    std::string uf = "SP";
    // False leaves out the whole address element, whereas an empty cep still sends an empty CEP
    // element.
    bool ender = true;
};

inline std::string EntradaXml(const EntradaCadastro &e)
{
    std::string xml = "<infCad><IE>" + e.ie + "</IE><CNPJ>12345678000195</CNPJ><UF>" + e.uf + "</UF><cSit>" +
                      e.cSit + "</cSit><xNome>" + e.nome +
                      "</xNome><xFant>Bom Pre&#231;o</xFant><xRegApur>NORMAL</xRegApur><CNAE>4711302</CNAE>";
    if (e.ender) {
        xml += "<ender><xLgr>" + e.lgr + "</xLgr><nro>" + e.nro + "</nro>";
        // Only the complement disappears when empty; the other address elements are written even
        // without content.
        if (!e.cpl.empty())
            xml += "<xCpl>" + e.cpl + "</xCpl>";
        xml += "<xBairro>" + e.bairro + "</xBairro><cMun>" + e.cMun + "</cMun><xMun>" + e.xMun +
               "</xMun><CEP>" + e.cep + "</CEP></ender>";
    }
    return xml + "</infCad>";
}

// A registry answer with that status and entries.
inline std::string RespostaCadastro(const std::string &cStat, const std::vector<EntradaCadastro> &entradas,
                                    const std::string &motivo = "Consulta cadastro com uma ocorrencia")
{
    // The state and CNPJ of this header are fixed and do not follow the entries, so an entry with
    // another uf still sits under SP.
    std::string xml = "<retConsCad versao=\"2.00\"><infCons><verAplic>SP_NFE</verAplic><cStat>" + cStat +
                      "</cStat><xMotivo>" + motivo + "</xMotivo><UF>SP</UF><CNPJ>12345678000195</CNPJ>";
    for (const EntradaCadastro &e : entradas)
        xml += EntradaXml(e);
    return xml + "</infCons></retConsCad>";
}

// Company 1 (current) reaches its e-document manager at a loopback port.
inline void ParametrosDoManager(testdb::TestDatabase &db, int porta)
{
    using testdb::num;
    using testdb::text;
    db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)},
                                    {"RAZAO_SOCIAL", text("Empresa 1")},
                                    {"CGC", text("11222333000181")},
                                    {"UF", text("SP")}});
    // The port comes from the running server, so it cannot be a constant. The group name holds a
    // space and an ampersand, characters with a special meaning in URLs and XML.
    db.insert("TELVO_NFE.PARAMETROS", {{"CODIGO_EMPRESA", num(1)},
                                       {"EDOC_HOST", text("127.0.0.1")},
                                       {"EDOC_PORTA", num(porta)},
                                       {"EDOC_GRUPO", text("Grupo 1&2")},
                                       {"EDOC_USUARIO", text("usuario")},
                                       {"EDOC_SENHA", text(SenhaManager.toStdString())},
                                       {"MENSAGEIRO", text("M")}});
    db.setCompany(1);
}

class ConsultaCadastroFixture : public ::testing::Test
{
public:
    ConsultaCadastroFixture()
    {
        // The members, the window included, are already built when this body runs, so the company
        // and its parameters are stored after the window's creation but before any query.
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        db.adopt(database);
        db.setClock(2024, 5, 22, 10, 0);
        ParametrosDoManager(db, manager.Port());
        janela->TempoRespostaManagerMs = 3000;
    }

    void Responde(const loopback::Reply &resposta) { manager.Route("GET", CaminhoConsulta, resposta); }
    void Responde(const std::string &xml) { Responde(loopback::Reply(200, xml, "text/xml; charset=utf-8")); }

    int Consulta(const QString &cnpj = CnpjCliente, const QString &uf = QStringLiteral("SP"))
    {
        return janela->ConsultaCNPJ(1, cnpj, uf);
    }

    std::int64_t LinhasCache(const std::string &where = {})
    {
        return db.count("TELVO.CACHE_CADASTRO", where);
    }

    // A cached answer of the customer stored `horas` hours before now.
    void GuardaNaCache(const std::string &xml, double horas, const QString &cnpj = CnpjCliente)
    {
        // Oracle counts dates in days, hence the division by 24: 6 hours becomes 0.25 day. The
        // state is always SP, which matches the default of Consulta.
        db.exec(
            "INSERT INTO TELVO.CACHE_CADASTRO (CNPJ, UF, XML, DATA) VALUES (:C, 'SP', :X, SYSDATE - :H / 24)",
            {{"C", testdb::text(cnpj.toStdString())}, {"X", testdb::text(xml)}, {"H", testdb::num(horas)}});
    }

    // Members are destroyed in reverse order, so the window goes first, then the database objects,
    // and the server last. Keep the window below what it uses.
    loopback::LoopbackServer manager;
    testdb::TestDatabase db;
    TDatabase database;
    FormPtr<TF_SEFAZ> janela{CreateForm<TF_SEFAZ>()};
};
