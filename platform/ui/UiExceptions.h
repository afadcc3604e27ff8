#pragma once

#include <Exceptions.h>

#include <exception>

// A call that the kit refuses in the object's current state (focusing a
// hidden control, showing a form modally twice, a duplicate component name).
class EInvalidOperation : public Exception
{
public:
    using Exception::Exception;
};

// The message of any exception as the user should read it.
inline QString ExceptionMessage(const std::exception &e)
{
    if (auto *platform = dynamic_cast<const Exception *>(&e))
        return platform->Message();
    return QString::fromUtf8(e.what());
}
