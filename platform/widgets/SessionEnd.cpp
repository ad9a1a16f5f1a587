// SPDX-License-Identifier: MIT
#include "SessionEnd.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

std::atomic<int> TSessionEnd::FWakeFd = -1;
std::atomic<bool> TSessionEnd::FEnding = false;

TSessionEnd::TSessionEnd()
{
    // The handler writes to FFds[0] and the loop reads from FFds[1]. Neither end blocks: a write
    // in the handler cannot hang, and the reading loop stops once the socket is empty.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, FFds) != 0)
        qFatal("socketpair: %s", strerror(errno));

    struct sigaction Action = {};
    Action.sa_handler = OnSignal;
    Action.sa_flags = SA_RESTART;
    sigemptyset(&Action.sa_mask);
    for (std::size_t I = 0; I < std::size(Signals); ++I) {
        // The present action is read before it is replaced; a signal found ignored keeps FTaken
        // false, so the destructor leaves it alone too.
        struct sigaction Start = {};
        sigaction(Signals[I], nullptr, &Start);
        FTaken[I] = Start.sa_handler != SIG_IGN && sigaction(Signals[I], &Action, nullptr) == 0;
    }
}

TSessionEnd::~TSessionEnd()
{
    // The handler is taken off before the sockets close, so that it cannot write to a closed
    // descriptor.
    for (std::size_t I = 0; I < std::size(Signals); ++I)
        if (FTaken[I])
            std::signal(Signals[I], FEnding ? SIG_IGN : SIG_DFL);
    FWakeFd = -1;
    ::close(FFds[0]);
    ::close(FFds[1]);
}

void TSessionEnd::EndLoopOnSignal()
{
    auto *Notifier = new QSocketNotifier(FFds[1], QSocketNotifier::Read, this);
    connect(Notifier, &QSocketNotifier::activated, this, [this] {
        char Byte;
        while (::read(FFds[1], &Byte, 1) == 1) {
        }
        // exit() rather than quit(): it ends every running loop at once, the
        // error box's too, and asks no window whether it may close.
        QCoreApplication::exit(0);
    });
    // Set last, once the notifier is listening: from here on OnSignal writes a byte instead of
    // calling _exit().
    FWakeFd = FFds[0];
}

void TSessionEnd::OnSignal(int)
{
    if (FEnding.exchange(true))
        return;
    const int WakeFd = FWakeFd;
    if (WakeFd < 0)
        ::_exit(0);
    // The interrupted code may be about to read errno, which write() can change.
    const int SavedErrno = errno;
    const char Byte = 1;
    [[maybe_unused]] const ssize_t Written = ::write(WakeFd, &Byte, 1);
    errno = SavedErrno;
}
