// SPDX-License-Identifier: MIT
// How bench_startup sees a program's window come up: on an X server, or in
// a weston compositor's protocol log.
#pragma once

#include <chrono>
#include <memory>

// Milliseconds from the program's start until its first top-level window was
// shown and until it was first painted.
struct ShownTimes
{
    double Shown = -1;
    double Painted = -1;
};

class WindowWatch
{
public:
    using Clock = std::chrono::steady_clock;

    virtual ~WindowWatch() = default;
    // Called just before each program is started: what comes from here on is
    // its window.
    virtual void Arm() = 0;
    // Waits for the window of the program started at Start.
    virtual ShownTimes Wait(Clock::time_point Start) = 0;
    // What Shown and Painted mean here.
    virtual const char *ShownName() const = 0;
    virtual const char *PaintedName() const = 0;
};

// The X display in $DISPLAY, without a window manager: shown is the window
// mapped and viewable, painted the first drawing into it (XDamage). Returns
// nothing, having said why, if the display cannot be used.
std::unique_ptr<WindowWatch> WatchX11();

// The protocol log that weston writes to LogFile (--logger-scopes=proto
// --log=LogFile): shown and painted are both the first commit of a buffer to
// the program's top-level surface, which is what shows a Wayland window.
std::unique_ptr<WindowWatch> WatchWeston(const char *LogFile);
