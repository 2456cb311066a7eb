// SPDX-License-Identifier: Apache-2.0
#include "supportinfo.h"

#include "core/product.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QUrl>

#include <algorithm>

namespace SupportInfo {

// Turns collected sections into a plain-text support report and offers it by mail link or
// clipboard. report passes its sections through the oneLine overloads, so that no title or value
// can break the line layout. mailLink wraps a finished report with mailBody and mailtoAddress, and
// cuts it at a line end when the address exceeds the limit. copyToClipboard has the report
// composed, stores it and tells the user whether it arrived.
QString oneLine(const QString &text)
{
    // Besides control characters these are the line and paragraph separators and the bidirectional
    // controls, which could show a value in another order than it is stored.
    const auto mustEscape = [](char16_t c) {
        return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029
            || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
    };
    if (std::none_of(text.cbegin(), text.cend(), [&](QChar c) { return mustEscape(c.unicode()); }))
        return text;
    QString line;
    line.reserve(text.size() + 8);
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (!mustEscape(unit)) {
            line += c;
        } else if (unit == u'\t') {
            line += QLatin1Char(' ');
        } else if (unit == u'\n') {
            line += QLatin1String("\\n");
        } else if (unit == u'\r') {
            line += QLatin1String("\\r");
        } else if (unit == 0) {
            line += QLatin1String("\\0");
        } else if (unit < 0x100) {
            line += QString::asprintf("\\x%02X", unsigned(unit));
        } else {
            line += QString::asprintf("\\u%04X", unsigned(unit));
        }
    }
    return line;
}

// Works on a copy taken by value, so the caller's list keeps its raw text.
QList<InfoSection> oneLine(QList<InfoSection> sections)
{
    for (InfoSection &section : sections) {
        section.title = oneLine(section.title);
        for (auto &row : section.rows) {
            row.first = oneLine(row.first);
            row.second = oneLine(row.second);
        }
    }
    return sections;
}

QList<DriverSection> oneLine(QList<DriverSection> sections)
{
    for (DriverSection &section : sections) {
        section.title = oneLine(section.title);
        for (QString &line : section.lines)
            line = oneLine(line);
    }
    return sections;
}

QString report(const QString &productName, const QString &productVersion,
               const QString &releaseDate, const QList<InfoSection> &rawSections)
{
    // Only the sections are escaped; the product name, version and date go in as given.
    const QList<InfoSection> sections = oneLine(rawSections);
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

// Each encoded UTF-8 byte takes three characters: a line break becomes %0A, "é" becomes %C3%A9.
// The length must therefore be measured on the finished address, not on the text. mailbox goes in
// unencoded.
QString mailtoAddress(const QString &mailbox, const QString &subject, const QString &body)
{
    // toPercentEncoding leaves only letters, digits and "-._~" as they are;
    // "&", "=", "#", "%", "+" and line breaks all come out encoded.
    return QLatin1String("mailto:") + mailbox
        + QLatin1String("?subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject))
        + QLatin1String("&body=") + QString::fromLatin1(QUrl::toPercentEncoding(body));
}

int maxMailtoLength()
{
#ifdef Q_OS_WIN
    return 32767 - 1024;   // room for the rest of the command line
#else
    return 128 * 1024 - 1;   // and the argument's terminating zero
#endif
}

// mailLink does not touch the clipboard itself, so its caller has to see that the full report is
// there for this line to hold.
QString shortenedReportLine()
{
    return QStringLiteral("[The report is too long for a mail link and ends here. "
                          "The full report is on the clipboard: paste it here.]");
}

MailLink mailLink(const QString &mailbox, const QString &subject, const QString &report, int maxLength)
{
    const QString whole = mailtoAddress(mailbox, subject, mailBody(report));
    if (whole.size() <= maxLength)
        return {whole, false};

    // Whole lines only, as many as fit beside the closing line: the longer
    // the start, the longer the address, so the count is searched by halves.
    const QStringList lines = report.split(QLatin1Char('\n'));
    const auto addressWith = [&](int count) {
        const QString start = lines.mid(0, count).join(QLatin1Char('\n'));
        return mailtoAddress(mailbox, subject,
                             mailBody(start + QLatin1Char('\n') + shortenedReportLine() + QLatin1Char('\n')));
    };
    // fits is a count that passed the test, or 0, which is taken untested: maxLength must leave
    // room for the closing line alone. All lines together cannot fit, as the report was too long
    // even without the closing line. If 4 of 9 lines fit, the counts tried are 4, 6 and 5, and
    // fits ends at 4.
    int fits = 0;
    int tooMany = lines.size();
    while (tooMany - fits > 1) {
        const int count = (fits + tooMany) / 2;
        if (addressWith(count).size() <= maxLength)
            fits = count;
        else
            tooMany = count;
    }
    return {addressWith(fits), true};
}

// Quotes are escaped too, so no part can end its attribute early. The "&" in a mailto address is
// also escaped, and reading the HTML restores it.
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
    // Cleared first, so that an earlier copy of the same report cannot pass the comparison below
    // if the new text is refused.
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
    // Keeps the angle brackets around CTRL+V from being read as a tag.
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
