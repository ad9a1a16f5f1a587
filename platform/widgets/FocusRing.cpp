// SPDX-License-Identifier: MIT
#include "FocusRing.h"

#include <QApplication>

TFocusRing::TFocusRing(QWidget *Window) : QFocusFrame(Window)
{
    connect(qApp, &QApplication::focusChanged, this, [this, Window](QWidget *, QWidget *Now) {
        // Focus moving to another window, or to nothing, leaves the ring on its last control.
        if (Now && Now->window() == Window)
            setWidget(Now);
    });
}
