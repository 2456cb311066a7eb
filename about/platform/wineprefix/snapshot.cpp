// SPDX-License-Identifier: Apache-2.0
#include "snapshot.h"

#include "about/platform/winapi.h"
#include "prefix.h"

namespace wineprefix {

namespace {

// Scopes nest on one thread; the outermost one owns the snapshot.
thread_local int openScopes = 0;
thread_local std::unique_ptr<Snapshot> openSnapshot;

} // namespace

Snapshot *currentSnapshot()
{
    return openSnapshot.get();
}

} // namespace wineprefix

namespace winapi {

CollectionScope::CollectionScope()
{
    if (wineprefix::openScopes++ > 0)
        return;
    auto snapshot = std::make_unique<wineprefix::Snapshot>();
    snapshot->prefix = wineprefix::prefixDirectory(); // before it is open: from the environment
    wineprefix::openSnapshot = std::move(snapshot);
}

CollectionScope::~CollectionScope()
{
    if (--wineprefix::openScopes == 0)
        wineprefix::openSnapshot.reset();
}

} // namespace winapi
