#pragma once

// The client side of the cargo-insurance service: the port
// ATMWebSvrPortType (RPC style, SOAP-encoded, SOAP 1.1, "urn:ATMWebSvr",
// actions "#" + the operation) with its seven operations on texts, each
// starting with the user, password and code of the insured. The service
// declares "ISO-8859-1", recorded with the port; the request goes in UTF-8
// and says so. Registered at load; nothing calls it and the module holds no
// address, user or password for it.

#include "ContratoDeclarado.h"
#include "Registry.h"
#include "SoapProxy.h"

#include <QString>

namespace averbacao {

inline constexpr char PortNamespace[] = "urn:ATMWebSvr";
inline constexpr char DeclaredEncoding[] = "ISO-8859-1";

// The port into `registry` (a URN of its own: `root` is not used).
void RegistraATM(soap::Registry &registry, const QString &root);
// The contract the load registered.
declarados::ContratoDeclarado &ContratoATM();

// The 46 texts of an insurance registration by its data, in the order the
// service takes them (its own spelling kept).
struct AverbacaoATM
{
    QString Serie;
    QString Numero;
    QString UFOrigem;
    QString UFDestino;
    QString Urbano;
    QString TipoMercadoria;
    QString ValorMercadoria;
    QString Placa;
    QString CodigoLiberacao;
    QString CPFMotorista;
    QString CNPJEmissor;
    QString OCD;
    QString IC;
    QString RI;
    QString TranspProprio;
    QString DataEmissao;
    QString TipoDocto;
    QString TipoTransporte;
    QString TipoMovimento;
    QString TaxaRCFDC;
    QString PercursoComplementar;
    QString PercursoComplementarTransporte;
    QString PercursoComplementarUFOrigem;
    QString PercursoComplementarUFDestino;
    QString RGMotorista;
    QString Ramo;
    QString Filial;
    QString Rastreado;
    QString Escolta;
    QString Observacoes;
    QString ValorContainner;
    QString ValorAcessorios;
    QString MeiosProprios;
    QString DataEmbarque;
    QString ValorFrete;
    QString ValorDespesas;
    QString ValorImpostos;
    QString ValorLucrosEsperados;
    QString ValorAvarias;
    QString CodigoDaMercadoria;
    QString HoraEmbarque;
    QString CEPOrigem;
    QString CEPDestino;
    QString CNPJDDR;
    QString MercadoriaNova;
    QString TipoDeViagem;
};

} // namespace averbacao

class ATMWebSvrPortType : public soap::SoapProxy
{
public:
    ATMWebSvrPortType(const soap::Registry &registry, const QString &address,
                      soap::TransportOptions options = {});

    QString averbaCTe(const QString &usuario, const QString &senha, const QString &codatm,
                      const QString &xmlCTe) const;
    QString averbaCTe20(const QString &usuario, const QString &senha, const QString &codatm,
                        const QString &xmlCTe) const;
    QString averbaNFe(const QString &usuario, const QString &senha, const QString &codatm,
                      const QString &xmlNFe) const;
    QString averbaNFe20(const QString &usuario, const QString &senha, const QString &codatm,
                        const QString &xmlNFe) const;
    QString averbaATM(const QString &usuario, const QString &senha, const QString &codatm,
                      const averbacao::AverbacaoATM &dados) const;
    QString listaErros(const QString &usuario, const QString &senha, const QString &codatm) const;
    QString AddBackMail(const QString &usuario, const QString &senha, const QString &codatm,
                        const QString &aplicacao, const QString &assunto, const QString &remetentes,
                        const QString &destinatarios, const QString &corpo, const QString &chave,
                        const QString &chaveresp) const;
};
