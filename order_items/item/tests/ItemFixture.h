/*
 * Fills a test database with one open order and its products, and opens the item window on that
 * order as a user would. The constructor stores the base rows, and a test may add items before
 * calling pedido.Abre(). Adiciona and Altera pass an opening call and the test's action to UmaVez,
 * which queues the action on a modal script before the window opens, so the action runs while the
 * window is up. Exclui builds its own window without a script. The helpers share the database, the
 * scripted dialogs and the record side, so answers must be queued before the step that asks.
 */
#pragma once

// The item window as the order record window drives it: the record side of
// PedidoDoItemTeste.h in place of the order windows, and its item buttons,
// which create the window for one use as the record window does.

#include "PedidoDoItemTeste.h"

#include "ModuleQuery.h"
#include "U_RotinasInterface.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "FormDriver.h"
#include "ScriptedDialogs.h"
#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"
#include "TUpdateSQL.h"
#include "TestDatabase.h"
#include "U_PesquisaGlobal5.h"

#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

// A database with company 1, its warehouse 5, agent 20, price table 1,
// materials and products on two lines, and order 10 open, ready for items.
class ItemFixture : public ::testing::Test
{
protected:
    ItemFixture()
    {
        using testdb::num;
        using testdb::text;
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        db.adopt(database);
        // The clock stands on the order's issue date, 22 May 2024, three weeks after the block
        // stored for material M3.
        db.setClock(2024, 5, 22, 10, 30);
        db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)}, {"RAZAO_SOCIAL", text("Empresa 1")}});
        db.insert("TELVO_MAT.ALMOXARIFADO",
                  {{"CODIGO_ALMOXARIFADO", num(5)}, {"CODIGO_EMPRESA", num(1)}, {"NOME", text("Câmara 1")}});
        db.insert("TELVO_VEN.PARAMETROS", {{"CODIGO_EMPRESA", num(1)}, {"ALMOXARIFADO_PADRAO", num(5)}});
        db.insert("TELVO.CONFIG_TELVO", {{"ID_CONFIG_TELVO", num(1)}, {"VERSAO_ESTOQUE_COMERCIAL", num(1)}});
        db.insert("TELVO_RH.FUNCIONARIO", {{"USERNAME", text("TESTE")}});
        db.insert("TELVO_FIN.REPRESENTANTE", {{"CODIGO_REPRESENTANTE", num(20)}});
        db.insert("TELVO_FIN.REGIAO_VENDA", {{"SEQUENCIAL_REGIAO_VENDA", num(1)}, {"NOME", text("Sul")}});
        db.insert("TELVO_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(1)},
                                             {"NUMERO_TABELA", num(10)},
                                             {"DESCRICAO", text("Tabela")},
                                             {"TIPO_PRECO", text("N")}});
        db.insert("TELVO_MAT.UNIDADE_MEDIDA",
                  {{"CODIGO_UNIDADE_MEDIDA", text("KG")}, {"DESCRICAO", text("QUILO")}});
        db.insert("TELVO_MAT.UNIDADE_MEDIDA",
                  {{"CODIGO_UNIDADE_MEDIDA", text("CX")}, {"DESCRICAO", text("CAIXA")}});
        db.insert("TELVO_VEN.LINHA_REPRESENTANTE",
                  {{"SEQUENCIAL_LINHA", num(1)}, {"CODIGO_REPRESENTANTE", num(20)}});
        Produto(7, "0501", "Picanha resfriada", "P", "KG", "L", 1, "M1", 1.5);
        Produto(8, "0600", "Linguiça toscana", "U", "KG", "B", 1, "M2", 1.2);
        Produto(9, "0700", "Costela bloqueada", "P", "KG", "L", 1, "M3", 2);
        Produto(11, "0900", "Cupim de outra linha", "P", "KG", "L", 2, "M4", 1);
        Produto(12, "0950", "Carcaça", "P", "KG", "L", 1, "M5", 100, "CCO");
        Produto(13, "0990", "Fora da tabela", "P", "KG", "L", 1, "M6", 1, {}, false);
        db.insert("TELVO_MAT.HISTORICO_BLOQUEIO_MATERIAL", {{"ID_HISTORICO_BLOQUEIO_MATERIAL", num(1)},
                                                            {"CODIGO_MATERIAL", text("M3")},
                                                            {"DATA", testdb::date(2024, 5, 1)},
                                                            {"TIPO", text("B")}});
        // The order's company, agent and price table point to the rows stored above. Items stored
        // with Item and those added through the window belong to this order.
        db.insert("TELVO_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", num(10)},
                                       {"NUMERO_PEDIDO", num(10)},
                                       {"CODIGO_EMPRESA", num(1)},
                                       {"CODIGO_CLIENTE", num(100)},
                                       {"CODIGO_REPRESENTANTE", num(20)},
                                       {"SEQUENCIAL_TABELA_PRECO", num(1)},
                                       {"SEQUENCIAL_CONDICAO_PAGAMENTO", num(1)},
                                       {"SEQUENCIAL_REGIAO_VENDA", num(1)},
                                       {"SITUACAO", text("A")},
                                       {"FECHADO", num(0)},
                                       {"DATA_EMISSAO", testdb::date(2024, 5, 22)}});
        db.setCompany(1);
        // The search window is a global and the constructor runs for each test, so it is created
        // once and then kept for later tests.
        if (!F_PesquisaGlobal5)
            F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
    }

    // Stores a material, its product and, unless naTabela is false, a price of 10 in table 1. A
    // null classe is stored as a database null, not as empty text.
    void Produto(double seq, const char *codigo, const char *nome, const char *tipo, const char *unidade,
                 const char *forma, double linha, const char *material, double peso,
                 const char *classe = nullptr, bool naTabela = true)
    {
        using testdb::num;
        using testdb::text;
        db.insert("TELVO_MAT.MATERIAL", {{"CODIGO_MATERIAL", text(material)}, {"TIPO_MATERIAL", text("P")}});
        db.insert("TELVO_VEN.PRODUTO",
                  {{"SEQUENCIAL_PRODUTO", num(seq)},
                   {"CODIGO_PRODUTO", text(codigo)},
                   {"DESCRICAO", text(nome)},
                   {"CODIGO_MATERIAL", text(material)},
                   {"SEQUENCIAL_LINHA", num(linha)},
                   {"CODIGO_UNIDADE_MEDIDA", text(unidade)},
                   {"TIPO_UNIDADE_EXPEDICAO", text(tipo)},
                   {"FORMA_EXPEDICAO_PADRAO", text(forma)},
                   {"PESO_LIQUIDO", num(peso)},
                   {"TIPO_CLASSIFICACAO", classe ? text(classe) : dbserver::Value::null()}});
        if (naTabela)
            db.insert(
                "TELVO_VEN.ITEM_PRECO",
                {{"SEQUENCIAL_TABELA_PRECO", num(1)}, {"SEQUENCIAL_PRODUTO", num(seq)}, {"PRECO", num(10)}});
    }

    // A stored item of order 10.
    void Item(double chave, double produto, const char *tipo, double quantidade, double unitario,
              double expedido = 0, double pesoExpedido = 0)
    {
        using testdb::num;
        // The EXPEDIDO flag follows from the expedited quantity: 5 expedited gives 1, the default
        // 0 gives 0. The expedited weight is a separate column, so a test can set count and weight
        // apart. The item's own price table is not filled in here.
        db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(chave)},
                                            {"SEQUENCIAL_PEDIDO", num(10)},
                                            {"SEQUENCIAL_PRODUTO", num(produto)},
                                            {"TIPO_UNIDADE_MEDIDA", testdb::text(tipo)},
                                            {"QUANTIDADE", num(quantidade)},
                                            {"QUANTIDADE_EXPEDIDO", num(expedido)},
                                            {"QUANTIDADE_PESO", num(pesoExpedido)},
                                            {"EXPEDIDO", num(expedido > 0 ? 1 : 0)},
                                            {"MODO_EMBARQUE", testdb::text("L")},
                                            {"VALOR_UNITARIO", num(unitario)}});
    }

    // Focuses a field, types over its text and leaves it with Tab, as the user does.
    static void Digita(TWinControl *campo, const QString &texto)
    {
        // Pending events run first so the field has the focus before the keys arrive. Ctrl+A
        // selects the old text, which the typing then replaces. Tab fires the exit handling, which
        // may save the item, so on return the window can be closed or already on a fresh row.
        campo->SetFocus();
        ProcessPending();
        PressKey(Qt::Key_A, Qt::ControlModifier);
        TypeText(texto);
        PressKey(Qt::Key_Tab);
        ProcessPending();
    }

    using Acao = std::function<void(TF_DigitacaoPedidoDetalheProduto &)>;

    // The new-item button: the window for one use, a row inserted, `acao`
    // run inside its modal loop; afterwards the window is freed and the
    // items reopened.
    void Adiciona(const Acao &acao)
    {
        UmaVez([&](TF_DigitacaoPedidoDetalheProduto &w) { w.NovoRegistro(pedido.Q_Item_Pedido()); }, acao);
    }

    // The change-item button on item `item`.
    void Altera(double item, const Acao &acao)
    {
        // A failed assertion returns from this helper before a window is opened on the wrong row,
        // but the calling test goes on.
        ASSERT_TRUE(pedido.Q_Item_Pedido()->Locate(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"), Variant(item)));
        UmaVez([&](TF_DigitacaoPedidoDetalheProduto &w) { w.AlteraRegistro(pedido.Q_Item_Pedido()); }, acao);
    }

    // The delete-item button on item `item`, the question answered by the caller.
    void Exclui(double item)
    {
        ASSERT_TRUE(pedido.Q_Item_Pedido()->Locate(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"), Variant(item)));
        // The deletion needs no action inside the window, so there is no script here, and the
        // items are not reopened afterwards. Check the result in the database.
        FormPtr<TF_DigitacaoPedidoDetalheProduto> w(
            CreateForm<TF_DigitacaoPedidoDetalheProduto>(nullptr, pedido));
        F_DigitacaoPedidoDetalheProduto = w.get();
        w->ExcluiRegistro(pedido.Q_Item_Pedido(), true, 0);
    }

    // Opens the window with abre and lets acao work on it. The script must be in place before abre
    // is called, because abre stays in the modal loop until the window closes.
    void UmaVez(const std::function<void(TF_DigitacaoPedidoDetalheProduto &)> &abre, const Acao &acao)
    {
        FormPtr<TF_DigitacaoPedidoDetalheProduto> w(
            CreateForm<TF_DigitacaoPedidoDetalheProduto>(nullptr, pedido));
        F_DigitacaoPedidoDetalheProduto = w.get();
        // Drops cached changes left by an earlier use, so that this one starts from the stored
        // rows.
        pedido.Q_Item_Pedido()->CancelUpdates();
        ModalScript script;
        Script = &script;
        script.Then([&](TForm &) { acao(*w); });
        abre(*w);
        // The script is a local variable, so the shared pointer is cleared before it goes out of
        // scope.
        Script = nullptr;
        w.reset();
        F_DigitacaoPedidoDetalheProduto = nullptr;
        // Reopening reads the rows again, so a later Locate can find an item this use has just
        // added.
        pedido.Q_Item_Pedido()->Close();
        pedido.Q_Item_Pedido()->Open();
    }

    // A mouse click, as the user gives it (errors go to the error box).
    static void Clica(QWidget *w)
    {
        QTest::mouseClick(w, Qt::LeftButton);
        ProcessPending();
    }

    // Leaves the window with its button, answering No to "save the changes?"
    // when the window holds changes and asks.
    void Sai(TF_DigitacaoPedidoDetalheProduto &w)
    {
        // The answer is queued only when there is something to ask about: pending cached updates
        // or an altered current row. After a save-and-new, for example, No discards the fresh row
        // and the stored item stays.
        TQuery *item = w.MainTable;
        if (item->CachedUpdates && (item->UpdatesPending() || RegistroAlterado(item)))
            dialogs.Answer(mrNo);
        w.B_Sair->Click();
    }

    // Joins every text shown since the test began, not just the last one. An empty result is how
    // tests check that no message appeared.
    std::string Mostrados() const { return dialogs.Texts().join(QLatin1Char('\n')).toStdString(); }

    // Reads the stored row, not the window's query. The column name is joined into the SQL because
    // a name cannot be bound, while the key is a parameter. Only the numeric part is returned, so
    // tests read text and null columns through db.value.
    double Gravado(const char *coluna, double item)
    {
        return db
            .value("SELECT " + std::string(coluna) +
                       " FROM TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = :ID",
                   {{"ID", testdb::num(item)}})
            .number;
    }

    // The window's modal script while it is open: a test queues the actions
    // of the dialogs the window opens.
    ModalScript *Script = nullptr;
    // Members are destroyed in reverse order, so the test database, declared ahead of these
    // others, outlives the connection, the dialogs and the record side.
    testdb::TestDatabase db;
    TDatabase database;
    ScriptedDialogs dialogs;
    PedidoDoItemTeste pedido;
};
