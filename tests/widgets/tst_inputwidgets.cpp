// SPDX-License-Identifier: Apache-2.0
#include "widgets/lineedit.h"
#include "widgets/ovcombobox.h"

#include <QtTest>

#include <QFrame>
#include <QListView>
#include <QScreen>
#include <QVBoxLayout>

class TestInputWidgets : public QObject
{
    Q_OBJECT

private slots:
    void validatorAcceptsOnlyValueText_data();
    void validatorAcceptsOnlyValueText();
    void clearingIsReportedAsAnEdit();
    void controllerTextIsNeverRefused();
    void focusSelectsWholeText_data();
    void focusSelectsWholeText();
    void caretBlinksAfterFocus();
    void listIsAPlainDropDown();
    void popupOpensBelowTheBox_data();
    void popupOpensBelowTheBox();
};

void TestInputWidgets::validatorAcceptsOnlyValueText_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("a letter into an empty field is refused") << "" << "x" << "";
    QTest::newRow("a lone minus is accepted") << "" << "-" << "-";
    QTest::newRow("prefix after a number") << "" << "1k" << "1k";
    QTest::newRow("a second prefix is refused") << "" << "1kk" << "1k";
    QTest::newRow("decimal comma") << "" << "1,5" << "1,5";
    QTest::newRow("decimal point") << "" << "1.5" << "1.5";
    QTest::newRow("a second decimal point is refused") << "" << "1.5." << "1.5";
    QTest::newRow("exponent with sign") << "" << "1e+3" << "1e+3";
    QTest::newRow("micro sign prefix") << "" << QString::fromUtf8("4\u00B5") << QString::fromUtf8("4\u00B5");
    QTest::newRow("space is refused") << "" << "1 2" << "12";
    QTest::newRow("plus before the number is refused") << "" << "+1" << "1";
    QTest::newRow("a unit after the prefix is refused") << "" << "5mW" << "5m";
}

void TestInputWidgets::validatorAcceptsOnlyValueText()
{
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    LineEdit field;
    field.setText(start);
    QTest::keyClicks(&field, typed);
    QCOMPARE(field.text(), expected);
}

void TestInputWidgets::clearingIsReportedAsAnEdit()
{
    LineEdit field;
    field.setText(QStringLiteral("12"));
    field.end(false);
    QSignalSpy edited(&field, &QLineEdit::textEdited);
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClick(&field, Qt::Key_Backspace);
    QCOMPARE(field.text(), QString());
    QCOMPARE(edited.count(), 2);
    QCOMPARE(edited.last().first().toString(), QString());
}

void TestInputWidgets::controllerTextIsNeverRefused()
{
    LineEdit field;
    field.setText(QStringLiteral("inf"));
    QCOMPARE(field.text(), QStringLiteral("inf"));
    // The user can type over it once the whole text is selected.
    field.selectAll();
    QTest::keyClicks(&field, QStringLiteral("7"));
    QCOMPARE(field.text(), QStringLiteral("7"));
}

void TestInputWidgets::focusSelectsWholeText_data()
{
    QTest::addColumn<bool>("byMouse");
    QTest::newRow("click") << true;
    QTest::newRow("tab") << false;
}

void TestInputWidgets::focusSelectsWholeText()
{
    QFETCH(bool, byMouse);

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *first = new LineEdit(&window);
    auto *field = new LineEdit(&window);
    layout->addWidget(first);
    layout->addWidget(field);
    field->setText(QStringLiteral("12.5"));
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    QTRY_VERIFY(first->hasFocus());

    if (byMouse)
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, field->height() / 2));
    else
        QTest::keyClick(first, Qt::Key_Tab);
    QTRY_VERIFY(field->hasFocus());
    QTRY_COMPARE(field->selectedText(), QStringLiteral("12.5"));

    QTest::keyClicks(field, QStringLiteral("3"));
    QCOMPARE(field->text(), QStringLiteral("3"));
}

void TestInputWidgets::caretBlinksAfterFocus()
{
    // The deferred select-all must not replace the line edit's own focus
    // handling, which starts the caret blinking.
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(200);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *first = new LineEdit(&window);
    auto *field = new LineEdit(&window);   // empty: nothing selected hides the caret
    layout->addWidget(first);
    layout->addWidget(field);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    QTRY_VERIFY(first->hasFocus());
    QTest::keyClick(first, Qt::Key_Tab);
    QTRY_VERIFY(field->hasFocus());

    QSet<QByteArray> frames;
    for (int i = 0; i < 12 && frames.size() < 2; ++i) {
        const QImage frame = field->grab().toImage();
        frames << QByteArray(reinterpret_cast<const char *>(frame.constBits()), int(frame.sizeInBytes()));
        QTest::qWait(50);
    }
    QApplication::setCursorFlashTime(flashTime);
    QVERIFY2(frames.size() >= 2, "the caret neither showed nor blinked");
}

void TestInputWidgets::listIsAPlainDropDown()
{
    OvComboBox box;
    QVERIFY(qobject_cast<QListView *>(box.view()));
    QCOMPARE(box.style()->styleHint(QStyle::SH_ComboBox_Popup, nullptr, &box), 0);
    // Other hints are the application style's.
    QCOMPARE(box.style()->styleHint(QStyle::SH_ComboBox_ListMouseTracking, nullptr, &box),
             QApplication::style()->styleHint(QStyle::SH_ComboBox_ListMouseTracking, nullptr, &box));
}

void TestInputWidgets::popupOpensBelowTheBox_data()
{
    QTest::addColumn<bool>("nearBottom");
    QTest::newRow("top of the screen") << false;
    QTest::newRow("near the bottom edge") << true;
}

void TestInputWidgets::popupOpensBelowTheBox()
{
    QFETCH(bool, nearBottom);

    QWidget window;
    auto *box = new OvComboBox(&window);
    box->addItems({QStringLiteral("W"), QStringLiteral("mW"), QStringLiteral("dBm"),
                   QStringLiteral("a long unit label that is wider than the box")});
    box->setGeometry(10, 10, 100, 30);
    window.resize(200, 50);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    window.move(screen.left() + 50, nearBottom ? screen.bottom() - 60 : screen.top() + 50);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    box->showPopup();
    auto *container = box->findChild<QFrame *>();
    QVERIFY(container);
    QTRY_VERIFY(container->isVisible());
    QCOMPARE(container->pos(), box->mapToGlobal(QPoint(0, box->height())));
    QVERIFY(container->width() >= box->width());
    QVERIFY(box->view()->minimumWidth() >= box->width());
    box->hidePopup();
}

QTEST_MAIN(TestInputWidgets)
#include "tst_inputwidgets.moc"
