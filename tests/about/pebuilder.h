// SPDX-License-Identifier: Apache-2.0
#pragma once

// PE files built in code, for fixtures that the resource compiler cannot
// make (a language directory of any size): a 64-bit library whose only
// section holds version resources, and the VS_VERSIONINFO blocks to put in it.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVector>
#include <QtEndian>

namespace pebuilder {

inline void putLe16(QByteArray &data, int at, quint16 value)
{
    qToLittleEndian(value, reinterpret_cast<uchar *>(data.data() + at));
}

inline void putLe32(QByteArray &data, int at, quint32 value)
{
    qToLittleEndian(value, reinterpret_cast<uchar *>(data.data() + at));
}

inline void appendLe16(QByteArray &data, quint16 value)
{
    data.append(2, '\0');
    putLe16(data, data.size() - 2, value);
}

inline void appendLe32(QByteArray &data, quint32 value)
{
    data.append(4, '\0');
    putLe32(data, data.size() - 4, value);
}

inline void padTo4(QByteArray &data)
{
    while (data.size() % 4)
        data.append('\0');
}

inline QByteArray utf16z(const QString &text)
{
    QByteArray out;
    for (const QChar c : text)
        appendLe16(out, c.unicode());
    appendLe16(out, 0);
    return out;
}

// One node of a version block: length, value length, type, key, value, children.
inline QByteArray versionNode(const QString &key, const QByteArray &value, quint16 valueLength,
                              bool text, const QList<QByteArray> &children = {})
{
    QByteArray node(6, '\0');
    node += utf16z(key);
    padTo4(node);
    node += value;
    for (const QByteArray &child : children) {
        padTo4(node);
        node += child;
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
    QByteArray fixed;
    appendLe32(fixed, 0xFEEF04BD);
    appendLe32(fixed, 0x00010000);
    for (int twice = 0; twice < 2; ++twice) { // file version, then product version
        appendLe32(fixed, quint32(fileVersion.value(0)) << 16 | fileVersion.value(1));
        appendLe32(fixed, quint32(fileVersion.value(2)) << 16 | fileVersion.value(3));
    }
    fixed.append(52 - fixed.size(), '\0');

    QList<QByteArray> strings;
    for (const auto &item : items)
        strings << versionNode(item.first, utf16z(item.second), quint16(item.second.size() + 1), true);
    const QString tableKey = QStringLiteral("%1%2")
                                 .arg(language, 4, 16, QLatin1Char('0'))
                                 .arg(codePage, 4, 16, QLatin1Char('0'))
                                 .toUpper();
    QByteArray translation;
    appendLe16(translation, language);
    appendLe16(translation, codePage);

    return versionNode(
        QStringLiteral("VS_VERSION_INFO"), fixed, 52, false,
        {versionNode(QStringLiteral("StringFileInfo"), {}, 0, true,
                     {versionNode(tableKey, {}, 0, true, strings)}),
         versionNode(QStringLiteral("VarFileInfo"), {}, 0, true,
                     {versionNode(QStringLiteral("Translation"), translation, 4, false)})});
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
    QByteArray rsrc;
    const auto directory = [&rsrc](int named, int numbered) {
        const int at = rsrc.size();
        rsrc.append(16, '\0');
        putLe16(rsrc, at + 12, quint16(named));
        putLe16(rsrc, at + 14, quint16(numbered));
        return at;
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
    const int entriesAt = rsrc.size();
    rsrc.append(8 * count, '\0');
    const int nameAt = rsrc.size();
    rsrc += QByteArray("\x01\x00X\x00", 4); // a counted UTF-16 name: "X"
    padTo4(rsrc);
    const int dataEntriesAt = rsrc.size();
    rsrc.append(16 * resources.size(), '\0');
    for (int i = 0; i < resources.size(); ++i) {
        padTo4(rsrc);
        putLe32(rsrc, dataEntriesAt + 16 * i, sectionRva + quint32(rsrc.size()));
        putLe32(rsrc, dataEntriesAt + 16 * i + 4, quint32(resources[i].size()));
        rsrc += resources[i];
    }
    for (int i = 0; i < count; ++i) {
        const bool named = i < namedEntries;
        const quint32 id = named ? 0x80000000u | quint32(nameAt) : languages[i - namedEntries].id;
        const int resource = named ? 0 : languages[i - namedEntries].resource;
        putLe32(rsrc, entriesAt + 8 * i, id);
        putLe32(rsrc, entriesAt + 8 * i + 4, quint32(dataEntriesAt + 16 * resource));
    }
    const quint32 rawSize = quint32((rsrc.size() + 0x1FF) & ~0x1FF);
    rsrc.append(int(rawSize) - rsrc.size(), '\0');

    QByteArray pe(sectionAt, '\0');
    pe[0] = 'M';
    pe[1] = 'Z';
    putLe32(pe, 0x3C, peAt);
    pe.replace(peAt, 4, QByteArray("PE\0\0", 4));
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
    pe.replace(sectionTableAt, 5, QByteArray(".rsrc"));
    putLe32(pe, sectionTableAt + 8, rawSize);
    putLe32(pe, sectionTableAt + 12, sectionRva);
    putLe32(pe, sectionTableAt + 16, rawSize);
    putLe32(pe, sectionTableAt + 20, sectionAt);
    putLe32(pe, sectionTableAt + 36, 0x40000040); // initialised data, readable
    return pe + rsrc;
}

} // namespace pebuilder
