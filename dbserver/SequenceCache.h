#pragma once

// The values of its sequences a server holds in memory: a block of a
// sequence's CACHE size, reserved with one write of its row, handed out one
// by one. A block reserved by a transaction still open belongs to that
// session's handle alone until the transaction commits: a rollback (or any
// failure or savepoint rollback that may have undone the reserving write)
// discards it, as another server could then reserve the same values.

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

struct sqlite3;

namespace dbserver {

class SequenceCache
{
public:
    // The next value of `name` from its block, none when the block is spent,
    // missing, or pending on another handle's transaction.
    std::optional<double> take(const std::string &name, sqlite3 *handle);
    // The `count` values from `first` on (by `increment`) that `handle`'s
    // transaction just reserved.
    void reserved(const std::string &name, double first, long long count, double increment, sqlite3 *handle);
    // `handle`'s transaction committed: its blocks are every session's.
    void committed(sqlite3 *handle);
    // `handle`'s reserving write may have been undone: its blocks go.
    void discardPending(sqlite3 *handle);
    // The sequence was dropped or altered.
    void discard(const std::string &name);

private:
    // The end of `handle`'s transaction: its blocks kept for every session,
    // or gone.
    void settle(sqlite3 *handle, bool keep);

    struct Block
    {
        double next = 0;
        long long left = 0;
        double increment = 1;
        sqlite3 *pendingOn = nullptr; // the reserving handle until it commits
    };
    std::mutex mutex_;
    std::unordered_map<std::string, Block> blocks_;
    bool anyPending_ = false;
};

} // namespace dbserver
