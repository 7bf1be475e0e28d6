// SPDX-License-Identifier: MIT
#include "look/DesktopAppearance.h"

#include <utility>

namespace brivel {

DesktopAppearance::DesktopAppearance(DesktopStyle style, QObject *parent)
    : QObject(parent)
    , m_style(std::move(style))
{
}

DesktopAppearance::~DesktopAppearance() = default;

void DesktopAppearance::setStyle(const DesktopStyle &style)
{
    // A style has no equality of its own, so every write counts as a change.
    m_style = style;
    Q_EMIT styleChanged();
}

void DesktopAppearance::setRevision(qint64 revision)
{
    if (std::exchange(m_revision, revision) != revision)
        Q_EMIT revisionChanged(m_revision);
}

void DesktopAppearance::setRevealsWorld(bool revealsWorld)
{
    if (std::exchange(m_revealsWorld, revealsWorld) != revealsWorld)
        Q_EMIT revealsWorldChanged(m_revealsWorld);
}

void DesktopAppearance::setVersionTokens(const VersionTokens &tokens)
{
    if (m_versionTokens == tokens)
        return;
    m_versionTokens = tokens;
    Q_EMIT versionTokensChanged();
}

void DesktopAppearance::apply(const DesktopStyle &style, bool revealsWorld)
{
    // The engine builds styles from recipes, which know nothing of the painted items' counters;
    // the appearance's own counters must survive every new style or views would miss redraws.
    m_style = style;
    m_style.versionTokens = m_versionTokens;
    const bool revealChanged = std::exchange(m_revealsWorld, revealsWorld) != revealsWorld;
    ++m_revision;

    Q_EMIT styleChanged();
    if (revealChanged)
        Q_EMIT revealsWorldChanged(m_revealsWorld);
    Q_EMIT revisionChanged(m_revision);
}

void DesktopAppearance::bumpVersionToken(const QString &key)
{
    m_versionTokens[key] += 1; // an absent key is value-initialised to 0 first
    m_style.versionTokens = m_versionTokens;
    ++m_revision;

    Q_EMIT versionTokensChanged();
    Q_EMIT styleChanged();
    Q_EMIT revisionChanged(m_revision);
}

} // namespace brivel
