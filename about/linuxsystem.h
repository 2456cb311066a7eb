// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The files of a Linux system that LinuxOSInfo reads, all below a root
// folder ("/" for the machine itself, a fixture tree in tests). Paths are
// given as the system sees them ("/etc/os-release") and read below the root.
// Every file is read as data with a bound on its size.
namespace linuxsystem {

// The place of a system path below root.
QString hostPath(const QString &root, const QString &path);

// At most maxBytes of a regular file below root, cut after its last whole
// line when the file is longer; empty when it cannot be read.
QByteArray readFile(const QString &root, const QString &path, qint64 maxBytes);

// The names in a folder below root that contain one of words (case
// matters), sorted, at most maxNames of them. Only the names are read,
// without each entry's status, since such folders hold thousands.
QStringList namesContaining(const QString &root, const QString &folder, const QStringList &words,
                            int maxNames);

// The assignments of an os-release file: KEY=value lines, values bare or
// quoted as in the shell ("..." with backslash escapes, or '...'). Comments,
// blank lines and lines that are not assignments are skipped.
QHash<QString, QString> parseOsRelease(const QByteArray &text);

// The distribution's os-release, from /etc/os-release or, when there is none,
// /usr/lib/os-release.
QHash<QString, QString> osRelease(const QString &root);

// The folders the dynamic loader searches, in its order and each once:
// LD_LIBRARY_PATH, the folders that /etc/ld.so.conf names (its includes
// followed), then the standard library folders. Only folders that exist.
QStringList loaderDirectories(const QString &root, const QString &ldLibraryPath);

// A shared library as the loader would find it: the path of the file itself
// (links followed) and the version its names carry, empty when none does.
struct SharedLibrary
{
    QString path;
    QString version;
};

// For each of stems, the libraries in directories named "lib", anything,
// the stem, then ".so" with or without a version ("libvisa.so.21",
// "librsvisa.so" for the stem "visa"), in the order of the directories.
// Names that lead to the same file count once. Only ELF files of this
// program's own kind count, since the loader takes no other. Each directory
// is listed once for all stems.
QList<QList<SharedLibrary>> findLibraries(const QString &root, const QStringList &directories,
                                          const QStringList &stems);

// The version that a library's file name carries after ".so."
// ("libvisa.so.21.0.0" gives "21.0.0"); empty for "libvisa.so".
QString versionFromFileName(const QString &fileName);

} // namespace linuxsystem
