// SPDX-License-Identifier: MIT
// main() for the window tests: the offscreen platform, then one application
// object of ours for the whole run, as the program has.
#pragma once

#include "Forms.h"

#include <QTest>

#define RADIX_OFFSCREEN_MAIN(TestClass)                                                            \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                   \
        const auto App = TApplication::Create(argc, argv);                                         \
        TestClass Test;                                                                            \
        return QTest::qExec(&Test, argc, argv);                                                    \
    }
