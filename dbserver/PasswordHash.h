#pragma once

// Password hashes of accounts and roles: Argon2id (libsodium), slow and
// memory-hard so that a copied database file is costly to guess offline.

#include <string>
#include <string_view>

namespace dbserver {

enum class HashCost {
    Interactive, // database files: libsodium's cost for interactive logins
    Minimal,     // in-memory databases, whose accounts end with the process, and tests' files
};

// The hash in libsodium's text form, which carries its own salt and cost.
std::string hashPassword(std::string_view password, HashCost cost);

// Checks a password against a stored hash: Argon2id, or the iterated salted
// SHA-256 of older databases (salt in its own column), which stays valid
// until the password is changed.
bool verifyPassword(std::string_view password, const std::string &salt, const std::string &hash);

} // namespace dbserver
