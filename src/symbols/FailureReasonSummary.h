// SPDX-License-Identifier: MIT
#pragma once

#include "art/SymbolFailureReason.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

namespace brivel {

/// The one-line summary of failure reasons that the symbol log lines use: each distinct reason as
/// its raw value, "×" and its count, most frequent first, equal counts by raw value ascending,
/// joined with ", " ("rateLimited×2, backdrop×1, network×1"); "none" when there is none. Pure.
QString failureReasonSummary(const QList<SymbolFailureReason> &reasons);

/// The same over a map's values; the keys are ignored.
template<typename Key>
QString failureReasonSummary(const QMap<Key, SymbolFailureReason> &reasons)
{
    return failureReasonSummary(reasons.values());
}

template<typename Key>
QString failureReasonSummary(const QHash<Key, SymbolFailureReason> &reasons)
{
    return failureReasonSummary(reasons.values());
}

} // namespace brivel
