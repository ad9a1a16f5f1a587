// SPDX-License-Identifier: MIT
#include "StdCtrls.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QValidator>

namespace {
// Turns away a text longer than its bound.
class TLengthBound : public QValidator
{
public:
    TLengthBound(int Bound, QObject *Parent) : QValidator(Parent), FBound(Bound) {}

    State validate(QString &Input, int &) const override
    {
        return Input.size() <= FBound ? Acceptable : Invalid;
    }

private:
    int FBound;
};

// What every copy does: nothing at all for an empty text, so that the
// clipboard keeps what it had.
void PutOnClipboard(const QString &Text, QClipboard::Mode Mode = QClipboard::Clipboard)
{
    if (!Text.isEmpty())
        QGuiApplication::clipboard()->setText(Text, Mode);
}
} // namespace

TLabel::TLabel(QWidget *Parent) : QLabel(Parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Selecting asks for the click focus; the tab order stays without lines.
    setFocusPolicy(Qt::NoFocus);
}

void TLabel::setCaption(const QString &Caption)
{
    setText(Caption);
    AdjustBounds();
    emit CaptionChanged();
}

QString TLabel::CopiedText() const
{
    // A line's text opens with no blank.
    return text().trimmed();
}

void TLabel::CopyToClipboard() const
{
    PutOnClipboard(CopiedText());
}

std::unique_ptr<QMenu> TLabel::CreateContextMenu()
{
    auto Menu = std::make_unique<QMenu>(this);
    QAction *Copy =
        Menu->addAction(QCoreApplication::translate("QLineEdit", "&Copy"), this, [this] {
            const QString Selected = selectedText().trimmed();
            PutOnClipboard(Selected.isEmpty() ? CopiedText() : Selected);
        });
    Copy->setShortcut(QKeySequence::Copy);
    Copy->setEnabled(!CopiedText().isEmpty());
    return Menu;
}

void TLabel::contextMenuEvent(QContextMenuEvent *Event)
{
    CreateContextMenu()->exec(Event->globalPos());
}

// A word would stop at a minus sign; the whole number is what is wanted.
void TLabel::mouseDoubleClickEvent(QMouseEvent *Event)
{
    const QString Copied = CopiedText();
    if (Copied.isEmpty())
        return;
    setSelection(0, int(Copied.size()));
    if (QGuiApplication::clipboard()->supportsSelection())
        PutOnClipboard(Copied, QClipboard::Selection);
    Event->accept();
}

QSize TLabel::sizeHint() const
{
    const QFontMetrics Metrics = fontMetrics();
    return {Metrics.horizontalAdvance(text().isEmpty() ? QStringLiteral(" ") : text()),
            Metrics.height()};
}

void TLabel::AdjustBounds()
{
    resize(sizeHint());
}

TEdit::TEdit(QWidget *Parent) : QLineEdit(Parent)
{
    // Qt cuts an insertion short at the maximum length, so the maximum is one
    // past the bound: any edit that would pass the bound then leaves a text
    // the validator refuses, and Qt undoes the whole edit. Without the cut,
    // Qt would insert the whole of a paste before the validator saw it: 2.5 s
    // and 1.2 GB for 50 million digits.
    setMaxLength(MaxLength + 1);
    setValidator(new TLengthBound(MaxLength, this));
    // Qt reports a cut insertion and the refusal each: one refusal for both.
    FRefusal.setSingleShot(true);
    FRefusal.setInterval(0);
    connect(this, &QLineEdit::inputRejected, &FRefusal, qOverload<>(&QTimer::start));
    connect(&FRefusal, &QTimer::timeout, this, &TEdit::Refused);
    connect(this, &TEdit::Refused, this, &QApplication::beep);
}

void TEdit::focusInEvent(QFocusEvent *Event)
{
    QLineEdit::focusInEvent(Event);
    switch (Event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::PopupFocusReason:
    case Qt::ActiveWindowFocusReason:
        break;
    default:
        selectAll();
    }
}

TButton::TButton(QWidget *Parent) : QPushButton(Parent)
{
    setAutoDefault(false);
}

void TButton::keyPressEvent(QKeyEvent *Event)
{
    constexpr Qt::KeyboardModifiers Held =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (Event->modifiers() & Held)
            Event->ignore();
        else
            click();
        return;
    default:
        QPushButton::keyPressEvent(Event);
    }
}
