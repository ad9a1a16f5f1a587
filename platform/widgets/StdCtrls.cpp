#include "platform/widgets/StdCtrls.h"

#include <QAccessibleWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QStyleHints>

#include <limits>
#include <malloc.h>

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
    emit CaptionChanged();
}

QString TLabel::CopiedText() const
{
    return WithoutClosingBlanks(text());
}

void TLabel::CopyToClipboard() const
{
    PutOnClipboard(CopiedText());
}

std::unique_ptr<QMenu> TLabel::CreateContextMenu()
{
    auto Menu = std::make_unique<QMenu>(this);
    QString Text = QCoreApplication::translate("QLineEdit", "&Copy");
    if (QGuiApplication::styleHints()->showShortcutsInContextMenus())
        Text += u'\t' + QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText);
    QAction *Copy = Menu->addAction(Text, this, [this] {
        const QString Selected = WithoutClosingBlanks(selectedText());
        PutOnClipboard(Selected.isEmpty() ? CopiedText() : Selected);
    });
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

void TLabel::changeEvent(QEvent *Event)
{
    QLabel::changeEvent(Event);
    if (Event->type() == QEvent::FontChange)
        AdjustBounds();
}

TEdit::TEdit(QWidget *Parent) : QLineEdit(Parent)
{
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textChanged, this, [this](const QString &Text) {
        if (Text.isEmpty() && FLongText)
            GiveBackMemory();
        FLongText = Text.size() > LongPasteLength;
    });
    // A new edit after an undone long one leaves nothing to redo.
    connect(this, &QLineEdit::textEdited, this, [this] { FAfterUndo.reset(); });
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

void TEdit::keyPressEvent(QKeyEvent *Event)
{
    const bool LongSelection = selectionLength() > LongPasteLength;
    const bool Erase = (Event->key() == Qt::Key_Backspace || Event->key() == Qt::Key_Delete) &&
                       Event->modifiers() == Qt::NoModifier;
    if (Event->matches(QKeySequence::Paste)) {
        Paste();
    } else if (Event->matches(QKeySequence::Cut) && LongSelection) {
        copy();
        ReplaceLong({});
    } else if (Erase && LongSelection) {
        ReplaceLong({});
    } else if (Event->matches(QKeySequence::Undo)) {
        Undo();
    } else if (Event->matches(QKeySequence::Redo)) {
        Redo();
    } else {
        QLineEdit::keyPressEvent(Event);
    }
}

void TEdit::mouseReleaseEvent(QMouseEvent *Event)
{
    if (Event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        if (ReplaceLong(QGuiApplication::clipboard()->text(QClipboard::Selection)))
            return;
    }
    QLineEdit::mouseReleaseEvent(Event);
}

// Qt's own menu, its paste, undo and redo items (known by Qt's words for
// them) doing what the keys do.
void TEdit::contextMenuEvent(QContextMenuEvent *Event)
{
    QMenu *Menu = createStandardContextMenu();
    // The item, now calling Ours in place of Qts; nullptr if there is none.
    const auto Rewire = [&](const char *Words, void (QLineEdit::*Qts)(),
                            void (TEdit::*Ours)()) -> QAction * {
        const QString Text = QCoreApplication::translate("QLineEdit", Words);
        for (QAction *Action : Menu->actions())
            if (Action->text().section(u'\t', 0, 0) == Text &&
                disconnect(Action, &QAction::triggered, this, Qts)) {
                connect(Action, &QAction::triggered, this, Ours);
                return Action;
            }
        return nullptr;
    };
    Rewire("&Paste", &QLineEdit::paste, &TEdit::Paste);
    if (QAction *Undo = Rewire("&Undo", &QLineEdit::undo, &TEdit::Undo))
        Undo->setEnabled(isUndoAvailable() || FBeforeLongEdit);
    if (QAction *Redo = Rewire("&Redo", &QLineEdit::redo, &TEdit::Redo))
        Redo->setEnabled(isRedoAvailable() || FAfterUndo);
    // As Qt shows it: without waiting for it to close.
    Menu->setAttribute(Qt::WA_DeleteOnClose);
    Menu->popup(Event->globalPos());
}

bool TEdit::ReplaceLong(const QString &With)
{
    if (With.size() <= LongPasteLength && selectionLength() <= LongPasteLength)
        return false;
    FBeforeLongEdit = TState{text(), cursorPosition()};
    FAfterUndo.reset();
    const int Start = hasSelectedText() ? selectionStart() : cursorPosition();
    // Setting the text lets Qt's own steps go.
    setText(QString(text()).replace(Start, selectionLength(), With));
    setCursorPosition(Start + int(With.size()));
    GiveBackMemory();
    return true;
}

void TEdit::Paste()
{
    if (!ReplaceLong(QGuiApplication::clipboard()->text()))
        paste();
}

void TEdit::Undo()
{
    if (isUndoAvailable())
        undo();
    else
        Restore(FBeforeLongEdit, FAfterUndo);
}

void TEdit::Redo()
{
    if (isRedoAvailable())
        redo();
    else
        Restore(FAfterUndo, FBeforeLongEdit);
}

// Goes back (or forward) to the state From, keeping where it came from in Keep.
void TEdit::Restore(std::optional<TState> &From, std::optional<TState> &Keep)
{
    if (!From)
        return;
    Keep = TState{text(), cursorPosition()};
    setText(From->Text);
    setCursorPosition(From->Cursor);
    From.reset();
    GiveBackMemory();
}

// A long text leaves much of the heap free once it is gone, or drawn anew;
// the allocator keeps such memory unless asked. Asked once the field has been
// drawn (see paintEvent).
void TEdit::GiveBackMemory()
{
    FGiveBackAfterPaint = true;
    update();
}

void TEdit::paintEvent(QPaintEvent *Event)
{
    QLineEdit::paintEvent(Event);
    if (FGiveBackAfterPaint) {
        FGiveBackAfterPaint = false;
        malloc_trim(0);
    }
}

TButton::TButton(QWidget *Parent) : QPushButton(Parent)
{
    setAutoDefault(false);
}

void TButton::SetResultLine(TLabel *Line)
{
    FResultLine = Line;
    connect(Line, &TLabel::CaptionChanged, this, &TButton::ResultChanged);
}

void TButton::ResultChanged()
{
    const QString Result = FResultLine->CopiedText();
    setAccessibleDescription(Result);
    QAccessibleTextInsertEvent Inserted(this, 0, Result);
    QAccessible::updateAccessibility(&Inserted);
}

void TButton::keyPressEvent(QKeyEvent *Event)
{
    constexpr Qt::KeyboardModifiers Held =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    if (Event->matches(QKeySequence::Copy)) {
        if (FResultLine)
            FResultLine->CopyToClipboard();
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

namespace {

class TButtonAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit TButtonAccessible(TButton *Button) : QAccessibleWidget(Button, QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    QString text(QAccessible::Text Kind) const override
    {
        if (Kind == QAccessible::Name && Button()->accessibleName().isEmpty())
            return Button()->text();
        return QAccessibleWidget::text(Kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State State = QAccessibleWidget::state();
        State.pressed = Button()->isDown();
        return State;
    }

    QStringList actionNames() const override
    {
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &Action) override
    {
        if (Action == pressAction())
            Button()->animateClick();
        else
            QAccessibleWidget::doAction(Action);
    }

    void *interface_cast(QAccessible::InterfaceType Type) override
    {
        if (Type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(Type);
    }

    // The text: the result, read only, all of it selected.
    void selection(int Index, int *Start, int *End) const override
    {
        *Start = 0;
        *End = Index == 0 ? characterCount() : 0;
    }
    int selectionCount() const override { return characterCount() > 0 ? 1 : 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int Start, int End) const override { return Result().mid(Start, End - Start); }
    int characterCount() const override { return int(Result().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *Start, int *End) const override
    {
        *Start = 0;
        *End = characterCount();
        return {};
    }

private:
    TButton *Button() const { return static_cast<TButton *>(widget()); }
    QString Result() const
    {
        const TLabel *Line = Button()->ResultLine();
        return Line ? Line->CopiedText() : QString();
    }
};

} // namespace

QAccessibleInterface *ButtonAccessible(const QString &, QObject *Object)
{
    auto *Button = qobject_cast<TButton *>(Object);
    return Button ? new TButtonAccessible(Button) : nullptr;
}
