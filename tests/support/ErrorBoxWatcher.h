// SPDX-License-Identifier: MIT
// Reads the error box while it is open, then closes it as a user does.
#pragma once

#include <QFont>
#include <QSize>
#include <QStringList>

#include <functional>

// What the error box showed.
struct ErrorBoxSeen
{
    bool Shown = false;
    qint64 ShownAfterMs = -1;
    QString Text, Title;
    // The style's error icon, beside the text.
    bool ErrorIcon = false;
    // The texts of its buttons.
    QStringList Buttons;
    bool ApplicationModal = false;
    QSize Size;
    // The text sat in a scrolling area, as long texts do.
    bool Scrolls = false;
    // Some line of it was wider than the area.
    bool ScrollsSideways = false;
    // Some visible label laid the whole text out, in this font.
    bool LabelShowsText = false;
    QFont TextFont;
};

class TErrorBox;

// Runs Action, which is expected to open the box; reads the box as soon as
// it is up, runs WhileOpen on it, if given, and closes it with Enter. If
// Action opens no box, nothing is left behind to act on a later one.
ErrorBoxSeen WatchErrorBox(const std::function<void()> &Action,
                           const std::function<void(TErrorBox *)> &WhileOpen = {});
