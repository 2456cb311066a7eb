// SPDX-License-Identifier: Apache-2.0
// One keystroke in e_input, from the key event to the last field rewritten,
// beside its floor: the same key events into a plain QLineEdit with the same
// validator, followed by as many setText and setCurrentIndex calls on plain
// widgets as the window's refresh makes. The same keystroke again with the
// exposure window open, which recomputes its table and plot on every one;
// and both once more with the repaint that follows each keystroke.
#include "app/ovapplication.h"
#include "core/valuetext.h"
#include "mainwindow/mainwindow.h"

#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>

class BenchKeystroke : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keystroke();
    void keystrokeWithExposureWindow();
    void keystrokePainted();
    void keystrokePaintedWithExposureWindow();
    void floor();
};

void BenchKeystroke::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

namespace {

enum class Paint { Later, Each };

// Shows the window and measures keystrokes into field. Each iteration is two
// keystrokes: delete the digit, type it again; with Paint::Each, every
// window repaints what they changed before the next one.
void measureKeystrokes(QWidget &window, QLineEdit *field, Paint paint = Paint::Later)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    field->setText(QStringLiteral("2"));
    field->setFocus();
    field->end(false);
    QCoreApplication::processEvents();
    QBENCHMARK {
        QTest::keyClick(field, Qt::Key_Backspace);
        if (paint == Paint::Each)
            QCoreApplication::processEvents();
        QTest::keyClick(field, Qt::Key_2);
        if (paint == Paint::Each)
            QCoreApplication::processEvents();
    }
    QCOMPARE(field->text(), QStringLiteral("2"));
}

void measureMainWindow(bool exposureWindowOpen, Paint paint)
{
    MainWindow window;
    window.show();
    if (exposureWindowOpen) {
        window.findChild<QAction *>(QStringLiteral("actionExposure_Assessment"))->trigger();
        QWidget *exposure = window.findChild<QWidget *>(QStringLiteral("ExposureWindow"));
        QVERIFY(exposure && QTest::qWaitForWindowExposed(exposure));
        window.activateWindow();
    }
    measureKeystrokes(window, window.findChild<QLineEdit *>(QStringLiteral("e_input")), paint);
}

} // namespace

void BenchKeystroke::keystroke()
{
    measureMainWindow(false, Paint::Later);
}

void BenchKeystroke::keystrokeWithExposureWindow()
{
    measureMainWindow(true, Paint::Later);
}

void BenchKeystroke::keystrokePainted()
{
    measureMainWindow(false, Paint::Each);
}

void BenchKeystroke::keystrokePaintedWithExposureWindow()
{
    measureMainWindow(true, Paint::Each);
}

void BenchKeystroke::floor()
{
    QWidget window;
    auto *e = new QLineEdit(&window);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(valuePattern), e));
    QList<QLineEdit *> rows;
    QList<QComboBox *> lists;
    for (int i = 0; i < 4; ++i) {
        rows << new QLineEdit(&window);
        lists << new QComboBox(&window);
        lists.last()->addItems({QStringLiteral("W"), QStringLiteral("mW"), QStringLiteral("dBm")});
    }
    // updateElectricFieldChanged: four units set, four rows written.
    QObject::connect(e, &QLineEdit::textEdited, [&](const QString &text) {
        for (QComboBox *list : lists)
            list->setCurrentIndex(0);
        for (QLineEdit *row : rows)
            row->setText(text.isEmpty() ? QStringLiteral("0.000") : QStringLiteral("2.000"));
    });
    measureKeystrokes(window, e);
}

int main(int argc, char *argv[])
{
    OvApplication application(argc, argv);
    BenchKeystroke bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "keystroke.moc"
