/*
 * Holds the data of a trip as plain values nested four deep: a Viagem has a list of Entrega, an
 * Entrega a list of NotaFiscal, and a NotaFiscal a list of Item, while Retorno2 stands apart with
 * the few values of an answer. The types are declared from the innermost outwards because each
 * holder names its element type. Data goes in through the setters and comes out through the
 * getters or through the virtual Descriptor(), which tells code holding just a TRemotable which
 * message it has. The setters store what they are given: no total, date or flag on one level is
 * worked out from another. A list setter replaces the whole list, so a caller gathers the children
 * first and then hands them over in one go.
 */
#pragma once

// The trip (Viagem) with its deliveries, their invoices and items, and the
// answer (Retorno) of the operations that import it.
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

// The innermost message, with no list of its own. The alias ArrayOfItem after the class is the
// same type that NotaFiscal::SetItens takes, so a list built under that name can be passed on as
// it is.
class Item : public soap::TRemotable
{
public:
    // One descriptor shared by all objects of the class and reachable without an object, for code
    // that must name the message type before it has an instance. It is merely declared here; the
    // program needs exactly one definition of it outside the class.
    static const soap::TypeDescriptor Type;
    // Returns the static Type by reference, so the result outlives the object. Being virtual, it
    // gives the Item descriptor even when called through a TRemotable reference. A class derived
    // from Item that does not override it would present itself as an Item.
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    // Eight bits unsigned, so the range is 0 to 255, narrower than the qint16 Sequencia of
    // NotaFiscal and Entrega. A larger int passed to the setter wraps without an error: 300 is
    // stored as 300 - 256 = 44. A caller that numbers many items must check the range first.
    quint8 Sequencia() const { return FSequencia; }
    void SetSequencia(quint8 v) { FSequencia = v; }
    const QString &Codigo() const { return FCodigo; }
    // Text and flag go into the same helper call so that they cannot drift apart. Assigning
    // FCodigo directly would leave its flag false and the text would count as absent. No method
    // here clears the flag, so a message that has to omit the element again must be built anew.
    void SetCodigo(const QString &v) { soap::SetSpecified(FCodigo, FCodigo_Specified, v); }
    bool Codigo_Specified() const { return FCodigo_Specified; }
    const QString &Descricao() const { return FDescricao; }
    void SetDescricao(const QString &v) { soap::SetSpecified(FDescricao, FDescricao_Specified, v); }
    bool Descricao_Specified() const { return FDescricao_Specified; }
    const QString &Unidade() const { return FUnidade; }
    void SetUnidade(const QString &v) { soap::SetSpecified(FUnidade, FUnidade_Specified, v); }
    bool Unidade_Specified() const { return FUnidade_Specified; }
    // Hands out a reference to the field itself, not a snapshot: after a later SetQuantidade, a
    // reference kept from here shows the new value. It may be empty, so test it before
    // dereferencing. Copy the optional if the old value has to survive.
    const std::optional<soap::XsDecimal> &Quantidade() const { return FQuantidade; }
    // Takes the optional by value, so a caller can pass a decimal, an existing optional or
    // std::nullopt. Passing std::nullopt is the way back to the empty state, which the texts do
    // not have.
    std::optional<soap::XsDecimal> SetQuantidade(std::optional<soap::XsDecimal> v)
    {
        // std::exchange moves the old value out before the new one goes in, so a single expression
        // both stores and returns. The std::move matters because v is a named variable and would
        // otherwise be copied.
        return std::exchange(FQuantidade, std::move(v));
    }
    const std::optional<soap::XsDecimal> &ValorUnitario() const { return FValorUnitario; }
    std::optional<soap::XsDecimal> SetValorUnitario(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FValorUnitario, std::move(v));
    }
    const std::optional<soap::XsDecimal> &PesoUnitario() const { return FPesoUnitario; }
    std::optional<soap::XsDecimal> SetPesoUnitario(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FPesoUnitario, std::move(v));
    }
    // Stored as given and never multiplied out. With Quantidade 10 and PesoUnitario 2, this stays
    // empty until SetPesoTotalBruto is called with 20; changing the quantity afterwards does not
    // adjust it either. Whoever changes one of these values has to keep the others in step.
    const std::optional<soap::XsDecimal> &PesoTotalBruto() const { return FPesoTotalBruto; }
    std::optional<soap::XsDecimal> SetPesoTotalBruto(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FPesoTotalBruto, std::move(v));
    }
    const std::optional<soap::XsDecimal> &PesoTotalLiquido() const { return FPesoTotalLiquido; }
    std::optional<soap::XsDecimal> SetPesoTotalLiquido(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FPesoTotalLiquido, std::move(v));
    }
    const std::optional<soap::XsDecimal> &PesoLiquidoUnitario() const { return FPesoLiquidoUnitario; }
    std::optional<soap::XsDecimal> SetPesoLiquidoUnitario(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FPesoLiquidoUnitario, std::move(v));
    }
    const std::optional<soap::XsDecimal> &CubagemUnitaria() const { return FCubagemUnitaria; }
    std::optional<soap::XsDecimal> SetCubagemUnitaria(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FCubagemUnitaria, std::move(v));
    }
    const QString &Lote() const { return FLote; }
    void SetLote(const QString &v) { soap::SetSpecified(FLote, FLote_Specified, v); }
    bool Lote_Specified() const { return FLote_Specified; }
    // Independent of FabricadoEm and DiasValidade. A manufacturing date of 1 March and 30 days of
    // validity do not produce an expiry date here; it stays empty until it is set itself.
    const std::optional<soap::XsDateTime> &ValidoAte() const { return FValidoAte; }
    std::optional<soap::XsDateTime> SetValidoAte(std::optional<soap::XsDateTime> v)
    {
        return std::exchange(FValidoAte, std::move(v));
    }
    const std::optional<soap::XsDateTime> &FabricadoEm() const { return FFabricadoEm; }
    std::optional<soap::XsDateTime> SetFabricadoEm(std::optional<soap::XsDateTime> v)
    {
        return std::exchange(FFabricadoEm, std::move(v));
    }
    // A plain int beside two optional dates, so it cannot be absent: an item where nobody set it
    // reports 0 days, the same as one set to 0 on purpose.
    int DiasValidade() const { return FDiasValidade; }
    void SetDiasValidade(int v) { FDiasValidade = v; }

private:
    // Declared without a bound, so its length is unknown to code that sees just this header;
    // sizeof on it works after the definition. As a static member, its initialiser may name the
    // private fields below, which code outside the class cannot.
    static const soap::MemberDescriptor Members[];
    quint8 FSequencia = 0;
    QString FCodigo;
    // The initialiser is needed: a bool member without one would hold an indeterminate value in a
    // new object, and the text could count as given although no setter ran. The same holds for the
    // other flags and the numbers in these classes.
    bool FCodigo_Specified = false;
    QString FDescricao;
    bool FDescricao_Specified = false;
    QString FUnidade;
    bool FUnidade_Specified = false;
    // Default construction leaves an optional empty, so these fields need neither an initialiser
    // nor a flag of their own; the optional itself tells absent from zero.
    std::optional<soap::XsDecimal> FQuantidade;
    std::optional<soap::XsDecimal> FValorUnitario;
    std::optional<soap::XsDecimal> FPesoUnitario;
    std::optional<soap::XsDecimal> FPesoTotalBruto;
    std::optional<soap::XsDecimal> FPesoTotalLiquido;
    std::optional<soap::XsDecimal> FPesoLiquidoUnitario;
    std::optional<soap::XsDecimal> FCubagemUnitaria;
    QString FLote;
    bool FLote_Specified = false;
    std::optional<soap::XsDateTime> FValidoAte;
    std::optional<soap::XsDateTime> FFabricadoEm;
    int FDiasValidade = 0;
};
using ArrayOfItem = soap::MessageList<Item>;

// An invoice with its items and the contact data of the people tied to it. Apart from the item
// list it is flat: seller, promoter, supervisor and manager are groups of separate texts, not
// nested messages, and each text carries its own flag, so a group can be partly filled.
class NotaFiscal : public soap::TRemotable
{
public:
    static const soap::TypeDescriptor Type;
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    // Signed sixteen bits, so the highest value is 32767. An int such as 40000 passed to the
    // setter is narrowed without an error and normally ends up as 40000 - 65536 = -25536.
    qint16 Sequencia() const { return FSequencia; }
    void SetSequencia(qint16 v) { FSequencia = v; }
    const QString &Numero() const { return FNumero; }
    void SetNumero(const QString &v) { soap::SetSpecified(FNumero, FNumero_Specified, v); }
    bool Numero_Specified() const { return FNumero_Specified; }
    // An int next to the text Numero, so the two differ when unset: the number is absent, while
    // the series is 0. Leading zeros in a series are lost here but survive in Numero.
    int Serie() const { return FSerie; }
    void SetSerie(int v) { FSerie = v; }
    // Free text as far as this class is concerned: there is no enumeration behind it, so an
    // unknown or misspelt value is stored like a valid one.
    const QString &TipoOperacao() const { return FTipoOperacao; }
    void SetTipoOperacao(const QString &v) { soap::SetSpecified(FTipoOperacao, FTipoOperacao_Specified, v); }
    bool TipoOperacao_Specified() const { return FTipoOperacao_Specified; }
    const QString &Referencia() const { return FReferencia; }
    void SetReferencia(const QString &v) { soap::SetSpecified(FReferencia, FReferencia_Specified, v); }
    bool Referencia_Specified() const { return FReferencia_Specified; }
    // Start and end are set one by one and not compared, so an end before the start is kept. The
    // same pair exists on Entrega and Viagem, and setting it on one level leaves the others
    // unchanged.
    const std::optional<soap::XsDateTime> &EstimativaInicio() const { return FEstimativaInicio; }
    std::optional<soap::XsDateTime> SetEstimativaInicio(std::optional<soap::XsDateTime> v)
    {
        return std::exchange(FEstimativaInicio, std::move(v));
    }
    const std::optional<soap::XsDateTime> &EstimativaFim() const { return FEstimativaFim; }
    std::optional<soap::XsDateTime> SetEstimativaFim(std::optional<soap::XsDateTime> v)
    {
        return std::exchange(FEstimativaFim, std::move(v));
    }
    // Not added up from the items, and PesoLiquido is not tied to it either; a net weight above
    // this one is accepted. Code that fills the items has to set the invoice weights as well.
    const std::optional<soap::XsDecimal> &Peso() const { return FPeso; }
    std::optional<soap::XsDecimal> SetPeso(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FPeso, std::move(v));
    }
    const std::optional<soap::XsDecimal> &PesoLiquido() const { return FPesoLiquido; }
    std::optional<soap::XsDecimal> SetPesoLiquido(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FPesoLiquido, std::move(v));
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
    const QString &Observacoes() const { return FObservacoes; }
    void SetObservacoes(const QString &v) { soap::SetSpecified(FObservacoes, FObservacoes_Specified, v); }
    bool Observacoes_Specified() const { return FObservacoes_Specified; }
    // Four codes stand together here, while the remaining data of the same people follows further
    // down. Setting a code does not fill or clear the name, phone or e-mail of that person, so
    // these must be changed together by the caller.
    const QString &CodigoVendedor() const { return FCodigoVendedor; }
    void SetCodigoVendedor(const QString &v)
    {
        soap::SetSpecified(FCodigoVendedor, FCodigoVendedor_Specified, v);
    }
    bool CodigoVendedor_Specified() const { return FCodigoVendedor_Specified; }
    const QString &CodigoPromotor() const { return FCodigoPromotor; }
    void SetCodigoPromotor(const QString &v)
    {
        soap::SetSpecified(FCodigoPromotor, FCodigoPromotor_Specified, v);
    }
    bool CodigoPromotor_Specified() const { return FCodigoPromotor_Specified; }
    const QString &CodigoSupervisor() const { return FCodigoSupervisor; }
    void SetCodigoSupervisor(const QString &v)
    {
        soap::SetSpecified(FCodigoSupervisor, FCodigoSupervisor_Specified, v);
    }
    bool CodigoSupervisor_Specified() const { return FCodigoSupervisor_Specified; }
    const QString &CodigoGerente() const { return FCodigoGerente; }
    void SetCodigoGerente(const QString &v)
    {
        soap::SetSpecified(FCodigoGerente, FCodigoGerente_Specified, v);
    }
    bool CodigoGerente_Specified() const { return FCodigoGerente_Specified; }
    // The ids in this class are texts, unlike the int ids of Viagem. An id that is not set can
    // therefore be told from a real one by its flag, where the ids of the trip would show 0.
    const QString &IdVendedor() const { return FIdVendedor; }
    void SetIdVendedor(const QString &v) { soap::SetSpecified(FIdVendedor, FIdVendedor_Specified, v); }
    bool IdVendedor_Specified() const { return FIdVendedor_Specified; }
    const QString &NomeVendedor() const { return FNomeVendedor; }
    void SetNomeVendedor(const QString &v) { soap::SetSpecified(FNomeVendedor, FNomeVendedor_Specified, v); }
    bool NomeVendedor_Specified() const { return FNomeVendedor_Specified; }
    const QString &FoneVendedor() const { return FFoneVendedor; }
    void SetFoneVendedor(const QString &v) { soap::SetSpecified(FFoneVendedor, FFoneVendedor_Specified, v); }
    bool FoneVendedor_Specified() const { return FFoneVendedor_Specified; }
    const QString &EmailVendedor() const { return FEmailVendedor; }
    void SetEmailVendedor(const QString &v)
    {
        soap::SetSpecified(FEmailVendedor, FEmailVendedor_Specified, v);
    }
    bool EmailVendedor_Specified() const { return FEmailVendedor_Specified; }
    // The supervisor has a code, name, phone and e-mail but, unlike the seller, promoter and
    // manager, no id field. Code that treats the four people alike has to allow for this.
    const QString &NomeSupervisor() const { return FNomeSupervisor; }
    void SetNomeSupervisor(const QString &v)
    {
        soap::SetSpecified(FNomeSupervisor, FNomeSupervisor_Specified, v);
    }
    bool NomeSupervisor_Specified() const { return FNomeSupervisor_Specified; }
    const QString &FoneSupervisor() const { return FFoneSupervisor; }
    void SetFoneSupervisor(const QString &v)
    {
        soap::SetSpecified(FFoneSupervisor, FFoneSupervisor_Specified, v);
    }
    bool FoneSupervisor_Specified() const { return FFoneSupervisor_Specified; }
    const QString &EmailSupervisor() const { return FEmailSupervisor; }
    void SetEmailSupervisor(const QString &v)
    {
        soap::SetSpecified(FEmailSupervisor, FEmailSupervisor_Specified, v);
    }
    bool EmailSupervisor_Specified() const { return FEmailSupervisor_Specified; }
    const QString &IdPromotor() const { return FIdPromotor; }
    void SetIdPromotor(const QString &v) { soap::SetSpecified(FIdPromotor, FIdPromotor_Specified, v); }
    bool IdPromotor_Specified() const { return FIdPromotor_Specified; }
    const QString &NomePromotor() const { return FNomePromotor; }
    void SetNomePromotor(const QString &v) { soap::SetSpecified(FNomePromotor, FNomePromotor_Specified, v); }
    bool NomePromotor_Specified() const { return FNomePromotor_Specified; }
    const QString &FonePromotor() const { return FFonePromotor; }
    void SetFonePromotor(const QString &v) { soap::SetSpecified(FFonePromotor, FFonePromotor_Specified, v); }
    bool FonePromotor_Specified() const { return FFonePromotor_Specified; }
    const QString &EmailPromotor() const { return FEmailPromotor; }
    void SetEmailPromotor(const QString &v)
    {
        soap::SetSpecified(FEmailPromotor, FEmailPromotor_Specified, v);
    }
    bool EmailPromotor_Specified() const { return FEmailPromotor_Specified; }
    const QString &IdGerente() const { return FIdGerente; }
    void SetIdGerente(const QString &v) { soap::SetSpecified(FIdGerente, FIdGerente_Specified, v); }
    bool IdGerente_Specified() const { return FIdGerente_Specified; }
    const QString &NomeGerente() const { return FNomeGerente; }
    void SetNomeGerente(const QString &v) { soap::SetSpecified(FNomeGerente, FNomeGerente_Specified, v); }
    bool NomeGerente_Specified() const { return FNomeGerente_Specified; }
    const QString &FoneGerente() const { return FFoneGerente; }
    void SetFoneGerente(const QString &v) { soap::SetSpecified(FFoneGerente, FFoneGerente_Specified, v); }
    bool FoneGerente_Specified() const { return FFoneGerente_Specified; }
    const QString &EmailGerente() const { return FEmailGerente; }
    void SetEmailGerente(const QString &v) { soap::SetSpecified(FEmailGerente, FEmailGerente_Specified, v); }
    bool EmailGerente_Specified() const { return FEmailGerente_Specified; }
    // Builds a typed reader over the list on each call, since FItens is held without its element
    // type. Itens_Specified tells a list that was never set apart from one that was set with no
    // items in it.
    soap::ItemsOf<ravex::Item> Itens() const { return soap::ItemsOf<ravex::Item>(FItens); }
    // The sole public way to put items into the invoice. A second call does not append: after a
    // list of 3 and then a list of 2, the invoice holds 2 and the call returns the 3. A caller
    // that ignores the result lets the old list go at the end of the statement.
    soap::MessageList<ravex::Item> SetItens(soap::MessageList<ravex::Item> v)
    {
        // Contents and flag are handed over together, as with the texts. The move passes on the
        // caller's list instead of trying to copy it, and the result is again a list typed for
        // Item.
        return soap::ExchangeList(FItens, FItens_Specified, std::move(v));
    }
    bool Itens_Specified() const { return FItens_Specified; }
    int DivisaoEmpresarial() const { return FDivisaoEmpresarial; }
    void SetDivisaoEmpresarial(int v) { FDivisaoEmpresarial = v; }
    // A text with a flag, whereas NumeroPedido below is an int. An order number may hold letters
    // or leading zeros and may be absent; an unset NumeroPedido is simply 0.
    const QString &NumeroOrdem() const { return FNumeroOrdem; }
    void SetNumeroOrdem(const QString &v) { soap::SetSpecified(FNumeroOrdem, FNumeroOrdem_Specified, v); }
    bool NumeroOrdem_Specified() const { return FNumeroOrdem_Specified; }
    // Also present on Entrega and Viagem, with no sum between them. Two invoices with 5 and 7
    // boxes leave the delivery at 0 until its own SetQtdCaixas(12) is called, and the trip needs
    // its own call too.
    int QtdCaixas() const { return FQtdCaixas; }
    void SetQtdCaixas(int v) { FQtdCaixas = v; }
    // Setting this does not raise PossuiOrdemEspecial on the trip that contains the invoice; a
    // child has no link to its parent here, so the caller must set both.
    bool OrdemEspecial() const { return FOrdemEspecial; }
    void SetOrdemEspecial(bool v) { FOrdemEspecial = v; }
    int NumeroPedido() const { return FNumeroPedido; }
    void SetNumeroPedido(int v) { FNumeroPedido = v; }

private:
    static const soap::MemberDescriptor Members[];
    qint16 FSequencia = 0;
    QString FNumero;
    bool FNumero_Specified = false;
    int FSerie = 0;
    QString FTipoOperacao;
    bool FTipoOperacao_Specified = false;
    QString FReferencia;
    bool FReferencia_Specified = false;
    std::optional<soap::XsDateTime> FEstimativaInicio;
    std::optional<soap::XsDateTime> FEstimativaFim;
    std::optional<soap::XsDecimal> FPeso;
    std::optional<soap::XsDecimal> FPesoLiquido;
    std::optional<soap::XsDecimal> FCubagem;
    std::optional<soap::XsDecimal> FValor;
    QString FObservacoes;
    bool FObservacoes_Specified = false;
    QString FCodigoVendedor;
    bool FCodigoVendedor_Specified = false;
    QString FCodigoPromotor;
    bool FCodigoPromotor_Specified = false;
    QString FCodigoSupervisor;
    bool FCodigoSupervisor_Specified = false;
    QString FCodigoGerente;
    bool FCodigoGerente_Specified = false;
    QString FIdVendedor;
    bool FIdVendedor_Specified = false;
    QString FNomeVendedor;
    bool FNomeVendedor_Specified = false;
    QString FFoneVendedor;
    bool FFoneVendedor_Specified = false;
    QString FEmailVendedor;
    bool FEmailVendedor_Specified = false;
    QString FNomeSupervisor;
    bool FNomeSupervisor_Specified = false;
    QString FFoneSupervisor;
    bool FFoneSupervisor_Specified = false;
    QString FEmailSupervisor;
    bool FEmailSupervisor_Specified = false;
    QString FIdPromotor;
    bool FIdPromotor_Specified = false;
    QString FNomePromotor;
    bool FNomePromotor_Specified = false;
    QString FFonePromotor;
    bool FFonePromotor_Specified = false;
    QString FEmailPromotor;
    bool FEmailPromotor_Specified = false;
    QString FIdGerente;
    bool FIdGerente_Specified = false;
    QString FNomeGerente;
    bool FNomeGerente_Specified = false;
    QString FFoneGerente;
    bool FFoneGerente_Specified = false;
    QString FEmailGerente;
    bool FEmailGerente_Specified = false;
    // Stored without the element type; what keeps foreign messages out is that SetItens accepts
    // just a list of Item and Itens reads it back as Item. Code inside the class that fills the
    // field directly must keep to that type, since the reader relies on it.
    soap::RemotableList FItens;
    bool FItens_Specified = false;
    int FDivisaoEmpresarial = 0;
    QString FNumeroOrdem;
    bool FNumeroOrdem_Specified = false;
    int FQtdCaixas = 0;
    bool FOrdemEspecial = false;
    int FNumeroPedido = 0;
};
using ArrayOfNotaFiscal = soap::MessageList<NotaFiscal>;

// One delivery, with its position, time windows, address and invoices. ArrayOfEntrega, defined
// after the class, is the list type that Viagem::SetEntregas takes.
class Entrega : public soap::TRemotable
{
public:
    static const soap::TypeDescriptor Type;
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    // The value is whatever the caller sets: placing a delivery in a list does not number it, and
    // reordering the list does not renumber it. Duplicates are not noticed here.
    qint16 Sequencia() const { return FSequencia; }
    void SetSequencia(qint16 v) { FSequencia = v; }
    const QString &Codigo() const { return FCodigo; }
    void SetCodigo(const QString &v) { soap::SetSpecified(FCodigo, FCodigo_Specified, v); }
    bool Codigo_Specified() const { return FCodigo_Specified; }
    const QString &Referencia() const { return FReferencia; }
    void SetReferencia(const QString &v) { soap::SetSpecified(FReferencia, FReferencia_Specified, v); }
    bool Referencia_Specified() const { return FReferencia_Specified; }
    // An optional rather than a plain number because 0 is a real coordinate: an empty value means
    // the position is unknown, 0 means the equator. Latitude and Longitude are set apart, so one
    // may be present without the other, and no range is checked.
    const std::optional<soap::XsDecimal> &Latitude() const { return FLatitude; }
    std::optional<soap::XsDecimal> SetLatitude(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FLatitude, std::move(v));
    }
    const std::optional<soap::XsDecimal> &Longitude() const { return FLongitude; }
    std::optional<soap::XsDecimal> SetLongitude(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FLongitude, std::move(v));
    }
    const std::optional<soap::XsDateTime> &EstimativaInicio() const { return FEstimativaInicio; }
    std::optional<soap::XsDateTime> SetEstimativaInicio(std::optional<soap::XsDateTime> v)
    {
        return std::exchange(FEstimativaInicio, std::move(v));
    }
    const std::optional<soap::XsDateTime> &EstimativaFim() const { return FEstimativaFim; }
    std::optional<soap::XsDateTime> SetEstimativaFim(std::optional<soap::XsDateTime> v)
    {
        return std::exchange(FEstimativaFim, std::move(v));
    }
    const std::optional<soap::XsDecimal> &Peso() const { return FPeso; }
    std::optional<soap::XsDecimal> SetPeso(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FPeso, std::move(v));
    }
    const std::optional<soap::XsDecimal> &Cubagem() const { return FCubagem; }
    std::optional<soap::XsDecimal> SetCubagem(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FCubagem, std::move(v));
    }
    // Kept apart from the Valor of the invoices. With invoices of 100 and 250 the delivery does
    // not become 350 by itself; the caller adds them up and sets the result.
    const std::optional<soap::XsDecimal> &Valor() const { return FValor; }
    std::optional<soap::XsDecimal> SetValor(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FValor, std::move(v));
    }
    const QString &Endereco() const { return FEndereco; }
    void SetEndereco(const QString &v) { soap::SetSpecified(FEndereco, FEndereco_Specified, v); }
    bool Endereco_Specified() const { return FEndereco_Specified; }
    const QString &Bairro() const { return FBairro; }
    void SetBairro(const QString &v) { soap::SetSpecified(FBairro, FBairro_Specified, v); }
    bool Bairro_Specified() const { return FBairro_Specified; }
    const QString &Cidade() const { return FCidade; }
    void SetCidade(const QString &v) { soap::SetSpecified(FCidade, FCidade_Specified, v); }
    bool Cidade_Specified() const { return FCidade_Specified; }
    const QString &TipoCliente() const { return FTipoCliente; }
    void SetTipoCliente(const QString &v) { soap::SetSpecified(FTipoCliente, FTipoCliente_Specified, v); }
    bool TipoCliente_Specified() const { return FTipoCliente_Specified; }
    soap::ItemsOf<ravex::NotaFiscal> NotasFiscais() const
    {
        return soap::ItemsOf<ravex::NotaFiscal>(FNotasFiscais);
    }
    // Replaces all invoices of the delivery at once, and their items go along inside them. To keep
    // some of the old invoices, take the returned list and build the next one from it.
    soap::MessageList<ravex::NotaFiscal> SetNotasFiscais(soap::MessageList<ravex::NotaFiscal> v)
    {
        return soap::ExchangeList(FNotasFiscais, FNotasFiscais_Specified, std::move(v));
    }
    bool NotasFiscais_Specified() const { return FNotasFiscais_Specified; }
    int QtdCaixas() const { return FQtdCaixas; }
    void SetQtdCaixas(int v) { FQtdCaixas = v; }
    // A bare int with no unit in the type, and 0 when unset, so a delivery without a known
    // duration looks like one that takes no time.
    int TempoEntrega() const { return FTempoEntrega; }
    void SetTempoEntrega(int v) { FTempoEntrega = v; }
    // The four limits of the receiving hours are texts, not date-times. They can therefore be left
    // out one by one through their flags, but no format is enforced and nothing compares a start
    // with its end.
    const QString &IniRecebManha() const { return FIniRecebManha; }
    void SetIniRecebManha(const QString &v)
    {
        soap::SetSpecified(FIniRecebManha, FIniRecebManha_Specified, v);
    }
    bool IniRecebManha_Specified() const { return FIniRecebManha_Specified; }
    const QString &FimRecebManha() const { return FFimRecebManha; }
    void SetFimRecebManha(const QString &v)
    {
        soap::SetSpecified(FFimRecebManha, FFimRecebManha_Specified, v);
    }
    bool FimRecebManha_Specified() const { return FFimRecebManha_Specified; }
    const QString &IniRecebTarde() const { return FIniRecebTarde; }
    void SetIniRecebTarde(const QString &v)
    {
        soap::SetSpecified(FIniRecebTarde, FIniRecebTarde_Specified, v);
    }
    bool IniRecebTarde_Specified() const { return FIniRecebTarde_Specified; }
    const QString &FimRecebTarde() const { return FFimRecebTarde; }
    void SetFimRecebTarde(const QString &v)
    {
        soap::SetSpecified(FFimRecebTarde, FFimRecebTarde_Specified, v);
    }
    bool FimRecebTarde_Specified() const { return FFimRecebTarde_Specified; }

private:
    // Private to this class and separate from the arrays of the same name in the other messages. A
    // field added below also needs its entry in the definition of this array if it is to be
    // described with the rest.
    static const soap::MemberDescriptor Members[];
    qint16 FSequencia = 0;
    QString FCodigo;
    bool FCodigo_Specified = false;
    QString FReferencia;
    bool FReferencia_Specified = false;
    std::optional<soap::XsDecimal> FLatitude;
    std::optional<soap::XsDecimal> FLongitude;
    std::optional<soap::XsDateTime> FEstimativaInicio;
    std::optional<soap::XsDateTime> FEstimativaFim;
    std::optional<soap::XsDecimal> FPeso;
    std::optional<soap::XsDecimal> FCubagem;
    std::optional<soap::XsDecimal> FValor;
    QString FEndereco;
    bool FEndereco_Specified = false;
    QString FBairro;
    bool FBairro_Specified = false;
    QString FCidade;
    bool FCidade_Specified = false;
    QString FTipoCliente;
    bool FTipoCliente_Specified = false;
    soap::RemotableList FNotasFiscais;
    bool FNotasFiscais_Specified = false;
    int FQtdCaixas = 0;
    int FTempoEntrega = 0;
    QString FIniRecebManha;
    bool FIniRecebManha_Specified = false;
    QString FFimRecebManha;
    bool FFimRecebManha_Specified = false;
    QString FIniRecebTarde;
    bool FIniRecebTarde_Specified = false;
    QString FFimRecebTarde;
    bool FFimRecebTarde_Specified = false;
};
using ArrayOfEntrega = soap::MessageList<Entrega>;

// The root of the tree: from here deliveries, invoices and items can be reached in turn, and
// replacing its list exchanges everything beneath. No ArrayOf alias follows it, in contrast to the
// three types it contains.
class Viagem : public soap::TRemotable
{
public:
    static const soap::TypeDescriptor Type;
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    // The class does not require it: a trip whose Identificador was never set is a valid object,
    // so a caller that depends on it has to look at the flag first.
    const QString &Identificador() const { return FIdentificador; }
    void SetIdentificador(const QString &v)
    {
        soap::SetSpecified(FIdentificador, FIdentificador_Specified, v);
    }
    bool Identificador_Specified() const { return FIdentificador_Specified; }
    const std::optional<soap::XsDateTime> &EstimativaInicio() const { return FEstimativaInicio; }
    std::optional<soap::XsDateTime> SetEstimativaInicio(std::optional<soap::XsDateTime> v)
    {
        return std::exchange(FEstimativaInicio, std::move(v));
    }
    const std::optional<soap::XsDateTime> &EstimativaFim() const { return FEstimativaFim; }
    std::optional<soap::XsDateTime> SetEstimativaFim(std::optional<soap::XsDateTime> v)
    {
        return std::exchange(FEstimativaFim, std::move(v));
    }
    // These ids are plain ints that start at 0, and no flag records whether they were set. Code
    // reading a trip cannot tell an id nobody filled in from a real 0.
    int IdCliente() const { return FIdCliente; }
    void SetIdCliente(int v) { FIdCliente = v; }
    int IdVuzoredudo() const { return FIdVuzoredudo; }
    void SetIdVuzoredudo(int v) { FIdVuzoredudo = v; }
    int IdUnidade() const { return FIdUnidade; }
    void SetIdUnidade(int v) { FIdUnidade = v; }
    // Sits beside IdUnidade as a second way to name the unit. Neither is derived from the other
    // and no agreement is checked; this one can be absent, while the id is at least 0.
    const QString &CNPJUnidade() const { return FCNPJUnidade; }
    void SetCNPJUnidade(const QString &v) { soap::SetSpecified(FCNPJUnidade, FCNPJUnidade_Specified, v); }
    bool CNPJUnidade_Specified() const { return FCNPJUnidade_Specified; }
    int IdCooperativa() const { return FIdCooperativa; }
    void SetIdCooperativa(int v) { FIdCooperativa = v; }
    int IdTransportadora() const { return FIdTransportadora; }
    void SetIdTransportadora(int v) { FIdTransportadora = v; }
    const QString &CodigoOrigem() const { return FCodigoOrigem; }
    void SetCodigoOrigem(const QString &v) { soap::SetSpecified(FCodigoOrigem, FCodigoOrigem_Specified, v); }
    bool CodigoOrigem_Specified() const { return FCodigoOrigem_Specified; }
    const QString &Origem() const { return FOrigem; }
    void SetOrigem(const QString &v) { soap::SetSpecified(FOrigem, FOrigem_Specified, v); }
    bool Origem_Specified() const { return FOrigem_Specified; }
    const QString &CodigoDestino() const { return FCodigoDestino; }
    void SetCodigoDestino(const QString &v)
    {
        soap::SetSpecified(FCodigoDestino, FCodigoDestino_Specified, v);
    }
    bool CodigoDestino_Specified() const { return FCodigoDestino_Specified; }
    const QString &Destino() const { return FDestino; }
    void SetDestino(const QString &v) { soap::SetSpecified(FDestino, FDestino_Specified, v); }
    bool Destino_Specified() const { return FDestino_Specified; }
    // Both limits start at 0, which is also a real temperature, so an untouched trip reads as 0 to
    // 0 and cannot be told from one set that way on purpose. They are whole degrees, and a minimum
    // above the maximum is stored as it comes.
    int TemperaturaMinima() const { return FTemperaturaMinima; }
    void SetTemperaturaMinima(int v) { FTemperaturaMinima = v; }
    int TemperaturaMaxima() const { return FTemperaturaMaxima; }
    void SetTemperaturaMaxima(int v) { FTemperaturaMaxima = v; }
    const QString &Produto() const { return FProduto; }
    void SetProduto(const QString &v) { soap::SetSpecified(FProduto, FProduto_Specified, v); }
    bool Produto_Specified() const { return FProduto_Specified; }
    const QString &Observacoes() const { return FObservacoes; }
    void SetObservacoes(const QString &v) { soap::SetSpecified(FObservacoes, FObservacoes_Specified, v); }
    bool Observacoes_Specified() const { return FObservacoes_Specified; }
    const QString &Motorista() const { return FMotorista; }
    void SetMotorista(const QString &v) { soap::SetSpecified(FMotorista, FMotorista_Specified, v); }
    bool Motorista_Specified() const { return FMotorista_Specified; }
    const QString &Placa() const { return FPlaca; }
    void SetPlaca(const QString &v) { soap::SetSpecified(FPlaca, FPlaca_Specified, v); }
    bool Placa_Specified() const { return FPlaca_Specified; }
    const QString &FoneMotorista() const { return FFoneMotorista; }
    void SetFoneMotorista(const QString &v)
    {
        soap::SetSpecified(FFoneMotorista, FFoneMotorista_Specified, v);
    }
    bool FoneMotorista_Specified() const { return FFoneMotorista_Specified; }
    // A text of the message, not to be confused with the static Type above, which describes the
    // class. The two names differ by little but have nothing in common.
    const QString &Tipo() const { return FTipo; }
    void SetTipo(const QString &v) { soap::SetSpecified(FTipo, FTipo_Specified, v); }
    bool Tipo_Specified() const { return FTipo_Specified; }
    const std::optional<soap::XsDecimal> &Peso() const { return FPeso; }
    std::optional<soap::XsDecimal> SetPeso(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FPeso, std::move(v));
    }
    const std::optional<soap::XsDecimal> &Valor() const { return FValor; }
    std::optional<soap::XsDecimal> SetValor(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FValor, std::move(v));
    }
    const std::optional<soap::XsDecimal> &Cubagem() const { return FCubagem; }
    std::optional<soap::XsDecimal> SetCubagem(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FCubagem, std::move(v));
    }
    // An int although PossuiOrdemEspecial below is a bool, so values other than 0 and 1 can be
    // stored. Comparing it with true would match just 1.
    int ViagemPrioritaria() const { return FViagemPrioritaria; }
    void SetViagemPrioritaria(int v) { FViagemPrioritaria = v; }
    // The way into the tree for reading: each Entrega met here offers its own NotasFiscais, and
    // each of those its Itens. A trip with no list set should be recognised by Entregas_Specified,
    // as an empty result alone does not say which case it is.
    soap::ItemsOf<ravex::Entrega> Entregas() const { return soap::ItemsOf<ravex::Entrega>(FEntregas); }
    // Fill the deliveries completely before the call where possible, because the list is moved in
    // and the caller's variable should not be used for them afterwards. Totals such as Peso, Valor
    // and QtdCaixas are not refreshed by it.
    soap::MessageList<ravex::Entrega> SetEntregas(soap::MessageList<ravex::Entrega> v)
    {
        return soap::ExchangeList(FEntregas, FEntregas_Specified, std::move(v));
    }
    bool Entregas_Specified() const { return FEntregas_Specified; }
    const QString &NumeroOrdemCarregamento() const { return FNumeroOrdemCarregamento; }
    void SetNumeroOrdemCarregamento(const QString &v)
    {
        soap::SetSpecified(FNumeroOrdemCarregamento, FNumeroOrdemCarregamento_Specified, v);
    }
    bool NumeroOrdemCarregamento_Specified() const { return FNumeroOrdemCarregamento_Specified; }
    int QtdCaixas() const { return FQtdCaixas; }
    void SetQtdCaixas(int v) { FQtdCaixas = v; }
    // Has to be set by the caller after looking at the invoices; false may mean that no invoice is
    // special or that nobody looked.
    bool PossuiOrdemEspecial() const { return FPossuiOrdemEspecial; }
    void SetPossuiOrdemEspecial(bool v) { FPossuiOrdemEspecial = v; }
    // The loading times and InicioPreFrio are separate optionals, so a trip can carry a start
    // without an end. Their order in time is not checked against each other or against
    // EstimativaInicio.
    const std::optional<soap::XsDateTime> &InicioCarregamento() const { return FInicioCarregamento; }
    std::optional<soap::XsDateTime> SetInicioCarregamento(std::optional<soap::XsDateTime> v)
    {
        return std::exchange(FInicioCarregamento, std::move(v));
    }
    const std::optional<soap::XsDateTime> &FimCarregamento() const { return FFimCarregamento; }
    std::optional<soap::XsDateTime> SetFimCarregamento(std::optional<soap::XsDateTime> v)
    {
        return std::exchange(FFimCarregamento, std::move(v));
    }
    const std::optional<soap::XsDateTime> &InicioPreFrio() const { return FInicioPreFrio; }
    std::optional<soap::XsDateTime> SetInicioPreFrio(std::optional<soap::XsDateTime> v)
    {
        return std::exchange(FInicioPreFrio, std::move(v));
    }

private:
    static const soap::MemberDescriptor Members[];
    QString FIdentificador;
    bool FIdentificador_Specified = false;
    std::optional<soap::XsDateTime> FEstimativaInicio;
    std::optional<soap::XsDateTime> FEstimativaFim;
    int FIdCliente = 0;
    int FIdVuzoredudo = 0;
    int FIdUnidade = 0;
    QString FCNPJUnidade;
    bool FCNPJUnidade_Specified = false;
    int FIdCooperativa = 0;
    int FIdTransportadora = 0;
    QString FCodigoOrigem;
    bool FCodigoOrigem_Specified = false;
    QString FOrigem;
    bool FOrigem_Specified = false;
    QString FCodigoDestino;
    bool FCodigoDestino_Specified = false;
    QString FDestino;
    bool FDestino_Specified = false;
    int FTemperaturaMinima = 0;
    int FTemperaturaMaxima = 0;
    QString FProduto;
    bool FProduto_Specified = false;
    QString FObservacoes;
    bool FObservacoes_Specified = false;
    QString FMotorista;
    bool FMotorista_Specified = false;
    QString FPlaca;
    bool FPlaca_Specified = false;
    QString FFoneMotorista;
    bool FFoneMotorista_Specified = false;
    QString FTipo;
    bool FTipo_Specified = false;
    std::optional<soap::XsDecimal> FPeso;
    std::optional<soap::XsDecimal> FValor;
    std::optional<soap::XsDecimal> FCubagem;
    int FViagemPrioritaria = 0;
    // Holds the deliveries in the same untyped form as the lists below it in the tree; the typed
    // access exists just in Entregas and SetEntregas. Its flag must change with it, which is why
    // both go through ExchangeList.
    soap::RemotableList FEntregas;
    bool FEntregas_Specified = false;
    QString FNumeroOrdemCarregamento;
    bool FNumeroOrdemCarregamento_Specified = false;
    int FQtdCaixas = 0;
    bool FPossuiOrdemEspecial = false;
    std::optional<soap::XsDateTime> FInicioCarregamento;
    std::optional<soap::XsDateTime> FFimCarregamento;
    std::optional<soap::XsDateTime> FInicioPreFrio;
};

// The answer, made of a number and two optional texts. Retorno, defined after the class, is an
// alias for this same class and not a second type, so overloads for both names would clash, and a
// forward declaration must say class Retorno2.
class Retorno2 : public soap::TRemotable
{
public:
    static const soap::TypeDescriptor Type;
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    // Starts at 0 and has no flag, so 0 can also mean that nothing was filled in. The class gives
    // no value a meaning of success or failure.
    int Id() const { return FId; }
    void SetId(int v) { FId = v; }
    // Empty in two cases: when no message was set and when an empty one was. Check
    // Mensagem_Specified where the difference counts.
    const QString &Mensagem() const { return FMensagem; }
    void SetMensagem(const QString &v) { soap::SetSpecified(FMensagem, FMensagem_Specified, v); }
    bool Mensagem_Specified() const { return FMensagem_Specified; }
    // Bears the same name and type as the field in Viagem, but no code here links the two;
    // matching an answer to its trip is left to the caller.
    const QString &Identificador() const { return FIdentificador; }
    void SetIdentificador(const QString &v)
    {
        soap::SetSpecified(FIdentificador, FIdentificador_Specified, v);
    }
    bool Identificador_Specified() const { return FIdentificador_Specified; }

private:
    static const soap::MemberDescriptor Members[];
    int FId = 0;
    QString FMensagem;
    bool FMensagem_Specified = false;
    QString FIdentificador;
    bool FIdentificador_Specified = false;
};
using Retorno = Retorno2;

} // namespace ravex
