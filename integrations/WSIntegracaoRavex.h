#pragma once

// The client side of the trip-monitoring service (SiviraFullWebService): the
// port SiviraFullWebServiceSoap (document/literal SOAP 1.1, UTF-8) with its 27
// operations, and every message type of its contract, in the namespace of
// the trip-monitoring root + "/sivirafull/Service.asmx".
//
// The contract registers once per process at load, with the root the
// settings give ([ServiceRoots] TripMonitoring); a second load registers
// nothing. GetSiviraFullWebServiceSoap binds the port to an address: an
// empty one becomes the root + "/sivirafull/Service.asmx", a given one is
// used as it stands.
//
// Operation results are the caller's (null when the answer holds no result
// element); a message passed to an operation stays the caller's. Every call raises ERemotableException for a
// Fault and ESOAPHTTPException when no readable answer came (SoapProxy.h).

#include "WSIntegracaoRavexCadastros.h"
#include "WSIntegracaoRavexProgramacao.h"
#include "WSIntegracaoRavexRetornos.h"
#include "WSIntegracaoRavexViagem.h"

#include "Registry.h"
#include "SoapProxy.h"

#include <QString>

#include <memory>
#include <span>

namespace ravex {

// The path of the service after the trip-monitoring root.
inline constexpr char ServicePath[] = "/sivirafull/Service.asmx";

// Every message type and list of the contract registered in `registry`
// under `root`.
void RegistraTiposRavex(soap::Registry &registry, const QString &root);
// The contract's message types, in the order they are registered.
std::span<const soap::TypeDescriptor *const> TiposRavex();

// The contract's types, lists and port registered under one root.
class ContratoRavex
{
public:
    explicit ContratoRavex(const QString &root);

    const QString &Root() const { return Root_; }
    const soap::Registry &Registry() const { return Registry_; }
    const soap::PortBinding &Porta() const { return *Registry_.FindPort(u"SiviraFullWebServiceSoap"); }
    // The root + "/sivirafull/Service.asmx".
    QString EnderecoPadrao() const;

private:
    QString Root_;
    soap::Registry Registry_{QStringLiteral("WSIntegracaoRavex")};
};

// Registers the contract for the process under `root`; false, and nothing
// registered, when it already is.
bool RegistraWSIntegracaoRavex(const QString &root);
// The contract the load registered; raises Exception when none is.
const ContratoRavex &ContratoRavexRegistrado();

class SiviraFullWebServiceSoap : public soap::SoapProxy
{
public:
    SiviraFullWebServiceSoap(const ContratoRavex &contrato, const QString &address,
                             soap::TransportOptions options = {});

    std::unique_ptr<ravex::sgrAdicionarProgramacaoResult>
    sgrImportarProgramacao(const QString &Login, const QString &Senha, const QString &CNPJUnidade,
                           int IdUnidade, const ravex::programacao *programacao) const;
    std::unique_ptr<ravex::sgrAdicionarProgramacaoResult>
    sgrAdicionarProgramacao(const QString &Login, const QString &Senha, const QString &CNPJUnidade,
                            int IdUnidade, const ravex::programacao *programacao) const;
    std::unique_ptr<ravex::sgrCancelaProgramacaoResult2>
    sgrCancelaProgramacao(const QString &Login, const QString &Senha, const QString &CNPJUnidade,
                          int IdUnidade, const QString &cdProgramacao, const QString &cdMotivoCancelaProg,
                          const QString &dsDetalhamentoCancela, const QString &dsEmail) const;
    std::unique_ptr<ravex::sgrEditarProgramacaoResult>
    sgrEditarProgramacao(const QString &Login, const QString &Senha, const QString &CNPJUnidade,
                         int IdUnidade, const ravex::programacao *programacao) const;
    std::unique_ptr<ravex::sgrRetornaReservasClienteResult2>
    sgrRetornaReservasCliente(const QString &Login, const QString &Senha, const QString &CNPJUnidade,
                              int IdUnidade, const soap::XsDateTime &dtInicial,
                              const soap::XsDateTime &dtFinal) const;
    std::unique_ptr<ravex::Retorno2> Autenticar(const QString &Login, const QString &Senha) const;
    std::unique_ptr<ravex::Retorno2> ImportarViagem(const QString &Login, const QString &Senha,
                                                    const ravex::Viagem *Viagem) const;
    std::unique_ptr<ravex::Retorno2> ImportarVendedor(const QString &Login, const QString &Senha,
                                                      const ravex::Pessoa *Vendedor) const;
    std::unique_ptr<ravex::Retorno2> ImportarGerente(const QString &Login, const QString &Senha,
                                                     const ravex::Pessoa *Gerente) const;
    std::unique_ptr<ravex::Retorno2> ImportarSupervisor(const QString &Login, const QString &Senha,
                                                        const ravex::Pessoa *Supervisor) const;
    std::unique_ptr<ravex::Retorno2> ImportarPromotor(const QString &Login, const QString &Senha,
                                                      const ravex::Pessoa *Promotor) const;
    std::unique_ptr<ravex::Retorno2> ImportarMotorista(const QString &Login, const QString &Senha,
                                                       const ravex::Motorista *Motorista) const;
    void GravarLog(const QString &Login, const QString &Senha, const QString &Texto,
                   const QString &Arquivo) const;
    std::unique_ptr<ravex::Retorno2> ImportarCliente(const QString &Login, const QString &Senha,
                                                     const ravex::Cliente *Cliente) const;
    std::unique_ptr<ravex::Retorno2>
    ImportarTransportadora(const QString &Login, const QString &Senha,
                           const ravex::Transportadora *Transportadora) const;
    std::unique_ptr<ravex::Retorno2> ImportarProduto(const QString &Login, const QString &Senha,
                                                     const ravex::Produto *Produto) const;
    soap::MessageList<ravex::RetornoDevolucao>
    RetornarViagemDevolucao(const QString &Login, const QString &Senha, const QString &CNPJEmissor,
                            bool viagemFechadas, bool viagensCanceladas, int periodoHoras) const;
    std::unique_ptr<ravex::Retorno2> CancelarViagem(const QString &Login, const QString &Senha, int IdViagem,
                                                    const QString &Identificador, const QString &Cnpj,
                                                    const QString &Anomalia) const;
    soap::MessageList<ravex::Indicadores> ConsultaIndicadores(const QString &Login, const QString &Senha,
                                                              int IdUnidade, const QString &TipoRetorno,
                                                              const QString &CNPJTransportadora,
                                                              const soap::XsDateTime &InicioPeriodo,
                                                              const soap::XsDateTime &FimPeriodo) const;
    std::unique_ptr<ravex::Retorno2> ImportarRoteiroViagem(const QString &Login, const QString &Senha,
                                                           const ravex::RoteiroViagem *Roteiro) const;
    soap::MessageList<ravex::Anomalia> RetornarAnomalias(const QString &Login, const QString &Senha,
                                                         const QString &CNPJEmissor, bool viagemFechadas,
                                                         bool viagensCanceladas, int periodoHoras) const;
    soap::MessageList<ravex::NotaEntregue> RetornarNFsEntregues(const QString &Login, const QString &Senha,
                                                                const QString &CNPJEmissor,
                                                                bool viagemFechadas, int periodoHoras) const;
    std::unique_ptr<ravex::StatusVeiculo2> RetornarStatusVeiculo(const QString &Login, const QString &Senha,
                                                                 const QString &Placa) const;
    std::unique_ptr<ravex::StatusVeiculo2>
    ConsultarPlacaDisponivel(const QString &Login, const QString &Senha, const QString &Placa) const;
    std::unique_ptr<ravex::Retorno2> ImportarViagemFaturada(const QString &Login, const QString &Senha,
                                                            const ravex::Viagem *Viagem) const;
    std::unique_ptr<ravex::Retorno2>
    ImportarViagemPlanejada(const QString &Login, const QString &Senha,
                            const ravex::ViagemPlanejada *ViagemPlanejada) const;
    std::unique_ptr<ravex::Retorno2> CancelarViagemPlanejada(const QString &Login, const QString &Senha,
                                                             int IdViagem, const QString &Identificador,
                                                             const QString &Anomalia) const;
};

// The port bound to `address` (empty: the contract's default address).
std::unique_ptr<SiviraFullWebServiceSoap>
GetSiviraFullWebServiceSoap(const QString &address = {}, const soap::TransportOptions &options = {},
                            const ContratoRavex &contrato = ContratoRavexRegistrado());

} // namespace ravex
