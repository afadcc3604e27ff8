#include "ItemDoPedidoDetalhe.h"

#include "U_DigitacaoPedido.h"
#include "U_DigitacaoPedidoDetalhe.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "ItemPedidoSQL.h"
#include "ModuleQuery.h"
#include "TField.h"
#include "TQuery.h"

ItemDoPedidoDetalhe::ItemDoPedidoDetalhe(TF_DigitacaoPedidoDetalhe &janela)
    : Janela_(janela), PplTabelaPreco_(ModuleQuery(itempedido::SqlPplTabelaPreco()))
{
}
ItemDoPedidoDetalhe::~ItemDoPedidoDetalhe() = default;

TQuery *ItemDoPedidoDetalhe::MainTable() const
{
    return Janela_.Lista()->MainTable;
}
QString ItemDoPedidoDetalhe::origem() const
{
    return Janela_.Lista()->origem;
}
TQuery *ItemDoPedidoDetalhe::Q_Parametros() const
{
    return Janela_.Lista()->Q_Parametros;
}
bool ItemDoPedidoDetalhe::ProcessoSimplificadoExpedicaoManual() const
{
    return Janela_.Lista()->ProcessoSimplificadoExpedicaoManual != 0;
}
TQuery *ItemDoPedidoDetalhe::Q_Item_Pedido() const
{
    return Janela_.Q_Item_Pedido;
}
bool ItemDoPedidoDetalhe::alterarPedido()
{
    return Janela_.alterarPedido();
}
bool ItemDoPedidoDetalhe::vProducaoSobEncomenda() const
{
    return Janela_.vProducaoSobEncomenda;
}
int ItemDoPedidoDetalhe::vExigeInfQtdeAuxiliar() const
{
    return Janela_.vExigeInfQtdeAuxiliar;
}
int ItemDoPedidoDetalhe::vExigeInfPedidoCompraXML() const
{
    return Janela_.vExigeInfPedidoCompraXML;
}
bool ItemDoPedidoDetalhe::vValidarCotaEstoqueComercial() const
{
    return Janela_.vValidarCotaEstoqueComercial;
}
bool ItemDoPedidoDetalhe::pnlNotaDevolucaoVisivel() const
{
    return Janela_.pnlNotaDevolucao->Visible();
}
void ItemDoPedidoDetalhe::set_sequencial_linha(int linha)
{
    Janela_.sequencial_linha = linha;
}
void ItemDoPedidoDetalhe::set_old_sequencial_produto(const Variant &produto)
{
    Janela_.old_sequencial_produto = produto.IsNull() ? 0 : produto.ToDouble();
}
void ItemDoPedidoDetalhe::set_inseriu(bool inseriu)
{
    Janela_.inseriu = inseriu;
}

void ItemDoPedidoDetalhe::FocaAposItem()
{
    for (TWinControl *c :
         {static_cast<TWinControl *>(Janela_.DBEdit1), static_cast<TWinControl *>(Janela_.dbEquipeVenda),
          static_cast<TWinControl *>(Janela_.Panel_AgenteCliente),
          static_cast<TWinControl *>(Janela_.PageControl1)})
        if (c && c->CanFocus()) {
            c->SetFocus();
            return;
        }
}
TQuery *ItemDoPedidoDetalhe::Q_Empresa() const
{
    return Janela_.Lista()->Q_Empresa;
}
bool ItemDoPedidoDetalhe::vQtdeNegociadaPorItem() const
{
    return Janela_.Lista()->vQtdeNegociadaPorItem;
}
bool ItemDoPedidoDetalhe::vExibirQtdeNegociadaMixProduto() const
{
    return Janela_.Lista()->vExibirQtdeNegociadaMixProduto;
}
// The price tables open to the order: the customer's own when it has any,
// otherwise the agent's, within the company when tables are decentralised.
// The item window adds its own bound conditions around this text, so the
// order's codes go in as the whole numbers they are.
QString ItemDoPedidoDetalhe::alimentaSqlTabelaPreco(const QString &)
{
    const auto codigo = [this](const char *campo) {
        return QString::number(
            static_cast<qint64>(MainTable()->FieldByName(QString::fromLatin1(campo))->AsFloat()));
    };
    const bool descentralizada =
        Janela_.Lista()->Q_Parametros->FieldByName(QStringLiteral("TABELA_PRECO_DESCENTRALIZADA"))->AsInteger() == 1;
    const QString cliente = codigo("CODIGO_CLIENTE");
    return QStringLiteral(R"(SELECT T.DESCRICAO, T.NUMERO_TABELA, T.SEQUENCIAL_TABELA_PRECO,
       T.VARIACAO_UNIDADE_VENDIDA, T.TIPO_QTDE_NEGOCIADA
  FROM TELVO_VEN.TABELA_PRECO T
 WHERE (EXISTS (SELECT 1 FROM TELVO_FIN.CLIENTE_TABELA_PRECO CT
                 WHERE CT.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO AND CT.CODIGO_CLIENTE = %1)
        OR (EXISTS (SELECT 1 FROM TELVO_VEN.TABELA_PRECO_REPRESENTANTE R
                     WHERE R.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO AND R.CODIGO_REPRESENTANTE = %2)
            AND NOT EXISTS (SELECT 1 FROM TELVO_FIN.CLIENTE_TABELA_PRECO CT WHERE CT.CODIGO_CLIENTE = %1)))%3)")
        .arg(cliente, codigo("CODIGO_REPRESENTANTE"),
             descentralizada ? QStringLiteral(" AND T.CODIGO_EMPRESA = ") + codigo("CODIGO_EMPRESA") : QString());
}
TQuery *ItemDoPedidoDetalhe::Q_PPL_TABELA_PRECO() const
{
    return PplTabelaPreco_.get();
}
int ItemDoPedidoDetalhe::sequencial_linha() const
{
    return Janela_.sequencial_linha;
}
