// SPDX-License-Identifier: MIT
#include "DesktopAppearance.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPalette>

namespace {
const QString Service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString Path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString Interface = QStringLiteral("org.freedesktop.portal.Settings");
const QString Appearance = QStringLiteral("org.freedesktop.appearance");
const QString ColorScheme = QStringLiteral("color-scheme");
const QString GnomeInterface = QStringLiteral("org.gnome.desktop.interface");
const QString GtkTheme = QStringLiteral("gtk-theme");

// Qt derives the text, the base and the classic style's bevels from the
// button and window colours; the selection keeps a blue that white text
// reads well on, and that the caption tint is taken from.
QPalette DarkPalette()
{
    QPalette Dark(QColor(0x45, 0x45, 0x45), QColor(0x35, 0x35, 0x35));
    Dark.setColor(QPalette::Highlight, QColor(0x2a, 0x5f, 0xa8));
    return Dark;
}

// The portal answers with the value wrapped in one or two variants.
QVariant Unwrapped(QVariant Value)
{
    while (Value.userType() == qMetaTypeId<QDBusVariant>())
        Value = Value.value<QDBusVariant>().variant();
    return Value;
}
} // namespace

TDesktopAppearance::TDesktopAppearance(QObject *Parent) : QObject(Parent) {}

void TDesktopAppearance::Follow()
{
    QDBusConnection Bus = QDBusConnection::sessionBus();
    if (!Bus.isConnected())
        return;
    FLight = QApplication::palette();
    // Listening first, so that no change between the question and the answer is missed.
    Bus.connect(Service, Path, Interface, QStringLiteral("SettingChanged"), this,
                SLOT(SettingChanged(QDBusMessage)));
    Ask(Appearance, ColorScheme);
    Ask(GnomeInterface, GtkTheme);
}

void TDesktopAppearance::Ask(const QString &Namespace, const QString &Key)
{
    QDBusMessage Read =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Read"));
    Read << Namespace << Key;
    auto *Answer = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(Read), this);
    connect(Answer, &QDBusPendingCallWatcher::finished, this,
            [this, Key](QDBusPendingCallWatcher *Call) {
                const QDBusPendingReply<QDBusVariant> Reply = *Call;
                Call->deleteLater();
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
        (Namespace == GnomeInterface && Key == GtkTheme))
        Take(Key, Arguments.at(2));
}

void TDesktopAppearance::Take(const QString &Key, const QVariant &Value)
{
    // color-scheme: 0 no preference, 1 dark, 2 light.
    if (Key == ColorScheme)
        FSchemeDark = Unwrapped(Value).toUInt() == 1;
    else
        FThemeDark = Unwrapped(Value).toString().endsWith(u"-dark", Qt::CaseInsensitive);
    // Dark where either setting says so.
    const bool Dark = FSchemeDark || FThemeDark;
    if (Dark == FDark)
        return;
    FDark = Dark;
    QApplication::setPalette(Dark ? DarkPalette() : FLight);
}
