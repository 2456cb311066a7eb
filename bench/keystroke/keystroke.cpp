// SPDX-License-Identifier: Apache-2.0
// One keystroke in e_input, from the key event to the last field rewritten,
// beside its floor: the same key events into a plain QLineEdit with the same
// validator, followed by as many setText and setCurrentIndex calls on plain
// widgets as the window's refresh makes.
#include "app/ovapplication.h"
#include "core/valuetext.h"
#include "mainwindow/mainwindow.h"

#include <QtTest>

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>

class BenchKeystroke : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keystroke();
    void floor();
};

void BenchKeystroke::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

// Each iteration is two keystrokes: delete the digit, type it again.
void BenchKeystroke::keystroke()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *e = window.findChild<QLineEdit *>(QStringLiteral("e_input"));
    e->setText(QStringLiteral("2"));
    e->setFocus();
    e->end(false);
    QBENCHMARK {
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClick(e, Qt::Key_2);
    }
    QCOMPARE(e->text(), QStringLiteral("2"));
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
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    e->setText(QStringLiteral("2"));
    e->setFocus();
    e->end(false);
    QBENCHMARK {
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClick(e, Qt::Key_2);
    }
    QCOMPARE(e->text(), QStringLiteral("2"));
}

int main(int argc, char *argv[])
{
    OvApplication application(argc, argv);
    BenchKeystroke bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "keystroke.moc"
