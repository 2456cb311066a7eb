// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The INI text of a parameter file or of the program's settings, read as
// data. Values are plain text:
// nothing is decoded into objects (a value QSettings would read as
// "@Variant(...)" stays the text it is), so no file can make the reader
// allocate, recurse or crash. The general section holds the keys that are
// read and written; everything else in the file (other sections, other
// keys, comments) is kept as it stands and written back unchanged.
//
// Lines: "[section]", "key=value", comments starting with ";" or "#", blank
// lines. A line that is none of these is no part of the file's content: it
// is skipped when reading and dropped when writing, as QSettings does. So
// are lines that are not printable text (control characters, invalid UTF-8),
// which a damaged file is made of.
class IniFile
{
public:
    // Reads UTF-8 text, with or without a byte-order mark, with any of the
    // line ends "\n", "\r\n" and "\r".
    explicit IniFile(const QByteArray &text = QByteArray());

    // The value of a key of the general section (the keys before any section
    // header, and those under "[General]"), trimmed; nothing when absent.
    // Where a key stands twice the last one counts.
    std::optional<QString> value(const QString &key) const;

    // Sets keys of the general section. A key that stands in the file keeps
    // its place; the others are added to the end of the section, in the
    // order of their names (as QSettings writes a new file).
    void setValues(QList<std::pair<QString, QString>> values);

    // The text to write.
    QByteArray text() const;

private:
    enum class Kind { Comment, Section, Entry };
    struct Line
    {
        Kind kind;
        QByteArray raw;  // as it stands in the file, without its line end
        bool general;    // the line belongs to the general section
        QString key;     // of an entry
        QString value;   // of an entry, trimmed
    };

    QList<Line> lines;
    QByteArray lineEnd;
    bool byteOrderMark = false;
};
