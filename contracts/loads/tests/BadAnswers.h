#pragma once

// A bad answer read into a message of the loads port ends with an error that
// names the element, and nothing half-built is left alive.

#include "GoldenCases.h"

#include "MessageFiller.h"

#include "Descriptors.h"
#include "Remotable.h"
#include "SoapExceptions.h"

#include "CaseTable.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

namespace badanswers {

struct BadAnswerCase : casetable::NamedCase
{
    const soap::TypeDescriptor *type;
    const char *body;    // the children of the message, as the answer brings them
    const char *element; // the element the error names
};

inline void CheckBadAnswer(const BadAnswerCase &bad)
{
    const QByteArray xml = "<m xmlns=\"" + QByteArray(bad.type->nameSpace) + "\">" + QByteArray(bad.body);
    const long before = soap::TRemotable::LiveCount();
    try {
        soaptest::ReadWritten(goldencases::Cargas(), *bad.type, xml);
        ADD_FAILURE() << "read a bad answer";
    } catch (const soap::ESOAPReadException &error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QLatin1String(bad.element))) << error.what();
    }
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

} // namespace badanswers
