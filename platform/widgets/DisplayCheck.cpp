#include "platform/widgets/DisplayCheck.h"

#include <QByteArrayList>
#include <QList>
#include <QRegularExpression>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/resource.h>

namespace {

struct THeldMessage
{
    QtMsgType Type;
    // Qt's categories, files and functions are string literals, alive for
    // the whole run.
    const char *File, *Function, *Category;
    int Line;
    QString Text;
};

QtMessageHandler PreviousHandler = nullptr;
// Qt may report from threads of its own while it starts.
std::mutex HeldLock;
QList<THeldMessage> Held;
QByteArray Program = "radix";
QByteArray XDisplay;

void PassOn(const THeldMessage &Message)
{
    const QMessageLogContext Context(Message.File, Message.Line, Message.Function,
                                     Message.Category);
    PreviousHandler(Message.Type, Context, Message.Text);
}

QByteArray Quoted(const QByteArray &Name)
{
    return '"' + Name + '"';
}

// What one held message says failed.
struct TFailure
{
    enum { None, Display, Plugin } Kind = None;
    QByteArray Text;
};

// Qt names no reason in its API; its platform plugins say it in these words,
// pinned by tst_processes.
TFailure Failure(const THeldMessage &Message)
{
    if (qstrcmp(Message.Category, "qt.qpa.xcb") == 0 &&
        Message.Text.startsWith(QLatin1String("could not connect to display")))
        return {TFailure::Display, XDisplay.isEmpty() ? "cannot open display: DISPLAY is not set"
                                                      : "cannot open display " + Quoted(XDisplay)};
    if (Message.Text.startsWith(QLatin1String("Failed to create wl_display"))) {
        const QByteArray Wayland = qEnvironmentVariable("WAYLAND_DISPLAY", "wayland-0").toUtf8();
        return {TFailure::Display, "cannot open Wayland display " + Quoted(Wayland)};
    }
    if (qstrcmp(Message.Category, "qt.qpa.plugin") != 0)
        return {};
    static const QRegularExpression Plugin(QStringLiteral("platform plugin \"([^\"]*)\""));
    const QByteArray Name = Plugin.match(Message.Text).captured(1).toUtf8();
    if (Message.Text.startsWith(QLatin1String("Could not find")))
        return {TFailure::Plugin, "no platform " + Quoted(Name)};
    // Found but not started: where no display failed, the plugin could not
    // be loaded, which under an address-space limit is for want of memory.
    rlimit Limit = {};
    if (getrlimit(RLIMIT_AS, &Limit) == 0 && Limit.rlim_cur != RLIM_INFINITY)
        return {TFailure::Plugin, "not enough memory to start the " + Name + " platform"};
    return {TFailure::Plugin, "cannot start the " + Name + " platform"};
}

// One line for everything that failed, in the order Qt tried it.
QByteArray FailureLine()
{
    QByteArrayList Failures;
    auto Last = TFailure::None;
    for (const THeldMessage &Message : std::as_const(Held)) {
        const TFailure Part = Failure(Message);
        // A plugin that could not open its display then says it did not start.
        if (Part.Kind == TFailure::None ||
            (Part.Kind == TFailure::Plugin && Last == TFailure::Display))
            continue;
        Failures << Part.Text;
        Last = Part.Kind;
    }
    if (Failures.isEmpty())
        Failures << "cannot start the window system";
    return Program + ": " + Failures.join("; ") + '\n';
}

void Hold(QtMsgType Type, const QMessageLogContext &Context, const QString &Text)
{
    const std::lock_guard Lock(HeldLock);
    Held.append({Type, Context.file, Context.function, Context.category, Context.line, Text});
    if (Type != QtFatalMsg)
        return;
    std::fputs(FailureLine().constData(), stderr);
    // Nothing of the half-started toolkit is safe to tear down.
    std::_Exit(1);
}

// The display named on the command line (-display NAME, as Qt also takes it
// with two dashes), or else in the environment.
QByteArray NamedXDisplay(int Argc, char **Argv)
{
    for (int I = 1; I + 1 < Argc; ++I)
        if (std::strcmp(Argv[I], "-display") == 0 || std::strcmp(Argv[I], "--display") == 0)
            return Argv[I + 1];
    return qgetenv("DISPLAY");
}

} // namespace

void WatchDisplayOpening(int Argc, char **Argv)
{
    if (Argc > 0) {
        const char *Slash = std::strrchr(Argv[0], '/');
        Program = Slash ? Slash + 1 : Argv[0];
    }
    XDisplay = NamedXDisplay(Argc, Argv);
    PreviousHandler = qInstallMessageHandler(Hold);
}

void DisplayOpened()
{
    qInstallMessageHandler(PreviousHandler);
    const std::lock_guard Lock(HeldLock);
    for (const THeldMessage &Message : std::as_const(Held))
        PassOn(Message);
    Held.clear();
}
