// SPDX-License-Identifier: MIT
// The ring that shows which control of a window has the focus.
#pragma once

#include <QFocusFrame>

// A ring around whichever control of its window has the focus, drawn by the
// style: in the classic style and in Fusion, a band 2 px wide in the text's
// colour. Unlike an entry's caret, it does not blink.
class TFocusRing : public QFocusFrame
{
    Q_OBJECT

public:
    explicit TFocusRing(QWidget *Window);
};
