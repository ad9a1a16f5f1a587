// SPDX-License-Identifier: MIT
#include "DisplayCheck.h"

#include "QtOptions.h"

#include <QByteArrayList>
#include <QDebug>
#include <QList>
#include <QRegularExpression>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

struct THeldMessage
{
    QtMsgType Type;
    // Qt's categories are string literals, alive for the whole run. A
    // release build of Qt names no file, line or function.
    const char *Category;
    QString Text;
};

QtMessageHandler PreviousHandler = nullptr;
// Qt may report from threads of its own while it starts.
std::mutex HeldLock;
QList<THeldMessage> Held;
QString XDisplay;

// As a terminal can show it: quoted, what it cannot show escaped.
QString Quoted(const QString &Name)
{
    QString Text;
    QDebug(&Text).nospace() << Name;
    return Text;
}

QMessageLogContext ContextOf(const THeldMessage &Message)
{
    return {nullptr, 0, nullptr, Message.Category};
}

// What one held message says failed.
struct TFailure
{
    enum { None, Display, Plugin, Library } Kind = None;
    QString Text;
};

// Qt names no reason in its API; its platform plugins say it in these words,
// pinned by tst_processes.
TFailure Failure(const THeldMessage &Message)
{
    if (qstrcmp(Message.Category, "qt.qpa.xcb") == 0 &&
        Message.Text.startsWith(QLatin1String("could not connect to display"))) {
        if (XDisplay.isEmpty())
            return {TFailure::Display, QStringLiteral("cannot open display: DISPLAY is not set")};
        return {TFailure::Display, "cannot open display " + Quoted(XDisplay)};
    }
    if (Message.Text.startsWith(QLatin1String("Failed to create wl_display"))) {
        const QString Wayland =
            qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
        return {TFailure::Display, "cannot open Wayland display " + Quoted(Wayland)};
    }
    if (qstrcmp(Message.Category, "qt.qpa.plugin") != 0)
        return {};
    // Qt adds advice of its own to the same category (Qt 6.5 and later name
    // a library the xcb plugin needs); only a line naming a plugin says what
    // failed.
    static const QRegularExpression Plugin(QStringLiteral("platform plugin \"([^\"]+)\""));
    const QString Name = Plugin.match(Message.Text).captured(1);
    if (Name.isEmpty())
        return {};
    if (Message.Text.startsWith(QLatin1String("Could not find")))
        return {TFailure::Plugin, "no platform " + Quoted(Name)};
    // Found but not started: where no display failed, the plugin or a library
    // it needs could not be loaded.
    return {TFailure::Library, "cannot start the " + Name + " platform"};
}

// One line for everything that failed, in the order Qt tried it. QtFollows
// tells whether that line leaves the cause to what Qt said: a platform found
// but not loaded, or a failure in words radix does not know.
QByteArray FailureLine(bool &QtFollows)
{
    QStringList Failures;
    auto Last = TFailure::None;
    for (const THeldMessage &Message : std::as_const(Held)) {
        const TFailure Part = Failure(Message);
        // A plugin that could not open its display then says it did not start.
        if (Part.Kind == TFailure::None ||
            (Part.Kind != TFailure::Display && Last == TFailure::Display))
            continue;
        Failures << Part.Text;
        Last = Part.Kind;
        QtFollows = QtFollows || Part.Kind == TFailure::Library;
    }
    if (Failures.isEmpty()) {
        Failures << QStringLiteral("cannot start the window system");
        QtFollows = true;
    }
    return "radix: " + Failures.join(QStringLiteral("; ")).toUtf8() + '\n';
}

void Hold(QtMsgType Type, const QMessageLogContext &Context, const QString &Text)
{
    const std::lock_guard Lock(HeldLock);
    Held.append({Type, Context.category, Text});
    if (Type != QtFatalMsg)
        return;
    bool QtFollows = false;
    std::fputs(FailureLine(QtFollows).constData(), stderr);
    // A library that would not load is named only in what Qt said (with
    // QT_DEBUG_PLUGINS=1, its loader's own words): the user's clue.
    if (QtFollows)
        for (const THeldMessage &Message : std::as_const(Held))
            std::fprintf(
                stderr, "%s\n",
                qUtf8Printable(qFormatLogMessage(Message.Type, ContextOf(Message), Message.Text)));
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

void WatchDisplayOpening(int Argc, char **Argv)
{
    // The display named on the command line, or else in the environment.
    const char *Named = QtOptionValue(Argc, Argv, "-display");
    XDisplay = Named ? QString::fromLocal8Bit(Named) : qEnvironmentVariable("DISPLAY");
    PreviousHandler = qInstallMessageHandler(Hold);
}

void DisplayOpened()
{
    qInstallMessageHandler(PreviousHandler);
    const std::lock_guard Lock(HeldLock);
    for (const THeldMessage &Message : std::as_const(Held))
        PreviousHandler(Message.Type, ContextOf(Message), Message.Text);
    Held.clear();
}
