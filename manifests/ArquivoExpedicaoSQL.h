#pragma once

// The statements of the customers' shipping files: the manifest's orders,
// the customer's layout and addresses, the shipping data built from the
// layout's fields, the three formatting blocks and the e-mail queue.

#include <QString>
#include <QStringList>

namespace romaneio {

// A field of a layout as the data query names it: the data view's column,
// the description the file shows and the format text.
struct CampoLayoutExpedicao
{
    QString campo;
    QString descricao;
    QString formato;
};

// Parameter SEQUENCIAL_ROMANEIO: the manifest's orders in key order, with
// the customer's entity, name and e-mail preference.
QString SqlPedidosArquivoExpedicao();
// Parameter ID_ENTIDADE: the customer's code, name, layout and e-mail flag.
QString SqlPreferenciasClienteExpedicao();
// Parameter ID_LAYOUT_ARQUIVO_EXP_REC: ATIVO, EXPEDICAO and FORMATO.
QString SqlLayoutExpedicao();
// Parameter ID_LAYOUT_ARQUIVO_EXP_REC: CAMPO, DESCRICAO and FORMATO of the
// layout's fields that are available, in ORDEM.
QString SqlCamposLayoutExpedicao();
// Parameter ID_ENTIDADE: the distinct invoicing addresses (EMAIL).
QString SqlEmailsFaturamento();
// No row: the data view's columns, for checking a layout's field names.
QString SqlColunasDadosExpedicao();

// Parameter SEQUENCIAL_PEDIDO: the layout's fields of the order's shipping
// data, each column named by its field's description. `colunas` are the
// data view's columns; a field naming another raises the message of the
// field's format problem. For each field of `numeros` (positions from 0) a
// column "#n" (n from 1) follows with its number text, the mask bound as
// MASCARA_n, so one statement works out every row's.
QString SqlDadosExpedicao(const QList<CampoLayoutExpedicao> &campos, const QStringList &colunas,
                          const QList<int> &numeros = {});

// The formatting blocks, each one statement: VALOR and MASCARA (the number
// text and the hour text), VALOR and TAMANHO (the padded text).
QString SqlTextoNumero();
QString SqlTextoHora();
QString SqlTextoPreenchido();

// Parameter CODIGO_EMPRESA: the company's shipping-file text (ASSUNTO,
// MENSAGEM) and the sender of its notification process.
QString SqlTextoAutomaticoExpedicao();
// The queue's two rows of one notification and its attachment.
QString SqlInsereNotificacao();
QString SqlInsereNotificacaoAnexo();

} // namespace romaneio
