#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

// The console reporter that also keeps each benchmark's time, in
// milliseconds whatever the benchmark's unit, so that a bench can print how
// our layer compares with the engine below it.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Colours only on a terminal: piped output is read by scripts.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_None) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            Times[run.benchmark_name()] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
        ConsoleReporter::ReportRuns(runs);
    }

    // Time of one benchmark over the sum of others'; 0 when one did not run.
    double Ratio(const std::string &numerator, std::initializer_list<std::string> denominators) const
    {
        const auto n = Times.find(numerator);
        double sum = 0;
        for (const std::string &d : denominators) {
            const auto it = Times.find(d);
            if (it == Times.end())
                return 0;
            sum += it->second;
        }
        if (n == Times.end() || sum <= 0)
            return 0;
        return n->second / sum;
    }
    double Ratio(const std::string &numerator, const std::string &denominator) const
    {
        return Ratio(numerator, {denominator});
    }

    // "label: A 3.10 ms / (B 1.00 ms + C 1.00 ms) = 1.55", when all ran.
    void PrintRatio(const char *label, const std::string &numerator,
                    std::initializer_list<std::string> denominators) const
    {
        const double ratio = Ratio(numerator, denominators);
        if (ratio <= 0)
            return;
        std::string sum;
        for (const std::string &d : denominators)
            sum += (sum.empty() ? "" : " + ") + d + " " + Ms(d);
        if (denominators.size() > 1)
            sum = "(" + sum + ")";
        std::printf("%s: %s %s / %s = %.2f\n", label, numerator.c_str(), Ms(numerator).c_str(), sum.c_str(),
                    ratio);
    }

    std::map<std::string, double> Times;

private:
    std::string Ms(const std::string &name) const
    {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.3f ms", Times.at(name));
        return buffer;
    }
};

// A bench size from the environment (BOLETIM_BENCH_...), else `fallback`.
inline int BenchSize(const char *variable, int fallback)
{
    const char *text = std::getenv(variable);
    const int value = text ? std::atoi(text) : 0;
    return value > 0 ? value : fallback;
}
