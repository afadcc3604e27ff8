/*
 * Describes a trip-monitoring web service to the SOAP layer and offers one typed method for each
 * of its operations. Static tables map message fields to XML elements, list their nesting and give
 * each operation its parameters and result. At load a startup unit builds a single ContratoRavex,
 * which registers the types, the lists and then the port under the configured root. A proxy made
 * from that contract sends calls through Invoke, which finds the operation by name, and hands the
 * decoded answer to the caller. The tables, the method signatures and the argument lists must
 * therefore change together.
 */
#include "WSIntegracaoRavex.h"

#include "ModuleLifecycle.h"
#include "ModuleRegistry.h"

#include "Exceptions.h"

#include <optional>

namespace ravex {

namespace {

// --- Lists ----------------------------------------------------------------

constinit const soap::ListDescriptor ArrayOfEntregaList = {"ArrayOfEntrega", ServicePath, "Entrega",
                                                           soap::Kind::Message, &Entrega::Type};
// A list descriptor names the array type, the repeated element inside it and the message type of
// each element. This one serves the NotasFiscais member of Entrega: repeated NotaFiscal elements,
// each mapped through NotaFiscal::Type. Only the address of that Type is taken, so its definition
// can come later in the unit, and constinit makes the compiler refuse a table that would need code
// at startup.
constinit const soap::ListDescriptor ArrayOfNotaFiscalList = {"ArrayOfNotaFiscal", ServicePath, "NotaFiscal",
                                                              soap::Kind::Message, &NotaFiscal::Type};
// The innermost level of a trip: Viagem holds Entregas, each Entrega holds NotasFiscais, and each
// NotaFiscal holds Itens, which uses this list.
constinit const soap::ListDescriptor ArrayOfItemList = {"ArrayOfItem", ServicePath, "Item",
                                                        soap::Kind::Message, &Item::Type};
// Used by ViagemPlanejada only. Planned deliveries have their own element type, so an Entrega
// cannot be put into a planned trip or the other way round.
constinit const soap::ListDescriptor ArrayOfEntregaPlanejadaList = {
    "ArrayOfEntregaPlanejada", ServicePath, "EntregaPlanejada", soap::Kind::Message, &EntregaPlanejada::Type};
// The points of a RoteiroViagem. Each carries its own Orderm value next to its coordinates.
constinit const soap::ListDescriptor ArrayOfCoordenadaRoteiroList = {"ArrayOfCoordenadaRoteiro", ServicePath,
                                                                     "CoordenadaRoteiro", soap::Kind::Message,
                                                                     &CoordenadaRoteiro::Type};
// The returned items of an Anomalia. The ItemDevolucao list below plays the same part for
// RetornoDevolucao; both parents call the member ItensDevolvidos, but the element types differ and
// so do their fields.
constinit const soap::ListDescriptor ArrayOfItemAnomaliaList = {
    "ArrayOfItemAnomalia", ServicePath, "ItemAnomalia", soap::Kind::Message, &ItemAnomalia::Type};
constinit const soap::ListDescriptor ArrayOfItemDevolucaoList = {
    "ArrayOfItemDevolucao", ServicePath, "ItemDevolucao", soap::Kind::Message, &ItemDevolucao::Type};
// Filled on the sending side: programacao carries its destinations in this list.
constinit const soap::ListDescriptor ArrayOfDestinatarioProgramacaoList = {
    "ArrayOfDestinatarioProgramacao", ServicePath, "DestinatarioProgramacao", soap::Kind::Message,
    &DestinatarioProgramacao::Type};
// The rows of a reservation query. The member that holds them is called Table, while the type of
// each row is Table1.
constinit const soap::ListDescriptor ArrayOfTable1List = {"ArrayOfTable1", ServicePath, "Table1",
                                                          soap::Kind::Message, &Table1::Type};
// Unlike the lists nested inside messages, this one is the whole result of an operation,
// RetornarAnomalias. The lists for NotaEntregue, RetornoDevolucao and Indicadores are used in the
// same way by their own operations.
constinit const soap::ListDescriptor ArrayOfAnomaliaList = {"ArrayOfAnomalia", ServicePath, "Anomalia",
                                                            soap::Kind::Message, &Anomalia::Type};
constinit const soap::ListDescriptor ArrayOfNotaEntregueList = {
    "ArrayOfNotaEntregue", ServicePath, "NotaEntregue", soap::Kind::Message, &NotaEntregue::Type};
constinit const soap::ListDescriptor ArrayOfRetornoDevolucaoList = {
    "ArrayOfRetornoDevolucao", ServicePath, "RetornoDevolucao", soap::Kind::Message, &RetornoDevolucao::Type};
// The result of ConsultaIndicadores. A list that serves as a result is named twice, in the
// operation's result element and in RegistraTiposRavex, and both have to refer to the same
// descriptor.
constinit const soap::ListDescriptor ArrayOfIndicadoresList = {
    "ArrayOfIndicadores", ServicePath, "Indicadores", soap::Kind::Message, &Indicadores::Type};

} // namespace

// --- Message types ------------------------------------------------------

constinit const soap::MemberDescriptor Item::Members[] = {
    soap::Element("Sequencia", &Item::FSequencia),
    soap::Element("Codigo", &Item::FCodigo, &Item::FCodigo_Specified),
    soap::Element("Descricao", &Item::FDescricao, &Item::FDescricao_Specified),
    soap::Element("Unidade", &Item::FUnidade, &Item::FUnidade_Specified),
    soap::Element("Quantidade", &Item::FQuantidade),
    soap::Element("ValorUnitario", &Item::FValorUnitario),
    soap::Element("PesoUnitario", &Item::FPesoUnitario),
    soap::Element("PesoTotalBruto", &Item::FPesoTotalBruto),
    soap::Element("PesoTotalLiquido", &Item::FPesoTotalLiquido),
    soap::Element("PesoLiquidoUnitario", &Item::FPesoLiquidoUnitario),
    soap::Element("CubagemUnitaria", &Item::FCubagemUnitaria),
    soap::Element("Lote", &Item::FLote, &Item::FLote_Specified),
    soap::Element("ValidoAte", &Item::FValidoAte),
    soap::Element("FabricadoEm", &Item::FFabricadoEm),
    soap::Element("DiasValidade", &Item::FDiasValidade),
};
// Type ties together the XML type name, the service path, the class name, the function that
// creates an empty Item and the Members table above. Since it takes the whole table, a new element
// needs only a new row there, with its field and, where it has one, its flag.
constinit const soap::TypeDescriptor Item::Type = {"Item",  ServicePath, "Item", soap::Create<Item>,
                                                   nullptr, Members};

// The text in each row is the XML element name and the pointer is the field behind it, so renaming
// a field leaves the messages alone while editing the text changes them. The rows with a second
// pointer pair the field with its _Specified flag. Not each text-like name has one: Serie,
// DivisaoEmpresarial and NumeroPedido are mapped without a flag, whereas IdVendedor, IdPromotor
// and IdGerente have one.
constinit const soap::MemberDescriptor NotaFiscal::Members[] = {
    soap::Element("Sequencia", &NotaFiscal::FSequencia),
    soap::Element("Numero", &NotaFiscal::FNumero, &NotaFiscal::FNumero_Specified),
    soap::Element("Serie", &NotaFiscal::FSerie),
    soap::Element("TipoOperacao", &NotaFiscal::FTipoOperacao, &NotaFiscal::FTipoOperacao_Specified),
    soap::Element("Referencia", &NotaFiscal::FReferencia, &NotaFiscal::FReferencia_Specified),
    soap::Element("EstimativaInicio", &NotaFiscal::FEstimativaInicio),
    soap::Element("EstimativaFim", &NotaFiscal::FEstimativaFim),
    soap::Element("Peso", &NotaFiscal::FPeso),
    soap::Element("PesoLiquido", &NotaFiscal::FPesoLiquido),
    soap::Element("Cubagem", &NotaFiscal::FCubagem),
    soap::Element("Valor", &NotaFiscal::FValor),
    soap::Element("Observacoes", &NotaFiscal::FObservacoes, &NotaFiscal::FObservacoes_Specified),
    soap::Element("CodigoVendedor", &NotaFiscal::FCodigoVendedor, &NotaFiscal::FCodigoVendedor_Specified),
    soap::Element("CodigoPromotor", &NotaFiscal::FCodigoPromotor, &NotaFiscal::FCodigoPromotor_Specified),
    soap::Element("CodigoSupervisor", &NotaFiscal::FCodigoSupervisor,
                  &NotaFiscal::FCodigoSupervisor_Specified),
    soap::Element("CodigoGerente", &NotaFiscal::FCodigoGerente, &NotaFiscal::FCodigoGerente_Specified),
    soap::Element("IdVendedor", &NotaFiscal::FIdVendedor, &NotaFiscal::FIdVendedor_Specified),
    soap::Element("NomeVendedor", &NotaFiscal::FNomeVendedor, &NotaFiscal::FNomeVendedor_Specified),
    soap::Element("FoneVendedor", &NotaFiscal::FFoneVendedor, &NotaFiscal::FFoneVendedor_Specified),
    soap::Element("EmailVendedor", &NotaFiscal::FEmailVendedor, &NotaFiscal::FEmailVendedor_Specified),
    soap::Element("NomeSupervisor", &NotaFiscal::FNomeSupervisor, &NotaFiscal::FNomeSupervisor_Specified),
    soap::Element("FoneSupervisor", &NotaFiscal::FFoneSupervisor, &NotaFiscal::FFoneSupervisor_Specified),
    soap::Element("EmailSupervisor", &NotaFiscal::FEmailSupervisor, &NotaFiscal::FEmailSupervisor_Specified),
    soap::Element("IdPromotor", &NotaFiscal::FIdPromotor, &NotaFiscal::FIdPromotor_Specified),
    soap::Element("NomePromotor", &NotaFiscal::FNomePromotor, &NotaFiscal::FNomePromotor_Specified),
    soap::Element("FonePromotor", &NotaFiscal::FFonePromotor, &NotaFiscal::FFonePromotor_Specified),
    soap::Element("EmailPromotor", &NotaFiscal::FEmailPromotor, &NotaFiscal::FEmailPromotor_Specified),
    soap::Element("IdGerente", &NotaFiscal::FIdGerente, &NotaFiscal::FIdGerente_Specified),
    soap::Element("NomeGerente", &NotaFiscal::FNomeGerente, &NotaFiscal::FNomeGerente_Specified),
    soap::Element("FoneGerente", &NotaFiscal::FFoneGerente, &NotaFiscal::FFoneGerente_Specified),
    soap::Element("EmailGerente", &NotaFiscal::FEmailGerente, &NotaFiscal::FEmailGerente_Specified),
    soap::Element("Itens", &NotaFiscal::FItens, ArrayOfItemList, &NotaFiscal::FItens_Specified),
    soap::Element("DivisaoEmpresarial", &NotaFiscal::FDivisaoEmpresarial),
    soap::Element("NumeroOrdem", &NotaFiscal::FNumeroOrdem, &NotaFiscal::FNumeroOrdem_Specified),
    soap::Element("QtdCaixas", &NotaFiscal::FQtdCaixas),
    soap::Element("OrdemEspecial", &NotaFiscal::FOrdemEspecial),
    soap::Element("NumeroPedido", &NotaFiscal::FNumeroPedido),
};
// The address of this object is what ArrayOfNotaFiscalList holds, so the two definitions have to
// stay one type: changing the element class means changing the list as well.
constinit const soap::TypeDescriptor NotaFiscal::Type = {
    "NotaFiscal", ServicePath, "NotaFiscal", soap::Create<NotaFiscal>, nullptr, Members};

// The middle level of a trip, between Viagem and NotaFiscal. The two estimate fields have no flag,
// while the four receiving-window fields, morning and afternoon with a start and an end each, have
// one apiece. A partly known window can therefore be told apart field by field.
constinit const soap::MemberDescriptor Entrega::Members[] = {
    soap::Element("Sequencia", &Entrega::FSequencia),
    soap::Element("Codigo", &Entrega::FCodigo, &Entrega::FCodigo_Specified),
    soap::Element("Referencia", &Entrega::FReferencia, &Entrega::FReferencia_Specified),
    soap::Element("Latitude", &Entrega::FLatitude),
    soap::Element("Longitude", &Entrega::FLongitude),
    soap::Element("EstimativaInicio", &Entrega::FEstimativaInicio),
    soap::Element("EstimativaFim", &Entrega::FEstimativaFim),
    soap::Element("Peso", &Entrega::FPeso),
    soap::Element("Cubagem", &Entrega::FCubagem),
    soap::Element("Valor", &Entrega::FValor),
    soap::Element("Endereco", &Entrega::FEndereco, &Entrega::FEndereco_Specified),
    soap::Element("Bairro", &Entrega::FBairro, &Entrega::FBairro_Specified),
    soap::Element("Cidade", &Entrega::FCidade, &Entrega::FCidade_Specified),
    soap::Element("TipoCliente", &Entrega::FTipoCliente, &Entrega::FTipoCliente_Specified),
    soap::Element("NotasFiscais", &Entrega::FNotasFiscais, ArrayOfNotaFiscalList,
                  &Entrega::FNotasFiscais_Specified),
    soap::Element("QtdCaixas", &Entrega::FQtdCaixas),
    soap::Element("TempoEntrega", &Entrega::FTempoEntrega),
    soap::Element("IniRecebManha", &Entrega::FIniRecebManha, &Entrega::FIniRecebManha_Specified),
    soap::Element("FimRecebManha", &Entrega::FFimRecebManha, &Entrega::FFimRecebManha_Specified),
    soap::Element("IniRecebTarde", &Entrega::FIniRecebTarde, &Entrega::FIniRecebTarde_Specified),
    soap::Element("FimRecebTarde", &Entrega::FFimRecebTarde, &Entrega::FFimRecebTarde_Specified),
};
constinit const soap::TypeDescriptor Entrega::Type = {
    "Entrega", ServicePath, "Entrega", soap::Create<Entrega>, nullptr, Members};

// The top of the trip tree and the message that both ImportarViagem and ImportarViagemFaturada
// send. Totals such as Peso, Valor, Cubagem and QtdCaixas are fields of their own here and again
// on each Entrega and NotaFiscal; nothing in these tables adds them up, so the code that fills the
// message has to keep the levels consistent.
constinit const soap::MemberDescriptor Viagem::Members[] = {
    soap::Element("Identificador", &Viagem::FIdentificador, &Viagem::FIdentificador_Specified),
    soap::Element("EstimativaInicio", &Viagem::FEstimativaInicio),
    soap::Element("EstimativaFim", &Viagem::FEstimativaFim),
    soap::Element("IdCliente", &Viagem::FIdCliente),
    soap::Element("IdVuzoredudo", &Viagem::FIdVuzoredudo),
    soap::Element("IdUnidade", &Viagem::FIdUnidade),
    soap::Element("CNPJUnidade", &Viagem::FCNPJUnidade, &Viagem::FCNPJUnidade_Specified),
    soap::Element("IdCooperativa", &Viagem::FIdCooperativa),
    soap::Element("IdTransportadora", &Viagem::FIdTransportadora),
    soap::Element("CodigoOrigem", &Viagem::FCodigoOrigem, &Viagem::FCodigoOrigem_Specified),
    soap::Element("Origem", &Viagem::FOrigem, &Viagem::FOrigem_Specified),
    soap::Element("CodigoDestino", &Viagem::FCodigoDestino, &Viagem::FCodigoDestino_Specified),
    soap::Element("Destino", &Viagem::FDestino, &Viagem::FDestino_Specified),
    soap::Element("TemperaturaMinima", &Viagem::FTemperaturaMinima),
    soap::Element("TemperaturaMaxima", &Viagem::FTemperaturaMaxima),
    soap::Element("Produto", &Viagem::FProduto, &Viagem::FProduto_Specified),
    soap::Element("Observacoes", &Viagem::FObservacoes, &Viagem::FObservacoes_Specified),
    soap::Element("Motorista", &Viagem::FMotorista, &Viagem::FMotorista_Specified),
    soap::Element("Placa", &Viagem::FPlaca, &Viagem::FPlaca_Specified),
    soap::Element("FoneMotorista", &Viagem::FFoneMotorista, &Viagem::FFoneMotorista_Specified),
    soap::Element("Tipo", &Viagem::FTipo, &Viagem::FTipo_Specified),
    soap::Element("Peso", &Viagem::FPeso),
    soap::Element("Valor", &Viagem::FValor),
    soap::Element("Cubagem", &Viagem::FCubagem),
    soap::Element("ViagemPrioritaria", &Viagem::FViagemPrioritaria),
    soap::Element("Entregas", &Viagem::FEntregas, ArrayOfEntregaList, &Viagem::FEntregas_Specified),
    soap::Element("NumeroOrdemCarregamento", &Viagem::FNumeroOrdemCarregamento,
                  &Viagem::FNumeroOrdemCarregamento_Specified),
    soap::Element("QtdCaixas", &Viagem::FQtdCaixas),
    soap::Element("PossuiOrdemEspecial", &Viagem::FPossuiOrdemEspecial),
    soap::Element("InicioCarregamento", &Viagem::FInicioCarregamento),
    soap::Element("FimCarregamento", &Viagem::FFimCarregamento),
    soap::Element("InicioPreFrio", &Viagem::FInicioPreFrio),
};
// One descriptor serves two operations, so a member added to Viagem changes the request of
// ImportarViagem and of ImportarViagemFaturada together.
constinit const soap::TypeDescriptor Viagem::Type = {"Viagem", ServicePath, "Viagem", soap::Create<Viagem>,
                                                     nullptr,  Members};

// The common answer of the import, cancel and authentication operations outside the sgr group: a
// number, a message and an identifier. Id has no flag, while the two others have one.
constinit const soap::MemberDescriptor Retorno2::Members[] = {
    soap::Element("Id", &Retorno2::FId),
    soap::Element("Mensagem", &Retorno2::FMensagem, &Retorno2::FMensagem_Specified),
    soap::Element("Identificador", &Retorno2::FIdentificador, &Retorno2::FIdentificador_Specified),
};
// The first name is the XML type, "Retorno"; the third is the class, Retorno2. They differ on
// purpose in this table, and RegistraTiposRavex passes "Retorno" as an additional name for the
// same type.
constinit const soap::TypeDescriptor Retorno2::Type = {
    "Retorno", ServicePath, "Retorno2", soap::Create<Retorno2>, nullptr, Members};

// Shared by the operations for sellers, managers, supervisors and promoters. The type does not
// tell the four apart; the operation called and the name of its parameter do. Each of its elements
// has a _Specified flag.
constinit const soap::MemberDescriptor Pessoa::Members[] = {
    soap::Element("Cargo", &Pessoa::FCargo, &Pessoa::FCargo_Specified),
    soap::Element("Celular", &Pessoa::FCelular, &Pessoa::FCelular_Specified),
    soap::Element("Codigo", &Pessoa::FCodigo, &Pessoa::FCodigo_Specified),
    soap::Element("Email", &Pessoa::FEmail, &Pessoa::FEmail_Specified),
    soap::Element("Fone", &Pessoa::FFone, &Pessoa::FFone_Specified),
    soap::Element("Nome", &Pessoa::FNome, &Pessoa::FNome_Specified),
};
constinit const soap::TypeDescriptor Pessoa::Type = {"Pessoa", ServicePath, "Pessoa", soap::Create<Pessoa>,
                                                     nullptr,  Members};

// The flagged rows and the plain ones differ by kind: the dates, Ativo and TempoServico have no
// flag, the remaining elements do. Code that fills a driver cannot mark a missing DataDemissao
// through a flag, as it could a missing Email.
constinit const soap::MemberDescriptor Motorista::Members[] = {
    soap::Element("Apelido", &Motorista::FApelido, &Motorista::FApelido_Specified),
    soap::Element("Nome", &Motorista::FNome, &Motorista::FNome_Specified),
    soap::Element("Endereco", &Motorista::FEndereco, &Motorista::FEndereco_Specified),
    soap::Element("Complemento", &Motorista::FComplemento, &Motorista::FComplemento_Specified),
    soap::Element("Cep", &Motorista::FCep, &Motorista::FCep_Specified),
    soap::Element("Cidade", &Motorista::FCidade, &Motorista::FCidade_Specified),
    soap::Element("Estado", &Motorista::FEstado, &Motorista::FEstado_Specified),
    soap::Element("RG", &Motorista::FRG, &Motorista::FRG_Specified),
    soap::Element("CPF", &Motorista::FCPF, &Motorista::FCPF_Specified),
    soap::Element("CNH", &Motorista::FCNH, &Motorista::FCNH_Specified),
    soap::Element("Categoria", &Motorista::FCategoria, &Motorista::FCategoria_Specified),
    soap::Element("TelefoneCasa", &Motorista::FTelefoneCasa, &Motorista::FTelefoneCasa_Specified),
    soap::Element("Celular", &Motorista::FCelular, &Motorista::FCelular_Specified),
    soap::Element("Email", &Motorista::FEmail, &Motorista::FEmail_Specified),
    soap::Element("DataAdmissao", &Motorista::FDataAdmissao),
    soap::Element("DataDemissao", &Motorista::FDataDemissao),
    soap::Element("Ativo", &Motorista::FAtivo),
    soap::Element("LicencaMotoristaVencimento", &Motorista::FLicencaMotoristaVencimento),
    soap::Element("DataLicenca", &Motorista::FDataLicenca),
    soap::Element("NomePai", &Motorista::FNomePai, &Motorista::FNomePai_Specified),
    soap::Element("NomeMae", &Motorista::FNomeMae, &Motorista::FNomeMae_Specified),
    soap::Element("TempoServico", &Motorista::FTempoServico),
    soap::Element("DataValidadeCNH", &Motorista::FDataValidadeCNH),
    soap::Element("TelefoneTrabalho", &Motorista::FTelefoneTrabalho, &Motorista::FTelefoneTrabalho_Specified),
};
constinit const soap::TypeDescriptor Motorista::Type = {
    "Motorista", ServicePath, "Motorista", soap::Create<Motorista>, nullptr, Members};

// XML names are case-sensitive, and this type writes "Cep" while Transportadora below writes
// "CEP". Making the two alike would change one of the messages. Latitude and Longitude have no
// flag, unlike the rest of this record.
constinit const soap::MemberDescriptor Cliente::Members[] = {
    soap::Element("Latitude", &Cliente::FLatitude),
    soap::Element("Longitude", &Cliente::FLongitude),
    soap::Element("Nome", &Cliente::FNome, &Cliente::FNome_Specified),
    soap::Element("Cidade", &Cliente::FCidade, &Cliente::FCidade_Specified),
    soap::Element("Codigo", &Cliente::FCodigo, &Cliente::FCodigo_Specified),
    soap::Element("Endereco", &Cliente::FEndereco, &Cliente::FEndereco_Specified),
    soap::Element("Email", &Cliente::FEmail, &Cliente::FEmail_Specified),
    soap::Element("Telefone", &Cliente::FTelefone, &Cliente::FTelefone_Specified),
    soap::Element("Cep", &Cliente::FCep, &Cliente::FCep_Specified),
    soap::Element("Bairro", &Cliente::FBairro, &Cliente::FBairro_Specified),
};
constinit const soap::TypeDescriptor Cliente::Type = {
    "Cliente", ServicePath, "Cliente", soap::Create<Cliente>, nullptr, Members};

// Only Unidade and Cooperativa, the last two rows, have no flag. The second phone and the second
// e-mail are separate elements, Fone2 and Email2, not repetitions of the first, and EmailsPanico
// is one single element despite its plural.
constinit const soap::MemberDescriptor Transportadora::Members[] = {
    soap::Element("Nome", &Transportadora::FNome, &Transportadora::FNome_Specified),
    soap::Element("NomeFantasia", &Transportadora::FNomeFantasia, &Transportadora::FNomeFantasia_Specified),
    soap::Element("CNPJ", &Transportadora::FCNPJ, &Transportadora::FCNPJ_Specified),
    soap::Element("Endereco", &Transportadora::FEndereco, &Transportadora::FEndereco_Specified),
    soap::Element("Complemento", &Transportadora::FComplemento, &Transportadora::FComplemento_Specified),
    soap::Element("CEP", &Transportadora::FCEP, &Transportadora::FCEP_Specified),
    soap::Element("Cidade", &Transportadora::FCidade, &Transportadora::FCidade_Specified),
    soap::Element("Estado", &Transportadora::FEstado, &Transportadora::FEstado_Specified),
    soap::Element("Fone", &Transportadora::FFone, &Transportadora::FFone_Specified),
    soap::Element("Fax", &Transportadora::FFax, &Transportadora::FFax_Specified),
    soap::Element("Celular", &Transportadora::FCelular, &Transportadora::FCelular_Specified),
    soap::Element("Fone2", &Transportadora::FFone2, &Transportadora::FFone2_Specified),
    soap::Element("Email", &Transportadora::FEmail, &Transportadora::FEmail_Specified),
    soap::Element("Skype", &Transportadora::FSkype, &Transportadora::FSkype_Specified),
    soap::Element("Email2", &Transportadora::FEmail2, &Transportadora::FEmail2_Specified),
    soap::Element("EmailsPanico", &Transportadora::FEmailsPanico, &Transportadora::FEmailsPanico_Specified),
    soap::Element("Observacoes", &Transportadora::FObservacoes, &Transportadora::FObservacoes_Specified),
    soap::Element("Website", &Transportadora::FWebsite, &Transportadora::FWebsite_Specified),
    soap::Element("Unidade", &Transportadora::FUnidade),
    soap::Element("Cooperativa", &Transportadora::FCooperativa),
};
constinit const soap::TypeDescriptor Transportadora::Type = {
    "Transportadora", ServicePath, "Transportadora", soap::Create<Transportadora>, nullptr, Members};

// The catalogue record sent by ImportarProduto. It is not the Item of an invoice: the two share
// names such as Codigo, Descricao and Unidade, but here weight, volume and value are single
// fields, while Item splits them into unit and total figures.
constinit const soap::MemberDescriptor Produto::Members[] = {
    soap::Element("Codigo", &Produto::FCodigo, &Produto::FCodigo_Specified),
    soap::Element("Descricao", &Produto::FDescricao, &Produto::FDescricao_Specified),
    soap::Element("Peso", &Produto::FPeso),
    soap::Element("Cubagem", &Produto::FCubagem),
    soap::Element("Valor", &Produto::FValor),
    soap::Element("Unidade", &Produto::FUnidade, &Produto::FUnidade_Specified),
    soap::Element("Status", &Produto::FStatus),
};
constinit const soap::TypeDescriptor Produto::Type = {
    "Produto", ServicePath, "Produto", soap::Create<Produto>, nullptr, Members};

// None of the three fields has a flag, so a point is always described by latitude, longitude and
// Orderm together. The element text "Orderm" is the name used in the messages and must be kept
// letter for letter.
constinit const soap::MemberDescriptor CoordenadaRoteiro::Members[] = {
    soap::Element("Latitude", &CoordenadaRoteiro::FLatitude),
    soap::Element("Longitude", &CoordenadaRoteiro::FLongitude),
    soap::Element("Orderm", &CoordenadaRoteiro::FOrderm),
};
constinit const soap::TypeDescriptor CoordenadaRoteiro::Type = {
    "CoordenadaRoteiro", ServicePath, "CoordenadaRoteiro", soap::Create<CoordenadaRoteiro>, nullptr, Members};

// Identificador and Placa say which trip and vehicle the route is for; the points themselves are
// in the nested list. The list member has a flag of its own, like the three texts around it.
constinit const soap::MemberDescriptor RoteiroViagem::Members[] = {
    soap::Element("Identificador", &RoteiroViagem::FIdentificador, &RoteiroViagem::FIdentificador_Specified),
    soap::Element("Placa", &RoteiroViagem::FPlaca, &RoteiroViagem::FPlaca_Specified),
    soap::Element("Coordenadas", &RoteiroViagem::FCoordenadas, ArrayOfCoordenadaRoteiroList,
                  &RoteiroViagem::FCoordenadas_Specified),
    soap::Element("Observacoes", &RoteiroViagem::FObservacoes, &RoteiroViagem::FObservacoes_Specified),
};
constinit const soap::TypeDescriptor RoteiroViagem::Type = {
    "RoteiroViagem", ServicePath, "RoteiroViagem", soap::Create<RoteiroViagem>, nullptr, Members};

// Much flatter than Entrega: there is no invoice list below it, and the figures are totals for the
// delivery. The customer is given by CodigoCliente, one of the two flagged members, the other
// being Observacoes.
constinit const soap::MemberDescriptor EntregaPlanejada::Members[] = {
    soap::Element("Id", &EntregaPlanejada::FId),
    soap::Element("DataCriacao", &EntregaPlanejada::FDataCriacao),
    soap::Element("CodigoCliente", &EntregaPlanejada::FCodigoCliente,
                  &EntregaPlanejada::FCodigoCliente_Specified),
    soap::Element("IdReferencia", &EntregaPlanejada::FIdReferencia),
    soap::Element("PesoTotal", &EntregaPlanejada::FPesoTotal),
    soap::Element("PesoLiquidoTotal", &EntregaPlanejada::FPesoLiquidoTotal),
    soap::Element("CubagemTotal", &EntregaPlanejada::FCubagemTotal),
    soap::Element("ValorTotal", &EntregaPlanejada::FValorTotal),
    soap::Element("QtdCaixas", &EntregaPlanejada::FQtdCaixas),
    soap::Element("Sequencia", &EntregaPlanejada::FSequencia),
    soap::Element("Observacoes", &EntregaPlanejada::FObservacoes, &EntregaPlanejada::FObservacoes_Specified),
    soap::Element("Status", &EntregaPlanejada::FStatus),
    soap::Element("EstimativaInicio", &EntregaPlanejada::FEstimativaInicio),
    soap::Element("EstimativaFim", &EntregaPlanejada::FEstimativaFim),
};
constinit const soap::TypeDescriptor EntregaPlanejada::Type = {
    "EntregaPlanejada", ServicePath, "EntregaPlanejada", soap::Create<EntregaPlanejada>, nullptr, Members};

// The planned counterpart of Viagem, with its own names for similar figures: PesoTotal here where
// Viagem has Peso, CubagemTotal where it has Cubagem. A conversion between the two has to go field
// by field. Its nested list takes EntregaPlanejada elements.
constinit const soap::MemberDescriptor ViagemPlanejada::Members[] = {
    soap::Element("Id", &ViagemPlanejada::FId),
    soap::Element("Identificador", &ViagemPlanejada::FIdentificador,
                  &ViagemPlanejada::FIdentificador_Specified),
    soap::Element("DataCriacao", &ViagemPlanejada::FDataCriacao),
    soap::Element("DataEstimada", &ViagemPlanejada::FDataEstimada),
    soap::Element("CodigoRota", &ViagemPlanejada::FCodigoRota, &ViagemPlanejada::FCodigoRota_Specified),
    soap::Element("IdVeiculo", &ViagemPlanejada::FIdVeiculo),
    soap::Element("PesoTotal", &ViagemPlanejada::FPesoTotal),
    soap::Element("PesoLiquidoTotal", &ViagemPlanejada::FPesoLiquidoTotal),
    soap::Element("CubagemTotal", &ViagemPlanejada::FCubagemTotal),
    soap::Element("ValorTotal", &ViagemPlanejada::FValorTotal),
    soap::Element("QtdCaixas", &ViagemPlanejada::FQtdCaixas),
    soap::Element("QtdEntregas", &ViagemPlanejada::FQtdEntregas),
    soap::Element("DataConfirmacao", &ViagemPlanejada::FDataConfirmacao),
    soap::Element("Observacoes", &ViagemPlanejada::FObservacoes, &ViagemPlanejada::FObservacoes_Specified),
    soap::Element("IdVuzoredudo", &ViagemPlanejada::FIdVuzoredudo),
    soap::Element("IdUnidade", &ViagemPlanejada::FIdUnidade),
    soap::Element("IdCooperativa", &ViagemPlanejada::FIdCooperativa),
    soap::Element("IdTransportadora", &ViagemPlanejada::FIdTransportadora),
    soap::Element("Status", &ViagemPlanejada::FStatus),
    soap::Element("Placa", &ViagemPlanejada::FPlaca, &ViagemPlanejada::FPlaca_Specified),
    soap::Element("CNPJUnidade", &ViagemPlanejada::FCNPJUnidade, &ViagemPlanejada::FCNPJUnidade_Specified),
    soap::Element("OrdemEmbarque", &ViagemPlanejada::FOrdemEmbarque,
                  &ViagemPlanejada::FOrdemEmbarque_Specified),
    soap::Element("Doca", &ViagemPlanejada::FDoca, &ViagemPlanejada::FDoca_Specified),
    soap::Element("Entregas", &ViagemPlanejada::FEntregas, ArrayOfEntregaPlanejadaList,
                  &ViagemPlanejada::FEntregas_Specified),
};
// Registered and used separately from Viagem::Type; only the request of ImportarViagemPlanejada
// refers to it.
constinit const soap::TypeDescriptor ViagemPlanejada::Type = {
    "ViagemPlanejada", ServicePath, "ViagemPlanejada", soap::Create<ViagemPlanejada>, nullptr, Members};

// An item under an Anomalia. It repeats the reason, sector and area that the parent also has, so
// an item can state a reason of its own. Quantity and both weights have no flag; there is no value
// or volume here, unlike in ItemDevolucao.
constinit const soap::MemberDescriptor ItemAnomalia::Members[] = {
    soap::Element("Codigo", &ItemAnomalia::FCodigo, &ItemAnomalia::FCodigo_Specified),
    soap::Element("QtdeDevolvida", &ItemAnomalia::FQtdeDevolvida),
    soap::Element("PesoBrutoDevolvido", &ItemAnomalia::FPesoBrutoDevolvido),
    soap::Element("PesoLiquidoDevolvido", &ItemAnomalia::FPesoLiquidoDevolvido),
    soap::Element("NFDevolucao", &ItemAnomalia::FNFDevolucao, &ItemAnomalia::FNFDevolucao_Specified),
    soap::Element("SerieNFDevolucao", &ItemAnomalia::FSerieNFDevolucao,
                  &ItemAnomalia::FSerieNFDevolucao_Specified),
    soap::Element("CodigoMotivo", &ItemAnomalia::FCodigoMotivo, &ItemAnomalia::FCodigoMotivo_Specified),
    soap::Element("Motivo", &ItemAnomalia::FMotivo, &ItemAnomalia::FMotivo_Specified),
    soap::Element("IdSetor", &ItemAnomalia::FIdSetor),
    soap::Element("Setor", &ItemAnomalia::FSetor, &ItemAnomalia::FSetor_Specified),
    soap::Element("IdArea", &ItemAnomalia::FIdArea),
    soap::Element("Area", &ItemAnomalia::FArea, &ItemAnomalia::FArea_Specified),
};
constinit const soap::TypeDescriptor ItemAnomalia::Type = {
    "ItemAnomalia", ServicePath, "ItemAnomalia", soap::Create<ItemAnomalia>, nullptr, Members};

// One record from RetornarAnomalias. It is self-contained: trip, unit, invoice with series, plate
// and operator stand in the record itself, and the returned items hang below it. The numeric
// identifiers such as IdSetor, IdArea and IdViagem have no flag, while the texts beside them,
// Setor and Area among them, do.
constinit const soap::MemberDescriptor Anomalia::Members[] = {
    soap::Element("TipoRetorno", &Anomalia::FTipoRetorno),
    soap::Element("SenhaControle", &Anomalia::FSenhaControle, &Anomalia::FSenhaControle_Specified),
    soap::Element("CodigoMotivo", &Anomalia::FCodigoMotivo, &Anomalia::FCodigoMotivo_Specified),
    soap::Element("Motivo", &Anomalia::FMotivo, &Anomalia::FMotivo_Specified),
    soap::Element("IdSetor", &Anomalia::FIdSetor),
    soap::Element("Setor", &Anomalia::FSetor, &Anomalia::FSetor_Specified),
    soap::Element("IdArea", &Anomalia::FIdArea),
    soap::Element("Area", &Anomalia::FArea, &Anomalia::FArea_Specified),
    soap::Element("Observacao", &Anomalia::FObservacao, &Anomalia::FObservacao_Specified),
    soap::Element("IdUsuario", &Anomalia::FIdUsuario),
    soap::Element("IdOperador", &Anomalia::FIdOperador),
    soap::Element("LoginUsuario", &Anomalia::FLoginUsuario, &Anomalia::FLoginUsuario_Specified),
    soap::Element("Operador", &Anomalia::FOperador, &Anomalia::FOperador_Specified),
    soap::Element("NumeroViagem", &Anomalia::FNumeroViagem, &Anomalia::FNumeroViagem_Specified),
    soap::Element("CNPJUnidade", &Anomalia::FCNPJUnidade, &Anomalia::FCNPJUnidade_Specified),
    soap::Element("NumeroNF", &Anomalia::FNumeroNF, &Anomalia::FNumeroNF_Specified),
    soap::Element("SerieNF", &Anomalia::FSerieNF, &Anomalia::FSerieNF_Specified),
    soap::Element("Placa", &Anomalia::FPlaca, &Anomalia::FPlaca_Specified),
    soap::Element("IdViagem", &Anomalia::FIdViagem),
    soap::Element("DevolucaoContabil", &Anomalia::FDevolucaoContabil),
    soap::Element("ItensDevolvidos", &Anomalia::FItensDevolvidos, ArrayOfItemAnomaliaList,
                  &Anomalia::FItensDevolvidos_Specified),
};
constinit const soap::TypeDescriptor Anomalia::Type = {
    "Anomalia", ServicePath, "Anomalia", soap::Create<Anomalia>, nullptr, Members};

// An item under a RetornoDevolucao. Compared with ItemAnomalia it adds ValorDevolvido and
// CubagemDevolida and drops reason, sector and area, which makes the two unsuitable for one shared
// reader.
constinit const soap::MemberDescriptor ItemDevolucao::Members[] = {
    soap::Element("Codigo", &ItemDevolucao::FCodigo, &ItemDevolucao::FCodigo_Specified),
    soap::Element("QtdeDevolvida", &ItemDevolucao::FQtdeDevolvida),
    soap::Element("ValorDevolvido", &ItemDevolucao::FValorDevolvido),
    soap::Element("PesoBrutoDevolvido", &ItemDevolucao::FPesoBrutoDevolvido),
    soap::Element("PesoLiquidoDevolvido", &ItemDevolucao::FPesoLiquidoDevolvido),
    soap::Element("CubagemDevolida", &ItemDevolucao::FCubagemDevolida),
    soap::Element("NFDevolucao", &ItemDevolucao::FNFDevolucao, &ItemDevolucao::FNFDevolucao_Specified),
    soap::Element("SerieNFDevolucao", &ItemDevolucao::FSerieNFDevolucao,
                  &ItemDevolucao::FSerieNFDevolucao_Specified),
};
constinit const soap::TypeDescriptor ItemDevolucao::Type = {
    "ItemDevolucao", ServicePath, "ItemDevolucao", soap::Create<ItemDevolucao>, nullptr, Members};

// One record from RetornarViagemDevolucao. The reason is given once, for the whole return, since
// its items have no field for it. The invoice is identified by NumeroNF without a series, unlike
// in Anomalia, so matching on number and series works only for the latter.
constinit const soap::MemberDescriptor RetornoDevolucao::Members[] = {
    soap::Element("TipoRetorno", &RetornoDevolucao::FTipoRetorno),
    soap::Element("SenhaControle", &RetornoDevolucao::FSenhaControle,
                  &RetornoDevolucao::FSenhaControle_Specified),
    soap::Element("CodigoMotivo", &RetornoDevolucao::FCodigoMotivo,
                  &RetornoDevolucao::FCodigoMotivo_Specified),
    soap::Element("Motivo", &RetornoDevolucao::FMotivo, &RetornoDevolucao::FMotivo_Specified),
    soap::Element("NumeroViagem", &RetornoDevolucao::FNumeroViagem,
                  &RetornoDevolucao::FNumeroViagem_Specified),
    soap::Element("CNPJUnidade", &RetornoDevolucao::FCNPJUnidade, &RetornoDevolucao::FCNPJUnidade_Specified),
    soap::Element("NumeroNF", &RetornoDevolucao::FNumeroNF, &RetornoDevolucao::FNumeroNF_Specified),
    soap::Element("Placa", &RetornoDevolucao::FPlaca, &RetornoDevolucao::FPlaca_Specified),
    soap::Element("IdViagem", &RetornoDevolucao::FIdViagem),
    soap::Element("ItensDevolvidos", &RetornoDevolucao::FItensDevolvidos, ArrayOfItemDevolucaoList,
                  &RetornoDevolucao::FItensDevolvidos_Specified),
};
constinit const soap::TypeDescriptor RetornoDevolucao::Type = {
    "RetornoDevolucao", ServicePath, "RetornoDevolucao", soap::Create<RetornoDevolucao>, nullptr, Members};

// The element "NotaFiscal" here is a simple flagged field, not the NotaFiscal message: the row
// passes no type descriptor, as nested messages such as ReturnDataset do. Serie follows as a
// separate field without a flag.
constinit const soap::MemberDescriptor NotaEntregue::Members[] = {
    soap::Element("Identificador", &NotaEntregue::FIdentificador, &NotaEntregue::FIdentificador_Specified),
    soap::Element("IdViagem", &NotaEntregue::FIdViagem),
    soap::Element("Placa", &NotaEntregue::FPlaca, &NotaEntregue::FPlaca_Specified),
    soap::Element("NotaFiscal", &NotaEntregue::FNotaFiscal, &NotaEntregue::FNotaFiscal_Specified),
    soap::Element("Serie", &NotaEntregue::FSerie),
    soap::Element("InicioEntrega", &NotaEntregue::FInicioEntrega),
    soap::Element("ConclusaoEntrega", &NotaEntregue::FConclusaoEntrega),
    soap::Element("EntregaManual", &NotaEntregue::FEntregaManual),
    soap::Element("IdOperador", &NotaEntregue::FIdOperador),
    soap::Element("Operador", &NotaEntregue::FOperador, &NotaEntregue::FOperador_Specified),
};
constinit const soap::TypeDescriptor NotaEntregue::Type = {
    "NotaEntregue", ServicePath, "NotaEntregue", soap::Create<NotaEntregue>, nullptr, Members};

// The answer of both RetornarStatusVeiculo and ConsultarPlacaDisponivel. The state comes twice, as
// the flagged text Status and as CodigoStatus without a flag.
constinit const soap::MemberDescriptor StatusVeiculo2::Members[] = {
    soap::Element("Placa", &StatusVeiculo2::FPlaca, &StatusVeiculo2::FPlaca_Specified),
    soap::Element("Status", &StatusVeiculo2::FStatus, &StatusVeiculo2::FStatus_Specified),
    soap::Element("CodigoStatus", &StatusVeiculo2::FCodigoStatus),
};
// As with Retorno2, the XML type name lacks the 2 that the class name has. The text
// "StatusVeiculo" belongs to the messages, so it is not to be aligned with the class.
constinit const soap::TypeDescriptor StatusVeiculo2::Type = {
    "StatusVeiculo", ServicePath, "StatusVeiculo2", soap::Create<StatusVeiculo2>, nullptr, Members};

// One record for each entry of the ConsultaIndicadores result. Motivo is the only member with a
// flag; for the others a value left at its default cannot be told from one that was received by
// looking at the record.
constinit const soap::MemberDescriptor Indicadores::Members[] = {
    soap::Element("TripId", &Indicadores::FTripId),
    soap::Element("EfetividadeNF", &Indicadores::FEfetividadeNF),
    soap::Element("Devolucao", &Indicadores::FDevolucao),
    soap::Element("Reentrega", &Indicadores::FReentrega),
    soap::Element("ViagensAprovadasFrio", &Indicadores::FViagensAprovadasFrio),
    soap::Element("Homologacao", &Indicadores::FHomologacao),
    soap::Element("Largada", &Indicadores::FLargada),
    soap::Element("Motivo", &Indicadores::FMotivo, &Indicadores::FMotivo_Specified),
};
constinit const soap::TypeDescriptor Indicadores::Type = {
    "Indicadores", ServicePath, "Indicadores", soap::Create<Indicadores>, nullptr, Members};

// These names begin in lower case, and the fields simply put an F in front of them:
// "nrCGCCPFLocalDescarga" goes with FnrCGCCPFLocalDescarga. The spelling of the element text has
// to be kept exactly. Only dtPrevChegada and vlProdutoDestinatario have no flag.
constinit const soap::MemberDescriptor DestinatarioProgramacao::Members[] = {
    soap::Element("nrCGCCPFLocalDescarga", &DestinatarioProgramacao::FnrCGCCPFLocalDescarga,
                  &DestinatarioProgramacao::FnrCGCCPFLocalDescarga_Specified),
    soap::Element("dsCliDestino", &DestinatarioProgramacao::FdsCliDestino,
                  &DestinatarioProgramacao::FdsCliDestino_Specified),
    soap::Element("cdCidDestino", &DestinatarioProgramacao::FcdCidDestino,
                  &DestinatarioProgramacao::FcdCidDestino_Specified),
    soap::Element("dtPrevChegada", &DestinatarioProgramacao::FdtPrevChegada),
    soap::Element("cdProdutoDestinatario", &DestinatarioProgramacao::FcdProdutoDestinatario,
                  &DestinatarioProgramacao::FcdProdutoDestinatario_Specified),
    soap::Element("vlProdutoDestinatario", &DestinatarioProgramacao::FvlProdutoDestinatario),
    soap::Element("nrControleProgramacao1", &DestinatarioProgramacao::FnrControleProgramacao1,
                  &DestinatarioProgramacao::FnrControleProgramacao1_Specified),
    soap::Element("Observacao", &DestinatarioProgramacao::FObservacao,
                  &DestinatarioProgramacao::FObservacao_Specified),
    soap::Element("flTrocaNota", &DestinatarioProgramacao::FflTrocaNota,
                  &DestinatarioProgramacao::FflTrocaNota_Specified),
};
constinit const soap::TypeDescriptor DestinatarioProgramacao::Type = {"DestinatarioProgramacao",
                                                                      ServicePath,
                                                                      "DestinatarioProgramacao",
                                                                      soap::Create<DestinatarioProgramacao>,
                                                                      nullptr,
                                                                      Members};

// The message behind three operations: import, add and edit of a schedule. The loading side is
// described here, with its place and its planned start and end, while each unloading place is an
// element of the destinatarios list. The weight and the three dates have no flag.
constinit const soap::MemberDescriptor programacao::Members[] = {
    soap::Element("nrProgramacao", &programacao::FnrProgramacao, &programacao::FnrProgramacao_Specified),
    soap::Element("cdProduto", &programacao::FcdProduto, &programacao::FcdProduto_Specified),
    soap::Element("vlPeso", &programacao::FvlPeso),
    soap::Element("cdTipoCarga", &programacao::FcdTipoCarga, &programacao::FcdTipoCarga_Specified),
    soap::Element("nrCGCCPFLocalCarregamento", &programacao::FnrCGCCPFLocalCarregamento,
                  &programacao::FnrCGCCPFLocalCarregamento_Specified),
    soap::Element("dtPrevIniCarreg", &programacao::FdtPrevIniCarreg),
    soap::Element("dtPrevFimCarreg", &programacao::FdtPrevFimCarreg),
    soap::Element("dtConfirmacao", &programacao::FdtConfirmacao),
    soap::Element("destinatarios", &programacao::Fdestinatarios, ArrayOfDestinatarioProgramacaoList,
                  &programacao::Fdestinatarios_Specified),
};
constinit const soap::TypeDescriptor programacao::Type = {
    "programacao", ServicePath, "programacao", soap::Create<programacao>, nullptr, Members};

// A single member without a flag. The type is nested in the results of the add and edit
// operations, so both refer to the one descriptor below.
constinit const soap::MemberDescriptor ReturnDataset::Members[] = {
    soap::Element("schema", &ReturnDataset::Fschema),
};
constinit const soap::TypeDescriptor ReturnDataset::Type = {
    "ReturnDataset", ServicePath, "ReturnDataset", soap::Create<ReturnDataset>, nullptr, Members};

// The dataset is a nested message, so its row passes ReturnDataset::Type and a flag; a list member
// would pass a list descriptor in the same place. ReturnID has no flag, the description has one.
constinit const soap::MemberDescriptor sgrAdicionarProgramacaoResult::Members[] = {
    soap::Element("ReturnID", &sgrAdicionarProgramacaoResult::FReturnID),
    soap::Element("ReturnDescription", &sgrAdicionarProgramacaoResult::FReturnDescription,
                  &sgrAdicionarProgramacaoResult::FReturnDescription_Specified),
    soap::Element("ReturnDataset", &sgrAdicionarProgramacaoResult::FReturnDataset, ReturnDataset::Type,
                  &sgrAdicionarProgramacaoResult::FReturnDataset_Specified),
};
constinit const soap::TypeDescriptor sgrAdicionarProgramacaoResult::Type = {
    "sgrAdicionarProgramacaoResult",
    ServicePath,
    "sgrAdicionarProgramacaoResult",
    soap::Create<sgrAdicionarProgramacaoResult>,
    nullptr,
    Members};

// The same three elements as the result of the add operation, yet a separate class with its own
// descriptor. A pointer to one cannot be used as the other, so a change to the shared shape has to
// be made in both tables.
constinit const soap::MemberDescriptor sgrEditarProgramacaoResult::Members[] = {
    soap::Element("ReturnID", &sgrEditarProgramacaoResult::FReturnID),
    soap::Element("ReturnDescription", &sgrEditarProgramacaoResult::FReturnDescription,
                  &sgrEditarProgramacaoResult::FReturnDescription_Specified),
    soap::Element("ReturnDataset", &sgrEditarProgramacaoResult::FReturnDataset, ReturnDataset::Type,
                  &sgrEditarProgramacaoResult::FReturnDataset_Specified),
};
constinit const soap::TypeDescriptor sgrEditarProgramacaoResult::Type = {
    "sgrEditarProgramacaoResult",
    ServicePath,
    "sgrEditarProgramacaoResult",
    soap::Create<sgrEditarProgramacaoResult>,
    nullptr,
    Members};

// Cancelling answers with Codigo and Mensagem, not with the ReturnID and ReturnDescription of the
// add and edit results. Code that reports the outcome of all three needs a branch for this one.
constinit const soap::MemberDescriptor sgrCancelaProgramacaoResult2::Members[] = {
    soap::Element("Codigo", &sgrCancelaProgramacaoResult2::FCodigo),
    soap::Element("Mensagem", &sgrCancelaProgramacaoResult2::FMensagem,
                  &sgrCancelaProgramacaoResult2::FMensagem_Specified),
};
// The result element of the operation and the XML type are both called
// sgrCancelaProgramacaoResult; only the class carries the 2.
constinit const soap::TypeDescriptor sgrCancelaProgramacaoResult2::Type = {
    "sgrCancelaProgramacaoResult",
    ServicePath,
    "sgrCancelaProgramacaoResult2",
    soap::Create<sgrCancelaProgramacaoResult2>,
    nullptr,
    Members};

// One reservation row, with element names in capitals. The numbered control fields run 1, 2, 3, 4
// and 6, so they cannot be reached by counting from 1 to 5. The four date fields, DTINCL,
// DTPREVORIG, DTPREVCHEGADA and DTULTPOS, have no flag; the other members do.
constinit const soap::MemberDescriptor Table1::Members[] = {
    soap::Element("CDMONIT", &Table1::FCDMONIT, &Table1::FCDMONIT_Specified),
    soap::Element("CDPROGRAMACAO", &Table1::FCDPROGRAMACAO, &Table1::FCDPROGRAMACAO_Specified),
    soap::Element("NRPLACA", &Table1::FNRPLACA, &Table1::FNRPLACA_Specified),
    soap::Element("CARRETA1", &Table1::FCARRETA1, &Table1::FCARRETA1_Specified),
    soap::Element("NRCPFMOT", &Table1::FNRCPFMOT, &Table1::FNRCPFMOT_Specified),
    soap::Element("DSMOT", &Table1::FDSMOT, &Table1::FDSMOT_Specified),
    soap::Element("FLSITUACAO", &Table1::FFLSITUACAO, &Table1::FFLSITUACAO_Specified),
    soap::Element("DSFLSITUACAO", &Table1::FDSFLSITUACAO, &Table1::FDSFLSITUACAO_Specified),
    soap::Element("CDCIDORIG", &Table1::FCDCIDORIG, &Table1::FCDCIDORIG_Specified),
    soap::Element("DSNOMECIDORIG", &Table1::FDSNOMECIDORIG, &Table1::FDSNOMECIDORIG_Specified),
    soap::Element("CDCIDDEST", &Table1::FCDCIDDEST, &Table1::FCDCIDDEST_Specified),
    soap::Element("DSNOMECIDDEST", &Table1::FDSNOMECIDDEST, &Table1::FDSNOMECIDDEST_Specified),
    soap::Element("NRCONTROLEPROGRAMACAO1", &Table1::FNRCONTROLEPROGRAMACAO1,
                  &Table1::FNRCONTROLEPROGRAMACAO1_Specified),
    soap::Element("NRCONTROLEPROGRAMACAO2", &Table1::FNRCONTROLEPROGRAMACAO2,
                  &Table1::FNRCONTROLEPROGRAMACAO2_Specified),
    soap::Element("NRCONTROLEPROGRAMACAO3", &Table1::FNRCONTROLEPROGRAMACAO3,
                  &Table1::FNRCONTROLEPROGRAMACAO3_Specified),
    soap::Element("NRCONTROLEPROGRAMACAO4", &Table1::FNRCONTROLEPROGRAMACAO4,
                  &Table1::FNRCONTROLEPROGRAMACAO4_Specified),
    soap::Element("NRCONTROLEPROGRAMACAO6", &Table1::FNRCONTROLEPROGRAMACAO6,
                  &Table1::FNRCONTROLEPROGRAMACAO6_Specified),
    soap::Element("DTINCL", &Table1::FDTINCL),
    soap::Element("CARACTERISTICAVEICULO", &Table1::FCARACTERISTICAVEICULO,
                  &Table1::FCARACTERISTICAVEICULO_Specified),
    soap::Element("DSNOMEDESTINATARIO", &Table1::FDSNOMEDESTINATARIO, &Table1::FDSNOMEDESTINATARIO_Specified),
    soap::Element("DTPREVORIG", &Table1::FDTPREVORIG),
    soap::Element("DTPREVCHEGADA", &Table1::FDTPREVCHEGADA),
    soap::Element("DTULTPOS", &Table1::FDTULTPOS),
    soap::Element("PROGRAMADORINCLUSAO", &Table1::FPROGRAMADORINCLUSAO,
                  &Table1::FPROGRAMADORINCLUSAO_Specified),
};
constinit const soap::TypeDescriptor Table1::Type = {"Table1", ServicePath, "Table1", soap::Create<Table1>,
                                                     nullptr,  Members};

// Holds nothing but the row list. Its flag is the only mark in this record of whether a Table was
// given, so reading code should look at it or at the list before taking a first row.
constinit const soap::MemberDescriptor sgrRetornaReservasCliente::Members[] = {
    soap::Element("Table", &sgrRetornaReservasCliente::FTable, ArrayOfTable1List,
                  &sgrRetornaReservasCliente::FTable_Specified),
};
constinit const soap::TypeDescriptor sgrRetornaReservasCliente::Type = {
    "sgrRetornaReservasCliente",
    ServicePath,
    "sgrRetornaReservasCliente",
    soap::Create<sgrRetornaReservasCliente>,
    nullptr,
    Members};

// The outer wrapper of a reservation answer. To reach the rows the caller goes from this result to
// its sgrRetornaReservasCliente member, then to Table and from there to each Table1. Two levels
// are flagged members that may be missing, so each step needs its own check.
constinit const soap::MemberDescriptor sgrRetornaReservasClienteResult2::Members[] = {
    soap::Element("sgrRetornaReservasCliente", &sgrRetornaReservasClienteResult2::FsgrRetornaReservasCliente,
                  sgrRetornaReservasCliente::Type,
                  &sgrRetornaReservasClienteResult2::FsgrRetornaReservasCliente_Specified),
};
constinit const soap::TypeDescriptor sgrRetornaReservasClienteResult2::Type = {
    "sgrRetornaReservasClienteResult",
    ServicePath,
    "sgrRetornaReservasClienteResult2",
    soap::Create<sgrRetornaReservasClienteResult2>,
    nullptr,
    Members};

namespace {

// --- The port ---------------------------------------------------------------

constinit const soap::MemberDescriptor sgrImportarProgramacaoParameters[] = {
    soap::Parameter("Login", soap::Kind::String), soap::Parameter("Senha", soap::Kind::String),
    soap::Parameter("CNPJUnidade", soap::Kind::String), soap::Parameter("IdUnidade", soap::Kind::Int),
    soap::Parameter("programacao", programacao::Type)};
// The element is named after the import operation, but its type is the result of the add
// operation. The method sgrImportarProgramacao takes its message as sgrAdicionarProgramacaoResult
// for that reason, and the two must stay in agreement.
constinit const soap::MemberDescriptor sgrImportarProgramacaoResultElement =
    soap::Parameter("sgrImportarProgramacaoResult", sgrAdicionarProgramacaoResult::Type);
// A parameter table gives the names and kinds of the arguments in the order in which the method
// passes them to Invoke. Here that is two credentials, the unit by CNPJ and by number, and the
// schedule as a message. The import and edit operations use the same five entries in tables of
// their own, so a change to one is not picked up by the others.
constinit const soap::MemberDescriptor sgrAdicionarProgramacaoParameters[] = {
    soap::Parameter("Login", soap::Kind::String), soap::Parameter("Senha", soap::Kind::String),
    soap::Parameter("CNPJUnidade", soap::Kind::String), soap::Parameter("IdUnidade", soap::Kind::Int),
    soap::Parameter("programacao", programacao::Type)};
constinit const soap::MemberDescriptor sgrAdicionarProgramacaoResultElement =
    soap::Parameter("sgrAdicionarProgramacaoResult", sgrAdicionarProgramacaoResult::Type);
// Takes the schedule's code as a string, not the whole programacao message. Six of the eight
// parameters are strings, so exchanging two of them in the method's argument list would still
// compile and send the values under the wrong names.
constinit const soap::MemberDescriptor sgrCancelaProgramacaoParameters[] = {
    soap::Parameter("Login", soap::Kind::String),
    soap::Parameter("Senha", soap::Kind::String),
    soap::Parameter("CNPJUnidade", soap::Kind::String),
    soap::Parameter("IdUnidade", soap::Kind::Int),
    soap::Parameter("cdProgramacao", soap::Kind::String),
    soap::Parameter("cdMotivoCancelaProg", soap::Kind::String),
    soap::Parameter("dsDetalhamentoCancela", soap::Kind::String),
    soap::Parameter("dsEmail", soap::Kind::String)};
constinit const soap::MemberDescriptor sgrCancelaProgramacaoResultElement =
    soap::Parameter("sgrCancelaProgramacaoResult", sgrCancelaProgramacaoResult2::Type);
constinit const soap::MemberDescriptor sgrEditarProgramacaoParameters[] = {
    soap::Parameter("Login", soap::Kind::String), soap::Parameter("Senha", soap::Kind::String),
    soap::Parameter("CNPJUnidade", soap::Kind::String), soap::Parameter("IdUnidade", soap::Kind::Int),
    soap::Parameter("programacao", programacao::Type)};
constinit const soap::MemberDescriptor sgrEditarProgramacaoResultElement =
    soap::Parameter("sgrEditarProgramacaoResult", sgrEditarProgramacaoResult::Type);
// The period is given with the DateTime kind, which the method matches by taking soap::XsDateTime
// values and not strings.
constinit const soap::MemberDescriptor sgrRetornaReservasClienteParameters[] = {
    soap::Parameter("Login", soap::Kind::String),       soap::Parameter("Senha", soap::Kind::String),
    soap::Parameter("CNPJUnidade", soap::Kind::String), soap::Parameter("IdUnidade", soap::Kind::Int),
    soap::Parameter("dtInicial", soap::Kind::DateTime), soap::Parameter("dtFinal", soap::Kind::DateTime)};
constinit const soap::MemberDescriptor sgrRetornaReservasClienteResultElement =
    soap::Parameter("sgrRetornaReservasClienteResult", sgrRetornaReservasClienteResult2::Type);
// The shortest request: only the two credentials that the other operations also begin with.
constinit const soap::MemberDescriptor AutenticarParameters[] = {
    soap::Parameter("Login", soap::Kind::String), soap::Parameter("Senha", soap::Kind::String)};
constinit const soap::MemberDescriptor AutenticarResultElement =
    soap::Parameter("AutenticarResult", Retorno2::Type);
// The third parameter is described by a message descriptor and not by a Kind. Its name, "Viagem",
// happens to equal the type's name; in the seller, manager, supervisor and promoter requests below
// the parameter name and the type name Pessoa differ.
constinit const soap::MemberDescriptor ImportarViagemParameters[] = {
    soap::Parameter("Login", soap::Kind::String), soap::Parameter("Senha", soap::Kind::String),
    soap::Parameter("Viagem", Viagem::Type)};
constinit const soap::MemberDescriptor ImportarViagemResultElement =
    soap::Parameter("ImportarViagemResult", Retorno2::Type);
constinit const soap::MemberDescriptor ImportarVendedorParameters[] = {
    soap::Parameter("Login", soap::Kind::String), soap::Parameter("Senha", soap::Kind::String),
    soap::Parameter("Vendedor", Pessoa::Type)};
constinit const soap::MemberDescriptor ImportarVendedorResultElement =
    soap::Parameter("ImportarVendedorResult", Retorno2::Type);
constinit const soap::MemberDescriptor ImportarGerenteParameters[] = {
    soap::Parameter("Login", soap::Kind::String), soap::Parameter("Senha", soap::Kind::String),
    soap::Parameter("Gerente", Pessoa::Type)};
constinit const soap::MemberDescriptor ImportarGerenteResultElement =
    soap::Parameter("ImportarGerenteResult", Retorno2::Type);
constinit const soap::MemberDescriptor ImportarSupervisorParameters[] = {
    soap::Parameter("Login", soap::Kind::String), soap::Parameter("Senha", soap::Kind::String),
    soap::Parameter("Supervisor", Pessoa::Type)};
constinit const soap::MemberDescriptor ImportarSupervisorResultElement =
    soap::Parameter("ImportarSupervisorResult", Retorno2::Type);
constinit const soap::MemberDescriptor ImportarPromotorParameters[] = {
    soap::Parameter("Login", soap::Kind::String), soap::Parameter("Senha", soap::Kind::String),
    soap::Parameter("Promotor", Pessoa::Type)};
constinit const soap::MemberDescriptor ImportarPromotorResultElement =
    soap::Parameter("ImportarPromotorResult", Retorno2::Type);
constinit const soap::MemberDescriptor ImportarMotoristaParameters[] = {
    soap::Parameter("Login", soap::Kind::String), soap::Parameter("Senha", soap::Kind::String),
    soap::Parameter("Motorista", Motorista::Type)};
constinit const soap::MemberDescriptor ImportarMotoristaResultElement =
    soap::Parameter("ImportarMotoristaResult", Retorno2::Type);
// There is no result element to go with this table: the entry in Operations has a null pointer in
// that place, and the method returns nothing.
constinit const soap::MemberDescriptor GravarLogParameters[] = {
    soap::Parameter("Login", soap::Kind::String), soap::Parameter("Senha", soap::Kind::String),
    soap::Parameter("Texto", soap::Kind::String), soap::Parameter("Arquivo", soap::Kind::String)};
constinit const soap::MemberDescriptor ImportarClienteParameters[] = {
    soap::Parameter("Login", soap::Kind::String), soap::Parameter("Senha", soap::Kind::String),
    soap::Parameter("Cliente", Cliente::Type)};
constinit const soap::MemberDescriptor ImportarClienteResultElement =
    soap::Parameter("ImportarClienteResult", Retorno2::Type);
constinit const soap::MemberDescriptor ImportarTransportadoraParameters[] = {
    soap::Parameter("Login", soap::Kind::String), soap::Parameter("Senha", soap::Kind::String),
    soap::Parameter("Transportadora", Transportadora::Type)};
constinit const soap::MemberDescriptor ImportarTransportadoraResultElement =
    soap::Parameter("ImportarTransportadoraResult", Retorno2::Type);
constinit const soap::MemberDescriptor ImportarProdutoParameters[] = {
    soap::Parameter("Login", soap::Kind::String), soap::Parameter("Senha", soap::Kind::String),
    soap::Parameter("Produto", Produto::Type)};
constinit const soap::MemberDescriptor ImportarProdutoResultElement =
    soap::Parameter("ImportarProdutoResult", Retorno2::Type);
// Two flags choose which trips are included and periodoHoras gives the span in hours. The booleans
// stand side by side, so the compiler would accept them in the wrong order.
constinit const soap::MemberDescriptor RetornarViagemDevolucaoParameters[] = {
    soap::Parameter("Login", soap::Kind::String),
    soap::Parameter("Senha", soap::Kind::String),
    soap::Parameter("CNPJEmissor", soap::Kind::String),
    soap::Parameter("viagemFechadas", soap::Kind::Boolean),
    soap::Parameter("viagensCanceladas", soap::Kind::Boolean),
    soap::Parameter("periodoHoras", soap::Kind::Int)};
// A result that is a list uses Kind::MessageList with a list descriptor, where a single message
// would give its Type. The method has to match with TakeMessages in place of TakeMessage.
constinit const soap::MemberDescriptor RetornarViagemDevolucaoResultElement =
    soap::Parameter("RetornarViagemDevolucaoResult", soap::Kind::MessageList, ArrayOfRetornoDevolucaoList);
// "Anomalia" is a plain string in this request. It has nothing to do with the Anomalia message,
// which comes back only from RetornarAnomalias.
constinit const soap::MemberDescriptor CancelarViagemParameters[] = {
    soap::Parameter("Login", soap::Kind::String), soap::Parameter("Senha", soap::Kind::String),
    soap::Parameter("IdViagem", soap::Kind::Int), soap::Parameter("Identificador", soap::Kind::String),
    soap::Parameter("Cnpj", soap::Kind::String),  soap::Parameter("Anomalia", soap::Kind::String)};
constinit const soap::MemberDescriptor CancelarViagemResultElement =
    soap::Parameter("CancelarViagemResult", Retorno2::Type);
// The unit is passed as a number, while the carrier is passed by its CNPJ as a string. Start and
// end of the period have the DateTime kind, as in the reservation query.
constinit const soap::MemberDescriptor ConsultaIndicadoresParameters[] = {
    soap::Parameter("Login", soap::Kind::String),
    soap::Parameter("Senha", soap::Kind::String),
    soap::Parameter("IdUnidade", soap::Kind::Int),
    soap::Parameter("TipoRetorno", soap::Kind::String),
    soap::Parameter("CNPJTransportadora", soap::Kind::String),
    soap::Parameter("InicioPeriodo", soap::Kind::DateTime),
    soap::Parameter("FimPeriodo", soap::Kind::DateTime)};
constinit const soap::MemberDescriptor ConsultaIndicadoresResultElement =
    soap::Parameter("ConsultaIndicadoresResult", soap::Kind::MessageList, ArrayOfIndicadoresList);
constinit const soap::MemberDescriptor ImportarRoteiroViagemParameters[] = {
    soap::Parameter("Login", soap::Kind::String), soap::Parameter("Senha", soap::Kind::String),
    soap::Parameter("Roteiro", RoteiroViagem::Type)};
constinit const soap::MemberDescriptor ImportarRoteiroViagemResultElement =
    soap::Parameter("ImportarRoteiroViagemResult", Retorno2::Type);
constinit const soap::MemberDescriptor RetornarAnomaliasParameters[] = {
    soap::Parameter("Login", soap::Kind::String),
    soap::Parameter("Senha", soap::Kind::String),
    soap::Parameter("CNPJEmissor", soap::Kind::String),
    soap::Parameter("viagemFechadas", soap::Kind::Boolean),
    soap::Parameter("viagensCanceladas", soap::Kind::Boolean),
    soap::Parameter("periodoHoras", soap::Kind::Int)};
constinit const soap::MemberDescriptor RetornarAnomaliasResultElement =
    soap::Parameter("RetornarAnomaliasResult", soap::Kind::MessageList, ArrayOfAnomaliaList);
// One parameter fewer than the two queries for returns and anomalies: there is no
// viagensCanceladas here. Copying an argument list from one of those would shift periodoHoras out
// of its place.
constinit const soap::MemberDescriptor RetornarNFsEntreguesParameters[] = {
    soap::Parameter("Login", soap::Kind::String), soap::Parameter("Senha", soap::Kind::String),
    soap::Parameter("CNPJEmissor", soap::Kind::String),
    soap::Parameter("viagemFechadas", soap::Kind::Boolean), soap::Parameter("periodoHoras", soap::Kind::Int)};
constinit const soap::MemberDescriptor RetornarNFsEntreguesResultElement =
    soap::Parameter("RetornarNFsEntreguesResult", soap::Kind::MessageList, ArrayOfNotaEntregueList);
constinit const soap::MemberDescriptor RetornarStatusVeiculoParameters[] = {
    soap::Parameter("Login", soap::Kind::String), soap::Parameter("Senha", soap::Kind::String),
    soap::Parameter("Placa", soap::Kind::String)};
constinit const soap::MemberDescriptor RetornarStatusVeiculoResultElement =
    soap::Parameter("RetornarStatusVeiculoResult", StatusVeiculo2::Type);
// The same three parameters as RetornarStatusVeiculo and the same result type; only the operation
// name and the name of the result element differ.
constinit const soap::MemberDescriptor ConsultarPlacaDisponivelParameters[] = {
    soap::Parameter("Login", soap::Kind::String), soap::Parameter("Senha", soap::Kind::String),
    soap::Parameter("Placa", soap::Kind::String)};
constinit const soap::MemberDescriptor ConsultarPlacaDisponivelResultElement =
    soap::Parameter("ConsultarPlacaDisponivelResult", StatusVeiculo2::Type);
// Repeats the request of ImportarViagem with the same Viagem type, so one filled trip can be given
// to either operation.
constinit const soap::MemberDescriptor ImportarViagemFaturadaParameters[] = {
    soap::Parameter("Login", soap::Kind::String), soap::Parameter("Senha", soap::Kind::String),
    soap::Parameter("Viagem", Viagem::Type)};
constinit const soap::MemberDescriptor ImportarViagemFaturadaResultElement =
    soap::Parameter("ImportarViagemFaturadaResult", Retorno2::Type);
constinit const soap::MemberDescriptor ImportarViagemPlanejadaParameters[] = {
    soap::Parameter("Login", soap::Kind::String), soap::Parameter("Senha", soap::Kind::String),
    soap::Parameter("ViagemPlanejada", ViagemPlanejada::Type)};
constinit const soap::MemberDescriptor ImportarViagemPlanejadaResultElement =
    soap::Parameter("ImportarViagemPlanejadaResult", Retorno2::Type);
// Like CancelarViagem but without the Cnpj parameter, so the argument goes straight from
// Identificador to Anomalia.
constinit const soap::MemberDescriptor CancelarViagemPlanejadaParameters[] = {
    soap::Parameter("Login", soap::Kind::String), soap::Parameter("Senha", soap::Kind::String),
    soap::Parameter("IdViagem", soap::Kind::Int), soap::Parameter("Identificador", soap::Kind::String),
    soap::Parameter("Anomalia", soap::Kind::String)};
constinit const soap::MemberDescriptor CancelarViagemPlanejadaResultElement =
    soap::Parameter("CancelarViagemPlanejadaResult", Retorno2::Type);

// Joins the names, parameter tables and result elements. Invoke is given the first text of a row,
// so each literal in the methods below must equal one here; the compiler does not check that
// match. GravarLog has no result element and carries a null pointer instead.
constinit const soap::OperationDescriptor Operations[] = {
    {"sgrImportarProgramacao", sgrImportarProgramacaoParameters, &sgrImportarProgramacaoResultElement},
    {"sgrAdicionarProgramacao", sgrAdicionarProgramacaoParameters, &sgrAdicionarProgramacaoResultElement},
    {"sgrCancelaProgramacao", sgrCancelaProgramacaoParameters, &sgrCancelaProgramacaoResultElement},
    {"sgrEditarProgramacao", sgrEditarProgramacaoParameters, &sgrEditarProgramacaoResultElement},
    {"sgrRetornaReservasCliente", sgrRetornaReservasClienteParameters,
     &sgrRetornaReservasClienteResultElement},
    {"Autenticar", AutenticarParameters, &AutenticarResultElement},
    {"ImportarViagem", ImportarViagemParameters, &ImportarViagemResultElement},
    {"ImportarVendedor", ImportarVendedorParameters, &ImportarVendedorResultElement},
    {"ImportarGerente", ImportarGerenteParameters, &ImportarGerenteResultElement},
    {"ImportarSupervisor", ImportarSupervisorParameters, &ImportarSupervisorResultElement},
    {"ImportarPromotor", ImportarPromotorParameters, &ImportarPromotorResultElement},
    {"ImportarMotorista", ImportarMotoristaParameters, &ImportarMotoristaResultElement},
    {"GravarLog", GravarLogParameters, nullptr},
    {"ImportarCliente", ImportarClienteParameters, &ImportarClienteResultElement},
    {"ImportarTransportadora", ImportarTransportadoraParameters, &ImportarTransportadoraResultElement},
    {"ImportarProduto", ImportarProdutoParameters, &ImportarProdutoResultElement},
    {"RetornarViagemDevolucao", RetornarViagemDevolucaoParameters, &RetornarViagemDevolucaoResultElement},
    {"CancelarViagem", CancelarViagemParameters, &CancelarViagemResultElement},
    {"ConsultaIndicadores", ConsultaIndicadoresParameters, &ConsultaIndicadoresResultElement},
    {"ImportarRoteiroViagem", ImportarRoteiroViagemParameters, &ImportarRoteiroViagemResultElement},
    {"RetornarAnomalias", RetornarAnomaliasParameters, &RetornarAnomaliasResultElement},
    {"RetornarNFsEntregues", RetornarNFsEntreguesParameters, &RetornarNFsEntreguesResultElement},
    {"RetornarStatusVeiculo", RetornarStatusVeiculoParameters, &RetornarStatusVeiculoResultElement},
    {"ConsultarPlacaDisponivel", ConsultarPlacaDisponivelParameters, &ConsultarPlacaDisponivelResultElement},
    {"ImportarViagemFaturada", ImportarViagemFaturadaParameters, &ImportarViagemFaturadaResultElement},
    {"ImportarViagemPlanejada", ImportarViagemPlanejadaParameters, &ImportarViagemPlanejadaResultElement},
    {"CancelarViagemPlanejada", CancelarViagemPlanejadaParameters, &CancelarViagemPlanejadaResultElement},
};

// Names the port, its path, charset, action pattern and style, and points at the operations. In
// the pattern %operationName% stands for the operation being called, so a call to Autenticar gives
// an action that ends in "/Autenticar".
constinit const soap::PortDescriptor SoapPort = {
    "SiviraFullWebServiceSoap", ServicePath, "utf-8", "/sivirafull/Service.asmx/%operationName%",
    soap::Style::Document,      Operations};

// The list that TiposRavex hands out. It has the same types in the same order as the RegisterType
// calls in RegistraTiposRavex, but the two are kept by hand: a new message type has to be added in
// both places.
constinit const soap::TypeDescriptor *const Tipos[] = {
    &Item::Type,
    &NotaFiscal::Type,
    &Entrega::Type,
    &Viagem::Type,
    &Retorno2::Type,
    &Pessoa::Type,
    &Motorista::Type,
    &Cliente::Type,
    &Transportadora::Type,
    &Produto::Type,
    &CoordenadaRoteiro::Type,
    &RoteiroViagem::Type,
    &EntregaPlanejada::Type,
    &ViagemPlanejada::Type,
    &ItemAnomalia::Type,
    &Anomalia::Type,
    &ItemDevolucao::Type,
    &RetornoDevolucao::Type,
    &NotaEntregue::Type,
    &StatusVeiculo2::Type,
    &Indicadores::Type,
    &DestinatarioProgramacao::Type,
    &programacao::Type,
    &ReturnDataset::Type,
    &sgrAdicionarProgramacaoResult::Type,
    &sgrEditarProgramacaoResult::Type,
    &sgrCancelaProgramacaoResult2::Type,
    &Table1::Type,
    &sgrRetornaReservasCliente::Type,
    &sgrRetornaReservasClienteResult2::Type,
};

// The one place where the contract lives. A static inside a function is created on first use, so
// the load code can call this without depending on the order in which the program's globals are
// set up. The optional stays empty until a root is known.
std::optional<ContratoRavex> &Registrado()
{
    static std::optional<ContratoRavex> contrato;
    return contrato;
}

// The initialiser runs while globals are being set up, and all it does is hand a function to the
// startup units. The settings are read inside that inner function and not here, so the root is
// looked up when the unit is run. The constant itself serves only to have the initialiser
// executed.
const bool ContratoRavexNaCarga = [] {
    shell::RegisterStartupUnit(
        [] { RegistraWSIntegracaoRavex(shell::LoadingSettings().Roots.TripMonitoring); });
    return true;
}();

} // namespace

// Fills the given registry with every message and list type above, each under the same root, but
// not with the port, which the ContratoRavex constructor adds. A registry that needs the types
// alone can therefore be filled by this function.
void RegistraTiposRavex(soap::Registry &registry, const QString &root)
{
    registry.RegisterType(Item::Type, root);
    registry.RegisterType(NotaFiscal::Type, root);
    registry.RegisterType(Entrega::Type, root);
    registry.RegisterType(Viagem::Type, root);
    // The braces add a further name for the type, here the XML name, since the class is called
    // Retorno2. The same is done for the other classes whose name ends in 2.
    registry.RegisterType(Retorno2::Type, root, {"Retorno"});
    registry.RegisterType(Pessoa::Type, root);
    registry.RegisterType(Motorista::Type, root);
    registry.RegisterType(Cliente::Type, root);
    registry.RegisterType(Transportadora::Type, root);
    registry.RegisterType(Produto::Type, root);
    registry.RegisterType(CoordenadaRoteiro::Type, root);
    registry.RegisterType(RoteiroViagem::Type, root);
    registry.RegisterType(EntregaPlanejada::Type, root);
    registry.RegisterType(ViagemPlanejada::Type, root);
    registry.RegisterType(ItemAnomalia::Type, root);
    registry.RegisterType(Anomalia::Type, root);
    registry.RegisterType(ItemDevolucao::Type, root);
    registry.RegisterType(RetornoDevolucao::Type, root);
    registry.RegisterType(NotaEntregue::Type, root);
    registry.RegisterType(StatusVeiculo2::Type, root, {"StatusVeiculo"});
    registry.RegisterType(Indicadores::Type, root);
    registry.RegisterType(DestinatarioProgramacao::Type, root);
    registry.RegisterType(programacao::Type, root);
    // The reverse of the other additional names: both the XML type and the class are
    // ReturnDataset, and the name with the 2 is the extra one.
    registry.RegisterType(ReturnDataset::Type, root, {"ReturnDataset2"});
    registry.RegisterType(sgrAdicionarProgramacaoResult::Type, root);
    registry.RegisterType(sgrEditarProgramacaoResult::Type, root);
    registry.RegisterType(sgrCancelaProgramacaoResult2::Type, root, {"sgrCancelaProgramacaoResult"});
    registry.RegisterType(Table1::Type, root);
    registry.RegisterType(sgrRetornaReservasCliente::Type, root);
    registry.RegisterType(sgrRetornaReservasClienteResult2::Type, root, {"sgrRetornaReservasClienteResult"});
    // The lists follow once their element types have been registered. Each of the list descriptors
    // defined at the top has its line here; a new one needs a line too, besides being named in the
    // member or result that uses it.
    registry.RegisterList(ArrayOfEntregaList, root);
    registry.RegisterList(ArrayOfNotaFiscalList, root);
    registry.RegisterList(ArrayOfItemList, root);
    registry.RegisterList(ArrayOfEntregaPlanejadaList, root);
    registry.RegisterList(ArrayOfCoordenadaRoteiroList, root);
    registry.RegisterList(ArrayOfItemAnomaliaList, root);
    registry.RegisterList(ArrayOfItemDevolucaoList, root);
    registry.RegisterList(ArrayOfDestinatarioProgramacaoList, root);
    registry.RegisterList(ArrayOfTable1List, root);
    registry.RegisterList(ArrayOfAnomaliaList, root);
    registry.RegisterList(ArrayOfNotaEntregueList, root);
    registry.RegisterList(ArrayOfRetornoDevolucaoList, root);
    registry.RegisterList(ArrayOfIndicadoresList, root);
}

// A view of the static table, without a copy. The table lasts as long as the program, so the span
// may be kept, and it can be used before any contract has been registered.
std::span<const soap::TypeDescriptor *const> TiposRavex()
{
    return Tipos;
}

// Registers the types before the port whose parameters and results refer to them. Both calls use
// the contract's own copy of the root, so the address from EnderecoPadrao and the registered names
// share one base.
ContratoRavex::ContratoRavex(const QString &root) : Root_(root)
{
    RegistraTiposRavex(Registry_, Root_);
    Registry_.RegisterPort(SoapPort, Root_);
}

// The root and the service path are joined as they stand, with no separator added or removed. A
// root that ended in the slash with which a path begins would therefore give a doubled one.
QString ContratoRavex::EnderecoPadrao() const
{
    return Root_ + QLatin1String(ServicePath);
}

// The first root wins: a second call returns false and leaves the existing contract, with any
// other root ignored. If building the contract throws, the optional stays empty and a later call
// can try again.
bool RegistraWSIntegracaoRavex(const QString &root)
{
    if (Registrado())
        return false;
    // The contract is built in place inside the optional, so it is neither copied nor moved after
    // its registry has been filled.
    Registrado().emplace(root);
    return true;
}

// Throws instead of building a default, because the root is known only to the load. The reference
// stays valid afterwards, since nothing here replaces or resets the contract once it is set.
const ContratoRavex &ContratoRavexRegistrado()
{
    if (!Registrado())
        throw Exception(
            QStringLiteral("O contrato do serviço de monitoramento de viagens não foi registrado: o "
                           "módulo não foi carregado."));
    return *Registrado();
}

// Passes the contract's registry and port to the generic proxy and adds no state of its own in
// this constructor. The address is used as given; the fallback for an empty one is in
// GetSiviraFullWebServiceSoap, so direct construction does without it.
SiviraFullWebServiceSoap::SiviraFullWebServiceSoap(const ContratoRavex &contrato, const QString &address,
                                                   soap::TransportOptions options)
    : soap::SoapProxy(contrato.Registry(), contrato.Porta(), address, std::move(options))
{}

// An empty address selects the contract's default, root plus service path; any other text is used
// unchanged. The caller owns the returned proxy.
std::unique_ptr<SiviraFullWebServiceSoap> GetSiviraFullWebServiceSoap(const QString &address,
                                                                      const soap::TransportOptions &options,
                                                                      const ContratoRavex &contrato)
{
    return std::make_unique<SiviraFullWebServiceSoap>(
        contrato, address.isEmpty() ? contrato.EnderecoPadrao() : address, options);
}

// Follows the pattern of the methods below: the arguments go to Invoke in the order of the
// operation's parameter table, and TakeMessage passes the decoded result to the caller, who owns
// it. The class named in TakeMessage must be the one of the operation's result element, which here
// is the result type of the add operation. The schedule is passed as a plain pointer that this
// method neither frees nor keeps.
std::unique_ptr<ravex::sgrAdicionarProgramacaoResult>
SiviraFullWebServiceSoap::sgrImportarProgramacao(const QString &Login, const QString &Senha,
                                                 const QString &CNPJUnidade, int IdUnidade,
                                                 const ravex::programacao *programacao) const
{
    return Invoke("sgrImportarProgramacao", {Login, Senha, CNPJUnidade, IdUnidade, programacao})
        ->TakeMessage<ravex::sgrAdicionarProgramacaoResult>();
}

std::unique_ptr<ravex::sgrAdicionarProgramacaoResult>
SiviraFullWebServiceSoap::sgrAdicionarProgramacao(const QString &Login, const QString &Senha,
                                                  const QString &CNPJUnidade, int IdUnidade,
                                                  const ravex::programacao *programacao) const
{
    return Invoke("sgrAdicionarProgramacao", {Login, Senha, CNPJUnidade, IdUnidade, programacao})
        ->TakeMessage<ravex::sgrAdicionarProgramacaoResult>();
}

// The strings after IdUnidade are, in order, the schedule, the reason's code, the detail text and
// the e-mail. This order has to follow sgrCancelaProgramacaoParameters, as the values are matched
// by position.
std::unique_ptr<ravex::sgrCancelaProgramacaoResult2> SiviraFullWebServiceSoap::sgrCancelaProgramacao(
    const QString &Login, const QString &Senha, const QString &CNPJUnidade, int IdUnidade,
    const QString &cdProgramacao, const QString &cdMotivoCancelaProg, const QString &dsDetalhamentoCancela,
    const QString &dsEmail) const
{
    return Invoke("sgrCancelaProgramacao", {Login, Senha, CNPJUnidade, IdUnidade, cdProgramacao,
                                            cdMotivoCancelaProg, dsDetalhamentoCancela, dsEmail})
        ->TakeMessage<ravex::sgrCancelaProgramacaoResult2>();
}

std::unique_ptr<ravex::sgrEditarProgramacaoResult>
SiviraFullWebServiceSoap::sgrEditarProgramacao(const QString &Login, const QString &Senha,
                                               const QString &CNPJUnidade, int IdUnidade,
                                               const ravex::programacao *programacao) const
{
    return Invoke("sgrEditarProgramacao", {Login, Senha, CNPJUnidade, IdUnidade, programacao})
        ->TakeMessage<ravex::sgrEditarProgramacaoResult>();
}

// The dates arrive ready as XsDateTime, so any choice about the time of day or the zone is made by
// the caller and not here.
std::unique_ptr<ravex::sgrRetornaReservasClienteResult2> SiviraFullWebServiceSoap::sgrRetornaReservasCliente(
    const QString &Login, const QString &Senha, const QString &CNPJUnidade, int IdUnidade,
    const soap::XsDateTime &dtInicial, const soap::XsDateTime &dtFinal) const
{
    return Invoke("sgrRetornaReservasCliente", {Login, Senha, CNPJUnidade, IdUnidade, dtInicial, dtFinal})
        ->TakeMessage<ravex::sgrRetornaReservasClienteResult2>();
}

// No session comes out of this call: the method keeps nothing, and the other operations send login
// and password again themselves. It serves to try the credentials and read the answer in Retorno2.
std::unique_ptr<ravex::Retorno2> SiviraFullWebServiceSoap::Autenticar(const QString &Login,
                                                                      const QString &Senha) const
{
    return Invoke("Autenticar", {Login, Senha})->TakeMessage<ravex::Retorno2>();
}

// Inside the body the name Viagem means the pointer and hides the class of the same name, so the
// class has to be written ravex::Viagem there. The methods for Motorista, Cliente, Transportadora,
// Produto and ViagemPlanejada have the same overlap.
std::unique_ptr<ravex::Retorno2> SiviraFullWebServiceSoap::ImportarViagem(const QString &Login,
                                                                          const QString &Senha,
                                                                          const ravex::Viagem *Viagem) const
{
    return Invoke("ImportarViagem", {Login, Senha, Viagem})->TakeMessage<ravex::Retorno2>();
}

// The four methods for people take the same Pessoa class, so the compiler cannot notice a manager
// passed as a seller. The operation text in the Invoke call decides how the service is to treat
// the record.
std::unique_ptr<ravex::Retorno2>
SiviraFullWebServiceSoap::ImportarVendedor(const QString &Login, const QString &Senha,
                                           const ravex::Pessoa *Vendedor) const
{
    return Invoke("ImportarVendedor", {Login, Senha, Vendedor})->TakeMessage<ravex::Retorno2>();
}

std::unique_ptr<ravex::Retorno2> SiviraFullWebServiceSoap::ImportarGerente(const QString &Login,
                                                                           const QString &Senha,
                                                                           const ravex::Pessoa *Gerente) const
{
    return Invoke("ImportarGerente", {Login, Senha, Gerente})->TakeMessage<ravex::Retorno2>();
}

std::unique_ptr<ravex::Retorno2>
SiviraFullWebServiceSoap::ImportarSupervisor(const QString &Login, const QString &Senha,
                                             const ravex::Pessoa *Supervisor) const
{
    return Invoke("ImportarSupervisor", {Login, Senha, Supervisor})->TakeMessage<ravex::Retorno2>();
}

std::unique_ptr<ravex::Retorno2>
SiviraFullWebServiceSoap::ImportarPromotor(const QString &Login, const QString &Senha,
                                           const ravex::Pessoa *Promotor) const
{
    return Invoke("ImportarPromotor", {Login, Senha, Promotor})->TakeMessage<ravex::Retorno2>();
}

std::unique_ptr<ravex::Retorno2>
SiviraFullWebServiceSoap::ImportarMotorista(const QString &Login, const QString &Senha,
                                            const ravex::Motorista *Motorista) const
{
    return Invoke("ImportarMotorista", {Login, Senha, Motorista})->TakeMessage<ravex::Retorno2>();
}

// The result of Invoke is dropped, in line with the null result element in Operations. Taking a
// message from it would ask for something the operation does not describe.
void SiviraFullWebServiceSoap::GravarLog(const QString &Login, const QString &Senha, const QString &Texto,
                                         const QString &Arquivo) const
{
    Invoke("GravarLog", {Login, Senha, Texto, Arquivo});
}

// Takes one customer per call, as do the other record imports; a caller with several has to loop
// and look at each Retorno2 by itself.
std::unique_ptr<ravex::Retorno2>
SiviraFullWebServiceSoap::ImportarCliente(const QString &Login, const QString &Senha,
                                          const ravex::Cliente *Cliente) const
{
    return Invoke("ImportarCliente", {Login, Senha, Cliente})->TakeMessage<ravex::Retorno2>();
}

std::unique_ptr<ravex::Retorno2>
SiviraFullWebServiceSoap::ImportarTransportadora(const QString &Login, const QString &Senha,
                                                 const ravex::Transportadora *Transportadora) const
{
    return Invoke("ImportarTransportadora", {Login, Senha, Transportadora})->TakeMessage<ravex::Retorno2>();
}

std::unique_ptr<ravex::Retorno2>
SiviraFullWebServiceSoap::ImportarProduto(const QString &Login, const QString &Senha,
                                          const ravex::Produto *Produto) const
{
    return Invoke("ImportarProduto", {Login, Senha, Produto})->TakeMessage<ravex::Retorno2>();
}

// TakeMessages yields the decoded elements without their class, and the MessageList built around
// them gives them the type RetornoDevolucao. That type must be the element type of
// ArrayOfRetornoDevolucaoList, the list named in the result element.
soap::MessageList<ravex::RetornoDevolucao>
SiviraFullWebServiceSoap::RetornarViagemDevolucao(const QString &Login, const QString &Senha,
                                                  const QString &CNPJEmissor, bool viagemFechadas,
                                                  bool viagensCanceladas, int periodoHoras) const
{
    return soap::MessageList<ravex::RetornoDevolucao>(
        Invoke("RetornarViagemDevolucao",
               {Login, Senha, CNPJEmissor, viagemFechadas, viagensCanceladas, periodoHoras})
            ->TakeMessages());
}

// The trip can be named by number and by identifier, and both are sent as they come. The three
// strings at the end, Identificador, Cnpj and Anomalia, could be exchanged without a compiler
// error, so their order deserves care at the call.
std::unique_ptr<ravex::Retorno2> SiviraFullWebServiceSoap::CancelarViagem(const QString &Login,
                                                                          const QString &Senha, int IdViagem,
                                                                          const QString &Identificador,
                                                                          const QString &Cnpj,
                                                                          const QString &Anomalia) const
{
    return Invoke("CancelarViagem", {Login, Senha, IdViagem, Identificador, Cnpj, Anomalia})
        ->TakeMessage<ravex::Retorno2>();
}

// The seven arguments mix an int, strings and dates. Both ends of the period are sent unchanged,
// and nothing here checks that the start comes before the end.
soap::MessageList<ravex::Indicadores>
SiviraFullWebServiceSoap::ConsultaIndicadores(const QString &Login, const QString &Senha, int IdUnidade,
                                              const QString &TipoRetorno, const QString &CNPJTransportadora,
                                              const soap::XsDateTime &InicioPeriodo,
                                              const soap::XsDateTime &FimPeriodo) const
{
    return soap::MessageList<ravex::Indicadores>(
        Invoke("ConsultaIndicadores",
               {Login, Senha, IdUnidade, TipoRetorno, CNPJTransportadora, InicioPeriodo, FimPeriodo})
            ->TakeMessages());
}

// The route goes out as a message of its own. What links it to a trip is the Identificador and
// Placa inside it, which the caller has to fill, since the method has no separate parameter for
// either.
std::unique_ptr<ravex::Retorno2>
SiviraFullWebServiceSoap::ImportarRoteiroViagem(const QString &Login, const QString &Senha,
                                                const ravex::RoteiroViagem *Roteiro) const
{
    return Invoke("ImportarRoteiroViagem", {Login, Senha, Roteiro})->TakeMessage<ravex::Retorno2>();
}

// Has the same parameters as RetornarViagemDevolucao but a different element type, Anomalia, whose
// records also carry sector, area and operator.
soap::MessageList<ravex::Anomalia>
SiviraFullWebServiceSoap::RetornarAnomalias(const QString &Login, const QString &Senha,
                                            const QString &CNPJEmissor, bool viagemFechadas,
                                            bool viagensCanceladas, int periodoHoras) const
{
    return soap::MessageList<ravex::Anomalia>(
        Invoke("RetornarAnomalias",
               {Login, Senha, CNPJEmissor, viagemFechadas, viagensCanceladas, periodoHoras})
            ->TakeMessages());
}

// With only one boolean before periodoHoras, an extra bool in that place would convert to int and
// still compile if the hours were left out, so check the argument count when copying a call from
// RetornarAnomalias.
soap::MessageList<ravex::NotaEntregue>
SiviraFullWebServiceSoap::RetornarNFsEntregues(const QString &Login, const QString &Senha,
                                               const QString &CNPJEmissor, bool viagemFechadas,
                                               int periodoHoras) const
{
    return soap::MessageList<ravex::NotaEntregue>(
        Invoke("RetornarNFsEntregues", {Login, Senha, CNPJEmissor, viagemFechadas, periodoHoras})
            ->TakeMessages());
}

std::unique_ptr<ravex::StatusVeiculo2>
SiviraFullWebServiceSoap::RetornarStatusVeiculo(const QString &Login, const QString &Senha,
                                                const QString &Placa) const
{
    return Invoke("RetornarStatusVeiculo", {Login, Senha, Placa})->TakeMessage<ravex::StatusVeiculo2>();
}

// Differs from RetornarStatusVeiculo only in the operation it names. Both return StatusVeiculo2,
// so the caller has to remember which question the status answers.
std::unique_ptr<ravex::StatusVeiculo2>
SiviraFullWebServiceSoap::ConsultarPlacaDisponivel(const QString &Login, const QString &Senha,
                                                   const QString &Placa) const
{
    return Invoke("ConsultarPlacaDisponivel", {Login, Senha, Placa})->TakeMessage<ravex::StatusVeiculo2>();
}

// Sends the same class as ImportarViagem under another operation name; nothing in the message
// itself marks the trip as invoiced.
std::unique_ptr<ravex::Retorno2>
SiviraFullWebServiceSoap::ImportarViagemFaturada(const QString &Login, const QString &Senha,
                                                 const ravex::Viagem *Viagem) const
{
    return Invoke("ImportarViagemFaturada", {Login, Senha, Viagem})->TakeMessage<ravex::Retorno2>();
}

std::unique_ptr<ravex::Retorno2>
SiviraFullWebServiceSoap::ImportarViagemPlanejada(const QString &Login, const QString &Senha,
                                                  const ravex::ViagemPlanejada *ViagemPlanejada) const
{
    return Invoke("ImportarViagemPlanejada", {Login, Senha, ViagemPlanejada})->TakeMessage<ravex::Retorno2>();
}

// Has no Cnpj argument, unlike CancelarViagem. Moving a call from one method to the other means
// removing or adding that string, not just changing the name.
std::unique_ptr<ravex::Retorno2>
SiviraFullWebServiceSoap::CancelarViagemPlanejada(const QString &Login, const QString &Senha, int IdViagem,
                                                  const QString &Identificador, const QString &Anomalia) const
{
    return Invoke("CancelarViagemPlanejada", {Login, Senha, IdViagem, Identificador, Anomalia})
        ->TakeMessage<ravex::Retorno2>();
}

} // namespace ravex
