#pragma once

// The round trip every contract's type tables are walked with: a filled
// message written, its writing walked against the descriptors, read back and
// written to the same bytes. For test executables (gtest).

#include "MessageFiller.h"

#include <QString>

#include <gtest/gtest.h>

namespace soaptest {

// The registry resolves the type's XML name to this very descriptor.
inline bool Carries(const soap::Registry &registry, const soap::TypeDescriptor &type)
{
    return registry.FindType(QString::fromLatin1(type.nameSpace), QString::fromLatin1(type.xmlName)) == &type;
}

inline void ExpectRoundTrip(const soap::Registry &registry, const soap::TypeDescriptor &type)
{
    SCOPED_TRACE(type.className);
    const soap::RemotablePtr message = type.create();
    Fill(*message);
    const QByteArray first = Written(registry, *message);
    EXPECT_EQ(WalkWritten(registry, *message, first), QStringList());
    const soap::RemotablePtr read = ReadWritten(registry, type, first);
    EXPECT_EQ(Written(registry, *read), first);
}

} // namespace soaptest
