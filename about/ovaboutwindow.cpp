// SPDX-License-Identifier: Apache-2.0
#include "ovaboutwindow.h"
#include "ui_ovaboutwindow.h"

#include "about/osinfo.h"
#include "about/supportinfo.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Links on the dark background: the dark style sheets' accent blue, 6.6:1 on
// the window's #192024 and 5.9:1 on the tab page's #212A30. Rich text takes
// its link colour from the application palette, whose #0000FF reads 1.9:1
// there, and no style sheet reaches it.
const char *const darkLinkColour = "#38ABFF";

// Section titles are the one piece of rich text among the system's values;
// the title itself is escaped so that only our own span is markup.
QLabel *sectionTitleLabel(const QString &title)
{
    auto *label = new QLabel;
    label->setTextFormat(Qt::RichText);
    label->setText(QLatin1String("<span style=\" font-weight:600;color: rgb(0, 142, 214);\">")
                   + title.toHtmlEscaped() + QLatin1String("</span>"));
    return label;
}

// Values read from the machine are shown as typed, whatever they contain.
QLabel *plainLabel(const QString &text)
{
    auto *label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

} // namespace

OvAboutWindow::OvAboutWindow(const QString &productName, const QString &productDescription,
                             const QString &productVersion, const QString &releaseDate,
                             const QString &appNoteId, QWidget *parent)
    : OvAboutWindow(productName, productDescription, productVersion, releaseDate, appNoteId,
                    createOSInfo(), parent)
{
}

OvAboutWindow::OvAboutWindow(const QString &productName, const QString &productDescription,
                             const QString &productVersion, const QString &releaseDate,
                             const QString &appNoteId, std::unique_ptr<OSInfo> osInfo,
                             QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::AboutWindow)
    , copyButton(nullptr)
    , osInfo(nullptr)
    , productName(productName)
    , productDescription(productDescription)
    , productVersion(productVersion)
    , releaseDate(releaseDate)
    , appNoteId(appNoteId)
{
    ui->setupUi(this);
    setFixedSize(size());
    onThemeChanged(ApplicationTheme::Bright);
    setAttribute(Qt::WA_DeleteOnClose);

    // A caller that hands over nothing still gets a working window.
    this->osInfo = osInfo ? osInfo.release() : createOSInfo().release();

    copyButton = new QPushButton(QStringLiteral("copy support information to clipboard"));
    connect(copyButton, &QPushButton::clicked, this, &OvAboutWindow::copy_clicked);

    buildDriverTab();
    // Read once for the System tab and the mail's report alike: the reader
    // walks the loader's folders and may ask dpkg-query.
    const QList<InfoSection> system = this->osInfo->systemInformation();
    buildSystemTab(system);

    ui->title->setText(productName);
    ui->subtitle->setText(productDescription);
    ui->version->setText(QLatin1String("Version ") + productVersion + QLatin1String(" 64 bit (")
                         + releaseDate + QLatin1Char(')'));

    productPageAddress = SupportInfo::appNoteBaseAddress() + appNoteId;
    const QString report = supportInformation(system);
    const SupportInfo::MailLink link = SupportInfo::mailLink(SupportInfo::supportMailbox(), appNoteId, report);
    mailAddress = link.address;
    if (link.shortened) {
        // The mail carries the report's start; the whole report goes to the
        // clipboard as the link is used, as the mail's last line says.
        ui->mail->setOpenExternalLinks(false);
        connect(ui->mail, &QLabel::linkActivated, this, [report](const QString &address) {
            QGuiApplication::clipboard()->setText(report, QClipboard::Clipboard);
            QDesktopServices::openUrl(QUrl(address));
        });
    }

    setWindowTitle(QLatin1String("Information about ") + productName);

    QFile legal(QStringLiteral(":/Global/Html/License.html"));
    if (legal.open(QIODevice::ReadOnly))
        legalText = QString::fromUtf8(legal.readAll());
    showLinks();
}

OvAboutWindow::~OvAboutWindow()
{
    delete osInfo;
    delete copyButton;
    delete ui;
}

void OvAboutWindow::copy_clicked()
{
    SupportInfo::copyToClipboard(
        [this] { return supportInformation(osInfo->systemInformation()); });
}

void OvAboutWindow::onThemeChanged(ApplicationTheme theme)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;

    const QString variant = theme == ApplicationTheme::Bright ? QStringLiteral("bright")
                                                              : QStringLiteral("dark");
    QSvgRenderer renderer(QStringLiteral(":/Global/Icons_SVG/custom/RauteOv_48_%0.svg").arg(variant));

    // Drawn at device resolution so the logo stays sharp on scaled screens.
    const QSize size = ui->bg_image->size();
    QPixmap pixmap(qRound(size.width() * ratio), qRound(size.height() * ratio));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(ratio);
    ui->bg_image->setPixmap(pixmap);

    linkColour = theme == ApplicationTheme::Bright ? QString() : QLatin1String(darkLinkColour);
    // Before the constructor has composed the links there is nothing to redo.
    if (!productPageAddress.isEmpty())
        showLinks();
}

void OvAboutWindow::showLinks()
{
    ui->product_page->setText(
        SupportInfo::htmlLink(productPageAddress, QStringLiteral("Product page"), linkColour));
    ui->mail->setText(
        SupportInfo::htmlLink(mailAddress, QStringLiteral("Support mail"), linkColour));

    if (legalText.isEmpty())
        return;
    // The colour is taken when the text is read, so it is read again; the
    // reader keeps its place.
    QScrollBar *scroll = ui->license_box->verticalScrollBar();
    const int position = scroll->value();
    ui->license_box->document()->setDefaultStyleSheet(
        linkColour.isEmpty() ? QString() : QStringLiteral("a { color: %1; }").arg(linkColour));
    ui->license_box->setHtml(legalText);
    scroll->setValue(position);
}

void OvAboutWindow::buildDriverTab()
{
    // Values from the machine are one line each, whatever they hold.
    const QList<DriverSection> sections = SupportInfo::oneLine(osInfo->installedDrivers());
    if (sections.isEmpty()) {
        ui->tabs->removeTab(ui->tabs->indexOf(ui->tab_driver));
        return;
    }

    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(20, 10, 20, 10);
    for (const DriverSection &section : sections) {
        layout->addWidget(sectionTitleLabel(section.title));
        for (const QString &line : section.lines)
            layout->addWidget(plainLabel(line));
        layout->addWidget(new QLabel); // gap before the next section
    }
    // Short lists stay packed at the top instead of spreading over the tab.
    layout->setAlignment(Qt::AlignTop);
    ui->driver_content->setLayout(layout);
}

void OvAboutWindow::buildSystemTab(const QList<InfoSection> &system)
{
    auto *grid = new QGridLayout;
    grid->setContentsMargins(20, 10, 20, 10);
    int row = 0;

    const QList<InfoSection> sections = SupportInfo::oneLine(system);
    for (const InfoSection &section : sections) {
        grid->addWidget(sectionTitleLabel(section.title), row++, 0, 1, 2);
        for (const auto &entry : section.rows) {
            grid->addWidget(plainLabel(entry.first), row, 0);
            grid->addWidget(plainLabel(entry.second), row, 1);
            ++row;
        }
        grid->addWidget(new QLabel, row++, 0); // gap before the next section
    }
    grid->addWidget(copyButton, row, 0, 1, 2);
    grid->setAlignment(Qt::AlignTop);
    ui->scroll_content->setLayout(grid);
}

QString OvAboutWindow::supportInformation(const QList<InfoSection> &system) const
{
    return SupportInfo::report(productName, productVersion, releaseDate, system);
}
