// SPDX-License-Identifier: MIT
#include "StdCtrls.h"

#include <QAccessibleWidget>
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

// A line edit's text, selection and caret, as Qt's own interface gives them,
// worked through the edit's public API; an edit made through it is an edit
// as typed: undoable, and refused whole past the bound.
class TEditAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface
{
public:
    explicit TEditAccessible(TEdit *Edit) : QAccessibleWidget(Edit, QAccessible::EditableText) {}

    QString text(QAccessible::Text Kind) const override
    {
        if (Kind == QAccessible::Value)
            return Edit()->displayText();
        return QAccessibleWidget::text(Kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State State = QAccessibleWidget::state();
        State.readOnly = Edit()->isReadOnly();
        State.editable = !State.readOnly;
        State.passwordEdit = Edit()->echoMode() != QLineEdit::Normal;
        State.selectableText = true;
        return State;
    }

    void *interface_cast(QAccessible::InterfaceType Type) override
    {
        if (Type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (Type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(Type);
    }

    void selection(int Index, int *Start, int *End) const override
    {
        const bool Selected = Index == 0 && Edit()->hasSelectedText();
        *Start = Selected ? Edit()->selectionStart() : 0;
        *End = Selected ? Edit()->selectionEnd() : 0;
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int Start, int End) override { setSelection(0, Start, End); }
    void removeSelection(int Index) override
    {
        if (Index == 0)
            Edit()->deselect();
    }
    void setSelection(int Index, int Start, int End) override
    {
        if (Index == 0)
            Edit()->setSelection(Start, End - Start);
    }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int Position) override { Edit()->setCursorPosition(Position); }
    QString text(int Start, int End) const override
    {
        return Edit()->displayText().mid(Start, End - Start);
    }
    int characterCount() const override { return int(Edit()->displayText().size()); }

    // Measured from the caret, which the edit places where the text is
    // drawn, scrolled too: its rectangle is centred on it.
    QRect characterRect(int Offset) const override
    {
        const QString Text = Edit()->displayText();
        if (Offset < 0 || Offset >= Text.size())
            return {};
        const QFontMetrics Metrics(Edit()->font());
        const QRect Caret = Edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int Left = Caret.left() + Caret.width() / 2 +
                         Metrics.horizontalAdvance(Text.left(Offset)) -
                         Metrics.horizontalAdvance(Text.left(Edit()->cursorPosition()));
        return {Edit()->mapToGlobal(QPoint(Left, Caret.top())),
                QSize(Metrics.horizontalAdvance(Text.mid(Offset, 1)), Metrics.height())};
    }
    int offsetAtPoint(const QPoint &Point) const override
    {
        return Edit()->cursorPositionAt(Edit()->mapFromGlobal(Point));
    }
    void scrollToSubstring(int Start, int End) override
    {
        Edit()->setCursorPosition(End);
        Edit()->setCursorPosition(Start);
    }
    // A plain text: one run, all of it, with no attributes.
    QString attributes(int, int *Start, int *End) const override
    {
        *Start = 0;
        *End = characterCount();
        return {};
    }

    void deleteText(int Start, int End) override { replaceText(Start, End, {}); }
    void insertText(int Offset, const QString &Text) override { replaceText(Offset, Offset, Text); }
    void replaceText(int Start, int End, const QString &Text) override
    {
        if (Edit()->isReadOnly())
            return;
        Edit()->setSelection(Start, End - Start);
        if (Text.isEmpty())
            Edit()->del();
        else
            Edit()->insert(Text);
    }

private:
    TEdit *Edit() const { return static_cast<TEdit *>(widget()); }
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

QAccessibleInterface *EditAccessible(const QString &, QObject *Object)
{
    auto *Edit = qobject_cast<TEdit *>(Object);
    return Edit ? new TEditAccessible(Edit) : nullptr;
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
