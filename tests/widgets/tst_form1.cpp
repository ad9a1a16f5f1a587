// SPDX-License-Identifier: MIT
// The main window as a user meets it, on the offscreen platform.
#include "Dialogs.h"
#include "Unit1.h"
#include "support/ErrorBoxWatcher.h"
#include "support/ExpectedMessage.h"
#include "support/Form1Fixture.h"
#include "support/OffscreenMain.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QMenu>
#include <QRawFont>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>

#include <array>

// Drives the form with focus changes, key presses and mouse clicks, then compares what its
// controls show. Most tests fill the entry through Enter, press one of the three buttons and read
// the lines back through ResultLines; the data tables name controls by object name, which Control
// looks up. The tests share the global Form1 and the application's clipboard and palette, and
// their expected values count on empty result lines and an unscrolled form at the start of each
// row. Texts are compared with the space that closes each result, and positions with fixed pixel
// values, so a change of font or layout has to be followed in several tests at once.
class TestForm1 : public Form1Fixture
{
    Q_OBJECT

private slots:

    void startState();
    void font();
    void othersHaveDesktopFont();

    void keyboardFocus_data();
    void keyboardFocus();
    void pressing_data();
    void pressing();
    void eachButtonWritesOnlyItsLine();
    void editingChangesNoResult();

    void errorBox_data();
    void errorBox();

    void everyCharacterShows_data();
    void everyCharacterShows();

    void selectsAllOnKeyboardFocusOnly();

    void scrollBars_data();
    void scrollBars();
    void scrollStepsAndThumb();
    void focusScrollsControlIntoView_data();
    void focusScrollsControlIntoView();
    void pressBringsResultIntoView_data();
    void pressBringsResultIntoView();

    void followsPaletteChange_data();
    void followsPaletteChange();

private:
    // Name must be the object name of a widget under the form: findChild gives null for anything
    // else, and the tests use the pointer straight away. A new data row therefore has to spell the
    // name exactly.
    QWidget *Control(const QString &Name) const { return Form1->findChild<QWidget *>(Name); }
    void Enter(const QString &Text);
    // Ordered as the buttons are: base 2, base 8, base 16. The texts come back as the labels hold
    // them, closing space included, so ten in base 2 is "1010 " and a line not yet written is "".
    QStringList ResultLines() const
    {
        return {Form1->Label2->text(), Form1->Label3->text(), Form1->Label4->text()};
    }
};

// Fills the entry with Text in place of what it held. The focus has to be elsewhere if the entry
// holds something: setting the focus where it already is sends no focus event, so nothing would be
// selected and Text would be added to the old content. The tests that call this twice press a
// button in between.
void TestForm1::Enter(const QString &Text)
{
    // Tabbing in selects the whole entry; what comes in replaces it, as a
    // paste does (key clicks carry Latin-1 text only).
    Form1->Edit1->setFocus(Qt::TabFocusReason);
    Form1->Edit1->insert(Text);
    // Also shows that the entry keeps Text unchanged, control characters included. A mismatch
    // leaves this helper alone: the calling test is marked as failed but runs on.
    QCOMPARE(Form1->Edit1->text(), Text);
}

void TestForm1::startState()
{
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Перевод чисел"));
    QVERIFY(Form1->Edit1->text().isEmpty());
    // No test code has set the focus here, so a user can type as soon as the window opens.
    QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
    QCOMPARE(ResultLines(), QStringList({"", "", ""}));
    QCOMPARE(Application->MainForm(), Form1);
}

void TestForm1::font()
{
    // QFontInfo describes the font really in use, not the one asked for. If DejaVu Sans were
    // missing, this would show it directly, where the width and scroll bar tests would just be
    // some pixels off.
    const QFontInfo Font(Form1->font());
    QCOMPARE(Font.family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(Font.pixelSize(), 11);
    QCOMPARE(QFontMetrics(Form1->font()).height(), 13);
    QCOMPARE(QApplication::style()->name(), QStringLiteral("windows"));
}

// The form's font is the form's alone: the menus, the tooltips and the error
// box have the desktop's.
void TestForm1::othersHaveDesktopFont()
{
    const QFont Desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // A precondition: with equal fonts the comparisons below would hold even if the form's font
    // had spread to the menus and the box.
    QVERIFY2(Desktop != Form1->font(), "the desktop's font must differ from the form's");

    QCOMPARE(QApplication::font(), Desktop);
    QCOMPARE(Form1->Label2->CreateContextMenu()->font(), Desktop);
    // createStandardContextMenu hands the menu over to its caller; the unique_ptr deletes it once
    // the comparison is done.
    QCOMPARE(std::unique_ptr<QMenu>(Form1->Edit1->createStandardContextMenu())->font(), Desktop);
    QCOMPARE(QToolTip::font(), Desktop);
    // Not a number, so the press below opens the error box instead of writing a line.
    Enter("x");
    const ErrorBoxSeen Seen =
        WatchErrorBox([] { QTest::mouseClick(Form1->Button1, Qt::LeftButton); });
    QVERIFY(Seen.Shown);
    QCOMPARE(Seen.TextFont, Desktop);
    QCOMPARE(Form1->Edit1->font(), Form1->font());
}

// One row for each move of the focus. Tab runs through the entry and the three buttons in a ring,
// and the arrow keys follow the same ring from a button, but in the entry they leave the focus
// alone. Esc and F1 are there to show that they do nothing.
void TestForm1::keyboardFocus_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("to");

    // Keys and modifiers travel as plain int because the columns are declared so; streaming an
    // enum value without the cast would not match the column's type. The test casts them back.
    const int None = Qt::NoModifier;
    const int Shift = Qt::ShiftModifier;
    QTest::newRow("Tab from entry") << "Edit1" << int(Qt::Key_Tab) << None << "Button1";
    QTest::newRow("Tab along") << "Button2" << int(Qt::Key_Tab) << None << "Button3";
    QTest::newRow("Tab wraps") << "Button3" << int(Qt::Key_Tab) << None << "Edit1";
    QTest::newRow("Shift+Tab back") << "Button1" << int(Qt::Key_Backtab) << Shift << "Edit1";
    QTest::newRow("Shift+Tab wraps") << "Edit1" << int(Qt::Key_Backtab) << Shift << "Button3";
    QTest::newRow("Right") << "Button1" << int(Qt::Key_Right) << None << "Button2";
    QTest::newRow("Down") << "Button2" << int(Qt::Key_Down) << None << "Button3";
    QTest::newRow("Down wraps") << "Button3" << int(Qt::Key_Down) << None << "Edit1";
    QTest::newRow("Left") << "Button2" << int(Qt::Key_Left) << None << "Button1";
    QTest::newRow("Up") << "Button3" << int(Qt::Key_Up) << None << "Button2";
    QTest::newRow("Up to entry") << "Button1" << int(Qt::Key_Up) << None << "Edit1";
    QTest::newRow("arrows stay in entry") << "Edit1" << int(Qt::Key_Down) << None << "Edit1";
    QTest::newRow("Esc") << "Button2" << int(Qt::Key_Escape) << None << "Button2";
    QTest::newRow("F1") << "Edit1" << int(Qt::Key_F1) << None << "Edit1";
}

void TestForm1::keyboardFocus()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, to);

    Control(from)->setFocus(Qt::OtherFocusReason);
    // Sent to whatever has the focus, as a real key press would be, and not to the control named
    // in the row.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(QApplication::focusWidget(), Control(to));
    // Matters for the Esc row: the key must not close the form as it would a dialog.
    QVERIFY(Form1->isVisible());
    QCOMPARE(ResultLines(), QStringList({"", "", ""}));
}

// The entry holds 10 in every row, which gives three different texts: 1010 in base 2, 12 in base 8
// (8 + 2) and A in base 16. A button that wrote in the wrong base or on the wrong line would be
// seen.
void TestForm1::pressing_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key"); // 0: a mouse click on the focused control
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("results");

    const int None = Qt::NoModifier;
    const QStringList Nothing = {"", "", ""};
    QTest::newRow("mouse on 2") << "Button1" << 0 << None << QStringList({"1010 ", "", ""});
    QTest::newRow("mouse on 8") << "Button2" << 0 << None << QStringList({"", "12 ", ""});
    QTest::newRow("mouse on 16") << "Button3" << 0 << None << QStringList({"", "", "A "});
    QTest::newRow("Space") << "Button2" << int(Qt::Key_Space) << None
                           << QStringList({"", "12 ", ""});
    QTest::newRow("Enter") << "Button3" << int(Qt::Key_Return) << None
                           << QStringList({"", "", "A "});
    // The keypad's Enter comes with KeypadModifier set. That flag must not count as a held
    // modifier, or this key would be refused as Shift+Enter is; the row with Shift and the keypad
    // together shows that a real modifier still blocks it.
    QTest::newRow("keypad Enter") << "Button1" << int(Qt::Key_Enter) << int(Qt::KeypadModifier)
                                  << QStringList({"1010 ", "", ""});
    QTest::newRow("Shift+Enter") << "Button1" << int(Qt::Key_Return) << int(Qt::ShiftModifier)
                                 << Nothing;
    QTest::newRow("Ctrl+Enter") << "Button1" << int(Qt::Key_Return) << int(Qt::ControlModifier)
                                << Nothing;
    QTest::newRow("Alt+Enter") << "Button1" << int(Qt::Key_Return) << int(Qt::AltModifier)
                               << Nothing;
    QTest::newRow("Shift+keypad Enter") << "Button1" << int(Qt::Key_Enter)
                                        << int(Qt::ShiftModifier | Qt::KeypadModifier) << Nothing;
    // Unlike Enter, Space presses the button whatever modifier is held with it.
    QTest::newRow("Shift+Space") << "Button2" << int(Qt::Key_Space) << int(Qt::ShiftModifier)
                                 << QStringList({"", "12 ", ""});
    QTest::newRow("Ctrl+Space") << "Button3" << int(Qt::Key_Space) << int(Qt::ControlModifier)
                                << QStringList({"", "", "A "});
    QTest::newRow("Enter in entry") << "Edit1" << int(Qt::Key_Return) << None << Nothing;
}

void TestForm1::pressing()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QStringList, results);

    Enter("10");
    QWidget *Target = Control(focus);
    // 0 is no Qt key, so it can stand for the mouse. The click is given no focus beforehand; a key
    // needs it, since Enter has left the focus in the entry.
    if (key == 0) {
        QTest::mouseClick(Target, Qt::LeftButton);
    } else {
        Target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }
    QCOMPARE(ResultLines(), results);
}

void TestForm1::eachButtonWritesOnlyItsLine()
{
    Enter("255");
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    Enter("-5");
    QTest::mouseClick(Form1->Button3, Qt::LeftButton);
    // The second entry was converted in base 16 alone, so the first line still shows 255 as eight
    // ones and the middle one was never written.
    QCOMPARE(ResultLines(), QStringList({"11111111 ", "", "-5 "}));

    // A result line grows to the right; its left edge stays.
    Enter("2147483647");
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    // 2147483647 is 2^31 - 1, hence 31 ones, the longest line without a minus sign; with the
    // closing space it is 32 characters.
    QCOMPARE(Form1->Label2->text(), QString(31, '1') + ' ');
    QCOMPARE(Form1->Label2->x(), 432);
    QCOMPARE(Form1->Label2->width(),
             Form1->Label2->fontMetrics().horizontalAdvance(QString(31, '1') + ' '));
}

void TestForm1::editingChangesNoResult()
{
    Enter("7");
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    Enter("12345");
    // Enter leaves the caret behind the inserted text, so this takes off the 5 and leaves 1234.
    // Neither the new entry nor the key may touch the 7 converted before.
    QTest::keyClick(Form1->Edit1, Qt::Key_Backspace);
    QCOMPARE(ResultLines(), QStringList({"", "7 ", ""}));
}

void TestForm1::errorBox_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("message");

    // An empty entry is refused like any other text that is no number; it is not read as zero.
    QTest::newRow("empty, from the button") << ""
                                            << "Button1" << NotAnIntegerText("");
    // One past 2147483647, the largest value that converts.
    QTest::newRow("too large, by Enter") << "2147483648"
                                         << "Button2" << NotAnIntegerText("2147483648");
    // Taken as rich text, this would show a bold 1 and hide the tags the user typed.
    QTest::newRow("markup stays text") << "<b>1</b>"
                                       << "Button3" << NotAnIntegerText("<b>1</b>");
    QTest::newRow("Cyrillic") << "десять"
                              << "Button1" << NotAnIntegerText("десять");
    // What shows nothing is written out (see everyCharacterShows), so that
    // it cannot turn the words around it.
    QTest::newRow("right-to-left override") << "\u202E42"
                                            << "Button2"
                                            << "'‹U+202E›42' is not a valid integer value.";
    // Right-to-left letters are set apart, and a marker among them still
    // reads left to right.
    QTest::newRow("Hebrew, with an override")
        << "אבג 12 \u202E34"
        << "Button3"
        << "'\u2068אבג 12 \u2066‹U+202E›\u206934\u2069' is not a valid integer value.";
}

void TestForm1::errorBox()
{
    QFETCH(QString, entry);
    QFETCH(QString, focus);
    QFETCH(QString, message);

    // Results from before must survive the refused entry.
    Enter("1");
    // 1 reads the same in all three bases, so each line now holds "1 " and the loss of any one
    // would show. The last click also leaves the focus on a button, which Enter needs to select
    // the old text.
    for (TButton *Button : {Form1->Button1, Form1->Button2, Form1->Button3})
        QTest::mouseClick(Button, Qt::LeftButton);
    const QStringList Before = ResultLines();

    Enter(entry);
    Control(focus)->setFocus(Qt::TabFocusReason);
    QString Copied;
    // The first function makes the press that opens the box; the second is handed the box and
    // works on it while it is open, so the copying has to be done there.
    const ErrorBoxSeen Seen =
        WatchErrorBox([&] { QTest::keyClick(Control(focus), Qt::Key_Space); },
                      [&Copied](TErrorBox *Box) {
                          // As every message box does, Ctrl+C copies the
                          // message.
                          QGuiApplication::clipboard()->clear();
                          // Given to the window, not to a chosen widget, so the keys take the way
                          // real ones do to whatever has the focus in the box. The clipboard was
                          // emptied first, so that Copied cannot be a text left from before.
                          QTest::keySequence(Box->windowHandle(), QKeySequence(QKeySequence::Copy));
                          Copied = QGuiApplication::clipboard()->text();
                      });

    QVERIFY(Seen.Shown);
    QCOMPARE(Seen.Text, message);
    QCOMPARE(Copied, message);
    // The box's own words read left to right, whatever the entry holds, and
    // so does each marker of a character that shows nothing.
    QTextLayout Layout(Seen.Text, QApplication::font());
    Layout.beginLayout();
    // No width is set, so the whole message lies on one line and positions in it can be compared
    // by their x alone.
    const QTextLine Line = Layout.createLine();
    Layout.endLayout();
    // Were the paragraph turned by right-to-left letters in the entry, " value" would stand left
    // of " is not". The search runs from the end, so that it finds the box's own words and not the
    // same words in an entry.
    QVERIFY(Line.cursorToX(int(Seen.Text.lastIndexOf(" is not"))) <
            Line.cursorToX(int(Seen.Text.lastIndexOf(" value"))));
    // Goes from one opening mark to the next until indexOf gives -1; a message without markers
    // skips the loop. In '‹U+202E›42' the opening mark is at 1 and the closing one at 8, so
    // position 2 must lie left of position 8.
    for (qsizetype Marker = Seen.Text.indexOf(u'\u2039'); Marker >= 0;
         Marker = Seen.Text.indexOf(u'\u2039', Marker + 1))
        QVERIFY(Line.cursorToX(int(Marker + 1)) <
                Line.cursorToX(int(Seen.Text.indexOf(u'\u203A', Marker))));
    QCOMPARE(Seen.Title, Application->Title());
    QVERIFY(Seen.ErrorIcon);
    QCOMPARE(Seen.Buttons.size(), 1);
    // The ampersand that marks a mnemonic may or may not be in the caption.
    QCOMPARE(QString(Seen.Buttons.first()).remove('&'), QStringLiteral("OK"));
    QVERIFY(Seen.ApplicationModal);
    QCOMPARE(ResultLines(), Before);
    // The refused text stays in the entry, so that the user can correct it.
    QCOMPARE(Form1->Edit1->text(), entry);
    // The window becomes active again through events after the box has closed, so this waits; the
    // focus is checked only afterwards and must be back on the button that was pressed.
    QTRY_COMPARE(QApplication::activeWindow(), Form1);
    QCOMPARE(QApplication::focusWidget(), Control(focus));
}

void TestForm1::everyCharacterShows_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("marker");

    QTest::newRow("LF") << "\n"
                        << "‹U+000A›";
    QTest::newRow("TAB") << "\t"
                         << "‹U+0009›";
    QTest::newRow("CR") << "\r"
                        << "‹U+000D›";
    // Built from a QChar because a literal "\0" would end at once and give an empty string.
    QTest::newRow("NUL") << QString(QChar(0)) << "‹U+0000›";
    QTest::newRow("DEL") << "\x7f"
                         << "‹U+007F›";
    QTest::newRow("RLM") << "\u200F"
                         << "‹U+200F›";
    QTest::newRow("ZWSP") << "\u200B"
                          << "‹U+200B›";
    // (From UTF-8, Qt would take a BOM alone for no text at all.)
    QTest::newRow("BOM") << QString(QChar(0xFEFF)) << "‹U+FEFF›";
    QTest::newRow("NBSP") << "\u00A0"
                          << "‹U+00A0›";
    QTest::newRow("soft hyphen") << "\u00AD"
                                 << "‹U+00AD›";
    // Default-ignorable: a renderer may leave them out.
    QTest::newRow("combining grapheme joiner") << "\u034F"
                                               << "‹U+034F›";
    QTest::newRow("variation selector 16") << "\uFE0F"
                                           << "‹U+FE0F›";
    // Lies beyond U+FFFF and so takes two UTF-16 units in a QString. The marker has to name the
    // one code point, not the two halves.
    QTest::newRow("variation selector 256") << QString::fromUcs4(U"\U000E01EF") << "‹U+E01EF›";
    QTest::newRow("Khmer inherent vowel") << "\u17B5"
                                          << "‹U+17B5›";
    QTest::newRow("Hangul filler") << "\u3164"
                                   << "‹U+3164›";
    // White space that is not a space separator.
    QTest::newRow("next line") << "\u0085"
                               << "‹U+0085›";
    // Drawn without ink by the box's font.
    QTest::newRow("braille blank") << "\u2800"
                                   << "‹U+2800›";
}

// What made an entry invalid can be seen in the box: the character shows as
// a marker of its own, and the box's font draws every glyph of it.
void TestForm1::everyCharacterShows()
{
    QFETCH(QString, character);
    QFETCH(QString, marker);

    // Placed between two digits, the character is inside the number, where trimming the ends of
    // the entry would not remove it. A line feed gives '1‹U+000A›2' in the message.
    Enter("1" + character + "2");
    Form1->Button1->setFocus(Qt::TabFocusReason);
    const ErrorBoxSeen Seen = WatchErrorBox([] { QTest::keyClick(Form1->Button1, Qt::Key_Space); });
    QCOMPARE(Seen.Text, "'1" + marker + "2' is not a valid integer value.");

    QVERIFY(Seen.LabelShowsText);
    QTextLayout Layout(Seen.Text, Seen.TextFont);
    Layout.beginLayout();
    Layout.createLine();
    Layout.endLayout();
    // Glyph 0 is the one a font draws for a character it lacks. Qt may take glyphs from several
    // fonts for one line, which gives several runs, so each is looked at and the message names its
    // font.
    for (const QGlyphRun &Run : Layout.glyphRuns())
        QVERIFY2(!Run.glyphIndexes().contains(0),
                 qPrintable("no glyph in " + Run.rawFont().familyName()));
}

void TestForm1::selectsAllOnKeyboardFocusOnly()
{
    Enter("12345");
    Form1->Button1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Form1->Button1, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
    QCOMPARE(Form1->Edit1->selectedText(), QStringLiteral("12345"));
    // With the whole entry selected, one key replaces all five digits.
    QTest::keyClicks(Form1->Edit1, "9");
    QCOMPARE(Form1->Edit1->text(), QStringLiteral("9"));

    // A click puts the caret where it lands and selects nothing.
    Form1->Button1->setFocus(Qt::TabFocusReason);
    // The focus was moved to a button just before, so that this click brings it in and is not a
    // click in an entry that already has it.
    QTest::mouseClick(Form1->Edit1, Qt::LeftButton, {}, QPoint(100, 10));
    QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
    QVERIFY(!Form1->Edit1->hasSelectedText());
}

void TestForm1::scrollBars_data()
{
    QTest::addColumn<QString>("entry"); // converted in base 2 first, if any
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");

    // The smallest size that shows everything. In the next two rows one direction is a pixel short
    // and the other has room to spare, so that the space taken by one bar cannot bring up the
    // other.
    QTest::newRow("fits") << "" << QSize(435, 217) << false << false;
    QTest::newRow("one pixel narrow") << "" << QSize(434, 400) << true << false;
    QTest::newRow("one pixel low") << "" << QSize(600, 216) << false << true;
    QTest::newRow("both") << "" << QSize(300, 150) << true << true;

    QFont Font("DejaVu Sans");
    Font.setPixelSize(11);
    // 432 is the left edge of the base 2 line, and the font is the one the form is expected to
    // have; if either changes, this sum must change too. The width is that of 31 ones and the
    // closing space.
    const int Wide = 432 + QFontMetrics(Font).horizontalAdvance(QString(31, '1') + ' ');
    QTest::newRow("long result fits") << "2147483647" << QSize(Wide, 400) << false << false;
    QTest::newRow("long result, one narrow")
        << "2147483647" << QSize(Wide - 1, 400) << true << false;
}

void TestForm1::scrollBars()
{
    QFETCH(QString, entry);
    QFETCH(QSize, client);
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);

    if (!entry.isEmpty()) {
        Enter(entry);
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    }
    Form1->resize(client);
    QTRY_COMPARE(Form1->size(), client);
    // The bars come and go as the resize is worked through by events, so their state is waited
    // for.
    QTRY_COMPARE(Form1->ScrollBox()->horizontalScrollBar()->isVisible(), horizontal);
    QTRY_COMPARE(Form1->ScrollBox()->verticalScrollBar()->isVisible(), vertical);

    // When everything fits again, the bars go and the controls are back.
    Form1->resize(800, 600);
    QTRY_VERIFY(!Form1->ScrollBox()->horizontalScrollBar()->isVisible());
    QTRY_VERIFY(!Form1->ScrollBox()->verticalScrollBar()->isVisible());
    // The entry's place in an unscrolled form: no offset may be left over from the small size.
    QCOMPARE(Form1->Edit1->mapTo(Form1, QPoint(0, 0)), QPoint(64, 104));
}

void TestForm1::scrollStepsAndThumb()
{
    Form1->resize(300, 150);
    QScrollBar *Bar = Form1->ScrollBox()->horizontalScrollBar();
    QTRY_VERIFY(Bar->isVisible());

    Bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // One step is 8 pixels, and the controls move left by as much: the entry from 64 to 56, the
    // first button from 248 to 240, their heights unchanged.
    QCOMPARE(Bar->value(), 8);
    QCOMPARE(Form1->Edit1->mapTo(Form1, QPoint(0, 0)), QPoint(64 - 8, 104));
    QCOMPARE(Form1->Button1->mapTo(Form1, QPoint(0, 0)), QPoint(248 - 8, 88));

    Bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // A page is the width of the viewport, cut off where the range ends.
    QCOMPARE(Bar->value(), qMin(8 + Form1->ScrollBox()->viewport()->width(), Bar->maximum()));

    // Dragging the thumb moves nothing until it is released.
    Bar->setValue(0);
    // Holding the slider down and moving its position is what a drag does. The position becomes
    // the value when the slider is let go, and then the entry jumps from 64 to 24.
    Bar->setSliderDown(true);
    Bar->setSliderPosition(40);
    QCOMPARE(Form1->Edit1->mapTo(Form1, QPoint(0, 0)), QPoint(64, 104));
    Bar->setSliderDown(false);
    QCOMPARE(Form1->Edit1->mapTo(Form1, QPoint(0, 0)), QPoint(64 - 40, 104));
}

void TestForm1::focusScrollsControlIntoView_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("label"); // the line that names it, in view with it
    // Scrolled to the far right before (as a press brings a result line into
    // view): the control comes in from the left, its left edge first.
    QTest::addColumn<bool>("fromRight");

    QTest::newRow("Tab to a button") << int(Qt::Key_Tab) << "Button1" << QString() << false;
    QTest::newRow("Shift+Tab back to the entry") << int(Qt::Key_Backtab) << "Edit1"
                                                 << "Label1" << true;
}

void TestForm1::focusScrollsControlIntoView()
{
    QFETCH(int, key);
    QFETCH(QString, focused);
    QFETCH(QString, label);
    QFETCH(bool, fromRight);

    // Narrower than 248, where the first button starts, so that button is out of view until the
    // focus comes to it.
    Form1->resize(200, 300);
    QScrollBar *Bar = Form1->ScrollBox()->horizontalScrollBar();
    QTRY_VERIFY(Bar->isVisible());
    Form1->Edit1->setText("255");
    Form1->Edit1->setFocus(Qt::TabFocusReason);
    // Steps to the first button first, so that Shift+Tab has somewhere to come back from.
    if (key == Qt::Key_Backtab)
        QTest::keyClick(Form1->Edit1, Qt::Key_Tab);
    if (fromRight)
        Bar->setValue(Bar->maximum());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                    key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    // From here on the local variable hides the member function of the same name.
    QWidget *Control = Form1->findChild<QWidget *>(focused);
    QCOMPARE(QApplication::focusWidget(), Control);

    // A widget's rectangle in the viewport's coordinates, which change as the form scrolls. Form1
    // is global and needs no capture.
    const auto Shown = [](const QWidget *W) {
        return QRect(W->mapTo(Form1->ScrollBox()->viewport(), QPoint(0, 0)), W->size());
    };
    // Where the row names a label, the rectangle is widened to take it in, so the entry counts as
    // shown only together with the line that names it.
    QRect Whole = Shown(Control);
    if (!label.isEmpty())
        Whole |= Shown(Form1->findChild<QWidget *>(label));
    // Whole, and just into view.
    const QRect Visible = Form1->ScrollBox()->viewport()->rect();
    QVERIFY2(Visible.contains(Whole), "out of view, wholly or in part");
    // The form scrolls no further than it must: coming from the right, the left edges meet; coming
    // from the left, the right edges do.
    if (fromRight)
        QCOMPARE(Whole.left(), Visible.left());
    else
        QCOMPARE(Whole.right(), Visible.right());
}

void TestForm1::pressBringsResultIntoView_data()
{
    QTest::addColumn<int>("button"); // 1, 2 or 3

    QTest::newRow("base 2") << 1;
    QTest::newRow("base 8") << 2;
    QTest::newRow("base 16") << 3;
}

// On a small or scaled screen the result lines lie right of what the window
// shows; the one a press writes comes into view with it.
void TestForm1::pressBringsResultIntoView()
{
    QFETCH(int, button);
    // The column counts from 1 and the arrays from 0. Button and line are picked by the same
    // index, so the two arrays must keep the same order.
    TButton *Button = std::array{Form1->Button1, Form1->Button2, Form1->Button3}[button - 1];
    TLabel *Line = std::array{Form1->Label2, Form1->Label3, Form1->Label4}[button - 1];

    // 420 is short of 432, where the base 2 line begins, so that line starts wholly out of view.
    Form1->resize(420, 300);
    QTRY_VERIFY(Form1->ScrollBox()->horizontalScrollBar()->isVisible());
    Form1->Edit1->setText("255");
    Button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Button, Qt::Key_Space);
    // Makes sure that the press converted something before the line's place is judged.
    QVERIFY(!Line->text().isEmpty());
    const QRect Shown(Line->mapTo(Form1->ScrollBox()->viewport(), QPoint(0, 0)), Line->size());
    QVERIFY2(Form1->ScrollBox()->viewport()->rect().contains(Shown), "the result is out of view");
}

void TestForm1::followsPaletteChange_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("accent");
    QTest::addColumn<QColor>("background"); // as the window shows it

    // Tinted halfway towards the accent colour.
    QTest::newRow("dark") << QColor(32, 32, 32) << QColor(Qt::white) << QColor(0, 0, 128)
                          << QColor(16, 16, 80);
    // A tint would leave the text at 5:1: the window keeps its own colour.
    QTest::newRow("high contrast")
        << QColor(Qt::white) << QColor(Qt::black) << QColor(Qt::black) << QColor(Qt::white);
}

void TestForm1::followsPaletteChange()
{
    QFETCH(QColor, window);
    QFETCH(QColor, text);
    QFETCH(QColor, accent);
    QFETCH(QColor, background);

    // The palette belongs to the whole application; it is kept so that it can be put back, which
    // also shows the form following a second change.
    const QPalette Original = QApplication::palette();
    const auto Background = [] {
        // A point inside the base 2 line, which is empty in this test, so the window's background
        // shows there.
        return Form1->grab().toImage().pixelColor(Form1->Label2->mapTo(Form1, QPoint(1, 6)));
    };
    const QColor Before = Background();

    QPalette Changed = Original;
    // Without a colour group, setColor sets the colour for active, inactive and disabled alike.
    Changed.setColor(QPalette::Highlight, accent);
    Changed.setColor(QPalette::Window, window);
    Changed.setColor(QPalette::WindowText, text);
    QApplication::setPalette(Changed);
    // In the dark row, halfway from (32, 32, 32) to (0, 0, 128) is (16, 16, 80). The new palette
    // arrives through events, hence the wait. Inactive and active are both checked, so that the
    // window does not change its shade as it loses the focus.
    QTRY_COMPARE(Form1->palette().color(QPalette::Inactive, QPalette::Window), background);
    QCOMPARE(Form1->palette().color(QPalette::Active, QPalette::Window), background);
    QCOMPARE(Background(), background);
    // Had the old background been the expected colour already, the comparison above would prove
    // nothing.
    QVERIFY(Background() != Before);
    QCOMPARE(Form1->Label1->palette().color(QPalette::WindowText), text);

    QApplication::setPalette(Original);
    QTRY_COMPARE(Background(), Before);
}

RADIX_OFFSCREEN_MAIN(TestForm1)

#include "tst_form1.moc"
