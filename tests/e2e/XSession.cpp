// SPDX-License-Identifier: MIT
#include "e2e/XSession.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>

QString XSession::Start()
{
    if (const QString Failure = StartBase(); !Failure.isEmpty())
        return Failure;
    // Xvfb tells its display number on its first line.
    const QString Display = StartDaemon(
        FXvfb, "Xvfb",
        {"-displayfd", "1", "-screen", "0",
         QString("%1x%2x24").arg(FScreen.width()).arg(FScreen.height()), "-nolisten", "tcp"});
    if (Display.isEmpty())
        return "Xvfb did not start";
    FEnvironment.insert("DISPLAY", ":" + Display);

    // openbox runs its start-up command once it manages windows; its check
    // window appears before that, so a window mapped then may go unmanaged.
    // Its own messages come on the same channel.
    FWindowManager.setProcessEnvironment(FEnvironment);
    DieWithTest(FWindowManager);
    FWindowManager.start("openbox", {"--startup", "echo managing"});
    const QDeadlineTimer Deadline(SessionDeadline);
    while (FWindowManager.canReadLine() ||
           FWindowManager.waitForReadyRead(int(Deadline.remainingTime())))
        while (FWindowManager.canReadLine())
            if (FWindowManager.readLine().trimmed() == "managing")
                return {};
    return "openbox did not take the screen";
}

void XSession::Stop()
{
    for (QProcess *Process : {&FWindowManager, &FXvfb})
        if (Process->state() != QProcess::NotRunning) {
            Process->terminate();
            Process->waitForFinished();
        }
    DesktopSession::Stop();
}

void XSession::KillServer()
{
    FXvfb.kill();
    FXvfb.waitForFinished();
}

std::optional<QString> XSession::Xdotool(const QStringList &Arguments) const
{
    return Run("xdotool", Arguments);
}

std::optional<QString> XSession::MainWindowOf(const QProcess &Process) const
{
    // The title is read as window managers read it, from _NET_WM_NAME:
    // xdotool's own --name reads WM_NAME in the locale's encoding, which Qt
    // writes in the program's locale, and GTK's theme (gtk_init) sets that
    // back to a locale that may have no Cyrillic. xdotool 3.20160805 (Debian
    // 12) ends with BadWindow when a window it looks at goes away under it,
    // as windows made for a moment at start-up do: then it looks again.
    const QDeadlineTimer Deadline(SessionDeadline);
    for (;;) {
        const QStringList Windows =
            Xdotool({"search", "--onlyvisible", "--pid", QString::number(Process.processId())})
                .value_or(QString())
                .split('\n', Qt::SkipEmptyParts);
        for (const QString &Window : Windows)
            if (Xdotool({"getwindowname", Window}) == FWindowTitle)
                return Window;
        if (Process.state() != QProcess::Running || Deadline.hasExpired())
            return std::nullopt;
        QThread::msleep(20);
    }
}

bool XSession::WaitForWindows(const QProcess &Process, int Count) const
{
    const QDeadlineTimer Deadline(SessionDeadline);
    do {
        const QString Windows =
            Xdotool({"search", "--onlyvisible", "--pid", QString::number(Process.processId())})
                .value_or("");
        if (Windows.split('\n', Qt::SkipEmptyParts).size() >= Count)
            return true;
        QThread::msleep(20);
    } while (!Deadline.hasExpired());
    return false;
}

bool XSession::Activate(const QProcess &Process) const
{
    const std::optional<QString> Window = MainWindowOf(Process);
    return Window && Xdotool({"windowactivate", "--sync", *Window});
}

QRect XSession::FrameOf(const QProcess &Process) const
{
    const std::optional<QString> Window = MainWindowOf(Process);
    if (!Window)
        return {};
    const QString Children = Run("xwininfo", {"-children", "-id", *Window}).value_or("");
    const QString Frame =
        QRegularExpression("Parent window id: (0x[0-9a-f]+)").match(Children).captured(1);
    const QString Info = Run("xwininfo", {"-id", Frame}).value_or("");
    const auto Field = [&](const char *Name) {
        return QRegularExpression(QString(Name) + ":\\s+(-?\\d+)").match(Info).captured(1).toInt();
    };
    return {Field("Absolute upper-left X"), Field("Absolute upper-left Y"), Field("Width"),
            Field("Height")};
}

bool XSession::Click(const Accessible &Target, int Button, int Clicks) const
{
    const QPoint Centre = Target.Extents.center();
    // No --sync: it waits forever where the pointer is there already, and the
    // server takes the move before the click anyway.
    return Xdotool({"mousemove", QString::number(Centre.x()), QString::number(Centre.y()), "click",
                    "--repeat", QString::number(Clicks), QString::number(Button)})
        .has_value();
}
