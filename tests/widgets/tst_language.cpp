// Qt's own words follow the user's locale; the window's own never change.
// Run once under a Russian locale and once under C (see CMakeLists.txt).
#include "support/ErrorBoxWatcher.h"
#include "support/ExpectedMessage.h"
#include "support/OffscreenMain.h"
#include "ui/Unit1.h"

#include <QMenu>
#include <QTest>

class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void toolkitWordsFollowLocale();
    void ownWordsStay();

private:
    // The language the test was started under: "ru" or "C".
    static QString Language() { return QLocale().name().section('_', 0, 0); }
};

void TestLanguage::init()
{
    Application->CreateForm(Form1);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

void TestLanguage::cleanup()
{
    delete Form1;
    Form1 = nullptr;
}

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
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Перевод чисел"));
    QCOMPARE(Form1->Label1->text(), QStringLiteral("Введите число"));
    QCOMPARE(Form1->Button1->text(), QStringLiteral("2-ая система"));
    QCOMPARE(Form1->Button2->text(), QStringLiteral("8-ая система"));
    QCOMPARE(Form1->Button3->text(), QStringLiteral("16-ая система"));

    Form1->Edit1->setText("12abc");
    Form1->Button1->setFocus();
    const ErrorBoxSeen Seen = WatchErrorBox([] { QTest::keyClick(Form1->Button1, Qt::Key_Space); });
    QCOMPARE(Seen.Text, NotAnIntegerText("12abc"));
    QCOMPARE(Seen.Title, QStringLiteral("tst_language"));
}

RADIX_OFFSCREEN_MAIN(TestLanguage)

#include "tst_language.moc"
