/*
 * Builds the text of a SOAP failure, leaving out the parentheses when a Fault has no code.
 */
#include "SoapExceptions.h"

namespace soap {

namespace {

QString FaultMessage(const QString &code, const QString &text)
{
    return code.isEmpty() ? QStringLiteral("Falha SOAP: %1").arg(text)
                          : QStringLiteral("Falha SOAP (%1): %2").arg(code, text);
}

} // namespace

// The base class is initialised first, so FaultMessage reads both strings before the members move
// them away.
ERemotableException::ERemotableException(QString faultCode, QString faultString, QString detail)
    : ESOAPException(FaultMessage(faultCode, faultString)), FaultCode_(std::move(faultCode)),
      FaultString_(std::move(faultString)), Detail_(std::move(detail))
{}

ESOAPHTTPException::ESOAPHTTPException(int status, QString reason)
    : ESOAPException(reason), Status_(status), Reason_(std::move(reason))
{}

} // namespace soap
