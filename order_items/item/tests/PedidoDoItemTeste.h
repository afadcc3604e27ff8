/*
 * Puts the item window's view of an order on top of real queries and plain public members.
 * Construction prepares the SQL, the update statements and the dataset events; Abre then binds an
 * order number and opens the queries, so it has to run before header or item fields are read. The
 * window reads its surroundings through the overridden getters, which return the members a test
 * sets, and its setters write members a test can compare. An insert in the item dataset runs
 * NovoItem and a post runs ValidaItem, which calls back into the window held in
 * F_DigitacaoPedidoDetalheProduto.
 */
#pragma once

// The order record window's side of the item window, as the tests and the
// bench play it: the header row of an order, the company's parameter row,
// the item dataset with cached updates and an update object,
// and an item validation on post that calls the window's checks in the
// record window's order.

#include "PedidoDoItem.h"
#include "ItemPedidoSQL.h"
#include "U_DigitacaoPedidoDetalheProduto.h"

#include "ModuleQuery.h"

#include "Exceptions.h"
#include "TField.h"
#include "TQuery.h"
#include "TUpdateSQL.h"

#include <functional>
#include <memory>

// The dataset events capture this, so an instance has to stay at its address once it is
// constructed.
class PedidoDoItemTeste : public itempedido::PedidoDoItem
{
public:
    PedidoDoItemTeste()
        : Cabecalho_(ModuleQuery(SqlCabecalho())),
          Parametros_(
              ModuleQuery(QStringLiteral("SELECT * FROM TELVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1"))),
          Itens_(ModuleQuery(SqlItens())),
          Empresa_(ModuleQuery(
              QStringLiteral("SELECT CODIGO_EMPRESA FROM TELVO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1"))),
          Preco_(ModuleQuery(itempedido::SqlPplTabelaPreco())), Upd_(std::make_unique<TUpdateSQL>())
    {
        // Parameters take the values of the item fields with the same names, so each name here
        // must exist in SqlItens. QUANTIDADE_ORIGINAL is filled from :QUANTIDADE and has no field
        // of its own, and EXPEDIDO is read through its alias EXPEDIDO_ITEM.
        Upd_->InsertSQL->SetText(QStringLiteral(
            R"(INSERT INTO TELVO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO,
  TIPO_UNIDADE_MEDIDA, QUANTIDADE, QUANTIDADE_ORIGINAL, QUANTIDADE_AUXILIAR, VALOR_UNITARIO, DESCONTO, COMISSAO,
  MODO_EMBARQUE, PRODUTO_ENCOMENDA, EXPEDIDO, PERMITE_CARREGAR_PRODUCAO_DIA, ID_DESTINO_ABATE,
  CODIGO_ITEM_PEDIDO_CLIENTE, CODIGO_PRODUTO_CLIENTE, SEQUENCIAL_TABELA_PRECO, ID_CAMPANHA_FIFO, OBSERVACAO,
  DESATIVAR_CONTRATO, ID_ORDEM_VENDA, NUMERO_DRAWNBACK, UNIDADE_MEDIDA_FATURAMENTO, QUANTIDADE_FATURAMENTO,
  VALOR_UNITARIO_FATURAMENTO)
VALUES (:SEQUENCIAL_ITEM_PEDIDO, :SEQUENCIAL_PEDIDO, :SEQUENCIAL_PRODUTO, :TIPO_UNIDADE_MEDIDA, :QUANTIDADE,
  :QUANTIDADE, :QUANTIDADE_AUXILIAR, :VALOR_UNITARIO, :DESCONTO, :COMISSAO, :MODO_EMBARQUE, :PRODUTO_ENCOMENDA,
  :EXPEDIDO_ITEM, :PERMITE_CARREGAR_PRODUCAO_DIA, :ID_DESTINO_ABATE, :CODIGO_ITEM_PEDIDO_CLIENTE,
  :CODIGO_PRODUTO_CLIENTE, :SEQUENCIAL_TABELA_PRECO, :ID_CAMPANHA_FIFO, :OBSERVACAO, :DESATIVAR_CONTRATO,
  :ID_ORDEM_VENDA, :NUMERO_DRAWNBACK, :UNIDADE_MEDIDA_FATURAMENTO, :QUANTIDADE_FATURAMENTO,
  :VALOR_UNITARIO_FATURAMENTO))"));
        // The OLD_ prefix binds the key as it was fetched. QUANTIDADE_ORIGINAL is not in the list,
        // so an item stored with 50 and later updated to 80 keeps 50 as its original quantity.
        // SEQUENCIAL_PEDIDO and EXPEDIDO are likewise untouched by an update.
        Upd_->ModifySQL->SetText(QStringLiteral(
            R"(UPDATE TELVO_VEN.ITEM_PEDIDO SET SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO,
  TIPO_UNIDADE_MEDIDA = :TIPO_UNIDADE_MEDIDA, QUANTIDADE = :QUANTIDADE, QUANTIDADE_EXPEDIDO = :QUANTIDADE_EXPEDIDO,
  QUANTIDADE_AUXILIAR = :QUANTIDADE_AUXILIAR, VALOR_UNITARIO = :VALOR_UNITARIO, DESCONTO = :DESCONTO,
  COMISSAO = :COMISSAO, MODO_EMBARQUE = :MODO_EMBARQUE, PRODUTO_ENCOMENDA = :PRODUTO_ENCOMENDA,
  CODIGO_ITEM_PEDIDO_CLIENTE = :CODIGO_ITEM_PEDIDO_CLIENTE, CODIGO_PRODUTO_CLIENTE = :CODIGO_PRODUTO_CLIENTE,
  SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO, OBSERVACAO = :OBSERVACAO,
  PERMITE_CARREGAR_PRODUCAO_DIA = :PERMITE_CARREGAR_PRODUCAO_DIA, ID_DESTINO_ABATE = :ID_DESTINO_ABATE,
  DESATIVAR_CONTRATO = :DESATIVAR_CONTRATO, ID_ORDEM_VENDA = :ID_ORDEM_VENDA, NUMERO_DRAWNBACK = :NUMERO_DRAWNBACK,
  UNIDADE_MEDIDA_FATURAMENTO = :UNIDADE_MEDIDA_FATURAMENTO, QUANTIDADE_FATURAMENTO = :QUANTIDADE_FATURAMENTO,
  VALOR_UNITARIO_FATURAMENTO = :VALOR_UNITARIO_FATURAMENTO
 WHERE SEQUENCIAL_ITEM_PEDIDO = :OLD_SEQUENCIAL_ITEM_PEDIDO)"));
        Upd_->DeleteSQL->SetText(QStringLiteral(
            "DELETE FROM TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = :OLD_SEQUENCIAL_ITEM_PEDIDO"));
        // Posted rows stay in the dataset's cache until updates are applied, which this class does
        // not do itself. The item query joins several tables, so the statements above say how a
        // cached row reaches ITEM_PEDIDO.
        Itens_->CachedUpdates = true;
        Itens_->SetUpdateObject(Upd_.get());
        // AfterInsert fires when the new row already accepts values, which lets NovoItem fill its
        // fields.
        Itens_->AfterInsert = [this](TDataSet *) { NovoItem(); };
        // BeforePost fires before the row is accepted, so an exception or Abort in ValidaItem
        // refuses the post.
        Itens_->BeforePost = [this](TDataSet *) { ValidaItem(); };
    }

    // Opens the header and the items of order `pedido`.
    void Abre(double pedido = 10)
    {
        // The order number is bound before Open because the query takes its parameter values when
        // it executes.
        Cabecalho_->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetAsFloat(pedido);
        Cabecalho_->Open();
        // The parameter row and the company row are fixed to company 1 in their SQL, whatever
        // company the order has. Preco_ is not opened here.
        Parametros_->Open();
        Empresa_->Open();
        Itens_->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetAsFloat(pedido);
        Itens_->Open();
    }

    // The dataset getters lend raw pointers; the unique_ptr members keep ownership, so a caller
    // must not delete them or use them after this object is gone.
    TQuery *MainTable() const override { return Cabecalho_.get(); }
    QString origem() const override { return Origem; }
    TQuery *Q_Parametros() const override { return Parametros_.get(); }
    // Flag getters read their member on each call, so a test can change a flag between two steps
    // and the next call sees it.
    bool ProcessoSimplificadoExpedicaoManual() const override { return Simplificada; }
    TQuery *Q_Item_Pedido() const override { return Itens_.get(); }
    bool alterarPedido() override { return PodeAlterar; }
    bool vProducaoSobEncomenda() const override { return ProducaoSobEncomenda; }
    int vExigeInfQtdeAuxiliar() const override { return ExigeQtdeAuxiliar; }
    int vExigeInfPedidoCompraXML() const override { return ExigePedidoCompra; }
    bool vValidarCotaEstoqueComercial() const override { return ValidarCota; }
    bool pnlNotaDevolucaoVisivel() const override { return NotaDevolucaoVisivel; }
    TQuery *Q_Empresa() const override { return Empresa_.get(); }
    bool vQtdeNegociadaPorItem() const override { return QtdeNegociadaPorItem; }
    bool vExibirQtdeNegociadaMixProduto() const override { return QtdeNegociadaMix; }
    // Ignores its argument and returns a query over the whole of TABELA_PRECO with an empty
    // parameter list, so the table choice does not depend on the order under test.
    itempedido::SqlComParametros alimentaSqlTabelaPreco(const QString &) override
    {
        return {QStringLiteral("SELECT DESCRICAO, NUMERO_TABELA, SEQUENCIAL_TABELA_PRECO, "
                               "VARIACAO_UNIDADE_VENDIDA, TIPO_QTDE_NEGOCIADA FROM TELVO_VEN.TABELA_PRECO"),
                {}};
    }
    TQuery *Q_PPL_TABELA_PRECO() const override { return Preco_.get(); }
    // The line number is kept in a member and handed back by sequencial_linha, so a test can both
    // preset it and see what was stored.
    void set_sequencial_linha(int linha) override { SequencialLinha = linha; }
    int sequencial_linha() const override { return SequencialLinha; }
    void set_old_sequencial_produto(const Variant &produto) override { OldSequencialProduto = produto; }
    void set_inseriu(bool inseriu) override { Inseriu = inseriu; }
    // Counts the request instead of moving focus, since there is no record window here to receive
    // it.
    void FocaAposItem() override { ++FocosAposItem; }

    // ValidaItem compares this with "BO": any other value, such as this default, makes an edited
    // item ask for the user's permission.
    QString Origem = QStringLiteral("CA");
    bool Simplificada = false;
    bool PodeAlterar = true;
    bool ProducaoSobEncomenda = false;
    int ExigeQtdeAuxiliar = 0;
    int ExigePedidoCompra = 0;
    bool ValidarCota = false;
    bool NotaDevolucaoVisivel = false;
    bool QtdeNegociadaPorItem = false;
    bool QtdeNegociadaMix = false;
    int SequencialLinha = -1;
    Variant OldSequencialProduto;
    bool Inseriu = false;
    int FocosAposItem = 0;
    // Posts seen by the item validation, and what a test adds to it.
    int Validacoes = 0;
    // Runs at each post after the count goes up and before the product key is resolved, so it can
    // still change CODIGO_PRODUTO or abort the post. Left empty, it is skipped.
    std::function<void()> AntesDeValidar;

private:
    // Outer joins keep the order's row when its representative, price table, region or parameter
    // row is absent; the columns from those tables are then null. SITUACAO_PED turns 'F' and 'A'
    // into words, and any other situation, null included, reads 'Pendente'.
    static QString SqlCabecalho()
    {
        return QStringLiteral(
            R"(SELECT P.SEQUENCIAL_PEDIDO, P.CODIGO_EMPRESA, P.CODIGO_CLIENTE, P.CODIGO_REPRESENTANTE,
       P.SEQUENCIAL_TABELA_PRECO, T.NUMERO_TABELA, T.TIPO_PRECO, P.SEQUENCIAL_CONDICAO_PAGAMENTO,
       P.ID_ESPECIE_COBRANCA, P.ID_SECAO_COMERCIAL, P.SEQUENCIAL_REGIAO_VENDA, R.SEQUENCIAL_SETOR_VENDA,
       P.DATA_EMISSAO, P.DATA_EMBARQUE, P.DATA_ENTREGA, P.FECHADO, P.SITUACAO,
       DECODE(P.SITUACAO, 'F', 'Faturado', 'A', 'Aprovado', 'Pendente') SITUACAO_PED,
       P.SEQUENCIAL_PEDIDO_ORIGEM, P.NOTA_DEVOLUCAO, T.VARIACAO_UNIDADE_VENDIDA, T.TIPO_QTDE_NEGOCIADA,
       P.QUANTIDADE_PREVISTA, P.CONDICAO_DESCONTO_ACRESCER, PA.BLOQUEIA_FORMA_EXPEDICAO,
       P.SEQUENCIAL_CATEGORIA_PEDIDO, ER.CODIGO_ENTIDADE CODIGO_ENTIDADE_REPRESENTANTE
  FROM TELVO_VEN.PEDIDO P
  LEFT JOIN TELVO_FIN.REPRESENTANTE RP ON RP.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE
  LEFT JOIN TELVO_VEN.ENTIDADE ER ON ER.ID_ENTIDADE = RP.ID_ENTIDADE
  LEFT JOIN TELVO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = P.SEQUENCIAL_TABELA_PRECO
  LEFT JOIN TELVO_FIN.REGIAO_VENDA R ON R.SEQUENCIAL_REGIAO_VENDA = P.SEQUENCIAL_REGIAO_VENDA
  LEFT JOIN TELVO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA
 WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)");
    }

    // Units are stored as 'U' or 'P' but selected as 'UN' or 'KG', other codes passing unchanged;
    // ValidaItem reverses this before a row is stored. The aliases must cover the parameter names
    // of the update statements as well as the fields the item window reads.
    static QString SqlItens()
    {
        // Each line's total is rounded before it is summed: 3 at 2.335 is 7.005 and counts as 7.01
        // in the order's total. The order totals come from subqueries on stored rows, so changes
        // still waiting in the cache are not in them.
        return QStringLiteral(
            R"(SELECT IT.SEQUENCIAL_ITEM_PEDIDO, IT.SEQUENCIAL_PEDIDO, IT.SEQUENCIAL_PRODUTO,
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
       (SELECT SUM(I3.QUANTIDADE) FROM TELVO_VEN.ITEM_PEDIDO I3
         WHERE I3.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO) TOTAL_QUANTIDADE_ITEM,
       IT.PERMITE_CARREGAR_PRODUCAO_DIA, IT.ID_DESTINO_ABATE, PR.DESCRICAO DESCRICAO_DESTINO_ABATE,
       PR.TIPO_CLASSIFICACAO Tipo_Classificacao, NVL(IT.TRAVA_QTDE_ITEM_REFATURADO, 0) trava_qtde_item_refaturado,
       IT.CODIGO_ITEM_PEDIDO_CLIENTE, IT.CODIGO_PRODUTO_CLIENTE, IT.SEQUENCIAL_TABELA_PRECO,
       NVL(IT.ID_CAMPANHA_FIFO, 0) ID_CAMPANHA_FIFO, PR.DESCRICAO DESCRICAO_CAMPANHA, IT.OBSERVACAO,
       PF.CODIGO_PRODUTO CODIGO_PRODUTO_FATURAMENTO, PF.DESCRICAO NOME_PRODUTO_FATURAMENTO,
       IT.UNIDADE_MEDIDA_FATURAMENTO, UF.DESCRICAO DESC_UNIDADE_MEDIDA_FAT, IT.QUANTIDADE_FATURAMENTO,
       IT.VALOR_UNITARIO_FATURAMENTO, IT.QUANTIDADE_FATURAMENTO * IT.VALOR_UNITARIO_FATURAMENTO VALOR_TOTAL_FATURAMENTO,
       NVL(IT.DESATIVAR_CONTRATO, 0) DESATIVAR_CONTRATO, IT.ID_ORDEM_VENDA, OV.DESCRICAO DESC_ORDEM_VENDA,
       IT.NUMERO_DRAWNBACK
  FROM TELVO_VEN.ITEM_PEDIDO IT
  LEFT JOIN TELVO_VEN.PRODUTO PF ON PF.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO_FATURAMENTO
  LEFT JOIN TELVO_MAT.UNIDADE_MEDIDA UF ON UF.CODIGO_UNIDADE_MEDIDA = IT.UNIDADE_MEDIDA_FATURAMENTO
  LEFT JOIN TELVO_VEN.ORDEM_VENDA OV ON OV.ID_ORDEM_VENDA = IT.ID_ORDEM_VENDA
  LEFT JOIN TELVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO
  LEFT JOIN TELVO_MAT.UNIDADE_MEDIDA UN ON UN.CODIGO_UNIDADE_MEDIDA = NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA)
 WHERE IT.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO
 ORDER BY IT.SEQUENCIAL_ITEM_PEDIDO)");
    }

    TField *Campo(const char *nome) const { return Itens_->FieldByName(QString::fromLatin1(nome)); }

    // Gives a fresh row its key, its order and its defaults. The header must already be open,
    // because the order number is copied from its current row.
    void NovoItem()
    {
        // The key is drawn from the sequence at insert, not when updates are applied, so the row
        // is identifiable while cached. Cancelling the insert leaves a gap in the numbers.
        auto seq = ModuleQuery(QStringLiteral("SELECT TELVO_VEN.SQ_ITEM_PEDIDO.NEXTVAL FROM DUAL"));
        seq->Open();
        Campo("SEQUENCIAL_ITEM_PEDIDO")->SetValue(seq->Fields(0)->Value());
        Campo("SEQUENCIAL_PEDIDO")
            ->SetValue(Cabecalho_->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->Value());
        // This is the stored code, whereas fetched rows carry 'UN' or 'KG'. ValidaItem translates
        // only those two and so leaves 'U' alone.
        Campo("TIPO_UNIDADE_MEDIDA")->SetAsString(QStringLiteral("U"));
        Campo("DESCONTO")->SetAsFloat(0);
        // Zero matches what the NVL in SqlItens yields for fetched rows without these values.
        Campo("PRODUTO_ENCOMENDA")->SetAsFloat(0);
        Campo("ID_CAMPANHA_FIFO")->SetAsFloat(0);
    }

    // The record window's item validation, as far as it calls the item window.
    void ValidaItem()
    {
        // Counted before anything can fail, so refused posts are included.
        ++Validacoes;
        if (AntesDeValidar)
            AntesDeValidar();
        // The calls below go through this global pointer, so the item window has to exist before
        // an item is posted.
        TF_DigitacaoPedidoDetalheProduto *w = F_DigitacaoPedidoDetalheProduto;
        // A code without a product leaves the key 0, which the product's
        // own checks refuse.
        Campo("SEQUENCIAL_PRODUTO")
            ->SetAsFloat(w->RetornaSequencialProduto(Campo("CODIGO_PRODUTO")->AsString()));
        // No result is read here, so only an exception can stop the post at this step.
        w->VerificaExpedicao();
        // The conditions short-circuit: an insert, or an order whose origin is "BO", never asks
        // for permission. Abort raises the silent exception, ending the post without a message of
        // its own.
        if (Itens_->State() == dsEdit && Origem != QLatin1String("BO") &&
            !w->ValidaPermissaoUsuario(Campo("COMISSAO")->AsFloat()))
            Abort();
        // An item's price table is stored only when it differs from the header's. With header
        // table 5, an item with 5 is cleared to null, an item with 7 has to pass
        // validaTabelaPrecoItem, and an item without one skips both branches.
        const Variant tabela = Campo("SEQUENCIAL_TABELA_PRECO")->Value();
        if (!tabela.IsNull() &&
            tabela.ToDouble() ==
                Cabecalho_->FieldByName(QStringLiteral("SEQUENCIAL_TABELA_PRECO"))->AsFloat())
            Campo("SEQUENCIAL_TABELA_PRECO")->Clear();
        else if (!tabela.IsNull() && !w->validaTabelaPrecoItem())
            Abort();
        // Turns the displayed unit back into the stored code, 'UN' to 'U' and 'KG' to 'P'. It
        // comes last, so the window's checks above still see the displayed value.
        const QString tipo = Campo("TIPO_UNIDADE_MEDIDA")->AsString();
        if (tipo == QLatin1String("UN") || tipo == QLatin1String("KG"))
            Campo("TIPO_UNIDADE_MEDIDA")
                ->SetAsString(tipo == QLatin1String("UN") ? QStringLiteral("U") : QStringLiteral("P"));
    }

    std::unique_ptr<TQuery> Cabecalho_;
    std::unique_ptr<TQuery> Parametros_;
    std::unique_ptr<TQuery> Itens_;
    std::unique_ptr<TQuery> Empresa_;
    std::unique_ptr<TQuery> Preco_;
    std::unique_ptr<TUpdateSQL> Upd_;
};
