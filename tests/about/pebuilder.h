// SPDX-License-Identifier: Apache-2.0
#pragma once

// PE files built in code, for fixtures that the resource compiler cannot
// make (a language directory of any size, a section cut short): a 64-bit
// library whose only section holds version resources, and the
// VS_VERSIONINFO blocks to put in it.

#include "about/platform/bytes.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVector>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace pebuilder {

using Bytes = std::vector<std::uint8_t>;

inline void putLe16(Bytes &data, std::size_t at, quint16 value) { bytes::writeLe16(data.data() + at, value); }
inline void putLe32(Bytes &data, std::size_t at, quint32 value) { bytes::writeLe32(data.data() + at, value); }

inline void appendLe16(Bytes &data, quint16 value)
{
    data.resize(data.size() + 2);
    putLe16(data, data.size() - 2, value);
}

inline void appendLe32(Bytes &data, quint32 value)
{
    data.resize(data.size() + 4);
    putLe32(data, data.size() - 4, value);
}

inline void append(Bytes &data, const Bytes &more) { data.insert(data.end(), more.begin(), more.end()); }

inline void padTo4(Bytes &data) { data.resize((data.size() + 3) & ~std::size_t(3)); }

inline Bytes utf16z(const QString &text)
{
    Bytes out;
    bytes::appendUtf16le(out, text.toStdU16String());
    appendLe16(out, 0);
    return out;
}

inline QByteArray toByteArray(const Bytes &data)
{
    return QByteArray(reinterpret_cast<const char *>(data.data()), int(data.size()));
}

inline Bytes fromByteArray(const QByteArray &data) { return Bytes(data.begin(), data.end()); }

// One node of a version block: length, value length, type, key, value, children.
inline Bytes versionNode(const QString &key, const Bytes &value, quint16 valueLength, bool text,
                         const QList<Bytes> &children = {})
{
    Bytes node(6);
    append(node, utf16z(key));
    padTo4(node);
    append(node, value);
    for (const Bytes &child : children) {
        padTo4(node);
        append(node, child);
    }
    putLe16(node, 0, quint16(node.size()));
    putLe16(node, 2, valueLength);
    putLe16(node, 4, text ? 1 : 0);
    return node;
}

// A VS_VERSIONINFO block: the fixed information with the file version
// (four parts, most significant first), one string table under
// language/code page with the given items, and that one translation.
inline QByteArray versionResource(const QVector<quint16> &fileVersion,
                                  const QList<QPair<QString, QString>> &items,
                                  quint16 language = 0x409, quint16 codePage = 1200)
{
    Bytes fixed;
    appendLe32(fixed, 0xFEEF04BD);
    appendLe32(fixed, 0x00010000);
    for (int twice = 0; twice < 2; ++twice) { // file version, then product version
        appendLe32(fixed, quint32(fileVersion.value(0)) << 16 | fileVersion.value(1));
        appendLe32(fixed, quint32(fileVersion.value(2)) << 16 | fileVersion.value(3));
    }
    fixed.resize(52);

    QList<Bytes> strings;
    for (const auto &item : items)
        strings << versionNode(item.first, utf16z(item.second), quint16(item.second.size() + 1), true);
    const QString tableKey = QStringLiteral("%1%2")
                                 .arg(language, 4, 16, QLatin1Char('0'))
                                 .arg(codePage, 4, 16, QLatin1Char('0'))
                                 .toUpper();
    Bytes translation;
    appendLe16(translation, language);
    appendLe16(translation, codePage);

    return toByteArray(versionNode(
        QStringLiteral("VS_VERSION_INFO"), fixed, 52, false,
        {versionNode(QStringLiteral("StringFileInfo"), {}, 0, true,
                     {versionNode(tableKey, {}, 0, true, strings)}),
         versionNode(QStringLiteral("VarFileInfo"), {}, 0, true,
                     {versionNode(QStringLiteral("Translation"), translation, 4, false)})}));
}

// One entry of the language directory: its language and the resource of
// the list given to versionLibrary that it stands for.
struct Language
{
    quint16 id;
    int resource;
};

// A 64-bit library with one section, ".rsrc", holding the version resource
// (type 16, name 1) in each of the languages listed, in that order. Before
// them the directory holds namedEntries entries with a name in place of a
// language number, each standing for the first resource.
inline QByteArray versionLibrary(const QList<QByteArray> &resources,
                                 const QVector<Language> &languages, int namedEntries = 0)
{
    constexpr int peAt = 0x40;
    constexpr int optionalAt = peAt + 24;
    constexpr int optionalSize = 240;
    constexpr int sectionTableAt = optionalAt + optionalSize;
    constexpr int sectionAt = 0x200; // in the file
    constexpr quint32 sectionRva = 0x1000;

    // The resource section: three directory levels, the language entries'
    // name, one data entry for each resource, then the resources.
    Bytes rsrc;
    const auto directory = [&rsrc](int named, int numbered) {
        const std::size_t at = rsrc.size();
        rsrc.resize(at + 16);
        putLe16(rsrc, at + 12, quint16(named));
        putLe16(rsrc, at + 14, quint16(numbered));
    };
    const auto entry = [&rsrc](quint32 id, quint32 target) {
        appendLe32(rsrc, id);
        appendLe32(rsrc, target);
    };
    const int count = namedEntries + languages.size();
    directory(0, 1);
    entry(16, 0x80000000u | quint32(16 + 8));
    directory(0, 1);
    entry(1, 0x80000000u | quint32(rsrc.size() + 8));
    directory(namedEntries, languages.size());
    const std::size_t entriesAt = rsrc.size();
    rsrc.resize(entriesAt + 8 * std::size_t(count));
    const std::size_t nameAt = rsrc.size();
    append(rsrc, {1, 0, 'X', 0}); // a counted UTF-16 name: "X"
    padTo4(rsrc);
    const std::size_t dataEntriesAt = rsrc.size();
    rsrc.resize(dataEntriesAt + 16 * std::size_t(resources.size()));
    for (int i = 0; i < resources.size(); ++i) {
        padTo4(rsrc);
        putLe32(rsrc, dataEntriesAt + 16 * i, sectionRva + quint32(rsrc.size()));
        putLe32(rsrc, dataEntriesAt + 16 * i + 4, quint32(resources[i].size()));
        append(rsrc, fromByteArray(resources[i]));
    }
    for (int i = 0; i < count; ++i) {
        const bool named = i < namedEntries;
        const quint32 id = named ? 0x80000000u | quint32(nameAt) : languages[i - namedEntries].id;
        const int resource = named ? 0 : languages[i - namedEntries].resource;
        putLe32(rsrc, entriesAt + 8 * i, id);
        putLe32(rsrc, entriesAt + 8 * i + 4, quint32(dataEntriesAt + 16 * resource));
    }
    const quint32 rawSize = quint32((rsrc.size() + 0x1FF) & ~std::size_t(0x1FF));
    rsrc.resize(rawSize);

    Bytes pe(sectionAt);
    pe[0] = 'M';
    pe[1] = 'Z';
    putLe32(pe, 0x3C, peAt);
    putLe32(pe, peAt, 0x00004550); // "PE\0\0"
    putLe16(pe, peAt + 4, 0x8664);          // x86-64
    putLe16(pe, peAt + 6, 1);               // one section
    putLe16(pe, peAt + 20, optionalSize);
    putLe16(pe, peAt + 22, 0x2022);         // executable, large addresses, DLL
    putLe16(pe, optionalAt, 0x20B);         // PE32+
    putLe32(pe, optionalAt + 32, 0x1000);   // section alignment
    putLe32(pe, optionalAt + 36, 0x200);    // file alignment
    putLe32(pe, optionalAt + 56, sectionRva + ((rawSize + 0xFFF) & ~0xFFFu)); // image size
    putLe32(pe, optionalAt + 60, sectionAt); // header size
    putLe32(pe, optionalAt + 108, 16);      // data directories
    putLe32(pe, optionalAt + 112 + 16, sectionRva); // the resources
    putLe32(pe, optionalAt + 112 + 20, quint32(rsrc.size()));
    std::memcpy(pe.data() + sectionTableAt, ".rsrc", 5);
    putLe32(pe, sectionTableAt + 8, rawSize);
    putLe32(pe, sectionTableAt + 12, sectionRva);
    putLe32(pe, sectionTableAt + 16, rawSize);
    putLe32(pe, sectionTableAt + 20, sectionAt);
    putLe32(pe, sectionTableAt + 36, 0x40000040); // initialised data, readable
    append(pe, rsrc);
    return toByteArray(pe);
}

// The library that versionLibrary builds with its section cut short at
// the file offset cutAt: the rest of its raw data becomes a second section
// that follows it in the file, at an address far from the first. Whatever
// of the resources lay beyond cutAt is then in the file, right where it
// was, but no longer in the resource section.
inline QByteArray withSectionCut(const QByteArray &library, quint32 cutAt)
{
    Bytes pe = fromByteArray(library);
    const std::size_t peAt = bytes::readLe32(pe.data() + 0x3C);
    const std::size_t first = peAt + 24 + bytes::readLe16(pe.data() + peAt + 20);
    const std::size_t second = first + 40;
    const quint32 rva = bytes::readLe32(pe.data() + first + 12);
    const quint32 rawSize = bytes::readLe32(pe.data() + first + 16);
    const quint32 rawOffset = bytes::readLe32(pe.data() + first + 20);
    const quint32 kept = cutAt - rawOffset;

    putLe16(pe, peAt + 6, 2);
    putLe32(pe, first + 8, kept);
    putLe32(pe, first + 16, kept);
    std::memcpy(pe.data() + second, ".data", 5);
    putLe32(pe, second + 8, rawSize - kept);
    putLe32(pe, second + 12, rva + 0x10000);
    putLe32(pe, second + 16, rawSize - kept);
    putLe32(pe, second + 20, cutAt);
    putLe32(pe, second + 36, 0xC0000040); // initialised data, readable, writable
    return toByteArray(pe);
}

} // namespace pebuilder
