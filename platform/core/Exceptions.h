#pragma once

#include <QString>

#include <stdexcept>

// The base of the platform's exceptions. The message is kept as a QString
// (the text users see) and as UTF-8 for what().
class Exception : public std::runtime_error
{
public:
    explicit Exception(const QString &message);

    const QString &Message() const { return Message_; }

private:
    QString Message_;
};

// The silent exception: it stops the action that raised it (typically from a
// Before event after a validation message) and is never shown to the user.
class EAbort : public Exception
{
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
};

// A text that does not convert to the number or date asked for.
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

// Raises the silent EAbort.
[[noreturn]] void Abort();
