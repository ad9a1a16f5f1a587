// SPDX-License-Identifier: MIT
#include "Form1Fixture.h"

#include "ResultLines.h"
#include "Unit1.h"

#include <QTest>

// Waits until Form1 is active, so tests can send keys at once; cleanup clears the pointer after
// deletion.
void Form1Fixture::init()
{
    Application->CreateForm(Form1);
    BindResultLines(Form1);
    Form1->show();
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

void Form1Fixture::cleanup()
{
    delete Form1;
    Form1 = nullptr;
}
