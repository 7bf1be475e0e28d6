// SPDX-License-Identifier: MIT
#pragma once

#include "ai/AnthropicModelProfile.h"
#include "ai/MessagesSending.h"
#include "style/FontCatalog.h"
#include "wish/WishInterpreterError.h"
#include "wish/WishInterpreting.h"

#include <chrono>
#include <memory>

namespace brivel {

/// Asks a language model what a wish means: one Messages request with the cached art-director
/// prompt, the current recipe and the saved worlds as framed data, and the tool "plan_wish"; the
/// plan is decoded and resolved against the current recipe. An unusable plan (no tool call, a
/// plan that does not decode or resolve) gets exactly one corrective retry that names the
/// problem; a request that fails in fast mode is sent once more at standard speed. All of a wish's
/// requests share one deadline, counted from the start of `interpret`. A plain value:
/// `interpret` copies what it needs, so the interpreter may go away while a wish is in flight.
class ModelWishInterpreter final : public WishInterpreting
{
public:
    /// The largest answer a wish request allows.
    static constexpr qint64 maxTokens = 8000;
    /// How many saved worlds the prompt lists, and the longest wish shown for each, in
    /// user-perceived characters.
    static constexpr int listedWorlds = 60;
    static constexpr int listedWishLength = 120;
    /// The longest problem the corrective retry names, in user-perceived characters: it may
    /// quote the model's own invalid value.
    static constexpr int retryProblemLength = 300;
    /// How long a wish may take in all, the corrective retry and the fast-mode re-send included.
    static constexpr std::chrono::milliseconds defaultDeadline{180'000};

    ModelWishInterpreter(std::shared_ptr<MessagesSending> client, AnthropicModelProfile profile,
                         FontCatalog fonts);

    const AnthropicModelProfile &profile() const { return m_profile; }
    std::chrono::milliseconds deadline() const { return m_deadline; }
    void setDeadline(std::chrono::milliseconds deadline) { m_deadline = deadline; }

    /// The profile a fast-mode request falls back to when fast mode is refused.
    static AnthropicModelProfile standardSpeedProfile() { return AnthropicModelProfile::opus(); }

    /// Fails with WishInterpreterError: `api` when a request fails (`timeout` once the deadline
    /// has passed, whatever was under way), `refused` when the model
    /// declines, `invalidOutput` with the last problem when the retry is unusable too. The reply
    /// is trimmed and cut to `WishPlan::replyLength` characters; the statistics count every
    /// response of the wish.
    QCoro::Task<WishInterpretation> interpret(QString wish, ThemeRecipe current,
                                              QList<WorldSummary> worlds) override;

private:
    std::shared_ptr<MessagesSending> m_client;
    AnthropicModelProfile m_profile;
    FontCatalog m_fonts;
    std::chrono::milliseconds m_deadline = defaultDeadline;
};

} // namespace brivel
