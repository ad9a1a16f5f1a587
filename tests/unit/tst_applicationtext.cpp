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

QTEST_APPLESS_MAIN(TestApplicationText)

#include "tst_applicationtext.moc"
