// SPDX-License-Identifier: MIT
// The desktop's light or dark preference and its contrast, read without GTK.
#pragma once

#include <QDBusMessage>
#include <QObject>
#include <QPalette>

// Follows the desktop portal's settings (org.freedesktop.portal.Settings on
// the session bus): the freedesktop "color-scheme", and GNOME's "gtk-theme",
// dark where its name ends in "-dark" or "Inverse"; for high contrast, the
// freedesktop "contrast" and GNOME's accessibility "high-contrast", where Qt
// (before 6.10) tells nothing of it. The current values are asked for
// without waiting, so that a portal that is missing or slow never holds the
// window up, and each change the portal announces is followed while the
// program runs. Dark gives the application a palette that the classic style
// draws well; high contrast, black on white or, dark too, white on black,
// with every edge of a control in the text's colour; light, with no high
// contrast, puts back the palette the application had.
//
// The colour scheme is not taken from QStyleHints: Qt 6.4 has no colour
// scheme, Qt 6.8's GNOME theme reads none at the start, and Qt 6.11's reads
// only "color-scheme" then, takes no change of "gtk-theme" alone, and its
// theme for other desktops reads no portal at all.
class TDesktopAppearance : public QObject
{
    Q_OBJECT

public:
    explicit TDesktopAppearance(QObject *Parent);

    // Asks, and listens for changes.
    void Follow();

private slots:
    void SettingChanged(const QDBusMessage &Change);

private:
    void Ask(const QString &Namespace, const QString &Key);
    void Take(const QString &Key, const QVariant &Value);
    void Apply();

    QPalette FLight;
    enum TLook { Light, Dark, HighContrast, HighContrastDark } FLook = Light;
    // Each setting's say.
    bool FSchemeDark = false, FThemeDark = false, FContrastHigh = false, FGnomeHighContrast = false;
};
