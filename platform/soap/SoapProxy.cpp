/*
 * Runs a call in three steps: find the operation by name in the port, post its envelope, and read
 * the answer into a Result or as raw content. Each reading goes through ReadOrRaise, which weighs
 * the HTTP status against what the reader found, so content comes back only from a good status and
 * a readable body. The three Invoke methods differ in the reader they hand to it. Post takes the
 * address and the options from the proxy at each call, so a change applies from the next one.
 */
#include "SoapProxy.h"

#include "SoapExceptions.h"
#include "SoapReader.h"

namespace soap {

namespace {

// Lists no members, since the field to fill depends on the operation; ResultMember supplies it for
// each call.
constinit const TypeDescriptor ResultType = {"Result", "", "Result", nullptr, nullptr, {}};

// The result member of `operation` with its field in a Result.
MemberDescriptor ResultMember(const MemberDescriptor &declared)
{
    // The copy keeps the declared name, type, list and enumeration, which the reader still needs;
    // only the flag and the field are redirected. The casts turn a pointer to a member of Result
    // into one of its base, so the outcome is valid only with a holder that really is a Result.
    MemberDescriptor member = declared;
    member.flag = static_cast<bool TRemotable::*>(&Result::FPresent);
    FieldRef &field = member.field;
    switch (declared.kind) {
    case Kind::String:
        field.text = static_cast<QString TRemotable::*>(&Result::FText);
        break;
    case Kind::Boolean:
        field.boolean = static_cast<bool TRemotable::*>(&Result::FBoolean);
        break;
    case Kind::UnsignedByte:
        field.unsignedByte = static_cast<quint8 TRemotable::*>(&Result::FUnsignedByte);
        break;
    case Kind::Short:
        field.shortInt = static_cast<qint16 TRemotable::*>(&Result::FShort);
        break;
    case Kind::Int:
    case Kind::Enumeration:
        field.integer = static_cast<qint32 TRemotable::*>(&Result::FInt);
        break;
    case Kind::Long:
        field.longInt = static_cast<qint64 TRemotable::*>(&Result::FLong);
        break;
    case Kind::Double:
        field.real = static_cast<double TRemotable::*>(&Result::FDouble);
        break;
    case Kind::DateTime:
        field.dateTime = static_cast<std::optional<XsDateTime> TRemotable::*>(&Result::FDateTime);
        break;
    case Kind::Decimal:
        field.decimal = static_cast<std::optional<XsDecimal> TRemotable::*>(&Result::FDecimal);
        break;
    case Kind::Any:
        field.any = static_cast<AnyValue TRemotable::*>(&Result::FAny);
        break;
    case Kind::Bytes:
        field.bytes = static_cast<QByteArray TRemotable::*>(&Result::FBytes);
        break;
    case Kind::Raw:
        field.raw = static_cast<RawXml TRemotable::*>(&Result::FRaw);
        break;
    case Kind::Message:
        field.message = static_cast<RemotablePtr TRemotable::*>(&Result::FMessage);
        break;
    case Kind::MessageList:
        field.messages = static_cast<RemotableList TRemotable::*>(&Result::FMessages);
        break;
    case Kind::StringList:
        field.texts = static_cast<QStringList TRemotable::*>(&Result::FTexts);
        break;
    case Kind::IntList:
        field.integers = static_cast<std::vector<int> TRemotable::*>(&Result::FIntegers);
        break;
    case Kind::AnyList:
        field.anys = static_cast<std::vector<AnyValue> TRemotable::*>(&Result::FAnys);
        break;
    }
    return member;
}

QString StatusText(const http::Response &answer)
{
    return QStringLiteral("HTTP %1 %2").arg(answer.status).arg(QString::fromLatin1(answer.reason).trimmed());
}

} // namespace

const TypeDescriptor &Result::Descriptor() const
{
    return ResultType;
}

// The registry and the port are held by reference and must outlive the proxy; the address and the
// options are its own.
SoapProxy::SoapProxy(const Registry &registry, const PortBinding &port, QString address,
                     TransportOptions options)
    : Registry_(registry), Port_(port), Address_(std::move(address)), Options_(std::move(options))
{}

const OperationDescriptor &SoapProxy::OperationNamed(const char *name) const
{
    const OperationDescriptor *operation = Port_.Operation(QLatin1String(name));
    // Raised before anything is sent, as the plain base class, since neither a Fault nor HTTP is
    // involved.
    if (!operation)
        throw ESOAPException(QStringLiteral("A porta %1 não tem a operação %2.")
                                 .arg(QLatin1String(Port_.port->name), QLatin1String(name)));
    return *operation;
}

// Named in a failure's text only: a call that succeeds builds none.
QString SoapProxy::Where(const OperationDescriptor &operation) const
{
    return QStringLiteral("%1 em %2").arg(QLatin1String(operation.name), Address_);
}

http::Response SoapProxy::Post(const OperationDescriptor &operation,
                               std::span<const Argument> arguments) const
{
    // Tested before the envelope is built: an address without a scheme, such as host/servico,
    // fails here with status 0.
    if (!Address_.startsWith(QLatin1String("http://")) && !Address_.startsWith(QLatin1String("https://")))
        throw ESOAPHTTPException(0, QStringLiteral("Chamada SOAP %1: o endereço do serviço não é um endereço "
                                                   "HTTP(S); confira a raiz do serviço nas configurações.")
                                        .arg(Where(operation)));
    http::Request request;
    request.method = http::Method::Post;
    request.url = Address_;
    request.body = WriteRequest(Registry_, Port_, operation, arguments);
    request.contentType = "text/xml; charset=utf-8";
    request.AddHeader("SOAPAction", '"' + Port_.SoapActionOf(operation).toUtf8() + '"');
    request.connectTimeoutMs = Options_.connectTimeoutMs;
    request.answerTimeoutMs = Options_.answerTimeoutMs;
    request.caFile = Options_.caFile;
    request.clientCertificate = Options_.clientCertificate;
    request.clientCertificatePassword = Options_.clientCertificatePassword;
    try {
        return Http_.Send(request);
    } catch (const http::HttpError &e) {
        // The HTTP layer's error becomes the exception SOAP callers handle, its status kept; kinds
        // other than timeout and TLS are told as no answer.
        const QString cause = e.kind() == http::HttpError::Kind::Timeout ? QStringLiteral("tempo esgotado")
                              : e.kind() == http::HttpError::Kind::Tls   ? QStringLiteral("falha de TLS")
                                                                         : QStringLiteral("sem resposta");
        throw ESOAPHTTPException(
            e.status(),
            QStringLiteral("Chamada SOAP %1: %2 (%3).").arg(Where(operation), cause, e.Message()));
    }
}

template <class Read>
void SoapProxy::ReadOrRaise(const OperationDescriptor &operation, const http::Response &answer,
                            Read read) const
{
    // The body is read before the status is judged, because a Fault may come under an error
    // status: with 500 and a Fault, the ERemotableException leaves read() and passes this catch
    // untouched. With 502 and an HTML page the reading fails and the first throw names the status;
    // with 200 and the same page the second throw calls the body unreadable.
    try {
        read();
    } catch (const ESOAPReadException &e) {
        if (!answer.Ok())
            throw ESOAPHTTPException(answer.status,
                                     QStringLiteral("Chamada SOAP %1: o serviço respondeu %2 sem "
                                                    "uma falha SOAP.")
                                         .arg(Where(operation), StatusText(answer)));
        throw ESOAPHTTPException(
            answer.status,
            QStringLiteral("Chamada SOAP %1: resposta ilegível (%2).").arg(Where(operation), e.Message()));
    }
    // A readable envelope without a Fault does not excuse an error status; whatever read() filled
    // is dropped with the exception.
    if (!answer.Ok())
        throw ESOAPHTTPException(answer.status, QStringLiteral("Chamada SOAP %1: o serviço respondeu %2.")
                                                    .arg(Where(operation), StatusText(answer)));
}

std::unique_ptr<Result> SoapProxy::Invoke(const char *operationName,
                                          std::initializer_list<Argument> arguments) const
{
    const OperationDescriptor &operation = OperationNamed(operationName);
    const http::Response answer = Post(operation, arguments);
    auto result = std::make_unique<Result>();
    if (HasOutputs(operation)) {
        ReadWithOutputs(operation, answer, *result);
    } else if (operation.result) {
        const MemberDescriptor member = ResultMember(*operation.result);
        ReadOrRaise(operation, answer,
                    [&] { ReadAnswer(answer.body, Registry_, member, *result, Port_.port->style); });
    } else {
        // With no result declared, the content is read and thrown away, just to raise a Fault or a
        // broken body; Present() stays false.
        ReadOrRaise(operation, answer, [&] { ReadAnswerContent(answer.body, Registry_); });
    }
    return result;
}

bool SoapProxy::HasOutputs(const OperationDescriptor &operation)
{
    for (const MemberDescriptor &parameter : operation.parameters)
        if (parameter.Has(Out) || parameter.Has(InOut))
            return true;
    return false;
}

// The result and each out or in-out parameter, in order, each into a
// Result of its own.
void SoapProxy::ReadWithOutputs(const OperationDescriptor &operation, const http::Response &answer,
                                Result &result) const
{
    // parts keeps pointers into members, so members must not reallocate: the reserve covers the
    // worst case, every parameter an output plus the result. Three parameters give room for four.
    // The outputs are held by unique_ptr, so their addresses survive the growth of FOutputs.
    std::vector<MemberDescriptor> members;
    members.reserve(operation.parameters.size() + 1);
    std::vector<AnswerPart> parts;
    if (operation.result) {
        members.push_back(ResultMember(*operation.result));
        parts.push_back({&members.back(), &result});
    }
    // An RPC answer is matched by this order. Output() counts only the parameters taken here: with
    // an in, an out and an in-out parameter, Output(0) is the second and Output(1) the third.
    for (const MemberDescriptor &parameter : operation.parameters)
        if (parameter.Has(Out) || parameter.Has(InOut)) {
            members.push_back(ResultMember(parameter));
            result.FOutputs.push_back(std::make_unique<Result>());
            parts.push_back({&members.back(), result.FOutputs.back().get()});
        }
    ReadOrRaise(operation, answer,
                [&] { ReadAnswerParts(answer.body, Registry_, parts, Port_.port->style); });
}

// The return type is deduced, so this definition has to stand above the methods that call it. The
// content is created outside the lambda and assigned inside, because ReadOrRaise returns nothing.
template <class Read>
auto SoapProxy::InvokeReading(const char *operationName, std::span<const Argument> arguments, Read read) const
{
    const OperationDescriptor &operation = OperationNamed(operationName);
    const http::Response answer = Post(operation, arguments);
    decltype(read(answer.body)) content;
    ReadOrRaise(operation, answer, [&] { content = read(answer.body); });
    return content;
}

RawXml SoapProxy::InvokeRaw(const char *operation, std::initializer_list<Argument> arguments) const
{
    return InvokeReading(operation, arguments,
                         [this](const QByteArray &body) { return ReadAnswerContent(body, Registry_); });
}

std::vector<ChildContent> SoapProxy::InvokeChildren(const char *operation,
                                                    std::initializer_list<Argument> arguments) const
{
    return InvokeReading(operation, arguments,
                         [this](const QByteArray &body) { return ReadAnswerChildren(body, Registry_); });
}

} // namespace soap
