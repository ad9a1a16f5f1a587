#include "XSession.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

QString XSession::StartDaemon(QProcess &Process, const QString &Program,
                              const QStringList &Arguments)
{
    Process.setProcessEnvironment(FEnvironment);
    Process.start(Program, Arguments);
    if (!Process.waitForStarted(10000))
        return {};
    // Both daemons tell where they can be reached on their first line.
    while (!Process.canReadLine() && Process.waitForReadyRead(10000)) {
    }
    return QString::fromUtf8(Process.readLine()).trimmed();
}

QString XSession::Start()
{
    if (!FRuntimeDir.isValid())
        return "no runtime folder";
    FEnvironment.insert("XDG_RUNTIME_DIR", FRuntimeDir.path());

    const QString Display = StartDaemon(
        FXvfb, "Xvfb", {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    if (Display.isEmpty())
        return "Xvfb did not start";
    FEnvironment.insert("DISPLAY", ":" + Display);

    const QString Bus = StartDaemon(FBus, "dbus-daemon",
                                    {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    if (Bus.isEmpty())
        return "dbus-daemon did not start";
    FEnvironment.insert("DBUS_SESSION_BUS_ADDRESS", Bus);

    FWindowManager.setProcessEnvironment(FEnvironment);
    FWindowManager.start("openbox", {});
    if (!FWindowManager.waitForStarted())
        return "openbox did not start";
    // openbox is ready once it names itself the screen's window manager.
    const QDeadlineTimer Deadline(10000);
    while (!Deadline.hasExpired()) {
        if (Run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).value_or("").contains("window id"))
            return {};
        QThread::msleep(50);
    }
    return "openbox did not take the screen";
}

void XSession::Stop()
{
    for (QProcess *Process : {&FWindowManager, &FBus, &FXvfb})
        if (Process->state() != QProcess::NotRunning) {
            Process->terminate();
            Process->waitForFinished();
        }
}

void XSession::KillServer()
{
    FXvfb.kill();
    FXvfb.waitForFinished();
}

bool XSession::StartRadix(QProcess &Process, const QString &Program,
                          const QStringList &Arguments) const
{
    QProcessEnvironment Environment = FEnvironment;
    // Qt otherwise waits for a screen reader to ask before it answers.
    Environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    Process.setProcessEnvironment(Environment);
    Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Process.start(Program, Arguments);
    if (!Process.waitForStarted())
        return false;
    return WaitForTree(
               [](const AccessibleTree &Tree) {
                   return std::any_of(Tree.begin(), Tree.end(), [](const Accessible &A) {
                       return A.Role == "text" && A.Focused;
                   });
               },
               Process.processId())
        .has_value();
}

std::optional<QString> XSession::Run(const QString &Program, const QStringList &Arguments) const
{
    QProcess Tool;
    Tool.setProcessEnvironment(FEnvironment);
    Tool.start(Program, Arguments);
    if (!Tool.waitForFinished() || Tool.exitStatus() != QProcess::NormalExit ||
        Tool.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(Tool.readAllStandardOutput()).trimmed();
}

std::optional<QString> XSession::Xdotool(const QStringList &Arguments) const
{
    return Run("xdotool", Arguments);
}

std::optional<QString> XSession::MainWindowOf(const QProcess &Process) const
{
    return Xdotool({"search", "--sync", "--all", "--onlyvisible", "--pid",
                    QString::number(Process.processId()), "--name", FWindowTitle});
}

bool XSession::Activate(const QProcess &Process) const
{
    const std::optional<QString> Window = MainWindowOf(Process);
    return Window && Xdotool({"windowactivate", "--sync", *Window});
}

bool XSession::Click(const Accessible &Target) const
{
    const QPoint Centre = Target.Extents.center();
    return Xdotool({"mousemove", "--sync", QString::number(Centre.x()), QString::number(Centre.y()),
                    "click", "1"})
        .has_value();
}

AccessibleTree XSession::ReadTree(qint64 Pid) const
{
    QProcess Reader;
    Reader.setProcessEnvironment(FEnvironment);
    // A copy started through a link bears the link's name.
    QStringList Arguments = {ATSPI_TREE, Pid ? "*" : FApplicationName};
    if (Pid)
        Arguments << QString::number(Pid);
    Reader.start("/usr/bin/python3", Arguments);
    Reader.waitForFinished(20000);
    AccessibleTree Tree;
    while (Reader.canReadLine()) {
        const QJsonObject Line = QJsonDocument::fromJson(Reader.readLine()).object();
        const QJsonArray Box = Line["extents"].toArray();
        Tree.append({Line["role"].toString(), Line["name"].toString(), Line["text"].toString(),
                     QRect(Box[0].toInt(), Box[1].toInt(), Box[2].toInt(), Box[3].toInt()),
                     Line["focused"].toBool()});
    }
    return Tree;
}

std::optional<AccessibleTree>
XSession::WaitForTree(const std::function<bool(const AccessibleTree &)> &Condition,
                      qint64 Pid) const
{
    const QDeadlineTimer Deadline(10000);
    do {
        const AccessibleTree Tree = ReadTree(Pid);
        if (Condition(Tree))
            return Tree;
        QThread::msleep(100);
    } while (!Deadline.hasExpired());
    return std::nullopt;
}

const Accessible *FindAccessible(const AccessibleTree &Tree, const QString &Role,
                                 const QString &Name)
{
    for (const Accessible &A : Tree)
        if (A.Role == Role && (Name.isNull() || A.Name == Name))
            return &A;
    return nullptr;
}

QString ResultBeside(const AccessibleTree &Tree, const QString &Button)
{
    const Accessible *Pressed = FindAccessible(Tree, "push button", Button);
    if (!Pressed)
        return "(no button " + Button + ")";
    for (const Accessible &A : Tree)
        if (A.Role == "label" && A.Extents.top() == Pressed->Extents.top() &&
            A.Extents.left() > Pressed->Extents.right())
            return A.Name;
    return "(no result line)";
}
