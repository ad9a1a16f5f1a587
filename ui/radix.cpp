// SPDX-License-Identifier: MIT
// The program entry.
#include "Unit1.h"

#include "ApplicationText.h"
#include "ResultLines.h"

#include <QCommandLineParser>
#include <QDir>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

#include <cstdio>
#include <optional>
#include <utility>

namespace {

// Qt's own command-line options, as its documentation lists them for
// QGuiApplication (X11's among them) and QApplication, and whether each takes
// a value: known here so that radix answers or refuses its own before Qt
// opens a display.
const std::pair<const char *, bool> QtOptions[] = {
    {"platform", true},    {"platformpluginpath", true}, {"platformtheme", true},
    {"plugin", true},      {"qmljsdebugger", true},      {"qwindowgeometry", true},
    {"qwindowicon", true}, {"qwindowtitle", true},       {"session", true},
    {"display", true},     {"geometry", true},           {"title", true},
    {"style", true},       {"stylesheet", true},         {"reverse", false},
    {"widgetcount", false}};

// radix's options, read before Qt starts: help and version need no display,
// and an option neither radix's nor Qt's is refused before any window is
// made. A single dash also starts a long option, as in Qt's.
class TOptions
{
public:
    // Where the command line is answered here, the program's exit status.
    static std::optional<int> Answer(int Argc, char *Argv[])
    {
        QStringList Arguments;
        for (int I = 0; I < Argc; ++I)
            Arguments << QString::fromLocal8Bit(Argv[I]);
        QCommandLineParser Parser;
        Describe(Parser, QCommandLineOption::HiddenFromHelp);
        // A value missing after one of Qt's options is Qt's to take or leave.
        if (!Parser.parse(Arguments) && !Parser.unknownOptionNames().isEmpty()) {
            std::fprintf(
                stderr, "radix: unknown option %s; radix --help lists the options\n",
                qUtf8Printable(Given(Parser.unknownOptionNames().constFirst(), Arguments)));
            return 2;
        }
        const bool HelpAll = Parser.isSet(QStringLiteral("help-all"));
        const bool Help = HelpAll || Parser.isSet(QStringLiteral("help"));
        if (!Help && !Parser.isSet(QStringLiteral("version")))
            return std::nullopt;
        // Only here: the window's title falls back on the program's name.
        QCoreApplication::setApplicationName(QStringLiteral("radix"));
        QCoreApplication::setApplicationVersion(QStringLiteral(RADIX_VERSION));
        const QCoreApplication Core(Argc, Argv);
        if (!Help)
            Parser.showVersion();
        // --help-all lists Qt's options too.
        QCommandLineParser Usage;
        Describe(Usage, HelpAll ? QCommandLineOption::Flags() : QCommandLineOption::HiddenFromHelp);
        Usage.showHelp();
    }

private:
    // The option Name as it was given, dashes and all, without a value after
    // "=", quoted.
    static QString Given(const QString &Name, const QStringList &Arguments)
    {
        for (const QString &Argument : Arguments.sliced(1)) {
            const QString Option = Argument.section(u'=', 0, 0);
            if (Option.startsWith(u'-') &&
                QStringView(Option).sliced(Option.startsWith(u"--") ? 2 : 1) == Name)
                return QuotedName(Option);
        }
        return QuotedName(Name);
    }

    static void Describe(QCommandLineParser &Parser, QCommandLineOption::Flags QtFlags)
    {
        Parser.setApplicationDescription(
            QStringLiteral("Writes a whole number in base 2, 8 and 16, in a window.\n"
                           "Qt's options are understood too; --help-all lists them."));
        Parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        Parser.addOptions(
            {{{QStringLiteral("h"), QStringLiteral("help")},
              QStringLiteral("Displays help on the options.")},
             {QStringLiteral("help-all"), QStringLiteral("Displays help, including Qt's options.")},
             {{QStringLiteral("v"), QStringLiteral("version")},
              QStringLiteral("Displays version information.")}});
        for (const auto &[Name, TakesValue] : QtOptions) {
            QCommandLineOption Option(QString::fromLatin1(Name),
                                      QStringLiteral("Qt's -%1 option.").arg(Name),
                                      TakesValue ? QStringLiteral("value") : QString());
            Option.setFlags(QtFlags);
            Parser.addOption(Option);
        }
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
    // The window manager takes the icon a moment after the window comes,
    // and the first paint does not wait for the decoding.
    Application->WhenShown([] { Application->setWindowIcon(ApplicationIcon()); });
    Application->Run();
    return 0;
}
