/*
 * Makes a title from an executable's path and readable text from the raw bytes of an error
 * message. Both error functions decode UTF-8 and share one rule for the closing period. The box
 * version first cuts the message at the byte range of its quoted part, and only that piece is made
 * visible and isolated.
 */
#include "platform/widgets/ApplicationText.h"

QString TitleFromExeName(const QString &Path)
{
    QString Name = Path.section(QLatin1Char('/'), -1);
    if (const qsizetype Dot = Name.indexOf(QLatin1Char('.')); Dot >= 0)
        Name.truncate(Dot);
    // A first character outside the BMP takes two UTF-16 units, and both are kept out of the
    // lower-casing. "/opt/RADIX.bin" gives "Radix".
    const qsizetype First = !Name.isEmpty() && Name.front().isHighSurrogate() ? 2 : 1;
    return Name.left(First) + Name.mid(First).toLower();
}

namespace {

QString FromUtf8(std::string_view Bytes)
{
    return QString::fromUtf8(Bytes.data(), qsizetype(Bytes.size()));
}

QString WithPeriod(QString Text, const std::string &Message)
{
    // Compared unsigned, so the last byte of a multi-byte character counts as above '.'. "value"
    // gains a period; "value." and "value!" do not.
    if (!Message.empty() && static_cast<unsigned char>(Message.back()) > '.')
        Text += QLatin1Char('.');
    return Text;
}

constexpr char16_t FirstStrongIsolate = u'\u2068', PopDirectionalIsolate = u'\u2069';

bool IsIsolateInitiator(char16_t C)
{
    return C >= u'\u2066' && C <= FirstStrongIsolate; // LRI, RLI, FSI
}

// Quoted text, every character visible, with no isolate left open or closed
// that it did not open itself.
QString Visible(const QString &Quoted)
{
    QString Shown;
    Shown.reserve(Quoted.size() + 2);
    int OpenIsolates = 0;
    for (const QChar Char : Quoted) {
        const char16_t C = Char.unicode();
        if (C < 0x20)
            Shown += QChar(0x2400 + C);
        else if (C == 0x7f)
            Shown += QChar(0x2421);
        else if (C == 0x2028 || C == 0x2029) // line and paragraph separators
            Shown += QChar(0x2424);
        else if (C == PopDirectionalIsolate && OpenIsolates == 0)
            continue;
        else {
            OpenIsolates += IsIsolateInitiator(C) ? 1 : C == PopDirectionalIsolate ? -1 : 0;
            Shown += Char;
        }
    }
    // Closes what the quoted text left open; otherwise the pop that ErrorBoxText adds would end an
    // inner isolate and leave the outer one open.
    Shown += QString(OpenIsolates, QChar(PopDirectionalIsolate));
    return Shown;
}

} // namespace

QString ErrorText(const std::string &Message)
{
    return WithPeriod(FromUtf8(Message), Message);
}

QString ErrorBoxText(const std::string &Message, TQuoted Quoted)
{
    if (Quoted.Length == 0 || Quoted.Start + Quoted.Length > Message.size())
        return ErrorText(Message);
    // Cut before decoding, because Start and Length count bytes, not UTF-16 units.
    const std::string_view Bytes(Message);
    const QString Shown = FromUtf8(Bytes.substr(0, Quoted.Start)) + FirstStrongIsolate +
                          Visible(FromUtf8(Bytes.substr(Quoted.Start, Quoted.Length))) +
                          PopDirectionalIsolate +
                          FromUtf8(Bytes.substr(Quoted.Start + Quoted.Length));
    return WithPeriod(Shown, Message);
}
