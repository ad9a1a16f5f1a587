// A clear end where the window system cannot be started, or the program
// runs out of what it needs to run.
//
// Qt ends such a program with abort() and advice to reinstall it. While the
// application object starts Qt, Qt's messages are held back; if Qt gives up,
// one line naming what failed (the display that could not be opened, the
// platform that is not there or could not be loaded, the memory that ran
// out) is printed first, then, where that line cannot name the cause (a
// platform that would not load for another reason), what Qt said, and the
// program exits with status 1. Otherwise the held messages are passed on as
// they came. For the whole run, a thread Qt cannot start, an allocation that
// fails where nothing catches it, or a fault once memory has run out, ends
// the program the same way, in one line, where it would hang or crash; so,
// until the window has had time to come, does a start that stalls or draws
// complaints from Qt while memory is all but gone.
#pragma once

// Argv: the command line as the program got it, before Qt takes its options.
void WatchDisplayOpening(int Argc, char **Argv);
// Qt has started: passes on what was held back and stops watching.
void DisplayOpened();
// Where the address space has run out, ends the program with Why, in one line.
void EndIfOutOfMemory(const char *Why);
// The window has had time to come: the start is over.
void WindowHadTime();
