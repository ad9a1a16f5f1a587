// SPDX-License-Identifier: MIT
// The floor that radix is measured against: a bare Qt Widgets window with
// the same eight plain controls at the same places, each button writing the
// entry in its base on the line beside it, nothing else.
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

    auto *Entry = new QLineEdit(&Window);
    Entry->setGeometry(64, 104, 121, 21);
    (new QLabel(QStringLiteral("Введите число"), &Window))->setGeometry(64, 80, 74, 13);
    const struct
    {
        const char *Caption;
        int Top, Base;
    } Buttons[] = {{"2-ая система", 88, 2}, {"8-ая система", 136, 8}, {"16-ая система", 184, 16}};
    for (const auto &B : Buttons) {
        auto *Button = new QPushButton(QString::fromUtf8(B.Caption), &Window);
        Button->setGeometry(248, B.Top, 145, 33);
        auto *Line = new QLabel(&Window);
        Line->setGeometry(432, B.Top, 3, 13);
        QObject::connect(Button, &QPushButton::clicked, Line, [Entry, Line, Base = B.Base] {
            Line->setText(QString::number(Entry->text().toInt(), Base).toUpper());
            Line->adjustSize();
        });
    }

    Window.show();
    return App.exec();
}
