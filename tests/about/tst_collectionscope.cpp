// SPDX-License-Identifier: Apache-2.0
// winapi::CollectionScope over a Wine prefix: within a scope, nested or
// not, the calls describe the machine as it was when they first read it;
// once the outermost scope closes they read afresh.

#include "about/fileversion.h"
#include "about/platform/winapi.h"
#include "about/registry.h"
#include "pebuilder.h"
#include "prefixfixture.h"

#include <QtTest>

namespace {

// Picks the kind of reading under test. setUp lays out its first state, change alters it and
// observe reads it back as text, so a new enumerator needs a case in all three and a row in
// oneViewPerScope_data. Without a case, setUp and change return false, which fails the test's
// QVERIFY.
enum class Kind { RegistryValue, RegistryKey, FileSearch, FileVersion, CaseBlindPath };

QByteArray library(quint16 major)
{
    return pebuilder::versionLibrary({pebuilder::versionResource({major, 0, 0, 0}, {})}, {{0x0409, 0}});
}

// The machine before the change.
bool setUp(Kind kind, PrefixFixture &prefix)
{
    switch (kind) {
    case Kind::RegistryValue:
    case Kind::RegistryKey:
        return prefix.writeUserReg("[Software\\\\Kestrane] 1\n\"A\"=\"before\"\n");
    case Kind::FileSearch:
        return prefix.writeDriveC(QStringLiteral("Dir/one.txt"), "1");
    case Kind::FileVersion:
        return prefix.writeDriveC(QStringLiteral("windows/system32/lib.dll"), library(1));
    case Kind::CaseBlindPath:
        return prefix.writeDriveC(QStringLiteral("Dir/sub/a.txt"), "a");
    }
    return false;
}

bool change(Kind kind, PrefixFixture &prefix)
{
    switch (kind) {
    case Kind::RegistryValue:
        return prefix.writeUserReg("[Software\\\\Kestrane] 1\n\"A\"=\"after\"\n");
    case Kind::RegistryKey:
        // The first key is written again unchanged, so the subkey New is the only difference a
        // reader can find.
        return prefix.writeUserReg("[Software\\\\Kestrane] 1\n\"A\"=\"before\"\n"
                                   "[Software\\\\Kestrane\\\\New] 1\n\"A\"=\"after\"\n");
    case Kind::FileSearch:
        return prefix.writeDriveC(QStringLiteral("Dir/two.txt"), "2");
    case Kind::FileVersion:
        return prefix.writeDriveC(QStringLiteral("windows/system32/lib.dll"), library(2));
    case Kind::CaseBlindPath:
        // A folder in the exact spelling asked for, which wins over "Dir".
        return prefix.writeDriveC(QStringLiteral("dir/sub/b.txt"), "b");
    }
    return false;
}

// Joins the found names with spaces in the order the search gives them, unsorted and unfiltered;
// "one.txt two.txt" in the test data therefore depends on that order. A search that finds nothing
// gives an empty text.
QString searchNames(const char *pattern)
{
    QStringList names;
    winapi::FindData data{};
    const winapi::Handle search = winapi::FindFirstFileA(pattern, &data);
    if (search == winapi::InvalidHandleValue)
        return QString();
    // FindFirstFileA has already filled data with the first match, so the name is taken before the
    // next one is asked for.
    do {
        names << QString::fromUtf8(data.fileName);
    } while (winapi::FindNextFileA(search, &data));
    winapi::FindClose(search);
    return names.join(QLatin1Char(' '));
}

QString observe(Kind kind)
{
    switch (kind) {
    case Kind::RegistryValue:
        return readRegistryText(winapi::RegRoot::CurrentUser, QStringLiteral("Software\\Kestrane"),
                                QStringLiteral("A"), QStringLiteral("---"))
            .text;
    case Kind::RegistryKey:
        // Before the change this key does not exist, and the fallback "---" is the expected
        // reading.
        return readRegistryText(winapi::RegRoot::CurrentUser, QStringLiteral("Software\\Kestrane\\New"),
                                QStringLiteral("A"), QStringLiteral("---"))
            .text;
    case Kind::FileSearch:
        return searchNames("C:\\Dir\\*");
    case Kind::FileVersion:
        return readFileVersion(QStringLiteral("C:\\windows\\system32\\lib.dll")).fileVersion;
    case Kind::CaseBlindPath:
        // setUp creates only "Dir", so at first this spelling is found by ignoring case and lists
        // a.txt. After the change "dir" exists as well and lists b.txt.
        return searchNames("C:\\dir\\sub\\*");
    }
    return QString();
}

} // namespace

// addColumn and QFETCH need Kind as a metatype. The macro specialises a Qt template, so it stands
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Kind)

class TestCollectionScope : public QObject
{
    Q_OBJECT

private slots:
    void oneViewPerScope_data();
    void oneViewPerScope();
    void prefixOfTheScope();
};

void TestCollectionScope::oneViewPerScope_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    QTest::newRow("registry value") << Kind::RegistryValue << "before" << "after";
    QTest::newRow("registry key added") << Kind::RegistryKey << "---" << "after";
    QTest::newRow("file search") << Kind::FileSearch << "one.txt" << "one.txt two.txt";
    QTest::newRow("file version") << Kind::FileVersion << "1.0.0.0" << "2.0.0.0";
    QTest::newRow("folder found without case") << Kind::CaseBlindPath << "a.txt" << "b.txt";
}

void TestCollectionScope::oneViewPerScope()
{
    QFETCH(Kind, kind);
    QFETCH(QString, before);
    QFETCH(QString, after);

    PrefixFixture prefix;
    QVERIFY(setUp(kind, prefix));
    QCOMPARE(observe(kind), before);
    {
        const winapi::CollectionScope outer;
        // This read has to come before the change: a scope holds what was first read within it, so
        // without it the next observe would meet the changed machine.
        QCOMPARE(observe(kind), before);
        QVERIFY(change(kind, prefix));
        QCOMPARE(observe(kind), before);
        {
            const winapi::CollectionScope inner;
            // The inner scope opens after the change and still gives the old reading, so it shares
            // the outer view instead of starting its own.
            QCOMPARE(observe(kind), before);
        }
        // The inner scope's end is not the end of the outer one's view.
        QCOMPARE(observe(kind), before);
    }
    QCOMPARE(observe(kind), after);
}

void TestCollectionScope::prefixOfTheScope()
{
    // A scope describes one machine: the prefix named when it opened.
    PrefixFixture second;
    QVERIFY(second.writeUserReg("[Software\\\\Kestrane] 1\n\"A\"=\"second\"\n"));
    // Constructed after second, so WINEPREFIX names this prefix when the scope opens.
    PrefixFixture first; // named by WINEPREFIX until it goes
    QVERIFY(first.writeUserReg("[Software\\\\Kestrane] 1\n\"A\"=\"first\"\n"));

    {
        const winapi::CollectionScope scope;
        // Nothing has been read within the scope yet, so "first" below shows that the prefix is
        // settled at the scope's opening and not at its first read.
        qputenv("WINEPREFIX", QFile::encodeName(second.path()));
        QCOMPARE(observe(Kind::RegistryValue), QStringLiteral("first"));
    }
    QCOMPARE(observe(Kind::RegistryValue), QStringLiteral("second"));
}

QTEST_GUILESS_MAIN(TestCollectionScope)
#include "tst_collectionscope.moc"
