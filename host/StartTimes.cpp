/*
 * Charges the time since the previous End to the step named, on one clock shared by the host, so
 * each End must directly follow its work: a missed call adds its time to the next step ended.
 */
#include "StartTimes.h"

#include <cstdio>
#include <cstdlib>

void StartTimes::End(Step step)
{
    const qint64 now = Clock_.nsecsElapsed();
    // Added, not assigned: a step ended twice keeps both spans.
    Spent_[step] += now - Last_;
    Last_ = now;
}

void StartTimes::Print() const
{
    if (!std::getenv("BOLETIM_HOST_TIMES"))
        return;
    const auto ms = [](qint64 ns) { return double(ns) / 1e6; };
    std::fprintf(stderr,
                 "host start: %.1f ms (loading %.1f ms, schema %.1f ms, window %.1f ms, grab %.1f ms, "
                 "PNG %.1f ms); creation %.1f ms, login %.1f ms; beyond them %.1f ms\n",
                 ms(Last_), ms(Spent_[Loading]), ms(Spent_[Schema]), ms(Spent_[Window]), ms(Spent_[Grab]),
                 ms(Spent_[Png]), ms(Spent_[Creation]), ms(Spent_[Login]),
                 ms(Last_ - Spent_[Creation] - Spent_[Login]));
}

StartTimes &HostStartTimes()
{
    static StartTimes times;
    return times;
}
