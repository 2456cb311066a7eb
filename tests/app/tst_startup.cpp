// SPDX-License-Identifier: Apache-2.0
#include "app/ovapplication.h"
#include "app/startup.h"
#include "mainwindow/mainwindow.h"

#include <QtTest>

#include <QFile>
#include <QFontDatabase>

// Runs inside the same start-up as the program: the environment is prepared
// and the application object built before any test runs.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void scalingIsForcedOn();
    void fontsAreRegistered_data();
    void fontsAreRegistered();
    void applicationStyleSheetIsApplied();
    void closingTheWindowEndsTheLoopWithZero();
};

void TestStartup::initTestCase()
{
    // Moves the QStandardPaths locations to test folders, so that files found through them are not
    // the user's own. It has to come before the test that builds a MainWindow.
    QStandardPaths::setTestModeEnabled(true);
}

void TestStartup::scalingIsForcedOn()
{
    // The test's environment sets the variable to 0.
    QCOMPARE(qgetenv("QT_AUTO_SCREEN_SCALE_FACTOR"), QByteArray("1"));
    // Qt reads this attribute while the application object is built, so setting it later would
    // have no effect.
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_EnableHighDpiScaling));
}

void TestStartup::fontsAreRegistered_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("style");
    // Two families times four styles give eight rows, named like "Tessaline Cd Bold".
    for (const char *family : {"Tessaline", "Tessaline Cd"})
        for (const char *style : {"Regular", "Bold", "Italic", "Light"})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(family, style))) << family << style;
}

void TestStartup::fontsAreRegistered()
{
    QFETCH(QString, family);
    QFETCH(QString, style);
    const QFontDatabase fonts;
    QVERIFY(fonts.families().contains(family));
    QVERIFY2(fonts.styles(family).contains(style), qPrintable(fonts.styles(family).join(", ")));
}

void TestStartup::applicationStyleSheetIsApplied()
{
    QFile sheet(QStringLiteral(":/Global/Style/global_bright.qss"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    QCOMPARE(qApp->styleSheet(), QString::fromLatin1(sheet.readAll()));
    // The sheet asks for the font by family name, which has to be one that fontsAreRegistered()
    // finds.
    QVERIFY(qApp->styleSheet().contains(QStringLiteral("font-family: Tessaline;")));
}

void TestStartup::closingTheWindowEndsTheLoopWithZero()
{
    MainWindow window;
    window.show();
    // The timer fires only once exec() runs, so the close reaches a running loop. Closing the last
    // window then makes Qt quit with 0; without the timer, exec() would wait for a user.
    QTimer::singleShot(0, &window, &QWidget::close);
    QCOMPARE(QApplication::exec(), 0);
}

int main(int argc, char *argv[])
{
    // The environment comes first because Qt reads the scaling settings while the application
    // object is built.
    prepareEnvironment();
    OvApplication application(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
