// SPDX-License-Identifier: MIT
// A Wayland session of the tests' own: a headless weston on a DesktopSession.
// Wayland lets no client act on another's window, so the program is driven
// through AT-SPI alone.
#pragma once

#include "e2e/DesktopSession.h"

class WaylandSession : public DesktopSession
{
public:
    using DesktopSession::DesktopSession;
    ~WaylandSession() override { Stop(); }

    QString Start() override;
    void Stop() override;

protected:
    // The headless backend has no seat: no window ever gets the keyboard.
    bool HasKeyboardFocus() const override { return false; }

private:
    QProcess FCompositor;
};
