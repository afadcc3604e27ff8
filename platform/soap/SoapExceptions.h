#pragma once

// What a SOAP call raises. A Fault the service sent, under any HTTP status,
// is an ERemotableException with its code, text and detail; a call that
// brought no readable answer (no connection, a timeout, an HTTP error
// without a Fault, a body that is no SOAP envelope) is an ESOAPHTTPException
// with the HTTP status (0 without one) and what went wrong. No message ever
// holds the request: partner operations carry passwords.

#include "Exceptions.h"

namespace soap {

class ESOAPException : public Exception
{
public:
    using Exception::Exception;
};

class ERemotableException : public ESOAPException
{
public:
    ERemotableException(QString faultCode, QString faultString, QString detail);

    const QString &FaultCode() const { return FaultCode_; }
    const QString &FaultString() const { return FaultString_; }
    // The detail element's content as XML; empty without one.
    const QString &Detail() const { return Detail_; }

private:
    QString FaultCode_;
    QString FaultString_;
    QString Detail_;
};

class ESOAPHTTPException : public ESOAPException
{
public:
    ESOAPHTTPException(int status, QString reason);

    int StatusCode() const { return Status_; }
    const QString &Reason() const { return Reason_; }

private:
    int Status_;
    QString Reason_;
};

// A message whose content breaks its descriptor or the reader's rules (a
// DTD, nesting too deep, an unknown enumeration name, a number that is not
// one); the call raises it as an ESOAPHTTPException with the same text.
class ESOAPReadException : public ESOAPException
{
public:
    using ESOAPException::ESOAPException;
};

} // namespace soap
