#pragma once

// The warehouse file of a load: the fixed-column text that announces to the
// warehouse every item of the manifest's warehouse orders, its statements,
// and the mail that carries the stored copy to the warehouse. No widget
// here; the record window's buttons drive it (U_Romaneio_Detalhe_Arquivo.cpp).

#include "Email.h"

#include <QByteArray>
#include <QString>

class TDataSet;

namespace romaneio {

// Parameter SEQUENCIAL_ROMANEIO: one row per item of an order of the
// manifest shipped from the warehouse (LOCAL_EXPEDICAO "A"), in the
// database's order, with the file's columns as they are written:
// CODIGO_PRODUTO, QUANTIDADE, UNIDADE, PESO, PLACA, CARGA, PEDIDO,
// LINHA_ENTREGA, DATA_INICIAL, DATA_FINAL, DECORRIDO, VENCIDO, CCO.
QString SqlArquivoArmazem();

// The line of the current row: 165 characters when every column has its
// width, followed by CR LF, in the 8-bit code page of the files.
QByteArray LinhaArquivoArmazem(const TDataSet &linha);
// Every line of the open statement, from its first row.
QByteArray ArquivoArmazem(TDataSet &linhas);

// Parameters ARQUIVO_GERADO (a BLOB) and SEQUENCIAL_ROMANEIO: keeps the
// file's bytes with the manifest.
QString SqlGuardaArquivoArmazem();

// Parameter sequencial_romaneio: the company's mail settings, the sender
// (the user's own "TA" address, else the company's billing mailbox), the
// warehouse's address and the stored file; no row without a warehouse.
QString SqlDadosEmailArmazem();

// The refusal of a send whose mail settings are missing, or empty.
QString FaltaConfiguracaoEmail(TDataSet &dados);

// The mail of the manifest's file, from the row of SqlDadosEmailArmazem,
// the attachment at `anexo`.
TEmail EmailArquivoArmazem(const TDataSet &dados, const QString &romaneio, const QString &anexo);

// The attachment of a send: the stored copy followed by CR LF.
QByteArray AnexoArquivoArmazem(const QByteArray &guardado);

} // namespace romaneio
