// SPDX-License-Identifier: Apache-2.0
#include "linuxpackages.h"

#include "about/linuxsystem.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>

namespace linuxpackages {

namespace {

// dpkg's record of what each package installed: info/<package>.list, one
// path per line.
constexpr char infoFolder[] = "/var/lib/dpkg/info";
constexpr qint64 maxFileList = 4 * 1024 * 1024;
constexpr int maxFileListsRead = 16;

// Far more than dpkg-query writes about a handful of files.
constexpr int maxOutput = 256 * 1024;

// The other name of a library file on systems whose /lib is /usr/lib:
// dpkg records a file under the name its package ships it with.
QString mergedUsrTwin(const QString &file)
{
    if (file.startsWith(QLatin1String("/usr/lib")))
        return file.mid(4);
    if (file.startsWith(QLatin1String("/lib")))
        return QLatin1String("/usr") + file;
    return QString();
}

// The names under which each file may be recorded, the file's own first.
QStringList recordedNames(const QStringList &files)
{
    QStringList names;
    for (const QString &file : files) {
        names << file;
        const QString twin = mergedUsrTwin(file);
        if (!twin.isEmpty())
            names << twin;
    }
    return names;
}

// Which of the packages whose names contain a hint lists which of names.
QHash<QString, QString> ownersInFileLists(const QString &root, const QStringList &names,
                                          const QStringList &nameHints)
{
    QHash<QString, QString> packageOf;
    const QSet<QString> wanted(names.cbegin(), names.cend());
    const QString suffix = QStringLiteral(".list");
    int read = 0;
    for (const QString &list : linuxsystem::namesContaining(root, QLatin1String(infoFolder),
                                                            nameHints, 4 * maxFileListsRead)) {
        if (!list.endsWith(suffix) || read++ >= maxFileListsRead)
            continue;
        const QString package = list.chopped(suffix.size());
        // Whole lines only: a path cut at the bound could read as another.
        const QByteArray content = linuxsystem::readFile(
            root, QLatin1String(infoFolder) + QLatin1Char('/') + list, maxFileList);
        for (const QByteArray &line : content.split('\n')) {
            const QString path = QString::fromUtf8(line);
            if (wanted.contains(path) && !packageOf.contains(path))
                packageOf.insert(path, package);
        }
    }
    return packageOf;
}

// dpkg-query's standard output, or nothing when it fails, crashes or does
// not finish before the deadline.
QByteArray run(const QString &program, const QStringList &arguments, const QDeadlineTimer &deadline,
               bool *timedOut)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // Untranslated, so that the lines read as below.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());

    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(int(deadline.remainingTime()))
        || !process.waitForFinished(int(deadline.remainingTime()))) {
        if (timedOut && process.error() == QProcess::Timedout)
            *timedOut = true;
        process.kill();
        process.waitForFinished(1000);
        return QByteArray();
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return QByteArray();
    // Exit status 1 only says that some file has no package; the others
    // are listed all the same.
    return process.readAllStandardOutput().left(maxOutput);
}

// dpkg-query -S: "package[:arch][, package...]: /path" for each file found;
// "diversion by ..." lines name no owner.
void searchOwners(const QString &program, const QStringList &names, const QDeadlineTimer &deadline,
                  bool *timedOut, QHash<QString, QString> &packageOf)
{
    // dpkg-query takes an argument with wildcards as a pattern; such a
    // file is not asked about.
    static const QRegularExpression pattern(QStringLiteral("[*?\\[\\\\]"));
    QStringList asked;
    for (const QString &name : names) {
        if (name.startsWith(QLatin1Char('/')) && !name.contains(pattern))
            asked << name;
    }
    if (asked.isEmpty())
        return;
    const QList<QByteArray> lines =
        run(program, QStringList{QStringLiteral("-S")} + asked, deadline, timedOut).split('\n');
    for (const QByteArray &line : lines) {
        const int separator = line.indexOf(": /");
        if (separator <= 0 || line.startsWith("diversion by "))
            continue;
        const QString path = QString::fromUtf8(line.mid(separator + 2));
        const QString package =
            QString::fromUtf8(line.left(separator)).section(QLatin1Char(','), 0, 0).trimmed();
        if (!package.isEmpty() && asked.contains(path) && !packageOf.contains(path))
            packageOf.insert(path, package);
    }
}

} // namespace

QHash<QString, Package> owningPackages(const QString &root, const QStringList &files,
                                       const QStringList &nameHints, int timeoutMs, bool *timedOut)
{
    const QDeadlineTimer deadline(timeoutMs);
    const QString program = linuxsystem::hostPath(root, QStringLiteral("/usr/bin/dpkg-query"));
    QHash<QString, Package> owners;
    if (files.isEmpty() || !QFileInfo(program).isExecutable())
        return owners;

    const auto ownerOf = [](const QHash<QString, QString> &packageOf, const QString &file) {
        return packageOf.value(file, packageOf.value(mergedUsrTwin(file)));
    };
    QHash<QString, QString> packageOf = ownersInFileLists(root, recordedNames(files), nameHints);
    QStringList unlisted;
    for (const QString &file : files) {
        if (ownerOf(packageOf, file).isEmpty())
            unlisted << file;
    }
    if (!unlisted.isEmpty())
        searchOwners(program, recordedNames(unlisted), deadline, timedOut, packageOf);

    QStringList packages;
    for (const QString &file : files) {
        const QString package = ownerOf(packageOf, file);
        if (package.isEmpty())
            continue;
        owners.insert(file, {package, QString(), QString()});
        if (!packages.contains(package))
            packages << package;
    }
    if (packages.isEmpty())
        return owners;

    // dpkg-query itself turns the format's backslash escapes into tabs and
    // line ends.
    const QStringList showArguments{
        QStringLiteral("-W"),
        QStringLiteral("--showformat=${binary:Package}\\t${Version}\\t${Maintainer}\\n")};
    QHash<QString, QPair<QString, QString>> details;
    const QList<QByteArray> lines =
        run(program, showArguments + packages, deadline, timedOut).split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 3)
            details.insert(QString::fromUtf8(fields.at(0)),
                           {QString::fromUtf8(fields.at(1)), QString::fromUtf8(fields.at(2))});
    }
    for (Package &owner : owners) {
        const auto found = details.constFind(owner.name);
        if (found != details.constEnd()) {
            owner.version = found->first;
            owner.maintainer = found->second;
        }
    }
    return owners;
}

} // namespace linuxpackages
