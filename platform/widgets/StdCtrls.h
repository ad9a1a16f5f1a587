// SPDX-License-Identifier: MIT
// The standard controls: static text line, single-line entry field, push button.
#pragma once

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <memory>

class QAccessibleInterface;
class QMenu;

// A static text line that sizes itself to its text, on one line, with the
// window's background showing behind it. An empty line is one space wide.
//
// Its text can be taken away: selected with the mouse (a double click takes
// the whole text; on X11 a selection is the primary selection) and copied
// from its context menu. It never takes the focus. A copy leaves out the
// closing blanks, and an empty line copies nothing.
class TLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ text WRITE setCaption)

public:
    explicit TLabel(QWidget *Parent = nullptr);

    void setCaption(const QString &Caption);
    QSize sizeHint() const override;
    // Gives the line the size of its text, keeping its left and top edges.
    void AdjustBounds();

    // The text without its closing blanks: what a copy takes.
    QString CopiedText() const;
    // Puts CopiedText() on the clipboard, unless it is empty.
    void CopyToClipboard() const;
    // The line's context menu: the copy item of an entry field's menu, in
    // Qt's words, which copies the selection or else the whole number.
    std::unique_ptr<QMenu> CreateContextMenu();

signals:
    void CaptionChanged();

protected:
    void contextMenuEvent(QContextMenuEvent *Event) override;
    void mouseDoubleClickEvent(QMouseEvent *Event) override;
};

// A single-line entry field that holds at most MaxLength characters. An edit
// that would pass the bound (typed, pasted, dropped) is refused whole, with
// the bell, and leaves the text as it was: a paste cut short would silently
// be another number. Qt's own undo, redo and context menu serve as they are.
//
// It selects its whole text when the user moves the focus to it from another
// control (Tab, Shift+Tab, an arrow key on a button), even where part of it
// was selected before (Qt would keep that part). A focus that comes back by
// itself (a closed menu, the window activated again) or a click keeps the
// caret and the selection where they were, so that nothing typed is lost.
class TEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TEdit(QWidget *Parent = nullptr);

    // Qt's own default length: far beyond any number, and short enough to
    // lay out and draw at once.
    static constexpr int MaxLength = 32767;

signals:
    // An edit was refused for passing the bound; the bell rings.
    void Refused();

protected:
    void focusInEvent(QFocusEvent *Event) override;

private:
    QTimer FRefusal;
};

// The entry's accessible interface, for Qt's accessibility factory: Qt's own
// (Qt 6.4, 6.8, 6.11) reports the runs of the text's attributes one
// character long and empty, and Orca 43, which speaks a line from those runs,
// then says part of the number when the focus comes back to the entry. This
// one reports the whole text as one run.
QAccessibleInterface *EditAccessible(const QString &ClassName, QObject *Object);

// A push button that is never a default button. While it has the focus,
// Space clicks it whatever modifier is held, as every Qt button; Enter clicks
// it too, but not with Shift, Ctrl or Alt held. The arrow keys move the focus
// along the tab order (Qt's own handling). Its click handler is named by the
// dynamic property "OnClick" and bound by the form that holds it.
class TButton : public QPushButton
{
    Q_OBJECT

public:
    explicit TButton(QWidget *Parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *Event) override;
};
