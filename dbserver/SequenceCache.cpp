/*
 * Hands out sequence values from in-memory blocks, all under one mutex. A newly reserved block
 * carries the handle of its open transaction and serves that handle alone, until settle() clears
 * the mark on commit or erases the block on discard.
 */
#include "SequenceCache.h"

namespace dbserver {

std::optional<double> SequenceCache::take(const std::string &name, sqlite3 *handle)
{
    const std::lock_guard lock(mutex_);
    const auto it = blocks_.find(name);
    if (it == blocks_.end())
        return std::nullopt;
    Block &block = it->second;
    if (block.left == 0 || (block.pendingOn && block.pendingOn != handle))
        return std::nullopt;
    const double value = block.next;
    // A block reserved with first 10, count 3 and increment 5 gives 10, 15 and 20, then left is 0.
    block.next += block.increment;
    --block.left;
    return value;
}

void SequenceCache::reserved(const std::string &name, double first, long long count, double increment,
                             sqlite3 *handle)
{
    const std::lock_guard lock(mutex_);
    if (count == 0) {
        blocks_.erase(name);
        return;
    }
    blocks_[name] = Block{first, count, increment, handle};
    anyPending_ = true;
}

void SequenceCache::committed(sqlite3 *handle)
{
    settle(handle, true);
}

void SequenceCache::discardPending(sqlite3 *handle)
{
    settle(handle, false);
}

void SequenceCache::settle(sqlite3 *handle, bool keep)
{
    const std::lock_guard lock(mutex_);
    // Spares a transaction without reservations the walk, which recomputes the flag from blocks
    // pending on other handles.
    if (!anyPending_)
        return;
    bool others = false;
    for (auto it = blocks_.begin(); it != blocks_.end();) {
        if (it->second.pendingOn != handle) {
            others = others || it->second.pendingOn;
            ++it;
        } else if (keep) {
            (it++)->second.pendingOn = nullptr;
        } else {
            it = blocks_.erase(it);
        }
    }
    anyPending_ = others;
}

void SequenceCache::discard(const std::string &name)
{
    const std::lock_guard lock(mutex_);
    blocks_.erase(name);
}

} // namespace dbserver
