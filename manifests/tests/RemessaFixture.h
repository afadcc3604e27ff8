/*
 * Seeds a test database with the master records of one company and drives the real list, record
 * and item windows against it, so that results are read back from the rows the windows leave. The
 * constructor lays down the master data; a test then inserts its shipments and items, and opens
 * the list only afterwards, because the list searches once, when it is opened. Altera finds a row
 * in that list and opens the record window on it, and ItemPelaJanela nests the item window inside
 * that one. The steps inside a window are queued in a ModalScript before the click that opens it,
 * and all windows share one dialogs object for their messages.
 */
#pragma once

// The warehouse storage shipments of company 1 on 2024-05-20: warehouse 2
// ("Armazém Frio Norte", customer 500, representative 21 with a 10 % limit,
// price table 10 of fixed prices, condition 1, category 1) and warehouse 3
// without a price table; products 0501 to 0507 (0501 picanha at 20,00 on
// line 1, 0503 of a blocked material, 0504 of line 2 the representative
// does not sell, 0505 not released on the table, 0506 without net weight,
// 0507 outside the table); shipments and items as each test adds them. The
// list, shown, searches every state; the record window is driven as the
// user drives it.

#include "U_RemessaArmazem.h"
#include "U_RemessaArmazemDetalhe.h"
#include "U_RemessaArmazemDetalheProduto.h"

#include "FormDriver.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "U_PesquisaGlobal5.h"
#include "U_RotinasInterface.h"

#include "StdCtrls.h"
#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// The database, the dialogs and the list are members, built anew for each test, whereas the global
// search form lives on from one test to the next.
class RemessaFixture : public ::testing::Test
{
public:
    using Acao = std::function<void(TF_RemessaArmazemDetalhe &)>;

    RemessaFixture()
    {
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        db.adopt(database);
        // The clock stands still on the day that Remessa writes as expedition date, so results do
        // not depend on the day the tests run.
        db.setClock(2024, 5, 20, 10, 30);
        db.setCompany(1);
        if (!F_PesquisaGlobal5)
            F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
        // Runs in the base constructor, so a derived fixture can already add shipments in its own
        // constructor.
        Cadastros();
    }

    // Rows go in after those they name: a price table follows its type, and a warehouse follows
    // its entity, representative, category and price table. Keep that order when adding records.
    void Cadastros()
    {
        using testdb::num;
        using testdb::text;
        // TESTE has permission for both companies, so a list that shows only company 1 does so by
        // the chosen company and not for want of permission.
        for (double e : {1, 2}) {
            db.insert("TELVO_FIS.EMPRESA",
                      {{"CODIGO_EMPRESA", num(e)}, {"RAZAO_SOCIAL", text(e == 1 ? "Matriz" : "Filial")}});
            db.insert("TELVO.PERMISSAO_EMPRESA", {{"USERNAME", text("TESTE")}, {"CODIGO_EMPRESA", num(e)}});
        }
        db.insert("TELVO.CONFIG_TELVO", {{"ID_CONFIG_TELVO", num(1)}});
        // No WHERE is needed, as the row inserted just above is the one meant.
        db.exec("UPDATE TELVO.CONFIG_TELVO SET UTILIZA_TABELA_PRECO = 1, CALCULO_FATURAMENTO = 'METODO_P'");
        db.insert("TELVO_FIN.REPRESENTANTE", {{"CODIGO_REPRESENTANTE", num(21)},
                                              {"RAZAO_SOCIAL", text("Carlos Representações")},
                                              {"PERCENTUAL_LIMITE_PEDIDO", num(10)}});
        db.insert("TELVO_VEN.LINHA_REPRESENTANTE",
                  {{"SEQUENCIAL_LINHA", num(1)}, {"CODIGO_REPRESENTANTE", num(21)}});
        db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", num(50)}, {"NOME", text("Frio Norte")}});
        // A warehouse row names no customer. It reaches customer 500 through entity 50, which both
        // carry.
        db.insert("TELVO_FIN.CLIENTE", {{"CODIGO_CLIENTE", num(500)},
                                        {"RAZAO_SOCIAL", text("Frio Norte Ltda")},
                                        {"ID_ENTIDADE", num(50)},
                                        {"CGC", text("11222333000144")},
                                        {"SEQUENCIAL_REGIAO_VENDA", num(4)}});
        db.insert("TELVO_VEN.CATEGORIA_PEDIDO",
                  {{"SEQUENCIAL_CATEGORIA_PEDIDO", num(1)}, {"DESCRICAO", text("Remessa")}});
        // A 0 in PERMITIR_ALTERAR_PRECO is what makes the prices of table 10 fixed.
        db.insert("TELVO_VEN.TIPO_TABELA", {{"ID_TIPO_TABELA", num(1)}, {"PERMITIR_ALTERAR_PRECO", num(0)}});
        // The 5 here is the table's own limit on increases, separate from the 10 set on the
        // representative.
        db.insert("TELVO_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(10)},
                                             {"NUMERO_TABELA", num(100)},
                                             {"ID_TIPO_TABELA", num(1)},
                                             {"ACRESCIMO_MAXIMO_PERMITIDO", num(5)}});
        db.insert("TELVO_VEN.ARMAZEM_EXPORTACAO", {{"ID_ARMAZEM_EXPORTACAO", num(2)},
                                                   {"NOME", text("Armazém Frio Norte")},
                                                   {"ID_ENTIDADE", num(50)},
                                                   {"CODIGO_REPRESENTANTE", num(21)},
                                                   {"SEQUENCIAL_TABELA_PRECO", num(10)},
                                                   {"SEQUENCIAL_CONDICAO_PAGAMENTO", num(1)},
                                                   {"SEQUENCIAL_CATEGORIA_PEDIDO", num(1)},
                                                   {"FORMA_INTEGRACAO", text("A")}});
        // FORMA_INTEGRACAO, representative, condition and category stay unset too; the manual
        // close tests move their shipment to this warehouse for that reason.
        db.insert("TELVO_VEN.ARMAZEM_EXPORTACAO", {{"ID_ARMAZEM_EXPORTACAO", num(3)},
                                                   {"NOME", text("Armazém sem tabela")},
                                                   {"ID_ENTIDADE", num(50)}});
        // 0501 and 0502 are the ordinary products. Each later row differs from them in one respect
        // that matters, so a refusal can be traced to a single cause.
        const struct
        {
            double seq;
            const char *codigo, *descricao;
            double linha, peso, preco, liberada;
            const char *material;
        } produtos[] = {
            {1, "0501", "Picanha", 1, 1.2, 20, 1, "M1"},  {2, "0502", "Contrafilé", 1, 1.1, 15, 1, "M2"},
            {3, "0503", "Costela", 1, 2.5, 18, 1, "M3"},  {4, "0504", "Frango", 2, 0.9, 12, 1, "M4"},
            {5, "0505", "Linguiça", 1, 0.5, 10, 0, "M5"}, {6, "0506", "Sem peso", 1, 0, 9, 1, "M6"},
            {7, "0507", "Cupim", 1, 1.6, 0, 1, "M7"}};
        for (const auto &p : produtos) {
            db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(p.seq)},
                                            {"CODIGO_PRODUTO", text(p.codigo)},
                                            {"DESCRICAO", text(p.descricao)},
                                            {"SEQUENCIAL_LINHA", num(p.linha)},
                                            {"PESO_LIQUIDO", num(p.peso)},
                                            {"CODIGO_UNIDADE_MEDIDA", text("CX")},
                                            {"CODIGO_UNIDADE_PESO", text("KG")},
                                            {"TIPO_UNIDADE_EXPEDICAO", text("P")},
                                            {"PERMITE_CARREGAR_PRODUCAO_DIA", num(1)},
                                            {"CODIGO_MATERIAL", text(p.material)}});
            // 0507 gets no price row at all, which is a different case from 0505, whose row exists
            // with VENDA_LIBERADA 0. The price 0 given for 0507 in the array is therefore not
            // used.
            if (p.seq != 7)
                db.insert("TELVO_VEN.ITEM_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(10)},
                                                   {"SEQUENCIAL_PRODUTO", num(p.seq)},
                                                   {"PRECO", num(p.preco)},
                                                   {"VENDA_LIBERADA", num(p.liberada)}});
        }
        // The block is dated 1 May, before the clock's 20 May, and no later row follows it, so M3
        // is still blocked on the day of the tests.
        db.insert("TELVO_MAT.HISTORICO_BLOQUEIO_MATERIAL", {{"ID_HISTORICO_BLOQUEIO_MATERIAL", num(1)},
                                                            {"CODIGO_MATERIAL", text("M3")},
                                                            {"DATA", testdb::date(2024, 5, 1)},
                                                            {"TIPO", text("B")}});
    }

    // A shipment of company 1 on the clock's day.
    void Remessa(double id, const char *situacao, double armazem = 2, double pedido = 0)
    {
        // An order of 0 means no order and is stored as null, not as 0. The type is 0; a test that
        // needs type 1 updates the row afterwards.
        db.insert("TELVO_VEN.REMESSA_ARMAZENAGEM",
                  {{"ID_REMESSA_ARMAZENAGEM", testdb::num(id)},
                   {"ID_ARMAZEM_EXPORTACAO", testdb::num(armazem)},
                   {"CODIGO_EMPRESA_ARMAZENAGEM", testdb::num(1)},
                   {"DATA_EXPEDICAO", testdb::date(2024, 5, 20)},
                   {"SITUACAO", testdb::text(situacao)},
                   {"SEQUENCIAL_PEDIDO", pedido ? testdb::num(pedido) : dbserver::Value::null()},
                   {"TIPO_REMESSA", testdb::num(0)},
                   {"VALOR_TAXA_CAMBIO", testdb::num(0)}});
    }

    // An item of a product by weight; `caixas` and `peso` expedited.
    void Item(double id, double remessa, double produto, double quantidade, double valor, double caixas = 0,
              double peso = 0)
    {
        // The confirmed boxes and weight are not filled in here; by default nothing is expedited
        // either.
        db.insert("TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM", {{"ID_REMESSA_ARMAZENAGEM_ITEM", testdb::num(id)},
                                                         {"ID_REMESSA_ARMAZENAGEM", testdb::num(remessa)},
                                                         {"SEQUENCIAL_PRODUTO", testdb::num(produto)},
                                                         {"TIPO_UNIDADE", testdb::text("P")},
                                                         {"QUANTIDADE", testdb::num(quantidade)},
                                                         {"VALOR", testdb::num(valor)},
                                                         {"QUANTIDADE_EXPEDIDO", testdb::num(caixas)},
                                                         {"PESO_EXPEDIDO", testdb::num(peso)}});
    }

    // The list shown on company 1 and searched with every state ticked (only
    // "Pendente" without `todas`).
    void AbreLista(bool todas = true)
    {
        lista.reset(CreateForm<TF_RemessaArmazem>());
        F_RemessaArmazem = lista.get();
        lista->Show();
        // Each box is set, whether to ticked or unticked, so the state in which the window starts
        // does not matter.
        for (TCheckBox *c : lista->CaixasSituacao())
            c->SetChecked(todas || c == lista->chkPendente);
        lista->B_LocalizaClick(lista->B_Localiza);
    }

    // Needs an open list: before AbreLista the pointer is empty.
    TQuery &Lista() { return *lista->MainTable; }
    TField *Campo(const char *nome) { return Lista().FieldByName(QString::fromLatin1(nome)); }

    // The record window on shipment `id`, with `acao` run in it.
    void Altera(double id, const Acao &acao)
    {
        // An open list is used as it is and not searched again. Rows written by SQL after that
        // need lista.reset() first, so that the list is opened and read anew.
        if (!lista)
            AbreLista();
        // A failed ASSERT leaves only this method: acao does not run, but the calling test goes
        // on.
        ASSERT_TRUE(Lista().Locate(QStringLiteral("ID_REMESSA_ARMAZENAGEM"), Variant(id))) << id;
        ModalScript script;
        // Queued before the click, because the click does not return until the modal window has
        // closed. The cast to a reference throws if some other form opens.
        script.Then([&](TForm &f) { acao(dynamic_cast<TF_RemessaArmazemDetalhe &>(f)); });
        lista->B_AlteraClick(lista->B_Altera);
    }

    // The item window opened by `botao` of shipment `id`'s record window,
    // with `acao` run in it; `depois` then runs in the record window.
    using AcaoItem = std::function<void(TF_RemessaArmazemDetalheProduto &)>;
    // The button is passed as a pointer to member because the record window it belongs to does not
    // exist until Altera opens it.
    void ItemPelaJanela(double id, TSpeedButton *TF_RemessaArmazemDetalhe::*botao, const AcaoItem &acao,
                        const Acao &depois = {})
    {
        Altera(id, [&](TF_RemessaArmazemDetalhe &d) {
            bool aberta = false;
            ModalScript item;
            item.Then([&](TForm &f) {
                aberta = true;
                acao(dynamic_cast<TF_RemessaArmazemDetalheProduto &>(f));
            });
            (d.*botao)->Click();
            // Without this check a window that never opened would skip acao and its expectations,
            // and the test would pass.
            EXPECT_TRUE(aberta) << "the item window did not open";
            if (depois)
                depois(d);
            Sai(d);
        });
    }

    // Closes a window, leaving what it did not save.
    void Sai(TF_DetailGrid5 &w)
    {
        // The action may have closed the window itself; then there is nothing left to do.
        if (!w.isVisible())
            return;
        // The No is queued only when there is something unsaved to ask about, either an edited
        // record or cached updates, so that no spare answer is left for a later message.
        if (RegistroAlterado(w.MainTable) || w.MainTable->UpdatesPending())
            dialogs.Answer(mrNo);
        w.B_Sair->Click();
    }

    // Read by SQL and not from a window's dataset, so it shows what was really written.
    std::string Situacao(double id)
    {
        return db
            .value("SELECT SITUACAO FROM TELVO_VEN.REMESSA_ARMAZENAGEM WHERE ID_REMESSA_ARMAZENAGEM = :ID",
                   {{"ID", testdb::num(id)}})
            .bytes;
    }

    // Members are destroyed in reverse order: the list window goes first, while the dialogs and
    // both database objects it works with still exist. Keep lista last.
    testdb::TestDatabase db;
    TDatabase database;
    ScriptedDialogs dialogs;
    FormPtr<TF_RemessaArmazem> lista;
};
