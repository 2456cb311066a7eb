// SPDX-License-Identifier: Apache-2.0
#pragma once

// The Wine prefix that stands in for the Windows machine: the folder named
// by WINEPREFIX, else ~/.wine. Drive C: is its drive_c folder; Windows paths
// are looked up there without regard to case. Within a collection scope
// (winapi::CollectionScope) the prefix is the one named when the scope
// opened, and each folder is listed once.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wineprefix {

// Empty when neither WINEPREFIX nor HOME is set.
std::string prefixDirectory();

// The host path of the file or folder that an absolute Windows path on drive
// C: names ("C:\windows\INF", either slash), or nothing when there is none.
std::optional<std::string> hostPath(std::string_view windowsPath);

struct DirectoryEntry
{
    std::string name;
    bool isDirectory = false;
};

// A folder's entries as one listing found them, with their names indexed
// without case for the lookups that resolve Windows paths.
struct FolderListing
{
    std::vector<DirectoryEntry> entries; // in the order listed
    // Upper-cased name: the names that fold to it, in byte order.
    std::unordered_map<std::u16string, std::vector<std::string>> namesByFoldedName;
};

// The entries of a folder given by its Windows path whose names match the
// wildcard pattern, sorted by their upper-cased names. Wildcards count only
// in the last part of the pattern.
std::vector<DirectoryEntry> findEntries(std::string_view windowsPattern);

// The whole file, if it is a regular file of at most maxSize bytes.
std::optional<std::string> readWholeFile(const std::string &hostFile, std::size_t maxSize);

} // namespace wineprefix
