// SPDX-License-Identifier: MIT
#pragma once

#include "dock/shelf/DockBadge.h"
#include "dock/shelf/DockBadgeInk.h"
#include "foundation/PaintedImage.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace brivel {

/// The badges apps announce, as the Brivel Dock shows them: labels and attention counts keyed by
/// standardised bundle path (DockPin::standardizedPath: the same key whatever form the path came
/// in), the world's painted badge medallion with the ink measured for it, and the two switches the
/// composition root installs (whether an app's badge shows, whether badged apps hop). The reader
/// writes a fresh set of labels after every read through `update`; the Dock's tiles read it.
/// Attention only grows during a run and is never stored. Main thread.
///
/// Signals: each observed field has its own, emitted only when the value differs (the two
/// switches always notify when installed), and `changed` follows every one of them, so a view
/// that draws from the board redraws on `changed` alone.
class DockBadgeBoard : public QObject
{
    Q_OBJECT
public:
    using Labels = QMap<QString, DockBadge>;
    using ShowsBadge = std::function<bool(const QString &appKey)>;
    using HopsForAttention = std::function<bool()>;

    /// An empty board: no badges or attention, no medallion, the default ink, every badge shown
    /// and attention counted.
    explicit DockBadgeBoard(QObject *parent = nullptr);
    ~DockBadgeBoard() override;

    const Labels &badges() const { return m_badges; }
    void setBadges(const Labels &badges);
    /// Standardised path → bundle identifier (desktop-file id), kept by the reader.
    const QMap<QString, QString> &bundleIDs() const { return m_bundleIDs; }
    /// Sets or (with none) removes the identifier of `path`; not observed.
    void setBundleID(const QString &path, const std::optional<QString> &bundleID);
    const QMap<QString, int> &attention() const { return m_attention; }
    void setAttention(const QMap<QString, int> &attention);

    const std::optional<PaintedImage> &paintedBadge() const { return m_paintedBadge; }
    /// Stores the medallion (notifying only when it is another image, or none after one) and
    /// measures the ink again from it in every case; without an image the ink is the default.
    void setPaintedBadge(const std::optional<PaintedImage> &image);
    const DockBadgeInk &paintedInk() const { return m_paintedInk; }
    void setPaintedInk(const DockBadgeInk &ink);

    /// Given an app's bundle identifier (its path when none is known): whether its badge shows.
    bool showsBadge(const QString &appKey) const;
    void setShowsBadge(ShowsBadge showsBadge);
    /// Whether attention is counted at all.
    bool hopsForAttention() const;
    void setHopsForAttention(HopsForAttention hops);

    /// Keeps the badge reader alive for as long as the board lives (the board becomes its parent).
    void setReader(QObject *reader);
    QObject *reader() const { return m_reader; }
    /// Run at the end of every `update`.
    void setAfterUpdate(std::function<void()> action) { m_afterUpdate = std::move(action); }

    /// The reader's entry point with every label of one read, keyed by standardised path. Once
    /// the board holds a badge or an attention count (and hops are on), an app whose label is
    /// new, or whose number rose, or whose non-numeric text changed, gains one attention; then
    /// the labels replace the badges, and `afterUpdate` runs.
    void update(const Labels &labels);

    /// The shown badge of the app at `path` (standardised first); none without a path, a badge,
    /// or when `showsBadge` refuses the app's identifier (or path).
    std::optional<DockBadge> badgeForPath(const std::optional<QString> &path) const;
    /// The attention count of the app at `path` (standardised first); 0 without a path or count.
    int attentionForPath(const std::optional<QString> &path) const;

    /// `path` in the board's key form.
    static QString keyForPath(const QString &path);

Q_SIGNALS:
    void badgesChanged();
    void attentionChanged();
    void paintedBadgeChanged();
    void paintedInkChanged();
    /// `showsBadge` or `hopsForAttention` was installed.
    void switchesChanged();
    /// Any of the above; views that read the board redraw.
    void changed();

private:
    Labels m_badges;
    QMap<QString, QString> m_bundleIDs;
    QMap<QString, int> m_attention;
    std::optional<PaintedImage> m_paintedBadge;
    DockBadgeInk m_paintedInk;
    ShowsBadge m_showsBadge;
    HopsForAttention m_hopsForAttention;
    QObject *m_reader = nullptr; // a child of the board
    std::function<void()> m_afterUpdate;
};

} // namespace brivel
