// SPDX-License-Identifier: MIT
// The form's scaling, its description's property order and what its event
// handlers throw, apart from any one window.
#include "Forms.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "Unit1.h"
#include "support/ErrorBoxWatcher.h"
#include "support/OffscreenMain.h"
#include "ui_DesignerOrderForm.h"
#include "ui_ScaledForm.h"

#include <QTest>

#include <functional>
#include <stdexcept>

class TScaledForm : public TForm, public Ui::TScaledForm
{
    Q_OBJECT

public:
    std::function<void()> Throw = [] {};

public slots:
    void Button1Click(TObject *) { Throw(); }
};

class TDesignerOrderForm : public TForm, public Ui::TDesignerOrderForm
{
    Q_OBJECT
};

class TestForms : public QObject
{
    Q_OBJECT

private slots:
    void scalesToTextHeight();
    void propertyOrderDoesNotMatter();
    void handlerErrorsShown_data();
    void handlerErrorsShown();
};

void TestForms::scalesToTextHeight()
{
    TScaledForm *Form = nullptr;
    Application->CreateForm(Form);
    QCOMPARE(QFontMetrics(Form->font()).height(), 13);

    // 11,21 to 42,62 at half scale: 5.5, 10.5, 21 and 31, each rounded.
    QCOMPARE(Form->Button1->geometry(), QRect(QPoint(6, 11), QPoint(21 - 1, 31 - 1)));
    // A text line moves with the scale and keeps the size of its text.
    QCOMPARE(Form->Label1->pos(), QPoint(51, 26));
    QCOMPARE(Form->Label1->size(),
             QSize(Form->Label1->fontMetrics().horizontalAdvance("text"), 13));
    delete Form;
}

// Saved by Qt Designer, the font comes before PixelsPerInch; the form comes
// out as the main window's description, in its order, makes it.
void TestForms::propertyOrderDoesNotMatter()
{
    TDesignerOrderForm *Saved = nullptr;
    Application->CreateForm(Saved);
    Application->CreateForm(Form1);

    QCOMPARE(Saved->font(), Form1->font());
    QCOMPARE(QFontInfo(Saved->font()).family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(Saved->pos(), Form1->pos());
    QCOMPARE(Saved->size(), Form1->size());
    QCOMPARE(Saved->Edit1->geometry(), Form1->Edit1->geometry());
    QCOMPARE(Saved->Button1->geometry(), Form1->Button1->geometry());
    QCOMPARE(Saved->Label2->geometry(), Form1->Label2->geometry());
    QCOMPARE(Saved->palette().color(QPalette::Window), Form1->palette().color(QPalette::Window));
    delete Saved;
    delete Form1;
    Form1 = nullptr;
}

void TestForms::handlerErrorsShown_data()
{
    QTest::addColumn<std::function<void()>>("thrown");
    QTest::addColumn<QString>("text");

    QTest::newRow("EConvertError")
        << std::function<void()>([] { throw EConvertError("Bad entry"); }) << "Bad entry.";
    QTest::newRow("standard exception")
        << std::function<void()>([] { throw std::runtime_error("Out of paper"); })
        << "Out of paper.";
    QTest::newRow("not an exception class")
        << std::function<void()>([] { throw 42; }) << "Unexpected error.";
}

// Whatever a handler throws ends in the error box, and the program goes on.
void TestForms::handlerErrorsShown()
{
    QFETCH(std::function<void()>, thrown);
    QFETCH(QString, text);

    TScaledForm *Form = nullptr;
    Application->CreateForm(Form);
    Form->Throw = thrown;
    Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form));
    const ErrorBoxSeen Seen =
        WatchErrorBox([&] { QTest::mouseClick(Form->Button1, Qt::LeftButton); });
    QVERIFY2(Seen.Shown, "no error box");
    QCOMPARE(Seen.Text, text);
    delete Form;
}

RADIX_OFFSCREEN_MAIN(TestForms)

#include "tst_forms.moc"
