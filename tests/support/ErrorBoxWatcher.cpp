// SPDX-License-Identifier: MIT
#include "ErrorBoxWatcher.h"

#include "Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimer>

// Queues a zero-delay timer, then runs Action, whose modal loop lets that timer fire while the box
// is up. The callback fills Seen, hands the box to WhileOpen and presses Enter, which lets Action
// return. With no box the defaults stand, so Shown is false.
ErrorBoxSeen WatchErrorBox(const std::function<void()> &Action,
                           const std::function<void(TErrorBox *)> &WhileOpen)
{
    ErrorBoxSeen Seen;
    QElapsedTimer Clock;
    // The box runs a loop of its own; the timer fires inside it, unless the
    // context has gone with this call.
    QObject Context;
    QTimer::singleShot(0, &Context, [&Seen, &Clock, &WhileOpen] {
        auto *Box = qobject_cast<TErrorBox *>(QApplication::activeModalWidget());
        // The timer is single-shot, so a missing box or another modal widget ends the reading for
        // good.
        if (!Box)
            return;
        Seen.Shown = true;
        Seen.ShownAfterMs = Clock.elapsed();
        Seen.Text = Box->Text();
        Seen.Title = Box->windowTitle();
        const QImage Critical =
            Box->style()
                ->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, Box)
                .pixmap(Box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize))
                .toImage();
        for (const QLabel *Label : Box->findChildren<QLabel *>()) {
            // The |= keeps an earlier match when a later label holds no picture or a different
            // one.
            Seen.ErrorIcon |= !Label->pixmap().isNull() && Label->pixmap().toImage() == Critical;
            if (Label->isVisible() && Label->text() == Seen.Text) {
                Seen.LabelShowsText = true;
                Seen.TextFont = Label->font();
            }
        }
        for (const QAbstractButton *Button : Box->findChildren<QAbstractButton *>())
            Seen.Buttons << Button->text();
        Seen.ApplicationModal = Box->windowModality() == Qt::ApplicationModal;
        Seen.Size = Box->frameGeometry().size();
        if (const auto *Area = Box->findChild<QPlainTextEdit *>()) {
            Seen.Scrolls = true;
            Seen.ScrollsSideways = Area->horizontalScrollBar()->maximum() > 0;
        }
        // An empty std::function must not be called, and {} is the default argument.
        if (WhileOpen)
            WhileOpen(Box);
        QTest::keyClick(Box, Qt::Key_Enter);
    });
    // Started just before Action, so ShownAfterMs covers the time Action takes to bring up the
    // box.
    Clock.start();
    Action();
    return Seen;
}
