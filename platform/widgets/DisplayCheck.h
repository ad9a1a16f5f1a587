// SPDX-License-Identifier: MIT
// A clear end where the window system cannot be started.
//
// Qt ends such a program with abort() and advice to reinstall it. While the
// application object starts Qt, Qt's messages are held back; if Qt gives up,
// one line naming what failed (the display that could not be opened, the
// platform that is not there or could not be loaded) is printed first, then,
// where that line cannot name the cause (a platform that would not load),
// what Qt said, and the program exits with status 1. Otherwise the held
// messages are passed on as they came.
#pragma once

// Argv: the command line as the program got it, before Qt takes its options.
void WatchDisplayOpening(int Argc, char **Argv);
// Qt has started: passes on what was held back and stops watching.
void DisplayOpened();
