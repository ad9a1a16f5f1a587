// SPDX-License-Identifier: MIT
// The main window for each test function, as the program shows it: created
// through the application, shown and active; deleted after the function.
#pragma once

#include <QObject>

class Form1Fixture : public QObject
{
    Q_OBJECT

protected slots:
    void init();
    void cleanup();
};
