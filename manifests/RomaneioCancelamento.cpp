/*
 * Checks and carries out the cancelling of a manifest. PodeCancelarRomaneio and
 * RomaneioPossuiPedidos let the caller refuse early with a message, while CancelaRomaneio repeats
 * the test for orders inside its own update. The permission is not tested again there, so the
 * caller must ask for it first.
 */
#include "RomaneioCancelamento.h"

#include "ConsultaModulo.h"
#include "ModuleQuery.h"

#include "TQuery.h"

namespace romaneio {

namespace {

QString SqlPermissaoCancelar()
{
    return QStringLiteral(R"(SELECT 1
  FROM TELVO_VEN.PERMISSAO_CANCELAR_ROMANEIO
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND USUARIO = USER)");
}

QString SqlPedidoNoRomaneio()
{
    // EXISTS over DUAL gives one row or none, however many orders the manifest has.
    return QStringLiteral(R"(SELECT 1
  FROM DUAL
 WHERE EXISTS (SELECT 1 FROM TELVO_VEN.PEDIDO P
                WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO))");
}

QString SqlCancelaRomaneio()
{
    return QStringLiteral(R"(UPDATE TELVO_VEN.ROMANEIO
   SET USUARIO_CANCELAMENTO = USER,
       DATA_CANCELAMENTO = SYSDATE,
       ID_MOTIVO_CANCELAMENTO = :ID_MOTIVO_CANCELAMENTO,
       SITUACAO = 'C'
 WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO
   AND NOT EXISTS (SELECT 1 FROM TELVO_VEN.PEDIDO P
                    WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO))");
}

} // namespace

bool PodeCancelarRomaneio(double codigoEmpresa)
{
    return consulta::Existe(SqlPermissaoCancelar(), {{"CODIGO_EMPRESA", Variant(codigoEmpresa)}});
}

bool RomaneioPossuiPedidos(double romaneio)
{
    return consulta::Existe(SqlPedidoNoRomaneio(), {{"SEQUENCIAL_ROMANEIO", Variant(romaneio)}});
}

QString MsgRomaneioComPedidos(double romaneio)
{
    // Format 'f' with no decimals writes the whole key; the default format would turn 1234567 into
    // 1.23457e+06.
    return QStringLiteral("Operação não permitida! O Romaneio %1 possui Pedidos vinculados a ele!\r"
                          "Por favor, utilize a opção de Remover Pedidos do Romaneio e repita a operação!")
        .arg(QString::number(romaneio, 'f', 0));
}

bool CancelaRomaneio(double romaneio, double motivo)
{
    auto q = ModuleQuery(SqlCancelaRomaneio());
    q->ParamByName(QStringLiteral("ID_MOTIVO_CANCELAMENTO"))->SetAsFloat(motivo);
    q->ParamByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->SetAsFloat(romaneio);
    q->ExecSQL();
    // No row changed means that an order is on the manifest, or that no manifest has this key.
    return q->RowsAffected() > 0;
}

QString SqlMotivosCancelamento()
{
    return QStringLiteral(R"(SELECT ID_MOTIVO_CANCELAMENTO, DESCRICAO
  FROM TELVO_VEN.MOTIVO_CANCELAMENTO_ROMANEIO
 ORDER BY ID_MOTIVO_CANCELAMENTO)");
}

} // namespace romaneio
