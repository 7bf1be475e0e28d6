// SPDX-License-Identifier: MIT
#pragma once

#include <QMap>
#include <QString>

namespace brivel {

/// How much more scene growth may paint for each world in this run of the app: at most 48 added
/// paintings, and nothing once the folder art check has rejected growth paintings twice. Starts
/// empty at launch and is never saved; a world without an entry counts 0. A plain value.
struct GrowthBudget
{
    static constexpr int paintingLimit = 48;
    static constexpr int strikeLimit = 2;

    QMap<QString, int> painted; // world → paintings requested by growth batches
    QMap<QString, int> strikes; // world → times the art check rejected growth paintings

    /// How many of `requested` paintings growth may add for `world` now (never below 0).
    int allowance(int requested, const QString &world) const;
    /// True once growth is stopped for `world` for the rest of the run.
    bool isExhausted(const QString &world) const;
    void recordPainted(int count, const QString &world);
    void recordStrike(const QString &world);

    friend bool operator==(const GrowthBudget &, const GrowthBudget &) = default;
};

} // namespace brivel
