// The desktop's light or dark preference, read without GTK.
#pragma once

#include <QObject>

// Asks the desktop portal (org.freedesktop.portal.Settings on the session
// bus) whether the user prefers a dark appearance: the freedesktop
// "color-scheme", or a GNOME "gtk-theme" whose name ends in "-dark". The
// question is asked without waiting for the answer, so that a portal that is
// missing or slow never holds the window up; a dark answer gives the
// application a dark palette that the classic style draws well.
class TDesktopAppearance : public QObject
{
    Q_OBJECT

public:
    explicit TDesktopAppearance(QObject *Parent);

    // Asks; the palette changes when, and if, the answer says dark.
    void Follow();

    static QPalette DarkPalette();

private:
    void Ask(const QString &Namespace, const QString &Key);
};
