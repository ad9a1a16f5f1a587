// The program entry.
#include "ui/Unit1.h"

#include <QDir>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

#include <cstdio>
#include <cstring>

namespace {

// --help and --version are answered without a window, or a display; every
// other argument goes to Qt, which ignores what it does not know.
bool AnswerInformationRequest(int argc, char *argv[])
{
    for (int I = 1; I < argc; ++I) {
        if (std::strcmp(argv[I], "--version") == 0) {
            std::puts("radix " RADIX_VERSION);
            return true;
        }
        if (std::strcmp(argv[I], "--help") == 0) {
            std::puts("Usage: radix [Qt options]\n"
                      "Writes a whole number in base 2, 8 and 16, in a window.\n"
                      "\n"
                      "  --help     show this help and exit\n"
                      "  --version  show the version and exit\n"
                      "\n"
                      "See radix(1) for the entry's forms and the environment.");
            return true;
        }
    }
    return false;
}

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
    if (AnswerInformationRequest(argc, argv))
        return 0;
    const std::unique_ptr<TApplication> App = TApplication::Create(argc, argv);
    // The Wayland app id names the desktop entry; on X11 the entry's
    // StartupWMClass names the window class, the program's file name.
    App->setDesktopFileName(QStringLiteral(RADIX_APP_ID));
    App->setWindowIcon(ApplicationIcon());
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}
