// The floor that radix's start-up is measured against: a bare Qt Widgets
// window with the same eight plain controls at the same places, nothing else.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication App(argc, argv);
    QWidget Window;
    Window.setWindowTitle(QStringLiteral("Перевод чисел"));
    Window.setGeometry(192, 124, 695, 503);

    (new QLineEdit(&Window))->setGeometry(64, 104, 121, 21);
    (new QLabel(QStringLiteral("Введите число"), &Window))->setGeometry(64, 80, 74, 13);
    (new QPushButton(QStringLiteral("2-ая система"), &Window))->setGeometry(248, 88, 145, 33);
    (new QPushButton(QStringLiteral("8-ая система"), &Window))->setGeometry(248, 136, 145, 33);
    (new QPushButton(QStringLiteral("16-ая система"), &Window))->setGeometry(248, 184, 145, 33);
    for (int Top : {88, 136, 184})
        (new QLabel(&Window))->setGeometry(432, Top, 3, 13);

    Window.show();
    return App.exec();
}
