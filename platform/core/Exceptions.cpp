/*
 * Constructs the base exception and gives callers a one-call silent stop.
 */
#include "Exceptions.h"

Exception::Exception(const QString &message) : std::runtime_error(message.toStdString()), Message_(message) {}

void Abort()
{
    throw EAbort();
}
