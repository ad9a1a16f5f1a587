// SPDX-License-Identifier: MIT
// The program entry.
#include "Unit1.h"

#include "QtOptions.h"
#include "ResultLines.h"

#include <QCommandLineParser>
#include <QDebug>
#include <QDir>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

namespace {

// radix's options, read before Qt starts: help and version need no display,
// and whatever Qt would leave on the command line is refused before any
// window is made. A single dash also starts a long option, as in Qt's.
class TOptions
{
public:
    // Where the command line is answered here, the program's exit status.
    static std::optional<int> Answer(int Argc, char *Argv[])
    {
        QStringList Given;
        for (int I = 1; I < Argc; ++I) {
            if (const int Taken = QtOptionLength(Argc, Argv, I)) {
                I += Taken - 1;
                continue;
            }
            const QString Argument = QString::fromLocal8Bit(Argv[I]);
            const QString Name = Argument.section(u'=', 0, 0);
            const bool Assigned = Name.size() < Argument.size();
            const QString Bare = Name.sliced(Name.startsWith(u"--") ? 2 : Name.startsWith(u'-'));
            if (Bare.isEmpty() || Bare.size() == Name.size())
                return Refused("unexpected argument %1", Argument);
            if (IsQtOption(Bare))
                return Refused(Assigned ? "option %1 takes its value as the next argument"
                                        : "option %1 needs a value",
                               Name);
            if (!Own.contains(Bare))
                return Refused("unknown option %1", Name);
            if (Assigned)
                return Refused("option %1 takes no value", Name);
            Given << Bare;
        }
        const bool HelpAll = Given.contains(u"help-all");
        const bool Help = HelpAll || Given.contains(u"help") || Given.contains(u"h");
        if (Given.isEmpty())
            return std::nullopt;
        // Only here: the window's title falls back on the program's name.
        QCoreApplication::setApplicationName(QStringLiteral("radix"));
        QCoreApplication::setApplicationVersion(QStringLiteral(RADIX_VERSION));
        const QCoreApplication Core(Argc, Argv);
        QCommandLineParser Usage;
        if (!Help)
            Usage.showVersion();
        Usage.setApplicationDescription(
            QStringLiteral("Writes a whole number in base 2, 8 and 16, in a window.\n"
                           "Qt's options are understood too; --help-all lists them."));
        Usage.addOptions(
            {{{QStringLiteral("h"), QStringLiteral("help")},
              QStringLiteral("Displays help on the options.")},
             {QStringLiteral("help-all"), QStringLiteral("Displays help, including Qt's options.")},
             {{QStringLiteral("v"), QStringLiteral("version")},
              QStringLiteral("Displays version information.")}});
        if (HelpAll)
            for (const TQtOption &Option : QtOptions())
                Usage.addOption(
                    {QString::fromLatin1(Option.Name + 1),
                     QStringLiteral("Qt's %1 option.").arg(Option.Name),
                     Option.Value == TQtOption::NoValue ? QString() : QStringLiteral("value")});
        Usage.showHelp();
    }

private:
    static inline const QStringList Own = {QStringLiteral("h"), QStringLiteral("help"),
                                           QStringLiteral("help-all"), QStringLiteral("v"),
                                           QStringLiteral("version")};

    static bool IsQtOption(const QString &Bare)
    {
        const std::span<const TQtOption> Options = QtOptions();
        return std::any_of(Options.begin(), Options.end(), [&Bare](const TQtOption &Option) {
            return Bare == QLatin1StringView(Option.Name + 1);
        });
    }

    // One line naming the argument as the terminal can show it, and status 2.
    static int Refused(const char *Why, const QString &Argument)
    {
        QString Quoted;
        QDebug(&Quoted).nospace() << Argument;
        std::fprintf(stderr, "radix: %s; radix --help lists the options\n",
                     qUtf8Printable(QString::fromLatin1(Why).arg(Quoted)));
        return 2;
    }
};

// Every size compiled in (ui/CMakeLists.txt), so that the window manager
// picks a sharp one. The files are read as PNG by Qt's own reader: with
// format detection on, a reader would load every image plugin to ask it, and
// a QPixmap loaded by name would read the clock for its cache key.
QIcon ApplicationIcon()
{
    QIcon Icon;
    for (const QFileInfo &File : QDir(QStringLiteral(":/icons")).entryInfoList()) {
        QImageReader Reader(File.filePath(), "png");
        Reader.setAutoDetectImageFormat(false);
        Icon.addPixmap(QPixmap::fromImage(Reader.read()));
    }
    return Icon;
}

} // namespace

int main(int argc, char *argv[])
{
    if (const std::optional<int> Status = TOptions::Answer(argc, argv))
        return *Status;
    const std::unique_ptr<TApplication> App = TApplication::Create(argc, argv);
    // The Wayland app id names the desktop entry; on X11 the entry's
    // StartupWMClass names the window class, the program's file name.
    App->setDesktopFileName(QStringLiteral(RADIX_APP_ID));
    Application->Initialize();
    Application->CreateForm(Form1);
    BindResultLines(Form1);
    Application->setWindowIcon(ApplicationIcon());
    Application->Run();
    return 0;
}
