#include "platform/widgets/DisplayCheck.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct THeldMessage
{
    QtMsgType Type;
    // Qt's categories, files and functions are string literals, alive for
    // the whole run.
    const char *File, *Function, *Category;
    int Line;
    QString Text;
};

QtMessageHandler PreviousHandler = nullptr;
QList<THeldMessage> Held;
QByteArray CannotOpenLine;

void PassOn(const THeldMessage &Message)
{
    const QMessageLogContext Context(Message.File, Message.Line, Message.Function,
                                     Message.Category);
    PreviousHandler(Message.Type, Context, Message.Text);
}

// Qt's platform plugins report a display they cannot reach in these words
// before Qt gives up.
bool IsDisplayFailure(const THeldMessage &Message)
{
    return (qstrcmp(Message.Category, "qt.qpa.xcb") == 0 &&
            Message.Text.startsWith(QLatin1String("could not connect to display"))) ||
           Message.Text.startsWith(QLatin1String("Failed to create wl_display"));
}

void Hold(QtMsgType Type, const QMessageLogContext &Context, const QString &Text)
{
    Held.append({Type, Context.file, Context.function, Context.category, Context.line, Text});
    if (Type != QtFatalMsg)
        return;
    if (std::any_of(Held.cbegin(), Held.cend(), IsDisplayFailure)) {
        std::fputs(CannotOpenLine.constData(), stderr);
        // Nothing of the half-started toolkit is safe to tear down.
        std::_Exit(1);
    }
    // Some other failure: Qt's own account of it, and its abort().
    for (const THeldMessage &Message : std::as_const(Held))
        PassOn(Message);
}

// The value of a Qt option ("-platform xcb"), or nullptr.
const char *Option(int Argc, char **Argv, const char *Name)
{
    for (int I = 1; I + 1 < Argc; ++I)
        if (std::strcmp(Argv[I], Name) == 0)
            return Argv[I + 1];
    return nullptr;
}

// The line for the display that Qt is about to open, named as the user named
// it: on the command line, or in the environment.
QByteArray CannotOpen(int Argc, char **Argv)
{
    const char *Path = Argc > 0 ? Argv[0] : "radix";
    const char *Slash = std::strrchr(Path, '/');
    const QByteArray Program = Slash ? Slash + 1 : Path;
    const char *Platform = Option(Argc, Argv, "-platform");
    const QByteArray PlatformName = Platform ? QByteArray(Platform) : qgetenv("QT_QPA_PLATFORM");
    QByteArray Display;
    QByteArray Variable = "DISPLAY";
    if (PlatformName.startsWith("wayland")) {
        Variable = "WAYLAND_DISPLAY";
        Display = qgetenv("WAYLAND_DISPLAY");
    } else if (const char *Named = Option(Argc, Argv, "-display")) {
        Display = Named;
    } else {
        Display = qgetenv("DISPLAY");
    }
    if (Display.isEmpty())
        return Program + ": cannot open display: " + Variable + " is not set\n";
    return Program + ": cannot open display \"" + Display + "\"\n";
}

} // namespace

void WatchDisplayOpening(int Argc, char **Argv)
{
    CannotOpenLine = CannotOpen(Argc, Argv);
    PreviousHandler = qInstallMessageHandler(Hold);
}

void DisplayOpened()
{
    qInstallMessageHandler(PreviousHandler);
    for (const THeldMessage &Message : std::as_const(Held))
        PassOn(Message);
    Held.clear();
}
