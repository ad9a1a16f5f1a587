// SPDX-License-Identifier: MIT
#include "DesktopAppearance.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPalette>
#include <QStyleHints>
#if QT_VERSION >= QT_VERSION_CHECK(6, 10, 0)
#include <QAccessibilityHints>
#endif


namespace {
const QString Service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString Path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString Interface = QStringLiteral("org.freedesktop.portal.Settings");
const QString Appearance = QStringLiteral("org.freedesktop.appearance");
const QString ColorScheme = QStringLiteral("color-scheme");
const QString GnomeInterface = QStringLiteral("org.gnome.desktop.interface");
const QString GtkTheme = QStringLiteral("gtk-theme");
const QString Contrast = QStringLiteral("contrast");
const QString GnomeAccessibility = QStringLiteral("org.gnome.desktop.a11y.interface");
const QString GnomeHighContrast = QStringLiteral("high-contrast");

// Qt 6.10 and later tell the desktop's contrast themselves.
constexpr bool QtTellsContrast = QT_VERSION >= QT_VERSION_CHECK(6, 10, 0);

// Qt derives the text, the base and the classic style's bevels from the
// button and window colours; the selection keeps a blue that white text
// reads well on, and that the caption tint is taken from.
QPalette DarkPalette()
{
    QPalette Dark(QColor(0x45, 0x45, 0x45), QColor(0x35, 0x35, 0x35));
    Dark.setColor(QPalette::Highlight, QColor(0x2a, 0x5f, 0xa8));
    return Dark;
}

// Ink on paper: the classic style draws each control's edges in the text's
// colour, so that every control is outlined.
QPalette HighContrastPalette(bool Dark)
{
    const QColor Ink = Dark ? Qt::white : Qt::black, Paper = Dark ? Qt::black : Qt::white;
    QPalette Palette(Paper, Paper);
    for (const QPalette::ColorRole Edge : {QPalette::Light, QPalette::Midlight, QPalette::Mid,
                                           QPalette::Dark, QPalette::Shadow, QPalette::Highlight})
        Palette.setColor(Edge, Ink);
    Palette.setColor(QPalette::HighlightedText, Paper);
    return Palette;
}

// The portal answers with the value wrapped in one or two variants.
QVariant Unwrapped(QVariant Value)
{
    // A loop, since the depth differs between answers; a value without a wrapper comes back
    // unchanged.
    while (Value.userType() == qMetaTypeId<QDBusVariant>())
        Value = Value.value<QDBusVariant>().variant();
    return Value;
}
} // namespace

TDesktopAppearance::TDesktopAppearance(QObject *Parent) : QObject(Parent) {}

void TDesktopAppearance::Follow()
{
    FLight = QApplication::palette();
#if QT_VERSION >= QT_VERSION_CHECK(6, 10, 0)
    connect(QGuiApplication::styleHints()->accessibility(),
            &QAccessibilityHints::contrastPreferenceChanged, this, &TDesktopAppearance::Apply);
    Apply();
#endif
    QDBusConnection Bus = QDBusConnection::sessionBus();
    if (!Bus.isConnected())
        return;
    // Listening first, so that no change between the question and the answer is missed.
    Bus.connect(Service, Path, Interface, QStringLiteral("SettingChanged"), this,
                SLOT(SettingChanged(QDBusMessage)));
    Ask(Appearance, ColorScheme);
    Ask(GnomeInterface, GtkTheme);
    if (!QtTellsContrast) {
        Ask(Appearance, Contrast);
        Ask(GnomeAccessibility, GnomeHighContrast);
    }
}

void TDesktopAppearance::Ask(const QString &Namespace, const QString &Key)
{
    QDBusMessage Read =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Read"));
    Read << Namespace << Key;
    // The watcher is a child of this object, so it goes with it and no late answer reaches a
    // destroyed receiver.
    auto *Answer = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(Read), this);
    connect(Answer, &QDBusPendingCallWatcher::finished, this,
            [this, Key](QDBusPendingCallWatcher *Call) {
                const QDBusPendingReply<QDBusVariant> Reply = *Call;
                // Deleted later, not at once, because this handler runs inside the watcher's own
                // signal.
                Call->deleteLater();
                // An error reply, as when no portal runs or it lacks the key, leaves the flags as
                // they were.
                if (Reply.isValid())
                    Take(Key, Reply.value().variant());
            });
}

// Its arguments: the namespace, the key and the value.
void TDesktopAppearance::SettingChanged(const QDBusMessage &Change)
{
    const QList<QVariant> Arguments = Change.arguments();
    if (Arguments.size() != 3)
        return;
    const QString Namespace = Arguments.at(0).toString(), Key = Arguments.at(1).toString();
    if ((Namespace == Appearance && Key == ColorScheme) ||
        (Namespace == GnomeInterface && Key == GtkTheme) ||
        (!QtTellsContrast && ((Namespace == Appearance && Key == Contrast) ||
                              (Namespace == GnomeAccessibility && Key == GnomeHighContrast))))
        Take(Key, Arguments.at(2));
}

void TDesktopAppearance::Take(const QString &Key, const QVariant &Value)
{
    const QVariant Setting = Unwrapped(Value);
    // color-scheme: 0 no preference, 1 dark, 2 light; contrast: 0 no
    // preference, 1 high.
    if (Key == ColorScheme)
        FSchemeDark = Setting.toUInt() == 1;
    else if (Key == GtkTheme)
        FThemeDark = Setting.toString().endsWith(u"-dark", Qt::CaseInsensitive) ||
                     Setting.toString().endsWith(u"Inverse");
    else if (Key == Contrast)
        FContrastHigh = Setting.toUInt() == 1;
    else
        FGnomeHighContrast = Setting.toBool();
    Apply();
}

void TDesktopAppearance::Apply()
{
    // Dark, or high contrast, where any setting says so.
    const bool Dark = FSchemeDark || FThemeDark;
#if QT_VERSION >= QT_VERSION_CHECK(6, 10, 0)
    const bool High = QGuiApplication::styleHints()->accessibility()->contrastPreference() ==
                      Qt::ContrastPreference::HighContrast;
#else
    const bool High = FContrastHigh || FGnomeHighContrast;
#endif
    const TLook Look = High ? (Dark ? HighContrastDark : HighContrast) : Dark ? TLook::Dark : Light;
    if (Look == FLook)
        return;
    FLook = Look;
    QApplication::setPalette(High ? HighContrastPalette(Dark) : Dark ? DarkPalette() : FLight);
}
