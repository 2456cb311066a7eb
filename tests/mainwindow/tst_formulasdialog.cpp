// SPDX-License-Identifier: Apache-2.0
#include "app/ovapplication.h"
#include "mainwindow/formulasdialog.h"
#include "appearance/appearance.h"
#include "appearance/stylesheet.h"

#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// findChild() searches the whole widget tree below the dialog and yields null when no label has
// that name. Test code that looks up a new name should therefore check the result before using it,
// as images() does.
QLabel *labelNamed(const QWidget &dialog, const QString &name)
{
    return dialog.findChild<QLabel *>(name);
}

// The darkest and the lightest pixel of an image, as lightnesses 0..255;
// with minimumAlpha, only the pixels at least that opaque (the ink of a
// formula image).
QPair<int, int> lightnessRange(const QImage &image, int minimumAlpha = 0)
{
    // The limits start reversed so that the first counted pixel replaces both. An image in which
    // no pixel reaches minimumAlpha returns {255, 0}.
    int darkest = 255;
    int lightest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // With the default of 0 this skips nothing, since an alpha value cannot be negative.
            if (c.alpha() < minimumAlpha)
                continue;
            // QColor::lightness() is the mean of the largest and smallest colour channel, so
            // #F3F5F7 gives (243 + 247) / 2 = 245. One extreme pixel settles the result, which
            // suits thin antialiased glyphs: a single solid pixel in a stroke is enough.
            darkest = qMin(darkest, c.lightness());
            lightest = qMax(lightest, c.lightness());
        }
    return {darkest, lightest};
}

int darkestLightness(const QImage &image)
{
    return lightnessRange(image).first;
}

// Marks every text of one context, so that a test can tell which texts went
// through the translation mechanism under that context.
class MarkingTranslator : public QTranslator
{
public:
    // A QTranslator without a loaded file counts as empty, and installTranslator() returns false
    // for an empty one. The override is what lets the QVERIFY in textsUseDialogContext() succeed.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *,
                      int) const override
    {
        // A null string means "no translation here", so Qt falls back to the source text. Texts
        // looked up under another context therefore stay unmarked, and a comparison with the
        // bracketed form fails.
        if (qstrcmp(context, "FormulasDialog") != 0)
            return QString();
        return QLatin1String("<") + QString::fromUtf8(sourceText) + QLatin1String(">");
    }
};

} // namespace

// Tests the formula dialog as a child of a styled window. QtTest runs init() and cleanup() around
// each test function and each data row, so a test gets a fresh window and a fresh, still hidden
// dialog in the light appearance. The _data slots supply the rows that the slot of the same base
// name fetches. Tests read widget properties first and then, where drawing matters, show the
// window and the dialog, wait for exposure and examine a grabbed image.
class TestFormulasDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fixedSize();
    void legend_data();
    void legend();
    void legendEndsInSpacer();
    void images_data();
    void images();
    void textsUseDialogContext();
    void ownColoursUnderWindowSheets_data();
    void ownColoursUnderWindowSheets();
    void followsTheAppearance_data();
    void followsTheAppearance();

private:
    // Like the application: the dialog is a child of a window called
    // "MainWindow" that carries the main-window sheet.
    std::unique_ptr<QMainWindow> window;
    // Not owned here: the window is the dialog's parent and deletes it. The pointer is valid only
    // between init() and cleanup().
    FormulasDialog *dialog = nullptr;
};

void TestFormulasDialog::init()
{
    // The application sheet outlives a single test, and ownColoursUnderWindowSheets() may have
    // left the dark one on qApp, so the light one is put back before anything is built.
    applyStyleSheet(applicationStyleSheetPath(false), qApp);
    window = std::make_unique<QMainWindow>();
    window->setObjectName(QStringLiteral("MainWindow"));
    // A failing QVERIFY returns from init() before the dialog exists; QtTest then does not run the
    // test function, so the null pointer is not used.
    QVERIFY(applyStyleSheet(mainWindowStyleSheetPath(false), window.get()));
    dialog = new FormulasDialog(window.get());
}

void TestFormulasDialog::cleanup()
{
    // Destroying the window deletes the dialog too, hence the pointer is cleared right after. The
    // appearance is a shared instance and goes back to light last, when this window and its dialog
    // no longer exist to react to the change.
    window.reset();
    dialog = nullptr;
    Appearance::instance()->setDark(false);
}

void TestFormulasDialog::fixedSize()
{
    // Equal minimum and maximum sizes are what make the dialog fixed. The later resize to 800 x
    // 400 is clamped by them back to 650 x 306.
    const QSize fixed(650, 306);
    QCOMPARE(dialog->size(), fixed);
    QCOMPARE(dialog->minimumSize(), fixed);
    QCOMPARE(dialog->maximumSize(), fixed);
    QCOMPARE(dialog->objectName(), QStringLiteral("FormulasDialog"));
    QVERIFY(!dialog->isModal());

    window->show();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCOMPARE(dialog->size(), fixed);
    dialog->resize(800, 400);
    QCOMPARE(dialog->size(), fixed);

    // Closing only hides; showing again brings back the same size.
    dialog->close();
    QVERIFY(!dialog->isVisible());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCOMPARE(dialog->size(), fixed);
}

void TestFormulasDialog::legend_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("symbolName");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("meaningName");
    QTest::addColumn<QString>("meaning");

    struct Row {
        const char *symbolName, *symbol, *meaningName, *meaning;
    };
    // The order of the entries is the order of the grid rows, while the numbers in the label names
    // follow no such order. Adding or removing an entry also changes the counts in
    // legendEndsInSpacer().
    const Row rows[] = {
        {"label_2", "f", "label_25", "Frequency"},
        {"label", "G<sub>t</sub>", "label_26", "Antenna Gain Transmitter"},
        {"label_3", "G<sub>r</sub>", "label_27", "Antenna Gain Receiver"},
        {"label_4", "R", "label_28", "Distance"},
        {"label_5", "P<sub>tx</sub>", "label_29", "Transmitted Power"},
        {"label_6", "P<sub>rx</sub>", "label_30", "Receiver Power"},
        {"label_9", "E", "label_31", "Electric Field Strength"},
        {"label_10", "H", "label_32", "Magnetic Field Strength"},
        {"label_11", "S", "label_33", "Power Flux Density"},
        {"label_12", "Z<sub>0</sub>", "label_34", "Characteristic impedance of free space"},
        {"label_21", "c<sub>0</sub>", "label_35", "Speed of light in vacuum"},
        {"label_22", "\u03c0", "label_36", "The mathematical constant"},
        {"label_23", "\u03bb", "label_37", "Wavelength"},
        {"label_24", "A<sub>e</sub>", "label_38", "Effective Area"},
    };
    // Serves both as part of the row's tag and as the grid row to look in, so the first entry is
    // "row 0 Frequency" and is expected in grid row 0.
    int row = 0;
    for (const Row &r : rows) {
        QTest::addRow("row %d %s", row, r.meaning)
            << row << QString::fromLatin1(r.symbolName) << QString::fromUtf8(r.symbol)
            << QString::fromLatin1(r.meaningName) << QString::fromLatin1(r.meaning);
        ++row;
    }
}

void TestFormulasDialog::legend()
{
    QFETCH(int, row);
    QFETCH(QString, symbolName);
    QFETCH(QString, symbol);
    QFETCH(QString, meaningName);
    QFETCH(QString, meaning);

    auto *legendWidget = dialog->findChild<QWidget *>(QStringLiteral("explanation_widget"));
    QVERIFY(legendWidget);
    auto *grid = qobject_cast<QGridLayout *>(legendWidget->layout());
    QVERIFY(grid);
    QCOMPARE(grid->objectName(), QStringLiteral("gridLayout"));
    QCOMPARE(grid->spacing(), 3);

    QLayoutItem *symbolItem = grid->itemAtPosition(row, 0);
    QLayoutItem *meaningItem = grid->itemAtPosition(row, 1);
    // itemAtPosition() gives null for an empty cell, and widget() gives null for a spacer. Both
    // are checked before the casts so that a moved row fails the test instead of crashing it.
    QVERIFY(symbolItem && symbolItem->widget());
    QVERIFY(meaningItem && meaningItem->widget());
    auto *symbolLabel = qobject_cast<QLabel *>(symbolItem->widget());
    auto *meaningLabel = qobject_cast<QLabel *>(meaningItem->widget());
    QVERIFY(symbolLabel && meaningLabel);
    QCOMPARE(symbolLabel->objectName(), symbolName);
    QCOMPARE(symbolLabel->text(), symbol);
    QCOMPARE(meaningLabel->objectName(), meaningName);
    QCOMPARE(meaningLabel->text(), meaning);

    // Upright symbols in their own 20-pixel column.
    QCOMPARE(symbolLabel->minimumWidth(), 20);
    QCOMPARE(symbolLabel->maximumWidth(), 20);
    QCOMPARE(symbolLabel->font().family(), QStringLiteral("Tessaline"));
    QVERIFY(!symbolLabel->font().italic());
    // A layout hands out its final geometry when the window is shown, so the real width and
    // position can be checked only from here on. The minimum and maximum widths above are plain
    // properties and need no showing.
    window->show();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCOMPARE(symbolLabel->width(), 20);
    // Every row is on screen, inside the dialog.
    QVERIFY(meaningLabel->isVisible());
    // The label sits inside nested widgets, so its corner is mapped to dialog coordinates before
    // it is compared with the dialog's rectangle.
    const QRect inDialog(meaningLabel->mapTo(dialog, QPoint(0, 0)), meaningLabel->size());
    QVERIFY2(dialog->rect().contains(inDialog), qPrintable(meaning));
}

void TestFormulasDialog::legendEndsInSpacer()
{
    auto *legendWidget = dialog->findChild<QWidget *>(QStringLiteral("explanation_widget"));
    QVERIFY(legendWidget);
    auto *grid = qobject_cast<QGridLayout *>(legendWidget->layout());
    QVERIFY(grid);
    // Fourteen legend rows and one spacer row make 15 rows; 14 x 2 labels plus the spacer make 29
    // items. The 28 labels counted at the end show that the legend widget holds no label besides
    // those pairs.
    QCOMPARE(grid->rowCount(), 15);
    QCOMPARE(grid->count(), 29);
    QLayoutItem *last = grid->itemAtPosition(14, 0);
    // The expanding spacer in the row after the last entry takes up spare height, so the entries
    // stay together at the top instead of spreading out.
    QVERIFY(last && last->spacerItem());
    QCOMPARE(last->spacerItem()->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(legendWidget->findChildren<QLabel *>().size(), 28);
}

void TestFormulasDialog::images_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QSize>("storedSize");
    QTest::addColumn<bool>("dark");

    // The geometry is in the coordinates of the label's parent, and storedSize is the size of the
    // file in pixels. For f1 a picture of 529 x 96 is drawn into 81 x 16.
    struct Image {
        const char *row, *name, *file;
        QRect geometry;
        QSize storedSize;
    };
    // These ten entries are used once per appearance, giving twenty rows. Position and stored size
    // must be the same in both, so a dark picture needs the pixel size of its light counterpart.
    const Image images[] = {
        {"f1 P_rx", "label_7", "f1.png", QRect(28, 30, 81, 16), QSize(529, 96)},
        {"f2 P_tx", "label_8", "f2.png", QRect(29, 66, 101, 41), QSize(657, 263)},
        {"f3 f", "label_14", "f3.png", QRect(45, 122, 41, 31), QSize(259, 198)},
        {"f4 E", "label_19", "f4.png", QRect(39, 180, 71, 16), QSize(458, 103)},
        {"f5 S", "label_15", "f5.png", QRect(39, 216, 51, 41), QSize(316, 266)},
        {"f6 S, H", "label_18", "f6.png", QRect(182, 16, 121, 41), QSize(753, 266)},
        {"f7 A_e", "label_17", "f7.png", QRect(170, 64, 91, 41), QSize(509, 240)},
        {"f8 c_0", "label_16", "f8.png", QRect(176, 122, 101, 31), QSize(603, 200)},
        {"f9 Z_0", "label_13", "f9.png", QRect(175, 180, 130, 17), QSize(817, 103)},
        {"f10 R", "label_20", "f10.png", QRect(180, 230, 161, 16), QSize(983, 91)},
    };
    // The dark appearance's images: the same names in the "dark" folder,
    // taken by a dialog that is already open when the appearance switches.
    for (bool dark : {false, true})
        for (const Image &image : images)
            QTest::addRow("%s%s", image.row, dark ? ", dark" : "")
                << image.name
                << QString::fromLatin1(dark ? ":/Images/Resources/dark/" : ":/Images/Resources/")
                       + QLatin1String(image.file)
                << image.geometry << image.storedSize << dark;
}

void TestFormulasDialog::images()
{
    QFETCH(QString, name);
    QFETCH(QString, resource);
    QFETCH(QRect, geometry);
    QFETCH(QSize, storedSize);
    QFETCH(bool, dark);

    // The dialog was built in init() under the light appearance and is not shown yet. The dark
    // rows therefore check that an existing dialog picks up the change, not one constructed in the
    // dark.
    Appearance::instance()->setDark(dark);
    QLabel *label = labelNamed(*dialog, name);
    QVERIFY(label);
    QCOMPARE(label->parentWidget()->objectName(), QStringLiteral("formulas_widget"));
    QCOMPARE(label->geometry(), geometry);
    QVERIFY(label->hasScaledContents());
    QVERIFY(label->text().isEmpty());

    // Decoded when the dialog is first shown, not while the program starts.
    QVERIFY(label->pixmap(Qt::ReturnByValue).isNull());
    window->show();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    const QPixmap shown = label->pixmap(Qt::ReturnByValue);
    QVERIFY(!shown.isNull());
    // The label keeps the picture at full resolution and scales it while drawing, which is why the
    // pixmap has the stored size and not the label's size.
    QCOMPARE(shown.size(), storedSize);
    const QImage stored(resource);
    QCOMPARE(stored.size(), storedSize);
    // As a pixmap holds it: light ink with partial alpha loses bits when
    // premultiplied.
    QCOMPARE(shown.toImage(), QPixmap::fromImage(stored).toImage());
    // Black ink for the light background, light ink for the dark one.
    const QPair<int, int> ink = lightnessRange(stored.convertToFormat(QImage::Format_ARGB32), 200);
    // Pixels of alpha 200 and more count as ink, which leaves out the transparent ground and the
    // soft edges. The dark row tests the darkest ink pixel and the light row the lightest, so all
    // the counted ink must be on the right side of the limit. The ink is measured on the stored
    // file; the comparison above ties that file to what the label holds.
    if (dark)
        QVERIFY2(ink.first > 200, qPrintable(QString::number(ink.first)));
    else
        QVERIFY2(ink.second < 60, qPrintable(QString::number(ink.second)));

    // Drawn where it is placed, and nowhere else inside the formula area.
    QCOMPARE(label->geometry(), geometry);
    // The label itself is left out because it would intersect its own rectangle. geometry() is
    // relative to the direct parent, so the comparison relies on the formula labels sharing one.
    for (QLabel *other : label->parentWidget()->findChildren<QLabel *>()) {
        if (other != label)
            QVERIFY2(!other->geometry().intersects(geometry), qPrintable(other->objectName()));
    }
}

void TestFormulasDialog::textsUseDialogContext()
{
    // The translator has to be in place while the constructor runs, since that is when the labels
    // get their texts. It is removed right after, so later lookups in this test are not marked.
    MarkingTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // Built without a parent, so this also covers a dialog with no main window and no window sheet
    // around it. It lives on the stack and goes away with the test.
    FormulasDialog marked(nullptr);
    QCoreApplication::removeTranslator(&translator);

    // The brackets appear only if the text was looked up under the context "FormulasDialog". A
    // literal set directly, or one looked up under another context, would come out bare.
    QCOMPARE(labelNamed(marked, QStringLiteral("label_42"))->text(), QStringLiteral("<Formulas Explanation>"));
    QCOMPARE(labelNamed(marked, QStringLiteral("label_41"))->text(), QStringLiteral("<Formulas>"));
    QCOMPARE(labelNamed(marked, QStringLiteral("label_25"))->text(), QStringLiteral("<Frequency>"));
    QCOMPARE(labelNamed(marked, QStringLiteral("label_22"))->text(), QStringLiteral("<\u03c0>"));
    // The image labels keep their pictures.
    marked.show();
    // The pictures are loaded on first showing, so the label has no pixmap to check before this
    // point.
    QVERIFY(QTest::qWaitForWindowExposed(&marked));
    QVERIFY(!labelNamed(marked, QStringLiteral("label_7"))->pixmap(Qt::ReturnByValue).isNull());
}

void TestFormulasDialog::ownColoursUnderWindowSheets_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light sheets") << false;
    // The dark application sheet makes all text light; the dialog keeps
    // its own black.
    QTest::newRow("dark sheets") << true;
}

void TestFormulasDialog::ownColoursUnderWindowSheets()
{
    QFETCH(bool, dark);
    // The sheets are swapped directly and the Appearance instance stays light. The dialog must
    // then keep its light colours even beneath dark sheets; followsTheAppearance() covers the
    // opposite case, where the appearance itself changes.
    QVERIFY(applyStyleSheet(applicationStyleSheetPath(dark), qApp));
    QVERIFY(applyStyleSheet(mainWindowStyleSheetPath(dark), window.get()));

    window->show();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    const QImage image = dialog->grab().toImage();
    // A grab is measured in device pixels, so the expected size is scaled. The lookup below
    // indexes raw image pixels, which match widget coordinates at a device pixel ratio of 1.
    QCOMPARE(image.size(), dialog->size() * image.devicePixelRatio());
    auto at = [&](int x, int y) { return QColor(image.pixel(x, y)); };

    const QColor formulaArea(0xF3, 0xF5, 0xF7);
    const QColor legendArea(0xDB, 0xE2, 0xE6);
    // Empty spots: between the formula columns, right of the legend
    // header's text, below the legend.
    QCOMPARE(at(140, 150), formulaArea);
    QCOMPARE(at(10, 300), formulaArea);
    QCOMPARE(at(640, 11), legendArea);   // explanation header
    QCOMPARE(at(640, 300), legendArea);  // below the legend

    // The window behind keeps its own sheet's background.
    const QColor windowBackground = dark ? QColor(0x19, 0x20, 0x24) : QColor(0xF3, 0xF5, 0xF7);
    // The dialog is a window of its own, so it does not appear in a grab of the main window, and
    // the sample near the lower left corner shows the main window's background.
    QCOMPARE(window->grab().toImage().pixelColor(5, window->height() - 5), windowBackground);

    for (const char *name : {"label_25", "label_38", "label_42", "label_41"}) {
        QLabel *label = labelNamed(*dialog, QLatin1String(name));
        const QRect area(label->mapTo(dialog, QPoint(0, 0)), label->size());
        const QImage text = image.copy(area);
        QVERIFY2(darkestLightness(text) < 60, name);
        // The image shows that something dark was drawn, but antialiased strokes need not reach
        // full black. The palette pins the exact colour.
        QCOMPARE(label->palette().color(label->foregroundRole()), QColor(Qt::black));
    }
}

void TestFormulasDialog::followsTheAppearance_data()
{
    QTest::addColumn<QString>("path");
    // The appearance expected at the end, not the one set on the way: the "back" row passes
    // through dark and expects light.
    QTest::addColumn<bool>("dark");

    QTest::newRow("built in the dark") << "built" << true;
    QTest::newRow("switched to dark while open") << "switched" << true;
    QTest::newRow("switched to dark and back") << "back" << false;
}

void TestFormulasDialog::followsTheAppearance()
{
    QFETCH(QString, path);
    QFETCH(bool, dark);

    Appearance *appearance = Appearance::instance();
    if (path == QLatin1String("built")) {
        // The appearance has to be dark before the constructor runs, or this would be the
        // "switched" case again. The dialog from init() stays a hidden child of the window and is
        // deleted with it in cleanup().
        appearance->setDark(true);
        applyStyleSheet(mainWindowStyleSheetPath(true), window.get());
        dialog = new FormulasDialog(window.get());
    }
    window->show();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // Both remaining paths change to dark while the dialog is on screen. The window is a plain
    // QMainWindow with no code to swap its own sheet, so the test does that by hand after each
    // change.
    if (path != QLatin1String("built")) {
        appearance->setDark(true);
        applyStyleSheet(mainWindowStyleSheetPath(true), window.get());
    }
    if (path == QLatin1String("back")) {
        appearance->setDark(false);
        applyStyleSheet(mainWindowStyleSheetPath(false), window.get());
    }
    QCOMPARE(dialog->size(), QSize(650, 306));

    const QImage image = dialog->grab().toImage();
    auto at = [&](int x, int y) { return QColor(image.pixel(x, y)); };
    QCOMPARE(at(140, 150), dark ? QColor(0x19, 0x20, 0x24) : QColor(0xF3, 0xF5, 0xF7));
    QCOMPARE(at(640, 300), dark ? QColor(0x2A, 0x35, 0x3C) : QColor(0xDB, 0xE2, 0xE6));
    QCOMPARE(at(640, 11), dark ? QColor(0x2A, 0x35, 0x3C) : QColor(0xDB, 0xE2, 0xE6));

    // Texts and formulas in the ink of the background they are on.
    for (const char *name : {"label_25", "label_38", "label_42", "label_41", "label_7", "label_20"}) {
        QLabel *label = labelNamed(*dialog, QLatin1String(name));
        const QImage shown = image.copy(QRect(label->mapTo(dialog, QPoint(0, 0)), label->size()));
        // In the dark the lightest pixel proves the ink, and the darkest must stay above 20 to
        // rule out leftover black. The two grounds leave room for that: #192024 has a lightness of
        // about 30 and #2A353C one of 51. In the light a dark pixel below 60 is enough.
        if (dark)
            QVERIFY2(lightnessRange(shown).second > 200 && darkestLightness(shown) > 20, name);
        else
            QVERIFY2(darkestLightness(shown) < 60, name);
    }
}

int main(int argc, char **argv)
{
    // Written out instead of using QTEST_MAIN because that macro would create a plain
    // QApplication, whereas the dialog is to run under the program's own application class. It
    // must exist before any widget does.
    OvApplication app(argc, argv);
    TestFormulasDialog test;
    // The exit code is 0 when all tests pass, which is how a test runner recognises success.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_formulasdialog.moc"
