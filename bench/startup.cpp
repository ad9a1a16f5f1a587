// Start-up time and peak memory of two programs, run alternately on the X
// display in $DISPLAY:
//   bench_startup RUNS PROGRAM FLOOR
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

Sample RunOnce(xcb_connection_t *Connection, const char *Program)
{
    const auto Start = std::chrono::steady_clock::now();
    const pid_t Child = fork();
    if (Child == 0) {
        execl(Program, Program, static_cast<char *>(nullptr));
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
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM FLOOR\n", argv[0]);
        return 2;
    }
    const int Runs = std::max(1, std::atoi(argv[1]));
    const char *Programs[2] = {argv[2], argv[3]};

    xcb_connection_t *Connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(Connection)) {
        std::fprintf(stderr, "cannot open the X display\n");
        return 1;
    }
    const xcb_screen_t *Screen = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data;
    const std::uint32_t Mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(Connection, Screen->root, XCB_CW_EVENT_MASK, &Mask);
    xcb_flush(Connection);

    std::vector<double> Times[2], Peaks[2];
    for (const char *Program : Programs)
        RunOnce(Connection, Program);
    for (int Run = 0; Run < Runs; ++Run)
        for (int Which = 0; Which < 2; ++Which) {
            const Sample S = RunOnce(Connection, Programs[Which]);
            Times[Which].push_back(S.Milliseconds);
            Peaks[Which].push_back(S.PeakMiB);
        }
    xcb_disconnect(Connection);

    const char *Names[2] = {"radix", "floor"};
    std::printf("Start-up under Xvfb without a window manager, %d runs each, alternating, "
                "after one warm-up run each\n",
                Runs);
    std::printf("  (floor: a bare Qt Widgets window with the same eight controls)\n");
    Summary T[2], P[2];
    for (int Which = 0; Which < 2; ++Which) {
        T[Which] = Summarise(Times[Which]);
        P[Which] = Summarise(Peaks[Which]);
        std::printf("  %-5s exec to window viewable: median %7.1f ms (range %.1f-%.1f)   "
                    "peak resident: median %6.1f MiB (range %.1f-%.1f)\n",
                    Names[Which], T[Which].Median, T[Which].Low, T[Which].High, P[Which].Median,
                    P[Which].Low, P[Which].High);
    }
    const double TimeRatio = T[0].Median / T[1].Median;
    const double MemoryRatio = P[0].Median / P[1].Median;
    std::printf("  radix / floor: start-up %.2f (target at most 1.25), peak memory %.2f "
                "(target at most 1.20)\n",
                TimeRatio, MemoryRatio);
    return 0;
}
