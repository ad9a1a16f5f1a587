// SPDX-License-Identifier: MIT
// Many generated entries, each checked against a reference written another
// way: a regular grammar for the shape, std::from_chars for the value and
// std::to_chars for the digits.
#include "conversion.h"
#include "SysUtils.h"
#include "support/ExpectedMessage.h"

#include <QTest>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <random>
#include <regex>

namespace {

// The value an entry stands for, or nothing when it is invalid.
std::optional<std::int64_t> ReferenceValue(const std::string &Entry)
{
    // Group 1 is the sign, 2 the hexadecimal prefix, 3 its digits and 4 the decimal digits. Only
    // spaces may lead, and nothing may follow the digits. The prefix takes at most one zero, so
    // 00x1 matches neither branch. The expression is static because building it anew for each of
    // the many entries would be slow.
    static const std::regex Grammar(R"(^ *([+-]?)(?:(\$|0[xX]|[xX])([0-9A-Fa-f]+)|([0-9]+))$)");
    std::smatch Match;
    if (!std::regex_match(Entry, Match, Grammar))
        return std::nullopt;

    const bool Negative = Match[1] == "-";
    const bool Hex = Match[2].matched;
    std::string Digits = Hex ? Match[3].str() : Match[4].str();
    // Leading zeros go, so that the length counts significant digits. One digit is kept when all
    // are zeros: for 000 the search finds nothing, the minimum is 2, and 0 remains.
    Digits.erase(0, std::min(Digits.find_first_not_of('0'), Digits.size() - 1));
    // This limit also keeps the parse below from overflowing: eight hexadecimal digits fit in 32
    // bits, and ten decimal ones, at most 9999999999, fit easily in 64.
    if (Digits.size() > (Hex ? 8u : 10u))
        return std::nullopt;

    std::uint64_t Magnitude = 0;
    // The result code needs no check, as the grammar has let only digits of this base through and
    // the length is bounded.
    std::from_chars(Digits.data(), Digits.data() + Digits.size(), Magnitude, Hex ? 16 : 10);
    if (Hex) {
        // The 32 bits are the number; a minus negates them.
        auto Bits = static_cast<std::uint32_t>(Magnitude);
        // Two's complement negation, done unsigned so that wrapping is well defined: FFFFFFFF
        // becomes 0 + 1 = 1, and 80000000 becomes 7FFFFFFF + 1, itself again.
        if (Negative)
            Bits = ~Bits + 1;
        // Read as signed, the bits FFFFFFFF are -1; the return type then widens that to 64 bits
        // with its sign.
        return static_cast<std::int32_t>(Bits);
    }
    // The negative side reaches one further: 2147483648 is valid only with a minus.
    if (Magnitude > (Negative ? 2147483648u : 2147483647u))
        return std::nullopt;
    return Negative ? -std::int64_t(Magnitude) : std::int64_t(Magnitude);
}

std::string ReferenceText(std::int64_t Value, int Base)
{
    // The longest text is 2^31 in base 2, 32 digits, so the buffer cannot run out for values in
    // the 32-bit range.
    char Buffer[40];
    // Negating in 64 bits is what lets -2147483648 have a magnitude; in 32 bits it would overflow.
    const std::uint64_t Magnitude = Value < 0 ? std::uint64_t(-Value) : std::uint64_t(Value);
    char *End = std::to_chars(Buffer, Buffer + sizeof Buffer, Magnitude, Base).ptr;
    std::string Text(Buffer, End);
    // std::to_chars writes lower-case letters, while the conversion writes capitals: 255 comes out
    // as ff and must be FF.
    std::transform(Text.begin(), Text.end(), Text.begin(), ::toupper);
    return (Value < 0 ? "-" : "") + Text + " ";
}

// Every combination of the parts comes first: 5 leads, 6 signs and 5 tails make 150 frames, each
// around 27 decimal bodies and 8 x 17 hexadecimal ones, 24450 entries. The random ones follow.
std::vector<std::string> GeneratedEntries()
{
    const std::vector<std::string> Lead = {"", " ", "   ", "\t", " \t"};
    const std::vector<std::string> Sign = {"", "+", "-", "--", "+-", "- "};
    // The values crowd around 2^31 and 2^32, where a missing range check shows: 4294967297 would
    // wrap to 1 in 32 bits.
    const std::vector<std::string> Decimal = {"",
                                              "0",
                                              "00",
                                              "1",
                                              "7",
                                              "99",
                                              "214748364",
                                              "214748365",
                                              "2147483639",
                                              "2147483640",
                                              "2147483646",
                                              "2147483647",
                                              "2147483648",
                                              "2147483649",
                                              "2147483650",
                                              "2147483657",
                                              "4294967295",
                                              "4294967296",
                                              "4294967297",
                                              "9999999999",
                                              "0000000000002147483647",
                                              "21474836470",
                                              "21474836480",
                                              "1.5",
                                              "1e3",
                                              "1,000",
                                              "12abc"};
    // The last three are not prefixes, and every entry built on them must be refused.
    const std::vector<std::string> HexPrefix = {"$", "x", "X", "0x", "0X", "00x", "0$", "$$"};
    const std::vector<std::string> HexBody = {
        "",         "0",         "F",         "fF",        "FFFFFFF",
        "0FFFFFFF", "10000000",  "7FFFFFFF",  "80000000",  "80000001",
        "FFFFFFFF", "0000000FF", "100000000", "FFFFFFFF0", "00000000000FFFFFFFF",
        "G",        "1g"};
    // The NUL is built by length, since a "\0" literal would give an empty string. The tail 0 also
    // adds a digit: 214748364 becomes 2147483640, still in range, and 214748365 becomes
    // 2147483650, past it.
    const std::vector<std::string> Tail = {"", " ", "x", std::string(1, '\0'), "0"};

    std::vector<std::string> Entries;
    for (const auto &L : Lead)
        for (const auto &S : Sign)
            for (const auto &T : Tail) {
                for (const auto &D : Decimal)
                    Entries.push_back(L + S + D + T);
                for (const auto &P : HexPrefix)
                    for (const auto &H : HexBody)
                        Entries.push_back(L + S + P + H + T);
            }

    // Random strings over the characters that matter, with a fixed seed so a
    // mismatch shows again on the next run.
    const std::string Alphabet = " +-$xX0123456789aAfFgG\t.";
    std::mt19937 Random(20261222);
    // Both ends of each range are included, hence the size less one. A length of 0 gives an empty
    // entry.
    std::uniform_int_distribution<std::size_t> Length(0, 14), Pick(0, Alphabet.size() - 1);
    for (int I = 0; I < 200000; ++I) {
        std::string Entry(Length(Random), ' ');
        for (char &C : Entry)
            C = Alphabet[Pick(Random)];
        Entries.push_back(Entry);
    }
    return Entries;
}

} // namespace

class TestConversionDifferential : public QObject
{
    Q_OBJECT

private slots:
    void agreesWithReference_data();
    void agreesWithReference();
};

void TestConversionDifferential::agreesWithReference_data()
{
    QTest::addColumn<int>("base");
    QTest::newRow("base 2") << 2;
    QTest::newRow("base 8") << 8;
    QTest::newRow("base 16") << 16;
}

void TestConversionDifferential::agreesWithReference()
{
    QFETCH(int, base);
    int Valid = 0;
    for (const std::string &Entry : GeneratedEntries()) {
        const std::optional<std::int64_t> Value = ReferenceValue(Entry);
        // Percent-encoding makes tabs and NULs visible in a failure message; spaces, signs and $
        // stay readable.
        const QByteArray Shown = QByteArray::fromStdString(Entry).toPercentEncoding(" +-$");
        // The two sides must agree in both directions: an entry accepted here needs a reference
        // value, and one refused must have none.
        try {
            const std::string Text = ConvertEntry(Entry, base);
            QVERIFY2(Value, "accepted, the reference refuses: '" + Shown + "'");
            // The value can be read here because the check above leaves the function when there is
            // none.
            QVERIFY2(Text == ReferenceText(*Value, base),
                     "'" + Shown + "' gives '" + QByteArray::fromStdString(Text) + "', expected '" +
                         QByteArray::fromStdString(ReferenceText(*Value, base)) + "'");
            ++Valid;
        } catch (const EConvertError &Error) {
            QVERIFY2(!Value, "refused, the reference accepts: '" + Shown + "'");
            QVERIFY(Error.Message() == NotAnIntegerMessage(Entry));
        }
    }
    // The generator must keep reaching both sides of the grammar.
    QVERIFY(Valid > 1000);
}

QTEST_APPLESS_MAIN(TestConversionDifferential)
#include "tst_conversion_differential.moc"
