#include "ApplicationText.h"

#include <QList>
#include <QStringDecoder>

#include <algorithm>

QString TitleFromExeName(const QString &Path)
{
    QString Name = Path.section(QLatin1Char('/'), -1);
    if (const qsizetype Dot = Name.indexOf(QLatin1Char('.')); Dot >= 0)
        Name.truncate(Dot);
    const qsizetype First = !Name.isEmpty() && Name.front().isHighSurrogate() ? 2 : 1;
    return Name.left(First) + Name.mid(First).toLower();
}

namespace {

// A byte order mark at the start is text like any other here.
QString FromUtf8(std::string_view Bytes)
{
    QStringDecoder Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return Decoder(QByteArrayView(Bytes.data(), qsizetype(Bytes.size())));
}

QString WithPeriod(QString Text, const std::string &Message)
{
    if (!Message.empty() && static_cast<unsigned char>(Message.back()) > '.')
        Text += QLatin1Char('.');
    return Text;
}

constexpr char16_t LeftToRightIsolate = u'\u2066', FirstStrongIsolate = u'\u2068',
                   PopDirectionalIsolate = u'\u2069';

// What shows nothing, or nothing that tells it apart from a plain space:
// control characters (C0, DEL, C1), format characters (direction marks and
// controls, zero-width characters, the soft hyphen, the byte order mark),
// line and paragraph separators, and every space but U+0020.
bool IsInvisible(char32_t C)
{
    switch (QChar::category(C)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    case QChar::Separator_Space:
        return C != U' ';
    default:
        return false;
    }
}

// Whether Text shows a letter of a right-to-left script, which would reorder
// it and the words around it (a right-to-left mark is written out instead).
bool HasRightToLeft(const QList<uint> &Text)
{
    return std::any_of(Text.begin(), Text.end(), [](uint C) {
        const QChar::Direction Direction = QChar::direction(C);
        return !IsInvisible(C) && (Direction == QChar::DirR || Direction == QChar::DirAL);
    });
}

// Quoted text with every invisible character written out as its code point,
// "‹U+200F›", in characters that every font the box may use has. None of them
// is then left to act on the text around it. Among right-to-left letters
// (Isolated) each marker is isolated as left-to-right, to read whole.
QString Visible(const QList<uint> &Quoted, bool Isolated)
{
    QString Shown;
    Shown.reserve(Quoted.size());
    for (const uint C : Quoted) {
        if (!IsInvisible(C)) {
            Shown += QStringView(QChar::fromUcs4(C));
            continue;
        }
        if (Isolated)
            Shown += LeftToRightIsolate;
        Shown += u'\u2039' + QStringLiteral("U+%1").arg(C, 4, 16, QLatin1Char('0')).toUpper() +
                 u'\u203A';
        if (Isolated)
            Shown += PopDirectionalIsolate;
    }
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
    const std::string_view Bytes(Message);
    const QList<uint> Entry = FromUtf8(Bytes.substr(Quoted.Start, Quoted.Length)).toUcs4();
    // Isolated from the words around it only where it needs to be: the
    // isolates would otherwise come along in what is copied or read out.
    const bool Isolated = HasRightToLeft(Entry);
    QString Shown = FromUtf8(Bytes.substr(0, Quoted.Start));
    if (Isolated)
        Shown += FirstStrongIsolate;
    Shown += Visible(Entry, Isolated);
    if (Isolated)
        Shown += PopDirectionalIsolate;
    Shown += FromUtf8(Bytes.substr(Quoted.Start + Quoted.Length));
    return WithPeriod(Shown, Message);
}
