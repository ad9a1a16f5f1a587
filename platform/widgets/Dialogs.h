// SPDX-License-Identifier: MIT
// The modal error box.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QAccessibleInterface;

// A modal error box captioned Caption, with an error icon, Text and a single
// OK button, laid out as the style lays out its message boxes. Enter, Space
// on OK and Esc close it; Ctrl+C copies Text; a screen reader meets it as an
// alert.
//
// A text of more than LongErrorLength characters (a long paste, say) is
// shown in a read-only scrolling area, broken into lines, so that the box
// keeps to the screen and comes up at once; a label shows any shorter one.
class TErrorBox : public QDialog
{
    Q_OBJECT

public:
    TErrorBox(QWidget *Owner, const QString &Caption, const QString &Text);

    // The whole text, however it is shown.
    QString Text() const { return FText; }

private:
    const QString FText;
};

constexpr int LongErrorLength = 1000;

// Shows a TErrorBox and returns when it is closed. While it is open the
// application's other windows take no input.
void ShowErrorBox(QWidget *Owner, const QString &Caption, const QString &Text);

// Tells whether the error box's font, as it is now, draws a character
// without ink, as many fonts draw U+2800, the braille blank; a character it
// does not have is drawn by another font, and is not.
std::function<bool(char32_t)> ErrorBoxBlanks();

// For QAccessible::installFactory: an error box is an alert.
QAccessibleInterface *ErrorBoxAccessible(const QString &ClassName, QObject *Object);
