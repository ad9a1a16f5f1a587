// The program entry.
#include "Unit1.h"

#include <QCommandLineParser>
#include <QDir>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>

namespace {

// radix's own options. Qt's (-platform, -style, -display, -reverse …) are
// taken out of the command line only as the application starts, so the
// parser first looks for help and version alone, which need no display, and
// refuses any other option once Qt has taken its own. A single dash also
// starts a long option, as in Qt's.
class TOptions
{
public:
    TOptions()
    {
        FParser.setApplicationDescription(
            QStringLiteral("Writes a whole number in base 2, 8 and 16, in a window.\n"
                           "Qt's options are understood too; see radix(1)."));
        FParser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        FParser.addHelpOption();
        FParser.addVersionOption();
    }

    // Prints the help or the version and exits, where asked for.
    void AnswerInformationRequest(int argc, char *argv[])
    {
        QStringList Arguments;
        for (int I = 0; I < argc; ++I)
            Arguments << QString::fromLocal8Bit(argv[I]);
        FParser.parse(Arguments);
        const bool Help = FParser.isSet(QStringLiteral("help"));
        if (!Help && !FParser.isSet(QStringLiteral("version")))
            return;
        // Only here: the window's title falls back on the program's name.
        QCoreApplication::setApplicationName(QStringLiteral("radix"));
        QCoreApplication::setApplicationVersion(QStringLiteral(RADIX_VERSION));
        // Shown straight away: the parser's own processing would take Qt's
        // options, still on the command line, for unknown ones.
        const QCoreApplication Core(argc, argv);
        if (Help)
            FParser.showHelp();
        FParser.showVersion();
    }

    // Once Qt has taken its options: whether one is left that radix does not
    // know, which it then names. The program ends before any window opens.
    bool RefusedUnknown()
    {
        const QStringList Arguments = QCoreApplication::arguments();
        if (FParser.parse(Arguments) || FParser.unknownOptionNames().isEmpty())
            return false;
        const QString Name = FParser.unknownOptionNames().constFirst();
        const auto Given =
            std::find_if(Arguments.begin() + 1, Arguments.end(), [&](const QString &A) {
                return A.startsWith(u'-') &&
                       A.section(u'=', 0, 0).remove(QRegularExpression("^-+")) == Name;
            });
        std::fprintf(stderr, "radix: unknown option '%s'; radix --help lists the options\n",
                     qUtf8Printable(Given != Arguments.end() ? Given->section(u'=', 0, 0) : Name));
        return true;
    }

private:
    QCommandLineParser FParser;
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
    TOptions Options;
    Options.AnswerInformationRequest(argc, argv);
    const std::unique_ptr<TApplication> App = TApplication::Create(argc, argv);
    if (Options.RefusedUnknown())
        return 2;
    // The Wayland app id names the desktop entry; on X11 the entry's
    // StartupWMClass names the window class, the program's file name.
    App->setDesktopFileName(QStringLiteral(RADIX_APP_ID));
    Application->Initialize();
    Application->CreateForm(Form1);
    // The window manager takes the icon a moment after the window comes,
    // and the first paint does not wait for the decoding.
    Application->WhenShown([] { Application->setWindowIcon(ApplicationIcon()); });
    Application->Run();
    return 0;
}
