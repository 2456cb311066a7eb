// SPDX-License-Identifier: Apache-2.0
#pragma once

// The Wine prefix that stands in for the Windows machine: the folder named
// by WINEPREFIX, else ~/.wine. Drive C: is its drive_c folder; Windows paths
// are looked up there without regard to case.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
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

// The entries of a folder given by its Windows path whose names match the
// wildcard pattern, sorted by their upper-cased names. Wildcards count only
// in the last part of the pattern.
std::vector<DirectoryEntry> findEntries(std::string_view windowsPattern);

// The whole file, if it is a regular file of at most maxSize bytes.
std::optional<std::string> readWholeFile(const std::string &hostFile, std::size_t maxSize);

} // namespace wineprefix
