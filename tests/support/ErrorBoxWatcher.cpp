#include "ErrorBoxWatcher.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

ErrorBoxSeen WatchErrorBox(const std::function<void()> &Action)
{
    ErrorBoxSeen Seen;
    QElapsedTimer Clock;
    // The box runs a loop of its own; the timer fires inside it.
    QTimer::singleShot(0, qApp, [&Seen, &Clock] {
        auto *Box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!Box)
            return;
        Seen.Shown = true;
        Seen.ShownAfterMs = Clock.elapsed();
        Seen.Text = Box->text();
        Seen.Title = Box->windowTitle();
        Seen.Icon = Box->icon();
        Seen.ButtonCount = int(Box->buttons().size());
        Seen.Ok = Box->button(QMessageBox::Ok) != nullptr;
        Seen.ApplicationModal = Box->windowModality() == Qt::ApplicationModal;
        Seen.Size = Box->frameGeometry().size();
        Seen.Scrolls = Box->findChild<QPlainTextEdit *>("LongErrorArea") != nullptr;
        for (const QLabel *Label : Box->findChildren<QLabel *>())
            Seen.LabelShowsText |= Label->isVisible() && Label->text() == Seen.Text;
        QTest::keyClick(Box, Qt::Key_Enter);
    });
    Clock.start();
    Action();
    return Seen;
}
