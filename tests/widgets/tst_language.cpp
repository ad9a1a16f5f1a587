// SPDX-License-Identifier: MIT
// One window, one language: Qt's own words in it (the context menus) are
// Russian like its captions, whatever the user's locale; the error message
// stays in English. Run under C, English and Russian locales (see
// CMakeLists.txt).
#include "Unit1.h"
#include "support/ErrorBoxWatcher.h"
#include "support/ExpectedMessage.h"
#include "support/Form1Fixture.h"
#include "support/MenuItemText.h"
#include "support/OffscreenMain.h"

#include <QMenu>
#include <QTest>

class TestLanguage : public Form1Fixture
{
    Q_OBJECT

private slots:
    void toolkitWordsAreRussian();
    void lineMenuHasEntrysCopyItem();
    void errorMessageStays();

private:
    static QStringList Items(const QMenu &Menu)
    {
        QStringList Texts;
        for (const QAction *Action : Menu.actions())
            if (!Action->isSeparator())
                Texts << MenuItemText(*Action);
        return Texts;
    }
};

// Whatever words Qt's release has for them, every letter of the entry's
// menu is Russian: one window speaks one language.
void TestLanguage::toolkitWordsAreRussian()
{
    const std::unique_ptr<QMenu> Menu(Form1->Edit1->createStandardContextMenu());
    const QStringList Texts = Items(*Menu);
    QVERIFY(!Texts.isEmpty());
    for (const QString &Item : Texts) {
        const QString Words = Item.section('\t', 0, 0);
        QVERIFY2(std::any_of(Words.begin(), Words.end(), [](QChar C) { return C.isLetter(); }),
                 qPrintable(Item));
        for (const QChar C : Words)
            QVERIFY2(!C.isLetter() || C.script() == QChar::Script_Cyrillic, qPrintable(Item));
    }
}

// The line's one item is the entry's copy item, the one with the copy keys.
void TestLanguage::lineMenuHasEntrysCopyItem()
{
    const std::unique_ptr<QMenu> Entry(Form1->Edit1->createStandardContextMenu());
    const QStringList EntryItems = Items(*Entry);
    const QString Keys = QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText);
    const auto Copy = std::find_if(EntryItems.begin(), EntryItems.end(),
                                   [&](const QString &Item) { return Item.endsWith('\t' + Keys); });
    QVERIFY(Copy != EntryItems.end());
    for (TLabel *Line : {Form1->Label2, Form1->Label3, Form1->Label4}) {
        const std::unique_ptr<QMenu> Menu = Line->CreateContextMenu();
        QCOMPARE(Items(*Menu), QStringList{*Copy});
    }
}

void TestLanguage::errorMessageStays()
{
    Form1->Edit1->setText("12abc");
    Form1->Button1->setFocus();
    const ErrorBoxSeen Seen = WatchErrorBox([] { QTest::keyClick(Form1->Button1, Qt::Key_Space); });
    QCOMPARE(Seen.Text, NotAnIntegerText("12abc"));
    QCOMPARE(Seen.Title, QStringLiteral("tst_language"));
}

RADIX_OFFSCREEN_MAIN(TestLanguage)

#include "tst_language.moc"
