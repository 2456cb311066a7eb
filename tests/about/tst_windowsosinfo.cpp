// SPDX-License-Identifier: Apache-2.0
// WindowsOSInfo over machines laid out as Wine prefixes: the seven sections
// of the system information, the fallbacks between libraries and registry
// values, and the three driver lists.

#include "about/inventorynames.h"
#include "about/windowsosinfo.h"
#include "prefixfixture.h"
#include "sectionlines.h"

#include <QRegularExpression>
#include <QtTest>

#include <unistd.h>

namespace {

QString adminAnswer()
{
    // Asks for the effective user at run time, because the Admin rights row is expected to say
    // "Yes" for root and "No" for other users. The same expectations then hold for a developer's
    // account and for a build run as root.
    return geteuid() == 0 ? QStringLiteral("Yes") : QStringLiteral("No");
}

// The seven sections as a machine without any of the values or files reads.
QStringList emptyMachine()
{
    // The order is the order of the rows on screen. damagedPrefix() overwrites entries 1, 5 and 6
    // by index, so a row added or moved here must be followed there. Without visa32.dll the VISA
    // name and company are empty while its version is "---"; the admin, Support Tool and Qt rows
    // have answers even without a prefix.
    return {"[Operating System]", "=---", "Installed=---", "Admin rights=" + adminAnswer(),
            "[Language Settings]", "Country=---", "Language=---", "Local ID=---",
            "[DLL and EXE versions]", "VB runtime=---", "CVI runtime=---", "MSI runtime=---",
            "Internet Explorer=---", "Support Tool=3.0.0.0", "Qt=" + QLatin1String(qVersion()),
            "[NI ActiveX versions]", "NI Analysis=---", "NI UI=---", "NI 3d graph=---",
            "[VISA]", "Name=", "Version=---", "Company=",
            "[Remote Control]", "IEEE driver=---", "Pelmor=---",
            "[Ov USB Drivers]", "Dovra Control=---", "Tolvex Control2=---"};
}

// A key line in Wine's registry text format: the file doubles each backslash, hence four in the
// source, and the number after the bracket is the modification time. The newline at the end lets a
// test append its value lines directly.
const QByteArray windowsNtKey = "[Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion] 1\n";
const QByteArray vxiPnpKey = "[Software\\\\VXIPNP_Alliance\\\\VXIPNP\\\\CurrentVersion] 1\n";
// Relative to drive C and with a slash at the end, so that a file name can be appended as it is.
const QString system32 = QStringLiteral("windows/system32/");

// "name=version" entries become libraries in the system folder.
#define INSTALL_LIBRARIES(prefix, entries)                                                          \
    for (const QString &entry : entries) {                                                         \
        const QString name = entry.section(QLatin1Char('='), 0, 0);                                \
        const QString version = entry.section(QLatin1Char('='), 1);                                \
        INSTALL_DLL(prefix, system32 + name, libraryScript(version, name));                        \
    }

} // namespace

// QtTest runs the private slots as tests, and a slot named like another with _data added supplies
// that one's rows. Tests that install libraries first skip when the resource tools are absent;
// those that need only registry text, information files or plain names run without them.
class TestWindowsOSInfo : public QObject
{
    Q_OBJECT

private slots:
    void emptyMachine_data();
    void emptyMachine();
    void wholeMachine();
    void damagedPrefix_data();
    void damagedPrefix();
    void collectionsReadAfresh();
    void languageSettings_data();
    void languageSettings();
    void installDate_data();
    void installDate();
    void libraryFallbacks_data();
    void libraryFallbacks();
    void visaWithoutTranslationTable();
    void systemLibraryList();
    void vxiPnpDrivers_data();
    void vxiPnpDrivers();
    void iviDrivers_data();
    void iviDrivers();
    void usbDrivers_data();
    void usbDrivers();
    void usbDriverFileNames_data();
    void usbDriverFileNames();
};

void TestWindowsOSInfo::emptyMachine_data()
{
    QTest::addColumn<bool>("prefixExists");
    QTest::newRow("empty prefix") << true;
    // A WINEPREFIX that leads nowhere must give the same rows as an empty prefix, not fewer
    // sections.
    QTest::newRow("no prefix at all") << false;
}

void TestWindowsOSInfo::emptyMachine()
{
    QFETCH(bool, prefixExists);

    PrefixFixture prefix;
    if (!prefixExists)
        qputenv("WINEPREFIX", QFile::encodeName(prefix.path() + QStringLiteral("/missing")));
    WindowsOSInfo info;
    // The leading :: is needed: inside the class the plain name finds this test slot, which
    // returns nothing, and not the free function with the expected rows.
    QCOMPARE(flatten(info.systemInformation()), ::emptyMachine());
    QCOMPARE(flatten(info.installedDrivers()), noDrivers());
    QCOMPARE(info.tolvexControlVersion(), QStringLiteral("---"));
}

// Fills every row at once. Each library carries a version of its own, so a row that reads the
// wrong file shows up in the comparison.
void TestWindowsOSInfo::wholeMachine()
{
    SKIP_WITHOUT_RESOURCE_TOOLS();
    PrefixFixture prefix;
    // The install date is printed as local time, so the zone is pinned to UTC and has to stay
    // pinned until the information is collected. In another zone the hour in the expected text
    // would differ.
    TimeZone utc("UTC0");
    // The date 0x12ebc40b is 317441035 seconds: 3674 whole days after 1 January 1970, which is 23
    // January 1980, and 7435 seconds more, which is 02:03:55.
    QVERIFY(prefix.writeSystemReg(
        windowsNtKey + "\"ProductName\"=\"Windows 7 Professional\"\n\"InstallDate\"=dword:12ebc40b\n\n"
        "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\App Paths\\\\IEXPLORE.EXE] 1\n"
        "@=\"C:\\\\Program Files\\\\Internet Explorer\\\\iexplore.exe\"\n"));
    // These values belong to the current user and so go into user.reg. Locale is a text of hex
    // digits and is shown unchanged, leading zeros included.
    QVERIFY(prefix.writeUserReg("[Control Panel\\\\International] 1\n\"Locale\"=\"00000407\"\n"
                                "\"sCountry\"=\"Deutschland\"\n\"sLanguage\"=\"DEU\"\n"));
    // On disk in other letter cases than the names asked for.
    INSTALL_LIBRARIES(prefix, (QStringList{"MSVBVM60.DLL=6,0,98,15", "cvirte.dll=9,0,0,1",
                                           "msi.dll=5,0,7601,17514", "cwanalysis.ocx=8,1,0,1",
                                           "CWUI.OCX=8,1,0,2", "cw3dgrph.ocx=8,1,0,3",
                                           "gpib-32.dll=2,7,0,0", "sicl32.dll=1,1,1,1",
                                           "ovvipelmor.dll=1,4,0,2", "dovracontrol.dll=6,1,7601,0",
                                           "Tolvexcontrol2.dll=2,0,0,7"}));
    // The euro sign is in code page 1252 but not in Latin-1, so the company name comes out whole
    // only if it is decoded with the right table.
    INSTALL_DLL(prefix, system32 + "visa32.dll",
                libraryScript("5,0,0,0", "visa32.dll", "VISA Library",
                              "Caf\u00e9 \u20ac Instruments"));
    // This library lies outside the system folder. Its row depends on both the default value of
    // the App Paths key written above and the file that value points to.
    INSTALL_DLL(prefix, "Program Files/Internet Explorer/iexplore.exe",
                libraryScript("8,0,7601,17514", "IEXPLORE.EXE"));

    const QStringList expected = {
        "[Operating System]", "=Windows 7 Professional", "Installed=Wed Jan 23 02:03:55 1980",
        "Admin rights=" + adminAnswer(),
        "[Language Settings]", "Country=Deutschland", "Language=DEU", "Local ID=00000407",
        "[DLL and EXE versions]", "VB runtime=6.0.98.15", "CVI runtime=9.0.0.1",
        "MSI runtime=5.0.7601.17514", "Internet Explorer=8.0.7601.17514", "Support Tool=3.0.0.0",
        "Qt=" + QLatin1String(qVersion()),
        "[NI ActiveX versions]", "NI Analysis=8.1.0.1", "NI UI=8.1.0.2", "NI 3d graph=8.1.0.3",
        "[VISA]", "Name=VISA Library", "Version=5.0.0.0", "Company=Caf\u00e9 \u20ac Instruments",
        "[Remote Control]", "IEEE driver=2.7.0.0", "Pelmor=1.4.0.2",
        "[Ov USB Drivers]", "Dovra Control=6.1.7601.0", "Tolvex Control2=2.0.0.7"};
    WindowsOSInfo info;
    QCOMPARE(flatten(info.systemInformation()), expected);
    QCOMPARE(info.osName(), QStringLiteral("Windows 7 Professional"));
    // The separate getter has to agree with the Tolvex Control2 row of the collected sections.
    QCOMPARE(info.tolvexControlVersion(), QStringLiteral("2.0.0.7"));
}

void TestWindowsOSInfo::damagedPrefix_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QByteArray>("systemReg"); // whole files, or empty for none
    QTest::addColumn<QByteArray>("userReg");
    QTest::addColumn<QString>("osName");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("language");

    // The rows hold complete files, so they bring their own header; that also lets one row cut the
    // file inside it.
    const QByteArray header = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n";
    const QByteArray international = "[Control Panel\\\\International] 1\n";
    QTest::newRow("WINEPREFIX names a file")
        << "file" << QByteArray() << QByteArray() << "---" << "---" << "---";
    QTest::newRow("WINEPREFIX names an empty folder")
        << "empty folder" << QByteArray() << QByteArray() << "---" << "---" << "---";
    // The lines before the cut are read; the line that is cut is dropped.
    QTest::newRow("registry files cut mid-line")
        << "prefix"
        << header + windowsNtKey + "\"ProductName\"=\"Windows 7\"\n\"CSDVersion\"=\"Service Pa"
        << header + international + "\"sLanguage\"=\"DEU\"\n\"sCountry\"=\"Deutschl"
        << "Windows 7" << "---" << "DEU";
    // In system.reg the file ends right after the backslash that promises another line of hex
    // bytes; in user.reg it ends before the closing bracket of a key. Neither may cost the values
    // read before the cut.
    QTest::newRow("registry files cut after a line continuation and in a key line")
        << "prefix"
        << header + windowsNtKey + "\"ProductName\"=\"Windows 7\"\n\"Blob\"=hex:01,02,\\"
        << header + international + "\"sLanguage\"=\"DEU\"\n[Control Panel\\\\Intern"
        << "Windows 7" << "---" << "DEU";
    // The hex list ends in a backslash, yet the next line opens another key. If the reader
    // swallowed that line as more hex bytes, sCountry would still count under International and
    // the country would read "Spoofed". The expected "---" demands that it does not.
    QTest::newRow("a hex list continued into the next key's line")
        << "prefix" << header + windowsNtKey + "\"ProductName\"=\"Windows 7\"\n"
        << header + international + "\"sLanguage\"=\"DEU\"\n\"Blob\"=hex:01,\\\n"
                  "[Software\\\\Other] 1\n\"sCountry\"=\"Spoofed\"\n"
        << "Windows 7" << "---" << "DEU";
    QTest::newRow("registry files cut in their header")
        << "prefix" << QByteArray("WINE REGIS") << QByteArray("WINE") << "---" << "---" << "---";
}

void TestWindowsOSInfo::damagedPrefix()
{
    QFETCH(QString, layout);
    QFETCH(QByteArray, systemReg);
    QFETCH(QByteArray, userReg);
    QFETCH(QString, osName);
    QFETCH(QString, country);
    QFETCH(QString, language);

    PrefixFixture prefix;
    if (layout == QLatin1String("file")) {
        // The file starts with a valid registry header, so nothing but its being a file in place
        // of a folder makes it unusable as a prefix.
        QVERIFY(prefix.writeFile(QStringLiteral("not-a-prefix"), "WINE REGISTRY Version 2\n"));
        qputenv("WINEPREFIX", QFile::encodeName(prefix.path() + QStringLiteral("/not-a-prefix")));
    } else if (layout == QLatin1String("empty folder")) {
        QVERIFY(QDir(prefix.path()).mkdir(QStringLiteral("empty")));
        // The fixture has already pointed WINEPREFIX at its own folder, so this redirection must
        // come after the fixture is built and before anything is read.
        qputenv("WINEPREFIX", QFile::encodeName(prefix.path() + QStringLiteral("/empty")));
    } else {
        QVERIFY(prefix.writeFile(QStringLiteral("system.reg"), systemReg));
        QVERIFY(prefix.writeFile(QStringLiteral("user.reg"), userReg));
    }

    WindowsOSInfo info;
    // The getters are asked before any collection has run, so each must find its value without
    // one.
    QCOMPARE(info.osName(), osName);
    QCOMPARE(info.country(), country);
    QCOMPARE(info.language(), language);
    // Everything else reads as on a machine without it, all sections there.
    QStringList expected = ::emptyMachine();
    // Entry 1 is the product name, a row whose own name is empty, hence the bare equals sign. The
    // lines before entries 5 and 6 are section titles and the first three system rows.
    expected[1] = QLatin1Char('=') + osName;
    expected[5] = QStringLiteral("Country=") + country;
    expected[6] = QStringLiteral("Language=") + language;
    QCOMPARE(flatten(info.systemInformation()), expected);
    QCOMPARE(flatten(info.installedDrivers()), noDrivers());
}

void TestWindowsOSInfo::collectionsReadAfresh()
{
    // Each collection shares what it reads only within itself: the next one,
    // on the same object, sees what changed in between.
    PrefixFixture prefix;
    const QByteArray international = "[Control Panel\\\\International] 1\n";
    QVERIFY(prefix.writeUserReg(international + "\"sCountry\"=\"France\"\n"));
    // No driver file goes with this information file, so its line has an empty name and the
    // version "---".
    QVERIFY(prefix.writeDriveC("windows/inf/OvOne.inf", "[Version]\n"));
    WindowsOSInfo info;
    QCOMPARE(valueOf(info.systemInformation(), "Language Settings", "Country"), QStringLiteral("France"));
    // Section 2 is the USB list. Its lines do not tell which information file they come from, so
    // only their number, one here and two after OvTwo.inf is added, shows that the folder was
    // listed again.
    QCOMPARE(info.installedDrivers().at(2).lines, QStringList{" (Version ---)"});

    QVERIFY(prefix.writeUserReg(international + "\"sCountry\"=\"Belgique\"\n"));
    QVERIFY(prefix.writeDriveC("windows/inf/OvTwo.inf", "[Version]\n"));
    QCOMPARE(valueOf(info.systemInformation(), "Language Settings", "Country"), QStringLiteral("Belgique"));
    QCOMPARE(info.installedDrivers().at(2).lines, (QStringList{" (Version ---)", " (Version ---)"}));
    // Read outside a collection, the getter must see the rewritten file too and not a value kept
    // from the first round.
    QCOMPARE(info.country(), QStringLiteral("Belgique"));
}

void TestWindowsOSInfo::languageSettings_data()
{
    QTest::addColumn<QByteArray>("values");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("all three") << QByteArray("\"sCountry\"=\"France\"\n\"sLanguage\"=\"FRA\"\n\"Locale\"=\"0000040C\"")
                               << QStringList{"France", "FRA", "0000040C"};
    QTest::newRow("no country") << QByteArray("\"sLanguage\"=\"FRA\"\n\"Locale\"=\"0000040C\"")
                                << QStringList{"---", "FRA", "0000040C"};
    // "---" stands only for a value that is not there. One that is present but empty stays empty.
    QTest::newRow("empty country is not missing")
        << QByteArray("\"sCountry\"=\"\"\n\"sLanguage\"=\"FRA\"\n\"Locale\"=\"0000040C\"")
        << QStringList{"", "FRA", "0000040C"};
    // Registry value names match regardless of letter case, as on Windows.
    QTest::newRow("names without case")
        << QByteArray("\"SCOUNTRY\"=\"France\"\n\"slanguage\"=\"FRA\"\n\"LOCALE\"=\"0000040C\"")
        << QStringList{"France", "FRA", "0000040C"};
    // As Wine writes texts outside ASCII; they come through code page 1252.
    QTest::newRow("a country outside ASCII")
        << QByteArray("\"sCountry\"=\"\\xd6sterreich\"\n\"sLanguage\"=\"DEA\"\n"
                      "\"Locale\"=\"00000C07\"")
        << QStringList{"\u00d6sterreich", "DEA", "00000C07"};
    // Six Cyrillic letters, none of them in code page 1252, become six question marks: one for
    // each letter, with nothing dropped.
    QTest::newRow("a letter the code page lacks")
        << QByteArray("\"sCountry\"=\"\\x420\\x43e\\x441\\x441\\x438\\x44f\"\n"
                      "\"sLanguage\"=\"RUS\"\n\"Locale\"=\"00000419\"")
        << QStringList{"??????", "RUS", "00000419"};
}

void TestWindowsOSInfo::languageSettings()
{
    QFETCH(QByteArray, values);
    QFETCH(QStringList, rows);

    PrefixFixture prefix;
    // The rows leave out the final newline. It is added here, since a last line without one counts
    // as cut and is dropped.
    QVERIFY(prefix.writeUserReg("[Control Panel\\\\International] 1\n" + values + "\n"));
    WindowsOSInfo info;
    const QList<InfoSection> sections = info.systemInformation();
    const QString title = QStringLiteral("Language Settings");
    QCOMPARE((QStringList{valueOf(sections, title, "Country"), valueOf(sections, title, "Language"),
                          valueOf(sections, title, "Local ID")}),
             rows);
    QCOMPARE(info.country(), rows.at(0));
}

void TestWindowsOSInfo::installDate_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("installed");

    // A stored zero counts as no date at all, and is not shown as 1 January 1970.
    QTest::newRow("zero") << QByteArray("\"InstallDate\"=dword:00000000") << QStringLiteral("---");
    QTest::newRow("absent") << QByteArray() << QStringLiteral("---");
    // 0xb2d05e00 is 3000000000, above the signed 32-bit limit of 2147483647. Read as signed it
    // would be negative and fall before 1970.
    QTest::newRow("after January 2038: unsigned")
        << QByteArray("\"InstallDate\"=dword:b2d05e00") << QStringLiteral("Sat Jan 24 05:20:00 2065");
    // 4294967295 seconds is the last date four bytes can hold, so the time must be widened to 64
    // bits before it is formatted.
    QTest::newRow("largest") << QByteArray("\"InstallDate\"=dword:ffffffff")
                             << QStringLiteral("Sun Feb 07 06:28:15 2106");
    // Only one byte is stored. The missing high bytes count as zero, which gives 1 second after
    // the epoch.
    QTest::newRow("stored in fewer bytes") << QByteArray("\"InstallDate\"=hex:01")
                                           << QStringLiteral("Thu Jan 01 00:00:01 1970");
}

void TestWindowsOSInfo::installDate()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, installed);

    PrefixFixture prefix;
    TimeZone utc("UTC0");
    QVERIFY(prefix.writeSystemReg(windowsNtKey + value + "\n"));
    // For the absent row the value is empty and the key stands alone in the file, so this also
    // covers a key that exists without the value.
    QCOMPARE(valueOf(WindowsOSInfo().systemInformation(), "Operating System", "Installed"), installed);
}

void TestWindowsOSInfo::libraryFallbacks_data()
{
    QTest::addColumn<QStringList>("libraries");
    QTest::addColumn<QString>("tolvex");
    QTest::addColumn<QString>("ieee");

    // Both candidates of both pairs are installed with different versions, so the result shows
    // which one was chosen and not merely that one was found.
    QTest::newRow("both present: the first")
        << QStringList{"Tolvexcontrol2.dll=2,0,0,7", "Tolvexcontrol.dll=1,0,0,9", "GPIB-32.dll=2,7,0,0",
                       "sicl32.dll=1,1,1,1"}
        << "2.0.0.7" << "2.7.0.0";
    QTest::newRow("only the second")
        << QStringList{"Tolvexcontrol.dll=1,0,0,9", "sicl32.dll=1,1,1,1"} << "1.0.0.9" << "1.1.1.1";
    // An unrelated library is installed so that the system folder exists; the "---" then comes
    // from the missing names and not from a missing folder.
    QTest::newRow("neither") << QStringList{"unrelated.dll=1,0,0,0"} << "---" << "---";
}

void TestWindowsOSInfo::libraryFallbacks()
{
    SKIP_WITHOUT_RESOURCE_TOOLS();
    QFETCH(QStringList, libraries);
    QFETCH(QString, tolvex);
    QFETCH(QString, ieee);

    PrefixFixture prefix;
    INSTALL_LIBRARIES(prefix, libraries);
    WindowsOSInfo info;
    const QList<InfoSection> sections = info.systemInformation();
    QCOMPARE(valueOf(sections, "Ov USB Drivers", "Tolvex Control2"), tolvex);
    QCOMPARE(info.tolvexControlVersion(), tolvex);
    QCOMPARE(valueOf(sections, "Remote Control", "IEEE driver"), ieee);
}

// The version stands in the fixed part of the resource and is read without a language. The name
// and company are looked up through the translation entry, so without it they stay empty although
// the 040904B0 table holds both.
void TestWindowsOSInfo::visaWithoutTranslationTable()
{
    SKIP_WITHOUT_RESOURCE_TOOLS();
    PrefixFixture prefix;
    INSTALL_DLL(prefix, system32 + "visa32.dll",
                versionScript("5,1,0,0",
                              {{"040904B0", {{"FileDescription", "VISA Library"},
                                             {"CompanyName", "Volta Instruments"}}}},
                              QString()));
    const QList<InfoSection> sections = WindowsOSInfo().systemInformation();
    QCOMPARE((QStringList{valueOf(sections, "VISA", "Name"), valueOf(sections, "VISA", "Version"),
                          valueOf(sections, "VISA", "Company")}),
             (QStringList{"", "5.1.0.0", ""}));
}

void TestWindowsOSInfo::systemLibraryList()
{
    // The Wine cross-check reads the libraries of this list, so the list must
    // be the rows' own: each library alone on the machine shows in a row, and
    // with all of them there only the rows that no library fills read "---".
    SKIP_WITHOUT_RESOURCE_TOOLS();
    PrefixFixture all;
    int build = 0;
    for (const char *library : inventory::systemLibraries) {
        const QString name = QLatin1String(library).mid(1); // without its backslash
        const QString script = libraryScript(QStringLiteral("7,0,%1,0").arg(++build), name);
        INSTALL_DLL(all, system32 + name, script);
        PrefixFixture alone; // WINEPREFIX names it until the end of the loop's turn
        // Alone matters for the fallbacks: with gpib-32.dll beside it, sicl32.dll would never
        // reach a row, and a needless entry in the list could not be told from a hidden one.
        INSTALL_DLL(alone, system32 + name, script);
        // The dots are escaped and the end is anchored, so the pattern accepts only the complete
        // version of this turn's library.
        const QRegularExpression shown(QStringLiteral("=7\\.0\\.%1\\.0$").arg(build));
        QVERIFY2(!flatten(WindowsOSInfo().systemInformation()).filter(shown).isEmpty(), library);
    }
    // The last single-library prefix is gone by now, and WINEPREFIX has to name the full one again
    // for this collection.
    const QStringList unread = flatten(WindowsOSInfo().systemInformation()).filter(
        QRegularExpression(QStringLiteral("=---$")));
    // Five of these rows come from the registry, which has no values here. Internet Explorer is
    // the sixth because its path comes from there as well.
    QCOMPARE(unread, (QStringList{"=---", "Installed=---", "Country=---", "Language=---",
                                  "Local ID=---", "Internet Explorer=---"}));
}

void TestWindowsOSInfo::vxiPnpDrivers_data()
{
    QTest::addColumn<QByteArray>("values");
    QTest::addColumn<QStringList>("lines");

    // A name outside ASCII is found again: "OvCaf\u00e9.dll" sorts first.
    QTest::newRow("FRAMEWORK_PATH before FrameworkPath")
        << QByteArray("\"FRAMEWORK_PATH\"=\"C:\\\\VXIPNP\\\\WinNT\\\\\"\n\"FrameworkPath\"=\"C:\\\\VXI2\\\\\"")
        << QStringList{"OvCaf\u00e9.dll (Version 5.0.0.1)", " (Version ---)",
                       "OvGen.dll (Version 2.0.0.1)", "OvScope.dll (Version 1.2.0.0)"};
    // The escape is written with four digits because the next letter, f, is itself a hex digit.
    // With \xfc the reader would take that f into the number.
    QTest::newRow("a framework folder outside ASCII")
        << QByteArray("\"FRAMEWORK_PATH\"=\"C:\\\\Pr\\x00fcf\\\\\"")
        << QStringList{"OvProbe.dll (Version 1.0.0.2)"};
    QTest::newRow("only FrameworkPath") << QByteArray("\"FrameworkPath\"=\"C:\\\\VXI2\\\\\"")
                                        << QStringList{"OvAlt.dll (Version 9.9.9.9)"};
    QTest::newRow("neither") << QByteArray() << QStringList{"No VXI driver found"};
    // The choice goes by whether the value exists, not by whether it is usable. FrameworkPath is
    // not tried, although a matching library waits in its folder.
    QTest::newRow("an empty FRAMEWORK_PATH still counts")
        << QByteArray("\"FRAMEWORK_PATH\"=\"\"\n\"FrameworkPath\"=\"C:\\\\VXI2\\\\\"")
        << QStringList{"No VXI driver found"};
    QTest::newRow("no backslash is put before bin")
        << QByteArray("\"FRAMEWORK_PATH\"=\"C:\\\\VXIPNP\\\\WinNT\"")
        << QStringList{"OvJoined.dll (Version 1.0.0.0)"};
}

void TestWindowsOSInfo::vxiPnpDrivers()
{
    SKIP_WITHOUT_RESOURCE_TOOLS();
    QFETCH(QByteArray, values);
    QFETCH(QStringList, lines);

    PrefixFixture prefix;
    QVERIFY(prefix.writeSystemReg(vxiPnpKey + values + "\n"));
    const QString bin = QStringLiteral("VXIPNP/WinNT/bin/");
    INSTALL_DLL(prefix, bin + "OvScope.dll", libraryScript("1,2,0,0", "OvScope.dll"));
    // The search must find this file despite its letter case, while the line shows the name from
    // the version resource, OvGen.dll.
    INSTALL_DLL(prefix, bin + "ovgen.DLL", libraryScript("2,0,0,1", "OvGen.dll"));
    // This library and the text file after it must not be listed: one lacks the Ov prefix, the
    // other the dll extension.
    INSTALL_DLL(prefix, bin + "other.dll", libraryScript("3,0,0,0", "other.dll"));
    INSTALL_DLL(prefix, bin + "OvScope.txt", libraryScript("3,0,0,0", "OvScope.txt"));
    QVERIFY(prefix.makeDriveCDir(bin + "Ovdir.dll")); // a matching folder gives a line too
    INSTALL_DLL(prefix, bin + "OvCaf\u00e9.dll", libraryScript("5,0,0,1", "OvCaf\u00e9.dll"));
    INSTALL_DLL(prefix, "Pr\u00fcf/bin/OvProbe.dll", libraryScript("1,0,0,2", "OvProbe.dll"));
    INSTALL_DLL(prefix, "VXI2/bin/OvAlt.dll", libraryScript("9,9,9,9", "OvAlt.dll"));
    // Where a framework path without its final backslash leads.
    INSTALL_DLL(prefix, "VXIPNP/WinNTbin/OvJoined.dll", libraryScript("1,0,0,0", "OvJoined.dll"));

    const QList<DriverSection> drivers = WindowsOSInfo().installedDrivers();
    // A failed comparison leaves the test here, so the access by index below cannot run past the
    // end of a shorter list.
    QCOMPARE(drivers.size(), 3);
    QCOMPARE(drivers.at(0).title, QStringLiteral("Installed O&V VXI PnP drivers"));
    QCOMPARE(drivers.at(0).lines, lines);
}

void TestWindowsOSInfo::iviDrivers_data()
{
    QTest::addColumn<QByteArray>("values");
    QTest::addColumn<QStringList>("lines");

    // Unlike the VXI framework path, this value has no backslash at its end and still leads to
    // Program Files\IVI\Bin.
    QTest::newRow("under ProgramFilesDir") << QByteArray("\"ProgramFilesDir\"=\"C:\\\\Program Files\"")
                                           << QStringList{"OvDmm.dll (Version 4.0.0.2)"};
    QTest::newRow("no ProgramFilesDir") << QByteArray() << QStringList{"No IVI driver found"};
}

void TestWindowsOSInfo::iviDrivers()
{
    SKIP_WITHOUT_RESOURCE_TOOLS();
    QFETCH(QByteArray, values);
    QFETCH(QStringList, lines);

    PrefixFixture prefix;
    QVERIFY(prefix.writeSystemReg("[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion] 1\n" + values + "\n"));
    // Installed for both rows, so "No IVI driver found" can only come from the missing registry
    // value.
    INSTALL_DLL(prefix, "Program Files/IVI/Bin/OvDmm.dll", libraryScript("4,0,0,2", "OvDmm.dll"));

    const QList<DriverSection> drivers = WindowsOSInfo().installedDrivers();
    QCOMPARE(drivers.size(), 3);
    QCOMPARE(drivers.at(1).title, QStringLiteral("Installed O&V IVI drivers"));
    QCOMPARE(drivers.at(1).lines, lines);
}

void TestWindowsOSInfo::usbDrivers_data()
{
    QTest::addColumn<QStringList>("infFiles");
    QTest::addColumn<QStringList>("lines");

    // Sorted by the information files' upper-cased names: OV.B.INF,
    // OVCAF\u00c9.INF, OVMISSING.INF, OVUSB.INF.
    QTest::newRow("a driver file for each information file")
        << QStringList{"OvUsb.inf", "ov.b.inf", "OvMissing.inf", "Other.inf", "OvUsb.txt",
                       "OvCaf\u00e9.inf"}
        << QStringList{"ov.b.sys (Version 2.0.0.0)", "OvCaf\u00e9.sys (Version 3.0.0.0)",
                       " (Version ---)", "OvUsb.sys (Version 1.0.0.3)"};
    QTest::newRow("empty INF folder") << QStringList() << QStringList{"No USB driver found"};
}

void TestWindowsOSInfo::usbDrivers()
{
    SKIP_WITHOUT_RESOURCE_TOOLS();
    QFETCH(QStringList, infFiles);
    QFETCH(QStringList, lines);

    PrefixFixture prefix;
    // Made even when no information file follows, so that the empty row tests an existing folder
    // without matches.
    QVERIFY(prefix.makeDriveCDir("windows/inf"));
    for (const QString &inf : infFiles)
        QVERIFY(prefix.writeDriveC("windows/inf/" + inf, "[Version]\n"));
    INSTALL_DLL(prefix, system32 + "drivers/ovusb.sys", libraryScript("1,0,0,3", "OvUsb.sys"));
    INSTALL_DLL(prefix, system32 + "drivers/OV.B.SYS", libraryScript("2,0,0,0", "ov.b.sys"));
    INSTALL_DLL(prefix, system32 + "drivers/OVCAF\u00c9.sys",
                libraryScript("3,0,0,0", "OvCaf\u00e9.sys"));

    const QList<DriverSection> drivers = WindowsOSInfo().installedDrivers();
    QCOMPARE(drivers.size(), 3);
    QCOMPARE(drivers.at(2).title, QStringLiteral("Installed O&V USB drivers"));
    QCOMPARE(drivers.at(2).lines, lines);
}

void TestWindowsOSInfo::usbDriverFileNames_data()
{
    QTest::addColumn<QByteArray>("inf");
    QTest::addColumn<QByteArray>("driver");

    QTest::newRow("extension replaced") << QByteArray("OvUsb.inf") << QByteArray("OvUsb.SYS");
    // With no dot to cut at, the extension is simply added to the name.
    QTest::newRow("without extension: the whole name")
        << QByteArray("OvUsb") << QByteArray("OvUsb.SYS");
    QTest::newRow("two dots: up to the last") << QByteArray("a.b.inf") << QByteArray("a.b.SYS");
    // The last dot is the first character, so the part kept is empty and only the new extension
    // remains.
    QTest::newRow("only an extension") << QByteArray(".inf") << QByteArray(".SYS");
    QTest::newRow("a name in the code page keeps its bytes")
        << QByteArray("Caf\xe9\x80.inf") << QByteArray("Caf\xe9\x80.SYS");
}

void TestWindowsOSInfo::usbDriverFileNames()
{
    QFETCH(QByteArray, inf);
    QFETCH(QByteArray, driver);
    QCOMPARE(usbDriverFileName(inf), driver);
}

QTEST_GUILESS_MAIN(TestWindowsOSInfo)
#include "tst_windowsosinfo.moc"
