/*
 * Counts live messages in one process-wide atomic, raised by each constructor and lowered by each
 * destructor; relaxed order suffices for a counter.
 */
#include "Remotable.h"

#include <atomic>

namespace soap {

namespace {
std::atomic<long> LiveRemotables{0};
} // namespace

TRemotable::TRemotable()
{
    LiveRemotables.fetch_add(1, std::memory_order_relaxed);
}

TRemotable::~TRemotable()
{
    LiveRemotables.fetch_sub(1, std::memory_order_relaxed);
}

long TRemotable::LiveCount()
{
    return LiveRemotables.load(std::memory_order_relaxed);
}

} // namespace soap
