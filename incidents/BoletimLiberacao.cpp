/*
 * Releases a re-invoicing order and undoes the release of a whole report, each inside one
 * transaction. Both directions list the order items, bring each item's figures in line with its
 * tags, and then set the released state; the undo also deletes the tags. The refusal check stands
 * apart: DesfazLiberacao does not call it, so it has to be asked beforehand.
 */
#include "BoletimLiberacao.h"

#include "BoletimLiberacaoSQL.h"

#include "ModuleQuery.h"

#include "TField.h"
#include "TQuery.h"
#include "TTransaction.h"

#include <vector>

namespace boletim {

namespace {

// Copies the keys from the first column into memory, so the loop that changes the items does not
// run over an open cursor. `parametro` must be the parameter that `sql` names.
std::vector<double> ItensLiberacao(const QString &sql, const char *parametro, double valor)
{
    auto q = ModuleQuery(sql);
    q->ParamByName(QString::fromLatin1(parametro))->SetAsFloat(valor);
    q->Open();
    std::vector<double> itens;
    for (; !q->Eof(); q->Next())
        itens.push_back(q->Fields(0)->AsFloat());
    return itens;
}

void AtualizaItensLiberacao(const std::vector<double> &itens, bool comTags, bool excluiTags)
{
    auto exclui = ModuleQuery(SqlExcluiEtiquetasDoItem());
    auto atualiza = ModuleQuery(SqlAtualizaItemPedido(comTags));
    for (double item : itens) {
        // Tags go before the figures are recomputed from them; the other order would keep counting
        // the deleted tags.
        if (excluiTags) {
            exclui->ParamByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"))->SetAsFloat(item);
            exclui->ExecSQL();
        }
        atualiza->ParamByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"))->SetAsFloat(item);
        atualiza->ExecSQL();
    }
}

} // namespace

void GeraLiberacao(const PedidoParaLiberar &pedido, TransactionPolicy politica)
{
    auto etiquetas = ModuleQuery(SqlGeraEtiquetasLiberacao());
    TTransaction transacao(etiquetas->Database(), politica);
    etiquetas->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->SetAsFloat(pedido.IdBoletim);
    etiquetas->ParamByName(QStringLiteral("CODIGO_CLIENTE"))->SetAsFloat(pedido.CodigoCliente);
    etiquetas->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetAsFloat(pedido.SequencialPedido);
    etiquetas->ParamByName(QStringLiteral("NOME_TERMINAL"))->SetAsString(pedido.NomeTerminal);
    etiquetas->ExecSQL();
    // Needs the tags inserted above, as the items' shipped figures follow them.
    AtualizaItensLiberacao(ItensLiberacao(SqlItensDoPedido(), "SEQUENCIAL_PEDIDO", pedido.SequencialPedido),
                           true, false);
    auto marca = ModuleQuery(SqlMarcaLiberado());
    marca->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetAsFloat(pedido.SequencialPedido);
    marca->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->SetAsFloat(pedido.IdBoletim);
    marca->ExecSQL();
    transacao.Commit();
}

QString RecusaDesfazerLiberacao(double idBoletim)
{
    auto nota = ModuleQuery(SqlNotaSaidaViva());
    nota->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->SetAsFloat(idBoletim);
    nota->Open();
    // No live invoice: the empty text lets the undo go on.
    if (nota->IsEmpty())
        return {};
    return QStringLiteral("Não é possível desfazer a Liberação para o Faturamento pois os Pedidos já foram "
                          "Faturados! Nota Saida ") +
           nota->FieldByName(QStringLiteral("NOTA_SAIDA"))->AsString() +
           QStringLiteral(" com Data Faturamento: ") +
           nota->FieldByName(QStringLiteral("DATA_EMISSAO"))->AsString();
}

void DesfazLiberacao(double idBoletim, TransactionPolicy politica)
{
    // Created first because its database opens the transaction, but run last, after the items are
    // reset.
    auto desmarca = ModuleQuery(SqlDesmarcaLiberado());
    TTransaction transacao(desmarca->Database(), politica);
    AtualizaItensLiberacao(
        ItensLiberacao(SqlItensDosPedidosDoBoletim(), "ID_BOLETIM_OCORRENCIA_DEV", idBoletim), false, true);
    desmarca->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->SetAsFloat(idBoletim);
    desmarca->ExecSQL();
    transacao.Commit();
}

} // namespace boletim
