// SPDX-License-Identifier: MIT
// What `cmake --install` puts on a system, checked by the desktop's own
// validators.
#include <QDir>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TestInstalled : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void validates_data();
    void validates();
    void metainfo();
    void icons_data();
    void icons();

private:
    QTemporaryDir FRoot;
};

void TestInstalled::initTestCase()
{
    QVERIFY(FRoot.isValid());
    QProcess Install;
    Install.setProcessChannelMode(QProcess::MergedChannels);
    Install.start("cmake", {"--install", RADIX_BUILD_DIR, "--config", RADIX_CONFIG, "--prefix",
                            FRoot.path()});
    QVERIFY2(Install.waitForFinished(60000), qPrintable(Install.errorString()));
    QVERIFY2(Install.exitCode() == 0, Install.readAll().constData());
}

void TestInstalled::validates_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");

    const QString Share = FRoot.path() + "/share/";
    QTest::newRow("desktop entry")
        << "desktop-file-validate" << QStringList{Share + "applications/" RADIX_APP_ID ".desktop"};
    QTest::newRow("manual page, groff")
        << "sh"
        << QStringList{"-c", "zcat \"$0\" | groff -ww -man -Tutf8 -z",
                       Share + "man/man1/radix.1.gz"};
    QTest::newRow("manual page, man") << "man" << QStringList{"-l", Share + "man/man1/radix.1.gz"};
}

void TestInstalled::validates()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);

    QProcess Check;
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert("MANWIDTH", "80");
    Environment.insert("MAN_KEEP_STDERR", "1");
    Check.setProcessEnvironment(Environment);
    Check.start(program, arguments);
    QVERIFY2(Check.waitForFinished(30000),
             qPrintable(program + " did not finish: " + Check.errorString()));
    const QByteArray Errors = Check.readAllStandardError();
    const QByteArray Output = Check.readAllStandardOutput();
    QVERIFY2(Check.exitStatus() == QProcess::NormalExit && Check.exitCode() == 0,
             (Output + Errors).constData());
    // Warnings count as failures: a validator that passes with remarks is
    // telling of something a desktop may get wrong.
    QVERIFY2(Errors.isEmpty(), Errors.constData());
    if (program == "desktop-file-validate")
        QVERIFY2(Output.isEmpty(), Output.constData());
}

// AppStream's validator, its findings read by their tags and severities
// from its YAML report, which AppStream 0.16 and 1.0 write in block style
// ("- tag: ...") and 1.2 in flow style ("tag": "..."). radix has no web
// home: the homepage that AppStream 1.0 asks for is left out rather than
// given an address that does not exist. Notes (info, pedantic) pass, as the
// validator passes them.
void TestInstalled::metainfo()
{
    QProcess Check;
    Check.start("appstreamcli", {"validate", "--no-net", "--pedantic", "--format=yaml",
                                 FRoot.path() + "/share/metainfo/" RADIX_APP_ID ".metainfo.xml"});
    QVERIFY2(Check.waitForFinished(30000),
             qPrintable("appstreamcli did not finish: " + Check.errorString()));
    QCOMPARE(Check.exitStatus(), QProcess::NormalExit);
    const QString Report = QString::fromUtf8(Check.readAllStandardOutput());
    QCOMPARE(Check.readAllStandardError(), QByteArray());
    static const QRegularExpression Key(
        R"re(^[\s{-]*"?(File|Passed|tag|severity)"?:\s*"?([\w.-]+))re",
        QRegularExpression::MultilineOption);
    QStringList Tags, Severities;
    bool Read = false;
    for (const QRegularExpressionMatch &Match : Key.globalMatch(Report)) {
        if (Match.captured(1) == "tag")
            Tags << Match.captured(2);
        else if (Match.captured(1) == "severity")
            Severities << Match.captured(2);
        else
            Read = true;
    }
    QVERIFY2(Read && Tags.size() == Severities.size(), qPrintable(Report));
    QStringList Faults;
    for (qsizetype I = 0; I < Tags.size(); ++I)
        if (Severities[I] != "info" && Severities[I] != "pedantic" &&
            Tags[I] != "url-homepage-missing")
            Faults << Tags[I] + " (" + Severities[I] + ")";
    QVERIFY2(Faults.isEmpty(), qPrintable(Faults.join(", ") + "\n" + Report));
}

void TestInstalled::icons_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");
    for (int Size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%d", Size) << QString("%1x%1/apps/" RADIX_APP_ID ".png").arg(Size) << Size;
    QTest::newRow("scalable") << "scalable/apps/" RADIX_APP_ID ".svg" << 0;
}

void TestInstalled::icons()
{
    QFETCH(QString, path);
    QFETCH(int, size);
    const QString File = FRoot.path() + "/share/icons/hicolor/" + path;
    QVERIFY2(QFile::exists(File), qPrintable(File));
    if (File.endsWith(".png"))
        QCOMPARE(QImageReader(File).size(), QSize(size, size));
}

QTEST_GUILESS_MAIN(TestInstalled)

#include "tst_installed.moc"
