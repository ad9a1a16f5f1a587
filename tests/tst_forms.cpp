// The application object's rules and the form's scaling, apart from any one window.
#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "ui_ScaledForm.h"

#include <QTest>

// Checks the title made from a program's path, the text made from an error message, and the
// geometry of a form after scaling. The first two run static functions of TApplication over data
// rows. The third creates this form through the global Application, so main constructs the
// TApplication before any test runs.
class TScaledForm : public TForm, public Ui::TScaledForm
{
    Q_OBJECT
};

class TestForms : public QObject
{
    Q_OBJECT

private slots:
    void titleFromExeName_data();
    void titleFromExeName();
    void errorText_data();
    void errorText();
    void scalesToTextHeight();
};

void TestForms::titleFromExeName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");

    QTest::newRow("plain") << "/usr/bin/radix"
                           << "radix";
    QTest::newRow("relative") << "build/ui/radix"
                              << "radix";
    QTest::newRow("no folder") << "radix"
                               << "radix";
    QTest::newRow("capitals after the first") << "/opt/RADIX"
                                              << "Radix";
    QTest::newRow("first stays lower") << "/opt/rADIX"
                                       << "radix";
    // Cuts at the first dot of the file name, not the last, so both "Tool" and "bin" go.
    QTest::newRow("cut at the first dot") << "/opt/Radix.Tool.bin"
                                          << "Radix";
    QTest::newRow("dot in a folder only") << "/opt/v1.2/Radix"
                                          << "Radix";
    // The first dot is also the first character, so nothing is left.
    QTest::newRow("leading dot") << "/tmp/.radix"
                                 << "";
    QTest::newRow("spaces") << "/tmp/My Radix App"
                            << "My radix app";
    QTest::newRow("Cyrillic") << "/tmp/ПЕРЕВОД"
                              << "Перевод";
    // The first character takes two UTF-16 units, and both must stay together; only the BC after
    // it turns to lower case.
    QTest::newRow("first outside the BMP") << "/tmp/\U0001D400BC"
                                           << "\U0001D400bc";
    QTest::newRow("empty") << ""
                           << "";
}

void TestForms::titleFromExeName()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(TApplication::TitleFromExeName(path), title);
}

void TestForms::errorText_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("text");

    QTest::newRow("letter") << QByteArray("'x' is not a valid integer value")
                            << "'x' is not a valid integer value.";
    QTest::newRow("empty") << QByteArray("") << "";
    QTest::newRow("period") << QByteArray("Done.") << "Done.";
    QTest::newRow("below the period") << QByteArray("Stop!") << "Stop!";
    // A period is added only after a last byte above '.' (0x2E): '/' is 0x2F and gets one, '!' is
    // 0x21 and gets none.
    QTest::newRow("just above the period") << QByteArray("a/") << "a/.";
    QTest::newRow("digit") << QByteArray("code 7") << "code 7.";
    // The last UTF-8 byte is above 0x7F and would be negative as a signed char, yet it must count
    // as above the period.
    QTest::newRow("Cyrillic, high byte") << QByteArray("ошибка") << "ошибка.";
}

void TestForms::errorText()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, text);
    QCOMPARE(TApplication::ErrorText(message.toStdString()), text);
}

void TestForms::scalesToTextHeight()
{
    TScaledForm *Form = nullptr;
    Application->CreateForm(Form);
    // The numbers below hold only for this text height, so it is checked first.
    QCOMPARE(QFontMetrics(Form->font()).height(), 13);

    // 11,21 to 42,62 at half scale: 5.5, 10.5, 21 and 31, each rounded.
    QCOMPARE(Form->Button1->geometry(), QRect(QPoint(6, 11), QPoint(21 - 1, 31 - 1)));
    // A text line moves with the scale and keeps the size of its text.
    QCOMPARE(Form->Label1->pos(), QPoint(51, 26));
    QCOMPARE(Form->Label1->size(),
             QSize(Form->Label1->fontMetrics().horizontalAdvance("text"), 13));
    delete Form;
}

int main(int argc, char *argv[])
{
    // Must come before the application object, which picks its platform when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication App(argc, argv);
    TestForms Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "tst_forms.moc"
