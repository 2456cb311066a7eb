// SPDX-License-Identifier: Apache-2.0
// The program's start-up in a build without its compiled-in resources (this
// test does not link them): no fonts to register, no style sheets, no
// images. The application object and the main window are built and shown
// as main() does it, and the window still works.

#include "app/ovapplication.h"
#include "app/startup.h"
#include "mainwindow/mainwindow.h"

#include <QtTest>

#include <QFile>
#include <QFontDatabase>
#include <QLineEdit>

class TestNoResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startsWithoutFontsAndStyleSheets();
};

void TestNoResources::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QFile::remove(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
                  + QStringLiteral("/Kestrane.ini"));
    // Not a test of this build's set-up: the resources really are missing.
    QVERIFY(!QFile::exists(QStringLiteral(":/Global/Style/global_bright.qss")));
    QVERIFY(!QFile::exists(QStringLiteral(":/Resources/main_light.qss")));
    QVERIFY(!QFile::exists(QStringLiteral(":/Global/Fonts/Tessaline_v3_Regular_02.ttf")));
}

void TestNoResources::startsWithoutFontsAndStyleSheets()
{
    QVERIFY(qApp->styleSheet().isEmpty());
    QVERIFY(!QFontDatabase().families().contains(QStringLiteral("Tessaline")));

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.styleSheet().isEmpty());

    auto *frequency = window.findChild<QLineEdit *>(QStringLiteral("f_input"));
    // The received power depends on the wavelength.
    auto *received = window.findChild<QLineEdit *>(QStringLiteral("prx_input"));
    QVERIFY(frequency && received);
    QCOMPARE(frequency->text(), QStringLiteral("1.000"));
    const QString before = received->text();
    frequency->setFocus();
    frequency->selectAll();
    QTest::keyClicks(frequency, QStringLiteral("2"));
    QCOMPARE(frequency->text(), QStringLiteral("2"));
    QVERIFY2(received->text() != before, qPrintable(before));

    // Closing ends the event loop normally, as in the program.
    QTimer::singleShot(0, &window, &QWidget::close);
    QCOMPARE(QApplication::exec(), 0);
}

int main(int argc, char *argv[])
{
    prepareEnvironment();
    OvApplication application(argc, argv);
    TestNoResources test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_noresources.moc"
