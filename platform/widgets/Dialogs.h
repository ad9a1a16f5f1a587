// The modal error box.
#pragma once

#include <QString>

class QWidget;

// Shows Text in a modal error box captioned Caption, with an error icon and a
// single OK button, and returns when it is closed. While it is open the
// application's other windows take no input.
//
// A text of more than LongErrorLength characters (a pasted megabyte, say) is
// shown inside the box in a read-only scrolling area, broken into lines, so
// that the box keeps to the screen and comes up at once; the box's text stays
// the whole of Text. The area is named "LongErrorArea".
void ShowErrorBox(QWidget *Owner, const QString &Caption, const QString &Text);

constexpr int LongErrorLength = 1000;
