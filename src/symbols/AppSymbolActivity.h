// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/TaskHandle.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

namespace brivel {

class Sleeper;

/// The keys of the items being painted right now, with one animation phase that every painting
/// frame shares. The phase ticks (1/72 every 1/30 s, a cycle of 2.4 s) only while some key is
/// painting and motion need not be reduced. Main thread only.
class AppSymbolActivity final : public QObject
{
    Q_OBJECT
public:
    using ReduceMotion = std::function<bool()>;

    static constexpr std::chrono::milliseconds tickInterval{33}; // 1/30 s to the millisecond
    static constexpr double phaseStep = 1.0 / 72;

    /// Ticks on `sleeper` (must outlive the activity; null: real pauses). `reduceMotion` is asked
    /// at every change of the painting set and at every tick; unset answers false. The
    /// composition root answers it from LivingSystemState::reducesMotion.
    explicit AppSymbolActivity(Sleeper *sleeper = nullptr, ReduceMotion reduceMotion = {},
                               QObject *parent = nullptr);
    ~AppSymbolActivity() override;

    const QSet<QString> &painting() const { return m_painting; }
    bool isPainting(const QString &key) const { return m_painting.contains(key); }
    /// 0 ≤ phase < 1; kept when the ticker stops, so the next one continues from it.
    double phase() const { return m_phase; }
    /// Whether the phase ticker runs.
    bool isTicking() const { return m_ticker.isValid(); }
    void setReduceMotion(ReduceMotion reduceMotion) { m_reduceMotion = std::move(reduceMotion); }

    /// Adds the keys; one paintingChanged when any was new, none otherwise.
    void startPainting(const QSet<QString> &keys);
    void startPainting(const QStringList &keys)
    {
        startPainting(QSet<QString>(keys.cbegin(), keys.cend()));
    }
    template<typename T>
    void startPainting(const QMap<QString, T> &byKey)
    {
        startPainting(byKey.keys());
    }
    /// Removes the keys; one paintingChanged when any was painting, none otherwise.
    void stopPainting(const QSet<QString> &keys);
    void stopPainting(const QStringList &keys)
    {
        stopPainting(QSet<QString>(keys.cbegin(), keys.cend()));
    }
    template<typename T>
    void stopPainting(const QMap<QString, T> &byKey)
    {
        stopPainting(byKey.keys());
    }

Q_SIGNALS:
    void paintingChanged(const QSet<QString> &painting);
    void phaseChanged(double phase);

private:
    bool reducesMotion() const { return m_reduceMotion && m_reduceMotion(); }
    void updateTicker();
    static QCoro::Task<> tick(QPointer<AppSymbolActivity> self, CancelToken token);

    std::unique_ptr<Sleeper> m_ownSleeper;
    Sleeper *m_sleeper = nullptr;
    ReduceMotion m_reduceMotion;
    QSet<QString> m_painting;
    double m_phase = 0;
    TaskHandle<void> m_ticker;
};

} // namespace brivel
