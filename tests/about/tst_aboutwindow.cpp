// SPDX-License-Identifier: Apache-2.0
// The About window over a scripted OSInfo: the form, the tabs built from the
// sections, the links a user clicks and the copy of the support report.
#include "about/osinfo.h"
#include "about/ovaboutwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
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

#include <memory>

namespace {

// Answers with whatever the test put into it and tells when it is deleted.
class FakeOSInfo : public OSInfo
{
public:
    explicit FakeOSInfo(bool *destroyed = nullptr)
        : destroyed(destroyed)
    {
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
        drivers = {
            {QStringLiteral("VXIplug&play drivers"),
             {QStringLiteral("ovx1 1.2.0.0"), QStringLiteral("ovx2 ---")}},
            {QStringLiteral("USB drivers"), {QStringLiteral("OvUsb.SYS 3.0.1.0")}},
        };
    }
    ~FakeOSInfo() override
    {
        if (destroyed)
            *destroyed = true;
    }

    QString osName() override { return QStringLiteral("Fake OS 11"); }
    QString country() override { return notAvailable(); }
    QString language() override { return notAvailable(); }
    QString localeId() override { return notAvailable(); }
    QString tolvexControlVersion() override { return notAvailable(); }
    QList<InfoSection> systemInformation() override { return sections; }
    QList<DriverSection> installedDrivers() override { return drivers; }

    QList<InfoSection> sections;
    QList<DriverSection> drivers;

private:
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

const char description[] = "electric and magnetic field strength and power flux density calculation";

QPointer<OvAboutWindow> makeWindow(FakeOSInfo *fake)
{
    return new OvAboutWindow(QStringLiteral("Quorvane"), QString::fromLatin1(description),
                             QStringLiteral("2.1.0.0"), QStringLiteral("2018"),
                             QStringLiteral("4XT90"), std::unique_ptr<OSInfo>(fake));
}

template<typename T>
T *part(QWidget *window, const char *name)
{
    T *widget = window->findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no %s in the About window", name);
    return widget;
}

// What a rich-text label shows, markup removed.
QString shownText(const QLabel *label)
{
    if (label->textFormat() == Qt::PlainText)
        return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

QLabel *labelAt(QGridLayout *grid, int row, int column)
{
    QLayoutItem *item = grid->itemAtPosition(row, column);
    return item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
}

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
    const int width = label->fontMetrics().horizontalAdvance(linkText);
    const QPoint position(label->contentsRect().right() - width / 2, label->height() / 2);
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, position);
}

QList<QPair<QString, QString>> mailtoFields(const QUrl &url)
{
    QList<QPair<QString, QString>> fields;
    const QStringList pairs = url.query(QUrl::FullyEncoded).split(QLatin1Char('&'));
    for (const QString &pair : pairs) {
        const int equals = pair.indexOf(QLatin1Char('='));
        fields.append({pair.left(equals), QUrl::fromPercentEncoding(pair.mid(equals + 1).toLatin1())});
    }
    return fields;
}

bool hasVisiblePixels(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

QImage logoImage(OvAboutWindow *window)
{
    return part<QLabel>(window, "bg_image")->pixmap(Qt::ReturnByValue).toImage();
}

} // namespace

class AboutWindowTest : public QObject
{
    Q_OBJECT

public slots:
    void recordUrl(const QUrl &url) { openedUrls << url; }

private slots:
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
    void copyPutsReportOnClipboard();
    void copyComposesReportAtClick();
    void logoFollowsTheme();
    void closingDeletesOnlyThatWindow();
    void defaultConstructorReadsWindowsInfo();

private:
    QList<QUrl> openedUrls;
    QList<QPointer<OvAboutWindow>> windows;

    OvAboutWindow *open(FakeOSInfo *fake)
    {
        QPointer<OvAboutWindow> window = makeWindow(fake);
        windows << window;
        return window;
    }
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
    const QString webScheme = QUrl(QLatin1String(Product::site)).scheme();
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "recordUrl");
    QDesktopServices::setUrlHandler(webScheme, this, "recordUrl");
}

void AboutWindowTest::cleanup()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    QDesktopServices::unsetUrlHandler(QUrl(QLatin1String(Product::site)).scheme());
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
    QCOMPARE(window->minimumSize(), QSize(570, 370));
    QCOMPARE(window->maximumSize(), QSize(570, 370));
    QVERIFY(!window->isModal());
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
    if (!withDrivers)
        fake->drivers.clear();
    OvAboutWindow *window = open(fake);

    const QTabWidget *tabs = part<QTabWidget>(window, "tabs");
    QCOMPARE(tabTitles(tabs), titles);
    QCOMPARE(tabs->currentIndex(), 0);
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

    struct Cell
    {
        int row;
        int column;
        int columnSpan;
        QString text;
    };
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
    QCOMPARE(grid->count(), expected.size());

    for (const Cell &cell : expected) {
        const QByteArray where = QByteArray::number(cell.row) + ',' + QByteArray::number(cell.column);
        QLayoutItem *item = grid->itemAtPosition(cell.row, cell.column);
        QVERIFY2(item && item->widget(), where);
        int row, column, rowSpan, columnSpan;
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

    QTest::newRow("value with bold markup") << "Section" << "Name" << "<b>bold</b>";
    QTest::newRow("value with a link") << "Section" << "Name" << "<a href=\"http://x.example\">x</a>";
    QTest::newRow("value with an entity") << "Section" << "Name" << "&lt; &amp;";
    QTest::newRow("name with markup") << "Section" << "<i>Name</i>" << "1.0";
    QTest::newRow("title with markup") << "<b>VISA</b> & <i>more</i>" << "Name" << "1.0";
    QTest::newRow("title closing the span") << "x</span><a href=\"y\">y</a>" << "Name" << "1.0";
}

void AboutWindowTest::systemValuesShownLiterally()
{
    QFETCH(QString, title);
    QFETCH(QString, name);
    QFETCH(QString, value);

    auto *fake = new FakeOSInfo;
    fake->sections = {{title, {{name, value}}}};
    fake->drivers = {{title, {value}}};
    OvAboutWindow *window = open(fake);

    auto *grid = qobject_cast<QGridLayout *>(part<QWidget>(window, "scroll_content")->layout());
    QCOMPARE(shownText(labelAt(grid, 0, 0)), title);
    QCOMPARE(labelAt(grid, 1, 0)->textFormat(), Qt::PlainText);
    QCOMPARE(labelAt(grid, 1, 0)->text(), name);
    QCOMPARE(labelAt(grid, 1, 1)->textFormat(), Qt::PlainText);
    QCOMPARE(labelAt(grid, 1, 1)->text(), value);

    QLayout *drivers = part<QWidget>(window, "driver_content")->layout();
    QCOMPARE(shownText(qobject_cast<QLabel *>(drivers->itemAt(0)->widget())), title);
    auto *line = qobject_cast<QLabel *>(drivers->itemAt(1)->widget());
    QCOMPARE(line->textFormat(), Qt::PlainText);
    QCOMPARE(line->text(), value);
}

void AboutWindowTest::productPageLink()
{
    OvAboutWindow *window = openShown(new FakeOSInfo);

    QLabel *label = part<QLabel>(window, "product_page");
    QCOMPARE(shownText(label), QStringLiteral("Product page"));
    clickLink(label, QStringLiteral("Product page"));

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
    QVERIFY(!url.hasFragment());

    // The "&", "=", "#" and "%" in the report must not split or cut the body.
    const QString body = QLatin1String("<put your message here>\n\n") + QString(40, QLatin1Char('-'))
        + QLatin1Char('\n') + QString::fromUtf8(expectedReport);
    const QList<QPair<QString, QString>> fields = mailtoFields(url);
    QCOMPARE(fields.size(), 2);
    QCOMPARE(fields.at(0).first, QStringLiteral("subject"));
    QCOMPARE(fields.at(0).second, QStringLiteral("4XT90"));
    QCOMPARE(fields.at(1).first, QStringLiteral("body"));
    QCOMPARE(fields.at(1).second, body);
}

void AboutWindowTest::copyPutsReportOnClipboard()
{
    OvAboutWindow *window = openShown(new FakeOSInfo);
    part<QTabWidget>(window, "tabs")->setCurrentWidget(part<QWidget>(window, "tab_system"));
    QPushButton *button = nullptr;
    for (QPushButton *candidate : window->findChildren<QPushButton *>())
        if (candidate->text() == QLatin1String("copy support information to clipboard"))
            button = candidate;
    QVERIFY(button);
    part<QScrollArea>(window, "scroll_system")->ensureWidgetVisible(button);
    QGuiApplication::clipboard()->setText(QStringLiteral("left over"));

    // The confirmation is modal; close it through its OK button once it shows.
    QString boxText;
    Qt::TextFormat boxFormat = Qt::AutoText;
    bool boxHasParent = true;
    int boxButtons = 0;
    QTimer closer;
    closer.setInterval(10);
    connect(&closer, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible())
                continue;
            closer.stop();
            boxText = box->text();
            boxFormat = box->textFormat();
            boxHasParent = box->parentWidget() != nullptr;
            boxButtons = box->buttons().size();
            if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
            break;
        }
    });
    closer.start();
    QTest::mouseClick(button, Qt::LeftButton);
    closer.stop();

    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8(expectedReport));
    QVERIFY(QGuiApplication::clipboard()->text().endsWith(QLatin1String("\n\n")));
    QCOMPARE(boxText, QStringLiteral("Support information copied to clipboard.\n"
                                     "Use <CTRL+V> to paste the information in your mail "
                                     "program or text editor."));
    QCOMPARE(boxFormat, Qt::PlainText);
    QVERIFY(!boxHasParent);
    QCOMPARE(boxButtons, 1);
}

void AboutWindowTest::copyComposesReportAtClick()
{
    auto *fake = new FakeOSInfo;
    OvAboutWindow *window = openShown(fake);
    fake->sections = {{QStringLiteral("Operating System"), {{QString(), QStringLiteral("Fake OS 12")}}}};

    // Close any confirmation at once; its text is checked elsewhere.
    QTimer closer;
    closer.setInterval(10);
    connect(&closer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->reject();
    });
    closer.start();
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
    const QSize expectedSize = QSize(700, 700) * ratio;

    const QImage atStart = logoImage(window);
    QCOMPARE(atStart.size(), expectedSize);
    QVERIFY(hasVisiblePixels(atStart));

    auto setTheme = [window](ApplicationTheme theme) {
        return QMetaObject::invokeMethod(window, "onThemeChanged", Qt::DirectConnection,
                                         Q_ARG(ApplicationTheme, theme));
    };

    QVERIFY(setTheme(ApplicationTheme::Dark));
    const QImage dark = logoImage(window);
    QCOMPARE(dark.size(), expectedSize);
    QVERIFY(hasVisiblePixels(dark));
    QVERIFY(dark != atStart);

    QVERIFY(setTheme(ApplicationTheme::Bright));
    QCOMPARE(logoImage(window), atStart); // the window starts bright

    QVERIFY(setTheme(static_cast<ApplicationTheme>(7)));
    QCOMPARE(logoImage(window), dark); // anything but Bright counts as dark
}

void AboutWindowTest::closingDeletesOnlyThatWindow()
{
    bool firstGone = false;
    bool secondGone = false;
    QPointer<OvAboutWindow> first = openShown(new FakeOSInfo(&firstGone));
    QPointer<OvAboutWindow> second = openShown(new FakeOSInfo(&secondGone));

    first->close();
    QTRY_VERIFY(first.isNull());
    QVERIFY(firstGone); // the window deletes the OSInfo it was given
    QVERIFY(!second.isNull());
    QVERIFY(second->isVisible());
    QVERIFY(!secondGone);
}

void AboutWindowTest::defaultConstructorReadsWindowsInfo()
{
    // An empty prefix: a machine on which nothing can be found.
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    qputenv("WINEPREFIX", prefix.path().toLocal8Bit());

    QPointer<OvAboutWindow> window = new OvAboutWindow(
        QStringLiteral("Quorvane"), QString::fromLatin1(description), QStringLiteral("2.1.0.0"),
        QStringLiteral("2018"), QStringLiteral("4XT90"));
    windows << window;

    // The Windows reader always lists driver sections, so all three tabs stay.
    QCOMPARE(part<QTabWidget>(window, "tabs")->count(), 3);
    auto *grid = qobject_cast<QGridLayout *>(part<QWidget>(window, "scroll_content")->layout());
    QCOMPARE(shownText(labelAt(grid, 0, 0)), QStringLiteral("Operating System"));
    QCOMPARE(labelAt(grid, 1, 1)->text(), notAvailable());
    qunsetenv("WINEPREFIX");
}

QTEST_MAIN(AboutWindowTest)
#include "tst_aboutwindow.moc"
