#pragma once

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

// The part of a folder's bench executable that runs in this process
// (BenchParte.h), empty in an executable of one bench: its benchmarks are
// registered as "<part>/<name>" and kept here by their own names, and its
// rows of the table are the bench "bench_<part>".
inline std::string ParteAtualDoBench;

// The console reporter that also keeps each benchmark's time, in
// milliseconds whatever the benchmark's unit, wall and CPU, so that a bench
// can print how our layer compares with the engine below it. Each ratio (or
// time with an absolute aim) is also a row of `make bench`'s table: with
// BOLETIM_BENCH_TABLE set, the rows are appended to that file.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Colours only on a terminal: piped output is read by scripts.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_None) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const double toMs = 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const std::string name = NameInPart(run.benchmark_name());
            Times[name] = run.GetAdjustedRealTime() * toMs;
            CpuTimes[name] = run.GetAdjustedCPUTime() * toMs;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Time of one benchmark over the sum of others'; 0 when one did not run.
    double Ratio(const std::string &numerator, std::initializer_list<std::string> denominators) const
    {
        return RatioOf(Times, numerator, denominators);
    }
    double Ratio(const std::string &numerator, const std::string &denominator) const
    {
        return Ratio(numerator, {denominator});
    }

    // "label: A 3.10 ms / (B 1.00 ms + C 1.00 ms) = 1.55 (cpu 1.50, aim 1.50)",
    // when all ran; `aim` 0 when the ratio has none.
    void PrintRatio(const char *label, const std::string &numerator,
                    std::initializer_list<std::string> denominators, double aim = 0) const
    {
        const double ratio = Ratio(numerator, denominators);
        if (ratio <= 0)
            return;
        std::string sum;
        double floor = 0, floorCpu = 0;
        for (const std::string &d : denominators) {
            sum += (sum.empty() ? "" : " + ") + d + " " + Ms(d);
            floor += Times.at(d);
            floorCpu += CpuTimes.at(d);
        }
        if (denominators.size() > 1)
            sum = "(" + sum + ")";
        const double cpuRatio = RatioOf(CpuTimes, numerator, denominators);
        const std::string aimText = aim > 0 ? Format("%.2fx", aim) : "-";
        std::printf("%s: %s %s / %s = %.2f (cpu %.2f, aim %s)\n", label, numerator.c_str(),
                    Ms(numerator).c_str(), sum.c_str(), ratio, cpuRatio, aimText.c_str());
        AddRow(label, Times.at(numerator), CpuTimes.at(numerator), Format("%.3f", floor),
               Format("%.3f", floorCpu), Format("%.2f", ratio), Format("%.2f", cpuRatio), aimText);
    }

    // "label: A 310.00 ms (cpu 300.00 ms, aim under 1000 ms)", when it ran.
    void PrintTime(const char *label, const std::string &name, double aimMs) const
    {
        const auto it = Times.find(name);
        if (it == Times.end())
            return;
        const std::string aimText = aimMs <= 0  ? "-"
                                    : aimMs < 1 ? Format("< %.1f ms", aimMs)
                                                : Format("< %.0f ms", aimMs);
        std::printf("%s: %s %.2f ms (cpu %.2f ms, aim %s)\n", label, name.c_str(), it->second,
                    CpuTimes.at(name), aimText.c_str());
        AddRow(label, it->second, CpuTimes.at(name), "-", "-", "-", "-", aimText);
    }

    std::map<std::string, double> Times;
    std::map<std::string, double> CpuTimes;

private:
    static std::string NameInPart(const std::string &name)
    {
        const std::string prefix = ParteAtualDoBench + "/";
        if (ParteAtualDoBench.empty() || name.compare(0, prefix.size(), prefix) != 0)
            return name;
        return name.substr(prefix.size());
    }

    static std::string BenchName()
    {
        return ParteAtualDoBench.empty() ? program_invocation_short_name : "bench_" + ParteAtualDoBench;
    }

    static double RatioOf(const std::map<std::string, double> &times, const std::string &numerator,
                          std::initializer_list<std::string> denominators)
    {
        const auto n = times.find(numerator);
        double sum = 0;
        for (const std::string &d : denominators) {
            const auto it = times.find(d);
            if (it == times.end())
                return 0;
            sum += it->second;
        }
        if (n == times.end() || sum <= 0)
            return 0;
        return n->second / sum;
    }

    template <class... Args> static std::string Format(const char *format, Args... args)
    {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, format, args...);
        return buffer;
    }

    std::string Ms(const std::string &name) const { return Format("%.3f ms", Times.at(name)); }

    // bench, row, ours ms, ours cpu ms, floor ms, floor cpu ms, ratio, cpu ratio, aim: tab-separated.
    static void AddRow(const char *label, double ours, double oursCpu, const std::string &floor,
                       const std::string &floorCpu, const std::string &ratio, const std::string &cpuRatio,
                       const std::string &aim)
    {
        const char *path = std::getenv("BOLETIM_BENCH_TABLE");
        if (!path || !*path)
            return;
        if (std::FILE *table = std::fopen(path, "a")) {
            std::fprintf(table, "%s\t%s\t%.3f\t%.3f\t%s\t%s\t%s\t%s\t%s\n", BenchName().c_str(), label, ours,
                         oursCpu, floor.c_str(), floorCpu.c_str(), ratio.c_str(), cpuRatio.c_str(),
                         aim.c_str());
            std::fclose(table);
        }
    }
};

// A bench size from the environment (BOLETIM_BENCH_...), else `fallback`.
inline int BenchSize(const char *variable, int fallback)
{
    const char *text = std::getenv(variable);
    const int value = text ? std::atoi(text) : 0;
    return value > 0 ? value : fallback;
}
