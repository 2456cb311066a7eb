// SPDX-License-Identifier: Apache-2.0
// The Windows calls besides the registry and version resources, as answered
// on this system: the code page of their texts, file search in the prefix's
// drive C:, the system folders, the ctime text and the administrator check.

#include "about/platform/winapi.h"
#include "about/windowsosinfo.h"
#include "prefixfixture.h"

#include <QtTest>

#include <cerrno>
#include <unistd.h>

namespace {

// Result of one complete search; the two lists run in parallel, one entry each per file found.
struct Found
{
    QByteArrayList names; // as the calls give them, in the code page
    QList<bool> directories;
};

Found findAll(const QByteArray &pattern)
{
    Found found;
    winapi::FindData data{};
    const winapi::Handle search = winapi::FindFirstFileA(pattern.constData(), &data);
    // No match and a failed search both give empty lists, and there is no handle to close.
    if (search == winapi::InvalidHandleValue)
        return found;
    // The first call has already filled data with a result, so it is stored before the next one is
    // asked for.
    do {
        found.names << QByteArray(data.fileName);
        found.directories << ((data.fileAttributes & winapi::FileAttributeDirectory) != 0);
    } while (winapi::FindNextFileA(search, &data));
    winapi::FindClose(search);
    return found;
}

// The "Admin rights" row of the system information.
QString adminRights()
{
    // The information is gathered anew on each call, which administrators() relies on when it
    // changes the effective user between two calls.
    for (const InfoSection &section : WindowsOSInfo().systemInformation()) {
        for (const auto &row : section.rows) {
            if (section.title == QLatin1String("Operating System")
                && row.first == QLatin1String("Admin rights"))
                return row.second;
        }
    }
    // Equal to neither "Yes" nor "No", so a missing row fails the comparison instead of passing
    // for an answer.
    return QStringLiteral("(no such row)");
}

} // namespace

// The tests call the functions directly and compare bytes, lengths and return codes. The file
// searches run on a folder tree made afresh for each row, while adminRights() reaches the
// membership check through the system information built on it.
class TestWinApi : public QObject
{
    Q_OBJECT

private slots:
    void codePage_data();
    void codePage();
    void codePageLacks();
    void everyByteRoundTrips();
    void fileSearch_data();
    void fileSearch();
    void directories();
    void ctimeText_data();
    void ctimeText();
    void administrators();
    void translationKey();
};

// Each row is checked in both directions, so the two columns must determine each other.
void TestWinApi::codePage_data()
{
    QTest::addColumn<QByteArray>("ansi");
    QTest::addColumn<QString>("text");

    QTest::newRow("ASCII") << QByteArray("Ov*.dll") << QStringLiteral("Ov*.dll");
    QTest::newRow("letters of Latin-1")
        << QByteArray("\xd6sterreich, Caf\xe9") << QStringLiteral("\u00d6sterreich, Caf\u00e9");
    // Byte 0x80 is the euro sign U+20AC here, whereas a Latin-1 conversion would give the control
    // character U+0080.
    QTest::newRow("signs where Latin-1 has control characters")
        << QByteArray("\x80 \x99 \x9f \x8c") << QStringLiteral("\u20ac \u2122 \u0178 \u0152");
    QTest::newRow("bytes the code page leaves undefined: the control characters of their value")
        << QByteArray("\x81\x8d\x8f\x90\x9d") << QStringLiteral("\u0081\u008d\u008f\u0090\u009d");
    // Both sides give a length of 3; a conversion that stops at the zero would lose the last
    // letter.
    QTest::newRow("zeros inside") << QByteArray("a\0\xe9", 3)
                                  << QString::fromUtf16(u"a\0\u00e9", 3);
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestWinApi::codePage()
{
    QFETCH(QByteArray, ansi);
    QFETCH(QString, text);

    QCOMPARE(QString::fromStdU16String(winapi::ansiToUtf16(ansi.constData(), size_t(ansi.size()))),
             text);
    const std::string back = winapi::utf16ToAnsi(text.toStdU16String());
    QCOMPARE(QByteArray(back.data(), int(back.size())), ansi);
}

void TestWinApi::codePageLacks()
{
    // Each unit without a byte, each half of a surrogate pair too.
    const std::string ansi = winapi::utf16ToAnsi(u"\u0416\u4e2d \U0001D11E \uFFFD!");
    // The first two characters give a mark each, U+1D11E gives two as it takes two UTF-16 units,
    // and U+FFFD one; the spaces and "!" pass unchanged.
    QCOMPARE(QByteArray(ansi.data(), int(ansi.size())), QByteArray("?? ?? ?!"));
}

void TestWinApi::everyByteRoundTrips()
{
    // A name handed out by the calls is found again by its bytes only if
    // they read as one character each and write back the same.
    for (int byte = 0; byte < 256; ++byte) {
        const char ansi = char(byte);
        // Byte 0 is in the loop too, so the length is passed and not taken from a terminating
        // zero.
        const std::u16string text = winapi::ansiToUtf16(&ansi, 1);
        QCOMPARE(int(text.size()), 1);
        QCOMPARE(winapi::utf16ToAnsi(text), std::string(1, ansi));
    }
}

void TestWinApi::fileSearch_data()
{
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QByteArrayList>("names");

    // Sorted by the upper-cased names: "." < "A" < "B" < "D" < "_".
    const QByteArrayList ovDlls = {"OVa.DLL", "ovB.dll", "Ovdir.dll", "Ov_c.dll"};
    // The order depends on upper-casing: "_" comes after "D" but before "d", so lower-cased names
    // would put Ov_c.dll first.
    QTest::newRow("prefix and extension, without case") << QByteArray("C:\\Dir\\Ov*.dll") << ovDlls;
    QTest::newRow("folder named without case, forward slashes")
        << QByteArray("c:/dIR/oV*.DLL") << ovDlls;
    // The first ".." leads from Dir to the root of the drive; the second cannot go higher and
    // stays there.
    QTest::newRow("dot parts resolved") << QByteArray("C:\\Dir\\.\\..\\..\\Dir\\Ov*.dll") << ovDlls;
    // The dot in this pattern demands none in the name, as "readme" shows.
    QTest::newRow("*.* is everything")
        << QByteArray("C:\\Dir\\*.*")
        << QByteArrayList{"Ov.txt",   "OVa.DLL", "ovB.dll", "Ovdir.dll",
                          "Ov_c.dll", "readme",  "zz.dll"};
    // Each question mark stands for one character, so Ovdir.dll and Ov_c.dll are too long, and
    // zz.dll lacks the "v".
    QTest::newRow("question marks")
        << QByteArray("C:\\Dir\\?v?.dll") << QByteArrayList{"OVa.DLL", "ovB.dll"};
    QTest::newRow("star in the middle")
        << QByteArray("C:\\Dir\\o*c*") << QByteArrayList{"Ov_c.dll"};
    // The result carries the spelling on disk, not that of the pattern.
    QTest::newRow("a name without wildcards")
        << QByteArray("C:\\Dir\\OVB.DLL") << QByteArrayList{"ovB.dll"};
    QTest::newRow("nothing matches") << QByteArray("C:\\Dir\\Xy*.dll") << QByteArrayList();
    QTest::newRow("missing folder") << QByteArray("C:\\Nowhere\\*") << QByteArrayList();
    QTest::newRow("relative path") << QByteArray("---bin\\Ov*.dll") << QByteArrayList();
    QTest::newRow("another drive") << QByteArray("D:\\Dir\\*") << QByteArrayList();
    QTest::newRow("pattern is a folder path") << QByteArray("C:\\Dir\\") << QByteArrayList();

    // Names outside ASCII: UTF-8 on the host, in code page 1252 in the calls;
    // sorted by their UTF-16 units, U+0416 before U+20AC.
    QTest::newRow("names come out in the code page")
        << QByteArray("C:\\\xc4pfel\\*.dll")
        << QByteArrayList{"Caf\xe9.dll", "Ov?.dll", "Ov\x80.dll"};
    // Case is ignored beyond ASCII as well: bytes E4 and C9 in the pattern find names holding C4
    // and E9.
    QTest::newRow("a pattern in the code page, without case")
        << QByteArray("C:\\\xe4PFEL\\CAF\xc9*") << QByteArrayList{"Caf\xe9.dll"};
    // In the code page the bytes C3 A9 are two separate characters, so they do not match the
    // single letter E9.
    QTest::newRow("the UTF-8 spelling is another name")
        << QByteArray("C:\\\xc4pfel\\Caf\xc3\xa9*") << QByteArrayList();
    // A name handed out with a question mark works as a wildcard when used as a pattern, so it
    // finds the file with the euro sign too.
    QTest::newRow("a letter the code page lacks comes out as a question mark")
        << QByteArray("C:\\\xc4pfel\\Ov?.dll") << QByteArrayList{"Ov?.dll", "Ov\x80.dll"};
}

void TestWinApi::fileSearch()
{
    QFETCH(QByteArray, pattern);
    QFETCH(QByteArrayList, names);

    PrefixFixture prefix;
    // Created out of order, so that the sorted result must come from the search.
    for (const char *name : {"ovB.dll", "OVa.DLL", "Ov_c.dll", "zz.dll", "Ov.txt", "readme"})
        QVERIFY(prefix.writeDriveC(QStringLiteral("Dir/") + QLatin1String(name), "x"));
    // A folder whose name ends like a library's: it matches the patterns, and only its attribute
    // tells it from the files.
    QVERIFY(prefix.makeDriveCDir(QStringLiteral("Dir/Ovdir.dll")));
    for (const char *name : {"Caf\u00e9.dll", "Ov\u20ac.dll", "Ov\u0416.dll"})
        QVERIFY(prefix.writeDriveC(QStringLiteral("\u00c4pfel/") + QString::fromUtf8(name), "x"));

    const Found found = findAll(pattern);
    QCOMPARE(found.names, names);
    // The flag must be set for the folder and clear for every file found.
    for (int i = 0; i < found.names.size(); ++i)
        QCOMPARE(found.directories.at(i), found.names.at(i) == "Ovdir.dll");
}

void TestWinApi::directories()
{
    char buffer[255];
    // On success the result is the length without the terminating zero: "C:\windows\system32" has
    // 19 characters.
    QCOMPARE(winapi::GetSystemDirectoryA(buffer, sizeof buffer), winapi::Uint(19));
    QCOMPARE(QByteArray(buffer), QByteArray("C:\\windows\\system32"));
    QCOMPARE(winapi::GetWindowsDirectoryA(buffer, sizeof buffer), winapi::Uint(10));
    QCOMPARE(QByteArray(buffer), QByteArray("C:\\windows"));

    // Too small for the zero: the size it needs, and nothing written.
    char small[10] = {'u', 0};
    // The path has 10 characters and needs 11 bytes with its zero, so a buffer of 10 is one short.
    // On failure the result counts the zero, unlike on success.
    QCOMPARE(winapi::GetWindowsDirectoryA(small, sizeof small), winapi::Uint(11));
    QCOMPARE(small[0], 'u');
}

void TestWinApi::ctimeText_data()
{
    QTest::addColumn<qint64>("time");
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<int>("bufferSize");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("text");

    // The smallest buffer that works: 24 characters, the line feed and the zero make 26.
    QTest::newRow("UTC") << qint64(317441035) << QByteArray("UTC0") << 26 << 0
                         << QByteArray("Wed Jan 23 02:03:55 1980\n");
    // In a POSIX zone string a minus sign means east of UTC: 05:20 becomes 10:50. The time also
    // exceeds a signed 32-bit number.
    QTest::newRow("local time east of UTC") << qint64(3000000000) << QByteArray("XYZ-5:30") << 255
                                            << 0 << QByteArray("Sat Jan 24 10:50:00 2065\n");
    // Three hours behind UTC moves 02:03:55 back to 23:03:55 on the day before.
    QTest::newRow("local time west of UTC") << qint64(317441035) << QByteArray("XYZ+3") << 255
                                            << 0 << QByteArray("Tue Jan 22 23:03:55 1980\n");
    QTest::newRow("one-digit day padded with a zero, as the Windows run-time writes it")
        << qint64(4294967295) << QByteArray("UTC0") << 255 << 0
        << QByteArray("Sun Feb 07 06:28:15 2106\n");
    // One byte less than the text needs. The expected empty text means that a zero was written at
    // the start of the buffer.
    QTest::newRow("buffer too small") << qint64(0) << QByteArray("UTC0") << 25 << EINVAL
                                      << QByteArray();
    QTest::newRow("before 1970") << qint64(-1) << QByteArray("UTC0") << 255 << EINVAL
                                 << QByteArray();
    // The first second of the year 3001 in UTC.
    QTest::newRow("after the year 3000") << qint64(32535216000) << QByteArray("UTC0") << 255
                                         << EINVAL << QByteArray();
}

void TestWinApi::ctimeText()
{
    QFETCH(qint64, time);
    QFETCH(QByteArray, zone);
    QFETCH(int, bufferSize);
    QFETCH(int, result);
    QFETCH(QByteArray, text);

    TimeZone timeZone(zone);
    // The filling lets a buffer left untouched show up as "uuu..." instead of an empty text.
    QByteArray buffer(bufferSize, 'u');
    const winapi::Time64 seconds = time;
    QCOMPARE(winapi::_ctime64_s(buffer.data(), size_t(buffer.size()), &seconds), result);
    QCOMPARE(QByteArray(buffer.constData()), text);
}

void TestWinApi::administrators()
{
    // The membership answer follows the effective user; as root the test
    // also drops to another user for a moment to see the other answer.
    PrefixFixture prefix;
    if (geteuid() == 0) {
        QCOMPARE(adminRights(), QStringLiteral("Yes"));
        QCOMPARE(seteuid(65534), 0);
        const QString dropped = adminRights();
        // The effective user is restored before the answer is compared, because a failing QCOMPARE
        // leaves the function at once and later tests would run as the other user.
        QCOMPARE(seteuid(0), 0);
        QCOMPARE(dropped, QStringLiteral("No"));
    } else {
        QCOMPARE(adminRights(), QStringLiteral("No"));
    }

    // Any other group is no membership, though the check works.
    const winapi::SidIdentifierAuthority nt = {{0, 0, 0, 0, 0, 5}};
    winapi::Sid users = nullptr;
    // The 2 says how many of the eight numbers that follow count: 32 and 545. The zeros only fill
    // the remaining places.
    QVERIFY(winapi::AllocateAndInitializeSid(&nt, 2, 32, 545, 0, 0, 0, 0, 0, 0, &users));
    // Starts as 1, so the 0 expected below must have been written by the call.
    winapi::Bool member = 1;
    QVERIFY(winapi::CheckTokenMembership(nullptr, users, &member));
    QCOMPARE(member, winapi::Bool(0));
    winapi::FreeSid(users);

    winapi::Sid tooLong = nullptr;
    // A SID built by this call holds at most eight sub-authorities, so a count of nine must be
    // refused.
    QVERIFY(!winapi::AllocateAndInitializeSid(&nt, 9, 0, 0, 0, 0, 0, 0, 0, 0, &tooLong));
}

void TestWinApi::translationKey()
{
    char key[16];
    // Each number takes four upper-case hex digits: 0x409 gives "0409" and 1200 gives "04B0". The
    // result counts these 8 characters without the zero.
    QCOMPARE(winapi::wsprintfA(key, "%04X%04X", 0x409u, 1200u), 8);
    QCOMPARE(QByteArray(key), QByteArray("040904B0"));
}

// No test here needs a GUI, so a core application object is enough and no display is required.
QTEST_GUILESS_MAIN(TestWinApi)
#include "tst_winapi.moc"
