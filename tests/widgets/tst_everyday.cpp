// SPDX-License-Identifier: MIT
// The window in everyday use, on the offscreen platform: results taken away
// by copying, typing that survives a focus coming back, and
// what a screen reader is told about the buttons and the entry.
#include "Unit1.h"
#include "support/ErrorBoxWatcher.h"
#include "support/Form1Fixture.h"
#include "support/MenuItemText.h"
#include "support/OffscreenMain.h"

#include <QAccessible>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <QTimer>

class TestEveryday : public Form1Fixture
{
    Q_OBJECT

private slots:
    void init();

    void copiesFromFocusedButton_data();
    void copiesFromFocusedButton();
    void resultLineMenu_data();
    void resultLineMenu();
    void doubleClickSelectsNumber();
    void resultLinesTakeNoFocus();

    void focusComingBackKeepsCaret_data();
    void focusComingBackKeepsCaret();

    void buttonsDescribeTheirResults();
    void entryDescribesItsForms();

private:
    // Converts Entry with Button, pressed from the keyboard.
    void Convert(const QString &Entry, TButton *Button);
    // Opens the context menu of Line and chooses its first item by the keys;
    // returns what the menu offered.
    QStringList ChooseFirstMenuItem(TLabel *Line);
};

void TestEveryday::init()
{
    Form1Fixture::init();
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
}

void TestEveryday::Convert(const QString &Entry, TButton *Button)
{
    Form1->Edit1->setFocus(Qt::TabFocusReason);
    Form1->Edit1->insert(Entry);
    Button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Button, Qt::Key_Space);
}

void TestEveryday::copiesFromFocusedButton_data()
{
    QTest::addColumn<QString>("entry"); // empty: the button is not pressed
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("copied");

    QTest::newRow("hexadecimal") << "255"
                                 << "Button3"
                                 << "Label4"
                                 << "FF";
    QTest::newRow("negative binary") << "-5"
                                     << "Button1"
                                     << "Label2"
                                     << "-101";
    QTest::newRow("minimum, octal") << "-2147483648"
                                    << "Button2"
                                    << "Label3"
                                    << "-20000000000";
    QTest::newRow("empty line copies nothing") << ""
                                               << "Button2"
                                               << "Label3"
                                               << "kept";
}

void TestEveryday::copiesFromFocusedButton()
{
    QFETCH(QString, entry);
    QFETCH(QString, button);
    QFETCH(QString, line);
    QFETCH(QString, copied);

    auto *Button = Form1->findChild<TButton *>(button);
    if (entry.isEmpty())
        Button->setFocus(Qt::TabFocusReason);
    else
        Convert(entry, Button);
    QTest::keyClick(Button, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    // The line itself keeps its closing space, which sets it off from the button.
    QCOMPARE(Form1->findChild<TLabel *>(line)->text(), entry.isEmpty() ? "" : copied + ' ');
}

QStringList TestEveryday::ChooseFirstMenuItem(TLabel *Line)
{
    QStringList Offered;
    // The menu runs its own loop; it is driven from inside that loop, unless
    // no menu came and the context has gone with this call.
    QObject Context;
    QTimer::singleShot(0, &Context, [&] {
        auto *Menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!Menu)
            return;
        for (const QAction *Action : Menu->actions())
            Offered << MenuItemText(*Action) + (Action->isEnabled() ? "" : " (disabled)");
        QTest::keyClick(Menu, Qt::Key_Down);
        QTest::keyClick(Menu, Qt::Key_Return);
        // A disabled item closes nothing.
        if (Menu->isVisible())
            Menu->close();
    });
    QContextMenuEvent Event(QContextMenuEvent::Mouse, QPoint(1, 1),
                            Line->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(Line, &Event);
    return Offered;
}

void TestEveryday::resultLineMenu_data()
{
    QTest::addColumn<QString>("entry");  // converted in base 16; empty: not
    QTest::addColumn<int>("selectFrom"); // a selection made first; -1: none
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("copied");

    // The copy item of an entry's menu (see tst_language).
    const QString Copy = "&Копировать\tCtrl+C";
    QTest::newRow("whole number") << "-255" << -1 << Copy << "-FF";
    QTest::newRow("selection") << "-255" << 1 << Copy << "FF";
    QTest::newRow("empty line") << "" << -1 << Copy + " (disabled)"
                                << "kept";
}

void TestEveryday::resultLineMenu()
{
    QFETCH(QString, entry);
    QFETCH(int, selectFrom);
    QFETCH(QString, offered);
    QFETCH(QString, copied);

    if (!entry.isEmpty())
        Convert(entry, Form1->Button3);
    if (selectFrom >= 0)
        Form1->Label4->setSelection(selectFrom, int(Form1->Label4->text().size()) - selectFrom);
    QCOMPARE(ChooseFirstMenuItem(Form1->Label4), QStringList{offered});
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
}

void TestEveryday::doubleClickSelectsNumber()
{
    Convert("-5", Form1->Button1);
    QTest::mouseDClick(Form1->Label2, Qt::LeftButton, {}, QPoint(2, 5));
    // The whole number, minus sign included, without the closing space.
    QCOMPARE(Form1->Label2->selectedText(), QStringLiteral("-101"));
}

void TestEveryday::resultLinesTakeNoFocus()
{
    Convert("255", Form1->Button3);
    QTest::mouseClick(Form1->Label4, Qt::LeftButton, {}, QPoint(2, 5));
    QCOMPARE(QApplication::focusWidget(), Form1->Button3);
    for (const TLabel *Line : {Form1->Label2, Form1->Label3, Form1->Label4})
        QCOMPARE(Line->focusPolicy(), Qt::NoFocus);
}

void TestEveryday::focusComingBackKeepsCaret_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("text"); // after typing "7"

    // Typed with the caret after "12"; the focus leaves and comes back.
    QTest::newRow("context menu closed") << "menu closed"
                                         << "127x45";
    QTest::newRow("paste from the context menu") << "menu paste"
                                                 << "127x45";
    QTest::newRow("window activated again") << "window"
                                            << "127x45";
    QTest::newRow("error box closed") << "error box"
                                      << "127x45";
    // The user moving the focus in selects the whole entry, ready to be typed over.
    QTest::newRow("Shift+Tab from a button") << "backtab"
                                             << "7";
    QTest::newRow("arrow key on a button") << "arrow"
                                           << "7";
    // Where Qt would keep a part selected before (and typing replace that part).
    QTest::newRow("Shift+Tab back, part selected") << "backtab, part selected"
                                                   << "7";
}

void TestEveryday::focusComingBackKeepsCaret()
{
    QFETCH(QString, how);
    QFETCH(QString, text);

    TEdit *Edit = Form1->Edit1;
    Edit->setText("12x45");
    Edit->setFocus(Qt::MouseFocusReason);
    Edit->setCursorPosition(2);
    QVERIFY(!Edit->hasSelectedText());
    if (how.endsWith("part selected"))
        Edit->setSelection(0, 2);

    bool Typed = false;
    if (how.startsWith("menu")) {
        QGuiApplication::clipboard()->setText("7");
        QContextMenuEvent Event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                Edit->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(Edit, &Event);
        auto *Menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(Menu);
        if (how == "menu paste") {
            // The paste item, known by its key in any language.
            for (QAction *Action : Menu->actions())
                if (Action->text().endsWith(u"\tCtrl+V"))
                    Menu->setActiveAction(Action);
            QVERIFY(Menu->activeAction());
            QTest::keyClick(Menu, Qt::Key_Return);
            Typed = true;
        } else {
            QTest::keyClick(Menu, Qt::Key_Escape);
        }
        QTRY_VERIFY(!QApplication::activePopupWidget());
    } else if (how == "window") {
        QWidget Other;
        Other.show();
        Other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Other));
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    } else if (how == "error box") {
        const ErrorBoxSeen Seen = WatchErrorBox([] { Form1->Button1->click(); });
        QVERIFY(Seen.Shown);
        QTRY_COMPARE(QApplication::activeWindow(), Form1);
    } else {
        Form1->Button1->setFocus(Qt::TabFocusReason);
        const bool Backtab = how.startsWith("backtab");
        QTest::keyClick(Form1->Button1, Backtab ? Qt::Key_Backtab : Qt::Key_Left,
                        Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    }
    QCOMPARE(QApplication::focusWidget(), Edit);
    if (!Typed)
        QTest::keyClicks(Edit, "7");
    QCOMPARE(Edit->text(), text);
}

void TestEveryday::buttonsDescribeTheirResults()
{
    Convert("255", Form1->Button3);
    QCOMPARE(Form1->Button3->accessibleDescription(), QStringLiteral("FF"));
    QCOMPARE(Form1->Button1->accessibleDescription(), QString());

    // Each button offers the line it writes as its text; its name stays its
    // caption, and no line labels it.
    const QList<std::pair<TButton *, QString>> Results = {
        {Form1->Button1, ""}, {Form1->Button2, ""}, {Form1->Button3, "FF"}};
    for (const auto &[Button, Result] : Results) {
        QAccessibleInterface *Interface = QAccessible::queryAccessibleInterface(Button);
        QVERIFY(Interface);
        QCOMPARE(Interface->text(QAccessible::Name), Button->text());
        QCOMPARE(Interface->role(), QAccessible::Button);
        QVERIFY(Interface->relations(QAccessible::Label).isEmpty());
        QAccessibleTextInterface *Text = Interface->textInterface();
        QVERIFY(Text);
        QCOMPARE(Text->text(0, Text->characterCount()), Result);
        int Start = -1, End = -1;
        Text->selection(0, &Start, &End);
        QCOMPARE(QPair(Start, End), QPair(0, int(Result.size())));
    }
}

// The tooltip gives the rules in full; a screen reader, which reads the
// description each time the focus comes to the entry, hears a few words.
void TestEveryday::entryDescribesItsForms()
{
    const QString Rules = Form1->Edit1->toolTip();
    // Both forms, the decimal range, and the hexadecimal digits' bound.
    for (const char *Form :
         {"десятичное", "-2147483648", "2147483647", "шестнадцатеричных", "восьми", "$", "x", "0x"})
        QVERIFY2(Rules.contains(QString::fromUtf8(Form)), Form);
    const QString Description = Form1->Edit1->accessibleDescription();
    QVERIFY2(Description.contains(QStringLiteral("шестнадцатеричное")) &&
                 Description.split(u' ').size() <= 6,
             qPrintable(Description));
}

RADIX_OFFSCREEN_MAIN(TestEveryday)

#include "tst_everyday.moc"
