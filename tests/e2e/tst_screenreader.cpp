// SPDX-License-Identifier: MIT
// What a screen reader's user hears: Orca, the screen reader Debian ships,
// runs in the test's own X session and writes what it would say to its debug
// log (it needs no sound device for that), while the window is worked by
// keyboard.
#include "e2e/XSession.h"
#include "support/ExpectedMessage.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <csignal>
#include <unistd.h>

class TestScreenReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void speaksEachResult_data();
    void speaksEachResult();
    void speaksEntryText_data();
    void speaksEntryText();
    void speaksErrorBox();

private:
    // Sends Keys (xdotool's names) and returns what Orca says from then on,
    // once it has said something that contains Until; what it said so far,
    // if it does not within Seconds.
    QStringList Say(const QStringList &Keys, const QString &Until, int Seconds = 10);
    // What Orca says from now on, until it has said Until, or Seconds passed.
    QStringList Hear(const QString &Until, int Seconds = 10);
    // What Orca said since the last call.
    QStringList Speech();
    // Starts the program and types Entry into it, once Orca has presented
    // the window.
    bool StartRadix(const QString &Entry);

    XSession FSession{"Перевод чисел", "radix"};
    const QString FProgram = DesktopSession::Program();
    // Orca, and what it says as a debug log on its standard output.
    QProcess FOrca;
    QProcess FRadix;
};

void TestScreenReader::initTestCase()
{
    // Orca 48 will not start beside another Orca of the same user, such as
    // the one on the user's own desktop.
    QProcess Others;
    Others.start("pgrep", {"-u", QString::number(::getuid()), "-x", "orca"});
    QVERIFY2(Others.waitForFinished(), qPrintable(Others.errorString()));
    if (Others.exitCode() == 0)
        QSKIP("another Orca of this user is running");

    const QString Failure = FSession.Start();
    QVERIFY2(Failure.isEmpty(), qPrintable(Failure));
    QProcessEnvironment Environment = FSession.Environment();
    // Orca's own words in English; its settings in the session's home.
    const QString Home = Environment.value("HOME");
    Environment.insert("LANGUAGE", "en");
    Environment.insert("LC_ALL", "C.UTF-8");
    FOrca.setProcessEnvironment(Environment);
    FOrca.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    DieWithTest(FOrca);
    // Orca writes its debug log line by line only to a terminal: it runs on
    // one of its own (script), which hands the log on as it comes.
    FOrca.start("script",
                {"--quiet", "--flush", "--return", "--command",
                 "exec orca --user-prefs " + Home + "/orca --debug-file /dev/stdout", "/dev/null"});
    QVERIFY2(FOrca.waitForStarted(), qPrintable("orca did not start: " + FOrca.errorString()));
    // Orca's start, in Python, takes a good while when the other tests keep
    // both cores busy. It speaks, in words of its own, once it is up.
    QStringList Said;
    const QDeadlineTimer Up(60000);
    while (Said.isEmpty() && !Up.hasExpired()) {
        Said << Speech();
        QTest::qWait(50);
    }
    QVERIFY2(!Said.isEmpty(), "orca did not come up");
}

void TestScreenReader::cleanupTestCase()
{
    // Orca runs as script's child, on a terminal of its own: it is ended
    // first, and waited for, so that no Orca outlives the suite and keeps
    // the next one from starting.
    QFile Children(QString("/proc/%1/task/%1/children").arg(FOrca.processId()));
    if (FOrca.state() == QProcess::Running && Children.open(QIODevice::ReadOnly)) {
        for (const QByteArray &Pid : Children.readAll().split(' '))
            if (const pid_t Orca = Pid.toInt(); Orca > 0 && ::kill(Orca, SIGKILL) == 0) {
                const QDeadlineTimer Deadline(SessionDeadline);
                while (::kill(Orca, 0) == 0 && !Deadline.hasExpired())
                    FOrca.waitForFinished(50);
            }
    }
    EndProcess(FOrca);
}

void TestScreenReader::cleanup()
{
    EndProcess(FRadix);
}

namespace {
// What Orca says, as words alone: its releases differ in the punctuation and
// case they add ("alert radix." in Orca 43, "alert radix" in Orca 51).
QString Words(const QString &Utterance)
{
    QString Plain = Utterance.toLower();
    for (QChar &C : Plain)
        if (C.isPunct())
            C = u' ';
    return Plain.simplified();
}
} // namespace

QStringList TestScreenReader::Speech()
{
    // The utterance in quotes, then the voice, if any: Orca 43 writes it
    // straight after the quote, Orca 48 after a space.
    static const QRegularExpression Output("SPEECH OUTPUT: '(.*?)'\\s*(?:[\\[{]|voice=|$)");
    QStringList Said;
    FOrca.waitForReadyRead(0);
    while (FOrca.canReadLine()) {
        const QRegularExpressionMatch Match = Output.match(QString::fromUtf8(FOrca.readLine()));
        if (Match.hasMatch())
            Said << Words(Match.captured(1));
    }
    return Said;
}

QStringList TestScreenReader::Say(const QStringList &Keys, const QString &Until, int Seconds)
{
    Speech();
    if (!Keys.isEmpty() && !FSession.Xdotool(QStringList{"key", "--delay", "100"} + Keys))
        return {"(xdotool failed)"};
    return Hear(Until, Seconds);
}

QStringList TestScreenReader::Hear(const QString &Until, int Seconds)
{
    QStringList Said;
    const QDeadlineTimer Deadline(Seconds * 1000);
    while (!Deadline.hasExpired()) {
        Said << Speech();
        if (Said.join('|').contains(Words(Until)))
            break;
        QTest::qWait(50);
    }
    return Said;
}

bool TestScreenReader::StartRadix(const QString &Entry)
{
    Speech();
    if (!FSession.StartRadix(FRadix, FProgram))
        return false;
    // The entry is presented by its name, then its role in Orca's words;
    // Orca may have said it before the window could be seen through AT-SPI.
    const QStringList Said = Hear("Введите число");
    if (!Said.join('|').contains(Words("Введите число"))) {
        qWarning() << "Orca said" << Said;
        return false;
    }
    return FSession.Xdotool({"type", "--delay", "50", Entry}).has_value();
}

void TestScreenReader::speaksEachResult_data()
{
    QTest::addColumn<int>("tabs"); // from the entry to the button
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("result"); // as Orca says it

    // 170: no run of more than three same characters, which Orca 43 would
    // say as a count in words of its own.
    QTest::newRow("base 2") << 1 << "2-ая система"
                            << "10101010";
    QTest::newRow("base 8") << 2 << "8-ая система"
                            << "252";
    QTest::newRow("base 16") << 3 << "16-ая система"
                             << "AA";
}

void TestScreenReader::speaksEachResult()
{
    QFETCH(int, tabs);
    QFETCH(QString, button);
    QFETCH(QString, result);

    QVERIFY2(StartRadix("170"), "no window presented");
    QStringList Tabs;
    for (int I = 0; I < tabs; ++I)
        Tabs << "Tab";
    // The button is presented by its caption, then its role in Orca's words
    // ("push button" in Orca 43, "button" in Orca 48).
    const QString Caption = Words(button) + " ";
    const auto Presents = [&](const QStringList &Said) {
        return std::any_of(Said.begin(), Said.end(),
                           [&](const QString &Line) { return Line.startsWith(Caption); });
    };
    const QStringList Focused = Say(Tabs, Caption);
    QVERIFY2(Presents(Focused), qPrintable(Focused.join(" | ")));

    const QStringList Pressed = Say({"space"}, result);
    QVERIFY2(Pressed.contains(Words(result)), qPrintable(Pressed.join(" | ")));
    // Nothing else moved: the focus is still on the button, not presented again.
    QVERIFY2(!Presents(Pressed), qPrintable(Pressed.join(" | ")));
    const AccessibleTree Tree = FSession.ReadTree(FRadix.processId());
    const Accessible *Button = FindAccessible(Tree, Role::PushButton, button);
    QVERIFY2(Button, qPrintable("no button " + button));
    QVERIFY(Button->Focused);
    // Pressed again, it says nothing the first press did not (Orca 43 says
    // the result again, Orca 48 only the key): the result it replaces is not
    // presented as taken away.
    const QStringList Again = Say({"space"}, result, 3);
    for (const QString &Said : Again)
        QVERIFY2(Pressed.contains(Said), qPrintable(Again.join(" | ")));
}

void TestScreenReader::speaksEntryText_data()
{
    QTest::addColumn<QStringList>("away"); // from the entry to a button
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("back"); // to the entry again

    QTest::newRow("Shift+Tab from a button") << QStringList{"Tab"} << "2-ая система"
                                             << "shift+Tab";
    QTest::newRow("Tab round the window") << QStringList{"Tab", "Tab", "Tab"} << "16-ая система"
                                          << "Tab";
}

// Orca speaks the entry's line from the runs of its text's attributes: a
// run that did not cover the whole text would have it say part of the
// number, as if that were what the entry held.
void TestScreenReader::speaksEntryText()
{
    QFETCH(QStringList, away);
    QFETCH(QString, button);
    QFETCH(QString, back);

    QVERIFY2(StartRadix("255"), "no window presented");
    const QStringList Away = Say(away, button);
    QVERIFY2(Away.join('|').contains(Words(button)), qPrintable(Away.join(" | ")));
    // The entry is presented whole once Orca has given its description.
    const QStringList Said = Say({back}, "шестнадцатеричное");
    const QStringList Spoken = Said.join(' ').split(' ');
    QVERIFY2(Spoken.contains("255"), qPrintable(Said.join(" | ")));
    for (const QString &Word : Spoken) {
        bool Number = false;
        Word.toInt(&Number);
        QVERIFY2(!Number || Word == "255", qPrintable(Said.join(" | ")));
    }
}

void TestScreenReader::speaksErrorBox()
{
    QVERIFY2(StartRadix("12abc"), "no window presented");
    const QString Message = NotAnIntegerText("12abc");
    const QStringList Said = Say({"Tab", "space"}, Message);
    QVERIFY2(Said.contains("alert radix"), qPrintable(Said.join(" | ")));
    QVERIFY2(Said.contains(Words(Message)), qPrintable(Said.join(" | ")));
}

QTEST_GUILESS_MAIN(TestScreenReader)
#include "tst_screenreader.moc"
