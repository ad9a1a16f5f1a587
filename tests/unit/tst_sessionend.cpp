// SPDX-License-Identifier: MIT
// What the end on a signal does to the signals' dispositions as a program
// starts with them (a new program inherits only default or ignored): one that
// was ignored stays ignored, and every one is as it was afterwards.
#include "SessionEnd.h"

#include <QTest>

#include <csignal>

namespace {
using THandler = void (*)(int);

THandler Disposition(int Signal)
{
    struct sigaction Now = {};
    sigaction(Signal, nullptr, &Now);
    return Now.sa_handler;
}
} // namespace

class TestSessionEnd : public QObject
{
    Q_OBJECT

private slots:
    void dispositions_data();
    void dispositions();
};

void TestSessionEnd::dispositions_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("ignored");
    QTest::addColumn<bool>("caught");

    for (const auto &[Name, Signal] : {std::pair{"SIGTERM", SIGTERM}, std::pair{"SIGHUP", SIGHUP},
                                       std::pair{"SIGINT", SIGINT}}) {
        QTest::addRow("%s, default", Name) << Signal << false << true;
        QTest::addRow("%s, ignored", Name) << Signal << true << false;
    }
}

void TestSessionEnd::dispositions()
{
    QFETCH(int, signal);
    QFETCH(bool, ignored);
    QFETCH(bool, caught);

    const THandler Before = ignored ? SIG_IGN : SIG_DFL;
    std::signal(signal, Before);
    {
        TSessionEnd End;
        const THandler During = Disposition(signal);
        QCOMPARE(During != Before, caught);
        QCOMPARE(During == SIG_IGN, !caught);
    }
    QVERIFY(Disposition(signal) == Before);
    std::signal(signal, SIG_DFL);
}

QTEST_GUILESS_MAIN(TestSessionEnd)
#include "tst_sessionend.moc"
