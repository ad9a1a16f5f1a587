// SPDX-License-Identifier: MIT
#include "Dialogs.h"

#include "FocusRing.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRawFont>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QtMath>

namespace {

constexpr int LineLength = 100;

// Text in lines of LineLength characters, never splitting a surrogate pair.
// The scrolling area then lays out only the lines in view.
QString BrokenIntoLines(const QString &Text)
{
    QString Lines;
    Lines.reserve(Text.size() + Text.size() / LineLength + 1);
    qsizetype Start = 0;
    while (Start < Text.size()) {
        qsizetype End = qMin(Start + LineLength, Text.size());
        if (End < Text.size() && Text.at(End).isLowSurrogate())
            ++End;
        if (Start > 0)
            Lines += QLatin1Char('\n');
        Lines += QStringView(Text).sliced(Start, End - Start);
        Start = End;
    }
    return Lines;
}

// A label would lay the whole of a long text out on every size query and
// paint, and grow past the screen; the area does neither.
QWidget *LongTextArea(QWidget *Box, const QString &Text)
{
    auto *Area = new QPlainTextEdit(Box);
    Area->setReadOnly(true);
    Area->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QString Lines = BrokenIntoLines(Text);
    Area->setPlainText(Lines);
    // The widest line whole, with room for the vertical scroll bar (which
    // the area may show even for a few lines), where the screen has room for
    // it; half the screen's width where it has not.
    const QFontMetrics Metrics = Area->fontMetrics();
    int Widest = 0;
    for (const QStringView Line : QStringView(Lines).tokenize(u'\n'))
        Widest = qMax(Widest, Metrics.horizontalAdvance(Line.toString()));
    const int Edges = 2 * (Area->frameWidth() + qCeil(Area->document()->documentMargin())) +
                      Area->cursorWidth() +
                      Area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Area);
    const QRect Screen = Box->screen()->availableGeometry();
    Area->setMinimumSize(qMin(Widest + Edges, Screen.width() / 2),
                         qMin(Metrics.lineSpacing() * 16, Screen.height() / 2));
    return Area;
}

QWidget *TextLabel(QWidget *Box, const QString &Text)
{
    auto *Label = new QLabel(Text, Box);
    // The text is shown as it stands, never read as markup.
    Label->setTextFormat(Qt::PlainText);
    Label->setTextInteractionFlags(Qt::TextInteractionFlags(
        Box->style()->styleHint(QStyle::SH_MessageBox_TextInteractionFlags, nullptr, Box)));
    return Label;
}

} // namespace

TErrorBox::TErrorBox(QWidget *Owner, const QString &Caption, const QString &Text)
    // The window decorations a message box asks for.
    : QDialog(Owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      FText(Text)
{
    setWindowTitle(Caption);

    auto *Icon = new QLabel(this);
    const int IconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    Icon->setPixmap(style()
                        ->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this)
                        .pixmap(QSize(IconSize, IconSize), devicePixelRatio()));
    Icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto *Buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    Buttons->setCenterButtons(
        style()->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, this));
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QPushButton *Ok = Buttons->button(QDialogButtonBox::Ok);
    Ok->setDefault(true);
    Ok->setFocus();
    // The ring around the button is drawn on the button's row, which has
    // room for it above and below.
    new TFocusRing(this);
    const int Ring = style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, Ok);
    Buttons->setContentsMargins(0, Ring, 0, Ring);

    // Ctrl+C copies the message, as in every message box; a selection in
    // the text, where it has the focus, takes the key first.
    new QShortcut(QKeySequence::Copy, this, this,
                  [this] { QGuiApplication::clipboard()->setText(FText); });

    auto *Layout = new QGridLayout(this);
    Layout->addWidget(Icon, 0, 0, Qt::AlignTop);
    Layout->addWidget(
        Text.size() > LongErrorLength ? LongTextArea(this, Text) : TextLabel(this, Text), 0, 1);
    Layout->addWidget(Buttons, 1, 0, 1, 2);
    Layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ShowErrorBox(QWidget *Owner, const QString &Caption, const QString &Text)
{
    TErrorBox Box(Owner, Caption, Text);
    Box.exec();
}

std::function<bool(char32_t)> ErrorBoxBlanks()
{
    const QRawFont Font = QRawFont::fromFont(QApplication::font("QLabel"));
    const auto Outline = [Font](char32_t C) {
        const QList<quint32> Glyphs = Font.glyphIndexesForString(QString::fromUcs4(&C, 1));
        return Glyphs.size() == 1 ? Font.pathForGlyph(Glyphs.first()) : QPainterPath();
    };
    // A font of bitmaps has no outlines at all: nothing is known there.
    if (Outline(U'0').isEmpty())
        return [](char32_t) { return false; };
    // Each character looked at once: an entry is mostly a few, again and again.
    return [Font, Outline, Known = QHash<char32_t, bool>()](char32_t C) mutable {
        auto Found = Known.constFind(C);
        if (Found == Known.cend())
            Found = Known.insert(C, Font.supportsCharacter(C) && Outline(C).isEmpty());
        return *Found;
    };
}

QAccessibleInterface *ErrorBoxAccessible(const QString &, QObject *Object)
{
    auto *Box = qobject_cast<TErrorBox *>(Object);
    return Box ? new QAccessibleWidget(Box, QAccessible::AlertMessage) : nullptr;
}
