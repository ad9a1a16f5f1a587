// An X session of the tests' own: a runtime folder, Xvfb, a D-Bus session bus
// (which starts the accessibility bus on demand) and openbox; with the tools
// to act in it as a user does (xdotool) and to read what a screen reader sees
// (AT-SPI, through atspi_tree.py).
#pragma once

#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

#include <functional>
#include <optional>

// One object of the accessibility tree.
struct Accessible
{
    QString Role, Name, Text;
    QRect Extents;
    bool Focused = false;
};

using AccessibleTree = QList<Accessible>;

class XSession
{
public:
    // WindowTitle and ApplicationName are the program's, for finding its
    // window through X and its application through AT-SPI.
    XSession(const QString &WindowTitle, const QString &ApplicationName)
        : FWindowTitle(WindowTitle), FApplicationName(ApplicationName)
    {
    }
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;
    ~XSession() { Stop(); }

    // Starts the session; returns what failed, or an empty string.
    QString Start();
    void Stop();
    // Ends the X server alone, as when a display goes away under a program.
    void KillServer();

    // Starts Program with accessibility on and waits until its window is up
    // with the entry focused.
    bool StartRadix(QProcess &Process, const QString &Program,
                    const QStringList &Arguments = {}) const;

    // Runs a tool in the session; what it printed, or nothing when it failed.
    std::optional<QString> Run(const QString &Program, const QStringList &Arguments) const;
    std::optional<QString> Xdotool(const QStringList &Arguments) const;
    // The X window id of the main window of Process, once it is visible.
    std::optional<QString> MainWindowOf(const QProcess &Process) const;
    // Brings the main window of Process to the front, as a click on it would.
    bool Activate(const QProcess &Process) const;
    // Moves the pointer to the middle of Target and clicks.
    bool Click(const Accessible &Target) const;

    AccessibleTree ReadTree(qint64 Pid = 0) const;
    // Reads the tree until Condition holds for it, for up to ten seconds.
    std::optional<AccessibleTree>
    WaitForTree(const std::function<bool(const AccessibleTree &)> &Condition, qint64 Pid = 0) const;

private:
    QString StartDaemon(QProcess &Process, const QString &Program, const QStringList &Arguments);

    const QString FWindowTitle, FApplicationName;
    QTemporaryDir FRuntimeDir;
    QProcessEnvironment FEnvironment = QProcessEnvironment::systemEnvironment();
    QProcess FXvfb, FBus, FWindowManager;
};

// The first object with Role (and Name, unless null), or nullptr.
const Accessible *FindAccessible(const AccessibleTree &Tree, const QString &Role,
                                 const QString &Name = {});
// The text of the line level with the named button's top edge, right of it.
QString ResultBeside(const AccessibleTree &Tree, const QString &Button);
