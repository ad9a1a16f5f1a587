// Resident memory over ten pastes of a million digits, each over the last,
// and once the entry is emptied, on the offscreen platform.
#include "ui/Unit1.h"

#include <QClipboard>
#include <QFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

namespace {
long ResidentKiB()
{
    QFile Status("/proc/self/statm");
    if (!Status.open(QIODevice::ReadOnly))
        return -1;
    return Status.readAll().split(' ').value(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

void Keys(QWidget *Target, Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::ControlModifier)
{
    QTest::keyClick(Target, Key, Modifiers);
    QTest::qWait(20);
}
} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const auto App = TApplication::Create(argc, argv);
    Application->CreateForm(Form1);
    Form1->show();
    if (!QTest::qWaitForWindowExposed(Form1))
        return 1;
    TEdit *Edit = Form1->Edit1;
    Edit->setFocus();
    QGuiApplication::clipboard()->setText(QString(1000000, '7'));

    const long Before = ResidentKiB();
    long AfterFirst = 0;
    std::printf("Pastes of 1,000,000 digits (Ctrl+A, Ctrl+V), resident memory in MiB:\n ");
    for (int Paste = 1; Paste <= 10; ++Paste) {
        Keys(Edit, Qt::Key_A);
        Keys(Edit, Qt::Key_V);
        const long Now = ResidentKiB();
        AfterFirst = Paste == 1 ? Now : AfterFirst;
        std::printf(" %ld", Now / 1024);
    }
    const long AfterTen = ResidentKiB();
    Keys(Edit, Qt::Key_A);
    Keys(Edit, Qt::Key_Backspace, Qt::NoModifier);
    const long Emptied = ResidentKiB();
    std::printf("\n  before %ld, emptied %ld; after ten / after one: %.2fx (target: at most "
                "1.25x); given back when emptied: %.0f%%\n",
                Before / 1024, Emptied / 1024, double(AfterTen) / double(AfterFirst),
                100.0 * double(AfterTen - Emptied) / double(AfterTen - Before));
    delete Form1;
    return 0;
}
