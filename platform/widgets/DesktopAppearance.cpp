#include "platform/widgets/DesktopAppearance.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPalette>

namespace {
// The portal answers with the value wrapped in one or two variants.
QVariant Unwrapped(QVariant Value)
{
    while (Value.userType() == qMetaTypeId<QDBusVariant>())
        Value = Value.value<QDBusVariant>().variant();
    return Value;
}

bool SaysDark(const QString &Key, const QVariant &Value)
{
    // color-scheme: 0 no preference, 1 dark, 2 light.
    if (Key == QLatin1String("color-scheme"))
        return Value.toUInt() == 1;
    return Value.toString().endsWith(QLatin1String("-dark"), Qt::CaseInsensitive);
}
} // namespace

TDesktopAppearance::TDesktopAppearance(QObject *Parent) : QObject(Parent) {}

void TDesktopAppearance::Follow()
{
    Ask(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"));
    Ask(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("gtk-theme"));
}

void TDesktopAppearance::Ask(const QString &Namespace, const QString &Key)
{
    QDBusConnection Bus = QDBusConnection::sessionBus();
    if (!Bus.isConnected())
        return;
    QDBusMessage Read = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    Read << Namespace << Key;
    auto *Answer = new QDBusPendingCallWatcher(Bus.asyncCall(Read), this);
    connect(Answer, &QDBusPendingCallWatcher::finished, this, [Key](QDBusPendingCallWatcher *Call) {
        const QDBusPendingReply<QDBusVariant> Reply = *Call;
        Call->deleteLater();
        if (Reply.isValid() && SaysDark(Key, Unwrapped(Reply.value().variant())))
            QApplication::setPalette(DarkPalette());
    });
}

QPalette TDesktopAppearance::DarkPalette()
{
    const QColor Window(0x35, 0x35, 0x35), Base(0x24, 0x24, 0x24), Text(0xee, 0xee, 0xee);
    QPalette Dark(Window);
    Dark.setColor(QPalette::WindowText, Text);
    Dark.setColor(QPalette::Base, Base);
    Dark.setColor(QPalette::AlternateBase, Window);
    Dark.setColor(QPalette::Text, Text);
    Dark.setColor(QPalette::Button, QColor(0x45, 0x45, 0x45));
    Dark.setColor(QPalette::ButtonText, Text);
    Dark.setColor(QPalette::BrightText, Qt::white);
    Dark.setColor(QPalette::ToolTipBase, Base);
    Dark.setColor(QPalette::ToolTipText, Text);
    Dark.setColor(QPalette::Highlight, QColor(0x2a, 0x5f, 0xa8));
    Dark.setColor(QPalette::HighlightedText, Qt::white);
    // The classic style's bevels: lighter above and left, darker below.
    Dark.setColor(QPalette::Light, QColor(0x6a, 0x6a, 0x6a));
    Dark.setColor(QPalette::Midlight, QColor(0x55, 0x55, 0x55));
    Dark.setColor(QPalette::Mid, QColor(0x2a, 0x2a, 0x2a));
    Dark.setColor(QPalette::Dark, QColor(0x1c, 0x1c, 0x1c));
    Dark.setColor(QPalette::Shadow, Qt::black);
    for (const QPalette::ColorRole Role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        Dark.setColor(QPalette::Disabled, Role, QColor(0x80, 0x80, 0x80));
    return Dark;
}
