#include "platform/widgets/StdCtrls.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

#include <limits>

namespace {
QString WithoutClosingBlanks(QString Text)
{
    qsizetype End = Text.size();
    while (End > 0 && Text.at(End - 1).isSpace())
        --End;
    Text.truncate(End);
    return Text;
}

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
    if (auto *Button = qobject_cast<TButton *>(buddy()))
        Button->setAccessibleDescription(CopiedText());
}

QString TLabel::CopiedText() const
{
    return WithoutClosingBlanks(text());
}

void TLabel::CopyToClipboard() const
{
    PutOnClipboard(CopiedText());
}

// The line's own words, like its captions: the window speaks Russian.
void TLabel::contextMenuEvent(QContextMenuEvent *Event)
{
    QMenu Menu(this);
    QAction *Copy = Menu.addAction(QStringLiteral("Копировать"), this, [this] {
        const QString Selected = WithoutClosingBlanks(selectedText());
        PutOnClipboard(Selected.isEmpty() ? CopiedText() : Selected);
    });
    Copy->setEnabled(!CopiedText().isEmpty());
    Menu.exec(Event->globalPos());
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

void TLabel::changeEvent(QEvent *Event)
{
    QLabel::changeEvent(Event);
    if (Event->type() == QEvent::FontChange)
        AdjustBounds();
}

TEdit::TEdit(QWidget *Parent) : QLineEdit(Parent)
{
    setMaxLength(std::numeric_limits<int>::max());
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
    if (Event->matches(QKeySequence::Copy)) {
        if (const TLabel *Line = BuddyLine())
            Line->CopyToClipboard();
        return;
    }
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

const TLabel *TButton::BuddyLine() const
{
    if (parentWidget())
        for (const TLabel *Line :
             parentWidget()->findChildren<TLabel *>(Qt::FindDirectChildrenOnly))
            if (Line->buddy() == this)
                return Line;
    return nullptr;
}
