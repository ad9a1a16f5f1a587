// SPDX-License-Identifier: MIT
#include "ApplicationText.h"

#include <QList>
#include <QStringDecoder>

#include <unicode/uchar.h>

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

// What shows nothing, or nothing that tells it apart from a plain space, by
// Unicode's own account: the control and format characters and the line and
// paragraph separators, what a renderer may leave out (Default_Ignorable:
// joiners, variation selectors, fillers), every white space but U+0020, and
// what the font draws blank.
bool IsInvisible(char32_t C, const TDrawsBlank &DrawsBlank)
{
    switch (u_charType(UChar32(C))) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
        return true;
    default:
        return C != U' ' && (u_hasBinaryProperty(UChar32(C), UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ||
                             u_hasBinaryProperty(UChar32(C), UCHAR_WHITE_SPACE) ||
                             (DrawsBlank && DrawsBlank(C)));
    }
}

// Whether Text shows a letter of a right-to-left script, which would reorder
// it and the words around it (a right-to-left mark is written out instead).
bool HasRightToLeft(const QList<uint> &Text)
{
    return std::any_of(Text.begin(), Text.end(), [](uint C) {
        const QChar::Direction Direction = QChar::direction(C);
        return !IsInvisible(C, {}) && (Direction == QChar::DirR || Direction == QChar::DirAL);
    });
}

// Quoted text with every invisible character written out as its code point,
// "‹U+200F›", in characters that every font the box may use has. None of them
// is then left to act on the text around it. Among right-to-left letters
// (Isolated) each marker is isolated as left-to-right, to read whole.
QString Visible(const QList<uint> &Quoted, bool Isolated, const TDrawsBlank &DrawsBlank)
{
    QString Shown;
    Shown.reserve(Quoted.size());
    for (const uint C : Quoted) {
        if (!IsInvisible(C, DrawsBlank)) {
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

QString ErrorBoxText(const std::string &Message, TQuoted Quoted, const TDrawsBlank &DrawsBlank)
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
    Shown += Visible(Entry, Isolated, DrawsBlank);
    if (Isolated)
        Shown += PopDirectionalIsolate;
    Shown += FromUtf8(Bytes.substr(Quoted.Start + Quoted.Length));
    return WithPeriod(Shown, Message);
}
