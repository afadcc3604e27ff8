/*
 * Models register entries, routes and planned trips as objects that can describe themselves to the
 * SOAP layer at run time. A caller builds a message and calls its setters in whatever order suits,
 * since a setter touches just its own value and flag. Code that holds a message as a TRemotable
 * reaches the concrete class through Descriptor(), which returns that class's static Type. Two
 * messages own lists of others: a route holds its coordinates and a planned trip its deliveries.
 * No total, count or identifier is derived from another field, so keeping them consistent is up to
 * the caller.
 */
#pragma once

// The registers the partner imports (people, drivers, customers, carriers,
// products) and the planned trips and routes.
//
// Message classes of the trip-monitoring contract (WSIntegracaoRavex.h):
// optional elements (texts, lists, the two nested results) carry an
// X_Specified flag that their setter sets for good; numbers, booleans,
// date-times and decimals are always written, an absent date-time or
// decimal as nil. A setter of a date-time, decimal, message or list hands
// back what it replaces; a message frees what it holds.

#include "Descriptors.h"
#include "Remotable.h"
#include "SoapValues.h"

#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace ravex {

// Consists of six optional texts and nothing else, so a new object has all its flags false and
// holds no number, boolean or date-time that would be written regardless.
class Pessoa : public soap::TRemotable
{
public:
    // One descriptor is shared by all objects of the class. This line only declares it, so exactly
    // one source file has to define it or the program will not link.
    static const soap::TypeDescriptor Type;
    // Overrides the base method so that code holding a TRemotable reference gets the descriptor of
    // the concrete class. A class derived from this one would need its own override, or it would
    // go on being described as a Pessoa, without its added fields.
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    // Returns a reference to the field, not a copy. It is valid while the message lives, and it
    // shows the new text after a later SetCargo, so copy the QString if the old text is still
    // needed.
    const QString &Cargo() const { return FCargo; }
    // Hands the text and its flag over together so that they cannot drift apart. Setting an empty
    // text still counts as giving the element: the getter returns empty text before and after, but
    // Cargo_Specified() goes from false to true. No method takes the flag back, so leaving the
    // element out again means building a new message.
    void SetCargo(const QString &v) { soap::SetSpecified(FCargo, FCargo_Specified, v); }
    // Ask this, not whether Cargo() is empty, to learn if the element was given: an empty text may
    // be one that was set or one that was not.
    bool Cargo_Specified() const { return FCargo_Specified; }
    const QString &Celular() const { return FCelular; }
    void SetCelular(const QString &v) { soap::SetSpecified(FCelular, FCelular_Specified, v); }
    bool Celular_Specified() const { return FCelular_Specified; }
    const QString &Codigo() const { return FCodigo; }
    void SetCodigo(const QString &v) { soap::SetSpecified(FCodigo, FCodigo_Specified, v); }
    bool Codigo_Specified() const { return FCodigo_Specified; }
    const QString &Email() const { return FEmail; }
    void SetEmail(const QString &v) { soap::SetSpecified(FEmail, FEmail_Specified, v); }
    bool Email_Specified() const { return FEmail_Specified; }
    const QString &Fone() const { return FFone; }
    void SetFone(const QString &v) { soap::SetSpecified(FFone, FFone_Specified, v); }
    bool Fone_Specified() const { return FFone_Specified; }
    const QString &Nome() const { return FNome; }
    void SetNome(const QString &v) { soap::SetSpecified(FNome, FNome_Specified, v); }
    bool Nome_Specified() const { return FNome_Specified; }

private:
    // Declared without a size, so the number of entries comes from the definition and sizeof
    // cannot be applied to the table by code that sees only this header. As a static member its
    // initializer lies in class scope and may name the private fields below.
    static const soap::MemberDescriptor Members[];
    QString FCargo;
    bool FCargo_Specified = false;
    QString FCelular;
    bool FCelular_Specified = false;
    QString FCodigo;
    bool FCodigo_Specified = false;
    QString FEmail;
    bool FEmail_Specified = false;
    QString FFone;
    bool FFone_Specified = false;
    QString FNome;
    bool FNome_Specified = false;
};

// Combines three ways of holding a value: texts with a flag beside them, date-times in an
// optional, and the plain FAtivo and FTempoServico, which have no absent state. The date-times
// need no flag because the optional itself records whether there is a value. A driver on whom
// nothing was set therefore still carries five nil date-times, false and 0.
class Motorista : public soap::TRemotable
{
public:
    static const soap::TypeDescriptor Type;
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    const QString &Apelido() const { return FApelido; }
    void SetApelido(const QString &v) { soap::SetSpecified(FApelido, FApelido_Specified, v); }
    bool Apelido_Specified() const { return FApelido_Specified; }
    const QString &Nome() const { return FNome; }
    void SetNome(const QString &v) { soap::SetSpecified(FNome, FNome_Specified, v); }
    bool Nome_Specified() const { return FNome_Specified; }
    const QString &Endereco() const { return FEndereco; }
    void SetEndereco(const QString &v) { soap::SetSpecified(FEndereco, FEndereco_Specified, v); }
    bool Endereco_Specified() const { return FEndereco_Specified; }
    const QString &Complemento() const { return FComplemento; }
    void SetComplemento(const QString &v) { soap::SetSpecified(FComplemento, FComplemento_Specified, v); }
    bool Complemento_Specified() const { return FComplemento_Specified; }
    // Spelled Cep here and in Cliente but CEP in Transportadora. C++ names are case-sensitive, so
    // a template meant to serve these classes cannot use one accessor name for them all.
    const QString &Cep() const { return FCep; }
    void SetCep(const QString &v) { soap::SetSpecified(FCep, FCep_Specified, v); }
    bool Cep_Specified() const { return FCep_Specified; }
    const QString &Cidade() const { return FCidade; }
    void SetCidade(const QString &v) { soap::SetSpecified(FCidade, FCidade_Specified, v); }
    bool Cidade_Specified() const { return FCidade_Specified; }
    const QString &Estado() const { return FEstado; }
    void SetEstado(const QString &v) { soap::SetSpecified(FEstado, FEstado_Specified, v); }
    bool Estado_Specified() const { return FEstado_Specified; }
    const QString &RG() const { return FRG; }
    void SetRG(const QString &v) { soap::SetSpecified(FRG, FRG_Specified, v); }
    bool RG_Specified() const { return FRG_Specified; }
    const QString &CPF() const { return FCPF; }
    void SetCPF(const QString &v) { soap::SetSpecified(FCPF, FCPF_Specified, v); }
    bool CPF_Specified() const { return FCPF_Specified; }
    const QString &CNH() const { return FCNH; }
    void SetCNH(const QString &v) { soap::SetSpecified(FCNH, FCNH_Specified, v); }
    bool CNH_Specified() const { return FCNH_Specified; }
    const QString &Categoria() const { return FCategoria; }
    void SetCategoria(const QString &v) { soap::SetSpecified(FCategoria, FCategoria_Specified, v); }
    bool Categoria_Specified() const { return FCategoria_Specified; }
    const QString &TelefoneCasa() const { return FTelefoneCasa; }
    void SetTelefoneCasa(const QString &v) { soap::SetSpecified(FTelefoneCasa, FTelefoneCasa_Specified, v); }
    bool TelefoneCasa_Specified() const { return FTelefoneCasa_Specified; }
    const QString &Celular() const { return FCelular; }
    void SetCelular(const QString &v) { soap::SetSpecified(FCelular, FCelular_Specified, v); }
    bool Celular_Specified() const { return FCelular_Specified; }
    const QString &Email() const { return FEmail; }
    void SetEmail(const QString &v) { soap::SetSpecified(FEmail, FEmail_Specified, v); }
    bool Email_Specified() const { return FEmail_Specified; }
    // Test has_value() before dereferencing the result: an empty optional is a normal state here,
    // and dereferencing one is undefined behaviour. The reference follows the field, so after a
    // setter call it shows the new state; take the old one from the setter's return value.
    const std::optional<soap::XsDateTime> &DataAdmissao() const { return FDataAdmissao; }
    // std::exchange moves the new value in and returns the previous one in a single step. With the
    // field empty, passing A returns an empty optional and stores A; passing std::nullopt next
    // returns A and leaves the field empty again. Unlike the texts, a date-time can thus be taken
    // back to absent. The result may be ignored.
    std::optional<soap::XsDateTime> SetDataAdmissao(std::optional<soap::XsDateTime> v)
    {
        return std::exchange(FDataAdmissao, std::move(v));
    }
    const std::optional<soap::XsDateTime> &DataDemissao() const { return FDataDemissao; }
    // Leaves FAtivo as it was. If recording this date is also to change the active state, SetAtivo
    // has to be called as well.
    std::optional<soap::XsDateTime> SetDataDemissao(std::optional<soap::XsDateTime> v)
    {
        return std::exchange(FDataDemissao, std::move(v));
    }
    // Starts out false and has no absent state, so a driver who was not given a value is sent as
    // false. Call SetAtivo(true) for one that must arrive as true.
    bool Ativo() const { return FAtivo; }
    void SetAtivo(bool v) { FAtivo = v; }
    const std::optional<soap::XsDateTime> &LicencaMotoristaVencimento() const
    {
        return FLicencaMotoristaVencimento;
    }
    // Independent of DataLicenca and DataValidadeCNH: the three date-times are separate elements,
    // and setting one leaves the other two as they were, nil if they were empty.
    std::optional<soap::XsDateTime> SetLicencaMotoristaVencimento(std::optional<soap::XsDateTime> v)
    {
        return std::exchange(FLicencaMotoristaVencimento, std::move(v));
    }
    const std::optional<soap::XsDateTime> &DataLicenca() const { return FDataLicenca; }
    std::optional<soap::XsDateTime> SetDataLicenca(std::optional<soap::XsDateTime> v)
    {
        return std::exchange(FDataLicenca, std::move(v));
    }
    const QString &NomePai() const { return FNomePai; }
    void SetNomePai(const QString &v) { soap::SetSpecified(FNomePai, FNomePai_Specified, v); }
    bool NomePai_Specified() const { return FNomePai_Specified; }
    const QString &NomeMae() const { return FNomeMae; }
    void SetNomeMae(const QString &v) { soap::SetSpecified(FNomeMae, FNomeMae_Specified, v); }
    bool NomeMae_Specified() const { return FNomeMae_Specified; }
    // A result of 0 can mean that zero was set or that nothing was set; the message has no flag to
    // tell these apart, and 0 is written in both cases.
    int TempoServico() const { return FTempoServico; }
    void SetTempoServico(int v) { FTempoServico = v; }
    const std::optional<soap::XsDateTime> &DataValidadeCNH() const { return FDataValidadeCNH; }
    std::optional<soap::XsDateTime> SetDataValidadeCNH(std::optional<soap::XsDateTime> v)
    {
        return std::exchange(FDataValidadeCNH, std::move(v));
    }
    const QString &TelefoneTrabalho() const { return FTelefoneTrabalho; }
    void SetTelefoneTrabalho(const QString &v)
    {
        soap::SetSpecified(FTelefoneTrabalho, FTelefoneTrabalho_Specified, v);
    }
    bool TelefoneTrabalho_Specified() const { return FTelefoneTrabalho_Specified; }

private:
    static const soap::MemberDescriptor Members[];
    QString FApelido;
    bool FApelido_Specified = false;
    QString FNome;
    bool FNome_Specified = false;
    QString FEndereco;
    bool FEndereco_Specified = false;
    QString FComplemento;
    bool FComplemento_Specified = false;
    QString FCep;
    bool FCep_Specified = false;
    QString FCidade;
    bool FCidade_Specified = false;
    QString FEstado;
    bool FEstado_Specified = false;
    QString FRG;
    bool FRG_Specified = false;
    QString FCPF;
    bool FCPF_Specified = false;
    QString FCNH;
    bool FCNH_Specified = false;
    QString FCategoria;
    bool FCategoria_Specified = false;
    QString FTelefoneCasa;
    bool FTelefoneCasa_Specified = false;
    QString FCelular;
    bool FCelular_Specified = false;
    QString FEmail;
    bool FEmail_Specified = false;
    std::optional<soap::XsDateTime> FDataAdmissao;
    std::optional<soap::XsDateTime> FDataDemissao;
    // The initializer matters because the class has no constructor that would set the field.
    // Without it a default-initialized object would hold an indeterminate value, which would then
    // be written out. The same goes for the int further down.
    bool FAtivo = false;
    std::optional<soap::XsDateTime> FLicencaMotoristaVencimento;
    std::optional<soap::XsDateTime> FDataLicenca;
    QString FNomePai;
    bool FNomePai_Specified = false;
    QString FNomeMae;
    bool FNomeMae_Specified = false;
    int FTempoServico = 0;
    std::optional<soap::XsDateTime> FDataValidadeCNH;
    QString FTelefoneTrabalho;
    bool FTelefoneTrabalho_Specified = false;
};

// The position is kept in decimals that may be absent, the rest in flagged texts. An empty
// optional differs from a decimal zero, which is a real latitude or longitude, so do not use zero
// to say that the position is unknown.
class Cliente : public soap::TRemotable
{
public:
    static const soap::TypeDescriptor Type;
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    const std::optional<soap::XsDecimal> &Latitude() const { return FLatitude; }
    // Works on its own field and does not touch the longitude. After this call alone on a new
    // customer, the message holds a latitude beside a nil longitude, so set or clear the two
    // together.
    std::optional<soap::XsDecimal> SetLatitude(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FLatitude, std::move(v));
    }
    const std::optional<soap::XsDecimal> &Longitude() const { return FLongitude; }
    std::optional<soap::XsDecimal> SetLongitude(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FLongitude, std::move(v));
    }
    const QString &Nome() const { return FNome; }
    void SetNome(const QString &v) { soap::SetSpecified(FNome, FNome_Specified, v); }
    bool Nome_Specified() const { return FNome_Specified; }
    const QString &Cidade() const { return FCidade; }
    void SetCidade(const QString &v) { soap::SetSpecified(FCidade, FCidade_Specified, v); }
    bool Cidade_Specified() const { return FCidade_Specified; }
    const QString &Codigo() const { return FCodigo; }
    void SetCodigo(const QString &v) { soap::SetSpecified(FCodigo, FCodigo_Specified, v); }
    bool Codigo_Specified() const { return FCodigo_Specified; }
    const QString &Endereco() const { return FEndereco; }
    void SetEndereco(const QString &v) { soap::SetSpecified(FEndereco, FEndereco_Specified, v); }
    bool Endereco_Specified() const { return FEndereco_Specified; }
    const QString &Email() const { return FEmail; }
    void SetEmail(const QString &v) { soap::SetSpecified(FEmail, FEmail_Specified, v); }
    bool Email_Specified() const { return FEmail_Specified; }
    const QString &Telefone() const { return FTelefone; }
    void SetTelefone(const QString &v) { soap::SetSpecified(FTelefone, FTelefone_Specified, v); }
    bool Telefone_Specified() const { return FTelefone_Specified; }
    const QString &Cep() const { return FCep; }
    void SetCep(const QString &v) { soap::SetSpecified(FCep, FCep_Specified, v); }
    bool Cep_Specified() const { return FCep_Specified; }
    const QString &Bairro() const { return FBairro; }
    void SetBairro(const QString &v) { soap::SetSpecified(FBairro, FBairro_Specified, v); }
    bool Bairro_Specified() const { return FBairro_Specified; }

private:
    static const soap::MemberDescriptor Members[];
    std::optional<soap::XsDecimal> FLatitude;
    std::optional<soap::XsDecimal> FLongitude;
    QString FNome;
    bool FNome_Specified = false;
    QString FCidade;
    bool FCidade_Specified = false;
    QString FCodigo;
    bool FCodigo_Specified = false;
    QString FEndereco;
    bool FEndereco_Specified = false;
    QString FEmail;
    bool FEmail_Specified = false;
    QString FTelefone;
    bool FTelefone_Specified = false;
    QString FCep;
    bool FCep_Specified = false;
    QString FBairro;
    bool FBairro_Specified = false;
};

// Eighteen flagged texts and two plain booleans. With nothing set, what remains to be written is
// the two booleans, both false.
class Transportadora : public soap::TRemotable
{
public:
    static const soap::TypeDescriptor Type;
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    const QString &Nome() const { return FNome; }
    void SetNome(const QString &v) { soap::SetSpecified(FNome, FNome_Specified, v); }
    bool Nome_Specified() const { return FNome_Specified; }
    const QString &NomeFantasia() const { return FNomeFantasia; }
    void SetNomeFantasia(const QString &v) { soap::SetSpecified(FNomeFantasia, FNomeFantasia_Specified, v); }
    bool NomeFantasia_Specified() const { return FNomeFantasia_Specified; }
    const QString &CNPJ() const { return FCNPJ; }
    void SetCNPJ(const QString &v) { soap::SetSpecified(FCNPJ, FCNPJ_Specified, v); }
    bool CNPJ_Specified() const { return FCNPJ_Specified; }
    const QString &Endereco() const { return FEndereco; }
    void SetEndereco(const QString &v) { soap::SetSpecified(FEndereco, FEndereco_Specified, v); }
    bool Endereco_Specified() const { return FEndereco_Specified; }
    const QString &Complemento() const { return FComplemento; }
    void SetComplemento(const QString &v) { soap::SetSpecified(FComplemento, FComplemento_Specified, v); }
    bool Complemento_Specified() const { return FComplemento_Specified; }
    const QString &CEP() const { return FCEP; }
    void SetCEP(const QString &v) { soap::SetSpecified(FCEP, FCEP_Specified, v); }
    bool CEP_Specified() const { return FCEP_Specified; }
    const QString &Cidade() const { return FCidade; }
    void SetCidade(const QString &v) { soap::SetSpecified(FCidade, FCidade_Specified, v); }
    bool Cidade_Specified() const { return FCidade_Specified; }
    const QString &Estado() const { return FEstado; }
    void SetEstado(const QString &v) { soap::SetSpecified(FEstado, FEstado_Specified, v); }
    bool Estado_Specified() const { return FEstado_Specified; }
    const QString &Fone() const { return FFone; }
    void SetFone(const QString &v) { soap::SetSpecified(FFone, FFone_Specified, v); }
    bool Fone_Specified() const { return FFone_Specified; }
    const QString &Fax() const { return FFax; }
    void SetFax(const QString &v) { soap::SetSpecified(FFax, FFax_Specified, v); }
    bool Fax_Specified() const { return FFax_Specified; }
    const QString &Celular() const { return FCelular; }
    void SetCelular(const QString &v) { soap::SetSpecified(FCelular, FCelular_Specified, v); }
    bool Celular_Specified() const { return FCelular_Specified; }
    const QString &Fone2() const { return FFone2; }
    // A separate element with its own flag, not a fallback for Fone. It may be specified while
    // Fone is not, and setting one does not fill the other; the same holds for Email2 and Email.
    void SetFone2(const QString &v) { soap::SetSpecified(FFone2, FFone2_Specified, v); }
    bool Fone2_Specified() const { return FFone2_Specified; }
    const QString &Email() const { return FEmail; }
    void SetEmail(const QString &v) { soap::SetSpecified(FEmail, FEmail_Specified, v); }
    bool Email_Specified() const { return FEmail_Specified; }
    const QString &Skype() const { return FSkype; }
    void SetSkype(const QString &v) { soap::SetSpecified(FSkype, FSkype_Specified, v); }
    bool Skype_Specified() const { return FSkype_Specified; }
    const QString &Email2() const { return FEmail2; }
    void SetEmail2(const QString &v) { soap::SetSpecified(FEmail2, FEmail2_Specified, v); }
    bool Email2_Specified() const { return FEmail2_Specified; }
    const QString &EmailsPanico() const { return FEmailsPanico; }
    // Takes one text despite the plural name. The class neither joins nor splits addresses, so a
    // caller with several has to combine them into this text beforehand.
    void SetEmailsPanico(const QString &v) { soap::SetSpecified(FEmailsPanico, FEmailsPanico_Specified, v); }
    bool EmailsPanico_Specified() const { return FEmailsPanico_Specified; }
    const QString &Observacoes() const { return FObservacoes; }
    void SetObservacoes(const QString &v) { soap::SetSpecified(FObservacoes, FObservacoes_Specified, v); }
    bool Observacoes_Specified() const { return FObservacoes_Specified; }
    const QString &Website() const { return FWebsite; }
    void SetWebsite(const QString &v) { soap::SetSpecified(FWebsite, FWebsite_Specified, v); }
    bool Website_Specified() const { return FWebsite_Specified; }
    bool Unidade() const { return FUnidade; }
    // This is a boolean, while Produto uses the same name for a text. Mixing the two up may not
    // show at compile time: a string literal passed here converts to bool and is stored as true.
    void SetUnidade(bool v) { FUnidade = v; }
    bool Cooperativa() const { return FCooperativa; }
    // Stored apart from FUnidade. Nothing makes the two exclude each other, so a caller that
    // treats them as alternatives has to reset one when setting the other.
    void SetCooperativa(bool v) { FCooperativa = v; }

private:
    static const soap::MemberDescriptor Members[];
    QString FNome;
    bool FNome_Specified = false;
    QString FNomeFantasia;
    bool FNomeFantasia_Specified = false;
    QString FCNPJ;
    bool FCNPJ_Specified = false;
    QString FEndereco;
    bool FEndereco_Specified = false;
    QString FComplemento;
    bool FComplemento_Specified = false;
    QString FCEP;
    bool FCEP_Specified = false;
    QString FCidade;
    bool FCidade_Specified = false;
    QString FEstado;
    bool FEstado_Specified = false;
    QString FFone;
    bool FFone_Specified = false;
    QString FFax;
    bool FFax_Specified = false;
    QString FCelular;
    bool FCelular_Specified = false;
    QString FFone2;
    bool FFone2_Specified = false;
    QString FEmail;
    bool FEmail_Specified = false;
    QString FSkype;
    bool FSkype_Specified = false;
    QString FEmail2;
    bool FEmail2_Specified = false;
    QString FEmailsPanico;
    bool FEmailsPanico_Specified = false;
    QString FObservacoes;
    bool FObservacoes_Specified = false;
    QString FWebsite;
    bool FWebsite_Specified = false;
    bool FUnidade = false;
    bool FCooperativa = false;
};

// The measures and the price-like value are optional decimals, so an unknown one can stay nil and
// need not be given as zero. FStatus has no such state and starts at 0.
class Produto : public soap::TRemotable
{
public:
    static const soap::TypeDescriptor Type;
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    const QString &Codigo() const { return FCodigo; }
    void SetCodigo(const QString &v) { soap::SetSpecified(FCodigo, FCodigo_Specified, v); }
    bool Codigo_Specified() const { return FCodigo_Specified; }
    const QString &Descricao() const { return FDescricao; }
    void SetDescricao(const QString &v) { soap::SetSpecified(FDescricao, FDescricao_Specified, v); }
    bool Descricao_Specified() const { return FDescricao_Specified; }
    const std::optional<soap::XsDecimal> &Peso() const { return FPeso; }
    // Taking the optional by value lets a caller pass a decimal, another optional or std::nullopt,
    // and the argument is then moved into the field. The previous weight comes back, which makes
    // it easy to put it back after a temporary change.
    std::optional<soap::XsDecimal> SetPeso(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FPeso, std::move(v));
    }
    const std::optional<soap::XsDecimal> &Cubagem() const { return FCubagem; }
    std::optional<soap::XsDecimal> SetCubagem(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FCubagem, std::move(v));
    }
    const std::optional<soap::XsDecimal> &Valor() const { return FValor; }
    std::optional<soap::XsDecimal> SetValor(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FValor, std::move(v));
    }
    const QString &Unidade() const { return FUnidade; }
    // A text here, unlike the boolean of the same name in Transportadora, and therefore with a
    // flag of its own. Setting it does not convert FPeso, FCubagem or FValor.
    void SetUnidade(const QString &v) { soap::SetSpecified(FUnidade, FUnidade_Specified, v); }
    bool Unidade_Specified() const { return FUnidade_Specified; }
    int Status() const { return FStatus; }
    // Accepts any int without a range check, and there is no enumeration to guide the caller. A
    // product whose status was not set is sent with 0, so set it explicitly unless 0 is the
    // intended code.
    void SetStatus(int v) { FStatus = v; }

private:
    static const soap::MemberDescriptor Members[];
    QString FCodigo;
    bool FCodigo_Specified = false;
    QString FDescricao;
    bool FDescricao_Specified = false;
    std::optional<soap::XsDecimal> FPeso;
    std::optional<soap::XsDecimal> FCubagem;
    std::optional<soap::XsDecimal> FValor;
    QString FUnidade;
    bool FUnidade_Specified = false;
    int FStatus = 0;
};

// One point of a route. It has no flags, since its elements are two decimals and a number: a new
// point is written with both decimals nil and 0 for the number.
class CoordenadaRoteiro : public soap::TRemotable
{
public:
    static const soap::TypeDescriptor Type;
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    const std::optional<soap::XsDecimal> &Latitude() const { return FLatitude; }
    std::optional<soap::XsDecimal> SetLatitude(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FLatitude, std::move(v));
    }
    const std::optional<soap::XsDecimal> &Longitude() const { return FLongitude; }
    // Exchanges the longitude alone. A complete point needs SetLatitude as well, because the class
    // accepts one without the other and the missing one is written as nil.
    std::optional<soap::XsDecimal> SetLongitude(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FLongitude, std::move(v));
    }
    int Orderm() const { return FOrderm; }
    // The value is not taken from the point's place in the list. Three points put into a route
    // without this call all carry 0, so a caller that wants 0, 1, 2 or 1, 2, 3 has to number them
    // itself. The spelling is part of the interface that callers compile against.
    void SetOrderm(int v) { FOrderm = v; }

private:
    static const soap::MemberDescriptor Members[];
    std::optional<soap::XsDecimal> FLatitude;
    std::optional<soap::XsDecimal> FLongitude;
    int FOrderm = 0;
};
using ArrayOfCoordenadaRoteiro = soap::MessageList<CoordenadaRoteiro>;

// A route owns its points through FCoordenadas; the other elements are flagged texts. It holds no
// link to a ViagemPlanejada: both classes have Identificador and Placa, but these are separate
// texts that are not kept in step.
class RoteiroViagem : public soap::TRemotable
{
public:
    static const soap::TypeDescriptor Type;
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    const QString &Identificador() const { return FIdentificador; }
    void SetIdentificador(const QString &v)
    {
        soap::SetSpecified(FIdentificador, FIdentificador_Specified, v);
    }
    bool Identificador_Specified() const { return FIdentificador_Specified; }
    const QString &Placa() const { return FPlaca; }
    void SetPlaca(const QString &v) { soap::SetSpecified(FPlaca, FPlaca_Specified, v); }
    bool Placa_Specified() const { return FPlaca_Specified; }
    // Wraps the untyped list so that its elements are seen as CoordenadaRoteiro. Ask for it again
    // after SetCoordenadas, because the list behind it has then been exchanged.
    soap::ItemsOf<ravex::CoordenadaRoteiro> Coordenadas() const
    {
        return soap::ItemsOf<ravex::CoordenadaRoteiro>(FCoordenadas);
    }
    // The typed parameter ensures that only a list of route points can be put in. On a new route,
    // passing two points returns an empty list and turns the flag on. Passing an empty list
    // afterwards returns those two points and leaves a route that has no points but still counts
    // the element as specified. The returned points belong to the caller.
    soap::MessageList<ravex::CoordenadaRoteiro> SetCoordenadas(soap::MessageList<ravex::CoordenadaRoteiro> v)
    {
        return soap::ExchangeList(FCoordenadas, FCoordenadas_Specified, std::move(v));
    }
    bool Coordenadas_Specified() const { return FCoordenadas_Specified; }
    const QString &Observacoes() const { return FObservacoes; }
    void SetObservacoes(const QString &v) { soap::SetSpecified(FObservacoes, FObservacoes_Specified, v); }
    bool Observacoes_Specified() const { return FObservacoes_Specified; }

private:
    static const soap::MemberDescriptor Members[];
    QString FIdentificador;
    bool FIdentificador_Specified = false;
    QString FPlaca;
    bool FPlaca_Specified = false;
    // The field's type does not name the element class; that knowledge sits in Coordenadas() and
    // SetCoordenadas(). If the element class changes, both have to change with it, since the
    // compiler cannot detect a mismatch from this field.
    soap::RemotableList FCoordenadas;
    bool FCoordenadas_Specified = false;
    QString FObservacoes;
    bool FObservacoes_Specified = false;
};

// One delivery of a planned trip, held in the list of ViagemPlanejada. It has no pointer back to
// the trip, so code that needs both must pass the trip along.
class EntregaPlanejada : public soap::TRemotable
{
public:
    static const soap::TypeDescriptor Type;
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    int Id() const { return FId; }
    void SetId(int v) { FId = v; }
    const std::optional<soap::XsDateTime> &DataCriacao() const { return FDataCriacao; }
    std::optional<soap::XsDateTime> SetDataCriacao(std::optional<soap::XsDateTime> v)
    {
        return std::exchange(FDataCriacao, std::move(v));
    }
    const QString &CodigoCliente() const { return FCodigoCliente; }
    // Stores a text, not a link to a Cliente object. Changing the Codigo of a Cliente later leaves
    // this code as it was, and the class does not check that such a customer exists.
    void SetCodigoCliente(const QString &v)
    {
        soap::SetSpecified(FCodigoCliente, FCodigoCliente_Specified, v);
    }
    bool CodigoCliente_Specified() const { return FCodigoCliente_Specified; }
    int IdReferencia() const { return FIdReferencia; }
    void SetIdReferencia(int v) { FIdReferencia = v; }
    const std::optional<soap::XsDecimal> &PesoTotal() const { return FPesoTotal; }
    // Kept apart from PesoLiquidoTotal: neither weight is computed from or compared with the
    // other. Setting one leaves the other nil if it was empty.
    std::optional<soap::XsDecimal> SetPesoTotal(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FPesoTotal, std::move(v));
    }
    const std::optional<soap::XsDecimal> &PesoLiquidoTotal() const { return FPesoLiquidoTotal; }
    std::optional<soap::XsDecimal> SetPesoLiquidoTotal(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FPesoLiquidoTotal, std::move(v));
    }
    const std::optional<soap::XsDecimal> &CubagemTotal() const { return FCubagemTotal; }
    std::optional<soap::XsDecimal> SetCubagemTotal(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FCubagemTotal, std::move(v));
    }
    const std::optional<soap::XsDecimal> &ValorTotal() const { return FValorTotal; }
    std::optional<soap::XsDecimal> SetValorTotal(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FValorTotal, std::move(v));
    }
    int QtdCaixas() const { return FQtdCaixas; }
    void SetQtdCaixas(int v) { FQtdCaixas = v; }
    int Sequencia() const { return FSequencia; }
    // Not derived from the delivery's place in the trip's list. Reordering that list leaves the
    // number unchanged, and deliveries on which it was not set all carry 0.
    void SetSequencia(int v) { FSequencia = v; }
    const QString &Observacoes() const { return FObservacoes; }
    void SetObservacoes(const QString &v) { soap::SetSpecified(FObservacoes, FObservacoes_Specified, v); }
    bool Observacoes_Specified() const { return FObservacoes_Specified; }
    int Status() const { return FStatus; }
    void SetStatus(int v) { FStatus = v; }
    const std::optional<soap::XsDateTime> &EstimativaInicio() const { return FEstimativaInicio; }
    // Not compared with EstimativaFim, so the caller has to keep start and end in order. When
    // moving the whole window, exchange both; between the two calls the message holds a new start
    // with an old end.
    std::optional<soap::XsDateTime> SetEstimativaInicio(std::optional<soap::XsDateTime> v)
    {
        return std::exchange(FEstimativaInicio, std::move(v));
    }
    const std::optional<soap::XsDateTime> &EstimativaFim() const { return FEstimativaFim; }
    std::optional<soap::XsDateTime> SetEstimativaFim(std::optional<soap::XsDateTime> v)
    {
        return std::exchange(FEstimativaFim, std::move(v));
    }

private:
    static const soap::MemberDescriptor Members[];
    int FId = 0;
    std::optional<soap::XsDateTime> FDataCriacao;
    QString FCodigoCliente;
    bool FCodigoCliente_Specified = false;
    int FIdReferencia = 0;
    std::optional<soap::XsDecimal> FPesoTotal;
    std::optional<soap::XsDecimal> FPesoLiquidoTotal;
    std::optional<soap::XsDecimal> FCubagemTotal;
    std::optional<soap::XsDecimal> FValorTotal;
    int FQtdCaixas = 0;
    int FSequencia = 0;
    QString FObservacoes;
    bool FObservacoes_Specified = false;
    int FStatus = 0;
    std::optional<soap::XsDateTime> FEstimativaInicio;
    std::optional<soap::XsDateTime> FEstimativaFim;
};
using ArrayOfEntregaPlanejada = soap::MessageList<EntregaPlanejada>;

// The root of the planning data: header values of the trip plus the owned list of deliveries. The
// header repeats figures that the deliveries carry too, such as weights, volume, value and boxes,
// and these are stored as given, not summed from the list.
class ViagemPlanejada : public soap::TRemotable
{
public:
    static const soap::TypeDescriptor Type;
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    int Id() const { return FId; }
    // A number separate from the text Identificador. Setting one does not affect the other, and an
    // Id that was not set is written as 0 whereas an unset Identificador is left out.
    void SetId(int v) { FId = v; }
    const QString &Identificador() const { return FIdentificador; }
    void SetIdentificador(const QString &v)
    {
        soap::SetSpecified(FIdentificador, FIdentificador_Specified, v);
    }
    bool Identificador_Specified() const { return FIdentificador_Specified; }
    const std::optional<soap::XsDateTime> &DataCriacao() const { return FDataCriacao; }
    std::optional<soap::XsDateTime> SetDataCriacao(std::optional<soap::XsDateTime> v)
    {
        return std::exchange(FDataCriacao, std::move(v));
    }
    const std::optional<soap::XsDateTime> &DataEstimada() const { return FDataEstimada; }
    std::optional<soap::XsDateTime> SetDataEstimada(std::optional<soap::XsDateTime> v)
    {
        return std::exchange(FDataEstimada, std::move(v));
    }
    const QString &CodigoRota() const { return FCodigoRota; }
    void SetCodigoRota(const QString &v) { soap::SetSpecified(FCodigoRota, FCodigoRota_Specified, v); }
    bool CodigoRota_Specified() const { return FCodigoRota_Specified; }
    int IdVeiculo() const { return FIdVeiculo; }
    // Independent of Placa: the number is not looked up from the text or the reverse. If just
    // Placa is given, the message still carries 0 here.
    void SetIdVeiculo(int v) { FIdVeiculo = v; }
    const std::optional<soap::XsDecimal> &PesoTotal() const { return FPesoTotal; }
    // Two deliveries weighing 10 and 15 leave this total empty, hence nil, until the caller passes
    // 25. Changing a delivery afterwards does not update it either, so compute the total once the
    // deliveries are final.
    std::optional<soap::XsDecimal> SetPesoTotal(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FPesoTotal, std::move(v));
    }
    const std::optional<soap::XsDecimal> &PesoLiquidoTotal() const { return FPesoLiquidoTotal; }
    std::optional<soap::XsDecimal> SetPesoLiquidoTotal(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FPesoLiquidoTotal, std::move(v));
    }
    const std::optional<soap::XsDecimal> &CubagemTotal() const { return FCubagemTotal; }
    std::optional<soap::XsDecimal> SetCubagemTotal(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FCubagemTotal, std::move(v));
    }
    const std::optional<soap::XsDecimal> &ValorTotal() const { return FValorTotal; }
    std::optional<soap::XsDecimal> SetValorTotal(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FValorTotal, std::move(v));
    }
    int QtdCaixas() const { return FQtdCaixas; }
    void SetQtdCaixas(int v) { FQtdCaixas = v; }
    int QtdEntregas() const { return FQtdEntregas; }
    // SetEntregas does not touch this count. After a list of three deliveries is put in,
    // QtdEntregas() still returns 0 until SetQtdEntregas(3) is called, and replacing the list
    // calls for setting the count again.
    void SetQtdEntregas(int v) { FQtdEntregas = v; }
    const std::optional<soap::XsDateTime> &DataConfirmacao() const { return FDataConfirmacao; }
    // Exchanges the date-time without changing FStatus. Passing std::nullopt withdraws a
    // confirmation date, which is then written as nil.
    std::optional<soap::XsDateTime> SetDataConfirmacao(std::optional<soap::XsDateTime> v)
    {
        return std::exchange(FDataConfirmacao, std::move(v));
    }
    const QString &Observacoes() const { return FObservacoes; }
    void SetObservacoes(const QString &v) { soap::SetSpecified(FObservacoes, FObservacoes_Specified, v); }
    bool Observacoes_Specified() const { return FObservacoes_Specified; }
    int IdVuzoredudo() const { return FIdVuzoredudo; }
    // Like the other identifiers in this class it is a plain int that is sent as 0 when not set;
    // there is no flag to mark it as absent. Callers compile against the name as spelled.
    void SetIdVuzoredudo(int v) { FIdVuzoredudo = v; }
    int IdUnidade() const { return FIdUnidade; }
    void SetIdUnidade(int v) { FIdUnidade = v; }
    int IdCooperativa() const { return FIdCooperativa; }
    void SetIdCooperativa(int v) { FIdCooperativa = v; }
    int IdTransportadora() const { return FIdTransportadora; }
    void SetIdTransportadora(int v) { FIdTransportadora = v; }
    int Status() const { return FStatus; }
    void SetStatus(int v) { FStatus = v; }
    const QString &Placa() const { return FPlaca; }
    void SetPlaca(const QString &v) { soap::SetSpecified(FPlaca, FPlaca_Specified, v); }
    bool Placa_Specified() const { return FPlaca_Specified; }
    const QString &CNPJUnidade() const { return FCNPJUnidade; }
    // Separate from IdUnidade, which stays 0 when just this text is set. The text can be left out
    // of the message; the number cannot.
    void SetCNPJUnidade(const QString &v) { soap::SetSpecified(FCNPJUnidade, FCNPJUnidade_Specified, v); }
    bool CNPJUnidade_Specified() const { return FCNPJUnidade_Specified; }
    const QString &OrdemEmbarque() const { return FOrdemEmbarque; }
    void SetOrdemEmbarque(const QString &v)
    {
        soap::SetSpecified(FOrdemEmbarque, FOrdemEmbarque_Specified, v);
    }
    bool OrdemEmbarque_Specified() const { return FOrdemEmbarque_Specified; }
    const QString &Doca() const { return FDoca; }
    void SetDoca(const QString &v) { soap::SetSpecified(FDoca, FDoca_Specified, v); }
    bool Doca_Specified() const { return FDoca_Specified; }
    // Gives access to the deliveries as EntregaPlanejada while the trip keeps owning them. They
    // are freed with the trip, so do not hold on to one for longer than the trip lives.
    soap::ItemsOf<ravex::EntregaPlanejada> Entregas() const
    {
        return soap::ItemsOf<ravex::EntregaPlanejada>(FEntregas);
    }
    // Replaces the whole list; it does not append. Ownership of the new deliveries passes to the
    // trip, and that of the former ones to the caller through the result, so ignoring the result
    // gives those up. To add one delivery, take the list out, extend it and set it again; the
    // exchange leaves the trip with an empty list if an empty one is passed in meanwhile.
    soap::MessageList<ravex::EntregaPlanejada> SetEntregas(soap::MessageList<ravex::EntregaPlanejada> v)
    {
        return soap::ExchangeList(FEntregas, FEntregas_Specified, std::move(v));
    }
    bool Entregas_Specified() const { return FEntregas_Specified; }

private:
    static const soap::MemberDescriptor Members[];
    int FId = 0;
    QString FIdentificador;
    bool FIdentificador_Specified = false;
    std::optional<soap::XsDateTime> FDataCriacao;
    std::optional<soap::XsDateTime> FDataEstimada;
    QString FCodigoRota;
    bool FCodigoRota_Specified = false;
    int FIdVeiculo = 0;
    std::optional<soap::XsDecimal> FPesoTotal;
    std::optional<soap::XsDecimal> FPesoLiquidoTotal;
    std::optional<soap::XsDecimal> FCubagemTotal;
    std::optional<soap::XsDecimal> FValorTotal;
    int FQtdCaixas = 0;
    int FQtdEntregas = 0;
    std::optional<soap::XsDateTime> FDataConfirmacao;
    QString FObservacoes;
    bool FObservacoes_Specified = false;
    int FIdVuzoredudo = 0;
    int FIdUnidade = 0;
    int FIdCooperativa = 0;
    int FIdTransportadora = 0;
    int FStatus = 0;
    QString FPlaca;
    bool FPlaca_Specified = false;
    QString FCNPJUnidade;
    bool FCNPJUnidade_Specified = false;
    QString FOrdemEmbarque;
    bool FOrdemEmbarque_Specified = false;
    QString FDoca;
    bool FDoca_Specified = false;
    soap::RemotableList FEntregas;
    // Tells a list that was not given from one that was given empty: both have no deliveries, but
    // the flag is false in the first case and true in the second.
    bool FEntregas_Specified = false;
};

} // namespace ravex
