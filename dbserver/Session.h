#pragma once

// The state of one database session.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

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
    // The TELVO.PKG_RPL calls of the session, in order, for tests.
    std::vector<std::string> replicationCalls;
    bool nlsSet = false;                         // TELVO.SET_NLS_PARAMETERS ran
    std::map<std::string, double> currentValues; // sequence -> CURRVAL
    std::string dateFormat = "DD/MM/YYYY";       // NLS_DATE_FORMAT: TO_CHAR(date) without a model
    std::string currencySymbol = "R$";           // NLS_CURRENCY: the "L" of a number model
    std::set<std::string> tableFunctions;        // table functions known to the session's handle
};

} // namespace dbserver
