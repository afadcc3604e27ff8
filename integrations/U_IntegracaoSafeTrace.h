#pragma once

// The traceability documents of a manifest's orders: the origin of the
// shipped boxes' meat gathered across plants into the document model, the
// document written, stored with the manifest and with each order, and read
// back. The record window's "Safe Trace" tab reaches these routines through
// the manifests folder's IntegracaoSafeTrace, which this folder registers.

#include "WSIntegracaoSafeTrace.h"

#include <QString>

#include <memory>

class QXmlStreamWriter;

namespace safetrace {

inline constexpr char PrefixoGeracao[] = "Erro na geração dos dados de Integração Safe Trace: ";
inline constexpr char PrefixoSerializacao[] =
    "Erro na gravação do XML de Integração Safe Trace - Serialização dos dados - ";
inline constexpr char PrefixoGravacao[] = "Erro na gravação do XML de Integração Safe Trace ";

// --- Texts of the document ----------------------------------------------

// A database date text followed by " UTC"; empty stays empty.
QString DataUtc(const QString &data);
// A weight with three decimals, "." before them and "," between thousands,
// whatever the session's number format.
QString PesoTexto(double peso);
// The first `tamanho` characters.
QString Corte(const QString &texto, int tamanho);
// A whole number written in digits only (what a tax number's digits or a
// bar code must be); anything else raises naming the value and `campo`.
qint64 Inteiro64(const QString &digitos, const QString &campo);
// The product code: the EAN-13 when the product has one, else its bar
// code, cut at 13 characters.
qint64 CodigoProduto(const QString &ean13, const QString &codigoBarra);

// --- Routines -------------------------------------------------------------

// Fills `dados` with the manifest's participating orders (all of them when
// `pedido` is 0, else that one).
void PreencheDadosSafeTrace(romaneio &dados, double sequencialRomaneio, double sequencialPedido);
// A new romaneio filled for the order; any failure raised with
// PrefixoGeracao.
std::unique_ptr<romaneio> GerarDadosSafeTrace(double sequencialPedido, double sequencialRomaneio);

// The object's element appended where the writer stands.
void GerarNosXMLSafeTrace(QXmlStreamWriter &noPai, const romaneio &objeto);
void GerarNosXMLSafeTrace(QXmlStreamWriter &noPai, const pedido &objeto);
// The document text of the object: the declaration, then its "pedidos" (a
// romaneio) or its "pedido" element. When the folder of `nomeArquivo`
// exists the whole document is saved there too (as "XMLEnvioSafeTrace.xml"
// when the name has no file part).
QString GerarXMLSafeTrace(const romaneio &objeto, const QString &nomeArquivo = {});
QString GerarXMLSafeTrace(const pedido &objeto, const QString &nomeArquivo = {});

// Stores the manifest's document and each order's own, all or none.
void GravarXMLSafeTrace(const romaneio &objeto, double sequencialRomaneio);
// The manifest's stored document; empty when there is none.
QString LerXMLSafeTrace(double sequencialRomaneio);

} // namespace safetrace
