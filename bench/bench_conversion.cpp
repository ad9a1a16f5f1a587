// SPDX-License-Identifier: MIT
// ConvertEntry against the standard library doing the same work:
// std::from_chars to read the entry, std::to_chars to write it in the base.
#include "conversion.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr const char *Entries[] = {"1", "10", "255", "4096", "65535", "1000000", "2147483647"};

// One iteration converts all the entries, so the time reported is for a whole pass. DoNotOptimize
// keeps the compiler from dropping the unused results.
void BM_ConvertEntry(benchmark::State &State)
{
    const int Base = int(State.range(0));
    for (auto _ : State)
        for (const char *Entry : Entries)
            benchmark::DoNotOptimize(ConvertEntry(Entry, Base));
}

// Writes the digits followed by a space: "255" in base 16 gives "ff ".
std::string FromCharsToChars(std::string_view Entry, int Base)
{
    std::int32_t Value = 0;
    std::from_chars(Entry.data(), Entry.data() + Entry.size(), Value);
    char Buffer[40];
    // The last byte is held back for the space. The longest entry value, 2147483647, takes 31
    // binary digits, so it fits in the 39 left.
    char *End = std::to_chars(Buffer, Buffer + sizeof Buffer - 1, Value, Base).ptr;
    *End++ = ' ';
    return std::string(Buffer, End);
}

void BM_FromCharsToChars(benchmark::State &State)
{
    const int Base = int(State.range(0));
    for (auto _ : State)
        for (const char *Entry : Entries)
            benchmark::DoNotOptimize(FromCharsToChars(Entry, Base));
}

// Each Arg is a base and becomes part of the run's name, as in "BM_ConvertEntry/16"; main builds
// the same names to look the times up.
BENCHMARK(BM_ConvertEntry)->Arg(2)->Arg(8)->Arg(16);
BENCHMARK(BM_FromCharsToChars)->Arg(2)->Arg(8)->Arg(16);

// Keeps each run's time per iteration, so the ratio can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> Nanoseconds;

    void ReportRuns(const std::vector<Run> &Runs) override
    {
        for (const Run &R : Runs)
            Nanoseconds[R.benchmark_name()] = R.GetAdjustedRealTime();
        // The base class prints the usual table; without this call only the ratios would appear.
        ConsoleReporter::ReportRuns(Runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);

    std::printf("\nConvertEntry / (std::from_chars + std::to_chars), %zu typical entries a "
                "pass (target: at most 2.00):\n",
                std::size(Entries));
    for (const char *Base : {"2", "8", "16"}) {
        // A name that did not run, for instance because of a filter option, reads as 0 from the
        // map. The check below then skips that base and so avoids dividing by zero.
        const double Ours = Reporter.Nanoseconds["BM_ConvertEntry/" + std::string(Base)];
        const double Standard = Reporter.Nanoseconds["BM_FromCharsToChars/" + std::string(Base)];
        if (Ours > 0 && Standard > 0)
            std::printf("  base %-2s  %8.1f ns vs %8.1f ns   ratio %.2f\n", Base, Ours, Standard,
                        Ours / Standard);
    }
    benchmark::Shutdown();
}
