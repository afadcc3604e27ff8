#pragma once

// The client side of a SOAP port: a proxy bound to an address that sends an
// operation's request envelope over the HTTP layer and reads its answer.
//
// - POST with "text/xml; charset=utf-8" and the operation's SOAPAction in
//   double quotes (empty quotes when the port has none);
// - a Fault, under any HTTP status, raises ERemotableException;
// - no answer (refused, cut, timed out, a TLS failure), an HTTP error
//   without a Fault, or a body that is no SOAP envelope (or cannot be read)
//   raise ESOAPHTTPException with the status and the cause, never an empty
//   success;
// - nothing is logged, and no message holds the request.

#include "Descriptors.h"
#include "HttpClient.h"
#include "Registry.h"
#include "SoapWriter.h"

#include <QString>

#include <functional>
#include <initializer_list>

namespace soap {

struct ChildContent;

// What the caller decides about the transport.
struct TransportOptions
{
    int connectTimeoutMs = 10000;
    int answerTimeoutMs = 30000;
    QString caFile;            // empty: the one the HTTP layer trusts
    QString clientCertificate; // PKCS#12
    QString clientCertificatePassword;
};

// What an operation answered: its result element as the member of the
// kind the operation declares (the other fields stay empty).
class Result final : public TRemotable
{
public:
    const TypeDescriptor &Descriptor() const override;

    // Whether the answer held the result element at all.
    bool Present() const { return FPresent; }
    template <class T> std::unique_ptr<T> TakeMessage()
    {
        return std::unique_ptr<T>(static_cast<T *>(FMessage.release()));
    }
    RemotableList TakeMessages() { return std::move(FMessages); }
    // The value the answer gave the `index`th out or in-out parameter
    // (Present() false when it gave none).
    const Result &Output(std::size_t index) const { return *FOutputs.at(index); }

    bool FPresent = false;
    QString FText;
    bool FBoolean = false;
    quint8 FUnsignedByte = 0;
    qint16 FShort = 0;
    qint32 FInt = 0;
    qint64 FLong = 0;
    double FDouble = 0;
    std::optional<XsDateTime> FDateTime;
    std::optional<XsDecimal> FDecimal;
    AnyValue FAny;
    QByteArray FBytes;
    RawXml FRaw;
    RemotablePtr FMessage;
    RemotableList FMessages;
    QStringList FTexts;
    std::vector<int> FIntegers;
    std::vector<AnyValue> FAnys;
    std::vector<std::unique_ptr<Result>> FOutputs;
};

class SoapProxy
{
public:
    SoapProxy(const Registry &registry, const PortBinding &port, QString address,
              TransportOptions options = {});
    virtual ~SoapProxy() = default;

    const QString &Address() const { return Address_; }
    void SetAddress(const QString &address) { Address_ = address; }
    const TransportOptions &Options() const { return Options_; }
    void SetOptions(const TransportOptions &options) { Options_ = options; }
    const PortBinding &Port() const { return Port_; }
    // Called now and then while a call waits (the HTTP layer's hook).
    void SetWaitHook(std::function<void()> hook) { Http_.SetWaitHook(std::move(hook)); }

    // Calls `operation` with `arguments` in its order and reads its result.
    std::unique_ptr<Result> Invoke(const char *operation, std::initializer_list<Argument> arguments) const;
    // The same call, answering the wrapper's whole content as XML.
    RawXml InvokeRaw(const char *operation, std::initializer_list<Argument> arguments) const;
    // The same call, answering the wrapper's element children as one pass
    // over the answer reads them.
    std::vector<ChildContent> InvokeChildren(const char *operation,
                                             std::initializer_list<Argument> arguments) const;

private:
    const OperationDescriptor &OperationNamed(const char *name) const;
    // "operation em address", for a failure's text.
    QString Where(const OperationDescriptor &operation) const;
    http::Response Post(const OperationDescriptor &operation, std::span<const Argument> arguments) const;
    static bool HasOutputs(const OperationDescriptor &operation);
    void ReadWithOutputs(const OperationDescriptor &operation, const http::Response &answer,
                         Result &result) const;
    // Posts the call and reads its answer's wrapper with `read`.
    template <class Read>
    auto InvokeReading(const char *operation, std::span<const Argument> arguments, Read read) const;
    template <class Read>
    void ReadOrRaise(const OperationDescriptor &operation, const http::Response &answer, Read read) const;

    const Registry &Registry_;
    const PortBinding &Port_;
    QString Address_;
    TransportOptions Options_;
    http::Client Http_;
};

} // namespace soap
