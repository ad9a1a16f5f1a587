// SPDX-License-Identifier: MIT
// Start-up time and peak memory of radix, the floor and, where given, a peer
// program, run alternately on the X display in $DISPLAY or, with
// --weston-log, in the weston whose protocol log that is (see WindowWatch.h):
//   bench_startup [--weston-log FILE] SETUP RUNS PROGRAM FLOOR [PEER]
// Each of PROGRAM, FLOOR and PEER may start with NAME=VALUE words, set (or,
// with no VALUE, unset) for that program alone.
// Start-up is the time from just before exec until the program's first
// top-level window is shown, and on X11 also until it is first painted; peak
// memory is the child's maximum resident set, read when it has been given
// 300 ms to paint and then ended with SIGTERM. One warm-up run of each comes
// first and is not counted.
#include "WindowWatch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Sample
{
    ShownTimes Times;
    double PeakMiB;
};

// A program as the command line names it: NAME=VALUE words (an empty VALUE
// unsets NAME) for its environment alone, then the program.
struct Command
{
    std::vector<std::string> Variables;
    std::string Program;
};

Command Parse(const std::string &Line)
{
    Command Parsed;
    std::size_t Start = 0;
    while (Start < Line.size()) {
        std::size_t End = Line.find(' ', Start);
        if (End == std::string::npos)
            End = Line.size();
        const std::string Word = Line.substr(Start, End - Start);
        if (Word.find('=') != std::string::npos && Parsed.Program.empty())
            Parsed.Variables.push_back(Word);
        else if (!Word.empty())
            Parsed.Program = Word;
        Start = End + 1;
    }
    return Parsed;
}

Sample RunOnce(WindowWatch &Watch, const Command &Run)
{
    Watch.Arm();
    const auto Start = WindowWatch::Clock::now();
    const pid_t Child = fork();
    if (Child == 0) {
        for (const std::string &Variable : Run.Variables) {
            const std::size_t Equals = Variable.find('=');
            const std::string Name = Variable.substr(0, Equals),
                              Value = Variable.substr(Equals + 1);
            if (Value.empty())
                unsetenv(Name.c_str());
            else
                setenv(Name.c_str(), Value.c_str(), 1);
        }
        execl(Run.Program.c_str(), Run.Program.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    const ShownTimes Times = Watch.Wait(Start);

    // Time to paint the window, so both programs have drawn it when they end.
    usleep(300 * 1000);
    kill(Child, SIGTERM);
    int Status = 0;
    rusage Usage = {};
    wait4(Child, &Status, 0, &Usage);
    return {Times, Usage.ru_maxrss / 1024.0};
}

struct Summary
{
    double Median, Low, High;
};

Summary Summarise(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    const std::size_t N = Values.size();
    const double Median = N % 2 ? Values[N / 2] : (Values[N / 2 - 1] + Values[N / 2]) / 2;
    return {Median, Values.front(), Values.back()};
}

} // namespace

int main(int argc, char *argv[])
{
    const char *WestonLog = nullptr;
    if (argc > 2 && std::strcmp(argv[1], "--weston-log") == 0) {
        WestonLog = argv[2];
        argv += 2;
        argc -= 2;
    }
    if (argc < 5 || argc > 6) {
        std::fprintf(stderr, "usage: bench_startup [--weston-log FILE] SETUP RUNS PROGRAM FLOOR "
                             "[PEER]\n");
        return 2;
    }
    const char *Setup = argv[1];
    const int Runs = std::max(1, std::atoi(argv[2]));
    std::vector<Command> Commands;
    for (int Arg = 3; Arg < argc; ++Arg)
        Commands.push_back(Parse(argv[Arg]));
    const std::size_t Count = Commands.size();

    const std::unique_ptr<WindowWatch> Watch = WestonLog ? WatchWeston(WestonLog) : WatchX11();
    if (!Watch)
        return 1;
    std::vector<std::vector<double>> Shown(Count), Painted(Count), Peaks(Count);
    for (const Command &Run : Commands)
        RunOnce(*Watch, Run);
    for (int Round = 0; Round < Runs; ++Round)
        for (std::size_t Which = 0; Which < Count; ++Which) {
            const Sample S = RunOnce(*Watch, Commands[Which]);
            if (S.Times.Shown < 0 || (Watch->PaintedName() && S.Times.Painted < 0)) {
                std::fprintf(stderr, "%s: %s showed no window\n", Setup, argv[3 + Which]);
                return 1;
            }
            Shown[Which].push_back(S.Times.Shown);
            Painted[Which].push_back(S.Times.Painted);
            Peaks[Which].push_back(S.PeakMiB);
        }

    const char *Names[] = {"radix", "floor", "peer"};
    std::printf("%s: %d runs each, alternating, after one warm-up run each\n", Setup, Runs);
    std::vector<Summary> S(Count), P(Count), M(Count);
    for (std::size_t Which = 0; Which < Count; ++Which) {
        S[Which] = Summarise(Shown[Which]);
        P[Which] = Summarise(Painted[Which]);
        M[Which] = Summarise(Peaks[Which]);
        std::printf("  %s  %s\n    %s: median %.1f ms (range %.1f-%.1f)", Names[Which],
                    argv[3 + Which], Watch->ShownName(), S[Which].Median, S[Which].Low,
                    S[Which].High);
        if (Watch->PaintedName())
            std::printf(", %s: median %.1f ms (range %.1f-%.1f)", Watch->PaintedName(),
                        P[Which].Median, P[Which].Low, P[Which].High);
        std::printf(", peak resident: median %.1f MiB\n", M[Which].Median);
    }
    // The same figures on every platform. radix's extra memory is the pages
    // of Qt's code that its window uses beyond a bare one, and of its own:
    // file pages, shared with every other Qt program.
    std::printf("  radix / floor: start-up %.2f", S[0].Median / S[1].Median);
    if (Watch->PaintedName())
        std::printf(", first paint %.2f", P[0].Median / P[1].Median);
    std::printf(" (target at most 1.05), peak memory %.2f (target at most 1.06)\n",
                M[0].Median / M[1].Median);
    if (Count == 3) {
        std::printf("  peer / radix: start-up %.2f", S[2].Median / S[0].Median);
        if (Watch->PaintedName())
            std::printf(", first paint %.2f", P[2].Median / P[0].Median);
        std::printf(" (target at least 2)\n");
    }
    return 0;
}
