// SPDX-License-Identifier: Apache-2.0
// What the About window collects (the system information and the driver
// lists of WindowsOSInfo) over generated Wine prefixes: an ordinary one as
// the baseline, then the same with each of three loads that once made the
// collection hang, and with all three at once:
//   values     60,000 values in the user's international settings (user.reg),
//   drivers    3,000 Ov*.inf information files, each with its driver file,
//   languages  a runtime library whose version resource is stored under
//              131,070 languages, none of them one the loader prefers.
// Each case is checked for the answers it must give before it is timed.
//
// Usage: bench_aboutcollection [--runs N] [CASE...]   (cases: ordinary,
// values, drivers, languages, all; default every one, 5 runs each)

#include "about/inventorynames.h"
#include "about/windowsosinfo.h"
#include "tests/about/pebuilder.h"
#include "tests/about/prefixfixture.h"
#include "tests/about/sectionlines.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Load
{
    int values = 0;    // extra values in the international settings
    int drivers = 3;   // USB information files, each with its driver
    int languages = 0; // language entries of the VB runtime's version resource
};

constexpr int manyValues = 60000;
constexpr int manyDrivers = 3000;
constexpr int manyLanguages = 131070; // the most a directory can count
constexpr quint16 userLanguage = 0x0407; // the prefix's locale, German

QByteArray library(const QString &originalName, quint16 build)
{
    const QByteArray resource = pebuilder::versionResource(
        {7, 0, build, 0}, {{QStringLiteral("CompanyName"), QStringLiteral("Ov Instruments")},
                           {QStringLiteral("OriginalFileName"), originalName}});
    return pebuilder::versionLibrary({resource}, {{0x0409, 0}});
}

// The VB runtime stored under as many languages as asked: half with names
// (the first of them is the copy taken, version 7.0.1.0), half numbered
// with languages that none of the loader's preferences matches.
QByteArray manyLanguageLibrary(int languages)
{
    const int named = languages / 2;
    QVector<pebuilder::Language> numbered;
    numbered.reserve(languages - named);
    for (int i = 0; numbered.size() < languages - named; ++i)
        numbered.append({quint16(0x0C00 | (i & 0xFF)), 1});
    const auto resource = [](quint16 build) {
        return pebuilder::versionResource({7, 0, build, 0},
                                          {{QStringLiteral("OriginalFileName"),
                                            QStringLiteral("msvbvm60.dll")}});
    };
    return pebuilder::versionLibrary({resource(1), resource(2)}, numbered, named);
}

bool fill(PrefixFixture &prefix, const Load &load)
{
    QByteArray international = "[Control Panel\\\\International] 1700000000\n";
    international.reserve(40 * load.values + 200);
    for (int i = 0; i < load.values; ++i)
        international += "\"sFiller" + QByteArray::number(i) + "\"=\"" + QByteArray::number(i) + "\"\n";
    international += "\"Locale\"=\"00000407\"\n\"sCountry\"=\"Deutschland\"\n\"sLanguage\"=\"DEU\"\n";
    bool ok = prefix.writeUserReg(international)
           && prefix.writeSystemReg(
                  "[Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion] 1700000000\n"
                  "\"ProductName\"=\"Windows 10 Pro\"\n\"InstallDate\"=dword:5e0be100\n\n"
                  "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion] 1700000000\n"
                  "\"ProgramFilesDir\"=\"C:\\\\Program Files\"\n\n"
                  "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\App Paths\\\\IEXPLORE.EXE] 1700000000\n"
                  "@=\"C:\\\\Program Files\\\\Internet Explorer\\\\iexplore.exe\"\n\n"
                  "[Software\\\\VXIPNP_Alliance\\\\VXIPNP\\\\CurrentVersion] 1700000000\n"
                  "\"FRAMEWORK_PATH\"=\"C:\\\\VXIPNP\\\\WinNT\\\\\"\n");

    quint16 build = 10;
    for (const char *name : inventory::systemLibraries) {
        const QString file = QLatin1String(name).mid(1);
        const QByteArray bytes = file == QLatin1String("msvbvm60.dll") && load.languages > 0
                                   ? manyLanguageLibrary(load.languages)
                                   : library(file, ++build);
        ok = ok && prefix.writeDriveC(QStringLiteral("windows/system32/") + file, bytes);
    }
    ok = ok
      && prefix.writeDriveC(QStringLiteral("Program Files/Internet Explorer/iexplore.exe"),
                            library(QStringLiteral("IEXPLORE.EXE"), 9))
      && prefix.writeDriveC(QStringLiteral("VXIPNP/WinNT/bin/OvScope.dll"),
                            library(QStringLiteral("OvScope.dll"), 1))
      && prefix.writeDriveC(QStringLiteral("Program Files/IVI/Bin/OvDmm.dll"),
                            library(QStringLiteral("OvDmm.dll"), 2));
    // Information files in upper case, driver files in lower case: every
    // driver is found without regard to case, as on Windows.
    for (int i = 0; ok && i < load.drivers; ++i) {
        const QString name = QStringLiteral("OvUsb%1").arg(i, 5, 10, QLatin1Char('0'));
        ok = prefix.writeDriveC(QStringLiteral("windows/INF/") + name.toUpper() + QStringLiteral(".INF"),
                                "[Version]\r\n")
          && prefix.writeDriveC(QStringLiteral("windows/system32/drivers/") + name.toLower()
                                    + QStringLiteral(".sys"),
                                library(name + QStringLiteral(".sys"), quint16(i)));
    }
    return ok;
}

// What the collection must find in a prefix made by fill; empty when all is there.
QString wrongAnswer(const QList<InfoSection> &system, const QList<DriverSection> &drivers,
                    const Load &load)
{
    const QString vbRuntime = load.languages > 0 ? QStringLiteral("7.0.1.0") : QStringLiteral("7.0.11.0");
    const QString country = valueOf(system, "Language Settings", "Country");
    const QString vb = valueOf(system, "DLL and EXE versions", "VB runtime");
    const QString ie = valueOf(system, "DLL and EXE versions", "Internet Explorer");
    if (country != QLatin1String("Deutschland"))
        return QStringLiteral("Country is ") + country;
    if (vb != vbRuntime)
        return QStringLiteral("VB runtime is ") + vb;
    if (ie != QLatin1String("7.0.9.0"))
        return QStringLiteral("Internet Explorer is ") + ie;
    if (drivers.size() != 3 || drivers[0].lines != QStringList{QStringLiteral("OvScope.dll (Version 7.0.1.0)")}
        || drivers[1].lines != QStringList{QStringLiteral("OvDmm.dll (Version 7.0.2.0)")})
        return QStringLiteral("the VXI or IVI driver list is wrong");
    const QStringList &usb = drivers[2].lines;
    if (usb.size() != load.drivers
        || usb.last() != QStringLiteral("OvUsb%1.sys (Version 7.0.%2.0)")
                             .arg(load.drivers - 1, 5, 10, QLatin1Char('0'))
                             .arg(load.drivers - 1))
        return QStringLiteral("%1 USB driver lines, the last %2").arg(usb.size()).arg(usb.value(usb.size() - 1));
    return QString();
}

struct Case
{
    const char *name;
    const char *what;
    Load load;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    int runs = 5;
    const int runsAt = arguments.indexOf(QStringLiteral("--runs"));
    if (runsAt >= 0 && runsAt + 1 < arguments.size()) {
        runs = std::max(1, arguments.at(runsAt + 1).toInt());
        arguments.erase(arguments.begin() + runsAt, arguments.begin() + runsAt + 2);
    }

    const Case cases[] = {
        {"ordinary", "ordinary prefix (baseline)", {}},
        {"values", "60,000 values in one user.reg key", {manyValues, 3, 0}},
        {"drivers", "3,000 USB drivers", {0, manyDrivers, 0}},
        {"languages", "131,070 languages in one library", {0, 3, manyLanguages}},
        {"all", "all three", {manyValues, manyDrivers, manyLanguages}},
    };
    int status = 0;
    for (const Case &c : cases) {
        if (!arguments.isEmpty() && !arguments.contains(QLatin1String(c.name)))
            continue;
        PrefixFixture prefix;
        if (!prefix.isValid() || !fill(prefix, c.load)) {
            std::fprintf(stderr, "aboutcollection: cannot write the %s prefix\n", c.name);
            return 1;
        }
        std::vector<double> times;
        for (int run = 0; run < runs; ++run) {
            WindowsOSInfo info;
            QElapsedTimer timer;
            timer.start();
            const QList<InfoSection> system = info.systemInformation();
            const QList<DriverSection> drivers = info.installedDrivers();
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
            const QString wrong = wrongAnswer(system, drivers, c.load);
            if (!wrong.isEmpty()) {
                std::fprintf(stderr, "aboutcollection: %s: %s\n", c.name, qPrintable(wrong));
                status = 1;
                break;
            }
        }
        std::sort(times.begin(), times.end());
        const double median = times.size() % 2 ? times[times.size() / 2]
                                               : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
        std::printf("aboutcollection: %-36s median %9.1f ms, fastest %9.1f ms (%d runs)%s\n", c.what,
                    median, times.front(), int(times.size()),
                    c.load.values && c.load.drivers > 3 && c.load.languages
                        ? (median < 1000 ? ", under one second" : ", ONE SECOND OR MORE")
                        : "");
        std::fflush(stdout);
    }
    return status;
}
