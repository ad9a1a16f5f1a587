// SPDX-License-Identifier: MIT
#include "StdCtrls.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QValidator>

#include <limits>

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
    // Qt would cut an insertion short at its maximum length, which would then
    // silently be another number: the validator refuses the whole edit
    // instead, and Qt undoes it.
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new TLengthBound(MaxLength, this));
    connect(this, &QLineEdit::inputRejected, this, &TEdit::Refused);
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
