// SPDX-License-Identifier: Apache-2.0
#include "prefix.h"

#include "text.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace wineprefix {

namespace {

// The parts of an absolute path on drive C:, with "." and ".." resolved as
// Windows resolves them (never above the drive's root).
std::optional<std::vector<std::string>> splitDriveCPath(std::string_view path)
{
    if (path.size() < 2 || path[1] != ':' || (path[0] != 'C' && path[0] != 'c'))
        return std::nullopt;
    std::vector<std::string> parts;
    std::size_t start = 2;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("\\/", start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.emplace_back(part);
        }
        start = end + 1;
    }
    return parts;
}

// The entry of dir named name, compared without case; the exact spelling
// wins, else the first of the candidates in byte order.
std::optional<fs::path> findChild(const fs::path &dir, const std::string &name)
{
    std::error_code error;
    const fs::path exact = dir / name;
    if (fs::exists(exact, error))
        return exact;

    const std::u16string wanted = utf8ToUtf16(name);
    std::optional<std::string> best;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        std::string entry = it->path().filename().string();
        if (equalsNoCase(utf8ToUtf16(entry), wanted) && (!best || entry < *best))
            best = std::move(entry);
    }
    if (!best)
        return std::nullopt;
    return dir / *best;
}

std::optional<fs::path> resolve(std::string_view windowsPath)
{
    const std::string prefix = prefixDirectory();
    if (prefix.empty())
        return std::nullopt;
    const std::optional<std::vector<std::string>> parts = splitDriveCPath(windowsPath);
    if (!parts)
        return std::nullopt;

    std::error_code error;
    fs::path current = fs::path(prefix) / "drive_c";
    if (!fs::is_directory(current, error))
        return std::nullopt;
    for (const std::string &part : *parts) {
        std::optional<fs::path> child = findChild(current, part);
        if (!child)
            return std::nullopt;
        current = std::move(*child);
    }
    return current;
}

} // namespace

std::string prefixDirectory()
{
    const char *prefix = std::getenv("WINEPREFIX");
    if (prefix && *prefix)
        return prefix;
    const char *home = std::getenv("HOME");
    if (home && *home)
        return std::string(home) + "/.wine";
    return {};
}

std::optional<std::string> hostPath(std::string_view windowsPath)
{
    std::optional<fs::path> path = resolve(windowsPath);
    if (!path)
        return std::nullopt;
    return path->string();
}

std::vector<DirectoryEntry> findEntries(std::string_view windowsPattern)
{
    const std::size_t cut = windowsPattern.find_last_of("\\/");
    if (cut == std::string_view::npos || cut + 1 >= windowsPattern.size())
        return {};
    const std::optional<fs::path> dir = resolve(windowsPattern.substr(0, cut + 1));
    if (!dir)
        return {};
    const std::u16string pattern = utf8ToUtf16(windowsPattern.substr(cut + 1));

    struct Match
    {
        std::u16string key;
        DirectoryEntry entry;
    };
    std::vector<Match> matches;
    std::error_code error;
    for (fs::directory_iterator it(*dir, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        const std::u16string wideName = utf8ToUtf16(name);
        if (!matchesWildcard(pattern, wideName))
            continue;
        std::error_code typeError;
        const bool isDirectory = it->is_directory(typeError);
        matches.push_back({foldCase(wideName), {std::move(name), isDirectory}});
    }
    std::sort(matches.begin(), matches.end(), [](const Match &a, const Match &b) {
        return a.key != b.key ? a.key < b.key : a.entry.name < b.entry.name;
    });

    std::vector<DirectoryEntry> entries;
    entries.reserve(matches.size());
    for (Match &match : matches)
        entries.push_back(std::move(match.entry));
    return entries;
}

std::optional<std::string> readWholeFile(const std::string &hostFile, std::size_t maxSize)
{
    std::error_code error;
    if (!fs::is_regular_file(hostFile, error))
        return std::nullopt;
    const std::uintmax_t size = fs::file_size(hostFile, error);
    if (error || size > maxSize)
        return std::nullopt;

    std::ifstream in(hostFile, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string contents(static_cast<std::size_t>(size), '\0');
    in.read(contents.data(), static_cast<std::streamsize>(contents.size()));
    contents.resize(static_cast<std::size_t>(in.gcount()));
    return contents;
}

} // namespace wineprefix
