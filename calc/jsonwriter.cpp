// SPDX-License-Identifier: Apache-2.0
#include "jsonwriter.h"

#include "outputstream.h"

#include <cmath>

JsonWriter::JsonWriter(OutputStream &out, int lineDepth)
    : out(out)
    , lineDepth(lineDepth)
{
}

void JsonWriter::lineBreak(std::size_t depth)
{
    out << '\n';
    for (std::size_t i = 0; i < depth; ++i)
        out << "  ";
}

void JsonWriter::beforeElement()
{
    if (afterKey) {
        afterKey = false;
        return;
    }
    if (empty.empty())
        return;
    const bool first = empty.back();
    empty.back() = false;
    if (!first)
        out << ',';
    if (empty.size() <= std::size_t(lineDepth))
        lineBreak(empty.size());
    else if (!first)
        out << ' ';
}

void JsonWriter::open(char bracket)
{
    beforeElement();
    out << bracket;
    empty.push_back(true);
}

void JsonWriter::close(char bracket)
{
    const bool wasEmpty = empty.back();
    const bool onLines = empty.size() <= std::size_t(lineDepth);
    empty.pop_back();
    if (!wasEmpty && onLines)
        lineBreak(empty.size());
    out << bracket;
}

void JsonWriter::beginObject()
{
    open('{');
}

void JsonWriter::endObject()
{
    close('}');
}

void JsonWriter::beginArray()
{
    open('[');
}

void JsonWriter::endArray()
{
    close(']');
}

void JsonWriter::key(std::string_view name)
{
    beforeElement();
    quoted(QString::fromLatin1(name.data(), int(name.size())));
    out << ": ";
    afterKey = true;
}

void JsonWriter::value(double x)
{
    beforeElement();
    if (std::isfinite(x))
        out.number(x, OutputStream::Digits::Seventeen);
    else
        out << "null";
}

void JsonWriter::value(bool b)
{
    beforeElement();
    out << (b ? "true" : "false");
}

void JsonWriter::value(const QString &text)
{
    beforeElement();
    quoted(text);
}

void JsonWriter::finish()
{
    out << '\n';
}

void JsonWriter::quoted(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"': escaped += QLatin1String("\\\""); break;
        case u'\\': escaped += QLatin1String("\\\\"); break;
        case u'\n': escaped += QLatin1String("\\n"); break;
        case u'\t': escaped += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                escaped += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                escaped += c;
            break;
        }
    }
    escaped += QLatin1Char('"');
    out << escaped;
}
