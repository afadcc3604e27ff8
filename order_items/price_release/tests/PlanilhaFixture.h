/*
 * Fills a test database with a small set of companies, a client, representatives, tables,
 * conditions and products, and drives the real price release sheet on it through keys and clicks.
 * A test first adds or changes rows with the insert helpers, then opens the sheet with Abre or
 * AbreCliente, which keep it in `janela`. Linhas, VaiPara and DigitaNaCelula work on that sheet
 * and need it open. Results are read from the sheet's own query or from the database. The insert
 * helpers take internal keys while the header fields take the visible codes: client key 100 is
 * typed as 500, condition key 1 as 30.
 */
#pragma once

// The price release sheet on a small database: companies 1 and 2; client
// 100 (entity 500, "Mercado Bom Preço") linked to representatives 20
// (entity 300) and 21 (entity 301, removed) and 22 (entity 302, inactive);
// tables 10 ("CA", company 1), 20 ("UN"), 30 (priced by quantity) and a
// table 10 of company 2; conditions 30 and 60 (60 not on table 10);
// products 0100 and 0200 the default products, 0300 and 0400 others.

#include "U_LiberacaoPrecoProduto.h"

#include "ModuleQuery.h"
#include "NumEdit.h"
#include "U_PesquisaGlobal5.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "FormDriver.h"
#include "ScriptedDialogs.h"
#include "StdCtrls.h"
#include "TDatabase.h"
#include "TField.h"
#include "TForm.h"
#include "TQuery.h"
#include "TestDatabase.h"
#include "cxGrid.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>
#include <string>

class PlanilhaFixture : public ::testing::Test
{
protected:
    // Lays down the rows that the tests share. Several rows are inserted with little more than
    // their key, so that a test can set the column it needs with a plain UPDATE; without the row
    // that UPDATE would change nothing.
    PlanilhaFixture()
    {
        using testdb::num;
        using testdb::text;
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        db.adopt(database);
        // Fixes the day at 22 May 2024, inside the 20 to 31 May that Libera uses by default, so
        // results do not depend on the day the tests run.
        db.setClock(2024, 5, 22, 10, 30);
        db.setCompany(1);
        // Both companies get the user's permission and a parameter row, so a test can move to
        // company 2 without further set-up.
        for (int empresa : {1, 2}) {
            db.insert("TELVO_FIS.EMPRESA",
                      {{"CODIGO_EMPRESA", num(empresa)},
                       {"RAZAO_SOCIAL", text("Frigorífico " + std::to_string(empresa))}});
            db.insert("TELVO.PERMISSAO_EMPRESA",
                      {{"USERNAME", text("TESTE")}, {"CODIGO_EMPRESA", num(empresa)}});
            db.insert("TELVO_VEN.PARAMETROS", {{"CODIGO_EMPRESA", num(empresa)}});
        }
        db.insert("TELVO_RH.FUNCIONARIO", {{"USERNAME", text("TESTE")}});
        Entidade(500, "Mercado Bom Preço");
        db.insert("TELVO_FIN.CLIENTE", {{"CODIGO_CLIENTE", num(100)}, {"ID_ENTIDADE", num(500)}});
        // Situation 1 is what the CONDICAO_SITUACAO rows below refer to; it ties the client to the
        // payment conditions it may use.
        db.exec("UPDATE TELVO_FIN.CLIENTE SET SEQUENCIAL_SITUACAO_CLIENTE = 1, SEQUENCIAL_REGIAO_VENDA = 1");
        Representante(20, 300, "Carlos Vendas");
        Representante(21, 301, "Ana Removida");
        Representante(22, 302, "Paulo Inativo");
        // Made inactive but given no link to the client, so it is met only by typing 302.
        db.exec("UPDATE TELVO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 302");
        Vincula(100, 20);
        Vincula(100, 21);
        // Removal is a mark on the link, and the row stays. The sheet has to skip it by the mark.
        db.exec("UPDATE TELVO_FIN.CLIENTE_REPRESENTANTE SET DATA_EXCLUSAO = SYSDATE WHERE "
                "CODIGO_REPRESENTANTE = 21");

        // The arguments are key, visible number, description, price type, priced by quantity, and
        // company. Keys 1 and 4 share the number 10 in different companies.
        Tabela(1, 10, "Tabela Atacado", "CA", 0, 1);
        Tabela(2, 20, "Tabela Única", "UN", 0, 1);
        Tabela(3, 30, "Tabela Mix", "CA", 1, 1);
        Tabela(4, 10, "Tabela Atacado Filial", "CA", 0, 2);
        // The visible code is the key times 30: key 1 is condition 30 and key 2 is condition 60.
        for (int condicao : {1, 2}) {
            db.insert("TELVO_VEN.CONDICAO_PAGAMENTO",
                      {{"SEQUENCIAL_CONDICAO_PAGAMENTO", num(condicao)},
                       {"CODIGO_CONDICAO_PAGAMENTO", num(condicao * 30)},
                       {"DESCRICAO", text(std::to_string(condicao * 30) + " dias")}});
            db.insert("TELVO_FIN.CONDICAO_SITUACAO", {{"SEQUENCIAL_CONDICAO_PAGAMENTO", num(condicao)},
                                                      {"SEQUENCIAL_SITUACAO_CLIENTE", num(1)}});
        }
        // Key 2 is left out, which makes table 20 the table without condition. Condition key 2 is
        // linked to no table, so 60 is refused although it exists.
        for (int tabela : {1, 3, 4})
            db.insert("TELVO_VEN.TABELA_PRECO_CONDICAO",
                      {{"SEQUENCIAL_TABELA_PRECO", num(tabela)}, {"SEQUENCIAL_CONDICAO_PAGAMENTO", num(1)}});

        Produto(1, "0100", "Picanha resfriada", 30, 28);
        Produto(2, "0200", "Alcatra resfriada", 20, 0);
        Produto(3, "0300", "Fraldinha", 15, 14);
        Produto(4, "0400", "Costela", 12, 0);
        // Product 2 goes in before product 1, so a list that shows 0100 before 0200 cannot owe its
        // order to the order of insertion.
        for (int produto : {2, 1})
            db.insert(
                "TELVO_VEN.LIBERACAO_PRECO_PRODUTO",
                {{"ID_LIBERACAO_PRECO_PRODUTO", num(900 + produto)}, {"SEQUENCIAL_PRODUTO", num(produto)}});
        // Percentage bands 0 to 5 and 10 to 15 of the user.
        Faixa(1, 0, 5, "P");
        // Leaves a gap between 5 and 10 percent. Both bands have the same type, and the authority
        // tests rely on a discount in that gap, such as 7%.
        Faixa(2, 10, 15, "P");

        // The search form is a global shared by the tests of the process, so it is created only
        // when there is none yet and is not freed here.
        if (!F_PesquisaGlobal5)
            F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
    }

    // The entity's code is set equal to its id, so one number serves as key and as the code typed.
    // NOME gets " Ltda" added while FANTASIA stays bare, which lets a test see which of the two
    // the sheet shows.
    void Entidade(double id, const std::string &fantasia)
    {
        using testdb::num;
        using testdb::text;
        db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", num(id)}, {"NOME", text(fantasia + " Ltda")}});
        db.exec("UPDATE TELVO_VEN.ENTIDADE SET CODIGO_ENTIDADE = :C, FANTASIA = :F WHERE ID_ENTIDADE = :C",
                {{"C", num(id)}, {"F", text(fantasia)}});
    }

    // Creates the entity before the representative that refers to it. It links the representative
    // neither to a client nor to a table; Vincula does the first, and the second is done only for
    // representative 20, in Tabela.
    void Representante(double codigo, double entidade, const std::string &fantasia)
    {
        Entidade(entidade, fantasia);
        db.insert("TELVO_FIN.REPRESENTANTE", {{"CODIGO_REPRESENTANTE", testdb::num(codigo)}});
        db.exec("UPDATE TELVO_FIN.REPRESENTANTE SET ID_ENTIDADE = :E WHERE CODIGO_REPRESENTANTE = :R",
                {{"E", testdb::num(entidade)}, {"R", testdb::num(codigo)}});
    }

    void Vincula(double cliente, double representante)
    {
        db.insert("TELVO_FIN.CLIENTE_REPRESENTANTE", {{"CODIGO_CLIENTE", testdb::num(cliente)},
                                                      {"CODIGO_REPRESENTANTE", testdb::num(representante)}});
    }

    void Tabela(double chave, double numero, const std::string &descricao, const std::string &tipo,
                int variacao, double empresa)
    {
        using testdb::num;
        using testdb::text;
        db.insert("TELVO_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(chave)},
                                             {"NUMERO_TABELA", num(numero)},
                                             {"DESCRICAO", text(descricao)},
                                             {"TIPO_PRECO", text(tipo)},
                                             {"VARIACAO_UNIDADE_VENDIDA", num(variacao)}});
        db.exec("UPDATE TELVO_VEN.TABELA_PRECO SET CODIGO_EMPRESA = :E, CANCELADO = 0 WHERE "
                "SEQUENCIAL_TABELA_PRECO = :T",
                {{"E", num(empresa)}, {"T", num(chave)}});
        // Tables of either company go to representative 20, so another representative has a table
        // only if a test adds the link.
        db.insert("TELVO_VEN.TABELA_PRECO_REPRESENTANTE",
                  {{"SEQUENCIAL_TABELA_PRECO", num(chave)}, {"CODIGO_REPRESENTANTE", num(20)}});
    }

    // The product priced on tables 1 to 4 (company 2's table one more, without
    // minimum); on table 3 by quantity tiers.
    void Produto(double chave, const std::string &codigo, const std::string &descricao, double preco,
                 double minimo)
    {
        using testdb::num;
        using testdb::text;
        db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(chave)},
                                        {"CODIGO_PRODUTO", text(codigo)},
                                        {"DESCRICAO", text(descricao)}});
        // Key 4 gets the price plus 1, so a price read from the wrong company's table shows up:
        // 0300 costs 15 on keys 1 to 3 and 16 on key 4.
        for (int tabela : {1, 2, 3, 4})
            db.insert("TELVO_VEN.ITEM_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(tabela)},
                                               {"SEQUENCIAL_PRODUTO", num(chave)},
                                               {"PRECO", num(tabela == 4 ? preco + 1 : preco)}});
        db.exec("UPDATE TELVO_VEN.ITEM_PRECO SET PRECO_MINIMO = :M WHERE SEQUENCIAL_PRODUTO = :P "
                "AND SEQUENCIAL_TABELA_PRECO <> 4",
                {{"M", num(minimo)}, {"P", num(chave)}});
        // Quantities up to 10 keep the price and those up to 50 take 2 off, so 0300 at 15 becomes
        // 13 in the second tier.
        db.exec("UPDATE TELVO_VEN.ITEM_PRECO SET FAIXA1 = 10, VLR_DESCONTO_FAIXA = 0, FAIXA2 = 50, "
                "VLR_DESCONTO_FAIXA2 = -2 WHERE SEQUENCIAL_TABELA_PRECO = 3 AND SEQUENCIAL_PRODUTO = :P",
                {{"P", num(chave)}});
    }

    // Creates the band and grants it to the user TESTE at once, as the test user's limits are read
    // from the granted bands.
    void Faixa(double id, double minimo, double maximo, const std::string &tipo)
    {
        using testdb::num;
        using testdb::text;
        db.insert("TELVO_VEN.FAIXA_LIBERACAO_PRECO", {{"ID_FAIXA_LIBERACAO_PRECO", num(id)},
                                                      {"PERCENTUAL_MINIMO", num(minimo)},
                                                      {"PERCENTUAL_MAXIMO", num(maximo)},
                                                      {"TIPO_FAIXA", text(tipo)}});
        db.insert("TELVO_VEN.FAIXA_LIBERACAO_PRECO_USER",
                  {{"ID_FAIXA_LIBERACAO_PRECO", num(id)}, {"USUARIO", text("TESTE")}});
    }

    // A stored release, filled by designated initialisers, which must follow the order of the
    // fields. A test names the product and the price, and the rest defaults to company 1, table
    // key 1, no condition and 20 to 31 May.
    struct Liberacao
    {
        double produto;
        double precoLiberado;
        dbserver::Value inicio = testdb::date(2024, 5, 20);
        dbserver::Value fim = testdb::date(2024, 5, 31);
        // Holds the condition's key, so num(1) means condition 30. Null means a release without
        // condition, which is not the one a sheet on condition 30 writes.
        dbserver::Value condicao = dbserver::Value::null();
        int vendaLiberada = 0;
        double comissao = 0;
        double quantidade = 0;
        double empresa = 1;
        double tabela = 1;
    };
    // Inserts the release directly, past the sheet's own checks, and returns its key. The counter
    // is raised first, so the first key is 1001.
    double Libera(const Liberacao &l)
    {
        using testdb::num;
        db.insert("TELVO_VEN.LIBERACAO_PRECO", {{"ID_LIBERACAO_PRECO", num(++ultimaLiberacao)},
                                                {"CODIGO_EMPRESA", num(l.empresa)},
                                                {"CODIGO_CLIENTE", num(100)},
                                                {"CODIGO_REPRESENTANTE", num(20)},
                                                {"SEQUENCIAL_TABELA_PRECO", num(l.tabela)},
                                                {"SEQUENCIAL_CONDICAO_PAGAMENTO", l.condicao},
                                                {"SEQUENCIAL_PRODUTO", num(l.produto)},
                                                {"PRECO_ANTERIOR", num(30)},
                                                {"PRECO_LIBERADO", num(l.precoLiberado)},
                                                {"DATA_VENCIMENTO", l.inicio},
                                                {"DATA_VENCIMENTO_FINAL", l.fim},
                                                {"COMISSAO", num(l.comissao)},
                                                {"ALTERA_COMISSAO", num(l.comissao > 0 ? 1 : 0)},
                                                {"VENDA_LIBERADA", num(l.vendaLiberada)},
                                                {"PESO_MINIMO_LIBERACAO", num(l.quantidade)},
                                                {"REDE", num(0)}});
        return ultimaLiberacao;
    }

    // Opens the sheet for one use, as the release list does.
    TF_LiberacaoPrecoProduto &Abre()
    {
        // A later call puts a new sheet in `janela`, so a reference taken from an earlier call
        // must not be used after it.
        janela.reset(CreateForm<TF_LiberacaoPrecoProduto>(nullptr));
        ShowAndActivate(*janela);
        return *janela;
    }

    // Types a header field and leaves it.
    void Digita(TWinControl *campo, const QString &texto)
    {
        TypeOver(campo, texto);
        ProcessPending();
    }

    // Client 100, then table 10 with condition 30, as the user chooses them.
    TF_LiberacaoPrecoProduto &AbreCliente()
    {
        TF_LiberacaoPrecoProduto &w = Abre();
        // Only the client is typed. The representative, the table and the condition are filled in
        // by the exit of the field, so a test that changes the links must do it before this call.
        Digita(w.NumEdit2, QStringLiteral("500"));
        return w;
    }

    // The rows as "code:released price" in order.
    QStringList Linhas()
    {
        QStringList out;
        TQuery &q = *janela->Q_Produtos;
        // The loop moves the sheet's own cursor, not a copy, so the place is kept and restored;
        // otherwise a later edit would land on another row.
        const TBookmark marca = q.GetBookmark();
        for (q.First(); !q.Eof(); q.Next())
            out << q.FieldByName(QStringLiteral("CODIGO_PRODUTO"))->AsString() + QLatin1Char(':') +
                       QString::number(q.FieldByName(QStringLiteral("PRECO_LIBERADO"))->AsFloat());
        if (marca)
            q.GotoBookmark(marca);
        return out;
    }

    // Returns false when the product is not listed. Callers should assert on it, since
    // DigitaNaCelula would otherwise type into whatever row is current.
    bool VaiPara(const QString &codigo)
    {
        return janela->Q_Produtos->Locate(QStringLiteral("CODIGO_PRODUTO"), Variant(codigo));
    }

    // Types into the cell of the current row and column as the user does:
    // F2, the text over the cell's, Enter.
    void DigitaNaCelula(TcxGridDBColumn *coluna, const QString &texto)
    {
        TcxGridDBTableView *v = janela->DTVProduto;
        v->setFocus();
        v->SetFocusedColumn(coluna);
        // Lets the change of focus and column settle before F2, so that the editor opens in the
        // wanted cell.
        ProcessPending();
        PressKey(Qt::Key_F2);
        PressKey(Qt::Key_A, Qt::ControlModifier);
        TypeText(texto);
        PressKey(Qt::Key_Return);
        // What the validation queued runs after the events the key posted.
        ProcessPending();
        ProcessPending();
    }

    // Gives the number only. A test that must tell a null from a number reads db.value itself and
    // asks isNull.
    double Valor(const std::string &sql) { return db.value(sql).number; }

    // Members are destroyed in reverse order, so the sheet goes first, while the dialogs, the
    // connection and the database it uses still exist. Keep `janela` declared after them.
    testdb::TestDatabase db;
    TDatabase database;
    ScriptedDialogs dialogs;
    FormPtr<TF_LiberacaoPrecoProduto> janela;
    // Above the sequence the sheet takes its keys from.
    double ultimaLiberacao = 1000;
};
