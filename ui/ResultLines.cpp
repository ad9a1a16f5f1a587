// SPDX-License-Identifier: MIT
#include "ResultLines.h"

#include "Forms.h"
#include "StdCtrls.h"

#include <QAccessibleWidget>
#include <QScrollArea>
#include <QShortcut>

namespace {

// The line the button's "ResultLine" names, on the button's window.
TLabel *ResultLineOf(const QWidget *Button)
{
    const QString Name = Button->property("ResultLine").toString();
    return Name.isEmpty() ? nullptr : Button->window()->findChild<TLabel *>(Name);
}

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
        const TLabel *Line = ResultLineOf(Button());
        return Line ? Line->CopiedText() : QString();
    }
};

QAccessibleInterface *ButtonAccessible(const QString &, QObject *Object)
{
    // Every button: a form's interfaces are made as its controls are, before
    // the lines exist. A button without a line has no text.
    auto *Button = qobject_cast<TButton *>(Object);
    return Button ? new TButtonAccessible(Button) : nullptr;
}

// Installed as the program starts, before any button is made: Qt keeps the
// interface it made first for an object.
const bool FactoryInstalled = (QAccessible::installFactory(ButtonAccessible), true);

} // namespace

void BindResultLines(TForm *Form)
{
    for (TButton *Button : Form->findChildren<TButton *>()) {
        const QString Name = Button->property("ResultLine").toString();
        if (Name.isEmpty())
            continue;
        TLabel *Line = ResultLineOf(Button);
        if (!Line)
            qFatal("%s has no line %s for %s", Form->metaObject()->className(), qPrintable(Name),
                   qPrintable(Button->objectName()));
        new QShortcut(QKeySequence::Copy, Button, Line, &TLabel::CopyToClipboard,
                      Qt::WidgetShortcut);
        QObject::connect(Line, &TLabel::CaptionChanged, Button, [Button, Line] {
            const QString Result = Line->CopiedText();
            Button->setAccessibleDescription(Result);
            QAccessibleTextInsertEvent Inserted(Button, 0, Result);
            QAccessible::updateAccessibility(&Inserted);
        });
        // After the click's handler, which the form bound first: the button
        // just into view, then its line, which wins where both do not fit.
        QObject::connect(Button, &QAbstractButton::clicked, Form, [Form, Button, Line] {
            Form->ScrollBox()->ensureWidgetVisible(Button, 0, 0);
            Form->ScrollBox()->ensureWidgetVisible(Line, 0, 0);
        });
    }
}
