#include "DisplayCheck.h"

#include <QByteArrayList>
#include <QList>
#include <QRegularExpression>
#include <QString>

#include <atomic>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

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
// Where the program's own lines go: the standard error, which, while Qt
// starts, is kept apart (Captured) from what libraries print to it.
int ErrorOutput = STDERR_FILENO;
std::FILE *Captured = nullptr;

// What libraries printed while Qt started; empty if nothing was kept.
QByteArray CapturedText()
{
    if (!Captured)
        return {};
    std::fflush(stderr);
    QByteArray Text;
    char Chunk[4096];
    std::rewind(Captured);
    while (const size_t Read = std::fread(Chunk, 1, sizeof Chunk, Captured))
        Text.append(Chunk, qsizetype(Read));
    return Text;
}

QMessageLogContext ContextOf(const THeldMessage &Message)
{
    return {Message.File, Message.Line, Message.Function, Message.Category};
}

void PassOn(const THeldMessage &Message)
{
    PreviousHandler(Message.Type, ContextOf(Message), Message.Text);
}

QByteArray Quoted(const QByteArray &Name)
{
    return '"' + Name + '"';
}

// What one held message says failed.
struct TFailure
{
    enum { None, Display, Plugin, Memory, Library } Kind = None;
    QByteArray Text;
};

// Whether the process has run out of address space: a library that would not
// load under a limit may have failed for another reason, so the limit alone
// says nothing. Where something has failed, room for a thread's stack and
// heap is the measure; where nothing has yet, only all but none is.
constexpr size_t RoomToRun = size_t(64) << 20;
constexpr size_t AllButNone = size_t(2) << 20;

bool OutOfAddressSpace(size_t Probe = RoomToRun)
{
    void *Block = mmap(nullptr, Probe, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (Block == MAP_FAILED)
        return errno == ENOMEM;
    munmap(Block, Probe);
    return false;
}

// Qt names no reason in its API; its platform plugins say it in these words,
// pinned by tst_processes.
TFailure Failure(const THeldMessage &Message)
{
    if (qstrcmp(Message.Category, "qt.qpa.xcb") == 0 &&
        Message.Text.startsWith(QLatin1String("could not connect to display"))) {
        if (XDisplay.isEmpty())
            return {TFailure::Display, "cannot open display: DISPLAY is not set"};
        // An X server that refuses a client tells it why, and Xlib prints that
        // (with a blank line after it); a server that is not there says nothing.
        const QByteArray Reason = CapturedText().trimmed().split('\n').value(0).trimmed();
        if (!Reason.isEmpty())
            return {TFailure::Display, "cannot open display " + Quoted(XDisplay) +
                                           ": refused by the X server: " + Reason};
        return {TFailure::Display, "cannot open display " + Quoted(XDisplay)};
    }
    if (Message.Text.startsWith(QLatin1String("Failed to create wl_display"))) {
        const QByteArray Wayland = qEnvironmentVariable("WAYLAND_DISPLAY", "wayland-0").toUtf8();
        return {TFailure::Display, "cannot open Wayland display " + Quoted(Wayland)};
    }
    if (qstrcmp(Message.Category, "qt.qpa.plugin") != 0)
        return {};
    // Qt adds advice of its own to the same category (Qt 6.5 and later name
    // a library the xcb plugin needs); only a line naming a plugin says what
    // failed.
    static const QRegularExpression Plugin(QStringLiteral("platform plugin \"([^\"]+)\""));
    const QByteArray Name = Plugin.match(Message.Text).captured(1).toUtf8();
    if (Name.isEmpty())
        return {};
    if (Message.Text.startsWith(QLatin1String("Could not find")))
        return {TFailure::Plugin, "no platform " + Quoted(Name)};
    // Found but not started: where no display failed, the plugin or a library
    // it needs could not be loaded.
    if (OutOfAddressSpace())
        return {TFailure::Memory, "not enough memory to start the " + Name + " platform"};
    return {TFailure::Library, "cannot start the " + Name + " platform"};
}

// One line for everything that failed, in the order Qt tried it. QtFollows
// tells whether that line leaves the cause to what Qt said: a platform found
// but not loaded, or a failure in words radix does not know.
QByteArray FailureLine(bool &QtFollows)
{
    QByteArrayList Failures;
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
        Failures << "cannot start the window system";
        QtFollows = true;
    }
    return Program + ": " + Failures.join("; ") + '\n';
}

// Ends the program in one line, allocating nothing (memory may be what ran
// out), from a signal handler too.
[[noreturn]] void End(const char *Why)
{
    const auto Piece = [](const char *Text, size_t Size) {
        return iovec{const_cast<char *>(Text), Size};
    };
    const iovec Line[] = {Piece(Program.constData(), size_t(Program.size())), Piece(": ", 2),
                          Piece(Why, std::strlen(Why)), Piece("\n", 1)};
    (void)!writev(ErrorOutput, Line, std::size(Line));
    // Nothing of the half-started toolkit is safe to tear down.
    _exit(1);
}

// A thread Qt could not start (for want of memory, say) would be waited for
// for ever: the window would never come, or never answer. Qt says so in
// these words (Qt 6.4 and 6.8 alike); no test pins them yet.
void EndIfThreadFailed(const QString &Text)
{
    if (Text.startsWith(QLatin1String("QThread::start: Thread creation error")))
        End(OutOfAddressSpace() ? "not enough memory to start" : "cannot start a thread");
}

// Until the window has had time to come: where memory is all but gone, Qt
// goes on to fail in ways of its own (a broken X connection, a window with
// no image), each with complaints of its own, or hangs (below). Its first
// complaint then ends the program.
std::atomic<bool> Starting = false;

void EndIfStarvedStart()
{
    if (Starting && OutOfAddressSpace(AllButNone))
        End("not enough memory to start");
}

// Where memory runs out as Qt opens the display, the X library may wait for
// ever for a reply (libxcb 1.17 with Qt 6.8): the start has stalled. While
// it starts, every few seconds, the memory is looked at; a slow server is
// waited for.
constexpr unsigned StallSeconds = 3;

void EndStalledStart(int)
{
    EndIfStarvedStart();
    alarm(StallSeconds);
}

void Watch(QtMsgType Type, const QMessageLogContext &Context, const QString &Text)
{
    EndIfThreadFailed(Text);
    EndIfStarvedStart();
    PreviousHandler(Type, Context, Text);
}

// What no one catches ends the program; where it is memory, in one line.
void EndUncaught()
{
    try {
        if (const std::exception_ptr Uncaught = std::current_exception())
            std::rethrow_exception(Uncaught);
    } catch (const std::bad_alloc &) {
        End("not enough memory");
    } catch (...) {
    }
    std::abort();
}

// Where memory has run out, Qt's own code may follow a pointer it could not
// get (Qt 6.4's D-Bus connection does): the fault is then that the memory ran
// out, and is said so in one line. Any other fault is the crash it is. Run on
// a stack of its own, so that a stack that ran out can still be told.
void EndFault(int)
{
    if (OutOfAddressSpace())
        End("not enough memory");
    // Returning faults again, now with the default action.
}

void EndFaultsForWantOfMemory()
{
    static char Stack[64 * 1024];
    const stack_t Own = {Stack, 0, sizeof Stack};
    sigaltstack(&Own, nullptr);
    struct sigaction Action = {};
    Action.sa_handler = EndFault;
    Action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&Action.sa_mask);
    for (const int Signal : {SIGSEGV, SIGBUS})
        sigaction(Signal, &Action, nullptr);
}

void Hold(QtMsgType Type, const QMessageLogContext &Context, const QString &Text)
{
    EndIfThreadFailed(Text);
    EndIfStarvedStart();
    const std::lock_guard Lock(HeldLock);
    Held.append({Type, Context.file, Context.function, Context.category, Context.line, Text});
    if (Type != QtFatalMsg)
        return;
    bool QtFollows = false;
    const QByteArray Line = FailureLine(QtFollows);
    if (write(ErrorOutput, Line.constData(), size_t(Line.size())) < 0)
        std::_Exit(1);
    // A library that would not load is named only in what Qt said (with
    // QT_DEBUG_PLUGINS=1, its loader's own words): the user's clue.
    if (QtFollows)
        for (const THeldMessage &Message : std::as_const(Held))
            dprintf(
                ErrorOutput, "%s\n",
                qUtf8Printable(qFormatLogMessage(Message.Type, ContextOf(Message), Message.Text)));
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
    std::set_terminate(EndUncaught);
    EndFaultsForWantOfMemory();
    PreviousHandler = qInstallMessageHandler(Hold);
    Starting = true;
    std::signal(SIGALRM, EndStalledStart);
    alarm(StallSeconds);
    // Kept in a file of its own, which, unlike a pipe, never fills up.
    std::fflush(stderr);
    Captured = std::tmpfile();
    const int Saved = Captured ? dup(STDERR_FILENO) : -1;
    if (Saved >= 0 && dup2(fileno(Captured), STDERR_FILENO) >= 0) {
        ErrorOutput = Saved;
    } else if (Captured) {
        std::fclose(Captured);
        Captured = nullptr;
    }
}

void EndIfOutOfMemory(const char *Why)
{
    if (OutOfAddressSpace())
        End(Why);
}

void DisplayOpened()
{
    // What libraries printed meanwhile goes where it was meant to.
    if (Captured) {
        const QByteArray Text = CapturedText();
        dup2(ErrorOutput, STDERR_FILENO);
        close(ErrorOutput);
        ErrorOutput = STDERR_FILENO;
        std::fclose(Captured);
        Captured = nullptr;
        std::fwrite(Text.constData(), 1, size_t(Text.size()), stderr);
    }
    qInstallMessageHandler(Watch);
    const std::lock_guard Lock(HeldLock);
    for (const THeldMessage &Message : std::as_const(Held))
        PassOn(Message);
    Held.clear();
}

void WindowHadTime()
{
    alarm(0);
    std::signal(SIGALRM, SIG_DFL);
    Starting = false;
}
