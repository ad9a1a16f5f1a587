// Start-up time and peak memory of radix, the floor and, where given, a peer
// program, run alternately on the X display in $DISPLAY:
//   bench_startup SETUP RUNS PROGRAM FLOOR [PEER]
// Each of PROGRAM, FLOOR and PEER may start with NAME=VALUE words, set (or,
// with no VALUE, unset) for that program alone.
// Start-up is the time from just before exec until the program's first
// top-level window is mapped and viewable; peak memory is the child's maximum
// resident set, read when it has been given 300 ms to paint and then ended
// with SIGTERM. One warm-up run of
// each comes first and is not counted.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Sample
{
    double Milliseconds;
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

Sample RunOnce(xcb_connection_t *Connection, const Command &Run)
{
    const auto Start = std::chrono::steady_clock::now();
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

    // Without a window manager a top-level window maps straight away; the
    // root's substructure events report it.
    double Milliseconds = -1;
    while (xcb_generic_event_t *Event = xcb_wait_for_event(Connection)) {
        const bool Mapped = (Event->response_type & 0x7f) == XCB_MAP_NOTIFY;
        const xcb_window_t Window = reinterpret_cast<xcb_map_notify_event_t *>(Event)->window;
        std::free(Event);
        if (!Mapped)
            continue;
        xcb_get_window_attributes_reply_t *Attributes = xcb_get_window_attributes_reply(
            Connection, xcb_get_window_attributes(Connection, Window), nullptr);
        const bool Viewable = Attributes && Attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(Attributes);
        if (Viewable) {
            Milliseconds =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start)
                    .count();
            break;
        }
    }

    // Time to paint the window, so both programs have drawn it when they end.
    usleep(300 * 1000);
    kill(Child, SIGTERM);
    int Status = 0;
    rusage Usage = {};
    wait4(Child, &Status, 0, &Usage);
    return {Milliseconds, Usage.ru_maxrss / 1024.0};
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
    if (argc < 5 || argc > 6) {
        std::fprintf(stderr, "usage: %s SETUP RUNS PROGRAM FLOOR [PEER]\n", argv[0]);
        return 2;
    }
    const char *Setup = argv[1];
    const int Runs = std::max(1, std::atoi(argv[2]));
    std::vector<Command> Commands;
    for (int Arg = 3; Arg < argc; ++Arg)
        Commands.push_back(Parse(argv[Arg]));
    const std::size_t Count = Commands.size();

    xcb_connection_t *Connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(Connection)) {
        std::fprintf(stderr, "cannot open the X display\n");
        return 1;
    }
    const xcb_screen_t *Screen = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data;
    const std::uint32_t Mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(Connection, Screen->root, XCB_CW_EVENT_MASK, &Mask);
    xcb_flush(Connection);

    std::vector<std::vector<double>> Times(Count), Peaks(Count);
    for (const Command &Run : Commands)
        RunOnce(Connection, Run);
    for (int Round = 0; Round < Runs; ++Round)
        for (std::size_t Which = 0; Which < Count; ++Which) {
            const Sample S = RunOnce(Connection, Commands[Which]);
            Times[Which].push_back(S.Milliseconds);
            Peaks[Which].push_back(S.PeakMiB);
        }
    xcb_disconnect(Connection);

    const char *Names[] = {"radix", "floor", "peer"};
    std::printf("%s: start-up under Xvfb without a window manager, %d runs each, alternating, "
                "after one warm-up run each\n",
                Setup, Runs);
    std::vector<Summary> T(Count), P(Count);
    for (std::size_t Which = 0; Which < Count; ++Which) {
        T[Which] = Summarise(Times[Which]);
        P[Which] = Summarise(Peaks[Which]);
        std::printf("  %-5s %-40s exec to window viewable: median %7.1f ms (range %.1f-%.1f)   "
                    "peak resident: median %6.1f MiB\n",
                    Names[Which], argv[3 + Which], T[Which].Median, T[Which].Low, T[Which].High,
                    P[Which].Median);
    }
    std::printf("  radix / floor: start-up %.2f (target at most 1.10), peak memory %.2f "
                "(target at most 1.05)\n",
                T[0].Median / T[1].Median, P[0].Median / P[1].Median);
    if (Count == 3)
        std::printf("  peer / radix: start-up %.2f (target at least 2)\n",
                    T[2].Median / T[0].Median);
    return 0;
}
