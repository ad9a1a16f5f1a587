// SPDX-License-Identifier: MIT
// The classic style is the default; a style the user names wins. Each case
// runs in a process of its own, since Qt settles the style as it starts.
#include "Forms.h"

#include <QProcess>
#include <QStyle>
#include <QTest>

#include <cstdio>
#include <cstring>

class TestStyle : public QObject
{
    Q_OBJECT

private slots:
    void style_data();
    void style();
};

void TestStyle::style_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("override"); // QT_STYLE_OVERRIDE; null: unset
    QTest::addColumn<QString>("style");

    QTest::newRow("default") << QStringList{} << QString() << "windows";
    QTest::newRow("-style Fusion") << QStringList{"-style", "Fusion"} << QString() << "fusion";
    QTest::newRow("-style=fusion") << QStringList{"-style=fusion"} << QString() << "fusion";
    QTest::newRow("QT_STYLE_OVERRIDE") << QStringList{} << "Fusion"
                                       << "fusion";
    QTest::newRow("option over variable") << QStringList{"-style", "Windows"} << "Fusion"
                                          << "windows";
    QTest::newRow("unknown style") << QStringList{} << "NoSuchStyle"
                                   << "windows";
}

void TestStyle::style()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, override);
    QFETCH(QString, style);

    QProcess Child;
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert("QT_QPA_PLATFORM", "offscreen");
    Environment.remove("QT_STYLE_OVERRIDE");
    if (!override.isNull())
        Environment.insert("QT_STYLE_OVERRIDE", override);
    Child.setProcessEnvironment(Environment);
    Child.start(QCoreApplication::applicationFilePath(), QStringList{"--print-style"} + arguments);
    QVERIFY2(Child.waitForFinished(10000), qPrintable(Child.errorString()));
    QCOMPARE(Child.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(Child.readAllStandardOutput()).trimmed(), style);
}

int main(int argc, char *argv[])
{
    // The child: the application object as the program makes it, and the
    // style it ends up with.
    if (argc > 1 && std::strcmp(argv[1], "--print-style") == 0) {
        const auto App = TApplication::Create(argc, argv);
        std::puts(qPrintable(QApplication::style()->name()));
        return 0;
    }
    QCoreApplication App(argc, argv);
    TestStyle Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "tst_style.moc"
