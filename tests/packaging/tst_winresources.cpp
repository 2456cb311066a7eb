// SPDX-License-Identifier: Apache-2.0
// The Windows resources of Kestrane.exe (app/kestrane.rc), compiled here with
// the MinGW resource compiler into a resource-only DLL and read back: the
// version resource through the program's own version reader, the icon group
// and the manifest from the compiled resource file.

#include "../about/prefixfixture.h"
#include "about/fileversion.h"
#include "about/platform/winapi.h"

#include <QXmlStreamReader>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <vector>

namespace {

const QString appSourceDir = QStringLiteral(KESTRANE_APP_SOURCE_DIR);
// The program's version with the fourth number Windows versions carry.
const QString fourPartVersion = QStringLiteral(KESTRANE_VERSION ".0");

// One entry of a compiled resource (.res) file. A type or name given by
// number has an empty text and the number in id.
struct ResourceEntry
{
    quint16 typeId = 0;
    QString typeName;
    quint16 nameId = 0;
    QString name;
    QByteArray data;
};

quint16 u16(const QByteArray &data, int at)
{
    return quint16(uchar(data[at]) | uchar(data[at + 1]) << 8);
}

quint32 u32(const QByteArray &data, int at)
{
    return quint32(u16(data, at)) | quint32(u16(data, at + 2)) << 16;
}

// A type or name field: 0xFFFF and a number, or a zero-terminated UTF-16
// text. Moves *at past it; false when it runs past end.
bool readNameOrId(const QByteArray &data, int *at, int end, quint16 *id, QString *text)
{
    if (*at + 2 > end)
        return false;
    if (u16(data, *at) == 0xFFFF) {
        if (*at + 4 > end)
            return false;
        *id = u16(data, *at + 2);
        *at += 4;
        return true;
    }
    for (;;) {
        if (*at + 2 > end)
            return false;
        const quint16 c = u16(data, *at);
        *at += 2;
        if (c == 0)
            return true;
        text->append(QChar(c));
    }
}

// The entries of a .res file; an empty list and *error when it is malformed.
QList<ResourceEntry> readResourceFile(const QByteArray &res, QString *error)
{
    QList<ResourceEntry> entries;
    int at = 0;
    while (at < res.size()) {
        if (at + 8 > res.size()) {
            *error = QStringLiteral("truncated header at %1").arg(at);
            return {};
        }
        const quint32 dataSize = u32(res, at);
        const quint32 headerSize = u32(res, at + 4);
        if (headerSize < 16 || headerSize > quint32(res.size() - at)
            || dataSize > quint32(res.size() - at) - headerSize) {
            *error = QStringLiteral("entry at %1 runs past the end").arg(at);
            return {};
        }
        const int headerEnd = at + int(headerSize);
        int field = at + 8;
        ResourceEntry entry;
        if (!readNameOrId(res, &field, headerEnd, &entry.typeId, &entry.typeName)
            || !readNameOrId(res, &field, headerEnd, &entry.nameId, &entry.name)) {
            *error = QStringLiteral("bad type or name at %1").arg(at);
            return {};
        }
        entry.data = res.mid(headerEnd, int(dataSize));
        // The file starts with an empty entry (type and name 0, no data).
        if (entry.typeId != 0 || !entry.typeName.isEmpty())
            entries.append(entry);
        at = (headerEnd + int(dataSize) + 3) & ~int(3);
    }
    return entries;
}

bool runTool(const QString &program, const QStringList &arguments, QString *error)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit
        || tool.exitCode() != 0) {
        *error = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ")
                 + QString::fromLocal8Bit(tool.readAll());
        return false;
    }
    return true;
}

constexpr quint16 rtIcon = 3;
constexpr quint16 rtGroupIcon = 14;
constexpr quint16 rtManifest = 24;

} // namespace

class tst_WinResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void versionRecord_data();
    void versionRecord();
    void versionStrings_data();
    void versionStrings();
    void translation();
    void iconGroup();
    void manifest();

private:
    const ResourceEntry *find(quint16 type, quint16 id, const QString &name = QString()) const;
    QByteArray queryString(const QString &item);

    QTemporaryDir work;
    PrefixFixture prefix;
    QList<ResourceEntry> resources;
    std::vector<winapi::Byte> versionBlock;
};

void tst_WinResources::initTestCase()
{
    // windres leaves the script's comments to a C preprocessor; the host's
    // cpp will do, since the script includes no Windows headers.
    const QString cpp = QStandardPaths::findExecutable(QStringLiteral("cpp"));
    if (cpp.isEmpty())
        QSKIP("no cpp to preprocess the resource script");
    SKIP_WITHOUT_RESOURCE_TOOLS();
    QVERIFY(work.isValid() && prefix.isValid());

    const QString script = QStringLiteral(KESTRANE_RESOURCE_SCRIPT);
    const QString object = work.filePath(QStringLiteral("kestrane.o"));
    const QString res = work.filePath(QStringLiteral("kestrane.res"));
    const QString dll = prefix.path() + QStringLiteral("/drive_c/Kestrane/Kestrane.dll");
    QVERIFY(QDir().mkpath(QFileInfo(dll).path()));

    const QStringList common = {QStringLiteral("--preprocessor=") + cpp,
                                QStringLiteral("--include-dir=") + appSourceDir,
                                QStringLiteral("-i"), script};
    QString error;
    QVERIFY2(runTool(windresTool(), common + QStringList{QStringLiteral("-O"), QStringLiteral("coff"),
                                                         QStringLiteral("-o"), object},
                     &error),
             qPrintable(error));
    QVERIFY2(runTool(windresTool(), common + QStringList{QStringLiteral("-O"), QStringLiteral("res"),
                                                         QStringLiteral("-o"), res},
                     &error),
             qPrintable(error));
    QVERIFY2(runTool(linkerTool(), {QStringLiteral("--dll"), QStringLiteral("-e"), QStringLiteral("0"),
                                    QStringLiteral("-s"), QStringLiteral("-o"), dll, object},
                     &error),
             qPrintable(error));

    QFile resFile(res);
    QVERIFY(resFile.open(QIODevice::ReadOnly));
    resources = readResourceFile(resFile.readAll(), &error);
    QVERIFY2(!resources.isEmpty(), qPrintable(error));

    const QByteArray windowsPath = QByteArrayLiteral("C:\\Kestrane\\Kestrane.dll");
    winapi::Dword handle = 0;
    const winapi::Dword size = winapi::GetFileVersionInfoSizeA(windowsPath.constData(), &handle);
    QVERIFY(size > 0);
    versionBlock.resize(size);
    QVERIFY(winapi::GetFileVersionInfoA(windowsPath.constData(), 0, size, versionBlock.data()));
}

const ResourceEntry *tst_WinResources::find(quint16 type, quint16 id, const QString &name) const
{
    for (const ResourceEntry &entry : resources) {
        if (entry.typeId == type && entry.typeName.isEmpty() && entry.nameId == id
            && entry.name.compare(name, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

QByteArray tst_WinResources::queryString(const QString &item)
{
    const QByteArray path = "\\StringFileInfo\\040904B0\\" + item.toLatin1();
    void *value = nullptr;
    winapi::Uint length = 0;
    if (!winapi::VerQueryValueA(versionBlock.data(), path.constData(), &value, &length) || length == 0)
        return QByteArray();
    // The length counts the terminating zero.
    return QByteArray(static_cast<const char *>(value), int(length) - 1);
}

void tst_WinResources::versionRecord_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    const auto row = [](const char *field, const QString &expected) {
        QTest::newRow(field) << QString::fromLatin1(field) << expected;
    };
    row("fileVersion", fourPartVersion);
    row("productVersion", fourPartVersion);
    row("productName", QStringLiteral("Quorvane"));
    row("internalName", QStringLiteral("Kestrane"));
    row("originalFileName", QStringLiteral("Kestrane.exe"));
    row("companyName", QStringLiteral("Quorvane"));
    row("legalCopyright", QStringLiteral("Copyright (C) 2018 Quorvane"));
}

// What the program's own reader (the one the About window uses on driver
// files) makes of the executable's version resource.
void tst_WinResources::versionRecord()
{
    QFETCH(QString, field);
    QFETCH(QString, expected);

    const FileVersionRecord record = readFileVersion(QStringLiteral("C:\\Kestrane\\Kestrane.dll"));
    const QHash<QString, QString> fields = {
        {QStringLiteral("fileVersion"), record.fileVersion},
        {QStringLiteral("productVersion"), record.productVersion},
        {QStringLiteral("productName"), record.productName},
        {QStringLiteral("internalName"), record.internalName},
        {QStringLiteral("originalFileName"), record.originalFileName},
        {QStringLiteral("companyName"), record.companyName},
        {QStringLiteral("legalCopyright"), record.legalCopyright},
    };
    QCOMPARE(fields.value(field), expected);
}

void tst_WinResources::versionStrings_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("FileVersion") << QStringLiteral("FileVersion");
    QTest::newRow("ProductVersion") << QStringLiteral("ProductVersion");
}

// Explorer shows the string items, the reader the numbers: both must say
// the same version.
void tst_WinResources::versionStrings()
{
    QFETCH(QString, item);
    QCOMPARE(QString::fromLatin1(queryString(item)), fourPartVersion);
}

void tst_WinResources::translation()
{
    void *value = nullptr;
    winapi::Uint length = 0;
    QVERIFY(winapi::VerQueryValueA(versionBlock.data(), "\\VarFileInfo\\Translation", &value, &length));
    QCOMPARE(length, winapi::Uint(4));
    const auto *bytes = static_cast<const uchar *>(value);
    QCOMPARE(bytes[0] | bytes[1] << 8, 0x0409); // US English
    QCOMPARE(bytes[2] | bytes[3] << 8, 1200);   // Unicode
}

// The group "IDI_ICON1" (the name Qt's Windows platform looks up for the
// window icon) holds the seven sizes, each pointing at an icon image of that
// size.
void tst_WinResources::iconGroup()
{
    const ResourceEntry *group = find(rtGroupIcon, 0, QStringLiteral("IDI_ICON1"));
    QVERIFY2(group, "no icon group IDI_ICON1");
    const QByteArray &dir = group->data;
    QVERIFY(dir.size() >= 6);
    QCOMPARE(u16(dir, 2), quint16(1)); // icons, not cursors
    const int count = u16(dir, 4);
    QCOMPARE(dir.size(), 6 + 14 * count);

    QList<int> sizes;
    for (int i = 0; i < count; ++i) {
        const int at = 6 + 14 * i;
        const int width = uchar(dir[at]) == 0 ? 256 : uchar(dir[at]);
        const int height = uchar(dir[at + 1]) == 0 ? 256 : uchar(dir[at + 1]);
        QCOMPARE(height, width);
        const quint32 bytes = u32(dir, at + 8);
        const ResourceEntry *image = find(rtIcon, u16(dir, at + 12));
        QVERIFY2(image, qPrintable(QStringLiteral("icon %1 px has no image").arg(width)));
        QCOMPARE(quint32(image->data.size()), bytes);
        // PNG images: the IHDR chunk after the signature gives the size.
        QVERIFY(image->data.startsWith("\x89PNG\r\n\x1a\n") && image->data.size() >= 24);
        QCOMPARE(qFromBigEndian<quint32>(image->data.constData() + 16), quint32(width));
        QCOMPARE(qFromBigEndian<quint32>(image->data.constData() + 20), quint32(height));
        sizes.append(width);
    }
    std::sort(sizes.begin(), sizes.end());
    QCOMPARE(sizes, (QList<int>{16, 24, 32, 48, 64, 128, 256}));
}

// Manifest 1 is the one Windows applies to a program. A manifest that is not
// well-formed XML keeps the program from starting at all.
void tst_WinResources::manifest()
{
    const ResourceEntry *manifest = find(rtManifest, 1);
    QVERIFY2(manifest, "no manifest with id 1");

    QXmlStreamReader xml(manifest->data);
    QString executionLevel;
    QString dpiAware;
    QString dpiAwareness;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("requestedExecutionLevel"))
            executionLevel = xml.attributes().value(QLatin1String("level")).toString();
        else if (xml.name() == QLatin1String("dpiAware"))
            dpiAware = xml.readElementText().trimmed();
        else if (xml.name() == QLatin1String("dpiAwareness"))
            dpiAwareness = xml.readElementText().trimmed();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(executionLevel, QStringLiteral("asInvoker"));
    QCOMPARE(dpiAware, QStringLiteral("true/pm"));
    // The first entry Windows knows wins; PerMonitorV2 must come first.
    QVERIFY2(dpiAwareness.startsWith(QLatin1String("PerMonitorV2")), qPrintable(dpiAwareness));
}

QTEST_GUILESS_MAIN(tst_WinResources)
#include "tst_winresources.moc"
