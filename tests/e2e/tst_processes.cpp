// SPDX-License-Identifier: MIT
// The program as a process among others: two copies at once, started through
// odd names, asked for help without a display, failing to start, ending on
// signals as the shell left them, and losing its X server.
#include "e2e/XSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <unistd.h>

class TestProcesses : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void twoCopiesConvertOnTheirOwn();
    void titleFromOddNames_data();
    void titleFromOddNames();
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
    void refusesUnknownOption_data();
    void refusesUnknownOption();
    void takesQtOptions_data();
    void takesQtOptions();
    void takesWhatQtTakes_data();
    void takesWhatQtTakes();
    void failsToStart_data();
    void failsToStart();
    void refusedByXServer_data();
    void refusedByXServer();
    void keepsIgnoredSignals_data();
    void keepsIgnoredSignals();
    void endsOnceOnRepeatedSignals_data();
    void endsOnceOnRepeatedSignals();
    void endsOnSignalWhileStarting();
    void endsWhenXServerGoes();

private:
    // Converts Entry in base 2 in the copy Process and returns what it shows.
    QString ConvertInBase2(const QProcess &Process, const QString &Entry);
    bool CloseByWindowManager(QProcess &Process);
    // Runs the program with Arguments in the bare environment, with the
    // session's display or none; false if it does not end.
    bool RunToEnd(QProcess &Radix, const QStringList &Arguments, bool Display);

    XSession FSession{"Перевод чисел", "radix"};
    const QString FProgram = DesktopSession::Program();
    // Holds an empty file in the place of a library the xcb plugin loads.
    QTemporaryDir FBroken;
    // The X authority files of a server that wants one.
    QTemporaryDir FAuthority;
};

namespace {
// Waits until Process waits for events: its main thread asleep in poll(),
// as its event loop is once it has started. False if it ends first or
// SessionDeadline passes.
bool WaitsForEvents(const QProcess &Process)
{
    const QDeadlineTimer Deadline(SessionDeadline);
    while (Process.state() == QProcess::Running && !Deadline.hasExpired()) {
        QFile Waiting(QString("/proc/%1/wchan").arg(Process.processId()));
        if (Waiting.open(QIODevice::ReadOnly) && Waiting.readAll().contains("poll"))
            return true;
        QThread::msleep(20);
    }
    return false;
}

// The test's environment without a display or a platform, in the locale
// radix's own lines are written for: in any other, Qt 6.8 warns of it
// before anything else is said.
QProcessEnvironment BareEnvironment()
{
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    for (const char *Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        Environment.remove(Name);
    Environment.insert("LC_ALL", "C.UTF-8");
    return Environment;
}
} // namespace

void TestProcesses::initTestCase()
{
    const QString Failure = FSession.Start();
    QVERIFY2(Failure.isEmpty(), qPrintable(Failure));

    const QString Library = "libxcb-icccm.so.4";
    QFile Empty(FBroken.filePath(Library));
    QVERIFY(Empty.open(QIODevice::WriteOnly));
}

QString TestProcesses::ConvertInBase2(const QProcess &Process, const QString &Entry)
{
    if (!FSession.Activate(Process))
        return "(window not activated)";
    const AccessibleTree Tree = FSession.ReadTree(Process.processId());
    const Accessible *Field = FindAccessible(Tree, Role::Text);
    const Accessible *Button = FindAccessible(Tree, Role::PushButton, "2-ая система");
    if (!Field || !Button)
        return "(no entry field or button)";
    FSession.Click(*Field);
    FSession.Xdotool({"key", "ctrl+a"});
    FSession.Xdotool({"type", "--delay", "20", "--", Entry});
    FSession.Click(*Button);
    const auto Shown = FSession.WaitForTree(
        [](const AccessibleTree &T) { return !ResultBeside(T, "2-ая система").isEmpty(); },
        Process.processId());
    return Shown ? ResultBeside(*Shown, "2-ая система") : "(no result)";
}

bool TestProcesses::CloseByWindowManager(QProcess &Process)
{
    FSession.Activate(Process);
    FSession.Xdotool({"key", "alt+F4"});
    return Process.waitForFinished(10000) && Process.exitStatus() == QProcess::NormalExit &&
           Process.exitCode() == 0;
}

void TestProcesses::twoCopiesConvertOnTheirOwn()
{
    QProcess First, Second;
    QVERIFY(FSession.StartRadix(First, FProgram));
    QVERIFY(FSession.StartRadix(Second, FProgram));

    QCOMPARE(ConvertInBase2(First, "5"), QStringLiteral("101 "));
    QCOMPARE(ConvertInBase2(Second, "6"), QStringLiteral("110 "));
    // Each keeps its own result.
    QCOMPARE(ResultBeside(FSession.ReadTree(First.processId()), "2-ая система"),
             QStringLiteral("101 "));
    QCOMPARE(ConvertInBase2(First, "7"), QStringLiteral("111 "));
    QCOMPARE(ResultBeside(FSession.ReadTree(Second.processId()), "2-ая система"),
             QStringLiteral("110 "));

    QVERIFY2(CloseByWindowManager(First), "the first copy did not end with code 0");
    QCOMPARE(Second.state(), QProcess::Running);
    QVERIFY2(CloseByWindowManager(Second), "the second copy did not end with code 0");
}

void TestProcesses::titleFromOddNames_data()
{
    QTest::addColumn<QByteArray>("name"); // the link's file name, as bytes
    QTest::addColumn<QString>("title");   // the error box's caption

    QTest::newRow("spaces") << QByteArray("My Radix App") << "My radix app";
    QTest::newRow("several dots") << QByteArray("Radix.Tool.v2.bin") << "Radix";
    // The title is empty; for a window without a title Qt shows the program's name.
    QTest::newRow("leading dot") << QByteArray(".Radix") << ".Radix";
    QTest::newRow("non-UTF-8 bytes") << QByteArray("RADIX\xff\xfe") << "Radix\uFFFD\uFFFD";
    QTest::newRow("255 bytes") << "R" + QByteArray(254, 'A') << "R" + QString(254, 'a');
}

void TestProcesses::titleFromOddNames()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, title);

    QTemporaryDir Folder;
    QVERIFY(Folder.isValid());
    const QByteArray Link = QFile::encodeName(Folder.path()) + '/' + name;
    QVERIFY(::symlink(QFile::encodeName(FProgram).constData(), Link.constData()) == 0);

    // The shell finds the link by itself, so its name reaches exec byte for byte.
    QProcess Radix;
    QVERIFY(FSession.StartRadix(
        Radix, "/bin/sh",
        {"-c", R"(for f in "$0"/* "$0"/.[!.]*; do [ -e "$f" ] && exec "$f"; done; exit 127)",
         Folder.path()}));

    // The title is the error box's caption, as the window manager shows it.
    QVERIFY(FSession.Xdotool({"key", "Tab", "space"}));
    const auto Boxed = FSession.WaitForTree(
        [](const AccessibleTree &T) { return FindAccessible(T, Role::Alert) != nullptr; },
        Radix.processId());
    QVERIFY2(Boxed, "no error box");
    QCOMPARE(FSession.Xdotool({"getactivewindow", "getwindowname"}), title);
    QVERIFY(FSession.Xdotool({"key", "Return"}));
    QVERIFY(CloseByWindowManager(Radix));
    // QTemporaryDir cannot name a file whose name is not text.
    ::unlink(Link.constData());
}

bool TestProcesses::RunToEnd(QProcess &Radix, const QStringList &Arguments, bool Display)
{
    QProcessEnvironment Environment = BareEnvironment();
    if (Display)
        Environment.insert("DISPLAY", FSession.Environment().value("DISPLAY"));
    Radix.setProcessEnvironment(Environment);
    DieWithTest(Radix);
    Radix.start(FProgram, Arguments);
    return WaitForProcess(Radix, true, SessionDeadline);
}

void TestProcesses::answersWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("display");      // whether a display is there, unused
    QTest::addColumn<QString>("firstLine"); // null: the help, which names both options
    QTest::addColumn<bool>("qtOptions");    // whether the help lists Qt's

    for (const bool Display : {false, true}) {
        const char *Where = Display ? ", display there" : "";
        for (const char *Help : {"--help", "-h", "-help"})
            QTest::addRow("%s%s", Help, Where)
                << QStringList{Help} << Display << QString() << false;
        QTest::addRow("--help-all%s", Where)
            << QStringList{"--help-all"} << Display << QString() << true;
        for (const char *Version : {"--version", "-v"})
            QTest::addRow("%s%s", Version, Where)
                << QStringList{Version} << Display << "radix " RADIX_VERSION << false;
    }
    // Qt's options are still on the command line then.
    QTest::newRow("-style Fusion --help")
        << QStringList{"-style", "Fusion", "--help"} << false << QString() << false;
    QTest::newRow("-reverse -v") << QStringList{"-reverse", "-v"} << false << "radix " RADIX_VERSION
                                 << false;
}

void TestProcesses::answersWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, display);
    QFETCH(QString, firstLine);
    QFETCH(bool, qtOptions);

    QProcess Radix;
    QVERIFY(RunToEnd(Radix, arguments, display));
    QCOMPARE(Radix.exitStatus(), QProcess::NormalExit);
    QCOMPARE(Radix.exitCode(), 0);
    const QString Output = QString::fromUtf8(Radix.readAllStandardOutput());
    if (firstLine.isNull()) {
        QVERIFY2(Output.contains("--help") && Output.contains("--version"), qPrintable(Output));
        QCOMPARE(Output.contains("--platform"), qtOptions);
    } else {
        QCOMPARE(Output.section('\n', 0, 0), firstLine);
    }
    QCOMPARE(Radix.readAllStandardError(), QByteArray());
}

void TestProcesses::refusesUnknownOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("display");
    QTest::addColumn<QString>("said"); // radix's line, less "radix: " and its close

    for (const bool Display : {true, false}) {
        const char *Where = Display ? "" : ", no display";
        QTest::addRow("--bogus%s", Where)
            << QStringList{"--bogus"} << Display << "unknown option \"--bogus\"";
        QTest::addRow("-bogus, with a value%s", Where)
            << QStringList{"-bogus=1"} << Display << "unknown option \"-bogus\"";
        QTest::addRow("after a Qt option%s", Where) << QStringList{"-style", "Fusion", "--bogus"}
                                                    << Display << "unknown option \"--bogus\"";
    }
    QTest::newRow("--version=1") << QStringList{"--version=1"} << false
                                 << "option \"--version\" takes no value";
    QTest::newRow("--help=x") << QStringList{"--help=x"} << false
                              << "option \"--help\" takes no value";
    QTest::newRow("-platform=offscreen")
        << QStringList{"-platform=offscreen"} << true
        << "option \"-platform\" takes its value as the next argument";
    QTest::newRow("-style, last") << QStringList{"-style"} << false
                                  << "option \"-style\" needs a value";
    QTest::newRow("an argument") << QStringList{"255"} << false << "unexpected argument \"255\"";
    // Escaped as a terminal shows it, however the escape is spelt.
    QTest::newRow("an escape in its name")
        << QStringList{"--bo\x1bgus"} << false << "unknown option \"--bo\\";
}

// One line and status 2, whatever Qt's options came with it; the program
// ends before it opens a display.
void TestProcesses::refusesUnknownOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, display);
    QFETCH(QString, said);

    QProcess Radix;
    QVERIFY(RunToEnd(Radix, arguments, display));
    QCOMPARE(Radix.exitStatus(), QProcess::NormalExit);
    QCOMPARE(Radix.exitCode(), 2);
    const QString Line = QString::fromUtf8(Radix.readAllStandardError());
    const QString Close = "; radix --help lists the options\n";
    QVERIFY2(Line.startsWith("radix: " + said) && Line.endsWith(Close), qPrintable(Line));
    QVERIFY2(std::none_of(Line.begin(), Line.end() - 1, [](QChar C) { return C < u' '; }),
             qPrintable(Line));
}

void TestProcesses::takesQtOptions_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("-style Fusion") << QStringList{"-style", "Fusion"};
    QTest::newRow("-reverse") << QStringList{"-reverse"};
    QTest::newRow("-display") << QStringList{"-display", FSession.Environment().value("DISPLAY")};
}

void TestProcesses::takesQtOptions()
{
    QFETCH(QStringList, arguments);

    QProcess Radix;
    QVERIFY(FSession.StartRadix(Radix, FProgram, arguments));
    QCOMPARE(ConvertInBase2(Radix, "5"), QStringLiteral("101 "));
    QVERIFY(CloseByWindowManager(Radix));
}

// Each of Qt's options as its documentation gives them, in every form a
// user may type: Qt's own reading of them, by a bare Qt program on the same
// Qt, is what radix takes and refuses.
void TestProcesses::takesWhatQtTakes_data()
{
    QTest::addColumn<QStringList>("arguments");

    const QString Display = FSession.Environment().value("DISPLAY");
    const std::pair<const char *, QString> Options[] = {
        {"platform", "xcb"},
        {"platformpluginpath", "/nonexistent"},
        {"platformtheme", "none"},
        {"plugin", "none"},
        {"qmljsdebugger", "port:0"},
        {"qwindowgeometry", "100x100"},
        {"qwindowicon", "none"},
        {"qwindowtitle", "Title"},
        {"reverse", {}},
        {"session", "none"},
        {"style", "Fusion"},
        {"stylesheet", "/dev/null"},
        {"widgetcount", {}},
        {"testability", {}},
        {"display", Display},
        {"geometry", "100x100"},
        {"title", "Title"},
        {"icon", "none"},
        {"name", "name"},
        {"visual", "33"},
        {"nograb", {}},
        {"dograb", {}},
    };
    for (const auto &[Name, Value] : Options) {
        const QString Option = QStringLiteral("-") + Name;
        const QStringList Given = Value.isNull() ? QStringList{Option} : QStringList{Option, Value};
        QTest::addRow("%s", qPrintable(Given.join(' '))) << Given;
        QStringList TwoDashes = Given;
        TwoDashes.first().prepend('-');
        QTest::addRow("%s", qPrintable(TwoDashes.join(' '))) << TwoDashes;
        QTest::addRow("%s=", qPrintable(Option))
            << QStringList{Option + "=" + (Value.isNull() ? "1" : Value)};
        if (!Value.isNull())
            QTest::addRow("%s, last", qPrintable(Option)) << QStringList{"-reverse", Option};
    }
    QTest::newRow("three dashes") << QStringList{"---style", "Fusion"};
    QTest::newRow("--") << QStringList{"--"};
    QTest::newRow("-") << QStringList{"-"};
}

void TestProcesses::takesWhatQtTakes()
{
    QFETCH(QStringList, arguments);

    QProcess Bare;
    Bare.setProcessEnvironment(FSession.Environment());
    DieWithTest(Bare);
    Bare.start(BARE_QT, arguments);
    QVERIFY2(Bare.waitForFinished(SessionDeadline), qPrintable(Bare.errorString()));
    QCOMPARE(Bare.exitCode(), 0);
    const QByteArray Left = Bare.readAllStandardOutput();

    // Without a display: what radix takes ends where the display is opened.
    const QString Display = FSession.Environment().value("DISPLAY");
    arguments.replaceInStrings(QRegularExpression("^" + QRegularExpression::escape(Display) + "$"),
                               ":199");
    QProcess Radix;
    QVERIFY(RunToEnd(Radix, arguments, false));
    const QByteArray Said = Radix.readAllStandardError();
    QVERIFY2(Radix.exitCode() == (Left.isEmpty() ? 1 : 2),
             qPrintable("Qt left \"" + Left.trimmed() + "\"; radix said: " + Said));
}

void TestProcesses::failsToStart_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment"); // NAME=VALUE, added to a bare one
    QTest::addColumn<QString>("error");           // radix's line; null: it runs
    QTest::addColumn<QString>("clue"); // in what Qt said, after it; null: nothing follows

    const QStringList None;
    QTest::newRow("DISPLAY unset")
        << None << None << "radix: cannot open display: DISPLAY is not set\n"
        << QString();
    QTest::newRow("no X server there")
        << None << QStringList{"DISPLAY=:199"} << "radix: cannot open display \":199\"\n"
        << QString();
    // A name is shown as one line whatever it holds, its escapes however
    // they are spelt: what follows the line's start is read apart.
    QTest::newRow("DISPLAY with a line break and an escape")
        << None << QStringList{"DISPLAY=x\ny\x1b[2J"} << "radix: cannot open display \"x\\ny\\"
        << QString();
    QTest::newRow("xcb named, unreachable")
        << None << QStringList{"DISPLAY=:199", "QT_QPA_PLATFORM=xcb"}
        << "radix: cannot open display \":199\"\n"
        << QString();
    QTest::newRow("-display named")
        << QStringList{"-display", ":198"} << QStringList{"DISPLAY=:199"}
        << "radix: cannot open display \":198\"\n"
        << QString();
    QTest::newRow("Wayland session, no compositor")
        << None << QStringList{"WAYLAND_DISPLAY=wayland-nothing", "XDG_SESSION_TYPE=wayland"}
        << "radix: cannot open Wayland display \"wayland-nothing\"; "
           "cannot open display: DISPLAY is not set\n"
        << QString();
    QTest::newRow("--platform wayland") << QStringList{"--platform", "wayland"} << None
                                        << "radix: cannot open Wayland display \"wayland-0\"\n"
                                        << QString();
    QTest::newRow("fallback list") << None
                                   << QStringList{"QT_QPA_PLATFORM=wayland;xcb",
                                                  "WAYLAND_DISPLAY=wayland-nothing", "DISPLAY=:199"}
                                   << "radix: cannot open Wayland display \"wayland-nothing\"; "
                                      "cannot open display \":199\"\n"
                                   << QString();
    QTest::newRow("unknown platform")
        << QStringList{"-platform", "bogus"} << None << "radix: no platform \"bogus\"\n"
        << QString();
    const QString Display = "DISPLAY=" + FSession.Environment().value("DISPLAY");
    // A library the plugin needs is broken: what Qt said names it.
    QTest::newRow("broken library")
        << None << QStringList{Display, "LD_LIBRARY_PATH=" + FBroken.path(), "QT_DEBUG_PLUGINS=1"}
        << "radix: cannot start the xcb platform\n"
        << "libxcb-icccm.so.4";
    // Platforms that need no display go on working.
    QTest::newRow("offscreen") << None << QStringList{"QT_QPA_PLATFORM=offscreen"} << QString()
                               << QString();
    QTest::newRow("offscreen, display unreachable")
        << None << QStringList{"QT_QPA_PLATFORM=offscreen", "DISPLAY=:199"} << QString()
        << QString();
}

void TestProcesses::failsToStart()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QString, error);
    QFETCH(QString, clue);

    QProcessEnvironment Environment = BareEnvironment();
    // A runtime folder, as every session has one; else the Wayland library
    // says so on a line of its own.
    Environment.insert("XDG_RUNTIME_DIR", FSession.Environment().value("XDG_RUNTIME_DIR"));
    for (const QString &Variable : environment)
        Environment.insert(Variable.section('=', 0, 0), Variable.section('=', 1));
    QProcess Radix;
    Radix.setProcessEnvironment(Environment);
    DieWithTest(Radix);
    Radix.start(FProgram, arguments);
    QVERIFY2(Radix.waitForStarted(), qPrintable(Radix.errorString()));

    if (error.isNull()) {
        QVERIFY2(WaitsForEvents(Radix), "it did not come to wait for events");
        QVERIFY2(HasMapped(Radix, "libqoffscreen"), "not on the offscreen platform");
        Radix.terminate();
        QVERIFY2(Radix.waitForFinished(10000), qPrintable(Radix.errorString()));
        QCOMPARE(Radix.exitCode(), 0);
        return;
    }
    QVERIFY2(Radix.waitForFinished(SessionDeadline),
             qPrintable("still starting: " + Radix.errorString()));
    // radix's line first, and a plain exit: no abort, no core file.
    QCOMPARE(Radix.exitStatus(), QProcess::NormalExit);
    const QString Said = QString::fromUtf8(Radix.readAllStandardError());
    QCOMPARE(Said.left(error.size()), error);
    if (!error.endsWith('\n'))
        QVERIFY2(Said.count('\n') == 1 && Said.endsWith("\"\n") &&
                     std::none_of(Said.begin(), Said.end() - 1, [](QChar C) { return C < u' '; }),
                 qPrintable(Said));
    else if (clue.isNull())
        QCOMPARE(Said, error);
    else
        QVERIFY2(Said.mid(error.size()).contains(clue), qPrintable(Said));
    QCOMPARE(Radix.exitCode(), 1);
}

namespace {
// An X authority file of one entry for every host and display (as xauth
// writes it: big-endian lengths), with the MIT-MAGIC-COOKIE-1 Cookie.
bool WriteAuthority(const QString &Path, const QByteArray &Cookie)
{
    QByteArray Entry;
    const auto Counted = [&Entry](const QByteArray &Field) {
        Entry.append(char(Field.size() >> 8)).append(char(Field.size() & 0xff)).append(Field);
    };
    Entry.append("\xff\xff", 2); // FamilyWild
    Counted({});                 // any address
    Counted({});                 // any display
    Counted("MIT-MAGIC-COOKIE-1");
    Counted(Cookie);
    QFile File(Path);
    return File.open(QIODevice::WriteOnly) && File.write(Entry) == Entry.size();
}
} // namespace

void TestProcesses::refusedByXServer_data()
{
    QTest::addColumn<QString>("authority"); // the client's XAUTHORITY

    QTest::newRow("no cookie") << "none";
    QTest::newRow("wrong cookie") << "wrong";
}

// An X server that wants authorisation and does not get it: radix's line
// names the display.
void TestProcesses::refusedByXServer()
{
    QFETCH(QString, authority);

    const QString Server = FAuthority.filePath("server-authority");
    const QString Client = FAuthority.filePath("client-authority");
    QVERIFY(WriteAuthority(Server, QByteArray(16, '\x5a')));
    QVERIFY(WriteAuthority(Client, QByteArray(16, '\x17')));
    QProcess Xvfb;
    DieWithTest(Xvfb);
    Xvfb.start("Xvfb", {"-displayfd", "1", "-auth", Server, "-nolisten", "tcp"});
    QVERIFY2(Xvfb.waitForStarted(), qPrintable(Xvfb.errorString()));
    while (!Xvfb.canReadLine() && Xvfb.waitForReadyRead(SessionDeadline)) {
    }
    const QString Display = ":" + QString::fromUtf8(Xvfb.readLine()).trimmed();
    QVERIFY(Display.size() > 1);

    QProcessEnvironment Environment = FSession.Environment();
    Environment.insert("DISPLAY", Display);
    Environment.insert("LC_ALL", "C.UTF-8");
    Environment.insert("XAUTHORITY",
                       authority == "none" ? FAuthority.filePath("no-such-authority") : Client);
    QProcess Radix;
    Radix.setProcessEnvironment(Environment);
    DieWithTest(Radix);
    Radix.start(FProgram, {});
    QVERIFY2(Radix.waitForFinished(SessionDeadline),
             qPrintable("it did not end: " + Radix.errorString()));
    // The X library tells the server's reason on lines of its own, before.
    const QString Said = QString::fromUtf8(Radix.readAllStandardError());
    QVERIFY2(Said.endsWith("\nradix: cannot open display \"" + Display + "\"\n"), qPrintable(Said));
    QCOMPARE(Radix.exitStatus(), QProcess::NormalExit);
    QCOMPARE(Radix.exitCode(), 1);
    EndProcess(Xvfb);
}

void TestProcesses::keepsIgnoredSignals_data()
{
    QTest::addColumn<QString>("ignored"); // as the shell that starts it left it
    QTest::addColumn<int>("signal");

    QTest::newRow("SIGHUP ignored, as by nohup") << "HUP" << SIGHUP;
    QTest::newRow("SIGINT ignored, as for a background job of sh") << "INT" << SIGINT;
    QTest::newRow("SIGTERM") << QString() << SIGTERM;
    QTest::newRow("SIGHUP") << QString() << SIGHUP;
    QTest::newRow("SIGINT") << QString() << SIGINT;
}

void TestProcesses::keepsIgnoredSignals()
{
    QFETCH(QString, ignored);
    QFETCH(int, signal);

    QProcess Radix;
    QVERIFY(FSession.StartRadix(
        Radix, "/bin/sh",
        {"-c", "trap '' " + (ignored.isEmpty() ? "0" : ignored) + "; exec \"$0\"", FProgram}));
    ::kill(pid_t(Radix.processId()), signal);
    if (!ignored.isEmpty()) {
        // A signal is taken before the program's next answer: it still
        // answers, so the signal changed nothing.
        QVERIFY2(!FSession.ReadTree(Radix.processId()).isEmpty(), "an ignored signal ended it");
        QCOMPARE(Radix.state(), QProcess::Running);
        ::kill(pid_t(Radix.processId()), SIGTERM);
    }
    QVERIFY2(Radix.waitForFinished(10000), qPrintable(Radix.errorString()));
    QCOMPARE(Radix.exitStatus(), QProcess::NormalExit);
    QCOMPARE(Radix.exitCode(), 0);
}

void TestProcesses::endsOnceOnRepeatedSignals_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("then"); // sent again and again until the program has gone

    QTest::newRow("SIGTERM, then SIGTERM") << SIGTERM << SIGTERM;
    QTest::newRow("SIGHUP, then SIGTERM") << SIGHUP << SIGTERM;
}

// A session that ends sends its signals back to back: once the first has
// begun the end, the others change nothing, all the way out.
void TestProcesses::endsOnceOnRepeatedSignals()
{
    QFETCH(int, first);
    QFETCH(int, then);

    QProcess Radix;
    QVERIFY(FSession.StartRadix(Radix, FProgram));
    const pid_t Pid = pid_t(Radix.processId());
    ::kill(Pid, first);
    const QDeadlineTimer Deadline(SessionDeadline);
    while (!Radix.waitForFinished(1) && !Deadline.hasExpired())
        ::kill(Pid, then);
    QVERIFY2(Radix.state() == QProcess::NotRunning, "still running");
    QCOMPARE(Radix.exitStatus(), QProcess::NormalExit);
    QCOMPARE(Radix.exitCode(), 0);
}

// A session bus that takes the connection and never answers: Qt's
// accessibility waits on it while the window is made.
void TestProcesses::endsOnSignalWhileStarting()
{
    QTemporaryDir Folder;
    QLocalServer Mute;
    QVERIFY(Mute.listen(Folder.filePath("bus")));
    QProcess Radix;
    QProcessEnvironment Environment = FSession.Environment();
    Environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + Folder.filePath("bus"));
    Environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    Radix.setProcessEnvironment(Environment);
    DieWithTest(Radix);
    Radix.start(FProgram, {});
    QVERIFY2(Radix.waitForStarted(), qPrintable(Radix.errorString()));
    // It has come as far as the bus, which it now waits on.
    QVERIFY2(Mute.waitForNewConnection(SessionDeadline), "it never asked the bus");
    QCOMPARE(Radix.state(), QProcess::Running);
    ::kill(pid_t(Radix.processId()), SIGTERM);
    QVERIFY2(Radix.waitForFinished(2000),
             qPrintable("SIGTERM did not end it within two seconds: " + Radix.errorString()));
    QCOMPARE(Radix.exitStatus(), QProcess::NormalExit);
    QCOMPARE(Radix.exitCode(), 0);
}

void TestProcesses::endsWhenXServerGoes()
{
    XSession Own{"Перевод чисел", "radix"};
    const QString Failure = Own.Start();
    QVERIFY2(Failure.isEmpty(), qPrintable(Failure));
    QProcess Radix;
    QVERIFY(Own.StartRadix(Radix, FProgram));

    Own.KillServer();
    QVERIFY2(
        Radix.waitForFinished(5000),
        qPrintable("still running five seconds after the X server went: " + Radix.errorString()));
    QCOMPARE(Radix.exitStatus(), QProcess::NormalExit);
}

QTEST_GUILESS_MAIN(TestProcesses)
#include "tst_processes.moc"
