#include "platform/widgets/SessionEnd.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr int Signals[] = {SIGTERM, SIGHUP, SIGINT};
}

int TSessionEnd::FWakeFd = -1;

TSessionEnd::TSessionEnd()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, FFds) != 0)
        qFatal("socketpair: %s", strerror(errno));
    FWakeFd = FFds[0];

    auto *Notifier = new QSocketNotifier(FFds[1], QSocketNotifier::Read, this);
    connect(Notifier, &QSocketNotifier::activated, this, [this] {
        char Byte;
        while (::read(FFds[1], &Byte, 1) == 1) {
        }
        // exit() rather than quit(): it ends every running loop at once, the
        // error box's too, and asks no window whether it may close.
        QCoreApplication::exit(0);
    });

    struct sigaction Action = {};
    Action.sa_handler = OnSignal;
    Action.sa_flags = SA_RESTART;
    sigemptyset(&Action.sa_mask);
    for (int Signal : Signals)
        sigaction(Signal, &Action, nullptr);
}

TSessionEnd::~TSessionEnd()
{
    for (int Signal : Signals)
        std::signal(Signal, SIG_DFL);
    FWakeFd = -1;
    ::close(FFds[0]);
    ::close(FFds[1]);
}

void TSessionEnd::OnSignal(int)
{
    const int SavedErrno = errno;
    const char Byte = 1;
    [[maybe_unused]] const ssize_t Written = ::write(FWakeFd, &Byte, 1);
    errno = SavedErrno;
}
