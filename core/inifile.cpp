// SPDX-License-Identifier: Apache-2.0
#include "inifile.h"

#include <QTextCodec>

#include <algorithm>

namespace {

// The line end of a new file, as QSettings writes one on this platform.
#ifdef Q_OS_WIN
const QByteArray platformLineEnd = QByteArrayLiteral("\r\n");
#else
const QByteArray platformLineEnd = QByteArrayLiteral("\n");
#endif

const QByteArray byteOrderMarkBytes = QByteArrayLiteral("\xEF\xBB\xBF");

// The line as text, if it is valid UTF-8 with no control character but tabs.
std::optional<QString> printableText(const QByteArray &line)
{
    QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull);
    const QString text = QTextCodec::codecForMib(106)->toUnicode(line.constData(), line.size(), &state);
    if (state.invalidChars > 0 || state.remainingChars > 0)
        return std::nullopt;
    for (const QChar c : text) {
        if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7F)
            return std::nullopt;
    }
    return text;
}

bool isGeneralSection(const QString &name)
{
    return name.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0;
}

} // namespace

IniFile::IniFile(const QByteArray &bytes)
{
    QByteArray text = bytes;
    if (text.startsWith(byteOrderMarkBytes)) {
        byteOrderMark = true;
        text.remove(0, byteOrderMarkBytes.size());
    }
    const int crlf = text.indexOf("\r\n");
    const int lf = text.indexOf('\n');
    const int cr = text.indexOf('\r');
    if (crlf >= 0 && crlf <= lf)
        lineEnd = QByteArrayLiteral("\r\n");
    else if (cr >= 0 && (lf < 0 || cr < lf))
        lineEnd = QByteArrayLiteral("\r");
    else if (lf >= 0)
        lineEnd = QByteArrayLiteral("\n");
    else
        lineEnd = platformLineEnd;

    bool general = true;
    int start = 0;
    while (start < text.size()) {
        int end = start;
        while (end < text.size() && text.at(end) != '\n' && text.at(end) != '\r')
            ++end;
        const QByteArray raw = text.mid(start, end - start);
        start = end + (text.mid(end, 2) == "\r\n" ? 2 : 1);

        const std::optional<QString> line = printableText(raw);
        if (!line)
            continue;
        const QString trimmed = line->trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'))) {
            lines.append({Kind::Comment, raw, general, QString(), QString()});
        } else if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            general = isGeneralSection(trimmed.mid(1, trimmed.size() - 2).trimmed());
            lines.append({Kind::Section, raw, general, QString(), QString()});
        } else {
            const int equals = trimmed.indexOf(QLatin1Char('='));
            const QString key = trimmed.left(equals).trimmed();
            if (equals <= 0 || key.isEmpty())
                continue;
            lines.append({Kind::Entry, raw, general, key, trimmed.mid(equals + 1).trimmed()});
        }
    }
}

std::optional<QString> IniFile::value(const QString &key) const
{
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (line->kind == Kind::Entry && line->general && line->key == key)
            return line->value;
    }
    return std::nullopt;
}

void IniFile::setValues(QList<std::pair<QString, QString>> values)
{
    QList<std::pair<QString, QString>> added;
    for (const auto &[key, value] : values) {
        auto found = std::find_if(lines.rbegin(), lines.rend(), [&key = key](const Line &line) {
            return line.kind == Kind::Entry && line.general && line.key == key;
        });
        if (found == lines.rend()) {
            added.append({key, value});
            continue;
        }
        found->value = value;
        found->raw = (key + QLatin1Char('=') + value).toUtf8();
    }
    if (added.isEmpty())
        return;
    std::stable_sort(added.begin(), added.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });

    // After the general section's last entry, else after its header; a file
    // without one gets a "[General]" section in front, as QSettings writes it.
    int at = -1;
    bool hasGeneral = false;
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).general)
            continue;
        hasGeneral = hasGeneral || lines.at(i).kind != Kind::Comment;
        if (lines.at(i).kind != Kind::Comment)
            at = i;
    }
    QList<Line> inserted;
    if (!hasGeneral) {
        at = -1;
        inserted.append({Kind::Section, QByteArrayLiteral("[General]"), true, QString(), QString()});
    }
    for (const auto &[key, value] : added)
        inserted.append({Kind::Entry, (key + QLatin1Char('=') + value).toUtf8(), true, key, value});
    if (!hasGeneral && !lines.isEmpty())
        inserted.append({Kind::Comment, QByteArray(), true, QString(), QString()});
    for (int i = 0; i < inserted.size(); ++i)
        lines.insert(at + 1 + i, inserted.at(i));
}

QByteArray IniFile::text() const
{
    QByteArray out;
    if (byteOrderMark)
        out += byteOrderMarkBytes;
    for (const Line &line : lines)
        out += line.raw + lineEnd;
    return out;
}
