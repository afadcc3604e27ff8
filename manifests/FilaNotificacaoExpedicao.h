#pragma once

// The e-mail queue of the shipping files: one notification per invoicing
// address with the file as its attachment, waiting (ENVIADO 0) for the
// notification service outside the module.

#include <QByteArray>
#include <QString>

namespace romaneio {

// The order a notification is about.
struct PedidoNotificacao
{
    double sequencialPedido = 0;
    double codigoEmpresa = 0;
    QString numeroPedido;
};

// Every "<NUMERO_PEDIDO>", in any letter case, replaced by the number.
QString ComNumeroPedido(const QString &texto, const QString &numeroPedido);

// Queues the file for one address as one unit: the company's text (process
// 7) is read inside it, then the notification and its attachment are
// written together or not at all. False, with nothing written, when the
// company has no such text; a failed write raises with nothing left behind.
bool EnfileiraArquivoExpedicao(const PedidoNotificacao &pedido, const QString &destinatario,
                               const QString &nomeArquivo, const QByteArray &arquivo);

} // namespace romaneio
