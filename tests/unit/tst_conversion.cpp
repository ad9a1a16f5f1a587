// SPDX-License-Identifier: MIT
// The conversion of an entry into base 2, 8 and 16.
#include "conversion.h"
#include "SysUtils.h"

#include <QFile>
#include <QTest>

#include <stdexcept>

namespace {
// The returned view only borrows the bytes, so it is good only as long as the array passed in. The
// length comes from size(), not from a search for a NUL.
std::string_view View(const QByteArray &Bytes)
{
    return {Bytes.constData(), std::size_t(Bytes.size())};
}
// The result comes back whole, trailing space included, as a QByteArray, which QCOMPARE can print
// when a row fails.
QByteArray Convert(const QByteArray &Entry, int Base)
{
    return QByteArray::fromStdString(ConvertEntry(View(Entry), Base));
}
} // namespace

class TestConversion : public QObject
{
    Q_OBJECT

private slots:
    void writesNumber_data();
    void writesNumber();
    void invalidEntry();
    void invalidEntryLeavesNextConversionAlone();
    void rejectsUnknownBase_data();
    void rejectsUnknownBase();
    void manualExamples_data();
    void manualExamples();
};

void TestConversion::writesNumber_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QByteArray>("base2");
    QTest::addColumn<QByteArray>("base8");
    QTest::addColumn<QByteArray>("base16");

    // 2147483647 is 2^31 - 1, so base 2 writes it as 31 ones. The smallest number needs 2^31, a
    // one and 31 zeros, which the rows below build in the same way.
    const QByteArray Ones31(31, '1');
    // Every expected text ends in one space, because the conversion writes it after the last digit
    // and the comparison is exact.
    QTest::newRow("1") << QByteArray("1") << QByteArray("1 ") << QByteArray("1 ")
                       << QByteArray("1 ");
    QTest::newRow("10") << QByteArray("10") << QByteArray("1010 ") << QByteArray("12 ")
                        << QByteArray("A ");
    QTest::newRow("255") << QByteArray("255") << QByteArray("11111111 ") << QByteArray("377 ")
                         << QByteArray("FF ");
    QTest::newRow("26") << QByteArray("26") << QByteArray("11010 ") << QByteArray("32 ")
                        << QByteArray("1A ");
    QTest::newRow("272") << QByteArray("272") << QByteArray("100010000 ") << QByteArray("420 ")
                         << QByteArray("110 ");
    QTest::newRow("max") << QByteArray("2147483647") << Ones31 + ' ' << QByteArray("17777777777 ")
                         << QByteArray("7FFFFFFF ");
    // Zero must still give one digit, and each of its spellings gives the same one: a sign in
    // front of it leaves no minus in the output.
    QTest::newRow("0") << QByteArray("0") << QByteArray("0 ") << QByteArray("0 ")
                       << QByteArray("0 ");
    QTest::newRow("+0") << QByteArray("+0") << QByteArray("0 ") << QByteArray("0 ")
                        << QByteArray("0 ");
    QTest::newRow("-0") << QByteArray("-0") << QByteArray("0 ") << QByteArray("0 ")
                        << QByteArray("0 ");
    QTest::newRow("0x0") << QByteArray("0x0") << QByteArray("0 ") << QByteArray("0 ")
                         << QByteArray("0 ");
    QTest::newRow("$0") << QByteArray("$0") << QByteArray("0 ") << QByteArray("0 ")
                        << QByteArray("0 ");
    // A negative number is written as a minus and its magnitude, not as its 32 bits: 5 is 101, so
    // -5 is -101.
    QTest::newRow("-5") << QByteArray("-5") << QByteArray("-101 ") << QByteArray("-5 ")
                        << QByteArray("-5 ");
    // The magnitude, 2147483648, is one more than an int can hold, so this row breaks if the
    // conversion simply negates an int.
    QTest::newRow("min") << QByteArray("-2147483648") << "-1" + QByteArray(31, '0') + ' '
                         << QByteArray("-20000000000 ") << QByteArray("-80000000 ");
    // Hexadecimal digits give the 32 bits of the number. With all of them set that is -1, so base
    // 16 writes -1 and not the eight digits typed.
    QTest::newRow("$FFFFFFFF is -1")
        << QByteArray("$FFFFFFFF") << QByteArray("-1 ") << QByteArray("-1 ") << QByteArray("-1 ");
    QTest::newRow("-$FFFFFFFF is 1")
        << QByteArray("-$FFFFFFFF") << QByteArray("1 ") << QByteArray("1 ") << QByteArray("1 ");
    // Negating the bits 80000000 gives 80000000 again, so this is the smallest number with or
    // without the minus.
    QTest::newRow("-$80000000") << QByteArray("-$80000000") << "-1" + QByteArray(31, '0') + ' '
                                << QByteArray("-20000000000 ") << QByteArray("-80000000 ");
    QTest::newRow("leading spaces")
        << QByteArray("  12") << QByteArray("1100 ") << QByteArray("14 ") << QByteArray("C ");
    // Nine digits, but the leading zeros do not count towards the limit of eight.
    QTest::newRow("$0000000FF") << QByteArray("$0000000FF") << QByteArray("11111111 ")
                                << QByteArray("377 ") << QByteArray("FF ");
}

void TestConversion::writesNumber()
{
    QFETCH(QByteArray, entry);
    QFETCH(QByteArray, base2);
    QFETCH(QByteArray, base8);
    QFETCH(QByteArray, base16);

    QCOMPARE(Convert(entry, 2), base2);
    QCOMPARE(Convert(entry, 8), base8);
    QCOMPARE(Convert(entry, 16), base16);
}

// The entry's reading rules and the message are StrToInt's (tst_strtoint);
// the conversion passes its error on untouched, in every base.
void TestConversion::invalidEntry()
{
    // The entry is refused for its trailing space, as leading ones are allowed. The message must
    // quote both kinds of space unchanged.
    for (int Base : {2, 8, 16}) {
        try {
            ConvertEntry("  12 ", Base);
            QFAIL("no EConvertError");
        } catch (const EConvertError &Error) {
            QCOMPARE(QByteArray::fromStdString(Error.Message()),
                     QByteArray("'  12 ' is not a valid integer value"));
        }
    }
}

// The working state is shared between conversions; a refused entry in the
// middle must not leak into the one after it.
void TestConversion::invalidEntryLeavesNextConversionAlone()
{
    QCOMPARE(Convert("255", 16), QByteArray("FF "));
    // The entry begins with valid digits, and the next call uses another base, so digits or a base
    // left behind would show in its result.
    QVERIFY_THROWS_EXCEPTION(EConvertError, ConvertEntry("12abc", 16));
    QCOMPARE(Convert("10", 2), QByteArray("1010 "));
}

void TestConversion::rejectsUnknownBase_data()
{
    QTest::addColumn<int>("base");
    QTest::newRow("0") << 0;
    QTest::newRow("1") << 1;
    QTest::newRow("10") << 10;
    QTest::newRow("17") << 17;
    QTest::newRow("-2") << -2;
}

void TestConversion::rejectsUnknownBase()
{
    QFETCH(int, base);
    // The entry itself is valid, so the exception can only be about the base. Ten is refused too:
    // only 2, 8 and 16 are accepted.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ConvertEntry("12", base));
}

// The examples the manual page gives of what the entry accepts: one a line
// between .nf and .fi, the entry and what base 16 writes.
void TestConversion::manualExamples_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QByteArray>("base16");

    QFile Manual(RADIX_MANUAL);
    QVERIFY(Manual.open(QIODevice::ReadOnly | QIODevice::Text));
    const QByteArray Page = Manual.readAll();
    // Start is the newline before .nf, and the marker is five bytes long, so the examples begin at
    // Start + 5. End is the newline that closes the last example, so the split below yields no
    // empty last line.
    const qsizetype Start = Page.indexOf("\n.nf\n"), End = Page.indexOf("\n.fi\n", Start);
    QVERIFY2(Start >= 0 && End > Start, "no examples in the manual page");
    // The page's source writes a minus as a backslash and a hyphen; the entry needs the plain
    // character.
    const QByteArray Examples = Page.mid(Start + 5, End - Start - 5).replace("\\-", "-");
    for (const QByteArray &Line : Examples.split('\n')) {
        // Runs of blanks shrink to one, so the page may align its columns freely. An example whose
        // entry contains a space would make three words and fail the check below.
        const QList<QByteArray> Words = Line.simplified().split(' ');
        QVERIFY2(Words.size() == 2, Line.constData());
        QTest::newRow(Words[0].constData()) << Words[0] << Words[1];
    }
}

void TestConversion::manualExamples()
{
    QFETCH(QByteArray, entry);
    QFETCH(QByteArray, base16);
    // The page leaves out the trailing space that the conversion writes, so it is added here.
    QCOMPARE(Convert(entry, 16), base16 + ' ');
}

QTEST_APPLESS_MAIN(TestConversion)
#include "tst_conversion.moc"
