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
class TStrings;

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

// --- Transmission -----------------------------------------------------------

inline constexpr char PrefixoFalhaEnvio[] = "Falha no envio do XML. Erro: ";
inline constexpr char PrefixoComunicacao[] = "Falha na comunicação com o WebService Safe Trace ";

// A company's traceability settings, read in one query.
struct ParametrosSafeTrace
{
    bool integra = false;
    QString url, usuario, senha, destinatario, host;
    double idAutoTexto = 0;
};
// The company's settings; a company without its row does not integrate.
ParametrosSafeTrace LeParametrosSafeTrace(int codigoEmpresa);
// Raises the message of the first empty setting, in the order the user
// fixes them.
void ValidaParametrosSafeTrace(const ParametrosSafeTrace &parametros);

// The company of the traceability connection: its "DEFAULT COMPANY" as a
// number, 1 when absent or not a number.
double EmpresaDaConexao(const TStrings &parametros);

// Sets the manifest's traceability situation, stamping date and user.
void RegistraEnvioSafeTrace(const QString &situacao, double sequencialRomaneio);
// Sets the situation; only "E" stamps date and user.
void AtualizaSituacaoSafeTrace(const QString &situacao, double sequencialRomaneio);
// Writes each stored order document beside `nomeArquivo` (its name + "_PED"
// + the order + its extension), UTF-8, and returns the written names, each
// followed by CR LF.
QString ExportarXMLSafeTrace(const QString &nomeArquivo, double sequencialRomaneio);

// How long one call of the partner's port may take to connect and to be
// answered: the module's settings at load, the runtime's defaults before.
void DefineTransporteSafeTrace(const soap::TransportOptions &opcoes);
const soap::TransportOptions &TransporteSafeTrace();

// One call of the partner's port at `url`: the document, the user as
// codigoEmpresa and the password as senha; the answer's text. A Fault or a
// transport failure raises PrefixoComunicacao + its text, never the password.
QString ChamarDLLSafeTrace(const QString &url, const QString &xml, const QString &usuario,
                           const QString &senha);
// The stored documents of one order sent in row order; their answers joined
// with ", ", empty when the order has none.
QString EnviarPedidosSafeTrace(const QString &url, const QString &usuario, const QString &senha,
                               double sequencialRomaneio, double sequencialPedido);
// Queues the failure e-mail; a failure to queue it is shown, not raised.
void NotificaFalhaSafeTrace(const QString &destinatario, const QString &resposta, double sequencialRomaneio,
                            double idAutoTexto, int codigoEmpresa);
// Sends every participating order of the manifest, one at a time; a
// missing document is generated and stored first. A failure leaves the
// manifest pending ("P"), queues one e-mail and raises PrefixoFalhaEnvio +
// its message. Nothing happens for a company that does not integrate.
void EnviarSafeTrace(QString &xml, bool grava, int codigoEmpresa, double sequencialRomaneio);

} // namespace safetrace
