// SPDX-License-Identifier: MIT
// One click of "2-ая система" through to the result line's new text, for a
// 31-digit result, on the offscreen platform.
#include "ResultLines.h"
#include "Unit1.h"

#include <QTest>

class BenchClick : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void clickToResult();
    void cleanupTestCase();

private:
    // Which entry comes next, kept across passes so that every click changes the line.
    int Next = 0;
};

// One window for every pass: QTest runs the benchmark function until its total
// is long enough.
void BenchClick::initTestCase()
{
    Application->CreateForm(Form1);
    BindResultLines(Form1);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
}

void BenchClick::clickToResult()
{
    // Two entries with 31-digit results, taken in turn.
    const QString Entries[] = {"2147483647", "2147483646"};
    const QString Results[] = {QString(31, '1') + ' ', QString(30, '1') + "0 "};
    QBENCHMARK
    {
        Form1->Edit1->setText(Entries[Next]);
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        if (Form1->Label2->text() != Results[Next])
            QFAIL("wrong result");
        Next = 1 - Next;
    }
}

void BenchClick::cleanupTestCase()
{
    delete Form1;
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const auto App = TApplication::Create(argc, argv);
    BenchClick Bench;
    std::printf("Click to result: entry set, mouse click on the button, result line read back "
                "(target: well under 1 ms)\n");
    return QTest::qExec(&Bench, argc, argv);
}

#include "bench_click.moc"
