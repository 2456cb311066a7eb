// SPDX-License-Identifier: Apache-2.0
#pragma once

// What the calls have read while a winapi::CollectionScope is open: the
// parsed registry files, the folder listings that case-blind lookups go
// through, the version resources of files and the user's language. Each is
// read the first time a call of the scope needs it and kept until the
// outermost scope closes; outside a scope every call reads afresh.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wineprefix {

class RegistryFile;
struct FolderListing;

struct Snapshot
{
    std::string prefix; // the prefix folder when the scope opened; all reads are below it
    std::map<std::string, std::shared_ptr<const RegistryFile>> registryFiles; // by host path
    std::map<std::string, std::shared_ptr<const FolderListing>> folders;      // by host path
    // By the Windows path asked for; nothing for a file without one.
    std::map<std::string, std::optional<std::vector<std::uint8_t>>> versionResources;
    std::optional<std::uint16_t> userLanguage;
};

// The snapshot of the open scope, or null outside every scope.
Snapshot *currentSnapshot();

// make() remembered under key in the open scope's map, so that a scope
// makes each one once; outside a scope simply make().
template <typename Value, typename Make>
Value remembered(std::map<std::string, Value> Snapshot::*map, const std::string &key, Make make)
{
    Snapshot *snapshot = currentSnapshot();
    if (!snapshot)
        return make();
    std::map<std::string, Value> &known = snapshot->*map;
    auto found = known.find(key);
    if (found == known.end())
        found = known.emplace(key, make()).first;
    return found->second;
}

} // namespace wineprefix
