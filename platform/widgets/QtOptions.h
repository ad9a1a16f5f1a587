// SPDX-License-Identifier: MIT
// Qt's own command-line options, as Qt takes them out of a program's
// arguments before the program sees them.
#pragma once

#include <span>

struct TQtOption
{
    // With one dash; Qt takes it with two as well.
    const char *Name;
    // How the option takes its value: none; the next argument, where there is
    // one, or else Qt leaves the option alone; the next argument, where there
    // is one, or else nothing; the next argument or one after "=".
    enum { NoValue, Next, NextIfAny, NextOrAssigned } Value;
};

// QGuiApplication's, QApplication's and the X11 platform's, as their
// documentation lists them for Qt 6 (and -qdevel, which Qt takes unlisted).
std::span<const TQtOption> QtOptions();

// How many arguments from Argv[I] on Qt takes as one of its options: 0 where
// Argv[I] is not one.
int QtOptionLength(int Argc, char **Argv, int I);

// The value of the last Qt option Name (with one dash) on the command line;
// null where it is not there.
const char *QtOptionValue(int Argc, char **Argv, const char *Name);
