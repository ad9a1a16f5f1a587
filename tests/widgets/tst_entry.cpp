// SPDX-License-Identifier: MIT
// The entry's bound: what would pass it is refused whole, and what stays
// within it is pasted, undone and redone by Qt's own keys and menu; an
// assistive technology's edit is held to the same bound.
#include "Unit1.h"
#include "support/Form1Fixture.h"
#include "support/OffscreenMain.h"

#include <QAccessible>
#include <QClipboard>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

namespace {
// By the keys, by the context menu, or (a paste only) by an assistive
// technology that puts the clipboard's text in place of the selection.
enum class Way { Keys, Menu, ScreenReader };

constexpr int Bound = TEdit::MaxLength;
} // namespace

Q_DECLARE_METATYPE(Way)

class TestEntry : public Form1Fixture
{
    Q_OBJECT

private slots:
    void refusesWhatPassesBound_data();
    void refusesWhatPassesBound();
    void refusesTypingPastBound();
    void undoesAndRedoesLongPaste_data();
    void undoesAndRedoesLongPaste();

private:
    // Pastes, undoes or redoes, by Key's shortcut or by the context menu's
    // item for it; false where there is nothing to undo or redo (from the
    // menu: where the item is greyed, and nothing is done).
    bool Do(QKeySequence::StandardKey Key, Way How);
};

bool TestEntry::Do(QKeySequence::StandardKey Key, Way How)
{
    TEdit *Edit = Form1->Edit1;
    if (How == Way::ScreenReader) {
        QAccessibleInterface *Entry = QAccessible::queryAccessibleInterface(Edit);
        if (Key != QKeySequence::Paste || !Entry || !Entry->editableTextInterface())
            return false;
        const int Start = Edit->hasSelectedText() ? Edit->selectionStart() : Edit->cursorPosition();
        Entry->editableTextInterface()->replaceText(Start, Start + int(Edit->selectedText().size()),
                                                    QApplication::clipboard()->text());
        return true;
    }
    if (How == Way::Keys) {
        const bool Possible = Key == QKeySequence::Undo   ? Edit->isUndoAvailable()
                              : Key == QKeySequence::Redo ? Edit->isRedoAvailable()
                                                          : true;
        QTest::keySequence(Edit, QKeySequence(Key));
        return Possible;
    }
    QContextMenuEvent Event(QContextMenuEvent::Keyboard, QPoint(4, 4),
                            Edit->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(Edit, &Event);
    auto *Menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!Menu || !QTest::qWaitForWindowExposed(Menu))
        return false;
    // Each item shows its shortcut, which, unlike its words, is the same in
    // every language and Qt release.
    const QString Shortcut = QKeySequence(Key).toString(QKeySequence::NativeText);
    QAction *Item = nullptr;
    for (QAction *Action : Menu->actions())
        if (Action->text().section(u'\t', 1) == Shortcut)
            Item = Action;
    const bool Enabled = Item && Item->isEnabled();
    // The item is chosen as the arrow keys choose it, and taken with Enter.
    if (Enabled) {
        Menu->setActiveAction(Item);
        QTest::keyClick(Menu, Qt::Key_Return);
    } else {
        Menu->close();
    }
    return Enabled;
}

void TestEntry::refusesWhatPassesBound_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<Way>("way");
    QTest::addColumn<bool>("accepted");

    const QString Full(Bound, '7');
    for (const auto &[Name, How] : {std::pair("keys", Way::Keys), std::pair("menu", Way::Menu),
                                    std::pair("screen reader", Way::ScreenReader)}) {
        const QByteArray Suffix = QByteArray(", ") + Name;
        QTest::newRow("empty, to the bound" + Suffix) << "" << 0 << 0 << Full << How << true;
        QTest::newRow("empty, one past" + Suffix)
            << "" << 0 << 0 << QString(Bound + 1, '7') << How << false;
        QTest::newRow("full, one more" + Suffix) << Full << 0 << 0 << "1" << How << false;
        QTest::newRow("selection replaced, to the bound" + Suffix)
            << Full << 10 << 5 << "12345" << How << true;
        QTest::newRow("selection replaced, one past" + Suffix)
            << Full << 10 << 5 << "123456" << How << false;
        QTest::newRow("ten million digits" + Suffix)
            << "12" << 0 << 1 << QString(10000000, '7') << How << false;
    }
}

void TestEntry::refusesWhatPassesBound()
{
    QFETCH(QString, before);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, pasted);
    QFETCH(Way, way);
    QFETCH(bool, accepted);

    TEdit *Edit = Form1->Edit1;
    Edit->setText(before);
    Edit->setFocus(Qt::MouseFocusReason);
    Edit->setSelection(selectionStart, selectionLength);
    const QString Selected = Edit->selectedText();
    QApplication::clipboard()->setText(pasted);
    QSignalSpy Refused(Edit, &TEdit::Refused);

    QVERIFY(Do(QKeySequence::Paste, way));

    if (accepted) {
        QCOMPARE(Edit->text(), QString(before).replace(selectionStart, selectionLength, pasted));
        QVERIFY(Edit->isUndoAvailable());
    } else {
        // As it was, the selection too, and nothing to undo.
        QCOMPARE(Edit->text(), before);
        QCOMPARE(Edit->selectedText(), Selected);
        QVERIFY(!Edit->isUndoAvailable());
    }
    // The bell rings once for a refused paste, not once for each way Qt tells of it.
    QTRY_COMPARE(Refused.size(), accepted ? 0 : 1);
    QTest::qWait(0);
    QCOMPARE(Refused.size(), accepted ? 0 : 1);
}

void TestEntry::refusesTypingPastBound()
{
    TEdit *Edit = Form1->Edit1;
    Edit->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(Edit, "12");
    QApplication::clipboard()->setText(QString(Bound - 3, '7'));
    QTest::keySequence(Edit, QKeySequence::Paste);
    QSignalSpy Refused(Edit, &TEdit::Refused);

    QTest::keyClicks(Edit, "34");

    QCOMPARE(Edit->text(), "12" + QString(Bound - 3, '7') + '3');
    QTRY_COMPARE(Refused.size(), 1);
    // Still all undoable, the typing before the paste too.
    QTest::keySequence(Edit, QKeySequence::Undo);
    QTest::keySequence(Edit, QKeySequence::Undo);
    QTest::keySequence(Edit, QKeySequence::Undo);
    QCOMPARE(Edit->text(), QString());
}

void TestEntry::undoesAndRedoesLongPaste_data()
{
    QTest::addColumn<Way>("paste");
    QTest::addColumn<Way>("undo");

    QTest::newRow("pasted by keys, undone by keys") << Way::Keys << Way::Keys;
    QTest::newRow("pasted by keys, undone from the menu") << Way::Keys << Way::Menu;
    QTest::newRow("pasted from the menu, undone by keys") << Way::Menu << Way::Keys;
    QTest::newRow("pasted from the menu, undone from the menu") << Way::Menu << Way::Menu;
}

// Typing, a paste that fills the entry to its bound, and each step back and
// forth again, with the menu's items greyed exactly when there is nothing to
// undo or redo.
void TestEntry::undoesAndRedoesLongPaste()
{
    QFETCH(Way, paste);
    QFETCH(Way, undo);

    TEdit *Edit = Form1->Edit1;
    Edit->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(Edit, "12");
    const QString Pasted(Bound - 2, '7');
    QApplication::clipboard()->setText(Pasted);
    QVERIFY(Do(QKeySequence::Paste, paste));
    QCOMPARE(Edit->text(), "12" + Pasted);

    QVERIFY2(!Do(QKeySequence::Redo, undo), "nothing to redo, yet Redo is offered");
    QVERIFY2(Do(QKeySequence::Undo, undo), "Undo is greyed after the paste");
    QCOMPARE(Edit->text(), "12");
    QVERIFY2(Do(QKeySequence::Undo, undo), "the typing before the paste cannot be undone");
    QCOMPARE(Edit->text(), QString());
    QVERIFY2(!Do(QKeySequence::Undo, undo), "nothing to undo, yet Undo is offered");

    QVERIFY2(Do(QKeySequence::Redo, undo), "Redo is greyed after the undo");
    QCOMPARE(Edit->text(), "12");
    QVERIFY(Do(QKeySequence::Redo, undo));
    QCOMPARE(Edit->text(), "12" + Pasted);
    QVERIFY2(!Do(QKeySequence::Redo, undo), "nothing to redo, yet Redo is offered");
}

RADIX_OFFSCREEN_MAIN(TestEntry)

#include "tst_entry.moc"
