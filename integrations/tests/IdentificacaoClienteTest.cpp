// The client identity: the hash with and without frames, the installation's
// identity and the connection's context line, on a fresh database.

#include "IdentificacaoCliente.h"

#include "CaseTable.h"
#include "TDatabase.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

// Pins the exact text of the client hash, the installation's identity and the session's context
// line. The hash cases set the frames through DefineIdentidadeCliente, which outlives a single
// call, so the fixture clears them after each case. The other tests read a fresh database whose
// company row and session values they set themselves before calling.
struct HashClienteCase : casetable::NamedCase
{
    QString prefixo, sufixo, texto;
    QString esperado;
};

class HashCliente : public ::testing::TestWithParam<HashClienteCase>
{
protected:
    // Runs after a failed expectation too, so one case's frames never reach the next.
    void TearDown() override { DefineIdentidadeCliente({}); }
};

// Without frames the hash is MD5 itself (the RFC 1321 vectors); with dummy
// frames it is the MD5 of the framed text, worked out apart.
TEST_P(HashCliente, IsTheMd5OfTheFramedTextInUpperCase)
{
    const HashClienteCase &c = GetParam();
    // Must come before the hash call, which receives only the text and takes the frames from what
    // is set here.
    DefineIdentidadeCliente({c.prefixo, c.sufixo, QString()});
    const QString hash = GeraHashCliente(c.texto);
    EXPECT_EQ(hash, c.esperado);
    // The 128-bit digest is 32 hexadecimal digits with leading zeros kept: the case "a" starts
    // with 0C.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(hash).hasMatch());
    // A second call must give the same hash, so nothing of the first may carry over.
    EXPECT_EQ(GeraHashCliente(c.texto), hash);
}

INSTANTIATE_TEST_SUITE_P(
    Vetores, HashCliente,
    ::testing::Values(
        HashClienteCase{{"Empty"}, {}, {}, {}, QStringLiteral("D41D8CD98F00B204E9800998ECF8427E")},
        HashClienteCase{
            {"A"}, {}, {}, QStringLiteral("a"), QStringLiteral("0CC175B9C0F1B6A831C399E269772661")},
        HashClienteCase{
            {"Abc"}, {}, {}, QStringLiteral("abc"), QStringLiteral("900150983CD24FB0D6963F7D28E17F72")},
        HashClienteCase{{"MessageDigest"},
                        {},
                        {},
                        QStringLiteral("message digest"),
                        QStringLiteral("F96B697D7CB7938D525A2F31AAF161D0")},
        HashClienteCase{{"Alphabet"},
                        {},
                        {},
                        QStringLiteral("abcdefghijklmnopqrstuvwxyz"),
                        QStringLiteral("C3FCD3D76192E4007DFB496CCA67E13B")},
        // MD5 of "00abc1111111", worked out apart; the frames are dummies.
        HashClienteCase{{"DummyFrames"},
                        QStringLiteral("00"),
                        QStringLiteral("1111111"),
                        QStringLiteral("abc"),
                        QStringLiteral("51B3B8B45FE8F62C516CD73F7111BE66")}),
    casetable::CaseName);

class IdentificacaoCliente : public ::testing::Test
{
protected:
    IdentificacaoCliente()
    {
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        db.adopt(database);
        // The functions under test take no arguments, so the connection and the company have to be
        // in place before they are called.
        db.setCompany(1);
    }

    testdb::TestDatabase db;
    // Declared after db and therefore destroyed before it.
    TDatabase database;
};

TEST_F(IdentificacaoCliente, IsTheUpperCasedDatabaseNameFollowedByTheCompanysDigits)
{
    db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", testdb::num(1)},
                                    {"RAZAO_SOCIAL", testdb::text("Empresa 1")},
                                    {"CGC", testdb::text("11.222.333/0001-81")}});
    db.server().setUserEnv("DB_NAME", "erp_prod");
    // "erp_prod" is upper-cased and "11.222.333/0001-81" loses its punctuation, leaving
    // 11222333000181, with no separator between the two parts.
    EXPECT_EQ(RetornaIdentificacaoEmpresa(), QStringLiteral("ERP_PROD11222333000181"));
}

TEST_F(IdentificacaoCliente, IsEmptyWithoutTheCompanysRow)
{
    // Without the row the whole identity is empty; the database name is not returned alone.
    EXPECT_EQ(RetornaIdentificacaoEmpresa(), QString());
}

TEST_F(IdentificacaoCliente, TheContextLineKeepsItsFiveLabelsWhenAValueIsEmpty)
{
    db.server().setUserEnv("SERVER_HOST", "srv-db");
    db.server().setUserEnv("HOST", "estacao7");
    db.server().setUserEnv("DB_NAME", "erp_prod");
    // The empty value leaves the label and its separator, giving "U: UC:TESTE", so the later
    // labels keep their order.
    db.server().setUserEnv("OS_USER", "");
    EXPECT_EQ(RetornaContextoSessao(), QStringLiteral("SR:srv-db CL:estacao7 DB:erp_prod U: UC:TESTE"));
}

} // namespace
