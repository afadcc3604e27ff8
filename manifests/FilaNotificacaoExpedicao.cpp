/*
 * Puts a finished shipping file in the e-mail queue for one recipient. The company's text is read,
 * its order-number marks are filled in, and a notification row and an attachment row are inserted
 * under one key, all within one transaction. The caller makes one call per address, so each
 * address succeeds or fails alone.
 */
#include "FilaNotificacaoExpedicao.h"

#include "ArquivoExpedicaoSQL.h"

#include "ConsultaModulo.h"
#include "ModuleQuery.h"
#include "U_RotinasBanco.h"

#include "TField.h"
#include "TQuery.h"
#include "TTransaction.h"

#include <QRegularExpression>

namespace romaneio {

QString ComNumeroPedido(const QString &texto, const QString &numeroPedido)
{
    // Compiled once and kept between calls; with order 123, "Pedido <numero_pedido>" becomes
    // "Pedido 123".
    static const QRegularExpression marca(QStringLiteral("<NUMERO_PEDIDO>"),
                                          QRegularExpression::CaseInsensitiveOption);
    return QString(texto).replace(marca, numeroPedido);
}

bool EnfileiraArquivoExpedicao(const PedidoNotificacao &pedido, const QString &destinatario,
                               const QString &nomeArquivo, const QByteArray &arquivo)
{
    // Opened before the read, so the text and both inserts belong to the same unit; leaving before
    // Commit gives up whatever was written.
    TTransaction unidade(ModuleQuery()->Database(), TransactionPolicy::OwnOrSavepoint);
    const auto texto = consulta::ConsultaAberta(SqlTextoAutomaticoExpedicao(),
                                                {{"CODIGO_EMPRESA", Variant(pedido.codigoEmpresa)}});
    if (texto->IsEmpty())
        return false;
    const auto coluna = [&](const char *nome) {
        return texto->FieldByName(QString::fromLatin1(nome))->AsString();
    };
    const double id = ProximoSequencial(QStringLiteral("TELVO.SQ_NOTIFICACAO"));
    // The notification goes in before the attachment that refers to its key. CHAVE passes through
    // qint64 because a double turned straight into text keeps six digits: 1234567 would become
    // 1.23457e+06.
    consulta::Executa(SqlInsereNotificacao(),
                      {{"ID_NOTIFICACAO", Variant(id)},
                       {"REMETENTE", Variant(coluna("REMETENTE_DEFAULT"))},
                       {"DESTINATARIO", Variant(destinatario)},
                       {"ASSUNTO", Variant(ComNumeroPedido(coluna("ASSUNTO"), pedido.numeroPedido))},
                       {"MENSAGEM", Variant(ComNumeroPedido(coluna("MENSAGEM"), pedido.numeroPedido))},
                       {"CHAVE", Variant(QString::number(qint64(pedido.sequencialPedido)))},
                       {"CODIGO_EMPRESA", Variant(pedido.codigoEmpresa)}});
    consulta::Executa(SqlInsereNotificacaoAnexo(), {{"ID_NOTIFICACAO", Variant(id)},
                                                    {"ANEXO", Variant::FromBlob(arquivo)},
                                                    {"NOME_ARQUIVO", Variant(nomeArquivo)}});
    unidade.Commit();
    return true;
}

} // namespace romaneio
