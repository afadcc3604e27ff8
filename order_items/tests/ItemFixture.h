/*
 * Provides a small order with items and a seeded database, so that tests can run the item window
 * without the order windows. The fixture connects the database and inserts the master rows and
 * order 10; a test adds stored items, opens the order and then adds, changes or deletes through
 * the order object. That object creates the item window, publishes it in the global pointer and
 * hands it the item dataset. Posting a row comes back to the object's validation, which calls the
 * window's checks through that same pointer. The order must therefore be opened before an item
 * action, and rows posted only while an item window exists.
 */
#pragma once

// The item window as the order record window drives it, with a small record
// side of the test's own in place of the order windows: the header row of
// order 10, the company's parameter and company rows, the item dataset with
// cached updates and an update object, and an item validation on post that
// calls the window's checks in the record window's order. Its item buttons
// create the window for one use as the record window does.

#include "PedidoDoItem.h"
#include "U_DigitacaoPedidoDetalheProduto.h"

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

// Implements the interface through which the item window sees its order. Plain public fields stand
// behind many of the answers, so a test changes a rule by setting a field, and reads back what the
// window reported from others.
class PedidoDoItemTeste : public itempedido::PedidoDoItem
{
public:
    PedidoDoItemTeste()
        : Cabecalho_(ModuleQuery(SqlCabecalho())),
          Parametros_(ModuleQuery(QStringLiteral("SELECT * FROM TELVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1"))),
          Empresa_(ModuleQuery(QStringLiteral("SELECT CODIGO_EMPRESA, 0 UTILIZA_PRODUCAO_ENCOMENDA, "
                                              "EXPEDICAO_MANUAL_SIMPLIFICADA FROM TELVO_VEN.PARAMETROS "
                                              "WHERE CODIGO_EMPRESA = 1"))),
          Itens_(ModuleQuery(SqlItens())),
          Upd_(std::make_unique<TUpdateSQL>())
    {
        // The parameters take their values from the dataset fields of the same name. :QUANTIDADE
        // is used twice, so QUANTIDADE_ORIGINAL starts equal to the quantity, and EXPEDIDO is fed
        // from the alias EXPEDIDO_ITEM. A field added here must also be selected in SqlItens.
        Upd_->InsertSQL->SetText(QStringLiteral(
            R"(INSERT INTO TELVO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO,
  TIPO_UNIDADE_MEDIDA, QUANTIDADE, QUANTIDADE_ORIGINAL, QUANTIDADE_AUXILIAR, VALOR_UNITARIO, DESCONTO, COMISSAO,
  MODO_EMBARQUE, PRODUTO_ENCOMENDA, EXPEDIDO, PERMITE_CARREGAR_PRODUCAO_DIA, ID_DESTINO_ABATE,
  CODIGO_ITEM_PEDIDO_CLIENTE, CODIGO_PRODUTO_CLIENTE, SEQUENCIAL_TABELA_PRECO, ID_CAMPANHA_FIFO, OBSERVACAO)
VALUES (:SEQUENCIAL_ITEM_PEDIDO, :SEQUENCIAL_PEDIDO, :SEQUENCIAL_PRODUTO, :TIPO_UNIDADE_MEDIDA, :QUANTIDADE,
  :QUANTIDADE, :QUANTIDADE_AUXILIAR, :VALOR_UNITARIO, :DESCONTO, :COMISSAO, :MODO_EMBARQUE, :PRODUTO_ENCOMENDA,
  :EXPEDIDO_ITEM, :PERMITE_CARREGAR_PRODUCAO_DIA, :ID_DESTINO_ABATE, :CODIGO_ITEM_PEDIDO_CLIENTE,
  :CODIGO_PRODUTO_CLIENTE, :SEQUENCIAL_TABELA_PRECO, :ID_CAMPANHA_FIFO, :OBSERVACAO))"));
        // The OLD_ prefix binds the key as it was before the edit, so the right row is found.
        // QUANTIDADE_ORIGINAL is left out on purpose of the SET list's effect: a change of
        // quantity keeps the original one.
        Upd_->ModifySQL->SetText(QStringLiteral(
            R"(UPDATE TELVO_VEN.ITEM_PEDIDO SET SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO,
  TIPO_UNIDADE_MEDIDA = :TIPO_UNIDADE_MEDIDA, QUANTIDADE = :QUANTIDADE, QUANTIDADE_EXPEDIDO = :QUANTIDADE_EXPEDIDO,
  QUANTIDADE_AUXILIAR = :QUANTIDADE_AUXILIAR, VALOR_UNITARIO = :VALOR_UNITARIO, DESCONTO = :DESCONTO,
  COMISSAO = :COMISSAO, MODO_EMBARQUE = :MODO_EMBARQUE, PRODUTO_ENCOMENDA = :PRODUTO_ENCOMENDA,
  CODIGO_ITEM_PEDIDO_CLIENTE = :CODIGO_ITEM_PEDIDO_CLIENTE, CODIGO_PRODUTO_CLIENTE = :CODIGO_PRODUTO_CLIENTE,
  SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO, OBSERVACAO = :OBSERVACAO
 WHERE SEQUENCIAL_ITEM_PEDIDO = :OLD_SEQUENCIAL_ITEM_PEDIDO)"));
        Upd_->DeleteSQL->SetText(QStringLiteral(
            "DELETE FROM TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = :OLD_SEQUENCIAL_ITEM_PEDIDO"));
        // With cached updates a post stays in the dataset, and the statements above run only when
        // the updates are applied. Nothing in this class applies them; UmaVez discards what is
        // left over before the next window.
        Itens_->CachedUpdates = true;
        Itens_->SetUpdateObject(Upd_.get());
        // Both handlers capture this, so the object has to stay where it was built for as long as
        // the dataset can fire them.
        Itens_->AfterInsert = [this](TDataSet *) { NovoItem(); };
        Itens_->BeforePost = [this](TDataSet *) { ValidaItem(); };
    }

    // Opens the header and the items of order `pedido`.
    void Abre(double pedido = 10)
    {
        // The key is bound before each Open because the queries filter on it. An order that does
        // not exist gives an empty header and no items.
        Cabecalho_->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetAsFloat(pedido);
        Cabecalho_->Open();
        Parametros_->Open();
        Empresa_->Open();
        Itens_->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetAsFloat(pedido);
        Itens_->Open();
    }

    TQuery *MainTable() const override { return Cabecalho_.get(); }
    QString origem() const override { return Origem; }
    TQuery *Q_Parametros() const override { return Parametros_.get(); }
    TQuery *Q_Empresa() const override { return Empresa_.get(); }
    // This and the other overrides that return a field read it at each call, so a test can change
    // the setting even while the window is open.
    bool ProcessoSimplificadoExpedicaoManual() const override { return Simplificada; }
    bool vQtdeNegociadaPorItem() const override { return false; }
    bool vExibirQtdeNegociadaMixProduto() const override { return false; }
    TQuery *Q_Item_Pedido() const override { return Itens_.get(); }
    bool alterarPedido() override { return PodeAlterar; }
    // An empty text and the null query below mean that this order side offers no price table
    // lookup of its own.
    QString alimentaSqlTabelaPreco(const QString &) override { return {}; }
    TQuery *Q_PPL_TABELA_PRECO() const override { return nullptr; }
    bool vProducaoSobEncomenda() const override { return ProducaoSobEncomenda; }
    int vExigeInfQtdeAuxiliar() const override { return ExigeQtdeAuxiliar; }
    int vExigeInfPedidoCompraXML() const override { return ExigePedidoCompra; }
    bool vValidarCotaEstoqueComercial() const override { return ValidarCota; }
    bool pnlNotaDevolucaoVisivel() const override { return NotaDevolucaoVisivel; }
    // The setters only store the last value received, for a test to compare; nothing else in the
    // class reads them.
    void set_sequencial_linha(int linha) override { SequencialLinha = linha; }
    void set_old_sequencial_produto(const Variant &produto) override { OldSequencialProduto = produto; }
    void set_inseriu(bool inseriu) override { Inseriu = inseriu; }
    void FocaAposItem() override { ++FocosAposItem; }

    using Acao = std::function<void(TF_DigitacaoPedidoDetalheProduto &)>;

    // The new-item button: the window for one use, a row inserted, `acao`
    // run inside its modal loop; afterwards the window is freed and the
    // items reopened.
    void Adiciona(const Acao &acao) { UmaVez([&](TF_DigitacaoPedidoDetalheProduto &w) { w.NovoRegistro(Itens_.get()); }, acao); }

    // The change-item button on item `item`.
    void Altera(double item, const Acao &acao)
    {
        // A failed ASSERT leaves this method at once, so no window is opened on the wrong row. The
        // test itself goes on, marked as failed.
        ASSERT_TRUE(Itens_->Locate(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"), Variant(item)));
        UmaVez([&](TF_DigitacaoPedidoDetalheProduto &w) { w.AlteraRegistro(Itens_.get()); }, acao);
    }

    // The delete-item button on item `item`, the question answered by the caller.
    void Exclui(double item)
    {
        ASSERT_TRUE(Itens_->Locate(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"), Variant(item)));
        // No modal script is needed, as ExcluiRegistro is called directly. The caller must queue
        // the answer to the question before calling, and w lives until the end of this method.
        FormPtr<TF_DigitacaoPedidoDetalheProduto> w(CreateForm<TF_DigitacaoPedidoDetalheProduto>(nullptr, *this));
        F_DigitacaoPedidoDetalheProduto = w.get();
        w->ExcluiRegistro(Itens_.get(), true, 0);
    }

    // ValidaItem compares this with "BO": under that origin an edited item skips the user
    // permission check.
    QString Origem = QStringLiteral("CA");
    bool Simplificada = false;
    bool PodeAlterar = true;
    bool ProducaoSobEncomenda = false;
    int ExigeQtdeAuxiliar = 0;
    int ExigePedidoCompra = 0;
    bool ValidarCota = false;
    bool NotaDevolucaoVisivel = false;
    // Stays -1 until the window reports a line, which tells "not called" apart from a real line
    // number.
    int SequencialLinha = -1;
    Variant OldSequencialProduto;
    bool Inseriu = false;
    int FocosAposItem = 0;
    // Posts seen by the item validation, and what a test adds to it.
    int Validacoes = 0;
    // May be left empty. When set, it runs after the post is counted and before any check, so a
    // test can change the row or abort the post there.
    std::function<void()> AntesDeValidar;

private:
    static QString SqlCabecalho()
    {
        // The LEFT JOINs keep the order's row even when its price table, region or parameters are
        // missing; those columns are then null. SITUACAO_PED reads 'Pendente' for any status other
        // than 'F' or 'A', null included.
        return QStringLiteral(R"(SELECT P.SEQUENCIAL_PEDIDO, P.CODIGO_EMPRESA, P.CODIGO_CLIENTE, P.CODIGO_REPRESENTANTE,
       P.SEQUENCIAL_TABELA_PRECO, T.NUMERO_TABELA, T.TIPO_PRECO, P.SEQUENCIAL_CONDICAO_PAGAMENTO,
       P.ID_ESPECIE_COBRANCA, P.ID_SECAO_COMERCIAL, P.SEQUENCIAL_REGIAO_VENDA, R.SEQUENCIAL_SETOR_VENDA,
       P.DATA_EMISSAO, P.DATA_EMBARQUE, P.DATA_ENTREGA, P.FECHADO, P.SITUACAO,
       DECODE(P.SITUACAO, 'F', 'Faturado', 'A', 'Aprovado', 'Pendente') SITUACAO_PED,
       P.SEQUENCIAL_PEDIDO_ORIGEM, P.NOTA_DEVOLUCAO, T.VARIACAO_UNIDADE_VENDIDA, T.TIPO_QTDE_NEGOCIADA,
       P.QUANTIDADE_PREVISTA, P.CONDICAO_DESCONTO_ACRESCER, PA.BLOQUEIA_FORMA_EXPEDICAO,
       P.SEQUENCIAL_CATEGORIA_PEDIDO
  FROM TELVO_VEN.PEDIDO P
  LEFT JOIN TELVO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = P.SEQUENCIAL_TABELA_PRECO
  LEFT JOIN TELVO_FIN.REGIAO_VENDA R ON R.SEQUENCIAL_REGIAO_VENDA = P.SEQUENCIAL_REGIAO_VENDA
  LEFT JOIN TELVO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA
 WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)");
    }

    static QString SqlItens()
    {
        // Units are stored as U and P but shown as UN and KG; ValidaItem turns them back before
        // the row is posted. The order total rounds each line before adding: three lines of 1 at
        // 1.004 give 3.00, not 3.01. Several columns, such as DESCRICAO_CAMPANHA, simply reuse
        // product data so that the fields exist.
        return QStringLiteral(R"(SELECT IT.SEQUENCIAL_ITEM_PEDIDO, IT.SEQUENCIAL_PEDIDO, IT.SEQUENCIAL_PRODUTO,
       PR.CODIGO_PRODUTO, PR.DESCRICAO NOME,
       DECODE(IT.TIPO_UNIDADE_MEDIDA, 'U', 'UN', 'P', 'KG', IT.TIPO_UNIDADE_MEDIDA) TIPO_UNIDADE_MEDIDA,
       DECODE(IT.TIPO_UNIDADE_MEDIDA, 'U', 'UNIDADE', 'QUILOS') DESC_UNIDADE,
       NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) CODIGO_UNIDADE_MEDIDA, UN.DESCRICAO DESC_UNIDADE_PRODUTO,
       IT.QUANTIDADE, IT.QUANTIDADE_EXPEDIDO, IT.QUANTIDADE_AUXILIAR, IT.VALOR_UNITARIO, IT.DESCONTO,
       ROUND(IT.QUANTIDADE * IT.VALOR_UNITARIO, 2) VALOR_TOTAL,
       (SELECT SUM(ROUND(I2.QUANTIDADE * I2.VALOR_UNITARIO, 2)) FROM TELVO_VEN.ITEM_PEDIDO I2
         WHERE I2.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO) VALOR_TOTAL_GERAL_PEDIDO,
       IT.COMISSAO, IT.MODO_EMBARQUE, NVL(IT.PRODUTO_ENCOMENDA, 0) PRODUTO_ENCOMENDA, IT.EXPEDIDO,
       IT.EXPEDIDO EXPEDIDO_ITEM, PR.PESO_LIQUIDO PESO_MEDIO, IT.QUANTIDADE QUANTIDADE_ITEM,
       IT.PERMITE_CARREGAR_PRODUCAO_DIA, IT.ID_DESTINO_ABATE, PR.DESCRICAO DESCRICAO_DESTINO_ABATE,
       PR.TIPO_CLASSIFICACAO Tipo_Classificacao, NVL(IT.TRAVA_QTDE_ITEM_REFATURADO, 0) trava_qtde_item_refaturado,
       IT.CODIGO_ITEM_PEDIDO_CLIENTE, IT.CODIGO_PRODUTO_CLIENTE, IT.SEQUENCIAL_TABELA_PRECO,
       NVL(IT.ID_CAMPANHA_FIFO, 0) ID_CAMPANHA_FIFO, PR.DESCRICAO DESCRICAO_CAMPANHA, IT.OBSERVACAO,
       PR.CODIGO_PRODUTO CODIGO_PRODUTO_FATURAMENTO, IT.UNIDADE_MEDIDA_FATURAMENTO, IT.QUANTIDADE_FATURAMENTO,
       IT.VALOR_UNITARIO_FATURAMENTO
  FROM TELVO_VEN.ITEM_PEDIDO IT
  LEFT JOIN TELVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO
  LEFT JOIN TELVO_MAT.UNIDADE_MEDIDA UN ON UN.CODIGO_UNIDADE_MEDIDA = NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA)
 WHERE IT.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO
 ORDER BY IT.SEQUENCIAL_ITEM_PEDIDO)");
    }

    TField *Campo(const char *nome) const { return Itens_->FieldByName(QString::fromLatin1(nome)); }

    void NovoItem()
    {
        // The key is drawn from the sequence as soon as the row is inserted, so the item has its
        // identity while it is still only cached. A cancelled insert leaves a gap in the numbers.
        auto seq = ModuleQuery(QStringLiteral("SELECT TELVO_VEN.SQ_ITEM_PEDIDO.NEXTVAL FROM DUAL"));
        seq->Open();
        Campo("SEQUENCIAL_ITEM_PEDIDO")->SetValue(seq->Fields(0)->Value());
        // Taken from the open header, so Abre must have run before a row is inserted.
        Campo("SEQUENCIAL_PEDIDO")->SetValue(Cabecalho_->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->Value());
        // The stored form, not the UN that the query shows. ValidaItem converts only UN and KG, so
        // a U left as it is passes through unchanged.
        Campo("TIPO_UNIDADE_MEDIDA")->SetAsString(QStringLiteral("U"));
        Campo("DESCONTO")->SetAsFloat(0);
        Campo("PRODUTO_ENCOMENDA")->SetAsFloat(0);
        Campo("ID_CAMPANHA_FIFO")->SetAsFloat(0);
    }

    // The record window's item validation, as far as it calls the item window.
    void ValidaItem()
    {
        // Counted before anything can abort, so refused posts are included.
        ++Validacoes;
        if (AntesDeValidar)
            AntesDeValidar();
        // Set by UmaVez and Exclui. It is used below without a null check, so a row may be posted
        // only while one of them has a window open.
        TF_DigitacaoPedidoDetalheProduto *w = F_DigitacaoPedidoDetalheProduto;
        // The user types a code, but the row stores the product's key. The key is written before
        // the window's checks run; an unknown code, or an empty one, leaves it null.
        const Variant produto = ModuleQueryValor(Campo("CODIGO_PRODUTO")->AsString().trimmed());
        Campo("SEQUENCIAL_PRODUTO")->SetValue(produto);
        w->VerificaExpedicao();
        // Only a changed row is checked for permission, never a new one. Abort raises the silent
        // exception, which stops the post without an error message and leaves the row in edit.
        if (Itens_->State() == dsEdit && Origem != QLatin1String("BO") &&
            !w->ValidaPermissaoUsuario(Campo("COMISSAO")->AsFloat()))
            Abort();
        // An item holds a price table only when it differs from the order's. With order 10 on
        // table 1, an item on table 1 is cleared to null, one on table 2 must pass
        // validaTabelaPrecoItem, and one already null needs no check.
        const Variant tabela = Campo("SEQUENCIAL_TABELA_PRECO")->Value();
        if (!tabela.IsNull() &&
            tabela.ToDouble() == Cabecalho_->FieldByName(QStringLiteral("SEQUENCIAL_TABELA_PRECO"))->AsFloat())
            Campo("SEQUENCIAL_TABELA_PRECO")->Clear();
        else if (!tabela.IsNull() && !w->validaTabelaPrecoItem())
            Abort();
        // Undoes the DECODE of SqlItens: UN becomes U and KG becomes P. Any other value is kept,
        // so running this twice on a row does no harm.
        const QString tipo = Campo("TIPO_UNIDADE_MEDIDA")->AsString();
        if (tipo == QLatin1String("UN") || tipo == QLatin1String("KG"))
            Campo("TIPO_UNIDADE_MEDIDA")->SetAsString(tipo == QLatin1String("UN") ? QStringLiteral("U")
                                                                                 : QStringLiteral("P"));
    }

    static Variant ModuleQueryValor(const QString &codigo)
    {
        auto q = ModuleQuery(
            QStringLiteral("SELECT SEQUENCIAL_PRODUTO FROM TELVO_VEN.PRODUTO WHERE CODIGO_PRODUTO = :C"));
        q->ParamByName(QStringLiteral("C"))->SetAsString(codigo);
        q->Open();
        // No match gives a null Variant rather than 0, so an unknown product cannot be taken for a
        // real key.
        return q->IsEmpty() ? Variant() : q->Fields(0)->Value();
    }

    void UmaVez(const std::function<void(TF_DigitacaoPedidoDetalheProduto &)> &abre, const Acao &acao)
    {
        // The window is built on this object and published in the global pointer before abre runs,
        // because a post made inside the window reaches ValidaItem, which goes through that
        // pointer.
        FormPtr<TF_DigitacaoPedidoDetalheProduto> w(CreateForm<TF_DigitacaoPedidoDetalheProduto>(nullptr, *this));
        F_DigitacaoPedidoDetalheProduto = w.get();
        // Drops cached changes left by an earlier window, so that they cannot be applied together
        // with this one's.
        Itens_->CancelUpdates();
        ModalScript script;
        // Queued first, since abre enters the window's modal loop. The action has to close the
        // window itself, for instance with Sai, or abre does not return.
        script.Then([&](TForm &) { acao(*w); });
        abre(*w);
        // The window is freed while the item dataset it works on still exists, and only then is
        // the global pointer cleared.
        w.reset();
        F_DigitacaoPedidoDetalheProduto = nullptr;
        // Runs the query again, so the test sees the stored rows and not cached ones. The cursor
        // is back on the first item, so a test looking at another must locate it.
        Itens_->Close();
        Itens_->Open();
    }

    // Built in the constructor but opened only by Abre.
    std::unique_ptr<TQuery> Cabecalho_;
    std::unique_ptr<TQuery> Parametros_;
    std::unique_ptr<TQuery> Empresa_;
    std::unique_ptr<TQuery> Itens_;
    std::unique_ptr<TUpdateSQL> Upd_;
};

// A database with company 1, its warehouse 5, agent 20, price table 1,
// materials and products on two lines, and order 10 open, ready for items.
class ItemFixture : public ::testing::Test
{
protected:
    ItemFixture()
    {
        using testdb::num;
        using testdb::text;
        // The queries of pedido already exist when this body runs, as members are built first.
        // They can wait for this handle because nothing opens them before Abre.
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        database.SetHandle(TDatabase::MakeHandle(db.connection()));
        // Fixes the database's time, so date rules give the same result on every run. Order 10 is
        // issued on this same day.
        db.setClock(2024, 5, 22, 10, 30);
        db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)}, {"RAZAO_SOCIAL", text("Empresa 1")}});
        db.insert("TELVO_MAT.ALMOXARIFADO",
                  {{"CODIGO_ALMOXARIFADO", num(5)}, {"CODIGO_EMPRESA", num(1)}, {"DESCRICAO", text("Câmara 1")}});
        db.insert("TELVO_VEN.PARAMETROS", {{"CODIGO_EMPRESA", num(1)}, {"ALMOXARIFADO_PADRAO", num(5)}});
        db.insert("TELVO.CONFIG_TELVO", {{"ID_CONFIG_TELVO", num(1)}, {"VERSAO_ESTOQUE_COMERCIAL", num(1)}});
        db.insert("TELVO_RH.FUNCIONARIO", {{"USERNAME", text("TESTE")}});
        db.insert("TELVO_FIN.REPRESENTANTE", {{"CODIGO_REPRESENTANTE", num(20)}});
        db.insert("TELVO_FIN.REGIAO_VENDA", {{"SEQUENCIAL_REGIAO_VENDA", num(1)}, {"NOME", text("Sul")}});
        // Order 10 uses this table, so an item that names table 1 is treated as having no table of
        // its own.
        db.insert("TELVO_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(1)},
                                             {"NUMERO_TABELA", num(10)},
                                             {"DESCRICAO", text("Tabela")},
                                             {"TIPO_PRECO", text("N")}});
        db.insert("TELVO_MAT.UNIDADE_MEDIDA", {{"CODIGO_UNIDADE_MEDIDA", text("KG")}, {"DESCRICAO", text("QUILO")}});
        db.insert("TELVO_MAT.UNIDADE_MEDIDA", {{"CODIGO_UNIDADE_MEDIDA", text("CX")}, {"DESCRICAO", text("CAIXA")}});
        db.insert("TELVO_VEN.LINHA_REPRESENTANTE", {{"SEQUENCIAL_LINHA", num(1)}, {"CODIGO_REPRESENTANTE", num(20)}});
        // Each product stands for one case: 7 goes by weight and 8 by unit, 9 has a blocked
        // material, 11 is on another line, 12 carries a classification and 13 has no price on
        // table 1.
        Produto(7, "0501", "Picanha resfriada", "P", "KG", "L", 1, "M1", 1.5);
        Produto(8, "0600", "Linguiça toscana", "U", "KG", "B", 1, "M2", 1.2);
        Produto(9, "0700", "Costela bloqueada", "P", "KG", "L", 1, "M3", 2);
        Produto(11, "0900", "Cupim de outra linha", "P", "KG", "L", 2, "M4", 1);
        Produto(12, "0950", "Carcaça", "P", "KG", "L", 1, "M5", 100, "CCO");
        Produto(13, "0990", "Fora da tabela", "P", "KG", "L", 1, "M6", 1, {}, false);
        // Blocks M3, the material of product 9, from a date before the fixed clock, so the block
        // is already in force.
        db.insert("TELVO_MAT.HISTORICO_BLOQUEIO_MATERIAL", {{"ID_HISTORICO_BLOQUEIO_MATERIAL", num(1)},
                                                            {"CODIGO_MATERIAL", text("M3")},
                                                            {"DATA", testdb::date(2024, 5, 1)},
                                                            {"TIPO", text("B")}});
        // Starts approved ('A') and not closed (FECHADO 0). It has no items: a test stores them
        // with Item, before calling pedido.Abre.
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
        // The search window is a global shared by all tests in the process: the first fixture
        // creates it and the later ones find it there.
        if (!F_PesquisaGlobal5)
            F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
    }

    void Produto(double seq, const char *codigo, const char *nome, const char *tipo, const char *unidade,
                 const char *forma, double linha, const char *material, double peso, const char *classe = nullptr,
                 bool naTabela = true)
    {
        using testdb::num;
        using testdb::text;
        // Each product brings its own material row, so every call needs a material code not used
        // before.
        db.insert("TELVO_MAT.MATERIAL", {{"CODIGO_MATERIAL", text(material)}, {"TIPO_MATERIAL", text("P")}});
        db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(seq)},
                                        {"CODIGO_PRODUTO", text(codigo)},
                                        {"DESCRICAO", text(nome)},
                                        {"CODIGO_MATERIAL", text(material)},
                                        {"SEQUENCIAL_LINHA", num(linha)},
                                        {"CODIGO_UNIDADE_MEDIDA", text(unidade)},
                                        {"TIPO_UNIDADE_EXPEDICAO", text(tipo)},
                                        {"FORMA_EXPEDICAO_PADRAO", text(forma)},
                                        {"PESO_LIQUIDO", num(peso)},
                                        {"TIPO_CLASSIFICACAO", classe ? text(classe) : dbserver::Value::null()}});
        // Every product on the table costs 10. With naTabela false the product exists but has no
        // price row.
        if (naTabela)
            db.insert("TELVO_VEN.ITEM_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(1)},
                                               {"SEQUENCIAL_PRODUTO", num(seq)},
                                               {"PRECO", num(10)}});
    }

    // A stored item of order 10.
    void Item(double chave, double produto, const char *tipo, double quantidade, double unitario,
              double expedido = 0, double pesoExpedido = 0)
    {
        using testdb::num;
        // Written straight to the table, past the dataset and its validation, so tipo must be the
        // stored U or P. EXPEDIDO follows from the shipped quantity: 4 shipped gives 1, none gives
        // 0. An order that is already open shows the row only after its items are reopened.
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
        // Ctrl+A selects the old text so that the typing replaces it, and Tab moves the focus away
        // so that the field's exit handling runs. Pending events are processed first, so the focus
        // has settled before the keys arrive.
        campo->SetFocus();
        ProcessPending();
        PressKey(Qt::Key_A, Qt::ControlModifier);
        TypeText(texto);
        PressKey(Qt::Key_Tab);
        ProcessPending();
    }

    // A mouse click, as the user gives it (errors go to the error box).
    static void Clica(QWidget *w)
    {
        // Sends a real mouse event instead of calling Click(), so an exception in the handler
        // takes the application's route and does not end up in the test.
        QTest::mouseClick(w, Qt::LeftButton);
        ProcessPending();
    }

    // Leaves the window with its button, answering No to "save the changes?".
    void Sai(TF_DigitacaoPedidoDetalheProduto &w)
    {
        // Queued before the click, because the question comes up while the click is still running.
        dialogs.Answer(mrNo);
        w.B_Sair->Click();
    }

    // All the dialog texts so far, one per line, so a test can search them for a message or print
    // them when it fails.
    std::string Mostrados() const { return dialogs.Texts().join(QLatin1Char('\n')).toStdString(); }

    double Gravado(const char *coluna, double item)
    {
        // A column name cannot be bound as a parameter, so it is joined into the statement; the
        // key is bound. The value comes from the table, not the dataset, and only numeric columns
        // make sense here.
        return db
            .value("SELECT " + std::string(coluna) +
                       " FROM TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = :ID",
                   {{"ID", testdb::num(item)}})
            .number;
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // queries of pedido go before the database object, and that goes before the connection it was
    // given.
    testdb::TestDatabase db;
    TDatabase database;
    ScriptedDialogs dialogs;
    PedidoDoItemTeste pedido;
};
