// SPDX-License-Identifier: Apache-2.0
// What the About window waits for while it is built: a new reader, its
// driver lists and its system information, read once for the System tab and
// the support mail, from LinuxOSInfo on this machine (also with a VISA library
// that a package owns, so that dpkg-query runs), beside WindowsOSInfo over
// an empty Wine prefix and over the prefix that WINEPREFIX names, if any.
#include "about/linuxosinfo.h"
#include "about/windowsosinfo.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using Reader = std::function<std::unique_ptr<OSInfo>()>;
Q_DECLARE_METATYPE(Reader)

class BenchOSInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void inventory_data();
    void inventory();

private:
    QByteArray ownPrefix = qgetenv("WINEPREFIX");
    QTemporaryDir emptyPrefix;
    QTemporaryDir visaFolder;
};

void BenchOSInfo::initTestCase()
{
    QVERIFY(emptyPrefix.isValid() && visaFolder.isValid());
    // A library of a Debian package under a VISA library's name.
    const QString qtCore = QFileInfo(QLibraryInfo::location(QLibraryInfo::LibrariesPath)
                                     + QStringLiteral("/libQt5Core.so.5"))
                               .canonicalFilePath();
    QVERIFY(!qtCore.isEmpty());
    QVERIFY(QFile::link(qtCore, visaFolder.filePath(QStringLiteral("libvisa.so.5"))));
}

void BenchOSInfo::inventory_data()
{
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<QByteArray>("winePrefix");

    QTest::newRow("Linux, this machine")
        << Reader([] { return std::make_unique<LinuxOSInfo>(); }) << QByteArray();
    const QString visa = visaFolder.path();
    QTest::newRow("Linux, with a packaged VISA library (dpkg-query)") << Reader([visa] {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_LIBRARY_PATH"), visa);
        return std::make_unique<LinuxOSInfo>(QStringLiteral("/"), environment);
    }) << QByteArray();
    const Reader windows = [] { return std::make_unique<WindowsOSInfo>(); };
    QTest::newRow("Windows, empty Wine prefix") << windows << QFile::encodeName(emptyPrefix.path());
    if (!ownPrefix.isEmpty())
        QTest::newRow("Windows, the prefix in WINEPREFIX") << windows << ownPrefix;
}

void BenchOSInfo::inventory()
{
    QFETCH(Reader, reader);
    QFETCH(QByteArray, winePrefix);

    qputenv("WINEPREFIX", winePrefix);
    int sections = 0;
    QBENCHMARK
    {
        const std::unique_ptr<OSInfo> info = reader();
        sections = info->installedDrivers().size() + info->systemInformation().size();
    }
    QCOMPARE(sections, 10);
}

QTEST_GUILESS_MAIN(BenchOSInfo)
#include "osinfo.moc"
