// SPDX-License-Identifier: MIT
// The reading rules of the text-to-integer conversion.
#include "SysUtils.h"
#include "support/ExpectedMessage.h"

#include <QTest>

namespace {
// With the length passed along, an entry holding a NUL reaches StrToInt with all its bytes.
std::string_view View(const QByteArray &Bytes)
{
    return {Bytes.constData(), std::size_t(Bytes.size())};
}
} // namespace

// Two tables hold the entries that must be read and those that must be refused; the last test
// looks at the exception through its base classes.
class TestStrToInt : public QObject
{
    Q_OBJECT

private slots:
    void readsValue_data();
    void readsValue();
    void rejectsEntry_data();
    void rejectsEntry();
    void exceptionCarriesMessage();
};

void TestStrToInt::readsValue_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<int>("value");

    QTest::newRow("zero") << QByteArray("0") << 0;
    QTest::newRow("plain") << QByteArray("12") << 12;
    QTest::newRow("leading spaces") << QByteArray("  12") << 12;
    QTest::newRow("plus") << QByteArray("+12") << 12;
    QTest::newRow("minus") << QByteArray("-12") << -12;
    QTest::newRow("spaces then sign") << QByteArray("  -7") << -7;
    // Leading zeros do not count towards the limit on digits, here or in the hexadecimal rows
    // below.
    QTest::newRow("leading zeros") << QByteArray("000000000000012") << 12;
    QTest::newRow("max") << QByteArray("2147483647") << 2147483647;
    QTest::newRow("max, leading zeros") << QByteArray("002147483647") << 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int: a plain -2147483648 could
    // have a wider type, and the column holds int.
    QTest::newRow("min") << QByteArray("-2147483648") << int(-2147483647 - 1);
    QTest::newRow("$FF") << QByteArray("$FF") << 255;
    QTest::newRow("0xff") << QByteArray("0xff") << 255;
    QTest::newRow("xFF") << QByteArray("xFF") << 255;
    QTest::newRow("XfF") << QByteArray("XfF") << 255;
    // After the bare x the zero is an ordinary digit, not the start of another prefix.
    QTest::newRow("X0f") << QByteArray("X0f") << 15;
    QTest::newRow("0x0") << QByteArray("0x0") << 0;
    QTest::newRow("0X1a") << QByteArray("0X1a") << 26;
    QTest::newRow("-x5") << QByteArray("-x5") << -5;
    // Eight hexadecimal digits fill all 32 bits, sign bit included, so values above 7FFFFFFF come
    // out negative instead of being refused.
    QTest::newRow("$FFFFFFFF is -1") << QByteArray("$FFFFFFFF") << -1;
    // The minus applies to the number the bits stand for: -(-1) is 1.
    QTest::newRow("-$FFFFFFFF is 1") << QByteArray("-$FFFFFFFF") << 1;
    QTest::newRow("$80000000") << QByteArray("$80000000") << int(-2147483647 - 1);
    // The smallest int has no positive counterpart, so negating its bits gives the same value
    // back.
    QTest::newRow("-$80000000") << QByteArray("-$80000000") << int(-2147483647 - 1);
    QTest::newRow("$7FFFFFFF") << QByteArray("$7FFFFFFF") << 2147483647;
    QTest::newRow("nine hex digits, leading zero") << QByteArray("$0000000FF") << 255;
    QTest::newRow("0x, many leading zeros") << QByteArray("0x00000000000FFFFFFF") << 0x0FFFFFFF;
}

void TestStrToInt::readsValue()
{
    QFETCH(QByteArray, entry);
    QFETCH(int, value);
    QCOMPARE(StrToInt(View(entry)), value);
}

void TestStrToInt::rejectsEntry_data()
{
    QTest::addColumn<QByteArray>("entry");

    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("spaces only") << QByteArray("   ");
    QTest::newRow("lone plus") << QByteArray("+");
    QTest::newRow("lone minus") << QByteArray("-");
    // Spaces are skipped only before the sign or the digits, so the same space that is fine in
    // front is an error here.
    QTest::newRow("trailing space") << QByteArray("12 ");
    QTest::newRow("space after sign") << QByteArray("- 12");
    // Of the blanks, only the space itself is skipped in front; a tab is not.
    QTest::newRow("tab before") << QByteArray("\t12");
    QTest::newRow("two minus") << QByteArray("--12");
    QTest::newRow("plus minus") << QByteArray("+-12");
    // One past the largest int. The same digits with a minus are valid, as the row for the minimum
    // shows.
    QTest::newRow("2^31") << QByteArray("2147483648");
    QTest::newRow("below min") << QByteArray("-2147483649");
    // Ten times 2147483648, so it is too long as well as too large.
    QTest::newRow("eleven digits") << QByteArray("21474836480");
    // This is 2^32, which would wrap to 0 in 32 bits. It has as many digits as the largest int, so
    // counting digits is not enough to refuse it.
    QTest::newRow("ten digits, too large") << QByteArray("4294967296");
    QTest::newRow("2^32 + 1 wraps if unchecked") << QByteArray("4294967297");
    QTest::newRow("decimal point") << QByteArray("1.5");
    QTest::newRow("exponent") << QByteArray("1e3");
    QTest::newRow("letters after") << QByteArray("12abc");
    QTest::newRow("thousands separator") << QByteArray("1,000");
    QTest::newRow("thousands space") << QByteArray("1 000");
    // A single zero may stand before the x; a second one makes the x a stray letter.
    QTest::newRow("00x1") << QByteArray("00x1");
    QTest::newRow("lone $") << QByteArray("$");
    QTest::newRow("lone x") << QByteArray("x");
    QTest::newRow("lone 0x") << QByteArray("0x");
    QTest::newRow("-0x") << QByteArray("-0x");
    // The leading 1 is significant, so these nine digits need 33 bits, unlike $0000000FF.
    QTest::newRow("nine significant hex digits") << QByteArray("$100000000");
    QTest::newRow("$FFFFFFFF and one more") << QByteArray("$FFFFFFFF0");
    QTest::newRow("not hex") << QByteArray("$FG");
    QTest::newRow("sign after prefix") << QByteArray("$-5");
    QTest::newRow("two prefixes") << QByteArray("0x$5");
    QTest::newRow("hex letters without prefix") << QByteArray("FF");
    // The literal is split because \02 would be read as one octal escape. The explicit length of 3
    // keeps the bytes from ending at the NUL.
    QTest::newRow("embedded NUL") << QByteArray("1\0"
                                                "2",
                                                3);
    // This letter and the digit below look like digits but are several bytes each in UTF-8, none
    // of them an ASCII digit.
    QTest::newRow("Cyrillic digit-like letter") << QByteArray("З");
    QTest::newRow("fullwidth digit") << QByteArray("１");
}

void TestStrToInt::rejectsEntry()
{
    QFETCH(QByteArray, entry);
    try {
        StrToInt(View(entry));
        // Reached only when nothing was thrown; it fails the row, so an entry that is wrongly
        // accepted cannot pass unnoticed.
        QFAIL("no EConvertError");
    } catch (const EConvertError &Error) {
        QCOMPARE(QByteArray::fromStdString(Error.Message()),
                 QByteArray::fromStdString(NotAnIntegerMessage(entry.toStdString())));
        // The entry, as quoted in the message.
        QCOMPARE(Error.Quoted().Start, std::size_t(1));
        // The length counts bytes, not characters: the fullwidth digit counts as three, and the
        // empty entry gives 0. The start stays 1, just after the opening quote.
        QCOMPARE(Error.Quoted().Length, std::size_t(entry.size()));
    }
}

void TestStrToInt::exceptionCarriesMessage()
{
    try {
        StrToInt("2147483648");
        QFAIL("no EConvertError");
    } catch (const Exception &Error) {
        // Caught by its base class, the exception must still carry the full text. QCOMPARE
        // compares the characters of the two C strings, not their addresses.
        QCOMPARE(Error.what(), "'2147483648' is not a valid integer value");
    }
    try {
        StrToInt("");
        QFAIL("no EConvertError");
    } catch (const std::exception &Error) {
        // Code that knows only std::exception must get the same text from what(). An empty entry
        // leaves the two quotes side by side.
        QCOMPARE(Error.what(), "'' is not a valid integer value");
    }
}

// No application object is created, as these tests need neither an event loop nor a window.
QTEST_APPLESS_MAIN(TestStrToInt)
#include "tst_strtoint.moc"
