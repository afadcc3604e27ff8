#pragma once

// The two suites the loads port's own types share, each instantiated per
// group of types in its own file: the golden writings (GoldenCases.h) and
// the bad answers, which end with an error that names the element, nothing
// half-built left alive.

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

class TiposCargasGoldenProprios : public testing::TestWithParam<goldencases::GoldenCase>
{
};

class TiposCargasRespostasInvalidasProprias : public testing::TestWithParam<badanswers::BadAnswerCase>
{
};
