// SPDX-License-Identifier: Apache-2.0
// The Windows calls besides the registry and version resources, as answered
// on this system: file search in the prefix's drive C:, the system folders,
// the ctime text and the administrator check.

#include "about/platform/winapi.h"
#include "about/windowsosinfo.h"
#include "prefixfixture.h"

#include <QtTest>

#include <cerrno>
#include <unistd.h>

namespace {

struct Found
{
    QStringList names;
    QList<bool> directories;
};

Found findAll(const QByteArray &pattern)
{
    Found found;
    winapi::FindData data{};
    const winapi::Handle search = winapi::FindFirstFileA(pattern.constData(), &data);
    if (search == winapi::InvalidHandleValue)
        return found;
    do {
        found.names << QString::fromUtf8(data.fileName);
        found.directories << ((data.fileAttributes & winapi::FileAttributeDirectory) != 0);
    } while (winapi::FindNextFileA(search, &data));
    winapi::FindClose(search);
    return found;
}

// The "Admin rights" row of the system information.
QString adminRights()
{
    for (const InfoSection &section : WindowsOSInfo().systemInformation()) {
        for (const auto &row : section.rows) {
            if (section.title == QLatin1String("Operating System")
                && row.first == QLatin1String("Admin rights"))
                return row.second;
        }
    }
    return QStringLiteral("(no such row)");
}

} // namespace

class TestWinApi : public QObject
{
    Q_OBJECT

private slots:
    void fileSearch_data();
    void fileSearch();
    void directories();
    void ctimeText_data();
    void ctimeText();
    void administrators();
    void translationKey();
};

void TestWinApi::fileSearch_data()
{
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QStringList>("names");

    // Sorted by the upper-cased names: "." < "A" < "B" < "D" < "_".
    const QStringList ovDlls = {"OVa.DLL", "ovB.dll", "Ovdir.dll", "Ov_c.dll"};
    QTest::newRow("prefix and extension, without case") << QByteArray("C:\\Dir\\Ov*.dll") << ovDlls;
    QTest::newRow("folder named without case, forward slashes")
        << QByteArray("c:/dIR/oV*.DLL") << ovDlls;
    QTest::newRow("dot parts resolved") << QByteArray("C:\\Dir\\.\\..\\..\\Dir\\Ov*.dll") << ovDlls;
    QTest::newRow("*.* is everything")
        << QByteArray("C:\\Dir\\*.*")
        << QStringList{"Ov.txt", "OVa.DLL", "ovB.dll", "Ovdir.dll", "Ov_c.dll", "readme", "zz.dll"};
    QTest::newRow("question marks") << QByteArray("C:\\Dir\\?v?.dll")
                                    << QStringList{"OVa.DLL", "ovB.dll"};
    QTest::newRow("star in the middle") << QByteArray("C:\\Dir\\o*c*") << QStringList{"Ov_c.dll"};
    QTest::newRow("a name without wildcards") << QByteArray("C:\\Dir\\OVB.DLL")
                                              << QStringList{"ovB.dll"};
    QTest::newRow("nothing matches") << QByteArray("C:\\Dir\\Xy*.dll") << QStringList();
    QTest::newRow("missing folder") << QByteArray("C:\\Nowhere\\*") << QStringList();
    QTest::newRow("relative path") << QByteArray("---bin\\Ov*.dll") << QStringList();
    QTest::newRow("another drive") << QByteArray("D:\\Dir\\*") << QStringList();
    QTest::newRow("pattern is a folder path") << QByteArray("C:\\Dir\\") << QStringList();
}

void TestWinApi::fileSearch()
{
    QFETCH(QByteArray, pattern);
    QFETCH(QStringList, names);

    PrefixFixture prefix;
    for (const char *name : {"ovB.dll", "OVa.DLL", "Ov_c.dll", "zz.dll", "Ov.txt", "readme"})
        QVERIFY(prefix.writeDriveC(QStringLiteral("Dir/") + QLatin1String(name), "x"));
    QVERIFY(prefix.makeDriveCDir(QStringLiteral("Dir/Ovdir.dll")));

    const Found found = findAll(pattern);
    QCOMPARE(found.names, names);
    for (int i = 0; i < found.names.size(); ++i)
        QCOMPARE(found.directories.at(i), found.names.at(i) == QLatin1String("Ovdir.dll"));
}

void TestWinApi::directories()
{
    char buffer[255];
    QCOMPARE(winapi::GetSystemDirectoryA(buffer, sizeof buffer), winapi::Uint(19));
    QCOMPARE(QByteArray(buffer), QByteArray("C:\\windows\\system32"));
    QCOMPARE(winapi::GetWindowsDirectoryA(buffer, sizeof buffer), winapi::Uint(10));
    QCOMPARE(QByteArray(buffer), QByteArray("C:\\windows"));

    // Too small for the zero: the size it needs, and nothing written.
    char small[10] = {'u', 0};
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

    QTest::newRow("UTC") << qint64(317441035) << QByteArray("UTC0") << 26 << 0
                         << QByteArray("Wed Jan 23 02:03:55 1980\n");
    QTest::newRow("local time east of UTC") << qint64(3000000000) << QByteArray("XYZ-5:30") << 255
                                            << 0 << QByteArray("Sat Jan 24 10:50:00 2065\n");
    QTest::newRow("local time west of UTC") << qint64(317441035) << QByteArray("XYZ+3") << 255
                                            << 0 << QByteArray("Tue Jan 22 23:03:55 1980\n");
    QTest::newRow("one-digit day padded with a zero, as the Windows run-time writes it")
        << qint64(4294967295) << QByteArray("UTC0") << 255 << 0
        << QByteArray("Sun Feb 07 06:28:15 2106\n");
    QTest::newRow("buffer too small") << qint64(0) << QByteArray("UTC0") << 25 << EINVAL
                                      << QByteArray();
    QTest::newRow("before 1970") << qint64(-1) << QByteArray("UTC0") << 255 << EINVAL
                                 << QByteArray();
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
        QCOMPARE(seteuid(0), 0);
        QCOMPARE(dropped, QStringLiteral("No"));
    } else {
        QCOMPARE(adminRights(), QStringLiteral("No"));
    }

    // Any other group is no membership, though the check works.
    const winapi::SidIdentifierAuthority nt = {{0, 0, 0, 0, 0, 5}};
    winapi::Sid users = nullptr;
    QVERIFY(winapi::AllocateAndInitializeSid(&nt, 2, 32, 545, 0, 0, 0, 0, 0, 0, &users));
    winapi::Bool member = 1;
    QVERIFY(winapi::CheckTokenMembership(nullptr, users, &member));
    QCOMPARE(member, winapi::Bool(0));
    winapi::FreeSid(users);

    winapi::Sid tooLong = nullptr;
    QVERIFY(!winapi::AllocateAndInitializeSid(&nt, 9, 0, 0, 0, 0, 0, 0, 0, 0, &tooLong));
}

void TestWinApi::translationKey()
{
    char key[16];
    QCOMPARE(winapi::wsprintfA(key, "%04X%04X", 0x409u, 1200u), 8);
    QCOMPARE(QByteArray(key), QByteArray("040904B0"));
}

QTEST_GUILESS_MAIN(TestWinApi)
#include "tst_winapi.moc"
