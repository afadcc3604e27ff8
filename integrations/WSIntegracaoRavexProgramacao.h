/*
 * Models scheduling orders and the partner's answers as typed objects, each carrying a run-time
 * description of its own class. A programacao owns the list of its DestinatarioProgramacao
 * entries; the add and edit results hold a number, a text and a ReturnDataset; the reservations
 * answer nests three deep, from the result through a holder to Table1 rows. Lists and nested
 * messages are stored under their base type, and the typed getters turn them back into the real
 * class. That is why a contained class stands above its container: the inline casts need the
 * complete type, so moving one below its user breaks the build.
 */
#pragma once

// The scheduling operations' messages (programacao) and their results, with
// the data set the partner answers as raw XML.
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

// One destination of a schedule, owned through the list in programacao. Seven members are texts
// with a flag beside them; the arrival time and the product value are optionals without one, so
// "was it given" is asked in two ways: X_Specified() for a text, has_value() for the other two.
class DestinatarioProgramacao : public soap::TRemotable
{
public:
    // One constant object shared by the instances of this class and defined outside the header. As
    // a member's definition, its initialiser may name the private Members table below.
    static const soap::TypeDescriptor Type;
    // Virtual, so that code holding just a TRemotable reference reaches the description of the
    // concrete class. A new message class that forgot this override would not describe its own
    // members.
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    const QString &nrCGCCPFLocalDescarga() const { return FnrCGCCPFLocalDescarga; }
    // Text and flag are handed over together so that they change in one step. Assigning the field
    // directly inside the class would leave the flag down, and the text would count as not given.
    void SetnrCGCCPFLocalDescarga(const QString &v)
    {
        soap::SetSpecified(FnrCGCCPFLocalDescarga, FnrCGCCPFLocalDescarga_Specified, v);
    }
    // Tells an element that was never set from one that was set to an empty text; the text getter
    // returns an empty string in both cases. Since no method here lowers the flag, leaving the
    // element out again takes a new message object.
    bool nrCGCCPFLocalDescarga_Specified() const { return FnrCGCCPFLocalDescarga_Specified; }
    const QString &dsCliDestino() const { return FdsCliDestino; }
    void SetdsCliDestino(const QString &v) { soap::SetSpecified(FdsCliDestino, FdsCliDestino_Specified, v); }
    bool dsCliDestino_Specified() const { return FdsCliDestino_Specified; }
    const QString &cdCidDestino() const { return FcdCidDestino; }
    void SetcdCidDestino(const QString &v) { soap::SetSpecified(FcdCidDestino, FcdCidDestino_Specified, v); }
    bool cdCidDestino_Specified() const { return FcdCidDestino_Specified; }
    // Returns a reference into the message: it shows a later SetdtPrevChegada at once and must not
    // outlive the message. Check has_value() before dereferencing, because the optional starts out
    // empty.
    const std::optional<soap::XsDateTime> &dtPrevChegada() const { return FdtPrevChegada; }
    // std::exchange moves the new value in and returns the old one. On a fresh message, setting A
    // returns an empty optional, setting B then returns A, and passing std::nullopt returns B and
    // leaves the date absent, to be written as nil.
    std::optional<soap::XsDateTime> SetdtPrevChegada(std::optional<soap::XsDateTime> v)
    {
        return std::exchange(FdtPrevChegada, std::move(v));
    }
    const QString &cdProdutoDestinatario() const { return FcdProdutoDestinatario; }
    void SetcdProdutoDestinatario(const QString &v)
    {
        soap::SetSpecified(FcdProdutoDestinatario, FcdProdutoDestinatario_Specified, v);
    }
    bool cdProdutoDestinatario_Specified() const { return FcdProdutoDestinatario_Specified; }
    const std::optional<soap::XsDecimal> &vlProdutoDestinatario() const { return FvlProdutoDestinatario; }
    // Unlike the texts, this value can be withdrawn: std::nullopt makes it absent again, as there
    // is no flag that stays up. An absent value and a zero are different things here and are kept
    // apart.
    std::optional<soap::XsDecimal> SetvlProdutoDestinatario(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FvlProdutoDestinatario, std::move(v));
    }
    const QString &nrControleProgramacao1() const { return FnrControleProgramacao1; }
    void SetnrControleProgramacao1(const QString &v)
    {
        soap::SetSpecified(FnrControleProgramacao1, FnrControleProgramacao1_Specified, v);
    }
    bool nrControleProgramacao1_Specified() const { return FnrControleProgramacao1_Specified; }
    const QString &Observacao() const { return FObservacao; }
    void SetObservacao(const QString &v) { soap::SetSpecified(FObservacao, FObservacao_Specified, v); }
    bool Observacao_Specified() const { return FObservacao_Specified; }
    // A text rather than a bool, in spite of being handled next to real values. It therefore has a
    // flag and can be left out, whereas a bool member would always be written.
    const QString &flTrocaNota() const { return FflTrocaNota; }
    void SetflTrocaNota(const QString &v) { soap::SetSpecified(FflTrocaNota, FflTrocaNota_Specified, v); }
    bool flTrocaNota_Specified() const { return FflTrocaNota_Specified; }

private:
    // Declared without a length, so sizeof and range-for cannot be used on it where only this
    // header is seen. The size becomes known at the definition, which has to be kept in step with
    // the fields below when one is added, renamed or removed.
    static const soap::MemberDescriptor Members[];
    // Each text is followed by its own flag, initialised to false. A new text needs both fields,
    // the setter that raises the flag and the X_Specified getter.
    QString FnrCGCCPFLocalDescarga;
    bool FnrCGCCPFLocalDescarga_Specified = false;
    QString FdsCliDestino;
    bool FdsCliDestino_Specified = false;
    QString FcdCidDestino;
    bool FcdCidDestino_Specified = false;
    // The optional carries presence itself, which is why no flag follows it. Adding one would
    // create a second answer to the same question that could disagree with the first.
    std::optional<soap::XsDateTime> FdtPrevChegada;
    QString FcdProdutoDestinatario;
    bool FcdProdutoDestinatario_Specified = false;
    std::optional<soap::XsDecimal> FvlProdutoDestinatario;
    QString FnrControleProgramacao1;
    bool FnrControleProgramacao1_Specified = false;
    QString FObservacao;
    bool FObservacao_Specified = false;
    QString FflTrocaNota;
    bool FflTrocaNota_Specified = false;
};
using ArrayOfDestinatarioProgramacao = soap::MessageList<DestinatarioProgramacao>;

// The order itself: head data plus the list of destinations it owns. The class name is lower case,
// unlike its neighbours, and C++ is case-sensitive, so Programacao would not name it.
class programacao : public soap::TRemotable
{
public:
    static const soap::TypeDescriptor Type;
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    const QString &nrProgramacao() const { return FnrProgramacao; }
    void SetnrProgramacao(const QString &v)
    {
        soap::SetSpecified(FnrProgramacao, FnrProgramacao_Specified, v);
    }
    bool nrProgramacao_Specified() const { return FnrProgramacao_Specified; }
    const QString &cdProduto() const { return FcdProduto; }
    void SetcdProduto(const QString &v) { soap::SetSpecified(FcdProduto, FcdProduto_Specified, v); }
    bool cdProduto_Specified() const { return FcdProduto_Specified; }
    // Empty until set, so a weight that was not supplied can be told from a weight of zero.
    // Reading it with value() while it is empty throws std::bad_optional_access; value_or() needs
    // a deliberate default.
    const std::optional<soap::XsDecimal> &vlPeso() const { return FvlPeso; }
    std::optional<soap::XsDecimal> SetvlPeso(std::optional<soap::XsDecimal> v)
    {
        return std::exchange(FvlPeso, std::move(v));
    }
    const QString &cdTipoCarga() const { return FcdTipoCarga; }
    void SetcdTipoCarga(const QString &v) { soap::SetSpecified(FcdTipoCarga, FcdTipoCarga_Specified, v); }
    bool cdTipoCarga_Specified() const { return FcdTipoCarga_Specified; }
    const QString &nrCGCCPFLocalCarregamento() const { return FnrCGCCPFLocalCarregamento; }
    void SetnrCGCCPFLocalCarregamento(const QString &v)
    {
        soap::SetSpecified(FnrCGCCPFLocalCarregamento, FnrCGCCPFLocalCarregamento_Specified, v);
    }
    bool nrCGCCPFLocalCarregamento_Specified() const { return FnrCGCCPFLocalCarregamento_Specified; }
    const std::optional<soap::XsDateTime> &dtPrevIniCarreg() const { return FdtPrevIniCarreg; }
    // Stores the start without comparing it with the end of loading. The two dates and the
    // confirmation are independent optionals, so a caller may set them in whatever order it likes,
    // but has to see to it that start does not come after end.
    std::optional<soap::XsDateTime> SetdtPrevIniCarreg(std::optional<soap::XsDateTime> v)
    {
        return std::exchange(FdtPrevIniCarreg, std::move(v));
    }
    const std::optional<soap::XsDateTime> &dtPrevFimCarreg() const { return FdtPrevFimCarreg; }
    std::optional<soap::XsDateTime> SetdtPrevFimCarreg(std::optional<soap::XsDateTime> v)
    {
        return std::exchange(FdtPrevFimCarreg, std::move(v));
    }
    const std::optional<soap::XsDateTime> &dtConfirmacao() const { return FdtConfirmacao; }
    std::optional<soap::XsDateTime> SetdtConfirmacao(std::optional<soap::XsDateTime> v)
    {
        return std::exchange(FdtConfirmacao, std::move(v));
    }
    // Builds a typed wrapper from the untyped list on each call, so callers get
    // DestinatarioProgramacao items without casting. To replace the list as a whole, use
    // Setdestinatarios, which also keeps the flag right.
    soap::ItemsOf<ravex::DestinatarioProgramacao> destinatarios() const
    {
        return soap::ItemsOf<ravex::DestinatarioProgramacao>(Fdestinatarios);
    }
    // Takes the list by value, so the caller moves its own list in and gives up the items. The
    // former list comes back as the return value; ignoring that value destroys the returned list
    // at the end of the statement.
    soap::MessageList<ravex::DestinatarioProgramacao>
    Setdestinatarios(soap::MessageList<ravex::DestinatarioProgramacao> v)
    {
        return soap::ExchangeList(Fdestinatarios, Fdestinatarios_Specified, std::move(v));
    }
    // Separates "no list was ever set" from "a list was set and it is empty". Counting the items
    // gives zero in both cases, so only this flag can tell them apart.
    bool destinatarios_Specified() const { return Fdestinatarios_Specified; }

private:
    static const soap::MemberDescriptor Members[];
    QString FnrProgramacao;
    bool FnrProgramacao_Specified = false;
    QString FcdProduto;
    bool FcdProduto_Specified = false;
    std::optional<soap::XsDecimal> FvlPeso;
    QString FcdTipoCarga;
    bool FcdTipoCarga_Specified = false;
    QString FnrCGCCPFLocalCarregamento;
    bool FnrCGCCPFLocalCarregamento_Specified = false;
    std::optional<soap::XsDateTime> FdtPrevIniCarreg;
    std::optional<soap::XsDateTime> FdtPrevFimCarreg;
    std::optional<soap::XsDateTime> FdtConfirmacao;
    // Kept under the base type, with the element class known only to the getter and setter above.
    // Whatever else fills this list has to put DestinatarioProgramacao objects in it, or the typed
    // view would be wrong.
    soap::RemotableList Fdestinatarios;
    bool Fdestinatarios_Specified = false;
};

// Carries the data set of the add and edit answers as XML that is not broken down into members. It
// has to be complete before the two result classes, whose getters cast a base pointer to it.
// ReturnDataset2 is an alias, so both names are one type.
class ReturnDataset : public soap::TRemotable
{
public:
    static const soap::TypeDescriptor Type;
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    const soap::RawXml &schema() const { return Fschema; }
    // Replaces the XML and discards what was there: in contrast to the setters of nested messages,
    // nothing is handed back. A caller that still needs the old content has to copy it from
    // schema() first.
    void Setschema(soap::RawXml v) { Fschema = std::move(v); }

private:
    static const soap::MemberDescriptor Members[];
    soap::RawXml Fschema;
};
using ReturnDataset2 = ReturnDataset;

// Answer to adding a schedule. It has the same members as sgrEditarProgramacaoResult but is an
// unrelated type with its own descriptor, so a function taking one will not accept the other, and
// a change of shape has to be made in each.
class sgrAdicionarProgramacaoResult : public soap::TRemotable
{
public:
    static const soap::TypeDescriptor Type;
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    // Zero is also the initial value, so a result object that nobody filled looks the same as one
    // answered with 0. There is no flag to tell the two apart.
    int ReturnID() const { return FReturnID; }
    void SetReturnID(int v) { FReturnID = v; }
    const QString &ReturnDescription() const { return FReturnDescription; }
    void SetReturnDescription(const QString &v)
    {
        soap::SetSpecified(FReturnDescription, FReturnDescription_Specified, v);
    }
    bool ReturnDescription_Specified() const { return FReturnDescription_Specified; }
    // Returns a borrowed pointer that the message keeps owning; it is null until a data set is
    // stored. The cast is unchecked and relies on the setter accepting only this class. The return
    // type needs the ravex:: prefix, because inside this class the plain name means this method.
    ravex::ReturnDataset *ReturnDataset() const
    {
        return static_cast<ravex::ReturnDataset *>(FReturnDataset.get());
    }
    // Ownership moves in both directions through unique_ptr. A pointer taken earlier from
    // ReturnDataset() stays valid only as long as the returned object is kept; if the return value
    // is ignored, the old data set is freed at once and that pointer dangles.
    std::unique_ptr<ravex::ReturnDataset> SetReturnDataset(std::unique_ptr<ravex::ReturnDataset> v)
    {
        return soap::Exchange(FReturnDataset, FReturnDataset_Specified, std::move(v));
    }
    // Says that the setter has been used, not that there is an object. After a null pointer was
    // passed in, the flag is up while ReturnDataset() returns null, so test the pointer before
    // following it.
    bool ReturnDataset_Specified() const { return FReturnDataset_Specified; }

private:
    static const soap::MemberDescriptor Members[];
    int FReturnID = 0;
    QString FReturnDescription;
    bool FReturnDescription_Specified = false;
    // Owns the nested message under its base type. Freeing the result frees the data set too, so
    // callers must not delete the pointer they got from the getter.
    soap::RemotablePtr FReturnDataset;
    bool FReturnDataset_Specified = false;
};

// Answer to changing a schedule, kept apart from the add answer although the members match. Code
// that handles both needs a template or two overloads, since their only common base is TRemotable.
class sgrEditarProgramacaoResult : public soap::TRemotable
{
public:
    static const soap::TypeDescriptor Type;
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    int ReturnID() const { return FReturnID; }
    void SetReturnID(int v) { FReturnID = v; }
    const QString &ReturnDescription() const { return FReturnDescription; }
    void SetReturnDescription(const QString &v)
    {
        soap::SetSpecified(FReturnDescription, FReturnDescription_Specified, v);
    }
    bool ReturnDescription_Specified() const { return FReturnDescription_Specified; }
    // Same unchecked downcast as in the add result: null when nothing is stored, and the object
    // remains the property of this message.
    ravex::ReturnDataset *ReturnDataset() const
    {
        return static_cast<ravex::ReturnDataset *>(FReturnDataset.get());
    }
    std::unique_ptr<ravex::ReturnDataset> SetReturnDataset(std::unique_ptr<ravex::ReturnDataset> v)
    {
        return soap::Exchange(FReturnDataset, FReturnDataset_Specified, std::move(v));
    }
    bool ReturnDataset_Specified() const { return FReturnDataset_Specified; }

private:
    static const soap::MemberDescriptor Members[];
    int FReturnID = 0;
    QString FReturnDescription;
    bool FReturnDescription_Specified = false;
    soap::RemotablePtr FReturnDataset;
    bool FReturnDataset_Specified = false;
};

// Answer to cancelling a schedule. It names its number and text differently from the add and edit
// results and has no data set, so a template written for those two does not compile with it. The
// name without the 2 is an alias; a forward declaration has to use this one.
class sgrCancelaProgramacaoResult2 : public soap::TRemotable
{
public:
    static const soap::TypeDescriptor Type;
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    int Codigo() const { return FCodigo; }
    void SetCodigo(int v) { FCodigo = v; }
    const QString &Mensagem() const { return FMensagem; }
    void SetMensagem(const QString &v) { soap::SetSpecified(FMensagem, FMensagem_Specified, v); }
    bool Mensagem_Specified() const { return FMensagem_Specified; }

private:
    static const soap::MemberDescriptor Members[];
    int FCodigo = 0;
    QString FMensagem;
    bool FMensagem_Specified = false;
};
using sgrCancelaProgramacaoResult = sgrCancelaProgramacaoResult2;

// One row of the reservations answer. Its members are texts with flags, apart from four optional
// date-times, so even codes and numbers arrive as text and any conversion, with its failures, is
// left to the reader of the row.
class Table1 : public soap::TRemotable
{
public:
    static const soap::TypeDescriptor Type;
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    const QString &CDMONIT() const { return FCDMONIT; }
    void SetCDMONIT(const QString &v) { soap::SetSpecified(FCDMONIT, FCDMONIT_Specified, v); }
    bool CDMONIT_Specified() const { return FCDMONIT_Specified; }
    const QString &CDPROGRAMACAO() const { return FCDPROGRAMACAO; }
    void SetCDPROGRAMACAO(const QString &v)
    {
        soap::SetSpecified(FCDPROGRAMACAO, FCDPROGRAMACAO_Specified, v);
    }
    bool CDPROGRAMACAO_Specified() const { return FCDPROGRAMACAO_Specified; }
    const QString &NRPLACA() const { return FNRPLACA; }
    void SetNRPLACA(const QString &v) { soap::SetSpecified(FNRPLACA, FNRPLACA_Specified, v); }
    bool NRPLACA_Specified() const { return FNRPLACA_Specified; }
    const QString &CARRETA1() const { return FCARRETA1; }
    void SetCARRETA1(const QString &v) { soap::SetSpecified(FCARRETA1, FCARRETA1_Specified, v); }
    bool CARRETA1_Specified() const { return FCARRETA1_Specified; }
    // Kept as text, so leading zeros survive: "012" stays three characters long, where a number
    // would turn it into 12. Compare it as text too.
    const QString &NRCPFMOT() const { return FNRCPFMOT; }
    void SetNRCPFMOT(const QString &v) { soap::SetSpecified(FNRCPFMOT, FNRCPFMOT_Specified, v); }
    bool NRCPFMOT_Specified() const { return FNRCPFMOT_Specified; }
    const QString &DSMOT() const { return FDSMOT; }
    void SetDSMOT(const QString &v) { soap::SetSpecified(FDSMOT, FDSMOT_Specified, v); }
    bool DSMOT_Specified() const { return FDSMOT_Specified; }
    const QString &FLSITUACAO() const { return FFLSITUACAO; }
    void SetFLSITUACAO(const QString &v) { soap::SetSpecified(FFLSITUACAO, FFLSITUACAO_Specified, v); }
    bool FLSITUACAO_Specified() const { return FFLSITUACAO_Specified; }
    const QString &DSFLSITUACAO() const { return FDSFLSITUACAO; }
    void SetDSFLSITUACAO(const QString &v) { soap::SetSpecified(FDSFLSITUACAO, FDSFLSITUACAO_Specified, v); }
    bool DSFLSITUACAO_Specified() const { return FDSFLSITUACAO_Specified; }
    const QString &CDCIDORIG() const { return FCDCIDORIG; }
    void SetCDCIDORIG(const QString &v) { soap::SetSpecified(FCDCIDORIG, FCDCIDORIG_Specified, v); }
    bool CDCIDORIG_Specified() const { return FCDCIDORIG_Specified; }
    const QString &DSNOMECIDORIG() const { return FDSNOMECIDORIG; }
    void SetDSNOMECIDORIG(const QString &v)
    {
        soap::SetSpecified(FDSNOMECIDORIG, FDSNOMECIDORIG_Specified, v);
    }
    bool DSNOMECIDORIG_Specified() const { return FDSNOMECIDORIG_Specified; }
    const QString &CDCIDDEST() const { return FCDCIDDEST; }
    void SetCDCIDDEST(const QString &v) { soap::SetSpecified(FCDCIDDEST, FCDCIDDEST_Specified, v); }
    bool CDCIDDEST_Specified() const { return FCDCIDDEST_Specified; }
    const QString &DSNOMECIDDEST() const { return FDSNOMECIDDEST; }
    void SetDSNOMECIDDEST(const QString &v)
    {
        soap::SetSpecified(FDSNOMECIDDEST, FDSNOMECIDDEST_Specified, v);
    }
    bool DSNOMECIDDEST_Specified() const { return FDSNOMECIDDEST_Specified; }
    const QString &NRCONTROLEPROGRAMACAO1() const { return FNRCONTROLEPROGRAMACAO1; }
    void SetNRCONTROLEPROGRAMACAO1(const QString &v)
    {
        soap::SetSpecified(FNRCONTROLEPROGRAMACAO1, FNRCONTROLEPROGRAMACAO1_Specified, v);
    }
    bool NRCONTROLEPROGRAMACAO1_Specified() const { return FNRCONTROLEPROGRAMACAO1_Specified; }
    const QString &NRCONTROLEPROGRAMACAO2() const { return FNRCONTROLEPROGRAMACAO2; }
    void SetNRCONTROLEPROGRAMACAO2(const QString &v)
    {
        soap::SetSpecified(FNRCONTROLEPROGRAMACAO2, FNRCONTROLEPROGRAMACAO2_Specified, v);
    }
    bool NRCONTROLEPROGRAMACAO2_Specified() const { return FNRCONTROLEPROGRAMACAO2_Specified; }
    const QString &NRCONTROLEPROGRAMACAO3() const { return FNRCONTROLEPROGRAMACAO3; }
    void SetNRCONTROLEPROGRAMACAO3(const QString &v)
    {
        soap::SetSpecified(FNRCONTROLEPROGRAMACAO3, FNRCONTROLEPROGRAMACAO3_Specified, v);
    }
    bool NRCONTROLEPROGRAMACAO3_Specified() const { return FNRCONTROLEPROGRAMACAO3_Specified; }
    const QString &NRCONTROLEPROGRAMACAO4() const { return FNRCONTROLEPROGRAMACAO4; }
    void SetNRCONTROLEPROGRAMACAO4(const QString &v)
    {
        soap::SetSpecified(FNRCONTROLEPROGRAMACAO4, FNRCONTROLEPROGRAMACAO4_Specified, v);
    }
    bool NRCONTROLEPROGRAMACAO4_Specified() const { return FNRCONTROLEPROGRAMACAO4_Specified; }
    // The numbered members run from 1 to 4 and go on with 6. Code that walks them by number has to
    // skip 5, for which this class has no member.
    const QString &NRCONTROLEPROGRAMACAO6() const { return FNRCONTROLEPROGRAMACAO6; }
    void SetNRCONTROLEPROGRAMACAO6(const QString &v)
    {
        soap::SetSpecified(FNRCONTROLEPROGRAMACAO6, FNRCONTROLEPROGRAMACAO6_Specified, v);
    }
    bool NRCONTROLEPROGRAMACAO6_Specified() const { return FNRCONTROLEPROGRAMACAO6_Specified; }
    // One of the four members of the row without an X_Specified getter. Generic handling of the
    // row must ask has_value() here instead.
    const std::optional<soap::XsDateTime> &DTINCL() const { return FDTINCL; }
    std::optional<soap::XsDateTime> SetDTINCL(std::optional<soap::XsDateTime> v)
    {
        return std::exchange(FDTINCL, std::move(v));
    }
    const QString &CARACTERISTICAVEICULO() const { return FCARACTERISTICAVEICULO; }
    void SetCARACTERISTICAVEICULO(const QString &v)
    {
        soap::SetSpecified(FCARACTERISTICAVEICULO, FCARACTERISTICAVEICULO_Specified, v);
    }
    bool CARACTERISTICAVEICULO_Specified() const { return FCARACTERISTICAVEICULO_Specified; }
    const QString &DSNOMEDESTINATARIO() const { return FDSNOMEDESTINATARIO; }
    void SetDSNOMEDESTINATARIO(const QString &v)
    {
        soap::SetSpecified(FDSNOMEDESTINATARIO, FDSNOMEDESTINATARIO_Specified, v);
    }
    bool DSNOMEDESTINATARIO_Specified() const { return FDSNOMEDESTINATARIO_Specified; }
    const std::optional<soap::XsDateTime> &DTPREVORIG() const { return FDTPREVORIG; }
    std::optional<soap::XsDateTime> SetDTPREVORIG(std::optional<soap::XsDateTime> v)
    {
        return std::exchange(FDTPREVORIG, std::move(v));
    }
    const std::optional<soap::XsDateTime> &DTPREVCHEGADA() const { return FDTPREVCHEGADA; }
    std::optional<soap::XsDateTime> SetDTPREVCHEGADA(std::optional<soap::XsDateTime> v)
    {
        return std::exchange(FDTPREVCHEGADA, std::move(v));
    }
    // May be empty while the other dates of the row are filled, since each is its own optional.
    // Sorting or comparing rows by it needs a rule for rows without a value.
    const std::optional<soap::XsDateTime> &DTULTPOS() const { return FDTULTPOS; }
    std::optional<soap::XsDateTime> SetDTULTPOS(std::optional<soap::XsDateTime> v)
    {
        return std::exchange(FDTULTPOS, std::move(v));
    }
    const QString &PROGRAMADORINCLUSAO() const { return FPROGRAMADORINCLUSAO; }
    void SetPROGRAMADORINCLUSAO(const QString &v)
    {
        soap::SetSpecified(FPROGRAMADORINCLUSAO, FPROGRAMADORINCLUSAO_Specified, v);
    }
    bool PROGRAMADORINCLUSAO_Specified() const { return FPROGRAMADORINCLUSAO_Specified; }

private:
    static const soap::MemberDescriptor Members[];
    QString FCDMONIT;
    bool FCDMONIT_Specified = false;
    QString FCDPROGRAMACAO;
    bool FCDPROGRAMACAO_Specified = false;
    QString FNRPLACA;
    bool FNRPLACA_Specified = false;
    QString FCARRETA1;
    bool FCARRETA1_Specified = false;
    QString FNRCPFMOT;
    bool FNRCPFMOT_Specified = false;
    QString FDSMOT;
    bool FDSMOT_Specified = false;
    QString FFLSITUACAO;
    bool FFLSITUACAO_Specified = false;
    QString FDSFLSITUACAO;
    bool FDSFLSITUACAO_Specified = false;
    QString FCDCIDORIG;
    bool FCDCIDORIG_Specified = false;
    QString FDSNOMECIDORIG;
    bool FDSNOMECIDORIG_Specified = false;
    QString FCDCIDDEST;
    bool FCDCIDDEST_Specified = false;
    QString FDSNOMECIDDEST;
    bool FDSNOMECIDDEST_Specified = false;
    QString FNRCONTROLEPROGRAMACAO1;
    bool FNRCONTROLEPROGRAMACAO1_Specified = false;
    QString FNRCONTROLEPROGRAMACAO2;
    bool FNRCONTROLEPROGRAMACAO2_Specified = false;
    QString FNRCONTROLEPROGRAMACAO3;
    bool FNRCONTROLEPROGRAMACAO3_Specified = false;
    QString FNRCONTROLEPROGRAMACAO4;
    bool FNRCONTROLEPROGRAMACAO4_Specified = false;
    QString FNRCONTROLEPROGRAMACAO6;
    bool FNRCONTROLEPROGRAMACAO6_Specified = false;
    std::optional<soap::XsDateTime> FDTINCL;
    QString FCARACTERISTICAVEICULO;
    bool FCARACTERISTICAVEICULO_Specified = false;
    QString FDSNOMEDESTINATARIO;
    bool FDSNOMEDESTINATARIO_Specified = false;
    std::optional<soap::XsDateTime> FDTPREVORIG;
    std::optional<soap::XsDateTime> FDTPREVCHEGADA;
    std::optional<soap::XsDateTime> FDTULTPOS;
    QString FPROGRAMADORINCLUSAO;
    bool FPROGRAMADORINCLUSAO_Specified = false;
};
using ArrayOfTable1 = soap::MessageList<Table1>;

// Holds the rows of the reservations answer and nothing else. It is a level of its own between the
// result and Table1, so a reader passes through it before reaching the rows.
class sgrRetornaReservasCliente : public soap::TRemotable
{
public:
    static const soap::TypeDescriptor Type;
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    soap::ItemsOf<ravex::Table1> Table() const { return soap::ItemsOf<ravex::Table1>(FTable); }
    // Swaps the complete set of rows. Adding a row to those present by this route means building a
    // list that has the old rows as well, because the list passed in replaces them.
    soap::MessageList<ravex::Table1> SetTable(soap::MessageList<ravex::Table1> v)
    {
        return soap::ExchangeList(FTable, FTable_Specified, std::move(v));
    }
    bool Table_Specified() const { return FTable_Specified; }

private:
    static const soap::MemberDescriptor Members[];
    soap::RemotableList FTable;
    bool FTable_Specified = false;
};

// Outermost level of the reservations answer. The rows are reached in two steps, first
// sgrRetornaReservasCliente() and then Table(), and the first can be null, so it has to be checked
// before the second call.
class sgrRetornaReservasClienteResult2 : public soap::TRemotable
{
public:
    static const soap::TypeDescriptor Type;
    const soap::TypeDescriptor &Descriptor() const override { return Type; }

    // Method and class share a name, and within this class the method hides the type. Hence the
    // ravex:: prefix in the return type and the cast; without it they would not compile.
    ravex::sgrRetornaReservasCliente *sgrRetornaReservasCliente() const
    {
        return static_cast<ravex::sgrRetornaReservasCliente *>(FsgrRetornaReservasCliente.get());
    }
    // Takes over the holder together with its rows and returns the former one. The caller's
    // unique_ptr is null after the move, so later changes go through the getter.
    std::unique_ptr<ravex::sgrRetornaReservasCliente>
    SetsgrRetornaReservasCliente(std::unique_ptr<ravex::sgrRetornaReservasCliente> v)
    {
        return soap::Exchange(FsgrRetornaReservasCliente, FsgrRetornaReservasCliente_Specified, std::move(v));
    }
    bool sgrRetornaReservasCliente_Specified() const { return FsgrRetornaReservasCliente_Specified; }

private:
    static const soap::MemberDescriptor Members[];
    soap::RemotablePtr FsgrRetornaReservasCliente;
    bool FsgrRetornaReservasCliente_Specified = false;
};
using sgrRetornaReservasClienteResult = sgrRetornaReservasClienteResult2;

} // namespace ravex
