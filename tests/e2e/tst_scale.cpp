// SPDX-License-Identifier: MIT
// A new scale while the window is open, as GNOME's text scaling gives it:
// Xft/DPI changes over XSETTINGS, served by a real daemon (xsettingsd). Once
// it settles, the window is as a fresh start at that scale would be: the
// same size, kept to the screen, showing the same pixels.
#include "e2e/XSession.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

class TestScale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void followsNewScale_data();
    void followsNewScale();

private:
    // Serves Xft/DPI Dpi, and tells the daemon to read it again if it runs.
    bool ServeDpi(int Dpi);
    // Starts a copy of the program at the scale served now.
    bool Start(QProcess &Radix);
    // What the main window of Radix shows, the focus on its first button.
    QImage Shown(const QProcess &Radix);

    XSession FSession{"Перевод чисел", "radix", {1600, 1000}};
    const QString FProgram = DesktopSession::Program();
    QTemporaryDir FDir;
    QProcess FDaemon, FLive, FFresh;
};

void TestScale::initTestCase()
{
    if (QStandardPaths::findExecutable("xsettingsd").isEmpty())
        QSKIP("xsettingsd is not installed");
    QVERIFY(FDir.isValid());
    const QString Failure = FSession.Start();
    QVERIFY2(Failure.isEmpty(), qPrintable(Failure));
}

void TestScale::cleanup()
{
    EndProcess(FLive);
    EndProcess(FFresh);
    EndProcess(FDaemon);
}

bool TestScale::ServeDpi(int Dpi)
{
    QFile Settings(FDir.filePath("xsettingsd.conf"));
    if (!Settings.open(QIODevice::WriteOnly) ||
        Settings.write("Xft/DPI " + QByteArray::number(Dpi * 1024) + '\n') < 0)
        return false;
    Settings.close();
    if (FDaemon.state() == QProcess::Running)
        return ::kill(pid_t(FDaemon.processId()), SIGHUP) == 0;
    FDaemon.setProcessEnvironment(FSession.Environment());
    DieWithTest(FDaemon);
    FDaemon.start("xsettingsd", {"-c", Settings.fileName()});
    return WaitForProcess(FDaemon);
}

bool TestScale::Start(QProcess &Radix)
{
    return FSession.StartRadix(Radix, FProgram) && FSession.MainWindowOf(Radix);
}

QImage TestScale::Shown(const QProcess &Radix)
{
    const std::optional<QString> Window = FSession.MainWindowOf(Radix);
    const QString File = FDir.filePath("shown.png");
    if (!Window || !FSession.Run("import", {"-window", *Window, File}))
        return {};
    return QImage(File);
}

void TestScale::followsNewScale_data()
{
    QTest::addColumn<QList<int>>("dpis"); // the scale at the start, then each new one

    QTest::newRow("96 to 192") << QList<int>{96, 192};
    QTest::newRow("96 to 144") << QList<int>{96, 144};
    QTest::newRow("96 to 192 and back") << QList<int>{96, 192, 96};
}

void TestScale::followsNewScale()
{
    QFETCH(QList<int>, dpis);

    QVERIFY(ServeDpi(dpis.first()));
    QVERIFY2(Start(FLive), "no window");
    const QRect Before = FSession.FrameOf(FLive);
    for (qsizetype I = 1; I < dpis.size(); ++I) {
        const QRect Last = FSession.FrameOf(FLive);
        QVERIFY(ServeDpi(dpis.at(I)));
        // The window takes its new size once the daemon has told the program.
        if (dpis.at(I) != dpis.at(I - 1))
            QTRY_VERIFY_WITH_TIMEOUT(FSession.FrameOf(FLive).size() != Last.size(),
                                     SessionDeadline);
    }
    // The new scale is out: a fresh start takes it too.
    QVERIFY2(Start(FFresh), "no fresh window");
    QTRY_COMPARE_WITH_TIMEOUT(FSession.FrameOf(FLive).size(), FSession.FrameOf(FFresh).size(),
                              SessionDeadline);
    if (dpis.last() == dpis.first())
        QCOMPARE(FSession.FrameOf(FLive).size(), Before.size());
    // Each in front in turn, the focus moved on from the entry and its caret.
    for (QProcess *Radix : {&FLive, &FFresh}) {
        QVERIFY(FSession.Activate(*Radix));
        QVERIFY(FSession.Xdotool({"key", "Tab"}));
    }
    const auto InFront = [this](const QProcess &Radix) {
        return FSession.Activate(Radix) ? Shown(Radix) : QImage();
    };
    QTRY_VERIFY_WITH_TIMEOUT(!InFront(FFresh).isNull() && InFront(FLive) == InFront(FFresh),
                             SessionDeadline);
}

QTEST_GUILESS_MAIN(TestScale)
#include "tst_scale.moc"
