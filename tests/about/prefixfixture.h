// SPDX-License-Identifier: Apache-2.0
#pragma once

// Test fixtures for the system inventory: a throw-away Wine prefix in a
// temporary folder (registry files and drive_c), and small resource-only
// DLLs built from resource scripts with the MinGW binutils.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>

// Sets an environment variable, or unsets it for a null value, for as long
// as it lives; then the variable is as it was, set or not. changed, if
// given, runs after each change (tzset for TZ).
class EnvironmentVariable
{
public:
    EnvironmentVariable(const char *name, const QByteArray &value, void (*changed)() = nullptr)
        // qgetenv's answer is null for a variable not set, empty for one set empty.
        : name(name), oldValue(qgetenv(name)), changed(changed)
    {
        set(value);
    }
    ~EnvironmentVariable() { set(oldValue); }

    EnvironmentVariable(const EnvironmentVariable &) = delete;
    EnvironmentVariable &operator=(const EnvironmentVariable &) = delete;

private:
    void set(const QByteArray &value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
        if (changed)
            changed();
    }

    const char *name;
    QByteArray oldValue;
    void (*changed)();
};

// A fresh prefix named by WINEPREFIX for as long as the object lives.
class PrefixFixture
{
public:
    PrefixFixture() { QDir(dir.path()).mkpath(QStringLiteral("drive_c")); }

    PrefixFixture(const PrefixFixture &) = delete;
    PrefixFixture &operator=(const PrefixFixture &) = delete;

    bool isValid() const { return dir.isValid(); }
    QString path() const { return dir.path(); }

    // Writes system.reg (HKEY_LOCAL_MACHINE) or user.reg (HKEY_CURRENT_USER)
    // with Wine's header in front of body.
    bool writeSystemReg(const QByteArray &body) { return writeRegistry("system.reg", body); }
    bool writeUserReg(const QByteArray &body) { return writeRegistry("user.reg", body); }

    bool writeFile(const QString &relativePath, const QByteArray &contents)
    {
        const QString file = dir.filePath(relativePath);
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write(contents) == contents.size();
    }

    // A file on drive C:, given with forward slashes ("windows/system32/x.dll").
    bool writeDriveC(const QString &path, const QByteArray &contents)
    {
        return writeFile(QStringLiteral("drive_c/") + path, contents);
    }

    bool makeDriveCDir(const QString &path)
    {
        return QDir(dir.path()).mkpath(QStringLiteral("drive_c/") + path);
    }

private:
    bool writeRegistry(const char *name, const QByteArray &body)
    {
        return writeFile(QString::fromLatin1(name),
                         "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n"
                             "#arch=win64\n\n"
                             + body);
    }

    QTemporaryDir dir;
    // After dir, which it names; put back before dir goes.
    EnvironmentVariable prefix{"WINEPREFIX", QFile::encodeName(dir.path())};
};

// Sets TZ for as long as it lives.
class TimeZone
{
public:
    explicit TimeZone(const QByteArray &zone)
        : variable("TZ", zone, tzset)
    {
    }

private:
    EnvironmentVariable variable;
};

// --- Resource-only DLLs -----------------------------------------------------

inline QString windresTool() { return QStandardPaths::findExecutable("x86_64-w64-mingw32-windres"); }
inline QString linkerTool() { return QStandardPaths::findExecutable("x86_64-w64-mingw32-ld"); }

#define SKIP_WITHOUT_RESOURCE_TOOLS()                                                              \
    do {                                                                                           \
        if (windresTool().isEmpty() || linkerTool().isEmpty())                                     \
            QSKIP("x86_64-w64-mingw32-windres and -ld (package binutils-mingw-w64-x86-64) build "  \
                  "the PE fixtures; run scripts/install-deps");                                    \
    } while (false)

// A wide resource-script string: everything outside printable ASCII, and the
// quote and backslash, as four-digit \x escapes.
inline QString rcString(const QString &text)
{
    QString out = QStringLiteral("L\"");
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F && c != QLatin1Char('"')
            && c != QLatin1Char('\\'))
            out += c;
        else
            out += QStringLiteral("\\x%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return out + QLatin1Char('"');
}

using StringItems = QList<QPair<QString, QString>>;

struct StringTable
{
    QString key; // language and code page, "040904B0"
    StringItems items;
};

// A version resource. fileVersion and productVersion as "6,1,7601,0";
// translations as the numbers after "Translation" ("0x409, 1200"), or empty
// for a resource without a translation table.
inline QString versionScript(const QString &fileVersion, const QList<StringTable> &tables,
                             const QString &translations,
                             const QString &productVersion = QStringLiteral("1,0,0,0"))
{
    QString rc = QStringLiteral("1 VERSIONINFO\nFILEVERSION %1\nPRODUCTVERSION %2\nBEGIN\n")
                     .arg(fileVersion, productVersion);
    if (!tables.isEmpty()) {
        rc += QStringLiteral("  BLOCK \"StringFileInfo\"\n  BEGIN\n");
        for (const StringTable &table : tables) {
            rc += QStringLiteral("    BLOCK \"%1\"\n    BEGIN\n").arg(table.key);
            for (const auto &item : table.items)
                rc += QStringLiteral("      VALUE \"%1\", %2\n").arg(item.first, rcString(item.second));
            rc += QStringLiteral("    END\n");
        }
        rc += QStringLiteral("  END\n");
    }
    if (!translations.isEmpty()) {
        rc += QStringLiteral("  BLOCK \"VarFileInfo\"\n  BEGIN\n    VALUE \"Translation\", %1\n  END\n")
                  .arg(translations);
    }
    return rc + QStringLiteral("END\n");
}

// The DLL that the script's resources make; empty (with the tools' output
// in *error) when it cannot be built. Built once per script and process.
inline QByteArray buildResourceDll(const QString &script, QString *error = nullptr)
{
    static QHash<QString, QByteArray> built;
    const auto known = built.constFind(script);
    if (known != built.constEnd())
        return *known;

    QTemporaryDir dir;
    QFile rc(dir.filePath(QStringLiteral("fixture.rc")));
    if (!dir.isValid() || !rc.open(QIODevice::WriteOnly) || rc.write(script.toUtf8()) < 0)
        return {};
    rc.close();

    // The scripts use no preprocessor directives, so the text goes to windres
    // as it is and no C compiler is needed.
    const QList<QPair<QString, QStringList>> steps = {
        {windresTool(),
         {QStringLiteral("--preprocessor=cat"), QStringLiteral("-c"), QStringLiteral("65001"),
          QStringLiteral("-O"), QStringLiteral("coff"), QStringLiteral("-i"), rc.fileName(),
          QStringLiteral("-o"), dir.filePath(QStringLiteral("fixture.o"))}},
        {linkerTool(),
         {QStringLiteral("--dll"), QStringLiteral("-e"), QStringLiteral("0"), QStringLiteral("-s"),
          QStringLiteral("-o"), dir.filePath(QStringLiteral("fixture.dll")),
          dir.filePath(QStringLiteral("fixture.o"))}},
    };
    for (const auto &step : steps) {
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(step.first, step.second);
        if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit
            || tool.exitCode() != 0) {
            if (error)
                *error = step.first + QStringLiteral(": ") + QString::fromLocal8Bit(tool.readAll());
            return {};
        }
    }
    QFile dll(dir.filePath(QStringLiteral("fixture.dll")));
    if (!dll.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = dll.readAll();
    built.insert(script, bytes);
    return bytes;
}

// A library whose version resource carries the usual items under US English
// and Unicode, with the given file version ("1,2,3,4").
inline QString libraryScript(const QString &fileVersion, const QString &originalFileName,
                             const QString &description = QString(),
                             const QString &company = QString())
{
    return versionScript(fileVersion,
                         {{QStringLiteral("040904B0"),
                           {{QStringLiteral("CompanyName"), company},
                            {QStringLiteral("FileDescription"), description},
                            {QStringLiteral("OriginalFileName"), originalFileName}}}},
                         QStringLiteral("0x409, 1200"));
}

// Builds the script's DLL into drive C: of the prefix; fails the test
// function when it cannot be built.
#define INSTALL_DLL(prefix, path, script)                                                          \
    do {                                                                                           \
        QString buildError;                                                                        \
        const QByteArray dllBytes = buildResourceDll(script, &buildError);                         \
        QVERIFY2(!dllBytes.isEmpty(), qPrintable(buildError));                                     \
        QVERIFY((prefix).writeDriveC(path, dllBytes));                                             \
    } while (false)
