#pragma once

// What the bad-answer tests of this folder share: an answer that must end
// with a read error naming what went wrong, and nothing it built left alive.

#include "GoldenCases.h"

#include "MessageFiller.h"

#include "Descriptors.h"
#include "Remotable.h"
#include "SoapExceptions.h"

#include "CaseTable.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <initializer_list>

namespace badanswers {

struct BadAnswerCase : casetable::NamedCase
{
    const soap::TypeDescriptor *type;
    const char *body;    // the children of the message, as the answer brings them
    const char *element; // the element the error names
};

// An answer nesting one level within the other as deep as a hostile peer
// might.
inline QByteArray Nested(const soap::TypeDescriptor &type, const char *open, const char *close)
{
    QByteArray xml = goldencases::Opened(type);
    for (int i = 0; i < 10000; ++i)
        xml += open;
    for (int i = 0; i < 10000; ++i)
        xml += close;
    return xml + "</m>";
}

inline void ExpectReadError(const soap::TypeDescriptor &type, const QByteArray &xml,
                            std::initializer_list<const char *> named)
{
    const long before = soap::TRemotable::LiveCount();
    try {
        soaptest::ReadWritten(goldencases::Cargas(), type, xml);
        ADD_FAILURE() << "read a bad answer";
    } catch (const soap::ESOAPReadException &error) {
        for (const char *text : named)
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QString::fromUtf8(text))) << error.what();
    }
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

inline void ExpectReadError(const BadAnswerCase &bad)
{
    ExpectReadError(*bad.type, goldencases::Opened(*bad.type) + bad.body, {bad.element});
}

} // namespace badanswers
