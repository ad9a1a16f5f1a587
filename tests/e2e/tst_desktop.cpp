// The window on a GNOME desktop: the dark or light preference followed from
// the desktop portal (a stand-in of the test's own, portal_settings.py, on
// the session's bus), and GTK left out unless the user names its theme.
#include "e2e/XSession.h"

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

private:
    // The grey level of the window's background, 0 to 255; -1 if unknown.
    int Background();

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

int TestDesktop::Background()
{
    const std::optional<QString> Window = FSession.MainWindowOf(FRadix);
    if (!Window)
        return -1;
    // Inside the client area, clear of every control.
    const QString Pixel =
        FSession.Run("import", {"-window", *Window, "-crop", "1x1+20+20", "-depth", "8", "txt:-"})
            .value_or("");
    const QRegularExpressionMatch Match =
        QRegularExpression(R"(\((\d+),(\d+),(\d+))").match(Pixel.section('\n', 1));
    if (!Match.hasMatch())
        return -1;
    return (Match.captured(1).toInt() * 299 + Match.captured(2).toInt() * 587 +
            Match.captured(3).toInt() * 114) /
           1000;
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
    QTest::newRow("no portal") << QStringList() << QString() << false << false;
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
    QProcessEnvironment Environment = FSession.Environment();
    Environment.insert("XDG_CURRENT_DESKTOP", "GNOME");
    if (!theme.isNull())
        Environment.insert("QT_QPA_PLATFORMTHEME", theme);
    FRadix.setProcessEnvironment(Environment);
    FRadix.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    DieWithTest(FRadix);
    FRadix.start(FProgram, {});
    QVERIFY(FRadix.waitForStarted());
    QVERIFY2(FSession.MainWindowOf(FRadix), "no window");

    if (dark) {
        int Grey = -1;
        QTRY_VERIFY_WITH_TIMEOUT((Grey = Background()) >= 0 && Grey < 128, 10000);
    } else {
        // Time for an answer that would have made it dark.
        QTest::qWait(1000);
        const int Grey = Background();
        QVERIFY2(Grey >= 128, qPrintable(QString::number(Grey)));
    }

    QFile Maps(QString("/proc/%1/maps").arg(FRadix.processId()));
    QVERIFY(Maps.open(QIODevice::ReadOnly));
    QCOMPARE(Maps.readAll().contains("libgtk-3.so"), gtk);
}

QTEST_GUILESS_MAIN(TestDesktop)
#include "tst_desktop.moc"
