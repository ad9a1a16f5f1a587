// SPDX-License-Identifier: MIT
// A desktop session of the tests' own, the part every kind shares: a runtime
// folder (also its home), a D-Bus session bus (which starts the accessibility bus on demand),
// the program started in it, and what a screen reader sees of it (AT-SPI,
// through atspi_tree.py) and can do with it (atspi_act.py). XSession and
// WaylandSession add the display server.
#pragma once

#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

#include <functional>
#include <optional>

// AT-SPI's numbers for the roles and relations the tests look for, as
// atspi-constants.h gives them; their names differ between at-spi2 releases
// ("push button" became "button").
enum class Role { Alert = 2, Frame = 23, Label = 29, PushButton = 43, ScrollBar = 48, Text = 61 };
enum class Relation { LabelledBy = 2 };

// One object of the accessibility tree.
struct Accessible
{
    ::Role Role = {};
    QString Name, Description, Text;
    QRect Extents;
    bool Focused = false;
    // Each relation, with the name of its target.
    QList<std::pair<Relation, QString>> Relations;
};

using AccessibleTree = QList<Accessible>;

// How long a session waits for anything it waits for: a test machine busy
// with other suites can take many times what an idle one takes.
constexpr int SessionDeadline = 30000; // milliseconds

class DesktopSession
{
public:
    // ApplicationName is the program's, for finding it through AT-SPI.
    explicit DesktopSession(const QString &ApplicationName) : FApplicationName(ApplicationName) {}
    DesktopSession(const DesktopSession &) = delete;
    DesktopSession &operator=(const DesktopSession &) = delete;
    virtual ~DesktopSession() = default;

    // The program under test: the build's, unless RADIX_PROGRAM names another
    // copy (the installed one, in autopkgtest).
    static QString Program() { return qEnvironmentVariable("RADIX_PROGRAM", BuiltProgram); }

    // Starts the session; returns what failed, or an empty string.
    virtual QString Start() = 0;
    virtual void Stop();

    // Starts Program with accessibility on and Variables added to the
    // session's environment, and waits until its window is up with the entry
    // focused (where the session has a keyboard).
    bool StartRadix(QProcess &Process, const QString &Program, const QStringList &Arguments = {},
                    const QList<std::pair<QString, QString>> &Variables = {}) const;

    // What a program started in the session gets.
    QProcessEnvironment Environment() const { return FEnvironment; }
    // Runs a tool in the session; what it printed, or nothing when it failed.
    std::optional<QString> Run(const QString &Program, const QStringList &Arguments) const;

    // What the program of Pid (or, with 0, the one named ApplicationName)
    // shows a screen reader now; empty when it is not there.
    AccessibleTree ReadTree(qint64 Pid = 0) const;
    // Reads the tree until Condition holds for it, up to SessionDeadline.
    std::optional<AccessibleTree>
    WaitForTree(const std::function<bool(const AccessibleTree &)> &Condition, qint64 Pid = 0) const;

    // Acts through AT-SPI, as a screen reader's user does, on the program of
    // Pid: Command is "set-text TEXT" (the entry) or "press NAME" (a button).
    bool Act(qint64 Pid, const QStringList &Command) const;

    // Starts atspi_events.py for EventTypes and returns once it listens.
    bool Listen(QProcess &Listener, const QStringList &EventTypes) const;

protected:
    // Whether the session has a keyboard that gives a window the focus.
    virtual bool HasKeyboardFocus() const = 0;
    // Starts a daemon that tells on its first line where it can be reached,
    // and returns that line, or an empty string.
    QString StartDaemon(QProcess &Process, const QString &Program, const QStringList &Arguments);
    // The runtime folder and the bus; returns what failed, or an empty string.
    QString StartBase();

    QTemporaryDir FRuntimeDir;
    QProcessEnvironment FEnvironment = QProcessEnvironment::systemEnvironment();

private:
    static const char BuiltProgram[];
    const QString FApplicationName;
    QProcess FBus;
    // One reader for the whole session (atspi_tree.py), asked for each tree.
    mutable QProcess FReader;
};

// Has Process killed when the test process ends, however it ends: a test
// that crashes leaves no display server, bus or program behind. Call it
// before Process starts; InChild, if given, runs in the child too, before it
// execs.
void DieWithTest(QProcess &Process, const std::function<void()> &InChild = {});
// Kills Process, if it still runs, and waits for it.
void EndProcess(QProcess &Process);
// Waits for the started Process to run (or, with Finished, to end); where it
// does not, warns why in QProcess's words (a failed fork, a missing program).
bool WaitForProcess(QProcess &Process, bool Finished = false, int Timeout = 30000);
// Whether the running Process has a file whose path contains Path mapped into
// it: a library or a plugin it loaded.
bool HasMapped(const QProcess &Process, const QByteArray &Path);

// The first object with Role (and Name, unless null), or nullptr.
const Accessible *FindAccessible(const AccessibleTree &Tree, Role Role, const QString &Name = {});
// The text of the line level with the named button's top edge, right of it.
QString ResultBeside(const AccessibleTree &Tree, const QString &Button);
