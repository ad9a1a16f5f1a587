// The program entry.
#include "ui/Unit1.h"

int main(int argc, char *argv[])
{
    TApplication App(argc, argv);
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}
