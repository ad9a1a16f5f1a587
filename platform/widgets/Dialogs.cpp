#include "platform/widgets/Dialogs.h"

#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>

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

} // namespace

void ShowErrorBox(QWidget *Owner, const QString &Caption, const QString &Text)
{
    QMessageBox Box(QMessageBox::Critical, Caption, Text, QMessageBox::Ok, Owner);
    // The text is shown as it stands, never read as markup.
    Box.setTextFormat(Qt::PlainText);
    Box.setWindowModality(Qt::ApplicationModal);

    if (Text.size() > LongErrorLength) {
        // The label would lay the whole text out on every size query and
        // paint, and grow past the screen; the area in its place does neither.
        // The label is the one that shows the text: the box names its parts
        // only privately.
        QLabel *Label = nullptr;
        for (QLabel *Candidate : Box.findChildren<QLabel *>())
            if (Candidate->text() == Text)
                Label = Candidate;
        auto *Area = new QPlainTextEdit(&Box);
        Area->setObjectName(QStringLiteral("LongErrorArea"));
        Area->setReadOnly(true);
        Area->setLineWrapMode(QPlainTextEdit::NoWrap);
        Area->setPlainText(BrokenIntoLines(Text));
        // A full line where the screen has room for it; half the screen's
        // width where it has not.
        const QFontMetrics Metrics = Area->fontMetrics();
        const QRect Screen = Box.screen()->availableGeometry();
        Area->setMinimumSize(qMin(Metrics.horizontalAdvance(QLatin1Char('0')) * (LineLength + 4),
                                  Screen.width() / 2),
                             qMin(Metrics.lineSpacing() * 16, Screen.height() / 2));
        // The label keeps the text, so the box's text stays whole.
        if (QLayoutItem *Replaced = Label ? Box.layout()->replaceWidget(Label, Area) : nullptr) {
            delete Replaced;
            Label->hide();
        }
    }
    Box.exec();
}
