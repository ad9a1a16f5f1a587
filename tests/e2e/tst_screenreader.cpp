// What a screen reader's user hears: Orca, the screen reader Debian ships,
// runs in the test's own X session and writes what it would say to its debug
// log (it needs no sound device for that), while the window is worked by
// keyboard.
#include "e2e/XSession.h"
#include "support/ExpectedMessage.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTest>

class TestScreenReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void speaksEachResult_data();
    void speaksEachResult();
    void speaksErrorBox();

private:
    // Sends Keys (xdotool's names) and returns what Orca says from then on,
    // once it has said something that contains Until; what it said so far,
    // if it does not within Seconds.
    QStringList Say(const QStringList &Keys, const QString &Until, int Seconds = 10);
    // What Orca said since the last call.
    QStringList Speech();
    // Starts the program and types Entry into it, once Orca has presented
    // the window.
    bool StartRadix(const QString &Entry);

    XSession FSession{"Перевод чисел", "radix"};
    // The build's program, unless RADIX_PROGRAM names another copy (the
    // package's tests name the installed one).
    const QString FProgram = qEnvironmentVariable("RADIX_PROGRAM", RADIX_PROGRAM);
    // Orca, and what it says as a debug log on its standard output.
    QProcess FOrca;
    QProcess FRadix;
};

void TestScreenReader::initTestCase()
{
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
                 "orca --user-prefs " + Home + "/orca --debug-file /dev/stdout", "/dev/null"});
    QVERIFY2(FOrca.waitForStarted(), "orca did not start");
    // Orca's start, in Python, takes a good while when the other tests keep
    // both cores busy.
    QVERIFY2(Say({}, "Screen reader on", 60).join('|').contains("Screen reader on"),
             "orca did not come up");
}

void TestScreenReader::cleanupTestCase()
{
    EndProcess(FOrca);
}

void TestScreenReader::cleanup()
{
    EndProcess(FRadix);
}

QStringList TestScreenReader::Speech()
{
    static const QRegularExpression Output("SPEECH OUTPUT: '(.*)'[\\[{]");
    QStringList Said;
    FOrca.waitForReadyRead(0);
    while (FOrca.canReadLine()) {
        const QRegularExpressionMatch Match = Output.match(QString::fromUtf8(FOrca.readLine()));
        if (Match.hasMatch())
            Said << Match.captured(1).trimmed();
    }
    return Said;
}

QStringList TestScreenReader::Say(const QStringList &Keys, const QString &Until, int Seconds)
{
    Speech();
    if (!Keys.isEmpty() && !FSession.Xdotool(QStringList{"key", "--delay", "100"} + Keys))
        return {"(xdotool failed)"};
    QStringList Said;
    const QDeadlineTimer Deadline(Seconds * 1000);
    while (!Deadline.hasExpired()) {
        Said << Speech();
        if (Said.join('|').contains(Until))
            break;
        QTest::qWait(50);
    }
    return Said;
}

bool TestScreenReader::StartRadix(const QString &Entry)
{
    if (!FSession.StartRadix(FRadix, FProgram))
        return false;
    const QStringList Said = Say({}, "Введите число text");
    if (!Said.join('|').contains("Введите число text"))
        return false;
    return FSession.Xdotool({"type", "--delay", "50", Entry}).has_value();
}

void TestScreenReader::speaksEachResult_data()
{
    QTest::addColumn<int>("tabs"); // from the entry to the button
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("result"); // as Orca says it

    // Orca gives a run of more than three same characters as a count.
    QTest::newRow("base 2") << 1 << "2-ая система"
                            << "8 1 characters";
    QTest::newRow("base 8") << 2 << "8-ая система"
                            << "377";
    QTest::newRow("base 16") << 3 << "16-ая система"
                             << "FF";
}

void TestScreenReader::speaksEachResult()
{
    QFETCH(int, tabs);
    QFETCH(QString, button);
    QFETCH(QString, result);

    QVERIFY2(StartRadix("255"), "no window presented");
    QStringList Tabs;
    for (int I = 0; I < tabs; ++I)
        Tabs << "Tab";
    // The button is presented by its caption, as always.
    const QString Caption = button + " push button.";
    const QStringList Focused = Say(Tabs, Caption);
    QVERIFY2(Focused.contains(Caption), qPrintable(Focused.join(" | ")));

    const QStringList Pressed = Say({"space"}, result);
    QVERIFY2(Pressed.contains(result), qPrintable(Pressed.join(" | ")));
    // Nothing else moved: the focus is still on the button.
    QVERIFY2(!Pressed.join('|').contains("push button"), qPrintable(Pressed.join(" | ")));
    const AccessibleTree Tree = FSession.ReadTree(FRadix.processId());
    const Accessible *Button = FindAccessible(Tree, Role::PushButton, button);
    QVERIFY2(Button, qPrintable("no button " + button));
    QVERIFY(Button->Focused);
}

void TestScreenReader::speaksErrorBox()
{
    QVERIFY2(StartRadix("12abc"), "no window presented");
    const QString Message = NotAnIntegerText("12abc");
    const QStringList Said = Say({"Tab", "space"}, Message);
    QVERIFY2(Said.contains("alert radix."), qPrintable(Said.join(" | ")));
    QVERIFY2(Said.contains(Message), qPrintable(Said.join(" | ")));
}

QTEST_GUILESS_MAIN(TestScreenReader)
#include "tst_screenreader.moc"
