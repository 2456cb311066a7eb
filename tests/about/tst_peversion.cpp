// SPDX-License-Identifier: Apache-2.0
// Version resources read from PE files in a Wine prefix: the records that
// readFileVersion makes of them, the lengths VerQueryValueA gives, and files
// that are empty, truncated, corrupted or no PE at all.

#include "about/fileversion.h"
#include "about/platform/winapi.h"
#include "pebuilder.h"
#include "prefixfixture.h"

#include <QRegularExpression>
#include <QtTest>

#include <cstring>
#include <vector>

namespace {

// The two constants name one file: the first is the path below drive C under which the fixture
// stores it, the second the path the reader is asked for. Change them together.
const QString dllPath = QStringLiteral("windows/system32/fixture.dll");
const QString dllWindowsPath = QStringLiteral("C:\\windows\\system32\\fixture.dll");

// Flattens a record so that one QCOMPARE covers it and reports the index of the first difference.
// The order is a contract: index 1 is the company name, 3 the file version, 7 the original file
// name, 9 the product version. The helpers below and the code page row rely on these positions.
QStringList fieldsOf(const FileVersionRecord &r)
{
    return {r.comments,       r.companyName,     r.fileDescription, r.fileVersion,
            r.internalName,   r.legalCopyright,  r.legalTrademarks, r.originalFileName,
            r.productName,    r.productVersion,  r.privateBuild,    r.specialBuild,
            r.label};
}

// 13 is the number of strings fieldsOf returns, and must follow it when a field is added. A null
// QString compares equal to an empty one, so the expectation holds for either.
QStringList blankFields()
{
    QStringList fields;
    for (int i = 0; i < 13; ++i)
        fields << QString();
    return fields;
}

// What a file without a usable version resource gives: dashes as the file version and the other
// twelve fields empty.
QStringList unreadable()
{
    QStringList fields = blankFields();
    fields[3] = QStringLiteral("---");
    return fields;
}

// The eleven string items, each with a value naming it.
StringItems allItems(const QString &tag)
{
    StringItems items;
    // FileVersion and ProductVersion are not among the items, since the expected versions come
    // from the numbers given to versionScript. With the tag "US" the item Label gets the text "US
    // Label", which fieldsWithItems has to build in the same way.
    for (const char *name : {"Comments", "CompanyName", "FileDescription", "InternalName",
                             "LegalCopyright", "LegalTrademarks", "OriginalFileName", "ProductName",
                             "PrivateBuild", "SpecialBuild", "Label"})
        items.append({QLatin1String(name), tag + QLatin1Char(' ') + QLatin1String(name)});
    return items;
}

// The counterpart of allItems on the expecting side, in the order of fieldsOf instead of the
// script's: the two versions go in at indexes 3 and 9, between the string items.
QStringList fieldsWithItems(const QString &tag, const QString &fileVersion,
                            const QString &productVersion)
{
    const auto item = [&](const char *name) { return tag + QLatin1Char(' ') + QLatin1String(name); };
    return {item("Comments"),       item("CompanyName"),     item("FileDescription"), fileVersion,
            item("InternalName"),   item("LegalCopyright"),  item("LegalTrademarks"),
            item("OriginalFileName"), item("ProductName"),   productVersion,
            item("PrivateBuild"),   item("SpecialBuild"),    item("Label")};
}

QStringList versionsOnly(const QString &fileVersion, const QString &productVersion)
{
    QStringList fields = blankFields();
    fields[3] = fileVersion;
    fields[9] = productVersion;
    return fields;
}

int u16At(const QByteArray &data, int offset)
{
    // The casts to uchar keep bytes from 0x80 up from being sign-extended into the result. The
    // shift binds tighter than the or, so the bytes B0 04 give 0x04B0. The caller has to make sure
    // that both bytes exist.
    return uchar(data[offset]) | uchar(data[offset + 1]) << 8;
}

quint32 u32At(const QByteArray &data, int offset)
{
    quint32 value = 0;
    // The offset may be unaligned, so the bytes are copied instead of read through a cast pointer.
    // The conversion on return then gives the same number on a big-endian host.
    std::memcpy(&value, data.constData() + offset, 4);
    return qFromLittleEndian(value);
}

// The same library as a 32-bit (PE32) image: the optional header loses the
// sixteen bytes by which its 64-bit fields are longer, so the data
// directories and the section table move up; the sections stay in place.
QByteArray asPe32(QByteArray dll)
{
    // The four bytes at 0x3C hold the offset of the PE signature. The signature takes 4 bytes and
    // the file header 20, so the optional header starts at pe + 24; its size stands at pe + 20 and
    // the number of sections at pe + 6.
    const int pe = int(u32At(dll, 0x3C));
    const int optional = pe + 24;
    const int optionalSize = u16At(dll, pe + 20);
    const int sections = u16At(dll, pe + 6);
    const int tableEnd = optional + optionalSize + 40 * sections;
    // The directory count stands at offset 108 in the 64-bit header and at 92 in the 32-bit one.
    // All from there to the end of the section table, at 40 bytes a section, moves down by 16.
    // With a 240-byte optional header and 3 sections that is 240 + 120 - 108 = 252 bytes. Source
    // and target overlap, hence memmove.
    std::memmove(dll.data() + optional + 92, dll.constData() + optional + 108,
                 size_t(tableEnd - optional - 108));
    // The move leaves a second copy of the table's last 16 bytes behind it. Zeroing them keeps the
    // file's length, so the raw data offsets in the section table still hold.
    std::memset(dll.data() + tableEnd - 16, 0, 16);
    // The section table is found by way of this size, so it has to shrink along with the move: 240
    // (F0 00) becomes 224 (E0 00), low byte first. The magic number below changes from 0x20B to
    // 0x10B, which tells a reader which layout to expect.
    dll[pe + 20] = char((optionalSize - 16) & 0xFF);
    dll[pe + 21] = char((optionalSize - 16) >> 8);
    dll[optional] = 0x0B;
    dll[optional + 1] = 0x01;
    return dll;
}

// File and product version differ in each part, so a mix-up of the two shows. The translation
// 0x409, 1200 leads to the table 040904B0 because 1200 is 0x4B0. The tests that damage a file
// start from this script too.
QString fullScript()
{
    return versionScript(QStringLiteral("6,1,7601,0"), {{QStringLiteral("040904B0"), allItems("US")}},
                         QStringLiteral("0x409, 1200"), QStringLiteral("2,1,0,5"));
}

} // namespace

// Most tests build a small library, store it in a temporary prefix, read it back through
// readFileVersion and compare the flattened record with an expected list. Only queryLengths calls
// the version functions directly. Qt Test runs each _data function before the test of the same
// name and repeats the test for each row, so column names and types must match the QFETCH lines.
class TestPeVersion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void records_data();
    void records();
    void queryLengths();
    void languageOfSeveral_data();
    void languageOfSeveral();
    void largestLanguageDirectory_data();
    void largestLanguageDirectory();
    void brokenFiles_data();
    void brokenFiles();
    void truncatedAtEveryLength();
    void corruptedBytes();
};

void TestPeVersion::initTestCase()
{
    // Has to stay in initTestCase: a skip here makes Qt Test pass over the remaining tests, which
    // build their libraries with the resource tools.
    SKIP_WITHOUT_RESOURCE_TOOLS();
}

void TestPeVersion::records_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("pe32");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("every item under the only translation")
        << fullScript() << false << fieldsWithItems("US", "6.1.7601.0", "2.1.0.5");
    QTest::newRow("32-bit image") << fullScript() << true
                                  << fieldsWithItems("US", "6.1.7601.0", "2.1.0.5");
    // Where versionScript gets no product version, the rows expect 1.0.0.0. Without string tables
    // the versions still come out, as they are stored in the binary fixed information.
    QTest::newRow("fixed information only")
        << versionScript(QStringLiteral("1,2,3,4"), {}, QString()) << false
        << versionsOnly("1.2.3.4", "1.0.0.0");
    // The strings are in the file, but without a translation nothing names their table. The reader
    // is expected to leave the fields empty instead of trying a likely key.
    QTest::newRow("strings without a translation table")
        << versionScript(QStringLiteral("1,2,3,4"), {{QStringLiteral("040904B0"), allItems("US")}},
                         QString())
        << false << versionsOnly("1.2.3.4", "1.0.0.0");
    // The order of the translation list decides, not that of the tables: the US table is stored
    // first, yet 0x407, 1252 is listed first and leads to 040704E4, as 1252 is 0x4E4.
    QTest::newRow("two translations: the first counts")
        << versionScript(QStringLiteral("3,0,0,1"),
                         {{QStringLiteral("040904B0"), allItems("US")},
                          {QStringLiteral("040704E4"), allItems("DE")}},
                         QStringLiteral("0x407, 1252, 0x409, 1200"))
        << false << fieldsWithItems("DE", "3.0.0.1", "1.0.0.0");
    QTest::newRow("strings under another language than the first translation")
        << versionScript(QStringLiteral("3,0,0,1"), {{QStringLiteral("040704E4"), allItems("DE")}},
                         QStringLiteral("0x409, 1200"))
        << false << versionsOnly("3.0.0.1", "1.0.0.0");
    // Both halves of the key have to match: the translation asks for 040904B0, and 040904E4 is no
    // substitute. The versions do not depend on the lookup.
    QTest::newRow("same language, other code page")
        << versionScript(QStringLiteral("3,0,0,1"), {{QStringLiteral("040904E4"), allItems("US")}},
                         QStringLiteral("0x409, 1200"))
        << false << versionsOnly("3.0.0.1", "1.0.0.0");
    QTest::newRow("table key in lower case")
        << versionScript(QStringLiteral("3,0,0,1"), {{QStringLiteral("040904b0"), allItems("US")}},
                         QStringLiteral("0x409, 1200"))
        << false << fieldsWithItems("US", "3.0.0.1", "1.0.0.0");
    // Each part is an unsigned 16-bit number, packed in pairs. The largest value beside a zero
    // shows a sign error, a carry or swapped halves at once.
    QTest::newRow("the largest parts")
        << versionScript(QStringLiteral("65535,0,65535,1"), {}, QString(),
                         QStringLiteral("0,65535,0,0"))
        << false << versionsOnly("65535.0.65535.1", "0.65535.0.0");

    // The record decodes the code-page bytes in the code page, so 0x80 and
    // 0x99 come back as the euro and trademark signs, not as the control
    // characters that Latin-1 has there.
    QStringList codePage = versionsOnly("1.0.0.0", "1.0.0.0");
    // The G clef U+1D11E is two UTF-16 units, hence two question marks, and U+0416 gives one.
    // U+0081 passes through as byte 0x81, which the code page leaves unassigned, while U+0080 has
    // no byte there because 0x80 is the euro sign.
    codePage[1] = QStringLiteral("Caf\u00e9 \u20ac\u2122 ?? ?\u0081?!");
    // Index 7 is the original file name, which the script below stores as an item with an empty
    // value: it has to read like an absent one.
    codePage[7] = QString();
    QTest::newRow("code page 1252, a question mark for each unit it lacks")
        << versionScript(QStringLiteral("1,0,0,0"),
                         {{QStringLiteral("040904B0"),
                           {{QStringLiteral("CompanyName"),
                             QStringLiteral("Caf\u00e9 \u20ac\u2122 ") + QString::fromUtf8("\xf0\x9d\x84\x9e")
                                 + QStringLiteral(" \u0416\u0081\u0080!")},
                            {QStringLiteral("OriginalFileName"), QString()}}}},
                         QStringLiteral("0x409, 1200"))
        << false << codePage;
}

void TestPeVersion::records()
{
    QFETCH(QString, script);
    QFETCH(bool, pe32);
    QFETCH(QStringList, fields);

    PrefixFixture prefix;
    QString error;
    QByteArray dll = buildResourceDll(script, &error);
    QVERIFY2(!dll.isEmpty(), qPrintable(error));
    // The conversion works on the finished bytes, so both kinds of image carry the same resource
    // at the same place in the file.
    if (pe32)
        dll = asPe32(dll);
    QVERIFY(prefix.writeDriveC(dllPath, dll));

    QCOMPARE(fieldsOf(readFileVersion(dllWindowsPath)), fields);
}

void TestPeVersion::languageOfSeveral_data()
{
    // The pair is primary language and sublanguage; the identifier is the second shifted left by
    // ten bits plus the first. So "7, 1" is 0x0407 and "9, 1" is 0x0409, the form in which the
    // locale column has them.
    QTest::addColumn<QStringList>("languages"); // "7, 1" as the script's LANGUAGE statement has it
    QTest::addColumn<QByteArray>("locale");     // the user's, in the prefix; empty for none
    QTest::addColumn<QString>("version");       // the file version of the copy taken

    // Each copy's file version is n,0,0,0 for the nth language listed.
    const QStringList germanUs = {QStringLiteral("7, 1"), QStringLiteral("9, 1")};
    QTest::newRow("the user's language, not the first stored")
        << germanUs << QByteArray("00000409") << "2.0.0.0";
    QTest::newRow("another user's language") << germanUs << QByteArray("00000407") << "1.0.0.0";
    QTest::newRow("US English without a locale") << germanUs << QByteArray() << "2.0.0.0";
    // The neutral copy wins even though the other one matches the user's language exactly.
    QTest::newRow("neutral before all")
        << QStringList{QStringLiteral("7, 1"), QStringLiteral("0, 0")} << QByteArray("00000407")
        << "2.0.0.0";
    // 0x0007 is not the user's 0x0407, but the same primary language without a sublanguage. It
    // still goes before US English, which is in the file too.
    QTest::newRow("the user's language with a neutral sublanguage")
        << QStringList{QStringLiteral("9, 1"), QStringLiteral("7, 0")} << QByteArray("00000407")
        << "2.0.0.0";
    QTest::newRow("none preferred: the first stored")
        << QStringList{QStringLiteral("12, 1"), QStringLiteral("16, 1")} << QByteArray("00000407")
        << "1.0.0.0";
}

void TestPeVersion::languageOfSeveral()
{
    QFETCH(QStringList, languages);
    QFETCH(QByteArray, locale);
    QFETCH(QString, version);

    QString script;
    for (int i = 0; i < languages.size(); ++i) {
        script += QStringLiteral("LANGUAGE %1\n").arg(languages[i])
                + versionScript(QStringLiteral("%1,0,0,0").arg(i + 1), {}, QString());
    }
    PrefixFixture prefix;
    // With no locale in the row, user.reg is not written at all. The file doubles the backslash in
    // a key's name, and the C++ literal doubles it again, hence four.
    if (!locale.isEmpty())
        QVERIFY(prefix.writeUserReg("[Control Panel\\\\International] 0\n\"Locale\"=\"" + locale + "\"\n"));
    INSTALL_DLL(prefix, dllPath, script);
    QCOMPARE(readFileVersion(dllWindowsPath).fileVersion, version);
}

void TestPeVersion::largestLanguageDirectory_data()
{
    QTest::addColumn<quint16>("lastLanguage"); // after 131,069 entries of no preferred language
    QTest::addColumn<QString>("version");

    QTest::newRow("the user's language as the last entry") << quint16(0x0407) << "2.0.0.0";
    QTest::newRow("US English as the last entry") << quint16(0x0409) << "2.0.0.0";
    QTest::newRow("none preferred: the first entry, a named one") << quint16(0x0C01) << "1.0.0.0";
}

void TestPeVersion::largestLanguageDirectory()
{
    // A directory counts at most 65,535 named and 65,535 numbered entries.
    QFETCH(quint16, lastLanguage);
    QFETCH(QString, version);

    QVector<pebuilder::Language> numbered;
    // 65,534 fillers and the entry appended below make 65,535, the most a 16-bit count can hold.
    // The fillers run from 0x0C00 to 0x0CFF. Some, such as 0x0C07, share the primary language of a
    // preferred one but not its sublanguage, and must not be taken for it.
    for (int i = 0; i < 65534; ++i)
        numbered.append({quint16(0x0C00 | (i & 0xFF)), 0});
    numbered.append({lastLanguage, 1});
    PrefixFixture prefix;
    QVERIFY(prefix.writeUserReg("[Control Panel\\\\International] 0\n\"Locale\"=\"00000407\"\n"));
    QVERIFY(prefix.writeDriveC(dllPath, pebuilder::versionLibrary({pebuilder::versionResource({1, 0, 0, 0}, {}),
                                                                   pebuilder::versionResource({2, 0, 0, 0}, {})},
                                                                  numbered, 65535)));
    QCOMPARE(readFileVersion(dllWindowsPath).fileVersion, version);
}

// The calls depend on their order: the size call tells how large the block must be, the second
// fills it, and VerQueryValueA returns pointers into it. The block therefore has to outlive each
// use of value.
void TestPeVersion::queryLengths()
{
    PrefixFixture prefix;
    INSTALL_DLL(prefix, dllPath,
                versionScript(QStringLiteral("1,0,0,0"),
                              {{QStringLiteral("040904B0"),
                                {{QStringLiteral("CompanyName"), QStringLiteral("Caf\u00e9 \u20ac")},
                                 {QStringLiteral("Comments"), QString()}}}},
                              QStringLiteral("0x409, 1200, 0x407, 1252")));

    // Names without regard to case, either slash, as on Windows.
    const char *file = "c:/WINDOWS/System32/FIXTURE.DLL";
    // Starts at 1 so that the comparison with 0 proves the call wrote to it.
    winapi::Dword handle = 1;
    const winapi::Dword size = winapi::GetFileVersionInfoSizeA(file, &handle);
    QVERIFY(size > 0);
    QCOMPARE(handle, winapi::Dword(0));
    std::vector<winapi::Byte> block(size);
    // A buffer one byte short is refused, not filled in part.
    QVERIFY(!winapi::GetFileVersionInfoA(file, 0, size - 1, block.data()));
    QVERIFY(winapi::GetFileVersionInfoA(file, 0, size, block.data()));

    void *value = nullptr;
    winapi::Uint length = 0;
    QVERIFY(winapi::VerQueryValueA(block.data(), "\\", &value, &length));
    QCOMPARE(length, winapi::Uint(sizeof(winapi::FixedFileInfo)));

    QVERIFY(winapi::VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length));
    // Two translations of two 16-bit words each. The bytes below are 0x0409, 0x04B0, 0x0407 and
    // 0x04E4, low byte first.
    QCOMPARE(length, winapi::Uint(8));
    const auto *translation = static_cast<const winapi::Byte *>(value);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(translation), 8),
             QByteArray("\x09\x04\xb0\x04\x07\x04\xe4\x04", 8));

    // A string item counts its characters and the zero; its bytes are in
    // code page 1252, where the euro sign is 0x80.
    QVERIFY(winapi::VerQueryValueA(block.data(), "\\StringFileInfo\\040904B0\\CompanyName", &value,
                                   &length));
    QCOMPARE(length, winapi::Uint(7));
    QCOMPARE(QByteArray(static_cast<const char *>(value), 7), QByteArray("Caf\xe9 \x80\0", 7));

    QVERIFY(winapi::VerQueryValueA(block.data(), "\\stringfileinfo\\040904b0\\comments", &value, &length));
    // The length of an empty item may be 0 or 1, depending on whether its zero is counted. Either
    // way the pointer has to lead to a zero byte.
    QVERIFY(length <= 1);
    QCOMPARE(*static_cast<const char *>(value), '\0');

    QVERIFY(!winapi::VerQueryValueA(block.data(), "\\StringFileInfo\\040904B0\\Label", &value, &length));
    // The translation list names 0x407, 1252, but no such table exists: being listed does not make
    // a lookup succeed.
    QVERIFY(!winapi::VerQueryValueA(block.data(), "\\StringFileInfo\\040704E4\\CompanyName", &value,
                                    &length));
    QVERIFY(!winapi::VerQueryValueA(block.data(), "\\Nothing", &value, &length));

    QCOMPARE(winapi::GetFileVersionInfoSizeA("C:\\windows\\system32\\missing.dll", &handle),
             winapi::Dword(0));
}

void TestPeVersion::brokenFiles_data()
{
    QTest::addColumn<QByteArray>("contents");

    QString error;
    const QByteArray dll = buildResourceDll(fullScript(), &error);
    QVERIFY2(!dll.isEmpty(), qPrintable(error));
    // The first six letters of the root node's key in UTF-16, which are 12 bytes. Three 16-bit
    // words stand before the key, the node's length being the first, so the length is at resource
    // - 6.
    const int resource = dll.indexOf(QByteArray("V\0S\0_\0V\0E\0R", 12));
    QVERIFY(resource > 0);

    QByteArray badLength = dll;
    badLength[resource - 6] = char(0xFF); // the root node claims to run past the resource
    badLength[resource - 5] = char(0xFF);
    QByteArray badSignature = dll;
    // The bytes of the signature 0xFEEF04BD in file order, which mark the start of the fixed
    // information.
    const int fixed = dll.indexOf(QByteArray("\xbd\x04\xef\xfe", 4));
    QVERIFY(fixed > 0);
    badSignature[fixed] = 0;
    QByteArray noPe = dll;
    noPe[int(u32At(dll, 0x3C))] = 'X';

    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("text, not PE") << QByteArray("This is not a library at all.\n");
    QTest::newRow("only the MZ signature") << QByteArray("MZ");
    QTest::newRow("MZ without PE header") << noPe;
    QTest::newRow("truncated within the headers") << dll.left(0x90);
    // From the key's start, the key with its zero takes 32 bytes and padding 2 more, so the fixed
    // information begins at 34. The cut at 64 leaves 30 of its 52 bytes.
    QTest::newRow("truncated within the version resource") << dll.left(resource + 64);
    QTest::newRow("root node longer than its resource") << badLength;
    QTest::newRow("wrong fixed-information signature") << badSignature;

    // The version entry ends two bytes past its section's raw data; those
    // bytes are in the file, as the next section's first.
    const QByteArray built =
        pebuilder::versionLibrary({pebuilder::versionResource({1, 2, 3, 4}, {})}, {{0x0409, 0}});
    // A failed search gives -1 - 6 = -7, which the check below catches. At block stands the node's
    // own length, so block plus that length is its end, and the cut falls two bytes earlier.
    const int block = built.indexOf(QByteArray("V\0S\0_\0V\0E\0R", 12)) - 6;
    QVERIFY(block > 0);
    QTest::newRow("version entry running past its section into the next")
        << pebuilder::withSectionCut(built, quint32(block + u16At(built, block) - 2));
}

void TestPeVersion::brokenFiles()
{
    QFETCH(QByteArray, contents);

    PrefixFixture prefix;
    QVERIFY(prefix.writeDriveC(dllPath, contents));
    // Compares the whole record, so a damaged file that still yields a single string or a product
    // version fails too.
    QCOMPARE(fieldsOf(readFileVersion(dllWindowsPath)), unreadable());
}

void TestPeVersion::truncatedAtEveryLength()
{
    QString error;
    const QByteArray dll = buildResourceDll(fullScript(), &error);
    QVERIFY2(!dll.isEmpty(), qPrintable(error));
    const QStringList complete = fieldsWithItems("US", "6.1.7601.0", "2.1.0.5");

    // The resource is read whole or not at all: never a partial record.
    PrefixFixture prefix;
    int readable = 0;
    // The upper bound is included, so the last round reads the complete file and readable reaches
    // at least 1. The same path is rewritten in each round, so the reader has to open the file
    // afresh each time.
    for (int length = 0; length <= dll.size(); ++length) {
        QVERIFY(prefix.writeDriveC(dllPath, dll.left(length)));
        const QStringList fields = fieldsOf(readFileVersion(dllWindowsPath));
        if (fields == complete)
            ++readable;
        else
            QVERIFY2(fields == unreadable(), qPrintable(QString::number(length)));
    }
    QVERIFY(readable >= 1);
    // Cuts behind the last byte the reader needs may still give the full record, but more than
    // half of the lengths have to be unreadable.
    QVERIFY(readable < dll.size() / 2);
}

void TestPeVersion::corruptedBytes()
{
    QString error;
    const QByteArray dll = buildResourceDll(fullScript(), &error);
    QVERIFY2(!dll.isEmpty(), qPrintable(error));

    // Every byte of the file, in turn, set to values
    // that make counts, offsets and lengths huge or zero: the reader must
    // come back each time, with a version or with none.
    const QRegularExpression version(QStringLiteral("^(---|\\d+\\.\\d+\\.\\d+\\.\\d+)$"));
    PrefixFixture prefix;
    int unchanged = 0;
    for (int at = 0; at < dll.size(); ++at) {
        for (const char replacement : {char(0xFF), char(0x00), char(0x7F)}) {
            // Each round starts from the intact library, so exactly one byte differs. Bytes that
            // already have the replacement value are skipped, as nothing would be tested.
            QByteArray broken = dll;
            if (broken[at] == replacement)
                continue;
            broken[at] = replacement;
            QVERIFY(prefix.writeDriveC(dllPath, broken));
            const FileVersionRecord record = readFileVersion(dllWindowsPath);
            QVERIFY2(version.match(record.fileVersion).hasMatch(), qPrintable(QString::number(at)));
            // Only the form of the version is checked above, since a changed byte may rightly
            // change its digits. This count guards against a reader that passes by answering with
            // dashes each time.
            if (record.fileVersion == QLatin1String("6.1.7601.0"))
                ++unchanged;
        }
    }
    QVERIFY(unchanged > 0);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPeVersion)
#include "tst_peversion.moc"
