#pragma once

#include "Driver.h"
#include "Server.h"
#include "ServerConnection.h"

#include <chrono>
#include <optional>
#include <thread>

namespace dbserver {

// Runs an attempt again, a moment later, while SQLite refuses it with a lock
// error at once instead of waiting for the lock (waiting there could
// deadlock: it holds a read another session's write waits on), and while
// mayRetry() says the failed attempt left nothing half done; the wait
// counts from the first refusal.
template <class Attempt, class MayRetry>
auto retryWhileBusy(Attempt &&attempt, MayRetry &&mayRetry,
                    std::chrono::milliseconds wait = std::chrono::milliseconds(busyTimeoutMs))
{
    std::optional<std::chrono::steady_clock::time_point> deadline;
    for (;;) {
        try {
            return attempt();
        } catch (const OracleError &e) {
            if (e.code() != 54 || !mayRetry())
                throw;
            const auto now = std::chrono::steady_clock::now();
            if (!deadline)
                deadline = now + wait;
            if (now >= *deadline)
                throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
}

} // namespace dbserver
