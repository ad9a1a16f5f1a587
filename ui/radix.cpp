// The program entry.
#include "ui/Unit1.h"

#include "ui/MAINICON.xpm"

int main(int argc, char *argv[])
{
    TApplication App(argc, argv, MAINICON);
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}
