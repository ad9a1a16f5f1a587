// The form's scaling, apart from any one window.
#include "platform/widgets/Forms.h"
#include "platform/widgets/StdCtrls.h"
#include "support/OffscreenMain.h"
#include "ui_ScaledForm.h"

#include <QTest>

class TScaledForm : public TForm, public Ui::TScaledForm
{
    Q_OBJECT
};

class TestForms : public QObject
{
    Q_OBJECT

private slots:
    void scalesToTextHeight();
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

RADIX_OFFSCREEN_MAIN(TestForms)

#include "tst_forms.moc"
