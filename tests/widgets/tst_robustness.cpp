// SPDX-License-Identifier: MIT
// The window under heavy use: the longest entries and many presses in a row.
#include "Dialogs.h"
#include "Unit1.h"
#include "support/ErrorBoxWatcher.h"
#include "support/ExpectedMessage.h"
#include "support/Form1Fixture.h"
#include "support/OffscreenMain.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QScreen>
#include <QTest>

#include <unistd.h>

namespace {

// Resident memory of this process, in KiB.
long ResidentKiB()
{
    QFile Status("/proc/self/statm");
    if (!Status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> Fields = Status.readAll().split(' ');
    return Fields.value(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

// What Qt reports of a number in a base, as an independent reference.
QString Expected(qint64 Value, int Base)
{
    return (Value < 0 ? "-" : "") + QString::number(qAbs(Value), Base).toUpper() + ' ';
}

} // namespace

class TestRobustness : public Form1Fixture
{
    Q_OBJECT

private slots:
    void largeEntries_data();
    void largeEntries();
    void manyPresses();
    void longPastesDoNotPileUp();
};

void TestRobustness::largeEntries_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QChar>("character");
    QTest::newRow("1 KiB") << 1024 << QChar('7');
    QTest::newRow("the longest entry") << TEdit::MaxLength << QChar('7');
    // Lines wider than lines of digits.
    QTest::newRow("1 KiB of wide letters") << 1024 << QChar('W');
}

void TestRobustness::largeEntries()
{
    QFETCH(int, size);
    QFETCH(QChar, character);

    // Digits are valid in form, far too large in value.
    const QString Entry(size, character);
    QApplication::clipboard()->setText(Entry);
    Form1->Edit1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Form1->Edit1, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Form1->Edit1->text().size(), size);

    const QString Message = NotAnIntegerText(Entry);
    QElapsedTimer Clock;
    Clock.start();
    const ErrorBoxSeen Seen =
        WatchErrorBox([&] { QTest::mouseClick(Form1->Button1, Qt::LeftButton); });
    const qint64 ClosedAfter = Clock.elapsed();

    QVERIFY2(Seen.Shown, "no error box");
    qInfo("%d-character entry: error box up after %lld ms, closed after %lld ms, %dx%d pixels",
          size, Seen.ShownAfterMs, ClosedAfter, Seen.Size.width(), Seen.Size.height());
    QCOMPARE(Seen.Text, Message);
    QCOMPARE(Seen.Scrolls, Message.size() > LongErrorLength);
    // A label laying out the whole of a long text is what froze the box.
    QCOMPARE(Seen.LabelShowsText, !Seen.Scrolls);
    const QRect Screen = Form1->screen()->availableGeometry();
    QVERIFY2(Seen.Size.width() <= Screen.width() && Seen.Size.height() <= Screen.height(),
             "the error box is larger than the screen");
    // Where the screen has room for every line whole (the wide-screen run),
    // no line runs on under the scroll bar.
    if (Screen.width() >= 2000)
        QVERIFY2(!Seen.ScrollsSideways, "a line is wider than the text's area");

    // Still answering: the next entry converts.
    Form1->Edit1->selectAll();
    QTest::keyClicks(Form1->Edit1, "42");
    QTest::mouseClick(Form1->Button3, Qt::LeftButton);
    QCOMPARE(Form1->Label4->text(), QStringLiteral("2A "));
    QCOMPARE(Form1->Label2->text(), QString());
}

void TestRobustness::manyPresses()
{
    // As many as a minute allows, up to Presses: a slow build machine
    // (emulated, say) still presses tens of thousands of times, well inside
    // Qt Test's limit, and a leak of a few bytes a press still shows.
    constexpr int Presses = 100000;
    const QDeadlineTimer Minute(60000);
    TButton *const Buttons[] = {Form1->Button1, Form1->Button2, Form1->Button3};
    constexpr int Bases[] = {2, 8, 16};
    qint64 LastValue[3] = {};
    long AfterThousand = 0;

    int Press = 0;
    for (; Press < Presses && (Press < 10000 || !Minute.hasExpired()); ++Press) {
        // Spread over the whole range, negative numbers included.
        const qint64 Value = qint64(Press) * 42949 - 2147483648LL;
        Form1->Edit1->setText(QString::number(Value));
        QTest::mouseClick(Buttons[Press % 3], Qt::LeftButton);
        LastValue[Press % 3] = Value;
        // The window repaints between a user's clicks, however quick.
        if (Press % 10 == 9)
            QCoreApplication::processEvents();
        if (Press == 999)
            AfterThousand = ResidentKiB();
    }

    const QString Lines[] = {Form1->Label2->text(), Form1->Label3->text(), Form1->Label4->text()};
    for (int I = 0; I < 3; ++I)
        QCOMPARE(Lines[I], Expected(LastValue[I], Bases[I]));

    const long AtEnd = ResidentKiB();
    qInfo("resident memory: %ld KiB after 1000 presses, %ld KiB after %d", AfterThousand, AtEnd,
          Press);
#if !defined(__SANITIZE_ADDRESS__)
    // A little slack for the allocator's own bookkeeping; a leak of even a
    // few bytes a press would show as several hundred KiB.
    QVERIFY2(AtEnd - AfterThousand <= 256, "resident memory grew");
#endif
}

// A paste of the longest entry costs a few MiB at most, and ten, each over
// the last, little more than Qt's undo steps for them (a step for each
// character taken out or put in); Ctrl+Z still brings back what each replaced.
void TestRobustness::longPastesDoNotPileUp()
{
    TEdit *Edit = Form1->Edit1;
    Edit->setFocus(Qt::TabFocusReason);
    Edit->repaint();
    const long Before = ResidentKiB();
    const auto PasteOver = [Edit](const QString &Text) {
        QApplication::clipboard()->setText(Text);
        QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Edit, Qt::Key_V, Qt::ControlModifier);
        // Drawn, as the user sees it.
        Edit->repaint();
    };
    PasteOver(QString(TEdit::MaxLength, '7'));
    const long AfterFirst = ResidentKiB();
    for (int Paste = 1; Paste < 10; ++Paste)
        PasteOver(QString(TEdit::MaxLength, QChar('0' + Paste % 8)));
    const long AfterTen = ResidentKiB();

    QTest::keyClick(Edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Edit->text(), QString(TEdit::MaxLength, '0'));

    qInfo("resident memory: %ld KiB before, %ld after one paste, %ld after ten", Before, AfterFirst,
          AfterTen);
#if !defined(__SANITIZE_ADDRESS__)
    QVERIFY2(AfterFirst - Before <= 4096, "one paste took more than a few MiB");
    const long StepsKiB = 2 * TEdit::MaxLength * 16 / 1024;
    QVERIFY2(AfterTen - AfterFirst <= 9 * StepsKiB * 3 / 2, "pastes piled up");
#endif
}

RADIX_OFFSCREEN_MAIN(TestRobustness)

#include "tst_robustness.moc"
