// The program as a process among others: two copies at once, started through
// odd names, asked for help without a display, and losing its X server.
#include "e2e/XSession.h"

#include <QDir>
#include <QTest>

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
    void unknownArgumentOpensWindow();
    void withoutDisplay_data();
    void withoutDisplay();
    void endsWhenXServerGoes();

private:
    // Converts Entry in base 2 in the copy Process and returns what it shows.
    QString ConvertInBase2(const QProcess &Process, const QString &Entry);
    bool CloseByWindowManager(QProcess &Process);

    XSession FSession{"Перевод чисел", "radix"};
};

void TestProcesses::initTestCase()
{
    const QString Failure = FSession.Start();
    QVERIFY2(Failure.isEmpty(), qPrintable(Failure));
}

QString TestProcesses::ConvertInBase2(const QProcess &Process, const QString &Entry)
{
    if (!FSession.Activate(Process))
        return "(window not activated)";
    const AccessibleTree Tree = FSession.ReadTree(Process.processId());
    const Accessible *Field = FindAccessible(Tree, "text");
    const Accessible *Button = FindAccessible(Tree, "push button", "2-ая система");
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
    QVERIFY(FSession.StartRadix(First, RADIX_PROGRAM));
    QVERIFY(FSession.StartRadix(Second, RADIX_PROGRAM));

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
    QVERIFY(::symlink(RADIX_PROGRAM, Link.constData()) == 0);

    // The shell finds the link by itself, so its name reaches exec byte for byte.
    QProcess Radix;
    QVERIFY(FSession.StartRadix(
        Radix, "/bin/sh",
        {"-c", R"(for f in "$0"/* "$0"/.[!.]*; do [ -e "$f" ] && exec "$f"; done; exit 127)",
         Folder.path()}));

    // The title is the error box's caption, as the window manager shows it.
    QVERIFY(FSession.Xdotool({"key", "Tab", "space"}));
    const auto Boxed = FSession.WaitForTree(
        [](const AccessibleTree &T) { return FindAccessible(T, "alert") != nullptr; },
        Radix.processId());
    QVERIFY2(Boxed, "no error box");
    QCOMPARE(FSession.Xdotool({"getactivewindow", "getwindowname"}), title);
    QVERIFY(FSession.Xdotool({"key", "Return"}));
    QVERIFY(CloseByWindowManager(Radix));
    // QTemporaryDir cannot name a file whose name is not text.
    ::unlink(Link.constData());
}

void TestProcesses::answersWithoutDisplay_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("firstLine");

    QTest::newRow("help") << "--help"
                          << "Usage: radix [Qt options]";
    QTest::newRow("version") << "--version"
                             << "radix " RADIX_VERSION;
}

void TestProcesses::answersWithoutDisplay()
{
    QFETCH(QString, argument);
    QFETCH(QString, firstLine);

    QProcess Radix;
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    for (const char *Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        Environment.remove(Name);
    Radix.setProcessEnvironment(Environment);
    DieWithTest(Radix);
    Radix.start(RADIX_PROGRAM, {argument});
    QVERIFY(Radix.waitForFinished(10000));
    QCOMPARE(Radix.exitStatus(), QProcess::NormalExit);
    QCOMPARE(Radix.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(Radix.readAllStandardOutput()).section('\n', 0, 0), firstLine);
    QCOMPARE(Radix.readAllStandardError(), QByteArray());
}

void TestProcesses::unknownArgumentOpensWindow()
{
    QProcess Radix;
    QVERIFY(FSession.StartRadix(Radix, RADIX_PROGRAM, {"--frobnicate"}));
    QCOMPARE(ConvertInBase2(Radix, "5"), QStringLiteral("101 "));
    QVERIFY(CloseByWindowManager(Radix));
}

void TestProcesses::withoutDisplay_data()
{
    QTest::addColumn<QString>("display");  // DISPLAY; null: unset
    QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM; null: unset
    QTest::addColumn<QString>("error");    // what it prints; null: it runs

    QTest::newRow("DISPLAY unset")
        << QString() << QString() << "radix: cannot open display: DISPLAY is not set\n";
    QTest::newRow("no server there")
        << ":199" << QString() << "radix: cannot open display \":199\"\n";
    QTest::newRow("X named, unreachable") << ":199"
                                          << "xcb"
                                          << "radix: cannot open display \":199\"\n";
    // Platforms that need no display go on working.
    QTest::newRow("offscreen") << QString() << "offscreen" << QString();
    QTest::newRow("offscreen, display unreachable") << ":199"
                                                    << "offscreen" << QString();
}

void TestProcesses::withoutDisplay()
{
    QFETCH(QString, display);
    QFETCH(QString, platform);
    QFETCH(QString, error);

    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    for (const char *Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        Environment.remove(Name);
    if (!display.isNull())
        Environment.insert("DISPLAY", display);
    if (!platform.isNull())
        Environment.insert("QT_QPA_PLATFORM", platform);
    QProcess Radix;
    Radix.setProcessEnvironment(Environment);
    DieWithTest(Radix);
    Radix.start(RADIX_PROGRAM, {});
    QVERIFY(Radix.waitForStarted());

    if (error.isNull()) {
        QVERIFY2(!Radix.waitForFinished(2000), "it did not keep running");
        Radix.terminate();
        QVERIFY(Radix.waitForFinished(10000));
        QCOMPARE(Radix.exitCode(), 0);
        return;
    }
    QVERIFY(Radix.waitForFinished(10000));
    // One line, and a plain exit: no abort, no core file.
    QCOMPARE(Radix.exitStatus(), QProcess::NormalExit);
    QCOMPARE(Radix.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(Radix.readAllStandardError()), error);
}

void TestProcesses::endsWhenXServerGoes()
{
    XSession Own{"Перевод чисел", "radix"};
    const QString Failure = Own.Start();
    QVERIFY2(Failure.isEmpty(), qPrintable(Failure));
    QProcess Radix;
    QVERIFY(Own.StartRadix(Radix, RADIX_PROGRAM));

    Own.KillServer();
    QVERIFY2(Radix.waitForFinished(5000), "still running five seconds after the X server went");
    QCOMPARE(Radix.exitStatus(), QProcess::NormalExit);
}

QTEST_GUILESS_MAIN(TestProcesses)
#include "tst_processes.moc"
