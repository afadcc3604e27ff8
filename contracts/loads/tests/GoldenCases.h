#pragma once

// What the golden tests of this folder share: the loads module's registry,
// the golden writings kept beside the tests, and the one check every case
// passes: built, it writes the golden bytes in order; the golden reads back
// and writes the same bytes; nothing is left alive.

#include "LoadsContract.h"

#include "MessageFiller.h"

#include "Registry.h"
#include "Remotable.h"
#include "SoapValues.h"

#include "CaseTable.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace goldencases {

inline const soap::Registry &Cargas()
{
    static const std::unique_ptr<soap::Registry> registry = [] {
        auto made = std::make_unique<soap::Registry>(QStringLiteral("WSCargas"));
        transporte::RegisterLoadsForWSCargas(*made);
        return made;
    }();
    return *registry;
}

inline QByteArray Golden(const char *file)
{
    QFile golden(QStringLiteral(BOLETIM_CONTRACTS_GOLDEN_DIR "/") + QString::fromLatin1(file));
    EXPECT_TRUE(golden.open(QIODevice::ReadOnly)) << file;
    return golden.readAll();
}

// The message of the given type, opened in its namespace.
inline QByteArray Opened(const soap::TypeDescriptor &type)
{
    return "<m xmlns=\"" + QByteArray(type.nameSpace) + "\">";
}

// What the module reads of an answer's message, its children as the answer
// brings them. The module makes the type class, never its element class.
template <class Message> std::unique_ptr<Message> ReadAnswer(const QByteArray &children)
{
    soap::RemotablePtr read =
        soaptest::ReadWritten(Cargas(), Message::Type, Opened(Message::Type) + children + "</m>");
    if (!dynamic_cast<Message *>(read.get()))
        throw std::invalid_argument(std::string("read as ") + read->Descriptor().className);
    return std::unique_ptr<Message>(static_cast<Message *>(read.release()));
}

inline soap::XsDecimal Decimal(const char *text)
{
    return *soap::XsDecimal::Parse(QString::fromLatin1(text));
}

struct GoldenCase : casetable::NamedCase
{
    const char *file;
    std::function<soap::RemotablePtr()> build;
};

inline void CheckGolden(const GoldenCase &golden)
{
    const long before = soap::TRemotable::LiveCount();
    {
        const QByteArray expected = Golden(golden.file);
        const soap::RemotablePtr built = golden.build();
        const QByteArray written = soaptest::Written(Cargas(), *built);
        EXPECT_EQ(written, expected) << written.toStdString();
        EXPECT_EQ(soaptest::WalkWritten(Cargas(), *built, written), QStringList());
        const soap::RemotablePtr read = soaptest::ReadWritten(Cargas(), built->Descriptor(), expected);
        EXPECT_EQ(soaptest::Written(Cargas(), *read), expected);
    }
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

// The one golden suite of the load port's own messages: each of their test
// files instantiates it with its table under its own prefix.
class MensagensCargasGolden : public testing::TestWithParam<GoldenCase>
{
};

} // namespace goldencases
