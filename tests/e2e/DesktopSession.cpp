// SPDX-License-Identifier: MIT
#include "e2e/DesktopSession.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

// Runs the helper processes of a test session on one shared environment, FEnvironment, and reads
// the accessibility tree of a program in it through a long-lived reader process. A process gets
// only what was in the environment when it started, so StartBase starts the bus first and then
// adds its address for what follows. StartRadix and WaitForTree build on ReadTree, which writes
// one question line and collects JSON lines up to a closing word. Stop ends the reader before the
// bus, then waits for mounts to leave the runtime folder.
const char DesktopSession::BuiltProgram[] = RADIX_PROGRAM;

void DieWithTest(QProcess &Process, const std::function<void()> &InChild)
{
    // The modifier runs in the child between fork and exec, and the death signal set there
    // outlasts the exec of an ordinary program. The kernel ties it to the thread that forked, so
    // that thread must outlive Process. InChild is captured by value because the caller's
    // reference may be gone by the time Process starts.
    Process.setChildProcessModifier([InChild] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (InChild)
            InChild();
    });
}

void EndProcess(QProcess &Process)
{
    if (Process.state() != QProcess::NotRunning) {
        Process.kill();
        // The wait also brings the object back to NotRunning, so that the same QProcess can be
        // started again.
        Process.waitForFinished();
    }
}

bool WaitForProcess(QProcess &Process, bool Finished, int Timeout)
{
    // waitForFinished returns false as well for a process already seen to end. After a timeout the
    // process is left running, for the caller to end.
    if (Finished ? Process.waitForFinished(Timeout) : Process.waitForStarted(Timeout))
        return true;
    qWarning("%s did not %s: %s", qPrintable(Process.program()), Finished ? "finish" : "start",
             qPrintable(Process.errorString()));
    return false;
}

bool HasMapped(const QProcess &Process, const QByteArray &Path)
{
    // The search is for a part of the path: "libgtk-3.so" also finds a mapped libgtk-3.so.0.
    QFile Maps(QString("/proc/%1/maps").arg(Process.processId()));
    return Maps.open(QIODevice::ReadOnly) && Maps.readAll().contains(Path);
}

QString DesktopSession::StartDaemon(QProcess &Process, const QString &Program,
                                    const QStringList &Arguments)
{
    Process.setProcessEnvironment(FEnvironment);
    DieWithTest(Process);
    Process.start(Program, Arguments);
    if (!WaitForProcess(Process, false, SessionDeadline))
        return {};
    // One wait may bring only part of a line, so it waits again until a line end is there; the
    // deadline counts anew for each wait.
    while (!Process.canReadLine() && Process.waitForReadyRead(SessionDeadline)) {
    }
    return QString::fromUtf8(Process.readLine()).trimmed();
}

QString DesktopSession::StartBase()
{
    if (!FRuntimeDir.isValid())
        return "no runtime folder";
    FEnvironment.insert("XDG_RUNTIME_DIR", FRuntimeDir.path());
    // A home of the session's own, for whatever it starts or the bus starts
    // on demand (dconf, a screen reader's settings, a portal): nothing is
    // written to the user's.
    FEnvironment.insert("HOME", FRuntimeDir.path());
    // Left in place, these would take precedence over the folders under HOME.
    for (const char *Variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        FEnvironment.remove(Variable);
    // With --nofork the bus stays the very process that FBus holds, so Stop can end it; the
    // address goes to standard output, where StartDaemon reads it.
    const QString Bus = StartDaemon(FBus, "dbus-daemon",
                                    {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    if (Bus.isEmpty())
        return "dbus-daemon did not start";
    FEnvironment.insert("DBUS_SESSION_BUS_ADDRESS", Bus);
    return {};
}

// Each process is checked for running first, so a derived destructor may call this again after an
// explicit Stop.
void DesktopSession::Stop()
{
    if (FReader.state() != QProcess::NotRunning) {
        FReader.closeWriteChannel();
        FReader.waitForFinished();
    }
    if (FBus.state() != QProcess::NotRunning) {
        FBus.terminate();
        FBus.waitForFinished();
    }
    // The document portal, which the desktop portal starts on demand, keeps a
    // file system mounted in the runtime folder until it sees the bus go;
    // the folder can be removed only after that.
    const QByteArray Folder = " " + QFile::encodeName(FRuntimeDir.path()) + "/";
    const QDeadlineTimer Deadline(SessionDeadline);
    for (;;) {
        QFile Mounts("/proc/self/mountinfo");
        // The blank before and the slash after the folder bound the match: for /tmp/a it finds a
        // mount at /tmp/a/doc but not one at /tmp/ab. Past the deadline the wait ends without an
        // error.
        if (!Mounts.open(QIODevice::ReadOnly) || !Mounts.readAll().contains(Folder) ||
            Deadline.hasExpired())
            break;
        QThread::msleep(20);
    }
}

bool DesktopSession::StartRadix(QProcess &Process, const QString &Program,
                                const QStringList &Arguments,
                                const QList<std::pair<QString, QString>> &Variables) const
{
    // A copy, so that Variables reach this program alone.
    QProcessEnvironment Environment = FEnvironment;
    for (const auto &[Name, Value] : Variables)
        Environment.insert(Name, Value);
    // Qt otherwise waits for a screen reader to ask before it answers.
    Environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    Process.setProcessEnvironment(Environment);
    Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    DieWithTest(Process);
    Process.start(Program, Arguments);
    if (!WaitForProcess(Process))
        return false;
    return WaitForTree(
               [this](const AccessibleTree &Tree) {
                   // An empty tree has no entry to find, so the wait goes on while the program is
                   // not yet in the accessibility tree.
                   return std::any_of(Tree.begin(), Tree.end(), [this](const Accessible &A) {
                       return A.Role == Role::Text && (A.Focused || !HasKeyboardFocus());
                   });
               },
               Process.processId())
        .has_value();
}

std::optional<QString> DesktopSession::Run(const QString &Program,
                                           const QStringList &Arguments) const
{
    QProcess Tool;
    Tool.setProcessEnvironment(FEnvironment);
    DieWithTest(Tool);
    Tool.start(Program, Arguments);
    if (!WaitForProcess(Tool, true) || Tool.exitStatus() != QProcess::NormalExit ||
        Tool.exitCode() != 0)
        return std::nullopt;
    // A tool that succeeds without printing gives an empty string, which still counts as a value;
    // Act relies on that.
    return QString::fromUtf8(Tool.readAllStandardOutput()).trimmed();
}

AccessibleTree DesktopSession::ReadTree(qint64 Pid) const
{
    // The reader starts with the first question, and again if it has ended, so the bus address
    // must be in FEnvironment by then.
    if (FReader.state() == QProcess::NotRunning) {
        FReader.setProcessEnvironment(FEnvironment);
        FReader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        DieWithTest(FReader);
        FReader.start("/usr/bin/python3", {ATSPI_TREE});
        if (!WaitForProcess(FReader))
            return {};
    }
    // A copy started through a link bears the link's name.
    const QString Question = Pid ? "* " + QString::number(Pid) : FApplicationName;
    FReader.write((Question + '\n').toUtf8());
    AccessibleTree Tree;
    // This bounds the whole answer, not each line of it.
    const QDeadlineTimer Deadline(20000);
    for (;;) {
        while (!FReader.canReadLine())
            if (Deadline.hasExpired() || !FReader.waitForReadyRead(int(Deadline.remainingTime())))
                return {};
        const QByteArray Line = FReader.readLine().trimmed();
        if (Line == "end" || Line == "none")
            return Line == "end" ? Tree : AccessibleTree();
        const QJsonObject Object = QJsonDocument::fromJson(Line).object();
        const QJsonArray Box = Object["extents"].toArray();
        QList<std::pair<Relation, QString>> Relations;
        for (const QJsonValue Pair : Object["relations"].toArray())
            Relations.append({Relation(Pair[0].toInt()), Pair[1].toString()});
        // The extents come in QRect's order: [10, 20, 30, 40] is left 10, top 20, width 30, height
        // 40.
        Tree.append({Role(Object["role"].toInt()), Object["name"].toString(),
                     Object["description"].toString(), Object["text"].toString(),
                     QRect(Box[0].toInt(), Box[1].toInt(), Box[2].toInt(), Box[3].toInt()),
                     Object["focused"].toBool(), Relations});
    }
}

std::optional<AccessibleTree>
DesktopSession::WaitForTree(const std::function<bool(const AccessibleTree &)> &Condition,
                            qint64 Pid) const
{
    const QDeadlineTimer Deadline(SessionDeadline);
    do {
        const AccessibleTree Tree = ReadTree(Pid);
        // Condition also gets the empty tree of a failed read, so it must cope with one. It is
        // tested at least once, and a slow read can carry the wait past the deadline.
        if (Condition(Tree))
            return Tree;
        QThread::msleep(50);
    } while (!Deadline.hasExpired());
    return std::nullopt;
}

bool DesktopSession::Act(qint64 Pid, const QStringList &Command) const
{
    return Run("/usr/bin/python3", QStringList{ATSPI_ACT, QString::number(Pid)} + Command)
        .has_value();
}

bool DesktopSession::Listen(QProcess &Listener, const QStringList &EventTypes) const
{
    Listener.setProcessEnvironment(FEnvironment);
    DieWithTest(Listener);
    Listener.start("/usr/bin/python3", QStringList{ATSPI_EVENTS} + EventTypes);
    if (!WaitForProcess(Listener))
        return false;
    while (!Listener.canReadLine() && Listener.waitForReadyRead(SessionDeadline)) {
    }
    // Later lines stay in Listener for the caller, who also has to end it, even after false.
    return Listener.readLine().trimmed() == "ready";
}

const Accessible *FindAccessible(const AccessibleTree &Tree, Role Role, const QString &Name)
{
    // The result points into Tree and is valid only while Tree lives unchanged. An empty Name that
    // is not null matches only an object without a name.
    for (const Accessible &A : Tree)
        if (A.Role == Role && (Name.isNull() || A.Name == Name))
            return &A;
    return nullptr;
}

QString ResultBeside(const AccessibleTree &Tree, const QString &Button)
{
    const Accessible *Pressed = FindAccessible(Tree, Role::PushButton, Button);
    if (!Pressed)
        return "(no button " + Button + ")";
    // QRect's right edge is left + width - 1: a button at 10, 30 wide, ends at 39, so a label from
    // 40 on counts. The first match in tree order is taken, not the nearest.
    for (const Accessible &A : Tree)
        if (A.Role == Role::Label && A.Extents.top() == Pressed->Extents.top() &&
            A.Extents.left() > Pressed->Extents.right())
            return A.Name;
    return "(no result line)";
}
