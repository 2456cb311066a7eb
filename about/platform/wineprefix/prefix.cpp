// SPDX-License-Identifier: Apache-2.0
#include "prefix.h"

#include "snapshot.h"
#include "text.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace wineprefix {

namespace {

// The parts of an absolute path on drive C:, with "." and ".." resolved as
// Windows resolves them (never above the drive's root).
std::optional<std::vector<std::string>> splitDriveCPath(std::string_view path)
{
    // Only drive C: is served, so a path without that prefix, such as "D:\x" or "\windows", gives
    // nothing. A separator after the colon isn't required: "C:x" is read from the root like
    // "C:\x".
    if (path.size() < 2 || path[1] != ':' || (path[0] != 'C' && path[0] != 'c'))
        return std::nullopt;
    std::vector<std::string> parts;
    std::size_t start = 2;
    // The test is <= because start may equal the size, where substr still yields an empty part. A
    // last part ending at the size sets start one past it, which ends the loop. "C:\a\..\b" gives
    // the parts "", "a", "..", "b" and leaves just "b".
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

// Builds the listing once per scope, under the folder's host path, and shares it as const between
// findChild and findEntries. A folder that can't be read gives an empty listing, which is
// remembered like any other.
std::shared_ptr<const FolderListing> listFolder(const fs::path &dir)
{
    return remembered(&Snapshot::folders, dir.string(), [&dir] {
        auto listing = std::make_shared<FolderListing>();
        std::error_code error;
        for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
            std::string name = it->path().filename().string();
            // Kept apart from error, which the loop condition tests: an entry whose type can't be
            // determined counts as no directory and doesn't end the listing.
            std::error_code typeError;
            const bool isDirectory = it->is_directory(typeError);
            // The index takes a copy of the name; the next line moves the name away, so the order
            // of the two matters.
            listing->namesByFoldedName[foldCase(utf8ToUtf16(name))].push_back(name);
            listing->entries.push_back({std::move(name), isDirectory});
        }
        // findChild searches these lists with binary_search and takes their front, and both need
        // them sorted.
        for (auto &names : listing->namesByFoldedName)
            std::sort(names.second.begin(), names.second.end());
        return std::shared_ptr<const FolderListing>(std::move(listing));
    });
}

// The entry of dir named name, compared without case; the exact spelling
// wins, else the first of the candidates in byte order.
std::optional<fs::path> findChild(const fs::path &dir, const std::string &name)
{
    const std::shared_ptr<const FolderListing> listing = listFolder(dir);
    const auto found = listing->namesByFoldedName.find(foldCase(utf8ToUtf16(name)));
    if (found != listing->namesByFoldedName.end()) {
        const std::vector<std::string> &names = found->second;
        // With "Readme" and "readme" in the folder, "readme" finds itself, while "README" finds
        // "Readme", since upper-case letters come first in byte order.
        return dir / (std::binary_search(names.begin(), names.end(), name) ? name : names.front());
    }
    // A folder that may be entered but not listed still has its entries.
    std::error_code error;
    if (fs::exists(dir / name, error))
        return dir / name;
    return std::nullopt;
}

// Walks down from drive_c one part at a time, since each part may be spelled differently on the
// host than in the Windows path. A part that isn't found ends the walk with nothing; a path
// without parts, such as "C:\", gives drive_c itself.
std::optional<fs::path> resolve(std::string_view windowsPath)
{
    const std::string prefix = prefixDirectory();
    if (prefix.empty())
        return std::nullopt;
    const std::optional<std::vector<std::string>> parts = splitDriveCPath(windowsPath);
    if (!parts)
        return std::nullopt;

    // Passed so that a failing check reports false instead of throwing.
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

// Within a scope the snapshot's value wins, so a later change to the environment can't mix two
// prefixes. Outside one, a variable that is set but empty counts as unset.
std::string prefixDirectory()
{
    if (const Snapshot *snapshot = currentSnapshot())
        return snapshot->prefix;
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
    // A pattern needs a separator and something after it: "*.inf" and "C:\windows\" both match
    // nothing.
    if (cut == std::string_view::npos || cut + 1 >= windowsPattern.size())
        return {};
    // The separator stays with the folder, so "C:\*.txt" is looked up in "C:\". A wildcard in the
    // folder part is treated as an ordinary character of a name.
    const std::optional<fs::path> dir = resolve(windowsPattern.substr(0, cut + 1));
    if (!dir)
        return {};
    const std::u16string pattern = utf8ToUtf16(windowsPattern.substr(cut + 1));

    // Carries the folded name beside the entry so that sorting doesn't fold it again at every
    // comparison.
    struct Match
    {
        std::u16string key;
        DirectoryEntry entry;
    };
    std::vector<Match> matches;
    const std::shared_ptr<const FolderListing> listing = listFolder(*dir);
    for (const DirectoryEntry &entry : listing->entries) {
        const std::u16string wideName = utf8ToUtf16(entry.name);
        if (matchesWildcard(pattern, wideName))
            matches.push_back({foldCase(wideName), entry});
    }
    std::sort(matches.begin(), matches.end(), [](const Match &a, const Match &b) {
        // Names that differ only in case have equal keys; comparing their real spelling gives them
        // a fixed order, whatever order the directory was read in.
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
    // Checked before the buffer is allocated, so maxSize also bounds the memory used, and the size
    // is known to fit std::size_t in the cast below.
    if (error || size > maxSize)
        return std::nullopt;

    std::ifstream in(hostFile, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string contents(static_cast<std::size_t>(size), '\0');
    in.read(contents.data(), static_cast<std::streamsize>(contents.size()));
    // Trims the buffer to what was read, in case the file became shorter after its size was taken.
    // Bytes added since then aren't read.
    contents.resize(static_cast<std::size_t>(in.gcount()));
    return contents;
}

} // namespace wineprefix
