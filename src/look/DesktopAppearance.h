// SPDX-License-Identifier: MIT
#pragma once

#include "look/DesktopStyle.h"

#include <QObject>
#include <QString>

namespace brivel {

/// The observable holder of the desktop style on screen; one per app, created by the world engine
/// and read by every desktop, Dock and widget view. Main thread only.
///
/// Signals: `styleChanged` on every write of the style (equal or not); `revisionChanged`,
/// `revealsWorldChanged` and `versionTokensChanged` only when the value changes. A public call
/// makes all its writes first and then emits, in the order style, revealsWorld/versionTokens,
/// revision, so a slot always sees the call's final state.
class DesktopAppearance final : public QObject
{
    Q_OBJECT
public:
    /// Starts with `style`, revision 0, revealsWorld false and no version tokens.
    explicit DesktopAppearance(DesktopStyle style = DesktopStyle::standard(),
                               QObject *parent = nullptr);
    ~DesktopAppearance() override;

    const DesktopStyle &style() const { return m_style; }
    void setStyle(const DesktopStyle &style); // always notifies
    /// Increases by one on every `apply` and `bumpVersionToken`; never decreases through them.
    qint64 revision() const { return m_revision; }
    void setRevision(qint64 revision);
    /// True while the last `apply` installed a freshly revealed world.
    bool revealsWorld() const { return m_revealsWorld; }
    void setRevealsWorld(bool revealsWorld);
    /// The authoritative per-item change counters; the style on screen carries a copy.
    const VersionTokens &versionTokens() const { return m_versionTokens; }
    void setVersionTokens(const VersionTokens &tokens);

    /// Installs `style`, replacing whatever version tokens it carries with this appearance's own,
    /// sets `revealsWorld` and raises the revision by one.
    void apply(const DesktopStyle &style, bool revealsWorld);
    /// Marks one painted item as changed: its counter goes up by one (an unknown key starts at 0,
    /// so its first bump gives 1), the style's copy of the counters is replaced and the revision
    /// raised by one. The key is free text.
    void bumpVersionToken(const QString &key);

Q_SIGNALS:
    void styleChanged();
    void revisionChanged(qint64 revision);
    void revealsWorldChanged(bool revealsWorld);
    void versionTokensChanged();

private:
    DesktopStyle m_style;
    qint64 m_revision = 0;
    bool m_revealsWorld = false;
    VersionTokens m_versionTokens;
};

} // namespace brivel
