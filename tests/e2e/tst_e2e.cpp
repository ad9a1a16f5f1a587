// SPDX-License-Identifier: MIT
// The built program in a real X server with a real window manager, driven by
// real key and mouse events, and read back the way a screen reader sees it.
#include "e2e/XSession.h"
#include "support/ExpectedMessage.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTemporaryFile>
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
    void errorBoxShowsPastedLineBreak();
    void middleClickPastesWithinBound();
    void copiesResult_data();
    void copiesResult();
    void announcesResult();
    void completesStartupNotification();
    void fitsScreen_data();
    void fitsScreen();
    void closes_data();
    void closes();
    void endsOnSignal_data();
    void endsOnSignal();

private:
    bool WaitForName(const QString &Name);
    // Types Entry, tabs to the button of base 16 and presses Space; returns
    // the result line shown.
    std::optional<Accessible> ConvertInBase16(const QString &Entry);
    // What xclip reads of an X selection ("clipboard", "primary").
    QString Selection(const QString &Which);

    XSession FSession{"Перевод чисел", "radix"};
    const QString FProgram = DesktopSession::Program();
    QProcess FRadix;
};

void TestEndToEnd::initTestCase()
{
    const QString Failure = FSession.Start();
    QVERIFY2(Failure.isEmpty(), qPrintable(Failure));
}

void TestEndToEnd::cleanup()
{
    EndProcess(FRadix);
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
    const auto Seen = [](Role Role, const QString &Name) {
        return QString("%1 %2").arg(int(Role)).arg(Name);
    };
    QStringList Controls;
    for (const Accessible &A : Tree)
        if (A.Role == Role::Text || A.Role == Role::Label || A.Role == Role::PushButton)
            Controls << Seen(A.Role, A.Name);
    QCOMPARE(
        Controls,
        QStringList({Seen(Role::Text, "Введите число"), Seen(Role::Label, "Введите число"),
                     Seen(Role::PushButton, "2-ая система"), Seen(Role::PushButton, "8-ая система"),
                     Seen(Role::PushButton, "16-ая система"), Seen(Role::Label, ""),
                     Seen(Role::Label, ""), Seen(Role::Label, "")}));
    QCOMPARE(Tree.value(1).Role, Role::Frame);
    QCOMPARE(Tree.value(1).Name, QStringLiteral("Перевод чисел"));

    // The client area's top-left, from the entry field's designed place.
    const Accessible *Entry = FindAccessible(Tree, Role::Text);
    QVERIFY2(Entry, "no entry field");
    const QPoint Client = Entry->Extents.topLeft() - QPoint(64, 104);
    // Buttons 48 px apart, each with its result line level with its top at x = 432.
    int ButtonTops = 0, LinesAt432 = 0;
    for (const Accessible &A : Tree) {
        if (A.Role == Role::PushButton) {
            QCOMPARE(A.Extents.left() - Client.x(), 248);
            QCOMPARE(A.Extents.size(), QSize(145, 33));
            QCOMPARE(A.Extents.top() - Client.y(), 88 + 48 * ButtonTops++);
            for (const Accessible &Line : Tree)
                if (Line.Role == Role::Label && Line.Extents.top() == A.Extents.top() &&
                    Line.Extents.left() - Client.x() == 432)
                    ++LinesAt432;
        }
    }
    QCOMPARE(LinesAt432, 3);
    QCOMPARE(ResultBeside(Tree, "2-ая система"), QString());

    // The window manager's frame: outer top-left and size as the form gives them.
    QCOMPARE(FSession.FrameOf(FRadix), QRect(192, 124, 695, 503));
    const std::optional<QString> Window = FSession.MainWindowOf(FRadix);
    QVERIFY(Window);

    // The icon reaches the window manager in several sizes, so that a taskbar
    // and a switcher each find a sharp one; it comes just after the window.
    QList<int> Sizes;
    const QDeadlineTimer IconDeadline(SessionDeadline);
    while (Sizes.isEmpty() && !IconDeadline.hasExpired()) {
        const QString Icons = FSession.Run("xprop", {"-id", *Window, "_NET_WM_ICON"}).value_or("");
        for (const QRegularExpressionMatch &Icon :
             QRegularExpression(R"(Icon \((\d+) x \1\))").globalMatch(Icons))
            Sizes << Icon.captured(1).toInt();
    }
    std::sort(Sizes.begin(), Sizes.end());
    QCOMPARE(Sizes, QList<int>({RADIX_WINDOW_ICON_SIZES}));
    // Read by Qt's own PNG reader: no image plugin was loaded to guess the format.
    QVERIFY(FRadix.state() == QProcess::Running);
    QVERIFY(!HasMapped(FRadix, "/imageformats/"));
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
    const Accessible *Entry = FindAccessible(Tree, Role::Text);
    const Accessible *Button = FindAccessible(Tree, Role::PushButton, button);
    QVERIFY2(Entry, "no entry field");
    QVERIFY2(Button, qPrintable("no button " + button));

    QVERIFY(FSession.Click(*Entry));
    QVERIFY(FSession.Xdotool({"key", "ctrl+a"}));
    QVERIFY(FSession.Xdotool({"type", "--delay", "20", "--", entry}));
    if (how == "mouse") {
        QVERIFY(FSession.Click(*Button));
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
    const Accessible *Typed = FindAccessible(*Shown, Role::Text);
    QVERIFY2(Typed, "no entry field");
    QCOMPARE(Typed->Text, entry);
}

void TestEndToEnd::showsErrorBox()
{
    QVERIFY(FSession.StartRadix(FRadix, FProgram));
    QVERIFY(FSession.Xdotool({"type", "--delay", "20", "12abc"}));
    QVERIFY(FSession.Xdotool({"key", "Tab", "space"}));

    QVERIFY2(WaitForName(NotAnIntegerText("12abc")), "no error box with the message");
    const AccessibleTree Boxed = FSession.ReadTree();
    QVERIFY(std::any_of(Boxed.begin(), Boxed.end(), [](const Accessible &A) {
        return A.Role == Role::PushButton && A.Name.contains("OK");
    }));
    QCOMPARE(ResultBeside(Boxed, "2-ая система"), QString());

    // Enter closes the box; the focus is back on the button that was pressed.
    QVERIFY(FSession.Xdotool({"key", "Return"}));
    const auto Back = FSession.WaitForTree([](const AccessibleTree &T) {
        const Accessible *Button = FindAccessible(T, Role::PushButton, "2-ая система");
        return Button && Button->Focused;
    });
    QVERIFY2(Back, "the focus did not return to the button");
    QCOMPARE(ResultBeside(*Back, "2-ая система"), QString());
    QCOMPARE(FRadix.state(), QProcess::Running);
}

void TestEndToEnd::errorBoxShowsPastedLineBreak()
{
    QVERIFY(FSession.StartRadix(FRadix, FProgram));
    QVERIFY(FSession.Run("sh", {"-c", "printf '4\\n2' | xclip -selection clipboard"}));
    QVERIFY(FSession.Xdotool({"key", "ctrl+v", "Tab", "space"}));
    // The break shows as its code point, and what a screen reader reads of
    // the box says the same.
    QVERIFY2(WaitForName("'4‹U+000A›2' is not a valid integer value."),
             "no error box with the line break shown");
}

// The primary selection pasted with the middle button, as X11 users do: one
// that would pass the entry's bound is refused, one that fills it is taken,
// and the keys undo it and the typing before it, and redo both.
void TestEndToEnd::middleClickPastesWithinBound()
{
    constexpr int Bound = 32767;
    QVERIFY(FSession.StartRadix(FRadix, FProgram));
    QVERIFY(FSession.Xdotool({"type", "--delay", "20", "12"}));
    const auto EntryIs = [&](const QString &Text) {
        return FSession
            .WaitForTree([&](const AccessibleTree &T) {
                const Accessible *Entry = FindAccessible(T, Role::Text);
                return Entry && Entry->Text == Text;
            })
            .has_value();
    };
    QVERIFY(EntryIs("12"));
    const AccessibleTree Tree = FSession.ReadTree();
    const Accessible *Entry = FindAccessible(Tree, Role::Text);
    QVERIFY(Entry);
    // Clear of the text, so that the caret stays at its end.
    const QPoint Click = Entry->Extents.center() + QPoint(Entry->Extents.width() / 4, 0);
    const auto PasteSelection = [&](int Digits) {
        QTemporaryFile Selected;
        if (!Selected.open() || Selected.write(QByteArray(Digits, '7')) != Digits)
            return false;
        Selected.close();
        return FSession.Run("xclip", {"-selection", "primary", "-i", Selected.fileName()}) &&
               FSession.Xdotool({"mousemove", QString::number(Click.x()),
                                 QString::number(Click.y()), "click", "2"});
    };
    QVERIFY(PasteSelection(Bound - 1));
    QVERIFY(PasteSelection(Bound - 2));
    // Had the first been cut short and taken, the second would not fit.
    const QString Full = "12" + QString(Bound - 2, '7');
    QVERIFY2(EntryIs(Full), "the paste up to the bound was not taken whole");

    QVERIFY(FSession.Xdotool({"key", "ctrl+z"}));
    QVERIFY2(EntryIs("12"), "the paste was not undone");
    QVERIFY(FSession.Xdotool({"key", "ctrl+z"}));
    QVERIFY2(EntryIs(""), "the typing before the paste was not undone");
    QVERIFY(FSession.Xdotool({"key", "ctrl+shift+z"}));
    QVERIFY2(EntryIs("12"), "the typing was not redone");
    QVERIFY(FSession.Xdotool({"key", "ctrl+shift+z"}));
    QVERIFY2(EntryIs(Full), "the paste was not redone");
}

std::optional<Accessible> TestEndToEnd::ConvertInBase16(const QString &Entry)
{
    if (!FSession.StartRadix(FRadix, FProgram) ||
        !FSession.Xdotool({"type", "--delay", "20", "--", Entry}) ||
        !FSession.Xdotool({"key", "Tab", "Tab", "Tab", "space"}))
        return std::nullopt;
    const auto Shown = FSession.WaitForTree(
        [](const AccessibleTree &T) { return !ResultBeside(T, "16-ая система").isEmpty(); });
    if (!Shown)
        return std::nullopt;
    if (const Accessible *Line =
            FindAccessible(*Shown, Role::Label, ResultBeside(*Shown, "16-ая система")))
        return *Line;
    return std::nullopt;
}

QString TestEndToEnd::Selection(const QString &Which)
{
    // The owner answers once its loop has seen the key or the click.
    for (int Try = 0; Try < 50; ++Try) {
        const auto Text = FSession.Run("xclip", {"-o", "-selection", Which});
        if (Text && *Text != "kept")
            return *Text;
        QTest::qWait(100);
    }
    return "kept";
}

void TestEndToEnd::copiesResult_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("selection"); // the X selection it lands in

    QTest::newRow("Ctrl+C on the button") << "ctrl+c"
                                          << "clipboard";
    QTest::newRow("the line's menu, by its keys") << "menu"
                                                  << "clipboard";
    QTest::newRow("double click on the line") << "double click"
                                              << "primary";
}

void TestEndToEnd::copiesResult()
{
    QFETCH(QString, how);
    QFETCH(QString, selection);

    QVERIFY(FSession.Run("sh", {"-c", "printf kept | xclip -selection " + selection}));
    const std::optional<Accessible> Line = ConvertInBase16("-255");
    QVERIFY2(Line, "no result");
    QCOMPARE(Line->Name, QStringLiteral("-FF "));

    if (how == "ctrl+c") {
        QVERIFY(FSession.Xdotool({"key", "ctrl+c"}));
    } else if (how == "menu") {
        QVERIFY(FSession.Click(*Line, 3));
        // The menu is a window of its own beside the main one; its first
        // item is the copy.
        QVERIFY2(FSession.WaitForWindows(FRadix, 2), "no menu");
        QVERIFY(FSession.Xdotool({"key", "Down", "Return"}));
    } else {
        QVERIFY(FSession.Click(*Line, 1, 2));
    }
    QCOMPARE(Selection(selection), QStringLiteral("-FF"));
    // The focus stays on the button; the line takes none.
    const AccessibleTree After = FSession.ReadTree();
    const Accessible *Button = FindAccessible(After, Role::PushButton, "16-ая система");
    QVERIFY(Button && Button->Focused);
}

void TestEndToEnd::announcesResult()
{
    QProcess Listener;
    QVERIFY(FSession.Listen(Listener, {"object:property-change:accessible-description"}));
    const std::optional<Accessible> Line = ConvertInBase16("255");
    QVERIFY2(Line, "no result");

    // The focused button tells of its new description (read below) as the
    // result comes.
    bool Heard = false;
    for (int Wait = 0; !Heard && Wait < 50; ++Wait) {
        Listener.waitForReadyRead(200);
        while (Listener.canReadLine()) {
            const QString Event = QString::fromUtf8(Listener.readLine());
            Heard = Heard || Event.contains("\"name\": \"16-ая система\"");
        }
    }
    Listener.kill();
    Listener.waitForFinished();
    QVERIFY2(Heard, "no description change on the button");

    const AccessibleTree Tree = FSession.ReadTree();
    const Accessible *Button = FindAccessible(Tree, Role::PushButton, "16-ая система");
    QVERIFY(Button && Button->Focused);
    QCOMPARE(Button->Description, QStringLiteral("FF"));
    QCOMPARE(Button->Text, QStringLiteral("FF"));
    // The line describes the button; it does not name it.
    for (const auto &[Relation, Target] : Button->Relations)
        QVERIFY2(Relation != Relation::LabelledBy, qPrintable(Target));
    const Accessible *Result = FindAccessible(Tree, Role::Label, "FF ");
    QVERIFY(Result && Result->Relations.isEmpty());
    const Accessible *Entry = FindAccessible(Tree, Role::Text);
    QVERIFY2(Entry, "no entry field");
    QVERIFY(Entry->Description.contains("шестнадцатеричное"));
}

// Started by a launcher that shows a busy cursor (the desktop entry says
// StartupNotify), the program tells it that it is up once its window maps.
void TestEndToEnd::completesStartupNotification()
{
    // The messages that launchers listen for go to the root window.
    QProcess Root;
    Root.setProcessEnvironment(FSession.Environment());
    DieWithTest(Root);
    Root.start("stdbuf", {"-oL", "xev", "-root", "-event", "property"});
    QVERIFY2(Root.waitForStarted(), qPrintable(Root.errorString()));
    // It listens once it sees a property of the root window change.
    QByteArray Seen;
    for (int Wait = 0; Wait < 50 && !Seen.contains("_RADIX_TEST"); ++Wait) {
        FSession.Run("xprop", {"-root", "-f", "_RADIX_TEST", "8s", "-set", "_RADIX_TEST", "1"});
        Root.waitForReadyRead(100);
        Seen += Root.readAll();
    }
    QVERIFY2(Seen.contains("_RADIX_TEST"), "xev does not listen");

    QVERIFY(
        FSession.StartRadix(FRadix, FProgram, {}, {{"DESKTOP_STARTUP_ID", "radix-test_TIME0"}}));
    for (int Wait = 0; Wait < 50 && !Seen.contains("_NET_STARTUP_INFO_BEGIN"); ++Wait) {
        Root.waitForReadyRead(100);
        Seen += Root.readAll();
    }
    EndProcess(Root);
    QVERIFY2(Seen.contains("_NET_STARTUP_INFO_BEGIN"), "no start-up message on the root window");
}

void TestEndToEnd::fitsScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("scale"); // QT_SCALE_FACTOR

    QTest::newRow("1280x1024") << QSize(1280, 1024) << "1";
    QTest::newRow("800x600") << QSize(800, 600) << "1";
    QTest::newRow("1280x1024 at 1.5") << QSize(1280, 1024) << "1.5";
    QTest::newRow("1280x1024 at 2") << QSize(1280, 1024) << "2";
}

void TestEndToEnd::fitsScreen()
{
    QFETCH(QSize, screen);
    QFETCH(QString, scale);

    XSession Own{"Перевод чисел", "radix", screen};
    const QString Failure = Own.Start();
    QVERIFY2(Failure.isEmpty(), qPrintable(Failure));
    QProcess Radix;
    QVERIFY(Own.StartRadix(Radix, FProgram, {}, {{"QT_SCALE_FACTOR", scale}}));
    const QRect Screen(QPoint(0, 0), screen);
    const QRect Designed(192, 124, 695, 503);
    const QRect Frame = Own.FrameOf(Radix);
    if (scale == "1" && Screen.contains(Designed))
        QCOMPARE(Frame, Designed);
    QVERIFY2(Screen.contains(Frame), qPrintable(QString("frame %1,%2 %3x%4")
                                                    .arg(Frame.x())
                                                    .arg(Frame.y())
                                                    .arg(Frame.width())
                                                    .arg(Frame.height())));

    // Every control can be reached: in the window, or scrolled to. (Qt
    // tells a screen reader where things are in its scaled pixels.)
    const AccessibleTree Tree = Own.ReadTree(Radix.processId());
    const auto OnScreen = [&](const Accessible &A) {
        const QRectF Extents = A.Extents;
        const qreal Scale = scale.toDouble();
        return QRectF(Extents.topLeft() * Scale, Extents.size() * Scale).toRect();
    };
    const bool Scrolls = std::any_of(Tree.begin(), Tree.end(), [&](const Accessible &A) {
        return A.Role == Role::ScrollBar && !A.Extents.isEmpty() && Frame.contains(OnScreen(A));
    });
    int Controls = 0;
    for (const Accessible &A : Tree) {
        if (A.Role != Role::Text && A.Role != Role::PushButton && A.Role != Role::Label)
            continue;
        ++Controls;
        QVERIFY2(Frame.contains(OnScreen(A)) || Scrolls,
                 qPrintable(QString("role %1 %2").arg(int(A.Role)).arg(A.Name)));
    }
    QCOMPARE(Controls, 8);
    EndProcess(Radix);
}

void TestEndToEnd::closes_data()
{
    QTest::addColumn<QString>("keys");
    // openbox closes the active window on Alt+F4, as desktops do.
    QTest::newRow("Alt+F4") << "alt+F4";
    QTest::newRow("Ctrl+Q") << "ctrl+q";
}

void TestEndToEnd::closes()
{
    QFETCH(QString, keys);
    QVERIFY(FSession.StartRadix(FRadix, FProgram));
    QVERIFY(FSession.Xdotool({"key", keys}));
    QVERIFY2(FRadix.waitForFinished(10000), qPrintable(FRadix.errorString()));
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
    QVERIFY2(FRadix.waitForFinished(10000), qPrintable(FRadix.errorString()));
    QCOMPARE(FRadix.exitStatus(), QProcess::NormalExit);
    QCOMPARE(FRadix.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
