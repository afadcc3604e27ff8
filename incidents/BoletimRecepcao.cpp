/*
 * Generates a report's physical reception and undoes it, each in one transaction that also
 * contains its checks. Generation first reserves the report and goes on only if the reservation
 * took; the undo passes three gates in turn and throws the first refusal as a RecusaBoletim. A
 * refusal leaves before Commit, so the unit is not completed.
 */
#include "BoletimRecepcao.h"

#include "BoletimRecepcaoSQL.h"
#include "ComandoBoletim.h"

#include "TField.h"
#include "TQuery.h"

namespace boletim {

void GeraRecepcao(const RecepcaoParaGerar &r, TransactionPolicy politica, TDatabase *banco)
{
    TTransaction transacao(BancoBoletim(banco), politica);
    const Variant id(r.IdBoletim);
    // The reservation is itself the check: a result of 0 means another user got there first, and
    // the exception skips the generation.
    if (ExecutaBoletim(banco, SqlReservaRecepcao(), {{"ID_BOLETIM_OCORRENCIA_DEV", id}}) == 0)
        throw RecusaBoletim(
            QStringLiteral("Atenção! A Recepção Física deste Boletim de Ocorrência foi gerada "
                           "por outro usuário enquanto esta tela estava aberta."));
    ExecutaBoletim(banco, SqlGeraRecepcao(),
                   {{"ID_BOLETIM_OCORRENCIA_DEV", id},
                    {"CODIGO_CLIENTE", r.CodigoCliente},
                    {"SEQUENCIAL_NOTA_ENTRADA", r.SequencialNotaEntrada},
                    {"ID_DESTINO_DEVOLUCAO", r.Destino},
                    {"CODIGO_ALMOXARIFADO", r.Almoxarifado}});
    transacao.Commit();
}

namespace {

// The gates of an undo: the message that refuses it, empty when it may go on.
QString RecusaDesfazerRecepcao(double idBoletim, TDatabase *banco)
{
    const Variant id(idBoletim);
    if (AbreBoletim(banco, SqlExisteRecepcao(), {{"ID_BOLETIM_OCORRENCIA_DEV", id}})->IsEmpty())
        return QStringLiteral("Atenção! A Recepção Física deste Boletim de Ocorrência foi desfeita por outro "
                              "usuário enquanto esta tela estava aberta.");
    auto nota = AbreBoletim(banco, SqlNotaEntradaDaRecepcao(), {{"ID_BOLETIM_OCORRENCIA_DEV", id}});
    if (!nota->IsEmpty())
        return QStringLiteral("Não é possível desfazer a Recepção Física pois já existe a Nota Entrada "
                              "Fechada: ") +
               nota->FieldByName(QStringLiteral("NOTA_ENTRADA"))->AsString() +
               QStringLiteral(" na Data Entrada: ") +
               nota->FieldByName(QStringLiteral("DATA_ENTRADA"))->AsString() +
               QStringLiteral(" relacionada a esta Recepção!");
    auto expedicao = AbreBoletim(banco, SqlExpedicao(), {{"ID_BOLETIM_OCORRENCIA_DEV", id}});
    const double vinculos = expedicao->FieldByName(QStringLiteral("QTDE"))->AsFloat();
    // Refuses only when the released count equals the link count: 3 of 3 refuses, 2 of 3 passes.
    // The test above 0 lets a report without links pass, since 0 of 0 would otherwise count as
    // fully released.
    if (vinculos > 0 && expedicao->FieldByName(QStringLiteral("LIBERADOS"))->AsFloat() == vinculos)
        return QStringLiteral("Não é possível desfazer a Recepção Física pois os pedidos já estão digitados! "
                              "Exclua os pedidos para continuar o processo!");
    return {};
}

} // namespace

void DesfazRecepcao(double idBoletim, TransactionPolicy politica, TDatabase *banco)
{
    TTransaction transacao(BancoBoletim(banco), politica);
    // Checked inside the transaction, right before the undo statement, so the decision does not
    // rest on what the window read earlier.
    const QString recusa = RecusaDesfazerRecepcao(idBoletim, banco);
    if (!recusa.isEmpty())
        throw RecusaBoletim(recusa);
    ExecutaBoletim(banco, SqlDesfazRecepcao(), {{"ID_BOLETIM_OCORRENCIA_DEV", Variant(idBoletim)}});
    transacao.Commit();
}

} // namespace boletim
