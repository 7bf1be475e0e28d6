// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockTile.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace brivel::MinimizedWindowOrder {

/// The prefix of ids of entries known only from the system Dock's row.
inline constexpr char16_t kSystemDockIdPrefix[] = u"apple-dock-";

/// Puts `windows` into the order of the system Dock's row `dockTitles`. Absent titles: the
/// windows unchanged. Otherwise, for each title i: the first remaining window titled exactly so,
/// else the first whose title is the Dock title followed by " - ", " — " or " – "; with no such
/// window an entry {id "apple-dock-<i>-<title>", pid 0, no path, the title}. Windows the row
/// does not match are left out.
QList<MinimizedWindow> ordered(const QList<MinimizedWindow> &windows,
                               const std::optional<QStringList> &dockTitles);

} // namespace brivel::MinimizedWindowOrder
