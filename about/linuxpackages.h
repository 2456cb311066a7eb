// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The Debian packages that own files. Support learns from them which
// release of a vendor's library is installed, even where the file name
// carries no version.
namespace linuxpackages {

struct Package
{
    QString name; // as dpkg names it, with ":arch" where it does
    QString version;
    QString maintainer; // for a vendor's own package, the vendor
};

// For each of files (absolute paths on the system below root) that an
// installed package owns, that package. dpkg's file lists of the packages
// whose names contain one of nameHints are read first (a vendor's VISA
// package has "visa" in its name); the files they do not list are asked of
// dpkg-query -S, which reads every package's list and so takes long. The
// versions come from dpkg-query -W. dpkg-query is run without a shell, and
// both runs together get timeoutMs: a run still going then is ended and
// counts as no answer, which timedOut reports; owners found before stay.
// Files that no package owns are left out.
QHash<QString, Package> owningPackages(const QString &root, const QStringList &files,
                                       const QStringList &nameHints, int timeoutMs,
                                       bool *timedOut = nullptr);

} // namespace linuxpackages
