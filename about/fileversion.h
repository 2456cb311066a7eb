// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>

// The version resource of one file, read through the Windows version calls
// without loading the file.

// fileVersion and productVersion come from the resource's fixed part
// ("10.0.19041.1"), the other fields are its string items under the first
// translation. fileVersion is "---" when the file or its resource cannot be
// read; every other field is then empty.
struct FileVersionRecord
{
    QString comments;
    QString companyName;
    QString fileDescription;
    QString fileVersion;
    QString internalName;
    QString legalCopyright;
    QString legalTrademarks;
    QString originalFileName;
    QString productName;
    QString productVersion;
    QString privateBuild;
    QString specialBuild;
    QString label;
};

// Never fails: what cannot be read keeps the values above. The string items
// are decoded from the ANSI code page, in which the version calls give them.
FileVersionRecord readFileVersion(const QString &path);
// The same for a path in the ANSI code page, handed to the system byte for
// byte: for names that a file search gave.
FileVersionRecord readFileVersion(const QByteArray &ansiPath);
