// SPDX-License-Identifier: MIT
#include "QtOptions.h"

#include <cstring>

namespace {

// The X11 platform's (from -display on) Qt takes where it runs on X11, the
// platform radix runs on unless told otherwise.
constexpr TQtOption Options[] = {
    {"-platform", TQtOption::NextIfAny},
    {"-platformpluginpath", TQtOption::NextIfAny},
    {"-platformtheme", TQtOption::NextIfAny},
    {"-plugin", TQtOption::NextIfAny},
    {"-qmljsdebugger", TQtOption::NextOrAssigned},
    {"-qwindowgeometry", TQtOption::NextIfAny},
    {"-qwindowicon", TQtOption::NextIfAny},
    {"-qwindowtitle", TQtOption::NextIfAny},
    {"-reverse", TQtOption::NoValue},
    {"-session", TQtOption::Next},
    {"-style", TQtOption::NextOrAssigned},
    {"-stylesheet", TQtOption::NextOrAssigned},
    {"-widgetcount", TQtOption::NoValue},
    {"-testability", TQtOption::NoValue},
    {"-qdevel", TQtOption::NoValue},
    {"-display", TQtOption::Next},
    {"-geometry", TQtOption::NextIfAny},
    {"-title", TQtOption::NextIfAny},
    {"-icon", TQtOption::NextIfAny},
    {"-name", TQtOption::Next},
    {"-visual", TQtOption::Next},
    {"-nograb", TQtOption::NoValue},
    {"-dograb", TQtOption::NoValue},
};

} // namespace

std::span<const TQtOption> QtOptions()
{
    return Options;
}

int QtOptionLength(int Argc, char **Argv, int I)
{
    const char *Argument = Argv[I];
    // Qt reads two dashes as one.
    if (std::strncmp(Argument, "--", 2) == 0)
        ++Argument;
    for (const TQtOption &Option : Options) {
        const std::size_t Length = std::strlen(Option.Name);
        // A match here is only of the beginning: "-platformtheme" also passes for "-platform", but
        // the character after it is 't', so the search goes on to the longer name's own entry.
        if (std::strncmp(Argument, Option.Name, Length) != 0)
            continue;
        // "-style=fusion" is complete in one argument; "-title=x" fails this test and the next,
        // and ends as 0.
        if (Argument[Length] == '=' && Option.Value == TQtOption::NextOrAssigned)
            return 1;
        if (Argument[Length] != '\0')
            continue;
        const bool ValueFollows = I + 1 < Argc;
        switch (Option.Value) {
        case TQtOption::NoValue:
            return 1;
        case TQtOption::NextIfAny:
            return ValueFollows ? 2 : 1;
        // Next and NextOrAssigned: as the last argument, "-display" gives 0 and counts as no
        // option, where "-title" gives 1.
        default:
            return ValueFollows ? 2 : 0;
        }
    }
    return 0;
}

const char *QtOptionValue(int Argc, char **Argv, const char *Name)
{
    const char *Value = nullptr;
    for (int I = 1; I < Argc; ++I) {
        if (QtOptionLength(Argc, Argv, I) != 2)
            continue;
        // The comparison adds 1 to the pointer for a second dash, so "--display" is found as
        // "-display".
        if (std::strcmp(Argv[I] + (std::strncmp(Argv[I], "--", 2) == 0), Name) == 0)
            Value = Argv[I + 1];
        // Steps over the value, so that in "-title -display x" the "-display" is taken as a title
        // and not as an option.
        ++I;
    }
    return Value;
}
