# SPDX-License-Identifier: Apache-2.0
# Names the desktop integration shares with its tests (tests/packaging).

# The desktop entry and the AppStream metainfo are named after this id, so
# software centres can match one to the other.
set(KESTRANE_APP_ID "com.quorvane.kestrane")
