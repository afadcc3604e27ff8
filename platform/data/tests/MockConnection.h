/*
 * Lets a test set, through gmock, what each call on a driver connection returns or throws, and
 * check which calls come and in what order.
 */
#pragma once

#include "Driver.h"

#include <gmock/gmock.h>

// A driver connection whose every call a test decides.
class MockConnection : public dbserver::Connection
{
public:
    // Without an action gmock returns an empty pointer here, so a test that opens a query must
    // supply the statement.
    MOCK_METHOD(std::unique_ptr<dbserver::Statement>, prepare, (std::string_view), (override));
    MOCK_METHOD(void, begin, (), (override));
    MOCK_METHOD(void, commit, (), (override));
    MOCK_METHOD(void, rollback, (), (override));
    MOCK_METHOD(bool, inTransaction, (), (const, override));
    MOCK_METHOD(void, savepoint, (std::string_view), (override));
    MOCK_METHOD(void, rollbackToSavepoint, (std::string_view), (override));
    MOCK_METHOD(void, releaseSavepoint, (std::string_view), (override));
    MOCK_METHOD(std::string, user, (), (const, override));
    MOCK_METHOD(std::uint64_t, sessionId, (), (const, override));
    MOCK_METHOD(std::shared_ptr<dbserver::Connection>, connectAs, (std::string_view, std::string_view),
                (override));
    MOCK_METHOD(std::shared_ptr<dbserver::Connection>, openSibling, (), (override));
};
