// SPDX-License-Identifier: MIT
#include "WindowWatch.h"

#include <cstdio>
#include <ctime>
#include <map>
#include <set>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// One request of weston's protocol log, as in
//   [2026-12-22 13:16:33.911][proto] client 0x55ca4ddc6630 rq wl_surface@7.commit()
struct Request
{
    std::string Stamp;  // 2026-12-22 13:16:33.911, local time
    std::string Client; // 0x55ca4ddc6630
    std::string Object; // wl_surface@7
    std::string Method; // commit
    std::string Arguments;
};

// Finds fixed markers and cuts out the text between them; Parsed is written only once they are all
// found. The sample line above gives client "0x55ca4ddc6630", object "wl_surface@7", method
// "commit" and empty arguments.
bool Parse(const std::string &Line, Request &Parsed)
{
    const std::size_t StampEnd = Line.find(']');
    const std::size_t Client = Line.find("] client ");
    const std::size_t Rq = Line.find(" rq ");
    if (Line.empty() || Line[0] != '[' || StampEnd == std::string::npos ||
        Client == std::string::npos || Rq == std::string::npos)
        return false;
    // Both searches start at " rq ", past the dot in the stamp's milliseconds. A dot found only
    // after the bracket belongs to the arguments, so such a line is refused.
    const std::size_t Dot = Line.find('.', Rq), Open = Line.find('(', Rq);
    if (Dot == std::string::npos || Open == std::string::npos || Dot > Open)
        return false;
    Parsed.Stamp = Line.substr(1, StampEnd - 1);
    // 9 is the length of "] client ", as 4 is that of " rq " below.
    Parsed.Client = Line.substr(Client + 9, Rq - Client - 9);
    Parsed.Object = Line.substr(Rq + 4, Dot - Rq - 4);
    Parsed.Method = Line.substr(Dot + 1, Open - Dot - 1);
    Parsed.Arguments = Line.substr(Open + 1, Line.rfind(')') - Open - 1);
    return true;
}

// The object an argument names, as in "new id xdg_surface@13" or "wl_surface@7".
std::string ObjectOf(const std::string &Argument)
{
    const std::size_t Start = Argument.rfind(' ');
    return Start == std::string::npos ? Argument : Argument.substr(Start + 1);
}

// Turns a local-time stamp into a system_clock time, milliseconds included.
std::chrono::system_clock::time_point TimeOf(const std::string &Stamp)
{
    std::tm Local = {};
    int Milliseconds = 0;
    std::sscanf(Stamp.c_str(), "%d-%d-%d %d:%d:%d.%d", &Local.tm_year, &Local.tm_mon,
                &Local.tm_mday, &Local.tm_hour, &Local.tm_min, &Local.tm_sec, &Milliseconds);
    // tm counts years from 1900 and months from 0, so 2026-12 becomes 126 and 11. The -1 below
    // leaves it to mktime to find out whether summer time applies.
    Local.tm_year -= 1900;
    Local.tm_mon -= 1;
    Local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&Local)) +
           std::chrono::milliseconds(Milliseconds);
}

// Follows the log as it grows and rebuilds from its requests which surfaces are top-level and hold
// a buffer. Arm must come before each Wait, since it sets the starting place in the log and the
// two clock readings that Wait converts with.
class WestonWatch : public WindowWatch
{
public:
    // Takes over both descriptors; the destructor closes them.
    WestonWatch(int Log, int Changes) : FLog(Log), FChanges(Changes) {}
    ~WestonWatch() override
    {
        close(FLog);
        close(FChanges);
    }

    void Arm() override
    {
        // Skips what earlier programs logged. Their surfaces are forgotten too, because a later
        // client may have the same address and object numbers.
        lseek(FLog, 0, SEEK_END);
        FPending.clear();
        FSurfaces.clear();
        FToplevels.clear();
        FAttached.clear();
        // The same moment on both clocks, read back to back: stamps are in system time, Start is
        // in steady time.
        FArmedSystem = std::chrono::system_clock::now();
        FArmedSteady = Clock::now();
    }

    ShownTimes Wait(Clock::time_point Start) override
    {
        for (;;) {
            char Buffer[65536];
            const ssize_t Count = read(FLog, Buffer, sizeof Buffer);
            if (Count > 0) {
                FPending.append(Buffer, static_cast<std::size_t>(Count));
                std::size_t End;
                // Only whole lines are taken. A line cut off by the end of a read stays in
                // FPending until its rest arrives.
                while ((End = FPending.find('\n')) != std::string::npos) {
                    const std::string Line = FPending.substr(0, End);
                    FPending.erase(0, End + 1);
                    Request R;
                    if (Parse(Line, R) && Shows(R)) {
                        // The stamp's distance from arming is moved onto the steady clock. Armed
                        // at 33.500 with a stamp of 33.911, the commit lies 411 ms after arming;
                        // with Start 1 ms after arming, the result is 410 ms.
                        const auto At = FArmedSteady + (TimeOf(R.Stamp) - FArmedSystem);
                        const double Ms =
                            std::chrono::duration<double, std::milli>(At - Start).count();
                        return {Ms, Ms};
                    }
                }
                continue;
            }
            // Nothing new: wait for weston to write more, ten seconds at most.
            pollfd Changed = {FChanges, POLLIN, 0};
            // A write made after the read above has already queued an event, so poll returns at
            // once and nothing is missed. The ten seconds start anew after each change. On a
            // timeout both times stay -1.
            if (poll(&Changed, 1, 10000) <= 0)
                return {};
            char Events[4096];
            (void)!read(FChanges, Events, sizeof Events);
        }
    }

    const char *ShownName() const override { return "exec to first buffer committed"; }
    const char *PaintedName() const override { return nullptr; }

private:
    // Whether the request is the first commit of a buffer to a top-level surface.
    bool Shows(const Request &R)
    {
        // Object numbers are unique only within one client, so the client's address is part of
        // every key.
        const std::string Surface = R.Client + ' ' + R.Object;
        if (R.Method == "get_xdg_surface") {
            const std::size_t Comma = R.Arguments.find(',');
            FSurfaces[R.Client + ' ' + ObjectOf(R.Arguments.substr(0, Comma))] =
                R.Client + ' ' + ObjectOf(R.Arguments.substr(Comma + 1));
        } else if (R.Method == "get_toplevel") {
            // get_toplevel is called on the xdg_surface, while attach and commit name the
            // wl_surface, hence the lookup.
            if (const auto Found = FSurfaces.find(Surface); Found != FSurfaces.end())
                FToplevels.insert(Found->second);
        } else if (R.Method == "attach" && FToplevels.count(Surface)) {
            // Attaching nil gives the surface no content. A commit before any buffer is attached,
            // as xdg-shell asks for at first, therefore does not count as shown.
            if (R.Arguments.rfind("nil", 0) != 0)
                FAttached.insert(Surface);
        } else if (R.Method == "commit" && FAttached.count(Surface)) {
            return true;
        }
        return false;
    }

    int FLog, FChanges;
    std::string FPending;
    // Per client: xdg_surface → wl_surface; the top-level wl_surfaces; those
    // with a buffer attached.
    std::map<std::string, std::string> FSurfaces;
    std::set<std::string> FToplevels, FAttached;
    std::chrono::system_clock::time_point FArmedSystem;
    Clock::time_point FArmedSteady;
};

} // namespace

// The log file must exist already, for both the open and the watch. On failure, whichever
// descriptor was opened is closed here; on success both pass to the WestonWatch.
std::unique_ptr<WindowWatch> WatchWeston(const char *LogFile)
{
    const int Log = open(LogFile, O_RDONLY | O_CLOEXEC);
    const int Changes = inotify_init1(IN_CLOEXEC);
    if (Log < 0 || Changes < 0 || inotify_add_watch(Changes, LogFile, IN_MODIFY) < 0) {
        std::perror(LogFile);
        if (Log >= 0)
            close(Log);
        if (Changes >= 0)
            close(Changes);
        return nullptr;
    }
    return std::make_unique<WestonWatch>(Log, Changes);
}
