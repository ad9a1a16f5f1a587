// The application's text rules: the title from the program's file name, and
// the text of the error box.
#include "platform/widgets/ApplicationText.h"

#include <QTest>

class TestApplicationText : public QObject
{
    Q_OBJECT

private slots:
    void titleFromExeName_data();
    void titleFromExeName();
    void errorText_data();
    void errorText();
    void errorBoxText_data();
    void errorBoxText();
};

void TestApplicationText::titleFromExeName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");

    QTest::newRow("plain") << "/usr/bin/radix"
                           << "radix";
    QTest::newRow("relative") << "build/ui/radix"
                              << "radix";
    QTest::newRow("no folder") << "radix"
                               << "radix";
    QTest::newRow("capitals after the first") << "/opt/RADIX"
                                              << "Radix";
    QTest::newRow("first stays lower") << "/opt/rADIX"
                                       << "radix";
    QTest::newRow("cut at the first dot") << "/opt/Radix.Tool.bin"
                                          << "Radix";
    QTest::newRow("dot in a folder only") << "/opt/v1.2/Radix"
                                          << "Radix";
    QTest::newRow("leading dot") << "/tmp/.radix"
                                 << "";
    QTest::newRow("spaces") << "/tmp/My Radix App"
                            << "My radix app";
    QTest::newRow("Cyrillic") << "/tmp/ПЕРЕВОД"
                              << "Перевод";
    QTest::newRow("first outside the BMP") << "/tmp/\U0001D400BC"
                                           << "\U0001D400bc";
    QTest::newRow("empty") << ""
                           << "";
}

void TestApplicationText::titleFromExeName()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(TitleFromExeName(path), title);
}

void TestApplicationText::errorText_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("text");

    QTest::newRow("letter") << QByteArray("'x' is not a valid integer value")
                            << "'x' is not a valid integer value.";
    QTest::newRow("empty") << QByteArray("") << "";
    QTest::newRow("period") << QByteArray("Done.") << "Done.";
    QTest::newRow("below the period") << QByteArray("Stop!") << "Stop!";
    QTest::newRow("just above the period") << QByteArray("a/") << "a/.";
    QTest::newRow("digit") << QByteArray("code 7") << "code 7.";
    QTest::newRow("Cyrillic, high byte") << QByteArray("ошибка") << "ошибка.";
}

void TestApplicationText::errorText()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, text);
    QCOMPARE(ErrorText(message.toStdString()), text);
}

void TestApplicationText::errorBoxText_data()
{
    QTest::addColumn<QByteArray>("entry"); // quoted in the message
    QTest::addColumn<QString>("shown");    // between the quotes, in the box

    QTest::newRow("plain") << QByteArray("12abc") << "\u206812abc\u2069";
    QTest::newRow("empty") << QByteArray("") << "";
    QTest::newRow("right-to-left override") << QByteArray("\u202E42") << "\u2068\u202E42\u2069";
    QTest::newRow("line break, return, tab")
        << QByteArray("1\n2\r3\t4") << "\u20681\u240A2\u240D3\u24094\u2069";
    QTest::newRow("NUL and DEL") << QByteArray("4\0\x7f", 3) << "\u20684\u2400\u2421\u2069";
    QTest::newRow("escape") << QByteArray("\x1b[31m") << "\u2068\u241B[31m\u2069";
    QTest::newRow("line and paragraph separators")
        << QByteArray("1\u20282\u2029") << "\u20681\u24242\u2424\u2069";
    // A closing isolate of its own would end the box's isolate early.
    QTest::newRow("stray isolate close") << QByteArray("\u2069\u202E1") << "\u2068\u202E1\u2069";
    // An isolate it leaves open would take in the words after it.
    QTest::newRow("isolate left open") << QByteArray("\u20671") << "\u2068\u20671\u2069\u2069";
    QTest::newRow("balanced isolate")
        << QByteArray("\u2067\u05D0\u2069") << "\u2068\u2067\u05D0\u2069\u2069";
    QTest::newRow("Cyrillic") << QByteArray("десять") << "\u2068десять\u2069";
}

void TestApplicationText::errorBoxText()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, shown);

    const std::string Message = "'" + entry.toStdString() + "' is not a valid integer value";
    QCOMPARE(ErrorBoxText(Message, {1, std::size_t(entry.size())}),
             "'" + shown + "' is not a valid integer value.");
}

QTEST_APPLESS_MAIN(TestApplicationText)

#include "tst_applicationtext.moc"
