// SPDX-License-Identifier: Apache-2.0
#include "fileversion.h"

#include "about/ansitext.h"
#include "about/osinfo.h"
#include "about/platform/bytes.h"
#include "about/platform/winapi.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstring>
#include <vector>

namespace {

// Turns a file's version resource into a record of texts. The QString overload encodes its path
// and hands on to the byte overload, which loads the resource into one block and queries that in
// stages: fixed part, translation, string items. If the fixed part or the translation cannot be
// read, the record goes back as filled so far. versionText splits two 32-bit words into 16-bit
// halves, high half first: 0x000A0000 and 0x4A610001 give "10.0.19041.1".
QString versionText(winapi::Dword mostSignificant, winapi::Dword leastSignificant)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(mostSignificant >> 16)
        .arg(mostSignificant & 0xFFFF)
        .arg(leastSignificant >> 16)
        .arg(leastSignificant & 0xFFFF);
}

} // namespace

FileVersionRecord readFileVersion(const QString &path)
{
    return readFileVersion(toAnsi(path));
}

FileVersionRecord readFileVersion(const QByteArray &file)
{
    FileVersionRecord record;
    // Set before the first early return, so that each failure below hands back the placeholder and
    // not an empty text.
    record.fileVersion = notAvailable();

    winapi::Dword handle = 0;
    const winapi::Dword size = winapi::GetFileVersionInfoSizeA(file.constData(), &handle);
    if (size == 0)
        return record;
    // The pointers that VerQueryValueA stores in value lead into this block, so it must outlive
    // their last use.
    std::vector<winapi::Byte> block(size);
    if (!winapi::GetFileVersionInfoA(file.constData(), handle, size, block.data()))
        return record;

    void *value = nullptr;
    winapi::Uint length = 0;
    // A shorter structure than the documented one counts as none at all.
    if (!winapi::VerQueryValueA(block.data(), "\\", &value, &length)
        || length < sizeof(winapi::FixedFileInfo))
        return record;
    winapi::FixedFileInfo fixed;
    std::memcpy(&fixed, value, sizeof fixed);
    if (fixed.signature != winapi::FixedFileInfoSignature)
        return record;
    record.fileVersion = versionText(fixed.fileVersionMS, fixed.fileVersionLS);
    record.productVersion = versionText(fixed.productVersionMS, fixed.productVersionLS);

    // Only the first translation counts: a language and a code page.
    if (!winapi::VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length)
        || length < 4)
        return record;
    const winapi::Byte *translation = static_cast<const winapi::Byte *>(value);
    const unsigned language = bytes::readLe16(translation);
    const unsigned codePage = bytes::readLe16(translation + 2);
    char key[16];
    // Translation bytes 09 04 B0 04 read as 0x0409 and 0x04B0 and give "040904B0", the name of the
    // string table. Two 16-bit numbers take eight digits and a zero, which fits key.
    winapi::wsprintfA(key, "%04X%04X", language, codePage);

    const struct
    {
        const char *name;
        QString FileVersionRecord::*field;
    } items[] = {
        {"Comments", &FileVersionRecord::comments},
        {"CompanyName", &FileVersionRecord::companyName},
        {"FileDescription", &FileVersionRecord::fileDescription},
        {"InternalName", &FileVersionRecord::internalName},
        {"LegalCopyright", &FileVersionRecord::legalCopyright},
        {"LegalTrademarks", &FileVersionRecord::legalTrademarks},
        {"OriginalFileName", &FileVersionRecord::originalFileName},
        {"ProductName", &FileVersionRecord::productName},
        {"PrivateBuild", &FileVersionRecord::privateBuild},
        {"SpecialBuild", &FileVersionRecord::specialBuild},
        {"Label", &FileVersionRecord::label},
    };
    for (const auto &item : items) {
        const QByteArray query =
            QByteArray("\\StringFileInfo\\").append(key).append('\\').append(item.name);
        if (winapi::VerQueryValueA(block.data(), query.constData(), &value, &length)) {
            const char *text = static_cast<const char *>(value);
            // The text ends at its zero or after length bytes, whichever comes first. An item that
            // is not found leaves its field empty and the loop goes on.
            record.*item.field = fromAnsi(text, int(qstrnlen(text, length)));
        }
    }
    return record;
}
