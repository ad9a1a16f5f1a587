// SPDX-License-Identifier: MIT
// The window on a GNOME desktop: the dark or light preference and high
// contrast followed from the desktop portal, at the start and as they change,
// and GTK left out unless the user names its theme. The
// portal is a stand-in of the test's own (portal_settings.py) for each kind
// of answer, and the real one (xdg-desktop-portal with its GTK backend,
// reading dconf) as a GNOME session starts it.
#include "e2e/XSession.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

// How many settings radix asks the portal for: Qt 6.10 and later tell the
// contrast themselves.
constexpr int Questions = QT_VERSION >= QT_VERSION_CHECK(6, 10, 0) ? 2 : 4;

class TestDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void followsChange_data();
    void followsChange();
    void followsPreference_data();
    void followsPreference();
    void followsRealPortal_data();
    void followsRealPortal();

private:
    // Starts the program in Session on a GNOME desktop, with Variables added.
    bool StartRadix(const XSession &Session, const QStringList &Variables = {});
    // The grey level of the window's background in Session, 0 to 255; -1 if
    // unknown.
    int Background(const XSession &Session);
    // Starts the stand-in portal with Settings (NAMESPACE KEY VALUE...).
    bool StartPortal(const QStringList &Settings);
    // Waits until the stand-in has answered Count questions, then for the
    // program to have handled what came before a question of the test's own.
    bool WaitForAnswers(int Count);
    // Waits until the window's background is Shade: "light" or "dark" (tinted),
    // or, in high contrast, "white" or "black"; true if it came to be.
    bool WaitForBackground(const XSession &Session, const QString &Shade);

    XSession FSession{"Перевод чисел", "radix"};
    const QString FProgram = DesktopSession::Program();
    QProcess FPortal, FRadix;
};

void TestDesktop::initTestCase()
{
    const QString Failure = FSession.Start();
    QVERIFY2(Failure.isEmpty(), qPrintable(Failure));
}

void TestDesktop::cleanup()
{
    EndProcess(FRadix);
    EndProcess(FPortal);
}

bool TestDesktop::StartRadix(const XSession &Session, const QStringList &Variables)
{
    QProcessEnvironment Environment = Session.Environment();
    Environment.insert("XDG_CURRENT_DESKTOP", "GNOME");
    // For a question through the accessibility bus (see WaitForAnswers).
    Environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    for (const QString &Variable : Variables)
        Environment.insert(Variable.section('=', 0, 0), Variable.section('=', 1));
    FRadix.setProcessEnvironment(Environment);
    FRadix.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    DieWithTest(FRadix);
    FRadix.start(FProgram, {});
    return WaitForProcess(FRadix) && Session.MainWindowOf(FRadix);
}

int TestDesktop::Background(const XSession &Session)
{
    const std::optional<QString> Window = Session.MainWindowOf(FRadix);
    if (!Window)
        return -1;
    // Inside the client area, clear of every control.
    const QString Pixel =
        Session.Run("import", {"-window", *Window, "-crop", "1x1+20+20", "-depth", "8", "txt:-"})
            .value_or("");
    const QRegularExpressionMatch Match =
        QRegularExpression(R"(\((\d+),(\d+),(\d+))").match(Pixel.section('\n', 1));
    if (!Match.hasMatch())
        return -1;
    return (Match.captured(1).toInt() * 299 + Match.captured(2).toInt() * 587 +
            Match.captured(3).toInt() * 114) /
           1000;
}

bool TestDesktop::StartPortal(const QStringList &Settings)
{
    FPortal.setProcessEnvironment(FSession.Environment());
    DieWithTest(FPortal);
    FPortal.start("/usr/bin/python3", QStringList{PORTAL_SETTINGS} + Settings);
    return WaitForProcess(FPortal) && FPortal.waitForReadyRead(SessionDeadline) &&
           FPortal.readLine().trimmed() == "ready";
}

bool TestDesktop::WaitForAnswers(int Count)
{
    const QDeadlineTimer Deadline(SessionDeadline);
    while (Count > 0 && !Deadline.hasExpired()) {
        if (FPortal.canReadLine() || FPortal.waitForReadyRead(int(Deadline.remainingTime())))
            while (FPortal.canReadLine())
                Count -= FPortal.readLine().startsWith("answered") ? 1 : 0;
    }
    // The answers reached the program before this question does; an answer
    // and the repaint it asks for are handled by the time it is answered.
    return Count <= 0 && FSession.WaitForTree([](const AccessibleTree &T) { return !T.isEmpty(); },
                                              FRadix.processId());
}

bool TestDesktop::WaitForBackground(const XSession &Session, const QString &Shade)
{
    const auto Is = [&Shade](int Grey) {
        if (Shade == "white")
            return Grey >= 250;
        if (Shade == "black")
            return Grey <= 5;
        return Grey > 5 && Grey < 250 && (Grey < 128) == (Shade == "dark");
    };
    const QDeadlineTimer Deadline(SessionDeadline);
    for (;;) {
        const int Grey = Background(Session);
        if (Grey >= 0 && Is(Grey))
            return true;
        if (Deadline.hasExpired())
            return false;
        QTest::qWait(50);
    }
}

void TestDesktop::followsPreference_data()
{
    QTest::addColumn<QStringList>("portal"); // NAMESPACE KEY VALUE...; empty: no portal
    QTest::addColumn<QString>("theme");      // QT_QPA_PLATFORMTHEME; null: unset
    QTest::addColumn<QString>("shade");      // see WaitForBackground
    QTest::addColumn<bool>("gtk");

    QTest::newRow("dark colour scheme")
        << QStringList{"org.freedesktop.appearance", "color-scheme", "u:1"} << QString() << "dark"
        << false;
    QTest::newRow("GNOME's dark theme")
        << QStringList{"org.gnome.desktop.interface", "gtk-theme", "s:Adwaita-dark"} << QString()
        << "dark" << false;
    QTest::newRow("light colour scheme")
        << QStringList{"org.freedesktop.appearance", "color-scheme", "u:2"} << QString() << "light"
        << false;
    QTest::newRow("high contrast") << QStringList{"org.freedesktop.appearance", "contrast", "u:1"}
                                   << QString() << "white" << false;
    QTest::newRow("GNOME's high contrast")
        << QStringList{"org.gnome.desktop.a11y.interface", "high-contrast", "b:true"} << QString()
        << "white" << false;
    QTest::newRow("high contrast, dark")
        << QStringList{"org.freedesktop.appearance", "contrast",     "u:1",
                       "org.freedesktop.appearance", "color-scheme", "u:1"}
        << QString() << "black" << false;
    QTest::newRow("GNOME's high contrast, inverse theme")
        << QStringList{"org.gnome.desktop.a11y.interface", "high-contrast", "b:true",
                       "org.gnome.desktop.interface",      "gtk-theme",     "s:HighContrastInverse"}
        << QString() << "black" << false;
    // A portal that takes the question and never answers: the window does not wait.
    QTest::newRow("portal hanging") << QStringList{"--silent"} << QString() << "light" << false;
    // No stand-in; where the real portal is installed the bus starts it, but
    // it has no backend for this session's desktop. It then keeps the name,
    // so the stand-in's rows come first.
    QTest::newRow("no portal answering") << QStringList() << QString() << "light" << false;
    QTest::newRow("GTK theme named") << QStringList() << "gtk3"
                                     << "light" << true;
}

void TestDesktop::followsPreference()
{
    QFETCH(QStringList, portal);
    QFETCH(QString, theme);
    QFETCH(QString, shade);
    QFETCH(bool, gtk);

    if (!portal.isEmpty())
        QVERIFY(StartPortal(portal));
    QElapsedTimer Started;
    Started.start();
    QVERIFY2(StartRadix(FSession, theme.isNull() ? QStringList()
                                                 : QStringList{"QT_QPA_PLATFORMTHEME=" + theme}),
             "no window");
    // Well inside the bus's 25 s for an answer: the window waits for none, to
    // be shown or (below) to be painted.
    QVERIFY2(Started.elapsed() < 10000, qPrintable(QString::number(Started.elapsed())));

    QVERIFY2(WaitForBackground(FSession, shade), qPrintable("never " + shade));
    // A stand-in that answers has answered every question, and the answers are in.
    if (!portal.isEmpty() && portal.first() != "--silent") {
        QVERIFY2(WaitForAnswers(Questions), "the portal's answers did not come");
        QVERIFY2(WaitForBackground(FSession, shade), "changed after the answers");
    }
    QCOMPARE(HasMapped(FRadix, "libgtk-3.so"), gtk);
}

void TestDesktop::followsChange_data()
{
    QTest::addColumn<QString>("setting"); // NAMESPACE KEY
    QTest::addColumn<QString>("light");   // its value for the light window at the start
    QTest::addColumn<QString>("changed"); // and the value it changes to
    QTest::addColumn<QString>("shade");   // which the window then shows

    QTest::newRow("colour scheme") << "org.freedesktop.appearance color-scheme"
                                   << "u:2"
                                   << "u:1"
                                   << "dark";
    QTest::newRow("GNOME's theme") << "org.gnome.desktop.interface gtk-theme"
                                   << "s:Adwaita"
                                   << "s:Adwaita-dark"
                                   << "dark";
    QTest::newRow("contrast") << "org.freedesktop.appearance contrast"
                              << "u:0"
                              << "u:1"
                              << "white";
    QTest::newRow("GNOME's high contrast") << "org.gnome.desktop.a11y.interface high-contrast"
                                           << "b:false"
                                           << "b:true"
                                           << "white";
}

// From light and back while the window is open, as the desktop announces it.
void TestDesktop::followsChange()
{
    QFETCH(QString, setting);
    QFETCH(QString, light);
    QFETCH(QString, changed);
    QFETCH(QString, shade);

    QVERIFY(StartPortal(setting.split(' ') << light));
    QVERIFY2(StartRadix(FSession), "no window");
    QVERIFY2(WaitForAnswers(Questions), "the portal's answers did not come");
    QVERIFY2(WaitForBackground(FSession, "light"), "not light at the start");

    FPortal.write((setting + ' ' + changed + '\n').toUtf8());
    QVERIFY2(WaitForBackground(FSession, shade), qPrintable("did not turn " + shade));
    FPortal.write((setting + ' ' + light + '\n').toUtf8());
    QVERIFY2(WaitForBackground(FSession, "light"), "did not turn light again");
}

void TestDesktop::followsRealPortal_data()
{
    QTest::addColumn<QString>("key");   // GNOME's setting, in dconf
    QTest::addColumn<QString>("start"); // its value at the start
    QTest::addColumn<QString>("other"); // and what the user switches to
    QTest::addColumn<QString>("shade"); // the window's at the start
    QTest::addColumn<QString>("then");  // and after the switch

    const QString Scheme = "/org/gnome/desktop/interface/color-scheme";
    const QString HighContrast = "/org/gnome/desktop/a11y/interface/high-contrast";
    QTest::newRow("prefer-dark") << Scheme << "'prefer-dark'"
                                 << "'default'"
                                 << "dark"
                                 << "light";
    QTest::newRow("default") << Scheme << "'default'"
                             << "'prefer-dark'"
                             << "light"
                             << "dark";
    QTest::newRow("high contrast") << HighContrast << "true"
                                   << "false"
                                   << "white"
                                   << "light";
}

void TestDesktop::followsRealPortal()
{
    QFETCH(QString, key);
    QFETCH(QString, start);
    QFETCH(QString, other);
    QFETCH(QString, shade);
    QFETCH(QString, then);

    if (!QFile::exists("/usr/libexec/xdg-desktop-portal") ||
        !QFile::exists("/usr/libexec/xdg-desktop-portal-gtk"))
        QSKIP("xdg-desktop-portal and xdg-desktop-portal-gtk are not installed");
    // A session of its own, whose bus starts the portal, its GTK backend and
    // dconf on demand, as a GNOME session's does.
    XSession Own{"Перевод чисел", "radix"};
    const QString Failure = Own.Start();
    QVERIFY2(Failure.isEmpty(), qPrintable(Failure));
    QVERIFY(
        Own.Run("dbus-update-activation-environment",
                {"DISPLAY=" + Own.Environment().value("DISPLAY"), "XDG_CURRENT_DESKTOP=GNOME"}));
    const auto Choose = [&](const QString &Value) {
        return Own.Run("dconf", {"write", key, Value}).has_value();
    };
    QVERIFY(Choose(start));

    QVERIFY2(StartRadix(Own), "no window");
    QVERIFY2(WaitForBackground(Own, shade), "the preference at the start was not followed");
    // The user switches, and back: the window follows each way.
    QVERIFY(Choose(other));
    QVERIFY2(WaitForBackground(Own, then), "the switch was not followed");
    QVERIFY(Choose(start));
    QVERIFY2(WaitForBackground(Own, shade), "the switch back was not followed");
    QVERIFY(!HasMapped(FRadix, "libgtk-3.so"));
    EndProcess(FRadix);
}

QTEST_GUILESS_MAIN(TestDesktop)
#include "tst_desktop.moc"
