// SPDX-License-Identifier: Apache-2.0
#include "supportinfo.h"

#include "core/product.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QUrl>

namespace SupportInfo {

QString report(const QString &productName, const QString &productVersion,
               const QString &releaseDate, const QList<InfoSection> &sections)
{
    QString text;
    text += QLatin1String("*** Global Setup ***\n");
    text += QLatin1String("Product: ") + productName + QLatin1Char('\n');
    text += QLatin1String("Version: ") + productVersion + QLatin1Char('\n');
    text += QLatin1String("Date: ") + releaseDate + QLatin1Char('\n');
    text += QLatin1Char('\n');
    for (const InfoSection &section : sections) {
        text += QLatin1String("*** ") + section.title + QLatin1String(" ***\n");
        for (const auto &row : section.rows)
            text += row.first + QLatin1String(": ") + row.second + QLatin1Char('\n');
        text += QLatin1Char('\n');
    }
    return text;
}

QString appNoteBaseAddress()
{
    QString site = QLatin1String(Product::site);
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site + QLatin1String("/appnote/");
}

QString supportMailbox()
{
    QString host = QUrl(QLatin1String(Product::site)).host();
    if (host.startsWith(QLatin1String("www.")))
        host.remove(0, 4);
    return QLatin1String("support@") + host;
}

QString mailBody(const QString &report)
{
    return QLatin1String("<put your message here>\n\n") + QString(40, QLatin1Char('-'))
        + QLatin1Char('\n') + report;
}

QString mailtoAddress(const QString &mailbox, const QString &subject, const QString &body)
{
    // toPercentEncoding leaves only letters, digits and "-._~" as they are;
    // "&", "=", "#", "%", "+" and line breaks all come out encoded.
    return QLatin1String("mailto:") + mailbox
        + QLatin1String("?subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject))
        + QLatin1String("&body=") + QString::fromLatin1(QUrl::toPercentEncoding(body));
}

QString htmlLink(const QString &address, const QString &text, const QString &colour)
{
    const QString style = colour.isEmpty()
        ? QString()
        : QLatin1String(" style=\"color: ") + colour.toHtmlEscaped() + QLatin1String(";\"");
    return QLatin1String("<a href=\"") + address.toHtmlEscaped() + QLatin1Char('"') + style
        + QLatin1Char('>') + text.toHtmlEscaped() + QLatin1String("</a>");
}

QString copyConfirmationText()
{
    return QStringLiteral("Support information copied to clipboard.\n"
                          "Use <CTRL+V> to paste the information in your mail "
                          "program or text editor.");
}

QString copyFailureText()
{
    return QStringLiteral("Support information could not be copied to the clipboard.\n"
                          "Use the support mail link to send it instead.");
}

void copyToClipboard(const std::function<QString()> &composeReport)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear(QClipboard::Clipboard);
    const QString report = composeReport();
    clipboard->setText(report, QClipboard::Clipboard);
    // Setting reports nothing: the system may refuse the text, or another
    // program may take the clipboard at once. Only what can be read back
    // counts as copied.
    const bool copied = clipboard->text(QClipboard::Clipboard) == report;

    // No parent and no title or buttons of our own: the box takes the
    // application's look and its default OK button.
    QMessageBox box;
    box.setTextFormat(Qt::PlainText);
    if (copied) {
        box.setText(copyConfirmationText());
    } else {
        box.setIcon(QMessageBox::Warning);
        box.setText(copyFailureText());
    }
    box.exec();
}

} // namespace SupportInfo
