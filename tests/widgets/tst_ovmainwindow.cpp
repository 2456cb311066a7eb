// SPDX-License-Identifier: Apache-2.0
#include "widgets/ovmainwindow.h"

#include <QtTest>

#include <QScreen>

class TestOvMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void firstShowFitsTheScreen_data();
    void firstShowFitsTheScreen();
};

namespace {

QRect availableArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

void TestOvMainWindow::firstShowFitsTheScreen_data()
{
    // Sizes and places relative to the available area: the offscreen
    // screen's size is the platform's, not ours.
    QTest::addColumn<QSize>("extra");      // added to the available size
    QTest::addColumn<QPoint>("placed");    // offset from the area's top left; (-1, -1): not placed

    QTest::newRow("taller than the screen: as tall as the area")
        << QSize(-300, 200) << QPoint(-1, -1);
    QTest::newRow("wider and taller: both clamped")
        << QSize(100, 100) << QPoint(-1, -1);
    QTest::newRow("smaller: as designed")
        << QSize(-300, -200) << QPoint(-1, -1);
    QTest::newRow("placed partly below the screen: moved inside")
        << QSize(-300, -200) << QPoint(50, 150);
}

void TestOvMainWindow::firstShowFitsTheScreen()
{
    QFETCH(QSize, extra);
    QFETCH(QPoint, placed);

    const QRect area = availableArea();
    OvMainWindow window;
    window.resize(area.size() + extra);
    if (placed != QPoint(-1, -1))
        window.move(area.topLeft() + placed);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // As designed where it fits; where it does not, as large as the area
    // leaves room for, frame included.
    const QSize frame = window.frameGeometry().size() - window.size();
    QCOMPARE(window.size(), (area.size() + extra).boundedTo(area.size() - frame));
    QVERIFY2(area.contains(window.frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(window.x()).arg(window.y())
                            .arg(window.frameGeometry().width()).arg(window.frameGeometry().height())));
}

QTEST_MAIN(TestOvMainWindow)
#include "tst_ovmainwindow.moc"
