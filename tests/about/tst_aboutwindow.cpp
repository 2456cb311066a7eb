// SPDX-License-Identifier: Apache-2.0
// The About window over a scripted OSInfo: the form, the tabs built from the
// sections, the links a user clicks and the copy of the support report.
#include "about/osinfo.h"
#include "about/ovaboutwindow.h"
#include "about/supportinfo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include "core/product.h"

#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// Answers with whatever the test put into it and tells when it is deleted.
class FakeOSInfo : public OSInfo
{
public:
    // destroyed may be null. If given, the destructor writes through it, so the flag has to
    // outlive this object and so the window that owns it.
    explicit FakeOSInfo(bool *destroyed = nullptr)
        : destroyed(destroyed)
    {
        // The default rows cover the awkward cases in one go: a row with an empty name, a value
        // full of characters that mean something in a URL or in HTML, and a section without rows.
        // expectedReport and systemGrid() spell out the same content, so a change here has to be
        // made there too.
        sections = {
            {QStringLiteral("Operating System"),
             {{QString(), QStringLiteral("Fake OS 11")},
              {QStringLiteral("Installed"), QStringLiteral("Wed Jan 23 02:03:55 1980")},
              {QStringLiteral("Admin rights"), QStringLiteral("No")}}},
            {QStringLiteral("Language Settings"),
             {{QStringLiteral("Country"), QStringLiteral("A&B=C?D#E%F+G \u00b5 <x>")},
              {QStringLiteral("Language"), QStringLiteral("Deutsch")},
              {QStringLiteral("Local ID"), QStringLiteral("00000c07")}}},
            {QStringLiteral("VISA"), {}},
        };
        // Two sections of different length, so that driverTab() can check both the order of the
        // lines and the gap after each section. The "&" in the first title would show up wrongly
        // if it went into rich text unescaped.
        drivers = {
            {QStringLiteral("VXIplug&play drivers"),
             {QStringLiteral("ovx1 1.2.0.0"), QStringLiteral("ovx2 ---")}},
            {QStringLiteral("USB drivers"), {QStringLiteral("OvUsb.SYS 3.0.1.0")}},
        };
    }
    ~FakeOSInfo() override
    {
        // Tests that don't care about ownership pass no flag.
        if (destroyed)
            *destroyed = true;
    }

    QString osName() override { return QStringLiteral("Fake OS 11"); }
    // These single answers differ on purpose from the rows in sections: the expected texts hold
    // "Deutsch" and "00000c07", so a window that asked here instead of systemInformation() would
    // fail.
    QString country() override { return notAvailable(); }
    QString language() override { return notAvailable(); }
    QString localeId() override { return notAvailable(); }
    QString tolvexControlVersion() override { return notAvailable(); }
    // Returns the list as it is at the moment of the call, so a change made after the window was
    // built shows up in the next answer. copyComposesReportAtClick() depends on that.
    QList<InfoSection> systemInformation() override { return sections; }
    QList<DriverSection> installedDrivers() override { return drivers; }

    // Public, so that a test can replace the content before it hands the object to a window, or
    // later through the pointer it kept.
    QList<InfoSection> sections;
    QList<DriverSection> drivers;

private:
    // Not owned; points to a variable of the test, or is null.
    bool *destroyed;
};

// The report for FakeOSInfo's default sections, as support would read it.
const char expectedReport[] =
    "*** Global Setup ***\n"
    "Product: Quorvane\n"
    "Version: 2.1.0.0\n"
    "Date: 2018\n"
    "\n"
    "*** Operating System ***\n"
    ": Fake OS 11\n"
    "Installed: Wed Jan 23 02:03:55 1980\n"
    "Admin rights: No\n"
    "\n"
    "*** Language Settings ***\n"
    "Country: A&B=C?D#E%F+G \u00b5 <x>\n"
    "Language: Deutsch\n"
    "Local ID: 00000c07\n"
    "\n"
    "*** VISA ***\n"
    "\n";

// Shared by both ways of building a window and by headerTexts(), which expects it back unchanged
// as the subtitle.
const char description[] = "electric and magnetic field strength and power flux density calculation";

// The window takes over fake through the unique_ptr, so the caller's raw pointer is good only
// while the window lives. The result is a QPointer because the window can delete itself when it is
// closed.
QPointer<OvAboutWindow> makeWindow(FakeOSInfo *fake)
{
    return new OvAboutWindow(QStringLiteral("Quorvane"), QString::fromLatin1(description),
                             QStringLiteral("2.1.0.0"), QStringLiteral("2018"),
                             QStringLiteral("4XT90"), std::unique_ptr<OSInfo>(fake));
}

// Finds a widget by object name at any depth. A missing one ends the whole run through qFatal:
// QVERIFY contains a plain return and so can't be used in a function that returns a value.
template<typename T>
T *part(QWidget *window, const char *name)
{
    // The type counts as well as the name: a widget with the right name that is not a T is
    // reported as missing.
    T *widget = window->findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no %s in the About window", name);
    return widget;
}

// What a rich-text label shows, markup removed.
QString shownText(const QLabel *label)
{
    // Plain text must not go through the HTML parser below, which would swallow a literal "<b>"
    // that the user does see.
    if (label->textFormat() == Qt::PlainText)
        return label->text();
    QTextDocument document;
    // Parsing drops the tags and resolves the entities: "<b>A &amp; B</b>" gives "A & B".
    document.setHtml(label->text());
    return document.toPlainText();
}

// Null when the cell is empty or holds something other than a label, such as the copy button.
QLabel *labelAt(QGridLayout *grid, int row, int column)
{
    QLayoutItem *item = grid->itemAtPosition(row, column);
    return item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
}

// Titles from left to right, so that one comparison covers number, order and wording of the tabs.
QStringList tabTitles(const QTabWidget *tabs)
{
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    return titles;
}

// The links are right-aligned, so the middle of the link text lies half its
// width from the label's right edge.
void clickLink(QLabel *label, const QString &linkText)
{
    // Measured in the label's own font, so linkText has to be the text as shown, without markup.
    // With the right edge at 199 and a text 80 wide, the click lands at x = 199 - 40 = 159.
    const int width = label->fontMetrics().horizontalAdvance(linkText);
    const QPoint position(label->contentsRect().right() - width / 2, label->height() / 2);
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, position);
}

// Splits a mailto query into name and value pairs, in the order they appear. The query is cut
// while still encoded and each value decoded afterwards: "subject=X&body=A%26B" gives X and "A&B".
// Decoding first would turn the %26 into a separator and break the body in two.
QList<QPair<QString, QString>> mailtoFields(const QUrl &url)
{
    QList<QPair<QString, QString>> fields;
    const QStringList pairs = url.query(QUrl::FullyEncoded).split(QLatin1Char('&'));
    for (const QString &pair : pairs) {
        // The first "=" separates name and value; a later one belongs to the value.
        const int equals = pair.indexOf(QLatin1Char('='));
        fields.append({pair.left(equals), QUrl::fromPercentEncoding(pair.mid(equals + 1).toLatin1())});
    }
    return fields;
}

// True as soon as one pixel is not fully transparent. An image without pixels, as from a picture
// that failed to load, gives false.
bool hasVisiblePixels(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

// Qt::ReturnByValue selects the overload that returns a pixmap instead of a pointer. The image is
// measured in device pixels, which is why logoFollowsTheme() multiplies by the screen's ratio.
QImage logoImage(OvAboutWindow *window)
{
    return part<QLabel>(window, "bg_image")->pixmap(Qt::ReturnByValue).toImage();
}

// Calls the slot by name, so it need not be accessible from here. False means that no slot of that
// name and parameter type exists, so callers check the result; otherwise a renamed slot would go
// unnoticed.
bool setTheme(OvAboutWindow *window, ApplicationTheme theme)
{
    // With a direct connection the slot has finished when this returns, so the new look can be
    // compared straight away.
    return QMetaObject::invokeMethod(window, "onThemeChanged", Qt::DirectConnection,
                                     Q_ARG(ApplicationTheme, theme));
}

// The application sheet of one appearance, as the program applies it.
void applyApplicationSheet(bool dark)
{
    // Read from the compiled-in resources; without them the colour tests would measure an unstyled
    // window, hence the qFatal below.
    QFile sheet(dark ? QStringLiteral(":/Global/Style/global_dark.qss")
                     : QStringLiteral(":/Global/Style/global_bright.qss"));
    if (!sheet.open(QIODevice::ReadOnly))
        qFatal("no application sheet");
    // The sheet belongs to the application, not to a window: it stays in force, for later windows
    // too, until another one replaces it.
    qApp->setStyleSheet(QString::fromLatin1(sheet.readAll()));
}

// Contrast ratio of two colours as the accessibility guidelines define it.
double contrast(const QColor &a, const QColor &b)
{
    // Relative luminance, from 0 for black to 1 for white.
    const auto luminance = [](const QColor &c) {
        const auto channel = [](qreal v) {
            // Turns a gamma-encoded sRGB channel (0 to 1) into linear light, since only linear
            // values may be weighted and added.
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments doesn't matter. Black against
    // white gives 1.05 / 0.05 = 21, a colour against itself gives 1.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The most frequent colour of an image (the background behind a text) and
// the colour that stands out most against it (the text's ink).
QPair<QColor, QColor> backgroundAndInk(const QImage &image)
{
    // Keyed by colour with the alpha forced to opaque, so that pixels differing only in alpha
    // count as one colour.
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    // 0 has no alpha and so is not a key of counts; its count reads as 0 and the first colour
    // looked at replaces it.
    QRgb background = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(background))
            background = it.key();
    // Starts at the background itself, a contrast of 1. Smoothed letter edges are blends that lie
    // nearer to the background, so the strongest contrast finds the full text colour. An image of
    // a single colour returns that colour twice.
    QColor ink = QColor(background);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (contrast(QColor(it.key()), QColor(background)) > contrast(ink, QColor(background)))
            ink = QColor(it.key());
    return {QColor(background), ink};
}

// The colours of the links in a text document, and their targets.
QList<QPair<QString, QColor>> documentLinks(const QTextDocument *document)
{
    QList<QPair<QString, QColor>> links;
    // Goes through the text block by block, and in each block through the fragments, which are
    // runs of one character format. A link whose text changes format midway is therefore listed
    // once for each run.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // An anchor without a target is a jump mark, not a link, and is left out.
            if (format.isAnchor() && !format.anchorHref().isEmpty())
                links.append({format.anchorHref(), format.foreground().color()});
        }
    return links;
}

// What a message box showed before the test closed it.
struct SeenBox
{
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // hasParent and buttons start with values that the tests don't accept, so a box that did not
    // appear fails the checks instead of passing by default.
    bool hasParent = true;
    int buttons = 0;
};

// Clicks the button, and closes the modal box it opens through its OK button
// once it shows.
SeenBox clickAndCloseBox(QPushButton *button)
{
    // The box runs its own event loop, so the click below does not return until the box is closed.
    // The timer fires inside that loop, records the box and closes it; without it the test would
    // hang.
    SeenBox seen;
    QTimer closer;
    closer.setInterval(10);
    // The lambda refers to locals of this function. That holds because the timer is one of them
    // and goes away with the others.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible())
                continue;
            // Stopped first, so that no second tick meets a box that is just closing. Everything
            // is read before the click, as the box may be gone after it.
            closer.stop();
            seen.text = box->text();
            seen.format = box->textFormat();
            seen.icon = box->icon();
            seen.hasParent = box->parentWidget() != nullptr;
            seen.buttons = box->buttons().size();
            // A box without an OK button still has to be closed, or the click that opened it would
            // not return.
            if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
            break;
        }
    });
    closer.start();
    QTest::mouseClick(button, Qt::LeftButton);
    // Matters when no box came up: the timer is still running then, and seen keeps its starting
    // values.
    closer.stop();
    return seen;
}

// Makes the copy button reachable by mouse and returns it. It is recognised by its text.
QPushButton *copyButtonOf(OvAboutWindow *window)
{
    // The page has to be the current one first: on a page behind another tab the button is hidden
    // and could not be clicked.
    part<QTabWidget>(window, "tabs")->setCurrentWidget(part<QWidget>(window, "tab_system"));
    QPushButton *button = nullptr;
    for (QPushButton *candidate : window->findChildren<QPushButton *>())
        if (candidate->text() == QLatin1String("copy support information to clipboard"))
            button = candidate;
    if (!button)
        qFatal("no copy button");
    // The button sits in the last row of the grid, below the visible part of the fixed-size window
    // if the rows are many, so it is scrolled into view.
    part<QScrollArea>(window, "scroll_system")->ensureWidgetVisible(button);
    return button;
}

} // namespace

// QtTest runs the private slots in the order they are declared, on one single object. init()
// therefore resets what the tests share, and cleanup() deletes the windows they left behind. Links
// are not handed to the desktop: init() routes them to recordUrl(), and the tests look at
// openedUrls.
class AboutWindowTest : public QObject
{
    Q_OBJECT

public slots:
    // Has to be a slot taking a QUrl, because QDesktopServices calls it by name. It is public
    // because QtTest would take a private slot for a test function.
    void recordUrl(const QUrl &url) { openedUrls << url; }

private slots:
    // Run by QtTest before and after each test function, and for each data row of the functions
    // that have a _data partner.
    void init();
    void cleanup();

    void windowFrame();
    void headerTexts();
    void stackingOrder();
    void legalText();
    void tabs_data();
    void tabs();
    void driverTab();
    void systemGrid();
    void systemValuesShownLiterally_data();
    void systemValuesShownLiterally();
    void productPageLink();
    void mailLinkCarriesReport();
    void mailLinkTooLongLeavesTheReportOnTheClipboard();
    void copyPutsReportOnClipboard();
    void copyThatDoesNotStaySaysSo();
    void copyComposesReportAtClick();
    void logoFollowsTheme();
    void linksReadable_data();
    void linksReadable();
    void closingDeletesOnlyThatWindow();
    void defaultConstructorReadsWindowsInfo();

private:
    QList<QUrl> openedUrls;
    // Guarded pointers: a window that deletes itself on closing turns null here, so cleanup()
    // doesn't delete it a second time.
    QList<QPointer<OvAboutWindow>> windows;

    // Builds a window and registers it for cleanup(), without showing it. Enough for tests that
    // look at widgets, texts and layouts.
    OvAboutWindow *open(FakeOSInfo *fake)
    {
        QPointer<OvAboutWindow> window = makeWindow(fake);
        windows << window;
        return window;
    }
    // For tests that click or take pictures, which need a window that is laid out and on the
    // screen.
    OvAboutWindow *openShown(FakeOSInfo *fake)
    {
        OvAboutWindow *window = open(fake);
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            qFatal("About window not exposed");
        return window;
    }
};

void AboutWindowTest::init()
{
    openedUrls.clear();
    // Taken from the product's address, so that the handler fits whatever scheme that address
    // uses.
    const QString webScheme = QUrl(QLatin1String(Product::site)).scheme();
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "recordUrl");
    QDesktopServices::setUrlHandler(webScheme, this, "recordUrl");
}

// Runs after failed tests too, so a window left open by an early return does not reach the next
// test.
void AboutWindowTest::cleanup()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    QDesktopServices::unsetUrlHandler(QUrl(QLatin1String(Product::site)).scheme());
    // Deleting null does nothing, which covers windows that are already gone.
    for (const QPointer<OvAboutWindow> &window : qAsConst(windows))
        delete window.data();
    windows.clear();
}

void AboutWindowTest::windowFrame()
{
    OvAboutWindow *window = open(new FakeOSInfo);

    QCOMPARE(window->objectName(), QStringLiteral("AboutWindow"));
    QCOMPARE(window->parentWidget(), nullptr);
    QCOMPARE(window->size(), QSize(570, 370));
    // Minimum and maximum equal to the size make the window impossible to resize.
    QCOMPARE(window->minimumSize(), QSize(570, 370));
    QCOMPARE(window->maximumSize(), QSize(570, 370));
    QVERIFY(!window->isModal());
    // closingDeletesOnlyThatWindow() builds on this attribute.
    QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(part<QTabWidget>(window, "tabs")->currentIndex(), 0);
}

void AboutWindowTest::headerTexts()
{
    OvAboutWindow *window = open(new FakeOSInfo);

    QCOMPARE(window->windowTitle(), QStringLiteral("Information about Quorvane"));
    QCOMPARE(part<QLabel>(window, "title")->text(), QStringLiteral("Quorvane"));
    QCOMPARE(part<QLabel>(window, "subtitle")->text(), QString::fromLatin1(description));
    QCOMPARE(part<QLabel>(window, "version")->text(), QStringLiteral("Version 2.1.0.0 64 bit (2018)"));
}

void AboutWindowTest::stackingOrder()
{
    OvAboutWindow *window = open(new FakeOSInfo);

    // Bottom to top: the logo must lie behind every header text and the tabs.
    QStringList order;
    // For sibling widgets the order of children() is the stacking order, lowest first; raising a
    // widget moves it to the end of the list.
    const QObjectList children = part<QWidget>(window, "centralWidget")->children();
    for (const QObject *child : children)
        if (child->isWidgetType())
            order << child->objectName();
    QCOMPARE(order, (QStringList{"bg_image", "title", "tabs", "version", "subtitle",
                                 "product_page", "mail"}));
}

void AboutWindowTest::legalText()
{
    OvAboutWindow *window = open(new FakeOSInfo);

    const QTextEdit *box = part<QTextEdit>(window, "license_box");
    QVERIFY(box->isReadOnly());
    const QString text = box->toPlainText();
    QVERIFY(text.contains(QLatin1String("Apache License")));
    QVERIFY(text.contains(QLatin1String("GNU Lesser General Public License")));
    QVERIFY(text.contains(QLatin1String("Tessaline")));
    // Decoded as UTF-8, so the copyright sign survives.
    QVERIFY(text.contains(QStringLiteral("Copyright \u00a9")));
}

void AboutWindowTest::tabs_data()
{
    // Each column must have the name and type that tabs() fetches, and each row fills the columns
    // in this order.
    QTest::addColumn<bool>("withDrivers");
    QTest::addColumn<QStringList>("titles");

    QTest::newRow("drivers found: three tabs")
        << true << QStringList{"Legal Information", "Driver Information", "System Information"};
    QTest::newRow("no drivers: driver tab dropped")
        << false << QStringList{"Legal Information", "System Information"};
}

void AboutWindowTest::tabs()
{
    QFETCH(bool, withDrivers);
    QFETCH(QStringList, titles);

    auto *fake = new FakeOSInfo;
    // Has to happen before open(): the tabs are checked right after construction, with no chance
    // for a later update.
    if (!withDrivers)
        fake->drivers.clear();
    OvAboutWindow *window = open(fake);

    const QTabWidget *tabs = part<QTabWidget>(window, "tabs");
    QCOMPARE(tabTitles(tabs), titles);
    QCOMPARE(tabs->currentIndex(), 0);
    // The system page comes last either way: index 2 of three tabs, index 1 of two.
    QCOMPARE(tabs->indexOf(part<QWidget>(window, "tab_system")), titles.size() - 1);
}

void AboutWindowTest::driverTab()
{
    OvAboutWindow *window = open(new FakeOSInfo);

    auto *layout = qobject_cast<QVBoxLayout *>(part<QWidget>(window, "driver_content")->layout());
    QVERIFY(layout);
    QCOMPARE(layout->contentsMargins(), QMargins(20, 10, 20, 10));

    // Title, its lines, an empty gap label; then the next section.
    const QStringList expected{"VXIplug&play drivers", "ovx1 1.2.0.0", "ovx2 ---", "",
                               "USB drivers", "OvUsb.SYS 3.0.1.0", ""};
    QStringList shown;
    // Items that hold no label, such as a stretch, are passed over; only the order of the labels
    // counts.
    for (int i = 0; i < layout->count(); ++i) {
        if (auto *label = qobject_cast<QLabel *>(layout->itemAt(i)->widget()))
            shown << shownText(label);
    }
    QCOMPARE(shown, expected);

    // The section title is heavier than the text (Qt reads CSS weight 600 as
    // bold) and blue; the lines are plain text.
    auto *title = qobject_cast<QLabel *>(layout->itemAt(0)->widget());
    QCOMPARE(title->textFormat(), Qt::RichText);
    QTextDocument document;
    // The heading's look is inside its markup, so the text is parsed again and the format read
    // from the first run of the first paragraph.
    document.setHtml(title->text());
    const QTextCharFormat format = document.begin().begin().fragment().charFormat();
    QVERIFY(format.fontWeight() > QFont::Normal);
    QCOMPARE(format.foreground().color(), QColor(0, 142, 214));
    QCOMPARE(qobject_cast<QLabel *>(layout->itemAt(1)->widget())->textFormat(), Qt::PlainText);
}

void AboutWindowTest::systemGrid()
{
    OvAboutWindow *window = open(new FakeOSInfo);

    auto *grid = qobject_cast<QGridLayout *>(part<QWidget>(window, "scroll_content")->layout());
    QVERIFY(grid);
    QCOMPARE(grid->contentsMargins(), QMargins(20, 10, 20, 10));

    // Where a widget is expected, how many columns it covers and what it shows. The row span is
    // not listed, as it is 1 throughout.
    struct Cell
    {
        int row;
        int column;
        int columnSpan;
        QString text;
    };
    // A section takes a title row, a row for each entry and a gap row. The first has 1 + 3 + 1
    // rows and fills 0 to 4, the next starts at 5, the empty one at 10, and the button follows at
    // 12.
    const QList<Cell> expected{
        {0, 0, 2, "Operating System"},
        {1, 0, 1, ""}, {1, 1, 1, "Fake OS 11"},
        {2, 0, 1, "Installed"}, {2, 1, 1, "Wed Jan 23 02:03:55 1980"},
        {3, 0, 1, "Admin rights"}, {3, 1, 1, "No"},
        {4, 0, 1, ""},
        {5, 0, 2, "Language Settings"},
        {6, 0, 1, "Country"}, {6, 1, 1, QStringLiteral("A&B=C?D#E%F+G \u00b5 <x>")},
        {7, 0, 1, "Language"}, {7, 1, 1, "Deutsch"},
        {8, 0, 1, "Local ID"}, {8, 1, 1, "00000c07"},
        {9, 0, 1, ""},
        {10, 0, 2, "VISA"}, // a section without rows: title and gap only
        {11, 0, 1, ""},
        {12, 0, 2, "copy support information to clipboard"},
    };
    // The loop below looks only at the listed cells; the count, 19 here, rules out widgets
    // anywhere else.
    QCOMPARE(grid->count(), expected.size());

    for (const Cell &cell : expected) {
        const QByteArray where = QByteArray::number(cell.row) + ',' + QByteArray::number(cell.column);
        QLayoutItem *item = grid->itemAtPosition(cell.row, cell.column);
        QVERIFY2(item && item->widget(), where);
        int row, column, rowSpan, columnSpan;
        // itemAtPosition() also finds an item that merely stretches over the cell, so the position
        // where the item begins is checked as well.
        grid->getItemPosition(grid->indexOf(item->widget()), &row, &column, &rowSpan, &columnSpan);
        QVERIFY2(row == cell.row && column == cell.column, where);
        QVERIFY2(rowSpan == 1 && columnSpan == cell.columnSpan, where);
        if (auto *label = qobject_cast<QLabel *>(item->widget()))
            QCOMPARE(shownText(label), cell.text);
        else
            QCOMPARE(qobject_cast<QPushButton *>(item->widget())->text(), cell.text);
    }
}

void AboutWindowTest::systemValuesShownLiterally_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");

    // Values come from the system and may hold anything. These rows try markup in each of the
    // three places a text can go: title, name and value.
    QTest::newRow("value with bold markup") << "Section" << "Name" << "<b>bold</b>";
    QTest::newRow("value with a link") << "Section" << "Name" << "<a href=\"http://x.example\">x</a>";
    QTest::newRow("value with an entity") << "Section" << "Name" << "&lt; &amp;";
    QTest::newRow("name with markup") << "Section" << "<i>Name</i>" << "1.0";
    QTest::newRow("title with markup") << "<b>VISA</b> & <i>more</i>" << "Name" << "1.0";
    // Would end the formatting around the heading and add a link of its own if the title were not
    // escaped.
    QTest::newRow("title closing the span") << "x</span><a href=\"y\">y</a>" << "Name" << "1.0";
    // Shown or mailed as it is, the second line would read like a genuine row of its own.
    QTest::newRow("a line break adds no row") << "Section" << "Name" << "Fake 10\nAdmin rights: Yes";
}

void AboutWindowTest::systemValuesShownLiterally()
{
    QFETCH(QString, title);
    QFETCH(QString, name);
    QFETCH(QString, value);

    auto *fake = new FakeOSInfo;
    fake->sections = {{title, {{name, value}}}};
    // The same texts go through the driver tab, so both pages are held to the same rule.
    fake->drivers = {{title, {value}}};
    OvAboutWindow *window = open(fake);

    // Literally, and each on one line.
    auto *grid = qobject_cast<QGridLayout *>(part<QWidget>(window, "scroll_content")->layout());
    // A heading may carry markup of its own, so what it shows is compared. Names and values must
    // be plain-text labels, whose raw text is what the user sees.
    QCOMPARE(shownText(labelAt(grid, 0, 0)), SupportInfo::oneLine(title));
    QCOMPARE(labelAt(grid, 1, 0)->textFormat(), Qt::PlainText);
    QCOMPARE(labelAt(grid, 1, 0)->text(), SupportInfo::oneLine(name));
    QCOMPARE(labelAt(grid, 1, 1)->textFormat(), Qt::PlainText);
    QCOMPARE(labelAt(grid, 1, 1)->text(), SupportInfo::oneLine(value));
    // Checked separately, because the comparison above would also pass if oneLine() itself let the
    // break through.
    QVERIFY(!labelAt(grid, 1, 1)->text().contains(QLatin1Char('\n')));

    QLayout *drivers = part<QWidget>(window, "driver_content")->layout();
    QCOMPARE(shownText(qobject_cast<QLabel *>(drivers->itemAt(0)->widget())), SupportInfo::oneLine(title));
    auto *line = qobject_cast<QLabel *>(drivers->itemAt(1)->widget());
    QCOMPARE(line->textFormat(), Qt::PlainText);
    QCOMPARE(line->text(), SupportInfo::oneLine(value));
}

void AboutWindowTest::productPageLink()
{
    OvAboutWindow *window = openShown(new FakeOSInfo);

    QLabel *label = part<QLabel>(window, "product_page");
    QCOMPARE(shownText(label), QStringLiteral("Product page"));
    clickLink(label, QStringLiteral("Product page"));

    // Exactly one, so a click that opens the link twice fails as well.
    QCOMPARE(openedUrls.size(), 1);
    QCOMPARE(openedUrls.first().toString(), QLatin1String(Product::site) + QLatin1String("/appnote/4XT90"));
}

void AboutWindowTest::mailLinkCarriesReport()
{
    OvAboutWindow *window = openShown(new FakeOSInfo);

    QLabel *label = part<QLabel>(window, "mail");
    QCOMPARE(shownText(label), QStringLiteral("Support mail"));
    clickLink(label, QStringLiteral("Support mail"));

    QCOMPARE(openedUrls.size(), 1);
    const QUrl url = openedUrls.first();
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    QVERIFY(url.path().startsWith(QLatin1String("support@")));
    // An unescaped "#" from the Country value would start a fragment, and the rest of the report
    // would be missing from the body.
    QVERIFY(!url.hasFragment());

    // The "&", "=", "#" and "%" in the report must not split or cut the body.
    const QString body = QLatin1String("<put your message here>\n\n") + QString(40, QLatin1Char('-'))
        + QLatin1Char('\n') + QString::fromUtf8(expectedReport);
    const QList<QPair<QString, QString>> fields = mailtoFields(url);
    // An unescaped "&" in the report would give more than these two fields.
    QCOMPARE(fields.size(), 2);
    QCOMPARE(fields.at(0).first, QStringLiteral("subject"));
    QCOMPARE(fields.at(0).second, QStringLiteral("4XT90"));
    QCOMPARE(fields.at(1).first, QStringLiteral("body"));
    QCOMPARE(fields.at(1).second, body);
}

void AboutWindowTest::mailLinkTooLongLeavesTheReportOnTheClipboard()
{
    // More than any mail program is handed in one link.
    auto *fake = new FakeOSInfo;
    InfoSection many{QStringLiteral("DLL and EXE versions"), {}};
    for (int i = 0; i < 12000; ++i)
        many.rows.append({QStringLiteral("Library %1").arg(i), QStringLiteral("%1.0.0.0 (c:\\lib\\%1.dll)").arg(i)});
    fake->sections.append(many);
    OvAboutWindow *window = openShown(fake);
    // A known text that is not the report, so that content from an earlier test can't make the
    // checks below pass.
    QGuiApplication::clipboard()->setText(QStringLiteral("left over"));

    clickLink(part<QLabel>(window, "mail"), QStringLiteral("Support mail"));
    QCOMPARE(openedUrls.size(), 1);
    // Measured in the encoded form, which is much longer than the text it stands for.
    const QString address = openedUrls.first().toString(QUrl::FullyEncoded);
    QVERIFY(address.size() <= SupportInfo::maxMailtoLength());
    const QString body = mailtoFields(openedUrls.first()).value(1).second;
    QVERIFY(body.endsWith(SupportInfo::shortenedReportLine() + QLatin1Char('\n')));
    // The whole report is where the mail's last line says.
    const QString report = QGuiApplication::clipboard()->text();
    // The extra section follows the default ones, so the full report starts like the short one;
    // its end is the last of the 12000 rows, number 11999.
    QVERIFY(report.startsWith(QString::fromUtf8(expectedReport)));
    QVERIFY(report.endsWith(QStringLiteral("Library 11999: 11999.0.0.0 (c:\\lib\\11999.dll)\n\n")));
}

void AboutWindowTest::copyPutsReportOnClipboard()
{
    OvAboutWindow *window = openShown(new FakeOSInfo);
    QPushButton *button = copyButtonOf(window);
    QGuiApplication::clipboard()->setText(QStringLiteral("left over"));

    const SeenBox box = clickAndCloseBox(button);

    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8(expectedReport));
    QVERIFY(QGuiApplication::clipboard()->text().endsWith(QLatin1String("\n\n")));
    QCOMPARE(box.text, QStringLiteral("Support information copied to clipboard.\n"
                                      "Use <CTRL+V> to paste the information in your mail "
                                      "program or text editor."));
    // As rich text, "<CTRL+V>" would be taken for a tag and disappear.
    QCOMPARE(box.format, Qt::PlainText);
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QVERIFY(!box.hasParent);
    QCOMPARE(box.buttons, 1);
}

void AboutWindowTest::copyThatDoesNotStaySaysSo()
{
    OvAboutWindow *window = openShown(new FakeOSInfo);
    QPushButton *button = copyButtonOf(window);

    // Another program takes the clipboard the moment the report lands on it,
    // as a system that refuses the text leaves it with someone else's.
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Setting the text in the handler raises dataChanged again; the flag keeps the handler from
    // reacting to its own change.
    bool taking = false;
    // The handler runs while the report is being set, so the foreign text is already in place when
    // the window gets control back. It reacts only to a text that begins like the report. It is
    // connected after the button was found and just before the click.
    const QMetaObject::Connection taker = connect(clipboard, &QClipboard::dataChanged, [&] {
        if (taking || !clipboard->text().startsWith(QLatin1String("*** Global Setup ***")))
            return;
        taking = true;
        clipboard->setText(QStringLiteral("someone else's"));
        taking = false;
    });
    const SeenBox box = clickAndCloseBox(button);
    // The handler refers to locals of this function and must not outlive it.
    disconnect(taker);

    QCOMPARE(clipboard->text(), QStringLiteral("someone else's"));
    QCOMPARE(box.text, QStringLiteral("Support information could not be copied to the clipboard.\n"
                                      "Use the support mail link to send it instead."));
    QCOMPARE(box.format, Qt::PlainText);
    QCOMPARE(box.icon, QMessageBox::Warning);
    QVERIFY(!box.hasParent);
    QCOMPARE(box.buttons, 1);
}

void AboutWindowTest::copyComposesReportAtClick()
{
    auto *fake = new FakeOSInfo;
    OvAboutWindow *window = openShown(fake);
    // Changed through the kept pointer while the window is open: the copied report has to show the
    // new system, the mail link the old one.
    fake->sections = {{QStringLiteral("Operating System"), {{QString(), QStringLiteral("Fake OS 12")}}}};

    // Close any confirmation at once; its text is checked elsewhere.
    QTimer closer;
    closer.setInterval(10);
    connect(&closer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->reject();
    });
    closer.start();
    // click() works on a page that is not in front, so neither the tab nor the scroll position
    // needs setting here.
    QPushButton *button = window->findChild<QWidget *>(QStringLiteral("scroll_content"))
                              ->findChild<QPushButton *>();
    QVERIFY(button);
    button->click();
    closer.stop();

    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("*** Global Setup ***\nProduct: Quorvane\nVersion: 2.1.0.0\nDate: 2018\n\n"
                            "*** Operating System ***\n: Fake OS 12\n\n"));

    // The mail link keeps the report of the moment the window was built.
    clickLink(part<QLabel>(window, "mail"), QStringLiteral("Support mail"));
    QCOMPARE(openedUrls.size(), 1);
    QVERIFY(mailtoFields(openedUrls.first()).at(1).second.contains(QLatin1String(": Fake OS 11\n")));
}

void AboutWindowTest::logoFollowsTheme()
{
    OvAboutWindow *window = open(new FakeOSInfo);
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    // The logo is 700 units square; on a screen with ratio 2 the image has to be 1400 pixels wide
    // to stay sharp.
    const QSize expectedSize = QSize(700, 700) * ratio;

    const QImage atStart = logoImage(window);
    QCOMPARE(atStart.size(), expectedSize);
    QVERIFY(hasVisiblePixels(atStart));

    QVERIFY(setTheme(window, ApplicationTheme::Dark));
    const QImage dark = logoImage(window);
    QCOMPARE(dark.size(), expectedSize);
    QVERIFY(hasVisiblePixels(dark));
    QVERIFY(dark != atStart);

    QVERIFY(setTheme(window, ApplicationTheme::Bright));
    QCOMPARE(logoImage(window), atStart); // the window starts bright

    QVERIFY(setTheme(window, static_cast<ApplicationTheme>(7)));
    QCOMPARE(logoImage(window), dark); // anything but Bright counts as dark
}

void AboutWindowTest::linksReadable_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light appearance") << false;
    QTest::newRow("dark appearance, switched while open") << true;
}

void AboutWindowTest::linksReadable()
{
    QFETCH(bool, dark);
    // Set before the window exists. In the dark row the window is thus built and shown with its
    // bright start look and switched only afterwards.
    applyApplicationSheet(dark);
    OvAboutWindow *window = openShown(new FakeOSInfo);
    if (dark)
        QVERIFY(setTheme(window, ApplicationTheme::Dark));
    QTextEdit *legal = part<QTextEdit>(window, "license_box");
    const QList<QPair<QString, QColor>> linksBefore = documentLinks(legal->document());

    // The header links as they show over the window and its logo.
    for (const char *name : {"product_page", "mail"}) {
        QLabel *label = part<QLabel>(window, name);
        // Taken from the window, not from the label, because only the window's picture has the
        // logo and background behind the text.
        const QImage shot = window->grab(QRect(label->mapTo(window, QPoint()), label->size())).toImage();
        const QPair<QColor, QColor> colours = backgroundAndInk(shot);
        const QColor ink = colours.second;
        // 4.5 is the ratio the accessibility guidelines ask for with text of normal size.
        QVERIFY2(contrast(ink, colours.first) >= 4.5,
                 qPrintable(QStringLiteral("%1: %2 on %3").arg(name, ink.name(), colours.first.name())));
        QVERIFY2(ink.blue() > ink.red() + 60, qPrintable(ink.name())); // still a link's blue
    }
    QCOMPARE(shownText(part<QLabel>(window, "product_page")), QStringLiteral("Product page"));
    QCOMPARE(shownText(part<QLabel>(window, "mail")), QStringLiteral("Support mail"));

    // The legal text's links against the tab page behind the text.
    const QColor page = legal->grab().toImage().pixelColor(legal->width() - 3, legal->height() - 3);
    const QList<QPair<QString, QColor>> links = documentLinks(legal->document());
    // Without this, a text that lost its links would pass the loop below unchecked.
    QVERIFY(links.size() >= 2);
    QCOMPARE(links.size(), linksBefore.size());
    for (const auto &link : links)
        QVERIFY2(contrast(link.second, page) >= 4.5,
                 qPrintable(QStringLiteral("%1: %2 on %3").arg(link.first, link.second.name(), page.name())));
    QVERIFY(legal->toPlainText().contains(QLatin1String("Apache License")));

    // Switched back, the light look returns exactly.
    if (dark) {
        // Same order as on the way to dark: first the sheet, then the window's own change.
        applyApplicationSheet(false);
        QVERIFY(setTheme(window, ApplicationTheme::Bright));
        for (const auto &link : documentLinks(legal->document()))
            QCOMPARE(link.second, QColor(Qt::blue));
        // A window that was not switched is the reference: equal label text means the markup, link
        // colour included, is back to its start.
        OvAboutWindow *fresh = open(new FakeOSInfo);
        QCOMPARE(part<QLabel>(window, "mail")->text(), part<QLabel>(fresh, "mail")->text());
    }
    // The sheet would otherwise stay in force for the tests that follow.
    applyApplicationSheet(false);
}

void AboutWindowTest::closingDeletesOnlyThatWindow()
{
    bool firstGone = false;
    bool secondGone = false;
    // The flags show when each window's OSInfo is deleted, which a pointer to the window alone
    // can't tell.
    QPointer<OvAboutWindow> first = openShown(new FakeOSInfo(&firstGone));
    QPointer<OvAboutWindow> second = openShown(new FakeOSInfo(&secondGone));

    first->close();
    // A window with WA_DeleteOnClose is deleted by the event loop some time after close() returns,
    // so this waits and keeps events running.
    QTRY_VERIFY(first.isNull());
    QVERIFY(firstGone); // the window deletes the OSInfo it was given
    QVERIFY(!second.isNull());
    QVERIFY(second->isVisible());
    QVERIFY(!secondGone);
    // Deleted here, not in cleanup(): its OSInfo reports to secondGone,
    // which lives only as long as this function.
    delete second.data();
}

void AboutWindowTest::defaultConstructorReadsWindowsInfo()
{
    // An empty prefix: a machine on which nothing can be found.
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    // Set before the window is built, because the system is read during construction.
    qputenv("WINEPREFIX", prefix.path().toLocal8Bit());

    QPointer<OvAboutWindow> window = new OvAboutWindow(
        QStringLiteral("Quorvane"), QString::fromLatin1(description), QStringLiteral("2.1.0.0"),
        QStringLiteral("2018"), QStringLiteral("4XT90"));
    // Built without open(), since no fake is involved, so it has to be registered for cleanup() by
    // hand.
    windows << window;

    // The Windows reader always lists driver sections, so all three tabs stay.
    QCOMPARE(part<QTabWidget>(window, "tabs")->count(), 3);
    auto *grid = qobject_cast<QGridLayout *>(part<QWidget>(window, "scroll_content")->layout());
    QCOMPARE(shownText(labelAt(grid, 0, 0)), QStringLiteral("Operating System"));
    // The operating system's name, which has to read as not available rather than stay blank.
    QCOMPARE(labelAt(grid, 1, 1)->text(), notAvailable());
    qunsetenv("WINEPREFIX");
}

// Supplies main() with a QApplication, which the widgets need. The include after it brings in the
// generated code for the Q_OBJECT class declared in this source file.
QTEST_MAIN(AboutWindowTest)
#include "tst_aboutwindow.moc"
