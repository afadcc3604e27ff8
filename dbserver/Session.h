#pragma once

// The state of one database session.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace dbserver {

struct Session
{
    std::uint64_t id = 0;
    std::string user; // upper case
    int uid = 0;
    std::optional<double> company;      // TELVO.PKG_TELVO.SET_EMPRESA
    std::string program;                // current program, for the rights
    std::set<std::string> enabledRoles; // SET ROLE
    bool replicationMode = false;
    bool nlsSet = false; // TELVO.SET_NLS_PARAMETERS ran
    std::map<std::string, double> currentValues; // sequence -> CURRVAL
};

} // namespace dbserver
