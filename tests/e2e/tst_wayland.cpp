// SPDX-License-Identifier: MIT
// The built program on Wayland, in a headless weston of the test's own,
// driven and read back through AT-SPI (Wayland lets no other client act on
// its window).
#include "e2e/WaylandSession.h"
#include "support/ExpectedMessage.h"

#include <QRegularExpression>
#include <QTest>

#include <csignal>

// Runs the built program in one compositor session that all the tests share, with a fresh program
// process for each test function and data row. A test sets the entry's text and presses buttons by
// their accessible names, then polls the accessibility tree until it shows the expected state,
// since the window changes in another process. FRadix is the one process object throughout, and
// its id tells the session which program's tree to read or act on. The session has to be up before
// a program starts, and cleanup() ends the program between tests.
class TestWayland : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void startsWithAppId();
    void converts_data();
    void converts();
    void errorBoxComesAndGoes();
    void endsOnSigterm_data();
    void endsOnSigterm();

private:
    bool WaitForErrorBox(bool Open);

    // Declared before FRadix, so it is destroyed after it: the process object goes while the
    // session still exists.
    WaylandSession FSession{"radix"};
    const QString FProgram = DesktopSession::Program();
    QProcess FRadix;
};

void TestWayland::initTestCase()
{
    // Start() reports failure as text, empty on success. A failed check here keeps QtTest from
    // running the test functions.
    const QString Failure = FSession.Start();
    QVERIFY2(Failure.isEmpty(), qPrintable(Failure));
}

void TestWayland::cleanup()
{
    // QtTest calls this after each data row too, and after a check that failed and returned early,
    // so no window or open error box carries over.
    EndProcess(FRadix);
}

bool TestWayland::WaitForErrorBox(bool Open)
{
    // One wait serves both directions: the predicate holds once the presence of an alert equals
    // Open. A wait that ends without that gives no tree, hence false.
    return FSession
        .WaitForTree(
            [Open](const AccessibleTree &Tree) {
                return (FindAccessible(Tree, Role::Alert) != nullptr) == Open;
            },
            FRadix.processId())
        .has_value();
}

void TestWayland::startsWithAppId()
{
    // The protocol as the program speaks it names the app id it asks for.
    QProcessEnvironment Environment = FSession.Environment();
    Environment.insert("WAYLAND_DEBUG", "1");
    // Qt otherwise exposes its accessibility tree only once the desktop reports assistive
    // technology in use.
    Environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    FRadix.setProcessEnvironment(Environment);
    DieWithTest(FRadix);
    FRadix.start(FProgram, {});
    QVERIFY2(FRadix.waitForStarted(), qPrintable(FRadix.errorString()));
    const auto Tree = FSession.WaitForTree(
        [](const AccessibleTree &T) { return FindAccessible(T, Role::Frame, "Перевод чисел"); },
        FRadix.processId());
    QVERIFY2(Tree, "no window");
    FRadix.terminate();
    // The trace goes to standard error, which is read only after the exit, so that it is complete.
    QVERIFY2(FRadix.waitForFinished(10000), qPrintable(FRadix.errorString()));
    const QString Protocol = QString::fromUtf8(FRadix.readAllStandardError());
    // Without a match captured(1) is empty, so a request that was never made fails the comparison
    // as well.
    QCOMPARE(QRegularExpression("set_app_id\\(\"([^\"]*)\"\\)").match(Protocol).captured(1),
             QStringLiteral(RADIX_APP_ID));
}

void TestWayland::converts_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("result");

    QTest::newRow("255 in base 2") << "255"
                                   << "2-ая система"
                                   << "11111111 ";
    // $1F is 31, that is 3 * 8 + 7, hence 37.
    QTest::newRow("hex entry in base 8") << "$1F"
                                         << "8-ая система"
                                         << "37 ";
    // The lowest 32-bit integer: its magnitude, 2^31, does not fit a signed 32-bit int, so
    // negating it first would overflow.
    QTest::newRow("minimum in base 16") << "-2147483648"
                                        << "16-ая система"
                                        << "-80000000 ";
}

void TestWayland::converts()
{
    QFETCH(QString, entry);
    QFETCH(QString, button);
    QFETCH(QString, result);

    if (FRadix.state() == QProcess::NotRunning)
        QVERIFY(FSession.StartRadix(FRadix, FProgram));
    QVERIFY(FSession.Act(FRadix.processId(), {"set-text", entry}));
    QVERIFY(FSession.Act(FRadix.processId(), {"press", button}));
    const auto Shown = FSession.WaitForTree(
        [&](const AccessibleTree &T) { return ResultBeside(T, button) == result; },
        FRadix.processId());
    QVERIFY2(Shown, qPrintable("beside " + button + ": '" +
                               ResultBeside(FSession.ReadTree(FRadix.processId()), button) + "'"));
    // Typed points into the tree held by Shown. The entry must still read as typed, "$1F" and not
    // 31.
    const Accessible *Typed = FindAccessible(*Shown, Role::Text);
    QVERIFY2(Typed, "no entry field");
    QCOMPARE(Typed->Text, entry);
}

void TestWayland::errorBoxComesAndGoes()
{
    QVERIFY(FSession.StartRadix(FRadix, FProgram));
    QVERIFY(FSession.Act(FRadix.processId(), {"set-text", "12abc"}));
    QVERIFY(FSession.Act(FRadix.processId(), {"press", "8-ая система"}));
    QVERIFY2(WaitForErrorBox(true), "no error box");
    const AccessibleTree Boxed = FSession.ReadTree(FRadix.processId());
    const Accessible *Box = FindAccessible(Boxed, Role::Alert);
    QVERIFY(Box);
    QVERIFY2(std::any_of(Boxed.begin(), Boxed.end(),
                         [](const Accessible &A) { return A.Name == NotAnIntegerText("12abc"); }),
             "the box does not say what was wrong");

    // Points into Boxed, as Box does, so that tree must outlive both. The name is matched in part,
    // then passed on whole to the press.
    const Accessible *Ok = nullptr;
    for (const Accessible &A : Boxed)
        if (A.Role == Role::PushButton && A.Name.contains("OK"))
            Ok = &A;
    QVERIFY(Ok);
    QVERIFY(FSession.Act(FRadix.processId(), {"press", Ok->Name}));
    QVERIFY2(WaitForErrorBox(false), "the error box stayed");

    // The window is the user's again: the entry takes text, a button converts.
    // (The headless compositor has no keyboard, so no control holds a focus
    // to return to.)
    QVERIFY(FSession.Act(FRadix.processId(), {"set-text", "12"}));
    // 12 is 1 * 8 + 4, hence "14 ".
    QVERIFY(FSession.Act(FRadix.processId(), {"press", "8-ая система"}));
    QVERIFY(FSession.WaitForTree(
        [](const AccessibleTree &T) { return ResultBeside(T, "8-ая система") == "14 "; },
        FRadix.processId()));
    QCOMPARE(FRadix.state(), QProcess::Running);
}

void TestWayland::endsOnSigterm_data()
{
    QTest::addColumn<bool>("errorBoxOpen");
    QTest::newRow("window alone") << false;
    QTest::newRow("error box open") << true;
}

void TestWayland::endsOnSigterm()
{
    QFETCH(bool, errorBoxOpen);

    QVERIFY(FSession.StartRadix(FRadix, FProgram));
    if (errorBoxOpen) {
        // No text is set first: what the entry holds at the start must itself be rejected for the
        // box to open.
        QVERIFY(FSession.Act(FRadix.processId(), {"press", "2-ая система"}));
        QVERIFY(WaitForErrorBox(true));
    }
    ::kill(pid_t(FRadix.processId()), SIGTERM);
    QVERIFY2(FRadix.waitForFinished(10000), qPrintable(FRadix.errorString()));
    // A process killed by the signal's default action would be reported as CrashExit, so this
    // passes only if the program catches SIGTERM and leaves by itself.
    QCOMPARE(FRadix.exitStatus(), QProcess::NormalExit);
    QCOMPARE(FRadix.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestWayland)
#include "tst_wayland.moc"
