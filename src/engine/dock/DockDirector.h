// SPDX-License-Identifier: MIT
#pragma once

#include "ai/AnthropicModelProfile.h"
#include "ai/MessagesSending.h"
#include "style/FontCatalog.h"
#include "engine/dock/DockDirecting.h"

#include <memory>

namespace brivel {

/// Designs a world's Dock with one forced "design_dock" call: the system prompt names the
/// installed fonts, the user message carries the look (the recipe without its grid, widget,
/// wallpaper, ambient and dock parts) as framed data, and the tool's input is the recipe's dock
/// node. The answer is decoded and returned as it stands; nothing falls back here. A plain value
/// that keeps no state; `design` copies what it needs before it waits.
class DockDirector final : public DockDirecting
{
public:
    /// The largest answer a design request allows.
    static constexpr qint64 maxTokens = 1500;

    DockDirector(std::shared_ptr<MessagesSending> client, AnthropicModelProfile profile,
                 FontCatalog fonts);

    static QString toolName();

    /// Logs "Designed a dock for “<name>”: <shelf> shelf" on success.
    QCoro::Task<ThemeDock> design(ThemeRecipe recipe) override;

private:
    std::shared_ptr<MessagesSending> m_client;
    AnthropicModelProfile m_profile;
    FontCatalog m_fonts;
};

} // namespace brivel
