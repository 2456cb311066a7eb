// SPDX-License-Identifier: Apache-2.0
#include "appearance/appearance.h"
#include "appearance/stylesheet.h"

#include <QtTest>

#include <QApplication>

// Takes the one shared Appearance object from bright to dark and back, checking the application's
// style sheet and the signals sent on the way. The steps build on each other: the object keeps its
// state, and the signal counts run on from step to step.
class TestAppearance : public QObject
{
    Q_OBJECT

private slots:
    void switchingAppliesTheApplicationSheet();
};

void TestAppearance::switchingAppliesTheApplicationSheet()
{
    Appearance *appearance = Appearance::instance();
    QCOMPARE(Appearance::instance(), appearance);
    QVERIFY(!appearance->isDark());
    // The spies are connected before the first switch, so their counts cover the whole test: 1
    // after going dark, still 1 after the repeat, 2 after the toggle.
    QSignalSpy dark(appearance, &Appearance::darkChanged);
    QSignalSpy theme(appearance, &Appearance::themeChanged);

    appearance->setDark(true);
    QCOMPARE(qApp->styleSheet(), *readStyleSheet(applicationStyleSheetPath(true)));
    QCOMPARE(appearance->theme(), ApplicationTheme::Dark);
    QCOMPARE(dark.count(), 1);
    QCOMPARE(dark.last().at(0).toBool(), true);
    QCOMPARE(theme.last().at(0).value<ApplicationTheme>(), ApplicationTheme::Dark);

    // The same appearance again tells nobody.
    appearance->setDark(true);
    QCOMPARE(dark.count(), 1);

    appearance->toggle();
    QVERIFY(!appearance->isDark());
    QCOMPARE(qApp->styleSheet(), *readStyleSheet(applicationStyleSheetPath(false)));
    QCOMPARE(dark.count(), 2);
    QCOMPARE(dark.last().at(0).toBool(), false);
}

QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
