// SPDX-License-Identifier: MIT
// What the end on a signal does to the signals' dispositions: one that was
// ignored stays ignored, and every one is put back as it was afterwards.
#include "SessionEnd.h"

#include <QTest>

#include <csignal>

namespace {
void Handler(int) {}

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
    QTest::addColumn<int>("before"); // 0 default, 1 ignored, 2 a handler of its own
    QTest::addColumn<bool>("caught");

    for (const auto &[Name, Signal] : {std::pair{"SIGTERM", SIGTERM}, std::pair{"SIGHUP", SIGHUP},
                                       std::pair{"SIGINT", SIGINT}}) {
        QTest::addRow("%s, default", Name) << Signal << 0 << true;
        QTest::addRow("%s, ignored", Name) << Signal << 1 << false;
        QTest::addRow("%s, handled", Name) << Signal << 2 << true;
    }
}

void TestSessionEnd::dispositions()
{
    QFETCH(int, signal);
    QFETCH(int, before);
    QFETCH(bool, caught);

    const THandler Before = before == 0 ? SIG_DFL : before == 1 ? SIG_IGN : Handler;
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
