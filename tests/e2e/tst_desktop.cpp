// The window on a GNOME desktop: the dark or light preference followed from
// the desktop portal, and GTK left out unless the user names its theme. The
// portal is a stand-in of the test's own (portal_settings.py) for each kind
// of answer, and the real one (xdg-desktop-portal with its GTK backend,
// reading dconf) as a GNOME session starts it.
#include "e2e/XSession.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

class TestDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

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
    // The grey level once the desktop's answer is in: as soon as it is dark
    // where Dark, else after AnswerMs, time for an answer that would have
    // made it dark.
    int SettledBackground(const XSession &Session, bool Dark, int AnswerMs);

    XSession FSession{"Перевод чисел", "radix"};
    const QString FProgram = qEnvironmentVariable("RADIX_PROGRAM", RADIX_PROGRAM);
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
    for (const QString &Variable : Variables)
        Environment.insert(Variable.section('=', 0, 0), Variable.section('=', 1));
    FRadix.setProcessEnvironment(Environment);
    FRadix.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    DieWithTest(FRadix);
    FRadix.start(FProgram, {});
    return FRadix.waitForStarted() && Session.MainWindowOf(FRadix);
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

int TestDesktop::SettledBackground(const XSession &Session, bool Dark, int AnswerMs)
{
    if (!Dark) {
        QTest::qWait(AnswerMs);
        return Background(Session);
    }
    int Grey = -1;
    const QDeadlineTimer Deadline(10000);
    while (((Grey = Background(Session)) < 0 || Grey >= 128) && !Deadline.hasExpired())
        QTest::qWait(50);
    return Grey;
}

void TestDesktop::followsPreference_data()
{
    QTest::addColumn<QStringList>("portal"); // NAMESPACE KEY VALUE...; empty: no portal
    QTest::addColumn<QString>("theme");      // QT_QPA_PLATFORMTHEME; null: unset
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("gtk");

    QTest::newRow("dark colour scheme")
        << QStringList{"org.freedesktop.appearance", "color-scheme", "u:1"} << QString() << true
        << false;
    QTest::newRow("GNOME's dark theme")
        << QStringList{"org.gnome.desktop.interface", "gtk-theme", "s:Adwaita-dark"} << QString()
        << true << false;
    QTest::newRow("light colour scheme")
        << QStringList{"org.freedesktop.appearance", "color-scheme", "u:2"} << QString() << false
        << false;
    // A portal that takes the question and never answers: the window does not wait.
    QTest::newRow("portal hanging") << QStringList{"--silent"} << QString() << false << false;
    // No stand-in; where the real portal is installed the bus starts it, but
    // it has no backend for this session's desktop. It then keeps the name,
    // so the stand-in's rows come first.
    QTest::newRow("no portal answering") << QStringList() << QString() << false << false;
    QTest::newRow("GTK theme named") << QStringList() << "gtk3" << false << true;
}

void TestDesktop::followsPreference()
{
    QFETCH(QStringList, portal);
    QFETCH(QString, theme);
    QFETCH(bool, dark);
    QFETCH(bool, gtk);

    if (!portal.isEmpty()) {
        FPortal.setProcessEnvironment(FSession.Environment());
        DieWithTest(FPortal);
        FPortal.start("/usr/bin/python3", QStringList{PORTAL_SETTINGS} + portal);
        QVERIFY(FPortal.waitForStarted());
        QVERIFY(FPortal.waitForReadyRead(10000));
        QCOMPARE(FPortal.readLine().trimmed(), QByteArray("ready"));
    }
    QElapsedTimer Started;
    Started.start();
    QVERIFY2(StartRadix(FSession, theme.isNull() ? QStringList()
                                                 : QStringList{"QT_QPA_PLATFORMTHEME=" + theme}),
             "no window");
    // Well inside the bus's 25 s for an answer: the window waits for none, to
    // be shown or (below) to be painted.
    QVERIFY2(Started.elapsed() < 10000, qPrintable(QString::number(Started.elapsed())));

    const int Grey = SettledBackground(FSession, dark, 1000);
    QVERIFY2(dark ? Grey >= 0 && Grey < 128 : Grey >= 128, qPrintable(QString::number(Grey)));
    QCOMPARE(HasMapped(FRadix, "libgtk-3.so"), gtk);
}

void TestDesktop::followsRealPortal_data()
{
    QTest::addColumn<QString>("scheme"); // GNOME's color-scheme in dconf
    QTest::addColumn<bool>("dark");

    QTest::newRow("prefer-dark") << "prefer-dark" << true;
    QTest::newRow("default") << "default" << false;
}

void TestDesktop::followsRealPortal()
{
    QFETCH(QString, scheme);
    QFETCH(bool, dark);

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
    QVERIFY(Own.Run("dconf",
                    {"write", "/org/gnome/desktop/interface/color-scheme", "'" + scheme + "'"}));

    QVERIFY2(StartRadix(Own), "no window");
    // The portal starts on the first question: time for it too.
    const int Grey = SettledBackground(Own, dark, 3000);
    QVERIFY2(dark ? Grey >= 0 && Grey < 128 : Grey >= 128, qPrintable(QString::number(Grey)));
    QVERIFY(!HasMapped(FRadix, "libgtk-3.so"));
    EndProcess(FRadix);
}

QTEST_GUILESS_MAIN(TestDesktop)
#include "tst_desktop.moc"
