// SPDX-License-Identifier: MIT
#pragma once

#include "style/DockAppIconStyle.h"
#include "recipe/ThemeRecipe.h"

#include <QObject>

namespace brivel {

class Preferences;

/// The user's default app-icon look for new worlds, kept under "appIcons.defaultStyle" as the
/// style's raw text. A missing or unknown stored value reads as painted. Main thread only.
class AppIconStylePreference final : public QObject
{
    Q_OBJECT
public:
    explicit AppIconStylePreference(Preferences &defaults, QObject *parent = nullptr);

    DockAppIconStyle style() const { return m_style; }
    /// Stores and announces `style`; does nothing when it is the current one.
    void setStyle(DockAppIconStyle style);
    /// `recipe` with the preferred style as its Dock's app-icon look (tint and strength as
    /// resolvedAppIcons gives them) when it has a dock part that leaves the look open; any other
    /// recipe unchanged. What a new world gets when it is staged.
    ThemeRecipe applyingIconStyle(ThemeRecipe recipe) const;

Q_SIGNALS:
    void styleChanged(brivel::DockAppIconStyle style);

private:
    Preferences *m_defaults;
    DockAppIconStyle m_style;
};

} // namespace brivel
