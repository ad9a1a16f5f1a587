// SPDX-License-Identifier: MIT
// An X session of the tests' own: Xvfb and openbox on a DesktopSession, with
// xdotool to act in it as a user does.
#pragma once

#include "e2e/DesktopSession.h"

#include <QSize>

class XSession : public DesktopSession
{
public:
    // WindowTitle is the program's, for finding its window through X; the
    // screen has the size Screen.
    XSession(const QString &WindowTitle, const QString &ApplicationName, QSize Screen = {1024, 768})
        : DesktopSession(ApplicationName), FWindowTitle(WindowTitle), FScreen(Screen)
    {
    }
    ~XSession() override { Stop(); }

    QString Start() override;
    void Stop() override;
    // Ends the X server alone, as when a display goes away under a program.
    void KillServer();

    std::optional<QString> Xdotool(const QStringList &Arguments) const;
    // The X window id of the main window of Process, once it is visible.
    std::optional<QString> MainWindowOf(const QProcess &Process) const;
    // Waits until Process shows Count windows (its main window and a menu,
    // say); false after SessionDeadline.
    bool WaitForWindows(const QProcess &Process, int Count) const;
    // Brings the main window of Process to the front, as a click on it would.
    bool Activate(const QProcess &Process) const;
    // The outer rectangle of the main window of Process, the window
    // manager's frame included, in the screen's pixels; empty if not found.
    QRect FrameOf(const QProcess &Process) const;
    // Moves the pointer to the middle of Target and clicks Button (1 left,
    // 3 right), Clicks times.
    bool Click(const Accessible &Target, int Button = 1, int Clicks = 1) const;

protected:
    bool HasKeyboardFocus() const override { return true; }

private:
    const QString FWindowTitle;
    const QSize FScreen;
    QProcess FXvfb, FWindowManager;
};
