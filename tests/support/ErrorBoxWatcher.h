// Reads the error box while it is open, then closes it as a user does.
#pragma once

#include <QMessageBox>
#include <QSize>
#include <QString>

#include <functional>

// What the error box showed.
struct ErrorBoxSeen
{
    bool Shown = false;
    qint64 ShownAfterMs = -1;
    QString Text, Title;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    int ButtonCount = 0;
    bool Ok = false;
    bool ApplicationModal = false;
    QSize Size;
    // The text sat in the scrolling area for long texts.
    bool Scrolls = false;
    // Some visible label laid the whole text out.
    bool LabelShowsText = false;
};

// Runs Action, which is expected to open the box; reads the box as soon as
// it is up and closes it with Enter.
ErrorBoxSeen WatchErrorBox(const std::function<void()> &Action);
