// The built program in a real X server with a real window manager, driven by
// real key and mouse events, and read back the way a screen reader sees it.
#include "e2e/XSession.h"
#include "support/ExpectedMessage.h"

#include <QRegularExpression>
#include <QTest>

#include <csignal>

class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void startsAsDesigned();
    void converts_data();
    void converts();
    void showsErrorBox();
    void closesByWindowManager();
    void endsOnSignal_data();
    void endsOnSignal();

private:
    bool WaitForName(const QString &Name);

    XSession FSession{"Перевод чисел", "radix"};
    // The build's program, unless RADIX_PROGRAM names another copy (CI points
    // it at the one unpacked from the Debian package).
    const QString FProgram = qEnvironmentVariable("RADIX_PROGRAM", RADIX_PROGRAM);
    QProcess FRadix;
};

void TestEndToEnd::initTestCase()
{
    const QString Failure = FSession.Start();
    QVERIFY2(Failure.isEmpty(), qPrintable(Failure));
}

void TestEndToEnd::cleanup()
{
    if (FRadix.state() != QProcess::NotRunning) {
        FRadix.kill();
        FRadix.waitForFinished();
    }
}

bool TestEndToEnd::WaitForName(const QString &Name)
{
    return FSession
        .WaitForTree([&](const AccessibleTree &Tree) {
            return std::any_of(Tree.begin(), Tree.end(),
                               [&](const Accessible &A) { return A.Name == Name; });
        })
        .has_value();
}

void TestEndToEnd::startsAsDesigned()
{
    QVERIFY(FSession.StartRadix(FRadix, FProgram));
    const AccessibleTree Tree = FSession.ReadTree();
    QStringList Seen;
    for (const Accessible &A : Tree)
        if (A.Role == "text" || A.Role == "label" || A.Role == "push button")
            Seen << A.Role + ": " + A.Name;
    QCOMPARE(Seen, QStringList({"text: Введите число", "label: Введите число",
                                "push button: 2-ая система", "push button: 8-ая система",
                                "push button: 16-ая система", "label: ", "label: ", "label: "}));
    QCOMPARE(Tree.value(1).Role, QStringLiteral("frame"));
    QCOMPARE(Tree.value(1).Name, QStringLiteral("Перевод чисел"));

    // The client area's top-left, from the entry field's designed place.
    const QPoint Client = FindAccessible(Tree, "text")->Extents.topLeft() - QPoint(64, 104);
    // Buttons 48 px apart, each with its result line level with its top at x = 432.
    int ButtonTops = 0, LinesAt432 = 0;
    for (const Accessible &A : Tree) {
        if (A.Role == "push button") {
            QCOMPARE(A.Extents.left() - Client.x(), 248);
            QCOMPARE(A.Extents.size(), QSize(145, 33));
            QCOMPARE(A.Extents.top() - Client.y(), 88 + 48 * ButtonTops++);
            for (const Accessible &Line : Tree)
                if (Line.Role == "label" && Line.Extents.top() == A.Extents.top() &&
                    Line.Extents.left() - Client.x() == 432)
                    ++LinesAt432;
        }
    }
    QCOMPARE(LinesAt432, 3);
    QCOMPARE(ResultBeside(Tree, "2-ая система"), QString());

    // The window manager's frame: outer top-left and size as designed.
    const std::optional<QString> Window = FSession.MainWindowOf(FRadix);
    QVERIFY(Window);
    const QString Children = FSession.Run("xwininfo", {"-children", "-id", *Window}).value_or("");
    const QString Frame =
        QRegularExpression("Parent window id: (0x[0-9a-f]+)").match(Children).captured(1);
    const QString Info = FSession.Run("xwininfo", {"-id", Frame}).value_or("");
    const auto Field = [&](const char *Name) {
        return QRegularExpression(QString(Name) + ":\\s+(-?\\d+)").match(Info).captured(1).toInt();
    };
    QCOMPARE(QRect(Field("Absolute upper-left X"), Field("Absolute upper-left Y"), Field("Width"),
                   Field("Height")),
             QRect(192, 124, 695, 503));

    // The icon reaches the window manager in several sizes, so that a taskbar
    // and a switcher each find a sharp one.
    const QString Icons = FSession.Run("xprop", {"-id", *Window, "_NET_WM_ICON"}).value_or("");
    QList<int> Sizes;
    for (const QRegularExpressionMatch &Icon :
         QRegularExpression(R"(Icon \((\d+) x \1\))").globalMatch(Icons))
        Sizes << Icon.captured(1).toInt();
    std::sort(Sizes.begin(), Sizes.end());
    QCOMPARE(Sizes, QList<int>({16, 32, 48, 64}));
}

void TestEndToEnd::converts_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("how"); // mouse, space or enter
    QTest::addColumn<QString>("result");

    QTest::newRow("255 in base 2, mouse") << "255"
                                          << "2-ая система"
                                          << "mouse"
                                          << "11111111 ";
    QTest::newRow("255 in base 8, Space") << "255"
                                          << "8-ая система"
                                          << "space"
                                          << "377 ";
    QTest::newRow("255 in base 16, Enter") << "255"
                                           << "16-ая система"
                                           << "enter"
                                           << "FF ";
    QTest::newRow("hex entry") << "0x1a"
                               << "2-ая система"
                               << "mouse"
                               << "11010 ";
    QTest::newRow("minimum in base 16") << "-2147483648"
                                        << "16-ая система"
                                        << "mouse"
                                        << "-80000000 ";
    QTest::newRow("zero") << "0"
                          << "8-ая система"
                          << "mouse"
                          << "0 ";
}

void TestEndToEnd::converts()
{
    QFETCH(QString, entry);
    QFETCH(QString, button);
    QFETCH(QString, how);
    QFETCH(QString, result);

    if (FRadix.state() == QProcess::NotRunning)
        QVERIFY(FSession.StartRadix(FRadix, FProgram));
    const AccessibleTree Tree = FSession.ReadTree();

    QVERIFY(FSession.Click(*FindAccessible(Tree, "text")));
    QVERIFY(FSession.Xdotool({"key", "ctrl+a"}));
    QVERIFY(FSession.Xdotool({"type", "--delay", "20", "--", entry}));
    if (how == "mouse") {
        QVERIFY(FSession.Click(*FindAccessible(Tree, "push button", button)));
    } else {
        // Tab from the entry to the button, then press it from the keyboard.
        const QStringList Buttons = {"2-ая система", "8-ая система", "16-ая система"};
        for (int I = 0; I <= Buttons.indexOf(button); ++I)
            QVERIFY(FSession.Xdotool({"key", "Tab"}));
        QVERIFY(FSession.Xdotool({"key", how == "space" ? "space" : "Return"}));
    }

    const auto Shown = FSession.WaitForTree(
        [&](const AccessibleTree &T) { return ResultBeside(T, button) == result; });
    QVERIFY2(Shown, qPrintable("beside " + button + ": '" +
                               ResultBeside(FSession.ReadTree(), button) + "'"));
    QCOMPARE(FindAccessible(*Shown, "text")->Text, entry);
}

void TestEndToEnd::showsErrorBox()
{
    QVERIFY(FSession.StartRadix(FRadix, FProgram));
    QVERIFY(FSession.Xdotool({"type", "--delay", "20", "12abc"}));
    QVERIFY(FSession.Xdotool({"key", "Tab", "space"}));

    QVERIFY2(WaitForName(NotAnIntegerText("12abc")), "no error box with the message");
    const AccessibleTree Boxed = FSession.ReadTree();
    QVERIFY(std::any_of(Boxed.begin(), Boxed.end(), [](const Accessible &A) {
        return A.Role == "push button" && A.Name.contains("OK");
    }));
    QCOMPARE(ResultBeside(Boxed, "2-ая система"), QString());

    // Enter closes the box; the focus is back on the button that was pressed.
    QVERIFY(FSession.Xdotool({"key", "Return"}));
    const auto Back = FSession.WaitForTree([](const AccessibleTree &T) {
        const Accessible *Button = FindAccessible(T, "push button", "2-ая система");
        return Button && Button->Focused;
    });
    QVERIFY2(Back, "the focus did not return to the button");
    QCOMPARE(ResultBeside(*Back, "2-ая система"), QString());
    QCOMPARE(FRadix.state(), QProcess::Running);
}

void TestEndToEnd::closesByWindowManager()
{
    QVERIFY(FSession.StartRadix(FRadix, FProgram));
    // openbox closes the active window on Alt+F4, as desktops do.
    QVERIFY(FSession.Xdotool({"key", "alt+F4"}));
    QVERIFY(FRadix.waitForFinished(10000));
    QCOMPARE(FRadix.exitStatus(), QProcess::NormalExit);
    QCOMPARE(FRadix.exitCode(), 0);
}

void TestEndToEnd::endsOnSignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("errorBoxOpen");
    QTest::newRow("SIGTERM") << SIGTERM << false;
    QTest::newRow("SIGTERM, error box open") << SIGTERM << true;
    QTest::newRow("SIGHUP") << SIGHUP << false;
    QTest::newRow("SIGINT, error box open") << SIGINT << true;
}

void TestEndToEnd::endsOnSignal()
{
    QFETCH(int, signal);
    QFETCH(bool, errorBoxOpen);

    QVERIFY(FSession.StartRadix(FRadix, FProgram));
    if (errorBoxOpen) {
        QVERIFY(FSession.Xdotool({"key", "Tab", "space"}));
        QVERIFY(WaitForName(NotAnIntegerText("")));
    }
    ::kill(pid_t(FRadix.processId()), signal);
    QVERIFY(FRadix.waitForFinished(10000));
    QCOMPARE(FRadix.exitStatus(), QProcess::NormalExit);
    QCOMPARE(FRadix.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
