// The built program in a real X server with a real window manager, driven by
// real key and mouse events, and read back the way a screen reader sees it.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <optional>

namespace {

// One object of the accessibility tree.
struct Accessible
{
    QString Role, Name, Text;
    // In screen coordinates, since Click passes the centre to xdotool's mousemove as it is.
    QRect Extents;
    bool Focused = false;
};

using Tree = QList<Accessible>;

} // namespace

// One X server, bus and window manager serve the whole run, while radix is started anew for each
// test function or data row, because cleanup kills what is left of it. Tests send input through
// Xdotool and then poll the accessibility tree with WaitForTree, as the program reacts in its own
// time.
class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void startsAsDesigned();
    void converts_data();
    void converts();
    void showsErrorBox();
    void closesByWindowManager();
    void endsOnSigterm_data();
    void endsOnSigterm();

private:
    QString StartDaemon(QProcess &Process, const QString &Program, const QStringList &Arguments);
    void StartRadix();
    Tree ReadTree() const;
    // Reads the tree until Condition holds for it, for up to ten seconds.
    std::optional<Tree> WaitForTree(const std::function<bool(const Tree &)> &Condition) const;
    void Xdotool(const QStringList &Arguments) const;
    void Click(const Accessible &Target) const;
    QString ResultBeside(const Tree &Objects, const QString &Button) const;

    QTemporaryDir FRuntimeDir;
    // Starts as a copy of the system environment and gains an entry as each service comes up, so a
    // process sees only what was inserted before it was started.
    QProcessEnvironment FEnvironment = QProcessEnvironment::systemEnvironment();
    QProcess FXvfb, FBus, FWindowManager, FRadix;
};

// Returns the first line of the program's standard output, trimmed, or an empty string if it did
// not start or wrote no full line in time. The callers take an empty string as failure.
QString TestEndToEnd::StartDaemon(QProcess &Process, const QString &Program,
                                  const QStringList &Arguments)
{
    Process.setProcessEnvironment(FEnvironment);
    // Keeps warnings on standard error out of the line read below, where they would pass for an
    // address.
    Process.setProcessChannelMode(QProcess::SeparateChannels);
    Process.start(Program, Arguments);
    if (!Process.waitForStarted(10000))
        return {};
    // Both daemons tell where they can be reached on their first line.
    while (!Process.canReadLine() && Process.waitForReadyRead(10000)) {
    }
    return QString::fromUtf8(Process.readLine()).trimmed();
}

void TestEndToEnd::initTestCase()
{
    // A session of our own: runtime folder, X server, bus and window manager.
    QVERIFY(FRuntimeDir.isValid());
    FEnvironment.insert("XDG_RUNTIME_DIR", FRuntimeDir.path());
    // With -displayfd 1 the server picks a free display itself and writes its number to standard
    // output. A line of "99" becomes DISPLAY=":99" below.
    const QString Display = StartDaemon(
        FXvfb, "Xvfb", {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    QVERIFY2(!Display.isEmpty(), "Xvfb did not start");
    FEnvironment.insert("DISPLAY", ":" + Display);

    // With --nofork the daemon stays our child process, so terminate() in cleanupTestCase reaches
    // it.
    const QString Bus = StartDaemon(
        FBus, "dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    QVERIFY2(!Bus.isEmpty(), "dbus-daemon did not start");
    FEnvironment.insert("DBUS_SESSION_BUS_ADDRESS", Bus);

    // openbox is not started through StartDaemon, which would wait for a first line of output; its
    // readiness is read from the root window instead.
    FWindowManager.setProcessEnvironment(FEnvironment);
    FWindowManager.start("openbox", {});
    QVERIFY(FWindowManager.waitForStarted());
    // openbox owns the screen's window-manager selection once it is ready.
    QTRY_VERIFY_WITH_TIMEOUT(
        [this] {
            // The macro evaluates this lambda again on each try, so each try runs a fresh xprop.
            QProcess Probe;
            Probe.setProcessEnvironment(FEnvironment);
            Probe.start("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
            Probe.waitForFinished();
            return Probe.readAll().contains("window id");
        }(),
        10000);
}

void TestEndToEnd::cleanupTestCase()
{
    // The reverse of the starting order: the X server goes last, as the window manager is its
    // client.
    for (QProcess *Process : {&FWindowManager, &FBus, &FXvfb}) {
        Process->terminate();
        Process->waitForFinished();
    }
}

void TestEndToEnd::cleanup()
{
    // Tests that check how radix ends have already waited for it; the others leave it running,
    // perhaps with an error box open, so it is killed rather than asked to close.
    if (FRadix.state() != QProcess::NotRunning) {
        FRadix.kill();
        FRadix.waitForFinished();
    }
}

void TestEndToEnd::StartRadix()
{
    // A copy, so that the accessibility setting goes to radix alone.
    QProcessEnvironment Environment = FEnvironment;
    // Qt otherwise waits for a screen reader to ask before it answers.
    Environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    FRadix.setProcessEnvironment(Environment);
    FRadix.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FRadix.start(RADIX_PROGRAM, {});
    QVERIFY(FRadix.waitForStarted());
    // Keys go to whatever has the focus, so typing may start only once the entry has it.
    // showsErrorBox relies on this and types without clicking first.
    const auto Ready = WaitForTree([](const Tree &Objects) {
        return std::any_of(Objects.begin(), Objects.end(),
                           [](const Accessible &A) { return A.Role == "text" && A.Focused; });
    });
    QVERIFY2(Ready, "the window did not come up with the entry focused");
}

// The script writes one JSON object per line, and the list keeps their order, which
// startsAsDesigned compares. If the script gives no output the tree is empty, and WaitForTree
// simply tries again.
Tree TestEndToEnd::ReadTree() const
{
    QProcess Reader;
    Reader.setProcessEnvironment(FEnvironment);
    Reader.start("/usr/bin/python3", {ATSPI_TREE, "radix"});
    Reader.waitForFinished(20000);
    Tree Objects;
    while (Reader.canReadLine()) {
        const QJsonObject Line = QJsonDocument::fromJson(Reader.readLine()).object();
        const QJsonArray Box = Line["extents"].toArray();
        Objects.append({Line["role"].toString(), Line["name"].toString(), Line["text"].toString(),
                        QRect(Box[0].toInt(), Box[1].toInt(), Box[2].toInt(), Box[3].toInt()),
                        Line["focused"].toBool()});
    }
    return Objects;
}

// Reads at least once and looks at the clock only after a failed try, so a slow last read still
// counts. An empty optional means the time ran out, which a caller can tell from an empty tree.
std::optional<Tree> TestEndToEnd::WaitForTree(const std::function<bool(const Tree &)> &Condition) const
{
    QDeadlineTimer Deadline(10000);
    do {
        const Tree Objects = ReadTree();
        if (Condition(Objects))
            return Objects;
        QTest::qWait(100);
    } while (!Deadline.hasExpired());
    return std::nullopt;
}

// Waits for xdotool to exit, so that successive calls send their events in order.
void TestEndToEnd::Xdotool(const QStringList &Arguments) const
{
    QProcess Tool;
    Tool.setProcessEnvironment(FEnvironment);
    Tool.start("xdotool", Arguments);
    QVERIFY(Tool.waitForFinished());
    QCOMPARE(Tool.exitCode(), 0);
}

void TestEndToEnd::Click(const Accessible &Target) const
{
    // A 145 by 33 button at (100, 50) has its inclusive corner at (244, 82), so the click lands on
    // (172, 66).
    const QPoint Centre = Target.Extents.center();
    // --sync holds the click back until the pointer has moved; otherwise it could land at the old
    // place.
    Xdotool({"mousemove", "--sync", QString::number(Centre.x()), QString::number(Centre.y()),
             "click", "1"});
}

// The text of the line that starts level with the button's top edge, right of it.
QString TestEndToEnd::ResultBeside(const Tree &Objects, const QString &Button) const
{
    // When nothing is found, the function returns a note in brackets. No expected result looks
    // like that, so the comparison fails and shows the reason.
    const auto Pressed = std::find_if(Objects.begin(), Objects.end(), [&](const Accessible &A) {
        return A.Role == "push button" && A.Name == Button;
    });
    if (Pressed == Objects.end())
        return "(no button " + Button + ")";
    // right() is the last column inside the button: with left 248 and width 145 it is 392, so a
    // label may start at 393.
    for (const Accessible &A : Objects)
        if (A.Role == "label" && A.Extents.top() == Pressed->Extents.top() &&
            A.Extents.left() > Pressed->Extents.right())
            return A.Name;
    return "(no result line)";
}

void TestEndToEnd::startsAsDesigned()
{
    StartRadix();
    const Tree Objects = ReadTree();
    QStringList Seen;
    for (const Accessible &A : Objects)
        if (A.Role == "text" || A.Role == "label" || A.Role == "push button")
            Seen << A.Role + ": " + A.Name;
    QCOMPARE(Seen, QStringList({"text: Введите число", "label: Введите число",
                                "push button: 2-ая система", "push button: 8-ая система",
                                "push button: 16-ая система", "label: ", "label: ", "label: "}));
    // value() gives an empty object if the tree is too short, so the comparison fails instead of
    // reading past the end.
    QCOMPARE(Objects.value(1).Name, QStringLiteral("Перевод чисел"));

    // The client area's top-left, from the entry field's designed place.
    const auto Entry = std::find_if(Objects.begin(), Objects.end(),
                                    [](const Accessible &A) { return A.Role == "text"; });
    // An entry at (114, 154) on the screen puts the client area at (50, 50), and the buttons must
    // then start at x = 298. This keeps the check free of where the window manager places the
    // window.
    const QPoint Client = Entry->Extents.topLeft() - QPoint(64, 104);
    for (const Accessible &A : Objects)
        if (A.Role == "push button") {
            QCOMPARE(A.Extents.left() - Client.x(), 248);
            QCOMPARE(A.Extents.size(), QSize(145, 33));
        }
    // Empty only if both the button and a label level with it were found, so this also checks that
    // the two line up.
    QCOMPARE(ResultBeside(Objects, "2-ая система"), QString());
}

void TestEndToEnd::converts_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("how"); // mouse, space or enter
    QTest::addColumn<QString>("result");

    // The results end in a space, which the comparison in converts includes.
    QTest::newRow("255 in base 2, mouse") << "255" << "2-ая система" << "mouse" << "11111111 ";
    QTest::newRow("255 in base 8, Space") << "255" << "8-ая система" << "space" << "377 ";
    QTest::newRow("255 in base 16, Enter") << "255" << "16-ая система" << "enter" << "FF ";
    // 0x1a is 26, that is 16 + 8 + 2, hence 11010.
    QTest::newRow("hex entry") << "0x1a" << "2-ая система" << "mouse" << "11010 ";
    // The lowest 32-bit integer: its magnitude, 80000000 in base 16, does not fit a signed int,
    // and the sign is written in front.
    QTest::newRow("minimum in base 16") << "-2147483648" << "16-ая система" << "mouse"
                                        << "-80000000 ";
    QTest::newRow("zero") << "0" << "8-ая система" << "mouse" << "0 ";
}

void TestEndToEnd::converts()
{
    QFETCH(QString, entry);
    QFETCH(QString, button);
    QFETCH(QString, how);
    QFETCH(QString, result);

    if (FRadix.state() == QProcess::NotRunning)
        StartRadix();
    Tree Objects = ReadTree();
    // A null name matches any object of the role, which is how the entry is found.
    const auto Find = [&](const QString &Role, const QString &Name) {
        return *std::find_if(Objects.begin(), Objects.end(), [&](const Accessible &A) {
            return A.Role == Role && (Name.isNull() || A.Name == Name);
        });
    };

    Click(Find("text", QString()));
    // Selects what the entry holds, so that typing replaces it.
    Xdotool({"key", "ctrl+a"});
    // The "--" ends the options; without it "-2147483648" would be read as one.
    Xdotool({"type", "--delay", "20", "--", entry});
    if (how == "mouse") {
        Click(Find("push button", button));
    } else {
        // Tab from the entry to the button, then press it from the keyboard.
        const QStringList Buttons = {"2-ая система", "8-ая система", "16-ая система"};
        // One Tab more than the index: one for base 2, two for base 8, three for base 16.
        for (int I = 0; I <= Buttons.indexOf(button); ++I)
            Xdotool({"key", "Tab"});
        Xdotool({"key", how == "space" ? "space" : "Return"});
    }

    const auto Shown = WaitForTree([&](const Tree &T) { return ResultBeside(T, button) == result; });
    // After a timeout the tree is read once more, so the message shows what stands there instead.
    QVERIFY2(Shown, qPrintable("beside " + button + ": '" + ResultBeside(ReadTree(), button) + "'"));
    const Tree After = *Shown;
    const auto Entry = std::find_if(After.begin(), After.end(),
                                    [](const Accessible &A) { return A.Role == "text"; });
    QCOMPARE(Entry->Text, entry);
}

void TestEndToEnd::showsErrorBox()
{
    StartRadix();
    Xdotool({"type", "--delay", "20", "12abc"});
    // One Tab leads from the entry to the base 2 button, and Space presses it.
    Xdotool({"key", "Tab", "space"});

    const auto Boxed = WaitForTree([](const Tree &T) {
        return std::any_of(T.begin(), T.end(), [](const Accessible &A) {
            return A.Name == "'12abc' is not a valid integer value.";
        });
    });
    QVERIFY2(Boxed, "no error box with the message");
    QVERIFY(std::any_of(Boxed->begin(), Boxed->end(), [](const Accessible &A) {
        return A.Role == "push button" && A.Name.contains("OK");
    }));
    // A rejected entry writes nothing to the result line.
    QCOMPARE(ResultBeside(*Boxed, "2-ая система"), QString());

    // Enter closes the box; the focus is back on the button that was pressed.
    Xdotool({"key", "Return"});
    const auto Back = WaitForTree([](const Tree &T) {
        return std::any_of(T.begin(), T.end(), [](const Accessible &A) {
            return A.Role == "push button" && A.Name == "2-ая система" && A.Focused;
        });
    });
    QVERIFY2(Back, "the focus did not return to the button");
    QCOMPARE(ResultBeside(*Back, "2-ая система"), QString());
    QVERIFY(FRadix.state() == QProcess::Running);
}

void TestEndToEnd::closesByWindowManager()
{
    StartRadix();
    // openbox closes the active window on Alt+F4, as desktops do.
    Xdotool({"key", "alt+F4"});
    QVERIFY(FRadix.waitForFinished(10000));
    QCOMPARE(FRadix.exitStatus(), QProcess::NormalExit);
    QCOMPARE(FRadix.exitCode(), 0);
}

void TestEndToEnd::endsOnSigterm_data()
{
    QTest::addColumn<bool>("errorBoxOpen");
    QTest::newRow("window only") << false;
    QTest::newRow("error box open") << true;
}

void TestEndToEnd::endsOnSigterm()
{
    QFETCH(bool, errorBoxOpen);

    StartRadix();
    if (errorBoxOpen) {
        // Nothing was typed, so the empty entry is rejected and the box quotes an empty string.
        Xdotool({"key", "Tab", "space"});
        QVERIFY(WaitForTree([](const Tree &T) {
            return std::any_of(T.begin(), T.end(), [](const Accessible &A) {
                return A.Name == "'' is not a valid integer value.";
            });
        }));
    }
    ::kill(pid_t(FRadix.processId()), SIGTERM);
    QVERIFY(FRadix.waitForFinished(10000));
    // A process that SIGTERM kills by its default action counts as CrashExit, so NormalExit shows
    // that radix handled the signal and left by itself, even from within the box's loop.
    QCOMPARE(FRadix.exitStatus(), QProcess::NormalExit);
    QCOMPARE(FRadix.exitCode(), 0);
}

// The test needs no display of its own, which matters because the X server only starts in
// initTestCase.
QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
