/*
 * Generates the storage shipment of a warehouse report and undoes it, each run inside one
 * transaction that is committed as its last step. The helpers pass their results on mainly through
 * database rows: the items made from the tags feed the reception and the shipment lines, and the
 * released shipment yields the orders to release. Their order therefore matters. The undo checks
 * that it is allowed, clears the report's pointer, and then takes back the releases, the shipment,
 * the reception and the items.
 */
#include "BoletimArmazem.h"

#include "BoletimArmazemSQL.h"
#include "BoletimLiberacao.h"
#include "BoletimPedidosSQL.h"
#include "BoletimRecepcao.h"
#include "BoletimRecepcaoSQL.h"
#include "BoletimRefaturamentoSQL.h"
#include "ComandoBoletim.h"

#include "U_RotinasBanco.h"

#include "TField.h"
#include "TQuery.h"
#include "TTransaction.h"

namespace boletim {

namespace {

// Raises a plain Exception for a failed check or step. A change made by another user is raised as
// RecusaBoletim instead, so callers can tell the two apart.
[[noreturn]] void FalhaRemessa(const QString &texto)
{
    throw Exception(texto);
}

// A block of the shipment's package; a failure raises `prefixo`, a carriage
// return and the database's text.
void PacoteRemessa(const QString &sql, double remessa, const QString &prefixo)
{
    // EAbort goes on unchanged, without the prefix, so its handler must stay ahead of the general
    // one.
    try {
        ExecutaBoletim(nullptr, sql, {{"ID_REMESSA_ARMAZENAGEM", Variant(remessa)}});
    } catch (const EAbort &) {
        throw;
    } catch (const std::exception &e) {
        FalhaRemessa(prefixo + QLatin1Char('\r') + TextoDoErro(e));
    }
}

// Gives the customer behind the warehouse, who becomes the destination of the items and the
// customer of the order release. A warehouse number of zero is refused before the lookup, and a
// null customer after it.
Variant ClienteDoArmazem(const Variant &armazem)
{
    if (NumeroOuZero(armazem) == 0)
        FalhaRemessa(QStringLiteral("Atenção! É obrigatório informar o Armazem. Por favor verifique."));
    const Variant cliente = AbreBoletim(nullptr, SqlClienteArmazem(), {{"ID_ARMAZEM_EXPORTACAO", armazem}})
                                ->FieldByName(QStringLiteral("CODIGO_CLIENTE"))
                                ->Value();
    if (cliente.IsNull())
        FalhaRemessa(
            QStringLiteral("Atenção! Código Cliente do Armazem não localizado. Por favor verifique."));
    return cliente;
}

// Every tag of the order not yet returned becomes an item of the report,
// destined to the warehouse's customer.
void ItensDasEtiquetas(const RemessaParaGerar &r, const Variant &cliente)
{
    const Variant id(r.IdBoletim);
    // This fill must run before the item insert below, which receives neither the report nor the
    // order and so depends on the rows left here.
    ExecutaBoletim(nullptr, SqlInsereTemp(),
                   {{"SELECIONADO", Variant(1.0)},
                    {"ID_BOLETIM_OCORRENCIA_DEV", id},
                    {"ID_BOLETIM_OCORRENCIA_DEV_ITEM", Variant()},
                    {"SEQUENCIAL_PEDIDO", r.SequencialPedido},
                    {"CODIGO_MOTIVO_DEVOLUCAO", r.Motivo},
                    {"CODIGO_CLIENTE_DESTINO", cliente}});
    // The rows the fill made belong to no item: the routine makes new ones.
    ExecutaBoletim(nullptr, SqlInsereBoletimItem(), {{"ID_BOLETIM_OCORRENCIA_DEV_ITEM", Variant()}});
    // An order with no tag left to return yields no items; the run stops here instead of going on
    // to an empty shipment.
    if (AbreBoletim(nullptr, SqlItensDoBoletim(), {{"ID_BOLETIM_OCORRENCIA_DEV", id}})->IsEmpty())
        FalhaRemessa(QStringLiteral("Atenção! Não forma encontrados itens devolvidos. Por favor verifique."));
    // This can be judged only after the items are made, since it looks for tags that were left
    // out. The query runs only when TodasAsEtiquetas is set.
    if (r.TodasAsEtiquetas &&
        !AbreBoletim(nullptr, SqlEtiquetaNaoSelecionada(), {{"ID_BOLETIM_OCORRENCIA_DEV", id}})->IsEmpty())
        FalhaRemessa(QStringLiteral("Atenção! Não é possível gerar a Recepção Física pois a devolução está "
                                    "marcada como \"Integral\" e ainda existem etiquetas a serem "
                                    "selecionadas!"));
}

// The items received with the company's default location and destination.
void RecebeNoPadrao(const RemessaParaGerar &r)
{
    const Variant id(r.IdBoletim);
    // The entry note is optional: a result of 0 is handed to GeraRecepcao as null, while 4512 is
    // handed on as 4512.
    const double notaEntrada =
        AbreBoletim(nullptr, SqlNotaEntradaDoBoletim(), {{"ID_BOLETIM_OCORRENCIA_DEV", id}})
            ->FieldByName(QStringLiteral("NOTA"))
            ->AsFloat();
    // A company without a parameter row is treated like one without a default location. The check
    // on almoxarifado thus also guarantees that a row exists when the destination is read below.
    auto parametros = AbreBoletim(nullptr, SqlParametroVendas(), {{"CODIGO_EMPRESA", r.CodigoEmpresa}});
    const Variant almoxarifado =
        parametros->IsEmpty() ? Variant()
                              : parametros->FieldByName(QStringLiteral("ALMOXARIFADO_DEVOLUCAO"))->Value();
    if (almoxarifado.IsNull())
        FalhaRemessa(QStringLiteral(
            "Atenção! É necessário configurar o Almoxarifado Padrão de Devolução. Por favor verifique."));
    const Variant destino = parametros->FieldByName(QStringLiteral("ID_DESTINO_RECEPCAO_PRODUTO"))->Value();
    if (destino.IsNull())
        FalhaRemessa(
            QStringLiteral("Atenção! É necessário configurar o Destino Recepção Produto Padrão de "
                           "Devolução para o Almoxarifado Padrão de Devolução. Por favor verifique."));
    // A transaction is already open at this point, so OwnOrSavepoint keeps the reception inside
    // the run instead of settling it separately.
    GeraRecepcao({r.IdBoletim, r.CodigoCliente, notaEntrada > 0 ? Variant(notaEntrada) : Variant(), destino,
                  almoxarifado},
                 TransactionPolicy::OwnOrSavepoint);
}

// The shipment with a line per product, pending, claimed by the report.
void InsereRemessa(const RemessaParaGerar &r, double remessa)
{
    const Variant chave(remessa), id(r.IdBoletim);
    // The shipment row goes in before its lines, which carry its key. DatePart drops the time of
    // day from the shipping date.
    ExecutaBoletim(nullptr, SqlInsereRemessa(),
                   {{"ID_REMESSA_ARMAZENAGEM", chave},
                    {"ID_ARMAZEM_EXPORTACAO", r.Armazem},
                    {"DATA_EXPEDICAO", Variant(r.DataExpedicao.DatePart())},
                    {"CODIGO_EMPRESA_ARMAZENAGEM", r.CodigoEmpresa}});
    // The lines are computed from the report's stored items, so ItensDasEtiquetas must have run.
    // Two items of the same product end up in one line.
    ExecutaBoletim(nullptr, SqlInsereItensRemessa(),
                   {{"ID_REMESSA_ARMAZENAGEM", chave}, {"ID_BOLETIM_OCORRENCIA_DEV", id}});
}

// The shipment released for shipping and its order released for invoicing
// as the report's release does it.
void LiberaRemessa(const RemessaParaGerar &r, const Variant &cliente, double remessa)
{
    // The shipping release comes first, and the orders of the shipment are looked up only
    // afterwards.
    PacoteRemessa(SqlLiberaRemessa(), remessa,
                  QStringLiteral("Problemas ao Liberar a Remessa para expedição !"));
    // Each order found is released in turn. If the query finds none, the loop does nothing and
    // raises no error.
    for (auto pedidos =
             AbreBoletim(nullptr, SqlRemessaArmazemBoletim(), {{"ID_REMESSA_ARMAZENAGEM", Variant(remessa)}});
         !pedidos->Eof(); pedidos->Next()) {
        const double pedido = pedidos->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsFloat();
        // Both branches receive the warehouse's customer, not the report's own CodigoCliente.
        if (r.LiberaPedido)
            r.LiberaPedido(r.IdBoletim, cliente.ToDouble(), pedido, r.NomeTerminal);
        else
            GeraLiberacao({r.IdBoletim, cliente.ToDouble(), pedido, r.NomeTerminal},
                          TransactionPolicy::OwnOrSavepoint);
    }
}

} // namespace

double GeraRemessaArmazenagem(const RemessaParaGerar &r)
{
    // The number is drawn before the transaction opens, so a run that fails later can leave a gap
    // in the numbering.
    const double remessa = ProximoSequencial(QStringLiteral("TELVO_VEN.SQ_REMESSA_ARMAZENAGEM"));
    TTransaction transacao(BancoBoletim(nullptr), TransactionPolicy::OwnOrSavepoint);
    // The warehouse is checked before the first write, so a bad one stops the run without touching
    // the report.
    const Variant cliente = ClienteDoArmazem(r.Armazem);
    // The report takes the number before the shipment row exists; InsereRemessa adds that row
    // later in the same transaction. Zero rows changed means the report already points at a
    // shipment.
    if (ExecutaBoletim(nullptr, SqlReservaRemessa(),
                       {{"ID_REMESSA_ARMAZENAGEM", Variant(remessa)},
                        {"ID_BOLETIM_OCORRENCIA_DEV", Variant(r.IdBoletim)}}) == 0)
        throw RecusaBoletim(QStringLiteral("Atenção! A Remessa Armazenagem deste Boletim de Ocorrência foi "
                                           "gerada por outro usuário enquanto esta tela estava aberta."));
    ItensDasEtiquetas(r, cliente);
    RecebeNoPadrao(r);
    InsereRemessa(r, remessa);
    LiberaRemessa(r, cliente, remessa);
    // Nothing may be written after this commit, or it would fall outside the unit of work.
    transacao.Commit();
    return remessa;
}

void DesfazRemessaArmazenagem(double idBoletim, double remessa,
                              const std::function<void(double)> &desfazLiberacao)
{
    TTransaction transacao(BancoBoletim(nullptr), TransactionPolicy::OwnOrSavepoint);
    const Variant id(idBoletim), chave(remessa);
    // The returned text is the reason the release cannot be undone, and an empty text means it
    // can. It is asked before anything is changed.
    const QString faturado = RecusaDesfazerLiberacao(idBoletim);
    if (!faturado.isEmpty())
        FalhaRemessa(faturado);
    // The shipment number is part of the condition. If the caller still holds 50 but the report
    // now points at 51, no row changes and the undo is refused.
    if (ExecutaBoletim(nullptr, SqlSoltaRemessa(),
                       {{"ID_REMESSA_ARMAZENAGEM", chave}, {"ID_BOLETIM_OCORRENCIA_DEV", id}}) == 0)
        throw RecusaBoletim(QStringLiteral("Atenção! A Remessa Armazenagem deste Boletim de Ocorrência foi "
                                           "desfeita por outro usuário enquanto esta tela estava aberta."));
    // The orders' release is taken back before the shipping release, the reverse of LiberaRemessa.
    if (desfazLiberacao)
        desfazLiberacao(idBoletim);
    else
        DesfazLiberacao(idBoletim, TransactionPolicy::OwnOrSavepoint);
    PacoteRemessa(SqlDesfazLiberacaoRemessa(), remessa,
                  QStringLiteral("Problemas ao cancelar a liberação da expedição!"));
    // The lines go before the shipment they belong to, so none is left pointing at a deleted row.
    ExecutaBoletim(nullptr, SqlExcluiItensRemessa(), {{"ID_REMESSA_ARMAZENAGEM", chave}});
    ExecutaBoletim(nullptr, SqlExcluiRemessa(), {{"ID_REMESSA_ARMAZENAGEM", chave}});
    // The reception is undone while the report's items still exist; they were made first and are
    // deleted last.
    ExecutaBoletim(nullptr, SqlDesfazRecepcao(), {{"ID_BOLETIM_OCORRENCIA_DEV", id}});
    ExecutaBoletim(nullptr, SqlExcluiItensBoletim(), {{"ID_BOLETIM_OCORRENCIA_DEV", id}});
    transacao.Commit();
}

} // namespace boletim
