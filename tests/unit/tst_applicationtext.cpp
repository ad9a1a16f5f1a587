// SPDX-License-Identifier: MIT
// The application's text rules: the title from the program's file name, and
// the text of the error box.
#include "ApplicationText.h"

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
    void errorBoxTextWithFont();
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
    // Isolates only where a right-to-left letter needs them (see below).

    QTest::newRow("plain") << QByteArray("12abc") << "12abc";
    QTest::newRow("empty") << QByteArray("") << "";
    QTest::newRow("Cyrillic") << QByteArray("десять") << "десять";
    QTest::newRow("plain space stays") << QByteArray(" 12") << " 12";
    QTest::newRow("line break, return, tab")
        << QByteArray("1\n2\r3\t4") << "1‹U+000A›2‹U+000D›3‹U+0009›4";
    QTest::newRow("NUL and DEL") << QByteArray("4\0\x7f", 3) << "4‹U+0000›‹U+007F›";
    QTest::newRow("C1 control") << QByteArray("\u00851") << "‹U+0085›1";
    QTest::newRow("escape") << QByteArray("\x1b[31m") << "‹U+001B›[31m";
    QTest::newRow("line and paragraph separators")
        << QByteArray("1\u20282\u2029") << "1‹U+2028›2‹U+2029›";
    QTest::newRow("right-to-left mark") << QByteArray("\u200F12") << "‹U+200F›12";
    QTest::newRow("right-to-left override") << QByteArray("\u202E42") << "‹U+202E›42";
    QTest::newRow("zero-width space, joiner, BOM")
        << QByteArray("1\u200B2\u200D3\uFEFF") << "1‹U+200B›2‹U+200D›3‹U+FEFF›";
    QTest::newRow("word joiner, invisible times")
        << QByteArray("\u20601\u2062") << "‹U+2060›1‹U+2062›";
    QTest::newRow("no-break and other spaces")
        << QByteArray("\u00A012\u2003\u3000") << "‹U+00A0›12‹U+2003›‹U+3000›";
    QTest::newRow("BOM first") << QByteArray("\uFEFF12") << "‹U+FEFF›12";
    QTest::newRow("soft hyphen") << QByteArray("1\u00AD2") << "1‹U+00AD›2";
    // Isolates of its own could end the box's or take in the words after it.
    QTest::newRow("stray isolate close") << QByteArray("\u20691") << "‹U+2069›1";
    QTest::newRow("isolate left open") << QByteArray("\u20671") << "‹U+2067›1";
    // Right-to-left letters would reorder the words around them, and turn a
    // marker among them round: the entry is isolated, each marker in it read
    // left to right.
    QTest::newRow("Hebrew") << QByteArray("אבג 12") << "\u2068אבג 12\u2069";
    QTest::newRow("Arabic, with an override")
        << QByteArray("عدد 12 \u202E34") << "\u2068عدد 12 \u2066‹U+202E›\u206934\u2069";
    QTest::newRow("beyond the BMP") << QByteArray("\U0001F600\U000E0001") << "\U0001F600‹U+E0001›";
    // Default_Ignorable_Code_Point, whatever the category: a mark, a letter,
    // a variation selector, one unassigned yet.
    QTest::newRow("combining grapheme joiner") << QByteArray("2\u034F3") << "2‹U+034F›3";
    QTest::newRow("Hangul fillers") << QByteArray("\u11601\uFFA0") << "‹U+1160›1‹U+FFA0›";
    QTest::newRow("variation selectors") << QByteArray("1\uFE0F\U000E01EF") << "1‹U+FE0F›‹U+E01EF›";
    QTest::newRow("reserved ignorable") << QByteArray("1\U000E0FFF") << "1‹U+E0FFF›";
    // White_Space beyond the space separators.
    QTest::newRow("line tabulation, next line") << QByteArray("1\v\u0085") << "1‹U+000B›‹U+0085›";
    // Visible marks and letters stay.
    QTest::newRow("combining acute, Ogham letter")
        << QByteArray("e\u0301\u1681") << "e\u0301\u1681";
    // What the font draws blank, as the box asks it (see errorBoxTextWithFont).
    QTest::newRow("braille blank, font not asked") << QByteArray("1\u2800") << "1\u2800";
}

void TestApplicationText::errorBoxText()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, shown);

    const std::string Message = "'" + entry.toStdString() + "' is not a valid integer value";
    QCOMPARE(ErrorBoxText(Message, {1, std::size_t(entry.size())}),
             "'" + shown + "' is not a valid integer value.");
}

// A character the font draws blank is written out; one it draws is not.
void TestApplicationText::errorBoxTextWithFont()
{
    const auto Blank = [](char32_t C) { return C == U'\u2800'; };
    const std::string Message = "'1\u28002\u2801' is not a valid integer value";
    QCOMPARE(ErrorBoxText(Message, {1, Message.find('\'', 1) - 1}, Blank),
             "'1‹U+2800›2\u2801' is not a valid integer value.");
}

QTEST_APPLESS_MAIN(TestApplicationText)

#include "tst_applicationtext.moc"
