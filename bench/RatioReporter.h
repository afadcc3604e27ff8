#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The console reporter that also keeps each benchmark's time, so that a
// bench can print how our layer compares with the engine below it.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            Times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // Time of one benchmark over another's; 0 when either did not run.
    double Ratio(const std::string &numerator, const std::string &denominator) const
    {
        const auto n = Times.find(numerator);
        const auto d = Times.find(denominator);
        if (n == Times.end() || d == Times.end() || d->second <= 0)
            return 0;
        return n->second / d->second;
    }

    std::map<std::string, double> Times;
};
