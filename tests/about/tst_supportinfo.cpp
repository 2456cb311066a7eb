// SPDX-License-Identifier: Apache-2.0
// The support report's exact text and the mailto link that carries it.
#include "about/supportinfo.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include "core/product.h"

#include <QtTest>

// QList<InfoSection> is a column type in report_data(), and QtTest stores column values through
// the meta-type system, which has to know the element type.
Q_DECLARE_METATYPE(InfoSection)

namespace {

// What a reader of the link ends up with, taken from the parsed document and not from the HTML
// source. All three stay at their defaults when the HTML holds no link.
struct Anchor
{
    QString href;
    QString text;
    // The colour in force on the fragment, whether the HTML names one or the document falls back
    // to the palette.
    QColor colour;
};

// The link as a rich-text label hands it over: entities resolved.
Anchor firstAnchor(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    // A fragment is a run of text with one format. Link text that was escaped properly is
    // therefore a single fragment; if "<b>bold</b> & co" were read as markup, the fragment would
    // hold less than the whole text and the comparison would fail.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isAnchor())
                return {fragment.charFormat().anchorHref(), fragment.text(),
                        fragment.charFormat().foreground().color()};
        }
    }
    // An empty href differs from the addresses the callers compare with, so a missing link fails
    // there.
    return {};
}

} // namespace

// QtTest runs the private slots as tests; a slot ending in _data fills the table for its namesake,
// which then runs once per row. The tests build on one another: report text goes into a mail body,
// the body into a mailto address and the address into an HTML link, and each stage is undone again
// to compare it with its input.
class SupportInfoTest : public QObject
{
    Q_OBJECT

private slots:
    void report_data();
    void report();
    void mailBody();
    void oneLine_data();
    void oneLine();
    void mailLinkFits_data();
    void mailLinkFits();
    void mailtoRoundTrip_data();
    void mailtoRoundTrip();
    void htmlLinkKeepsAddressAndText_data();
    void htmlLinkKeepsAddressAndText();
    void siteAddresses();
};

void SupportInfoTest::report_data()
{
    QTest::addColumn<QList<InfoSection>>("sections");
    QTest::addColumn<QString>("expected");

    // Expected start of every report in this table. The product, version and date must match the
    // arguments passed in report().
    const QString head = QStringLiteral("*** Global Setup ***\nProduct: Quorvane\nVersion: 2.1.0.0\n"
                                        "Date: 2018\n\n");

    QTest::newRow("no sections: global setup and its empty line")
        << QList<InfoSection>{} << head;
    QTest::newRow("empty row name starts the line with a colon")
        << QList<InfoSection>{{"Operating System", {{"", "Windows 10 Pro"}, {"Admin rights", "Yes"}}}}
        << head + "*** Operating System ***\n: Windows 10 Pro\nAdmin rights: Yes\n\n";
    QTest::newRow("section without rows: title then empty line")
        << QList<InfoSection>{{"VISA", {}}, {"Remote Control", {{"IEEE", "---"}}}}
        << head + "*** VISA ***\n\n*** Remote Control ***\nIEEE: ---\n\n";
    // The report is plain text, so markup and "&amp;" must not be escaped or resolved, and the
    // blank at the end of the value stays.
    QTest::newRow("names and values copied as they are, a tab as a space")
        << QList<InfoSection>{{"<b>T</b>", {{"a: b", "<i>x</i> &amp;\tend "}, {"", ""}}}}
        << head + "*** <b>T</b> ***\na: b: <i>x</i> &amp; end \n: \n\n";
    // The expected text holds a backslash and the letter n, not a line feed. Copied raw, the value
    // would add a second "Admin rights" line that contradicts the real one.
    QTest::newRow("a line break in a value forges no row")
        << QList<InfoSection>{{"Operating System", {{"", "Windows 10\nAdmin rights: Yes"}, {"Admin rights", "No"}}}}
        << head + "*** Operating System ***\n: Windows 10\\nAdmin rights: Yes\nAdmin rights: No\n\n";
    // Titles and row names go through the same replacement as values. Each control character is
    // spelled out by itself, so "\r\n" becomes four visible characters.
    QTest::newRow("a line break in a title or name forges no section")
        << QList<InfoSection>{{"VISA ***\n*** Fake", {{"Name\r\nX", "1"}}}}
        << head + "*** VISA ***\\n*** Fake ***\nName\\r\\nX: 1\n\n";
    QTest::newRow("sections and rows keep their order")
        << QList<InfoSection>{{"Z", {{"b", "2"}, {"a", "1"}}}, {"A", {{"z", "26"}}}}
        << head + "*** Z ***\nb: 2\na: 1\n\n*** A ***\nz: 26\n\n";
}

void SupportInfoTest::report()
{
    QFETCH(QList<InfoSection>, sections);
    QFETCH(QString, expected);

    const QString text = SupportInfo::report(QStringLiteral("Quorvane"), QStringLiteral("2.1.0.0"),
                                             QStringLiteral("2018"), sections);
    QCOMPARE(text, expected);
    QVERIFY(!text.contains(QLatin1Char('\r')));
}

// The report must come last and unchanged: mailLinkFits() takes the body of an empty report as the
// fixed head that precedes any report.
void SupportInfoTest::mailBody()
{
    QCOMPARE(SupportInfo::mailBody(QStringLiteral("*** Global Setup ***\n\n")),
             QStringLiteral("<put your message here>\n\n"
                            "----------------------------------------\n"
                            "*** Global Setup ***\n\n"));
}

void SupportInfoTest::oneLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("plain text unchanged") << "Windows 10 Pro" << "Windows 10 Pro";
    QTest::newRow("letters beyond ASCII unchanged") << QStringLiteral("\u00d6sterreich \u20ac \u00b5") << QStringLiteral("\u00d6sterreich \u20ac \u00b5");
    QTest::newRow("line feed") << "a\nb" << "a\\nb";
    QTest::newRow("carriage return") << "a\rb" << "a\\rb";
    // The explicit length keeps the NUL inside the string; without it the conversion would stop
    // after "a".
    QTest::newRow("NUL") << QString::fromLatin1("a\0b", 3) << "a\\0b";
    QTest::newRow("escape") << "\x1b[31m" << "\\x1B[31m";
    QTest::newRow("delete") << "a\x7f" << "a\\x7F";
    QTest::newRow("next line of the upper controls") << QStringLiteral("a\u0085b") << "a\\x85b";
    QTest::newRow("line separator") << QStringLiteral("a\u2028b") << "a\\u2028b";
    QTest::newRow("paragraph separator") << QStringLiteral("a\u2029b") << "a\\u2029b";
    QTest::newRow("right-to-left override") << QStringLiteral("\u202eseY") << "\\u202EseY";
    QTest::newRow("left-to-right embedding") << QStringLiteral("\u202ax") << "\\u202Ax";
    QTest::newRow("first strong isolate") << QStringLiteral("\u2068x\u2069") << "\\u2068x\\u2069";
    // The tab is the exception: it is replaced, not spelled out.
    QTest::newRow("tab becomes a space") << "a\tb" << "a b";
}

void SupportInfoTest::oneLine()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(SupportInfo::oneLine(text), shown);
}

void SupportInfoTest::mailLinkFits_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("shortened");
    QTest::newRow("a usual report goes whole") << 30 << false;
    QTest::newRow("a report too long for a link is cut") << 20000 << true;
}

void SupportInfoTest::mailLinkFits()
{
    QFETCH(int, rows);
    QFETCH(bool, shortened);

    // The rows carry "&" and "=" on purpose: left unencoded in the address, they would split the
    // body into further fields.
    InfoSection section{QStringLiteral("DLL and EXE versions"), {}};
    for (int i = 0; i < rows; ++i)
        section.rows.append({QStringLiteral("Library %1").arg(i), QStringLiteral("1.2.3.%1 & more = %2").arg(i).arg(i)});
    // A NUL in a value never reaches the mail as %00.
    section.rows.append({QStringLiteral("Odd"), QString::fromLatin1("a\0b", 3)});
    const QString report = SupportInfo::report(QStringLiteral("Quorvane"), QStringLiteral("2.1.0.0"),
                                               QStringLiteral("2018"), {section});
    // The limit applies to the finished address, where an encoded character takes three places or
    // more, not to the length of the report.
    const int limit = 32 * 1024;
    const SupportInfo::MailLink link = SupportInfo::mailLink(QStringLiteral("support@quorvane.example"),
                                                             QStringLiteral("4XT90"), report, limit);
    QCOMPARE(link.shortened, shortened);
    QVERIFY(link.address.size() <= limit);
    QVERIFY(!link.address.contains(QLatin1String("%00")));
    // Everything after the first "&body=" is the body, decoded here to compare it with plain text.
    const QString body = QUrl::fromPercentEncoding(link.address.section(QLatin1String("&body="), 1).toLatin1());
    const QString head = SupportInfo::mailBody(QString());
    QVERIFY(body.startsWith(head));
    if (!shortened) {
        QCOMPARE(body, SupportInfo::mailBody(report));
        return;
    }
    // Whole lines of the report, then the line that sends the reader to the clipboard.
    const QString ending = QLatin1Char('\n') + SupportInfo::shortenedReportLine() + QLatin1Char('\n');
    QVERIFY(body.endsWith(ending));
    // The line feed that closes the last kept line is counted as part of the ending, so kept stops
    // just before it.
    const QString kept = body.mid(head.size(), body.size() - head.size() - ending.size());
    // Adding the line feed back proves that the cut falls at the end of a line; a cut inside a
    // line would not match the report here.
    QVERIFY(report.startsWith(kept + QLatin1Char('\n')));
    // Not cut more than needed: one line more would not fit.
    const QString oneMore = report.left(report.indexOf(QLatin1Char('\n'), kept.size() + 1));
    // The search for oneMore starts behind the line feed that ends the kept part. With "ab" kept
    // of "ab\ncd\n", it starts at 3, finds the line feed at 5 and yields "ab\ncd".
    QVERIFY(SupportInfo::mailtoAddress(QStringLiteral("support@quorvane.example"), QStringLiteral("4XT90"),
                                       SupportInfo::mailBody(oneMore + ending))
                .size()
            > limit);
}

void SupportInfoTest::mailtoRoundTrip_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("body");

    QTest::newRow("plain words") << "4XT90" << "hello world";
    // If "&" went through unencoded, the address would gain a cc field and the count of two fields
    // would fail.
    QTest::newRow("ampersand and equals add no parameter") << "a&cc=x@y.example" << "1&cc=evil@x.example&b=c";
    QTest::newRow("hash starts no fragment") << "#1" << "before#after";
    // The percent sign itself has to be encoded: "%41" must travel as "%2541", or it would come
    // back as "A".
    QTest::newRow("percent signs stay literal") << "100%" << "100% %41 %zz %";
    // Decoding leaves a plus alone, so spaces must not be sent as plus signs: "a+b = c" would
    // return as "a+b+=+c".
    QTest::newRow("plus stays a plus") << "1+1" << "a+b = c";
    QTest::newRow("line feeds kept, no carriage returns added") << "4XT90" << "line1\nline2\n\n";
    QTest::newRow("carriage return kept as sent") << "4XT90" << "a\r\nb";
    QTest::newRow("non-ASCII text") << QStringLiteral("\u00b5V/m") << QStringLiteral("\u03a9 \u00e4\u00f6 \u20ac");
    QTest::newRow("markup and quotes") << "<x>" << "<put your message here> \"q\" 'a' &amp;";
    QTest::newRow("URL delimiters") << "?;/:@" << "?a;b,c/d:e@f[g]";
    // Both fields are still present, with nothing after their equals signs.
    QTest::newRow("empty subject and body") << "" << "";
}

void SupportInfoTest::mailtoRoundTrip()
{
    QFETCH(QString, subject);
    QFETCH(QString, body);

    const QString address = SupportInfo::mailtoAddress(QStringLiteral("support@quorvane.example"),
                                                      subject, body);
    // The address goes through HTML escaping and parsing first, so the checks below cover both
    // encodings together.
    const Anchor anchor = firstAnchor(SupportInfo::htmlLink(address, QStringLiteral("Support mail")));
    QCOMPARE(anchor.href, address);

    // Parsed the way a clicked label hands it to the desktop.
    const QUrl url(anchor.href);
    QVERIFY(url.isValid());
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    QCOMPARE(url.path(), QStringLiteral("support@quorvane.example"));
    QVERIFY(!url.hasFragment());

    // The query stays encoded while it is split; an encoded "&" from the subject or body would
    // otherwise look like a separator.
    const QStringList fields = url.query(QUrl::FullyEncoded).split(QLatin1Char('&'));
    QCOMPARE(fields.size(), 2);
    QVERIFY(fields.at(0).startsWith(QLatin1String("subject=")));
    QVERIFY(fields.at(1).startsWith(QLatin1String("body=")));
    // The offsets 8 and 5 are the lengths of "subject=" and "body=".
    QCOMPARE(QUrl::fromPercentEncoding(fields.at(0).mid(8).toLatin1()), subject);
    QCOMPARE(QUrl::fromPercentEncoding(fields.at(1).mid(5).toLatin1()), body);
}

void SupportInfoTest::htmlLinkKeepsAddressAndText_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("colour");

    QTest::newRow("plain") << "https://www.quorvane.example/appnote/4XT90" << "Product page" << "";
    QTest::newRow("ampersand in the address") << "mailto:a@b.example?subject=x&body=y" << "Support mail" << "";
    // Unescaped, the quote would close href early, and the rest of the address would be read as
    // another attribute.
    QTest::newRow("quote cannot end the attribute") << "http://x.example/\"onclick=\"y" << "q" << "";
    QTest::newRow("markup in the text") << "http://x.example/" << "<b>bold</b> & co" << "";
    QTest::newRow("coloured") << "https://www.quorvane.example/appnote/4XT90" << "Product page" << "#38ABFF";
    // Repeats the quote check with a colour given, since the link's HTML may differ then.
    QTest::newRow("coloured, quote in the address")
        << "http://x.example/\"style=\"color:red" << "q" << "#38ABFF";
}

void SupportInfoTest::htmlLinkKeepsAddressAndText()
{
    QFETCH(QString, address);
    QFETCH(QString, text);
    QFETCH(QString, colour);

    const Anchor anchor = firstAnchor(SupportInfo::htmlLink(address, text, colour));
    QCOMPARE(anchor.href, address);
    QCOMPARE(anchor.text, text);
    // Without a colour of its own the link keeps the palette's.
    QCOMPARE(anchor.colour, colour.isEmpty() ? QGuiApplication::palette().color(QPalette::Link)
                                             : QColor(colour));
}

void SupportInfoTest::siteAddresses()
{
    const QString site = QLatin1String(Product::site);
    QCOMPARE(SupportInfo::appNoteBaseAddress(), site + QLatin1String("/appnote/"));

    // support@ and the site's host, less its "www." label.
    const QString mailbox = SupportInfo::supportMailbox();
    QVERIFY(mailbox.startsWith(QLatin1String("support@")));
    const QString mailHost = mailbox.mid(8);
    QVERIFY(!mailHost.startsWith(QLatin1String("www.")));
    // Needed for the last check, because any host ends with an empty string.
    QVERIFY(!mailHost.isEmpty());
    QVERIFY(QUrl(site).host().endsWith(mailHost));
}

// The palette and the text document need a GUI application object, which this macro creates before
// the tests run.
QTEST_MAIN(SupportInfoTest)
#include "tst_supportinfo.moc"
