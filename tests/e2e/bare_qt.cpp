// SPDX-License-Identifier: MIT
// A bare Qt Widgets program: prints, one a line, the arguments that Qt left
// it, and ends.
#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    const QApplication App(argc, argv);
    for (int I = 1; I < argc; ++I)
        std::printf("%s\n", argv[I]);
    return 0;
}
