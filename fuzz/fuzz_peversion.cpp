// SPDX-License-Identifier: Apache-2.0
// A file of any bytes as a library in the prefix's system folder, read as
// the inventory reads every driver and runtime: the version resource found
// in the PE file, then the fixed information, the translation and the
// string items looked up in it. Reading must end, with "---" for a file
// that has no usable resource.

#include "about/osinfo.h"
#include "about/fileversion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir prefix;
    static const bool ready = prefix.isValid()
                           && QDir(prefix.path()).mkpath(QStringLiteral("drive_c/windows/system32"))
                           && qputenv("WINEPREFIX", QFile::encodeName(prefix.path()));
    if (!ready)
        std::abort();

    {
        QFile file(prefix.filePath(QStringLiteral("drive_c/windows/system32/fuzz.dll")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    const FileVersionRecord record = readFileVersion(QStringLiteral("C:\\windows\\system32\\fuzz.dll"));
    if (record.fileVersion == notAvailable()
        && !(record.companyName.isEmpty() && record.originalFileName.isEmpty()
             && record.productVersion.isEmpty())) {
        std::fprintf(stderr, "a file without a version has other items\n");
        std::abort();
    }
    return 0;
}
