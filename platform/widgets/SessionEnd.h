// SPDX-License-Identifier: MIT
// Ends the program on SIGTERM, SIGHUP and SIGINT, the way closing the main
// window does: no question, and the program exits with code 0. A signal that
// was ignored when the program started stays ignored (nohup, a background job
// of sh). Once a signal has begun the end, further ones change nothing (a
// session that sends TERM and HUP back to back).
#pragma once

#include <QObject>

#include <atomic>
#include <csignal>

class TSessionEnd : public QObject
{
    Q_OBJECT

public:
    // From here on a signal ends the program at once: until the message loop
    // runs, nothing of the program's can be lost, and a start-up that waits
    // on something (a session bus that never answers) must not outlast the
    // session.
    TSessionEnd();
    // Gives each signal it took back its default; where a signal began the
    // end, the signals are ignored instead, for the rest of the way out.
    ~TSessionEnd() override;

    // From here on a signal ends the message loop instead, so that the
    // program ends by the same path as when its window is closed. Call it
    // just before the loop starts.
    void EndLoopOnSignal();

private:
    static void OnSignal(int Signal);

    static constexpr int Signals[] = {SIGTERM, SIGHUP, SIGINT};
    // Where the handler writes the byte that wakes the loop; -1 until the
    // loop runs. A signal handler may only read a lock-free atomic.
    static std::atomic<int> FWakeFd;
    static_assert(std::atomic<int>::is_always_lock_free);
    // Whether a signal has begun the end.
    static std::atomic<bool> FEnding;
    static_assert(std::atomic<bool>::is_always_lock_free);

    int FFds[2] = {-1, -1};
    // The signals not ignored at the start, which this takes.
    bool FTaken[std::size(Signals)] = {};
};
