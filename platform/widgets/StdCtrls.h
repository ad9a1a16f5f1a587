// The standard controls: static text line, single-line entry field, push button.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// A static text line that sizes itself to its text, on one line, with the
// window's background showing behind it. An empty line is one space wide.
//
// Its text can be taken away: selected with the mouse (a double click takes
// the whole text; on X11 a selection is the primary selection) and copied
// from its context menu. It never takes the focus. A copy leaves out the
// closing blanks, and an empty line copies nothing.
//
// A line whose buddy is a button describes that button: the button's
// accessible description follows the line's text, so that a screen reader
// hears the line change on the focused button.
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

protected:
    void changeEvent(QEvent *Event) override;
    void contextMenuEvent(QContextMenuEvent *Event) override;
    void mouseDoubleClickEvent(QMouseEvent *Event) override;
};

// A single-line entry field with no length limit. It selects its whole text
// when the user moves the focus to it from another control (Tab, Shift+Tab,
// an arrow key on a button), even where part of it was selected before (Qt
// would keep that part). A focus that comes back by itself (a closed menu,
// the window activated again) or a click keeps the caret and the selection
// where they were, so that nothing typed is lost.
class TEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TEdit(QWidget *Parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *Event) override;
};

// A push button that is never a default button. While it has the focus,
// Space clicks it whatever modifier is held, as every Qt button; Enter clicks
// it too, but not with Shift, Ctrl or Alt held. The arrow keys move the focus
// along the tab order (Qt's own handling), and Ctrl+C copies the text line it
// is the buddy of. Its click handler is named by the dynamic property
// "OnClick" and bound by the form that holds it.
class TButton : public QPushButton
{
    Q_OBJECT

public:
    explicit TButton(QWidget *Parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *Event) override;

private:
    const TLabel *BuddyLine() const;
};
