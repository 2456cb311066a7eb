// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "about/osinfo.h"

#include <QList>
#include <QString>

#include <functional>

// The support report that users paste into a mail to the maker's support,
// and the two ways it leaves the About window: the clipboard and a mailto
// link. Kept apart from the window so the exact texts can be checked alone.
namespace SupportInfo {

// A text read from the machine, made one line of plain text: line breaks
// ("\n", "\r", U+2028, U+2029), the other control characters and the
// bidirectional overrides and isolates (U+202A–U+202E, U+2066–U+2069) show
// as escapes ("\\n", "\\x1B", "\\u202E"), a tab as a space. A value that
// held them could otherwise add lines of its own to the About window and
// the report ("Admin rights: Yes") or turn the text after it around.
QString oneLine(const QString &text);

// The sections with every title, name, value and line made oneLine().
QList<InfoSection> oneLine(QList<InfoSection> sections);
QList<DriverSection> oneLine(QList<DriverSection> sections);

// The report: a "Global Setup" block with the product's name, version and
// date, then every section with its rows, each block followed by an empty
// line. Lines end in "\n" on every platform; nothing is aligned, and what
// the sections hold is made oneLine().
QString report(const QString &productName, const QString &productVersion,
               const QString &releaseDate, const QList<InfoSection> &sections);

// The maker's application-note address, ending in "/appnote/"; the product
// page is this address followed by the application-note identifier.
QString appNoteBaseAddress();

// The support mailbox: "support@" and the site's host without "www.".
QString supportMailbox();

// The text of a new support mail: a line for the user's own words, a blank
// line, a rule of forty hyphens and the report.
QString mailBody(const QString &report);

// A "mailto:" address whose subject and body, once percent-decoded, are
// exactly the given texts: every character outside the unreserved set is
// encoded, so nothing in the report can end a value or add a parameter.
QString mailtoAddress(const QString &mailbox, const QString &subject, const QString &body);

// The longest "mailto:" address the desktop hands to the mail program in
// one piece: one argument of xdg-open on Linux holds at most 128 KiB, the
// command line of ShellExecute on Windows 32 Ki characters.
int maxMailtoLength();

// The support mail's address. When the whole report makes it longer than
// maxLength, the report is cut after as many whole lines as fit, followed by
// a line that says the full report is on the clipboard, and shortened is set:
// the caller puts it there when the link is used.
struct MailLink
{
    QString address;
    bool shortened = false;
};
MailLink mailLink(const QString &mailbox, const QString &subject, const QString &report,
                  int maxLength = maxMailtoLength());

// The line that ends a shortened report.
QString shortenedReportLine();

// An HTML anchor showing text (escaped) and pointing at address (escaped for
// the attribute), for a rich-text label. A colour ("#38ABFF"), when given,
// replaces the palette's link colour, which rich text cannot otherwise change.
QString htmlLink(const QString &address, const QString &text, const QString &colour = QString());

// The confirmation shown after a copy; two lines, meant as plain text.
QString copyConfirmationText();
// What is shown instead when the clipboard does not hold the report after
// the copy; plain text as well.
QString copyFailureText();

// Clears the clipboard, puts the freshly composed report on it and tells the
// user in a modal message box that has no parent: the confirmation when the
// clipboard then holds the report, the failure text (with a warning icon)
// when it does not. The report is composed after the clear, so it is as
// current as the click.
void copyToClipboard(const std::function<QString()> &composeReport);

} // namespace SupportInfo
