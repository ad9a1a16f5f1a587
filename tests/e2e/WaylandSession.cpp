// SPDX-License-Identifier: MIT
#include "e2e/WaylandSession.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

// Starts weston on the base session and waits for its socket in the runtime folder before pointing
// FEnvironment at it; Stop ends weston first, then the base session under it.
QString WaylandSession::Start()
{
    if (const QString Failure = StartBase(); !Failure.isEmpty())
        return Failure;
    const QString Socket = "wayland-radix";
    FCompositor.setProcessEnvironment(FEnvironment);
    FCompositor.setProcessChannelMode(QProcess::MergedChannels);
    DieWithTest(FCompositor);
    FCompositor.start("weston", {"--backend=headless-backend.so", "--socket=" + Socket,
                                 "--idle-time=0", "--no-config"});
    if (!FCompositor.waitForStarted())
        return "weston did not start: " + FCompositor.errorString();
    // weston is ready once its socket is there.
    const QString Path = FRuntimeDir.filePath(Socket);
    const QDeadlineTimer Deadline(SessionDeadline);
    while (!QFile::exists(Path) && !Deadline.hasExpired())
        QThread::msleep(50);
    if (!QFile::exists(Path))
        return "weston made no socket: " + QString::fromUtf8(FCompositor.readAll());
    // Set only now, so that weston itself does not get them. The socket's name is looked up in
    // XDG_RUNTIME_DIR, and without DISPLAY a program started here is not led to an X server
    // outside the session.
    FEnvironment.insert("WAYLAND_DISPLAY", Socket);
    FEnvironment.insert("QT_QPA_PLATFORM", "wayland");
    FEnvironment.remove("DISPLAY");
    return {};
}

void WaylandSession::Stop()
{
    if (FCompositor.state() != QProcess::NotRunning) {
        FCompositor.terminate();
        FCompositor.waitForFinished();
    }
    DesktopSession::Stop();
}
