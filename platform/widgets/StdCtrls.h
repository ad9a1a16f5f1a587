// The standard controls: static text line, single-line entry field, push button.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// A static text line that sizes itself to its text, on one line, with the
// window's background showing behind it. An empty line is one space wide.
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

protected:
    void changeEvent(QEvent *Event) override;
};

// A single-line entry field with no length limit. It selects its whole text
// whenever it gets the focus other than by a mouse click.
class TEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TEdit(QWidget *Parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *Event) override;
};

// A push button. While it has the focus, Space or Enter (without Shift, Ctrl
// or Alt) clicks it, and the arrow keys move the focus along the tab order.
// Its click handler is named by the dynamic property "OnClick" and bound by
// the form that holds it.
class TButton : public QPushButton
{
    Q_OBJECT

public:
    explicit TButton(QWidget *Parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *Event) override;
};
