// SPDX-License-Identifier: MIT
// A paste of the longest entry the bound allows, a 50 MB paste attempt
// (refused) and ten pastes at the bound, each over the last, on the offscreen
// platform: the time each takes and the memory it leaves.
#include "Unit1.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <cstdio>

namespace {
// A figure of /proc/self/status in KiB: "VmRSS", or "VmHWM" for the peak.
long StatusKiB(const QByteArray &Field)
{
    QFile Status("/proc/self/status");
    if (!Status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &Line : Status.readAll().split('\n'))
        if (Line.startsWith(Field + ':'))
            return Line.mid(Field.size() + 1).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Ctrl+A and Ctrl+V, drawn; how long it took in milliseconds.
double PasteOver(TEdit *Edit, const QString &Text)
{
    QGuiApplication::clipboard()->setText(Text);
    QElapsedTimer Clock;
    Clock.start();
    QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Edit, Qt::Key_V, Qt::ControlModifier);
    Edit->repaint();
    return double(Clock.nsecsElapsed()) / 1e6;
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
    Edit->repaint();
    const long Fresh = StatusKiB("VmRSS");

    const double AtBoundMs = PasteOver(Edit, QString(TEdit::MaxLength, '7'));
    const long AtBoundPeak = StatusKiB("VmHWM");
    std::printf("Paste of %d digits (the bound): %.1f ms (target: under 100 ms); peak %ld MiB, "
                "%ld KiB over a fresh start (target: a few MiB)\n",
                TEdit::MaxLength, AtBoundMs, AtBoundPeak / 1024, AtBoundPeak - Fresh);

    const double RefusedMs = PasteOver(Edit, QString(50000000, '7'));
    const bool Kept = Edit->text() == QString(TEdit::MaxLength, '7');
    std::printf("Paste of 50,000,000 digits: %s in %.0f ms; peak %ld MiB (the clipboard's "
                "text itself is 95 MiB)\n",
                Kept ? "refused" : "NOT REFUSED", RefusedMs, StatusKiB("VmHWM") / 1024);
    QGuiApplication::clipboard()->clear();

    const long BeforeTen = StatusKiB("VmRSS");
    for (int Paste = 0; Paste < 10; ++Paste)
        PasteOver(Edit, QString(TEdit::MaxLength, QChar('0' + Paste % 8)));
    std::printf("Ten pastes at the bound: resident memory %ld MiB, %ld KiB more than before "
                "them (Qt's undo steps)\n",
                StatusKiB("VmRSS") / 1024, StatusKiB("VmRSS") - BeforeTen);
    delete Form1;
    return Kept ? 0 : 1;
}
