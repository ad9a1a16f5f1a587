// Qt's own words follow the user's locale; the window's own never change.
// Run once under a Russian locale and once under C (see CMakeLists.txt).
#include "support/ErrorBoxWatcher.h"
#include "support/ExpectedMessage.h"
#include "support/Form1Fixture.h"
#include "support/OffscreenMain.h"
#include "ui/Unit1.h"

#include <QMenu>
#include <QTest>

class TestLanguage : public Form1Fixture
{
    Q_OBJECT

private slots:
    void toolkitWordsFollowLocale();
    void ownWordsStay();

private:
    // The language the test was started under: "ru" or "C".
    static QString Language() { return QLocale().name().section('_', 0, 0); }
};

void TestLanguage::toolkitWordsFollowLocale()
{
    const QHash<QString, QStringList> Expected = {
        {"C", {"Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"}},
        {"ru",
         {"Отменить действие", "Повторить действие", "Вырезать", "Копировать", "Вставить",
          "Удалить", "Выделить всё"}},
    };
    QVERIFY2(Expected.contains(Language()), qPrintable("no words for " + Language()));

    const std::unique_ptr<QMenu> Menu(Form1->Edit1->createStandardContextMenu());
    QStringList Words;
    for (const QAction *Action : Menu->actions())
        if (!Action->isSeparator())
            Words << Action->text().section('\t', 0, 0).remove('&');
    QCOMPARE(Words, Expected[Language()]);
}

void TestLanguage::ownWordsStay()
{
    Form1->Edit1->setText("12abc");
    Form1->Button1->setFocus();
    const ErrorBoxSeen Seen = WatchErrorBox([] { QTest::keyClick(Form1->Button1, Qt::Key_Space); });
    QCOMPARE(Seen.Text, NotAnIntegerText("12abc"));
    QCOMPARE(Seen.Title, QStringLiteral("tst_language"));
}

RADIX_OFFSCREEN_MAIN(TestLanguage)

#include "tst_language.moc"
