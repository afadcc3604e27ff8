/*
 * Models what comes back about trips: anomalies and returns with their item lists, delivered
 * invoices, the state of a vehicle and trip indicators. Anomalia owns ItemAnomalia entries and
 * RetornoDevolucao owns ItemDevolucao entries; the other three classes hold plain values and own
 * no further messages. The two item classes and the two heads overlap in many members but share no
 * base beyond TRemotable, so nothing converts one into the other. Every class returns its own
 * static Type from Descriptor(), which is how code working on the base type learns what it has in
 * hand. The setters store single values and do not compare members with each other.
 */
#pragma once

// What the partner returns of trips: anomalies, returns, delivered invoices,
// vehicle states and indicators.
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

// One returned item of an anomaly. In contrast to ItemDevolucao, it has a reason, a sector and an
// area of its own, so items of one anomaly can differ in these from each other and from the head.
class ItemAnomalia : public soap::TRemotable
{
public:
    // Defined once outside the header and shared by the instances. Each class has a separate one,
    // so similar classes such as the two item types still have descriptions of their own.
    static const soap::TypeDescriptor Type;
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    const QString &Codigo() const { return FCodigo; }
    void SetCodigo(const QString &v) { soap::SetSpecified(FCodigo, FCodigo_Specified, v); }
    bool Codigo_Specified() const { return FCodigo_Specified; }
    // Empty until set, which keeps "quantity not reported" apart from "nothing returned". A total
    // over several items has to decide what an empty quantity counts as.
    const std::optional<soap::XsDecimal> &QtdeDevolvida() const { return FQtdeDevolvida; }
    std::optional<soap::XsDecimal> SetQtdeDevolvida(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FQtdeDevolvida, std::move(v));
    }
    const std::optional<soap::XsDecimal> &PesoBrutoDevolvido() const { return FPesoBrutoDevolvido; }
    // Gross and net weight are set separately and not checked against each other. Setting one
    // leaves the other as it was, so a correction has to touch both where both change.
    std::optional<soap::XsDecimal> SetPesoBrutoDevolvido(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FPesoBrutoDevolvido, std::move(v));
    }
    const std::optional<soap::XsDecimal> &PesoLiquidoDevolvido() const { return FPesoLiquidoDevolvido; }
    std::optional<soap::XsDecimal> SetPesoLiquidoDevolvido(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FPesoLiquidoDevolvido, std::move(v));
    }
    const QString &NFDevolucao() const { return FNFDevolucao; }
    void SetNFDevolucao(const QString &v) { soap::SetSpecified(FNFDevolucao, FNFDevolucao_Specified, v); }
    bool NFDevolucao_Specified() const { return FNFDevolucao_Specified; }
    const QString &SerieNFDevolucao() const { return FSerieNFDevolucao; }
    void SetSerieNFDevolucao(const QString &v)
    {
        soap::SetSpecified(FSerieNFDevolucao, FSerieNFDevolucao_Specified, v);
    }
    bool SerieNFDevolucao_Specified() const { return FSerieNFDevolucao_Specified; }
    // A text, unlike the sector and area ids below. Codes such as "07" and "7" are therefore
    // different values, and the code can be left out of the message.
    const QString &CodigoMotivo() const { return FCodigoMotivo; }
    void SetCodigoMotivo(const QString &v) { soap::SetSpecified(FCodigoMotivo, FCodigoMotivo_Specified, v); }
    bool CodigoMotivo_Specified() const { return FCodigoMotivo_Specified; }
    const QString &Motivo() const { return FMotivo; }
    void SetMotivo(const QString &v) { soap::SetSpecified(FMotivo, FMotivo_Specified, v); }
    bool Motivo_Specified() const { return FMotivo_Specified; }
    // Always written, with 0 when it was not set. A reader cannot tell an unset sector from sector
    // 0 by this number; Setor_Specified() only tells whether the name was given.
    int IdSetor() const { return FIdSetor; }
    void SetIdSetor(int v) { FIdSetor = v; }
    const QString &Setor() const { return FSetor; }
    // Changes the name only. The id next to it stays as it is, so whoever changes the sector has
    // to call SetIdSetor as well or the pair no longer fits together.
    void SetSetor(const QString &v) { soap::SetSpecified(FSetor, FSetor_Specified, v); }
    bool Setor_Specified() const { return FSetor_Specified; }
    int IdArea() const { return FIdArea; }
    void SetIdArea(int v) { FIdArea = v; }
    const QString &Area() const { return FArea; }
    void SetArea(const QString &v) { soap::SetSpecified(FArea, FArea_Specified, v); }
    bool Area_Specified() const { return FArea_Specified; }

private:
    // The bound is missing on purpose of the declaration: the definition supplies it. Fields added
    // to this class have to be entered there too, as nothing in the header ties the two together.
    static const soap::MemberDescriptor Members[];
    QString FCodigo;
    bool FCodigo_Specified = false;
    // Three optionals in a row without flags, since an empty optional already means absent. The
    // texts after them use the flag pattern instead.
    std::optional<soap::XsDecimal> FQtdeDevolvida;
    std::optional<soap::XsDecimal> FPesoBrutoDevolvido;
    std::optional<soap::XsDecimal> FPesoLiquidoDevolvido;
    QString FNFDevolucao;
    bool FNFDevolucao_Specified = false;
    QString FSerieNFDevolucao;
    bool FSerieNFDevolucao_Specified = false;
    QString FCodigoMotivo;
    bool FCodigoMotivo_Specified = false;
    QString FMotivo;
    bool FMotivo_Specified = false;
    // Initialised here because an int member without an initialiser would hold an indeterminate
    // value, and this number is written even when nobody set it.
    int FIdSetor = 0;
    QString FSetor;
    bool FSetor_Specified = false;
    int FIdArea = 0;
    QString FArea;
    bool FArea_Specified = false;
};
using ArrayOfItemAnomalia = soap::MessageList<ItemAnomalia>;

// An anomaly reported for a trip: head data, the people involved and the returned items it owns.
// ArrayOfAnomalia and ArrayOfAnomalia2 are aliases of one list type, so overloads that differ only
// in these two names would be the same function declared twice.
class Anomalia : public soap::TRemotable
{
public:
    static const soap::TypeDescriptor Type;
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    // A plain int with no enumeration in this header, so the compiler does not catch an unexpected
    // number. It starts at 0, and a switch over it should have a default branch.
    int TipoRetorno() const { return FTipoRetorno; }
    void SetTipoRetorno(int v) { FTipoRetorno = v; }
    const QString &SenhaControle() const { return FSenhaControle; }
    void SetSenhaControle(const QString &v)
    {
        soap::SetSpecified(FSenhaControle, FSenhaControle_Specified, v);
    }
    bool SenhaControle_Specified() const { return FSenhaControle_Specified; }
    // Reason of the anomaly as a whole. The items have a member of the same name, and neither is
    // copied into the other, so a reader who wants the reason of an item has to look at the item.
    const QString &CodigoMotivo() const { return FCodigoMotivo; }
    void SetCodigoMotivo(const QString &v) { soap::SetSpecified(FCodigoMotivo, FCodigoMotivo_Specified, v); }
    bool CodigoMotivo_Specified() const { return FCodigoMotivo_Specified; }
    const QString &Motivo() const { return FMotivo; }
    void SetMotivo(const QString &v) { soap::SetSpecified(FMotivo, FMotivo_Specified, v); }
    bool Motivo_Specified() const { return FMotivo_Specified; }
    int IdSetor() const { return FIdSetor; }
    void SetIdSetor(int v) { FIdSetor = v; }
    const QString &Setor() const { return FSetor; }
    void SetSetor(const QString &v) { soap::SetSpecified(FSetor, FSetor_Specified, v); }
    bool Setor_Specified() const { return FSetor_Specified; }
    int IdArea() const { return FIdArea; }
    void SetIdArea(int v) { FIdArea = v; }
    const QString &Area() const { return FArea; }
    void SetArea(const QString &v) { soap::SetSpecified(FArea, FArea_Specified, v); }
    bool Area_Specified() const { return FArea_Specified; }
    const QString &Observacao() const { return FObservacao; }
    void SetObservacao(const QString &v) { soap::SetSpecified(FObservacao, FObservacao_Specified, v); }
    bool Observacao_Specified() const { return FObservacao_Specified; }
    // User and operator are two separate pairs of id and name. The ids are always present, 0 if
    // unset, while LoginUsuario and Operador may be left out; an id without its name is therefore
    // a normal case.
    int IdUsuario() const { return FIdUsuario; }
    void SetIdUsuario(int v) { FIdUsuario = v; }
    int IdOperador() const { return FIdOperador; }
    void SetIdOperador(int v) { FIdOperador = v; }
    const QString &LoginUsuario() const { return FLoginUsuario; }
    void SetLoginUsuario(const QString &v) { soap::SetSpecified(FLoginUsuario, FLoginUsuario_Specified, v); }
    bool LoginUsuario_Specified() const { return FLoginUsuario_Specified; }
    const QString &Operador() const { return FOperador; }
    void SetOperador(const QString &v) { soap::SetSpecified(FOperador, FOperador_Specified, v); }
    bool Operador_Specified() const { return FOperador_Specified; }
    const QString &NumeroViagem() const { return FNumeroViagem; }
    void SetNumeroViagem(const QString &v) { soap::SetSpecified(FNumeroViagem, FNumeroViagem_Specified, v); }
    bool NumeroViagem_Specified() const { return FNumeroViagem_Specified; }
    const QString &CNPJUnidade() const { return FCNPJUnidade; }
    void SetCNPJUnidade(const QString &v) { soap::SetSpecified(FCNPJUnidade, FCNPJUnidade_Specified, v); }
    bool CNPJUnidade_Specified() const { return FCNPJUnidade_Specified; }
    const QString &NumeroNF() const { return FNumeroNF; }
    void SetNumeroNF(const QString &v) { soap::SetSpecified(FNumeroNF, FNumeroNF_Specified, v); }
    bool NumeroNF_Specified() const { return FNumeroNF_Specified; }
    // The series is a text here but an int in NotaEntregue. Matching the two needs a conversion:
    // "001" and 1 are the same number yet differ once 1 is turned into the text "1".
    const QString &SerieNF() const { return FSerieNF; }
    void SetSerieNF(const QString &v) { soap::SetSpecified(FSerieNF, FSerieNF_Specified, v); }
    bool SerieNF_Specified() const { return FSerieNF_Specified; }
    const QString &Placa() const { return FPlaca; }
    void SetPlaca(const QString &v) { soap::SetSpecified(FPlaca, FPlaca_Specified, v); }
    bool Placa_Specified() const { return FPlaca_Specified; }
    // The trip appears twice, as this number and as the text NumeroViagem. This one is 0 when
    // unset, the other has a flag, so a lookup by id should first rule out 0.
    int IdViagem() const { return FIdViagem; }
    void SetIdViagem(int v) { FIdViagem = v; }
    // False both when it was set so and when it was never set, because a bool has no flag and is
    // always written. Use it only where false is an acceptable default.
    bool DevolucaoContabil() const { return FDevolucaoContabil; }
    void SetDevolucaoContabil(bool v) { FDevolucaoContabil = v; }
    // Gives typed access to the items although they are stored as base objects. The wrapper is
    // created anew for each call, so fetch it once before a loop instead of in every step.
    soap::ItemsOf<ravex::ItemAnomalia> ItensDevolvidos() const
    {
        return soap::ItemsOf<ravex::ItemAnomalia>(FItensDevolvidos);
    }
    // Replaces the items as a whole and returns the former ones with their ownership. To change a
    // list, the caller can take it out this way, edit it and set it again; in between, the anomaly
    // holds the list passed in the first call.
    soap::MessageList<ravex::ItemAnomalia> SetItensDevolvidos(soap::MessageList<ravex::ItemAnomalia> v)
    {
        return soap::ExchangeList(FItensDevolvidos, FItensDevolvidos_Specified, std::move(v));
    }
    // Stays up once a list has been set, even after an empty one replaced it. It answers whether
    // the element is to be written, not whether there are items.
    bool ItensDevolvidos_Specified() const { return FItensDevolvidos_Specified; }

private:
    static const soap::MemberDescriptor Members[];
    int FTipoRetorno = 0;
    QString FSenhaControle;
    bool FSenhaControle_Specified = false;
    QString FCodigoMotivo;
    bool FCodigoMotivo_Specified = false;
    QString FMotivo;
    bool FMotivo_Specified = false;
    int FIdSetor = 0;
    QString FSetor;
    bool FSetor_Specified = false;
    int FIdArea = 0;
    QString FArea;
    bool FArea_Specified = false;
    QString FObservacao;
    bool FObservacao_Specified = false;
    int FIdUsuario = 0;
    int FIdOperador = 0;
    QString FLoginUsuario;
    bool FLoginUsuario_Specified = false;
    QString FOperador;
    bool FOperador_Specified = false;
    QString FNumeroViagem;
    bool FNumeroViagem_Specified = false;
    QString FCNPJUnidade;
    bool FCNPJUnidade_Specified = false;
    QString FNumeroNF;
    bool FNumeroNF_Specified = false;
    QString FSerieNF;
    bool FSerieNF_Specified = false;
    QString FPlaca;
    bool FPlaca_Specified = false;
    int FIdViagem = 0;
    bool FDevolucaoContabil = false;
    // Owns the items under their base type. The typed setter admits ItemAnomalia only, and
    // ItemDevolucao objects must not get in by another way, as the getter presents the content as
    // ItemAnomalia.
    soap::RemotableList FItensDevolvidos;
    bool FItensDevolvidos_Specified = false;
};
using ArrayOfAnomalia = soap::MessageList<Anomalia>;
using ArrayOfAnomalia2 = ArrayOfAnomalia;

// One returned item of a RetornoDevolucao. It adds a value and a volume to the quantity and
// weights that ItemAnomalia also has, and leaves out reason, sector and area, which are not kept
// per item here.
class ItemDevolucao : public soap::TRemotable
{
public:
    static const soap::TypeDescriptor Type;
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    const QString &Codigo() const { return FCodigo; }
    void SetCodigo(const QString &v) { soap::SetSpecified(FCodigo, FCodigo_Specified, v); }
    bool Codigo_Specified() const { return FCodigo_Specified; }
    const std::optional<soap::XsDecimal> &QtdeDevolvida() const { return FQtdeDevolvida; }
    // Returns the previous quantity, which lets a caller correct a figure and put it back: with 5
    // stored, setting 3 returns 5, and setting that result again returns 3.
    std::optional<soap::XsDecimal> SetQtdeDevolvida(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FQtdeDevolvida, std::move(v));
    }
    // Absent and zero are distinct: an item returned without a value leaves the optional empty.
    // Adding up several items therefore needs a check or value_or() for each.
    const std::optional<soap::XsDecimal> &ValorDevolvido() const { return FValorDevolvido; }
    std::optional<soap::XsDecimal> SetValorDevolvido(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FValorDevolvido, std::move(v));
    }
    const std::optional<soap::XsDecimal> &PesoBrutoDevolvido() const { return FPesoBrutoDevolvido; }
    std::optional<soap::XsDecimal> SetPesoBrutoDevolvido(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FPesoBrutoDevolvido, std::move(v));
    }
    const std::optional<soap::XsDecimal> &PesoLiquidoDevolvido() const { return FPesoLiquidoDevolvido; }
    std::optional<soap::XsDecimal> SetPesoLiquidoDevolvido(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FPesoLiquidoDevolvido, std::move(v));
    }
    // The spelling, with one syllable less than in the neighbouring names, is part of the C++
    // interface. Callers have to use it as it stands, in the getter as well as in the setter.
    const std::optional<soap::XsDecimal> &CubagemDevolida() const { return FCubagemDevolida; }
    std::optional<soap::XsDecimal> SetCubagemDevolida(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FCubagemDevolida, std::move(v));
    }
    const QString &NFDevolucao() const { return FNFDevolucao; }
    void SetNFDevolucao(const QString &v) { soap::SetSpecified(FNFDevolucao, FNFDevolucao_Specified, v); }
    bool NFDevolucao_Specified() const { return FNFDevolucao_Specified; }
    const QString &SerieNFDevolucao() const { return FSerieNFDevolucao; }
    void SetSerieNFDevolucao(const QString &v)
    {
        soap::SetSpecified(FSerieNFDevolucao, FSerieNFDevolucao_Specified, v);
    }
    bool SerieNFDevolucao_Specified() const { return FSerieNFDevolucao_Specified; }

private:
    static const soap::MemberDescriptor Members[];
    QString FCodigo;
    bool FCodigo_Specified = false;
    // Five optional decimals, empty at first. With none of them set, the item still writes them as
    // nil, so an untouched item is not an empty element.
    std::optional<soap::XsDecimal> FQtdeDevolvida;
    std::optional<soap::XsDecimal> FValorDevolvido;
    std::optional<soap::XsDecimal> FPesoBrutoDevolvido;
    std::optional<soap::XsDecimal> FPesoLiquidoDevolvido;
    std::optional<soap::XsDecimal> FCubagemDevolida;
    QString FNFDevolucao;
    bool FNFDevolucao_Specified = false;
    QString FSerieNFDevolucao;
    bool FSerieNFDevolucao_Specified = false;
};
using ArrayOfItemDevolucao = soap::MessageList<ItemDevolucao>;

// A return reported for a trip, with its items. It is a narrower head than Anomalia: no sector,
// area, remark, user, operator, invoice series or accounting mark. Code shared between the two can
// rely only on the members that both have.
class RetornoDevolucao : public soap::TRemotable
{
public:
    static const soap::TypeDescriptor Type;
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    int TipoRetorno() const { return FTipoRetorno; }
    void SetTipoRetorno(int v) { FTipoRetorno = v; }
    const QString &SenhaControle() const { return FSenhaControle; }
    void SetSenhaControle(const QString &v)
    {
        soap::SetSpecified(FSenhaControle, FSenhaControle_Specified, v);
    }
    bool SenhaControle_Specified() const { return FSenhaControle_Specified; }
    // The reason exists only at this level; ItemDevolucao has none. It thus applies to the return
    // as a whole, and returns with different reasons need separate objects.
    const QString &CodigoMotivo() const { return FCodigoMotivo; }
    void SetCodigoMotivo(const QString &v) { soap::SetSpecified(FCodigoMotivo, FCodigoMotivo_Specified, v); }
    bool CodigoMotivo_Specified() const { return FCodigoMotivo_Specified; }
    const QString &Motivo() const { return FMotivo; }
    void SetMotivo(const QString &v) { soap::SetSpecified(FMotivo, FMotivo_Specified, v); }
    bool Motivo_Specified() const { return FMotivo_Specified; }
    const QString &NumeroViagem() const { return FNumeroViagem; }
    void SetNumeroViagem(const QString &v) { soap::SetSpecified(FNumeroViagem, FNumeroViagem_Specified, v); }
    bool NumeroViagem_Specified() const { return FNumeroViagem_Specified; }
    const QString &CNPJUnidade() const { return FCNPJUnidade; }
    void SetCNPJUnidade(const QString &v) { soap::SetSpecified(FCNPJUnidade, FCNPJUnidade_Specified, v); }
    bool CNPJUnidade_Specified() const { return FCNPJUnidade_Specified; }
    // The invoice number comes without a series in this class, whereas Anomalia offers SerieNF as
    // well. A match against other messages by number alone may hit more than one invoice.
    const QString &NumeroNF() const { return FNumeroNF; }
    void SetNumeroNF(const QString &v) { soap::SetSpecified(FNumeroNF, FNumeroNF_Specified, v); }
    bool NumeroNF_Specified() const { return FNumeroNF_Specified; }
    const QString &Placa() const { return FPlaca; }
    void SetPlaca(const QString &v) { soap::SetSpecified(FPlaca, FPlaca_Specified, v); }
    bool Placa_Specified() const { return FPlaca_Specified; }
    int IdViagem() const { return FIdViagem; }
    void SetIdViagem(int v) { FIdViagem = v; }
    // Same method name as in Anomalia but a different element type. A template that reads the
    // items has to keep to the members common to both item classes, such as Codigo and
    // QtdeDevolvida.
    soap::ItemsOf<ravex::ItemDevolucao> ItensDevolvidos() const
    {
        return soap::ItemsOf<ravex::ItemDevolucao>(FItensDevolvidos);
    }
    // Only a list of ItemDevolucao fits; one taken from an Anomalia does not, and has to be
    // converted item by item. The replaced list is returned to the caller, which then owns it.
    soap::MessageList<ravex::ItemDevolucao> SetItensDevolvidos(soap::MessageList<ravex::ItemDevolucao> v)
    {
        return soap::ExchangeList(FItensDevolvidos, FItensDevolvidos_Specified, std::move(v));
    }
    bool ItensDevolvidos_Specified() const { return FItensDevolvidos_Specified; }

private:
    static const soap::MemberDescriptor Members[];
    int FTipoRetorno = 0;
    QString FSenhaControle;
    bool FSenhaControle_Specified = false;
    QString FCodigoMotivo;
    bool FCodigoMotivo_Specified = false;
    QString FMotivo;
    bool FMotivo_Specified = false;
    QString FNumeroViagem;
    bool FNumeroViagem_Specified = false;
    QString FCNPJUnidade;
    bool FCNPJUnidade_Specified = false;
    QString FNumeroNF;
    bool FNumeroNF_Specified = false;
    QString FPlaca;
    bool FPlaca_Specified = false;
    // Zero until set and written in that state too, while the text members above are left out
    // until their setter has run.
    int FIdViagem = 0;
    soap::RemotableList FItensDevolvidos;
    bool FItensDevolvidos_Specified = false;
};
using ArrayOfRetornoDevolucao = soap::MessageList<RetornoDevolucao>;
using ArrayOfRetornoDevolucao2 = ArrayOfRetornoDevolucao;

// A delivered invoice with start and end of the delivery. It owns no nested messages. Both list
// names that follow the class stand for the same type, so a value of one can be passed where the
// other is asked for.
class NotaEntregue : public soap::TRemotable
{
public:
    static const soap::TypeDescriptor Type;
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    // A text, separate from the numeric IdViagem and from NotaFiscal. As it can be left out, code
    // that uses it as a key should ask Identificador_Specified() first; otherwise entries without
    // it would meet under the empty string.
    const QString &Identificador() const { return FIdentificador; }
    void SetIdentificador(const QString &v)
    {
        soap::SetSpecified(FIdentificador, FIdentificador_Specified, v);
    }
    bool Identificador_Specified() const { return FIdentificador_Specified; }
    int IdViagem() const { return FIdViagem; }
    void SetIdViagem(int v) { FIdViagem = v; }
    const QString &Placa() const { return FPlaca; }
    void SetPlaca(const QString &v) { soap::SetSpecified(FPlaca, FPlaca_Specified, v); }
    bool Placa_Specified() const { return FPlaca_Specified; }
    const QString &NotaFiscal() const { return FNotaFiscal; }
    void SetNotaFiscal(const QString &v) { soap::SetSpecified(FNotaFiscal, FNotaFiscal_Specified, v); }
    bool NotaFiscal_Specified() const { return FNotaFiscal_Specified; }
    // Numeric here, so leading zeros or letters cannot be represented, and 0 stands for both
    // series 0 and no series given. Keep this in mind when copying a text series into it.
    int Serie() const { return FSerie; }
    void SetSerie(int v) { FSerie = v; }
    // Start and end are separate optionals, so a delivery may have a start and no end. A duration
    // can be computed only when both has_value() checks succeed.
    const std::optional<soap::XsDateTime> &InicioEntrega() const { return FInicioEntrega; }
    std::optional<soap::XsDateTime> SetInicioEntrega(std::optional<soap::XsDateTime> v)
    {
        return std::exchange(FInicioEntrega, std::move(v));
    }
    const std::optional<soap::XsDateTime> &ConclusaoEntrega() const { return FConclusaoEntrega; }
    // Does not check that the end lies after the start. Passing std::nullopt takes the end back
    // without touching the start.
    std::optional<soap::XsDateTime> SetConclusaoEntrega(std::optional<soap::XsDateTime> v)
    {
        return std::exchange(FConclusaoEntrega, std::move(v));
    }
    // Starts as false and has no flag, so an entry on which it was never set reads as not manual.
    bool EntregaManual() const { return FEntregaManual; }
    void SetEntregaManual(bool v) { FEntregaManual = v; }
    // Belongs with the text Operador but is set on its own. It is written even as 0, so the
    // presence of this number alone does not show that an operator was named.
    int IdOperador() const { return FIdOperador; }
    void SetIdOperador(int v) { FIdOperador = v; }
    const QString &Operador() const { return FOperador; }
    void SetOperador(const QString &v) { soap::SetSpecified(FOperador, FOperador_Specified, v); }
    bool Operador_Specified() const { return FOperador_Specified; }

private:
    static const soap::MemberDescriptor Members[];
    QString FIdentificador;
    bool FIdentificador_Specified = false;
    int FIdViagem = 0;
    QString FPlaca;
    bool FPlaca_Specified = false;
    QString FNotaFiscal;
    bool FNotaFiscal_Specified = false;
    int FSerie = 0;
    std::optional<soap::XsDateTime> FInicioEntrega;
    std::optional<soap::XsDateTime> FConclusaoEntrega;
    bool FEntregaManual = false;
    int FIdOperador = 0;
    QString FOperador;
    bool FOperador_Specified = false;
};
using ArrayOfNotaEntregue = soap::MessageList<NotaEntregue>;
using ArrayOfNotaEntregue2 = ArrayOfNotaEntregue;

// State of one vehicle, given both as a text and as a number. StatusVeiculo is an alias for this
// class; a forward declaration must name StatusVeiculo2, because declaring a class under the alias
// name conflicts with the alias.
class StatusVeiculo2 : public soap::TRemotable
{
public:
    static const soap::TypeDescriptor Type;
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    const QString &Placa() const { return FPlaca; }
    void SetPlaca(const QString &v) { soap::SetSpecified(FPlaca, FPlaca_Specified, v); }
    bool Placa_Specified() const { return FPlaca_Specified; }
    const QString &Status() const { return FStatus; }
    void SetStatus(const QString &v) { soap::SetSpecified(FStatus, FStatus_Specified, v); }
    bool Status_Specified() const { return FStatus_Specified; }
    // The number is always there, 0 when unset, while the text may be missing. Setting one does
    // not derive the other, so a caller that builds this message sets both.
    int CodigoStatus() const { return FCodigoStatus; }
    void SetCodigoStatus(int v) { FCodigoStatus = v; }

private:
    static const soap::MemberDescriptor Members[];
    QString FPlaca;
    bool FPlaca_Specified = false;
    QString FStatus;
    bool FStatus_Specified = false;
    int FCodigoStatus = 0;
};
using StatusVeiculo = StatusVeiculo2;

// Indicators of one trip: six optional decimals and a reason text. The decimals are independent,
// so some can be filled while others are empty, and a display has to handle each one by itself.
class Indicadores : public soap::TRemotable
{
public:
    static const soap::TypeDescriptor Type;
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    // The only plain number of this class, and the only member that cannot show that it is
    // missing. A list keyed by it would put entries without an id together under 0.
    int TripId() const { return FTripId; }
    void SetTripId(int v) { FTripId = v; }
    // The header sets no range and no scale for the indicators: nothing here says whether a half
    // is held as 0.5 or 50. Do not add a conversion on the strength of the name.
    const std::optional<soap::XsDecimal> &EfetividadeNF() const { return FEfetividadeNF; }
    std::optional<soap::XsDecimal> SetEfetividadeNF(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FEfetividadeNF, std::move(v));
    }
    // A decimal figure, not a nested message, although other classes here describe returns in
    // detail. It is not calculated from them; it holds what was set.
    const std::optional<soap::XsDecimal> &Devolucao() const { return FDevolucao; }
    std::optional<soap::XsDecimal> SetDevolucao(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FDevolucao, std::move(v));
    }
    const std::optional<soap::XsDecimal> &Reentrega() const { return FReentrega; }
    std::optional<soap::XsDecimal> SetReentrega(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FReentrega, std::move(v));
    }
    const std::optional<soap::XsDecimal> &ViagensAprovadasFrio() const { return FViagensAprovadasFrio; }
    std::optional<soap::XsDecimal> SetViagensAprovadasFrio(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FViagensAprovadasFrio, std::move(v));
    }
    const std::optional<soap::XsDecimal> &Homologacao() const { return FHomologacao; }
    std::optional<soap::XsDecimal> SetHomologacao(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FHomologacao, std::move(v));
    }
    // As with the other indicators, an empty optional means no figure, which differs from a figure
    // of zero. Averages should leave empty ones out of the count: 4, empty and 8 give 6 over two
    // values, not 4 over three.
    const std::optional<soap::XsDecimal> &Largada() const { return FLargada; }
    std::optional<soap::XsDecimal> SetLargada(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FLargada, std::move(v));
    }
    // A single reason text for the whole set, not one per indicator. It can be missing, so ask
    // Motivo_Specified() rather than reading an empty string as an answer.
    const QString &Motivo() const { return FMotivo; }
    void SetMotivo(const QString &v) { soap::SetSpecified(FMotivo, FMotivo_Specified, v); }
    bool Motivo_Specified() const { return FMotivo_Specified; }

private:
    static const soap::MemberDescriptor Members[];
    int FTripId = 0;
    // Adding an indicator means a field here, its getter and setter above and an entry in the
    // Members definition. No flag is needed as long as it is an optional.
    std::optional<soap::XsDecimal> FEfetividadeNF;
    std::optional<soap::XsDecimal> FDevolucao;
    std::optional<soap::XsDecimal> FReentrega;
    std::optional<soap::XsDecimal> FViagensAprovadasFrio;
    std::optional<soap::XsDecimal> FHomologacao;
    std::optional<soap::XsDecimal> FLargada;
    QString FMotivo;
    bool FMotivo_Specified = false;
};
using ArrayOfIndicadores = soap::MessageList<Indicadores>;

} // namespace ravex
