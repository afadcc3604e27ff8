/*
 * Makes and checks stored password hashes. New hashes are Argon2id strings; verifyPassword looks
 * at the stored text's prefix to choose between libsodium's own check and recomputing the older
 * SHA-256 form. Both entry points initialise libsodium first.
 */
#include "PasswordHash.h"

#include "Driver.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <sodium.h>

namespace dbserver {

namespace {

void initialiseSodium()
{
    // Runs once per process; a failed status is kept, so each later call throws too.
    static const int status = sodium_init();
    if (status < 0)
        throw OracleError(600, "ORA-00600: internal error code, arguments: [libsodium]");
}

bool isArgon2(const std::string &hash)
{
    return hash.rfind("$argon2", 0) == 0;
}

// The hash older databases hold: 2,000 rounds of salted SHA-256, in hex.
std::string legacyHash(const std::string &salt, std::string_view password)
{
    // The first round hashes salt, password and salt again; later ones hash the previous 32-byte
    // digest and the salt.
    QByteArray digest = QByteArray::fromStdString(salt) +
                        QByteArray(password.data(), static_cast<qsizetype>(password.size()));
    for (int i = 0; i < 2000; ++i)
        digest =
            QCryptographicHash::hash(digest + QByteArray::fromStdString(salt), QCryptographicHash::Sha256);
    return digest.toHex().toStdString();
}

} // namespace

std::string hashPassword(std::string_view password, HashCost cost)
{
    initialiseSodium();
    const bool minimal = cost == HashCost::Minimal;
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(),
                              minimal ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              minimal ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw OracleError(4030, "ORA-04030: out of process memory when trying to hash a password");
    return out;
}

bool verifyPassword(std::string_view password, const std::string &salt, const std::string &hash)
{
    initialiseSodium();
    if (isArgon2(hash))
        return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
    const std::string expected = legacyHash(salt, password);
    // The sizes are compared first because sodium_memcmp reads hash.size() bytes from both sides,
    // in time that does not depend on where they differ.
    return expected.size() == hash.size() && sodium_memcmp(expected.data(), hash.data(), hash.size()) == 0;
}

} // namespace dbserver
