/*
 * Describes a SOAP port as constant tables and sends its operations through a proxy class. The
 * parameter tables feed the operation table, which feeds the port descriptor; a hook run at load
 * hands the contract over for registration, and that puts the port into a registry. The proxy's
 * constructor then finds the port there by name, so registration has to come before a proxy is
 * made. Each method passes an operation name and a list of texts to Invoke and returns the text of
 * the answer. The lists are matched to the tables by position, so table and method must change
 * together.
 */
#include "U_AverbacaoSeguroATM.h"

#include "ModuleLifecycle.h"
#include "ModuleRegistry.h"

namespace {

using soap::Kind;
using soap::Parameter;

// Expands to the three leading entries without a trailing comma, so it can stand alone as a whole
// table or be followed by a comma and more entries. It is undefined again after the last table
// that uses it.
#define ATM_CREDENCIAIS                                                                                      \
    Parameter("usuario", Kind::String), Parameter("senha", Kind::String), Parameter("codatm", Kind::String)

// Shared by averbaCTe and averbaCTe20: an entry added here changes both operations, and both
// methods must then pass the extra text in the same place.
constinit const soap::MemberDescriptor AverbaCTeParameters[] = {ATM_CREDENCIAIS,
                                                                Parameter("xmlCTe", Kind::String)};
// Differs from the CTe table only in the name of the fourth entry, and likewise serves two
// operations, averbaNFe and averbaNFe20.
constinit const soap::MemberDescriptor AverbaNFeParameters[] = {ATM_CREDENCIAIS,
                                                                Parameter("xmlNFe", Kind::String)};
// Holds 49 entries: the three credentials, then the 46 members of AverbacaoATM in their declared
// order, so Serie is the fourth and TipoDeViagem the last. Amounts, dates and flags are declared
// as strings too, so the caller must supply them already formatted as text.
constinit const soap::MemberDescriptor AverbaATMParameters[] = {
    Parameter("usuario", Kind::String),
    Parameter("senha", Kind::String),
    Parameter("codatm", Kind::String),
    Parameter("Serie", Kind::String),
    Parameter("Numero", Kind::String),
    Parameter("UFOrigem", Kind::String),
    Parameter("UFDestino", Kind::String),
    Parameter("Urbano", Kind::String),
    Parameter("TipoMercadoria", Kind::String),
    Parameter("ValorMercadoria", Kind::String),
    Parameter("Placa", Kind::String),
    Parameter("CodigoLiberacao", Kind::String),
    Parameter("CPFMotorista", Kind::String),
    Parameter("CNPJEmissor", Kind::String),
    Parameter("OCD", Kind::String),
    Parameter("IC", Kind::String),
    Parameter("RI", Kind::String),
    Parameter("TranspProprio", Kind::String),
    Parameter("DataEmissao", Kind::String),
    Parameter("TipoDocto", Kind::String),
    Parameter("TipoTransporte", Kind::String),
    Parameter("TipoMovimento", Kind::String),
    Parameter("TaxaRCFDC", Kind::String),
    Parameter("PercursoComplementar", Kind::String),
    Parameter("PercursoComplementarTransporte", Kind::String),
    Parameter("PercursoComplementarUFOrigem", Kind::String),
    Parameter("PercursoComplementarUFDestino", Kind::String),
    Parameter("RGMotorista", Kind::String),
    Parameter("Ramo", Kind::String),
    Parameter("Filial", Kind::String),
    Parameter("Rastreado", Kind::String),
    Parameter("Escolta", Kind::String),
    Parameter("Observacoes", Kind::String),
    Parameter("ValorContainner", Kind::String),
    Parameter("ValorAcessorios", Kind::String),
    Parameter("MeiosProprios", Kind::String),
    Parameter("DataEmbarque", Kind::String),
    Parameter("ValorFrete", Kind::String),
    Parameter("ValorDespesas", Kind::String),
    Parameter("ValorImpostos", Kind::String),
    Parameter("ValorLucrosEsperados", Kind::String),
    Parameter("ValorAvarias", Kind::String),
    Parameter("CodigoDaMercadoria", Kind::String),
    Parameter("HoraEmbarque", Kind::String),
    Parameter("CEPOrigem", Kind::String),
    Parameter("CEPDestino", Kind::String),
    Parameter("CNPJDDR", Kind::String),
    Parameter("MercadoriaNova", Kind::String),
    Parameter("TipoDeViagem", Kind::String)};
// The credentials are the whole request here, which is why listaErros takes no other argument.
constinit const soap::MemberDescriptor ListaErrosParameters[] = {ATM_CREDENCIAIS};
// Ten entries: the three credentials and the seven texts of the message, in the order AddBackMail
// passes them.
constinit const soap::MemberDescriptor AddBackMailParameters[] = {ATM_CREDENCIAIS,
                                                                  Parameter("aplicacao", Kind::String),
                                                                  Parameter("assunto", Kind::String),
                                                                  Parameter("remetentes", Kind::String),
                                                                  Parameter("destinatarios", Kind::String),
                                                                  Parameter("corpo", Kind::String),
                                                                  Parameter("chave", Kind::String),
                                                                  Parameter("chaveresp", Kind::String)};
#undef ATM_CREDENCIAIS
// One result descriptor serves every operation in the table below, which points to it by address.
// It therefore needs static storage, and a change to its name or kind reaches all the operations
// at once.
constinit const soap::MemberDescriptor TextResult = Parameter("return", Kind::String);

// The first text of each row is the name the proxy methods give to Invoke, so a name changed here
// must be changed there as well, letter for letter. Being constinit, this table and those it
// points to are complete before any dynamic initializer runs, including the load hook below.
constinit const soap::OperationDescriptor ATMOperations[] = {
    {"averbaCTe", AverbaCTeParameters, &TextResult},     {"averbaCTe20", AverbaCTeParameters, &TextResult},
    {"averbaNFe", AverbaNFeParameters, &TextResult},     {"averbaNFe20", AverbaNFeParameters, &TextResult},
    {"averbaATM", AverbaATMParameters, &TextResult},     {"listaErros", ListaErrosParameters, &TextResult},
    {"AddBackMail", AddBackMailParameters, &TextResult},
};

// The first text is the key under which the proxy's constructor looks the port up. The action is a
// pattern with a place for the operation name: averbaCTe gives "urn:ATMWebSvr#averbaCTe".
constinit const soap::PortDescriptor ATMPort = {"ATMWebSvrPortType",
                                                averbacao::PortNamespace,
                                                averbacao::DeclaredEncoding,
                                                "urn:ATMWebSvr#%operationName%",
                                                soap::Style::Rpc,
                                                ATMOperations};

// The value is not read; the variable exists so that its initializer runs at load and hands over
// the startup step. The step passes an empty root because RegistraATM ignores it.
const bool ContratoATMNaCarga = [] {
    shell::RegisterStartupUnit([] { averbacao::ContratoATM().Registra(QString()); });
    return true;
}();

} // namespace

namespace averbacao {

// The root parameter stays, though unnamed, because the function is passed to ContratoDeclarado,
// which gets it as its registration step.
void RegistraATM(soap::Registry &registry, const QString &)
{
    registry.RegisterPort(ATMPort, QString());
}

declarados::ContratoDeclarado &ContratoATM()
{
    // A function-local static is built on the first call, so the startup step can use the contract
    // without depending on the order in which source files are initialized. Every later call
    // returns the same object.
    static declarados::ContratoDeclarado contrato("U_AverbacaoSeguroATM", RegistraATM);
    return contrato;
}

} // namespace averbacao

// The registry must already hold the port when this runs, as the lookup takes place while the base
// class is being constructed. The name searched for has to equal the first text of ATMPort.
ATMWebSvrPortType::ATMWebSvrPortType(const soap::Registry &registry, const QString &address,
                                     soap::TransportOptions options)
    : soap::SoapProxy(registry, declarados::PortaRegistrada(registry, "ATMWebSvrPortType"), address,
                      std::move(options))
{}

QString ATMWebSvrPortType::averbaCTe(const QString &usuario, const QString &senha, const QString &codatm,
                                     const QString &xmlCTe) const
{
    // The fourth text lands in "xmlCTe" because it is the fourth entry of AverbaCTeParameters; the
    // names of the C++ parameters play no part in the match.
    return Invoke("averbaCTe", {usuario, senha, codatm, xmlCTe})->FText;
}

QString ATMWebSvrPortType::averbaCTe20(const QString &usuario, const QString &senha, const QString &codatm,
                                       const QString &xmlCTe) const
{
    // Only the operation name differs from averbaCTe: the arguments and their order are the same.
    return Invoke("averbaCTe20", {usuario, senha, codatm, xmlCTe})->FText;
}

QString ATMWebSvrPortType::averbaNFe(const QString &usuario, const QString &senha, const QString &codatm,
                                     const QString &xmlNFe) const
{
    // Uses the NFe table, so the document text goes out under "xmlNFe" and not "xmlCTe".
    return Invoke("averbaNFe", {usuario, senha, codatm, xmlNFe})->FText;
}

QString ATMWebSvrPortType::averbaNFe20(const QString &usuario, const QString &senha, const QString &codatm,
                                       const QString &xmlNFe) const
{
    return Invoke("averbaNFe20", {usuario, senha, codatm, xmlNFe})->FText;
}

QString ATMWebSvrPortType::averbaATM(const QString &usuario, const QString &senha, const QString &codatm,
                                     const averbacao::AverbacaoATM &dados) const
{
    // The list must follow AverbaATMParameters entry by entry. Every item is a QString, so the
    // compiler accepts two swapped members, and the service would get each value under the other's
    // name. A new member needs a place in the structure, in the table and here.
    return Invoke("averbaATM", {usuario,
                                senha,
                                codatm,
                                dados.Serie,
                                dados.Numero,
                                dados.UFOrigem,
                                dados.UFDestino,
                                dados.Urbano,
                                dados.TipoMercadoria,
                                dados.ValorMercadoria,
                                dados.Placa,
                                dados.CodigoLiberacao,
                                dados.CPFMotorista,
                                dados.CNPJEmissor,
                                dados.OCD,
                                dados.IC,
                                dados.RI,
                                dados.TranspProprio,
                                dados.DataEmissao,
                                dados.TipoDocto,
                                dados.TipoTransporte,
                                dados.TipoMovimento,
                                dados.TaxaRCFDC,
                                dados.PercursoComplementar,
                                dados.PercursoComplementarTransporte,
                                dados.PercursoComplementarUFOrigem,
                                dados.PercursoComplementarUFDestino,
                                dados.RGMotorista,
                                dados.Ramo,
                                dados.Filial,
                                dados.Rastreado,
                                dados.Escolta,
                                dados.Observacoes,
                                dados.ValorContainner,
                                dados.ValorAcessorios,
                                dados.MeiosProprios,
                                dados.DataEmbarque,
                                dados.ValorFrete,
                                dados.ValorDespesas,
                                dados.ValorImpostos,
                                dados.ValorLucrosEsperados,
                                dados.ValorAvarias,
                                dados.CodigoDaMercadoria,
                                dados.HoraEmbarque,
                                dados.CEPOrigem,
                                dados.CEPDestino,
                                dados.CNPJDDR,
                                dados.MercadoriaNova,
                                dados.TipoDeViagem})
        ->FText;
}

QString ATMWebSvrPortType::listaErros(const QString &usuario, const QString &senha,
                                      const QString &codatm) const
{
    return Invoke("listaErros", {usuario, senha, codatm})->FText;
}

QString ATMWebSvrPortType::AddBackMail(const QString &usuario, const QString &senha, const QString &codatm,
                                       const QString &aplicacao, const QString &assunto,
                                       const QString &remetentes, const QString &destinatarios,
                                       const QString &corpo, const QString &chave,
                                       const QString &chaveresp) const
{
    // After the credentials come seven texts of one type, so the same care applies: remetentes
    // goes before destinatarios, and chave before chaveresp, as in AddBackMailParameters.
    return Invoke("AddBackMail", {usuario, senha, codatm, aplicacao, assunto, remetentes, destinatarios,
                                  corpo, chave, chaveresp})
        ->FText;
}
