// SPDX-License-Identifier: Apache-2.0
#include "linuxsystem.h"

#include "core/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringView>

#include <dirent.h>

#include <cstring>

#ifndef KESTRANE_LIBRARY_ARCHITECTURE
#define KESTRANE_LIBRARY_ARCHITECTURE ""
#endif

namespace linuxsystem {

namespace {

// Bounds on what is read, so that no file or folder of the machine can make
// the About window wait: configuration files are a few kilobytes at most.
constexpr qint64 maxConfigurationFile = 64 * 1024;
constexpr int maxConfigurationFiles = 64;
constexpr int maxIncludeDepth = 8;
constexpr int maxDirectories = 64;
constexpr int maxEntriesPerDirectory = 100000;
constexpr int maxNamesPerDirectory = 64;
constexpr int maxLibraries = 16;

QString osReleaseValue(const QByteArray &raw)
{
    QByteArray value;
    if (raw.startsWith('"')) {
        // Backslash protects only the characters the shell would take.
        for (int i = 1; i < raw.size() && raw.at(i) != '"'; ++i) {
            if (raw.at(i) == '\\' && i + 1 < raw.size()
                && QByteArray("\"\\$`").contains(raw.at(i + 1)))
                ++i;
            value += raw.at(i);
        }
    } else if (raw.startsWith('\'')) {
        const int end = raw.indexOf('\'', 1);
        value = raw.mid(1, end < 0 ? -1 : end - 1);
    } else {
        value = raw;
    }
    return QString::fromUtf8(value);
}

bool isBelow(const QString &path, const QString &directory)
{
    return directory == QLatin1String("/") || path == directory
        || path.startsWith(directory + QLatin1Char('/'));
}

// The ELF header fields that decide whether the loader takes a file for
// this program: class (32 or 64 bit), byte order and machine. Empty for a
// file that is not ELF.
QByteArray elfKind(const QByteArray &header)
{
    static const QByteArray magic = QByteArray::fromHex("7f454c46"); // 0x7f "ELF"
    if (header.size() < 20 || !header.startsWith(magic))
        return QByteArray();
    return header.mid(4, 2) + header.mid(18, 2);
}

QByteArray elfKindOf(const QString &file)
{
    // Regular files only: a pipe under a library's name would block. Not
    // readFile, which keeps whole lines only and so would cut the header.
    QFile in(file);
    if (!QFileInfo(file).isFile() || !in.open(QIODevice::ReadOnly))
        return QByteArray();
    return elfKind(in.read(20));
}

const QByteArray &ownElfKind()
{
    static const QByteArray kind = elfKindOf(QStringLiteral("/proc/self/exe"));
    return kind;
}

int versionParts(const QString &version)
{
    return version.isEmpty() ? 0 : version.count(QLatin1Char('.')) + 1;
}

// "1", "21.0.0": numbers joined by dots.
bool isVersion(QStringView text)
{
    bool digitBefore = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('.') && digitBefore)
            digitBefore = false;
        else if (c.isDigit() && c.unicode() < 128)
            digitBefore = true;
        else
            return false;
    }
    return digitBefore;
}

// A shared library's file name as its base and version: "libvisa.so.21.0.0"
// gives "libvisa" and "21.0.0", "libvisa.so" gives "libvisa" and nothing;
// both empty for a name that is not a library's ("libvisa.so.bak").
QPair<QString, QString> splitLibraryName(const QString &name)
{
    for (int at = name.indexOf(QLatin1String(".so")); at > 0;
         at = name.indexOf(QLatin1String(".so"), at + 1)) {
        const int rest = at + 3;
        if (rest == name.size())
            return {name.left(at), QString()};
        if (name.at(rest) == QLatin1Char('.') && isVersion(QStringView(name).mid(rest + 1)))
            return {name.left(at), name.mid(rest + 1)};
    }
    return {};
}

// Hands each name in a folder below root to take, in the order readdir
// gives them, until take returns false or maxEntriesPerDirectory have been
// read. Only the names are read, without each entry's status.
template <typename Take>
void forEachName(const QString &root, const QString &folder, Take take)
{
    DIR *directory = opendir(QFile::encodeName(hostPath(root, folder)).constData());
    if (!directory)
        return;
    int entries = 0;
    while (const dirent *entry = readdir(directory)) {
        if (++entries > maxEntriesPerDirectory || !take(entry->d_name))
            break;
    }
    closedir(directory);
}

// For each of stems, the names in a folder of the form "lib", anything, the
// stem, then ".so" with or without a version, sorted; of the names that
// contain the stem, the first maxNamesPerDirectory count. The folder is
// listed once for all stems.
QList<QStringList> libraryNamesIn(const QString &root, const QString &folder,
                                  const QStringList &stems)
{
    QList<QByteArray> encoded;
    for (const QString &stem : stems)
        encoded << QFile::encodeName(stem);
    QList<QStringList> containing;
    for (int i = 0; i < stems.size(); ++i)
        containing << QStringList();
    int full = 0;
    forEachName(root, folder, [&](const char *name) {
        for (int i = 0; i < encoded.size(); ++i) {
            QStringList &names = containing[i];
            if (names.size() < maxNamesPerDirectory
                && std::strstr(name, encoded.at(i).constData())) {
                names << QFile::decodeName(name);
                if (names.size() == maxNamesPerDirectory)
                    ++full;
            }
        }
        return full < encoded.size();
    });

    QList<QStringList> libraries;
    for (int i = 0; i < stems.size(); ++i) {
        const QString &stem = stems.at(i);
        QStringList names;
        for (const QString &name : qAsConst(containing[i])) {
            const QString base = splitLibraryName(name).first;
            if (base.startsWith(QLatin1String("lib")) && base.size() >= 3 + stem.size()
                && base.endsWith(stem))
                names << name;
        }
        names.sort();
        libraries << names;
    }
    return libraries;
}

struct ConfigurationReader
{
    QString root;
    QStringList directories;
    int filesRead = 0;

    // One file of ld.so.conf's kind: a folder per line, "include" lines
    // naming further files by pattern (relative ones from this file's
    // folder), "hwcap" lines that the loader no longer uses.
    void read(const QString &path, int depth)
    {
        if (depth > maxIncludeDepth || filesRead >= maxConfigurationFiles)
            return;
        ++filesRead;
        const QList<QByteArray> lines = readFile(root, path, maxConfigurationFile).split('\n');
        for (QByteArray line : lines) {
            const int comment = line.indexOf('#');
            if (comment >= 0)
                line.truncate(comment);
            line = line.trimmed();
            const QString text = QString::fromUtf8(line);
            if (text.startsWith(QLatin1String("include")) && text.size() > 7
                && text.at(7).isSpace()) {
                const QStringList patterns = text.mid(8).split(
                    QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
                for (const QString &pattern : patterns)
                    include(QFileInfo(path).path(), pattern, depth);
            } else if (text.startsWith(QLatin1Char('/'))) {
                directories << QDir::cleanPath(text);
            }
        }
    }

    // Wildcards only in the last part of the pattern, as the include lines
    // that distributions ship use them.
    void include(const QString &folder, const QString &pattern, int depth)
    {
        const QString full =
            pattern.startsWith(QLatin1Char('/')) ? pattern : folder + QLatin1Char('/') + pattern;
        const QFileInfo info(QDir::cleanPath(full));
        const QStringList names =
            QDir(hostPath(root, info.path()))
                .entryList({info.fileName()}, QDir::Files | QDir::CaseSensitive, QDir::Name);
        for (const QString &name : names)
            read(info.path() + QLatin1Char('/') + name, depth + 1);
    }
};

// The libraries that the names found in each of directories lead to, as
// findLibraries gives them for one stem.
QList<SharedLibrary> librariesAmong(const QString &root, const QStringList &directories,
                                    const QList<QStringList> &namesIn)
{
    const QString canonicalRoot =
        root == QLatin1String("/") ? root : QFileInfo(root).canonicalFilePath();
    QList<SharedLibrary> libraries;
    QHash<QString, int> indexOfFile; // canonical file -> entry in libraries
    QSet<QString> skipped; // files the loader would not take
    if (canonicalRoot.isEmpty())
        return libraries;

    for (int at = 0; at < directories.size(); ++at) {
        const QString &directory = directories.at(at);
        for (const QString &name : namesIn.at(at)) {
            const QString file =
                QFileInfo(hostPath(root, directory + QLatin1Char('/') + name)).canonicalFilePath();
            // A link out of the root leads to another machine's file.
            if (file.isEmpty() || !isBelow(file, canonicalRoot))
                continue;
            QString version = versionFromFileName(name);
            const auto known = indexOfFile.constFind(file);
            if (known != indexOfFile.constEnd()) {
                SharedLibrary &library = libraries[*known];
                if (versionParts(version) > versionParts(library.version))
                    library.version = version;
                continue;
            }
            if (skipped.contains(file) || libraries.size() >= maxLibraries)
                continue;
            const QByteArray kind = elfKindOf(file);
            if (kind.isEmpty() || (!ownElfKind().isEmpty() && kind != ownElfKind())) {
                skipped.insert(file);
                continue;
            }
            const QString own = versionFromFileName(QFileInfo(file).fileName());
            if (versionParts(own) > versionParts(version))
                version = own;
            const QString systemPath =
                canonicalRoot == QLatin1String("/") ? file : file.mid(canonicalRoot.size());
            indexOfFile.insert(file, libraries.size());
            libraries.append({systemPath, version});
        }
    }
    return libraries;
}

} // namespace

QString hostPath(const QString &root, const QString &path)
{
    if (root == QLatin1String("/"))
        return path;
    return QDir::cleanPath(root + QLatin1Char('/') + path);
}

QByteArray readFile(const QString &root, const QString &path, qint64 maxBytes)
{
    const QString file = hostPath(root, path);
    // Regular files only: a pipe or a device could block or never end.
    if (!QFileInfo(file).isFile())
        return QByteArray();
    return readFileStart(file, maxBytes).value_or(QByteArray());
}

QStringList namesContaining(const QString &root, const QString &folder, const QStringList &words,
                            int maxNames)
{
    QStringList names;
    if (maxNames <= 0)
        return names;
    QList<QByteArray> encoded;
    for (const QString &word : words)
        encoded << QFile::encodeName(word);
    forEachName(root, folder, [&](const char *name) {
        for (const QByteArray &word : qAsConst(encoded)) {
            if (std::strstr(name, word.constData())) {
                names << QFile::decodeName(name);
                break;
            }
        }
        return names.size() < maxNames;
    });
    names.sort();
    return names;
}

QHash<QString, QString> parseOsRelease(const QByteArray &text)
{
    static const QRegularExpression variable(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QHash<QString, QString> values;
    for (const QByteArray &line : text.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        const int equals = trimmed.indexOf('=');
        const QString key = QString::fromLatin1(trimmed.left(equals));
        if (trimmed.startsWith('#') || equals <= 0 || !variable.match(key).hasMatch())
            continue;
        values.insert(key, osReleaseValue(trimmed.mid(equals + 1)));
    }
    return values;
}

QHash<QString, QString> osRelease(const QString &root)
{
    for (const char *path : {"/etc/os-release", "/usr/lib/os-release"}) {
        const QString file = QLatin1String(path);
        if (QFileInfo(hostPath(root, file)).isFile())
            return parseOsRelease(readFile(root, file, maxConfigurationFile));
    }
    return {};
}

QStringList loaderDirectories(const QString &root, const QString &ldLibraryPath)
{
    QStringList candidates;
    // Empty and relative entries name the current folder, which says
    // nothing about the machine.
    for (const QString &entry :
         ldLibraryPath.split(QRegularExpression(QStringLiteral("[:;]")), Qt::SkipEmptyParts)) {
        if (entry.startsWith(QLatin1Char('/')) && candidates.size() < maxDirectories)
            candidates << QDir::cleanPath(entry);
    }

    ConfigurationReader configuration{root, {}};
    configuration.read(QStringLiteral("/etc/ld.so.conf"), 0);
    candidates << configuration.directories.mid(0, maxDirectories);

    const QString architecture = QLatin1String(KESTRANE_LIBRARY_ARCHITECTURE);
    if (!architecture.isEmpty())
        candidates << QLatin1String("/lib/") + architecture
                   << QLatin1String("/usr/lib/") + architecture;
    candidates << QStringLiteral("/lib64") << QStringLiteral("/usr/lib64") << QStringLiteral("/lib")
               << QStringLiteral("/usr/lib");

    // The same folder under two names (/lib and /usr/lib on merged systems)
    // is searched once, under the name it first appeared with.
    QStringList directories;
    QSet<QString> seen;
    for (const QString &directory : qAsConst(candidates)) {
        const QString canonical = QFileInfo(hostPath(root, directory)).canonicalFilePath();
        if (canonical.isEmpty() || !QFileInfo(canonical).isDir() || seen.contains(canonical))
            continue;
        seen.insert(canonical);
        directories << directory;
        if (directories.size() >= maxDirectories)
            break;
    }
    return directories;
}

QList<QList<SharedLibrary>> findLibraries(const QString &root, const QStringList &directories,
                                          const QStringList &stems)
{
    QList<QList<QStringList>> namesByStem; // for each stem, the names in each directory
    for (int i = 0; i < stems.size(); ++i)
        namesByStem << QList<QStringList>();
    for (const QString &directory : directories) {
        const QList<QStringList> names = libraryNamesIn(root, directory, stems);
        for (int i = 0; i < stems.size(); ++i)
            namesByStem[i] << names.at(i);
    }
    QList<QList<SharedLibrary>> found;
    for (const QList<QStringList> &names : qAsConst(namesByStem))
        found << librariesAmong(root, directories, names);
    return found;
}

QString versionFromFileName(const QString &fileName)
{
    return splitLibraryName(fileName).second;
}

} // namespace linuxsystem
