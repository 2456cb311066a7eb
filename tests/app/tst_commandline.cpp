// SPDX-License-Identifier: Apache-2.0
#include "app/commandline.h"

#include <QtTest>

#include <vector>

Q_DECLARE_METATYPE(CommandLine::Action)

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
};

void TestCommandLine::read_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<QString>("file");    // for Run
    QTest::addColumn<QString>("error");   // part of the reason, for Error

    using A = CommandLine::Action;
    QTest::newRow("nothing: run") << QStringList{} << A::Run << "" << "";
    QTest::newRow("a file to open") << QStringList{"set.ini"} << A::Run << "set.ini" << "";
    QTest::newRow("help") << QStringList{"--help"} << A::Help << "" << "";
    QTest::newRow("help wins over a file") << QStringList{"set.ini", "-h"} << A::Help << "" << "";
    QTest::newRow("version") << QStringList{"--version"} << A::Version << "" << "";
    QTest::newRow("unknown long option") << QStringList{"--open"} << A::Error << "" << "--open: unknown option";
    QTest::newRow("unknown short option") << QStringList{"-x"} << A::Error << "" << "-x: unknown option";
    QTest::newRow("two files") << QStringList{"a.ini", "b.ini"} << A::Error << "" << "b.ini: only one";
    QTest::newRow("Qt's option with its value is Qt's")
        << QStringList{"-platform", "offscreen", "set.ini"} << A::Run << "set.ini" << "";
    QTest::newRow("Qt's option with = is Qt's") << QStringList{"-style=fusion", "set.ini"} << A::Run << "set.ini" << "";
    QTest::newRow("Qt's flag") << QStringList{"-reverse"} << A::Run << "" << "";
    QTest::newRow("Qt's option without its value") << QStringList{"-style"} << A::Error << "" << "needs a value";
    QTest::newRow("a file named like an option after --")
        << QStringList{"--", "--help"} << A::Run << "--help" << "";
    QTest::newRow("a lone dash is a file name") << QStringList{"-"} << A::Run << "-" << "";
}

void TestCommandLine::read()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(QString, file);
    QFETCH(QString, error);

    std::vector<QByteArray> bytes{QByteArray("kestrane")};
    for (const QString &argument : arguments)
        bytes.push_back(argument.toUtf8());
    std::vector<const char *> argv;
    for (const QByteArray &argument : bytes)
        argv.push_back(argument.constData());
    const CommandLine line = readCommandLine(int(argv.size()), argv.data());
    QCOMPARE(line.action, action);
    if (action == CommandLine::Action::Run)
        QCOMPARE(line.file, file);
    QVERIFY2(line.error.contains(error), qPrintable(line.error));
}

QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
