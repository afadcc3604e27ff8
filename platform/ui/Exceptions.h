#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

// The silent exception: it ends the current action without a message. The
// application's error routing drops it, so a validation that has already
// told the user what is wrong just calls Abort().
class EAbort : public std::exception
{
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] inline void Abort()
{
    throw EAbort();
}

// A call that the kit refuses in the object's current state (focusing a
// hidden control, showing a form modally twice, a duplicate component name).
class EInvalidOperation : public std::runtime_error
{
public:
    explicit EInvalidOperation(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// The message of any exception as the user should read it.
inline QString ExceptionMessage(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}
