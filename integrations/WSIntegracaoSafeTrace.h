#pragma once

// The meat-traceability partner's document model and its SOAP port.
//
// The classes are plain owned values whose fields, in declaration order, are
// the element order of the document U_IntegracaoSafeTrace writes: a
// romaneio owns its orders, an order its entries and boxes, a box its
// deboning batch. They are not types of the SOAP runtime: the module writes
// the document itself.
//
// LeitorCarnesWS is the partner's port (document style, one operation), made
// known to the runtime at load under the traceability root; the transmission
// is its one caller.

#include "IntegracaoSafeTrace.h"
#include "Registry.h"
#include "SoapProxy.h"

#include <QString>

#include <optional>
#include <vector>

namespace safetrace {

class loteDesossa
{
public:
    QString inter;
};

class caixa
{
public:
    int codigoArquivo = 0;
    QString numeroPedido;
    qint64 codigoProduto = 0;
    QString nomeProduto, pesoLiquidoProduto, idCaixa, dataDesossa;
    std::optional<safetrace::loteDesossa> loteDesossa; // none: an empty element
    QString sifFrigorifico, numeroNota, palete;
    qint64 cnpjDestino = 0;
};

class entrada
{
public:
    int codigoArquivo = 0;
    QString numeroPedido, dataAbate, loteAbate, sequencialAbateLote, sexo, idBanda;
    int qtdeDentes = 0;
    QString acabamento, pesoCarcacaQuente, dataDesossa, loteDesossa, nomeQuarto, sifFrigorifico,
        razaosocialFrigorifico;
    qint64 cnpjFrigorifico = 0;
    QString ufFrigorifico, municipioFrigorifico, nomePropriedade, razaoSocialPropriedade;
    qint64 cnpjPropriedade = 0;
    QString ufPropriedade, nirfPropriedade, municipioPropriedade, latitudePropriedade, longitudePropriedade,
        CAR, codPropriedade, nfPropriedade, GTA, sifDesossa;
};

class pedido
{
public:
    QString tipoProteina, numeroPedido, emailRetorno, sifFrigorifico, siglaWebService;
    std::vector<entrada> entradas;
    std::vector<caixa> caixas;
};

// The data of a manifest's participating orders, as the record window holds it.
class romaneio : public ::romaneio::DadosSafeTrace
{
public:
    std::vector<pedido> pedidos;
};

// The port's contract, registered under the traceability root.
const soap::Registry &ContratoSafeTrace();
void RegistraWSIntegracaoSafeTrace(const QString &root);

} // namespace safetrace

class LeitorCarnesWS : public soap::SoapProxy
{
public:
    LeitorCarnesWS(const QString &address, soap::TransportOptions options = {});

    QString xml(const QString &xml, const QString &codigoEmpresa, const QString &senha) const;
};
