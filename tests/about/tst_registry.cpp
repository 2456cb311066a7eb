// SPDX-License-Identifier: Apache-2.0
// The registry as the Windows calls answer it from a Wine prefix's registry
// files, and the two readers built on them.

#include "about/platform/winapi.h"
#include "about/registry.h"
#include "prefixfixture.h"

#include <QtTest>

using winapi::RegRoot;

namespace {

// The path as a caller passes it, with single backslashes. The registry files written in the tests
// have each of them doubled.
const char testKey[] = "Software\\Kestrane\\Test";

// What one open and one query gave. The initial values are none that the tests expect, so a field
// that a call failed to set stands out in a comparison.
struct Query
{
    winapi::Long openStatus = -1;
    winapi::Long status = -1;
    winapi::Dword type = 0xFFFFFFFF;
    QByteArray data;
};

// Opens the key and reads the value into a buffer of bufferSize bytes.
Query query(RegRoot root, const char *key, const char *value, winapi::Dword bufferSize = 4096)
{
    Query result;
    winapi::RegKey handle = nullptr;
    result.openStatus = winapi::RegOpenKeyA(root, key, &handle);
    // The filler makes unwritten bytes visible: if a call reports more bytes than it stored, the
    // data ends in 0xEE instead of plausible zeros.
    QByteArray buffer(int(bufferSize), '\xEE');
    winapi::Dword size = bufferSize;
    // Runs even when the open failed. The handle is then null and the status becomes
    // ErrorInvalidHandle, by which the malformed file rows tell a missing key from a missing
    // value.
    result.status = winapi::RegQueryValueExA(handle, value, nullptr, &result.type,
                                             reinterpret_cast<winapi::Byte *>(buffer.data()), &size);
    // The call replaces the buffer's size with that of the data. The bytes mean something only
    // when status is ErrorSuccess.
    result.data = buffer.left(int(size));
    if (handle)
        winapi::RegCloseKey(handle);
    return result;
}

} // namespace

// Each test writes registry text into a temporary prefix, mostly through PrefixFixture, and reads
// it back: system.reg answers for LocalMachine, user.reg for CurrentUser. The tests up to
// bufferSizes go through the Windows calls, mostly by way of query. The registryText and
// registryNumber tests cover the two readers, which add a default value for whatever cannot be
// read.
class TestRegistry : public QObject
{
    Q_OBJECT

private slots:
    void valueTypes_data();
    void valueTypes();
    void keys_data();
    void keys();
    void malformedFiles_data();
    void malformedFiles();
    void continuationIntoKeyLine_data();
    void continuationIntoKeyLine();
    void bufferSizes();
    void withoutPrefix();
    void prefixInHome();
    void registryText_data();
    void registryText();
    void registryNumber_data();
    void registryNumber();
};

void TestRegistry::valueTypes_data()
{
    // The line is the text as it stands in the file; raw strings keep its backslashes readable.
    // Expected data with a zero byte needs an explicit length, as QByteArray would otherwise stop
    // at the first zero.
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<uint>("type");
    QTest::addColumn<QByteArray>("data");

    using namespace winapi;
    QTest::newRow("string") << QByteArray(R"("Name"="Hello")") << QByteArray("Name") << uint(RegSz)
                            << QByteArray("Hello\0", 6);
    QTest::newRow("escapes") << QByteArray(R"("E"="a\\b\"c\td\ne\rf")") << QByteArray("E")
                             << uint(RegSz) << QByteArray("a\\b\"c\td\ne\rf\0", 12);
    // An escaped zero does not end the string: the data is a, zero, b and the closing zero, 4
    // bytes.
    QTest::newRow("zero inside") << QByteArray(R"("Z"="a\0b")") << QByteArray("Z") << uint(RegSz)
                                 << QByteArray("a\0b\0", 4);
    QTest::newRow("control characters as C's letters and \\e")
        << QByteArray(R"("C"="\a\b\e\f\v")") << QByteArray("C") << uint(RegSz)
        << QByteArray("\x07\x08\x1b\x0c\x0b\0", 6);
    // At most three digits belong to one escape. \001 gives 0x01 and leaves the 1 as a character,
    // \1 ends at the x, \37 is 0x1F, and \177 is 0x7F with a 7 after it. With the closing zero
    // that makes 8 bytes.
    QTest::newRow("control characters in up to three octal digits, as Wine writes them")
        << QByteArray(R"("O"="\0011\1x\37\1777")") << QByteArray("O") << uint(RegSz)
        << QByteArray("\x01\x31\x01x\x1f\x7f\x37\0", 8);
    QTest::newRow("\\x escapes come out in code page 1252")
        << QByteArray(R"("X"="caf\xe9 \x20ac!")") << QByteArray("X") << uint(RegSz)
        << QByteArray("caf\xe9 \x80!\0", 8);
    // The letter e is written as \x65 because a C++ hex escape takes as many digits as follow: in
    // \x9fe it would become part of the number.
    QTest::newRow("UTF-8 in the file comes out in code page 1252")
        << QByteArray("\"U\"=\"Gr\xc3\xbc\xc3\x9f\x65\"") << QByteArray("U") << uint(RegSz)
        << QByteArray("Gr\xfc\xdf\x65\0", 6);
    // One question mark for each UTF-16 unit: one for \x416, one for \x4e2d and two for the
    // surrogate pair \xd834\xdd1e.
    QTest::newRow("characters the code page lacks come out as question marks")
        << QByteArray(R"("L"="\x416\x4e2d\xd834\xdd1e.")") << QByteArray("L") << uint(RegSz)
        << QByteArray("????.\0", 6);
    // A quoted string gets its closing zero even when it is empty, so the data is one byte long.
    // Compare hex(1) without data below, which gives none.
    QTest::newRow("empty string") << QByteArray(R"("S"="")") << QByteArray("S") << uint(RegSz)
                                  << QByteArray("\0", 1);
    QTest::newRow("dword") << QByteArray(R"("D"=dword:0000002a)") << QByteArray("D")
                           << uint(RegDword) << QByteArray("\x2a\0\0\0", 4);
    // The highest bit is set, so reading the digits as a signed 32-bit number would fail here. The
    // data has the low byte first.
    QTest::newRow("dword of all bits") << QByteArray(R"("D"=dword:fedcba98)") << QByteArray("D")
                                       << uint(RegDword) << QByteArray("\x98\xba\xdc\xfe", 4);
    QTest::newRow("binary") << QByteArray(R"("B"=hex:01,ab,FF)") << QByteArray("B")
                            << uint(RegBinary) << QByteArray("\x01\xab\xff", 3);
    QTest::newRow("binary on continuation lines")
        << QByteArray("\"B\"=hex:01,02,\\\n  03,04,\\\n  05") << QByteArray("B") << uint(RegBinary)
        << QByteArray("\x01\x02\x03\x04\x05", 5);
    // The file holds UTF-16 bytes, low byte first: 0x25, 0xE9, 0x25 and 0 are four units and
    // become four bytes. The closing zero is the one in the list; none is added.
    QTest::newRow("hex(2) text comes out in code page 1252")
        << QByteArray(R"("P"=hex(2):25,00,e9,00,25,00,00,00)") << QByteArray("P")
        << uint(RegExpandSz) << QByteArray("%\xe9%\0", 4);
    QTest::newRow("hex(7) list") << QByteArray(R"("M"=hex(7):61,00,00,00,62,00,00,00,00,00)")
                                 << QByteArray("M") << uint(RegMultiSz) << QByteArray("a\0b\0\0", 5);
    QTest::newRow("hex(1) without data") << QByteArray(R"("N"=hex(1):)") << QByteArray("N")
                                         << uint(RegSz) << QByteArray();
    // The number in the brackets is hexadecimal, so this type is 0x100000. It is no text type, and
    // its byte comes out as it is.
    QTest::newRow("hex(N) of another type") << QByteArray(R"("T"=hex(100000):07)") << QByteArray("T")
                                            << 0x100000u << QByteArray("\x07", 1);
    QTest::newRow("str(2)") << QByteArray(R"("S2"=str(2):"%SystemRoot%\\x")") << QByteArray("S2")
                            << uint(RegExpandSz) << QByteArray("%SystemRoot%\\x\0", 15);
    // The quoted form adds one zero to what is written: a, zero, b, zero and the added one are 5
    // bytes, the same as the hex(7) list gives.
    QTest::newRow("str(7)") << QByteArray(R"("S7"=str(7):"a\0b\0")") << QByteArray("S7")
                            << uint(RegMultiSz) << QByteArray("a\0b\0\0", 5);
    QTest::newRow("default value") << QByteArray(R"(@="the default")") << QByteArray()
                                   << uint(RegSz) << QByteArray("the default\0", 12);
    QTest::newRow("name without case") << QByteArray(R"("MiXeD"="x")") << QByteArray("mIxEd")
                                       << uint(RegSz) << QByteArray("x\0", 2);
    QTest::newRow("escaped name") << QByteArray(R"("a\"b\\c"="q")") << QByteArray("a\"b\\c")
                                  << uint(RegSz) << QByteArray("q\0", 2);
    // Names that differ only in case are one value, so the second line replaces the first.
    QTest::newRow("last of two wins") << QByteArray("\"Twice\"=\"one\"\n\"TWICE\"=\"two\"")
                                      << QByteArray("Twice") << uint(RegSz)
                                      << QByteArray("two\0", 4);
}

void TestRegistry::valueTypes()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, name);
    QFETCH(uint, type);
    QFETCH(QByteArray, data);

    PrefixFixture prefix;
    // The second key holds a value called Name as well. If its lines ran into the first key, the
    // rows that ask for Name would get "no". The #time line has to be passed over.
    QVERIFY(prefix.writeSystemReg("[Software\\\\Kestrane\\\\Test] 1700000000\n#time=1da0\n" + line
                                  + "\n\n[Software\\\\Kestrane\\\\Other] 1700000000\n\"Name\"=\"no\"\n"));

    // A null name asks for the key's default value, the one written as @. The keys test asks for
    // it with an empty name instead, and both have to work.
    const Query result = query(RegRoot::LocalMachine, testKey, name.isEmpty() ? nullptr : name.constData());
    QCOMPARE(result.openStatus, winapi::ErrorSuccess);
    QCOMPARE(result.status, winapi::ErrorSuccess);
    QCOMPARE(uint(result.type), type);
    QCOMPARE(result.data, data);
}

void TestRegistry::keys_data()
{
    // The root travels as an int and is cast back in keys(). A successful openStatus with empty
    // data stands for a key that opens but lacks the value.
    QTest::addColumn<int>("root");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("openStatus");
    QTest::addColumn<QByteArray>("data");

    const int machine = int(RegRoot::LocalMachine);
    const int user = int(RegRoot::CurrentUser);
    QTest::newRow("machine from system.reg")
        << machine << QByteArray("Software\\Maker\\Product") << QByteArray("Where")
        << int(winapi::ErrorSuccess) << QByteArray("machine\0", 8);
    // Both files have this key and value name with different texts, so an answer from the wrong
    // file shows.
    QTest::newRow("user from user.reg")
        << user << QByteArray("Software\\Maker\\Product") << QByteArray("Where")
        << int(winapi::ErrorSuccess) << QByteArray("user\0", 5);
    QTest::newRow("key path without case")
        << machine << QByteArray("SOFTWARE\\maker\\PRODUCT") << QByteArray("Where")
        << int(winapi::ErrorSuccess) << QByteArray("machine\0", 8);
    QTest::newRow("doubled and trailing backslashes")
        << machine << QByteArray("Software\\\\Maker\\Product\\") << QByteArray("Where")
        << int(winapi::ErrorSuccess) << QByteArray("machine\0", 8);
    QTest::newRow("key with a space and brackets")
        << machine << QByteArray("Software\\App Paths\\[x]") << QByteArray("")
        << int(winapi::ErrorSuccess) << QByteArray("C:\\x.exe\0", 9);
    // No line lists Software\Maker itself. It exists because a key below it is listed.
    QTest::newRow("parent of a listed key opens, without values")
        << machine << QByteArray("Software\\Maker") << QByteArray("Where")
        << int(winapi::ErrorSuccess) << QByteArray();
    QTest::newRow("missing key") << machine << QByteArray("Software\\Nobody") << QByteArray("Where")
                                 << int(winapi::ErrorFileNotFound) << QByteArray();
    // Make is the beginning of Maker. Names have to match as whole parts of the path, not as text.
    QTest::newRow("prefix of a name is not the key")
        << machine << QByteArray("Software\\Make") << QByteArray("Where")
        << int(winapi::ErrorFileNotFound) << QByteArray();
    QTest::newRow("value of a sub-key is not the key's")
        << machine << QByteArray("Software\\Maker\\Product") << QByteArray("Deeper")
        << int(winapi::ErrorSuccess) << QByteArray();
    // The second listing adds to the key instead of replacing it: Later is found here, and the
    // first row still finds Where.
    QTest::newRow("key listed twice: the values of both listings")
        << machine << QByteArray("Software\\Maker\\Product") << QByteArray("Later")
        << int(winapi::ErrorSuccess) << QByteArray("second listing\0", 15);
    QTest::newRow("key and value named in code page 1252")
        << machine << QByteArray("Software\\Caf\xe9") << QByteArray("Gr\xf6\xdf\x65")
        << int(winapi::ErrorSuccess) << QByteArray("\xd6sterreich\0", 11);
    // In code page 1252 the bytes C3 A9 are two characters, so the name asked for is one letter
    // longer than the one stored.
    QTest::newRow("a key named in UTF-8 is another key")
        << machine << QByteArray("Software\\Caf\xc3\xa9") << QByteArray("Gr\xf6\xdf\x65")
        << int(winapi::ErrorFileNotFound) << QByteArray();
}

void TestRegistry::keys()
{
    QFETCH(int, root);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(int, openStatus);
    QFETCH(QByteArray, data);

    PrefixFixture prefix;
    // Keys and values for the whole table of rows. \x takes up to four hex digits and e is one, so
    // the character before it has to be written in full as \x00df. The \xf6 needs no zeros because
    // a backslash follows.
    QVERIFY(prefix.writeSystemReg(
        "[Software\\\\Maker\\\\Product] 1700000000\n\"Where\"=\"machine\"\n\n"
        "[Software\\\\Maker\\\\Product\\\\Sub] 1700000000\n\"Deeper\"=\"x\"\n\n"
        "[Software\\\\App Paths\\\\[x]] 1700000000\n@=\"C:\\\\x.exe\"\n\n"
        "[Software\\\\Maker\\\\Product] 1700000001\n\"Later\"=\"second listing\"\n\n"
        // As Wine writes names and texts outside ASCII.
        "[Software\\\\Caf\\xe9] 1700000000\n\"Gr\\xf6\\x00dfe\"=\"\\xd6sterreich\"\n"));
    QVERIFY(prefix.writeUserReg("[Software\\\\Maker\\\\Product] 1700000000\n\"Where\"=\"user\"\n"));

    const Query result = query(RegRoot(root), key.constData(), value.constData());
    QCOMPARE(result.openStatus, winapi::Long(openStatus));
    // Three outcomes: the key does not open and the query fails on the null handle, the key opens
    // but has no such value, or the data is compared.
    if (openStatus != winapi::ErrorSuccess) {
        // The query then gets the null handle.
        QCOMPARE(result.status, winapi::ErrorInvalidHandle);
    } else if (data.isEmpty()) {
        QCOMPARE(result.status, winapi::ErrorFileNotFound);
    } else {
        QCOMPARE(result.status, winapi::ErrorSuccess);
        QCOMPARE(result.data, data);
    }
}

void TestRegistry::malformedFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("value");
    // The status is that of the query, not of the open. ErrorInvalidHandle means that the key was
    // not found, ErrorFileNotFound that the key is there without the value.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("data");

    const QByteArray header = "WINE REGISTRY Version 2\n";
    const QByteArray key = "[Software\\\\Kestrane\\\\Test] 1\n";
    const int ok = int(winapi::ErrorSuccess);
    const int missing = int(winapi::ErrorFileNotFound);

    // Without the exact first line the file counts as holding no keys, even though the lines after
    // it are well formed.
    QTest::newRow("no header: no keys") << QByteArray(key + "\"A\"=\"x\"\n") << QByteArray("A")
                                        << int(winapi::ErrorInvalidHandle) << QByteArray();
    QTest::newRow("another header version")
        << QByteArray("WINE REGISTRY Version 1\n" + key + "\"A\"=\"x\"\n") << QByteArray("A")
        << int(winapi::ErrorInvalidHandle) << QByteArray();
    QTest::newRow("empty file") << QByteArray() << QByteArray("A")
                                << int(winapi::ErrorInvalidHandle) << QByteArray();
    // The backslash that continues a list is followed by a carriage return here, which must not
    // hide it. Both bytes of the value have to arrive.
    QTest::newRow("CRLF line ends") << QByteArray("WINE REGISTRY Version 2\r\n[Software\\\\Kestrane\\\\Test] 1\r\n"
                                                  "\"A\"=hex:01,\\\r\n  02\r\n")
                                    << QByteArray("A") << ok << QByteArray("\x01\x02", 2);
    // This row and the next read the same file. The open quote costs only its own line: A is
    // dropped and B on the following line is kept.
    QTest::newRow("unclosed string is skipped")
        << QByteArray(header + key + "\"A\"=\"open\n\"B\"=\"b\"\n") << QByteArray("A") << missing
        << QByteArray();
    QTest::newRow("line after an unclosed string still reads")
        << QByteArray(header + key + "\"A\"=\"open\n\"B\"=\"b\"\n") << QByteArray("B") << ok
        << QByteArray("b\0", 2);
    // One bad element drops the whole value; the 01 before it is not returned on its own.
    QTest::newRow("bad hex byte skips the value")
        << QByteArray(header + key + "\"A\"=hex:01,zz\n") << QByteArray("A") << missing << QByteArray();
    QTest::newRow("three hex digits skip the value")
        << QByteArray(header + key + "\"A\"=hex:123\n") << QByteArray("A") << missing << QByteArray();
    QTest::newRow("continuation at the end of the file")
        << QByteArray(header + key + "\"A\"=hex:01,\\") << QByteArray("A") << missing << QByteArray();
    QTest::newRow("dword with trailing text")
        << QByteArray(header + key + "\"A\"=dword:1 2\n") << QByteArray("A") << missing << QByteArray();
    QTest::newRow("dword without digits")
        << QByteArray(header + key + "\"A\"=dword:\n") << QByteArray("A") << missing << QByteArray();
    QTest::newRow("str( without closing") << QByteArray(header + key + "\"A\"=str(2\"x\"\n")
                                          << QByteArray("A") << missing << QByteArray();
    QTest::newRow("unknown value form") << QByteArray(header + key + "\"A\"=qword:1\n")
                                        << QByteArray("A") << missing << QByteArray();
    QTest::newRow("missing equals sign") << QByteArray(header + key + "\"A\" \"x\"\n")
                                         << QByteArray("A") << missing << QByteArray();
    // The broken line yields no key, but it does close the one before it. Otherwise A would be
    // found under the test key.
    QTest::newRow("key line without bracket ends the key")
        << QByteArray(header + key + "[Software\\\\Broken\n\"A\"=\"x\"\n") << QByteArray("A")
        << missing << QByteArray();
    // The missing status, in place of the invalid handle, shows that the key was created although
    // no line end follows.
    QTest::newRow("key line at the end without a line end: the key, without values")
        << QByteArray(header + "[Software\\\\Kestrane\\\\Test] 1") << QByteArray("A") << missing
        << QByteArray();
    QTest::newRow("lone backslash at the end of a string")
        << QByteArray(header + key + "\"A\"=\"x\\") << QByteArray("A") << missing << QByteArray();
    // With no hex digit after it, \x loses only its backslash, and the text becomes xg.
    QTest::newRow("\\x without digits keeps the letter")
        << QByteArray(header + key + "\"A\"=\"\\xg\"\n") << QByteArray("A") << ok
        << QByteArray("xg\0", 3);
    // The byte FF cannot occur in UTF-8. It turns into U+FFFD on reading, and that into a question
    // mark on the way to the code page.
    QTest::newRow("invalid UTF-8 reads as a replacement character, which code page 1252 lacks")
        << QByteArray(header + key + "\"A\"=\"\xff\"\n") << QByteArray("A") << ok
        << QByteArray("?\0", 2);
}

void TestRegistry::malformedFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, value);
    QFETCH(int, status);
    QFETCH(QByteArray, data);

    PrefixFixture prefix;
    // Uses writeFile because the rows bring their own first line, which is part of what they test.
    QVERIFY(prefix.writeFile(QStringLiteral("system.reg"), file));
    const Query result = query(RegRoot::LocalMachine, testKey, value.constData());
    QCOMPARE(result.status, winapi::Long(status));
    if (status == winapi::ErrorSuccess)
        QCOMPARE(result.data, data);
}

void TestRegistry::continuationIntoKeyLine_data()
{
    QTest::addColumn<QByteArray>("file");

    const QByteArray header = "WINE REGISTRY Version 2\n";
    QTest::newRow("key line right after the backslash")
        << QByteArray(header + "[Software\\\\Kestrane\\\\Test] 1\n\"A\"=hex:01,\\\n"
                      "[Software\\\\Kestrane\\\\Other] 1\n\"sCountry\"=\"spoofed\"\n");
    // Continued lines may be indented, as in the binary rows above, so leading blanks must not
    // make a key line pass for more of the list.
    QTest::newRow("indented key line")
        << QByteArray(header + "[Software\\\\Kestrane\\\\Test] 1\n\"A\"=hex:01,\\\n"
                      "  [Software\\\\Kestrane\\\\Other] 1\n\"sCountry\"=\"spoofed\"\n");
    // Here one continued line is valid before the key line is reached. The value is still dropped
    // whole, with the bytes 01 and 02 already read.
    QTest::newRow("CRLF line ends, after continued lines")
        << QByteArray("WINE REGISTRY Version 2\r\n[Software\\\\Kestrane\\\\Test] 1\r\n"
                      "\"A\"=hex:01,\\\r\n  02,\\\r\n[Software\\\\Kestrane\\\\Other] 1\r\n"
                      "\"sCountry\"=\"spoofed\"\r\n");
}

void TestRegistry::continuationIntoKeyLine()
{
    // A key line always begins its key: the list continued into it is
    // malformed, and the next key's values stay that key's.
    QFETCH(QByteArray, file);

    PrefixFixture prefix;
    QVERIFY(prefix.writeFile(QStringLiteral("system.reg"), file));
    // Three things have to hold together: the unfinished A is gone, sCountry has not slipped into
    // the test key, and it is found under its own key.
    QCOMPARE(query(RegRoot::LocalMachine, testKey, "A").status, winapi::ErrorFileNotFound);
    QCOMPARE(query(RegRoot::LocalMachine, testKey, "sCountry").status, winapi::ErrorFileNotFound);
    const Query other = query(RegRoot::LocalMachine, "Software\\Kestrane\\Other", "sCountry");
    QCOMPARE(other.status, winapi::ErrorSuccess);
    QCOMPARE(other.data, QByteArray("spoofed\0", 8));
}

// Goes through the three ways to pass a buffer on one open key, then the errors. size is input and
// output at once, so it is set again before each call whose result depends on it.
void TestRegistry::bufferSizes()
{
    PrefixFixture prefix;
    QVERIFY(prefix.writeSystemReg("[Software\\\\Kestrane\\\\Test] 1\n\"A\"=\"abc\"\n"));

    winapi::RegKey key = nullptr;
    QCOMPARE(winapi::RegOpenKeyA(RegRoot::LocalMachine, testKey, &key), winapi::ErrorSuccess);
    QVERIFY(key);

    // No buffer: just the size.
    winapi::Dword size = 0;
    QCOMPARE(winapi::RegQueryValueExA(key, "A", nullptr, nullptr, nullptr, &size), winapi::ErrorSuccess);
    // Three letters and the closing zero.
    QCOMPARE(size, winapi::Dword(4));

    // One byte short: refused, with the size it needs and the buffer untouched.
    winapi::Byte buffer[4] = {9, 9, 9, 9};
    size = 3;
    // Passing 3 for 4 bytes of data gives ErrorMoreData. A caller can take the size returned,
    // enlarge its buffer and ask again.
    QCOMPARE(winapi::RegQueryValueExA(key, "A", nullptr, nullptr, buffer, &size), winapi::ErrorMoreData);
    QCOMPARE(size, winapi::Dword(4));
    QCOMPARE(buffer[0], winapi::Byte(9));

    size = 4;
    QCOMPARE(winapi::RegQueryValueExA(key, "A", nullptr, nullptr, buffer, &size), winapi::ErrorSuccess);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(buffer), int(size)), QByteArray("abc\0", 4));

    QCOMPARE(winapi::RegQueryValueExA(key, "B", nullptr, nullptr, buffer, &size), winapi::ErrorFileNotFound);
    // The key must not be used after this, so the last check passes a null handle, not the closed
    // one.
    QCOMPARE(winapi::RegCloseKey(key), winapi::ErrorSuccess);
    QCOMPARE(winapi::RegQueryValueExA(nullptr, "A", nullptr, nullptr, buffer, &size),
             winapi::ErrorInvalidHandle);
}

void TestRegistry::withoutPrefix()
{
    PrefixFixture prefix;
    // Points to a directory that does not exist. The fixture is created first because it puts the
    // variable back when it goes out of scope.
    qputenv("WINEPREFIX", QFile::encodeName(prefix.path() + QStringLiteral("/nowhere")));
    // Any address other than null will do, as it is not followed. It lets the check below prove
    // that a failed open sets the handle to null.
    winapi::RegKey key = reinterpret_cast<winapi::RegKey>(&prefix);
    QCOMPARE(winapi::RegOpenKeyA(RegRoot::LocalMachine, testKey, &key), winapi::ErrorFileNotFound);
    QVERIFY(!key);
    const RegistryText text = readRegistryText(RegRoot::CurrentUser, QLatin1String(testKey),
                                               QStringLiteral("A"), QStringLiteral("---"));
    // The reader reports the failure in its status and still hands out the default, so a caller
    // can show the text without testing the status.
    QVERIFY(text.status != winapi::ErrorSuccess);
    QCOMPARE(text.text, QStringLiteral("---"));
}

void TestRegistry::prefixInHome()
{
    // Without WINEPREFIX the prefix is ~/.wine.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral(".wine")));
    QFile reg(home.filePath(QStringLiteral(".wine/user.reg")));
    QVERIFY(reg.open(QIODevice::WriteOnly));
    reg.write("WINE REGISTRY Version 2\n[Software\\\\Kestrane\\\\Test] 1\n\"A\"=\"home\"\n");
    // Closing writes out Qt's buffer. Until then the reader might find the file empty.
    reg.close();

    // The order matters: the fixture has to exist before WINEPREFIX is removed, or there would be
    // nothing to restore it.
    PrefixFixture prefix; // puts WINEPREFIX back afterwards
    const QByteArray oldHome = qgetenv("HOME");
    qunsetenv("WINEPREFIX");
    qputenv("HOME", QFile::encodeName(home.path()));
    const RegistryText text = readRegistryText(RegRoot::CurrentUser, QLatin1String(testKey),
                                               QStringLiteral("A"), QStringLiteral("---"));
    // HOME is put back before the comparison because a failing QCOMPARE returns from the function
    // at once, and later tests would run with a directory that has been deleted.
    qputenv("HOME", oldHome);
    QCOMPARE(text.text, QStringLiteral("home"));
}

void TestRegistry::registryText_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QString>("text");

    // With the closing zero this makes 512 bytes, the most that readRegistryText accepts. The row
    // after it adds one letter, needs 513 bytes and gets the default instead of a shortened text.
    const QByteArray longest(511, 'x');
    QTest::newRow("511 bytes and the zero: read in full")
        << QByteArray("\"V\"=\"" + longest + "\"") << true << QString::fromLatin1(longest);
    QTest::newRow("512 bytes and the zero: the default")
        << QByteArray("\"V\"=\"" + longest + "y\"") << false << QStringLiteral("fallback");
    // Counted in the code page, where the euro sign is one byte.
    QTest::newRow("510 bytes, a euro sign and the zero: read in full")
        << QByteArray("\"V\"=\"" + QByteArray(510, 'x') + "\\x20ac\"") << true
        << QString(510, QLatin1Char('x')) + QChar(0x20AC);
    // 511 letters, one byte for the euro sign and the zero are 513 bytes, one more than fits. The
    // row before stays at 512, which it would exceed if the sign counted as its three UTF-8 bytes.
    QTest::newRow("511 bytes, a euro sign and the zero: the default")
        << QByteArray("\"V\"=\"" + QByteArray(511, 'x') + "\\x20ac\"") << false
        << QStringLiteral("fallback");
    // There is no last byte to take off here, so the length must not drop below zero. The value
    // exists, so the call succeeds with an empty text.
    QTest::newRow("no data bytes: empty, not the default")
        << QByteArray("\"V\"=hex(1):") << true << QString();
    QTest::newRow("empty string") << QByteArray("\"V\"=\"\"") << true << QString();
    QTest::newRow("decoded from code page 1252")
        << QByteArray("\"V\"=\"\\xd6sterreich \\x20ac\"") << true
        << QStringLiteral("\u00d6sterreich \u20ac");
    // The zeros in \x00e7 are needed because the a after it is a hex digit too and would be taken
    // into the number.
    QTest::newRow("a character the code page lacks reads as a question mark")
        << QByteArray("\"V\"=\"Fran\\x00e7ais \\x0416\"") << true
        << QStringLiteral("Fran\u00e7ais ?");
    // U+0E7A, which the code page lacks: three digits taken, not two.
    QTest::newRow("\\x takes up to four hex digits")
        << QByteArray("\"V\"=\"\\xe7ais\"") << true << QStringLiteral("?is");
    // The data is 41 42 43 00, low byte first. The reader does not look at the type: it takes off
    // the last byte, here the zero, and decodes the rest as text.
    QTest::newRow("any type: a dword less its last byte")
        << QByteArray("\"V\"=dword:00434241") << true << QStringLiteral("ABC");
    QTest::newRow("missing value") << QByteArray("\"W\"=\"x\"") << false
                                   << QStringLiteral("fallback");
}

void TestRegistry::registryText()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, succeeds);
    QFETCH(QString, text);

    PrefixFixture prefix;
    QVERIFY(prefix.writeUserReg("[Software\\\\Kestrane\\\\Test] 1\n" + line + "\n"));
    const RegistryText result = readRegistryText(RegRoot::CurrentUser, QLatin1String(testKey),
                                                 QStringLiteral("V"), QStringLiteral("fallback"));
    // Status and text are checked apart, since an empty text may be a success and the default has
    // to come with a failure.
    QCOMPARE(result.status == winapi::ErrorSuccess, succeeds);
    QCOMPARE(result.text, text);
}

void TestRegistry::registryNumber_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<quint32>("number");

    // 0xB2D05E00 is 3,000,000,000, above the largest signed 32-bit number, so the value has to
    // stay unsigned on its whole way.
    QTest::newRow("dword") << QByteArray("\"V\"=dword:b2d05e00") << true << quint32(3000000000u);
    // The two bytes 34 12 fill the low half, giving 0x1234. The type is binary, so here too the
    // reader does not insist on a dword.
    QTest::newRow("fewer bytes: high bytes zero") << QByteArray("\"V\"=hex:34,12") << true
                                                  << quint32(0x1234);
    // Five bytes do not fit a 32-bit number. The default is returned, not the first four bytes.
    QTest::newRow("more than four bytes: the default")
        << QByteArray("\"V\"=hex:01,02,03,04,05") << false << quint32(77);
    QTest::newRow("missing value") << QByteArray("\"W\"=dword:1") << false << quint32(77);
}

void TestRegistry::registryNumber()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, succeeds);
    QFETCH(quint32, number);

    PrefixFixture prefix;
    QVERIFY(prefix.writeSystemReg("[Software\\\\Kestrane\\\\Test] 1\n" + line + "\n"));
    // 77 is the default that the failing rows expect in their number column; change both together.
    const RegistryNumber result = readRegistryNumber(RegRoot::LocalMachine, QLatin1String(testKey),
                                                     QStringLiteral("V"), 77);
    QCOMPARE(result.status == winapi::ErrorSuccess, succeeds);
    QCOMPARE(result.number, number);
}

// Needs no display, as it creates a QCoreApplication only. The include below brings in the
// meta-object code for the class above.
QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
